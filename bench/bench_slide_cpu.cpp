// The picture workers' whole CPU per slide in a full-screen show of distinct, detailed
// camera-like photographs (made as bench_show_period makes them: 6000 x 4000 landscape
// and 4000 x 6000 portrait, baseline JPEG q92, progressive JPEG q92, PNG), shown on a
// 1920 x 1080 monitor fitted (調整１) and covering (調整２), each picture prepared ahead as
// the show does. Per format, the CPU of every thread but the interface thread from the
// first slide to the last, per slide, against the same pictures' reference decode in the
// same run on the same cores: `djpeg -scale N/8` at the smallest scale N whose picture
// still covers the size shown (the child's CPU), and for PNG a plain libpng decode of
// every row in this process (the thread's CPU).
//
//   targets (steady state, the second pass): baseline JPEG <= 1.3 x djpeg, progressive JPEG
//   <= 1.1 x djpeg, PNG <= 1.3 x libpng.
//
//   build/bench/bench_slide_cpu [jpeg|progressive|png]   (one format only)
// BENCH_DIR keeps the pictures between runs (shared with bench_show_period; the portrait
// ones are made once, about a minute).
#include <png.h>
#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csetjmp>
#include <cstdio>
#include <map>
#include <vector>

#include "bench/camera_pictures.h"
#include "bench/inputs.h"
#include "bench/show_setup.h"
#include "core/startup.h"
#include "core/state.h"
#include "engine/effects.h"
#include "engine/picture_prep.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "mainwindow/mainwindow.h"
#include "platform/background.h"
#include "platform/events.h"
#include "platform/imaging.h"
#include "tests/support/timing.h"

namespace {

using bench::Format;
using bench::FormatOf;

constexpr double kTargets[] = {1.3, 1.1, 1.3};  // JPEG, progressive, PNG
constexpr int kPerFormat = 4;                   // of each orientation
constexpr int kPasses = 2;

double Seconds(const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; }

double CpuOf(int who) {
  rusage u{};
  getrusage(who, &u);
  return Seconds(u.ru_utime) + Seconds(u.ru_stime);
}

double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec / 1e9;
}

struct Slide {
  QString path;
  QSize stored;
  QSize shown;  // the picture on the screen, from the first pass
};

// One show of `slides` in list order, once, each picture prepared ahead as the show does;
// the workers' CPU (every thread but this one), in seconds.
double ShowOnce(std::vector<Slide>& slides) {
  core::ListState& lists = core::Lists();
  for (size_t i = 0; i < slides.size(); ++i) lists.SlidePaths[int(i + 1)] = slides[i].path;
  lists.SlideEndIndex = short(slides.size() + 1);
  const double processBefore = CpuOf(RUSAGE_SELF);
  const double mainBefore = CpuOf(RUSAGE_THREAD);
  for (size_t i = 0; i < slides.size(); ++i) {
    lists.CurrentSlideIndex = short(i + 1);
    QStringList next;
    for (size_t j = i + 1; j < slides.size() && next.size() < engine::PicturesAheadLimit(); ++j)
      next << slides[j].path;
    engine::PrepareSlidePicture(next);
    engine::FitSlidePicture();
    engine::MakePictureDC();
    engine::RunDisplayEffect();
    engine::PreparePicturesAhead(next);
    platform::ProcessPendingEvents();
    slides[i].shown = engine::PictureMemDCImage().size();
  }
  engine::DiscardPictureAhead();
  return (CpuOf(RUSAGE_SELF) - processBefore) - (CpuOf(RUSAGE_THREAD) - mainBefore);
}

// The smallest DCT scale N/8 whose picture still covers `shown`.
int EighthsFor(const QSize& stored, const QSize& shown) {
  for (int m = 1; m < 8; ++m)
    if ((stored.width() * m + 7) / 8 >= shown.width() &&
        (stored.height() * m + 7) / 8 >= shown.height())
      return m;
  return 8;
}

// djpeg's CPU for the file at N/8, or -1 when it failed.
double DjpegCpu(const QString& path, int eighths) {
  const double before = CpuOf(RUSAGE_CHILDREN);
  const int rc = QProcess::execute(QStringLiteral("djpeg"),
                                   {QStringLiteral("-scale"), QStringLiteral("%1/8").arg(eighths),
                                    QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path});
  return rc == 0 ? CpuOf(RUSAGE_CHILDREN) - before : -1;
}

struct PngFailure {
  std::jmp_buf jump;
};

// A plain libpng decode of every row into r g b (8 bits); this thread's CPU, or -1.
double LibpngCpu(const QString& path) {
  const double before = ThreadCpu();
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (!file) return -1;
  PngFailure failure;
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, &failure,
      [](png_structp p, png_const_charp) {
        std::longjmp(static_cast<PngFailure*>(png_get_error_ptr(p))->jump, 1);
      },
      nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row;
  if (!png || !info || setjmp(failure.jump) != 0) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::fclose(file);
    return -1;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  row.resize(png_get_rowbytes(png, info));
  const png_uint_32 height = png_get_image_height(png, info);
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return ThreadCpu() - before;
}

