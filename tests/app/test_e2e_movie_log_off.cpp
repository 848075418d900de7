// End to end: a log-off (SIGTERM) while a show's macro movie fails or loops ends the program
// at once with its three files written, even when the movie's player never answers its stop
// (the test holds it: SLIDESHOW_TEST_MOVIE_STOP_GATE).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <ostream>

#include "core/settings_file.h"
#include "core/state.h"
#include "tests/support/colour_slides.h"
#include "tests/support/desktop.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/media_files.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::FindWindow;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::ReadBytes;
using test_support::StartProgram;
using test_support::VirtualDisplay;
using test_support::WriteColourSlide;

// `size` bytes of noise (the same every run) under a movie's name; false when not written.
[[nodiscard]] bool WriteNoise(const QString& path, int size) {
  QRandomGenerator noise(79);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& b : bytes) b = static_cast<char>(noise.bounded(256));
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == size && file.flush();
}

// The settings of a show of `slides` with their macros, repeated, full screen; the slideshow
// file's path. Only the settings file is there before the run. The show stays on its first
// slide for the longest interval there is: a slide change would let the movie's player go
// before the log-off (a busy machine took more than the two seconds once given).
QString WriteShow(const QString& folder, const QString& appFolder, const QStringList& slides) {
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = 60;
  s.TextMacro = true;
  s.Repeat = true;
  s.AlwaysFullScreen = true;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  core::SaveSettingsFile();
  return test_support::SaveShowOf(folder + QStringLiteral("/movies.kvz"), slides);
}

// Opens the gate file when the test ends, whatever happened: a thread of the program held at
// it goes on then.
struct OpenAtEnd {
  QString gate;
  ~OpenAtEnd() { QFile(gate).open(QIODevice::WriteOnly); }
};

// ---- a log-off while a movie's player does not answer its stop -------------------------------

struct HeldStopCase {
  const char* name;
  const char* macro;  // the first slide's
  // What the test waits for before the log-off: the failed movie's player let go and held
  // at its stop (the gate's mark), or the looping movie's picture on the screen.
  bool failing;
};

void PrintTo(const HeldStopCase& c, std::ostream* os) { *os << c.name; }

const HeldStopCase kHeldStops[] = {
    {"AMovieThatCannotBePlayed", "MOVIE(\"R7.MPG\",2)\r\n", true},
    {"ALoopingMovie", "MOVIE(\"CLIP.MP4\",2)\r\n", false},
};

class LogOffWhileAMovieStopIsHeld : public ::testing::TestWithParam<HeldStopCase> {};

// The movie's stop never returns (the gate stays shut): at SIGTERM the program writes its
// three files and ends with status 0. Were the exit held, the alarm would end the program
// with status 1 and the files unwritten.
TEST_P(LogOffWhileAMovieStopIsHeld, EndsAtOnceWithTheFilesWritten) {
  SKIP_WITHOUT_DESKTOP();
  const HeldStopCase& c = GetParam();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  ASSERT_TRUE(WriteNoise(dataHome.path() + QStringLiteral("/R7.MPG"), 65536));
  test_support::CopyFixture("clip.mp4", dataHome.path() + QStringLiteral("/CLIP.MP4"));
  QStringList slides;
  slides << WriteColourSlide(dataHome.path(), 0, c.macro)
         << WriteColourSlide(dataHome.path(), 1, QByteArray());
  ASSERT_FALSE(slides.contains(QString()));
  const QString show = WriteShow(dataHome.path(), appFolder, slides);
  ASSERT_TRUE(QFile::exists(show));
  const QString settings = appFolder + QStringLiteral("autstart.dat");
  const QByteArray settingsBefore = ReadBytes(settings);
  for (const char* name : {"uautst.dat", "wavlist.dat"})
    ASSERT_FALSE(QFile::exists(appFolder + QString::fromLatin1(name))) << name;

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  ASSERT_TRUE(x.StartWindowManager()) << qPrintable(x.Why());
  QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());
  const QString gate = dataHome.path() + QStringLiteral("/stop-gate");
  env.insert(QStringLiteral("SLIDESHOW_TEST_MOVIE_STOP_GATE"), gate);
  OpenAtEnd openAtEnd{gate};
  QProcess program;
  ASSERT_TRUE(StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {show}));
  const auto ended = [&program] { return program.state() != QProcess::Running; };

  if (c.failing) {
    ASSERT_TRUE(
        PollUntil([&] { return QFile::exists(gate + QStringLiteral(".reached")) || ended(); },
                  test_support::kHangMs))
        << "the movie's player was never let go";
  } else {
    const QString window = FindWindow(env, QStringLiteral("^動画$"), ended);
    ASSERT_FALSE(window.isEmpty()) << "the movie never showed";
    // The clip's colour bars: green in the middle of the screen.
    const QString shot = dataHome.path() + QStringLiteral("/shot.png");
    ASSERT_TRUE(PollUntil(
        [&] {
          const QImage screen = x.Screenshot(shot);
          return ended() ||
                 (!screen.isNull() &&
                  test_support::NearColour(screen.pixel(screen.width() / 2, screen.height() / 2),
                                           qRgb(0, 255, 0), 48));
        },
        test_support::kHangMs))
        << "the movie never played";
    EXPECT_FALSE(QFile::exists(gate + QStringLiteral(".reached")));
  }
  ASSERT_EQ(program.state(), QProcess::Running);

  test_support::ExpectLogOffWritesTheFiles(program, appFolder, settings, settingsBefore);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, LogOffWhileAMovieStopIsHeld, ::testing::ValuesIn(kHeldStops),
                         [](const ::testing::TestParamInfo<HeldStopCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
