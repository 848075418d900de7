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
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/settings_file.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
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

// Share of the screen in colour `c`.
double Covered(const QImage& image, QRgb c) { return test_support::Covered(image, c, 6); }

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

// What both tests do in the slide list window, each step waiting for what the screen shows
// of the one before.
struct SlideListSteps {
  VirtualDisplay& x;
  QProcessEnvironment env;
  QString shotPath;
  QString editor;
  QRect editorArea, folders, files, slides;

  QImage Shot(const QRect& area) const { return x.Screenshot(shotPath).copy(area); }
  // Waits until `area` no longer shows `before`; what it shows then.
  QImage Changed(const QRect& area, const QImage& before) const {
    QImage now;
    PollUntil(
        [&] {
          now = Shot(area);
          return !now.isNull() && now != before;
        },
        test_support::kHangMs);
    return now;
  }

  // "ｽﾗｲﾄﾞﾘｽﾄ" (6240, 0, 1115 x 495 twips) lies right below the menu bar, which takes
  // what the window has above its designed inner height of 7524 twips.
  ::testing::AssertionResult Open(const QString& main) {
    const QRect mainArea = ScreenArea(env, main);
    const int menuBar = mainArea.height() - (7524 * 2 + 15) / 30;
    if (menuBar < 10 || menuBar > 60)
      return ::testing::AssertionFailure() << "menu bar of " << menuBar << " pixels";
    if (!ClickIn(env, main, Px(6240) + Px(1115) / 2, menuBar + Px(495) / 2))
      return ::testing::AssertionFailure() << "no click on ｽﾗｲﾄﾞﾘｽﾄ";
    editor = FindWindow(env, QStringLiteral("スライドリスト"));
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

  // The program started with no file; once its title panel has passed, the slide list
  // window opened from its main window.
  ::testing::AssertionResult StartAndOpen(QProcess& program) {
    if (!StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {}))
      return ::testing::AssertionFailure() << "the program did not start";
    const QString main = FindWindow(env, QStringLiteral("スライドショー Ver"));
    if (main.isEmpty()) return ::testing::AssertionFailure() << "no main window";
    if (!test_support::WaitForTitlePanelToPass(x, shotPath, program, test_support::kHangMs))
      return ::testing::AssertionFailure() << "the title panel did not come and go";
    return Open(main);
  }

  // The folder list: the root at its top, then one folder after the other by typing its
  // name and Enter. The list's search by typing goes on from the last letters typed until
  // the keyboard input interval has passed: the next name is typed that long after the
  // list has shown the folder entered. What the file list shows then.
  QImage WalkTo(const QString& folder) const {
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!ClickIn(env, editor, Px(120) + 40, Px(120) + 8) ||
        !XDo(env, {QStringLiteral("key"), QStringLiteral("Home"), QStringLiteral("Return")}))
      return {};
    const QImage noFiles = Shot(files);
    for (int i = 0; i < parts.size(); ++i) {
      const QImage before = Shot(folders);
      if (!XDo(env, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                     parts[i]}) ||
          !XDo(env, {QStringLiteral("key"), QStringLiteral("Return")}))
        return {};
      // Shown once the list has changed and then held still over three screenshots.
      QImage now = Changed(folders, before);
      for (int still = 0; still < 3;) {
        const QImage next = Shot(folders);
        still = next == now ? still + 1 : 0;
        now = next;
      }
      if (i + 1 < parts.size())
        QThread::msleep(static_cast<unsigned long>(QApplication::keyboardInputInterval() + 100));
    }
    return Changed(files, noFiles);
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
  test_support::ForgetSharedState();

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  ASSERT_TRUE(x.StartWindowManager()) << qUtf8Printable(x.Why());
  const QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());
  const QString shotPath = shots.filePath(QStringLiteral("shot.png"));
  SlideListSteps steps{x, env, shotPath};

  QProcess program;
  ASSERT_TRUE(steps.StartAndOpen(program));
  const QString editor = steps.editor;

  // The file list lists a.png and b.png: a click on the first, whose row the list then
  // marks, and a click on the row below it.
  int firstText = -1;
  ASSERT_TRUE(steps.WalkToFiles(pictures, firstText));
  QImage slideList = steps.Shot(steps.slides);
  ASSERT_TRUE(steps.ClickFileRow(firstText + 3));
  slideList = steps.Changed(steps.slides, slideList);  // the first slide is in the list
  const auto [top, bottom] = SelectedRows(steps.Shot(steps.files));
  ASSERT_GE(top, 0) << "the file list marks no row";
  ASSERT_TRUE(steps.ClickFileRow(bottom + (bottom - top) / 2 + 1));
  steps.Changed(steps.slides, slideList);  // and the second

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

