// The program's start-up: the time from starting the real program to its first paint (its
// main window, with the title panel, on the screen) on a virtual X screen of 1280 x 1024,
// against a minimal Qt 6 window of the same size started the same way on the same screen
// in the same run (bench/startup_reference/minimal_window.cpp, linked to Qt Widgets
// alone). A probe in this process reads the screen's middle row and column about every
// quarter millisecond (XGetImage): the first paint is the first change from the empty
// screen. The two programs take turns. First starts: each in a data folder of its own with
// no settings files yet, 5 of each program, the median (one such start alone came 1.1 to
// 1.6 times the other's from run to run); steady: the median of the starts after the
// first in one data folder. Target: at most 1.5 x the minimal window's, first start and
// steady. Exits 1 when a figure misses it, 2 when a program is missing or never reached
// the screen.
//
//   build/bench/bench_startup [starts]      (default 9; pin it with taskset)
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/timing.h"
#include "tests/support/virtual_display.h"

// Last: Xlib's macros (None, Bool, Status) would clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTarget = 1.5;

// The screen's middle row and column, as bytes.
std::vector<char> Cross(::Display* probe) {
  const Window root = DefaultRootWindow(probe);
  const int w = DisplayWidth(probe, DefaultScreen(probe));
  const int h = DisplayHeight(probe, DefaultScreen(probe));
  std::vector<char> out;
  for (const auto& [x, y, cw, ch] : {std::array<int, 4>{0, h / 2, w, 1}, {w / 2, 0, 1, h}}) {
    XImage* image = XGetImage(probe, root, x, y, cw, ch, AllPlanes, ZPixmap);
    if (!image) return {};
    out.insert(out.end(), image->data, image->data + image->bytes_per_line * image->height);
    XDestroyImage(image);
  }
  return out;
}

// Polls until the screen equals (or, `differ`, no longer equals) `empty`; the seconds it
// took, or -1 when `ms` passed first or `watched` ended.
double WaitForScreen(::Display* probe, const std::vector<char>& empty, bool differ,
                     const QProcess* watched, int ms, Clock::time_point t0) {
  for (;;) {
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (s * 1000 > ms) return -1;
    const std::vector<char> now = Cross(probe);
    if (!now.empty() && (now != empty) == differ) return s;
    if (watched && watched->state() == QProcess::NotRunning) return -1;
    std::this_thread::sleep_for(std::chrono::microseconds(250));
  }
}

// One start of `binary`: milliseconds from the start to its first paint; -1 when it never
// came. The program is ended and its window gone before this returns.
double TimeFirstPaint(::Display* probe, const std::vector<char>& empty, const QString& binary,
                      const QProcessEnvironment& env) {
  QProcess program;
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const auto t0 = Clock::now();
  program.start(binary, {});
  const double s =
      program.waitForStarted(10000) ? WaitForScreen(probe, empty, true, &program, 30000, t0) : -1;
  program.terminate();
  if (!program.waitForFinished(20000)) {
    program.kill();
    program.waitForFinished(5000);
  }
  if (WaitForScreen(probe, empty, false, nullptr, 10000, Clock::now()) < 0) return -1;
  return s < 0 ? -1 : s * 1000;
}

