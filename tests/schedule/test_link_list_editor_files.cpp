// The link-list editor's "開く", "保存" and "配布保存": dialogs, questions, the names saved
// under, cancel, refused and failed files.
#include <QDir>

#include "core/linklist_file.h"
#include "link_list_editor_fixture.h"
#include "tests/support/list_files.h"

namespace {

using link_list_editor_test::LinkEditorTest;
using platform::DialogKind;
using test_support::ReadBytes;
using test_support::ReadLines;
using test_support::WriteLines;

// Pairs of description and pattern separated by bars; both the open and the save chooser are
// expected to get this same filter.
const QString kFilter = QStringLiteral("ＫＶＺリンクFiles (*.usl)|*.usl|すべてのﾌｧｲﾙ(*.*)|*.*");

TEST_F(LinkEditorTest, SaveWritesTheListAndMakesItTheCurrentFile) {
  const QStringList shows = {"/旅行/春.kvz", "/旅行/夏.kvz", "/作品/展示.kvz"};
  Editor().linkList.SetItems(shows);
  // Set beforehand so the check below shows that a plain save clears it.
  core::Paths().DistributionSave = true;
  // The chooser returns a name with no ending, so the editor adds ".usl" and the file is b.usl.
  dialogs_.AnswerText(PathOf("b"));
  Editor().saveButton.DoClick();
  const auto chooser = dialogs_.CallsOf(DialogKind::kSaveFile);
  ASSERT_EQ(chooser.size(), 1u);
  EXPECT_EQ(chooser[0].title, "ＫＶＺリンク　ファイルの保存");
  EXPECT_EQ(chooser[0].filter, kFilter);
  // With no current file, the chooser proposes only the pattern.
  EXPECT_EQ(chooser[0].initialFile, "*.usl");
  // The file holds a fixed first line, then its own full path, then the count padded as " 3 ",
  // then the entries as they stand in the list.
  EXPECT_EQ(ReadLines(PathOf("b.usl")), QStringList({"1pic3167", PathOf("b.usl"), " 3 "}) + shows);
  EXPECT_FALSE(core::Paths().DistributionSave);
  EXPECT_EQ(core::Paths().LinkListFilePath, PathOf("b.usl"));
  EXPECT_EQ(Editor().Caption(), "ＫＶＺリンク - " + PathOf("b.usl"));

  // The next save proposes the current file; a name with its own ending keeps it.
  dialogs_.AnswerText(PathOf("b.txt"));
  Editor().saveButton.DoClick();
  // The second save proposes the current file's full path instead of the pattern.
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kSaveFile)[1].initialFile, PathOf("b.usl"));
  EXPECT_TRUE(QFile::exists(PathOf("b.txt")));
  EXPECT_EQ(core::Paths().LinkListFilePath, PathOf("b.txt"));
}

TEST_F(LinkEditorTest, SavesRefuseAnEmptyListAndCancelChangesNothing) {
  using Save = void (schedule::LinkListEditor::*)();
  // Both save handlers are called through member pointers so that the same empty-list rule is
  // checked for each.
  for (Save save : {&schedule::LinkListEditor::onSaveClicked,
                    &schedule::LinkListEditor::onDistributionSaveClicked}) {
    dialogs_.ClearCalls();
    (Editor().*save)();
    // With an empty list, each handler shows exactly this one message and opens no file chooser.
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_EQ(dialogs_.Calls()[0].text, "ＫＶＺリンクリストがないので保存できんません。");
    EXPECT_EQ(dialogs_.Calls()[0].title, "ファイルの保存");
    EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconExclamation);
  }

  Editor().linkList.SetItems({"/a.kvz"});
  core::Paths().DistributionSave = true;
  dialogs_.ClearCalls();
  // Three queued answers for three calls: cancel the plain save's chooser, answer No to the
  // distribution question, then Yes followed by a cancelled chooser.
  dialogs_.AnswerCancel();
  Editor().onSaveClicked();
  dialogs_.Answer(platform::kAnswerNo);  // no distribution copy: no dialog either
  Editor().onDistributionSaveClicked();
  dialogs_.Answer(platform::kAnswerYes);
  dialogs_.AnswerCancel();
  Editor().onDistributionSaveClicked();
  // Only two choosers opened, because the No answer stopped the distribution save before its
  // chooser.
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kSaveFile).size(), 2u);
  EXPECT_TRUE(core::Paths().DistributionSave);
  EXPECT_TRUE(core::Paths().LinkListFilePath.isEmpty());
  // Nothing was written, and neither the flag nor the current file changed.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(LinkEditorTest, DistributionCopyOpensBesideItsShows) {
  Editor().linkList.SetItems({"/shows/x.kvz", "/shows/y.kvz"});
  dialogs_.Answer(platform::kAnswerYes);
  dialogs_.AnswerText(PathOf("dist.usl"));
  Editor().onDistributionSaveClicked();
  const auto question = dialogs_.CallsOf(DialogKind::kMsgBox);
  ASSERT_EQ(question.size(), 1u);
  EXPECT_EQ(question[0].title, "配布用ＵＳＬファイルの保存");
  EXPECT_TRUE(question[0].text.startsWith("配布用ＵＳＬファイルを作成しますか？\r\n"));
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kSaveFile)[0].title,
            "ＫＶＺリンク　配布用ＵＳＬファイルの保存");
  // A distribution copy holds bare names: its own file name on the second line and each show's
  // file name without its folder.
  EXPECT_EQ(ReadLines(PathOf("dist.usl")),
            QStringList({"1pic3167", "dist.usl", " 2 ", "x.kvz", "y.kvz"}));
  EXPECT_EQ(Entries(), QStringList({"/shows/x.kvz", "/shows/y.kvz"}));
  // Unlike a plain save, the distribution save leaves the flag set and the editor's list
  // unchanged.
  EXPECT_TRUE(core::Paths().DistributionSave);

  // Opened from its folder, the bare names stand in that folder; the old list goes.
  Editor().linkList.SetItems({"/other.kvz", "/more.kvz", "/most.kvz"});
  dialogs_.AnswerText(PathOf("dist.usl"));
  Editor().openButton.DoClick();
  const auto chooser = dialogs_.CallsOf(DialogKind::kOpenFile);
  ASSERT_EQ(chooser.size(), 1u);
  EXPECT_EQ(chooser[0].title, "ＫＶＺリンク　ファイルを開く");
  EXPECT_EQ(chooser[0].filter, kFilter);
  EXPECT_EQ(chooser[0].initialFile, "*.usl");
  // Bare names read from the file get the opened file's folder put in front; the three entries set
  // before are replaced.
  EXPECT_EQ(Entries(), QStringList({PathOf("x.kvz"), PathOf("y.kvz")}));
  EXPECT_EQ(Editor().countLabel.Caption(), "2");
  EXPECT_EQ(core::Paths().OpenedFileFolder, Folder());
  EXPECT_EQ(Editor().Caption(), "ＫＶＺリンク - " + PathOf("dist.usl"));
}

