// The movie window: playback, its 100 ms supervision and the ways it closes.
#include "engine/movie_window.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include "core/main_window.h"
#include "core/monitors.h"
#include "core/services.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/program_error.h"

Q_LOGGING_CATEGORY(lcMovie, "slideshow.movie", QtWarningMsg)

namespace engine {

using platform::TryStep;

namespace {

bool g_errorBoxUp = false;  // a movie's error box is on the screen

// The message of a movie that cannot be played. The box runs the event loop, so the show
// may go on under it and start more movies: one that fails meanwhile gets no second box
// on top of the first; it is logged.
void ReportUnplayableMovie(const QString& url) {
  if (g_errorBoxUp) {
    qCWarning(lcMovie) << "movie cannot be played (its message box is already up):" << url;
    return;
  }
  struct Up {
    Up() { g_errorBoxUp = true; }
    ~Up() { g_errorBoxUp = false; }
  } up;
  platform::MsgBox(QStringLiteral("以下の動画が再生できません。\r\n") + url +
                       QStringLiteral("\r\n動画ファイルを確認してください。"),
                   platform::kIconExclamation, QStringLiteral("動画再生エラー"));
}

// A box opened while a slide's pass runs (its macro lets events run between its lines, and
// a movie's supervision may then find the movie unplayable) would hold that pass, and the
// show with it, until answered. The message of a movie played beside the show therefore
// waits until no pass runs: it then opens between slides, and the show goes on under it.
// A movie the pass waits for holds it anyway; its message comes at once.
// Logged as it starts waiting, so that a run ending meanwhile still says so.
void ReportBesideTheShow(const QString& url, bool waiting = false) {
  constexpr int kRetryMs = 100;
  if (core::Flags().SlideInProgress) {
    if (!waiting)
      qCWarning(lcMovie) << "movie cannot be played (its message waits for the slide):" << url;
    QTimer::singleShot(kRetryMs, QCoreApplication::instance(),
                       [url] { ReportBesideTheShow(url, true); });
    return;
  }
  ReportUnplayableMovie(url);
}

bool ProgramEnds() {
  const core::MainWindow* main = core::MainWindowIfLoaded();
  return platform::ProgramEnding() || (main && main->ShuttingDown());
}

// The movies being tried aside, by file: a file given again meanwhile (a repeated show) is
// tried once.
QSet<QString>& TriedAside() {
  static QSet<QString> files;
  return files;
}

// A movie whose window the show closed before the movie was seen to play or to fail (while
// it waited for the media libraries' set-up, GStreamer's first plugin scan on a new account,
// or while its file was still being read on a busy machine) was never tried to the end. It
// is tried now, unseen and unheard, on a player of its own that starts once the set-up is
// over, and reported beside the show when it cannot be played, as it would have been in its
// window.
void TryAside(const QString& url) {
  if (url.isEmpty() || TriedAside().contains(url) || ProgramEnds()) return;
  TriedAside().insert(url);
  auto* player = new platform::MediaPlayer(QCoreApplication::instance());
  // A movie player as the window's: a video area, never shown.
  QWidget* area = player->CreateVideoWidget(nullptr);
  QObject::connect(player, &QObject::destroyed, area, [area] { delete area; });
  player->SetVolume(0);
  player->SetAutoStart(false);
  player->SetURL(url);
  player->Play();
  auto* watch = new QTimer(player);
  QObject::connect(watch, &QTimer::timeout, player, [player, watch, url] {
    const int state = player->PlayState();
    const bool played = player->PlaybackBegun();
    const bool failed =
        !played && state != platform::kPlayStatePlaying && state != platform::kPlayStatePaused;
    if (!played && !failed && !ProgramEnds()) return;
    watch->stop();  // the player goes with the next events
    TriedAside().remove(url);
    player->Close();
    player->deleteLater();
    if (failed && !ProgramEnds()) ReportBesideTheShow(url);
  });
  watch->start(100);
}

}  // namespace

int MoviesBeingTriedAside() { return static_cast<int>(TriedAside().size()); }

MovieWindow::MovieWindow() {
  SetCaption(QStringLiteral("動画"));
  SetClientSize(7200, 5400);
  player.SetUiModeNone();
  video_ = player.CreateVideoWidget(Client());
  video_->setGeometry(Client()->rect());
  connect(&pollTimer, &platform::Timer::Tick, this, &MovieWindow::onTick);
  connect(&player, &platform::MediaPlayer::Clicked, this, &MovieWindow::onPlayerClicked);
  connect(&player, &platform::MediaPlayer::KeyPressed, this, &MovieWindow::onPlayerKeyPress);
  connect(&player, &platform::MediaPlayer::PlayStateChanged, this, [this](int state) {
    if (state == platform::kPlayStateReady) onPlayerReady();
  });
}

void MovieWindow::onLoad() {
  core::CentreOnMainMonitor(this);
  BeginMovie();
  // The window is loaded again for every movie: its player starts as designed.
  player.SetAutoStart(true);
  player.SetUiModeNone();
  player.SetLoop(false);
  player.SetVolume(100);
  pollTimer.SetEnabled(true);
}

void MovieWindow::onActivate() {
  TryStep([this] { core::CentreOnMainMonitor(this); });
  TryStep([this] { video_->setFocus(); });
  PlayOncePainted(movies_, 0);
}

// Every way a movie starts sets the player's file, then shows the window. A window that is
// already shown (a macro's movie still playing or looping, a modal one shown again) gets
// no new activation: without this the new movie would never be asked to play, and the
// previous movie's start would make its ready state read as its end (or, looping, as a
// movie waiting for the viewer), so that a file that cannot be played was never reported.
void MovieWindow::onPlayerReady() {
  if (!Loaded()) return;
  BeginMovie();
  if (isVisible()) {
    const int movie = movies_;
    QTimer::singleShot(0, this, [this, movie] { PlayOncePainted(movie, 0); });
  }
}

// A new movie's own state: not yet started, asked to play or to close.
void MovieWindow::BeginMovie() {
  ++movies_;
  MoviePlaybackStarted = false;
  MovieCloseRequested = false;
  playRequested_ = false;
  closedByViewer_ = false;
  reported_ = false;
}

// Making the player holds this thread for a moment (most of a second for the first movie
// of the run): the window's black reaches the screen before, so that nothing of what lay
// under the window shows meanwhile. The window is waited for until the window system has
// exposed it (a few milliseconds), and not past another movie or a close. Each movie is
// asked to play once: an activation after its failure must not start it again and hide
// the failure from the supervision.
void MovieWindow::PlayOncePainted(int movie, int tries) {
  constexpr int kExposeWaits = 100;  // of 2 ms each
  if (movie != movies_ || playRequested_ || IsClosed()) return;
  const QWindow* shown = windowHandle();
  if (shown && !shown->isExposed() && tries < kExposeWaits) {
    QTimer::singleShot(2, this, [this, movie, tries] { PlayOncePainted(movie, tries + 1); });
    return;
  }
  TryStep([this] { repaint(); });
  TryStep([this] {
    playRequested_ = true;
    player.Play();
  });
}

void MovieWindow::onTick() {
  pollTimer.SetEnabled(false);
  const int state = player.PlayState();

  if (!MoviePlaybackStarted && player.PlaybackBegun()) MoviePlaybackStarted = true;

  // Ready, stopped or failed without ever having played: the movie cannot be played.
  // Until the activation has asked the player to play, a ready player is only waiting.
  const bool notPlaying =
      state != platform::kPlayStatePlaying && state != platform::kPlayStatePaused;
  if (!MoviePlaybackStarted && notPlaying && playRequested_) {
    const QString url = player.URL();
    const bool waitedFor = windowModality() != Qt::NonModal;
    core::Flags().MovieAborted = true;
    reported_ = true;
    // The player and the window go before the message: under the box the show may go
    // on, and the next movie gets this window afresh.
    ClosePlayerAndWindow();
    if (waitedFor)
      ReportUnplayableMovie(url);
    else
      ReportBesideTheShow(url);
    return;
  }

  // Playback has come to a stop.
  const bool stopped = state == platform::kPlayStateReady || state == platform::kPlayStateStopped ||
                       state == platform::kPlayStatePaused;
  if (MoviePlaybackStarted && player.UiMode() == QLatin1String("none") && stopped &&
      !core::Settings().MovieLoop) {
    ClosePlayerAndWindow();
    return;
  }

  if (MovieCloseRequested) {
    MovieCloseRequested = false;
    closedByViewer_ = true;
    ClosePlayerAndWindow();
    return;
  }

  if (!IsClosed()) pollTimer.SetEnabled(true);
}

void MovieWindow::ClosePlayerAndWindow() {
  player.SetLoop(false);
  player.Close();
  Unload();
}

void MovieWindow::onClick() { MovieCloseRequested = true; }

void MovieWindow::onKeyPress(int& keyChar) {
  if (keyChar == 27) MovieCloseRequested = true;
}

void MovieWindow::onPlayerClicked() { MovieCloseRequested = true; }

void MovieWindow::onPlayerKeyPress(int keyChar) {
  if (keyChar == 27 || keyChar == 13) {
    core::Flags().MovieAborted = true;
    MovieCloseRequested = true;
  }
}

void MovieWindow::onUnload(int& cancel) {
  cancel = 0;
  // The click that closed the movie must not also act on the show window.
  core::Windows().GuardSlideListClicks();
  core::Settings().MovieLoop = false;
  // Closed by the show (its end, its stop of the media) before the movie was seen to play
  // or to fail.
  if (playRequested_ && !MoviePlaybackStarted && !reported_ && !closedByViewer_ &&
      !MovieCloseRequested && !player.PlaybackBegun())
    TryAside(player.URL());
  // The window's player goes with it; nothing may sound from a closed window.
  player.SetLoop(false);
  player.Close();
}

void MovieWindow::onResize() {
  if (video_) video_->setGeometry(Client()->rect());
}

void PlayMovieModal(const QString& path) {
  MovieWindow& movie = movieWindow();
  movie.player.SetAutoStart(false);
  movie.player.SetUiModeNone();
  movie.player.SetURL(path);
  core::Flags().MovieAborted = false;
  movie.ShowModal();
}

namespace {
// One window for the whole run, loaded again for each movie: an unloaded window waits
// for every nested event loop (a message box) to end before it can be destroyed, so a
// window made anew for each movie would pile up while a box stays unanswered.
QPointer<MovieWindow>& Instance() {
  static QPointer<MovieWindow> window;
  return window;
}
}  // namespace

MovieWindow& movieWindow() {
  QPointer<MovieWindow>& window = Instance();
  if (!window) window = new MovieWindow;
  window->Load();
  return *window;
}

MovieWindow* MovieWindowIfLoaded() {
  MovieWindow* window = Instance().data();
  return window && window->Loaded() ? window : nullptr;
}

}  // namespace engine
