#pragma once
// What xdotool cannot do on an end-to-end test's display, done by our small program
// "desktop_hand" (tests/support/desktop_hand.cpp): drop files on a window from another
// program by XDND, as a file manager does.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

#include "tests/support/desktop.h"
#include "tests/support/virtual_display.h"

namespace test_support {

#ifdef DESKTOP_HAND_BIN
// A drag of files from the window "drag source" of another program.
class FileDrag {
 public:
  FileDrag(const QProcessEnvironment& env, const QStringList& files) : env_(env) {
    hand_.setProcessEnvironment(env);
    hand_.start(QStringLiteral(DESKTOP_HAND_BIN), QStringList{QStringLiteral("drag")} + files);
    hand_.waitForStarted(kHangMs);
  }
  ~FileDrag() {
    if (hand_.state() != QProcess::NotRunning) {
      hand_.kill();
      hand_.waitForFinished(kHangMs);
    }
  }

  // Presses on the source, moves onto the point (x, y) of `window`'s inner area until that
  // window takes the drag, and lets go there. True when the drop was taken.
  ::testing::AssertionResult DropOn(const QString& window, int x, int y) {
    const QString source = FindWindow(env_, QStringLiteral("^drag source$"),
                                      [this] { return hand_.state() != QProcess::Running; });
    if (source.isEmpty()) return ::testing::AssertionFailure() << "no drag source window";
    if (!XDo(env_,
             {QStringLiteral("mousemove"), QStringLiteral("--window"), source, QStringLiteral("40"),
              QStringLiteral("40"), QStringLiteral("mousedown"), QStringLiteral("1")}))
      return ::testing::AssertionFailure() << "no press on the drag source";
    if (!Said("started")) return ::testing::AssertionFailure() << "the drag did not start";
    // Each step moves the pointer by a pixel, as a hand does, until the window takes it: the
    // drag asks the window under the pointer at each move.
    int step = 0;
    const bool taken = PollUntil(
        [&] {
          if (!XDo(env_, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                          QString::number(x + step % 2), QString::number(y)}))
            return false;
          ++step;
          return Heard("action 1", 50);
        },
        kHangMs);
    if (!XDo(env_, {QStringLiteral("mouseup"), QStringLiteral("1")}))
      return ::testing::AssertionFailure() << "no release";
    if (!taken)
      return ::testing::AssertionFailure() << "the window never took the drag: " << said_.data();
    if (!Said("done 1"))
      return ::testing::AssertionFailure() << "the drop was not taken: " << said_.data();
    return ::testing::AssertionSuccess();
  }

 private:
  // The hand has said `line` within `ms`.
  bool Heard(const char* line, int ms) {
    hand_.waitForReadyRead(ms);
    said_ += hand_.readAllStandardOutput();
    return said_.contains(QByteArray(line) + '\n');
  }
  bool Said(const char* line) {
    return PollUntil([&] { return Heard(line, 50) || hand_.state() != QProcess::Running; },
                     kHangMs) &&
           said_.contains(QByteArray(line) + '\n');
  }

  QProcessEnvironment env_;
  QProcess hand_;
  QByteArray said_;
};
#endif

}  // namespace test_support
