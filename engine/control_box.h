#pragma once
// The control box: a small window floating over the full-screen show at the right edge
// of the main window's monitor. Its five buttons play, pause, step and stop the show;
// the step buttons cross into the neighbouring slideshow file of a link run.
#include "platform/controls.h"
#include "platform/form.h"

namespace engine {

class ControlBox : public platform::Form {
  Q_OBJECT

 public:
  ControlBox();

  // ---- buttons, left to right (Left in twips: 0, 720, 1440, 2160, 2880) ---------------
  platform::CommandButton playButton{this, QStringLiteral("＞")};  // play or resume (START)
  platform::CommandButton pauseButton{this, QStringLiteral("∥")};  // pause (PAUSE)
  platform::CommandButton previousSlideButton{this, QStringLiteral("｜＜")};  // step back (前画面)
  platform::CommandButton nextSlideButton{this, QStringLiteral("＞｜")};  // step forward (次画面)
  platform::CommandButton stopButton{this, QStringLiteral("□")};          // stop (STOP)

  // ---- handlers --------------------------------------------------------------------------
  // Places the box at the top or bottom right of the main window's monitor.
  void onLoad() override;
  // Copies the main window's START, PAUSE, 前画面, 次画面 and STOP states, then places.
  void onActivate() override;
  // The user cannot close the box; the show window's unload hides it.
  void onQueryUnload(int& cancel, int unloadMode) override;
  void onUnload(int& cancel) override;

  void onStopClicked();   // □ stop: ends the full-screen show
  void onPlayClicked();   // ＞ play: the slide after the current one
  void onPauseClicked();  // ∥ pause
  void
  onPreviousSlideClicked();   // ｜＜ previous slide, or the last slide of the previous link file
  void onNextSlideClicked();  // ＞｜ next slide, or the first slide of the next link file

  // Moves the box to its place on the main window's monitor.
  void PlaceBox();

 private:
  friend void ResetControlBox();
  bool allowUnload_ = false;  // only tests take the box down
};

// The control box, loaded hidden on first reference.
ControlBox& controlBox();
// The control box when it is loaded; nullptr otherwise (never loads it).
ControlBox* ControlBoxIfLoaded();
// Unloads the box when loaded (tests start from a fresh one).
void ResetControlBox();

}  // namespace engine
