// End to end: the real program under a virtual X server plays a show whose every slide's
// macro plays an effect WAV and starts a movie that cannot be played, with a sound list and
// the pictures' linked WAVs, and nobody answers the message box. The show goes on under
// the box; the failing movies that follow give no second box, and the program's threads
// stay as they were.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/soundlist_file.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "tests/support/colour_slides.h"
#include "tests/support/desktop.h"
#include "tests/support/earlier_run.h"
#include "tests/support/media_files.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::kSlideColours;
using test_support::MissingTool;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::StartProgram;
using test_support::VirtualDisplay;
using test_support::WriteColourSlide;

// The slide whose colour fills the screen's top left corner (a box never covers it); -1
// for none.
int SlideOnScreen(const QImage& image) {
  if (image.isNull()) return -1;
  for (int i = 0; i < 3; ++i)
    if (test_support::NearColour(image.pixel(4, 4), kSlideColours[i], 8)) return i;
  return -1;
}

// The visible windows titled "動画再生エラー".
int ErrorBoxes(const QProcessEnvironment& env) {
  QByteArray out;
  test_support::XDo(env,
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("動画再生エラー")},
                    &out);
  return static_cast<int>(out.split('\n').size()) - 1;
}

// A file that holds no movie, under a movie's name; false when it cannot be written.
[[nodiscard]] bool WriteNotAMovie(const QString& path) {
  QFile broken(path);
  return broken.open(QIODevice::WriteOnly) && broken.write(QByteArray(65536, '\x5a')) == 65536 &&
         broken.flush();
}

// A value of the process's /proc status ("Threads"); -1 when it cannot be read.
long StatusOf(qint64 pid, const char* key) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QByteArray prefix = QByteArray(key) + ':';
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().toLong();
  return -1;
}

TEST(EndToEnd, FailingMoviesUnderAnUnansweredBoxGiveOneBoxAndLeaveNoThreadsBehind) {
  if (const char* tool = MissingTool({"Xvfb", "import", "xdotool"}))
    GTEST_SKIP() << tool << " is not installed";

  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  // Not a movie, under a movie's name.
  ASSERT_TRUE(WriteNotAMovie(dataHome.path() + QStringLiteral("/BROKEN.MP4")));
  QStringList slides;
  for (int i = 0; i < 3; ++i) {
    slides << WriteColourSlide(
        dataHome.path(), i,
        QByteArray("PLAYWAV(\"BEEP.WAV\",0)\r\n") +
            (i == 1 ? "MOVIE(\"MISSING.MP4\",0)\r\n" : "MOVIE(\"BROKEN.MP4\",0)\r\n"));
    ASSERT_FALSE(slides.last().isEmpty());
    test_support::WriteToneWav(dataHome.path() + QStringLiteral("/slide%1.wav").arg(i + 1), 300);
  }
  test_support::WriteToneWav(dataHome.path() + QStringLiteral("/BEEP.WAV"), 200);
  const QString listed = dataHome.path() + QStringLiteral("/listed.wav");
  test_support::WriteToneWav(listed, 2500);
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = 1;
  s.TextMacro = true;
  s.Repeat = true;
  s.AlwaysFullScreen = true;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  s.SoundMode = core::ShowSound::SoundList;  // the sound list, with the pictures' linked WAVs
  s.SoundListWithLinkedWav = true;
  core::Lists().SoundListEntries[1] = listed;
  core::Lists().SoundListCount = 1;
  core::SaveSettingsFile();
  core::SaveSoundListFile();
  const QString show =
      test_support::SaveShowOf(dataHome.path() + QStringLiteral("/movies.kvz"), slides);
  ASSERT_TRUE(QFile::exists(show));

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  const QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());
  QProcess program;
  ASSERT_TRUE(StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {show}));
  const auto running = [&program] { return program.state() == QProcess::Running; };

  // The first movie's box; the show goes on under it.
  ASSERT_TRUE(PollUntil([&] { return ErrorBoxes(env) > 0 || !running(); }, test_support::kHangMs));
  ASSERT_TRUE(running());
  const long threadsAtFirstBox = StatusOf(program.processId(), "Threads");
  const QString shot = dataHome.path() + QStringLiteral("/shot.png");
  int changes = 0, last = -1, mostBoxes = 0;
  (void)PollUntil(
      [&] {
        mostBoxes = std::max(mostBoxes, ErrorBoxes(env));
        const int slide = SlideOnScreen(x.Screenshot(shot));
        if (slide >= 0 && slide != last) {
          changes += last >= 0 ? 1 : 0;
          last = slide;
        }
        return changes >= 6 || !running();
      },
      test_support::kHangMs);
  EXPECT_GE(changes, 6) << "the show did not go on under the box";
  EXPECT_EQ(mostBoxes, 1);
  const long threadsAfter = StatusOf(program.processId(), "Threads");
  EXPECT_LE(threadsAfter, threadsAtFirstBox + 4)
      << "threads at the first box " << threadsAtFirstBox << ", six slides later " << threadsAfter;
  EXPECT_TRUE(running());

  program.terminate();
  if (!program.waitForFinished(test_support::kHangMs)) program.kill();
  program.waitForFinished();
}

