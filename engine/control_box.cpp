// The control box: play, pause, step and stop for the full-screen show, stepping across
// the files of a link run.
#include "engine/control_box.h"

#include "core/main_window.h"
#include "core/monitors.h"
#include "core/sound_modes.h"
#include "core/start_values.h"
#include "core/state.h"
#include "engine/fullscreen_start.h"
#include "engine/show_window.h"
#include "engine/slideplayer.h"
#include "platform/dialogs.h"
#include "platform/program_error.h"
#include "sound/background_sound.h"
#include "sound/cd_audio.h"
#include "sound/sound_state.h"

namespace engine {

using platform::TryStep;

namespace {

platform::FormSlot<ControlBox>& Slot() {
  static platform::FormSlot<ControlBox> slot;
  return slot;
}

// Pointer 0 is the default one. Every button handler below ignores the click while another pointer
// is shown.
bool DefaultPointer() { return platform::ScreenMousePointer() == 0; }

short Plus(short value, int delta) {
  // The sum is formed in double and converted by CheckedShort. Every step of the slide index and
  // of the link position goes through here.
  return platform::CheckedShort(static_cast<double>(value) + delta);
}

}  // namespace

ControlBox::ControlBox() {
  // A small tool window over the show: a title bar without caption text of its own.
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetCaption(QString());
  SetClientSize(3540, 396);
  // The client area is fixed at 3540 x 396 twips, so the box cannot be resized.
  setFixedSize(size());
  // Five buttons, each 615 twips wide, placed every 720 twips.
  playButton.Move(0, 0, 615, 375);
  pauseButton.Move(720, 0, 615, 375);
  previousSlideButton.Move(1440, 0, 615, 375);
  nextSlideButton.Move(2160, 0, 615, 375);
  stopButton.Move(2880, 0, 615, 375);
  for (platform::CommandButton* b :
       {&stopButton, &playButton, &pauseButton, &previousSlideButton, &nextSlideButton})
    b->setFocusPolicy(Qt::NoFocus);
  connect(&stopButton, &platform::CommandButton::Click, this, &ControlBox::onStopClicked);
  connect(&playButton, &platform::CommandButton::Click, this, &ControlBox::onPlayClicked);
  connect(&pauseButton, &platform::CommandButton::Click, this, &ControlBox::onPauseClicked);
  connect(&previousSlideButton, &platform::CommandButton::Click, this,
          &ControlBox::onPreviousSlideClicked);
  connect(&nextSlideButton, &platform::CommandButton::Click, this, &ControlBox::onNextSlideClicked);
}

void ControlBox::onLoad() { PlaceBox(); }

void ControlBox::onActivate() {
  // The box mirrors the enabled state of the main window's five matching buttons each time it is
  // activated.
  TryStep([this] {
    const core::MainWindow& f = core::mainWindow();
    playButton.SetEnabled(f.startButton.Enabled());
    pauseButton.SetEnabled(f.pauseButton.Enabled());
    previousSlideButton.SetEnabled(f.previousSlideButton.Enabled());
    nextSlideButton.SetEnabled(f.nextSlideButton.Enabled());
    stopButton.SetEnabled(f.stopButton.Enabled());
  });
  PlaceBox();
}

void ControlBox::onQueryUnload(int& cancel, int) {
  // Closing is refused until ResetControlBox sets allowUnload_.
  if (!allowUnload_) cancel = 1;
}

void ControlBox::onUnload(int&) {}

void ControlBox::PlaceBox() {
  TryStep([this] {
    const QPoint p =
        core::ControlBoxPosition(Width(), Height(), core::Settings().ControlBoxAtBottom);
    Move(p.x(), p.y());
  });
}

// ---- □ stop ---------------------------------------------------------------------------------

void ControlBox::onStopClicked() {
  core::RunFlags& flags = core::Flags();
  if (ClickGuardRunning()) return;
  // EffectStop is set before the lock and pointer checks, so a running effect is asked to stop
  // even when the rest of the stop is refused.
  flags.EffectStop = true;
  if (flags.OperationLocked) return;
  if (!DefaultPointer()) return;

  // While the flag is set, unloading the show window ends the show. It is cleared right after, so
  // later unloads do not.
  flags.UnloadEndsShow = true;
  if (ShowWindow* screen = ShowWindowIfLoaded()) screen->Unload();
  flags.UnloadEndsShow = false;

  // The stop button itself is left enabled.
  playButton.SetEnabled(false);
  pauseButton.SetEnabled(false);
  previousSlideButton.SetEnabled(false);
  nextSlideButton.SetEnabled(false);

  core::MainWindow& f = core::mainWindow();
  f.previewBox.Cls();
  SetFileMenusEnabled(true);
  SetNormalSlideInterval();
}

// ---- ＞ play ----------------------------------------------------------------------------------

void ControlBox::onPlayClicked() {
  core::RunFlags& flags = core::Flags();
  core::ListState& lists = core::Lists();
  core::SoundState& sound = core::Sound();
  flags.EffectStop = true;
  if (!DefaultPointer() || flags.SlideInProgress) return;
  if (flags.SlideListEditorOpen) {
    platform::MsgBox(QStringLiteral("ファイル選択を終了させてから行って下さい。"),
                     platform::kButtonsOkOnly | platform::kIconExclamation,
                     QStringLiteral("ファイル選択"));
    return;
  }
  SetMainButtonsAllDisabled();
  // The main buttons have already been disabled above, even when this second press returns here.
  if (flags.PlayStarted) return;  // a start is in effect

  sound.MovieSoundRestartPending = false;
  flags.PlayStarted = true;
  flags.ShowStopped = false;
  ::sound::SetSoundPaused(false);
  core::ClearShowEndRequest();
  core::TakeScheduleMoment();

  core::MainWindow& f = core::mainWindow();
  TryStep([] { ::sound::StopShowMedia(); });
  TryStep([&] { f.previewBox.Cls(); });
  // While the show runs, CurrentSlideIndex is one past the slide on screen. Pause steps it back by
  // one, so this +1 moves to the next slide.
  TryStep([&] { lists.CurrentSlideIndex = Plus(lists.CurrentSlideIndex, 1); });
  TryStep([] { HideShowMenus(); });
  TryStep([&] {
    f.pauseButton.SetEnabled(true);
    f.stopButton.SetEnabled(true);
  });
  playButton.SetEnabled(false);
  pauseButton.SetEnabled(true);
  previousSlideButton.SetEnabled(false);
  nextSlideButton.SetEnabled(false);
  stopButton.SetEnabled(true);

  QString entry;
  TryStep([&] { entry = lists.SlidePaths[lists.CurrentSlideIndex]; });
  // An empty entry is treated as past the end of the list.
  if (!entry.isEmpty()) {
    flags.ShowRunning = true;
    f.slideTimer.SetEnabled(false);
    TryStep([] { ShowCurrentSlide(); });
    // An end requested during the slide runs the full stop path instead of starting the timer.
    if (flags.ShowEndRequested) {
      core::ClearShowEndRequest();
      onStopClicked();
      return;
    }
    // A stop during the slide has left the show stopped: the timer stays off.
    if (flags.ShowStopped || !flags.ShowRunning) return;
    TryStep([] { ::sound::PlayCdTrack(); });
    TryStep([] { ::sound::StartBackgroundSound(); });
    f.slideTimer.SetEnabled(true);
    // The index is left one past the shown slide, which is what onPauseClicked's -1 expects.
    TryStep([&] { lists.CurrentSlideIndex = Plus(lists.CurrentSlideIndex, 1); });
    TryStep([] { SetMainButtonsRunning(); });
    return;
  }

  // Past the end of the list.
  f.slideTimer.SetEnabled(false);
  // Three outcomes past the end: in a link run the timer keeps going, without repeat the show
  // stops, and with repeat it restarts from slide 1.
  if (lists.LinkRunActive) {
    // The next tick moves on to the next file of the link list.
    TryStep([] { SetMainButtonsRunning(); });
    TryStep([] { ::sound::PlayCdTrack(); });
    TryStep([] { ::sound::StartBackgroundSound(); });
    f.slideTimer.SetEnabled(true);
  } else if (!core::Settings().Repeat) {
    onStopClicked();
  } else {
    TryStep([] { SetMainButtonsRunning(); });
    TryStep([] { ::sound::PlayCdTrack(); });
    TryStep([] { ::sound::StartBackgroundSound(); });
    f.slideTimer.SetEnabled(true);
    // Slide 1 is the first. Index 0 is used only as "before the first slide".
    lists.CurrentSlideIndex = 1;
    flags.ShowRunning = true;
  }
}

// ---- ∥ pause -----------------------------------------------------------------------------------

void ControlBox::onPauseClicked() {
  core::RunFlags& flags = core::Flags();
  core::ListState& lists = core::Lists();
  const core::ShowSettings& s = core::Settings();
  if (ClickGuardRunning()) return;
  flags.EffectStop = true;
  if (flags.OperationLocked || !DefaultPointer() || flags.SlideInProgress) return;

  core::MainWindow& f = core::mainWindow();
  f.pauseButton.SetEnabled(false);
  pauseButton.SetEnabled(false);
  flags.PlayStarted = false;

  // The CD remembers its track for the next play.
  TryStep([] { ::sound::PauseCdAudio(); });
  // The CD is always paused, but the other sound is silenced only when the settings call for it.
  if (core::PauseSilencesSound(s)) {
    ::sound::SetSoundPaused(true);
    TryStep([] { ::sound::StopShowMedia(); });
  }

  // Pausing does anything only while a slide has been shown and the show runs.
  if (lists.CurrentSlideIndex > 0 && flags.ShowRunning) {
    TryStep([&] { f.slideTimer.SetEnabled(false); });
    f.pauseButton.SetEnabled(false);
    pauseButton.SetEnabled(false);
    flags.ShowRunning = false;
    lists.CurrentSlideIndex = Plus(lists.CurrentSlideIndex, -1);  // the slide on screen
    // A link position above 2 counts as having an earlier file, matching the step back, which
    // lowers the position by 2.
    const bool earlierFile = lists.LinkRunActive && lists.LinkPosition > 2;
    const bool laterFile = lists.LinkRunActive && lists.LinkPosition < lists.LinkEndIndex;
    if (lists.CurrentSlideIndex > 1 || earlierFile) {
      f.previousSlideButton.SetEnabled(true);
      previousSlideButton.SetEnabled(true);
    }
    // SlideEndIndex - 1 is the last slide. With SlideEndIndex 11, the slides are 1 to 10.
    if (lists.CurrentSlideIndex < lists.SlideEndIndex - 1 || laterFile) {
      f.nextSlideButton.SetEnabled(true);
      nextSlideButton.SetEnabled(true);
    }
    f.startButton.SetEnabled(true);
    playButton.SetEnabled(true);
  }
}

// ---- ｜＜ step back
// -------------------------------------------------------------------------------

void ControlBox::onPreviousSlideClicked() {
  core::RunFlags& flags = core::Flags();
  core::ListState& lists = core::Lists();
  flags.EffectStop = true;
  if (!DefaultPointer() || flags.SlideInProgress) return;

  core::MainWindow& f = core::mainWindow();
  // Stopped at slide 1, the index drops to 0 so the link step below can load the previous file.
  if (!flags.ShowRunning && lists.CurrentSlideIndex == 1) {
    lists.CurrentSlideIndex = 0;  // before the first slide: into the previous link file
  } else {
    // Stepping back happens only while the show is not running. Each slide marked as skipped is
    // passed over until one is shown or slide 1 is reached.
    while (!flags.ShowRunning && lists.CurrentSlideIndex > 1) {
      f.nextSlideButton.SetEnabled(true);
      nextSlideButton.SetEnabled(true);
      lists.CurrentSlideIndex = Plus(lists.CurrentSlideIndex, -1);
      flags.SlideSkipped = false;
      TryStep([] { ShowCurrentSlide(); });
      if (!flags.SlideSkipped) break;  // slides outside their schedule are passed over
    }
    // Slide 1 of the first link file, or of a list outside a link run, has nothing before it.
    if (lists.CurrentSlideIndex == 1 && (!lists.LinkRunActive || lists.LinkPosition == 2)) {
      f.previousSlideButton.SetEnabled(false);
      previousSlideButton.SetEnabled(false);
    }
  }

  if (lists.LinkRunActive && lists.CurrentSlideIndex < 1 && lists.LinkPosition > 2) {
    lists.LinkPosition = Plus(lists.LinkPosition, -2);
    if (!LoadLinkFileAtPosition()) return;
    // After the previous link file loads, stepping back lands on its last slide.
    lists.CurrentSlideIndex = Plus(lists.SlideEndIndex, -1);  // its last slide
    TryStep([] { ShowCurrentSlide(); });
    // An end requested by the shown slide unloads the show window and clears the request.
    if (flags.ShowEndRequested) {
      if (ShowWindow* screen = ShowWindowIfLoaded()) screen->Unload();
      core::ClearShowEndRequest();
    }
  }
}

// ---- ＞｜ step forward
// ------------------------------------------------------------------------------

void ControlBox::onNextSlideClicked() {
  core::RunFlags& flags = core::Flags();
  core::ListState& lists = core::Lists();
  flags.EffectStop = true;
  if (!DefaultPointer() || flags.SlideInProgress) return;

  core::MainWindow& f = core::mainWindow();
  // Stopped on the last slide, the index goes one past the end so the link step below loads the
  // next file.
  if (lists.CurrentSlideIndex >= lists.SlideEndIndex - 1 && !flags.ShowRunning) {
    lists.CurrentSlideIndex = Plus(lists.CurrentSlideIndex, 1);  // past the end: next link file
  } else {
    while (lists.CurrentSlideIndex < lists.SlideEndIndex - 1 && !flags.ShowRunning) {
      if (lists.CurrentSlideIndex > 0) {
        f.previousSlideButton.SetEnabled(true);
        previousSlideButton.SetEnabled(true);
      }
      lists.CurrentSlideIndex = Plus(lists.CurrentSlideIndex, 1);
      flags.SlideSkipped = false;
      TryStep([] { ShowCurrentSlide(); });
      if (!flags.SlideSkipped) break;
    }
    // The last slide of the last link file, or of a list outside a link run, has nothing after it.
    if (lists.CurrentSlideIndex == lists.SlideEndIndex - 1 &&
        (!lists.LinkRunActive || lists.LinkPosition >= lists.LinkEndIndex)) {
      f.nextSlideButton.SetEnabled(false);
      nextSlideButton.SetEnabled(false);
    }
  }

  if (lists.LinkRunActive && lists.CurrentSlideIndex >= lists.SlideEndIndex &&
      lists.LinkPosition < lists.LinkEndIndex) {
    if (!LoadLinkFileAtPosition()) return;
    // The next link file starts at its first slide.
    lists.CurrentSlideIndex = 1;
    TryStep([] { ShowCurrentSlide(); });
    if (flags.ShowEndRequested) {
      if (ShowWindow* screen = ShowWindowIfLoaded()) screen->Unload();
      core::ClearShowEndRequest();
    }
  }
}

// ---- accessors ----------------------------------------------------------------------------------

ControlBox& controlBox() { return Slot().Get(); }

ControlBox* ControlBoxIfLoaded() { return Slot().IfLoaded(); }

void ResetControlBox() {
  // allowUnload_ is set first so onQueryUnload lets the box close when the slot is reset.
  if (ControlBox* box = Slot().IfLoaded()) box->allowUnload_ = true;
  Slot().Reset();
}

}  // namespace engine
