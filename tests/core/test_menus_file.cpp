// The file menu, the macro header choice, the link-list item and the help texts driven as
// a user would, and the settings of the main window's menus kept across a restart.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "core/common.h"
#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "platform/cp932.h"
#include "platform/texteditor.h"
#include "test_menus_fixture.h"
#include "tests/support/files.h"

namespace {

using namespace menus_test;
using platform::DialogKind;
using test_support::ReadBytes;
using test_support::WriteBytes;

// Fills the three editors without committing them, so each test can see whether its menu action
// commits the editors into the lists. dir_ is a temporary folder for saved and chosen files.
class FileMenuTest : public MenusTest {
 protected:
  void FillEditors() {
    listeditor::SlideListWindow& slides = listeditor::slideListWindow();
    slides.slideList.AddItem(QStringLiteral("/pics/a.jpg"));
    // A schedule row holds the date and the time with no space between them. Committing turns it
    // into "2024/01/01 09:00". The second slide's row is 30 spaces, meaning no date.
    slides.scheduleList.AddItem(QStringLiteral("2024/01/0109:00               "));
    slides.slideList.AddItem(QStringLiteral("/pics/b.jpg"));
    slides.scheduleList.AddItem(QString(30, QChar(u' ')));
    sound::soundListEditor().soundList.AddItem(QStringLiteral("/music/a.mp3"));
    schedule::linkListEditor().linkList.AddItem(QStringLiteral("/shows/one.kvz"));
  }
  QTemporaryDir dir_;
};

// Three No answers: the first keeps the lists, and the two 一括取消 questions keep the editors. Every
// editor is then committed again. The lists count from 1 with the end index one past the last
// entry, so two slides give SlideEndIndex 3, with b.jpg at index 2. One link gives LinkEndIndex 2.
// The link editor is closed and the main window shown with Start enabled, and the settings are not
// reset.
TEST_F(FileMenuTest, NewAnsweredNoThreeTimesCommitsEveryListAgain) {
  core::MainWindow& f = Main();
  FillEditors();
  schedule::linkListEditor().Show();
  Script({No(), No(), No()});
  listeditor::onNewClicked(f);

  EXPECT_EQ(Titles(), QStringList({QStringLiteral("新規作成"), QStringLiteral("一括取消"),
                                   QStringLiteral("一括取消")}));
  const core::ListState& lists = core::Lists();
  EXPECT_EQ(lists.SlideEndIndex, 3);
  EXPECT_EQ(lists.SlidePaths[2], QStringLiteral("/pics/b.jpg"));
  EXPECT_EQ(lists.SlideAddDateTimes[1], QStringLiteral("2024/01/01 09:00"));
  EXPECT_EQ(lists.SoundListCount, 1);
  EXPECT_EQ(lists.SoundListEntries[1], QStringLiteral("/music/a.mp3"));
  EXPECT_EQ(lists.LinkEndIndex, 2);
  EXPECT_EQ(lists.LinkListEntries[1], QStringLiteral("/shows/one.kvz"));
  EXPECT_FALSE(schedule::linkListEditor().Visible());
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(f.startButton.Enabled());
  EXPECT_EQ(core::Settings().SoundMode, core::ShowSound::Silent);  // the settings were not reset
}

// Two Yes answers reset the lists and every setting. Only two dialogs come, because New empties
// the sound list itself. The display effect and its tick are moved away by hand first, so the
// reset must restore both the value and a single tick.
TEST_F(FileMenuTest, NewAnsweredYesResetsTheListsAndEverySetting) {
  core::MainWindow& f = Main();
  FillEditors();
  core::ShowSettings& s = core::Settings();
  s.DisplayEffect = core::Effect::FromRight;
  f.displayEffectMenu[9].SetChecked(false);
  f.displayEffectMenu[3].SetChecked(true);
  s.RandomOrder = true;
  core::Paths().SlideshowFilePath = QStringLiteral("/shows/old.kvz");
  core::Paths().SlideshowFileName = QStringLiteral("old.kvz");
  f.SetCaption(QStringLiteral("ｽﾗｲﾄﾞ - /shows/old.kvz"));
  // New empties the sound list itself, so the sound list editor has nothing to ask.
  Script({Yes(), Yes()});
  listeditor::onNewClicked(f);
  EXPECT_EQ(Titles(), QStringList({QStringLiteral("新規作成"), QStringLiteral("一括取消")}));

  EXPECT_EQ(dialogs_.Pending(), 0);
  EXPECT_EQ(listeditor::slideListWindow().slideList.ListCount(), 0);
  EXPECT_EQ(sound::soundListEditor().soundList.ListCount(), 0);
  EXPECT_EQ(schedule::linkListEditor().linkList.ListCount(), 0);
  // After the reset, each list is empty: an end index of 1 and a sound count of 0.
  const core::ListState& lists = core::Lists();
  EXPECT_EQ(lists.SlideEndIndex, 1);
  EXPECT_EQ(lists.SoundListCount, 0);
  EXPECT_EQ(lists.LinkEndIndex, 1);
  EXPECT_EQ(f.Caption(), core::ProgramTitle());
  EXPECT_TRUE(core::Paths().SlideshowFilePath.isEmpty());
  // The defaults after reset: a 3000 ms interval, the sound list mode at index 6, Random at index
  // 9 in both effect menus, repetition on, random order off, a mosaic count of 20 and no macro
  // header. autstart.dat and wavlist.dat are written, and Start is greyed because there is nothing
  // to show.
  EXPECT_EQ(f.slideTimer.Interval(), 3000);
  EXPECT_EQ(s.SoundMode, core::ShowSound::SoundList);
  EXPECT_EQ(Ticked(f.soundModeMenu), 6);
  EXPECT_EQ(s.DisplayEffect, core::Effect::Random);
  EXPECT_EQ(Ticked(f.displayEffectMenu), 9);
  EXPECT_EQ(TickCount(f.displayEffectMenu), 1);
  EXPECT_EQ(Ticked(f.eraseEffectMenu), 9);
  EXPECT_TRUE(s.Repeat);
  EXPECT_FALSE(s.RandomOrder);
  EXPECT_EQ(Ticked(f.randomOrderMenu), 1);
  EXPECT_EQ(s.DisplayMosaicCount, 20);
  EXPECT_FALSE(s.UserMacroHeader);
  EXPECT_TRUE(QFile::exists(AppFile(QStringLiteral("autstart.dat"))));
  EXPECT_TRUE(QFile::exists(AppFile(QStringLiteral("wavlist.dat"))));
  EXPECT_FALSE(f.startButton.Enabled());
}

// Saving appends .kvz to the chosen name. The first save dialog offers *.kvz and the next one
// offers the saved file. Opening it reads the slides back into the editor and the lists, records
// the folder with a trailing slash, and updates the count label to 2.
TEST_F(FileMenuTest, SaveThenOpenBringsTheSlideListBack) {
  core::MainWindow& f = Main();
  FillEditors();
  const QString saved = dir_.filePath(QStringLiteral("show"));

  Script({Text(saved)});
  listeditor::onSaveClicked(f);
  auto saves = dialogs_.CallsOf(DialogKind::kSaveFile);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].title, QStringLiteral("スライドショー　ファイルの保存"));
  EXPECT_EQ(saves[0].initialFile, QStringLiteral("*.kvz"));
  const QString kvz = saved + QStringLiteral(".kvz");
  ASSERT_TRUE(QFile::exists(kvz));
  EXPECT_FALSE(core::Paths().DistributionSave);
  EXPECT_EQ(core::Lists().SlideEndIndex, 3);

  // The next save proposes the current file.
  dialogs_.ClearCalls();
  Script({Cancel()});
  listeditor::onSaveClicked(f);
  saves = dialogs_.CallsOf(DialogKind::kSaveFile);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].initialFile, kvz);

  // The editors are emptied by hand so the open must be what refills them.
  listeditor::slideListWindow().slideList.Clear();
  listeditor::slideListWindow().scheduleList.Clear();
  dialogs_.ClearCalls();
  Script({Text(kvz)});
  listeditor::onOpenClicked(f);
  const auto opens = dialogs_.CallsOf(DialogKind::kOpenFile);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].title, QStringLiteral("スライドショー　ファイルを開く"));
  EXPECT_EQ(core::Paths().OpenedFileFolder, dir_.path() + QStringLiteral("/"));
  EXPECT_EQ(listeditor::slideListWindow().slideList.ListCount(), 2);
  EXPECT_EQ(core::Lists().SlideEndIndex, 3);
  EXPECT_EQ(core::Lists().SlidePaths[1], QStringLiteral("/pics/a.jpg"));
  EXPECT_EQ(listeditor::slideListWindow().countLabel.Caption(), QStringLiteral("2"));
}

