#pragma once
// What xdotool cannot do on an end-to-end test's display, done by our small program
// "desktop_hand" (tests/support/desktop_hand.cpp): drop files on a window from another
// program by XDND, as a file manager does; read what a box holds through the clipboard.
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

// The text the display's clipboard holds; empty when it holds none or its owner did not
// answer.
inline QString ClipboardText(const QProcessEnvironment& env) {
  QProcess hand;
  hand.setProcessEnvironment(env);
  hand.start(QStringLiteral(DESKTOP_HAND_BIN), {QStringLiteral("clipboard")});
  if (!hand.waitForFinished(kHangMs) || hand.exitStatus() != QProcess::NormalExit ||
      hand.exitCode() != 0)
    return {};
  return QString::fromUtf8(hand.readAllStandardOutput());
}

// Empties the display's clipboard; true when it then holds no text.
inline bool ClearClipboard(const QProcessEnvironment& env) {
  QProcess hand;
  hand.setProcessEnvironment(env);
  hand.start(QStringLiteral(DESKTOP_HAND_BIN),
             {QStringLiteral("clipboard"), QStringLiteral("clear")});
  return hand.waitForFinished(kHangMs) && hand.exitStatus() == QProcess::NormalExit &&
         hand.exitCode() == 0;
}

// `text` typed over what the box with the keyboard in `window` holds (a file dialog's name
// box, a folder box the test clicked), then waits until `window` is the active window and
// the box holds exactly `text`: only then may a key (Return) or a click act on it. Keys go
// to the window that has the keyboard as the X server gets them, and the program takes
// them in when it runs; the box is read as a user would copy it (Ctrl+A, Ctrl+C) and the
// clipboard then read, emptied before each copy, so that an earlier copy (a box that copied
// nothing) never passes for the typed text. Fails, saying what the box held, when the window
// or the text never comes right before `giveUp` holds (or the hang limit passes).
inline ::testing::AssertionResult TypeInto(
    const QProcessEnvironment& env, const QString& window, const QString& text,
    const std::function<bool()>& giveUp = [] { return false; }) {
  if (!KeysIn(env, window, {QStringLiteral("ctrl+a")}))
    return ::testing::AssertionFailure()
           << "the window " << window.toStdString() << " did not take Ctrl+A";
  if (!XDo(env, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}))
    return ::testing::AssertionFailure() << "xdotool did not type " << text.toStdString();
  QString active;
  QString held;
  bool clearFailed = false;
  (void)PollUntil(
      [&] {
        QByteArray out;
        active = XDo(env, {QStringLiteral("getactivewindow")}, &out)
                     ? QString::fromLatin1(out).trimmed()
                     : QString();
        if (active != window) return giveUp();
        if (!ClearClipboard(env)) {
          clearFailed = true;
          return true;
        }
        held = XDo(env, {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")})
                   ? ClipboardText(env)
                   : QString();
        return held == text || giveUp();
      },
      kHangMs);
  if (clearFailed) return ::testing::AssertionFailure() << "the clipboard could not be emptied";
  if (active == window && held == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the box holds \"" << held.toStdString() << "\", typed \"" << text.toStdString()
         << "\"; the active window is " << active.toStdString() << ", not " << window.toStdString();
}
#endif

}  // namespace test_support
