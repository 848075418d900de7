// The slide list window's file commands clicked in the window: new, open, save and
// distribution save with their questions, dialogs, Cancel, and saves that fail.
#include <QFileInfo>

#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "platform/cp932.h"
#include "slide_list_window_fixture.h"
#include "sound/sound_list_editor.h"
#include "tests/support/small_disk.h"

namespace slide_list_window_test {
namespace {

using test_support::ReadBytes;
using test_support::WriteBytes;

// The chooser's filter, written as label and pattern pairs separated by '|': slideshow files, then
// all files.
const QString kFilter = QStringLiteral("ｽﾗｲﾄﾞFiles (*.kvz)|*.kvz|すべてのﾌｧｲﾙ(*.*)|*.*");

// Fixture for the file commands. Text reads a saved file back through the CP932 decoding, and
// ManyRows builds a list too large for a filled small disk.
class FileCommandsTest : public SlideListWindowTest {
 protected:
  QString Text(const QString& path) { return platform::FromCp932(ReadBytes(path)); }
  // Rows of many long paths: more than a full small disk has room for.
  static QStringList ManyRows() {
    QStringList rows;
    for (int i = 0; i < 400; ++i)
      rows << QStringLiteral("/pictures/a folder with a long name/%1.png").arg(i);
    return rows;
  }
};

// New asks first. No changes nothing; Yes empties the list and resets the settings and the main
// window, yet the editor window stays open.
TEST_F(FileCommandsTest, NewAskedAndAnsweredResetsTheListInTheOpenWindow) {
  listeditor::SlideListWindow& w = OpenEditor();
  SetRows({QStringLiteral("/pics/a.png")});
  core::Settings().SoundMode = core::ShowSound::Cd;
  core::Settings().SlideIntervalSeconds = 9;

  Answer(platform::kAnswerNo);
  w.newButton.DoClick();
  EXPECT_EQ(Rows().size(), 1);
  EXPECT_EQ(core::Settings().SoundMode, core::ShowSound::Cd);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].title, QStringLiteral("新規作成"));
  EXPECT_EQ(Calls()[0].text, QStringLiteral("スライドリストとすべての設定を初期状態にしますか ?"));
  EXPECT_EQ(Calls()[0].icon, platform::kIconQuestion);

  // This state is set before the Yes so the checks below prove New clears each of these.
  w.ListFullStop = true;
  w.PreviewedPath = QStringLiteral("/pics/a.png");
  w.editTextButton.SetEnabled(true);
  w.cutoutMacroButton.SetEnabled(true);
  Answer(platform::kAnswerYes);
  w.newButton.DoClick();
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(Records().isEmpty());
  EXPECT_EQ(w.countLabel.Caption(), QStringLiteral("0"));
  EXPECT_FALSE(w.ListFullStop);
  EXPECT_TRUE(w.PreviewedPath.isEmpty());
  EXPECT_FALSE(w.editTextButton.Enabled());
  EXPECT_FALSE(w.cutoutMacroButton.Enabled());
  EXPECT_EQ(core::Settings().SoundMode, core::ShowSound::SoundList);
  // The default of 3 seconds appears as 3000 in the slide timer's interval.
  EXPECT_EQ(core::Settings().SlideIntervalSeconds, 3);
  EXPECT_EQ(core::mainWindow().soundModeMenu.CheckedIndex(), 6);
  EXPECT_EQ(core::mainWindow().Caption(), core::ProgramTitle());
  EXPECT_EQ(core::mainWindow().slideTimer.Interval(), 3000);
  // No commit from the window itself: it stays open.
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(core::Flags().SlideListEditorOpen);
  // Two messages in all, the No question and the Yes question; the reset itself adds none.
  EXPECT_EQ(Calls().size(), 2u);
}