// A cancelled open still commits the editors: two rows give SlideEndIndex 3.
TEST_F(FileMenuTest, OpenCancelledStillCommits) {
  core::MainWindow& f = Main();
  FillEditors();
  Script({Cancel()});
  listeditor::onOpenClicked(f);
  EXPECT_EQ(listeditor::slideListWindow().slideList.ListCount(), 2);
  EXPECT_EQ(core::Lists().SlideEndIndex, 3);
}

// Both saves refuse an empty slide list with the same warning and leave the list end at 1.
TEST_F(FileMenuTest, SavingAnEmptyListIsRefused) {
  core::MainWindow& f = Main();
  for (auto save : {listeditor::onSaveClicked, listeditor::onSaveForDistributionClicked}) {
    dialogs_.ClearCalls();
    save(f);
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_EQ(dialogs_.Calls()[0].text,
              QStringLiteral("スライドリストがないので保存できんません。"));
    EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("ファイルの保存"));
    EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconExclamation);
  }
  EXPECT_EQ(core::Lists().SlideEndIndex, 1);
}

// Answering No to the explanation stops before the save dialog and writes nothing. Yes then a path
// saves the file in code page 932 with each slide as its bare name between CR LF, and no folder
// part.
TEST_F(FileMenuTest, DistributionSaveExplainsAndStoresBareNames) {
  core::MainWindow& f = Main();
  FillEditors();
  const QString kvz = dir_.filePath(QStringLiteral("dist.kvz"));
  Script({No()});
  listeditor::onSaveForDistributionClicked(f);
  EXPECT_TRUE(dialogs_.CallsOf(DialogKind::kSaveFile).empty());
  EXPECT_FALSE(QFile::exists(kvz));

  dialogs_.ClearCalls();
  Script({Yes(), Text(kvz)});
  listeditor::onSaveForDistributionClicked(f);
  ASSERT_EQ(dialogs_.Calls().size(), 2u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("配布用ＫＶＺファイルの保存"));
  EXPECT_TRUE(dialogs_.Calls()[0].text.startsWith(
      QStringLiteral("配布用ＫＶＺファイルを作成しますか？\r\n")));
  EXPECT_EQ(dialogs_.Calls()[1].title,
            QStringLiteral("スライドショー　配布用ＫＶＺファイルの保存"));
  EXPECT_TRUE(core::Paths().DistributionSave);
  const QString text = platform::FromCp932(ReadBytes(kvz));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\na.jpg\r\n")));
  EXPECT_FALSE(text.contains(QStringLiteral("/pics/")));
}

