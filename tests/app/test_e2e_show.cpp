// End to end: the real program started on a slideshow file under a virtual X server. The
// show starts by itself full screen, brings each picture in with its effect, and Esc
// ends it: the main window comes back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/state.h"
#include "engine/effects.h"
#include "listeditor/slide_list_window.h"
#include "platform/cp932.h"
#include "tests/support/colour_slides.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::kSlideColours;
using test_support::MissingTool;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::StartProgram;
using test_support::VirtualDisplay;

constexpr int kScreenWidth = VirtualDisplay::kWidth;
constexpr int kScreenHeight = VirtualDisplay::kHeight;

// Which slide's colour a pixel has (-1: none).
int SlideOf(QRgb pixel) {
  for (int i = 0; i < 3; ++i) {
    const QRgb c = kSlideColours[i];
    if (std::abs(qRed(pixel) - qRed(c)) < 8 && std::abs(qGreen(pixel) - qGreen(c)) < 8 &&
        std::abs(qBlue(pixel) - qBlue(c)) < 8)
      return i;
  }
  return -1;
}

struct Shot {
  QImage image;
  int top = -1;        // the slide whose colour the top rows show
  int bottom = -1;     // ... the bottom rows
  double covered = 0;  // share of the screen in a slide's colour
};

Shot Analyse(const QImage& image) {
  Shot s;
  s.image = image;
  s.top = SlideOf(image.pixel(image.width() / 2, 4));
  s.bottom = SlideOf(image.pixel(image.width() / 2, image.height() - 5));
  int inColour = 0, all = 0;
  for (int y = 0; y < image.height(); y += 8) {
    for (int x = 0; x < image.width(); x += 8) {
      ++all;
      if (SlideOf(image.pixel(x, y)) >= 0) ++inColour;
    }
  }
  s.covered = all ? double(inColour) / all : 0;
  return s;
}

// The default wipe speed: a screen-high wipe takes about two seconds.
constexpr int kDefaultWipeSpeed = -30;
// A wipe of about ten seconds, as a user may set it: its middle lasts over many screenshots
// (two seconds could fall between two of them on a busy machine).
constexpr int kSlowWipeSpeed = -200;

// Three screen-sized pictures in `dataHome` and the slideshow file that shows them, each
// wiped in from the top at `wipeSpeed` and out linked to it; leaving the full screen ends
// the show. The settings of an earlier run are in the data folder. Returns the slideshow
// file. `textMacros` runs the pictures' macro files.
QString MakeThreeSlideShow(const QTemporaryDir& dataHome, const QString& appFolder,
                           bool textMacros = false, int intervalSeconds = 2,
                           int wipeSpeed = kDefaultWipeSpeed) {
  QStringList slides;
  for (int i = 0; i < 3; ++i) {
    const QString path = dataHome.path() + QStringLiteral("/slide%1.png").arg(i + 1);
    EXPECT_TRUE(test_support::WriteScreenPicture(path, kSlideColours[i]));
    slides << path;
  }
  // The settings of an earlier run, without a slide list of their own.
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = intervalSeconds;
  s.TextMacro = core::OnOff::When(textMacros);
  s.DisplayEffect = core::Effect::FromTop;
  s.DisplayEffectSpeed = static_cast<short>(wipeSpeed);
  s.EraseEffect = core::Effect::LinkedToDisplay;
  s.EraseEffectSpeed = kDefaultWipeSpeed;
  s.AlwaysFullScreen = true;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  core::SaveSettingsFile();
  const QString show =
      test_support::SaveShowOf(dataHome.path() + QStringLiteral("/three.kvz"), slides);
  EXPECT_TRUE(QFile::exists(show));
  return show;
}

// Screenshots of the virtual display, analysed.
struct Screenshots {
  const VirtualDisplay& x;
  QProcessEnvironment env;
  QString path;
  Shot Take() const {
    const QImage image = x.Screenshot(path);
    if (image.isNull()) return {};
    return Analyse(image);
  }
};

// Mid-effect: a wipe from the top shows a slide in the top rows and something else
// (black, or the picture before) in the bottom rows.
bool MidEffect(const Shot& shot) {
  return shot.top >= 0 && shot.bottom != shot.top && shot.covered > 0.05;
}

// Where the second slide's macro writes its mark, and whether a screenshot shows it: white
// squares on the second slide's colour.
constexpr int kMarkX = 100, kMarkY = 100;
bool ShowsMark(const Shot& shot) {
  if (shot.image.isNull() || shot.top != 1 || shot.bottom != 1) return false;
  for (int y = kMarkY; y < kMarkY + 60; ++y)
    for (int x = kMarkX; x < kMarkX + 200; ++x) {
      const QRgb p = shot.image.pixel(x, y);
      if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) return true;
    }
  return false;
}

