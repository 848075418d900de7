// The real program's show period, end to end: distinct, detailed pictures (camera-like
// grain and fine texture, each picture its own) shown full screen at a 1-second interval,
// no effects, on a 1920 x 1080 virtual X server, in the order JPEG (baseline, quality 92),
// progressive JPEG (quality 92), PNG. Two sets: 36 pictures of 6000 x 4000 (24
// megapixels) and 12 of 8688 x 5792 (50 megapixels). A probe in this process reads the
// screen's centre pixel about every half millisecond (XGetImage); each picture has a mark
// of its own colour there, so the moment each slide reaches the screen is known to a
// millisecond, and every picture is seen to have been read and shown. The reference, a
// bare window changed by a 1-second timer on the same screen and cores, runs just before.
// The change from the first slide to the second is the show's start-up and is printed
// apart.
//
//   targets, quiet: for every format, median period <= 1.03 x the interval, longest <=
//   1.1 x; busy (another program keeps every core busy at the same niceness), all formats
//   together: median <= 1.05 x and longest <= 1.5 x at 24 megapixels, median <= 1.2 x at
//   50; whole-process peak memory of the program (VmHWM) < 200 MiB.
// feh, shown the same pictures full screen with a 1-second delay on the same screen and
// cores, is the side-by-side reference of a picture viewer doing the same work (figures
// only; it is left out when not installed).
//
//   build/bench/bench_show_period [24|50] [rounds] [quiet|busy|info] [422|444|420]
//     quiet: the quiet targets; busy: the busy targets; info: memory target only; the
//     JPEGs' colour sampling (4:2:2 as cameras write it unless given)
//     (scripts/bench-show-period.sh pins it to cores with taskset and starts the other
//     program).
// BENCH_DIR keeps the pictures between runs (made once: a few minutes).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/camera_pictures.h"
#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "tests/support/earlier_run.h"
#include "tests/support/timing.h"
#include "tests/support/virtual_display.h"

// Last: Xlib's macros (None, Bool, Status) would clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using bench::FormatOf;
using bench::kFormatNames;
using bench::MarkOf;
using bench::PictureSet;
using Clock = std::chrono::steady_clock;

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;
constexpr double kMedianTarget = 1.03;
constexpr double kLongestTarget = 1.10;
constexpr double kBusyMedianTarget[] = {1.05, 1.20};  // 24, 50 megapixels
constexpr double kBusyLongestTarget = 1.50;
constexpr int kFehSlides = 12;
constexpr double kMemoryTargetMiB = 200;
constexpr int kReferenceChanges = 12;
constexpr int kIntervalMs = 1000;
constexpr int kMostSlides = 36;

