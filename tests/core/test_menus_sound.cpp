// The sound-mode, WAV-sync, order, text and CD menus driven as a user would, with the
// sound windows they open: the one-file choosers, the linked-sound window and the CD
// programme window.
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include "core/mirrors.h"
#include "core/slideshow_file.h"
#include "core/sound_modes.h"
#include "platform/cdaudio.h"
#include "test_menus_fixture.h"

namespace {

using namespace menus_test;
using platform::DialogKind;

// What the test does in a window the menu shows modally, once it is on screen.
enum class InWindow { kNothing, kOk, kCancel, kTickAndOk };

// Runs `action` on the next modal window as soon as its loop runs.
void WhenShown(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

// Presses the chooser's controls the way a user would once it is on screen. With kNothing the
// window is left alone. An empty text leaves the path box as it was, so a case cannot empty the
// box through this helper, which is why the MP3 case in ChoosersStoreTheirFileOnOkOnly clears the
// box by hand.
void ActOnChooser(sound::OneFileChooser& w, InWindow act, const QString& text) {
  if (act == InWindow::kNothing) return;
  if (!text.isEmpty()) w.pathBox.SetText(text);
  // The box is ticked before OK is pressed, so the notice it shows comes while the window is still
  // up and uses a scripted reply, as the Ok() of midi_with_linked_wav does.
  if (act == InWindow::kTickAndOk) w.withLinkedWavCheck.SetValue(1);
  // Every act other than kCancel, that is kOk and kTickAndOk, ends with OK.
  if (act == InWindow::kCancel)
    w.cancelButton.DoClick();
  else
    w.okButton.DoClick();
}

// One click on the sound-mode menu item at `index` and what must follow from it. `setup` runs
// before the replies are queued. `chooser` and `chooserText` are used only for indexes 3, 4 and 8,
// the items that open a chooser. `titles` lists every dialog shown, so an empty list means the
// click asked nothing.
struct ModeCase {
  const char* name;
  int index;
  std::function<void()> setup;
  std::vector<Reply> replies;
  InWindow chooser;
  QString chooserText;
  QStringList titles;  // message and question titles, in order
  // Compared both with SoundModeNumber of the stored mode and with the menu's ticked index, so the
  // two must agree.
  short mode;          // resulting SoundMode (start: 7)
  bool wavSyncEnabled, linkedSoundPositionEnabled, cdMenuEnabled;
  // The test sets SoundPaused to true before the click, so 1 means the mode left it alone and 0
  // means the mode cleared it.
  bool soundPaused;  // SoundPaused afterwards (set before)
};

// Runs the body below once for each ModeCase in the instantiation and names each run by its
// `name`.
class SoundModeTest : public MenusTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SoundModeTest, ModeTicksEnablesAndAsks) {
  const ModeCase& c = GetParam();
  core::MainWindow& f = Main();
  core::ShowSettings& s = core::Settings();
  ASSERT_EQ(s.SoundMode, core::ShowSound::Silent);
  // Set before the case's setup runs, so a setup could still override it. This lets `soundPaused`
  // show which modes clear the flag.
  core::Sound().SoundPaused = true;
  if (c.setup) c.setup();
  Script(c.replies);
  sound::OneFileChooser* chooser = nullptr;
  // These indexes open a modal chooser. The other indexes leave `chooser` null and schedule
  // nothing.
  if (c.index == 3) chooser = &sound::wavFileChooser();
  if (c.index == 4) chooser = &sound::midiFileChooser();
  if (c.index == 8) chooser = &sound::mp3FileChooser();
  if (chooser) {
    WhenShown([chooser, &c] {
      EXPECT_TRUE(chooser->Visible());
      ActOnChooser(*chooser, c.chooser, c.chooserText);
    });
  }
  // For the chooser indexes this call blocks in the modal loop until the scheduled action presses
  // OK or Cancel.
  sound::onSoundModeMenuClicked(f, c.index);

