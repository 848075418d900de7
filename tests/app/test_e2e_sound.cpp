// End to end: the real program under a virtual X server plays a show in the sound-list
// mode whose list names a file that is gone. The show goes on from slide to slide and no
// message box stops it.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/soundlist_file.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "tests/support/earlier_run.h"
#include "tests/support/media_files.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::MissingTool;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::StartProgram;
using test_support::VirtualDisplay;

// Each slide one colour, told apart on a screenshot.
const QRgb kSlideColours[] = {qRgb(220, 30, 30), qRgb(30, 200, 60), qRgb(40, 60, 230)};

// The slide whose colour fills the screen's centre and corners; -1 for none.
int SlideOnScreen(const QImage& image) {
  if (image.isNull()) return -1;
  const QPoint points[] = {
      {image.width() / 2, image.height() / 2}, {4, 4}, {image.width() - 5, image.height() - 5}};
  int found = -1;
  for (int i = 0; i < 3; ++i) {
    bool all = true;
    for (const QPoint& p : points)
      all = all && test_support::NearColour(image.pixel(p), kSlideColours[i], 8);
    if (all) found = i;
  }
  return found;
}

// A window of that title is on the display.
bool WindowShown(const QProcessEnvironment& env, const QString& title) {
  QProcess search;
  search.setProcessEnvironment(env);
  search.start(
      QStringLiteral("xdotool"),
      {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
  search.waitForFinished(test_support::kHangMs);
  return search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty();
}

TEST(EndToEnd, ASoundListWithAMissingFileLetsTheShowGoOnWithoutAMessage) {
  if (const char* tool = MissingTool({"Xvfb", "import", "xdotool"}))
    GTEST_SKIP() << tool << " is not installed";

  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  QStringList slides;
  for (int i = 0; i < 3; ++i) {
    QImage picture(VirtualDisplay::kWidth, VirtualDisplay::kHeight, QImage::Format_RGB32);
    picture.fill(kSlideColours[i]);
    slides << dataHome.path() + QStringLiteral("/slide%1.png").arg(i + 1);
    ASSERT_TRUE(picture.save(slides.last()));
  }
  // The list mode; its first entry is gone, its second is there.
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = 1;
  s.SoundMode = 6;
  s.AlwaysFullScreenOff = 0;
  s.PictureSizeMode = 0;
  const QString present = dataHome.path() + QStringLiteral("/present.wav");
  test_support::WriteToneWav(present, 3000);
  core::Lists().SoundListEntries[1] = dataHome.path() + QStringLiteral("/gone.wav");
  core::Lists().SoundListEntries[2] = present;
  core::Lists().SoundListCount = 2;
  core::SaveSettingsFile();
  core::SaveSoundListFile();
  const QString show =
      test_support::SaveShowOf(dataHome.path() + QStringLiteral("/list.kvz"), slides);
  ASSERT_TRUE(QFile::exists(show));

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  const QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());
  QProcess program;
  ASSERT_TRUE(StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {show}));

  // The first slide, then the next one whole on the screen.
  const QString shot = dataHome.path() + QStringLiteral("/shot.png");
  bool sawFirst = false;
  const bool sawNext = PollUntil(
      [&] {
        const int slide = SlideOnScreen(x.Screenshot(shot));
        sawFirst = sawFirst || slide == 0;
        return sawFirst && slide == 1;
      },
      test_support::kHangMs);
  EXPECT_TRUE(sawFirst) << "the show did not start";
  EXPECT_TRUE(sawNext) << "the show did not get past its first slide";
  EXPECT_FALSE(WindowShown(env, QStringLiteral("WAV.MIDリストファイル読込エラー")));
  EXPECT_EQ(program.state(), QProcess::Running);

  program.terminate();
  ASSERT_TRUE(program.waitForFinished(test_support::kHangMs));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
}

}  // namespace
