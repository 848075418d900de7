// The settings file "autstart.dat": every field written and read back with its menu ticks
// and check boxes, the older layouts, files that end early, and files that cannot be read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/link_settings_file.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/sound_modes.h"
#include "core/soundlist_file.h"
#include "core/startup.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "platform/appfolder.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "sound/sound_list_editor.h"
#include "tests/support/list_files.h"
#include "tests/support/other_settings.h"
#include "tests/support/program_files.h"

namespace {

using core::Lists;
using core::Paths;
using core::Settings;
using test_support::ReadBytes;
using test_support::ReadLines;
using test_support::Ticked;
using test_support::WriteLines;

// Thirty characters in two 15-character halves, each a date and a time with nothing between them.
// The reader commits each half with a space added, so "2024/01/0209:30" becomes "2024/01/02
// 09:30".
const QString kRecord1 = QStringLiteral("2024/01/0209:302024/12/3118:00");
// A record of spaces only, for a slide without a schedule. It must still come back as its own
// item, so that the slide and schedule lists stay the same length.
const QString kBlankRecord = QString(30, ' ');

// Uses the base fixture's app_ folder, its dialogs_ recorder and PathOf. An empty dialogs_.Calls()
// is how each test here shows that a load or save raised no message.
class SettingsFileTest : public test_support::ProgramFilesTest {
 protected:
  // The settings file under test. Tests rewrite it between loads to feed the reader hand-built
  // layouts.
  QString File() const { return core::SettingsFilePath(); }
  // The slide list window, whose slideList and scheduleList the loader fills in pairs.
  listeditor::SlideListWindow& Editor() { return listeditor::slideListWindow(); }

