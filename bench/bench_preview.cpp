// Times the slide list window's preview of a 24-megapixel PNG (6000 x 4000, a photograph made
// here) in the window on a 1920 x 1080 offscreen monitor:
// - the list's answer to a click while that preview is made: the click on the large picture's
//   row and the click on the next row right after it, each from the press to the handler's
//   return, the row selected (target <= 50 ms each), beside the reference, the time such a
//   click took while the picture was decoded on the interface thread (a plain decode of the
//   file at the preview's size, as the imaging control gives it);
// - the preview's time, from the click to the picture shown, against that plain decode
//   (target <= 1.2 times it);
// - a preview left behind: a 100-megapixel progressive JPEG's row clicked, and once its
//   decode has begun, a 24-megapixel JPEG's row; from that click to its picture shown,
//   against the plain decode of the 24-megapixel file at the preview's size (target <= 1.2
//   times it), and when the abandoned decode ended.
// First run (the first click of the process) and steady state (median of 5).
// BENCH_DIR keeps the camera-like JPEGs between runs.
//
//   build/bench/bench_preview
#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/camera_pictures.h"
#include "bench/inputs.h"
#include "bench/show_setup.h"
#include "core/startup.h"
#include "core/state.h"
#include "engine/main_window_show.h"
#include "engine/picture_prep.h"
#include "listeditor/slide_list_window.h"
#include "mainwindow/mainwindow.h"
#include "platform/background.h"
#include "platform/events.h"
#include "platform/imaging.h"
#include "platform/twips.h"
#include "tests/support/input.h"
#include "tests/support/timing.h"

