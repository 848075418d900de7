// Waits and flow: timed waits on the seconds clock (and over midnight), the line delay,
// loops by byte position, skips, the show's end, the lock and the cursor.
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

#include "core/main_window.h"
#include "engine/control_box.h"
#include "macro/show_commands.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "tests/macro/macro_fixture.h"
#include "tests/support/case_name.h"

namespace macro_test {
namespace {

// Row of the keyword table that CountDecorationLines gives to Handle. The keyword table test in
// the run file checks that each row equals its place in the table.
constexpr int kDecorationRow = 69;

// A test clock that moves on by `stepMs` whenever events run, so that a wait ends after a
// known number of its passes. After `limit` steps it stops the show: a wait that never
// ends shows up as a failure, not a hang.
class SteppingClock {
 public:
  // The test time is set to start first. Then a zero-interval timer is armed, and it fires on
  // every pass of the event loop while the run processes events. Each firing counts a step. Past
  // the limit it sets ShowStopped and stops moving the clock. Otherwise, unless frozenWhen holds,
  // it moves the clock by stepMs and hands the step number to onStep. Example: with 500 ms steps,
  // a 3 s wait needs six steps.
  SteppingClock(const QDateTime& start, int stepMs, int limit = 2000)
      : start_(start), stepMs_(stepMs), limit_(limit) {
    platform::SetTestNow(start);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // Steps are counted even while the clock is frozen, so a frozen clock still reaches the
      // limit. With the default 2000 steps of 100 ms, the clock moves at most 200 s.
      if (++steps_ > limit_) {
        // Stopping the show is what brings a wait that never ends back to the test. After this the
        // clock no longer moves.
        core::Flags().ShowStopped = true;
        return;
      }
      // This check comes before the advance. Once the condition holds, Moved() stays put, so the
      // bounds a test checks measure the wait alone and not the rest of the run.
      if (frozenWhen && frozenWhen()) return;
      platform::AdvanceTestClock(stepMs_);
      // This is called after the advance. At step 5 with 100 ms steps, the clock has moved 500 ms.
      if (onStep) onStep(steps_);
    });
    // An interval of 0 ties the steps to event passes rather than to real time, so the results do
    // not depend on how fast the machine runs.
    timer_.start(0);
  }
  // Clears the test time set in the constructor, so later tests do not start on it.
  ~SteppingClock() { platform::ClearTestNow(); }

  // Milliseconds the clock has moved on.
  qint64 Moved() const { return start_.msecsTo(platform::Now()); }
  int Steps() const { return steps_; }
  // Tests use this to change flags partway through a wait, for example at step 5.
  std::function<void(int)> onStep;
  // The clock stands still while this holds (the wait being timed is over).
  std::function<bool()> frozenWhen;

 private:
  // The reference point for Moved(). It is the same time the constructor hands to SetTestNow.
  QDateTime start_;
  int stepMs_;
  int limit_;
  int steps_ = 0;
  QTimer timer_;
};

// A start far from midnight. The longest possible run, 2000 steps of 500 ms, stays within the day;
// FlowPastMidnight covers the crossing.
const QDateTime kNoon(QDate(2024, 5, 1), QTime(12, 0, 0));

class FlowTest : public MacroTest {
 protected:
  // Counts the "KAGE" lines carried out.
  void CountDecorationLines() {
    // Each line of that row adds one to the counter. Like the other handlers here, it ends with
    // ConsumeLine.
    Handle(kDecorationRow, [this] {
      ++decorationLines_;
      macro::ConsumeLine();
    });
  }
  int decorationLines_ = 0;
};

// Each case of a table below is named after its macro line.
const auto kByLine = [](const auto& info) { return test_support::CaseName(info.param.line); };
// The same naming, for tables whose parameter is the line itself.
const auto kByText = [](const auto& info) { return test_support::CaseName(info.param); };

struct WaitCase {
  const char* line;
  qint64 waitsMs;  // how far the clock must move during the wait (0: no wait)
};

class FlowSleep : public FlowTest, public ::testing::WithParamInterface<WaitCase> {};

