// End to end: the real program under a virtual X server with a window manager. The user
// opens the slide list window from the main window, walks the folder list to a folder of
// two pictures, clicks both in the file list and presses the window's START: the main
// window plays them in order. At exit the settings file holds the two slides. Each step
// waits for what the screen shows of the one before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/settings_file.h"
#include "core/state.h"
#include "listeditor/form3.h"
#include "platform/cp932.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::MissingTool;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::StartProgram;
using test_support::VirtualDisplay;

const QRgb kFirst = qRgb(220, 30, 30);
const QRgb kSecond = qRgb(30, 200, 60);

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 10 && std::abs(qGreen(a) - qGreen(b)) < 10 &&
         std::abs(qBlue(a) - qBlue(b)) < 10;
}

// Share of the screen in colour `c`.
double Covered(const QImage& image, QRgb c) {
  int in = 0, all = 0;
  for (int y = 0; y < image.height(); y += 6)
    for (int x = 0; x < image.width(); x += 6, ++all) in += Near(image.pixel(x, y), c) ? 1 : 0;
  return all ? double(in) / all : 0;
}

// xdotool with the program's display; false when it failed. A search that finds nothing
// fails too: searches say nothing of it.
bool XDo(const QProcessEnvironment& env, const QStringList& args, QByteArray* out = nullptr) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("xdotool"), args);
  const bool ok = p.waitForFinished(test_support::kHangMs) &&
                  p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (out) *out = p.readAllStandardOutput();
  if (!ok && args.value(0) != QLatin1String("search"))
    std::fprintf(stderr, "xdotool %s: %s\n", qPrintable(args.join(' ')),
                 p.readAllStandardError().constData());
  return ok;
}

// The id of the first window whose title matches `name`; "" when none shows up in time.
QString FindWindow(const QProcessEnvironment& env, const QString& name) {
  QString id;
  PollUntil(
      [&] {
        QByteArray out;
        if (!XDo(env,
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), name},
                 &out))
          return false;
        id = QString::fromLatin1(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
        return !id.isEmpty();
      },
      test_support::kHangMs);
  return id;
}

// A left click at a point of the window's inner area (pixels).
bool ClickIn(const QProcessEnvironment& env, const QString& window, int x, int y) {
  return XDo(env,
             {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
              QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
}

// The inner area of a window on the screen (xdotool counts the frame twice); empty when
// xwininfo could not tell.
QRect ScreenArea(const QProcessEnvironment& env, const QString& window) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
  if (!p.waitForFinished(test_support::kHangMs) || p.exitCode() != 0) return {};
  auto value = [&](const QByteArray& out, const char* key) {
    const int at = out.indexOf(key);
    return at < 0 ? -1 : out.mid(at + int(qstrlen(key))).split('\n').value(0).trimmed().toInt();
  };
  const QByteArray out = p.readAllStandardOutput();
  return QRect(value(out, "Absolute upper-left X:"), value(out, "Absolute upper-left Y:"),
               value(out, "Width:"), value(out, "Height:"));
}

// Twips of a design position to pixels.
int Px(int twips) { return twips / 15; }

// A control's design rectangle (twips) on the screen, inside its border of `inset` pixels.
QRect OnScreen(const QRect& window, int left, int top, int width, int height, int inset = 3) {
  return QRect(window.x() + Px(left), window.y() + Px(top), Px(width), Px(height))
      .adjusted(inset, inset, -inset, -inset);
}

bool Dark(QRgb c) { return qGray(c) < 110; }
// A selection's fill: a strong colour, where text and frames are grey.
bool Strong(QRgb c) {
  return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 80;
}

// The first row of `image` that holds a pixel of `kind`; -1 when none.
int FirstRowWith(const QImage& image, bool (*kind)(QRgb)) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (kind(image.pixel(x, y))) return y;
  return -1;
}

