// The program's end at a log-off, as the boxes see it: nobody answers. A box, input box or
// file chooser asked for meanwhile is not shown and takes the answer that changes nothing; a
// real one open when the end begins closes with that answer; a modal window does not open,
// and one open closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <optional>

#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/form.h"

using namespace platform;

namespace {

// The program ends for the case's lifetime.
struct Ending {
  Ending() { BeginProgramEnd(); }
  ~Ending() { ForgetProgramEnd(); }
};

struct EndingAnswerCase {
  int buttons;
  int answer;
};

class BoxWhileEnding : public ::testing::TestWithParam<EndingAnswerCase> {};

TEST_P(BoxWhileEnding, IsNotShownAndTakesTheAnswerThatChangesNothing) {
  ScriptedDialogs dialogs;
  Ending ending;
  EXPECT_EQ(MsgBox(QStringLiteral("消去しますか ?"), GetParam().buttons | kDefaultButton1),
            GetParam().answer);
  EXPECT_TRUE(dialogs.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, BoxWhileEnding,
                         ::testing::Values(EndingAnswerCase{kButtonsOkOnly, kAnswerOk},
                                           EndingAnswerCase{kButtonsOkCancel, kAnswerCancel},
                                           EndingAnswerCase{kButtonsAbortRetryIgnore, kAnswerAbort},
                                           EndingAnswerCase{kButtonsYesNoCancel, kAnswerCancel},
                                           EndingAnswerCase{kButtonsYesNo, kAnswerNo},
                                           EndingAnswerCase{kButtonsRetryCancel, kAnswerCancel}));

TEST(ProgramEnd, InputBoxesAndChoosersAreNotShownAndGiveNothing) {
  ScriptedDialogs dialogs;
  for (int i = 0; i < 4; ++i) dialogs.AnswerText(QStringLiteral("/tmp/a.kvz"));
  Ending ending;
  EXPECT_EQ(InputBox(QStringLiteral("間隔"), {}, QStringLiteral("3")), QString());
  EXPECT_EQ(OpenFileDialog(QStringLiteral("開く"), QStringLiteral("KVZ|*.kvz")), std::nullopt);
  EXPECT_EQ(SaveFileDialog(QStringLiteral("保存"), QStringLiteral("KVZ|*.kvz")), std::nullopt);
  EXPECT_EQ(FolderDialog(QStringLiteral("フォルダ")), std::nullopt);
  EXPECT_TRUE(dialogs.Calls().empty());
}

// Real dialogs: once one is open, the program's end begins.
class EndWhenOpen {
 public:
  EndWhenOpen() {
    ShowRealDialogsOffscreen(true);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog || !dialog->isVisible()) return;
      poll_.stop();
      BeginProgramEnd();
    });
    poll_.start(10);
  }
  ~EndWhenOpen() {
    ShowRealDialogsOffscreen(false);
    ForgetProgramEnd();
  }

 private:
  QTimer poll_;
};

TEST(ProgramEnd, AnOpenBoxClosesWithTheAnswerThatChangesNothing) {
  {
    EndWhenOpen end;
    EXPECT_EQ(MsgBox(QStringLiteral("消去しますか ?"), kButtonsYesNo | kDefaultButton1), kAnswerNo);
  }
  {
    EndWhenOpen end;
    EXPECT_EQ(InputBox(QStringLiteral("間隔"), {}, QStringLiteral("3")), QString());
  }
  {
    EndWhenOpen end;
    EXPECT_EQ(OpenFileDialog(QStringLiteral("開く"), QStringLiteral("KVZ|*.kvz")), std::nullopt);
  }
}

TEST(ProgramEnd, AModalWindowDoesNotOpenAndAnOpenOneCloses) {
  {
    Ending ending;
    Form form;
    form.ShowModal();
    EXPECT_FALSE(form.isVisible());
  }
  Form form;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!form.isVisible()) return;
    poll.stop();
    BeginProgramEnd();
  });
  poll.start(10);
  form.ShowModal();  // returns once the end has closed it
  EXPECT_FALSE(form.isVisible());
  ForgetProgramEnd();
}

}  // namespace
