// The slideshow file: what the writer puts in it, what the reader takes from files of
// every layout, and what a refused or unreadable file leaves behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

// The message both a refused load and a failed save show after the file's path and a CR LF.
const QString kUnsuitable = QStringLiteral("このファイル名は適合しません。");

class SlideshowFileTest : public test_support::ProgramFilesTest {
 protected:
  listeditor::SlideListWindow& Editor() { return listeditor::slideListWindow(); }

  // The editor keeps slides and records as two parallel lists; setting them together keeps item i
  // of each paired.
  void SetSlides(const QStringList& paths, const QStringList& records) {
    Editor().slideList.SetItems(paths);
    Editor().scheduleList.SetItems(records);
  }

  // Every show setting a slideshow file holds, each different from its default and, where
  // it can be, from its neighbours in the file.
  static void SetEveryShowSetting() {
    core::ShowSettings& s = Settings();
    s.SlideIntervalSeconds = 7;
    s.Repeat = false;
    s.SoundMode = core::ShowSound::SoundList;
    s.DefaultSoundFile = "/音/既定.wav";
    s.RepeatWavFile = "/音/くり返し.wav";
    s.DisplayEffect = core::Effect::FromCentre;
    s.DisplayEffectSpeed = -120;
    s.EraseEffect = core::Effect::LinkedToDisplay;
    s.EraseEffectSpeed = 8;
    s.DisplaySlitCount = 17;
    s.EraseSlitCount = 23;
    s.CdTrackRepeat = false;
    s.CdStartTrack = "5";
    s.DisplayMosaicCount = 31;
    s.EraseMosaicCount = 42;
    s.TextMacro = false;
    s.RepeatMidiFile = "/音/曲.mid";
    s.WavSync = false;
    s.LinkedSoundAfterText = false;
    s.RandomOrder = false;
    s.CdTrackOrder = core::CdOrder::Programme;
    s.OverlayMode = core::Overlay::TwoLevel;
    s.PictureSizeMode = core::PictureSize::RandomShare;
    s.TextOriginScreen = true;
    s.CdWithLinkedWav = true;
    s.StopShowAtCdProgramEnd = true;
    s.OverlayBackColorIndex = 8;
    s.PicturePosition = core::PicturePlace::Random;
    s.SoundListInSlideshowFile = true;
    s.MidiWithLinkedWav = true;
    s.RepeatMp3File = "/音/ループ.mp3";
    s.AlwaysFullScreen = false;
    s.EffectSpeedFixed = false;  // 1 would set both effect speeds to -30
    s.PictureLoadMode = core::PictureLoad::ReadingFirst;
    s.Mp3WithLinkedWav = false;
    s.SoundListWithLinkedWav = true;
    Paths().LinkedFilesInFolder = true;
    // A comma inside the folder name, which must survive the file's line format.
    Paths().LinkedFilesFolder = "/連動/フォルダ, その2";
    core::ListState& l = Lists();
    // Both arrays are 1-based with separate counts, so entries past the count are not saved.
    l.CdProgram[1] = "3";
    l.CdProgram[2] = "11";
    l.CdProgram[3] = "2";
    l.CdProgramCount = 3;
    l.SoundListEntries[1] = "/音/一.wav";
    l.SoundListEntries[2] = "/音/二.mp3";
    l.SoundListCount = 2;
  }
};

const QString kRecord1 = QStringLiteral("2024/01/0209:302024/12/3118:00");
// Thirty spaces: a slide without a schedule.
const QString kRecord2 = QString(30, ' ');

// ---- writing and reading back ----------------------------------------------------------------