  EXPECT_EQ(core::SoundModeNumber(s.SoundMode), c.mode);
  // The menu tick must follow the stored mode. For example, a declined linked mode falls back to 7
  // on both.
  EXPECT_EQ(Ticked(f.soundModeMenu), c.mode);
  EXPECT_EQ(TickCount(f.soundModeMenu), 1);
  EXPECT_EQ(f.wavSyncItem.Enabled(), c.wavSyncEnabled);
  EXPECT_EQ(f.linkedSoundPositionItem.Enabled(), c.linkedSoundPositionEnabled);
  EXPECT_EQ(f.cdMenu.Enabled(), c.cdMenuEnabled);
  EXPECT_EQ(core::Sound().SoundPaused, c.soundPaused);
  EXPECT_EQ(Titles(), c.titles);
  // Nothing is left pending, so the click showed at least as many dialogs as were scripted. The
  // titles check above shows it showed no more.
  EXPECT_EQ(dialogs_.Pending(), 0);
  // After OK or Cancel, none of the three choosers is still loaded.
  if (chooser)
    EXPECT_EQ(sound::WavFileChooserIfLoaded() || sound::MidiFileChooserIfLoaded() ||
                  sound::Mp3FileChooserIfLoaded(),
              false);
}

// The question title shared by the list-mode cases and by the linked-sound window test.
const QString kLinkedQuestion = QStringLiteral("効果音設定変更");

// Examples traced through the cases: common mode shows one notice and ends at 0 with the sync
// items on. linked_wav_no_default answers Yes, then gives an empty default sound and accepts its
// refusal notice, which ends at mode 1 after three dialogs. cd enables the sync items only when
// CdWithLinkedWav is set beforehand. Each chooser case clears SoundPaused, even a cancelled one.
// List mode asks only when SoundListWithLinkedWav is not already set. Each declined linked mode
// returns to 7 with everything disabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundModeTest,
    ::testing::Values(ModeCase{"common",
                               0,
                               {},
                               {Ok()},
                               InWindow::kNothing,
                               {},
                               {QStringLiteral("効果音設定")},
                               0,
                               true,
                               true,
                               false,
                               1},
                      ModeCase{"linked_wav_declined",
                               1,
                               {},
                               {No()},
                               InWindow::kNothing,
                               {},
                               {QStringLiteral("画像連動(WAV)")},
                               7,
                               false,
                               false,
                               false,
                               1},
                      ModeCase{"linked_wav_no_default",
                               1,
                               {},
                               {Yes(), Text(""), Ok()},
                               InWindow::kNothing,
                               {},
                               {QStringLiteral("画像連動(WAV)"), QStringLiteral("ﾃﾞﾌｫﾙﾄ効果音"),
                                QStringLiteral("ﾃﾞﾌｫﾙﾄ効果音")},
                               1,
                               true,
                               true,
                               false,
                               1},
                      ModeCase{
                          "cd", 2, {}, {}, InWindow::kNothing, {}, {}, 2, false, false, true, 1},
                      ModeCase{"cd_with_linked_wav",
                               2,
                               [] { core::Settings().CdWithLinkedWav = true; },
                               {},
                               InWindow::kNothing,
                               {},
                               {},
                               2,
                               true,
                               true,
                               true,
                               1},
                      ModeCase{"wav_file_cancelled",
                               3,
                               {},
                               {},
                               InWindow::kCancel,
                               QStringLiteral("/x/a.wav"),
                               {},
                               3,
                               false,
                               false,
                               false,
                               0},
                      ModeCase{"midi_file",
                               4,
                               {},
                               {},
                               InWindow::kOk,
                               QStringLiteral("/x/a.mid"),
                               {},
                               4,
                               false,
                               false,
                               false,
                               0},
                      ModeCase{"midi_with_linked_wav",
                               4,
                               {},
                               {Ok()},
                               InWindow::kTickAndOk,
                               QStringLiteral("/x/a.mid"),
                               {QStringLiteral("ＭＩＤＩ再生オプション")},
                               4,
                               true,
                               true,
                               false,
                               0},
                      ModeCase{"linked_midi",
                               5,
                               {},
                               {Yes()},
                               InWindow::kNothing,
                               {},
                               {QStringLiteral("画像連動(MIDI)")},
                               5,
                               false,
                               true,
                               false,
                               1},
                      ModeCase{"linked_midi_declined",
                               5,
                               {},
                               {No()},
                               InWindow::kNothing,
                               {},
                               {QStringLiteral("画像連動(MIDI)")},
                               7,
                               false,
                               false,
                               false,
                               1},
                      ModeCase{"list_asks_linked_wav_yes",
                               6,
                               {},
                               {Yes()},
                               InWindow::kNothing,
                               {},
                               {kLinkedQuestion},
                               6,
                               true,
                               true,
                               false,
                               0},
                      ModeCase{"list_asks_linked_wav_no",
                               6,
                               {},
                               {No()},
                               InWindow::kNothing,
                               {},
                               {kLinkedQuestion},
                               6,
                               false,
                               false,
                               false,
                               0},
                      ModeCase{"list_already_with_linked_wav",
                               6,
                               [] { core::Settings().SoundListWithLinkedWav = true; },
                               {},
                               InWindow::kNothing,
                               {},
                               {},
                               6,
                               true,
                               true,
                               false,
                               0},
                      ModeCase{"none",
                               7,
                               [] { core::Settings().SoundMode = core::ShowSound::CommonSound; },
                               {},
                               InWindow::kNothing,
                               {},
                               {},
                               7,
                               false,
                               false,
                               false,
                               1},
                      ModeCase{"mp3_file",
                               8,
                               {},
                               {},
                               InWindow::kOk,
                               QStringLiteral("/x/a.mp3"),
                               {},
                               8,
                               false,
                               false,
                               false,
                               0},
                      ModeCase{"linked_mp3_wav",
                               9,
                               {},
                               {Yes()},
                               InWindow::kNothing,
                               {},
                               {QStringLiteral("画像連動(MP3+WAV)")},
                               9,
                               true,
                               true,
                               false,
                               1},
                      ModeCase{"linked_mp3_wav_declined",
                               9,
                               {},
                               {No()},
                               InWindow::kNothing,
                               {},
                               {QStringLiteral("画像連動(MP3+WAV)")},
                               7,
                               false,
                               false,
                               false,
                               1}),
    [](const auto& info) { return std::string(info.param.name); });

