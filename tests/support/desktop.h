#pragma once
// A user's hands on the virtual display of an end-to-end test: xdotool finds windows by
// title, clicks at points of their inner area and types.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>

#include "tests/support/virtual_display.h"

namespace test_support {

// xdotool on the program's display; false when it failed. A search that finds nothing fails
// too, and says nothing of it.
inline bool XDo(const QProcessEnvironment& env, const QStringList& args,
                QByteArray* out = nullptr) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("xdotool"), args);
  const bool ok =
      p.waitForFinished(kHangMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (out) *out = p.readAllStandardOutput();
  if (!ok && args.value(0) != QLatin1String("search"))
    std::fprintf(stderr, "xdotool %s: %s\n", qPrintable(args.join(' ')),
                 p.readAllStandardError().constData());
  return ok;
}

// The id of the first visible window whose title matches the regular expression `name`;
// "" when none shows up before `giveUp` holds (or the hang limit passes).
inline QString FindWindow(
    const QProcessEnvironment& env, const QString& name,
    const std::function<bool()>& giveUp = [] { return false; }) {
  QString id;
  (void)PollUntil(
      [&] {
        QByteArray out;
        if (XDo(env,
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), name},
                &out))
          id = QString::fromLatin1(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
        return !id.isEmpty() || giveUp();
      },
      kHangMs);
  return id;
}

// Waits until the window is no longer shown (unmapped or destroyed); false when it still is
// once `giveUp` holds (or the hang limit passes).
[[nodiscard]] inline bool WaitGone(
    const QProcessEnvironment& env, const QString& window,
    const std::function<bool()>& giveUp = [] { return false; }) {
  bool gone = false;
  (void)PollUntil(
      [&] {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        const bool answered = p.waitForFinished(kHangMs) && p.exitStatus() == QProcess::NormalExit;
        gone = answered && (p.exitCode() != 0 || !p.readAllStandardOutput().contains("IsViewable"));
        return gone || giveUp();
      },
      kHangMs);
  return gone;
}

// The inner area of a window on the screen (xdotool counts the frame twice); empty when
// xwininfo could not tell.
inline QRect ScreenArea(const QProcessEnvironment& env, const QString& window) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
  if (!p.waitForFinished(kHangMs) || p.exitCode() != 0) return {};
  auto value = [&](const QByteArray& out, const char* key) {
    const int at = out.indexOf(key);
    return at < 0 ? -1 : out.mid(at + int(qstrlen(key))).split('\n').value(0).trimmed().toInt();
  };
  const QByteArray out = p.readAllStandardOutput();
  return QRect(value(out, "Absolute upper-left X:"), value(out, "Absolute upper-left Y:"),
               value(out, "Width:"), value(out, "Height:"));
}

// The height of a window's menu bar: what its inner `area` has above the main window's
// designed inner height of 7524 twips.
inline int MenuBarHeight(const QRect& area) { return area.height() - (7524 * 2 + 15) / 30; }

// A left click at a point of the window's inner area (pixels), with keys held ("shift").
inline bool ClickIn(const QProcessEnvironment& env, const QString& window, int x, int y,
                    const QString& held = {}) {
  QStringList args = {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                      QString::number(x), QString::number(y)};
  if (!held.isEmpty()) args << QStringLiteral("keydown") << held;
  args << QStringLiteral("click") << QStringLiteral("1");
  if (!held.isEmpty()) args << QStringLiteral("keyup") << held;
  return XDo(env, args);
}

// Keys pressed in the window, after it was brought to the front.
inline bool KeysIn(const QProcessEnvironment& env, const QString& window, const QStringList& keys) {
  return XDo(env, {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}) &&
         XDo(env, QStringList{QStringLiteral("key")} + keys);
}

// Twips of a design position to pixels.
inline int Px(int twips) { return twips / 15; }

// A control's design rectangle (twips) on the screen, inside its border of `inset` pixels.
inline QRect OnScreen(const QRect& window, int left, int top, int width, int height,
                      int inset = 3) {
  return QRect(window.x() + Px(left), window.y() + Px(top), Px(width), Px(height))
      .adjusted(inset, inset, -inset, -inset);
}

}  // namespace test_support
