// End to end: the show screen as a slide's macro designs it, in the real program under a
// virtual X server. Menu and Yes/No buttons are standard push buttons whose captions
// read dark on their face whatever the macro's text style; a menu button placed again
// leaves the picture where it stood; a bare "MENU" line holds its slide.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "tests/support/colour_slides.h"
#include "tests/support/earlier_run.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::MissingTool;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::StartProgram;
using test_support::VirtualDisplay;

const QRgb kFirst = qRgb(40, 60, 230);   // the first slide's colour
const QRgb kSecond = qRgb(30, 200, 60);  // the second's

bool Near(QRgb a, QRgb b) { return test_support::NearColour(a, b, 8); }

// Share of the pixels of `area` (every second one) near `colour`.
double Share(const QImage& image, const QRect& area, QRgb colour) {
  int near = 0, all = 0;
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2, ++all)
      if (Near(image.pixel(x, y), colour)) ++near;
  return all ? double(near) / all : 0;
}

// Dark pixels on a button's face, its frame left out: the caption's.
int DarkOnFace(const QImage& image, const QRect& button) {
  const QRect face = button.adjusted(4, 4, -4, -4);
  int dark = 0;
  for (int y = face.top(); y <= face.bottom(); ++y)
    for (int x = face.left(); x <= face.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (std::max({qRed(p), qGreen(p), qBlue(p)}) < 100) ++dark;
    }
  return dark;
}

// Two screen-sized slides in `dataHome`, the first with `macro` as its macro file, and the
// slideshow file that shows them full screen without effects, `interval` seconds apart.
QString MakeShow(const QTemporaryDir& dataHome, const QString& appFolder, const QByteArray& macro,
                 int interval) {
  QStringList slides;
  for (const QRgb colour : {kFirst, kSecond}) {
    const QString path = dataHome.path() + QStringLiteral("/slide%1.png").arg(slides.size() + 1);
    EXPECT_TRUE(test_support::WriteScreenPicture(path, colour));
    slides << path;
  }
  QFile file(dataHome.path() + QStringLiteral("/slide1.txt"));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  EXPECT_EQ(file.write(macro), macro.size());
  file.close();

  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = interval;
  s.TextMacro = true;
  s.AlwaysFullScreen = true;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  core::SaveSettingsFile();
  return test_support::SaveShowOf(dataHome.path() + QStringLiteral("/buttons.kvz"), slides);
}

struct Running {
  QTemporaryDir dataHome;
  VirtualDisplay x;
  QProcess program;
  QString shotPath;

  bool Start(const QByteArray& macro, int interval) {
    const QString appFolder = AppFolderIn(dataHome);
    if (appFolder.isEmpty() || !x.Start()) return false;
    const QString show = MakeShow(dataHome, appFolder, macro, interval);
    shotPath = dataHome.path() + QStringLiteral("/shot.png");
    return StartProgram(program, QStringLiteral(SLIDESHOW_BIN),
                        ProgramEnvironment(x.Display(), dataHome.path()), {show});
  }
  QImage Shot() const { return x.Screenshot(shotPath); }
  ~Running() {
    if (program.state() == QProcess::NotRunning) return;
    program.terminate();
    if (!program.waitForFinished(test_support::kHangMs)) program.kill();
  }
};

TEST(EndToEndMacroButtons, CaptionsReadDarkOnTheFaceAndAMovedMenuLeavesThePicture) {
  if (const char* tool = MissingTool({"Xvfb", "import"})) GTEST_SKIP() << tool << " is missing";
  // The text style of the program's own macro header: white, size 20.
  const QByteArray macro =
      "QBColor=15\r\nFontSize=20\r\nCURRENTX=100\r\nCURRENTY=100\r\nMENU1(1,\"First place\")\r\n"
      "CURRENTY=300\r\nMENU1(1,\"Next slide\")\r\nCURRENTY=400\r\nYESNOPB(1,1)\r\n";
  const QRect oldPlace(100, 100, 145, 25), menu(100, 300, 145, 25);
  const QRect yes(100, 400, 41, 25), no(145, 400, 41, 25);
  Running run;
  ASSERT_TRUE(run.Start(macro, 5));

  QImage shot;
  ASSERT_TRUE(PollUntil(
      [&] {
        shot = run.Shot();
        // The first slide with the question up.
        return !shot.isNull() && Near(shot.pixel(20, 20), kFirst) &&
               Share(shot, yes, kFirst) < 0.1 && Share(shot, no, kFirst) < 0.1 &&
               Share(shot, menu, kFirst) < 0.1;
      },
      test_support::kHangMs))
      << "the first slide with its buttons never showed";
  shot.save(run.dataHome.path() + QStringLiteral("/buttons.png"));
  EXPECT_GT(Share(shot, oldPlace, kFirst), 0.99) << "the moved menu button's old place";
  for (const auto& [name, button] :
       {std::pair{"menu", menu}, std::pair{"Yes", yes}, std::pair{"No", no}})
    EXPECT_GT(DarkOnFace(shot, button), 10) << name << ": no dark caption on the button face";
  EXPECT_EQ(run.program.state(), QProcess::Running);
}

TEST(EndToEndMacroButtons, ABareMenuLineHoldsItsSlide) {
  if (const char* tool = MissingTool({"Xvfb", "import"})) GTEST_SKIP() << tool << " is missing";
  constexpr int kInterval = 2;
  Running run;
  ASSERT_TRUE(run.Start("MENU\r\n", kInterval));
  QImage shot;
  ASSERT_TRUE(PollUntil(
      [&] {
        shot = run.Shot();
        return !shot.isNull() &&
               Share(shot, QRect(0, 0, VirtualDisplay::kWidth, VirtualDisplay::kHeight), kFirst) >
                   0.95;
      },
      test_support::kHangMs))
      << "the first slide never showed";
  // Twice the interval and more: every screenshot still shows the first slide.
  QElapsedTimer clock;
  clock.start();
  int shots = 0;
  while (clock.elapsed() < 2500 * kInterval) {
    shot = run.Shot();
    if (shot.isNull()) continue;
    ++shots;
    ASSERT_TRUE(Near(shot.pixel(VirtualDisplay::kWidth / 2, VirtualDisplay::kHeight / 2), kFirst))
        << "the show moved on after " << clock.elapsed() << " ms";
    QThread::msleep(200);
  }
  EXPECT_GT(shots, 0);
  EXPECT_EQ(run.program.state(), QProcess::Running);
}

}  // namespace