// Each call below opens a chooser modally from its menu index and closes it through the action
// scheduled just before.
TEST_F(MenusTest, ChoosersStoreTheirFileOnOkOnly) {
  core::MainWindow& f = Main();
  core::ShowSettings& s = core::Settings();
  // Seeded so the cancelled choice can be shown to leave the old value alone.
  s.RepeatWavFile = QStringLiteral("/old.wav");
  WhenShown(
      [] { ActOnChooser(sound::wavFileChooser(), InWindow::kCancel, QStringLiteral("/new.wav")); });
  sound::onSoundModeMenuClicked(f, 3);
  EXPECT_EQ(s.RepeatWavFile, QStringLiteral("/old.wav"));

  // OK stores the text as it is, even a file that does not exist, and an empty one.
  WhenShown([] {
    // This path exists nowhere, yet OK stores it unchanged.
    ActOnChooser(sound::midiFileChooser(), InWindow::kOk, QStringLiteral("/no/such.mid"));
  });
  sound::onSoundModeMenuClicked(f, 4);
  EXPECT_EQ(s.RepeatMidiFile, QStringLiteral("/no/such.mid"));
  WhenShown([] {
    // Set directly, because ActOnChooser treats an empty text as "leave the box as it is".
    sound::mp3FileChooser().pathBox.SetText(QString());
    sound::mp3FileChooser().okButton.DoClick();
  });
  // Seeded after the action is scheduled but before the click. The action only runs inside the
  // modal loop, so it still sees this value.
  s.RepeatMp3File = QStringLiteral("/old.mp3");
  sound::onSoundModeMenuClicked(f, 8);
  EXPECT_TRUE(s.RepeatMp3File.isEmpty());
}

TEST_F(MenusTest, ChooserShowsTheStoredFileAndBrowsesForAnother) {
  core::MainWindow& f = Main();
  // The folder and every file in it go away when `dir` leaves scope at the end of the test.
  QTemporaryDir dir;
  QDir(dir.path()).mkdir(QStringLiteral("sub"));
  // Empty files, chosen so the listing must keep both letter cases of .mid, drop the WAV and leave
  // out the file in the subfolder.
  for (const char* name : {"b.mid", "C.MID", "a.wav", "sub/d.mid"}) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    // Each QFile closes when its loop pass ends, so only the file's presence matters.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  core::Settings().RepeatMidiFile = QStringLiteral("/music/a.mid");
  QString shown;
  QStringList listed, subfolders;
  WhenShown([&] {
    sound::MidiFileChooser& w = sound::midiFileChooser();
    shown = w.pathBox.Text();
    // Choosing a folder shows its MIDI files, whatever the case of their names.
    w.folderList.SetPath(dir.path());
    // Expected to hold b.mid and C.MID: the WAV is filtered out, and sub/d.mid stays in its own
    // folder.
    for (int i = 0; i < w.fileList.ListCount(); ++i) listed << w.fileList.List(i);
    for (int i = 0; i < w.folderList.ListCount(); ++i) subfolders << w.folderList.List(i);
    w.fileList.SetListIndex(1);
    w.okButton.DoClick();
  });
  sound::onSoundModeMenuClicked(f, 4);
  EXPECT_EQ(shown, QStringLiteral("/music/a.mid"));
  EXPECT_EQ(listed, QStringList({"b.mid", "C.MID"}));
  EXPECT_EQ(subfolders, QStringList({dir.filePath("sub")}));
  EXPECT_EQ(core::Settings().RepeatMidiFile, dir.filePath("C.MID"));
  // Browsing happens inside the chooser, with no platform open-file dialog.
  EXPECT_TRUE(dialogs_.CallsOf(DialogKind::kOpenFile).empty());
}

