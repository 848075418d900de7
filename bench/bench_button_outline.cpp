// Times the outline region of a cut-out picture button built from a crafted point file:
// 5000 random points spread over the whole 16-bit range, on a 400 x 300 button and on a
// button as large as a 1920 x 1080 screen. The outline is cut to the button before its
// region is built, so such a file should cost at most 40 times the region of the
// button's own ellipse outline (360 points), measured in the same run, and at most a few
// milliseconds: without the cut, one such file kept the show busy for minutes.
#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "core/point_file.h"
#include "showbuttons/shapes.h"
#include "tests/support/timing.h"

namespace {

using test_support::MedianMs;

constexpr double kTarget = 40;  // ellipse regions of the same button

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  test_support::PrepareBenchProcess(dir);
  QApplication app(argc, argv);

  QRandomGenerator random(37);
  QPolygon crafted;
  for (int i = 0; i < core::kMaxCutoutPoints; ++i)
    crafted << QPoint(static_cast<int>(random.bounded(65536)) - 32768,
                      static_cast<int>(random.bounded(65536)) - 32768);
  const QString file = dir.filePath(QStringLiteral("crafted.dat"));
  if (!core::WriteCutoutPointFile(file, crafted)) {
    std::printf("could not write %s\n", qPrintable(file));
    return 2;
  }

  bool allMet = true;
  std::printf("%-12s %14s %16s %14s %8s\n", "button", "ellipse ms", "crafted file ms",
              "(reading ms)", "ratio");
  for (const QSize size : {QSize(400, 300), QSize(1920, 1080)}) {
    const QRect button(QPoint(0, 0), size);
    const QPolygon ellipse = showbuttons::EllipsePoints(size.width(), size.height());
    QRegion region;
    const double ellipseMs =
        MedianMs(21, [&] { region = showbuttons::OutlineRegion(ellipse, button); });
    core::CutoutPoints points;
    const double readMs = MedianMs(5, [&] { points = core::ReadCutoutPointFile(file); });
    const double craftedMs =
        MedianMs(5, [&] { region = showbuttons::OutlineRegion(points.points, button); });
    if (points.points.size() != core::kMaxCutoutPoints || !button.contains(region.boundingRect())) {
      std::printf("the crafted file's outline is wrong (%d points, region %d,%d %dx%d)\n",
                  static_cast<int>(points.points.size()), region.boundingRect().x(),
                  region.boundingRect().y(), region.boundingRect().width(),
                  region.boundingRect().height());
      return 2;
    }
    const double ratio = craftedMs / ellipseMs;
    const bool met = ratio <= kTarget;
    allMet = allMet && met;
    std::printf("%5dx%-6d %14.3f %16.3f %14.3f %8.2f%s\n", size.width(), size.height(), ellipseMs,
                craftedMs, readMs, ratio, met ? "" : "   <- misses its target");
  }
  std::printf("\ntarget: the crafted file's region at most %.0f ellipse regions of its button\n",
              kTarget);
  return allMet ? 0 : 1;
}
