#pragma once
// The slide list window in an end-to-end test, driven as a user drives it: each step waits
// for what the screen shows of the one before, never for a length of time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <functional>
#include <utility>

#include "tests/support/desktop.h"
#include "tests/support/virtual_display.h"

namespace test_support {

inline bool Dark(QRgb c) { return qGray(c) < 110; }
// A selection's fill: a strong colour, where text and frames are grey.
inline bool Strong(QRgb c) {
  return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 80;
}

// The first row of `image` that holds a pixel of `kind`; -1 when none.
inline int FirstRowWith(const QImage& image, bool (*kind)(QRgb)) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (kind(image.pixel(x, y))) return y;
  return -1;
}

// The rows [first, last] of `image` that the selection's fill takes across most of its width.
inline std::pair<int, int> SelectedRows(const QImage& image) {
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y) {
    int strong = 0;
    for (int x = 0; x < image.width(); ++x) strong += Strong(image.pixel(x, y)) ? 1 : 0;
    if (strong * 2 > image.width()) {
      if (first < 0) first = y;
      last = y;
    }
  }
  return {first, last};
}

struct SlideListSteps {
  const VirtualDisplay& x;
  QProcessEnvironment env;
  QString shotPath;
  // Every wait gives up once this holds (the program has ended).
  std::function<bool()> ended = [] { return false; };
  QString editor{};
  QRect editorArea{}, folders{}, files{}, slides{};

  QImage Shot(const QRect& area) const { return x.Screenshot(shotPath).copy(area); }
  // Waits until `area` no longer shows `before`; what it shows then.
  QImage Changed(const QRect& area, const QImage& before) const {
    QImage now;
    (void)PollUntil(
        [&] {
          now = Shot(area);
          return (!now.isNull() && now != before) || ended();
        },
        kHangMs);
    return now;
  }
  // What `area` shows once it has held still over three screenshots, from `now` on.
  QImage Settled(const QRect& area, QImage now) const {
    for (int still = 0; still < 3 && !ended();) {
      const QImage next = Shot(area);
      still = next == now ? still + 1 : 0;
      now = next;
    }
    return now;
  }
  // Waits until `area` shows what `done` looks for; false when it never did.
  bool Shows(const QRect& area, const std::function<bool(const QImage&)>& done) const {
    bool shown = false;
    (void)PollUntil(
        [&] {
          const QImage now = Shot(area);
          shown = !now.isNull() && done(now);
          return shown || ended();
        },
        kHangMs);
    return shown;
  }

  // "ｽﾗｲﾄﾞﾘｽﾄ" (6240, 0, 1115 x 495 twips) lies right below the menu bar, which takes
  // what the window has above its designed inner height of 7524 twips.
  ::testing::AssertionResult Open(const QString& main) {
    const QRect mainArea = ScreenArea(env, main);
    const int menuBar = MenuBarHeight(mainArea);
    if (menuBar < 10 || menuBar > 60)
      return ::testing::AssertionFailure() << "menu bar of " << menuBar << " pixels";
    if (!ClickIn(env, main, Px(6240) + Px(1115) / 2, menuBar + Px(495) / 2))
      return ::testing::AssertionFailure() << "no click on ｽﾗｲﾄﾞﾘｽﾄ";
    editor = FindWindow(env, QStringLiteral("^スライドリスト$"), ended);
    if (editor.isEmpty())
      return ::testing::AssertionFailure() << "the slide list window did not open";
    if (!XDo(env, {QStringLiteral("windowactivate"), QStringLiteral("--sync"), editor}))
      return ::testing::AssertionFailure() << "the slide list window was not activated";
    editorArea = ScreenArea(env, editor);
    if (editorArea.isEmpty()) return ::testing::AssertionFailure() << "no slide list window area";
    folders = OnScreen(editorArea, 120, 120, 2415, 2610);
    files = OnScreen(editorArea, 120, 3120, 2415 - 300, 4392);  // left of a scroll bar
    slides = OnScreen(editorArea, 2640, 3240, 9135, 4188);
    return ::testing::AssertionSuccess();
  }

#ifdef SLIDESHOW_BIN
  // The program started with no file; once its title panel has passed, the slide list
  // window opened from its main window.
  ::testing::AssertionResult StartAndOpen(QProcess& program) {
    if (!StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {}))
      return ::testing::AssertionFailure() << "the program did not start";
    const QString main = FindWindow(env, QStringLiteral("スライドショー Ver"), ended);
    if (main.isEmpty()) return ::testing::AssertionFailure() << "no main window";
    if (!WaitForTitlePanelToPass(x, shotPath, program, kHangMs))
      return ::testing::AssertionFailure() << "the title panel did not come and go";
    return Open(main);
  }
#endif

  // The folder list: the root at its top, then one folder after the other by typing its
  // name and Enter. The list's search by typing goes on from the last letters typed until
  // the keyboard input interval has passed: the next name is typed that long after the
  // list has shown the folder entered. What the file list shows then; null when a step
  // failed.
  QImage WalkTo(const QString& folder) const {
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The folder list's first row, near its left.
    if (!ClickIn(env, editor, folders.x() - editorArea.x() + 37,
                 folders.y() - editorArea.y() + 5) ||
        !XDo(env, {QStringLiteral("key"), QStringLiteral("Home"), QStringLiteral("Return")}))
      return {};
    const QImage noFiles = Shot(files);
    for (int i = 0; i < parts.size(); ++i) {
      const QImage before = Shot(folders);
      if (!XDo(env, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                     parts[i]}) ||
          !XDo(env, {QStringLiteral("key"), QStringLiteral("Return")}))
        return {};
      Settled(folders, Changed(folders, before));
      if (ended()) return {};
      if (i + 1 < parts.size())
        QThread::msleep(static_cast<unsigned long>(QApplication::keyboardInputInterval() + 100));
    }
    const QImage listed = Changed(files, noFiles);
    return listed == noFiles ? QImage() : listed;
  }

  // WalkTo `folder`, then in `firstText` the top row of the first file's name in the list.
  ::testing::AssertionResult WalkToFiles(const QString& folder, int& firstText) const {
    const QImage listed = WalkTo(folder);
    if (listed.isNull()) return ::testing::AssertionFailure() << "the folder was not reached";
    firstText = FirstRowWith(listed, Dark);
    if (firstText < 0) return ::testing::AssertionFailure() << "the file list shows no file";
    return ::testing::AssertionSuccess();
  }

  // A click at a row of the file list, `y` pixels below the list's top.
  bool ClickFileRow(int y) const {
    return ClickIn(env, editor, files.x() - editorArea.x() + 20, files.y() - editorArea.y() + y);
  }
};

}  // namespace test_support