// A looping movie of one slide's macro is still on the screen when the next slide's macro
// gives the window a file that holds no movie, looping too: the new file is tried, its
// message comes and the window closes. Before, the open window never played it and stayed
// open, black, with no message.
TEST(EndToEnd, AFileThatIsNoMovieGivenToAnOpenMovieWindowIsReported) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  ASSERT_TRUE(WriteNotAMovie(dataHome.path() + QStringLiteral("/BROKEN.MP4")));
  test_support::CopyFixture("clip.mp4", dataHome.path() + QStringLiteral("/CLIP.MP4"));
  QStringList slides;
  const char* macros[] = {"MOVIE(\"CLIP.MP4\",2)\r\n", "MOVIE(\"BROKEN.MP4\",2)\r\n"};
  for (int i = 0; i < 2; ++i) {
    slides << WriteColourSlide(dataHome.path(), i, macros[i]);
    ASSERT_FALSE(slides.last().isEmpty());
  }
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = 2;
  s.TextMacro = true;
  s.Repeat = false;
  s.AlwaysFullScreen = true;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  core::SaveSettingsFile();
  const QString show =
      test_support::SaveShowOf(dataHome.path() + QStringLiteral("/movies.kvz"), slides);
  ASSERT_TRUE(QFile::exists(show));

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  ASSERT_TRUE(x.StartWindowManager()) << qPrintable(x.Why());
  QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());
  // The second slide's picture is held once its read has begun: the first slide, its clip
  // looping, stays until the test has seen the movie's window (its two seconds could pass
  // between two looks on a busy machine). Let go at the latest when the test ends.
  env.insert(QStringLiteral("SLIDESHOW_TEST_READ_GATE"), QFile::encodeName(slides[1]));
  const QString letGo = slides[1] + QStringLiteral(".go");
  struct OpenAtEnd {
    QString gate;
    ~OpenAtEnd() { QFile(gate).open(QIODevice::WriteOnly); }
  } openAtEnd{letGo};
  QProcess program;
  ASSERT_TRUE(StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {show}));
  const auto running = [&program] { return program.state() == QProcess::Running; };

  // The clip loops in its window before the second slide comes.
  const QString window =
      test_support::FindWindow(env, QStringLiteral("^動画$"), [&] { return !running(); });
  ASSERT_FALSE(window.isEmpty()) << "the first slide's movie never showed";
  ASSERT_TRUE(QFile(letGo).open(QIODevice::WriteOnly));
  ASSERT_TRUE(PollUntil([&] { return ErrorBoxes(env) > 0 || !running(); }, test_support::kHangMs))
      << "the file that holds no movie was never reported";
  ASSERT_TRUE(running());
  EXPECT_EQ(ErrorBoxes(env), 1);
  EXPECT_TRUE(test_support::WaitGone(env, window, [&] { return !running(); }))
      << "the movie window stayed open";

  program.terminate();
  if (!program.waitForFinished(test_support::kHangMs)) program.kill();
  program.waitForFinished();
}

}  // namespace
