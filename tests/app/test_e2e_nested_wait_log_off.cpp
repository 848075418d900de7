// End to end: a log-off (SIGTERM) that comes while the program waits in a loop of its own
// ends it with status 0 and its files written. In a show: a slide's macro waiting out a
// SLEEP, a bare MENU line or a question. In the exit itself: a program whose exit shows a
// modal window and waits for it by a loop of ProcessPendingEvents before the saves
// (tests/support/planted_exit_wait.cpp): the end closes the window, and the saves run.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <ostream>

#include "core/link_settings_file.h"
#include "core/main_window.h"
#include "core/settings_file.h"
#include "core/soundlist_file.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "tests/support/colour_slides.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::MissingTool;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::ReadBytes;
using test_support::VirtualDisplay;

const QRgb kSlide = qRgb(40, 60, 230);

// Share of the pixels of `area` (every second one) near the slide's colour.
double SlideShare(const QImage& image, const QRect& area) {
  int near = 0, all = 0;
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2, ++all)
      if (test_support::NearColour(image.pixel(x, y), kSlide, 8)) ++near;
  return all ? double(near) / all : 0;
}

// ---- a wait in a show -----------------------------------------------------------------------

// A slide's macro puts up a button at `button` (pixels) and then waits in `wait`.
struct ShowWait {
  const char* name;
  const char* macro;
  QRect button;
};

void PrintTo(const ShowWait& w, std::ostream* os) { *os << w.name; }

const ShowWait kShowWaits[] = {
    // SLEEP waits out its seconds (the macro's timed wait).
    {"Sleep", "CURRENTX=100\r\nCURRENTY=300\r\nMENU1(1,\"Wait\")\r\nSLEEP=60\r\n",
     QRect(100, 300, 145, 25)},
    // A bare MENU line holds its slide until a button is pressed.
    {"Menu", "CURRENTX=100\r\nCURRENTY=300\r\nMENU1(1,\"Wait\")\r\nMENU\r\n",
     QRect(100, 300, 145, 25)},
    // Yes/No waits for an answer.
    {"Question", "CURRENTX=100\r\nCURRENTY=400\r\nYESNOPB(1,1)\r\n", QRect(100, 400, 41, 25)},
};

class LogOffWhileAShowWaits : public ::testing::TestWithParam<ShowWait> {};

TEST_P(LogOffWhileAShowWaits, EndsAndWritesTheFiles) {
  if (const char* tool = MissingTool({"Xvfb", "import"})) GTEST_SKIP() << tool << " is missing";
  const ShowWait& w = GetParam();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());

  // One screen-sized slide whose macro waits, shown full screen.
  const QString slide = dataHome.filePath(QStringLiteral("slide.png"));
  ASSERT_TRUE(test_support::WriteScreenPicture(slide, kSlide));
  test_support::WriteBytes(dataHome.filePath(QStringLiteral("slide.txt")), w.macro);
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = 60;
  s.TextMacro = true;
  s.AlwaysFullScreen = true;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  ASSERT_TRUE(core::SaveSettingsFile());
  const QString settings = appFolder + QStringLiteral("autstart.dat");
  const QByteArray settingsBefore = ReadBytes(settings);
  const QString show =
      test_support::SaveShowOf(dataHome.filePath(QStringLiteral("wait.kvz")), {slide});

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  QProcess program;
  ASSERT_TRUE(test_support::StartProgram(program, QStringLiteral(SLIDESHOW_BIN),
                                         ProgramEnvironment(x.Display(), dataHome.path()), {show}));
  // The slide with its button: the macro has passed it and waits.
  const QString shot = dataHome.filePath(QStringLiteral("shot.png"));
  ASSERT_TRUE(PollUntil(
      [&] {
        const QImage image = x.Screenshot(shot);
        return program.state() != QProcess::Running ||
               (!image.isNull() && SlideShare(image, QRect(0, 0, 60, 60)) > 0.95 &&
                SlideShare(image, w.button) < 0.1);
      },
      test_support::kHangMs));
  ASSERT_EQ(program.state(), QProcess::Running) << "the program ended before the wait";

  test_support::ExpectLogOffWritesTheFiles(program, appFolder, settings, settingsBefore);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, LogOffWhileAShowWaits, ::testing::ValuesIn(kShowWaits),
                         [](const ::testing::TestParamInfo<ShowWait>& info) {
                           return std::string(info.param.name);
                         });

// ---- a wait in the exit ---------------------------------------------------------------------

// The exit's first step shows a modal window and waits for it in a loop of
// ProcessPendingEvents: the end closes it, the three files are written from what the program
// holds and the program ends with status 0 (not by the alarm, with status 1 and nothing
// written).
TEST(EndToEnd, LogOffEndsAModalWindowWaitedForInTheExitAndWritesTheFiles) {
  if (const char* tool = MissingTool({"Xvfb", "import"})) GTEST_SKIP() << tool << " is missing";
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  constexpr int kInterval = 17;
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = kInterval;
  ASSERT_TRUE(core::SaveSettingsFile());
  core::SaveLinkSettingsFile();
  core::SaveSoundListFile();
  test_support::ForgetSharedState();

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  QProcess program;
  const QString log = dataHome.filePath(QStringLiteral("program.log"));
  program.setProcessEnvironment(ProgramEnvironment(x.Display(), dataHome.path()));
  program.setStandardErrorFile(log);
  program.start(QStringLiteral(PLANTED_EXIT_WAIT_BIN), {});
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(test_support::WaitForTitlePanelToPass(
      x, dataHome.filePath(QStringLiteral("shot.png")), program, test_support::kHangMs))
      << "the main window did not come up";
  ASSERT_TRUE(PollUntil([&] { return ReadBytes(log).contains("planted wait: in place"); },
                        test_support::kHangMs))
      << ReadBytes(log).toStdString();

  // Start-up has read the files; only the exit's saves can bring them back.
  const char* const kFiles[] = {"autstart.dat", "uautst.dat", "wavlist.dat"};
  for (const char* name : kFiles) ASSERT_TRUE(QFile::remove(appFolder + QString::fromLatin1(name)));

  program.terminate();
  ASSERT_TRUE(program.waitForFinished(test_support::kHangMs)) << "the program did not end";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << ReadBytes(log).toStdString();
  const QByteArray said = ReadBytes(log);
  EXPECT_TRUE(said.contains("planted wait: a modal window waits in the exit") &&
              said.contains("planted wait: the window is closed"))
      << said.toStdString();
  for (const char* name : kFiles)
    EXPECT_TRUE(QFile::exists(appFolder + QString::fromLatin1(name))) << name << " not written";
  platform::ScriptedDialogs dialogs;  // a refusal of a file not written whole
  core::mainWindow();  // its first load gives every setting its start value: it comes first
  core::ResetAllState();
  core::Paths().AppFolder = appFolder;
  core::LoadSettingsFile();
  EXPECT_EQ(core::Settings().SlideIntervalSeconds, kInterval);
  test_support::ForgetSharedState();
}

}  // namespace
