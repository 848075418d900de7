// The movie window: a movie plays and the window returns, an unplayable movie gives its
// message (one box at a time, whichever way the movies start), clicks and keys close it,
// looping keeps it open, and every close starts the slide list editor's click guard.
#include <QFile>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "engine/movie_window.h"
#include "listeditor/slide_list_window.h"
#include "macro/macro_state.h"
#include "macro/show_commands.h"
#include "platform/events.h"
#include "platform/media_module.h"
#include "showbuttons/clicks.h"
#include "tests/sound/sound_test_support.h"
#include "tests/support/media_files.h"

namespace {

using test_support::HeldSetUp;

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
      if (movie && movie->MoviePlaybackStarted) {
        poll->deleteLater();
        action(*movie);
      }
    });
    poll->start(20);
  }

  // A file of the test's folder under a movie's name that holds no movie.
  QString NoMovie(const char* name) {
    const QString path = File(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(QByteArray(4096, '\x5a')) == 4096);
    return path;
  }

  // The movies a show closes early, on the second slide: one that cannot be played, reported,
  // and one that plays, not.
  struct EarlyClose {
    const char* file;
    bool reported;
  };
  static constexpr EarlyClose kEarlyCloses[] = {{"BROKEN.MP4", true}, {"CLIP.MP4", false}};
  void PrepareEarlyCloses() {
    broken_ = NoMovie("BROKEN.MP4");
    soundtest::CopyFixture("clip.mp4", File("CLIP.MP4"));
    core::Lists().SlidePaths[1] = File("slide.jpg");
    core::Lists().CurrentSlideIndex = 1;
  }
  // The slide macro's looping movie `file`; its window.
  static MovieWindow& StartMacroMovie(const char* file) {
    const QString line = QStringLiteral("MOVIE(\"%1\",2)").arg(QLatin1String(file));
    macro::State().MacroLine = line;
    macro::State().MacroLineUpper = line;
    macro::ExecMovieCommand();
    return engine::movieWindow();
  }
  // "動画再生エラー" naming the file that holds no movie once, or no message.
  void ExpectReported(bool reported) {
    if (reported) {
      ASSERT_EQ(dialogs_.Calls().size(), 1u);
      EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("動画再生エラー"));
      EXPECT_TRUE(dialogs_.Calls()[0].text.contains(broken_))
          << dialogs_.Calls()[0].text.toStdString();
    } else {
      EXPECT_TRUE(dialogs_.Calls().empty());
    }
  }

  QString clip_;
  QString broken_;
};

TEST_F(MovieWindowTest, AMoviePlaysToItsEndAndTheWindowCloses) {
  // Returns once the clip has played to its end.
  engine::PlayMovieModal(clip_);
  EXPECT_FALSE(core::Flags().MovieAborted);
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_EQ(MovieWindowIfLoaded(), nullptr);
  // The click that may follow the movie must not act on the show window.
  EXPECT_TRUE(listeditor::slideListWindow().clickGuardTimer.Enabled());
  EXPECT_EQ(listeditor::slideListWindow().clickGuardTimer.Interval(), 500);
}

TEST_F(MovieWindowTest, AMovieThatCannotBePlayedGivesItsMessage) {
  const QString broken = NoMovie("broken.mp4");
  for (const QString& path : {broken, File("missing.mp4")}) {
    dialogs_.ClearCalls();
    engine::PlayMovieModal(path);
    ASSERT_EQ(dialogs_.Calls().size(), 1u) << path.toStdString();
    const platform::DialogCall& box = dialogs_.Calls()[0];
    EXPECT_EQ(box.title, QStringLiteral("動画再生エラー"));
    EXPECT_EQ(box.text, QStringLiteral("以下の動画が再生できません。\r\n") + path +
                            QStringLiteral("\r\n動画ファイルを確認してください。"));
    EXPECT_EQ(box.icon, platform::kIconExclamation);
    EXPECT_TRUE(core::Flags().MovieAborted);
    EXPECT_EQ(MovieWindowIfLoaded(), nullptr);
  }
}