// The rows [first, last] of `image` that the selection's fill takes across most of its width.
std::pair<int, int> SelectedRows(const QImage& image) {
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

TEST(EndToEnd, SlideListWindowAddsTwoPicturesByClicksAndStartsTheShow) {
  if (const char* tool = MissingTool({"Xvfb", "xdotool", "xwininfo", "import", "openbox"}))
    GTEST_SKIP() << tool << " is not installed";

  // The pictures lie in the test's own folder; screenshots go elsewhere, or they would be
  // listed beside them.
  QTemporaryDir dataHome;
  QTemporaryDir shots;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString pictures = QDir::cleanPath(dataHome.path());
  const QStringList parts = pictures.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // Two screen-sized pictures of one colour each, the first by name first.
  for (const auto& [name, colour] : {std::pair{"a.png", kFirst}, std::pair{"b.png", kSecond}}) {
    QImage picture(VirtualDisplay::kWidth, VirtualDisplay::kHeight, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(pictures + QLatin1Char('/') + QString::fromLatin1(name)));
  }

  // The settings of an earlier run: an empty list, quiet shows of two-second slides that
  // START plays in the main window.
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = 2;
  s.RepeatOff = 0;
  s.AlwaysFullScreenOff = 1;
  ASSERT_TRUE(core::SaveSettingsFile());
  if (auto* editor = listeditor::Form3IfLoaded()) editor->Unload();
  core::ResetAllState();

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  ASSERT_TRUE(x.StartWindowManager());
  const QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());
  const QString shotPath = shots.filePath(QStringLiteral("shot.png"));
  auto shot = [&](const QRect& area) { return x.Screenshot(shotPath).copy(area); };
  // Waits until `area` no longer shows `before`; what it shows then.
  auto changed = [&](const QRect& area, const QImage& before) {
    QImage now;
    PollUntil(
        [&] {
          now = shot(area);
          return !now.isNull() && now != before;
        },
        test_support::kHangMs);
    return now;
  };

  QProcess program;
  ASSERT_TRUE(StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {}));

  const QString main = FindWindow(env, QStringLiteral("スライドショー Ver"));
  ASSERT_FALSE(main.isEmpty()) << "no main window";
  ASSERT_TRUE(test_support::WaitForTitlePanelToPass(x, shotPath, program, test_support::kHangMs))
      << "the title panel did not come and go";

  // "ｽﾗｲﾄﾞﾘｽﾄ" (6240, 0, 1115 x 495 twips) lies right below the menu bar, which takes
  // what the window has above its designed inner height of 7524 twips.
  const QRect mainArea = ScreenArea(env, main);
  const int menuBar = mainArea.height() - (7524 * 2 + 15) / 30;
  ASSERT_TRUE(menuBar >= 10 && menuBar <= 60) << "menu bar of " << menuBar << " pixels";
  ASSERT_TRUE(ClickIn(env, main, Px(6240) + Px(1115) / 2, menuBar + Px(495) / 2));
  const QString editor = FindWindow(env, QStringLiteral("スライドリスト"));
  ASSERT_FALSE(editor.isEmpty()) << "the slide list window did not open";
  ASSERT_TRUE(XDo(env, {QStringLiteral("windowactivate"), QStringLiteral("--sync"), editor}));
  const QRect editorArea = ScreenArea(env, editor);
  ASSERT_FALSE(editorArea.isEmpty());
  const QRect folders = OnScreen(editorArea, 120, 120, 2415, 2610);
  const QRect files = OnScreen(editorArea, 120, 3120, 2415 - 300, 4392);  // left of a scroll bar
  const QRect slides = OnScreen(editorArea, 2640, 3240, 9135, 4188);

  // The folder list: the root at its top, then one folder after the other by typing its
  // name and Enter. The list's search by typing goes on from the last letters typed until
  // the keyboard input interval has passed: the next name is typed that long after the
  // list has shown the folder entered.
  ASSERT_TRUE(ClickIn(env, editor, Px(120) + 40, Px(120) + 8));
  ASSERT_TRUE(XDo(env, {QStringLiteral("key"), QStringLiteral("Home"), QStringLiteral("Return")}));
  const QImage noFiles = shot(files);
  for (int i = 0; i < parts.size(); ++i) {
    const QImage before = shot(folders);
    ASSERT_TRUE(XDo(
        env, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), parts[i]}));
    ASSERT_TRUE(XDo(env, {QStringLiteral("key"), QStringLiteral("Return")}));
    // Shown once the list has changed and then held still over three screenshots.
    QImage now = changed(folders, before);
    for (int still = 0; still < 3;) {
      const QImage next = shot(folders);
      still = next == now ? still + 1 : 0;
      now = next;
    }
    if (i + 1 < parts.size())
      QThread::msleep(static_cast<unsigned long>(QApplication::keyboardInputInterval() + 100));
  }

  // The file list lists a.png and b.png: a click on the first, whose row the list then
  // marks, and a click on the row below it.
  const QImage listed = changed(files, noFiles);
  const int firstText = FirstRowWith(listed, Dark);
  ASSERT_GE(firstText, 0) << "the file list shows no file";
  QImage slideList = shot(slides);
  ASSERT_TRUE(ClickIn(env, editor, files.x() - editorArea.x() + 20,
                      files.y() - editorArea.y() + firstText + 3));
  slideList = changed(slides, slideList);  // the first slide is in the list
  const auto [top, bottom] = SelectedRows(shot(files));
  ASSERT_GE(top, 0) << "the file list marks no row";
  ASSERT_TRUE(ClickIn(env, editor, files.x() - editorArea.x() + 20,
                      files.y() - editorArea.y() + bottom + (bottom - top) / 2 + 1));
  changed(slides, slideList);  // and the second

  // START in the frame "ｽﾗｲﾄﾞショー実行(選択位置より)": (9000 + 1440, 1920 + 240).
  ASSERT_TRUE(ClickIn(env, editor, Px(9000 + 1440) + Px(1215) / 2, Px(1920 + 240) + Px(495) / 2));

  // The main window plays the first picture, then the second.
  bool firstSeen = false, secondSeen = false;
  PollUntil(
      [&] {
        const QImage screen = x.Screenshot(shotPath);
        if (screen.isNull()) return false;
        // The preview box of the main window takes some tenth of the screen.
        if (Covered(screen, kFirst) > 0.04) firstSeen = true;
        if (firstSeen && Covered(screen, kSecond) > 0.04) secondSeen = true;
        return secondSeen || program.state() != QProcess::Running;
      },
      test_support::kHangMs);
  ASSERT_EQ(program.state(), QProcess::Running);
  EXPECT_TRUE(firstSeen) << "the first picture was not shown";
  EXPECT_TRUE(secondSeen) << "the second picture did not follow";

  program.terminate();  // SIGTERM: the main window closes and writes its settings
  ASSERT_TRUE(program.waitForFinished(test_support::kHangMs));
  EXPECT_EQ(program.exitCode(), 0);
  const QString settings =
      platform::FromCp932(test_support::ReadBytes(appFolder + QStringLiteral("autstart.dat")));
  EXPECT_TRUE(settings.contains(QStringLiteral("\r\n") + pictures + QStringLiteral("/a.png\r\n") +
                                pictures + QStringLiteral("/b.png\r\n")))
      << qPrintable(settings);
}

}  // namespace