// Target is the program's header.txt in its own folder, removed after each test so the next one
// starts without it.
class HeaderTest : public FileMenuTest {
 protected:
  QString Target() const { return AppFile(QStringLiteral("header.txt")); }
  void TearDown() override {
    QFile::remove(Target());
    FileMenuTest::TearDown();
  }
};

// Both a Cancel and a name that does not exist end in the same error after the file dialog. The
// setting stays off, なし stays the single tick, and the existing header.txt is not touched.
TEST_F(HeaderTest, CancelledOrMissingChoiceWarnsAndTicksNone) {
  core::MainWindow& f = Main();
  WriteBytes(Target(), "old\r\n");
  for (const Reply& reply : {Cancel(), Text(dir_.filePath(QStringLiteral("none.txt")))}) {
    dialogs_.ClearCalls();
    Script({reply});
    listeditor::onUserMacroHeaderMenuClicked(f, 0);
    ASSERT_EQ(dialogs_.Calls().size(), 2u);
    EXPECT_EQ(dialogs_.Calls()[0].title,
              QStringLiteral("ユーザマクロヘッダーファイルを選択してください"));
    EXPECT_EQ(dialogs_.Calls()[0].filter,
              QStringLiteral("ヘッダーFiles (header*.txt)|header*.txt|すべてのﾌｧｲﾙ(*.*)|*.*"));
    EXPECT_EQ(dialogs_.Calls()[1].text,
              QStringLiteral(
                  "ヘッダーファイルが選択されていません。正しいファイル名を選択してください。"));
    EXPECT_EQ(dialogs_.Calls()[1].title, QStringLiteral("ファイル選択エラー"));
    EXPECT_FALSE(core::Settings().UserMacroHeader);
    EXPECT_EQ(Ticked(f.userMacroHeaderMenu), 1);
    EXPECT_EQ(TickCount(f.userMacroHeaderMenu), 1);
    EXPECT_EQ(ReadBytes(Target()), QByteArray("old\r\n"));
  }
}