TEST_F(LinkEditorTest, OpenCancelledOrRefusedKeepsTheList) {
  Editor().linkList.SetItems({"/a.kvz"});
  core::Paths().OpenedFileFolder = "/before/";
  dialogs_.AnswerCancel();
  Editor().onOpenClicked();
  // A cancelled open leaves the remembered folder as it was.
  EXPECT_EQ(core::Paths().OpenedFileFolder, "/before/");

  // The first line differs from the fixed first line that saves write.
  WriteLines(PathOf("bad.usl"), {"not a link list", "x", " 1 ", "/z.kvz"});
  dialogs_.ClearCalls();
  dialogs_.AnswerText(PathOf("bad.usl"));
  Editor().onOpenClicked();
  const auto warning = dialogs_.CallsOf(DialogKind::kMsgBox);
  ASSERT_EQ(warning.size(), 1u);
  // The message gives the path, a CRLF, then the refusal text.
  EXPECT_EQ(warning[0].text, PathOf("bad.usl") + "\r\nこのファイル名は適合しません。");
  EXPECT_EQ(warning[0].title, "ファイルを開く");
  EXPECT_EQ(Entries(), QStringList({"/a.kvz"}));
  // The refused file leaves both the list and its count untouched.
  EXPECT_EQ(Editor().countLabel.Caption(), "1");
}

TEST_F(LinkEditorTest, AFailedSaveKeepsTheOldFile) {
  Editor().linkList.SetItems({"/a.kvz"});
  dialogs_.AnswerText(PathOf("keep.usl"));
  Editor().onSaveClicked();
  // The bytes of the first good save, to compare after the failed one.
  const QByteArray old = ReadBytes(PathOf("keep.usl"));
  // A name the file's code page cannot hold makes the write fail.
  Editor().linkList.SetItems({QString::fromUtf8("/\xF0\x9F\x8C\xB8.kvz")});
  dialogs_.ClearCalls();
  dialogs_.AnswerText(PathOf("keep.usl"));
  Editor().onSaveClicked();
  const auto warning = dialogs_.CallsOf(DialogKind::kMsgBox);
  ASSERT_EQ(warning.size(), 1u);
  EXPECT_EQ(warning[0].title, "ファイルの保存");
  // The file on disk still has its earlier bytes after the failed write.
  EXPECT_EQ(ReadBytes(PathOf("keep.usl")), old);
}

// The dialog asked about the typed name; the file gets ".usl" added, so an existing file
// of that name is asked about before it is replaced.
TEST_F(LinkEditorTest, TheFinalNameIsAskedAboutBeforeItIsReplaced) {
  WriteLines(PathOf("b.usl"), {"1pic3167", "old", " 0 "});
  const QByteArray old = ReadBytes(PathOf("b.usl"));
  Editor().linkList.SetItems({"/a.kvz"});
  dialogs_.AnswerText(PathOf("b"));
  // Queued in call order: the chooser's name first, then No to the replace question for b.usl.
  dialogs_.Answer(platform::kAnswerNo);
  Editor().onSaveClicked();
  const auto question = dialogs_.CallsOf(DialogKind::kMsgBox);
  ASSERT_EQ(question.size(), 1u);
  EXPECT_TRUE(question[0].text.startsWith(PathOf("b.usl")));
  EXPECT_EQ(question[0].buttons, platform::kButtonsYesNo);
  EXPECT_EQ(ReadBytes(PathOf("b.usl")), old);
  // Declining the replacement also leaves the editor without a current file.
  EXPECT_TRUE(core::Paths().LinkListFilePath.isEmpty());

  dialogs_.AnswerText(PathOf("b"));
  dialogs_.Answer(platform::kAnswerYes);
  Editor().onSaveClicked();
  // Answering Yes replaces the file with the new list.
  EXPECT_EQ(ReadLines(PathOf("b.usl")).last(), "/a.kvz");
  // A name that gets no ending added is the dialog's own business.
  dialogs_.ClearCalls();
  dialogs_.AnswerText(PathOf("b.usl"));
  Editor().onSaveClicked();
  // A typed name that already ends in ".usl" gets no question from the editor itself.
  EXPECT_TRUE(dialogs_.CallsOf(DialogKind::kMsgBox).empty());
}

}  // namespace