TEST_F(SlideshowFileTest, SavedFileOpensAgainWithEverySettingSlideAndList) {
  SetEveryShowSetting();
  const QStringList slides = {"/写真/春/桜.jpg", "/写真/夏.png", "/写真/秋 紅葉.jpg"};
  SetSlides(slides, {kRecord1, kRecord2, "2025/03/04     2025/03/05     "});
  const core::ShowSettings saved = Settings();

  // Saving "旅行" adds ".kvz" and writes the final name back into path, which the next check
  // compares.
  QString path = PathOf("旅行");
  core::SaveSlideshowFile(path);
  EXPECT_EQ(path, PathOf("旅行.kvz"));
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_EQ(Paths().SlideshowFilePath, path);
  EXPECT_EQ(Paths().SlideshowFileName, "旅行.kvz");
  EXPECT_EQ(core::mainWindow().Caption(), "ｽﾗｲﾄﾞ - " + path);
  EXPECT_EQ(Paths().SlideshowFileTime, core::FileDateTimeText(path));

  // Everything forgotten or changed, then read back.
  core::ResetAllState();
  Paths().AppFolder = app_.path() + '/';
  // Every file-held setting is set unlike the saved one, so a field the reader drops fails its
  // check.
  test_support::SetEveryFileSettingOtherThan(saved);
  Lists().CdProgram[1] = "9";
  Lists().CdProgramCount = 1;
  SetSlides({"/other.jpg"}, {kRecord2});
  sound::soundListEditor().soundList.SetItems({"/other.wav"});
  // Bare names in the file are resolved against this folder.
  Paths().OpenedFileFolder = Folder();
  core::LoadSlideshowFile(path);
  EXPECT_TRUE(dialogs_.Calls().empty());

  const core::ShowSettings& s = Settings();
  EXPECT_EQ(s.SlideIntervalSeconds, 7);
  EXPECT_EQ(core::mainWindow().slideTimer.Interval(), 7000);
  EXPECT_EQ(s.Repeat, saved.Repeat);
  EXPECT_EQ(s.SoundMode, saved.SoundMode);
  EXPECT_EQ(s.DefaultSoundFile, saved.DefaultSoundFile);
  EXPECT_EQ(s.RepeatWavFile, saved.RepeatWavFile);
  EXPECT_EQ(s.DisplayEffect, saved.DisplayEffect);
  EXPECT_EQ(s.DisplayEffectSpeed, saved.DisplayEffectSpeed);
  EXPECT_EQ(s.EraseEffect, saved.EraseEffect);
  EXPECT_EQ(s.EraseEffectSpeed, saved.EraseEffectSpeed);
  EXPECT_EQ(s.DisplaySlitCount, saved.DisplaySlitCount);
  EXPECT_EQ(s.EraseSlitCount, saved.EraseSlitCount);
  EXPECT_EQ(s.CdTrackRepeat, saved.CdTrackRepeat);
  EXPECT_EQ(s.CdStartTrack, saved.CdStartTrack);
  EXPECT_EQ(s.DisplayMosaicCount, saved.DisplayMosaicCount);
  EXPECT_EQ(s.EraseMosaicCount, saved.EraseMosaicCount);
  EXPECT_EQ(s.TextMacro, saved.TextMacro);
  EXPECT_EQ(s.RepeatMidiFile, saved.RepeatMidiFile);
  EXPECT_EQ(s.WavSync, saved.WavSync);
  EXPECT_EQ(s.LinkedSoundAfterText, saved.LinkedSoundAfterText);
  EXPECT_EQ(s.RandomOrder, saved.RandomOrder);
  EXPECT_EQ(s.CdTrackOrder, saved.CdTrackOrder);
  EXPECT_EQ(s.OverlayMode, saved.OverlayMode);
  EXPECT_EQ(s.PictureSizeMode, saved.PictureSizeMode);
  EXPECT_EQ(s.TextOriginScreen, saved.TextOriginScreen);
  EXPECT_EQ(s.CdWithLinkedWav, saved.CdWithLinkedWav);
  EXPECT_EQ(s.StopShowAtCdProgramEnd, saved.StopShowAtCdProgramEnd);
  EXPECT_EQ(s.OverlayBackColorIndex, saved.OverlayBackColorIndex);
  EXPECT_EQ(s.PicturePosition, saved.PicturePosition);
  EXPECT_EQ(s.MidiWithLinkedWav, saved.MidiWithLinkedWav);
  EXPECT_EQ(s.RepeatMp3File, saved.RepeatMp3File);
  EXPECT_EQ(s.AlwaysFullScreen, saved.AlwaysFullScreen);
  EXPECT_EQ(s.EffectSpeedFixed, saved.EffectSpeedFixed);
  EXPECT_EQ(s.PictureLoadMode, saved.PictureLoadMode);
  EXPECT_EQ(s.Mp3WithLinkedWav, saved.Mp3WithLinkedWav);
  EXPECT_EQ(s.SoundListWithLinkedWav, saved.SoundListWithLinkedWav);
  EXPECT_TRUE(Paths().LinkedFilesInFolder);
  EXPECT_EQ(Paths().LinkedFilesFolder, "/連動/フォルダ, その2");

  // The slides, in the editor and committed, with their schedules.
  EXPECT_EQ(Editor().slideList.Items(), slides);
  EXPECT_EQ(Editor().scheduleList.Items(),
            QStringList({kRecord1, kRecord2, "2025/03/04     2025/03/05     "}));
  const core::ListState& l = Lists();
  // Three slides give an end index of 4, one past the last 1-based entry.
  EXPECT_EQ(l.SlideEndIndex, 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(l.SlidePaths[i + 1], slides[i]);
  EXPECT_EQ(l.SlideAddDateTimes[1], "2024/01/02 09:30");
  EXPECT_EQ(l.SlideDeleteDateTimes[1], "2024/12/31 18:00");
  // The blank record commits as 16 spaces on each side.
  EXPECT_EQ(l.SlideAddDateTimes[2], QString(16, ' '));
  // The third record's second half, "2025/03/05     ", becomes "2025/03/05      ": a space is put
  // between the date and the blank time.
  EXPECT_EQ(l.SlideDeleteDateTimes[3], "2025/03/05      ");

  // The CD programme and the sound list that travelled with the file.
  EXPECT_EQ(l.CdProgramCount, 3);
  EXPECT_EQ(l.CdProgram[1], "3");
  EXPECT_EQ(l.CdProgram[2], "11");
  EXPECT_EQ(l.CdProgram[3], "2");
  EXPECT_EQ(l.SoundListCount, 2);
  EXPECT_EQ(l.SoundListEntries[1], "/音/一.wav");
  EXPECT_EQ(l.SoundListEntries[2], "/音/二.mp3");
  EXPECT_EQ(sound::soundListEditor().soundList.Items(), QStringList({"/音/一.wav", "/音/二.mp3"}));
  EXPECT_EQ(sound::soundListEditor().withLinkedWavCheck.Value(), 1);

  // The menus show what was read.
  core::MainWindow& f = core::mainWindow();
  EXPECT_EQ(Ticked(f.repeatMenu), 1);
  // SoundList ticks 6, FromCentre 4 on the display menu and LinkedToDisplay 11 on the erase menu.
  EXPECT_EQ(Ticked(f.soundModeMenu), 6);
  EXPECT_EQ(Ticked(f.displayEffectMenu), 4);
  EXPECT_EQ(Ticked(f.eraseEffectMenu), 11);
  EXPECT_EQ(Ticked(f.cdRepeatMenu), 1);
  EXPECT_EQ(Ticked(f.textMacroMenu), 1);
  EXPECT_EQ(Ticked(f.wavSyncMenu), 1);
  EXPECT_EQ(Ticked(f.linkedSoundPositionMenu), 0);
  EXPECT_EQ(Ticked(f.randomOrderMenu), 1);
  EXPECT_EQ(Ticked(f.cdTrackOrderMenu), 2);
  EXPECT_EQ(Ticked(f.overlayMenu), 3);
  EXPECT_EQ(Ticked(f.pictureSizeMenu), 5);
  EXPECT_EQ(Ticked(f.cdWithLinkedWavMenu), 0);
  EXPECT_EQ(Ticked(f.overlayBackgroundMenu), 8);
  EXPECT_EQ(Ticked(f.picturePositionMenu), 1);
  EXPECT_EQ(Ticked(f.alwaysFullScreenMenu), 1);
  EXPECT_EQ(Ticked(f.effectSpeedMenu), 0);
  EXPECT_EQ(Ticked(f.pictureLoadModeMenu), 1);
  EXPECT_TRUE(f.overlayBackgroundItem.Enabled());
  EXPECT_TRUE(f.displaySpeedAction.Enabled());
  EXPECT_FALSE(f.cdMenu.Enabled());

  EXPECT_EQ(Paths().SlideshowFilePath, path);
  // Opening a file resets the last shown slide to 0 and disables the edit-text button.
  EXPECT_EQ(Lists().LastShownSlideIndex, 0);
  EXPECT_EQ(f.Caption(), "ｽﾗｲﾄﾞ - " + path);
  EXPECT_FALSE(Editor().editTextButton.isEnabled());
}

TEST_F(SlideshowFileTest, SoundModeEightTravelsAsSevenWithItsFlag) {
  for (short mode : {0, 7, 8, 9}) {
    Settings().SoundMode = core::SoundModeOfNumber(mode);
    Settings().SoundListInSlideshowFile = false;
    SetSlides({}, {});
    QString path = PathOf("mode.kvz");
    core::SaveSlideshowFile(path);
    const QStringList lines = ReadLines(path);
    // Head, "480", overlay, size, an empty programme, T5..T10 and T12..T19.
    ASSERT_EQ(lines.size(), 26 + 4 + 6 + 8) << mode;
    // Index 4 is the sound mode: 8 is written as " 7 ", the others as their own numbers.
    EXPECT_EQ(lines[4], mode == 8 ? QStringLiteral(" 7 ") : QStringLiteral(" %1 ").arg(mode));
    // With no records, T14 is the sixth line from the end: T12 to T19 are the last eight lines.
    EXPECT_EQ(lines[lines.size() - 6], mode == 8 ? " 1 " : " 0 ") << mode;  // T14
    // Writing 7 for mode 8 leaves the setting itself at 8.
    EXPECT_EQ(core::SoundModeNumber(Settings().SoundMode), mode);

    // Changed to a different mode so the load must bring back the mode saved, including 8 from 7
    // with its flag.
    Settings().SoundMode = core::ShowSound::CommonSound;
    core::LoadSlideshowFile(path);
    EXPECT_EQ(core::SoundModeNumber(Settings().SoundMode), mode);
    EXPECT_EQ(Ticked(core::mainWindow().soundModeMenu), mode);
  }
}

TEST_F(SlideshowFileTest, FileLayoutLineByLine) {
  Settings().SlideIntervalSeconds = 3;
  Settings().DisplayEffectSpeed = -30;
  Settings().DefaultSoundFile = "*.wav";
  Settings().SoundListInSlideshowFile = false;
  // A second slide without a record of its own is written as "-" alone.
  SetSlides({"/写真/一.jpg", "/写真/二.jpg"}, {kRecord2});
  QString path = PathOf("layout.kvz");
  core::SaveSlideshowFile(path);

  const QByteArray bytes = ReadBytes(path);
  EXPECT_TRUE(bytes.startsWith("21pic3167893\r\n"));
  EXPECT_TRUE(bytes.contains(platform::ToCp932("/写真/一.jpg\r\n")));
  EXPECT_FALSE(bytes.contains("\n\n"));
  const QStringList lines = ReadLines(path);
  EXPECT_EQ(lines[1], path);
  EXPECT_EQ(lines[2], " 3000 ");
  EXPECT_EQ(lines[5], "*.wav");
  EXPECT_EQ(lines[8], "-30 ");
  // Index 25 is the slide count; the two slides follow at 26 and 27, then "480".
  EXPECT_EQ(lines[25], " 2 ");
  EXPECT_EQ(lines[28], "480");
  EXPECT_EQ(lines[31], " 0 ");  // no CD programme
  EXPECT_EQ(lines[37], " 0 ");  // T10: no sound list
  EXPECT_EQ(lines[38], " 0 ");  // T12 follows at once
  EXPECT_EQ(lines.size(), 48);
  EXPECT_EQ(lines[46], "-" + kRecord2);
  EXPECT_EQ(lines[47], "-");

  // With the sound-list flag the count and entries come in between, even when empty.
  Settings().SoundListInSlideshowFile = true;
  core::SaveSlideshowFile(path);
  const QStringList withList = ReadLines(path);
  // T10 becomes 1 and an entry count of 0 follows even with no entries, adding one line.
  EXPECT_EQ(withList[37], " 1 ");
  EXPECT_EQ(withList[38], " 0 ");
  EXPECT_EQ(withList.size(), 49);
}

TEST_F(SlideshowFileTest, ExtensionIsAddedWhenTheLastFourCharactersHoldNoDot) {
  const struct {
    const char* given;
    const char* saved;
  } cases[] = {
      {"show", "show.kvz"},           {"show.kv", "show.kv"}, {"show.k", "show.k"},
      {"show.kvzz", "show.kvzz.kvz"}, {"show.", "show."},     {"a", "a.kvz"},
      {"写真集", "写真集.kvz"},
  };
  for (const auto& c : cases) {
    QString path = PathOf(QString::fromUtf8(c.given));
    core::SaveSlideshowFile(path);
    // The saved name comes back through path and the file exists under that name.
    EXPECT_EQ(path, PathOf(QString::fromUtf8(c.saved))) << c.given;
    EXPECT_TRUE(QFile::exists(path)) << c.given;
  }
}

TEST_F(SlideshowFileTest, DistributionSaveHoldsFileNamesAndOpensFromWhereItIsCopied) {
  SetEveryShowSetting();
  Settings().DefaultSoundFile = "*.wav";
  // An empty repeat WAV must stay empty through the distribution save and the reopen.
  Settings().RepeatWavFile.clear();
  SetSlides({"/写真/春/桜.jpg", "/別/夏.png"}, {kRecord1, kRecord2});
  Paths().DistributionSave = true;
  QString path = PathOf("配布");
  core::SaveSlideshowFile(path);

  const QStringList lines = ReadLines(path);
  // A distribution save writes file names only, starting with the file's own name.
  EXPECT_EQ(lines[1], "配布.kvz");
  EXPECT_EQ(lines[5], "*.wav");
  // The empty repeat WAV stays an empty line; "*.wav" is written unchanged.
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[14], "5");
  EXPECT_EQ(lines[18], "曲.mid");
  EXPECT_EQ(lines[23], " 0 ");
  // The linked-files flag is written as " 0 " and the folder as empty. Both are cleared in Paths
  // too, as the checks below show.
  EXPECT_EQ(lines[24], "");
  EXPECT_EQ(lines[26], "桜.jpg");
  EXPECT_EQ(lines[27], "夏.png");
  EXPECT_TRUE(lines.contains("一.wav"));
  EXPECT_TRUE(lines.contains("ループ.mp3"));
  EXPECT_FALSE(Paths().LinkedFilesInFolder);
  EXPECT_TRUE(Paths().LinkedFilesFolder.isEmpty());

  // Copied to another folder with its pictures, it opens from there.
  QTemporaryDir other;
  const QString copy = other.path() + "/配布.kvz";
  ASSERT_TRUE(QFile::copy(path, copy));
  Paths().DistributionSave = false;
  // Bare names now resolve to the copy's folder, so the pictures and sounds are found beside it.
  Paths().OpenedFileFolder = other.path() + '/';
  core::LoadSlideshowFile(copy);
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_EQ(Editor().slideList.Items(),
            QStringList({other.path() + "/桜.jpg", other.path() + "/夏.png"}));
  EXPECT_EQ(Lists().SlidePaths[1], other.path() + "/桜.jpg");
  EXPECT_EQ(Settings().DefaultSoundFile, "*.wav");
  EXPECT_EQ(Settings().RepeatWavFile, "");
  EXPECT_EQ(Settings().RepeatMidiFile, other.path() + "/曲.mid");
  EXPECT_EQ(Settings().RepeatMp3File, other.path() + "/ループ.mp3");
  EXPECT_EQ(Lists().SoundListEntries[1], other.path() + "/一.wav");
  EXPECT_EQ(Paths().SlideshowFilePath, copy);
}