// A box runs the event loop: the show goes on under it and starts more movies. Each way a
// movie starts is tried while the first box is still up: none gets a box of its own, each
// ends with its window closed, and the window of the first was closed before its box.
TEST_F(MovieWindowTest, FailingMoviesUnderAnOpenErrorBoxGetNoSecondBox) {
  const QString broken = NoMovie("BROKEN.MP4");
  core::Lists().SlidePaths[1] = File("slide.jpg");
  core::Lists().CurrentSlideIndex = 1;
  auto macroLine = [](const char* line) {
    macro::State().MacroLine = QString::fromLatin1(line);
    macro::State().MacroLineUpper = QString::fromLatin1(line);
    macro::ExecMovieCommand();
  };
  struct Way {
    const char* what;
    std::function<void()> start;
    bool waits;  // returns once the window has closed
  } ways[] = {
      {"macro MOVIE, going on", [&] { macroLine("MOVIE(\"BROKEN.MP4\",0)"); }, false},
      {"macro MOVIE, waiting", [&] { macroLine("MOVIE(\"BROKEN.MP4\",1)"); }, true},
      {"macro MOVIE, looping", [&] { macroLine("MOVIE(\"MISSING.MP4\",2)"); }, false},
      {"picture button", [&] { showbuttons::CarryOutLink(broken); }, true},
      {"slide movie", [&] { engine::PlayMovieModal(File("missing.mp4")); }, true},
      {"slide movie again", [&] { engine::PlayMovieModal(broken); }, true},
  };

  bool closedBeforeBox = false;
  std::vector<std::string> notEnded;
  dialogs_.OnNextCall([&](const platform::DialogCall&) {
    closedBeforeBox = MovieWindowIfLoaded() == nullptr;
    platform::LoopScope box;  // as the real box's loop: nothing is destroyed meanwhile
    for (const Way& way : ways) {
      core::Flags().MovieAborted = false;
      way.start();
      const bool ended = (way.waits && MovieWindowIfLoaded() == nullptr) ||
                         WaitFor([] { return MovieWindowIfLoaded() == nullptr; }, 15000);
      if (!ended) {
        notEnded.emplace_back(way.what);
        if (MovieWindow* movie = MovieWindowIfLoaded()) movie->Unload();
      }
      EXPECT_TRUE(core::Flags().MovieAborted) << way.what;
      EXPECT_EQ(dialogs_.Calls().size(), 1u) << way.what;
    }
  });
  engine::PlayMovieModal(broken);
  EXPECT_TRUE(closedBeforeBox);
  EXPECT_TRUE(notEnded.empty()) << notEnded.front();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("動画再生エラー"));
  EXPECT_TRUE(core::Flags().MovieAborted);
  EXPECT_EQ(MovieWindowIfLoaded(), nullptr);

  // With the box answered, the next failing movie has its box again.
  dialogs_.ClearCalls();
  engine::PlayMovieModal(broken);
  EXPECT_EQ(dialogs_.Calls().size(), 1u);
}

// A movie beside the show (macro "MOVIE", going on) found unplayable while a slide's pass
// runs and lets events run: its box waits until the pass has ended, so that it does not
// hold the pass (and the show) until answered; then it comes, once.
TEST_F(MovieWindowTest, AMovieBesideTheShowGivesItsBoxOnlyBetweenSlides) {
  NoMovie("BROKEN.MP4");  // named by the macro line below
  core::Lists().SlidePaths[1] = File("slide.jpg");
  core::Lists().CurrentSlideIndex = 1;
  macro::State().MacroLine = QStringLiteral("MOVIE(\"BROKEN.MP4\",0)");
  macro::State().MacroLineUpper = macro::State().MacroLine;
  bool boxDuringPass = false;
  dialogs_.OnNextCall(
      [&](const platform::DialogCall&) { boxDuringPass = core::Flags().SlideInProgress; });
  core::Flags().SlideInProgress = true;
  macro::ExecMovieCommand();
  // The pass lets events run, as a macro does between its lines, until the movie's
  // supervision has found it unplayable and closed its window.
  EXPECT_TRUE(WaitFor([] { return MovieWindowIfLoaded() == nullptr; }, 15000));
  EXPECT_TRUE(dialogs_.Calls().empty()) << "the box opened while the pass ran";
  core::Flags().SlideInProgress = false;
  ASSERT_TRUE(WaitFor([this] { return !dialogs_.Calls().empty(); }, 15000)) << "no box";
  EXPECT_FALSE(boxDuringPass) << "the box opened while the pass ran";
  EXPECT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("動画再生エラー"));
  EXPECT_TRUE(core::Flags().MovieAborted);
}