int SlideOfPixel(QRgb p, int slides) {
  int best = -1, bestDistance = 20;
  for (int i = 0; i < slides; ++i) {
    const QRgb m = MarkOf(i);
    const int d = std::abs(qRed(p) - qRed(m)) + std::abs(qGreen(p) - qGreen(m)) +
                  std::abs(qBlue(p) - qBlue(m));
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// The slideshow file and the settings of an earlier run: the slides in list order,
// repeating, 1 second, full screen at start, no effect, sound, macro or control box.
QString MakeShow(const QString& appFolder, const QString& dataHome, const QStringList& slides,
                 int intervalSeconds) {
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = intervalSeconds;
  s.AlwaysFullScreen = true;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  s.SizeAdjustMode = core::SizeAdjust::ShrinkToFit;
  s.Repeat = true;
  core::SaveSettingsFile();
  for (const QString& path : slides) {
    listeditor::slideListWindow().slideList.AddItem(path);
    listeditor::slideListWindow().scheduleList.AddItem(QString(30, QLatin1Char(' ')));
  }
  QString show = dataHome + QStringLiteral("/period.kvz");
  if (!core::SaveSlideshowFile(show)) return {};
  if (auto* editor = listeditor::SlideListWindowIfLoaded()) editor->Unload();
  core::ResetAllState();
  return show;
}

double PeakMiB(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
  return -1;
}

double LoadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  return f.readAll().split(' ')[0].toDouble();
}

struct Arrival {
  double seconds;
  int slide;
};

struct Probed {
  std::vector<Arrival> arrivals;
  bool outOfOrder = false;
};

// Reads the screen's centre pixel about every half millisecond while `watched` runs,
// until `wanted` marks have come one after another.
Probed ProbeScreen(::Display* probe, const QProcess& watched, int wanted, int slides,
                   double secondsPerSlide = 4) {
  const Window root = DefaultRootWindow(probe);
  Probed out;
  const auto t0 = Clock::now();
  const double timeout = 40 + wanted * secondsPerSlide;
  int last = -1;
  while (int(out.arrivals.size()) < wanted && watched.state() == QProcess::Running) {
    const double now = std::chrono::duration<double>(Clock::now() - t0).count();
    if (now > timeout) break;
    XImage* image = XGetImage(probe, root, kScreenW / 2, kScreenH / 2, 1, 1, AllPlanes, ZPixmap);
    if (image) {
      const unsigned long p = XGetPixel(image, 0, 0);
      XDestroyImage(image);
      const int slide = SlideOfPixel(qRgb((p >> 16) & 255, (p >> 8) & 255, p & 255), slides);
      if (slide >= 0 && slide != last) {
        if (last >= 0 && slide != (last + 1) % slides) out.outOfOrder = true;
        out.arrivals.push_back({now, slide});
        last = slide;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return out;
}

// The reference: a full-screen window that shows the marks in turn as the program's slide
// timer does, the timer off while it paints and started again after, at the same
// interval; what the machine's load alone does to a period.
class Reference : public QWidget {
 public:
  explicit Reference(int slides) : slides_(slides) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      mark_ = (mark_ + 1) % slides_;
      repaint();
      timer_.start(kIntervalMs);
    });
    timer_.start(kIntervalMs);
  }
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), MarkOf(mark_)); }

 private:
  QTimer timer_;
  int slides_;
  int mark_ = 0;
};

struct Figures {
  double median = 0, shortest = 0, longest = 0;
};