// ---- reading files of every layout -----------------------------------------------------------

// A slideshow file as the program of the layout `key` wrote it: tag, head lines of that
// layout, two slides (one a bare name), and optionally the whole tail of today's layout.
QStringList LayoutLines(const QString& tag, const QString& key, short soundMode, bool tail) {
  // Each block below is added when the key starts with that block's prefix, so each longer key
  // adds its lines after those of the shorter ones. The tag written can differ from the key, as in
  // "Xpic2" read as "pic2".
  auto has = [&key](const char* p) { return key.startsWith(QLatin1String(p)); };
  // Every layout starts with the tag, the file's path, the interval in ms, repeat, the stored
  // sound mode and the default sound.
  QStringList l = {
      tag,       "/昔の/場所/show.kvz", " 4000 ", " 1 ", QStringLiteral(" %1 ").arg(soundMode),
      "既定.wav"};
  if (has("pic3"))
    l << "くり返し.wav"
      << " 5 "
      << " 3 "
      << " 4 "
      << "-7 "
      << " 12 "
      << " 13 "
      << " 0 "
      << "4";
  if (has("pic31"))
    l << " 20 "
      << " 30 ";
  if (has("pic316")) l << " 0 ";
  if (has("pic3167"))
    l << "曲.mid"
      << " 0 ";
  // The last head block. Its folder holds a comma and is expected back whole for this layout and
  // every longer one.
  if (has("pic31678"))
    l << " 0 "
      << "0"
      << " 2 "
      << " 1 "
      << "/連動/a,b";
  l << " 2 "
    << "写真1.jpg"
    << "/絶対/写真2.png";
  // "480", overlay " 0 ", picture size " 3 ", a one-entry CD programme of "7", T5 to T10, then T12
  // to T19 and two records. T10 at size - 11 is " 0 ", so no sound list follows it.
  if (tail)
    l << "480"
      << " 0 "
      << " 3 "
      << " 1 "
      << "7"
      << " 1 "
      << " 0 "
      << " 1 "
      << " 2 "
      << " 1 "
      << " 0 "
      << " 1 "
      << "loop.mp3"
      << " 0 "
      << " 0 "
      << " 0 "
      << " 1 "
      << " 1 "
      << " 1 "
      << "-" + kRecord1 << "-" + kRecord2;
  return l;
}

