// The built-in text editor: code page 932 text with CR LF in and out, the question on
// closing with changes, atomic saves and closing by task id.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/program_error.h"
#include "platform/texteditor.h"
#include "tests/support/files.h"

namespace {

using platform::DialogKind;
using platform::ScriptedDialogs;
using test_support::ReadBytes;
using test_support::WriteBytes;

// Fixture: each test starts with a code page 932 file with CR LF line ends in a scratch folder. It
// opens editors through Open so TearDown can close them, and answers every dialog through the
// scripted dialogs object.
class TextEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.filePath(QStringLiteral("マクロ.txt"));
    WriteBytes(path_, platform::ToCp932(QStringLiteral("FontSize=24\r\n[テキスト]\r\n")));
  }
  void TearDown() override {
    // Close whatever a test left open without asking.
    for (int id : opened_) {
      if (auto* e = platform::FindTextEditor(id)) {
        // A No is scripted before closing so that, should closing ask about changes, it discards
        // them: the file is not written and the window does not stay open.
        e->SetText(e->Text());
        dialogs_.Answer(platform::kAnswerNo);
        platform::CloseTextEditor(id);
      }
    }
    // Closed windows are destroyed and pending events run here, while the scratch folder still
    // exists and before the next test starts.
    platform::DestroyPendingNow();
    platform::ProcessPendingEvents();
  }
  // Every id is recorded, even a repeated one. TearDown skips ids whose editor FindTextEditor no
  // longer finds, so duplicates and already closed editors are harmless.
  int Open(const QString& path) {
    const int id = platform::OpenTextEditor(path);
    opened_.push_back(id);
    return id;
  }

  QTemporaryDir dir_;
  QString path_;
  ScriptedDialogs dialogs_;
  std::vector<int> opened_;
};

TEST_F(TextEditorTest, ShowsCp932TextAndSavesItBackWithCrLf) {
  const int id = Open(path_);
  ASSERT_NE(id, 0);
  platform::TextEditorWindow* editor = platform::FindTextEditor(id);
  ASSERT_NE(editor, nullptr);
  // The editor shows LF line ends; the CR LF pairs of the file come back only on save, as the
  // bytes checked below show.
  EXPECT_EQ(editor->Text(), QStringLiteral("FontSize=24\n[テキスト]\n"));
  EXPECT_FALSE(editor->IsModified());
  EXPECT_TRUE(editor->windowTitle().contains(QStringLiteral("マクロ.txt")));

  editor->SetText(QStringLiteral("FontSize=30\n[テキスト]\nこんにちは\n"));
  EXPECT_TRUE(editor->IsModified());
  ASSERT_TRUE(editor->Save());
  EXPECT_FALSE(editor->IsModified());
  EXPECT_EQ(ReadBytes(path_),
            platform::ToCp932(QStringLiteral("FontSize=30\r\n[テキスト]\r\nこんにちは\r\n")));
  // A plain save asks nothing, so no dialog was shown.
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(TextEditorTest, ClosingWithChangesAsksAndActsOnTheAnswer) {
  struct Case {
    int answer;
    bool saved;
    bool staysOpen;
  };
  // Yes saves and closes, No closes without saving, and Cancel neither saves nor closes.
  const Case cases[] = {
      {platform::kAnswerYes, true, false},
      {platform::kAnswerNo, false, false},
      {platform::kAnswerCancel, false, true},
  };
  const QByteArray before = ReadBytes(path_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each round restores the original bytes, since the Yes round overwrites the file.
    WriteBytes(path_, before);
    const int id = Open(path_);
    platform::FindTextEditor(id)->SetText(QStringLiteral("変更\n"));
    dialogs_.ClearCalls();
    dialogs_.Answer(c.answer);
    platform::CloseTextEditor(id);
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_EQ(dialogs_.Calls()[0].buttons, platform::kButtonsYesNoCancel);
    EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconQuestion);
    EXPECT_TRUE(dialogs_.Calls()[0].text.startsWith(path_));
    EXPECT_EQ(ReadBytes(path_), c.saved ? platform::ToCp932(QStringLiteral("変更\r\n")) : before);
    EXPECT_EQ(platform::FindTextEditor(id) != nullptr, c.staysOpen);
    // The cancelled editor is closed with No. Otherwise the next round's Open of the same file
    // would return this editor, still holding the changed text.
    if (c.staysOpen) {
      dialogs_.Answer(platform::kAnswerNo);
      platform::CloseTextEditor(id);
    }
    platform::DestroyPendingNow();
  }
}

TEST_F(TextEditorTest, UnchangedTextClosesWithoutAQuestion) {
  const int id = Open(path_);
  platform::CloseTextEditor(id);
  EXPECT_EQ(platform::FindTextEditor(id), nullptr);
  EXPECT_TRUE(dialogs_.Calls().empty());
  // Closing it again is an error, as activating a finished task is.
  EXPECT_THROW(platform::CloseTextEditor(id), platform::ProgramError);
}

TEST_F(TextEditorTest, TextTheCodePageCannotHoldIsNotSavedAndTheFileStays) {
  const QByteArray before = ReadBytes(path_);
  const int id = Open(path_);
  platform::TextEditorWindow* editor = platform::FindTextEditor(id);
  // U+1F600 has no code page 932 form. The save fails, the text stays modified, the file keeps its
  // old bytes, and one message box with an exclamation icon is shown.
  editor->SetText(QStringLiteral("emoji \U0001F600\n"));
  EXPECT_FALSE(editor->Save());
  EXPECT_TRUE(editor->IsModified());
  EXPECT_EQ(ReadBytes(path_), before);
  ASSERT_EQ(dialogs_.CallsOf(DialogKind::kMsgBox).size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconExclamation);
}

TEST_F(TextEditorTest, SaveIntoAFolderThatIsGoneFailsAndReports) {
  QTemporaryDir gone;
  const QString path = gone.filePath(QStringLiteral("a.txt"));
  WriteBytes(path, "x\r\n");
  const int id = Open(path);
  // The folder goes after the file is opened, so only the save meets the missing folder.
  ASSERT_TRUE(gone.remove());
  platform::TextEditorWindow* editor = platform::FindTextEditor(id);
  editor->SetText(QStringLiteral("y\n"));
  EXPECT_FALSE(editor->Save());
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kMsgBox).size(), 1u);
}

TEST_F(TextEditorTest, OpeningTheSameFileAgainRaisesTheOpenEditor) {
  const int first = Open(path_);
  const int second = Open(path_);
  EXPECT_EQ(first, second);
  const QString other = dir_.filePath(QStringLiteral("other.txt"));
  WriteBytes(other, "a\r\n");
  EXPECT_NE(Open(other), first);
}

// A missing file makes OpenTextEditor throw rather than return an id. FAIL runs only if nothing
// was thrown.
TEST_F(TextEditorTest, MissingFileIsErrorFiftyThree) {
  try {
    platform::OpenTextEditor(dir_.filePath(QStringLiteral("none.txt")));
    FAIL() << "no error";
  } catch (const platform::ProgramError& e) {
    EXPECT_EQ(e.Number(), platform::kErrFileNotFound);
  }
}

}  // namespace
