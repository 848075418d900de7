#pragma once
// The real program on a virtual display with a window manager, for the end-to-end tests
// that drive its windows as a user would: start and restart it, find its main window once
// the title panel has passed, answer its message boxes, end it.
#include <gtest/gtest.h>

#include <QLatin1Char>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "tests/support/desktop.h"
#include "tests/support/desktop_hand.h"
#include "tests/support/slide_list_steps.h"
#include "tests/support/virtual_display.h"

namespace test_support {

class ProgramDesktop {
 public:
  explicit ProgramDesktop(const QTemporaryDir& dataHome) : dataHome_(dataHome) {}

  // False, with what failed, when the desktop or the program did not start.
  bool Start(const QStringList& args = {}) {
    if (!x_.Start()) return Failed("the virtual X server");
    if (!x_.StartWindowManager()) {
      ADD_FAILURE() << "the window manager did not start: " << qUtf8Printable(x_.Why());
      return false;
    }
    env_ = ProgramEnvironment(x_.Display(), dataHome_.path());
    return StartAgain(args);
  }
  // The program started (again) on the same desktop.
  bool StartAgain(const QStringList& args = {}) {
    if (!log_.isEmpty()) {
      program_.setProcessEnvironment(env_);
      program_.setProcessChannelMode(QProcess::MergedChannels);
      program_.setStandardOutputFile(log_, QIODevice::Append);
      program_.start(QStringLiteral(SLIDESHOW_BIN), args);
      if (!program_.waitForStarted(10000)) return Failed("the program");
      return true;
    }
    if (!StartProgram(program_, QStringLiteral(SLIDESHOW_BIN), env_, args))
      return Failed("the program");
    return true;
  }
  // What the program writes to its output and error channels goes to `path` from its next
  // start on (its log, for a test that reads it).
  void LogTo(const QString& path) { log_ = path; }
  // The main window, once its title panel has come and gone: it takes input from then on.
  // Its title names the program, or the slideshow file of the settings (`title`).
  QString MainWindow(const QString& title = QStringLiteral("スライドショー Ver")) {
    const QString main = FindWindow(env_, title, Ended());
    if (main.isEmpty()) return main;
    if (!WaitForTitlePanelToPass(x_, ShotPath(), program_, kHangMs)) {
      ADD_FAILURE() << "the title panel did not come and go";
      return {};
    }
    return main;
  }
  // Gives up a wait once the program has ended (without an event loop, only a wait on the
  // process sees that it ended).
  std::function<bool()> Ended() {
    return [this] { return program_.state() != QProcess::Running || program_.waitForFinished(0); };
  }
  // The slide list window's steps on this desktop.
  SlideListSteps Steps() { return {x_, env_, ShotPath(), Ended()}; }
  // The browser steps of the editor `window` (its folder and file lists where the slide
  // list window has them, the file list 1680 twips high).
  SlideListSteps Steps(const QString& window) {
    SlideListSteps steps = Steps();
    steps.editor = window;
    steps.editorArea = ScreenArea(env_, window);
    steps.folders = OnScreen(steps.editorArea, 120, 120, 2415, 2130);
    steps.files = OnScreen(steps.editorArea, 120, 2640, 2415 - 300, 1680);
    return steps;
  }
  QImage Screen() const { return x_.Screenshot(ShotPath()); }
  // The name of the window that has the keyboard.
  QString Focused() const {
    QByteArray out;
    if (!XDo(env_, {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}, &out))
      return {};
    return QString::fromUtf8(out).trimmed();
  }
  // A message box of this title: found, then answered with Return. False when none came.
  bool Answer(const QString& title) {
    const QString box = FindWindow(env_, QLatin1Char('^') + title + QLatin1Char('$'), Ended());
    return !box.isEmpty() && KeysIn(env_, box, {QStringLiteral("Return")});
  }
  // The refusal's message box (a list's "登録できないファイル", a setting's
  // "設定できないファイル"): found, answered and gone. False when none came.
  bool Refused() {
    const QString box = FindWindow(env_, QStringLiteral("^(登録|設定)できないファイル$"), Ended());
    return !box.isEmpty() && KeysIn(env_, box, {QStringLiteral("Return")}) &&
           WaitGone(env_, box, Ended());
  }
  // SIGTERM, as at a log-off; true when the program then ends by itself with status 0.
  bool Terminate() {
    program_.terminate();
    return program_.waitForFinished(kHangMs) && program_.exitStatus() == QProcess::NormalExit &&
           program_.exitCode() == 0;
  }
  // A drag of `files` from another program, which stays as long as the desktop: the
  // window that takes the drop fetches the names from it afterwards.
  FileDrag& Drag(const QStringList& files) {
    drag_ = std::make_unique<FileDrag>(env_, files);
    return *drag_;
  }

  const QProcessEnvironment& Env() const { return env_; }
  QString ShotPath() const { return dataHome_.path() + QStringLiteral("/screen.png"); }
  QProcess& Program() { return program_; }
  const VirtualDisplay& Display() const { return x_; }

 private:
  static bool Failed(const char* what) {
    ADD_FAILURE() << what << " did not start";
    return false;
  }

  const QTemporaryDir& dataHome_;
  VirtualDisplay x_;
  QProcessEnvironment env_;
  QProcess program_;
  QString log_;
  std::unique_ptr<FileDrag> drag_;
};

}  // namespace test_support