// An accepted wait must move the clock at least its own length, and at most three 500 ms steps
// more. Out-of-range, negative or missing values must give no wait. In every case the following
// KAGE=2 still runs, and the run is not ended early.
TEST_P(FlowSleep, WaitsItsSecondsWithinRange) {
  const WaitCase& c = GetParam();
  SteppingClock clock(kNoon, 500);
  Run({c.line, "KAGE=2"});
  // Each line has its own event pass; a wait may overrun by one pass.
  EXPECT_GE(clock.Moved(), c.waitsMs) << c.line;
  // Example: SLEEP=3 passes when the clock moved between 3000 and 4500 ms.
  EXPECT_LE(clock.Moved(), c.waitsMs + 3 * 500) << c.line;
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 2) << c.line;
  EXPECT_FALSE(core::Flags().MacroExitedEarly) << c.line;
}

// Mixed case and fractions are accepted: Sleep=0.5 waits 500 ms. 60 is the largest accepted value;
// 61 gives no wait.
INSTANTIATE_TEST_SUITE_P(Flow, FlowSleep,
                         ::testing::Values(WaitCase{"SLEEP=3", 3000}, WaitCase{"Sleep=0.5", 500},
                                           WaitCase{"SLEEP=60", 60000}, WaitCase{"SLEEP=0", 0},
                                           WaitCase{"SLEEP=61", 0}, WaitCase{"SLEEP=-1", 0},
                                           WaitCase{"SLEEP", 0},
                                           // Blanks inside a number are dropped, as everywhere
                                           // the program reads a number.
                                           WaitCase{"SLEEP=1 5", 15000}),
                         kByLine);

class FlowPastMidnight : public FlowTest, public ::testing::WithParamInterface<const char*> {};

// The clock starts one second before midnight, so a three-second wait must end on the next day.
// The 3000 to 3300 bounds allow three 100 ms steps of overrun.
TEST_P(FlowPastMidnight, ATimedWaitGoesOn) {
  const char* line = GetParam();
  SteppingClock clock(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59)), 100);
  // The clock freezes once the end time is reported reached. From then on, the run's remaining
  // event passes add nothing to Moved().
  clock.frozenWhen = [this] { return M().EndTimeReached; };
  Run({line});
  EXPECT_GE(clock.Moved(), 3000) << line;
  EXPECT_LE(clock.Moved(), 3300) << line;
  // 23:59:59 plus at least 3 s lies past midnight, so the date must have moved on by one day.
  EXPECT_EQ(platform::Now().date(), QDate(2024, 5, 2));
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowPastMidnight, ::testing::Values("SLEEP=3", "ENDTIME=3"),
                         kByText);

struct EndTimeCase {
  const char* line;
  short index;
  qint64 waitsMs;
};

class FlowEndTime : public FlowTest, public ::testing::WithParamInterface<EndTimeCase> {};

// The run stands on slide 3, the last of three. ENDTIME and SKIP=1 must end the run early: KAGE=2
// never runs, and MacroExitedEarly is set. The index each case is expected to leave is given in
// its table row.
TEST_P(FlowEndTime, LeavesTheSlideWithoutKeepingItInTheList) {
  const EndTimeCase& c = GetParam();
  core::Lists().CurrentSlideIndex = 3;  // the last of three
  core::Lists().SlidePaths[3] = core::Lists().SlidePaths[1];
  SteppingClock clock(kNoon, 100);
  Run({c.line, "KAGE=2"});
  EXPECT_GE(clock.Moved(), c.waitsMs) << c.line;
  EXPECT_EQ(core::Lists().CurrentSlideIndex, c.index) << c.line;
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 0) << c.line;
  EXPECT_TRUE(core::Flags().MacroExitedEarly) << c.line;
  // An early exit leaves the slide timer at 100. A run without a macro file leaves it at 3000, as
  // WithoutAMacroFileOnlyTheStartStateIsSet checks.
  EXPECT_EQ(core::mainWindow().slideTimer.Interval(), 100) << c.line;
}