Figures FiguresOf(const std::vector<double>& list) {
  return {test_support::Median(list), *std::min_element(list.begin(), list.end()),
          *std::max_element(list.begin(), list.end())};
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  test_support::PrepareBenchProcess(dir);
  QApplication app(argc, argv);
  if (argc > 2 && std::string(argv[1]) == "--reference") {
    Reference window(std::clamp(std::atoi(argv[2]), 1, kMostSlides));
    window.setGeometry(0, 0, kScreenW, kScreenH);  // no window manager on the screen
    window.show();
    return app.exec();
  }
  const int megapixels = argc > 1 ? std::atoi(argv[1]) : 24;
  const int sampling = argc > 4 ? std::atoi(argv[4]) : 422;
  const PictureSet set =
      bench::Sampled(megapixels == 50 ? bench::kSets[1] : bench::kSets[0], sampling);
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  const std::string mode = argc > 3 ? argv[3] : "quiet";
  if ((mode != "quiet" && mode != "busy" && mode != "info") || !bench::KnownSampling(sampling)) {
    std::fprintf(stderr, "usage: %s [24|50] [rounds] [quiet|busy|info] [422|444|420]\n", argv[0]);
    return 2;
  }
  // Busy: all formats together, the 50-megapixel show's median only.
  const bool busy = mode == "busy";
  const bool periodTargets = mode == "quiet";
  const double medianTarget = busy ? kBusyMedianTarget[set.megapixels == 50] : kMedianTarget;
  const double longestTarget =
      busy ? (set.megapixels == 24 ? kBusyLongestTarget : 1e9) : kLongestTarget;
  const int intervalSeconds = kIntervalMs / 1000;

  const QString work = qEnvironmentVariable("BENCH_DIR", dir.path());
  QDir().mkpath(work);
  const QStringList slides = bench::MakeSlides(work, set);
  if (slides.size() != set.slides) return 2;

  QTemporaryDir dataHome;
  const QString appFolder = test_support::AppFolderIn(dataHome);
  const QString show = MakeShow(appFolder, dataHome.path(), slides, intervalSeconds);
  if (show.isEmpty()) return 2;

  test_support::VirtualDisplay x(kScreenW, kScreenH);
  if (!x.Start()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 2;
  }
  ::Display* probe = XOpenDisplay(x.Display().toLatin1().constData());
  if (!probe) return 2;

  // The reference first, on the same screen and cores, under the same load.
  QProcess reference;
  if (!test_support::StartProgram(reference, QCoreApplication::applicationFilePath(),
                                  test_support::ProgramEnvironment(x.Display(), dataHome.path()),
                                  {QStringLiteral("--reference"), QString::number(set.slides)}))
    return 2;
  const Probed referenceProbe = ProbeScreen(probe, reference, kReferenceChanges + 1, set.slides);
  reference.kill();
  reference.waitForFinished(5000);
  std::vector<double> referencePeriods;
  for (size_t i = 2; i < referenceProbe.arrivals.size(); ++i)
    referencePeriods.push_back(referenceProbe.arrivals[i].seconds -
                               referenceProbe.arrivals[i - 1].seconds);
  if (referencePeriods.empty()) {
    std::printf("the reference window never reached the screen\n");
    return 2;
  }

  QProcess program;
  const double loadBefore = LoadAverage();
  if (!test_support::StartProgram(program, QStringLiteral(SLIDESHOW_BIN),
                                  test_support::ProgramEnvironment(x.Display(), dataHome.path()),
                                  {show})) {
    std::fprintf(stderr, "the program did not start\n");
    return 2;
  }

  // Every change of the mark at the screen's centre, for the rounds asked and two slides.
  const int wanted = rounds * set.slides + 2;
  const Probed probed = ProbeScreen(probe, program, wanted, set.slides);
  const std::vector<Arrival>& arrivals = probed.arrivals;
  const bool outOfOrder = probed.outOfOrder;
  const double peak = PeakMiB(program.processId());
  const double loadAfter = LoadAverage();
  program.terminate();
  if (!program.waitForFinished(20000)) program.kill();

  // feh, the same screen, cores and load: the first pictures of the set, once round and two
  // slides more.
  std::vector<double> fehPeriods;
  double fehPeak = -1;
  if (!QStandardPaths::findExecutable(QStringLiteral("feh")).isEmpty()) {
    QProcess feh;
    const QStringList fehArgs =
        QStringList{QStringLiteral("--fullscreen"), QStringLiteral("--hide-pointer"),
                    QStringLiteral("--slideshow-delay"), QString::number(intervalSeconds)} +
        slides.mid(0, kFehSlides);
    if (test_support::StartProgram(feh, QStringLiteral("feh"),
                                   test_support::ProgramEnvironment(x.Display(), dataHome.path()),
                                   fehArgs)) {
      const Probed fehProbe = ProbeScreen(probe, feh, kFehSlides + 2, kFehSlides, 15);
      fehPeak = PeakMiB(feh.processId());
      for (size_t i = 2; i < fehProbe.arrivals.size(); ++i)
        fehPeriods.push_back(fehProbe.arrivals[i].seconds - fehProbe.arrivals[i - 1].seconds);
    }
    feh.terminate();
    if (!feh.waitForFinished(20000)) feh.kill();
  }
  XCloseDisplay(probe);

  std::set<int> seen;
  for (const Arrival& a : arrivals) seen.insert(a.slide);
  if (int(arrivals.size()) < wanted || int(seen.size()) != set.slides) {
    std::printf("only %zu slides reached the screen (wanted %d), %zu of the %d pictures\n",
                arrivals.size(), wanted, seen.size(), set.slides);
    return 1;
  }
  // The period of each slide: from the slide before it to it, by the slide's format. The
  // first change is the show's start-up (the first slide's sound and media back ends are
  // loaded after it is painted, before its interval begins): shown apart, not counted.
  std::map<int, std::vector<double>> periods;
  std::vector<double> all;
  const double startUp = arrivals[1].seconds - arrivals[0].seconds;
  for (size_t i = 2; i < arrivals.size(); ++i) {
    const double p = arrivals[i].seconds - arrivals[i - 1].seconds;
    periods[FormatOf(arrivals[i].slide)].push_back(p);
    all.push_back(p);
  }
  std::printf("\nperiods in the show's order (slide: seconds):");
  for (size_t i = 1; i < arrivals.size(); ++i)
    std::printf("%s %d: %.3f", i % 10 == 1 ? "\n " : "", arrivals[i].slide + 1,
                arrivals[i].seconds - arrivals[i - 1].seconds);
  std::printf("\n");
  std::printf(
      "\n%d slides of %d megapixels (%d x %d, JPEG q92, progressive JPEG q92, PNG in turn, "
      "%d:%d:%d JPEGs, every one distinct) on a %dx%d virtual screen, %d s interval, %s, %d cores "
      "usable; "
      "load average %.1f before, %.1f after\n",
      wanted, set.megapixels, set.width, set.height, set.sampling / 100, set.sampling / 10 % 10,
      set.sampling % 10, kScreenW, kScreenH, intervalSeconds,
      busy ? "another program busy on every core" : "no other program started",
      QThread::idealThreadCount(), loadBefore, loadAfter);
  std::printf("%-18s %6s %10s %10s %10s %14s %14s\n", "format", "slides", "median s", "min s",
              "longest s", "median/target", "longest/target");
  bool ok = !outOfOrder;
  const auto row = [&](const char* name, const std::vector<double>& list, bool counted) {
    const Figures f = FiguresOf(list);
    const double medianRatio = f.median / intervalSeconds / medianTarget;
    const double longestRatio = f.longest / intervalSeconds / longestTarget;
    const bool missed = medianRatio > 1 || longestRatio > 1;
    std::printf("%-18s %6zu %10.3f %10.3f %10.3f %14.3f %14.3f%s\n", name, list.size(), f.median,
                f.shortest, f.longest, medianRatio, longestRatio,
                !missed   ? ""
                : counted ? "  MISSED"
                          : "  (no target)");
    if (counted) ok = ok && !missed;
  };
  for (const auto& [format, list] : periods) row(kFormatNames[format], list, periodTargets);
  row("all", all, periodTargets || busy);
  const Figures r = FiguresOf(referencePeriods);
  std::printf(
      "%-18s %6zu %10.3f %10.3f %10.3f   (a bare window changed by a %d s timer, "
      "same screen, cores and load, just before)\n",
      "reference", referencePeriods.size(), r.median, r.shortest, r.longest, intervalSeconds);
  std::printf("ratio to the reference: median %.3f, longest %.3f\n",
              FiguresOf(all).median / r.median, FiguresOf(all).longest / r.longest);
  if (!fehPeriods.empty()) {
    const Figures f = FiguresOf(fehPeriods);
    std::printf(
        "%-18s %6zu %10.3f %10.3f %10.3f   (feh --fullscreen --slideshow-delay %d, the first "
        "%d pictures, same screen, cores and load, just after; peak memory %.1f MiB)\n",
        "feh", fehPeriods.size(), f.median, f.shortest, f.longest, intervalSeconds, kFehSlides,
        fehPeak);
    std::printf("ratio of ours to feh's: median %.3f, longest %.3f\n",
                FiguresOf(all).median / f.median, FiguresOf(all).longest / f.longest);
  } else {
    std::printf("feh: not installed or its pictures never reached the screen (no figure)\n");
  }
  std::printf("mean period %.3f s; the first change, at start-up, not counted: %.3f s\n",
              (arrivals.back().seconds - arrivals[1].seconds) / double(all.size()), startUp);
  std::printf("whole-process peak memory %.1f MiB (target < %.0f MiB, ratio %.3f)%s\n", peak,
              kMemoryTargetMiB, peak / kMemoryTargetMiB,
              peak > 0 && peak < kMemoryTargetMiB ? "" : "  MISSED");
  if (outOfOrder) std::printf("slides came out of order  MISSED\n");
  ok = ok && peak > 0 && peak < kMemoryTargetMiB;
  std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
  return ok ? 0 : 1;
}
