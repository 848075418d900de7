// End to end: a slideshow file whose second slide is an AVI movie, with a schedule record of
// its own, opened on the command line: the show plays every slide once a pass in the file's
// order, and the settings file written at a log-off keeps the movie in its place with its
// record. The editor's lists once left an AVI slide out: the show's pass then ended one
// slide early (the last picture never came) and the settings file lost the movie.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "tests/support/colour_slides.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/media_files.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::kSlideColours;

// The show's pictures in the file's order, the movie's slide between the first two.
struct MovieShowPicture {
  const char* name;
  QRgb colour;
};
const MovieShowPicture kMovieShowPictures[] = {
    {"red", kSlideColours[0]}, {"blue", kSlideColours[2]}, {"green", kSlideColours[1]}};

// The picture that fills the screen (the movie's window covers about an eighth of it); -1 for none.
int MovieShowPictureOnScreen(const QImage& screen) {
  if (screen.isNull()) return -1;
  for (int i = 0; i < 3; ++i)
    if (test_support::Covered(screen, kMovieShowPictures[i].colour, 8) > 0.9) return i;
  return -1;
}

std::string MovieShowPictureNames(const std::vector<int>& seen) {
  std::string names;
  for (int i : seen) names += (names.empty() ? "" : ", ") + std::string(kMovieShowPictures[i].name);
  return names;
}

// Whether `block` stands in `lines` as consecutive lines.
bool HoldsLinesInARow(const QStringList& lines, const QStringList& block) {
  for (qsizetype at = 0; at + block.size() <= lines.size(); ++at)
    if (lines.mid(at, block.size()) == block) return true;
  return false;
}

TEST(EndToEndMovieSlides, AnAviSlideIsPlayedInItsPlaceEveryPassAndKeptWithItsScheduleAtTheExit) {
  if (const char* tool = test_support::MissingTool({"Xvfb", "import"}))
    GTEST_SKIP() << tool << " is not installed";
  QTemporaryDir dataHome;
  const QString appFolder = test_support::AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString movie = dataHome.filePath(QStringLiteral("movie.avi"));
  test_support::CopyFixture("clip.mp4", movie);  // GStreamer tells the kind by the content
  ASSERT_TRUE(QFile::exists(movie));
  QStringList slides;
  for (const MovieShowPicture& picture : kMovieShowPictures) {
    slides << dataHome.filePath(QString::fromLatin1(picture.name) + QStringLiteral(".png"));
    ASSERT_TRUE(test_support::WriteScreenPicture(slides.last(), picture.colour));
  }
  slides.insert(1, movie);
  // The movie is to be shown from a day long past; the pictures have no schedule.
  const QString blank(30, QLatin1Char(' '));
  const QStringList records = {blank, QStringLiteral("2001/01/0100:00") + QString(15, u' '), blank,
                               blank};

  // Each picture stays up for many screenshots: one taken on a busy machine may take two
  // seconds or more, and a picture missed once is never seen in its place.
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = 10;
  s.Repeat = true;
  s.AlwaysFullScreen = true;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  ASSERT_TRUE(core::SaveSettingsFile());
  auto& editor = listeditor::slideListWindow();
  for (int i = 0; i < slides.size(); ++i) {
    editor.slideList.AddItem(slides[i]);
    editor.scheduleList.AddItem(records[i]);
  }
  QString show = dataHome.filePath(QStringLiteral("movie.kvz"));
  ASSERT_TRUE(core::SaveSlideshowFile(show));
  test_support::ForgetSharedState();

  test_support::VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  QProcessEnvironment env = test_support::ProgramEnvironment(x.Display(), dataHome.path());
  // The stop gate, open from the start, holds nothing: its mark says that a movie's player
  // was let go, as at the end of a movie that played or failed.
  const QString gate = dataHome.filePath(QStringLiteral("stop-gate"));
  test_support::WriteBytes(gate, {});
  env.insert(QStringLiteral("SLIDESHOW_TEST_MOVIE_STOP_GATE"), gate);
  QProcess program;
  ASSERT_TRUE(test_support::StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {show}));
  // Polled without events running: the wait itself takes note of the program's end.
  const auto ended = [&program] {
    return program.state() == QProcess::NotRunning || program.waitForFinished(0);
  };

  // The pictures in the order they fill the screen, until the second pass has begun.
  std::vector<int> seen;
  const QString shot = dataHome.filePath(QStringLiteral("shot.png"));
  (void)test_support::PollUntil(
      [&] {
        const int picture = MovieShowPictureOnScreen(x.Screenshot(shot));
        if (picture >= 0 && (seen.empty() || seen.back() != picture)) seen.push_back(picture);
        return seen.size() >= 4 || ended();
      },
      test_support::kHangMs);
  ASSERT_FALSE(ended()) << "the program ended: "
                        << (program.exitStatus() == QProcess::CrashExit ? "signal " : "status ")
                        << program.exitCode() << "; shown " << MovieShowPictureNames(seen);
  EXPECT_EQ(MovieShowPictureNames(seen), "red, blue, green, red")
      << "every picture comes once a pass, in the file's order";
  // A movie that cannot be played ends the show: the pass went on past it, so it played.
  const QString played = gate + QStringLiteral(".reached");
  (void)test_support::PollUntil([&] { return QFile::exists(played) || ended(); },
                                test_support::kHangMs);
  EXPECT_TRUE(QFile::exists(played)) << "the movie was never played";

  program.terminate();
  ASSERT_TRUE(program.waitForFinished(test_support::kHangMs)) << "the program did not end";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const QByteArray settings = test_support::ReadBytes(appFolder + QStringLiteral("autstart.dat"));
  const QStringList lines = QString::fromLatin1(settings).split(QStringLiteral("\r\n"));
  const bool slidesKept = HoldsLinesInARow(lines, QStringList{QStringLiteral(" 4 ")} + slides);
  EXPECT_TRUE(slidesKept) << "the slides, movie.avi second, are not in the settings file:\n"
                          << settings.toStdString();
  QStringList recordLines;
  for (const QString& record : records) recordLines << QLatin1Char('-') + record;
  EXPECT_TRUE(HoldsLinesInARow(lines, recordLines))
      << "the schedule records, the movie's second, are not in the settings file"
      << (slidesKept ? ":\n" + settings.toStdString() : std::string(" (above)"));
}

}  // namespace