// On the last slide the show goes on to the end of the list, while a skip of one shows the
// last slide again.
INSTANTIATE_TEST_SUITE_P(Flow, FlowEndTime,
                         ::testing::Values(EndTimeCase{"ENDTIME=5", 3, 5000},
                                           EndTimeCase{"ENDTIME=0", 3, 0},
                                           EndTimeCase{"SKIP=1", 2, 0}),
                         kByLine);

// 601 is above the range; ENDTIME=600 is used below as a valid wait. The line is passed over
// without ending the run, so KAGE=2 still runs.
TEST_F(FlowTest, EndTimeOutsideItsRangeLeavesTheRunGoing) {
  Run({"ENDTIME=601", "KAGE=2"});
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 2);
  EXPECT_FALSE(core::Flags().MacroExitedEarly);
}

class FlowJumpDuringWait : public FlowTest, public ::testing::WithParamInterface<const char*> {};

// At step 5, after 500 ms, the callback moves to slide 2 and requests a jump. A 60 s SLEEP and a
// 600 s ENDTIME must both end within a second. Both must leave through the exit path without
// running KAGE=2, and keep the index the jump set.
TEST_P(FlowJumpDuringWait, EndsItThroughTheExitPath) {
  const char* line = GetParam();
  SteppingClock clock(kNoon, 100);
  // Freezing when the jump arrives keeps Moved() near 500 ms, under the 1000 ms bound.
  clock.frozenWhen = [] { return core::Flags().JumpRequested; };
  clock.onStep = [](int step) {
    if (step == 5) {
      core::Lists().CurrentSlideIndex = 2;
      core::Flags().JumpRequested = true;
    }
  };
  Run({line, "KAGE=2"});
  EXPECT_LT(clock.Moved(), 1000) << line;
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 0) << line;
  EXPECT_TRUE(core::Flags().MacroExitedEarly) << line;
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 2) << line;
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowJumpDuringWait, ::testing::Values("SLEEP=60", "ENDTIME=600"),
                         kByText);

// 0: the show is stopped; 1: its screen is closed.
class FlowStopDuringSleep : public FlowTest, public ::testing::WithParamInterface<int> {};

// At step 5, JumpRequested is set first, then the stop or close flag. In both cases the run must
// end at once, without the exit path and without KAGE=2. The run must also leave JumpRequested
// false, so on a closed screen the run itself clears the pending jump.
TEST_P(FlowStopDuringSleep, EndsTheSleepAndTheRun) {
  const int closed = GetParam();
  SteppingClock clock(kNoon, 100);
  clock.onStep = [closed](int step) {
    if (step != 5) return;
    core::Flags().JumpRequested = true;  // a closing screen is not taken for a jump
    (closed ? core::Flags().ShowScreenClosed : core::Flags().ShowStopped) = true;
    // A stop comes with no jump pending, so this case checks the stop alone.
    if (!closed) core::Flags().JumpRequested = false;
  };
  Run({"SLEEP=60", "KAGE=2"});
  // No frozenWhen here: the clock keeps moving until the run returns, so this bound also shows
  // that the run ended soon after step 5.
  EXPECT_LT(clock.Moved(), 1000);
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 0);
  EXPECT_FALSE(core::Flags().MacroExitedEarly);
  EXPECT_FALSE(core::Flags().JumpRequested);
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowStopDuringSleep, ::testing::Values(0, 1), [](const auto& info) {
  return std::string(info.param ? "ScreenClosed" : "ShowStopped");
});

struct DelayCase {
  const char* line;
  double ms;
};

class FlowDelay : public FlowTest, public ::testing::WithParamInterface<DelayCase> {};

// DELAY takes seconds and stores milliseconds: 0.3 gives 300 and 2.5 gives 2500. Values up to 60
// are accepted. 61, negative or missing values leave 0.
TEST_P(FlowDelay, SetsThePauseAfterEachDrawnLine) {
  const DelayCase& c = GetParam();
  Run({c.line});
  EXPECT_EQ(M().LineDelayMs, c.ms) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowDelay,
                         ::testing::Values(DelayCase{"DELAY=0.3", 300},
                                           DelayCase{"Delay=60", 60000},
                                           DelayCase{"DELAY=2.5", 2500}, DelayCase{"DELAY=0", 0},
                                           DelayCase{"DELAY=61", 0}, DelayCase{"DELAY=-1", 0},
                                           DelayCase{"DELAY", 0}),
                         kByLine);