// On a filled small disk the settings cannot be saved. The old settings file keeps its bytes and a
// save message appears, but the list is still reset and not read back from the old file.
TEST_F(FileCommandsTest, NewWhoseSettingsCannotBeWrittenKeepsTheOldFileAndTheNewList) {
  test_support::SmallDisk disk(64);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  // The program folder moves onto the small disk, so the settings file is written there.
  core::Paths().AppFolder = disk.Path(QString()) + QLatin1Char('/');
  listeditor::SlideListWindow& w = OpenEditor();
  SetRows(ManyRows());
  core::Settings().SoundMode = core::ShowSound::Cd;
  // Saved while there is still room, so the file kept afterwards holds the Cd sound mode.
  ASSERT_TRUE(core::SaveSettingsFile());
  const QByteArray before = ReadBytes(core::SettingsFilePath());
  // Filled only after that save, so New's write is the one that fails.
  disk.Fill();

  Answer(platform::kAnswerYes);
  w.newButton.DoClick();
  EXPECT_EQ(ReadBytes(core::SettingsFilePath()), before);
  // Index 0 is the New question; index 1 is the save failure, whose text begins with the settings
  // file's path.
  ASSERT_GE(Calls().size(), 2u);
  EXPECT_EQ(Calls()[1].title, QStringLiteral("ファイルの保存"));
  EXPECT_TRUE(Calls()[1].text.startsWith(core::SettingsFilePath()));
  // The old file is not read back over the new list.
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(core::Lists().SlidePaths[1].isEmpty());
  EXPECT_EQ(core::Settings().SoundMode, core::ShowSound::SoundList);
  EXPECT_EQ(core::mainWindow().soundModeMenu.CheckedIndex(), 6);
  EXPECT_EQ(core::mainWindow().Caption(), core::ProgramTitle());
}

// show.kvz is written from two rows and the list is then replaced, so a successful open must bring
// those two rows back.
TEST_F(FileCommandsTest, OpenReadsTheChosenFileOrNothingOnCancel) {
  listeditor::SlideListWindow& w = OpenEditor();
  const QString pictures = pictures_.path() + QLatin1Char('/');
  SetRows({pictures + QStringLiteral("a.png"), pictures + QStringLiteral("b.png")},
          {QStringLiteral("2024/05/0109:00               "), kBlank30});
  QString kvz = pictures + QStringLiteral("show.kvz");
  ASSERT_TRUE(core::SaveSlideshowFile(kvz));
  SetRows({QStringLiteral("/other/x.png")});
  // Cleared so the path and caption checks after the open come from the opened file alone.
  core::Paths().SlideshowFilePath.clear();

  // Cancel in the chooser: only the chooser is logged and the list stays.
  CancelChooser();
  w.openButton.DoClick();
  EXPECT_EQ(Rows(), QStringList({QStringLiteral("/other/x.png")}));
  ASSERT_EQ(Calls().size(), 1u);  // the chooser alone: no message
  EXPECT_EQ(Calls()[0].kind, DialogKind::kOpenFile);
  EXPECT_EQ(Calls()[0].title, QStringLiteral("スライドショー　ファイルを開く"));
  EXPECT_EQ(Calls()[0].filter, kFilter);
  EXPECT_EQ(Calls()[0].initialFile, QStringLiteral("*.kvz"));

  dialogs_->ClearCalls();
  // Set before the open so the checks prove a successful open resets both.
  w.ListFullStop = true;
  w.editTextButton.SetEnabled(true);
  Choose(kvz);
  w.openButton.DoClick();
  EXPECT_EQ(Rows(),
            QStringList({pictures + QStringLiteral("a.png"), pictures + QStringLiteral("b.png")}));
  EXPECT_EQ(Records()[0], QStringLiteral("2024/05/0109:00               "));
  EXPECT_EQ(w.countLabel.Caption(), QStringLiteral("2"));
  // The folder kept for the next chooser ends in a slash, as pictures does.
  EXPECT_EQ(core::Paths().OpenedFileFolder, pictures);
  EXPECT_EQ(core::Paths().SlideshowFilePath, kvz);
  EXPECT_EQ(core::mainWindow().Caption(), QStringLiteral("ｽﾗｲﾄﾞ - ") + kvz);
  EXPECT_FALSE(w.ListFullStop);
  EXPECT_FALSE(w.editTextButton.Enabled());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Calls().size(), 1u);

  // A file of another kind: said so, the list stays.
  dialogs_->ClearCalls();
  const QString text = pictures + QStringLiteral("notes.kvz");
  // A .kvz name holding plain text: the open adds a second message and leaves the two rows as they
  // were.
  WriteBytes(text, "not a slideshow\r\n");
  Choose(text);
  w.openButton.DoClick();
  EXPECT_EQ(Rows().size(), 2);
  ASSERT_EQ(Titles(), QStringList({QStringLiteral("スライドショー　ファイルを開く"),
                                   QStringLiteral("ファイルを開く")}));
  EXPECT_EQ(Calls()[1].text, text + QStringLiteral("\r\nこのファイル名は適合しません。"));
}