TEST_F(MenusTest, ChooserStartsInTheHomeFolderAndADriveChoiceOpensTheDrive) {
  // Taken without any menu click, so the window is loaded but never shown modally.
  sound::WavFileChooser& w = sound::wavFileChooser();
  EXPECT_EQ(w.fileList.Pattern(), QStringLiteral("*.wav"));
  EXPECT_EQ(w.folderList.Path(), QDir::homePath());
  // The drive list starts on whatever drive platform::DriveOfPath reports for the home folder.
  EXPECT_EQ(w.driveList.Drive(), platform::DriveOfPath(QDir::homePath()));
  // Choosing a drive opens the folder last opened on it.
  QTemporaryDir dir;
  // Opening this folder makes it the last one opened on its drive, before the test switches away
  // with the next line.
  w.folderList.SetPath(dir.path());
  w.driveList.SetDrive(QStringLiteral("/"));
  w.driveList.SetDrive(dir.path());
  EXPECT_EQ(w.folderList.Path(), dir.path());
  EXPECT_EQ(w.fileList.Path(), dir.path());
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(MenusTest, ChooserCheckBoxShowsItsNoticeEachTimeItIsTicked) {
  core::ShowSettings& s = core::Settings();
  sound::Mp3FileChooser& w = sound::mp3FileChooser();
  EXPECT_EQ(w.Caption(), QStringLiteral("MP3ファイル再生"));
  // The first tick shows a notice. Unticking shows none, and the second tick shows the second
  // notice, which makes the count of 2 below.
  w.withLinkedWavCheck.SetValue(1);
  w.withLinkedWavCheck.SetValue(0);
  // Unticking clears the setting at once, with no OK needed.
  EXPECT_FALSE(s.Mp3WithLinkedWav);
  w.withLinkedWavCheck.SetValue(1);
  EXPECT_TRUE(s.Mp3WithLinkedWav);
  const auto notices = dialogs_.CallsOf(DialogKind::kMsgBox);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].text, QStringLiteral("ＭＰ３再生中に画像連動（ＷＡＶ）を再生します。\r\n"
                                            "（この設定はＫＶＺファイルに保存されます。）"));
  // Cancel does not undo the flag.
  w.cancelButton.DoClick();
  // Cancel closes the window but keeps the flag that the tick already stored.
  EXPECT_TRUE(s.Mp3WithLinkedWav);
}

// RefreshMirror pushes a settings field into the chooser controls that show it. Unlike ticking by
// hand in the test above, this must show no notice.
TEST_F(MenusTest, ReaderMirrorsSetTheChoosersWithoutNotices) {
  core::ShowSettings& s = core::Settings();
  s.MidiWithLinkedWav = true;
  s.Mp3WithLinkedWav = true;
  s.RepeatMidiFile = QStringLiteral("/kvz/song.mid");
  core::RefreshMirror(&s.MidiWithLinkedWav);
  core::RefreshMirror(&s.Mp3WithLinkedWav);
  core::RefreshMirror(&s.RepeatMidiFile);
  EXPECT_EQ(sound::midiFileChooser().withLinkedWavCheck.Value(), 1);
  EXPECT_EQ(sound::mp3FileChooser().withLinkedWavCheck.Value(), 1);
  EXPECT_EQ(sound::midiFileChooser().pathBox.Text(), QStringLiteral("/kvz/song.mid"));
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// One answer to the default-sound input box. `message` says whether a refusal notice must follow
// it.
struct DefaultSoundCase {
  const char* name;
  QString answer;  // "@" stands for the temporary folder
  QString expected;
  bool message;
};

class DefaultSoundTest : public MenusTest,
                         public ::testing::WithParamInterface<DefaultSoundCase> {};

TEST_P(DefaultSoundTest, AnswerIsKeptOnlyWhenItNamesAWavFile) {
  const DefaultSoundCase& c = GetParam();
  QTemporaryDir dir;
  QFile bell(dir.filePath(QStringLiteral("bell.wav")));
  ASSERT_TRUE(bell.open(QIODevice::WriteOnly));
  // Closed at once, so bell.wav exists as an empty regular file.
  bell.close();
  // A FIFO named like a sound: a show would wait on it in its open.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.wav"))).constData(), 0600),
            0);
  const QString at = dir.path();
  core::Settings().DefaultSoundFile = QStringLiteral("*.wav");
  // The '@' in the case is swapped for the real temporary folder before the text is queued.
  dialogs_.AnswerText(QString(c.answer).replace(QChar(u'@'), at));
  sound::AskDefaultSoundFile();
  EXPECT_EQ(core::Settings().DefaultSoundFile, QString(c.expected).replace(QChar(u'@'), at));
  const auto inputs = dialogs_.CallsOf(DialogKind::kInputBox);
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs[0].defaultText, QStringLiteral("*.wav"));
  const auto messages = dialogs_.CallsOf(DialogKind::kMsgBox);
  EXPECT_EQ(messages.size(), c.message ? 1u : 0u);
  if (c.message) EXPECT_EQ(messages[0].text, QStringLiteral("ﾃﾞﾌｫﾙﾄ効果音は設定されません。"));
}

