// Times the preparation of one slide's picture as the slide player does it in the
// full-screen show on a 1920 x 1080 monitor: load, turn upright by its EXIF orientation
// (6), fit, holder, preview box, current picture and the copy onto the show surface. The
// input is a 6000 x 4000 baseline JPEG made here, and the same picture as PNG. Next to the
// JPEG's median it prints the median of libjpeg-turbo's own decode of the same file at the
// DCT scale the preparation uses (`djpeg -scale M/8`, run as a process), and the ratio;
// target: at most 1.2. The first preparation in a fresh process (median of 5 processes) is
// printed beside the steady one; target: within 100 ms of it. It also prints the peak
// memory each preparation adds to the process (the whole process: bench_show_pictures).
//
//   build/bench/bench_prepare_picture
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/inputs.h"
#include "bench/peak_memory.h"
#include "bench/show_setup.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/effects.h"
#include "engine/picture_prep.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "listeditor/slide_list_window.h"
#include "mainwindow/mainwindow.h"
#include "platform/events.h"
#include "platform/imaging.h"
#include "tests/support/pictures.h"
#include "tests/support/timing.h"

namespace {

using bench::PeakAddedMb;
using test_support::JpegWithOrientation;
using test_support::MakePhoto;
using test_support::MedianMs;

// One slide of the full-screen show: prepared and put onto the show surface.
void PrepareSlide(const QString& path) {
  core::Lists().SlidePaths[1] = path;
  core::Lists().CurrentSlideIndex = 1;
  engine::PreparePicture();
  engine::RunDisplayEffect();
}

// The slide's picture was read: the shown picture fits the 1920 x 1080 monitor, sideways
// for the JPEG's EXIF 6, and no slide was taken out of the list.
bool PictureShown(const QString& path) {
  const QSize shown = engine::PictureMemDCImage().size();
  const QSize expected =
      path.endsWith(QLatin1String(".jpg")) ? QSize(720, 1080) : QSize(1620, 1080);
  if (shown == expected) return true;
  std::printf("%s was not read: the picture shown is %d x %d, not %d x %d\n", qPrintable(path),
              shown.width(), shown.height(), expected.width(), expected.height());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  test_support::UseOneOffscreenMonitor(dir);
  qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
  QApplication app(argc, argv);
  mainwindow::Register();
  core::SetProgramEndHandler([](core::ProgramEnd) {});
  const bool firstOnly = argc == 3 && QByteArray(argv[1]) == "--first";
  platform::WarmUpImageDecoders();  // as the program does at its start

  const QString jpegPath =
      firstOnly ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("photo.jpg"));
  const QString pngPath = dir.filePath(QStringLiteral("photo.png"));
  if (!firstOnly) {
    std::printf("making a 6000 x 4000 photograph (JPEG with EXIF orientation 6, and PNG)...\n");
    const QImage photo = MakePhoto(6000, 4000);
    if (!dir.isValid() || !bench::WriteInput(jpegPath, JpegWithOrientation(photo, 6, 90)) ||
        !photo.save(pngPath, "PNG", 90)) {
      bench::InputFault(QStringLiteral("could not be written"), dir.path());
      return bench::kInputMissing;
    }
  }
  for (const QString& path : firstOnly ? QStringList{jpegPath} : QStringList{jpegPath, pngPath}) {
    if (!bench::PictureInputThere(path, QSize(6000, 4000))) return bench::kInputMissing;
  }

  // The main window and the show window as a full-screen show has them.
  bench::MainWindowForShow();
  core::ShowSettings& s = core::Settings();
  s.SizeAdjustMode = core::SizeAdjust::ShrinkToFit;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  s.DisplayEffect = core::Effect::None;
  core::Flags().FullScreenShowActive = true;
  engine::SetEffectPacing(engine::EffectPacing::NoWaits());
  engine::showWindow();
  platform::ProcessPendingEvents();