// The chosen file is copied line by line with CR LF after every line, so LF endings become CR LF.
// For example, "a\r\nb" gives "a\r\nb\r\n". An empty file stays empty, blank lines are kept, code
// page 932 bytes pass through unchanged, and the chosen file itself is not changed.
TEST_F(HeaderTest, ChosenFileIsCopiedLineByLineWithCrLf) {
  core::MainWindow& f = Main();
  struct Case {
    QByteArray in, out;
  };
  const QByteArray kanji = platform::ToCp932(QStringLiteral("[テキスト]"));
  for (const Case& c : {Case{"a\r\nb", "a\r\nb\r\n"}, Case{kanji + "\nx\n", kanji + "\r\nx\r\n"},
                        Case{"", ""}, Case{"a\r\n\r\n", "a\r\n\r\n"}}) {
    const QString chosen = dir_.filePath(QStringLiteral("header_mine.txt"));
    WriteBytes(chosen, c.in);
    dialogs_.ClearCalls();
    Script({Text(chosen)});
    listeditor::onUserMacroHeaderMenuClicked(f, 0);
    EXPECT_TRUE(dialogs_.CallsOf(DialogKind::kMsgBox).empty());
    EXPECT_TRUE(core::Settings().UserMacroHeader);
    EXPECT_EQ(Ticked(f.userMacroHeaderMenu), 0);
    EXPECT_EQ(ReadBytes(Target()), c.out);
    EXPECT_EQ(ReadBytes(chosen), c.in);
  }
}

// Choosing header.txt itself, the same name in other letter case, or a link to it copies nothing:
// the bare LF and the missing final CR LF stay. The header is still turned on with no warning.
TEST_F(HeaderTest, ChoosingTheProgramsOwnHeaderCopiesNothing) {
  core::MainWindow& f = Main();
  WriteBytes(Target(), "mine\nno crlf");
  const QString otherCase = QFileInfo(Target()).absolutePath() + QStringLiteral("/HEADER.TXT");
  for (const QString& chosen : {Target(), otherCase}) {
    Script({Text(chosen)});
    listeditor::onUserMacroHeaderMenuClicked(f, 0);
    EXPECT_EQ(ReadBytes(Target()), QByteArray("mine\nno crlf"));
  }
  // The same file named through another path.
  const QString link = dir_.filePath(QStringLiteral("header_link.txt"));
  ASSERT_TRUE(QFile::link(Target(), link));
  Script({Text(link)});
  listeditor::onUserMacroHeaderMenuClicked(f, 0);
  EXPECT_EQ(ReadBytes(Target()), QByteArray("mine\nno crlf"));
  EXPECT_TRUE(core::Settings().UserMacroHeader);
  EXPECT_TRUE(dialogs_.CallsOf(DialogKind::kMsgBox).empty());
}