// Traced examples: "@/bell" gains .wav and names the file made above, so it is kept. "@/BELL.WAV"
// names no file that exists here, so "*.wav" stays. A wildcard, an .mp3, the folder itself and the
// FIFO are each refused with one notice.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultSoundTest,
    ::testing::Values(DefaultSoundCase{"empty", "", "*.wav", true},
                      DefaultSoundCase{"bare_name_gets_wav", "@/bell", "@/bell.wav", false},
                      DefaultSoundCase{"full_name", "@/bell.wav", "@/bell.wav", false},
                      DefaultSoundCase{"upper_case_extension_missing_file", "@/BELL.WAV", "*.wav",
                                       true},
                      DefaultSoundCase{"missing", "@/gong", "*.wav", true},
                      DefaultSoundCase{"wildcard", "*.wav", "*.wav", true},
                      DefaultSoundCase{"mp3", "@/bell.mp3", "*.wav", true},
                      DefaultSoundCase{"folder", "@", "*.wav", true},
                      DefaultSoundCase{"fifo", "@/pipe.wav", "*.wav", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Yes is queued before the click and is used by the one question that list mode asks.
TEST_F(MenusTest, ListModeQuestionTicksTheSoundListBoxAndTheLinkedSoundOption) {
  core::MainWindow& f = Main();
  dialogs_.Answer(platform::kAnswerYes);
  sound::onSoundModeMenuClicked(f, 6);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text,
            QStringLiteral("効果音設定をWAV,MID,MP3リスト再生＋連動（WAV）再生に設定しますか？"));
  EXPECT_EQ(dialogs_.Calls()[0].buttons, platform::kButtonsYesNo);
  EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconQuestion);
  EXPECT_TRUE(core::Settings().SoundListWithLinkedWav);
  // Yes ticks the list editor's box and the linked-sound window's list option, but not its MP3
  // option.
  EXPECT_EQ(sound::soundListEditor().withLinkedWavCheck.Value(), 1);
  EXPECT_TRUE(sound::linkedSoundWindow().soundListWithWavOption.Value());
  EXPECT_FALSE(sound::linkedSoundWindow().linkedMp3WithWavOption.Value());

  // Another mode clears both options.
  sound::onSoundModeMenuClicked(f, 7);
  EXPECT_FALSE(sound::linkedSoundWindow().linkedMp3WithWavOption.Value());
  EXPECT_FALSE(sound::linkedSoundWindow().soundListWithWavOption.Value());
}

TEST_F(MenusTest, LinkedSoundWindowOptionsSetTheModeWithItsMenus) {
  core::MainWindow& f = Main();
  sound::LinkedSoundWindow& w = sound::linkedSoundWindow();
  EXPECT_EQ(w.Caption(), QStringLiteral("連動音設定(WAV,MP3)"));
  // No is queued for the question that the option asks before it changes the mode.
  dialogs_.Answer(platform::kAnswerNo);
  // Setting the option asks its question. The No answer both keeps Silent and unticks the option
  // again.
  w.linkedMp3WithWavOption.SetValue(true);
  EXPECT_EQ(core::Settings().SoundMode, core::ShowSound::Silent);
  EXPECT_FALSE(w.linkedMp3WithWavOption.Value());  // No unticks the clicked option again

  dialogs_.Answer(platform::kAnswerYes);
  // This time Yes sets the mode and ticks menu item 9 as the only tick, as a menu click would.
  w.linkedMp3WithWavOption.SetValue(true);
  EXPECT_EQ(core::Settings().SoundMode, core::ShowSound::LinkedMp3AndWav);
  EXPECT_EQ(Ticked(f.soundModeMenu), 9);
  EXPECT_EQ(TickCount(f.soundModeMenu), 1);
  EXPECT_FALSE(f.cdMenu.Enabled());
  EXPECT_TRUE(f.wavSyncItem.Enabled());
  EXPECT_TRUE(w.linkedMp3WithWavOption.Value());
  // Both questions, the declined one and the accepted one, are recorded, and the second carries
  // the shared title.
  EXPECT_EQ(dialogs_.Calls().size(), 2u);
  EXPECT_EQ(dialogs_.Calls()[1].title, QStringLiteral("効果音設定変更"));
}

TEST_F(MenusTest, LinkedSoundVolumeSliderSetsTheAttenuation) {
  core::Settings().VolumeAttenuationSetting = 630;
  core::Sound().VolumeAttenuation = 0;
  sound::LinkedSoundWindow& w = sound::linkedSoundWindow();
  // With the setting at 630 the test expects the slider and its label at 37.
  EXPECT_EQ(w.volumeScroll.Value(), 37);
  EXPECT_EQ(w.volumeLabel.Caption(), QStringLiteral("37"));
  EXPECT_EQ(core::Sound().VolumeAttenuation, 630);
  // Moving the slider to 80 must store 200 in the setting and update the label.
  w.volumeScroll.SetValue(80);
  EXPECT_EQ(core::Settings().VolumeAttenuationSetting, 200);
  EXPECT_EQ(w.volumeLabel.Caption(), QStringLiteral("80"));
  w.closeButton.DoClick();
  // Runs the deferred destruction now, so the next linkedSoundWindow() call builds a new window,
  // which must read back 80 from the stored setting.
  platform::DestroyPendingNow();
  EXPECT_EQ(sound::linkedSoundWindow().volumeScroll.Value(), 80);
}