  if (firstOnly) {
    // The first slide of a fresh process: nothing loaded or warmed yet.
    const double ms = MedianMs(1, [&] { PrepareSlide(jpegPath); });
    if (!PictureShown(jpegPath)) return bench::kInputMissing;
    std::printf("RESULT %.2f\n", ms);
    return 0;
  }
  std::vector<double> firsts;
  for (int i = 0; i < 5; ++i) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first"), jpegPath});
    child.waitForFinished(-1);
    const QByteArray out = child.readAllStandardOutput();
    const int at = out.indexOf("RESULT ");
    if (at >= 0) firsts.push_back(out.mid(at + 7).trimmed().toDouble());
  }
  const double firstMs = firsts.empty() ? -1 : test_support::Median(firsts);

  if (firsts.size() != 5) {
    std::printf("a first preparation in a fresh process failed (%zu of 5)\n", firsts.size());
    return bench::kInputMissing;
  }
  PrepareSlide(jpegPath);  // warm-up: libraries, caches
  if (!PictureShown(jpegPath)) return bench::kInputMissing;
  const QSize shown = engine::PictureMemDCImage().size();
  // The DCT scale the decode used: the smallest M/8 whose picture still covers the copy
  // kept of the file (the picture as stored, sideways for EXIF 6).
  const QSize kept = core::workWindow().unscaledImaging.ImagePicture().size().transposed();
  int eighths = 8;
  for (int m = 1; m <= 8; ++m) {
    if ((6000 * m + 7) / 8 >= kept.width() && (4000 * m + 7) / 8 >= kept.height()) {
      eighths = m;
      break;
    }
  }
  const QString scale = QStringLiteral("%1/8").arg(eighths);
  const double jpegMs = MedianMs(9, [&] { PrepareSlide(jpegPath); });
  const double jpegPeak = PeakAddedMb([&] { PrepareSlide(jpegPath); });

  // The decode alone, as the preparation asks for it (the box as stored).
  const double decodeMs = MedianMs(9, [&] {
    platform::ImagingControl lead;
    lead.LoadImageFileScaled(jpegPath, kept.width(), kept.height());
  });

  const double djpegMs = MedianMs(9, [&] {
    QProcess::execute(QStringLiteral("djpeg"),
                      {QStringLiteral("-scale"), scale, QStringLiteral("-outfile"),
                       QStringLiteral("/dev/null"), jpegPath});
  });

  PrepareSlide(pngPath);
  if (!PictureShown(pngPath)) return bench::kInputMissing;
  const double pngMs = MedianMs(5, [&] { PrepareSlide(pngPath); });
  const double pngPeak = PeakAddedMb([&] { PrepareSlide(pngPath); });

  std::printf("monitor 1920 x 1080; picture shown at %d x %d\n", shown.width(), shown.height());
  std::printf("%-40s %9.1f ms   peak +%.0f MB\n", "JPEG preparation (median of 9)", jpegMs,
              jpegPeak);
  std::printf("%-40s %9.1f ms\n", "  of which the reduced JPEG decode", decodeMs);
  std::printf("%-40s %9.1f ms\n",
              qPrintable(QStringLiteral("djpeg -scale %1, same file (median of 9)").arg(scale)),
              djpegMs);
  std::printf("%-40s %9.2f   (target <= 1.2)\n", "ratio JPEG preparation / djpeg",
              jpegMs / djpegMs);
  std::printf("%-40s %9.1f ms   (+%.1f ms on the steady one; target <= 100)\n",
              "first JPEG preparation, fresh process", firstMs, firstMs - jpegMs);
  std::printf("%-40s %9.1f ms   peak +%.0f MB\n", "PNG preparation (median of 5)", pngMs, pngPeak);
  const bool ok = jpegMs <= 1.2 * djpegMs && firstMs >= 0 && firstMs - jpegMs <= 100;
  std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
  return ok ? 0 : 1;
}