TEST_F(SlideshowFileTest, EveryAcceptedVersionTagReadsItsOwnLines) {
  const struct {
    const char* tag;
    const char* key;
    // What the file stores; mode is what the show ends up with. A "21pic31678" file storing 6
    // opens as 7, while "21pic316789" keeps 6.
    short storedMode;
    short mode;  // after the corrections of older layouts
  } cases[] = {
      {"21pic3167893", "pic3167893", 6, 6},
      {"21pic316789", "pic316789", 6, 6},
      {"21pic31678", "pic31678", 6, 7},
      {"pic3167", "pic3167", 4, 4},
      {"pic316", "pic316", 4, 7},
      {"pic31", "pic31", 3, 3},
      {"pic3", "pic3", 2, 2},
      {"pic2", "pic2", 3, 7},
      {"Xpic2", "pic2", 1, 7},
      {"Zpic31", "pic31", 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const QString key = QString::fromLatin1(c.key);
    auto has = [&key](const char* p) { return key.startsWith(QLatin1String(p)); };
    core::ResetAllState();
    Paths().AppFolder = app_.path() + '/';
    core::ShowSettings& before = Settings();
    // Before-values for fields that some layouts lack: they show which fields a layout leaves
    // alone and which it resets.
    before.DisplayEffect = core::Effect::FromLeft;
    before.EraseEffect = core::Effect::FromRight;
    before.DisplayMosaicCount = 44;
    before.EraseMosaicCount = 55;
    before.TextMacro = false;
    before.RepeatMidiFile = "/前/prev.mid";
    before.WavSync = false;
    before.LinkedSoundAfterText = false;
    before.RandomOrder = true;
    before.CdTrackOrder = core::CdOrder::Random;
    before.CdStartTrack = "9";
    Paths().LinkedFilesFolder = "/前";
    const QString path = PathOf("v.kvz");
    WriteLines(path, LayoutLines(QString::fromLatin1(c.tag), key, c.storedMode, true));
    Paths().OpenedFileFolder = Folder();
    core::LoadSlideshowFile(path);
    ASSERT_TRUE(dialogs_.Calls().empty());

    const core::ShowSettings& s = Settings();
    EXPECT_EQ(core::SoundModeNumber(s.SoundMode), c.mode);
    EXPECT_EQ(s.SlideIntervalSeconds, 4);
    EXPECT_EQ(s.DefaultSoundFile, Folder() + "既定.wav");
    // Without the pic3 block the effects keep their before-values, numbers 2 and 3.
    EXPECT_EQ(core::DisplayEffectNumber(s.DisplayEffect), has("pic3") ? 5 : 2);
    EXPECT_EQ(core::EraseEffectNumber(s.EraseEffect), has("pic3") ? 4 : 3);
    // Unlike the effects, a missing CD start track becomes "1" and does not keep the earlier "9".
    EXPECT_EQ(s.CdStartTrack, has("pic3") ? "4" : "1");
    EXPECT_EQ(s.RepeatWavFile, has("pic3") ? Folder() + "くり返し.wav" : "");
    // The mosaic count, missing from files without "pic31", keeps the 44 set before.
    EXPECT_EQ(s.DisplayMosaicCount, has("pic31") ? 20 : 44);
    EXPECT_EQ(s.TextMacro, has("pic316"));
    EXPECT_EQ(s.RepeatMidiFile, has("pic3167") ? Folder() + "曲.mid" : "/前/prev.mid");
    EXPECT_EQ(s.WavSync, has("pic3167"));
    // Files before "pic31678" play in order, the linked sound after the text.
    EXPECT_EQ(s.LinkedSoundAfterText, !has("pic31678"));
    EXPECT_EQ(s.RandomOrder, has("pic31678"));
    EXPECT_EQ(s.Repeat, has("pic31678"));  // random order forces repetition
    EXPECT_EQ(s.CdTrackOrder, has("pic31678") ? core::CdOrder::Programme : core::CdOrder::Random);
    EXPECT_EQ(Paths().LinkedFilesFolder, has("pic31678") ? "/連動/a,b" : "/前");
    // Only today's layout keeps a picture size without overlay.
    EXPECT_EQ(s.PictureSizeMode,
              key == "pic3167893" ? core::PictureSize::Screen40 : core::PictureSize::WholeScreen);
    EXPECT_EQ(Editor().slideList.Items(), QStringList({Folder() + "写真1.jpg", "/絶対/写真2.png"}));
    EXPECT_EQ(Editor().scheduleList.Items(), QStringList({kRecord1, kRecord2}));
    EXPECT_EQ(Lists().CdProgram[1], "7");
    EXPECT_EQ(s.RepeatMp3File, Folder() + "loop.mp3");
    EXPECT_EQ(Ticked(core::mainWindow().soundModeMenu), c.mode);
    EXPECT_EQ(Ticked(core::mainWindow().randomOrderMenu), core::YesNoNumber(s.RandomOrder));
  }
}

TEST_F(SlideshowFileTest, FilesThatEndEarlyTakeTheDefaults) {
  // The first layout ends with its slides: its effect speeds are converted.
  const struct {
    short stored;
    short converted;
  } speeds[] = {{-30, -3}, {0, 6}, {-999, -293}, {5, 8}, {14, 10}};
  for (const auto& sp : speeds) {
    // Without the tail the file ends right after its two slides.
    QStringList lines = LayoutLines("21pic3167893", "pic3167893", 0, false);
    lines[8] = QStringLiteral(" %1 ").arg(sp.stored);   // display speed
    lines[10] = QStringLiteral(" %1 ").arg(sp.stored);  // erase speed
    // Values the missing tail must reset: overlay None, picture size WholeScreen, and an empty CD
    // programme.
    Settings().OverlayMode = core::Overlay::Grayscale;
    Settings().PictureSizeMode = core::PictureSize::Screen20;
    Lists().CdProgram[1] = "3";
    Lists().CdProgramCount = 1;
    WriteLines(PathOf("old.kvz"), lines);
    core::LoadSlideshowFile(PathOf("old.kvz"));
    ASSERT_TRUE(dialogs_.Calls().empty());
    const core::ShowSettings& s = Settings();
    EXPECT_EQ(s.DisplayEffectSpeed, sp.converted) << sp.stored;
    EXPECT_EQ(s.EraseEffectSpeed, sp.converted) << sp.stored;
    EXPECT_EQ(s.OverlayMode, core::Overlay::None);
    EXPECT_EQ(s.PictureSizeMode, core::PictureSize::WholeScreen);
    EXPECT_EQ(Lists().CdProgramCount, 0);
    EXPECT_FALSE(s.CdWithLinkedWav);
    EXPECT_FALSE(s.AlwaysFullScreen);
    EXPECT_EQ(s.PicturePosition, core::PicturePlace::Centre);
    EXPECT_FALSE(s.Mp3RepeatModeFlag);
    EXPECT_EQ(Editor().scheduleList.Items(), QStringList({"", ""}));
    EXPECT_EQ(Lists().SlideAddDateTimes[1], " ");
    EXPECT_EQ(Lists().SlideDeleteDateTimes[2], " ");
  }

  // Ending after T17: both linked-WAV flags 0 and empty records.
  QStringList full = LayoutLines("21pic3167893", "pic3167893", 0, true);
  Settings().Mp3WithLinkedWav = true;
  Settings().SoundListWithLinkedWav = true;
  // Dropping the last four lines removes T18, T19 and both records.
  WriteLines(PathOf("t17.kvz"), full.mid(0, full.size() - 4));
  core::LoadSlideshowFile(PathOf("t17.kvz"));
  EXPECT_FALSE(Settings().Mp3WithLinkedWav);
  EXPECT_FALSE(Settings().SoundListWithLinkedWav);
  EXPECT_EQ(Settings().PictureLoadMode, core::PictureLoad::ReadingFirst);
  EXPECT_EQ(Editor().scheduleList.Items(), QStringList({"", ""}));

  // Without T18 and T19 the first schedule line follows T17 directly.
  QStringList older = full;
  // Removing at the same index twice takes out T18, then T19, which has moved into its place.
  older.removeAt(full.size() - 4);
  older.removeAt(full.size() - 4);
  Settings().Mp3WithLinkedWav = true;
  WriteLines(PathOf("older.kvz"), older);
  core::LoadSlideshowFile(PathOf("older.kvz"));
  ASSERT_TRUE(dialogs_.Calls().empty());
  EXPECT_FALSE(Settings().Mp3WithLinkedWav);
  EXPECT_FALSE(Settings().SoundListWithLinkedWav);
  EXPECT_EQ(Editor().scheduleList.Items(), QStringList({kRecord1, kRecord2}));
  EXPECT_EQ(Lists().SlideAddDateTimes[1], "2024/01/02 09:30");
}

TEST_F(SlideshowFileTest, IntervalIsAtLeastOneSecondAndRoundsHalvesToEven) {
  const struct {
    const char* stored;
    int ms;
    int seconds;
  } cases[] = {{" 500 ", 1000, 1},  {" 1500 ", 1500, 2}, {" 2500 ", 2500, 2},
               {" 3500 ", 3500, 4}, {"-5 ", 1000, 1},    {" 65535 ", 65535, 66}};
  for (const auto& c : cases) {
    QStringList lines = LayoutLines("21pic3167893", "pic3167893", 0, true);
    lines[2] = QString::fromLatin1(c.stored);
    WriteLines(PathOf("i.kvz"), lines);
    core::LoadSlideshowFile(PathOf("i.kvz"));
    EXPECT_EQ(Settings().SlideIntervalMs, c.ms) << c.stored;
    EXPECT_EQ(Settings().SlideIntervalSeconds, c.seconds) << c.stored;
    EXPECT_EQ(core::mainWindow().slideTimer.Interval(), c.ms) << c.stored;
  }
}

TEST_F(SlideshowFileTest, ReadValuesAreKeptWhereTheShowNeedsThem) {
  QStringList lines = LayoutLines("21pic3167893", "pic3167893", 0, true);
  // Slits are limited to 2 to 100 and mosaic counts to at least 5: 0 reads as 2, 500 as 100, and 1
  // and 0 as 5.
  lines[11] = " 0 ";                // display slits
  lines[12] = " 500 ";              // erase slits
  lines[15] = " 1 ";                // display mosaic
  lines[16] = " 0 ";                // erase mosaic
  // A fixed speed forces both effect speeds to -30 and disables both speed actions.
  lines[lines.size() - 6] = " 1 ";  // T16: fixed effect speed
  // An empty default sound name resolves to the opened folder itself.
  lines[5] = "";                    // empty default sound: the folder itself
  WriteLines(PathOf("r.kvz"), lines);
  core::LoadSlideshowFile(PathOf("r.kvz"));
  const core::ShowSettings& s = Settings();
  EXPECT_EQ(s.DisplaySlitCount, 2);
  EXPECT_EQ(s.EraseSlitCount, 100);
  EXPECT_EQ(s.DisplayMosaicCount, 5);
  EXPECT_EQ(s.EraseMosaicCount, 5);
  EXPECT_TRUE(s.EffectSpeedFixed);
  EXPECT_EQ(s.DisplayEffectSpeed, -30);
  EXPECT_EQ(s.EraseEffectSpeed, -30);
  EXPECT_FALSE(core::mainWindow().displaySpeedAction.Enabled());
  EXPECT_FALSE(core::mainWindow().eraseSpeedAction.Enabled());
  EXPECT_EQ(s.DefaultSoundFile, Folder());
}

// An AVI movie is a slide like any other wherever it stands: a bare name gets the file's
// folder, the slide list window lists it with its own schedule, the show counts it, and the
// slide list window's save and the settings file at the exit write it back in its place.
TEST_F(SlideshowFileTest, AnAviEntryIsASlideInEveryListAndEverySave) {
  const QString movie = "movie.avi";
  const QString movieRecord = "2000/01/01     2000/01/02     ";
  for (const int at : {0, 1, 2}) {
    SCOPED_TRACE(at);
    QStringList lines = LayoutLines("21pic3167893", "pic3167893", 0, true);
    // The slide count is the first " 2 " from index 25 on; it becomes 3 for the added movie.
    const int count = lines.indexOf(" 2 ", 25);
    lines[count] = " 3 ";
    // The movie goes in at position at. Position 1 gets an absolute path in capitals, the other
    // two a bare name resolved to Folder().
    lines.insert(count + 1 + at, at == 1 ? "/動画/clip.AVI" : movie);
    // The two record lines are removed so that three records, the movie's at the same position,
    // can be written in order.
    lines.removeLast();
    lines.removeLast();
    QStringList records = {kRecord1, kRecord2};
    records.insert(at, movieRecord);
    for (const QString& record : records) lines << "-" + record;
    WriteLines(PathOf("avi.kvz"), lines);

    QStringList slides = {Folder() + "写真1.jpg", "/絶対/写真2.png"};
    slides.insert(at, at == 1 ? "/動画/clip.AVI" : Folder() + movie);
    const auto expectSlides = [&](const char* after) {
      SCOPED_TRACE(after);
      EXPECT_EQ(Editor().slideList.Items(), slides);
      EXPECT_EQ(Editor().scheduleList.Items(), records);
      ASSERT_EQ(Lists().SlideEndIndex, 4);
      for (int i = 1; i <= 3; ++i) EXPECT_EQ(Lists().SlidePaths[i], slides[i - 1]);
      // The movie's record commits at its own 1-based index, with six spaces after each date.
      EXPECT_EQ(Lists().SlideAddDateTimes[at + 1], "2000/01/01      ");
      EXPECT_EQ(Lists().SlideDeleteDateTimes[at + 1], "2000/01/02      ");
    };
    Paths().OpenedFileFolder = Folder();
    ASSERT_TRUE(core::LoadSlideshowFile(PathOf("avi.kvz")));
    ASSERT_TRUE(dialogs_.Calls().empty());
    expectSlides("opened");

    QString saved = PathOf("again.kvz");
    ASSERT_TRUE(core::SaveSlideshowFile(saved));
    // The settings file is saved too, and the later LoadSettingsFile must bring back the same
    // three slides from it.
    ASSERT_TRUE(core::SaveSettingsFile());
    SetSlides({"/other.jpg"}, {kRecord2});
    ASSERT_TRUE(core::LoadSlideshowFile(saved));
    expectSlides("saved and opened again");

    SetSlides({"/other.jpg"}, {kRecord2});
    core::LoadSettingsFile();
    expectSlides("the settings file read again");
  }
}

TEST_F(SlideshowFileTest, SoundListReplacesTheProgramsListOnlyWhenTheFileCarriesOne) {
  Lists().SoundListEntries[1] = "/音/元.wav";
  Lists().SoundListCount = 1;
  sound::soundListEditor().soundList.SetItems({"/音/元.wav"});

  // Flag 0: the sound list stays.
  WriteLines(PathOf("no.kvz"), LayoutLines("21pic3167893", "pic3167893", 6, true));
  core::LoadSlideshowFile(PathOf("no.kvz"));
  EXPECT_EQ(Lists().SoundListCount, 1);
  EXPECT_EQ(sound::soundListEditor().soundList.Items(), QStringList({"/音/元.wav"}));
  // With flag 0 no sound-list file is written.
  EXPECT_FALSE(QFile::exists(core::SoundListFilePath()));

  // Flag 1: the list of the file, in the editor and in the sound-list file.
  QStringList lines = LayoutLines("21pic3167893", "pic3167893", 6, true);
  // T10, the sound-list flag, is the eleventh line from the end.
  const int flag = lines.size() - 11;  // T10
  lines[flag] = " 1 ";
  // The count and two entries go in right after the flag. The first is a bare name resolved to
  // Folder().
  lines.insert(flag + 1, " 2 ");
  lines.insert(flag + 2, "曲一.mp3");
  lines.insert(flag + 3, "/音楽/曲二.wav");
  WriteLines(PathOf("yes.kvz"), lines);
  core::LoadSlideshowFile(PathOf("yes.kvz"));
  ASSERT_TRUE(dialogs_.Calls().empty());
  const QStringList expected = {Folder() + "曲一.mp3", "/音楽/曲二.wav"};
  EXPECT_EQ(Lists().SoundListCount, 2);
  EXPECT_EQ(Lists().SoundListEntries[1], expected[0]);
  EXPECT_EQ(sound::soundListEditor().soundList.Items(), expected);
  EXPECT_EQ(ReadLines(core::SoundListFilePath()),
            QStringList({"WAV3.4", " 2 ", expected[0], expected[1]}));
  EXPECT_FALSE(Settings().SoundListInSlideshowFile);  // a common setting, not the file's
}

// ---- refused files ---------------------------------------------------------------------------

TEST_F(SlideshowFileTest, RefusedFileWarnsAndChangesNothing) {
  // Each case keeps today's layout but breaks one thing: the tag, a point where the file ends, or
  // a value out of range.
  QStringList good = LayoutLines("21pic3167893", "pic3167893", 0, true);
  QStringList badInterval = good;
  badInterval[2] = " 65536 ";
  QStringList badEffect = good;
  badEffect[7] = " 12 ";
  QStringList badMode = good;
  badMode[4] = " 10 ";
  const struct {
    const char* name;
    QStringList lines;  // empty: no file
  } cases[] = {
      {"missing", {}},
      {"pic", QStringList({"pic"}) + good.mid(1)},
      {"pic2x", QStringList({"pic2x"}) + good.mid(1)},
      {"link list tag", QStringList({"1pic3167"}) + good.mid(1)},
      {"ends in the head", good.mid(0, 12)},
      {"ends in the slides", good.mid(0, 27)},
      {"ends in the CD programme", good.mid(0, 32)},
      {"ends in the schedules", good.mid(0, good.size() - 1)},
      {"interval above 65535", badInterval},
      {"display effect 12", badEffect},
      {"sound mode 10", badMode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The values set below must all be unchanged after the refused load: settings, slides,
    // caption, timer and button.
    core::ResetAllState();
    Paths().AppFolder = app_.path() + '/';
    Settings().DisplayEffect = core::Effect::VerticalSlits;
    Settings().RandomOrder = true;
    Paths().SlideshowFilePath = "/前の/show.kvz";
    core::mainWindow().SetCaption("ｽﾗｲﾄﾞ - /前の/show.kvz");
    core::mainWindow().slideTimer.SetInterval(3000);
    SetSlides({"/前の/a.jpg"}, {kRecord1});
    Editor().editTextButton.SetEnabled(true);
    const QString path = PathOf(QString::fromLatin1(c.name) + ".kvz");
    QFile::remove(path);
    if (!c.lines.isEmpty()) WriteLines(path, c.lines);
    dialogs_.ClearCalls();

    core::LoadSlideshowFile(path);
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    const platform::DialogCall& call = dialogs_.Calls()[0];
    EXPECT_EQ(call.title, "ファイルを開く");
    EXPECT_EQ(call.text, path + "\r\n" + kUnsuitable);
    EXPECT_EQ(call.icon, platform::kIconExclamation);
    EXPECT_EQ(call.buttons, platform::kButtonsOkOnly);
    // A refused load requests the end of a running show but does not end the program.
    EXPECT_TRUE(core::Flags().ShowEndRequested);
    EXPECT_FALSE(core::ProgramEnded());
    EXPECT_EQ(Settings().DisplayEffect, core::Effect::VerticalSlits);
    EXPECT_TRUE(Settings().RandomOrder);
    EXPECT_EQ(Editor().slideList.Items(), QStringList({"/前の/a.jpg"}));
    EXPECT_EQ(Editor().scheduleList.Items(), QStringList({kRecord1}));
    EXPECT_TRUE(Editor().editTextButton.isEnabled());
    EXPECT_EQ(Paths().SlideshowFilePath, "/前の/show.kvz");
    EXPECT_EQ(core::mainWindow().Caption(), "ｽﾗｲﾄﾞ - /前の/show.kvz");
    EXPECT_EQ(core::mainWindow().slideTimer.Interval(), 3000);
  }
}

TEST_F(SlideshowFileTest, RefusedCommandLineFileEndsTheProgram) {
  std::vector<core::ProgramEnd> ends;
  // Records each program end request instead of ending the test process.
  core::SetProgramEndHandler([&ends](core::ProgramEnd e) { ends.push_back(e); });
  WriteLines(PathOf("bad.kvz"), {"pic", "x"});
  // Marks the load as started from the command line; the refusal must then end the program at
  // once.
  Paths().CmdLineFileOpening = true;
  core::LoadSlideshowFile(PathOf("bad.kvz"));
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, "ファイルを開く");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], core::ProgramEnd::kImmediate);
  EXPECT_FALSE(QFile::exists(core::SoundListFilePath()));
}

