// A movie slide's start on a shown X window: a full-screen show on a virtual X server shows
// a picture, then the slide timer's tick brings a 3-second MP4 slide (640 x 360 H.264 with
// AAC sound, one colour of its own). A probe on another X connection reads the pixel at the
// screen's centre (where the movie window opens) about every half millisecond and measures
// the time from the tick to the movie's first frame there. The reference is
// gst-launch-1.0's playbin on the same file in the same run: from its start to the first
// video buffer at its sink. First run (a fresh process) and steady state (median of the
// next 5), each as a ratio against the target.
//
//   targets: ours <= 1.5 x playbin, first run and steady state; the old picture seen at
//   the movie window's centre at most 20 ms after the window was mapped (the window
//   system's expose round trip; never the picture before for longer).
//
//   build/bench/bench_movie_start [movie.mp4]     (starts its own Xvfb; without a file it
//                                                  makes one with gst-launch-1.0)
// Exits 1 on a missed target, 2 when an input or a tool is missing or unread.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/show_setup.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/startup.h"
#include "core/state.h"
#include "engine/effects.h"
#include "engine/show_window.h"
#include "engine/slideplayer.h"
#include "engine/slidetimer.h"
#include "listeditor/slide_list_window.h"
#include "mainwindow/mainwindow.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "tests/support/timing.h"
#include "tests/support/virtual_display.h"

// Last: Xlib's macros (None, Bool, Status) would clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 6;  // the first, then the steady state
constexpr double kRatioTarget = 1.5;
constexpr double kShowThroughTargetMs = 20;
const QRgb kPicture = qRgb(200, 30, 30);  // the slide before the movie
const QRgb kMovie = qRgb(32, 192, 64);    // every frame of the movie (0xff20c040)

bool Near(unsigned long pixel, QRgb c, int tolerance = 24) {
  return std::abs(int((pixel >> 16) & 255) - qRed(c)) < tolerance &&
         std::abs(int((pixel >> 8) & 255) - qGreen(c)) < tolerance &&
         std::abs(int(pixel & 255) - qBlue(c)) < tolerance;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double LoadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  return f.readAll().split(' ')[0].toDouble();
}

// ---- the program's side, in a child process on the virtual screen ----------------------

// Reads the screen's centre from its own X connection while armed: when the movie's colour
// first shows there, and how long after the movie window was mapped the picture before
// still showed there.
class Probe {
 public:
  bool Open(unsigned long showWindow) {
    display_ = XOpenDisplay(nullptr);
    showWindow_ = showWindow;
    if (!display_) return false;
    thread_ = std::thread([this] { Run(); });
    return true;
  }
  ~Probe() {
    quit_ = true;
    if (thread_.joinable()) thread_.join();
    if (display_) XCloseDisplay(display_);
  }
  // Starts a measurement from `t0`.
  void Arm(Clock::time_point t0) {
    t0_ = t0;
    firstFrameMs_ = -1;
    mappedMs_ = -1;
    showThroughMs_ = 0;
    armed_ = true;
  }
  void Disarm() { armed_ = false; }
  double FirstFrameMs() const { return firstFrameMs_; }
  double MappedMs() const { return mappedMs_; }
  double ShowThroughMs() const { return showThroughMs_; }
  // The centre's colour now, read on the probe's connection (only while disarmed).
  bool CentreIs(QRgb c) const { return Near(lastPixel_, c); }

