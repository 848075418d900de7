#pragma once
// The main window's show buttons: "START", "PAUSE", "STOP", "前画面", "次画面", and the
// buttons that open the slide list editor, the sound list window and the schedule editor.
// START and STOP are public operations (the editors start a show through START after
// setting StartAtChosenSlide and ChosenStartSlide; the slide timer ends one through STOP).
// Failing steps are passed over.

namespace core {
class MainWindow;
}

namespace engine {

class ShowWindow;

// startButton "START": a full show start in the main window (or the full-screen start when
// AlwaysFullScreen is on); shows the first slide at once and arms the slide timer.
void onStartClicked();
// pauseButton "PAUSE": stops the slide timer and the sound; the slide on screen stays.
void onPauseClicked();
// stopButton "STOP": ends the show; the main window returns to its stopped state.
void onStopClicked();
// previousSlideButton "前画面" and nextSlideButton "次画面": step through a paused or stopped show,
// over slides outside their schedule.
void onPreviousSlideClicked();
void onNextSlideClicked();
// slideListButton "ｽﾗｲﾄﾞﾘｽﾄ": the slide list editor, with the main window hidden.
void onSlideListClicked();
// soundListButton "BGM": the sound list window, modally.
void onSoundListClicked();
// scheduleButton "ｽｹｼﾞｭｰﾙ": the schedule editor, with the main window hidden.
void onScheduleClicked();

// The main window's buttons in the stopped phase: START and 画面全体 when the slide list
// is not empty; PAUSE, STOP, 前画面 and 次画面 off; the editors' buttons on.
void SetStoppedButtons();

// True when the background sound is left running at a show start or after a link file's
// first slide: the last macro left early and the sound mode plays on after such an exit
// (modes 0, 1, 5, 9, and 2 with the linked WAV).
bool SoundKeepsRunningAfterMacroExit();

// Hides the show window's Yes and No buttons, its menu buttons and its picture buttons.
void HideShowWindowButtons(ShowWindow& screen);

// The main window's caption between shows: "ｽﾗｲﾄﾞ - " and the slideshow file, or the
// program's title when there is none.
void SetIdleCaption();

// The end of the slide list without repetition: the caption, the CD and the sound
// stopped, the run state reset, the stopped buttons (START and 画面全体 only when the list
// is not empty, unless startAlwaysEnabled), the slide timer off, the menus back.
void StopShowAtListEnd(bool startAlwaysEnabled);

// Connects the show buttons (画面全体 has its own connection) and the slide and line-delay
// timers of the main window to the operations above and engine/slidetimer.h's ticks.
// Connecting twice does nothing more.
void ConnectShowHandlers(core::MainWindow& form);

}  // namespace engine
