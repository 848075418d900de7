// The scrolling ticker at its shortest interval (10 ms) on a 1920 x 1080 full-screen show
// surface: counts its moves over 2 seconds of the event loop against the 200 intended, and
// checks that each repaint covers only where the label was and where it went. The
// reference is a bare 10 ms timer that does nothing, run the same 2 seconds in the same
// process: the pace the platform itself delivers. Target: at least 90 % of the steps.
#include <QApplication>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "bench/macro_bench.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/state.h"
#include "engine/show_window.h"
#include "macro/macro.h"
#include "macro/macro_state.h"
#include "macro/ticker.h"
#include "mainwindow/mainwindow.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/picturebox.h"
#include "platform/timer.h"
#include "tests/support/timing.h"

namespace {

constexpr int kRunMs = 2000;
constexpr int kIntervalMs = 10;
constexpr double kTarget = 0.9;  // share of the intended steps

void RunEventLoop(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Checks every repaint of the surface against the label's rectangles since the last one.
class RepaintWatch : public QObject {
 public:
  explicit RepaintWatch(QWidget* surface) { surface->installEventFilter(this); }
  void Moved(const QRect& before, const QRect& after) { allowed_ += QRegion(before).united(after); }
  int paints = 0;
  int beyond = 0;
  long long largestArea = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    const QRegion r = static_cast<QPaintEvent*>(e)->region();
    ++paints;
    if (!(r - allowed_).isEmpty()) ++beyond;
    long long area = 0;
    for (const QRect& rect : r) area += static_cast<long long>(rect.width()) * rect.height();
    largestArea = std::max(largestArea, area);
    allowed_ = QRegion();
    return false;
  }

 private:
  QRegion allowed_;
};

}  // namespace

int main(int argc, char** argv) {
  bench::MacroBenchProcess process(argc, argv);

  bench::StartedState();
  core::Flags().FullScreenShowActive = true;
  core::Lists().CurrentSlideIndex = 1;  // a show under way: the activation starts none
  core::Settings().ControlBox = false;

  engine::ShowWindow& screen = engine::showWindow();
  screen.Show();
  platform::ProcessPendingEvents();
  platform::PictureBox& p2 = screen.showSurface;
  {
    QPainter p(&p2.Canvas());
    p.drawImage(0, 0, test_support::TestPattern(p2.Canvas().width(), p2.Canvas().height()));
  }
  p2.Invalidate();
  platform::ProcessPendingEvents();

  // Reference: a bare timer of the same interval.
  int referenceTicks = 0;
  {
    platform::Timer bare(nullptr, kIntervalMs, true);
    QObject::connect(&bare, &platform::Timer::Tick, [&referenceTicks] { ++referenceTicks; });
    RunEventLoop(kRunMs);
  }

  // The ticker: interval 1 (10 ms), 2 pixels a tick, on the row 500.
  p2.SetFontSize(28);
  p2.SetCurrentY(500);
  macro::MacroState& m = macro::State();
  m.MacroLine =
      QStringLiteral("TELOP(1,2,\"本日のお知らせ ─ the ticker at its shortest interval\")");
  m.MacroLineUpper = macro::MacroUpper(m.MacroLine);
  macro::ExecTickerCommand();
  // The label's appearance is painted before the count begins.
  platform::ProcessPendingEvents();
  RepaintWatch watch(&p2);
  int moves = 0;
  QRect last = screen.tickerLabel.geometry();
  QObject::connect(&screen.tickerTimer, &platform::Timer::Tick, [&] {
    const QRect now = screen.tickerLabel.geometry();
    if (now != last) ++moves;
    watch.Moved(last, now);
    last = now;
  });
  RunEventLoop(kRunMs);
  const QSize label = screen.tickerLabel.size();
  const bool labelled = !screen.tickerLabel.Caption().isEmpty();
  macro::StopTickers();
  if (label.isEmpty() || !labelled) {
    std::printf("the ticker line was not read: no ticker label\n");
    return 2;
  }

  const double intended = static_cast<double>(kRunMs) / kIntervalMs;
  const double share = moves / intended;
  const double referenceShare = referenceTicks / intended;
  const double surfaceArea = static_cast<double>(p2.width()) * p2.height();
  std::printf("show surface %dx%d, label %dx%d, %d ms at %d ms a tick (%.0f intended)\n",
              p2.width(), p2.height(), label.width(), label.height(), kRunMs, kIntervalMs,
              intended);
  std::printf("%-34s %8s %10s\n", "", "ticks", "share");
  std::printf("%-34s %8d %10.3f\n", "ticker moves", moves, share);
  std::printf("%-34s %8d %10.3f\n", "bare 10 ms timer (ref)", referenceTicks, referenceShare);
  std::printf(
      "repaints of the surface: %d, beyond the label's rectangles: %d, largest %.4f of it\n",
      watch.paints, watch.beyond, watch.largestArea / surfaceArea);
  std::printf(
      "\nticker: %.3f of the intended steps (target: at least %.2f) -> %.2f of the target;"
      " %.3f of the reference\n",
      share, kTarget, share / kTarget, referenceTicks > 0 ? moves / double(referenceTicks) : 0.0);
  return share >= kTarget && watch.beyond == 0 && watch.paints > 0 ? 0 : 1;
}
