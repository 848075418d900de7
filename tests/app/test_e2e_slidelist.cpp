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
#include "tests/support/colour_slides.h"
#include "tests/support/desktop.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/slide_list_steps.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::ClickIn;
using test_support::MissingTool;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::Px;
using test_support::SelectedRows;
using test_support::SlideListSteps;
using test_support::VirtualDisplay;
using test_support::XDo;

const QRgb kFirst = qRgb(220, 30, 30);
const QRgb kSecond = qRgb(30, 200, 60);

// Share of the screen in colour `c`.
double Covered(const QImage& image, QRgb c) { return test_support::Covered(image, c, 6); }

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
    ASSERT_TRUE(test_support::WriteScreenPicture(
        pictures + QLatin1Char('/') + QString::fromLatin1(name), colour));
  }

  // The settings of an earlier run: an empty list, quiet shows of two-second slides that
  // START plays in the main window.
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = 2;
  s.Repeat = true;
  s.AlwaysFullScreen = false;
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
  EXPECT_TRUE(PollUntil(
      [&] {
        const QImage screen = x.Screenshot(shotPath);
        if (screen.isNull()) return false;
        // The preview box of the main window takes some tenth of the screen.
        if (Covered(screen, kFirst) > 0.04) firstSeen = true;
        if (firstSeen && Covered(screen, kSecond) > 0.04) secondSeen = true;
        return secondSeen || program.state() != QProcess::Running;
      },
      test_support::kHangMs));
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
  s.DblClickPicture = true;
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

  // The lowest row the slide list shows: the lowest line of text left of its scroll bar,
  // once the list has held still. Clicked, its picture is previewed.
  slideList = steps.Settled(steps.slides, slideList);
  int lowestText = -1;
  for (int row = slideList.height() - 1; row >= 0 && lowestText < 0; --row)
    for (int col = 0; col < slideList.width() * 2 / 3 && lowestText < 0; ++col)
      if (test_support::Dark(slideList.pixel(col, row))) lowestText = row;
  ASSERT_GE(lowestText, 0) << "the slide list shows no row";
  ASSERT_TRUE(ClickIn(env, editor, steps.slides.x() - steps.editorArea.x() + 60,
                      steps.slides.y() - steps.editorArea.y() + lowestText - 2));
  bool red = false, green = false;
  ASSERT_TRUE(PollUntil(
      [&] {
        const QImage shot = x.Screenshot(shotPath);
        red = Covered(shot, kFirst) > 0.004;
        green = Covered(shot, kSecond) > 0.004;
        return red || green;
      },
      test_support::kHangMs))
      << "no row was previewed";
  EXPECT_TRUE(green) << "the lowest row in view is not the last file added";

  program.terminate();
  ASSERT_TRUE(program.waitForFinished(test_support::kHangMs));
  const QString settings =
      platform::FromCp932(test_support::ReadBytes(appFolder + QStringLiteral("autstart.dat")));
  EXPECT_TRUE(settings.contains(pictures + QStringLiteral("/p25.png\r\n")))
      << "all 25 files were added";
}

// A removal leaves the slide list where the user had it: in a long list scrolled down, the
// row below the one removed moves up into its place, the arrow keys go on from there (and
// not from the list's top), and a click at the same place picks that row (and not a row of
// the list's top, as a list that jumped back would give).
TEST(EndToEnd, RemovingARowNearTheBottomKeepsTheViewAndTheRowBelowIsClickedNext) {
  if (const char* tool = MissingTool({"Xvfb", "xdotool", "xwininfo", "import", "openbox"}))
    GTEST_SKIP() << tool << " is not installed";

  QTemporaryDir dataHome;
  QTemporaryDir shots;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString pictures = QDir::cleanPath(dataHome.path() + QStringLiteral("/goods"));
  ASSERT_TRUE(QDir().mkpath(pictures));
  // 40 pictures, all red but row 25, which goes (blue), row 26 below it (green) and row 24
  // above it (yellow).
  const QRgb kRemoved = qRgb(40, 40, 230);
  const QRgb kAbove = qRgb(230, 200, 30);
  QStringList slides;
  for (int i = 0; i < 40; ++i) {
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(i == 25 ? kRemoved : i == 26 ? kSecond : i == 24 ? kAbove : kFirst);
    slides << pictures + QStringLiteral("/商品_%1.png").arg(i + 1, 2, 10, QChar('0'));
    ASSERT_TRUE(picture.save(slides.last()));
  }
  // The list from an earlier run; a clicked row is previewed.
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.DblClickPicture = true;
  test_support::ListSlides(slides);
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
  const int listLeft = steps.slides.x() - steps.editorArea.x() + 60;
  const int listTop = steps.slides.y() - steps.editorArea.y();
  auto previewed = [&](QRgb colour) {
    return steps.Shows(QRect(0, 0, VirtualDisplay::kWidth, VirtualDisplay::kHeight),
                       [&](const QImage& shot) { return Covered(shot, colour) > 0.004; });
  };

  // The first row clicked, then the arrow key down to row 25: the list scrolls on the way.
  ASSERT_TRUE(ClickIn(env, editor, listLeft, listTop + 5));
  ASSERT_TRUE(previewed(kFirst));
  QStringList downs{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")};
  for (int i = 0; i < 25; ++i) downs << QStringLiteral("Down");
  ASSERT_TRUE(XDo(env, downs));
  ASSERT_TRUE(previewed(kRemoved)) << "row 25 is selected";
  const QImage before = steps.Shot(steps.slides);
  const auto [first, last] = SelectedRows(before);
  ASSERT_GE(first, 0) << "the selected row is in view";
  ASSERT_GT(first, before.height() / 2) << "the selected row is near the list's bottom";

  // Delete removes it; the arrow key up then picks the row above its place, one line higher
  // in the same view.
  ASSERT_TRUE(XDo(env, {QStringLiteral("key"), QStringLiteral("Delete")}));
  const QImage after = steps.Changed(steps.slides, before);
  EXPECT_EQ(SelectedRows(after).first, -1) << "nothing is selected after the removal";
  ASSERT_TRUE(XDo(env, {QStringLiteral("key"), QStringLiteral("Up")}));
  EXPECT_TRUE(previewed(kAbove)) << "the key went on from the removed row's place";
  const int above = SelectedRows(steps.Shot(steps.slides)).first;
  EXPECT_NEAR(above, first - (last - first + 1), 2) << "the selected row, one line higher";

  // A click where the removed row stood picks the row that was below it.
  ASSERT_TRUE(ClickIn(env, editor, listLeft, listTop + (first + last) / 2));
  bool red = false, green = false;
  (void)PollUntil(
      [&] {
        const QImage shot = x.Screenshot(shotPath);
        red = Covered(shot, kFirst) > 0.004;
        green = Covered(shot, kSecond) > 0.004;
        return green || red;
      },
      test_support::kHangMs);
  EXPECT_TRUE(green) << (red ? "another row than the one below the removed row was clicked"
                             : "no row was previewed");

  program.terminate();
  ASSERT_TRUE(program.waitForFinished(test_support::kHangMs));
  const QString settings =
      platform::FromCp932(test_support::ReadBytes(appFolder + QStringLiteral("autstart.dat")));
  EXPECT_FALSE(settings.contains(slides[25] + QStringLiteral("\r\n"))) << "row 25 went";
  EXPECT_TRUE(settings.contains(slides[26] + QStringLiteral("\r\n")));
  EXPECT_TRUE(settings.contains(slides[24] + QStringLiteral("\r\n")));
}

}  // namespace
