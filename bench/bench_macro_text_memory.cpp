// Peak memory of macro text far larger than the show surface (1920 x 1080): a 3 MB text
// line with the dark outline, a 500 KB line, and "TEXTOUT" at cell height 999 turned 45
// degrees with 40 characters. Only what can reach the surfaces may be laid out and drawn,
// so each should add at most four surfaces' worth of memory beyond the copies of the
// macro's own text that reading it makes (the file, its line, the upper-cased line and
// the rows: twelve times the file's size is allowed for them). The text must still be
// drawn, cut at the surface's edge.
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>

#include "bench/inputs.h"
#include "bench/macro_bench.h"
#include "bench/peak_memory.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/state.h"
#include "engine/show_window.h"
#include "macro/macro.h"
#include "mainwindow/mainwindow.h"
#include "platform/cp932.h"
#include "platform/fonts.h"
#include "platform/picturebox.h"
#include "tests/support/timing.h"

namespace {

using bench::PeakAddedMb;

constexpr double kSurfacesAllowed = 4;
constexpr double kTextCopiesAllowed = 12;

QByteArray LongLine(qsizetype bytes) {
  const QByteArray unit = platform::ToCp932(QStringLiteral("春の海 Spring sea "));
  QByteArray line;
  line.reserve(bytes + unit.size());
  while (line.size() < bytes) line += unit;
  return line;
}

struct Case {
  const char* name;
  QByteArray macro;
};

}  // namespace

int main(int argc, char** argv) {
  bench::MacroBenchProcess process(argc, argv);
  const QTemporaryDir& dir = process.dir;

  bench::TextSlideIn(dir);
  core::MainWindow& mainWin = core::mainWindow();

  engine::ShowWindow& screen = engine::showWindow();
  screen.showSurface.resize(1920, 1080);
  mainWin.previewBox.resize(640, 480);
  mainWin.previewBox.SetScaleMode(platform::ScaleMode::kPixels);
  const QSize size = screen.showSurface.Canvas().size();
  const double surfaceMb = size.width() * size.height() * 4.0 / (1024 * 1024);

  auto text = [](const QString& lines) { return platform::ToCp932(lines); };
  const QByteArray header = text(QStringLiteral("RGB(255,0,0)\r\nCURRENTX=10\r\nCURRENTY=10\r\n"));
  const QByteArray marker = text(QStringLiteral("[テキスト]\r\n"));
  const QString blocks(40, QChar(0x25A0));
  const Case cases[] = {
      {"3 MB line, dark outline", header + "Kage=2\r\n" + marker + LongLine(3 << 20) + "\r\n"},
      {"500 KB line", header + marker + LongLine(500 << 10) + "\r\n"},
      {"TEXTOUT 999 at 45 degrees, 40 characters",
       header + marker + text(QStringLiteral("TEXTOUT(999,0,45,\"%1\")\r\n").arg(blocks))},
  };

  bool allMet = true;
  std::printf("show surface %dx%d: %.1f MB\n", size.width(), size.height(), surfaceMb);
  std::printf("%-44s %9s %12s %12s %6s\n", "", "ms", "peak +MB", "target MB", "drawn");
  for (const Case& c : cases) {
    if (!bench::WriteInput(dir.filePath(QStringLiteral("slide.txt")), c.macro))
      return bench::kInputMissing;
    for (platform::PictureBox* box : {&screen.showSurface, &mainWin.previewBox}) {
      box->SetBackColor(Qt::black);
      box->ClearPicture();
    }
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    const double peak = PeakAddedMb([] { macro::RunPictureMacro(); });
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();

    // Drawn from the text's start to the surface's right edge; the turned text somewhere.
    const QImage& shown = screen.showSurface.Image();
    auto redIn = [&shown](int x0, int x1) {
      for (int y = 0; y < shown.height(); ++y)
        for (int x = x0; x < x1; ++x)
          if (qRed(shown.pixel(x, y)) > 128) return true;
      return false;
    };
    const bool rotated = c.name[0] == 'T';
    const bool drawn =
        rotated ? redIn(0, size.width()) : redIn(10, 60) && redIn(size.width() - 40, size.width());
    const double target =
        kSurfacesAllowed * surfaceMb + kTextCopiesAllowed * c.macro.size() / (1024.0 * 1024.0);
    const bool met = drawn && peak >= 0 && peak <= target;
    allMet = allMet && met;
    std::printf("%-44s %9.1f %12.1f %12.1f %6s%s\n", c.name, ms, peak, target, drawn ? "yes" : "NO",
                met ? "" : "   <- misses its target");
  }
  std::printf("\ntarget: at most %.0f surfaces plus %.0f copies of the macro file\n",
              kSurfacesAllowed, kTextCopiesAllowed);
  return allMet ? 0 : 1;
}
