// Times every display and erase effect on a shown 1920 x 1080 show window at the fastest
// speed, with no pauses, against one full-surface copy of the picture measured in the same
// run. The drawing of an effect should cost at most 10 such copies, so that the pauses,
// not the drawing, set an effect's length. Then every display and erase effect at several
// speeds and counts against its designed length (the sum of the pauses the effect's design
// makes over the picture, counted by this program, on or off the screen): within 15 %,
// first run (from a fresh state) and steady state. One without pauses is designed to last
// its own drawing with the window's repaints off plus the one repaint of the whole surface
// that follows it, each timed until the window system has it, alternating with the shown
// runs: the median of 21 pairs' ratios, from a fresh state and steady, each shown run
// against the unshown run and repaint taken right after it, so that both share the state
// the machine is in at that moment (on a virtual machine a 2-ms run's length comes and goes
// by a fifth from one moment to the next).
// BENCH_EFFECTS_ONLY="erase from outside" times only the cases whose side and name start
// so. Exits 1 when a figure misses its target. Under QT_QPA_PLATFORM=xcb
// (scripts/bench-show-period.sh runs it so under Xvfb) the window is a real X window.
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/full_copy.h"
#include "core/monitors.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/effects.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "mainwindow/mainwindow.h"
#include "platform/events.h"
#include "platform/random.h"
#include "tests/support/timing.h"

namespace {

using test_support::MedianMs;

const char* const kNames[] = {"from top",         "from bottom",    "from left",
                              "from right",       "from centre",    "from outside",
                              "horizontal slits", "vertical slits", "mosaic"};

// A round of a variable-speed pause lasts 2.5 microseconds (the documented slot).
constexpr double kRoundMs = 0.0025;

// Rounds of one pause: rounds k = 1, 2, ... run while k <= n.
double Rounds(double n) { return n >= 1.0 ? std::floor(n + 1e-6) : 0.0; }

// The designed length of an effect over a W x H picture, counted here from the pacing
// table and the effects' geometry, apart from the code under test: every pause counts,
// whether or not its step lies on the screen.
double DesignedPausesMs(short code, int speed, int count, bool fixed, double W, double H) {
  const float factor = 2.0f;  // EffectDelayFactor during a show
  const int slower = static_cast<short>(7 - speed);
  const int s = speed < 7 ? 1 : speed - 6;    // strip step
  const int s5 = speed <= 6 ? 1 : speed - 5;  // centre and outside step
  long long pauses = 0;
  double rounds = 0, sleepMs = 0;
  switch (code) {
    case 0:
    case 1:
    case 2:
    case 3: {
      const bool side = code >= 2;
      const int step = side ? static_cast<int>(std::floor(1.5 * s)) : s;
      pauses = static_cast<long long>(std::floor((side ? W : H) / step)) + 1;  // after each
      rounds = Rounds((side ? 0.7 : 1.0) * static_cast<short>(slower * 10) * factor);
      sleepMs = 1;
      break;
    }
    case 4: {
      // Grows from the centre until every edge reaches the picture's; a pause each step.
      const int hc = static_cast<int>(std::nearbyint(H / 2)),
                wc = static_cast<int>(std::nearbyint(W / 2));
      const int DY = s5, DX = std::max(1, static_cast<int>(std::floor(double(wc) * s5 / hc)));
      int YT = hc, YB = hc, XL = wc, XR = wc;
      bool changed = true;
      while (changed) {
        ++pauses;
        changed = false;
        if (YB < H) YB += DY, changed = true;
        if (YB > H) YB = static_cast<int>(H);
        if (YT > 0) YT -= DY, changed = true;
        if (YT < 0) YT = 0;
        if (XR < W) XR += DX, changed = true;
        if (XR > W) XR = static_cast<int>(W);
        if (XL > 0) XL -= DX, changed = true;
        if (XL < 0) XL = 0;
      }
      rounds = Rounds(static_cast<short>(slower * 15) * factor);
      sleepMs = 2;
      break;
    }
    case 5: {
      // Bands from the edges to the centre lines; a pause each step.
      const double DY = s5, DX = std::max(1.0, std::floor(W * s5 / H));
      double T = 0, B = H, L = 0, R = W;
      bool changed = true;
      while (changed) {
        ++pauses;
        changed = false;
        if (T < H / 2) T += DY, changed = true;
        if (T > H / 2) T = H / 2;
        if (B > H / 2) B -= DY, changed = true;
        if (B < H / 2) B = H / 2;
        if (L < W / 2) L += DX, changed = true;
        if (L > W / 2) L = W / 2;
        if (R > W / 2) R -= DX, changed = true;
        if (R < W / 2) R = W / 2;
      }
      rounds = Rounds(static_cast<short>(slower * 15) * factor);
      sleepMs = 2;
      break;
    }
    case 6:
    case 7: {
      const double length = code == 6 ? H : W;
      const int S = std::max(2, static_cast<int>(std::floor(float(length) / float(count))));
      const long long n = static_cast<long long>(std::floor(length / S));
      const int b = speed <= 7 ? 1 : speed - 6;
      const long long passes = S / b + 1;
      rounds = Rounds(static_cast<short>(slower * 6) * factor);
      // Variable: a pause before each pass and each band; fixed: 1 ms before each band.
      pauses = fixed ? passes * (n + 1) : passes * (n + 2);
      sleepMs = 1;
      break;
    }
    case 8:
      // A pause before each of 4 x count^2 blocks; fixed: 1 ms before block k < count^2.
      pauses = fixed ? static_cast<long long>(count) * count - 1 : 4LL * count * count;
      rounds = Rounds(7000 * std::pow(1.08, 10 - speed) / std::pow(count, 2.1));
      sleepMs = 1;
      break;
    default:
      return 0;
  }
  return fixed ? pauses * sleepMs : pauses * rounds * kRoundMs;
}

}  // namespace