// The delay lasts for one run only. A later run without DELAY starts again from 0.
TEST_F(FlowTest, AnotherRunStartsWithoutTheDelay) {
  Run({"DELAY=0.1"});
  EXPECT_EQ(M().LineDelayMs, 100);
  Run({"KAGE=1"});
  EXPECT_EQ(M().LineDelayMs, 0);
}

struct LoopCase {
  const char* name;
  QStringList lines;
  int passes;
};

// A loop case and the line end of the macro file.
class FlowLoop : public FlowTest,
                 public ::testing::WithParamInterface<std::tuple<LoopCase, const char*>> {};

// Each case runs with CR LF and with LF line ends, and with double-byte text before the loop. The
// counts must not change, since the loop goes back by byte position. Example: in "the second loop
// replaces the first", the first KAGE runs once, then LOOP=2 repeats only the second KAGE twice,
// giving 3.
TEST_P(FlowLoop, RepeatsItsBlockByItsBytePosition) {
  const auto& [c, eol] = GetParam();
  CountDecorationLines();
  Run(c.lines, QString::fromLatin1(eol));
  // LOOP=2.5 rounds half to even, giving 2 passes. A count of 0, 1 or below still runs the block
  // once.
  EXPECT_EQ(decorationLines_, c.passes) << c.name << (eol[0] == '\n' ? " LF" : " CR LF");
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowLoop,
    ::testing::Combine(
        ::testing::Values(
            LoopCase{"three", {"LOOP=3", "KAGE=1", "ENDLOOP"}, 3},
            LoopCase{"once for 0", {"LOOP=0", "KAGE=1", "ENDLOOP"}, 1},
            LoopCase{"once for 1", {"LOOP=1", "KAGE=1", "ENDLOOP"}, 1},
            LoopCase{"once for a negative count", {"LOOP=-2", "KAGE=1", "ENDLOOP"}, 1},
            LoopCase{"a half rounds to even", {"LOOP=2.5", "KAGE=1", "ENDLOOP"}, 2},
            LoopCase{"after double-byte text",
                     {"// 日本語のコメント", "[テキスト]", "LOOP=2", "KAGE=1", "ENDLOOP"},
                     2},
            LoopCase{"the second loop replaces the first",
                     {"LOOP=3", "KAGE=1", "LOOP=2", "KAGE=1", "ENDLOOP"},
                     3},
            LoopCase{"no loop", {"KAGE=1", "ENDLOOP", "KAGE=1"}, 2},
            LoopCase{"an ended loop jumps no more",
                     {"LOOP=2", "KAGE=1", "ENDLOOP", "ENDLOOP", "KAGE=1"},
                     3}),
        ::testing::Values("\r\n", "\n")),
    [](const auto& info) {
      // The suffix keeps the two line-end variants of a case apart, since both share one name.
      const char* eol = std::get<1>(info.param);
      return test_support::CaseName(std::get<0>(info.param).name) +
             (eol[0] == '\n' ? "_LF" : "_CRLF");
    });

// A one-second SLEEP in a three-pass loop must wait at least 3000 ms, with 20 steps of slack for
// drawing and event passes. Each pass draws one red square on a row of its own, so the red area
// must be taller than two rows and no taller than three.
TEST_F(FlowTest, ALoopRepeatsItsWaitsAndDrawing) {
  SteppingClock clock(kNoon, 100);
  Run({"RGB(255,0,0)", "[テキスト]", "LOOP=3", "SLEEP=1", "■", "ENDLOOP"});
  EXPECT_GE(clock.Moved(), 3000);
  EXPECT_LE(clock.Moved(), 3000 + 20 * 100);
  // Three squares, one row each (the empty line of the loop's own line feed adds none).
  const QRect red = Bounds(ShowSurface(), kRed);
  EXPECT_GT(red.height(), 2 * RowHeight(ShowSurface()));
  EXPECT_LT(red.height(), 3 * RowHeight(ShowSurface()) + 1);
}