TEST_F(MenusTest, WavSyncOrderAndTextMenusTick) {
  core::MainWindow& f = Main();
  core::ShowSettings& s = core::Settings();
  // Used by the notice that turning wav sync on shows, which is the only dialog this test expects.
  dialogs_.Answer(platform::kAnswerOk);
  sound::onWavSyncMenuClicked(f, 0);
  EXPECT_TRUE(s.WavSync);
  EXPECT_EQ(Ticked(f.wavSyncMenu), 0);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("画像連動効果音同期設定"));
  sound::onWavSyncMenuClicked(f, 1);
  sound::onLinkedSoundPositionMenuClicked(f, 0);
  sound::onTextMacroMenuClicked(f, 0);
  EXPECT_FALSE(s.WavSync);
  EXPECT_FALSE(s.LinkedSoundAfterText);
  EXPECT_TRUE(s.TextMacro);
  EXPECT_EQ(Ticked(f.linkedSoundPositionMenu), 0);
  EXPECT_EQ(Ticked(f.textMacroMenu), 0);
  EXPECT_EQ(TickCount(f.textMacroMenu), 1);
  EXPECT_EQ(dialogs_.Calls().size(), 1u);
}

TEST_F(MenusTest, CdRepeatAndLinkedWavMenus) {
  core::MainWindow& f = Main();
  core::ShowSettings& s = core::Settings();
  sound::onCdRepeatMenuClicked(f, 0);
  EXPECT_TRUE(s.CdTrackRepeat);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("繰り返し"));
  sound::onCdRepeatMenuClicked(f, 1);
  EXPECT_EQ(dialogs_.Calls().size(), 1u);

  // Turning CD-with-linked-WAV on enables the sync and position items, and index 1 disables them
  // both again.
  sound::onCdWithLinkedWavMenuClicked(f, 0);
  EXPECT_TRUE(s.CdWithLinkedWav);
  EXPECT_TRUE(f.wavSyncItem.Enabled());
  EXPECT_TRUE(f.linkedSoundPositionItem.Enabled());
  sound::onCdWithLinkedWavMenuClicked(f, 1);
  EXPECT_FALSE(f.wavSyncItem.Enabled());
  EXPECT_FALSE(f.linkedSoundPositionItem.Enabled());
  EXPECT_EQ(Ticked(f.cdWithLinkedWavMenu), 1);
}

// Runs the CD tests against a fake drive that reports 12 tracks, instead of whatever drive the
// platform would use.
class CdMenusTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    // Installed after the base SetUp, so start-up runs before the fake drive is hooked in.
    platform::SetCdDriveForTests(&drive_);
  }
  void TearDown() override {
    // Unhooked before the base TearDown runs, and before `drive_` is destroyed with the fixture.
    platform::SetCdDriveForTests(nullptr);
    MenusTest::TearDown();
  }
  // CdProgram is filled from slot 1, so slot 0 is never set here. The position is set to 2 so a
  // test can see it reset to 0.
  void SetProgramme(const QStringList& tracks) {
    core::ListState& lists = core::Lists();
    for (int i = 0; i < tracks.size(); ++i) lists.CdProgram[i + 1] = tracks[i];
    lists.CdProgramCount = static_cast<short>(tracks.size());
    lists.CdProgramPosition = 2;
  }
  // 12 tracks, which gives the "1～12" range in the start-track prompt and the last enabled button
  // in the programme window.
  platform::FakeCdDrive drive_{12};
};

TEST_F(CdMenusTest, TrackOrderResetsTheStartTrackAndRandomErasesTheProgramme) {
  core::MainWindow& f = Main();
  core::ShowSettings& s = core::Settings();
  core::ListState& lists = core::Lists();
  // A start track other than "1", so the reset done by ordered play (item 0) can be seen.
  s.CdStartTrack = QStringLiteral("5");
  sound::onCdTrackOrderMenuClicked(f, 0);
  EXPECT_EQ(s.CdStartTrack, QStringLiteral("1"));
  EXPECT_TRUE(f.cdTrackAction.Enabled());
  EXPECT_TRUE(f.cdRepeatItem.Enabled());
  EXPECT_TRUE(dialogs_.Calls().empty());

  SetProgramme({"3", "3", "5"});
  // Random order (item 1) clears the programme, which SetProgramme has just filled, showing one
  // notice. The track action and the repeat item are disabled.
  sound::onCdTrackOrderMenuClicked(f, 1);
  EXPECT_EQ(s.CdTrackOrder, core::CdOrder::Random);
  EXPECT_FALSE(f.cdTrackAction.Enabled());
  EXPECT_FALSE(f.cdRepeatItem.Enabled());
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text,
            QStringLiteral("ＣＤプログラム選択の曲順リストは消去されます。"));
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("曲順リスト消去"));
  EXPECT_EQ(lists.CdProgramCount, 0);
  EXPECT_EQ(lists.CdProgramPosition, 0);
  EXPECT_TRUE(lists.CdProgram[1].isEmpty());
}

