// What one picture's preparation for the full-screen show (1920 x 1080) adds to the process
// at its height, against what the workers' budget reserved for it: the show period's
// camera-like pictures of 24 and 50 megapixels, baseline and progressive JPEG in each colour
// sampling (4:4:4, 4:2:2, 4:2:0) and PNG, each prepared ahead as the show does it with three
// workers (a progressive picture's colour detail on a second), each in a fresh process
// whose decoders were used once on a small picture first.
//
//   target: the peak added <= the reservation, every picture (the budget holds only when
//   every estimate does)
//
//   build/bench/bench_decode_memory [24|50|all]
// BENCH_DIR keeps the pictures between runs (those of bench_show_period, made when missing).
#include <QApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/camera_pictures.h"
#include "bench/inputs.h"
#include "bench/peak_memory.h"
#include "bench/show_setup.h"
#include "core/work_window.h"
#include "engine/picture_prep.h"
#include "engine/show_window.h"
#include "platform/events.h"
#include "tests/support/timing.h"

namespace {

constexpr int kRuns = 2;  // the larger of two fresh processes

// The full-screen show's state, with no effect, so that the surface is composed too.
void SetUpShow() {
  bench::MainWindowForShow();
  bench::QuietShowSettings(1);
  core::Flags().ShowRunning = true;
  core::Flags().FullScreenShowActive = true;
  engine::showWindow().FitShowPictureBoxes();
  engine::SetPicturesAheadLimit(1, 3);
  platform::ProcessPendingEvents();
}

bool Prepare(const QString& path) {
  engine::PreparePicturesAhead({path});
  const bool made = engine::PictureAheadFor(path);
  return made;
}

int MeasureOne(const QString& path, const QString& warm) {
  SetUpShow();
  // The decoders and their libraries loaded, as in a running show.
  if (!Prepare(warm)) return bench::kInputMissing;
  engine::DiscardPictureAhead();
  const double added = bench::PeakAddedMb([&] {
    if (!Prepare(path)) std::printf("not prepared\n");
  });
  const double reserved = engine::LastDecodeReserved() / 1048576.0;
  // PeakAddedMb counts kB / 1024: MiB.
  std::printf("RESULT %.1f %.1f\n", added, reserved);
  return added < 0 ? bench::kInputMissing : 0;
}

struct Measured {
  double added = -1, reserved = -1;
};

Measured RunChild(const QString& path, const QString& warm) {
  Measured m;
  for (int r = 0; r < kRuns; ++r) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), path, warm});
    if (!child.waitForFinished(300000) || child.exitCode() != 0) return {};
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
      if (!line.startsWith("RESULT ")) continue;
      const QList<QByteArray> f = line.split(' ');
      m.added = std::max(m.added, f[1].toDouble());
      m.reserved = f[2].toDouble();
    }
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  test_support::PrepareBenchProcess(dir);
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() == 3 && args[0] == QLatin1String("--one")) return MeasureOne(args[1], args[2]);
  const std::string which = argc > 1 ? argv[1] : "all";

  const QString work = qEnvironmentVariable("BENCH_DIR", dir.path());
  if (!bench::InputFolder(work)) return bench::kInputMissing;
  // A small progressive picture warms every decoder a show uses.
  const QString warm = work + QStringLiteral("/warm-progressive.jpg");
  if (!QFileInfo::exists(warm)) {
    QImageWriter writer(warm, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(test_support::TestPattern(2400, 1600))) {
      bench::InputFault(QStringLiteral("could not be written"), warm);
      return bench::kInputMissing;
    }
  }

  bool ok = true;
  std::printf("%-4s %-18s %-8s %8s %12s %12s %8s\n", "MP", "format", "sampling", "file MB",
              "reserved MiB", "added MiB", "ratio");
  for (const bench::PictureSet& base : bench::kSets) {
    if (which != "all" && std::stoi(which) != base.megapixels) continue;
    bool pngDone = false;
    for (const int sampling : {444, 422, 420}) {
      bench::PictureSet set = bench::Sampled(base, sampling);
      set.slides = 3;  // the first baseline, progressive and PNG of the period's set
      const QStringList paths = bench::MakeSlides(work, set);
      if (paths.size() != 3) return bench::kInputMissing;
      for (int i = 0; i < 3; ++i) {
        if (bench::FormatOf(i) == bench::kPng && std::exchange(pngDone, true)) continue;
        const Measured m = RunChild(paths[i], warm);
        if (m.added < 0) {
          std::printf("%s: the preparation failed\n", qPrintable(paths[i]));
          return bench::kInputMissing;
        }
        const bool within = m.added <= m.reserved;
        ok = ok && within;
        std::printf("%-4d %-18s %-8s %8.1f %12.1f %12.1f %8.2f%s\n", set.megapixels,
                    bench::kFormatNames[bench::FormatOf(i)],
                    bench::FormatOf(i) == bench::kPng ? "-" : qPrintable(QString::number(sampling)),
                    QFileInfo(paths[i]).size() / 1e6, m.reserved, m.added, m.added / m.reserved,
                    within ? "" : "  MISSED");
        std::fflush(stdout);
      }
    }
  }
  std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
  return ok ? 0 : 1;
}