 private:
  // A viewable top-level window other than the show window covers the centre.
  bool OtherWindowAtCentre(int cx, int cy) {
    ::Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(display_, root, &root, &parent, &children, &n)) return false;
    bool found = false;
    for (unsigned int i = 0; i < n && !found; ++i) {
      if (children[i] == showWindow_) continue;
      XWindowAttributes a;
      if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
      found = cx >= a.x && cx < a.x + a.width && cy >= a.y && cy < a.y + a.height;
    }
    if (children) XFree(children);
    return found;
  }

  void Run() {
    const ::Window root = DefaultRootWindow(display_);
    const int cx = DisplayWidth(display_, DefaultScreen(display_)) / 2;
    const int cy = DisplayHeight(display_, DefaultScreen(display_)) / 2;
    while (!quit_) {
      XImage* image = XGetImage(display_, root, cx, cy, 1, 1, AllPlanes, ZPixmap);
      if (image) {
        lastPixel_ = XGetPixel(image, 0, 0);
        XDestroyImage(image);
      }
      if (armed_) {
        const double now = Ms(Clock::now() - t0_);
        if (mappedMs_ < 0 && OtherWindowAtCentre(cx, cy)) mappedMs_ = now;
        if (firstFrameMs_ < 0 && Near(lastPixel_, kMovie)) firstFrameMs_ = now;
        if (mappedMs_ >= 0 && firstFrameMs_ < 0 && Near(lastPixel_, kPicture))
          showThroughMs_ = now - mappedMs_;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }

  ::Display* display_ = nullptr;
  unsigned long showWindow_ = 0;
  std::thread thread_;
  std::atomic<bool> quit_{false};
  std::atomic<bool> armed_{false};
  std::atomic<unsigned long> lastPixel_{0};
  Clock::time_point t0_;
  std::atomic<double> firstFrameMs_{-1};
  std::atomic<double> mappedMs_{-1};
  std::atomic<double> showThroughMs_{0};
};

// The show: picture, movie, picture, movie ... full screen, as a running show has it: no
// effects, sound, macro or question; every message box answered and counted.
int MeasureOurs(const QString& movie, const QString& picture) {
  int boxes = 0;
  platform::SetDialogResponder([&boxes](const platform::DialogCall& call) {
    ++boxes;
    std::fprintf(stderr, "message box: %s\n", qPrintable(call.text));
    return platform::DialogAnswer{};
  });
  mainwindow::Register();
  core::SetProgramEndHandler([](core::ProgramEnd) {});
  core::TitlePanelTestHooks().holdSeconds = 0;
  core::MainWindow& mainWin = bench::MainWindowForShow();
  bench::QuietShowSettings(1);
  QStringList slides;
  for (int i = 1; i <= 2 * kRuns; ++i) slides << (i % 2 ? picture : movie);
  bench::LoadSlides(slides);
  mainWin.startButton.SetEnabled(false);  // a show runs
  core::Flags().ShowRunning = true;
  core::Flags().FullScreenShowActive = true;
  engine::ShowWindow& screen = engine::showWindow();
  screen.Show();
  screen.FitShowPictureBoxes();
  platform::ProcessPendingEvents();

  Probe probe;
  if (!probe.Open(screen.winId())) {
    std::fprintf(stderr, "the probe cannot open the display\n");
    return 2;
  }
  std::vector<double> frames, throughs;
  for (int run = 0; run < kRuns; ++run) {
    core::Lists().CurrentSlideIndex = static_cast<short>(2 * run + 1);
    engine::ShowCurrentSlide();
    QElapsedTimer wait;
    wait.start();
    while (!probe.CentreIs(kPicture) && wait.elapsed() < 10000) {
      platform::ProcessPendingEvents();
      QThread::msleep(1);
    }
    if (!probe.CentreIs(kPicture)) {
      std::fprintf(stderr, "the picture before the movie never reached the screen\n");
      return 2;
    }
    mainWin.slideTimer.SetEnabled(false);
    core::Lists().CurrentSlideIndex = static_cast<short>(2 * run + 2);
    probe.Arm(Clock::now());
    engine::onSlideTimerTick();  // returns once the movie window has closed
    probe.Disarm();
    mainWin.slideTimer.SetEnabled(false);
    std::fprintf(stderr,
                 "run %d: first frame %.0f ms, window mapped %.0f ms, picture before seen "
                 "%.0f ms after\n",
                 run + 1, probe.FirstFrameMs(), probe.MappedMs(), probe.ShowThroughMs());
    frames.push_back(probe.FirstFrameMs());
    throughs.push_back(probe.ShowThroughMs());
  }
  const std::vector<double> steady(frames.begin() + 1, frames.end());
  const bool allShown = std::all_of(frames.begin(), frames.end(), [](double f) { return f >= 0; });
  std::printf("RESULT %.1f %.1f %.1f %d\n", allShown ? frames[0] : -1.0,
              allShown ? test_support::Median(steady) : -1.0,
              *std::max_element(throughs.begin(), throughs.end()), boxes);
  return 0;
}

// ---- the reference and the driver -------------------------------------------------------

// gst-launch-1.0 playbin on `movie`: milliseconds from its start to the first video buffer
// at its sink (its preroll); -1 when it never came.
double PlaybinFirstFrameMs(const QString& movie) {
  QProcess gst;
  gst.setProcessChannelMode(QProcess::MergedChannels);
  const auto t0 = Clock::now();
  gst.start(QStringLiteral("gst-launch-1.0"),
            {QStringLiteral("-v"), QStringLiteral("playbin"),
             QStringLiteral("uri=") + QUrl::fromLocalFile(movie).toString(),
             QStringLiteral("video-sink=fakesink name=vsink silent=false sync=true"),
             QStringLiteral("audio-sink=fakesink name=asink sync=true")});
  double ms = -1;
  QByteArray pending;
  while (ms < 0 && gst.waitForReadyRead(20000)) {
    pending += gst.readAll();
    for (qsizetype end; ms < 0 && (end = pending.indexOf('\n')) >= 0;) {
      const QByteArray line = pending.left(end);
      pending.remove(0, end + 1);
      if (line.contains("vsink") && line.contains("last-message") &&
          (line.contains("preroll") || line.contains("chain")))
        ms = Ms(Clock::now() - t0);
    }
  }
  gst.kill();
  gst.waitForFinished(5000);
  return ms;
}

// A 3-second movie of one colour with sound; false when it could not be made.
bool MakeMovie(const QString& path) {
  QProcess gst;
  gst.setProcessChannelMode(QProcess::ForwardedChannels);
  gst.start(QStringLiteral("gst-launch-1.0"),
            QStringLiteral("-q videotestsrc pattern=solid-color foreground-color=0xff20c040 "
                           "num-buffers=75 ! video/x-raw,width=640,height=360,framerate=25/1 ! "
                           "x264enc ! h264parse ! mp4mux name=m ! filesink location=%1 "
                           "audiotestsrc num-buffers=130 ! audioconvert ! avenc_aac ! m.")
                .arg(path)
                .split(QLatin1Char(' ')));
  return gst.waitForFinished(60000) && gst.exitCode() == 0 && QFileInfo(path).size() > 0;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  if (argc == 4 && std::string(argv[1]) == "--ours") {
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    QApplication app(argc, argv);
    return MeasureOurs(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  QCoreApplication app(argc, argv);
  const QString movie = argc > 1 ? QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath()
                                 : dir.filePath(QStringLiteral("movie.mp4"));
  if (argc <= 1 && !MakeMovie(movie)) {
    std::printf("the movie could not be made with gst-launch-1.0 (x264enc, avenc_aac)\n");
    return 2;
  }
  if (!QFileInfo(movie).isFile()) {
    std::printf("no movie file: %s\n", qPrintable(movie));
    return 2;
  }
  const QString picture = dir.filePath(QStringLiteral("before.png"));
  QImage image(test_support::VirtualDisplay::kWidth, test_support::VirtualDisplay::kHeight,
               QImage::Format_RGB32);
  image.fill(kPicture);
  if (!image.save(picture)) return 2;
  test_support::VirtualDisplay x;
  if (!x.Start()) {
    std::printf("Xvfb did not start\n");
    return 2;
  }

  const double loadBefore = LoadAverage();
  // The reference's first run, ours in a fresh process, then the reference's steady state.
  const double gstFirst = PlaybinFirstFrameMs(movie);
  QProcess ours;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), x.Display());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  ours.setProcessEnvironment(env);
  ours.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  ours.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--ours"), movie, picture});
  ours.waitForFinished(-1);
  QStringList r;
  for (const QByteArray& line : ours.readAllStandardOutput().split('\n'))
    if (line.startsWith("RESULT "))
      r = QString::fromLatin1(line.mid(7)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  std::vector<double> gstSteady;
  for (int i = 1; i < kRuns; ++i) gstSteady.push_back(PlaybinFirstFrameMs(movie));
  const double loadAfter = LoadAverage();

  if (r.size() != 4 || gstFirst < 0 ||
      std::any_of(gstSteady.begin(), gstSteady.end(), [](double v) { return v < 0; })) {
    std::printf("a measurement failed (ours: %s; playbin first %.0f ms)\n", qPrintable(r.join(' ')),
                gstFirst);
    return 2;
  }
  const double oursFirst = r[0].toDouble(), oursSteady = r[1].toDouble();
  const double through = r[2].toDouble();
  const int boxes = r[3].toInt();
  const double gstMedian = test_support::Median(gstSteady);
  std::printf(
      "movie slide, tick to the first frame on the shown window (%s); %d cores, load "
      "average %.1f before, %.1f after\n",
      qPrintable(QFileInfo(movie).fileName()), QThread::idealThreadCount(), loadBefore, loadAfter);
  std::printf("%-28s %12s %12s\n", "", "first run ms", "steady ms");
  std::printf("%-28s %12.0f %12.0f\n", "ours (tick to frame)", oursFirst, oursSteady);
  std::printf("%-28s %12.0f %12.0f\n", "playbin (start to buffer)", gstFirst, gstMedian);
  bool ok = oursFirst >= 0 && oursSteady >= 0 && boxes == 0;
  const double firstRatio = oursFirst / gstFirst / kRatioTarget;
  const double steadyRatio = oursSteady / gstMedian / kRatioTarget;
  std::printf("%-28s %12.2f %12.2f   (ours / playbin / %.1f; target <= 1)%s\n", "ratio / target",
              firstRatio, steadyRatio, kRatioTarget,
              firstRatio > 1 || steadyRatio > 1 ? "  MISSED" : "");
  ok = ok && firstRatio <= 1 && steadyRatio <= 1;
  std::printf(
      "picture before seen in the mapped movie window: at most %.0f ms (target <= %.0f "
      "ms)%s\n",
      through, kShowThroughTargetMs, through > kShowThroughTargetMs ? "  MISSED" : "");
  ok = ok && through <= kShowThroughTargetMs;
  if (oursFirst < 0 || oursSteady < 0) std::printf("the movie never reached the screen  MISSED\n");
  if (boxes > 0) std::printf("%d message boxes came up  MISSED\n", boxes);
  std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
  return ok ? 0 : 1;
}
