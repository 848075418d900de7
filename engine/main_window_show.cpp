// The main window's show buttons: START, PAUSE, STOP, stepping, and the editors.
#include "engine/main_window_show.h"

#include "core/main_window.h"
#include "core/services.h"
#include "core/sound_modes.h"
#include "core/start_values.h"
#include "core/state.h"
#include "engine/fullscreen_start.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "engine/slideplayer.h"
#include "engine/slidetimer.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/program_error.h"
#include "platform/timer.h"
#include "sound/background_sound.h"
#include "sound/cd_audio.h"
#include "sound/sound_list_editor.h"
#include "sound/sound_state.h"

namespace engine {

namespace {

using platform::TryStep;

// The screen pointer doubles as a busy mark. onPauseClicked refuses while it is anything but
// kPointerDefault, so every busy setting must be put back to kPointerDefault.
constexpr int kPointerDefault = 0;
constexpr int kPointerHourglass = 11;
constexpr int kPointerBusy = 13;

// One step of the stepping buttons.
void StepTo(short index) {
  // The index is set first because ShowCurrentSlide shows whatever CurrentSlideIndex names.
  core::Lists().CurrentSlideIndex = index;
  platform::SetScreenMousePointer(kPointerBusy);
  // Cleared before each step so that the stepping loops can read afterwards whether this slide was
  // skipped and must step again.
  core::Flags().SlideSkipped = false;
  TryStep([] { ShowCurrentSlide(); });
  platform::SetScreenMousePointer(kPointerDefault);
}

}  // namespace

bool SoundKeepsRunningAfterMacroExit() {
  const core::ShowSettings& s = core::Settings();
  // True only when a macro ended early and the sound follows the picture. onStartClicked then
  // leaves the sound already playing instead of starting the background sound afresh.
  return core::Flags().MacroExitedEarly && core::SoundFollowsPicture(s);
}

void SetStoppedButtons() {
  core::MainWindow& f = core::mainWindow();
  // The slide list starts at index 1, so an empty first entry means there is nothing to start.
  // START and 画面全体 then stay disabled.
  const bool slides = !core::Lists().SlidePaths[1].isEmpty();
  f.startButton.SetEnabled(slides);
  f.fullScreenButton.SetEnabled(slides);
  for (platform::CommandButton* b :
       {&f.pauseButton, &f.stopButton, &f.previousSlideButton, &f.nextSlideButton})
    b->SetEnabled(false);
  for (platform::CommandButton* b : {&f.slideListButton, &f.soundListButton, &f.scheduleButton})
    b->SetEnabled(true);
}

void HideShowWindowButtons(ShowWindow& screen) {
  screen.yesButton.SetVisible(false);
  screen.noButton.SetVisible(false);
  for (platform::CommandButton& menu : screen.menuButtons) menu.SetVisible(false);
  // Entries picButtonIfMade returns as null are skipped, so the loop never touches a picture
  // button it does not get.
  for (int i = 0; i < kShowPicButtonCount; ++i)
    if (platform::PictureBox* button = screen.picButtonIfMade(i)) button->SetVisible(false);
}

void SetIdleCaption() {
  const QString& path = core::Paths().SlideshowFilePath;
  // With no slideshow file open the caption is the program title; otherwise it is the prefix
  // followed by the file's path.
  core::mainWindow().SetCaption(path.isEmpty() ? core::ProgramTitle()
                                               : QStringLiteral("ｽﾗｲﾄﾞ - ") + path);
}

void StopShowAtListEnd(bool startAlwaysEnabled) {
  core::MainWindow& f = core::mainWindow();
  TryStep([] { SetIdleCaption(); });
  TryStep([] { sound::StopCdAudio(); });
  MarkShowStopped();
  sound::ClearPauses();
  RewindShow();
  // With the show over, this also stops a ticker still scrolling in the main window.
  TryStep([] { sound::StopShowMedia(); });
  sound::RewindSoundLists();
  TryStep([&f] { f.previewBox.ClearPicture(); });
  // SetStoppedButtons runs first, so that startAlwaysEnabled can turn START and 画面全体 back on even
  // when the first slide entry is empty.
  SetStoppedButtons();
  if (startAlwaysEnabled) {
    f.startButton.SetEnabled(true);
    f.fullScreenButton.SetEnabled(true);
  }
  f.slideTimer.SetEnabled(false);
  ShowShowMenus();
}

// ---- START --------------------------------------------------------------------------------

void onStartClicked() {
  core::RunFlags& flags = core::Flags();
  core::ShowSettings& s = core::Settings();
  core::ListState& lists = core::Lists();
  core::SoundState& media = core::Sound();
  core::SurfaceState& surfaces = core::Surfaces();

  // This branch comes before the SlideInProgress and editor checks because FullScreenStart makes
  // those checks itself.
  if (s.AlwaysFullScreen) {
    TryStep([] { FullScreenStart(); });
    return;
  }
  if (flags.SlideInProgress) return;
  if (flags.SlideListEditorOpen) {
    platform::MsgBox(QStringLiteral("ファイル選択を終了させてから行って下さい。"),
                     platform::kButtonsOkOnly | platform::kIconExclamation,
                     QStringLiteral("ファイル選択"));
    return;
  }
  core::MainWindow& f = core::mainWindow();
  SetFileMenusEnabled(false);
  SetMainButtonsAllDisabled();
  // Buttons and file menus are already disabled here. In this file PlayStarted is cleared only by
  // PAUSE, so START after a PAUSE goes on through the show-start values again.
  if (flags.PlayStarted) return;

  // Show-start values.
  platform::SetScreenMousePointer(kPointerBusy);
  // A fixed picture position stays: unlike the full-screen starts, START keeps it.
  core::GiveShowStartValues(
      {.beginsShow = true, .forgetsChoiceAndSlideWav = true, .resetsBorderColor = true});
  // What only START gives of the show-start values.
  flags.PlayStarted = true;
  media.MovieSoundRestartPending = false;
  core::ClearShowEndRequest();
  sound::SetSoundPaused(false);
  surfaces.PictureLeft = 0;
  surfaces.PictureTop = 0;
  TryStep([] { sound::StopShowMedia(); });

  // Start position.
  TryStep([&lists, &s] {
    // Resumes at the last slide shown. If no slide follows it, the index returns to 0 so the
    // increment below starts at slide 1. For example, LastShownSlideIndex 5 with SlidePaths[6]
    // empty gives 0 and then slide 1, while 3 with SlidePaths[4] present gives slide 4.
    if (s.ContinueStart) {
      lists.CurrentSlideIndex = lists.LastShownSlideIndex;
      if (lists.SlidePaths[lists.CurrentSlideIndex + 1].isEmpty() && lists.CurrentSlideIndex > 0)
        lists.CurrentSlideIndex = 0;
    }
  });
  TryStep([&f] { f.previewBox.Cls(); });
  if (lists.StartAtChosenSlide) {
    // A chosen start takes precedence over the continue position and is used only once. For
    // example, ChosenStartSlide 4 gives CurrentSlideIndex 5.
    lists.CurrentSlideIndex = static_cast<short>(lists.ChosenStartSlide + 1);
    lists.StartAtChosenSlide = false;
  } else {
    lists.CurrentSlideIndex = static_cast<short>(lists.CurrentSlideIndex + 1);
  }
  TryStep([] { HideShowMenus(); });

  bool slideThere = false;
  TryStep(
      [&lists, &slideThere] { slideThere = !lists.SlidePaths[lists.CurrentSlideIndex].isEmpty(); });
  if (slideThere) {
    TryStep([] { SetNormalSlideInterval(); });
    flags.ShowRunning = true;
    TryStep([] { sound::PlayCdTrack(); });
    // Outside the macro case a show start marks the sound as started. CommonSound mode still gets
    // no background sound from here.
    if (!SoundKeepsRunningAfterMacroExit()) {
      media.SoundStartedAtShowStart = true;
      if (s.SoundMode != core::ShowSound::CommonSound)
        TryStep([] { sound::StartBackgroundSound(); });
    }
    TryStep([] { ShowCurrentSlide(); });
    // A show-end request raised by the first slide runs a full STOP.
    if (flags.ShowEndRequested) {
      core::ClearShowEndRequest();
      onStopClicked();
    } else if (!flags.ShowStopped && flags.ShowRunning) {
      // A stop during the first slide has left the show stopped.
      f.slideTimer.SetEnabled(true);
      // While a show runs, CurrentSlideIndex names the next slide to show, one past the slide on
      // screen. The first timer tick therefore shows the slide after this one.
      lists.CurrentSlideIndex = static_cast<short>(lists.CurrentSlideIndex + 1);
      SetMainButtonsRunning();
    }
    return;
  }

  // No slide at the start position.
  f.slideTimer.SetEnabled(false);
  // Without repetition the show stops with START and 画面全体 kept usable. With repetition the index
  // goes to 1, so the next timer tick begins the list again.
  if (!s.Repeat) {
    StopShowAtListEnd(true);
    platform::SetScreenMousePointer(kPointerDefault);
  } else {
    SetMainButtonsRunning();
    TryStep([] { sound::PlayCdTrack(); });
    TryStep([] { sound::StartBackgroundSound(); });
    TryStep([] { SetNormalSlideInterval(); });
    f.slideTimer.SetEnabled(true);
    lists.CurrentSlideIndex = 1;
    flags.ShowRunning = true;
  }
}

// ---- PAUSE --------------------------------------------------------------------------------

void onPauseClicked() {
  core::RunFlags& flags = core::Flags();
  if (flags.OperationLocked) return;
  // A non-default pointer means a slide is still being prepared, so the click is dropped.
  if (platform::ScreenMousePointer() != kPointerDefault || flags.SlideInProgress) return;
  core::MainWindow& f = core::mainWindow();
  core::ListState& lists = core::Lists();
  const core::ShowSettings& s = core::Settings();

  TryStep([&f] { f.cornerPicture.SetVisible(false); });
  if (ShowWindow* screen = ShowWindowIfLoaded()) screen->cornerPicture.SetVisible(false);
  f.pauseButton.SetEnabled(false);
  flags.PlayStarted = false;

  if (s.SoundMode == core::ShowSound::Cd) TryStep([] { sound::PauseCdAudio(); });
  // Sent whatever the sound mode, so CD audio stops even when PauseCdAudio did not run.
  TryStep([] { sound::SendCdCommand(QStringLiteral("stop cdaudio")); });
  if (core::PauseSilencesSound(s)) {
    sound::SetSoundPaused(true);
    TryStep([] { sound::StopShowMedia(); });
  }
  if (lists.CurrentSlideIndex > 0 && flags.ShowRunning) {
    f.slideTimer.SetEnabled(false);
    f.pauseButton.SetEnabled(false);
    flags.ShowRunning = false;
    // The slide on screen again.
    lists.CurrentSlideIndex = static_cast<short>(lists.CurrentSlideIndex - 1);
    if (lists.CurrentSlideIndex > 1) f.previousSlideButton.SetEnabled(true);
    // For example, with SlideEndIndex 6 the next button is enabled on slides 1 to 4.
    // onNextSlideClicked stops at slide 5.
    if (lists.CurrentSlideIndex < lists.SlideEndIndex - 1) f.nextSlideButton.SetEnabled(true);
    f.startButton.SetEnabled(true);
  }
}

// ---- STOP ---------------------------------------------------------------------------------

void onStopClicked() {
  core::RunFlags& flags = core::Flags();
  // Returns at once while an operation is locked or ShowStopped is set, so a second STOP does
  // nothing.
  if (flags.OperationLocked || flags.ShowStopped) return;
  core::MainWindow& f = core::mainWindow();

  platform::SetScreenMousePointer(kPointerDefault);
  TryStep([] { SetNormalSlideInterval(); });
  TryStep([&f] { f.cornerPicture.SetVisible(false); });
  // The show window's controls are reached through its one instance, which loads it: its
  // close handling then runs at every STOP.
  TryStep([] { showWindow().cornerPicture.SetVisible(false); });
  SetFileMenusEnabled(true);

  TryStep([&f] {
    f.yesButton.SetVisible(false);
    f.noButton.SetVisible(false);
    for (platform::CommandButton& m : f.menuButtons) m.SetVisible(false);
  });
  TryStep([] { HideShowWindowButtons(showWindow()); });
  core::ClearButtonSlots();
  // Hides the main window's picture buttons 0 to 62. Slots that picButtonIfMade returns as null
  // are skipped.
  for (int slot = 0; slot <= 62; ++slot)
    if (platform::PictureBox* button = f.picButtonIfMade(slot)) button->SetVisible(false);

  MarkShowStopped();

  // Unloads the show window after MarkShowStopped, so its close handling runs with the show
  // already marked stopped.
  TryStep([] { showWindow().Unload(); });

  sound::ClearPauses();
  sound::RewindSoundLists();
  RewindShow();
  TryStep([&f] { f.slideTimer.SetEnabled(false); });
  TryStep([&f] { f.previewBox.ClearPicture(); });
  TryStep([] { SetStoppedButtons(); });
  TryStep([] { sound::StopCdAudio(); });
  TryStep([] { sound::StopShowMedia(); });
  RewindShow();
  TryStep([] { ShowShowMenus(); });
}

// ---- stepping -----------------------------------------------------------------------------

void onPreviousSlideClicked() {
  core::RunFlags& flags = core::Flags();
  if (flags.SlideInProgress) return;
  core::MainWindow& f = core::mainWindow();
  core::ListState& lists = core::Lists();
  // Steps back only while the show is not running. It keeps going past slides that were skipped
  // and stops on the first one shown or on slide 1. For example, from slide 4 with slide 3 skipped
  // it lands on slide 2.
  while (!flags.ShowRunning && lists.CurrentSlideIndex > 1) {
    f.nextSlideButton.SetEnabled(true);
    StepTo(static_cast<short>(lists.CurrentSlideIndex - 1));
    if (!flags.SlideSkipped) break;
  }
  // The previous button is disabled only on reaching slide 1.
  if (lists.CurrentSlideIndex == 1) f.previousSlideButton.SetEnabled(false);
}

void onNextSlideClicked() {
  core::RunFlags& flags = core::Flags();
  if (flags.SlideInProgress) return;
  core::MainWindow& f = core::mainWindow();
  core::ListState& lists = core::Lists();
  do {
    // Steps forward and repeats while the slide just reached was skipped. It never passes
    // SlideEndIndex - 1 and does nothing while the show runs.
    if (lists.CurrentSlideIndex >= lists.SlideEndIndex - 1 || flags.ShowRunning) break;
    if (lists.CurrentSlideIndex > 0) f.previousSlideButton.SetEnabled(true);
    StepTo(static_cast<short>(lists.CurrentSlideIndex + 1));
  } while (flags.SlideSkipped);
  if (lists.CurrentSlideIndex == lists.SlideEndIndex - 1) f.nextSlideButton.SetEnabled(false);
}

// ---- editors ------------------------------------------------------------------------------

void onSlideListClicked() {
  // Any open four-up view is closed before the editor opens.
  if (core::Flags().FourUpViewOpen) TryStep([] { core::TheServices().UnloadFourUpView(); });
  // While SlideListEditorOpen is set, START and 画面全体 refuse with the ファイル選択 message.
  core::Flags().SlideListEditorOpen = true;
  core::Windows().ShowSlideList();
  core::mainWindow().Hide();
}

void onSoundListClicked() { sound::soundListEditor().ShowModal(); }

void onScheduleClicked() {
  platform::SetScreenMousePointer(kPointerHourglass);
  bool shown = false;
  // ShowScheduleEditor reports whether an editor came up. If the step fails, shown stays false and
  // the main window remains visible.
  TryStep([&shown] { shown = core::TheServices().ShowScheduleEditor(); });
  // Without an editor on screen the main window stays.
  if (shown) core::mainWindow().Hide();
  platform::SetScreenMousePointer(kPointerDefault);
}

// ---- wiring -------------------------------------------------------------------------------

void ConnectShowHandlers(core::MainWindow& f) {
  static const char* const kConnected = "engineShowHandlersConnected";
  // The property marks the window as wired, so a repeat call returns here instead of connecting
  // every handler a second time and firing each click twice.
  if (f.property(kConnected).toBool()) return;
  f.setProperty(kConnected, true);
  using platform::CommandButton;
  auto button = [&f](CommandButton& b, void (*handler)()) {
    QObject::connect(&b, &CommandButton::Click, &f, handler);
  };
  button(f.startButton, onStartClicked);
  button(f.pauseButton, onPauseClicked);
  button(f.stopButton, onStopClicked);
  button(f.previousSlideButton, onPreviousSlideClicked);
  button(f.nextSlideButton, onNextSlideClicked);
  button(f.slideListButton, onSlideListClicked);
  button(f.soundListButton, onSoundListClicked);
  button(f.scheduleButton, onScheduleClicked);
  // The slide timer drives the running show through onSlideTimerTick; START, PAUSE and STOP only
  // switch it on and off.
  QObject::connect(&f.slideTimer, &platform::Timer::Tick, &f, onSlideTimerTick);
  QObject::connect(&f.lineDelayTimer, &platform::Timer::Tick, &f, onLineDelayTimerTick);
}

}  // namespace engine
