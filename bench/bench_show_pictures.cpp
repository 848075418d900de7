// A show of 24-megapixel pictures (6000 x 4000: JPEG with EXIF orientation 6, progressive
// JPEG, PNG, TIFF, interlaced PNG, BMP) on a 1920 x 1080 monitor, each measurement in a
// fresh process:
//
//   input latency   a PNG slide in the main window; how long an event posted every 2 ms
//                   waits before it is processed while the slide is prepared (target
//                   <= 50 ms), beside the time the preparation takes, which is what an
//                   event waited when the picture was prepared on the interface thread;
//   slide change    with the next slide prepared ahead, the time from the slide timer's
//                   tick to the picture on the show surface, against one full-surface
//                   copy plus the display effect on the same picture (target <= 1x), on
//                   the hidden surface and on a shown window (a real X window under Xvfb
//                   where xvfb-run is installed);
//   peak memory     the whole process's peak while it shows two slides of one format,
//                   the second prepared ahead while the first is shown (target < 150 MiB).
//
//   build/bench/bench_show_pictures
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "bench/full_copy.h"
#include "bench/inputs.h"
#include "bench/show_setup.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/effects.h"
#include "engine/picture_prep.h"
#include "engine/show_window.h"
#include "engine/slideplayer.h"
#include "engine/slidetimer.h"
#include "engine/surfaces.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "tests/support/pictures.h"
#include "tests/support/timing.h"

namespace {

using test_support::MakePhoto;
using test_support::StatusKb;
using Clock = std::chrono::steady_clock;
using test_support::Median;

// The main window and, for a full-screen show, the show window, as a show has them: no
// effect pauses, no sound, macro or question.
int g_dialogs = 0;  // a picture that cannot be read asks a question

void SetUpShow(bool fullScreen, const QStringList& slides) {
  platform::SetDialogResponder([](const platform::DialogCall&) {
    ++g_dialogs;
    return platform::DialogAnswer{};
  });
  core::SetProgramEndHandler([](core::ProgramEnd) {});
  core::TitlePanelTestHooks().holdSeconds = 0;
  core::MainWindow& mainWin = bench::MainWindowForShow();
  bench::QuietShowSettings(3);
  mainWin.previewBox.SetWidth(mainWin.Width() - 600);
  mainWin.previewBox.SetHeight(mainWin.Height() - 1450 - core::Surfaces().FrameExtraHeight);
  bench::LoadSlides(slides);
  mainWin.startButton.SetEnabled(false);  // a show runs
  core::Flags().ShowRunning = true;
  if (fullScreen) {
    core::Flags().FullScreenShowActive = true;
    engine::showWindow().FitShowPictureBoxes();  // the surfaces cover the monitor
  }
  platform::ProcessPendingEvents();
}

void Pass(short index) {
  core::Lists().CurrentSlideIndex = index;
  engine::ShowCurrentSlide();
}

// Every slide's picture was read: none was refused (a question) or taken out of the list,
// and a picture is held. Says which when not.
bool SlidesRead(int slides) {
  if (g_dialogs == 0 && core::Lists().SlideEndIndex == slides + 1 &&
      !core::workWindow().holderPicture.Picture().isNull())
    return true;
  std::printf("a slide's picture was not read (questions %d, slides left %d of %d)\n", g_dialogs,
              core::Lists().SlideEndIndex - 1, slides);
  return false;
}

// ---- the measurements, each in its own process --------------------------------------------

int MeasureMemory(const QString& first, const QString& second) {
  SetUpShow(true, {first, second});
  const long before = StatusKb("VmRSS");
  Pass(1);
  engine::PictureAheadFor(second);
  Pass(2);
  if (!SlidesRead(2)) return bench::kInputMissing;
  std::printf("RESULT %.1f %.1f\n", before / 1024.0, StatusKb("VmHWM") / 1024.0);
  return 0;
}

// Posted events carry the moment they were posted; the receiver keeps the longest wait.
class LatencyProbe : public QObject {
 public:
  struct Posted : QEvent {
    explicit Posted(Clock::time_point t) : QEvent(QEvent::User), at(t) {}
    Clock::time_point at;
  };
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    const double ms =
        std::chrono::duration<double, std::milli>(Clock::now() - static_cast<Posted*>(e)->at)
            .count();
    longest = std::max(longest, ms);
    ++handled;
    return true;
  }
  double longest = 0;
  int handled = 0;
};