struct SkipCase {
  const char* line;
  short stored;
  bool exited;
};

class FlowSkip : public FlowTest, public ::testing::WithParamInterface<SkipCase> {};

// The run stands on slide 3, with end index 11. SKIP=0 leaves the index alone, and the run goes on
// to KAGE=2. A skip below the start is held at 0 and one past the end at 9. SKIP=1.5 acts as
// SKIP=1.
TEST_P(FlowSkip, JumpsFromTheCurrentSlide) {
  const SkipCase& c = GetParam();
  core::Lists().SlideEndIndex = 11;
  core::Lists().CurrentSlideIndex = 3;
  core::Lists().SlidePaths[3] = core::Lists().SlidePaths[1];
  Run({c.line, "KAGE=2"});
  EXPECT_EQ(core::Lists().CurrentSlideIndex, c.stored) << c.line;
  EXPECT_EQ(core::Flags().MacroExitedEarly, c.exited) << c.line;
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), c.exited ? 0 : 2) << c.line;
}

// Slide 3 of 10; the slide timer adds one to the stored index.
INSTANTIATE_TEST_SUITE_P(Flow, FlowSkip,
                         ::testing::Values(SkipCase{"SKIP=1", 4, 1}, SkipCase{"SKIP=-1", 2, 1},
                                           SkipCase{"SKIP=-5", 0, 1}, SkipCase{"SKIP=20", 9, 1},
                                           SkipCase{"SKIP=0", 3, 0}, SkipCase{"SKIP=1.5", 4, 1}),
                         kByLine);

// The test expects this skip to end the run as an error. The index is unchanged, KAGE=2 does not
// run, and the exit path is not taken.
TEST_F(FlowTest, ASkipOutsideTheIndexRangeEndsTheRunAsAnError) {
  core::Lists().CurrentSlideIndex = 1;
  Run({"SKIP=99999", "KAGE=2"});
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 1);
  EXPECT_FALSE(core::Flags().MacroExitedEarly);
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 0);
}

struct EndCase {
  const char* line;
  bool ends;
};

class FlowEndOne : public FlowTest, public ::testing::WithParamInterface<EndCase> {};

// OperationLocked is set first so that an accepted END=1 can be seen clearing it. Only the value 1
// counts, and 1.0 is the same number. 1.5, 3 and a missing value are passed over and let KAGE=2
// run.
TEST_P(FlowEndOne, EndsTheShowAfterThisSlide) {
  const EndCase& c = GetParam();
  core::Flags().OperationLocked = true;
  Run({c.line, "KAGE=2"});
  EXPECT_EQ(core::Flags().ShowEndRequested, c.ends) << c.line;
  EXPECT_EQ(core::Flags().OperationLocked, !c.ends) << c.line;
  EXPECT_EQ(core::Flags().MacroExitedEarly, c.ends) << c.line;
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), c.ends ? 0 : 2) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowEndOne,
                         ::testing::Values(EndCase{"END=1", 1}, EndCase{"End=1.0", 1},
                                           EndCase{"END=1.5", 0}, EndCase{"END=3", 0},
                                           EndCase{"END", 0}),
                         kByLine);

// LOCK=1 sets the lock, and it lasts into the next run. Neither LOCK=3 nor LOCK=0 clears it; only
// Lock=2 does.
TEST_F(FlowTest, TheLockOutlastsTheSlide) {
  Run({"LOCK=1"});
  EXPECT_TRUE(core::Flags().OperationLocked);
  Run({"LOCK=3", "LOCK=0"});
  EXPECT_TRUE(core::Flags().OperationLocked);
  Run({"Lock=2"});
  EXPECT_FALSE(core::Flags().OperationLocked);
}