// Runs xdotool with `args` on the program's display; its output, or nothing when it failed.
std::optional<QByteArray> XDo(const QProcessEnvironment& env, const QStringList& args) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("xdotool"), args);
  if (!p.waitForFinished(test_support::kHangMs) || p.exitStatus() != QProcess::NormalExit ||
      p.exitCode() != 0) {
    std::fprintf(stderr, "xdotool %s: %s\n", qPrintable(args.join(QLatin1Char(' '))),
                 p.readAllStandardError().constData());
    return std::nullopt;
  }
  return p.readAllStandardOutput();
}

TEST(EndToEnd, FullScreenShowWithEffectsEndsWithEsc) {
  if (const char* tool = MissingTool({"Xvfb", "import", "xdotool"}))
    GTEST_SKIP() << tool << " is not installed";

  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  // The first slide's wipe is slow, so that screenshots catch it; its macro sets the default
  // speed for the slides after it.
  const QString show = MakeThreeSlideShow(dataHome, appFolder, true, 2, kSlowWipeSpeed);
  ASSERT_TRUE(QFile::exists(show));
  // While a slide is being prepared and wiped in, the pointer is the hourglass and Esc only
  // stops the effect. The second slide's macro runs once its wipe is over and the arrow is
  // back: it keeps the slide up for a minute and marks it, so the mark tells the test that
  // the show now takes Esc. The first slide stays up long enough for slow screenshots.
  {
    QFile macro(dataHome.path() + QStringLiteral("/slide1.txt"));
    ASSERT_TRUE(macro.open(QIODevice::WriteOnly));
    macro.write("INTERVAL=10\r\nKOUKASP=" + QByteArray::number(kDefaultWipeSpeed) + "\r\n");
  }
  {
    QFile macro(dataHome.path() + QStringLiteral("/slide2.txt"));
    ASSERT_TRUE(macro.open(QIODevice::WriteOnly));
    macro.write(platform::ToCp932(
        QStringLiteral("INTERVAL=60\r\nCURRENTX=%1\r\nCURRENTY=%2\r\n[テキスト]\r\n■■■■\r\n")
            .arg(kMarkX)
            .arg(kMarkY)));
  }

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  const QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());

  QProcess program;
  ASSERT_TRUE(StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {show}));

  // Screenshots while the show runs, as fast as import takes them.
  const Screenshots shots_{x, env, dataHome.path() + QStringLiteral("/shot.png")};
  auto screenshot = [&] { return shots_.Take(); };
  std::vector<Shot> shots;
  bool sawMidEffect = false, sawMark = false;
  QSet<int> slidesSeen;
  (void)PollUntil(
      [&] {
        if (program.state() != QProcess::Running) return true;
        Shot shot = screenshot();
        if (shot.image.isNull()) return false;
        if (MidEffect(shot)) {
          if (!sawMidEffect) shot.image.save(dataHome.path() + QStringLiteral("/mid-effect.png"));
          sawMidEffect = true;
        }
        if (shot.covered > 0.95 && shot.top >= 0 && shot.top == shot.bottom)
          slidesSeen.insert(shot.top);
        sawMark = ShowsMark(shot);
        shots.push_back(std::move(shot));
        return sawMidEffect && sawMark;
      },
      test_support::kHangMs);
  ASSERT_EQ(program.state(), QProcess::Running);
  EXPECT_TRUE(sawMidEffect) << "no screenshot caught a picture being wiped in";
  EXPECT_TRUE(slidesSeen.contains(0)) << "the first slide was never shown whole";
  ASSERT_TRUE(sawMark) << "the second slide never showed its macro's mark";
  // The show window covers the whole screen: no main window beside it.
  const auto full =
      std::find_if(shots.begin(), shots.end(), [](const Shot& s) { return s.covered > 0.95; });
  ASSERT_NE(full, shots.end());
  EXPECT_EQ(full->image.size(), QSize(kScreenWidth, kScreenHeight));

  // The show window took the keyboard when it was shown: the user presses Esc, nothing else.
  const std::optional<QByteArray> focused =
      XDo(env, {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")});
  ASSERT_TRUE(focused.has_value());
  EXPECT_EQ(focused->trimmed(), QByteArray("Slide Screen"));
  ASSERT_TRUE(XDo(env, {QStringLiteral("key"), QStringLiteral("Escape")}).has_value());

  // The main window, not a bare screen: it has more than two colours once it has painted.
  auto colourCount = [](const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
      for (int x2 = 0; x2 < image.width(); x2 += 4) colours.insert(image.pixel(x2, y));
    return colours.size();
  };
  Shot after;
  EXPECT_TRUE(PollUntil(
      [&] {
        after = screenshot();
        return !after.image.isNull() && after.covered < 0.5 && colourCount(after.image) >= 3;
      },
      test_support::kHangMs))
      << "the show window is still up after Esc, or the main window did not paint";
  EXPECT_EQ(program.state(), QProcess::Running);

  program.terminate();  // SIGTERM: the main window closes as at a log-off
  ASSERT_TRUE(program.waitForFinished(test_support::kHangMs));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

// Ending the program (a log-off, SIGTERM) in the middle of an effect: it closes promptly
// and writes its three settings files.
TEST(EndToEnd, SigtermMidEffectEndsTheProgramWithItsFilesWritten) {
  if (const char* tool = MissingTool({"Xvfb", "import"}))
    GTEST_SKIP() << tool << " is not installed";

  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  // Slow wipes: a screenshot catches one, and the signal then comes while it still runs.
  const QString show = MakeThreeSlideShow(dataHome, appFolder, false, 2, kSlowWipeSpeed);
  ASSERT_TRUE(QFile::exists(show));
  const QString settings = appFolder + QStringLiteral("autstart.dat");
  const QByteArray settingsBefore = test_support::ReadBytes(settings);

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  const QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());
  QProcess program;
  ASSERT_TRUE(StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {show}));

  const Screenshots shots{x, env, dataHome.path() + QStringLiteral("/shot.png")};
  ASSERT_TRUE(PollUntil(
      [&] {
        const Shot shot = shots.Take();
        return !shot.image.isNull() && MidEffect(shot);
      },
      test_support::kHangMs))
      << "no screenshot caught a picture being wiped in";

  program.terminate();
  // A hang detector, not a timing: the program must not wait its show out.
  ASSERT_TRUE(program.waitForFinished(test_support::kHangMs))
      << "the program did not end after SIGTERM";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  for (const char* name : {"uautst.dat", "autstart.dat", "wavlist.dat"})
    EXPECT_FALSE(test_support::ReadBytes(appFolder + QString::fromLatin1(name)).isEmpty()) << name;
  // Written at the exit: it now holds the show's slide list.
  EXPECT_NE(test_support::ReadBytes(settings), settingsBefore);
}