// An empty list is refused with a warning and no chooser. Once there is a row, the chooser
// proposes *.kvz until a file has been saved, and that file afterwards.
TEST_F(FileCommandsTest, SaveRefusesAnEmptyListAndProposesTheCurrentFile) {
  listeditor::SlideListWindow& w = OpenEditor();
  w.saveButton.DoClick();
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].text, QStringLiteral("スライドリストがないので保存できんません。"));
  EXPECT_EQ(Calls()[0].title, QStringLiteral("ファイルの保存"));
  EXPECT_EQ(Calls()[0].icon, platform::kIconExclamation);

  SetRows({QStringLiteral("/pics/a.png")}, {QStringLiteral("2024/05/0109:00               ")});
  dialogs_->ClearCalls();
  CancelChooser();
  w.saveButton.DoClick();
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].kind, DialogKind::kSaveFile);
  EXPECT_EQ(Calls()[0].title, QStringLiteral("スライドショー　ファイルの保存"));
  EXPECT_EQ(Calls()[0].filter, kFilter);
  EXPECT_EQ(Calls()[0].initialFile, QStringLiteral("*.kvz"));

  // A name without an extension gets ".kvz"; the file becomes the current one.
  const QString kvz = pictures_.filePath(QStringLiteral("show"));
  Choose(kvz);
  w.saveButton.DoClick();
  const QString saved = kvz + QStringLiteral(".kvz");
  // Each row and each record is written as its own CRLF line, the record prefixed with '-'.
  EXPECT_TRUE(Text(saved).contains(QStringLiteral("\r\n/pics/a.png\r\n")));
  EXPECT_TRUE(Text(saved).contains(QStringLiteral("\r\n-2024/05/0109:00               \r\n")));
  EXPECT_EQ(core::Paths().SlideshowFilePath, saved);
  EXPECT_EQ(core::mainWindow().Caption(), QStringLiteral("ｽﾗｲﾄﾞ - ") + saved);
  EXPECT_FALSE(core::Paths().DistributionSave);
  EXPECT_TRUE(w.isVisible());

  dialogs_->ClearCalls();
  CancelChooser();
  w.saveButton.DoClick();
  // After the save, the chooser proposes the saved file instead of *.kvz.
  EXPECT_EQ(Calls()[0].initialFile, saved);
}

// On a filled small disk, both save and distribution save keep the old file and warn. The current
// file path stays empty, and the linked-folder settings stay as they were.
TEST_F(FileCommandsTest, SaveThatFailsKeepsTheOldFileAndSaysSo) {
  test_support::SmallDisk disk(64);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const QString kvz = disk.Path(QStringLiteral("show.kvz"));
  WriteBytes(kvz, "old\r\n");
  disk.Fill();
  listeditor::SlideListWindow& w = OpenEditor();
  SetRows(ManyRows());
  const struct {
    platform::CommandButton* button;
    bool distribution;
  } commands[] = {{&w.saveButton, false}, {&w.distributionSaveButton, true}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.button->Caption().toStdString());
    dialogs_->ClearCalls();
    core::Paths().LinkedFilesInFolder = true;
    core::Paths().LinkedFilesFolder = QStringLiteral("/linked");
    // Distribution save asks first, so its Yes is queued ahead of the chosen file.
    if (c.distribution) Answer(platform::kAnswerYes);
    Choose(kvz);
    c.button->DoClick();
    EXPECT_EQ(ReadBytes(kvz), QByteArray("old\r\n"));
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().back().title, QStringLiteral("ファイルの保存"));
    EXPECT_EQ(Calls().back().text, kvz + QStringLiteral("\r\nこのファイル名は適合しません。"));
    EXPECT_EQ(Calls().back().icon, platform::kIconExclamation);
    // A failed save does not become the current file.
    EXPECT_TRUE(core::Paths().SlideshowFilePath.isEmpty());
    EXPECT_TRUE(core::Paths().LinkedFilesInFolder);
    EXPECT_EQ(core::Paths().LinkedFilesFolder, QStringLiteral("/linked"));
    EXPECT_EQ(Rows().size(), 400);
  }
}