int main(int argc, char** argv) {
  // One offscreen monitor of 1920 x 1080.
  QTemporaryDir dir;
  test_support::UseOneOffscreenMonitor(dir);
  QApplication app(argc, argv);
  mainwindow::Register();

  core::ResetAllState();
  core::BuildMonitorTable();
  core::ShowSettings& s = core::Settings();
  s.DisplayEffectSpeed = s.EraseEffectSpeed = 10;  // the fastest
  s.DisplaySlitCount = s.EraseSlitCount = 10;
  s.DisplayMosaicCount = s.EraseMosaicCount = 10;
  core::Flags().EffectDelayFactor = 2.0f;
  core::Flags().FullScreenShowActive = true;
  core::Lists().CurrentSlideIndex = 2;
  // No pauses; the steps still process events as in a show.
  engine::EffectPacing pacing = engine::EffectPacing::Default();
  pacing.roundSlot = std::chrono::nanoseconds(0);
  pacing.fixedSleeps = false;
  engine::SetEffectPacing(pacing);
  platform::SeedRandom(1);

  engine::ShowWindow& screen = engine::showWindow();
  screen.Show();
  screen.FitShowPictureBoxes();
  platform::ProcessPendingEvents();
  const QSize size = screen.showSurface.Canvas().size();
  const QImage picture = test_support::TestPattern(size.width(), size.height());
  core::workWindow().holderPicture.SetPicture(picture);
  auto select = [&] { engine::SelectPictureDC(picture); };

  const double copyMs = bench::FullSurfaceCopyMs(screen.showSurface);
  std::printf("surface %dx%d, one full copy: %.3f ms\n\n", size.width(), size.height(), copyMs);
  std::printf("%-8s %-18s %10s %8s\n", "side", "effect", "ms", "copies");

  double worst = 0;
  auto report = [&](const char* side, const char* name, double ms) {
    const double ratio = ms / copyMs;
    worst = std::max(worst, ratio);
    std::printf("%-8s %-18s %10.3f %8.2f%s\n", side, name, ms, ratio, ratio > 10 ? "  > 10" : "");
  };

  for (short code = 0; code <= 8; ++code) {
    const double ms = MedianMs(
        7,
        [&] {
          select();
          screen.showSurface.Cls();
          platform::ProcessPendingEvents();
          s.DisplayEffect = core::DisplayEffectOfNumber(code);
        },
        [] { engine::RunDisplayEffect(); });
    report("display", kNames[code], ms);
  }
  report("display", "none",
         MedianMs(
             7,
             [&] {
               select();
               s.DisplayEffect = core::Effect::None;
             },
             [] { engine::RunDisplayEffect(); }));
  for (short code = 0; code <= 8; ++code) {
    const double ms = MedianMs(
        7,
        [&] {
          // The picture is up before it is erased.
          select();
          s.DisplayEffect = core::Effect::None;
          engine::RunDisplayEffect();
          platform::ProcessPendingEvents();
          s.EraseEffect = core::EraseEffectOfNumber(code);
        },
        [] { engine::RunEraseEffect(); });
    report("erase", kNames[code], ms);
  }
  std::printf("\nworst: %.2f full copies (target: at most 10)\n", worst);
  // The input: the picture as large as the surface, shown whole by a display effect.
  select();
  s.DisplayEffect = core::Effect::None;
  engine::RunDisplayEffect();
  platform::ProcessPendingEvents();
  if (size != QSize(1920, 1080) ||
      screen.showSurface.Image().convertToFormat(QImage::Format_RGB32) !=
          picture.convertToFormat(QImage::Format_RGB32)) {
    std::printf("the picture was not shown on a 1920 x 1080 surface (%d x %d)\n", size.width(),
                size.height());
    return 2;
  }

  // How long each effect lasts against its designed length: the sum of its pauses, counted
  // from the pacing table and the effects' geometry (DesignedPausesMs). An effect
  // without pauses is as long as its own drawing plus showing the result once (one repaint
  // of the whole surface): its drawing is timed on the same surface with the window's
  // repaints off, in rounds alternating with the shown runs.
  std::printf("\n%-8s %-18s %6s %6s %10s %10s %7s %7s\n", "side", "effect", "speed", "count",
              "design ms", "real ms", "first", "steady");
  double worstTiming = 0;
  struct TimingCase {
    bool display;
    short code;
    int speed;
    int count;  // slits or mosaic blocks
    bool fixed;
  };
  std::vector<TimingCase> cases;
  for (bool display : {true, false}) {
    for (short code = 0; code <= 8; ++code) {
      const core::Effect effect = core::DisplayEffectOfNumber(code);
      for (int speed : {-30, -10, 0, 7, 10}) {
        if (effect == core::Effect::HorizontalSlits || effect == core::Effect::VerticalSlits) {
          for (int count : {2, 100}) cases.push_back({display, code, speed, count, false});
        } else if (effect == core::Effect::Mosaic) {
          for (int count : {5, 10, 100}) cases.push_back({display, code, speed, count, false});
        } else {
          cases.push_back({display, code, speed, 10, false});
        }
      }
    }
    cases.push_back({display, core::DisplayEffectNumber(core::Effect::FromTop), 0, 10, true});
    cases.push_back({display, core::DisplayEffectNumber(core::Effect::Mosaic), 0, 30, true});
  }
  // A fresh state for a first run: the same picture and cleared surface as every run, and
  // caches holding none of the last run's pixels.
  std::vector<quint32> evictor(std::size_t{64} << 18);  // 64 MiB
  auto evictCaches = [&evictor] {
    for (std::size_t i = 0; i < evictor.size(); i += 16) evictor[i] += 1;
  };
  // One run of case `c`, timed until it is on the screen; `shown` false: the window's
  // repaints off meanwhile, and `repaintMs` gets the time of the one repaint of its result
  // that follows, until the window system has it. Each starts with nothing left to paint.
  auto runOnce = [&](const TimingCase& c, bool shown, bool fresh, double* repaintMs = nullptr) {
    using Clock = std::chrono::steady_clock;
    platform::SeedRandom(1);
    select();
    if (c.display) {
      screen.showSurface.Cls();
    } else {
      // The picture is up before it is erased.
      s.DisplayEffect = core::Effect::None;
      engine::RunDisplayEffect();
    }
    bench::Settle();
    s.DisplayEffect = core::DisplayEffectOfNumber(c.code);
    s.EraseEffect = core::EraseEffectOfNumber(c.code);
    if (fresh) evictCaches();
    if (!shown) screen.showSurface.setUpdatesEnabled(false);
    const auto t0 = Clock::now();
    if (c.display) {
      engine::RunDisplayEffect();
    } else {
      engine::RunEraseEffect();
    }
    // Shown: until the window system has the last paint. Unshown: nothing went to it, and
    // the round trip is left for the repaint's own timing, so that it is counted once.
    platform::ProcessPendingEvents();
    if (shown) bench::Settle();
    const auto t1 = Clock::now();
    if (!shown) {
      screen.showSurface.setUpdatesEnabled(true);  // repaints the whole surface
      bench::Settle();
      if (repaintMs)
        *repaintMs = std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
    }
    bench::Settle();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
  };
  constexpr int kFreshRounds = 21;
  constexpr int kSteadyRounds = 21;
  int misses = 0;
  const QByteArray only = qgetenv("BENCH_EFFECTS_ONLY");
  for (const TimingCase& c : cases) {
    if (!only.isEmpty() &&
        !(QByteArray(c.display ? "display " : "erase ") + kNames[c.code]).startsWith(only))
      continue;
    s.DisplayEffectSpeed = s.EraseEffectSpeed = static_cast<short>(c.speed);
    s.DisplaySlitCount = s.EraseSlitCount = static_cast<short>(c.count);
    s.DisplayMosaicCount = s.EraseMosaicCount = static_cast<short>(c.count);
    s.EffectSpeedFixed = core::OnOff::When(c.fixed);
    const char* side = c.display ? "display" : "erase";
    // The designed length: the pauses the effect makes over this picture.
    const double pausesMs =
        DesignedPausesMs(c.code, c.speed, c.count, c.fixed, size.width(), size.height());
    engine::SetEffectPacing(engine::EffectPacing::Default());
    const double firstShown = runOnce(c, true, true);
    double designMs = 0, realMs = 0, first = 0, steady = 0;
    char note[96] = "";
    if (pausesMs < 1.0) {
      // Pauses of less than a round: the drawing alone sets the pace, and the screen has
      // to show its result once: the unshown run and the repaint that follows it. First
      // runs (from a fresh state) and steady ones are each taken several times, shown and
      // unshown runs alternating, so that both share whatever else the machine is doing.
      std::vector<double> freshShown{firstShown}, freshHidden, freshRepaint;
      for (int i = 0; i < kFreshRounds; ++i) {
        if (i > 0) freshShown.push_back(runOnce(c, true, true));
        freshHidden.push_back(runOnce(c, false, true, &freshRepaint.emplace_back()));
      }
      std::vector<double> shown, hidden, repaint;
      for (int i = 0; i < kSteadyRounds; ++i) {
        shown.push_back(runOnce(c, true, false));
        hidden.push_back(runOnce(c, false, false, &repaint.emplace_back()));
      }
      // Each shown run against the unshown run and repaint right after it.
      const auto pairRatio = [](const std::vector<double>& shownRuns,
                                const std::vector<double>& hiddenRuns,
                                const std::vector<double>& repaints) {
        std::vector<double> ratios;
        for (size_t i = 0; i < shownRuns.size(); ++i)
          ratios.push_back(shownRuns[i] / (hiddenRuns[i] + repaints[i]));
        return test_support::Median(ratios);
      };
      using test_support::Median;
      realMs = Median(shown);
      designMs = Median(hidden) + Median(repaint);
      first = pairRatio(freshShown, freshHidden, freshRepaint);
      steady = pairRatio(shown, hidden, repaint);
      std::snprintf(note, sizeof note, "  no pauses: drawing unshown %.2f + one repaint %.2f ms",
                    Median(hidden), Median(repaint));
    } else {
      designMs = pausesMs;
      realMs = runOnce(c, true, false);
      first = firstShown / designMs;
      steady = realMs / designMs;
      if (c.fixed) std::snprintf(note, sizeof note, "  fixed");
    }
    const double off = std::max(std::abs(first - 1.0), std::abs(steady - 1.0));
    worstTiming = std::max(worstTiming, off);
    if (off > 0.15) ++misses;
    std::printf("%-8s %-18s %6d %6d %10.1f %10.1f %7.3f %7.3f%s%s\n", side, kNames[c.code], c.speed,
                c.count, designMs, realMs, first, steady, note,
                off > 0.15 ? "  off by > 15 %" : "");
    std::fflush(stdout);
  }
  std::printf(
      "\nworst timing, first run or steady: %.1f %% off the designed length, %d of %zu cases "
      "off by more than 15 %% (target: within 15 %%)\n",
      worstTiming * 100, misses, cases.size());
  const bool ok = worst <= 10 && worstTiming <= 0.15;
  std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
  return ok ? 0 : 1;
}
