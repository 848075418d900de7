// End to end: the real program under a virtual X server. It starts, shows its main
// window, refuses a second copy when the settings say so, and on SIGTERM closes as a
// log-off would, writing its three settings files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

#include "core/settings_file.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "tests/support/list_files.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::MissingTool;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::ReadBytes;
using test_support::StartProgram;
using test_support::VirtualDisplay;

TEST(EndToEnd, MainWindowSecondCopyAndSignalShutdown) {
  if (const char* tool = MissingTool({"Xvfb"})) GTEST_SKIP() << tool << " is not installed";
  const bool canShoot = !MissingTool({"import"});

  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());

  // The settings of an earlier run: a second copy is refused.
  core::ResetAllState();
  core::Paths().AppFolder = appFolder;
  core::Settings().SlideIntervalSeconds = 3;
  core::Settings().SecondInstance = false;
  core::SaveSettingsFile();
  if (auto* editor = listeditor::SlideListWindowIfLoaded()) editor->Unload();
  core::ResetAllState();
  const QByteArray settingsBefore = ReadBytes(appFolder + QStringLiteral("autstart.dat"));
  ASSERT_FALSE(settingsBefore.isEmpty());

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  ASSERT_TRUE(x.StartWindowManager()) << qUtf8Printable(x.Why());
  const QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());

  // The title panel is held on the screen until the test has looked at it.
  const QString hold = test_support::TitlePanelHold(dataHome.path());
  test_support::WriteBytes(hold, {});
  QProcess first;
  ASSERT_TRUE(StartProgram(first, QStringLiteral(SLIDESHOW_BIN), env, {}));
  // The copy that runs holds the lock once its settings are read.
  ASSERT_TRUE(PollUntil([&] { return QFile::exists(appFolder + QStringLiteral("slideshow.lock")); },
                        test_support::kHangMs));

  // The title panel comes on the screen and goes: the window was exposed, then took input
  // again.
  const QString shot = dataHome.path() + QStringLiteral("/screen.png");
  ASSERT_TRUE(test_support::WaitForTitlePanelMark(first, "shown", test_support::kHangMs))
      << "the title panel was never drawn";
  if (canShoot) {
    EXPECT_TRUE(PollUntil([&] { return test_support::ShowsTitlePanel(x.Screenshot(shot)); },
                          test_support::kHangMs))
        << "the title panel is not on the screen";
  }
  ASSERT_TRUE(QFile::remove(hold));
  if (canShoot) {
    ASSERT_TRUE(test_support::WaitForTitlePanelToPass(x, shot, first, test_support::kHangMs))
        << "the title panel did not go";
  } else {
    ASSERT_TRUE(test_support::WaitForTitlePanelMark(first, "gone", test_support::kHangMs))
        << "the title panel did not go";
  }
  ASSERT_EQ(first.state(), QProcess::Running);
  // The files the program ships come into the data folder once its window is up.
  for (const char* name : {"Readme.txt", "PB.wav", "mp4.bmp"})
    EXPECT_TRUE(PollUntil([&] { return QFile::exists(appFolder + QString::fromLatin1(name)); },
                          test_support::kHangMs))
        << name;

  if (canShoot) {
    const QImage image = x.Screenshot(dataHome.path() + QStringLiteral("/screen.png"));
    ASSERT_FALSE(image.isNull());
    // The main window sits centred on the screen, over the bare root window.
    const QRgb root = image.pixel(0, 0);
    EXPECT_NE(image.pixel(image.width() / 2, image.height() / 2), root);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
      for (int x2 = 0; x2 < image.width(); x2 += 3) colours.insert(image.pixel(x2, y));
    EXPECT_GE(colours.size(), 3) << "the screenshot is blank";
  }

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(QStringLiteral(SLIDESHOW_BIN), {});
  ASSERT_TRUE(second.waitForFinished(test_support::kHangMs));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(ReadBytes(appFolder + QStringLiteral("autstart.dat")), settingsBefore);
  EXPECT_FALSE(QFile::exists(appFolder + QStringLiteral("uautst.dat")));
  EXPECT_FALSE(QFile::exists(appFolder + QStringLiteral("wavlist.dat")));
  EXPECT_EQ(first.state(), QProcess::Running);

  first.terminate();  // SIGTERM
  ASSERT_TRUE(first.waitForFinished(test_support::kHangMs));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0);
  for (const char* name : {"uautst.dat", "autstart.dat", "wavlist.dat"})
    EXPECT_FALSE(ReadBytes(appFolder + QString::fromLatin1(name)).isEmpty()) << name;
  EXPECT_FALSE(QFile::exists(appFolder + QStringLiteral("slideshow.lock")));
}

// ImageMagick, Qt Multimedia and GStreamer are modules loaded on first use: the program's
// start loads none of their libraries.
TEST(EndToEnd, TheProgramLinksNoneOfItsModulesLibraries) {
  if (const char* tool = MissingTool({"readelf"})) GTEST_SKIP() << tool << " is missing";
  QProcess readelf;
  readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(SLIDESHOW_BIN)});
  ASSERT_TRUE(readelf.waitForFinished(30000));
  const QString needed = QString::fromLocal8Bit(readelf.readAllStandardOutput());
  ASSERT_TRUE(needed.contains(QStringLiteral("libQt6Widgets"))) << needed.toStdString();
  for (const char* library : {"Magick", "Qt6Multimedia", "gstreamer"})
    EXPECT_FALSE(needed.contains(QLatin1String(library))) << library;
}

}  // namespace
