// The scrolling ticker: what a TELOP line starts (pace, step, text, side), where the label
// stands after chosen ticks, how passes end and repeat, and what stops it.
#include "core/services.h"
#include "engine/main_window_show.h"
#include "macro/ticker.h"
#include "platform/events.h"
#include "tests/macro/macro_fixture.h"
#include "tests/support/case_name.h"

namespace macro_test {
namespace {

// Both `SetUp` and `TearDown` stop all tickers. `SetUp` also resets the shared `TickerState`, so
// timers, step or text left by an earlier test cannot leak into this one.
class Ticker : public MacroTest {
 public:
  void SetUp() override {
    MacroTest::SetUp();
    macro::StopTickers();
    macro::Ticker() = macro::TickerState{};
  }
  void TearDown() override {
    macro::StopTickers();
    MacroTest::TearDown();
  }

  // Each side owns its own label and timer. The main window pair belongs to the preview, and the
  // show window pair belongs to the full-screen surface.
  platform::Label& MainLabel() { return core::mainWindow().tickerLabel; }
  platform::Timer& MainTimer() { return core::mainWindow().tickerTimer; }
  platform::Label& ShowLabel() { return engine::showWindow().tickerLabel; }
  platform::Timer& ShowTimer() { return engine::showWindow().tickerTimer; }
  static int Left(const platform::Label& l) { return l.x(); }
  static int Top(const platform::Label& l) { return l.y(); }
  // Calls the main window's tick handler directly, `n` times, instead of waiting for the timer.
  // The test therefore decides exactly how many steps the label has moved.
  static void TickMain(int n = 1) {
    for (int i = 0; i < n; ++i) macro::onMainWindowTickerTimerTick();
  }
  // Calls the show window's tick handler directly, `n` times.
  static void TickShow(int n = 1) {
    for (int i = 0; i < n; ++i) macro::ShowWindowTickerTick();
  }
  // True while a one-pass ticker runs on the main side.
  static bool OnceRunning() { return core::Flags().TickerOnceRunning; }
};

// ---- what a line starts ------------------------------------------------------------------------

struct LineCase {
  // The `TELOP` line under test. The other fields give the expected result: whether the main
  // ticker runs, its interval, its step, the label caption, and whether it is a one-pass ticker.
  const char* line;
  bool running;
  int intervalMs;
  short step;
  const char* caption;
  bool once;
};

// Traces from the rows. No numbers gives 1000 ms and step 100. A first number of 5 gives 50 ms.
// (0,0) gives 10 ms and step 1. (2000,5000) gives 10000 ms and step 1000. An interval of 99999
// gives 10 ms, and a step of 99999 keeps the earlier step. An empty text or an unclosed
// parenthesis stops the ticker.
const LineCase kLineCases[] = {
    {"TELOP(\"abc\")", true, 1000, 100, "abc", false},
    {"TELOP(5,2,\"abc\")", true, 50, 2, "abc", false},
    {"TELOP(5,\"abc\")", true, 50, 100, "abc", false},
    {"TELOP(0,0,\"abc\")", true, 10, 1, "abc", false},
    {"TELOP(2000,5000,\"abc\")", true, 10000, 1000, "abc", false},
    {"Telop2(100,100,\"今日は\")  //ここにいテロップを記述する。", true, 1000, 100, "今日は",
     false},
    {"TELOP(\"a,b\")", true, 10, 100, "a,b", false},
    {"TELOP(200,\"a, b\")", true, 2000, 1, "b\"", false},
    {"TELOP(\"a//b\")", true, 1000, 100, "a//b", false},
    {"TELOP(99999,3,\"abc\")", true, 10, 3, "abc", false},
    {"TELOP(5,99999,\"abc\")", true, 50, 7, "abc", 0},  // keeps the step it had (7)
    {"TELOP \"abc\"", true, 1000, 100, "abc", false},
    {"TELOP(  abc  )", true, 1000, 100, "abc", false},
    {"TELOP(5,2,abc)  // a comment", true, 50, 2, "abc", false},
    {"TELOP1(1,4,\"abc\")", true, 10, 4, "abc", true},
    {"telop1(\"abc\")", true, 1000, 100, "abc", true},
    {"TELOP(5,2,\"a//b\")", false, 0, 2, "", false},
    {"TELOP()", false, 0, 100, "", false},
    {"TELOP(\"\")", false, 0, 100, "", false},
    {"Telop2(\"\")　//テロップ終了（消去）", false, 0, 100, "", false},
    {"TELOP(5,2,\"abc\"", false, 0, 2, "", false},
    {"TELOP1()", false, 0, 100, "", false},
};

// One test runs for each row of `kLineCases`, on the `Ticker` fixture.
class TickerLine : public Ticker, public ::testing::WithParamInterface<LineCase> {};

// Rows that stop the ticker first start a ticker on both sides, so the test can prove a stop
// reaches both. The step is preset to 7 beforehand, so a rejected step shows as 7.
TEST_P(TickerLine, ArgumentsOfTheLine) {
  const LineCase& c = GetParam();
  SCOPED_TRACE(c.line);
  // A stop must stop both sides, whichever runs; a start begins from idle.
  if (!c.running) {
    core::Flags().FullScreenShowActive = true;
    Run({"TELOP(1000,1,\"show\")"});
    core::Flags().FullScreenShowActive = false;
    Run({"TELOP(1000,1,\"main\")"});
    ASSERT_TRUE(ShowTimer().Enabled() && MainTimer().Enabled());
  }
  macro::Ticker().TickerStep = 7;
  Run({QString::fromUtf8(c.line)});
  EXPECT_EQ(MainTimer().Enabled(), c.running);
  EXPECT_EQ(MainLabel().Visible(), c.running);
  EXPECT_EQ(MainLabel().Caption(), QString::fromUtf8(c.caption));
  if (c.running) {
    EXPECT_EQ(MainTimer().Interval(), c.intervalMs);
    EXPECT_EQ(macro::Ticker().TickerStep, c.step);
  } else {
    EXPECT_FALSE(ShowTimer().Enabled());
    EXPECT_FALSE(ShowLabel().Visible());
    EXPECT_TRUE(ShowLabel().Caption().isEmpty());
  }
  // `TickerText` keeps the caption only for a running repeating ticker. It stays empty for
  // one-pass tickers and for stops.
  EXPECT_EQ(OnceRunning(), c.once);
  EXPECT_EQ(macro::Ticker().TickerText,
            c.running && !c.once ? QString::fromUtf8(c.caption) : QString());
  // The ticker outlives its macro.
  EXPECT_EQ(MainTimer().IsRunning(), c.running);
}

// Named by their place in the table and the line's letters and digits.
INSTANTIATE_TEST_SUITE_P(Ticker, TickerLine, ::testing::ValuesIn(kLineCases), [](const auto& info) {
  // The index prefix keeps names unique, because different lines such as `TELOP()` and `TELOP("")`
  // reduce to the same letters and digits.
  return std::to_string(info.index) + "_" + test_support::CaseName(info.param.line);
});

// The label starts at x equal to the preview width, on the row `CurrentY` 42, and takes over the
// current font size, bold, italic, face and colour. Its back style is 0, and its width lies
// between its caption's advance and 1.2 times that advance.
TEST_F(Ticker, StartsBeyondTheRightEdgeOnTheRowWithTheTextStyle) {
  Run({"FontSize=30", "FontBold=1", "FontItalic=1", "RGB(255,0,0)", "CurrentY=42",
       "TELOP(1000,10,\"■■\")"});
  platform::Label& label = MainLabel();
  EXPECT_EQ(Left(label), Preview().width());
  EXPECT_EQ(Top(label), 42);
  EXPECT_EQ(label.font().pointSizeF(), 30);
  EXPECT_TRUE(label.font().bold());
  EXPECT_TRUE(label.font().italic());
  EXPECT_EQ(label.font().families(), Preview().font().families());
  EXPECT_EQ(label.ForeColor(), kRed);
  EXPECT_EQ(label.BackStyle(), 0);
  // Sized to its caption.
  const double advance = QFontMetricsF(label.font()).horizontalAdvance(QStringLiteral("■■"));
  EXPECT_GE(label.width(), advance);
  EXPECT_LE(label.width(), advance * 1.2);
  EXPECT_EQ(label.parentWidget(), &Preview());
  // The show screen's ticker is not touched while the show runs in the main window.
  EXPECT_FALSE(ShowTimer().Enabled());
}

// While the full-screen show is active, the ticker starts on the show surface and the main ticker
// stays off. A later main-window `TELOP` leaves the show side's ticker running with its caption
// unchanged.
TEST_F(Ticker, OnTheShowScreenDuringTheFullScreenShow) {
  core::Flags().FullScreenShowActive = true;
  Run({"CurrentY=25", "TELOP(1000,10,\"show\")"});
  EXPECT_TRUE(ShowTimer().Enabled());
  EXPECT_EQ(ShowLabel().Caption(), QStringLiteral("show"));
  EXPECT_EQ(Left(ShowLabel()), ShowSurface().width());
  EXPECT_EQ(Top(ShowLabel()), 25);
  EXPECT_EQ(ShowLabel().parentWidget(), &ShowSurface());
  EXPECT_FALSE(MainTimer().Enabled());
  // Then in the main window: the show screen's ticker runs on untouched.
  core::Flags().FullScreenShowActive = false;
  Run({"TELOP(1000,10,\"main\")"});
  EXPECT_TRUE(MainTimer().Enabled());
  EXPECT_TRUE(ShowTimer().Enabled());
  EXPECT_EQ(ShowLabel().Caption(), QStringLiteral("show"));
}

// ---- ticks
// ---------------------------------------------------------------------------------------

// Whether the ticker runs one pass only.
class TickerPass : public Ticker, public ::testing::WithParamInterface<bool> {};

// Worked example with step 10, a surface of 640 and a label of 50. k = 690 / 10 + 1 = 70. After 69
// ticks, left = 640 - 690 = -50, which equals -width and is still visible. Tick 70 ends the pass.
TEST_P(TickerPass, EachTickMovesTheStepAndAPassEndsPastTheLeftEdge) {
  const bool once = GetParam();
  SCOPED_TRACE(once ? "one pass" : "repeating");
  Run({"CurrentY=30", once ? "TELOP1(1000,10,\"■■\")" : "TELOP(1000,10,\"■■\")"});
  const int surface = Preview().width();
  const int width = MainLabel().width();
  // The pass ends at tick k = Int((surface width + label width) / step) + 1.
  const int k = (surface + width) / 10 + 1;
  TickMain(3);
  EXPECT_EQ(Left(MainLabel()), surface - 30);
  EXPECT_EQ(Top(MainLabel()), 30);
  TickMain(k - 4);
  EXPECT_EQ(Left(MainLabel()), surface - 10 * (k - 1));
  EXPECT_GE(Left(MainLabel()), -width);
  EXPECT_TRUE(MainLabel().Visible());
  TickMain();
  if (once) {
    EXPECT_FALSE(MainLabel().Visible());
    EXPECT_FALSE(MainTimer().Enabled());
    EXPECT_TRUE(MainLabel().Caption().isEmpty());
    EXPECT_FALSE(OnceRunning());
  } else {
    EXPECT_EQ(Left(MainLabel()), surface);
    EXPECT_TRUE(MainLabel().Visible());
    EXPECT_TRUE(MainTimer().Enabled());
    EXPECT_EQ(MainLabel().Caption(), QStringLiteral("■■"));
  }
}

INSTANTIATE_TEST_SUITE_P(Ticker, TickerPass, ::testing::Values(false, true), [](const auto& info) {
  return std::string(info.param ? "OnePass" : "Repeating");
});

// A new `TELOP` while one runs keeps the label's place, font, colour and caption, but moves its
// row at once. The new step, 20, applies from the next tick. The new caption arrives when the pass
// ends, which shows as the label jumping back to at least its earlier left.
TEST_F(Ticker, ANewTextComesWithTheNextPassAndTheNewStepAtOnce) {
  Run({"CurrentY=10", "FontSize=20", "TELOP(1000,10,\"old\")"});
  TickMain(2);
  const int left = Left(MainLabel());
  Run({"CurrentY=60", "FontSize=40", "RGB(255,0,0)", "TELOP(1000,20,\"new\")"});
  // The running ticker keeps its place, font and colour; only its row moves.
  EXPECT_EQ(Left(MainLabel()), left);
  EXPECT_EQ(Top(MainLabel()), 60);
  EXPECT_EQ(MainLabel().font().pointSizeF(), 20);
  EXPECT_NE(MainLabel().ForeColor(), kRed);
  EXPECT_EQ(MainLabel().Caption(), QStringLiteral("old"));
  TickMain();
  EXPECT_EQ(Left(MainLabel()), left - 20);
  while (Left(MainLabel()) < left) TickMain();  // the pass ended
  EXPECT_EQ(MainLabel().Caption(), QStringLiteral("new"));
}

// A one-pass line after a repeating ticker appends its text to the caption: "A" then "AB" then
// "ABC". The ticker ends after that pass. The 1000-tick bound stops the loop if the timer never
// turns off.
TEST_F(Ticker, OnePassAfterRepeatingAppendsAndEndsWithThatPass) {
  Run({"TELOP(1000,50,\"A\")"});
  Run({"TELOP1(1000,50,\"B\")"});
  EXPECT_EQ(MainLabel().Caption(), QStringLiteral("AB"));
  EXPECT_TRUE(OnceRunning());
  Run({"TELOP1(1000,50,\"C\")"});
  EXPECT_EQ(MainLabel().Caption(), QStringLiteral("ABC"));
  int ticks = 0;
  while (MainTimer().Enabled() && ticks < 1000) {
    TickMain();
    ++ticks;
  }
  EXPECT_FALSE(OnceRunning());
  EXPECT_FALSE(MainLabel().Visible());
}

// A repeating line after a one-pass ticker clears the once flag at once. The caption stays "A"
// until the label returns to its start, then becomes "B", and the ticker keeps running.
TEST_F(Ticker, RepeatingAfterOnePassTakesOverAtThePassEnd) {
  Run({"TELOP1(1000,50,\"A\")"});
  Run({"TELOP(1000,50,\"B\")"});
  EXPECT_FALSE(OnceRunning());
  EXPECT_EQ(MainLabel().Caption(), QStringLiteral("A"));
  const int start = Left(MainLabel());
  TickMain();
  while (Left(MainLabel()) < start) TickMain();
  EXPECT_EQ(MainLabel().Caption(), QStringLiteral("B"));
  EXPECT_TRUE(MainTimer().Enabled());
}

// With step 500, two ticks end the main one-pass ticker. That end empties the show label's caption
// too, but the show timer and label stay on.
TEST_F(Ticker, AOnePassEndEmptiesBothCaptionsButStopsOnlyItsOwnSide) {
  core::Flags().FullScreenShowActive = true;
  Run({"TELOP(1000,10,\"show\")"});
  core::Flags().FullScreenShowActive = false;
  Run({"TELOP1(1000,500,\"x\")"});
  TickMain(2);
  EXPECT_FALSE(MainTimer().Enabled());
  EXPECT_FALSE(OnceRunning());
  EXPECT_TRUE(ShowLabel().Caption().isEmpty());
  EXPECT_TRUE(ShowLabel().Visible());
  EXPECT_TRUE(ShowTimer().Enabled());
}

// ---- what stops it
// -------------------------------------------------------------------------------

TEST_F(Ticker, AJumpOutOfTheMacroStopsBothSides) {
  // The handler for keyword 31 requests a jump and consumes its line. The macro's comment line
  // reaches this handler and so acts as the button press.
  Handle(31, [] {
    core::Flags().JumpRequested = true;
    macro::ConsumeLine();
  });
  core::Flags().FullScreenShowActive = true;
  Run({"TELOP(1000,10,\"show\")"});
  core::Flags().FullScreenShowActive = false;
  Run({"TELOP1(1000,10,\"main\")", "// a button asks for a jump", "CurrentY=5"});
  EXPECT_FALSE(MainTimer().Enabled());
  EXPECT_FALSE(ShowTimer().Enabled());
  EXPECT_FALSE(MainLabel().Visible());
  EXPECT_FALSE(ShowLabel().Visible());
  EXPECT_FALSE(OnceRunning());
}

// Ending the show at the list end from the main window turns off the main ticker, hides its label
// and empties its caption.
TEST_F(Ticker, TheEndOfTheShowInTheMainWindowStopsIt) {
  Run({"TELOP(1000,10,\"main\")"});
  core::Flags().ShowRunning = true;
  core::Lists().CurrentSlideIndex = 3;
  engine::StopShowAtListEnd(false);
  EXPECT_FALSE(MainTimer().Enabled());
  EXPECT_FALSE(MainLabel().Visible());
  EXPECT_TRUE(MainLabel().Caption().isEmpty());
}

// Pause leaves the ticker timer running, and Stop turns it off and hides the label.
TEST_F(Ticker, StopEndsItAndPauseLetsItRun) {
  Run({"TELOP(1000,10,\"main\")"});
  core::Flags().ShowRunning = true;
  core::Lists().CurrentSlideIndex = 2;
  core::mainWindow().slideTimer.SetEnabled(true);
  engine::onPauseClicked();  // PAUSE
  EXPECT_TRUE(MainTimer().Enabled());
  engine::onStopClicked();  // STOP
  EXPECT_FALSE(MainTimer().Enabled());
  EXPECT_FALSE(MainLabel().Visible());
}

}  // namespace
}  // namespace macro_test