// なし turns the header off without asking anything.
TEST_F(HeaderTest, NoneOnlyTicks) {
  core::MainWindow& f = Main();
  listeditor::onUserMacroHeaderMenuClicked(f, 1);
  EXPECT_FALSE(core::Settings().UserMacroHeader);
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// Each case shows the main window again first. The link list editor opens only when the slide list
// button is enabled and no show is running, and opening it hides the main window. Every case
// closes the four-up view flag.
TEST_F(FileMenuTest, LinkListItemOpensTheEditorOnlyWhenTheSlideListButtonIsUsable) {
  core::MainWindow& f = Main();
  struct Case {
    bool slideListButton;
    bool showRunning;
    bool opens;
  };
  for (const Case& c : {Case{true, 1, false}, Case{false, 0, false}, Case{true, 0, true}}) {
    f.Show();
    f.slideListButton.SetEnabled(c.slideListButton);
    core::Flags().ShowRunning = core::OnOff::When(c.showRunning);
    core::Flags().FourUpViewOpen = true;
    listeditor::onLinkListClicked(f);
    EXPECT_FALSE(core::Flags().FourUpViewOpen);
    EXPECT_EQ(schedule::LinkListEditorIfLoaded() && schedule::linkListEditor().Visible(), c.opens);
    EXPECT_EQ(core::Flags().LinkEditorOpen, c.opens);
    EXPECT_EQ(f.Visible(), !c.opens);
  }
  // ShowRunning is put back so later tests do not see a running show.
  core::Flags().ShowRunning = false;
}

// The main window's own menu entries reach the handlers.
TEST_F(FileMenuTest, MenuEntriesAreConnected) {
  // Each click goes through DoClick on a main window entry, so a broken connection leaves the
  // setting unchanged. Readme.txt is removed so its entry ends in a single load error.
  core::MainWindow& f = Main();
  f.displayEffectMenu[11].DoClick();
  EXPECT_EQ(core::Settings().DisplayEffect, core::Effect::None);
  f.effectSpeedMenu[1].DoClick();
  EXPECT_FALSE(f.displaySpeedAction.Enabled());
  f.soundModeMenu[7].DoClick();
  EXPECT_EQ(Ticked(f.soundModeMenu), 7);
  f.userMacroHeaderMenu[1].DoClick();
  EXPECT_FALSE(core::Settings().UserMacroHeader);
  QFile::remove(AppFile(QStringLiteral("Readme.txt")));
  f.readmeAction.DoClick();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("Readme.txtが読込めません。"));
}

class HelpTest : public FileMenuTest {
 protected:
  // Removes the help texts written by the test and closes any viewer it opened, so no window
  // outlives the test.
  void TearDown() override {
    for (const char* name : {"Readme.txt", "マクロ.txt"})
      QFile::remove(AppFile(QString::fromUtf8(name)));
    if (auto* e = platform::FindTextEditor(core::Paths().TextViewerTaskId)) e->close();
    FileMenuTest::TearDown();
  }
};

// Readme opens in the text viewer, which records its id, and the CR LF shows as LF. A missing
// macro help file warns with a read error and leaves the recorded viewer id unchanged.
TEST_F(HelpTest, HelpTextOpensInTheTextViewerOrWarns) {
  core::MainWindow& f = Main();
  WriteBytes(AppFile(QStringLiteral("Readme.txt")), platform::ToCp932(QStringLiteral("説明\r\n")));
  QFile::remove(AppFile(QStringLiteral("マクロ.txt")));
  listeditor::onReadmeClicked(f);
  const short id = core::Paths().TextViewerTaskId;
  ASSERT_NE(id, 0);
  platform::TextEditorWindow* viewer = platform::FindTextEditor(id);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Text(), QStringLiteral("説明\n"));
  EXPECT_TRUE(dialogs_.Calls().empty());

  listeditor::onMacroHelpClicked(f);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("マクロ.txtが読込めません。"));
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("読込みエラー"));
  EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconExclamation);
  EXPECT_EQ(core::Paths().TextViewerTaskId, id);
}

