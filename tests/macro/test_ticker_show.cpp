// The ticker in a running show: the slide after a one-pass ticker waits for its pass, and
// the show surface under the moving label is repainted cleanly and only where it moved.
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTimer>

#include "core/services.h"
#include "engine/slideplayer.h"
#include "macro/macro.h"
#include "macro/macro_state.h"
#include "macro/ticker.h"
#include "platform/cp932.h"
#include "tests/engine/test_slideplayer_fixture.h"

namespace {

using slideplayer_test::MainWindowShowTest;

// `SetUp` registers the macro services and turns on `TextMacro`, so each slide's macro runs when
// the slide is shown. `TearDown` puts back any keyword-31 handler a test replaced before resetting
// the services.
class TickerInAShow : public MainWindowShowTest {
 protected:
  void SetUp() override {
    MainWindowShowTest::SetUp();
    macro::RegisterServices();
    core::Settings().TextMacro = true;
    macro::StopTickers();
  }
  void TearDown() override {
    macro::StopTickers();
    if (old_) macro::SetKeywordHandler(31, old_);
    core::ResetServices();
    MainWindowShowTest::TearDown();
  }

  // The macro file takes the picture's file name with its last four characters swapped for ".txt".
  // Its lines are joined and ended with CRLF, then encoded in CP932.
  void WriteMacro(const QString& picture, const QStringList& lines) {
    QString path = picture;
    path.chop(4);
    Write(QFileInfo(path + QStringLiteral(".txt")).fileName(),
          platform::ToCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  }

  // Shows the slide at `index` as one step of the show, with the start button disabled first.
  void Pass(short index) {
    core::mainWindow().startButton.SetEnabled(false);
    core::Lists().CurrentSlideIndex = index;
    engine::ShowCurrentSlide();
  }

  std::function<void()> old_;
};

// Slide 1's macro starts a one-pass ticker. Slide 2's macro is a single comment line, which
// reaches the keyword-31 handler and records the ticker state at that moment. The ticks are fired
// from a zero-delay timer, so they run only while `Pass(2)` processes events.
TEST_F(TickerInAShow, TheNextSlideFollowsOnlyAfterTheOnePass) {
  const QStringList slides = MakeSlides(2);
  SetSlides(slides);
  // A slow timer: the test fires the ticks itself.
  WriteMacro(slides[0], {"CurrentY=20", "TELOP1(1000,100,\"お知らせ\")"});
  WriteMacro(slides[1], {"// the second slide's macro"});
  core::Flags().ShowRunning = true;

  struct Seen {
    bool timerOn;
    bool labelShown;
    short once;
  };
  std::vector<Seen> seen;
  // Runs while slide 2's macro executes, so its record shows the ticker state at the time that
  // macro starts.
  old_ = macro::SetKeywordHandler(31, [&] {
    seen.push_back({core::mainWindow().tickerTimer.Enabled(),
                    core::mainWindow().tickerLabel.Visible(), core::Flags().TickerOnceRunning});
    macro::ConsumeLine();
  });

  Pass(1);
  EXPECT_EQ(PreviewSlide(), 1);
  // The macro has ended; its ticker scrolls on.
  EXPECT_TRUE(core::Flags().TickerOnceRunning);
  EXPECT_TRUE(core::mainWindow().tickerTimer.IsRunning());
  EXPECT_EQ(core::mainWindow().tickerLabel.Caption(), QStringLiteral("お知らせ"));

  // The ticks come while the next pass waits.
  int ticks = 0;
  int slideDuringTicks = -1;
  // Fires only once the event loop runs, which happens inside `Pass(2)`. The preview still showing
  // slide 1 at that point proves the next slide waited. The loop ticks until the pass ends,
  // bounded at 1000 ticks.
  QTimer::singleShot(0, [&] {
    slideDuringTicks = PreviewSlide();
    while (core::Flags().TickerOnceRunning && ticks < 1000) {
      macro::onMainWindowTickerTimerTick();
      ++ticks;
    }
  });
  Pass(2);
  EXPECT_EQ(slideDuringTicks, 1);
  EXPECT_GT(ticks, 1);
  EXPECT_EQ(PreviewSlide(), 2);
  ASSERT_EQ(seen.size(), 1u);
  // The second slide's macro ran after the pass had ended.
  EXPECT_FALSE(seen[0].timerOn);
  EXPECT_FALSE(seen[0].labelShown);
  EXPECT_EQ(seen[0].once, 0);
}

// A repeating ticker started by slide 1 is still running, with its caption, after slide 2 is
// shown.
TEST_F(TickerInAShow, ARepeatingTickerRunsOnOverTheNextSlide) {
  const QStringList slides = MakeSlides(2);
  SetSlides(slides);
  WriteMacro(slides[0], {"TELOP(1000,10,\"ずっと\")"});
  core::Flags().ShowRunning = true;
  Pass(1);
  Pass(2);
  EXPECT_EQ(PreviewSlide(), 2);
  EXPECT_TRUE(core::mainWindow().tickerTimer.Enabled());
  EXPECT_EQ(core::mainWindow().tickerLabel.Caption(), QStringLiteral("ずっと"));
}

// Records the areas a widget repaints.
class PaintRecorder : public QObject {
 public:
  // Installs the recorder as an event filter on `w`. The recorder must outlive neither `w` nor its
  // last event.
  explicit PaintRecorder(QWidget* w) { w->installEventFilter(this); }
  std::vector<QRegion> regions;

