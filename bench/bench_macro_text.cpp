// Times a picture macro of 30 text lines with the widest light outline (ZUREX=10, ZUREY=10:
// 485 draws a line on each surface) over a 1920 x 1080 show surface, against one
// full-surface copy measured in the same run. An outlined line should cost at most 30 such
// copies, first run and steady, so that a caption appears at once.
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <utility>

#include "bench/full_copy.h"
#include "bench/inputs.h"
#include "bench/macro_bench.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/state.h"
#include "engine/show_window.h"
#include "macro/macro.h"
#include "mainwindow/mainwindow.h"
#include "platform/cp932.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/picturebox.h"
#include "tests/support/timing.h"

namespace {

using test_support::MedianMs;

constexpr int kLines = 30;
constexpr double kTarget = 30;  // full-surface copies per outlined line

QByteArray MacroText() {
  QString text = QStringLiteral(
      "FontSize=24\r\nKage=3\r\nZureX=10\r\nZureY=10\r\nQBColor=12\r\n"
      "[テキスト]\r\n");
  for (int i = 1; i <= kLines; ++i)
    text += QStringLiteral("春の桜と夏の海 Spring and summer captions %1\r\n").arg(i, 2);
  return platform::ToCp932(text);
}

}  // namespace

int main(int argc, char** argv) {
  bench::MacroBenchProcess process(argc, argv);
  const QTemporaryDir& dir = process.dir;

  bench::TextSlideIn(dir);
  core::MainWindow& mainWin = core::mainWindow();
  const QString macroFile = dir.filePath(QStringLiteral("slide.txt"));
  if (!dir.isValid() || !bench::WriteInput(macroFile, MacroText()) || !bench::InputThere(macroFile))
    return bench::kInputMissing;

  engine::ShowWindow& screen = engine::showWindow();
  screen.showSurface.resize(1920, 1080);
  mainWin.previewBox.SetScaleMode(platform::ScaleMode::kPixels);
  const QSize size = screen.showSurface.Canvas().size();
  const QImage picture = test_support::TestPattern(size.width(), size.height());
  auto putPicture = [&] { bench::PutWholePicture(screen.showSurface, picture); };

  const double copyMs = bench::FullSurfaceCopyMs(screen.showSurface);

  const double firstMs = MedianMs(1, putPicture, [] { macro::RunPictureMacro(); });
  const double steadyMs = MedianMs(7, putPicture, [] { macro::RunPictureMacro(); });

  // The captions must really be there: light outline pixels around light red text.
  int outlinePixels = 0;
  const QImage& shown = screen.showSurface.Image();
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) == qRgb(230, 230, 230)) ++outlinePixels;
  if (outlinePixels < kLines * 1000) {
    std::printf("the macro drew no outlined captions (%d outline pixels)\n", outlinePixels);
    return 2;
  }

  // The same lines drawn the plain way: the text laid out again for every copy.
  const QString line = QStringLiteral("春の桜と夏の海 Spring and summer captions 30\r");
  const double printMs = MedianMs(3, putPicture, [&] {
    for (platform::PictureBox* box : {&screen.showSurface, &mainWin.previewBox}) {
      for (int copy = 0; copy < 485; ++copy) {
        box->SetCurrentX(10 + copy % 21);
        box->SetCurrentY(10 + copy % 21);
        box->Print(line);
      }
    }
  });

  std::printf("surfaces: show %dx%d, preview %dx%d; one full copy: %.3f ms\n", size.width(),
              size.height(), mainWin.previewBox.Canvas().width(),
              mainWin.previewBox.Canvas().height(), copyMs);
  std::printf("%-32s %10s %10s\n", "", "ms a line", "copies");
  auto report = [&](const char* name, double ms) {
    std::printf("%-32s %10.3f %10.2f\n", name, ms, ms / copyMs);
  };
  report("outlined line, first run", firstMs / kLines);
  report("outlined line, steady state", steadyMs / kLines);
  report("485 Print calls a surface (ref)", printMs);
  bool ok = true;
  for (const auto& [name, ms] : {std::pair{"first run", firstMs}, std::pair{"steady", steadyMs}}) {
    const double ratio = ms / kLines / copyMs;
    std::printf(
        "outlined line, %s: %.2f full copies (target: at most %.0f) -> %.2f of the target\n", name,
        ratio, kTarget, ratio / kTarget);
    ok = ok && ratio <= kTarget;
  }
  return ok ? 0 : 1;
}