// Share of the window's inner area that is not black, as it paints itself now.
double NotBlack(MovieWindow& movie) {
  const QImage image = movie.Client()->grab().toImage();
  int lit = 0, all = 0;
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4, ++all) lit += qGray(image.pixel(x, y)) > 40 ? 1 : 0;
  return all ? double(lit) / all : 1;
}

// The window is black from the moment it is shown, never what lay under it, until the
// movie's first frame; the frames then fill it.
TEST_F(MovieWindowTest, TheWindowIsBlackUntilTheFirstFrame) {
  MovieWindow& movie = engine::movieWindow();
  movie.player.SetAutoStart(false);
  movie.player.SetUiModeNone();
  movie.player.SetURL(clip_);
  movie.Show();
  EXPECT_EQ(NotBlack(movie), 0);
  EXPECT_TRUE(WaitFor([&movie] { return NotBlack(movie) > 0.3; }, 15000));
  // The next movie in the same window starts black again, not on the last one's frame.
  movie.player.SetURL(File("missing.mp4"));
  EXPECT_EQ(NotBlack(movie), 0);
  movie.Unload();
}

TEST_F(MovieWindowTest, ClicksAndKeysEndTheMovie) {
  struct Case {
    const char* what;
    std::function<void(MovieWindow&)> act;
    bool aborted;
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
    core::Settings().MovieLoop = true;  // the movie would go on and on
    WhenPlaying([&c](MovieWindow& m) {
      m.player.SetLoop(true);
      c.act(m);
    });
    // A looping movie never ends by itself: the wait returns only after the action.
    engine::PlayMovieModal(clip_);
    EXPECT_EQ(core::Flags().MovieAborted, c.aborted) << c.what;
    EXPECT_FALSE(core::Settings().MovieLoop) << c.what;
    EXPECT_EQ(MovieWindowIfLoaded(), nullptr) << c.what;
  }
  // Other keys leave it playing.
  MovieWindow& movie = engine::movieWindow();
  int key = 'a';
  movie.onKeyPress(key);
  emit movie.player.KeyPressed('a');
  EXPECT_FALSE(movie.MovieCloseRequested);
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(MovieWindowTest, ALoopingMovieStaysOpenUntilClicked) {
  core::Settings().MovieLoop = true;
  MovieWindow& movie = engine::movieWindow();
  movie.player.SetAutoStart(false);
  movie.player.SetUiModeNone();
  movie.player.SetURL(clip_);
  movie.player.SetLoop(true);
  movie.Show();  // modeless, as a macro shows it
  ASSERT_TRUE(WaitFor([&movie] { return movie.MoviePlaybackStarted; }));
  // The movie starts over (its position goes back) with the window still open.
  qint64 last = 0;
  bool repeated = false;
  EXPECT_TRUE(WaitFor(
      [&] {
        if (MovieWindowIfLoaded() == nullptr) return true;
        const qint64 position = movie.player.PositionMs();
        repeated = repeated || position < last;
        last = position;
        return repeated;
      },
      15000));
  EXPECT_TRUE(repeated);
  ASSERT_NE(MovieWindowIfLoaded(), nullptr);
  movie.onPlayerClicked();
  EXPECT_TRUE(WaitFor([] { return MovieWindowIfLoaded() == nullptr; }, 15000));
  EXPECT_FALSE(core::Settings().MovieLoop);
}

TEST_F(MovieWindowTest, APlayerWithControlsIsLeftOpenAtTheEnd) {
  MovieWindow& movie = engine::movieWindow();
  movie.player.SetAutoStart(false);
  movie.player.SetUiMode(QStringLiteral("full"));
  movie.player.SetURL(clip_);
  movie.Show();
  ASSERT_TRUE(WaitFor([&movie] { return movie.MoviePlaybackStarted; }));
  ASSERT_TRUE(
      WaitFor([&movie] { return movie.player.PlayState() == platform::kPlayStateStopped; }, 15000));
  // Whatever the stop sets going runs now: a close it asked for would be done.
  platform::ProcessPendingEvents();
  platform::DestroyPendingNow();
  EXPECT_NE(MovieWindowIfLoaded(), nullptr);
  EXPECT_TRUE(dialogs_.Calls().empty());
  sound::StopShowMedia();  // a show's stop closes it as well
  EXPECT_EQ(MovieWindowIfLoaded(), nullptr);
}

// A movie given to the window while it is open (a macro's movie still loading, playing or
// looping, or failed and not yet seen by the supervision) is played and, when it cannot be,
// reported once, in every order of the two movies' events; and a modal one shown over it
// likewise. Without it, the window's earlier activation was all it got: the new movie was
// never asked to play, and the window closed without a word or, looping, stayed open.
TEST_F(MovieWindowTest, AMovieGivenToAnOpenWindowIsPlayedAndItsFailureReportedOnce) {
  const QString broken = NoMovie("BROKEN.MP4");
  soundtest::CopyFixture("clip.mp4", File("CLIP.MP4"));
  core::Lists().SlidePaths[1] = File("slide.jpg");
  core::Lists().CurrentSlideIndex = 1;
  auto macroLine = [](const QString& line) {
    macro::State().MacroLine = line;
    macro::State().MacroLineUpper = line;
    macro::ExecMovieCommand();
  };
  auto movie = [&](const char* file, int mode) {
    macroLine(QStringLiteral("MOVIE(\"%1\",%2)").arg(QLatin1String(file)).arg(mode));
  };
  // How far the first movie has come when the second is given.
  enum class First { NotAskedToPlay, Playing, FailedUnseen };
  struct Case {
    const char* what;
    const char* first;
    int firstMode;
    First when;
    std::function<void()> second;
    QString reported;  // the file the one box names
  } cases[] = {
      {"going on, before the first was asked to play", "CLIP.MP4", 0, First::NotAskedToPlay,
       [&] { movie("BROKEN.MP4", 0); }, broken},
      {"going on, while the first plays", "CLIP.MP4", 0, First::Playing,
       [&] { movie("BROKEN.MP4", 0); }, broken},
      {"looping, while the first loops", "CLIP.MP4", 2, First::Playing,
       [&] { movie("BROKEN.MP4", 2); }, broken},
      {"looping, a missing file while the first loops", "CLIP.MP4", 2, First::Playing,
       [&] { movie("MISSING.MP4", 2); }, File("MISSING.MP4")},
      {"going on, after the first failed unseen", "BROKEN.MP4", 0, First::FailedUnseen,
       [&] { movie("BROKEN.MP4", 0); }, broken},
      {"looping, after the first failed unseen", "BROKEN.MP4", 2, First::FailedUnseen,
       [&] { movie("BROKEN.MP4", 2); }, broken},
      {"a slide's movie over a macro's that plays", "CLIP.MP4", 0, First::Playing,
       [&] { engine::PlayMovieModal(broken); }, broken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs_.ClearCalls();
    core::Flags().MovieAborted = false;
    movie(c.first, c.firstMode);
    MovieWindow& window = engine::movieWindow();
    if (c.when == First::Playing) {
      ASSERT_TRUE(WaitFor([&window] { return window.MoviePlaybackStarted; }, 15000));
    } else if (c.when == First::FailedUnseen) {
      // The supervision is held back until the failure has come.
      window.pollTimer.SetEnabled(false);
      ASSERT_TRUE(WaitFor(
          [&window] { return window.player.PlayState() == platform::kPlayStateStopped; }, 15000));
      ASSERT_NE(MovieWindowIfLoaded(), nullptr);
    }
    c.second();
    if (c.when == First::FailedUnseen) window.pollTimer.SetEnabled(true);
    EXPECT_TRUE(WaitFor([this] { return !dialogs_.Calls().empty(); }, 15000)) << "no box";
    EXPECT_TRUE(WaitFor([] { return MovieWindowIfLoaded() == nullptr; }, 15000))
        << "the window stayed open";
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("動画再生エラー"));
    EXPECT_TRUE(dialogs_.Calls()[0].text.contains(c.reported))
        << dialogs_.Calls()[0].text.toStdString();
    EXPECT_TRUE(core::Flags().MovieAborted);
    if (MovieWindow* left = MovieWindowIfLoaded()) left->Unload();
  }

  // A playable movie given to the open window plays from its start; no box.
  dialogs_.ClearCalls();
  movie("CLIP.MP4", 2);
  MovieWindow& window = engine::movieWindow();
  ASSERT_TRUE(WaitFor([&window] { return window.MoviePlaybackStarted; }, 15000));
  movie("CLIP.MP4", 2);
  EXPECT_FALSE(window.MoviePlaybackStarted);
  EXPECT_TRUE(WaitFor([&window] { return window.MoviePlaybackStarted; }, 15000));
  EXPECT_NE(MovieWindowIfLoaded(), nullptr);
  EXPECT_TRUE(dialogs_.Calls().empty());
  window.Unload();
}

}  // namespace

