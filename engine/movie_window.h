#pragma once
// The movie window: plays one movie file in a bare video area, watches it every 100 ms,
// reports a movie that cannot be played and closes when playback has stopped (unless it
// loops), on a click, or on Esc or Enter. A modal caller reads MovieAborted afterwards.
//
// Callers set the player up (autoStart off, uiMode "none", URL, looping) and show the
// window, modally or not; PlayMovieModal does this for a movie slide.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/mediaplayer.h"

namespace engine {

class MovieWindow : public platform::Form {
  Q_OBJECT

 public:
  MovieWindow();

  platform::MediaPlayer player{this};           // the movie; no controls shown
  platform::Timer pollTimer{this, 100, false};  // supervision, switched on by the load

  // Centres the window on the main window's monitor and starts the supervision.
  void onLoad() override;
  // Centres the window again and starts playing once the window is on the screen.
  void onActivate() override;
  // A movie given to the window (its player's file set, state ready): a new movie, whose
  // supervision starts afresh; one given to a window already shown is played at once.
  void onPlayerReady();
  // Supervision: notes that playback began, reports a movie that never plays, closes
  // the window when playback has stopped or a close was asked for.
  void onTick();
  // A click outside the video asks to close.
  void onClick() override;
  // Esc on the window asks to close.
  void onKeyPress(int& keyChar) override;
  // A click on the video asks to close.
  void onPlayerClicked();
  // Esc or Enter on the video ends the movie as broken off (MovieAborted).
  void onPlayerKeyPress(int keyChar);
  // Starts the click guard of the slide list editor and ends looping; a movie the show closed
  // while it waited for the media set-up is tried aside (MoviesBeingTriedAside).
  void onUnload(int& cancel) override;
  // The video fills the window.
  void onResize() override;

  // ---- the window's own values ----------------------------------------------------------
  bool MoviePlaybackStarted = false;  // the supervision has seen the movie playing
  bool MovieCloseRequested = false;   // the viewer asked to close; the next tick closes

 private:
  void ClosePlayerAndWindow();
  void BeginMovie();
  void PlayOncePainted(int movie, int tries);

  QWidget* video_ = nullptr;
  bool playRequested_ = false;   // the player has been asked to play this movie
  bool closedByViewer_ = false;  // a click or key closed the window
  bool reported_ = false;        // this movie's failure has been reported
  int movies_ = 0;               // movies given so far: a play waiting for the screen is for one
};

// Plays a movie slide: the player set up without autoStart and controls, MovieAborted = false,
// the window shown modally. Returns once the window has closed; MovieAborted then says
// whether the movie could not be played or the viewer broke it off.
void PlayMovieModal(const QString& path);

// The movie window, loaded hidden when it is not loaded. One window serves the whole run:
// each use loads it again.
MovieWindow& movieWindow();
// The movie window when it is loaded; nullptr otherwise (never loads it).
MovieWindow* MovieWindowIfLoaded();

// Movies whose window the show closed while they waited for the media libraries' set-up,
// being tried aside until they play or fail (a failure gets the usual message).
int MoviesBeingTriedAside();

}  // namespace engine
