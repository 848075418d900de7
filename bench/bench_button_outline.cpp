// Times the outline region of a cut-out picture button built from a crafted point file:
// 5000 random points spread over the whole 16-bit range, on a 400 x 300 button and on a
// button as large as a 1920 x 1080 screen, and 5000 random points all inside the large
// button. The outline is cut to the button and scanned by our own pass, so such a file
// should cost at most 40 times the region of the button's own ellipse outline (360
// points, QRegion's scan cut to the button, as outlines were built before), measured in
// the same run, first run and steady state; the target is the steady one's. Without the
// cut one file kept the show busy for minutes; where the points lie inside the button,
// QRegion's own scan of them is timed beside ours (one run).
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "core/point_file.h"
#include "showbuttons/shapes.h"
#include "tests/support/timing.h"

namespace {

using test_support::MedianMs;

constexpr double kTarget = 40;  // ellipse regions of the same button

double OnceMs(const std::function<void()>& work) {
  QElapsedTimer clock;
  clock.start();
  work();
  return clock.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  test_support::PrepareBenchProcess(dir);
  QApplication app(argc, argv);

  QRandomGenerator random(37);
  auto crafted = [&random](int w, int h, int x0, int y0) {
    QPolygon points;
    for (int i = 0; i < core::kMaxCutoutPoints; ++i)
      points << QPoint(static_cast<int>(random.bounded(w)) + x0,
                       static_cast<int>(random.bounded(h)) + y0);
    return points;
  };
  const struct {
    const char* what;
    QSize button;
    QPolygon points;
  } cases[] = {
      {"16-bit range", QSize(400, 300), crafted(65536, 65536, -32768, -32768)},
      {"16-bit range", QSize(1920, 1080), crafted(65536, 65536, -32768, -32768)},
      {"all inside", QSize(1920, 1080), crafted(1920, 1080, 0, 0)},
  };

  bool allMet = true;
  std::printf("%-12s %-10s %11s %11s %12s %11s %8s %8s %14s\n", "points", "button", "ellipse ms",
              "(first ms)", "crafted ms", "(first ms)", "ratio", "first", "QRegion's ms");
  for (const auto& c : cases) {
    const QString file = dir.filePath(QStringLiteral("crafted.dat"));
    if (!core::WriteCutoutPointFile(file, c.points)) {
      std::printf("could not write %s\n", qPrintable(file));
      return 2;
    }
    const core::CutoutPoints read = core::ReadCutoutPointFile(file);
    if (read.points != c.points) {
      std::printf("the crafted file read back wrong (%d points)\n",
                  static_cast<int>(read.points.size()));
      return 2;
    }
    const QRect button(QPoint(0, 0), c.button);
    const QPolygon ellipse = showbuttons::EllipsePoints(c.button.width(), c.button.height());
    QRegion region;
    auto ellipseRegion = [&] { region = showbuttons::OutlineRegion(ellipse) & QRegion(button); };
    auto craftedRegion = [&] { region = showbuttons::OutlineRegion(read.points, button); };
    const double ellipseFirst = OnceMs(ellipseRegion);
    const double ellipseMs = MedianMs(21, ellipseRegion);
    const double craftedFirst = OnceMs(craftedRegion);
    const double craftedMs = MedianMs(21, craftedRegion);
    if (!button.contains(region.boundingRect()) || region.isEmpty()) {
      std::printf("the crafted file's outline is wrong (region %d,%d %dx%d)\n",
                  region.boundingRect().x(), region.boundingRect().y(),
                  region.boundingRect().width(), region.boundingRect().height());
      return 2;
    }
    // QRegion's own scan of the same points, where it ends within a second.
    char qregion[32] = "-";
    if (button.contains(read.points.boundingRect())) {
      QRegion theirs;
      const double ms = OnceMs([&] { theirs = showbuttons::OutlineRegion(read.points); });
      if (!(theirs & QRegion(button)).xored(region).isEmpty()) {
        std::printf("the crafted file's outline differs from QRegion's\n");
        return 2;
      }
      std::snprintf(qregion, sizeof qregion, "%.1f", ms);
    }
    const double ratio = craftedMs / ellipseMs;
    const double firstRatio = craftedFirst / ellipseFirst;
    const bool met = ratio <= kTarget;
    allMet = allMet && met;
    std::printf("%-12s %4dx%-5d %11.3f %11.3f %12.3f %11.3f %8.2f %8.2f %14s%s\n", c.what,
                c.button.width(), c.button.height(), ellipseMs, ellipseFirst, craftedMs,
                craftedFirst, ratio, firstRatio, qregion, met ? "" : "   <- misses its target");
  }
  std::printf(
      "\ntarget: the crafted file's region at most %.0f ellipse regions of its button, steady "
      "state (the first run is each region's first in this process)\n",
      kTarget);
  return allMet ? 0 : 1;
}