  // The start-up defaults of the values a file of an older layout does not hold.
  static void StartUpDefaults() {
    // Applied before reading an older layout. A value the layout lacks then shows as this default,
    // for example a DisplayMosaicCount of 10 or a SizeAdjustMode of Cover.
    core::ShowSettings& s = Settings();
    s.RandomOrder = false;
    s.ControlBox = false;
    s.LinkedSoundAfterText = true;
    s.SizeAdjustMode = core::SizeAdjust::Cover;
    s.DisplayEffect = core::Effect::Random;
    s.EraseEffect = core::Effect::Random;
    s.DisplayMosaicCount = 10;
    s.EraseMosaicCount = 10;
    s.DblClickPicture = true;
    s.TextMacro = false;
    s.WavSync = false;
    s.CdTrackRepeat = false;
    s.AlwaysFullScreen = false;
    s.CdWithLinkedWav = false;
    s.SoundMode = core::ShowSound::Silent;
  }
};

// Each value differs from the one before the read and, where it can, from its neighbours in
// the file, so that a field the reader drops or takes from the wrong line shows.
TEST_F(SettingsFileTest, EverySettingSurvivesASaveAndALoad) {
  // A real file holding only the current slideshow tag. The settings file's last-slideshow line
  // then names something that exists, and the caption and path can be checked after the load.
  const QString show = PathOf("旅.kvz");
  WriteLines(show, {"21pic3167893"});
  core::ShowSettings& s = Settings();
  s.RandomOrder = true;
  s.CdTrackOrder = core::CdOrder::Programme;
  Paths().LinkedFilesInFolder = true;
  Paths().LinkedFilesFolder = "/連動/音, 文字";  // a comma in the folder's name
  s.ContinueStart = true;
  Lists().LastShownSlideIndex = 12;
  s.OverlayMode = core::Overlay::AnyFilter;
  s.PictureSizeMode = core::PictureSize::NoTarget;
  s.AutoStart = true;  // the mosaic delay is read only with auto start on
  s.ControlBox = false;
  s.LinkedSoundAfterText = false;
  s.SizeAdjustMode = core::SizeAdjust::None;
  s.DblClickSlideshow = true;
  s.ErrorEntryAutoRemove = false;
  s.DisplayEffect = core::Effect::None;
  s.DisplayEffectSpeed = -250;
  s.EraseEffect = core::Effect::None;
  s.EraseEffectSpeed = 7;
  s.DisplaySlitCount = 2;
  s.EraseSlitCount = 100;
  s.EffectSpeedCorrection = 6;
  s.RepeatWavFile = "/音/くり返し.wav";
  s.CdTrackRepeat = false;
  s.CdStartTrack = "12";
  s.DisplayMosaicCount = 5;
  s.EraseMosaicCount = 99;
  s.DblClickPicture = true;
  s.MosaicDelayAdjust = -3;
  s.DblClickRecord = false;
  s.DblClickWallpaper = true;
  s.DblClickText = false;
  s.TextMacro = false;
  s.RepeatMidiFile = "/音/曲.mid";
  s.WavSync = false;
  Paths().SlideshowFilePath = show;
  s.SlideIntervalSeconds = 17;
  s.Repeat = false;
  s.SoundMode = core::ShowSound::RepeatMp3;
  s.DefaultSoundFile = "/音/既定.wav";
  // CD programme entries are 1-based; the count of 2 says how many are written.
  Lists().CdProgram[1] = "4";
  Lists().CdProgram[2] = "1";
  Lists().CdProgramCount = 2;
  s.TextOriginScreen = true;
  s.CdWithLinkedWav = true;
  s.StopShowAtCdProgramEnd = true;
  s.FullStartConfirm = true;
  s.SecondInstance = false;
  s.OverlayBackColorIndex = 9;
  s.PicturePosition = core::PicturePlace::Random;
  s.SoundListInSlideshowFile = false;
  s.MidiWithLinkedWav = true;
  s.RepeatMp3File = "/音/ループ.mp3";
  s.AlwaysFullScreen = false;
  s.EffectSpeedFixed = false;  // 1 would set both effect speeds to -30
  s.PictureLoadMode = core::PictureLoad::ReadingFirst;
  s.Mp3WithLinkedWav = false;
  s.SoundListWithLinkedWav = true;
  s.ControlBoxAtBottom = false;
  s.SoundListFromSelection = true;
  s.UserMacroHeader = false;
  s.VolumeAttenuationSetting = 640;
  // Two slides paired with two records, the second blank, so both a full and an empty schedule
  // make the round trip.
  Editor().slideList.SetItems({"/写真/一.jpg", "/写真/二.jpg"});
  Editor().scheduleList.SetItems({kRecord1, kBlankRecord});
  // Copied by value before the save; it feeds SetEveryFileSettingOtherThan and the file-name
  // comparisons below.
  const core::ShowSettings saved = s;

  // The save itself sets Mp3RepeatModeFlag. With SoundMode RepeatMp3 the flag reads true right
  // after the call.
  core::SaveSettingsFile();
  ASSERT_TRUE(dialogs_.Calls().empty());
  EXPECT_TRUE(Settings().Mp3RepeatModeFlag);

  // The reset is followed by setting AppFolder again, as before every load in this file. Bare
  // slide names read from the settings file are resolved against it.
  core::ResetAllState();
  Paths().AppFolder = app_.path() + '/';
  // Every field gets a value unlike the saved one. A field the reader skips then fails its check
  // instead of passing by chance.
  test_support::SetEveryFileSettingOtherThan(saved);
  // A one-entry programme that the read must replace with the two saved entries.
  Lists().CdProgram[1] = "7";
  Lists().CdProgramCount = 1;
  Editor().slideList.Clear();
  Editor().scheduleList.Clear();
  core::LoadSettingsFile();
  EXPECT_TRUE(dialogs_.Calls().empty());

  const core::ShowSettings& r = Settings();
  EXPECT_TRUE(r.RandomOrder);
  EXPECT_EQ(r.CdTrackOrder, core::CdOrder::Programme);
  EXPECT_TRUE(Paths().LinkedFilesInFolder);
  EXPECT_EQ(Paths().LinkedFilesFolder, "/連動/音, 文字");
  EXPECT_TRUE(r.ContinueStart);
  EXPECT_EQ(Lists().LastShownSlideIndex, 12);
  EXPECT_EQ(r.OverlayMode, core::Overlay::AnyFilter);
  EXPECT_EQ(r.PictureSizeMode, core::PictureSize::NoTarget);
  EXPECT_TRUE(r.AutoStart);
  EXPECT_FALSE(r.ControlBox);
  EXPECT_FALSE(r.LinkedSoundAfterText);
  EXPECT_EQ(r.SizeAdjustMode, core::SizeAdjust::None);
  EXPECT_TRUE(r.DblClickSlideshow);
  EXPECT_FALSE(r.ErrorEntryAutoRemove);
  EXPECT_EQ(r.DisplayEffect, core::Effect::None);
  EXPECT_EQ(r.DisplayEffectSpeed, -250);
  EXPECT_EQ(r.EraseEffect, core::Effect::None);
  EXPECT_EQ(r.EraseEffectSpeed, 7);
  EXPECT_EQ(r.DisplaySlitCount, 2);
  EXPECT_EQ(r.EraseSlitCount, 100);
  EXPECT_EQ(r.EffectSpeedCorrection, 6);
  EXPECT_EQ(r.RepeatWavFile, saved.RepeatWavFile);
  EXPECT_FALSE(r.CdTrackRepeat);
  EXPECT_EQ(r.CdStartTrack, "12");
  EXPECT_EQ(r.DisplayMosaicCount, 5);
  EXPECT_EQ(r.EraseMosaicCount, 99);
  EXPECT_TRUE(r.DblClickPicture);
  EXPECT_EQ(r.MosaicDelayAdjust, -3);  // taken, auto start being on
  EXPECT_FALSE(r.DblClickRecord);
  EXPECT_TRUE(r.DblClickWallpaper);
  EXPECT_FALSE(r.DblClickText);
  EXPECT_FALSE(r.TextMacro);
  EXPECT_EQ(r.RepeatMidiFile, saved.RepeatMidiFile);
  EXPECT_FALSE(r.WavSync);
  EXPECT_EQ(Paths().SlideshowFilePath, show);
  EXPECT_EQ(core::mainWindow().Caption(), "ｽﾗｲﾄﾞ - " + show);
  EXPECT_EQ(r.SlideIntervalSeconds, 17);
  // The slide timer follows the seconds read: 17 seconds gives 17000 ms.
  EXPECT_EQ(core::mainWindow().slideTimer.Interval(), 17000);
  EXPECT_FALSE(r.Repeat);
  EXPECT_EQ(r.SoundMode, core::ShowSound::RepeatMp3);
  EXPECT_EQ(r.DefaultSoundFile, saved.DefaultSoundFile);
  EXPECT_EQ(Lists().CdProgramCount, 2);
  EXPECT_EQ(Lists().CdProgram[1], "4");
  EXPECT_EQ(Lists().CdProgram[2], "1");
  EXPECT_TRUE(r.TextOriginScreen);
  EXPECT_TRUE(r.CdWithLinkedWav);
  EXPECT_TRUE(r.StopShowAtCdProgramEnd);
  EXPECT_TRUE(r.FullStartConfirm);
  EXPECT_FALSE(r.SecondInstance);
  EXPECT_EQ(r.OverlayBackColorIndex, 9);
  EXPECT_EQ(r.PicturePosition, core::PicturePlace::Random);
  EXPECT_FALSE(r.SoundListInSlideshowFile);
  EXPECT_TRUE(r.MidiWithLinkedWav);
  EXPECT_EQ(r.RepeatMp3File, saved.RepeatMp3File);
  EXPECT_FALSE(r.AlwaysFullScreen);
  EXPECT_FALSE(r.EffectSpeedFixed);
  EXPECT_EQ(r.PictureLoadMode, core::PictureLoad::ReadingFirst);
  EXPECT_FALSE(r.Mp3WithLinkedWav);
  EXPECT_TRUE(r.SoundListWithLinkedWav);
  EXPECT_FALSE(r.ControlBoxAtBottom);
  EXPECT_TRUE(r.SoundListFromSelection);
  EXPECT_FALSE(r.UserMacroHeader);
  EXPECT_EQ(r.VolumeAttenuationSetting, 640);
  // No monitor was chosen before the save, so the monitor line reads back as index 0.
  EXPECT_EQ(core::Monitors().MonitorIndex, 0);

  EXPECT_EQ(Editor().slideList.Items(), QStringList({"/写真/一.jpg", "/写真/二.jpg"}));
  EXPECT_EQ(Editor().scheduleList.Items(), QStringList({kRecord1, kBlankRecord}));
  // The committed arrays are 1-based, so index 2 is the second slide.
  EXPECT_EQ(Lists().SlidePaths[2], "/写真/二.jpg");
  // The first record is split into two 16-character values, with a space between date and time.
  EXPECT_EQ(Lists().SlideAddDateTimes[1], "2024/01/02 09:30");
  EXPECT_EQ(Lists().SlideDeleteDateTimes[1], "2024/12/31 18:00");

  // Every menu shows its value, every box its option.
  core::MainWindow& f = core::mainWindow();
  // The index each menu should tick after the load. Yes/no menus tick item 0 for true and item 1
  // for false: RandomOrder true ticks 0, Repeat false ticks 1. RepeatMp3 ticks item 8 of the
  // sound-mode menu.
  const struct {
    platform::MenuArray* menu;
    int value;
  } ticks[] = {{&f.randomOrderMenu, 0},       {&f.repeatMenu, 1},
               {&f.cdTrackOrderMenu, 2},      {&f.startOptionMenu, 1},
               {&f.overlayMenu, 4},           {&f.pictureSizeMenu, 6},
               {&f.controlBoxMenu, 1},        {&f.linkedSoundPositionMenu, 0},
               {&f.sizeAdjustMenu, 2},        {&f.errorEntryRemovalMenu, 0},
               {&f.textMacroMenu, 1},         {&f.autoStartMenu, 0},
               {&f.displayEffectMenu, 11},    {&f.eraseEffectMenu, 12},
               {&f.cdRepeatMenu, 1},          {&f.wavSyncMenu, 1},
               {&f.soundModeMenu, 8},         {&f.cdWithLinkedWavMenu, 0},
               {&f.fullStartConfirmMenu, 0},  {&f.secondInstanceMenu, 1},
               {&f.overlayBackgroundMenu, 9}, {&f.picturePositionMenu, 1},
               {&f.alwaysFullScreenMenu, 1},  {&f.effectSpeedMenu, 0},
               {&f.pictureLoadModeMenu, 1},   {&f.controlBoxPositionMenu, 0},
               {&f.userMacroHeaderMenu, 1}};
  // On a failure, the message names the menu by its first item's caption.
  for (const auto& t : ticks)
    EXPECT_EQ(Ticked(*t.menu), t.value) << t.menu->Item(0).Caption().toStdString();
  EXPECT_FALSE(f.cdMenu.Enabled());
  EXPECT_TRUE(f.overlayBackgroundItem.Enabled());
  listeditor::SlideListWindow& e = Editor();
  // Unlike the menus, these check boxes hold 1 for true: DblClickPicture true gives 1 and
  // DblClickRecord false gives 0.
  EXPECT_EQ(e.showPictureCheck.Value(), 1);
  EXPECT_EQ(e.recordWavCheck.Value(), 0);
  EXPECT_EQ(e.wallpaperCheck.Value(), 1);
  EXPECT_EQ(e.textCheck.Value(), 0);
  EXPECT_EQ(e.slideshowCheck.Value(), 1);
  sound::SoundListEditor& w = sound::soundListEditor();
  // Sound list editor boxes: SoundListInSlideshowFile false gives 0, the two true options give 1.
  EXPECT_EQ(w.saveInSlideshowFileCheck.Value(), 0);
  EXPECT_EQ(w.withLinkedWavCheck.Value(), 1);
  EXPECT_EQ(w.fromSelectionCheck.Value(), 1);
}

TEST_F(SettingsFileTest, FileLayoutLineByLine) {
  Settings().SlideIntervalSeconds = 5;
  // Silent keeps T11 at 0 in the first save; the second save switches to RepeatMp3 to compare.
  Settings().SoundMode = core::ShowSound::Silent;
  Editor().slideList.Clear();
  core::SaveSettingsFile();
  QStringList lines = ReadLines(File());
  // With no slides the 42 head lines are followed by the CD programme count and no entries. Then
  // come T1 to T18 and X1 to X3: 42 + 1 + 18 + 3 = 64.
  ASSERT_EQ(lines.size(), 64);  // lines 1-42, C, T1-T18, X1-X3
  EXPECT_EQ(lines[0], "V2.1a3567893sp6");
  EXPECT_EQ(lines[34], "");        // line 35
  // The interval is stored in milliseconds: 5 seconds is written as 5000.
  EXPECT_EQ(lines[37], " 5000 ");  // line 38
  // Silent is written as 7 here. The next save shows RepeatMp3 written as 7 too, told apart only
  // by T11.
  EXPECT_EQ(lines[39], " 7 ");     // line 40
  EXPECT_EQ(lines[41], " 0 ");     // no slides
  EXPECT_EQ(lines[42], " 0 ");     // no CD programme
  EXPECT_EQ(lines[53], " 0 ");     // T11: sound mode 7 is itself
  // The last line ends in CR LF like every other.
  EXPECT_TRUE(ReadBytes(File()).endsWith(" 0 \r\n"));

  Settings().SoundMode = core::ShowSound::RepeatMp3;
  Editor().slideList.SetItems({"/写真/一.jpg", "/写真/二.jpg"});
  Editor().scheduleList.SetItems({kBlankRecord, kRecord1});
  core::SaveSettingsFile();
  lines = ReadLines(File());
  // Two slide lines and two record lines are added, so 64 becomes 68.
  ASSERT_EQ(lines.size(), 64 + 4);
  EXPECT_EQ(lines[39], " 7 ");
  // The slide count sits at index 41, so the two slides push T11 from index 53 to 55. RepeatMp3
  // writes 1 there.
  EXPECT_EQ(lines[55], " 1 ");  // T11 after two slide lines
  // Records are written after T18 with a leading "-", one per slide in list order.
  EXPECT_EQ(lines[63], "-" + kBlankRecord);
  EXPECT_EQ(lines[64], "-" + kRecord1);
  // Paths are written in code page 932 with CR LF line ends.
  EXPECT_TRUE(ReadBytes(File()).contains(platform::ToCp932("\r\n/写真/一.jpg\r\n")));
}

// A settings file as the program of the layout `tag` wrote it, with two slides (one a bare
// name) and, when `tail`, all the lines after them.
QStringList LayoutLines(const QString& tag, bool tail) {
  // Each block below is added only when the tag starts with that block's prefix. A longer tag
  // therefore gets every block of a shorter one. "V2.1a35" gets the V2 lines, the three V2.1 lines
  // and the V2.1a, V2.1a3 and V2.1a35 lines, but neither longer block; "0" gets none of them.
  auto has = [&tag](const char* p) { return tag.startsWith(QLatin1String(p)); };
  QStringList l = {tag};
  if (has("V2")) {
    if (has("V2.1a3567893"))
      l << " 0 "
        << " 1 "
        << " 1 "
        << "/連動"
        << " 1 "
        << " 4 "
        << " 2 "
        << " 3 ";
    // The line the AutoStart checks use: " 0 " here reads AutoStart as true, " 1 " as false.
    l << " 0 ";
    if (has("V2.1a356789"))
      l << " 0 "
        << " 0 "
        << " 2 "
        << " 1 "
        << " 1 ";
    l << " 5 "
      << " 2 "
      << " 6 "
      << "-4 "
      << " 12 "
      << " 14 "
      << " 3 "
      << "くり返し.wav"
      << " 0 "
      << "2";
  }
  if (has("V2.1"))
    l << " 20 "
      << " 30 "
      << " 0 ";
  if (has("V2.1a")) l << " 7 ";
  if (has("V2.1a3")) l << " 1 ";
  if (has("V2.1a35")) l << " 1 ";
  if (has("V2.1a356"))
    l << " 1 "
      << " 0 ";
  if (has("V2.1a3567"))
    l << "曲.mid"
      << ""
      << " 0 ";
  // Lines every layout holds: an empty last-slideshow path, 4000 ms, repeat " 1 " (read as false),
  // sound mode 3, the default sound, a count of 2 and two slides. The first slide is a bare name.
  l << ""
    << " 4000 "
    << " 1 "
    << " 3 "
    << "*.wav"
    << " 2 "
    << "写真1.jpg"
    << "/絶対/写真2.png";
  // CD programme count 1 with entry "5", then T1 to T18, two records and the three X lines. The
  // last of these, " 250 ", is the volume attenuation.
  if (tail)
    l << " 1 "
      << "5"
      << " 1 "
      << " 0 "
      << " 1 "
      << " 1 "
      << " 1 "
      << " 4 "
      << " 1 "
      << " 1 "
      << " 1 "
      << "loop.mp3"
      << " 0 "
      << " 0 "
      << " 0 "
      << " 1 "
      << " 1 "
      << " 1 "
      << " 1 "
      << " 1 "
      << "-" + kRecord1 << "-" + kBlankRecord << " 0 "
      << " 1 "
      << " 250 ";
  return l;
}

TEST_F(SettingsFileTest, OlderLayoutsReadTheLinesTheyHold) {
  const char* tags[] = {"0",           "V2",           "V2.1",           "V2.1a",
                        "V2.1a3",      "V2.1a35",      "V2.1a356",       "V2.1a3567",
                        "V2.1a356789", "V2.1a3567893", "V2.1a3567893sp6"};
  for (const char* t : tags) {
    SCOPED_TRACE(t);
    const QString tag = QString::fromLatin1(t);
    auto has = [&tag](const char* p) { return tag.startsWith(QLatin1String(p)); };
    core::ResetAllState();
    Paths().AppFolder = app_.path() + '/';
    // Sets the defaults before each read, so a line missing from a layout shows as that default
    // and not as a value left over from the previous tag.
    StartUpDefaults();
    Editor().slideList.Clear();
    Editor().scheduleList.Clear();
    WriteLines(File(), LayoutLines(tag, true));
    core::LoadSettingsFile();

    const core::ShowSettings& s = Settings();
    EXPECT_TRUE(s.AutoStart);
    EXPECT_EQ(s.RandomOrder, has("V2.1a3567893"));
    EXPECT_EQ(s.ContinueStart, has("V2.1a3567893"));
    EXPECT_EQ(Paths().LinkedFilesFolder, has("V2.1a3567893") ? "/連動" : "");
    EXPECT_EQ(core::OverlayModeNumber(s.OverlayMode), has("V2.1a3567893") ? 2 : 0);
    EXPECT_EQ(s.ControlBox, has("V2.1a356789"));
    EXPECT_EQ(s.SizeAdjustMode,
              has("V2.1a356789") ? core::SizeAdjust::None : core::SizeAdjust::Cover);
    EXPECT_EQ(Editor().slideshowCheck.Value(), has("V2.1a356789") ? 1 : 0);
    // A V2 file holds " 5 ". Without it the start-up Random effect stays, which is number 9.
    EXPECT_EQ(core::DisplayEffectNumber(s.DisplayEffect), has("V2") ? 5 : 9);
    EXPECT_EQ(s.EraseEffectSpeed, has("V2") ? -4 : 0);
    EXPECT_EQ(s.RepeatWavFile, has("V2") ? "くり返し.wav" : "");
    EXPECT_EQ(s.CdStartTrack, has("V2") ? "2" : "1");
    // The V2.1 block holds " 20 ", otherwise the default 10 stays.
    EXPECT_EQ(s.DisplayMosaicCount, has("V2.1") ? 20 : 10);
    EXPECT_EQ(s.DblClickPicture, !has("V2.1"));
    EXPECT_EQ(s.MosaicDelayAdjust, has("V2.1a") ? 7 : 0);
    EXPECT_EQ(s.DblClickRecord, has("V2.1a3"));
    EXPECT_EQ(s.DblClickWallpaper, has("V2.1a35"));
    EXPECT_EQ(s.TextMacro, has("V2.1a356"));
    EXPECT_EQ(s.RepeatMidiFile, has("V2.1a3567") ? "曲.mid" : "");
    EXPECT_EQ(s.WavSync, has("V2.1a3567"));
    // The lines every layout holds.
    EXPECT_EQ(s.SlideIntervalSeconds, 4);
    EXPECT_FALSE(s.Repeat);
    EXPECT_EQ(s.SoundMode, core::ShowSound::RepeatWav);
    EXPECT_EQ(Editor().slideList.Items(),
              QStringList({Paths().AppFolder + "写真1.jpg", "/絶対/写真2.png"}));
    EXPECT_EQ(Lists().SlidePaths[1], Paths().AppFolder + "写真1.jpg");
    // The tail after the slides is read for every tag, so the records and the volume of 250 come
    // back even for "0".
    EXPECT_EQ(Editor().scheduleList.Items(), QStringList({kRecord1, kBlankRecord}));
    EXPECT_EQ(s.VolumeAttenuationSetting, 250);
    EXPECT_EQ(Ticked(core::mainWindow().autoStartMenu), 0);
    EXPECT_EQ(Ticked(core::mainWindow().displayEffectMenu),
              core::DisplayEffectNumber(s.DisplayEffect));
    EXPECT_EQ(Ticked(core::mainWindow().repeatMenu), 1);
  }
}

TEST_F(SettingsFileTest, MosaicDelayIsTakenOnlyWithAutoStartOn) {
  QStringList lines = LayoutLines("V2.1a3567893sp6", true);
  // Index 9 is the AutoStart line; " 1 " reads AutoStart as false.
  lines[9] = " 1 ";  // AutoStart
  // With AutoStart off the stored delay " 7 " is passed over, so this value of 2 must survive the
  // read.
  Settings().MosaicDelayAdjust = 2;
  WriteLines(File(), lines);
  core::LoadSettingsFile();
  EXPECT_FALSE(Settings().AutoStart);
  EXPECT_EQ(Settings().MosaicDelayAdjust, 2);
}

TEST_F(SettingsFileTest, FileEndingAfterItsSlidesTakesTheDefaults) {
  // Overlay 0 and overlay 3 choose different defaults for the picture position when the file ends
  // early: Centre for 0 and Random for any other value.
  for (short overlay : {0, 3}) {
    QStringList lines = LayoutLines("V2.1a3567893sp6", false);
    lines[7] = QStringLiteral(" %1 ").arg(overlay);
    // A programme entry that must be cleared: with no C line the count becomes 0 and entry 1
    // becomes empty.
    Lists().CdProgram[1] = "9";
    Lists().CdProgramCount = 1;
    // Set false so that the default of true taken for a missing line shows.
    Settings().SecondInstance = false;
    Editor().slideList.Clear();
    Editor().scheduleList.Clear();
    WriteLines(File(), lines);
    core::LoadSettingsFile();
    const core::ShowSettings& s = Settings();
    EXPECT_EQ(Lists().CdProgramCount, 0) << overlay;
    EXPECT_EQ(Lists().CdProgram[1], "");
    EXPECT_FALSE(s.TextOriginScreen);
    EXPECT_FALSE(s.CdWithLinkedWav);
    EXPECT_FALSE(s.AlwaysFullScreen);
    EXPECT_TRUE(s.SecondInstance);
    EXPECT_EQ(s.PicturePosition,
              overlay != 0 ? core::PicturePlace::Random : core::PicturePlace::Centre)
        << overlay;
    EXPECT_FALSE(s.SoundListFromSelection);
    // Each slide still gets a schedule item, empty in the editor and " " in the committed arrays,
    // so the two lists stay paired.
    EXPECT_EQ(Editor().scheduleList.Items(), QStringList({"", ""}));
    EXPECT_EQ(Lists().SlideAddDateTimes[1], " ");
    EXPECT_EQ(Lists().SlideDeleteDateTimes[2], " ");
    EXPECT_EQ(core::Monitors().MonitorIndex, 0);
  }
}

TEST_F(SettingsFileTest, ScheduleLinesRightAfterT14AreReadOnce) {
  QStringList lines = LayoutLines("V2.1a3567893sp6", true);
  // Drop T15..T18 and the monitor lines: the schedules follow T14.
  const int t15 = lines.indexOf("-" + kRecord1) - 4;
  lines = lines.mid(0, t15) + QStringList({"-" + kRecord1, "-" + kBlankRecord});
  Settings().Mp3WithLinkedWav = true;
  WriteLines(File(), lines);
  core::LoadSettingsFile();
  EXPECT_EQ(Editor().scheduleList.Items(), QStringList({kRecord1, kBlankRecord}));
  EXPECT_EQ(Lists().SlideAddDateTimes[1], "2024/01/02 09:30");
  // The records are not taken for T15 onward: Mp3WithLinkedWav keeps its earlier value, while
  // SoundListWithLinkedWav and PictureLoadMode read as shown.
  EXPECT_TRUE(Settings().Mp3WithLinkedWav);  // kept
  EXPECT_FALSE(Settings().SoundListWithLinkedWav);
  EXPECT_EQ(Settings().PictureLoadMode, core::PictureLoad::ReadingFirst);
}

TEST_F(SettingsFileTest, StoredValuesAreBroughtIntoRange) {
  QStringList lines = LayoutLines("V2.1a3567893sp6", true);
  // Slit counts are limited to 2 to 100, so 0 reads as 2 and 900 as 100.
  lines[19] = " 0 ";    // display slits
  lines[20] = " 900 ";  // erase slits
  // Mosaic counts are limited to 5 to 100, so 4 reads as 5 and 101 as 100.
  lines[25] = " 4 ";    // display mosaic
  lines[26] = " 101 ";  // erase mosaic
  // 2500 ms is 2.5 seconds and is expected as 2, the half rounding down to the even number.
  lines[37] = " 2500 ";
  // loop.mp3 is T10, so three lines on is T13.
  const int fixedSpeed = lines.indexOf("loop.mp3") + 3;  // T13
  // A fixed effect speed forces both speeds to -30 and disables the display-speed action.
  lines[fixedSpeed] = " 1 ";
  WriteLines(File(), lines);
  core::LoadSettingsFile();
  const core::ShowSettings& s = Settings();
  EXPECT_EQ(s.DisplaySlitCount, 2);
  EXPECT_EQ(s.EraseSlitCount, 100);
  EXPECT_EQ(s.DisplayMosaicCount, 5);
  EXPECT_EQ(s.EraseMosaicCount, 100);
  EXPECT_EQ(s.SlideIntervalSeconds, 2);
  EXPECT_TRUE(s.EffectSpeedFixed);
  EXPECT_EQ(s.DisplayEffectSpeed, -30);
  EXPECT_EQ(s.EraseEffectSpeed, -30);
  EXPECT_FALSE(core::mainWindow().displaySpeedAction.Enabled());
}

// A fault ends the read where it is: what was read before it stays, the rest keeps its
// previous value. A file that cannot even begin changes nothing.
TEST_F(SettingsFileTest, AFaultKeepsWhatWasReadBeforeIt) {
  const QStringList good = LayoutLines("V2.1a3567893sp6", true);
  auto with = [&good](int index, const QString& text) {
    QStringList l = good;
    l[index] = text;
    return l;
  };
  // X1, the monitor index, is three lines from the end.
  const int monitor = good.size() - 3;
  // What the good file holds for each value checked, and the value before the read.
  struct Expect {
    // The values before the read: display effect 9, AutoStart false (number 1), sound mode 7 and 3
    // seconds.
    short effect = 9, autoStart = 1, soundMode = 7, seconds = 3;
    QString folder;
    int slides = 0;
  };
  const Expect nothing;
  // After the first 33 lines: effect " 5 ", the AutoStart line " 0 " and the linked folder are
  // read, but not the interval or sound mode.
  const Expect head = {5, 0, 7, 3, "/連動", 0};      // lines 1-33 read
  // Reading as far as the slide count also takes the 4000 ms interval, as 4 seconds, and sound
  // mode 3.
  const Expect toSlides = {5, 0, 3, 4, "/連動", 0};  // lines 1-41 read
  auto slides = [&toSlides](int n) {
    Expect e = toSlides;
    e.slides = n;
    return e;
  };
  const struct {
    test_support::FileCase file;
    Expect expect;
  } cases[] = {
      {{"missing", {}, false}, nothing},
      {{"empty file", {}}, nothing},
      {{"oldest layout not a number", QStringList({"abc"}) + good.mid(36)}, nothing},
      {{"ends in the first 42 lines", good.mid(0, 30)}, head},
      {{"mosaic delay not a number", with(28, "x")}, head},
      {{"display effect 12", with(15, " 12 ")}, {9, 0, 7, 3, "/連動", 0}},
      {{"interval above 65535", with(37, " 70000 ")}, head},
      {{"sound mode 10", with(39, " 10 ")}, {5, 0, 7, 4, "/連動", 0}},
      {{"slide count not a number", with(41, "two")}, toSlides},
      {{"ends in the slides", good.mid(0, 43)}, slides(1)},
      {{"ends in the CD programme", good.mid(0, 45)}, slides(2)},
      {{"more than 110 programme entries", with(44, " 111 ")}, slides(2)},
      {{"ends in the schedules", good.mid(0, good.size() - 4)}, slides(2)},
      {{"monitor 11", with(monitor, " 11 ")}, slides(2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.name);
    core::ResetAllState();
    Paths().AppFolder = app_.path() + '/';
    StartUpDefaults();
    Settings().AutoStart = false;
    Settings().SlideIntervalSeconds = 3;
    // Timer, menu tick and seconds are set to the before-values, so a read that stops early can be
    // seen to leave all three alone.
    core::mainWindow().slideTimer.SetInterval(3000);
    core::TickMenuItem(core::mainWindow().displayEffectMenu, 9);
    Editor().slideList.Clear();
    Editor().scheduleList.Clear();
    c.file.WriteTo(File());
    core::LoadSettingsFile();
    const Expect& e = c.expect;
    EXPECT_TRUE(dialogs_.Calls().empty());
    EXPECT_EQ(core::DisplayEffectNumber(Settings().DisplayEffect), e.effect);
    EXPECT_EQ(Ticked(core::mainWindow().displayEffectMenu), e.effect);
    EXPECT_EQ(Settings().AutoStart, core::YesNoOfNumber(e.autoStart));
    EXPECT_EQ(core::SoundModeNumber(Settings().SoundMode), e.soundMode);
    EXPECT_EQ(Settings().SlideIntervalSeconds, e.seconds);
    EXPECT_EQ(core::mainWindow().slideTimer.Interval(), e.seconds * 1000);
    EXPECT_EQ(Paths().LinkedFilesFolder, e.folder);
    // With n slides read, entries 1 to n are filled and entry n + 1 is empty.
    if (e.slides > 0) EXPECT_NE(Lists().SlidePaths[e.slides], "");
    EXPECT_EQ(Lists().SlidePaths[e.slides + 1], "");
    // The editor's two lists stay paired, a slide without its schedule line getting a blank.
    EXPECT_EQ(Editor().slideList.ListCount(), e.slides);
    EXPECT_EQ(Editor().scheduleList.ListCount(), e.slides);
  }
}

// The next save over a settings file that failed to read keeps the damaged file beside it;
// a missing file leaves nothing behind, and the copy is made once.
TEST_F(SettingsFileTest, TheFirstSaveKeepsADamagedFileBesideIt) {
  const QString damaged = File() + ".damaged";
  // No file to read: the following save must not leave a .damaged copy.
  core::LoadSettingsFile();  // missing
  core::SaveSettingsFile();
  EXPECT_FALSE(QFile::exists(damaged));

  QStringList lines = LayoutLines("V2.1a3567893sp6", true);
  lines[41] = "two";
  WriteLines(File(), lines);
  const QByteArray broken = ReadBytes(File());
  core::LoadSettingsFile();
  EXPECT_FALSE(QFile::exists(damaged));  // reading alone writes nothing
  core::SaveSettingsFile();
  EXPECT_EQ(ReadBytes(damaged), broken);
  const QByteArray saved = ReadBytes(File());
  EXPECT_NE(saved, broken);
  // A second save after a good one leaves the copy as the first save made it.
  core::SaveSettingsFile();
  EXPECT_EQ(ReadBytes(damaged), broken);
  EXPECT_TRUE(dialogs_.Calls().empty());

  // What was read before the fault is in the new file.
  core::ResetAllState();
  Paths().AppFolder = app_.path() + '/';
  core::LoadSettingsFile();
  // The folder and sound mode came before the faulty line, so the save wrote them and a fresh read
  // finds them.
  EXPECT_EQ(Paths().LinkedFilesFolder, "/連動");
  EXPECT_EQ(Settings().SoundMode, core::ShowSound::RepeatWav);
}

// When the damaged file cannot be kept beside itself, the save leaves it as it is and says
// so, and every later save tries again until the copy can be made.
TEST_F(SettingsFileTest, ADamagedFileThatCannotBeKeptIsNotOverwritten) {
  const QString damaged = File() + ".damaged";
  QStringList lines = LayoutLines("V2.1a3567893sp6", true);
  lines[41] = "two";
  WriteLines(File(), lines);
  const QByteArray broken = ReadBytes(File());
  // A folder at the copy's name, holding an entry, so a file cannot be created in its place.
  ASSERT_TRUE(QDir().mkpath(damaged + "/in the way"));  // no file can be made there
  core::LoadSettingsFile();
  // Each save fails the same way and raises one dialog, which is cleared before the next attempt.
  for (int save = 0; save < 2; ++save) {
    EXPECT_FALSE(core::SaveSettingsFile());
    EXPECT_EQ(ReadBytes(File()), broken);
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    const platform::DialogCall call = dialogs_.Calls().front();
    EXPECT_EQ(call.title, QStringLiteral("ファイルの保存"));
    EXPECT_EQ(call.icon, platform::kIconExclamation);
    EXPECT_EQ(call.text,
              File() + QStringLiteral("\r\n読み込めなかったこのファイルの控え（") + damaged +
                  QStringLiteral("）を作れません。\r\n"
                                 "このファイルは上書きせずに残し、保存しませんでした。"));
    dialogs_.ClearCalls();
  }
  // Once the folder is gone the copy can be made, and the same save call now succeeds and writes
  // the new file.
  ASSERT_TRUE(QDir(damaged).removeRecursively());
  EXPECT_TRUE(core::SaveSettingsFile());
  EXPECT_EQ(ReadBytes(damaged), broken);
  EXPECT_NE(ReadBytes(File()), broken);
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// The other program files read at start-up stay all-or-nothing, and keep a damaged file too.
TEST_F(SettingsFileTest, LinkSettingsAndSoundListFilesKeepADamagedFileToo) {
  const struct {
    const char* name;
    QString path;
    void (*load)();
    void (*save)();
    QStringList lines;
  } cases[] = {
      {"link settings, another tag",
       core::LinkSettingsFilePath(),
       core::LoadLinkSettingsFile,
       core::SaveLinkSettingsFile,
       {"KVZV9", " 1 "}},
      {"link settings cut short",
       core::LinkSettingsFilePath(),
       core::LoadLinkSettingsFile,
       core::SaveLinkSettingsFile,
       {"KVZV3", " 1 ", " 0 ", " 0 ", "", " 3 ", "/a.kvz"}},
      {"sound list, another tag",
       core::SoundListFilePath(),
       core::LoadSoundListFile,
       core::SaveSoundListFile,
       {"nolist", " 1 ", "/a.wav"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two cases share the link settings path, so an earlier case's copy is removed first.
    QFile::remove(c.path + ".damaged");
    WriteLines(c.path, c.lines);
    const QByteArray broken = ReadBytes(c.path);
    c.load();
    c.save();
    EXPECT_EQ(ReadBytes(c.path + ".damaged"), broken);
    EXPECT_NE(ReadBytes(c.path), broken);
  }
}

TEST_F(SettingsFileTest, MainWindowGoesBackToTheSavedMonitor) {
  core::MonitorTable& t = core::Monitors();
  // A second monitor to the right of the primary one, a third above it (left edge 0).
  t.MonitorLefts[1] = 30000;
  t.MonitorRights[1] = 48000;
  t.MonitorTops[1] = 1500;
  t.MonitorBottoms[1] = 16500;
  t.MonitorLefts[2] = 0;
  t.MonitorRights[2] = 9000;
  t.MonitorTops[2] = -9000;
  t.MonitorBottoms[2] = 0;
  core::MainWindow& f = core::mainWindow();
  const double w = f.Width(), h = f.Height();
  const struct {
    short index;
    double left, top;
  } cases[] = {
      {1, 30000 + (18000 - w) / 2, 1500 + (15000 - h) / 2},
      {2, (platform::ScreenWidth() - w) / 2, -9000 + (platform::ScreenHeight() - h) / 2},
      {7, (platform::ScreenWidth() - w) / 2, (platform::ScreenHeight() - h) / 2},  // gone
  };
  for (const auto& c : cases) {
    QStringList lines = LayoutLines("V2.1a3567893sp6", true);
    lines[lines.size() - 3] = QStringLiteral(" %1 ").arg(c.index);
    WriteLines(File(), lines);
    core::LoadSettingsFile();
    EXPECT_EQ(core::Monitors().MonitorIndex, c.index);
    // Positions may differ by up to 15 from the computed value.
    EXPECT_NEAR(f.Left(), c.left, 15) << c.index;
    EXPECT_NEAR(f.Top(), c.top, 15) << c.index;
  }
}

TEST_F(SettingsFileTest, LastSlideshowFileNamesTheWindow) {
  QTemporaryDir dir;
  const QString show = dir.path() + "/旅.kvz";
  WriteLines(show, {"21pic3167893"});
  QStringList lines = LayoutLines("V2.1a3567893sp6", true);
  // Index 36 is the last-slideshow path line.
  lines[36] = show;
  WriteLines(File(), lines);
  core::LoadSettingsFile();
  EXPECT_EQ(Paths().SlideshowFilePath, show);
  EXPECT_EQ(core::mainWindow().Caption(), "ｽﾗｲﾄﾞ - " + show);
  EXPECT_EQ(Paths().SlideshowFileTime, core::FileDateTimeText(show));

  // A last file that is gone still leaves every other setting applied.
  QFile::remove(show);
  // Changed before the second load so that reading sound mode " 3 " as RepeatWav shows the rest of
  // the file was applied.
  Settings().SoundMode = core::ShowSound::CommonSound;
  core::LoadSettingsFile();
  EXPECT_EQ(Settings().SoundMode, core::ShowSound::RepeatWav);
  EXPECT_EQ(Paths().SlideshowFilePath, show);
  EXPECT_EQ(Paths().SlideshowFileTime, "");
}

TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  core::SaveSettingsFile();
  const QByteArray old = ReadBytes(File());
  ASSERT_FALSE(old.isEmpty());
  // A value code page 932 cannot hold, set past the gates that keep such names out.
  core::Settings().RepeatWavFile = QString::fromUtf8("/写真/\xF0\x9F\x8C\xB8.wav");
  core::SaveSettingsFile();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, "ファイルの保存");
  EXPECT_EQ(dialogs_.Calls()[0].text, File() + "\r\nこのファイル名は適合しません。");
  EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconExclamation);
  EXPECT_EQ(ReadBytes(File()), old);
  // The failed save leaves no other file in the app folder beside the settings file.
  EXPECT_EQ(QDir(app_.path()).entryList(QDir::Files), QStringList({"autstart.dat"}));
}

}  // namespace