// CloseTextViewer closes the viewer only when a viewer path is recorded. It then sets the id to 0
// and empties the path.
TEST_F(HelpTest, ExitClosesTheViewerOnlyAfterAMacroFileWasOpened) {
  Main();
  WriteBytes(AppFile(QStringLiteral("Readme.txt")), "a\r\n");
  listeditor::OpenHelpText(QStringLiteral("Readme.txt"));
  const short id = core::Paths().TextViewerTaskId;
  core::CloseTextViewer();  // no macro file was opened: the viewer stays
  EXPECT_NE(platform::FindTextEditor(id), nullptr);

  core::Paths().TextViewerPath = QStringLiteral("/pics/a.txt");
  core::CloseTextViewer();
  EXPECT_EQ(platform::FindTextEditor(id), nullptr);
  EXPECT_EQ(core::Paths().TextViewerTaskId, 0);
  EXPECT_TRUE(core::Paths().TextViewerPath.isEmpty());

  // A viewer closed by the user already: only the path is forgotten.
  listeditor::OpenHelpText(QStringLiteral("Readme.txt"));
  const short again = core::Paths().TextViewerTaskId;
  platform::FindTextEditor(again)->close();
  core::Paths().TextViewerPath = QStringLiteral("/pics/a.txt");
  core::CloseTextViewer();
  EXPECT_TRUE(core::Paths().TextViewerPath.isEmpty());
  EXPECT_EQ(core::Paths().TextViewerTaskId, again);
}

// The values the effect, sound, CD, header and text menus set are there again after the
// program has ended and started anew.
TEST_F(FileMenuTest, MenuSettingsSurviveARestart) {
  // Every menu value is set through its handler, then the program is unloaded, its windows
  // destroyed and its state reset before Main runs again. Each value must therefore come back from
  // what the first run wrote out.
  core::MainWindow& f = Main();
  const QString wav = dir_.filePath(QStringLiteral("bell.wav"));
  WriteBytes(wav, "RIFF");

  Script({Text("30")});
  engine::onDisplayEffectMenuClicked(f, 8);
  Script({Text("7"), Text("40")});
  engine::onEraseEffectMenuClicked(f, 11);
  Script({Text("-200")});
  engine::onDisplaySpeedClicked(f);
  Script({Text("4")});
  engine::onEraseSpeedClicked(f);
  // Linked WAV asks first, and the Yes then takes a default sound file, here the wav made above.
  Script({Yes(), Text(wav)});
  sound::onSoundModeMenuClicked(f, 1);
  sound::onWavSyncMenuClicked(f, 0);
  sound::onLinkedSoundPositionMenuClicked(f, 0);
  sound::onTextMacroMenuClicked(f, 0);  // on: a fresh start has it off
  sound::onCdRepeatMenuClicked(f, 0);
  sound::onCdWithLinkedWavMenuClicked(f, 0);
  core::Settings().MidiWithLinkedWav = true;
  core::Settings().RepeatMidiFile = QStringLiteral("/music/a.mid");
  core::textSettingsWindow().screenOriginOption.SetValue(true);
  sound::linkedSoundWindow().volumeScroll.SetValue(37);
  dialogs_.ClearCalls();
  // The unload runs first, and the pending deletions and windows are cleared next, so that nothing
  // from the first run survives into the second.
  f.Unload();
  platform::DestroyPendingNow();
  CloseAllWindows();
  core::ResetAllState();
  // The unload ended the program: the new run starts as a fresh process would.
  core::SetProgramEndHandler([](core::ProgramEnd) {});

  // The second run is ready once the title panel has finished; up to 3000 ms is allowed for it.
  core::Main({});
  ASSERT_TRUE(WaitFor([] { return core::Flags().TitlePanelDone; }, 3000));
  core::MainWindow& g = Main();
  const core::ShowSettings& s = core::Settings();
  EXPECT_EQ(s.DisplayEffect, core::Effect::Mosaic);
  EXPECT_EQ(Ticked(g.displayEffectMenu), 8);
  EXPECT_EQ(s.DisplayMosaicCount, 30);
  EXPECT_EQ(s.EraseEffect, core::Effect::LinkedToDisplay);
  EXPECT_EQ(Ticked(g.eraseEffectMenu), 11);
  EXPECT_EQ(s.EraseSlitCount, 7);
  EXPECT_EQ(s.EraseMosaicCount, 40);
  EXPECT_EQ(s.DisplayEffectSpeed, -200);
  EXPECT_EQ(s.EraseEffectSpeed, 4);
  EXPECT_EQ(s.SoundMode, core::ShowSound::LinkedWav);
  EXPECT_EQ(Ticked(g.soundModeMenu), 1);
  EXPECT_EQ(s.DefaultSoundFile, wav);
  EXPECT_TRUE(s.WavSync);
  EXPECT_EQ(Ticked(g.wavSyncMenu), 0);
  EXPECT_FALSE(s.LinkedSoundAfterText);
  EXPECT_EQ(Ticked(g.linkedSoundPositionMenu), 0);
  EXPECT_TRUE(s.TextMacro);
  EXPECT_EQ(Ticked(g.textMacroMenu), 0);
  EXPECT_TRUE(s.CdTrackRepeat);
  EXPECT_TRUE(s.CdWithLinkedWav);
  EXPECT_TRUE(s.MidiWithLinkedWav);
  EXPECT_EQ(s.RepeatMidiFile, QStringLiteral("/music/a.mid"));
  EXPECT_TRUE(s.TextOriginScreen);
  EXPECT_EQ(s.VolumeAttenuationSetting, 630);
}

}  // namespace

