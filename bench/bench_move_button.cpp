// Times "MOVPB" moving a 200 x 200 star-shaped picture button 500 pixels across a
// 1920 x 1080 show surface at delay 0, against one full-surface copy measured in the same
// run. Only the box the button covered is repaired at each step, so a step should cost at
// most 1/20 of such a copy on the hidden surface. With the window shown, Qt's own repaint of
// the shaped button dominates, so the shown step is held to Qt's move of a bare widget of
// the same shape over a picture as large, measured in the same run: at most 1.25 times it.
#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/full_copy.h"
#include "bench/inputs.h"
#include "bench/macro_bench.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/state.h"
#include "engine/show_window.h"
#include "macro/macro.h"
#include "macro/macro_state.h"
#include "mainwindow/mainwindow.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/picturebox.h"
#include "showbuttons/button_controls.h"
#include "showbuttons/showbuttons.h"
#include "tests/support/timing.h"

namespace {

using test_support::MedianMs;

constexpr int kPixels = 500;
constexpr double kTarget = 1.0 / 20;  // full-surface copies per step
// Shown: times Qt's own move of a bare widget of the same shape by one pixel.
constexpr double kShownTarget = 1.25;

void Line(const QString& text) { macro::CarryOutLine(text); }

struct Figures {
  double copyMs = 0;   // one full-surface copy, repainted
  double stepMs = 0;   // one step of the star's move
  double wholeMs = 0;  // one step with the whole surface put back instead (reference)
};

}  // namespace

int main(int argc, char** argv) {
  bench::MacroBenchProcess process(argc, argv);
  const QTemporaryDir& dir = process.dir;
  showbuttons::RegisterServices();

  bench::StartedState();
  bench::OneSlideIn(dir);
  // A show that runs already, without its control box: showing the window starts nothing.
  core::Flags().ShowRunning = true;
  core::Settings().ControlBox = false;
  core::Flags().FullScreenShowActive = true;
  const QString star = dir.filePath(QStringLiteral("star.png"));
  {
    QImage button(200, 200, QImage::Format_RGB32);
    button.fill(qRgb(0, 200, 0));
    if (!button.save(star)) {
      bench::InputFault(QStringLiteral("could not be written"), star);
      return bench::kInputMissing;
    }
  }
  if (!bench::PictureInputThere(star, QSize(200, 200))) return bench::kInputMissing;

  engine::ShowWindow& screen = engine::showWindow();
  screen.resize(1920, 1080);
  for (platform::PictureBox* box : {&screen.showSurface, &screen.backgroundCopy, &screen.cleanCopy})
    box->resize(1920, 1080);
  const QSize size = screen.showSurface.Canvas().size();
  const QImage picture = test_support::TestPattern(size.width(), size.height());
  screen.backgroundCopy.PaintPicture(picture, 0, 0);
  auto putPicture = [&] { bench::PutWholePicture(screen.showSurface, picture); };
  // The star placed at (300, 400), to be moved 500 pixels to the right.
  auto place = [&] {
    putPicture();
    platform::ProcessPendingEvents();
    core::ClearButtonSlots();
    Line(QStringLiteral("PICPBTYPE=3"));
    macro::State().TextLeft = 300;
    screen.showSurface.SetCurrentY(400);
    Line(QStringLiteral("PICPB00(0,\"%1\")").arg(star));
    platform::ProcessPendingEvents();
  };

  auto measure = [&](int runs) {
    Figures f;
    f.copyMs = bench::FullSurfaceCopyMs(screen.showSurface);
    f.stepMs = MedianMs(runs, place, [] { Line(QStringLiteral("MOVPB00(%1,0,0)").arg(kPixels)); }) /
               (kPixels + 1);
    f.wholeMs = MedianMs(1, place,
                         [&] {
                           platform::PictureBox& button = screen.picButtons(0);
                           for (int i = 1; i <= kPixels; ++i) {
                             showbuttons::MoveToPixels(button, 300 + i, 400);
                             platform::ProcessPendingEvents();
                             putPicture();
                             platform::ProcessPendingEvents();
                           }
                         }) /
                kPixels;
    return f;
  };

  const Figures hidden = measure(7);
  const platform::PictureBox& button = screen.picButtons(0);
  place();
  Line(QStringLiteral("MOVPB00(%1,0,0)").arg(kPixels));
  if (showbuttons::PixelLeft(button) != 300 + kPixels || button.mask().isEmpty()) {
    std::printf("the star did not move as asked (left %d)\n", showbuttons::PixelLeft(button));
    return 2;
  }
  screen.QWidget::show();
  platform::ProcessPendingEvents();
  const Figures shown = measure(3);

  // Qt's own part of a shown step, for a yardstick: a bare child widget of the star's shape
  // moved one pixel at a time over a picture as large as the surface, in a window of its
  // own, events processed after each move (no macro, no repair).
  struct PictureWidget : QWidget {
    using QWidget::QWidget;
    QImage image;
    void paintEvent(QPaintEvent* e) override {
      QPainter p(this);
      p.drawImage(e->rect().topLeft(), image, e->rect());
    }
  };
  QWidget bareWindow;
  bareWindow.resize(size);
  PictureWidget bareBack(&bareWindow);
  bareBack.image = picture;
  bareBack.setGeometry(QRect(QPoint(0, 0), size));
  PictureWidget bareStar(&bareBack);
  bareStar.image = QImage(star);
  bareStar.setGeometry(300, 400, 200, 200);
  bareStar.setMask(button.mask());
  bareWindow.show();
  platform::ProcessPendingEvents();
  const double bareStepMs = MedianMs(
                                3,
                                [&] {
                                  bareStar.move(300, 400);
                                  platform::ProcessPendingEvents();
                                },
                                [&] {
                                  for (int i = 1; i <= kPixels; ++i) {
                                    bareStar.move(300 + i, 400);
                                    platform::ProcessPendingEvents();
                                  }
                                }) /
                            kPixels;

  std::printf("show surface %dx%d; star button 200x200 moved %d pixels at delay 0\n", size.width(),
              size.height(), kPixels);
  std::printf("%-44s %12s %12s\n", "", "hidden", "shown");
  std::printf("%-44s %12.4f %12.4f\n", "one full-surface copy, ms", hidden.copyMs, shown.copyMs);
  std::printf("%-44s %12.4f %12.4f\n", "a step, box repaired, ms", hidden.stepMs, shown.stepMs);
  std::printf("%-44s %12.3f %12.3f\n", "  in full copies", hidden.stepMs / hidden.copyMs,
              shown.stepMs / shown.copyMs);
  std::printf("%-44s %12.3f %12.3f\n", "a step, whole surface put back (ref), copies",
              hidden.wholeMs / hidden.copyMs, shown.wholeMs / shown.copyMs);
  std::printf("%-44s %12s %12.4f\n", "Qt's move of a bare widget of that shape, ms", "",
              bareStepMs);
  const double ratio = hidden.stepMs / hidden.copyMs;
  const double shownRatio = shown.stepMs / bareStepMs;
  std::printf(
      "\nstep on the hidden surface: %.3f full copies (target: at most %.3f) -> %.2f of "
      "the target\n",
      ratio, kTarget, ratio / kTarget);
  std::printf(
      "step on the shown window: %.2f x Qt's move of the bare widget (target: at most "
      "%.2f) -> %.2f of the target\n",
      shownRatio, kShownTarget, shownRatio / kShownTarget);
  const bool ok = ratio <= kTarget && shownRatio <= kShownTarget;
  std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
  return ok ? 0 : 1;
}
