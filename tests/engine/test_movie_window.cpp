// The movie window: a movie plays and the window returns, an unplayable movie gives its
// message, clicks and keys close it, looping keeps it open, and every close starts the
// slide list editor's click guard.
#include <QFile>
#include <QTimer>
#include <functional>

#include "engine/movie_window.h"
#include "listeditor/slide_list_window.h"
#include "platform/events.h"
#include "tests/sound/sound_test_support.h"

namespace {

using engine::MovieWindow;
using engine::MovieWindowIfLoaded;
using soundtest::SoundTest;
using soundtest::WaitFor;

class MovieWindowTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    listeditor::slideListWindow().clickGuardTimer.SetEnabled(false);
    clip_ = File("clip.mp4");
    soundtest::CopyFixture("clip.mp4", clip_);
  }
  // Runs `action` on the loaded movie window once it has played for a moment.
  static void WhenPlaying(const std::function<void(MovieWindow&)>& action) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
      MovieWindow* movie = MovieWindowIfLoaded();
      if (movie && movie->MoviePlaybackStarted == 1) {
        poll->deleteLater();
        action(*movie);
      }
    });
    poll->start(20);
  }

  QString clip_;
};

TEST_F(MovieWindowTest, AMoviePlaysToItsEndAndTheWindowCloses) {
  // Returns once the clip has played to its end.
  engine::PlayMovieModal(clip_);
  EXPECT_EQ(core::Flags().MovieAborted, 0);
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_EQ(MovieWindowIfLoaded(), nullptr);
  // The click that may follow the movie must not act on the show window.
  EXPECT_TRUE(listeditor::slideListWindow().clickGuardTimer.Enabled());
  EXPECT_EQ(listeditor::slideListWindow().clickGuardTimer.Interval(), 500);
}

TEST_F(MovieWindowTest, AMovieThatCannotBePlayedGivesItsMessage) {
  const QString broken = File("broken.mp4");
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, '\x5a'));
  f.close();
  for (const QString& path : {broken, File("missing.mp4")}) {
    dialogs_.ClearCalls();
    engine::PlayMovieModal(path);
    ASSERT_EQ(dialogs_.Calls().size(), 1u) << path.toStdString();
    const platform::DialogCall& box = dialogs_.Calls()[0];
    EXPECT_EQ(box.title, QStringLiteral("動画再生エラー"));
    EXPECT_EQ(box.text, QStringLiteral("以下の動画が再生できません。\r\n") + path +
                            QStringLiteral("\r\n動画ファイルを確認してください。"));
    EXPECT_EQ(box.icon, platform::vbExclamation);
    EXPECT_EQ(core::Flags().MovieAborted, 1);
    EXPECT_EQ(MovieWindowIfLoaded(), nullptr);
  }
}

TEST_F(MovieWindowTest, ClicksAndKeysEndTheMovie) {
  struct Case {
    const char* what;
    std::function<void(MovieWindow&)> act;
    short aborted;
  } cases[] = {
      {"click on the video", [](MovieWindow& m) { emit m.player.Clicked(); }, 0},
      {"click on the window", [](MovieWindow& m) { m.onClick(); }, 0},
      {"Esc on the video", [](MovieWindow& m) { emit m.player.KeyPressed(27); }, 1},
      {"Enter on the video", [](MovieWindow& m) { emit m.player.KeyPressed(13); }, 1},
      {"Esc on the window",
       [](MovieWindow& m) {
         int key = 27;
         m.onKeyPress(key);
       },
       0},
  };
  for (const Case& c : cases) {
    core::Settings().MovieLoop = 1;  // the movie would go on and on
    WhenPlaying([&c](MovieWindow& m) {
      m.player.SetLoop(true);
      c.act(m);
    });
    // A looping movie never ends by itself: the wait returns only after the action.
    engine::PlayMovieModal(clip_);
    EXPECT_EQ(core::Flags().MovieAborted, c.aborted) << c.what;
    EXPECT_EQ(core::Settings().MovieLoop, 0) << c.what;
    EXPECT_EQ(MovieWindowIfLoaded(), nullptr) << c.what;
  }
  // Other keys leave it playing.
  MovieWindow& movie = engine::movieWindow();
  int key = 'a';
  movie.onKeyPress(key);
  emit movie.player.KeyPressed('a');
  EXPECT_EQ(movie.MovieCloseRequested, 0);
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(MovieWindowTest, ALoopingMovieStaysOpenUntilClicked) {
  core::Settings().MovieLoop = 1;
  MovieWindow& movie = engine::movieWindow();
  movie.player.SetAutoStart(false);
  movie.player.SetUiModeNone();
  movie.player.SetURL(clip_);
  movie.player.SetLoop(true);
  movie.Show();  // modeless, as a macro shows it
  ASSERT_TRUE(WaitFor([&movie] { return movie.MoviePlaybackStarted == 1; }));
  WaitFor([] { return false; }, 1500);
  ASSERT_NE(MovieWindowIfLoaded(), nullptr);
  movie.onPlayerClicked();
  EXPECT_TRUE(WaitFor([] { return MovieWindowIfLoaded() == nullptr; }, 15000));
  EXPECT_EQ(core::Settings().MovieLoop, 0);
}

TEST_F(MovieWindowTest, APlayerWithControlsIsLeftOpenAtTheEnd) {
  MovieWindow& movie = engine::movieWindow();
  movie.player.SetAutoStart(false);
  movie.player.SetUiMode(QStringLiteral("full"));
  movie.player.SetURL(clip_);
  movie.Show();
  ASSERT_TRUE(WaitFor([&movie] { return movie.MoviePlaybackStarted == 1; }));
  ASSERT_TRUE(
      WaitFor([&movie] { return movie.player.PlayState() == platform::kPlayStateStopped; }, 15000));
  // Whatever the stop sets going runs now: a close it asked for would be done.
  platform::DoEvents();
  platform::DestroyPendingNow();
  EXPECT_NE(MovieWindowIfLoaded(), nullptr);
  EXPECT_TRUE(dialogs_.Calls().empty());
  sound::StopShowMedia();  // a show's stop closes it as well
  EXPECT_EQ(MovieWindowIfLoaded(), nullptr);
}

}  // namespace