namespace {

// Resolves a file the program ships, relative to the test fixtures folder.
QString ShippedFile(const QString& name) {
  return QStringLiteral(FIXTURES_DIR "/../../resources/") + name;
}

// The help texts the program ships: code page 932 with CR LF, and the macro help names
// every keyword the macro interpreter knows.
TEST(ShippedHelpTexts, AreCp932WithCrLfAndListEveryMacroKeyword) {
  // Each shipped help text must exist and not be empty, and must decode fully from code page 932.
  for (const QString& name : {QStringLiteral("Readme.txt"), QStringLiteral("マクロ.txt")}) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = ReadBytes(ShippedFile(name));
    ASSERT_FALSE(bytes.isEmpty());
    const QString text = platform::FromCp932(bytes);
    // No byte that fails to decode (those are carried as U+DC80..U+DCFF).
    EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](QChar c) {
      return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
    }));
    // Besides ending in CR LF, each LF must belong to a CR LF and each CR must too, so no lone LF
    // or CR is found anywhere.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(text.count(QChar(u'\n')), text.count(QStringLiteral("\r\n")));
    EXPECT_EQ(text.count(QChar(u'\r')), text.count(QStringLiteral("\r\n")));
  }
  const QString macro = platform::FromCp932(ReadBytes(ShippedFile(QStringLiteral("マクロ.txt"))));
  // Each keyword must appear somewhere in the macro help, including //, END= and [テキスト].
  const char* const keywords[] = {
      "RGB",           "BORDERCOLOR", "LINESPACE", "MOVIE",     "BORDERLESS", "BACKCOLOR",
      "TAB",           "PICRESIZE",   "MP3VOL",    "MP3DOWN",   "MP3UP",      "INTERVAL",
      "POSITION",      "DOWNSIZE",    "FADEOUT",   "TELOP",     "TELOP1",     "CURSOR",
      "ENDTIME",       "MOVX",        "MOVY",      "SOUNDSET",  "LOOP",       "ENDLOOP",
      "PICPBDATA",     "PICPBTYPE",   "GRAD",      "STOPWAV",   "KSPSET",     "OVERPIC",
      "KOUKASP",       "DELKOUKASP",  "KOUKA",     "DELKOUKA",  "//",         "SAVEPIC",
      "CTRLBOX",       "PICRND",      "TEXTOUT",   "SOUNDEND",  "PLAYWAV",    "SLEEP",
      "PICPB",         "MOVPB",       "SCREENXY",  "BIT",       "REVERSE",    "FLIP",
      "PENCIL",        "METAL",       "MOSAIC",    "GRAYSCALE", "SHELL",      "FONTNAME",
      "CLS",           "OVERLAP",     "WINSTATE",  "SIZECTRL",  "MENU1",      "LOCK",
      "END=",          "DELAY",       "SKIP",      "YESNOPB",   "FONTITALIC", "FONTBOLD",
      "FONTUNDERLINE", "QBCOLOR",     "FONTSIZE",  "FONTNO",    "CURRENTX",   "CURRENTY",
      "KAGE",          "ZUREX",       "ZUREY",     "[テキスト]"};
  for (const char* keyword : keywords)
    EXPECT_TRUE(macro.contains(QString::fromUtf8(keyword))) << keyword;
}

}  // namespace