namespace {

// A macro's movie waits in its open window for the set-up when the show closes the window
// (its end stops the show's media). The movie was never tried: once the set-up is over it is,
// unseen, and a file that holds no movie gets its message; a movie that plays gets none.
// Before, neither was ever tried, and the file that holds no movie was never reported.
TEST_F(MovieWindowTest, AMovieTheShowClosedWhileItWaitedForTheSetUpIsTriedAfterIt) {
  PrepareEarlyCloses();
  for (const EarlyClose& c : kEarlyCloses) {
    SCOPED_TRACE(c.file);
    dialogs_.ClearCalls();
    HeldSetUp setUp;
    MovieWindow& window = StartMacroMovie(c.file);
    ASSERT_TRUE(WaitFor([&window] { return window.player.WaitingForSetUp(); }, 15000));
    sound::StopShowMedia();
    EXPECT_EQ(MovieWindowIfLoaded(), nullptr);
    EXPECT_EQ(engine::MoviesBeingTriedAside(), 1);
    setUp.Open();
    EXPECT_TRUE(WaitFor([] { return engine::MoviesBeingTriedAside() == 0; }, 30000))
        << "the movie was never tried";
    ExpectReported(c.reported);
  }
}

// The show closes a macro's movie window (its end stops the show's media) once the media
// set-up is over but before the window has seen its movie play or fail, as on a busy machine
// where reading the file takes longer than a slide: the movie is tried to the end unseen, a
// file that holds no movie gets its message once, a movie that plays none. Before, only a
// movie that still waited for the set-up was tried, and the file that holds no movie was
// never reported.
TEST_F(MovieWindowTest, AMovieTheShowClosedWhileItsFileWasReadIsTriedToTheEnd) {
  {
    HeldSetUp setUp;
    setUp.Open();
    ASSERT_TRUE(setUp.WaitUntilOver());
  }
  PrepareEarlyCloses();
  for (const EarlyClose& c : kEarlyCloses) {
    SCOPED_TRACE(c.file);
    dialogs_.ClearCalls();
    MovieWindow& window = StartMacroMovie(c.file);
    // The window's supervision is held back, so that it sees neither play nor failure; the
    // player has been asked to play once it is no longer ready (a file that holds no movie
    // plays only until its failure comes, which may be in the same turn of events).
    window.pollTimer.SetEnabled(false);
    ASSERT_TRUE(WaitFor(
        [&window] { return window.player.PlayState() != platform::kPlayStateReady; }, 15000));
    sound::StopShowMedia();
    EXPECT_EQ(MovieWindowIfLoaded(), nullptr);
    EXPECT_TRUE(WaitFor(
        [&] {
          return engine::MoviesBeingTriedAside() == 0 &&
                 dialogs_.Calls().size() == (c.reported ? 1u : 0u);
        },
        30000))
        << "the movie was never tried to the end";
    ExpectReported(c.reported);
  }
}

// A movie slide that cannot be played gets its message as soon as its player knows, while the
// stop of its pipeline is still held (as a pipeline that does not answer its stop on a loaded
// machine): the message and the closing window never wait for that stop. Before, the failure
// stopped and freed the pipeline on this thread first, the window black meanwhile.
TEST_F(MovieWindowTest, AMovieSlideThatCannotBePlayedIsReportedWhileItsStopIsHeld) {
  const test_support::HeldMovieStops held(File("stop-gate"));
  ASSERT_TRUE(held.Held());

  const QString broken = NoMovie("BROKEN.MP4");
  engine::PlayMovieModal(broken);  // returns once the window has closed
  EXPECT_TRUE(core::Flags().MovieAborted);
  EXPECT_EQ(MovieWindowIfLoaded(), nullptr);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_TRUE(dialogs_.Calls()[0].text.contains(broken)) << dialogs_.Calls()[0].text.toStdString();
  // The pipeline's stop is held still.
  EXPECT_GE(platform::MediaPlayer::FilesBeingLetGo(), 1);
}

}  // namespace