int MeasureLatency(const QString& picture, const QString& other) {
  SetUpShow(false, {other, picture});
  Pass(1);  // the libraries loaded, as in a running show
  engine::DiscardPictureAhead();
  LatencyProbe probe;
  std::atomic<bool> running{true};
  std::thread poster([&] {
    while (running) {
      QCoreApplication::postEvent(&probe, new LatencyProbe::Posted(Clock::now()));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  QElapsedTimer t;
  t.start();
  Pass(2);
  const double passMs = t.nsecsElapsed() / 1e6;
  running = false;
  poster.join();
  platform::ProcessPendingEvents();
  if (!SlidesRead(2)) return bench::kInputMissing;
  std::printf("RESULT %.1f %.1f %d\n", probe.longest, passMs, probe.handled);
  return 0;
}

int MeasureSlideChange(const QStringList& files, bool shown) {
  // Each format seven times in turn (a tick takes well under a millisecond: with fewer, the
  // median is left to chance); every slide is prepared ahead by the one before.
  QStringList slides;
  for (int r = 0; r < 7; ++r) slides += files;
  slides += files.first();
  SetUpShow(true, slides);
  core::MainWindow& mainWin = core::mainWindow();
  if (shown) {
    // The show window on the screen: the tick's repaint reaches the window system.
    engine::showWindow().Show();
    platform::ProcessPendingEvents();
  }
  Pass(1);
  std::map<QString, std::vector<double>> ticks, effects;
  // Every picture held ahead finished: no decode shares the memory's bandwidth with the
  // tick or with the yardstick (in a show two may run beside the tick; the end-to-end
  // period of bench_show_period measures that).
  auto settle = [] {
    for (const QString& path : engine::PicturesAhead()) engine::PictureAheadFor(path);
  };
  for (int i = 2; i <= slides.size(); ++i) {
    engine::PictureAheadFor(slides[i - 1]);
    settle();
    mainWin.slideTimer.SetEnabled(false);
    core::Lists().CurrentSlideIndex = static_cast<short>(i);
    const auto t0 = Clock::now();
    engine::onSlideTimerTick();
    bench::Settle();  // the repaint, on the screen
    ticks[slides[i - 1]].push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    mainWin.slideTimer.SetEnabled(false);
    // The preparations begun by the tick end before the yardstick is timed.
    settle();
    // The display effect alone on the same picture, painted.
    effects[slides[i - 1]].push_back(test_support::MedianMs(5, [] {
      engine::RunDisplayEffect();
      bench::Settle();
    }));
  }
  // The yardstick: one full-surface copy, as the effects' timing program measures it (a
  // picture as large as the surface drawn onto it and repainted), plus the display effect
  // of each format's picture (above).
  engine::ShowWindow& screen = engine::showWindow();
  const QSize size = screen.showSurface.Canvas().size();
  if (!SlidesRead(static_cast<int>(slides.size()))) return bench::kInputMissing;
  const double copyMs = bench::FullSurfaceCopyMs(screen.showSurface);
  std::printf("RESULT %.3f %dx%d", copyMs, size.width(), size.height());
  for (const QString& f : files) std::printf(" %.3f %.3f", Median(ticks[f]), Median(effects[f]));
  std::printf("\n");
  return 0;
}

// Runs a measurement in a fresh process; with `xvfbRun`, on a real X window of a 1920 x 1080
// virtual screen.
QStringList RunChild(const QStringList& args, const QString& xvfbRun = {}) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  if (xvfbRun.isEmpty()) {
    child.start(QCoreApplication::applicationFilePath(), args);
  } else {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    child.start(xvfbRun, QStringList{QStringLiteral("-a"), QStringLiteral("-s"),
                                     QStringLiteral("-screen 0 1920x1080x24 -nolisten tcp"),
                                     QCoreApplication::applicationFilePath()} +
                             args);
  }
  child.waitForFinished(-1);
  const QByteArray out = child.readAllStandardOutput();
  const bool finished = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
  for (const QByteArray& line : out.split('\n')) {
    if (!line.isEmpty() && !line.startsWith("RESULT ")) std::printf("  %s\n", line.constData());
    if (finished && line.startsWith("RESULT "))
      return QString::fromLatin1(line.mid(7)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  }
  std::fprintf(stderr, "measurement %s failed\n", qPrintable(args.join(' ')));
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  test_support::PrepareBenchProcess(dir);
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() == 3 && args[0] == QLatin1String("--memory"))
    return MeasureMemory(args[1], args[2]);
  if (args.size() == 3 && args[0] == QLatin1String("--latency"))
    return MeasureLatency(args[1], args[2]);
  if (args.size() > 1 && args[0] == QLatin1String("--change"))
    return MeasureSlideChange(args.mid(1), false);
  if (args.size() > 1 && args[0] == QLatin1String("--change-shown"))
    return MeasureSlideChange(args.mid(1), true);

  std::printf(
      "making 6000 x 4000 photographs (JPEG with EXIF 6, progressive JPEG, PNG, TIFF, "
      "interlaced PNG, BMP)...\n");
  std::fflush(stdout);
  const QString work = qEnvironmentVariable("BENCH_DIR", dir.path());
  const QImage photo = MakePhoto(6000, 4000);
  struct Input {
    const char* name;
    QString path;
  };
  std::vector<Input> inputs = {{"JPEG", work + "/photo.jpg"},
                               {"progressive JPEG", work + "/progressive.jpg"},
                               {"PNG", work + "/photo.png"},
                               {"TIFF", work + "/photo.tif"},
                               {"interlaced PNG", work + "/interlaced.png"},
                               {"BMP", work + "/photo.bmp"}};
  // Kept between runs in BENCH_DIR: written when missing, each write checked, and every
  // picture there with its size before anything is measured.
  if (!bench::InputFolder(work)) return bench::kInputMissing;
  bool written = true;
  auto make = [&written](const QString& path, const std::function<bool()>& write) {
    if (QFile::exists(path)) return;
    if (!write()) {
      QFile::remove(path);
      written = bench::InputFault(QStringLiteral("could not be written"), path);
    }
  };
  make(inputs[0].path, [&] {
    return bench::WriteInput(inputs[0].path, test_support::JpegWithOrientation(photo, 6, 90));
  });
  make(inputs[1].path, [&] {
    QImageWriter writer(inputs[1].path, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(true);
    return writer.write(photo);
  });
  make(inputs[2].path, [&] { return photo.save(inputs[2].path, "PNG", 90); });
  make(inputs[3].path, [&] { return photo.save(inputs[3].path, "TIFF"); });
  make(inputs[4].path, [&] { return test_support::SaveInterlacedPng(photo, inputs[4].path); });
  make(inputs[5].path,
       [&] { return photo.convertToFormat(QImage::Format_RGB888).save(inputs[5].path, "BMP"); });
  for (Input& in : inputs) {
    const QString copy = in.path + QStringLiteral(".2") + in.path.right(4);
    make(copy, [&] { return QFile::copy(in.path, copy); });
  }
  if (!written) return bench::kInputMissing;
  for (Input& in : inputs) {
    for (const QString& path : {in.path, in.path + QStringLiteral(".2") + in.path.right(4)}) {
      if (!bench::PictureInputThere(path, photo.size())) return bench::kInputMissing;
    }
  }

  bool ok = true;
  std::printf(
      "\ninput latency while a 24 MP slide is prepared in the main window "
      "(an event posted every 2 ms):\n");
  for (int i : {2, 0, 1}) {
    const QStringList r = RunChild({"--latency", inputs[i].path, inputs[0].path + ".2.jpg"});
    if (r.size() < 3) {
      ok = false;
      continue;
    }
    const double longest = r[0].toDouble();
    std::printf(
        "  %-18s longest wait %6.1f ms (%s events)   preparation %7.1f ms   "
        "%.2f x target 50 ms\n",
        inputs[i].name, longest, qPrintable(r[2]), r[1].toDouble(), longest / 50);
    ok = ok && longest <= 50 && r[2].toInt() > 0;
  }

  // The shown window is a real X window where Xvfb is installed: Qt's offscreen platform
  // keeps its windows in another pixel format, whose conversion a screen does not have.
  const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
  for (const char* mode : {"--change", "--change-shown"}) {
    const bool shown = QLatin1String(mode) == QLatin1String("--change-shown");
    std::printf(
        "\nslide change with the next slide prepared ahead (tick to picture on the %s, "
        "median of 7):\n",
        shown ? (xvfbRun.isEmpty() ? "shown window, Qt's offscreen platform"
                                   : "shown window, a real X window under Xvfb")
              : "hidden surface");
    QStringList files;
    for (int i : {0, 1, 2}) files << inputs[i].path;
    const QStringList r =
        RunChild(QStringList{QString::fromLatin1(mode)} + files, shown ? xvfbRun : QString());
    if (r.size() >= 8) {
      const double copy = r[0].toDouble();
      std::printf("  one full-surface copy of %s: %.2f ms\n", qPrintable(r[1]), copy);
      for (int i = 0; i < 3; ++i) {
        const double ms = r[2 + 2 * i].toDouble();
        const double yard = copy + r[3 + 2 * i].toDouble();
        std::printf("  %-18s %6.2f ms against copy + effect %.2f ms   %.2f x target%s\n",
                    inputs[i].name, ms, yard, ms / yard, ms <= yard ? "" : "  MISSED");
        ok = ok && ms <= yard;
      }
    } else {
      ok = false;
    }
  }

  std::printf(
      "\nwhole-process peak memory showing two slides of one format, the second "
      "prepared ahead:\n");
  for (const Input& in : inputs) {
    const QStringList r =
        RunChild({"--memory", in.path, in.path + QStringLiteral(".2") + in.path.right(4)});
    if (r.size() < 2) {
      ok = false;
      continue;
    }
    const double peak = r[1].toDouble();
    std::printf("  %-18s %6.1f MiB (%.1f MiB before the first slide)   %.2f x target 150 MiB\n",
                in.name, peak, r[0].toDouble(), peak / 150);
    ok = ok && peak < 150;
  }
  std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
  return ok ? 0 : 1;
}