TEST_F(CdMenusTest, ProgrammeOrderOpensTheProgrammeWindowEveryTime) {
  core::MainWindow& f = Main();
  SetProgramme({"2"});
  // Two rounds show that the window opens again even once the order is already Programme.
  for (int round = 0; round < 2; ++round) {
    bool shown = false;
    WhenShown([&shown] {
      shown = sound::cdProgramWindow().Visible();
      sound::cdProgramWindow().cancelButton.DoClick();
    });
    sound::onCdTrackOrderMenuClicked(f, 2);
    EXPECT_TRUE(shown);
  }
  EXPECT_EQ(core::Settings().CdTrackOrder, core::CdOrder::Programme);
  // Cancel leaves the one-entry programme in place.
  EXPECT_EQ(core::Lists().CdProgramCount, 1);  // cancel keeps the programme
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// One run of the start-track question. `warnings` counts the refusal notices, and each needs an
// Ok() in `replies`.
struct TrackCase {
  const char* name;
  std::vector<Reply> replies;
  QString expected;  // start: "1"
  int warnings;
};

class CdTrackTest : public CdMenusTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(CdTrackTest, StartTrackQuestionOnATwelveTrackDisc) {
  const TrackCase& c = GetParam();
  core::MainWindow& f = Main();
  core::Sound().CdPaused = true;
  Script(c.replies);
  // The input box is asked again after each refusal, until a value is taken or the answer is
  // cancelled or empty.
  sound::onCdTrackClicked(f);
  EXPECT_EQ(core::Settings().CdStartTrack, c.expected);
  const auto warnings = dialogs_.CallsOf(DialogKind::kMsgBox);
  EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings);
  for (const auto& w : warnings) {
    EXPECT_EQ(w.text, QStringLiteral("設定が不適切です。"));
    EXPECT_EQ(w.title, QStringLiteral("ＣＤ再生"));
  }
  const auto inputs = dialogs_.CallsOf(DialogKind::kInputBox);
  ASSERT_FALSE(inputs.empty());
  EXPECT_EQ(inputs[0].text,
            QStringLiteral("ＣＤ再生開始トラックを設定してください。\r\n( 1～12 )\r\n"
                           "（曲順設定がランダムまたはプログラムの場合は無効です。）"));
  EXPECT_EQ(inputs[0].title, QStringLiteral("ＣＤ再生トラック"));
  // CdPaused stays true only when the track is still "1", that is after cancel or after an empty
  // answer.
  EXPECT_EQ(core::Sound().CdPaused, c.expected == QStringLiteral("1"));
}

// Traced: "0" and "13" each fall outside 1 to 12, so each gives a warning answered by Ok before
// "12" is taken. "3.8" is taken as 3. "abc" is warned about once, then the empty text ends the
// question and keeps "1" with no further warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, CdTrackTest,
    ::testing::Values(TrackCase{"cancel", {Cancel()}, "1", 0},
                      TrackCase{"zero_and_thirteen_refused",
                                {Text("0"), Ok(), Text("13"), Ok(), Text("12")},
                                "12",
                                2},
                      TrackCase{"fraction_floors", {Text("3.8")}, "3", 0},
                      TrackCase{"text_refused", {Text("abc"), Ok(), Text("")}, "1", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CdMenusTest, NewStartTrackDuringAShowStartsTheCdAtOnce) {
  core::MainWindow& f = Main();
  core::Settings().SoundMode = core::ShowSound::Cd;
  // The first pass has no show running and only stores the track. The second pass, with a show
  // running, must also start the drive.
  for (bool running : {false, true}) {
    core::Flags().ShowRunning = core::OnOff::When(running);
    Script({Text("5")});
    sound::onCdTrackClicked(f);
  }
  // Cleared here so that TearDown does not run with a show still marked as running.
  core::Flags().ShowRunning = false;
  // Exactly one play, from the running pass, starting at the newly set track 5.
  ASSERT_EQ(drive_.Plays().size(), 1u);
  EXPECT_EQ(drive_.Plays()[0].from, 5);
  EXPECT_EQ(core::Settings().CdStartTrack, QStringLiteral("5"));
}

TEST_F(CdMenusTest, StartTrackNeedsADiscOfTwoTracks) {
  core::MainWindow& f = Main();
  for (int tracks : {0, 1}) {
    // Cleared each round, so each disc size must give exactly one "not ready" notice of its own.
    dialogs_.ClearCalls();
    drive_.SetTrackCount(tracks);
    sound::onCdTrackClicked(f);
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("ＣＤが準備できていません。"));
    EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconExclamation);
  }
}