TEST_F(SlideshowFileTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  SetSlides({"/写真/一.jpg"}, {kRecord1});
  QString path = PathOf("keep.kvz");
  core::SaveSlideshowFile(path);
  const QByteArray old = ReadBytes(path);
  Paths().SlideshowFilePath = "/前の/show.kvz";

  // A value code page 932 cannot hold, set past the gates that keep such names out:
  // nothing of the new file is written.
  Settings().RepeatWavFile = QString::fromUtf8("/写真/\xF0\x9F\x8C\xB8.wav");
  core::SaveSlideshowFile(path);
  // Cleared so that this setting does not cause the second save to fail; only the missing folder
  // does.
  Settings().RepeatWavFile.clear();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, "ファイルの保存");
  EXPECT_EQ(dialogs_.Calls()[0].text, path + "\r\n" + kUnsuitable);
  EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconExclamation);
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(Paths().SlideshowFilePath, "/前の/show.kvz");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList({"keep.kvz"}));

  // A folder that is not there.
  QString nowhere = PathOf("no/such/folder/x.kvz");
  // A path through folders that do not exist gets the same message as a name that cannot be
  // written.
  core::SaveSlideshowFile(nowhere);
  ASSERT_EQ(dialogs_.Calls().size(), 2u);
  EXPECT_EQ(dialogs_.Calls()[1].text, nowhere + "\r\n" + kUnsuitable);
}