double LoadAverage() {
  double load = -1;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int starts = argc > 1 ? std::max(2, std::atoi(argv[1])) : 9;
  const QString programBin = QStringLiteral(SLIDESHOW_BIN);
  const QString minimalBin = QStringLiteral(MINIMAL_WINDOW_BIN);
  for (const QString& bin : {programBin, minimalBin}) {
    if (!QFileInfo(bin).isExecutable()) {
      std::printf("missing program: %s\n", qPrintable(bin));
      return 2;
    }
  }
  test_support::VirtualDisplay x;
  if (!x.Start()) {
    std::printf("Xvfb did not start\n");
    return 2;
  }
  ::Display* probe = XOpenDisplay(x.Display().toLatin1().constData());
  if (!probe) {
    std::printf("the screen %s could not be read\n", qPrintable(x.Display()));
    return 2;
  }
  const std::vector<char> empty = Cross(probe);
  if (empty.empty()) {
    std::printf("the screen %s could not be read\n", qPrintable(x.Display()));
    return 2;
  }
  std::printf("first paint after the start, on a %d x %d virtual X screen; load average %.2f\n",
              DisplayWidth(probe, 0), DisplayHeight(probe, 0), LoadAverage());
  std::fflush(stdout);
  // `rounds` starts of each program by turns, the reference first in even rounds, each
  // start in `dataHome`, or in a fresh data folder of its own when `dataHome` is null.
  auto takeTurns = [&](int rounds, const QTemporaryDir* dataHome, std::vector<double>& program,
                       std::vector<double>& minimal) {
    for (int i = 0; i < rounds; ++i) {
      for (int k = 0; k < 2; ++k) {
        const bool reference = (i + k) % 2 == 0;
        std::optional<QTemporaryDir> fresh;
        if (!dataHome) fresh.emplace();
        const QTemporaryDir& home = dataHome ? *dataHome : *fresh;
        if (test_support::AppFolderIn(home).isEmpty()) {
          std::printf("no data folder\n");
          return false;
        }
        const double ms =
            TimeFirstPaint(probe, empty, reference ? minimalBin : programBin,
                           test_support::ProgramEnvironment(x.Display(), home.path()));
        if (ms < 0) {
          std::printf("%s never reached the screen\n",
                      reference ? "the minimal window" : "the program");
          return false;
        }
        (reference ? minimal : program).push_back(ms);
      }
    }
    return true;
  };
  constexpr int kFirstStarts = 5;
  std::vector<double> programFirst, minimalFirst, program, minimal;
  QTemporaryDir dataHome;
  const bool reached = takeTurns(kFirstStarts, nullptr, programFirst, minimalFirst) &&
                       takeTurns(starts, &dataHome, program, minimal);
  XCloseDisplay(probe);
  if (!reached) return 2;

  using test_support::Median;
  const double firstRatio = Median(programFirst) / Median(minimalFirst);
  // The first start in the shared folder wrote its settings files: not a steady one.
  const std::vector<double> programSteady(program.begin() + 1, program.end());
  const std::vector<double> minimalSteady(minimal.begin() + 1, minimal.end());
  const double steadyRatio = Median(programSteady) / Median(minimalSteady);
  std::printf("%-36s %10s %10s\n", "ms to the first paint", "first", "steady");
  std::printf("%-36s %10.1f %10.1f\n", "the program", Median(programFirst), Median(programSteady));
  std::printf("%-36s %10.1f %10.1f\n", "a minimal Qt 6 window", Median(minimalFirst),
              Median(minimalSteady));
  std::printf("%-36s %10.2f %10.2f   (%.2f x and %.2f x target %.1f)\n", "ratio", firstRatio,
              steadyRatio, firstRatio / kTarget, steadyRatio / kTarget, kTarget);
  for (const auto& [name, v] :
       {std::pair{"program, first starts", &programFirst},
        std::pair{"minimal, first starts", &minimalFirst},
        std::pair{"program, one folder", &program}, std::pair{"minimal, one folder", &minimal}}) {
    std::printf("  %s (ms):", name);
    for (double ms : *v) std::printf(" %.0f", ms);
    std::printf("\n");
  }
  std::printf(
      "first: %d starts each in folders of their own, median; steady: %zu starts each, "
      "median; load average at the end %.2f\n",
      kFirstStarts, programSteady.size(), LoadAverage());
  const bool ok = firstRatio <= kTarget && steadyRatio <= kTarget;
  std::printf("%s\n", ok ? "target met" : "TARGET MISSED");
  return ok ? 0 : 1;
}