// Distribution save asks a five-line question first. No stops before the chooser, and Cancel in
// the chooser writes nothing. A chosen file gets bare file names, without their folders or the
// linked folder.
TEST_F(FileCommandsTest, DistributionSaveAsksThenStoresBareNamesAndKeepsTheLinkedFolder) {
  listeditor::SlideListWindow& w = OpenEditor();
  SetRows({QStringLiteral("/pics/a.png"), QStringLiteral("/pics/b.png")});
  core::Paths().LinkedFilesInFolder = true;
  core::Paths().LinkedFilesFolder = QStringLiteral("/linked");
  const QString kvz = pictures_.filePath(QStringLiteral("dist.kvz"));

  Answer(platform::kAnswerNo);
  w.distributionSaveButton.DoClick();
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].title, QStringLiteral("配布用ＫＶＺファイルの保存"));
  // Five parts when split at CRLF, so the text has four line breaks.
  EXPECT_EQ(Calls()[0].text.split(QStringLiteral("\r\n")).size(), 5);
  EXPECT_EQ(Calls()[0].icon, platform::kIconQuestion);
  EXPECT_EQ(Calls()[0].buttons, platform::kButtonsYesNo);

  dialogs_->ClearCalls();
  Answer(platform::kAnswerYes);
  CancelChooser();
  w.distributionSaveButton.DoClick();
  // Two calls, the question and the cancelled chooser, and no file written.
  EXPECT_EQ(Calls().size(), 2u);
  EXPECT_FALSE(QFile::exists(kvz));

  dialogs_->ClearCalls();
  Answer(platform::kAnswerYes);
  Choose(kvz);
  w.distributionSaveButton.DoClick();
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[1].title, QStringLiteral("スライドショー　配布用ＫＶＺファイルの保存"));
  const QString text = Text(kvz);
  EXPECT_TRUE(text.contains(QStringLiteral("\r\na.png\r\nb.png\r\n")));
  EXPECT_FALSE(text.contains(QStringLiteral("/pics/")));
  EXPECT_FALSE(text.contains(QStringLiteral("/linked")));
  EXPECT_TRUE(core::Paths().DistributionSave);
  // The user's linked-files folder outlives the distribution copy.
  EXPECT_TRUE(core::Paths().LinkedFilesInFolder);
  EXPECT_EQ(core::Paths().LinkedFilesFolder, QStringLiteral("/linked"));
}

// While a search runs, each of the six guarded buttons only clears SearchRunning. No message
// appears, nothing is committed, the rows stay, and the window stays open.
TEST_F(FileCommandsTest, DuringASearchTheGuardedButtonsOnlyEndIt) {
  listeditor::SlideListWindow& w = OpenEditor();
  SetRows({QStringLiteral("/pics/a.png")});
  for (platform::CommandButton* b : {&w.okButton, &w.cancelButton, &w.openButton, &w.saveButton,
                                     &w.distributionSaveButton, &w.newButton}) {
    SCOPED_TRACE(b->Caption().toStdString());
    // Set again for each button, since every click clears it.
    w.SearchRunning = true;
    b->DoClick();
    EXPECT_FALSE(w.SearchRunning);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Rows().size(), 1);
    // SlideEndIndex stays 0, so even OK commits nothing while the flag is set.
    EXPECT_EQ(core::Lists().SlideEndIndex, 0);
  }
}

}  // namespace
}  // namespace slide_list_window_test
