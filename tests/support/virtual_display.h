#pragma once
// The end-to-end tests' desktop: a virtual X server, and the environment that starts the
// real program on it with a data folder of the test's own.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <initializer_list>

#include "tests/support/hang.h"

namespace test_support {

// Polls every 50 ms until `done` holds; false when `ms` pass first. No events run: what is
// waited for happens in other processes.
[[nodiscard]] inline bool PollUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QThread::msleep(50);
  }
  return true;
}

// A virtual X server of one screen on a display it picks itself (-displayfd writes the
// number); stopped when the object goes. The tests' screen is kWidth x kHeight; the
// benchmarks choose theirs.
class VirtualDisplay {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 1024;

  VirtualDisplay() = default;
  VirtualDisplay(int width, int height) : width_(width), height_(height) {}

  bool Start() {
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width_).arg(height_),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                   // Without it the server starts over whenever its last client leaves (a
                   // probe before the window manager) and refuses connections meanwhile.
                   QStringLiteral("-noreset")});
    if (!server_.waitForStarted(5000)) return false;
    QByteArray out;
    const bool ready = PollUntil(
        [&] {
          server_.waitForReadyRead(20);
          out += server_.readAllStandardOutput();
          return out.contains('\n') || server_.state() != QProcess::Running;
        },
        kHangMs);
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (!ready || !ok || server_.state() != QProcess::Running) return false;
    display_ = QStringLiteral(":%1").arg(number);
    return true;
  }
  ~VirtualDisplay() {
    if (wm_.state() != QProcess::NotRunning) {
      wm_.kill();
      wm_.waitForFinished(2000);
    }
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      if (!server_.waitForFinished(5000)) server_.kill();
      server_.waitForFinished(1000);
    }
  }
  const QString& Display() const { return display_; }

  // A window manager on the display, as on a desktop: windows are shown some time before
  // they are mapped and exposed. False when none could start.
  bool StartWindowManager() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // The root window's property `name` as xprop prints it; false when the server did not
    // answer.
    const auto rootProperty = [&env](const QString& name, QByteArray* out) {
      QProcess prop;
      prop.setProcessEnvironment(env);
      prop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), name});
      if (!prop.waitForFinished(kHangMs) || prop.exitCode() != 0) return false;
      if (out) *out = prop.readAllStandardOutput();
      return true;
    };
    // A window manager that cannot open the display gives up at once: it starts only once
    // the server answers a client.
    if (!PollUntil([&] { return rootProperty(QStringLiteral("_NET_SUPPORTED"), nullptr); },
                   kHangMs))
      return Failed(QStringLiteral("the display never answered"));
    wm_.setProcessEnvironment(env);
    wm_.setProcessChannelMode(QProcess::MergedChannels);
    wm_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!wm_.waitForStarted(kHangMs)) return Failed(QStringLiteral("openbox could not be run"));
    // Ready once it has announced itself on the root window.
    const bool announced = PollUntil(
        [&] {
          wm_.waitForReadyRead(0);
          wm_log_ += wm_.readAll();  // its pipe must never fill
          if (wm_.state() != QProcess::Running) return true;
          QByteArray check;
          return rootProperty(QStringLiteral("_NET_SUPPORTING_WM_CHECK"), &check) &&
                 check.contains("window id");
        },
        kHangMs);
    if (announced && wm_.state() == QProcess::Running) return true;
    return Failed(QStringLiteral("openbox ended or never announced itself: ") +
                  QString::fromLocal8Bit(wm_log_ + wm_.readAll()));
  }

  // Why the last start failed.
  const QString& Why() const { return why_; }

  // The whole screen now; a null image when it could not be taken.
  QImage Screenshot(const QString& path) const {
    QProcess import;
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-display"), display_, QStringLiteral("-window"),
                  QStringLiteral("root"), path});
    if (!import.waitForFinished(20000) || import.exitCode() != 0) return {};
    return QImage(path);
  }

 private:
  bool Failed(const QString& why) {
    why_ = why;
    return false;
  }

  int width_ = kWidth;
  int height_ = kHeight;
  QProcess server_;
  QProcess wm_;
  QByteArray wm_log_;
  QString display_;
  QString why_;
};

// Pixels of colour `c` in `image`, counted on every `step`-th row and column.
inline int CountColour(const QImage& image, QRgb c, int step = 2) {
  int n = 0;
  for (int y = 0; y < image.height(); y += step)
    for (int x = 0; x < image.width(); x += step)
      n += (image.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF) ? 1 : 0;
  return n;
}