// A menu on the first slide: the show waits on it for the viewer's choice; a click on its
// button jumps two slides on, past the second slide to the third.
TEST(EndToEnd, AMenuButtonClickedOnTheShowScreenJumps) {
  if (const char* tool = MissingTool({"Xvfb", "import", "xdotool"}))
    GTEST_SKIP() << tool << " is not installed";

  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  // The third slide stays up for a minute once the click has brought it.
  const QString show = MakeThreeSlideShow(dataHome, appFolder, true, 60);
  ASSERT_TRUE(QFile::exists(show));
  {
    QFile macro(dataHome.path() + QStringLiteral("/slide1.txt"));
    ASSERT_TRUE(macro.open(QIODevice::WriteOnly));
    macro.write("CURRENTX=100\r\nCURRENTY=100\r\nMENU1(2,\"Go\")\r\n");
  }
  const int buttonX = 100 + 145 / 2, buttonY = 100 + 25 / 2;

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  const QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());
  QProcess program;
  ASSERT_TRUE(StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {show}));

  const Screenshots shots{x, env, dataHome.path() + QStringLiteral("/shot.png")};
  // The first slide whole, with the button on it.
  ASSERT_TRUE(PollUntil(
      [&] {
        const Shot shot = shots.Take();
        return !shot.image.isNull() && shot.top == 0 && shot.bottom == 0 &&
               SlideOf(shot.image.pixel(buttonX, buttonY)) < 0;
      },
      test_support::kHangMs))
      << "the first slide with its menu button never showed";

  QProcess click;
  click.setProcessEnvironment(env);
  click.start(QStringLiteral("xdotool"),
              {QStringLiteral("mousemove"), QString::number(buttonX), QString::number(buttonY),
               QStringLiteral("click"), QStringLiteral("1")});
  ASSERT_TRUE(click.waitForFinished(test_support::kHangMs));
  EXPECT_EQ(click.exitCode(), 0) << click.readAllStandardError().constData();

  bool sawSecond = false;
  Shot third;
  EXPECT_TRUE(PollUntil(
      [&] {
        third = shots.Take();
        if (third.image.isNull()) return false;
        if (third.top == 1 || third.bottom == 1) sawSecond = true;
        return third.top == 2 && third.bottom == 2 && third.covered > 0.95;
      },
      test_support::kHangMs))
      << "the third slide did not follow the click";
  EXPECT_FALSE(sawSecond) << "the second slide was shown";
  // The button went with its slide.
  EXPECT_EQ(SlideOf(third.image.pixel(buttonX, buttonY)), 2);
  EXPECT_EQ(program.state(), QProcess::Running);

  program.terminate();
  ASSERT_TRUE(program.waitForFinished(test_support::kHangMs));
  EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
