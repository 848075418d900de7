// Times a show's decode of a 100-megapixel progressive JPEG (the box of a 1920 x 1080
// screen, on the pictures' workers) against libjpeg-turbo's own `djpeg -scale 1/8` of the
// same file, on 2 and 4 cores (the process and djpeg bound to them): the first decode in
// the process and the median of the next ones, each beside djpeg's median. Without files
// it makes photo-like pictures of 11520 x 8640 at quality 92 with `cjpeg -progressive`,
// at 4:2:0 and 4:2:2. Target: at most 1.3 times djpeg's time, first and steady; the
// program exits non-zero when a figure misses it or a picture is not shown.
//
//   build/bench/bench_progressive_jpeg [file.jpg ...]
#include <sched.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/background.h"
#include "platform/imaging.h"
#include "tests/support/timing.h"

namespace {

constexpr double kTarget = 1.3;
constexpr int kRounds = 3;

// A photograph's mix of smooth areas, edges and grain, as PPM, a row at a time.
bool WritePhotoPpm(const QString& path, int w, int h) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(QStringLiteral("P6\n%1 %2\n255\n").arg(w).arg(h).toLatin1()) < 0) return false;
  quint32 seed = 12345;
  QByteArray row(3 * w, '\0');
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double fx = x * 0.0013, fy = y * 0.0017;
      const double base = 128 + 60 * std::sin(fx * 3 + std::cos(fy * 2)) +
                          30 * std::sin(fx * 17 + fy * 11) +
                          20 * std::sin(x * 0.11 + y * 0.07) * std::sin(x * 0.05);
      for (int c = 0; c < 3; ++c) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        const double v = base + c * 15 * std::sin(fx * 5 + c) + (int(seed % 256) - 128) * 0.15;
        row[3 * x + c] = static_cast<char>(v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v));
      }
    }
    if (file.write(row) != row.size()) return false;
  }
  return file.flush();
}

// The first `cores` of the CPUs the process was started on (taskset's), for every thread of
// the process: a worker made in an earlier round keeps its own mask otherwise.
bool BindToCores(int cores) {
  static const cpu_set_t given = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
  }();
  cpu_set_t set;
  CPU_ZERO(&set);
  int taken = 0;
  for (int c = 0; c < CPU_SETSIZE && taken < cores; ++c) {
    if (CPU_ISSET(c, &given)) {
      CPU_SET(c, &set);
      ++taken;
    }
  }
  if (taken < cores) return false;
  bool bound = true;
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    bound &= sched_setaffinity(thread.toInt(), sizeof set, &set) == 0;
  return bound;
}

double DjpegMs(const QString& path) {
  std::vector<double> ms;
  for (int i = 0; i < kRounds; ++i) {
    QElapsedTimer t;
    t.start();
    const int rc = QProcess::execute(
        QStringLiteral("djpeg"), {QStringLiteral("-scale"), QStringLiteral("1/8"),
                                  QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path});
    if (rc != 0) return -1;
    ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  return test_support::Median(ms);
}

// One show decode on the workers, as a slide's is; -1 when the picture is not shown.
double ShowDecodeMs(const QString& path) {
  bool shown = false;
  QElapsedTimer t;
  t.start();
  auto job = platform::StartBackgroundJob(
      [&](const platform::BackgroundJob&) {
        try {
          platform::ImagingControl lead;
          lead.LoadImageFileScaled(path, 1920, 1080);
          shown = lead.ImageWidth() > 0;
        } catch (...) {
          shown = false;
        }
      },
      true);
  job->WaitBlocking();
  const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
  return shown ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList files = app.arguments().mid(1);
  QTemporaryDir dir;
  if (files.isEmpty()) {
    const QString ppm = dir.filePath(QStringLiteral("photo.ppm"));
    if (!dir.isValid() || !WritePhotoPpm(ppm, 11520, 8640)) {
      std::fprintf(stderr, "cannot write the picture\n");
      return 2;
    }
    for (const char* sampling : {"2x2", "2x1"}) {
      const QString out = dir.filePath(QStringLiteral("p%1.jpg").arg(QLatin1String(sampling)));
      const int rc = QProcess::execute(
          QStringLiteral("cjpeg"), {QStringLiteral("-quality"), QStringLiteral("92"),
                                    QStringLiteral("-progressive"), QStringLiteral("-sample"),
                                    QLatin1String(sampling), QStringLiteral("-outfile"), out, ppm});
      if (rc != 0) {
        std::fprintf(stderr, "cjpeg failed\n");
        return 2;
      }
      files << out;
    }
    QFile::remove(ppm);
  }
  bool missed = false;
  std::printf("%-40s %5s %10s %10s %10s %7s %7s\n", "file", "cores", "first ms", "steady ms",
              "djpeg ms", "first", "steady");
  for (const QString& path : files) {
    for (const int cores : {2, 4}) {
      if (!BindToCores(cores)) {
        std::fprintf(stderr, "cannot bind to %d cores\n", cores);
        return 2;
      }
      platform::SetBackgroundWorkers(cores);
      const double first = ShowDecodeMs(path);
      std::vector<double> steady;
      for (int i = 0; i < kRounds; ++i) steady.push_back(ShowDecodeMs(path));
      const double ours = test_support::Median(steady);
      const double djpeg = DjpegMs(path);
      const bool shown = first > 0 && ours > 0 && djpeg > 0;
      const double r1 = first / djpeg, r2 = ours / djpeg;
      std::printf("%-40s %5d %10.0f %10.0f %10.0f %7.2f %7.2f%s\n",
                  qPrintable(path.section(QLatin1Char('/'), -1)), cores, first, ours, djpeg, r1, r2,
                  !shown                           ? "  NOT SHOWN"
                  : (r1 > kTarget || r2 > kTarget) ? "  MISSED"
                                                   : "");
      if (!shown || r1 > kTarget || r2 > kTarget) missed = true;
    }
  }
  std::printf("target: at most %.1f x djpeg -scale 1/8, first and steady\n", kTarget);
  return missed ? 1 : 0;
}