// Each channel of `a` within `tolerance` of `b`'s: the colour a screenshot shows of `b`.
inline bool NearColour(QRgb a, QRgb b, int tolerance = 10) {
  return std::abs(qRed(a) - qRed(b)) < tolerance && std::abs(qGreen(a) - qGreen(b)) < tolerance &&
         std::abs(qBlue(a) - qBlue(b)) < tolerance;
}

// Share of `image` near colour `c`, sampled on every `step`-th row and column.
inline double Covered(const QImage& image, QRgb c, int step) {
  int in = 0, all = 0;
  for (int y = 0; y < image.height(); y += step)
    for (int x = 0; x < image.width(); x += step, ++all)
      in += NearColour(image.pixel(x, y), c) ? 1 : 0;
  return all ? double(in) / all : 0;
}

// The marks a program started by ProgramEnvironment under `dataHome` leaves as its title
// panel comes and goes (its pid added); while the file TitlePanelHold names exists, the
// panel stays.
inline QString TitlePanelMarks(const QString& dataHome) {
  return dataHome + QStringLiteral("/title-panel");
}
inline QString TitlePanelHold(const QString& dataHome) {
  return TitlePanelMarks(dataHome) + QStringLiteral(".hold");
}
inline QString TitlePanelMark(const QProcess& program, const char* what) {
  return program.processEnvironment().value(QStringLiteral("SLIDESHOW_TEST_TITLE_PANEL")) +
         QLatin1Char('.') + QString::number(program.processId()) + QLatin1Char('.') +
         QLatin1String(what);
}

// Waits until `program` has left its title panel's mark `what` ("shown" or "gone"); false
// when it ended first or the mark did not come in `ms`.
[[nodiscard]] inline bool WaitForTitlePanelMark(const QProcess& program, const char* what, int ms) {
  const QString mark = TitlePanelMark(program, what);
  return PollUntil([&] { return QFileInfo::exists(mark) || program.state() != QProcess::Running; },
                   ms) &&
         QFileInfo::exists(mark);
}

// The title panel's lavender box, about 198 x 131 pixels, on `image`.
inline bool ShowsTitlePanel(const QImage& image) {
  return CountColour(image, qRgb(230, 230, 250)) > 2000;
}

// Waits until the main window's title panel has been on the screen and has gone again: the
// program takes input from then on. The program's marks say so, as they stay (a screenshot
// taken meanwhile could miss the panel's two seconds on a busy machine); the screen then
// shows the panel gone. False when `program` ended first, was started without the marks
// (ProgramEnvironment gives them), or the panel did not come and go in time.
[[nodiscard]] inline bool WaitForTitlePanelToPass(const VirtualDisplay& x, const QString& shotPath,
                                                  const QProcess& program, int ms) {
  if (!program.processEnvironment().contains(QStringLiteral("SLIDESHOW_TEST_TITLE_PANEL")))
    return false;
  const auto ended = [&program] { return program.state() != QProcess::Running; };
  if (!WaitForTitlePanelMark(program, "gone", ms) || ended()) return false;
  if (!QFileInfo::exists(TitlePanelMark(program, "shown"))) return false;
  return PollUntil(
             [&] {
               const QImage image = x.Screenshot(shotPath);
               return (!image.isNull() && !ShowsTitlePanel(image)) || ended();
             },
             ms) &&
         !ended();
}

// The first of `tools` that is not installed; null when all are.
inline const char* MissingTool(std::initializer_list<const char*> tools) {
  for (const char* tool : tools)
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return tool;
  return nullptr;
}

// Skips an end-to-end test on a machine without the desktop tools these tests drive.
#define SKIP_WITHOUT_DESKTOP()                                                               \
  if (const char* tool =                                                                     \
          ::test_support::MissingTool({"Xvfb", "xdotool", "xwininfo", "import", "openbox"})) \
  GTEST_SKIP() << tool << " is not installed"

// The program's own folder under a test's data folder, made; empty when it could not be.
inline QString AppFolderIn(const QTemporaryDir& dataHome) {
  if (!dataHome.isValid()) return {};
  const QString folder = dataHome.path() + QStringLiteral("/slideshow/");
  return QDir().mkpath(folder) ? folder : QString();
}

// Starts the program `binary` with `args` in `env`, its errors passed through.
inline bool StartProgram(QProcess& program, const QString& binary, const QProcessEnvironment& env,
                         const QStringList& args) {
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(binary, args);
  return program.waitForStarted(10000);
}

// The program's environment on `display`, its data folder under `dataHome`.
inline QProcessEnvironment ProgramEnvironment(const QString& display, const QString& dataHome) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
  env.insert(QStringLiteral("SLIDESHOW_TEST_TITLE_PANEL"), TitlePanelMarks(dataHome));
  return env;
}

}  // namespace test_support
