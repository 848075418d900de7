// The movie window: playback, its 100 ms supervision and the ways it closes.
#include "engine/movie_window.h"

#include "core/monitors.h"
#include "core/services.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/vberror.h"

namespace engine {

using platform::TryStep;

MovieWindow::MovieWindow() {
  SetCaption(QStringLiteral("動画"));
  SetClientSize(7200, 5400);
  player.SetUiModeNone();
  video_ = player.CreateVideoWidget(Client());
  video_->setGeometry(Client()->rect());
  connect(&pollTimer, &platform::Timer::Tick, this, &MovieWindow::onTick);
  connect(&player, &platform::MediaPlayer::Clicked, this, &MovieWindow::onPlayerClicked);
  connect(&player, &platform::MediaPlayer::KeyPressed, this, &MovieWindow::onPlayerKeyPress);
}

void MovieWindow::onLoad() {
  core::CentreOnMainMonitor(this);
  MoviePlaybackStarted = 0;
  pollTimer.SetEnabled(true);
}

void MovieWindow::onActivate() {
  TryStep([this] { core::CentreOnMainMonitor(this); });
  TryStep([this] {
    playRequested_ = true;
    player.Play();
  });
  TryStep([this] { video_->setFocus(); });
}

void MovieWindow::onTick() {
  pollTimer.SetEnabled(false);
  const int state = player.PlayState();

  if (MoviePlaybackStarted == 0 && player.PlaybackBegun()) MoviePlaybackStarted = 1;

  // Ready, stopped or failed without ever having played: the movie cannot be played.
  // Until the activation has asked the player to play, a ready player is only waiting.
  const bool notPlaying =
      state != platform::kPlayStatePlaying && state != platform::kPlayStatePaused;
  if (MoviePlaybackStarted == 0 && notPlaying && playRequested_) {
    platform::MsgBox(QStringLiteral("以下の動画が再生できません。\r\n") + player.URL() +
                         QStringLiteral("\r\n動画ファイルを確認してください。"),
                     platform::vbExclamation, QStringLiteral("動画再生エラー"));
    core::Flags().MovieAborted = 1;
    ClosePlayerAndWindow();
    return;
  }

  // Playback has come to a stop.
  const bool stopped = state == platform::kPlayStateReady || state == platform::kPlayStateStopped ||
                       state == platform::kPlayStatePaused;
  if (MoviePlaybackStarted == 1 && player.UiMode() == QLatin1String("none") && stopped &&
      core::Settings().MovieLoop == 0) {
    ClosePlayerAndWindow();
    return;
  }

  if (MovieCloseRequested == 1) {
    MovieCloseRequested = 0;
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

void MovieWindow::onClick() { MovieCloseRequested = 1; }

void MovieWindow::onKeyPress(int& keyAscii) {
  if (keyAscii == 27) MovieCloseRequested = 1;
}

void MovieWindow::onPlayerClicked() { MovieCloseRequested = 1; }

void MovieWindow::onPlayerKeyPress(int keyAscii) {
  if (keyAscii == 27 || keyAscii == 13) {
    core::Flags().MovieAborted = 1;
    MovieCloseRequested = 1;
  }
}

void MovieWindow::onUnload(int& cancel) {
  cancel = 0;
  // The click that closed the movie must not also act on the show window.
  core::Windows().GuardSlideListClicks();
  core::Settings().MovieLoop = 0;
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
  core::Flags().MovieAborted = 0;
  movie.ShowModal();
}

namespace {
platform::FormSlot<MovieWindow>& Slot() {
  static platform::FormSlot<MovieWindow> slot;
  return slot;
}
}  // namespace

MovieWindow& movieWindow() { return Slot().Get(); }
MovieWindow* MovieWindowIfLoaded() { return Slot().IfLoaded(); }

}  // namespace engine