// With 100 ms steps, the 300 ms bound leaves room for a few event passes but not for the 5 s the
// commented SLEEP would take.
TEST_F(FlowTest, ACommentLineDoesNothing) {
  SteppingClock clock(kNoon, 100);
  Run({"//SLEEP=5", "//END=1", "KAGE=2"});
  EXPECT_LE(clock.Moved(), 300);
  EXPECT_FALSE(core::Flags().ShowEndRequested);
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 2);
}

// This holds only while an override cursor is set and it is the blank one. With no override,
// overrideCursor returns null.
bool BlankCursor() {
  const QCursor* c = QGuiApplication::overrideCursor();
  return c && c->shape() == Qt::BlankCursor;
}

// A window's show (false) or the full-screen show (true).
class FlowCursorZero : public FlowTest, public ::testing::WithParamInterface<bool> {};

// The control box setting and its two menu entries start as on, so CURSOR=0 can be seen switching
// them over on either show. Hiding the pointer is expected only in full screen: a blank override
// cursor, a negative display count and CursorHidden. CURSOR=1 shows the pointer again but leaves
// the control box off.
TEST_P(FlowCursorZero, HidesThePointerOnlyOnTheFullScreenShow) {
  const bool full = GetParam();
  core::Flags().FullScreenShowActive = core::OnOff::When(full);
  core::Settings().ControlBox = true;
  core::mainWindow().controlBoxMenu[0].SetChecked(true);
  core::mainWindow().controlBoxMenu[1].SetChecked(false);
  Run({"CURSOR=0"});
  EXPECT_EQ(BlankCursor(), full);
  EXPECT_EQ(platform::CursorDisplayCount() < 0, full);
  EXPECT_EQ(core::Flags().CursorHidden, full);
  // The control box is switched off as a setting, in the main window too.
  EXPECT_FALSE(core::Settings().ControlBox);
  EXPECT_FALSE(core::mainWindow().controlBoxMenu[0].Checked());
  EXPECT_TRUE(core::mainWindow().controlBoxMenu[1].Checked());

  Run({"CURSOR=1"});
  EXPECT_FALSE(BlankCursor());
  EXPECT_GE(platform::CursorDisplayCount(), 0);
  EXPECT_FALSE(core::Flags().CursorHidden);
  EXPECT_FALSE(core::Settings().ControlBox);  // not changed back
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowCursorZero, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "FullScreen" : "Window");
});

// The box's rectangle on the show surface is filled with red. After CURSOR=0 hides the box, both
// copies must hold that red inside the rectangle and the background just left of it. This shows
// that what the show surface had under the box is copied into them.
TEST_F(FlowTest, CursorZeroKeepsTheControlBoxPlaceAsTheShowSurfaceShowsIt) {
  core::Flags().FullScreenShowActive = true;
  engine::ControlBox& box = engine::controlBox();
  box.Show();
  platform::ProcessPendingEvents();
  const QRect r = macro::ControlBoxRectOnShowSurface();
  ASSERT_FALSE(r.isEmpty());
  // The surface and both copies are grown to 20 pixels past the box, so every pixel checked lies
  // inside all three.
  ShowSurface().resize(r.right() + 20, r.bottom() + 20);
  BackgroundCopy().resize(ShowSurface().size());
  CleanCopy().resize(ShowSurface().size());
  {
    QPainter p(&ShowSurface().Canvas());
    p.fillRect(r, kRed);
  }
  Run({"CURSOR=0"});
  EXPECT_FALSE(box.isVisible());
  for (platform::PictureBox* copy : {&BackgroundCopy(), &CleanCopy()}) {
    EXPECT_EQ(At(*copy, r.center().x(), r.center().y()), kRed);
    EXPECT_EQ(At(*copy, r.left(), r.center().y()), kRed);
    // One pixel left of the rectangle must keep the background colour, so only the box's own area
    // was copied.
    EXPECT_EQ(At(*copy, r.left() - 1, r.center().y()), kBack);
  }
  // Shows the pointer again and resets the control box, so later tests start from their usual
  // state.
  Run({"CURSOR=1"});
  engine::ResetControlBox();
}

}  // namespace
}  // namespace macro_test