// A schedule record holding a comma (read whole from a quoted item of another program's
// file) would be written bare and read back cut at the comma: the save is refused.
TEST_F(SlideshowFileTest, ARecordThatWouldReadBackCutIsNeverWritten) {
  SetSlides({"/写真/一.jpg"}, {kRecord1});
  QString path = PathOf("keep.kvz");
  core::SaveSlideshowFile(path);
  const QByteArray old = ReadBytes(path);

  // A record holding a comma: the save is refused and the earlier file is left byte for byte.
  SetSlides({"/写真/一.jpg"}, {QStringLiteral("2024/01/01,12:00")});
  core::SaveSlideshowFile(path);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text, path + "\r\n" + kUnsuitable);
  EXPECT_EQ(ReadBytes(path), old);
}

// A file made outside the program, in code page 932 with CR LF: today's layout.
TEST_F(SlideshowFileTest, HandMadeFixtureOpens) {
  // FIXTURES_DIR comes from the build; the fixture must exist before anything else is checked.
  const QString fixture = QStringLiteral(FIXTURES_DIR) + "/files/travel.kvz";
  ASSERT_TRUE(QFile::exists(fixture));
  // The fixture's bare picture name resolves against this folder.
  Paths().OpenedFileFolder = QStringLiteral(FIXTURES_DIR) + "/files/";
  core::LoadSlideshowFile(fixture);
  ASSERT_TRUE(dialogs_.Calls().empty());
  EXPECT_EQ(Editor().slideList.Items(),
            QStringList({QStringLiteral(FIXTURES_DIR) + "/files/富士山.jpg", "/home/写真/海.png"}));
  EXPECT_EQ(Editor().scheduleList.Items(),
            QStringList({"2024/04/0108:00               ", kRecord2}));
  EXPECT_EQ(Settings().SlideIntervalSeconds, 5);
  EXPECT_EQ(Settings().DisplayEffect, core::Effect::Mosaic);
  EXPECT_EQ(Settings().SoundMode, core::ShowSound::RepeatMp3);
  EXPECT_EQ(Settings().RepeatMp3File, "/home/音楽/旅.mp3");
  EXPECT_EQ(Lists().CdProgramCount, 2);
  // The first record's add half commits with a space between date and time.
  EXPECT_EQ(Lists().SlideAddDateTimes[1], "2024/04/01 08:00");
}

}  // namespace