 protected:
  // Records the region of every paint event and returns false, so the widget still handles its own
  // painting.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
    return false;
  }
};

// The marker drawn straight onto the canvas exists only on the surface, so any repaint that
// reaches beyond the label would show it as a difference.
TEST_F(TickerInAShow, TheSurfaceUnderTheLabelIsRepaintedOnlyWhereItMoved) {
  const QStringList slides = MakeSlides(1);
  SetSlides(slides);
  core::RunFlags& flags = core::Flags();
  flags.FullScreenShowActive = true;
  core::Lists().CurrentSlideIndex = 1;
  core::Settings().ControlBox = false;  // the activation brings no control box
  engine::ShowWindow& screen = engine::showWindow();
  screen.Show();
  platform::ProcessPendingEvents();
  platform::PictureBox& p2 = screen.showSurface;
  ASSERT_TRUE(p2.isVisible());

  // Text drawn straight onto the surface after the marker: it exists nowhere else.
  {
    QPainter p(&p2.Canvas());
    p.fillRect(0, 0, p2.width(), p2.height(), QColor(0, 0, 128));
    p.fillRect(100, 40, 220, 40, QColor(255, 0, 0));
    p.fillRect(150, 50, 40, 10, QColor(255, 255, 0));
  }
  p2.Invalidate();
  platform::ProcessPendingEvents();

  // `ExecTickerCommand` reads the current line from the macro state, so both the line and its
  // upper-case form must be set before calling it.
  macro::State().MacroLine = QStringLiteral("TELOP(1000,25,\"■■■■ ticker\")");
  macro::State().MacroLineUpper = macro::MacroUpper(macro::State().MacroLine);
  p2.SetCurrentY(35);
  p2.SetFontSize(28);
  macro::ExecTickerCommand();
  platform::ProcessPendingEvents();

  PaintRecorder recorder(&p2);
  int paints = 0;
  // Example: a width of 640 gives 23 ticks at step 25. The label then ends at 640 - 575 = 65,
  // which is still inside the surface.
  const int ticks = (p2.width() - 60) / 25;
  for (int i = 0; i < ticks; ++i) {
    const QRect before = screen.tickerLabel.geometry();
    macro::ShowWindowTickerTick();
    const QRect after = screen.tickerLabel.geometry();
    platform::ProcessPendingEvents();
    // Every paint region in this tick must lie inside the union of the label's old and new
    // rectangles.
    const QRegion allowed = QRegion(before).united(after);
    for (const QRegion& r : recorder.regions) {
      EXPECT_TRUE((r - allowed).isEmpty()) << "tick " << i << ": repainted beyond the label";
      ++paints;
    }
    recorder.regions.clear();
  }
  EXPECT_GT(paints, 0);

  // What the screen shows is the surface, except where the label now stands.
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(screen.winId());
  ASSERT_FALSE(shot.isNull());
  const QImage shown = shot.toImage();
  const QImage surface = p2.Image();
  // The surface's origin in window coordinates, used to offset each comparison into the
  // screenshot.
  const QPoint at = p2.mapTo(&screen, QPoint(0, 0));
  const QRect label = screen.tickerLabel.geometry();
  int differing = 0;
  // The top 120 rows cover the drawn rectangles at y 40 to 80 and the label's row at y 35. Pixels
  // under the label's final rectangle are skipped.
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < p2.width(); ++x)
      if (!label.contains(x, y) &&
          shown.pixelColor(at.x() + x, at.y() + y) != surface.pixelColor(x, y))
        ++differing;
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(!flags.ShowStopped);
}

}  // namespace