TEST(EndToEnd, FilesAddedOneByOneComeIntoViewInTheSlideList) {
  if (const char* tool = MissingTool({"Xvfb", "xdotool", "xwininfo", "import", "openbox"}))
    GTEST_SKIP() << tool << " is not installed";

  QTemporaryDir dataHome;
  QTemporaryDir shots;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString pictures = QDir::cleanPath(dataHome.path() + QStringLiteral("/many"));
  ASSERT_TRUE(QDir().mkpath(pictures));
  // 25 pictures by name in order: all red but the last, which is green.
  for (int i = 1; i <= 25; ++i) {
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(i == 25 ? kSecond : kFirst);
    ASSERT_TRUE(picture.save(pictures + QStringLiteral("/p%1.png").arg(i, 2, 10, QChar('0'))));
  }
  // A clicked row is previewed.
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.DblClickPicture = 1;
  ASSERT_TRUE(core::SaveSettingsFile());
  test_support::ForgetSharedState();

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  ASSERT_TRUE(x.StartWindowManager()) << qUtf8Printable(x.Why());
  const QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());
  const QString shotPath = shots.filePath(QStringLiteral("shot.png"));
  SlideListSteps steps{x, env, shotPath};
  QProcess program;
  ASSERT_TRUE(steps.StartAndOpen(program));
  const QString editor = steps.editor;
  int firstText = -1;
  ASSERT_TRUE(steps.WalkToFiles(pictures, firstText));

  // The first file clicked, then the arrow key walks the file list: each file on the way
  // is added, as a user adds them one by one; each shows in the slide list before the next.
  QImage slideList = steps.Shot(steps.slides);
  ASSERT_TRUE(steps.ClickFileRow(firstText + 3));
  slideList = steps.Changed(steps.slides, slideList);
  for (int i = 0; i < 24; ++i) {
    ASSERT_TRUE(XDo(env, {QStringLiteral("key"), QStringLiteral("Down")}));
    slideList = steps.Changed(steps.slides, slideList);
  }

  // The lowest row the slide list shows, found by clicking upwards from its bottom edge
  // (the list ends 1055 twips above the window's bottom) until a row is previewed.
  QByteArray geometry;
  ASSERT_TRUE(XDo(env, {QStringLiteral("getwindowgeometry"), editor}, &geometry));
  const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)"))
                                           .match(QString::fromLatin1(geometry));
  ASSERT_TRUE(size.hasMatch()) << geometry.constData();
  const int listBottom = size.captured(2).toInt() - Px(1055);
  bool red = false, green = false;
  for (int y = listBottom - 3; y > listBottom - 60 && !red && !green; y -= 4) {
    ASSERT_TRUE(ClickIn(env, editor, Px(2640) + 60, y));
    // A row's preview comes when its picture is loaded; a click below the rows shows none.
    PollUntil(
        [&] {
          const QImage shot = x.Screenshot(shotPath);
          red = Covered(shot, kFirst) > 0.004;
          green = Covered(shot, kSecond) > 0.004;
          return red || green;
        },
        3000);
  }
  EXPECT_TRUE(green) << (red ? "the lowest row in view is not the last file added"
                             : "no row was previewed");

  program.terminate();
  ASSERT_TRUE(program.waitForFinished(test_support::kHangMs));
  const QString settings =
      platform::FromCp932(test_support::ReadBytes(appFolder + QStringLiteral("autstart.dat")));
  EXPECT_TRUE(settings.contains(pictures + QStringLiteral("/p25.png\r\n")))
      << "all 25 files were added";
}

}  // namespace