TEST_F(CdMenusTest, ProgrammeWindowAppendsTracksOfTheDiscAndStoresThemOnOk) {
  core::Settings().CdStartTrack = QStringLiteral("7");
  sound::CdProgramWindow& w = sound::cdProgramWindow();
  EXPECT_TRUE(dialogs_.Calls().empty());
  // Buttons past the disc's 12 tracks are disabled, but they still exist, numbered up to at least
  // 100.
  EXPECT_TRUE(w.trackButtons(12).Enabled());
  EXPECT_FALSE(w.trackButtons(13).Enabled());
  EXPECT_EQ(w.trackButtons(100).Caption(), QStringLiteral("100"));
  // Repeated tracks are allowed, and each click appends in click order.
  for (int n : {3, 3, 5}) w.trackButtons(n).DoClick();
  EXPECT_EQ(w.programList.Items(), QStringList({"3", "3", "5"}));
  EXPECT_EQ(w.countLabel.Caption(), QStringLiteral("3"));
  w.stopShowAtEndCheck.SetValue(1);
  // OK copies the list into CdProgram from slot 1, sets the count, resets the start track and
  // stores the stop-at-end tick.
  w.okButton.DoClick();
  const core::ListState& lists = core::Lists();
  EXPECT_EQ(lists.CdProgramCount, 3);
  EXPECT_EQ(lists.CdProgram[1], QStringLiteral("3"));
  EXPECT_EQ(lists.CdProgram[3], QStringLiteral("5"));
  EXPECT_EQ(core::Settings().CdStartTrack, QStringLiteral("1"));
  EXPECT_TRUE(core::Settings().StopShowAtCdProgramEnd);
}

TEST_F(CdMenusTest, ProgrammeWindowRefusesTheHundredthEntryAndRemovesEntries) {
  sound::CdProgramWindow& w = sound::cdProgramWindow();
  // 98 entries are added silently.
  for (int i = 0; i < 98; ++i) w.trackButtons(1).DoClick();
  EXPECT_TRUE(dialogs_.Calls().empty());
  w.trackButtons(2).DoClick();  // the 99th: added, with the message
  w.trackButtons(2).DoClick();  // refused
  EXPECT_EQ(w.programList.ListCount(), 99);
  ASSERT_EQ(dialogs_.Calls().size(), 2u);
  EXPECT_EQ(dialogs_.Calls()[1].text, QStringLiteral("これ以上登録できません"));
  EXPECT_EQ(dialogs_.Calls()[1].title, QStringLiteral("曲順リストエラー"));

  // Cleared through the list itself, so no question is asked.
  w.programList.Clear();
  for (int n : {1, 2, 3, 4}) w.trackButtons(n).DoClick();
  // Indexes 1 and 3 hold "2" and "4", so removing them leaves "1" and "3", and the count label
  // follows.
  w.programList.SetSelected(1, true);
  w.programList.SetSelected(3, true);
  w.removeSelectedButton.DoClick();
  EXPECT_EQ(w.programList.Items(), QStringList({"1", "3"}));
  EXPECT_EQ(w.countLabel.Caption(), QStringLiteral("2"));

  dialogs_.ClearCalls();
  dialogs_.Answer(platform::kAnswerNo);
  w.clearAllButton.DoClick();
  EXPECT_EQ(w.programList.ListCount(), 2);
  dialogs_.Answer(platform::kAnswerYes);
  w.clearAllButton.DoClick();
  EXPECT_EQ(w.programList.ListCount(), 0);
  EXPECT_EQ(w.countLabel.Caption(), QStringLiteral("0"));
  // No third question is asked, so the count stays at 2.
  w.clearAllButton.DoClick();  // an empty list asks nothing
  EXPECT_EQ(dialogs_.Calls().size(), 2u);
}

TEST_F(MenusTest, ProgrammeWindowWithoutADiscWarnsAndKeepsEveryTrackButtonOff) {
  // A local drive with no tracks, hooked in only while the window is built on the next line.
  platform::FakeCdDrive none(0, false);
  platform::SetCdDriveForTests(&none);
  sound::CdProgramWindow& w = sound::cdProgramWindow();
  // Unhooked at once because `none` is local. The window keeps the button states it took while
  // loading.
  platform::SetCdDriveForTests(nullptr);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("ＣＤが準備できていません。"));
  EXPECT_FALSE(w.trackButtons(1).Enabled());
  // OK stays enabled even with every track button off.
  EXPECT_TRUE(w.okButton.Enabled());
}

}  // namespace