namespace {

using test_support::Median;

listeditor::SlideListWindow& Editor() { return listeditor::slideListWindow(); }

// A click on `row` of the slide list, from the press to the handler's return (ms).
double ClickMs(int row) {
  listeditor::SlideListWindow& w = Editor();
  w.slideList.selectionModel()->clearSelection();
  const QRect r = w.slideList.visualRect(w.slideList.model()->index(row, 0));
  QElapsedTimer clock;
  clock.start();
  test_support::ClickAt(w.slideList.viewport(), r.center());
  return clock.nsecsElapsed() / 1e6;
}

// Lets events run until the preview's picture has come.
void WaitForPreview() {
  while (Editor().PreviewPending())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

struct Round {
  double clickLarge = 0;  // the click that begins the large picture's preview
  double clickNext = 0;   // the click on the next row while it is made
  double preview = 0;     // from the click to the large picture shown
  bool ok = false;
};

// One round: the large picture's row clicked and its preview awaited; then, with the preview
// emptied, the large picture's row and at once the next row.
Round RunRound(const QSize& box) {
  listeditor::SlideListWindow& w = Editor();
  Round out;
  w.ClearPreview();
  QElapsedTimer clock;
  clock.start();
  ClickMs(0);
  WaitForPreview();
  out.preview = clock.nsecsElapsed() / 1e6;
  const QImage shown = w.previewImage.Picture();
  out.ok = !shown.isNull() && shown.width() <= box.width() && shown.height() <= box.height() &&
           w.slideList.ListIndex() == 0;

  w.ClearPreview();
  const int granted = platform::WorkMemoryGranted();
  const int made = engine::BoxedPicturesMade();
  out.clickLarge = ClickMs(0);
  out.clickNext = ClickMs(1);
  out.ok = out.ok && w.slideList.ListIndex() == 1 && w.slideList.Selected(1);
  WaitForPreview();
  out.ok = out.ok && w.PreviewedPath == w.slideList.List(1) && !w.previewImage.Picture().isNull();
  // The large picture's decode, when it had begun before the second click, runs to its end
  // (its picture dropped): the next round begins on idle workers.
  const int begun = platform::WorkMemoryGranted() - granted;
  while (engine::BoxedPicturesMade() - made < begun)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return out;
}

struct LaterRow {
  double preview = 0;    // from the later click to its picture shown
  double abandoned = 0;  // from the later click to the abandoned decode's end
  bool ok = false;
};

// The row `abandoned` clicked and, once its decode has its memory, the row `later` (alone
// when `abandoned` is negative).
LaterRow RunLaterRow(int abandoned, int later) {
  listeditor::SlideListWindow& w = Editor();
  w.ClearPreview();
  const int granted = platform::WorkMemoryGranted();
  const int made = engine::BoxedPicturesMade();
  if (abandoned >= 0) ClickMs(abandoned);
  while (abandoned >= 0 && platform::WorkMemoryGranted() == granted)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  // The later row's decode reserves less than the abandoned one's: below this, the abandoned
  // one has given its reservation back.
  const long long abandonedBytes = platform::WorkMemoryReserved();
  QElapsedTimer clock;
  clock.start();
  ClickMs(later);
  LaterRow out;
  const auto poll = [&] {
    if (out.abandoned == 0 && (platform::WorkMemoryReserved() < abandonedBytes ||
                               engine::BoxedPicturesMade() - made >= 2))
      out.abandoned = clock.nsecsElapsed() / 1e6;
  };
  while (w.PreviewPending()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    poll();
  }
  out.preview = clock.nsecsElapsed() / 1e6;
  out.ok = w.PreviewedPath == w.slideList.List(later) && !w.previewImage.Picture().isNull();
  while (abandoned >= 0 && out.abandoned == 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    poll();
  }
  while (engine::BoxedPicturesMade() - made < (abandoned >= 0 ? 2 : 1))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  test_support::PrepareBenchProcess(dir);
  QApplication app(argc, argv);
  mainwindow::Register();
  core::SetProgramEndHandler([](core::ProgramEnd) {});
  platform::WarmUpImageDecoders();  // as the program does at its start

  const QString large = dir.filePath(QStringLiteral("photo.png"));
  const QString small = dir.filePath(QStringLiteral("small.png"));
  std::printf("making a 6000 x 4000 photograph (PNG)...\n");
  {
    QImage tiny(320, 240, QImage::Format_RGB32);
    tiny.fill(Qt::green);
    if (!dir.isValid() || !test_support::MakePhoto(6000, 4000).save(large, "PNG", 90) ||
        !tiny.save(small, "PNG")) {
      bench::InputFault(QStringLiteral("could not be written"), dir.path());
      return bench::kInputMissing;
    }
  }
  if (!bench::PictureInputThere(large, QSize(6000, 4000))) return bench::kInputMissing;
  // The rows of the abandoned preview: a 100-megapixel progressive JPEG (4:2:0) and the
  // period benchmark's first 24-megapixel JPEG.
  const QString work = qEnvironmentVariable("BENCH_DIR", dir.path());
  if (!bench::InputFolder(work)) return bench::kInputMissing;
  const bench::PictureSet hundred{100, 12000, 8400, 1, 420};
  const QString huge = work + QStringLiteral("/camera420-100-progressive.jpg");
  if (!QFileInfo::exists(huge)) {
    std::printf("making a 12000 x 8400 progressive JPEG (once)...\n");
    std::fflush(stdout);
    if (!bench::WriteCameraJpeg(bench::MakeSlide(hundred, 1), huge, true, 420)) {
      QFile::remove(huge);
      bench::InputFault(QStringLiteral("could not be written"), huge);
      return bench::kInputMissing;
    }
  }
  if (!bench::PictureInputThere(huge, QSize(12000, 8400))) return bench::kInputMissing;
  bench::PictureSet camera = bench::kSets[0];
  camera.slides = 1;
  const QStringList cameraSlides = bench::MakeSlides(work, camera);
  if (cameraSlides.size() != 1) return bench::kInputMissing;
  const QString photo24 = cameraSlides[0];

  // The slide list window with the two rows, its picture switch on.
  bench::MainWindowForShow();
  core::Settings().DblClickPicture = true;
  engine::onSlideListClicked();
  while (!core::Flags().SlideListEditorShown) platform::ProcessPendingEvents();
  bench::LoadSlides({large, small, huge, photo24});
  listeditor::SlideListWindow& w = Editor();
  platform::ProcessPendingEvents();
  const QSize box(
      static_cast<int>(std::ceil(0.9 * w.previewFrame.Width() / platform::TwipsPerPixelX)),
      static_cast<int>(std::ceil(0.9 * w.previewFrame.Height() / platform::TwipsPerPixelY)));

  // The reference: the plain decode at the preview's size, on this thread; its first run
  // in the process before the preview's first.
  const auto plain = [&] {
    platform::ImagingControl lead;
    lead.LoadImageFileScaled(large, box.width(), box.height());
    if (lead.ImageBitsPerPixel() != 24) lead.SetColorResolution(24, 4, 0, 0);
  };
  QElapsedTimer clock;
  clock.start();
  plain();
  const double plainFirst = clock.nsecsElapsed() / 1e6;

  const Round first = RunRound(box);
  std::vector<double> clickLarge, clickNext, preview;
  bool ok = first.ok;
  for (int i = 0; i < 5; ++i) {
    const Round r = RunRound(box);
    ok = ok && r.ok;
    clickLarge.push_back(r.clickLarge);
    clickNext.push_back(r.clickNext);
    preview.push_back(r.preview);
  }
  if (!ok) {
    std::printf("the preview did not show the clicked row's picture\n");
    return bench::kInputMissing;
  }

  const double plainMs = test_support::MedianMs(5, plain);

  const auto plain24 = [&] {
    platform::ImagingControl lead;
    lead.LoadImageFileScaled(photo24, box.width(), box.height());
    if (lead.ImageBitsPerPixel() != 24) lead.SetColorResolution(24, 4, 0, 0);
  };
  const double plain24Ms = test_support::MedianMs(5, plain24);
  std::vector<double> laterPreview, laterAbandoned, alonePreview;
  for (int i = 0; i < 5; ++i) {
    const LaterRow r = RunLaterRow(2, 3);
    const LaterRow alone = RunLaterRow(-1, 3);
    ok = ok && r.ok && alone.ok;
    laterPreview.push_back(r.preview);
    laterAbandoned.push_back(r.abandoned);
    alonePreview.push_back(alone.preview);
  }
  if (!ok) {
    std::printf("the later row's preview did not show its picture\n");
    return bench::kInputMissing;
  }
  const double laterMs = Median(laterPreview);

  const double steadyLarge = Median(clickLarge), steadyNext = Median(clickNext);
  const double steadyPreview = Median(preview);
  constexpr double kClickTargetMs = 50;
  constexpr double kPreviewRatio = 1.2;
  std::printf("preview box %d x %d pixels; 6000 x 4000 PNG\n", box.width(), box.height());
  std::printf("%-52s %9s %9s\n", "", "first", "steady");
  const auto row = [](const char* what, double a, double b) {
    std::printf("%-52s %7.1f ms %7.1f ms\n", what, a, b);
  };
  row("click on the large picture's row (answer)", first.clickLarge, steadyLarge);
  row("click on the next row while it is made (answer)", first.clickNext, steadyNext);
  row("reference: the click decoding on this thread", plainFirst, plainMs);
  std::printf("%-52s %9.3f %9.3f   (answer / 50 ms target)\n", "ratio against the target",
              std::max(first.clickLarge, first.clickNext) / kClickTargetMs,
              std::max(steadyLarge, steadyNext) / kClickTargetMs);
  row("preview: click to picture shown", first.preview, steadyPreview);
  row("reference: plain decode at the preview's size", plainFirst, plainMs);
  std::printf("%-52s %9.3f %9.3f   (target <= %.1f)\n", "ratio preview / plain decode",
              first.preview / plainFirst, steadyPreview / plainMs, kPreviewRatio);
  std::printf(
      "a preview left behind (100 MP progressive JPEG, then a 24 MP JPEG once the first's "
      "decode began), median of 5:\n");
  row("later row: click to picture shown", laterMs,
      *std::max_element(laterPreview.begin(), laterPreview.end()));
  row("reference: plain decode of it at the preview's size", plain24Ms, plain24Ms);
  row("its preview with nothing left behind", Median(alonePreview),
      *std::max_element(alonePreview.begin(), alonePreview.end()));
  row("the abandoned decode's memory given back, after it", Median(laterAbandoned),
      *std::max_element(laterAbandoned.begin(), laterAbandoned.end()));
  std::printf("%-52s %9.3f %9s   (target <= %.1f; second column: the longest)\n",
              "ratio later row / plain decode", laterMs / plain24Ms, "", kPreviewRatio);
  const bool met =
      std::max({first.clickLarge, first.clickNext, steadyLarge, steadyNext}) <= kClickTargetMs &&
      steadyPreview <= kPreviewRatio * plainMs && first.preview <= kPreviewRatio * plainFirst &&
      laterMs <= kPreviewRatio * plain24Ms;
  std::printf("%s\n", met ? "targets met" : "TARGETS MISSED");
  return met ? 0 : 1;
}