// The slide's picture reached the surface: its mark at the shown picture's centre.
bool MarkShown(const Slide& slide, int index) {
  const QImage shown = engine::PictureMemDCImage();
  const QRgb p = shown.pixel(shown.width() / 2, shown.height() / 2);
  const QRgb m = bench::MarkOf(index);
  const int d =
      std::abs(qRed(p) - qRed(m)) + std::abs(qGreen(p) - qGreen(m)) + std::abs(qBlue(p) - qBlue(m));
  if (d < 20) return true;
  std::printf("%s was not shown: the centre of the shown picture is #%06x\n",
              qPrintable(slide.path), p & 0xffffff);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  test_support::PrepareBenchProcess(dir);
  QApplication app(argc, argv);
  mainwindow::Register();
  core::SetProgramEndHandler([](core::ProgramEnd) {});
  platform::WarmUpImageDecoders();  // as the program does at its start

  const QString work =
      qEnvironmentVariable("BENCH_DIR", QStringLiteral("/tmp/slideshow-bench-period"));
  if (!bench::InputFolder(work)) return bench::kInputMissing;
  const bench::PictureSet landscape = bench::kSets[0];
  const bench::PictureSet portrait{24, 4000, 6000, 3 * kPerFormat};
  const QStringList wide = bench::MakeSlides(work, landscape);
  const QStringList tall = bench::MakeSlides(work, portrait);
  if (wide.size() != landscape.slides || tall.size() != portrait.slides)
    return bench::kInputMissing;

  bench::MainWindowForShow();
  core::ShowSettings& s = core::Settings();
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  s.DisplayEffect = core::Effect::None;
  s.EraseEffect = core::Effect::None;
  core::Flags().FullScreenShowActive = true;
  engine::SetEffectPacing(engine::EffectPacing::NoWaits());
  engine::showWindow();
  platform::ProcessPendingEvents();
  std::printf("picture workers: %d, pictures held ahead: %d, %d cores usable\n",
              platform::BackgroundWorkers(), engine::PicturesAheadLimit(),
              QThread::idealThreadCount());

  bool ok = true;
  std::printf("%-18s %-6s %5s %12s %12s %12s %8s %8s\n", "format", "fit", "pass", "ours s/slide",
              "ref s/slide", "reference", "ratio", "/target");
  const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  for (int f = 0; f < 3; ++f) {
    if (!only.isEmpty() && only != QLatin1String(f == 0 ? "jpeg" : f == 1 ? "progressive" : "png"))
      continue;
    const Format format = static_cast<Format>(f);
    for (const core::SizeAdjust mode : {core::SizeAdjust::ShrinkToFit, core::SizeAdjust::Cover}) {
      s.SizeAdjustMode = mode;
      std::vector<Slide> slides;
      std::vector<int> marks;
      for (int i = 0, n = 0; i < landscape.slides && n < kPerFormat; ++i) {
        if (FormatOf(i) != format) continue;
        slides.push_back({wide[i], QSize(landscape.width, landscape.height), {}});
        marks.push_back(i);
        ++n;
      }
      for (int i = 0; i < portrait.slides; ++i) {
        if (FormatOf(i) != format) continue;
        slides.push_back({tall[i], QSize(portrait.width, portrait.height), {}});
        marks.push_back(i);
      }
      for (int pass = 1; pass <= kPasses; ++pass) {
        const double ours = ShowOnce(slides) / double(slides.size());
        double reference = 0;
        for (size_t k = 0; k < slides.size(); ++k) {
          if (slides[k].shown.isEmpty()) {
            std::printf("%s was not shown\n", qPrintable(slides[k].path));
            return bench::kInputMissing;
          }
          const double cpu =
              format == bench::kPng
                  ? LibpngCpu(slides[k].path)
                  : DjpegCpu(slides[k].path, EighthsFor(slides[k].stored, slides[k].shown));
          if (cpu < 0) {
            std::printf("the reference could not decode %s\n", qPrintable(slides[k].path));
            return bench::kInputMissing;
          }
          reference += cpu;
        }
        // The last slide's picture is the one on the surface now.
        if (!MarkShown(slides.back(), marks.back())) return bench::kInputMissing;
        reference /= double(slides.size());
        const double ratio = ours / reference;
        const bool counted = pass == kPasses;
        const bool missed = ratio > kTargets[f];
        if (counted) ok = ok && !missed;
        std::printf("%-18s %-6s %5s %12.3f %12.3f %12s %8.3f %8.3f%s\n", bench::kFormatNames[f],
                    mode == core::SizeAdjust::Cover ? "cover" : "fit",
                    pass == 1 ? "first" : "steady", ours, reference,
                    format == bench::kPng ? "libpng" : "djpeg N/8", ratio, ratio / kTargets[f],
                    missed && counted ? "  MISSED" : "");
      }
    }
  }
  std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
  return ok ? 0 : 1;
}
