// An error a handler lets through stops at the control that raised the event: it is
// reported once, naming the window, the control and the event, and the next event still
// reaches its handler.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QStringList>
#include <functional>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "tests/support/input.h"

using namespace platform;
using test_support::ClickAt;

namespace {

// Fixture for reported errors. SetUp installs a rule that adds each reported text to reported_,
// and TearDown puts back whatever rule SetUp replaced, so later tests keep their own reporting.
class EscapedErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetEscapedErrorRule([this](const QString& what) { reported_ << what; });
  }
  void TearDown() override { SetEscapedErrorRule(std::move(previous_)); }

  // A handler that fails on its first run only, as a handler meeting a bad file would.
  std::function<void()> FailingOnce() {
    // runs_ is shared by every handler FailingOnce makes in one test. The menu test sets it back
    // to 0 before connecting a second handler; otherwise that handler's first run would not be run
    // 1 and would never throw.
    return [this] {
      // Each expected report ends with this number and text, as "error 53 File not found".
      if (++runs_ == 1) throw ProgramError(53, QStringLiteral("File not found"));
    };
  }

  int runs_ = 0;
  QStringList reported_;

 private:
  std::function<void(const QString&)> previous_;
};

// Two entries, so a click on row 1 can show that the chosen index stands although the Click
// handler threw.
class ListWindow : public Form {
 public:
  ListWindow() {
    SetClientSize(4000, 3000);
    fileList.Move(120, 120, 3000, 2000);
    fileList.AddItem(QStringLiteral("桜.jpg"));
    fileList.AddItem(QStringLiteral("海.jpg"));
  }
  ListBox fileList{this};
};

// The failing reaction runs from the form's own onClick override, not from a connected signal, so
// its report names only "Form onClick" and no control.
class ClickWindow : public Form {
 public:
  explicit ClickWindow(std::function<void()> reaction) : onClick_(std::move(reaction)) {
    SetClientSize(3000, 2000);
  }
  void onClick() override { onClick_(); }

 private:
  std::function<void()> onClick_;
};

class MenuWindow : public Form {
 public:
  MenuItem fileMenu{this, QStringLiteral("ファイル(&F)")};
  MenuItem openAction{&fileMenu, QStringLiteral("開く(&O)")};
  MenuItem sizeItem{&fileMenu, QStringLiteral("サイズ(&S)")};
  // largeAction sits one level below sizeItem, inside a drop-down that the test never opens.
  MenuItem largeAction{&sizeItem, QStringLiteral("大(&L)")};
};

TEST_F(EscapedErrorTest, AFailedClickOfAButtonIsReportedOnceAndTheNextClickRuns) {
  Form window;
  window.SetClientSize(3000, 2000);
  CommandButton button(&window, QStringLiteral("START"));
  button.Move(120, 120, 1200, 495);
  QObject::connect(&button, &CommandButton::Click, FailingOnce());
  window.show();

  ClickAt(&button);
  ASSERT_EQ(reported_.size(), 1);
  EXPECT_EQ(reported_[0],
            QStringLiteral("Form / CommandButton \"START\" Click: error 53 File not found"));

  ClickAt(&button);
  EXPECT_EQ(runs_, 2) << "the button still reaches its handler";
  EXPECT_EQ(reported_.size(), 1);
}

TEST_F(EscapedErrorTest, AFailedTimerTickIsReportedOnceAndTheTimerTicksOn) {
  Form window;
  // The report later reads "Timer 1 ms", matching the 1 passed here.
  Timer timer(&window, 1, true);
  QEventLoop loop;
  const auto failing = FailingOnce();
  // The loop quits only on the second run, so loop.exec comes back only if the timer ticked again
  // after the first tick threw.
  QObject::connect(&timer, &Timer::Tick, [&] {
    failing();
    if (runs_ == 2) loop.quit();
  });
  loop.exec();

  EXPECT_EQ(runs_, 2);
  ASSERT_EQ(reported_.size(), 1);
  EXPECT_EQ(reported_[0], QStringLiteral("Form / Timer 1 ms Tick: error 53 File not found"));
  EXPECT_TRUE(timer.IsRunning());
}

TEST_F(EscapedErrorTest, AFailedMenuChoiceIsReportedOnceAndTheNextChoiceRuns) {
  MenuWindow window;
  QObject::connect(&window.openAction, &MenuItem::Click, FailingOnce());

  window.openAction.Action()->trigger();
  ASSERT_EQ(reported_.size(), 1);
  // The ampersand of the caption is dropped in the report: "開く(&O)" is named "開く(O)".
  EXPECT_EQ(reported_[0],
            QStringLiteral("Form / MenuItem \"開く(O)\" Click: error 53 File not found"));

  window.openAction.Action()->trigger();
  EXPECT_EQ(runs_, 2);
  EXPECT_EQ(reported_.size(), 1);

  // An entry of a list whose drop-down never opened still names its window.
  runs_ = 0;
  QObject::connect(&window.largeAction, &MenuItem::Click, FailingOnce());
  window.largeAction.Action()->trigger();
  ASSERT_EQ(reported_.size(), 2);
  EXPECT_EQ(reported_[1],
            QStringLiteral("Form / MenuItem \"大(L)\" Click: error 53 File not found"));
}

TEST_F(EscapedErrorTest, AFailedClickInAListIsReportedOnceAndTheNextClickRuns) {
  ListWindow window;
  QObject::connect(&window.fileList, &ListBox::Click, FailingOnce());
  window.show();
  QWidget* rows = window.fileList.viewport();
  // The centre of row 1, the second entry, measured after show so the rows have been laid out.
  const QPointF second = window.fileList.visualRect(window.fileList.model()->index(1, 0)).center();

  ClickAt(rows, second);
  ASSERT_EQ(reported_.size(), 1);
  EXPECT_EQ(reported_[0], QStringLiteral("Form / ListBox Click: error 53 File not found"));
  EXPECT_EQ(window.fileList.ListIndex(), 1) << "the choice itself stands";

  ClickAt(rows, second);
  EXPECT_EQ(runs_, 2);
  EXPECT_EQ(reported_.size(), 1);
}

TEST_F(EscapedErrorTest, AFailedClickOnAWindowIsReportedOnceAndTheNextClickRuns) {
  ClickWindow window(FailingOnce());
  window.Load();
  window.show();

  // Both clicks land on the client area, the part of the form that raises onClick.
  ClickAt(window.Client());
  ASSERT_EQ(reported_.size(), 1);
  EXPECT_EQ(reported_[0], QStringLiteral("Form onClick: error 53 File not found"));

  ClickAt(window.Client());
  EXPECT_EQ(runs_, 2);
  EXPECT_EQ(reported_.size(), 1);
}

TEST_F(EscapedErrorTest, AnErrorOfAnotherKindIsReportedWithItsText) {
  Form window;
  CheckBox box(&window, QStringLiteral("音"));
  // A std::runtime_error carries no error number, so its report ends with its message text alone.
  QObject::connect(&box, &CheckBox::Click, [] { throw std::runtime_error("disk full"); });

  // Setting the value from code raises Click here, and the checked value stays although the
  // handler threw.
  box.SetValue(kChecked);
  ASSERT_EQ(reported_.size(), 1);
  EXPECT_EQ(reported_[0], QStringLiteral("Form / CheckBox \"音\" Click: disk full"));
  EXPECT_EQ(box.Value(), kChecked);
}

}  // namespace
