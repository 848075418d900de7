// The show window's activation: the start of a full-screen show (the link run's first
// file, the confirmation, the start slide, the first slide) and the control box.
#include "core/main_window.h"
#include "core/sound_modes.h"
#include "core/state.h"
#include "engine/control_box.h"
#include "engine/fullscreen_start.h"
#include "engine/show_window.h"
#include "engine/slideplayer.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/program_error.h"
#include "sound/background_sound.h"
#include "sound/cd_audio.h"

namespace engine {

using platform::TryStep;

namespace {

short Plus(short value, int delta) {
  return platform::CheckedShort(static_cast<double>(value) + delta);
}

}  // namespace

void ShowWindow::onActivate() {
  // The first slide runs inside this handler and may unload the window meanwhile: the
  // object stays until the handler has left.
  platform::LoopScope keepAlive;
  const core::RunFlags& flags = core::Flags();
  if (core::MainWindow* mainWin = core::MainWindowIfLoaded()) {
    TryStep([mainWin] { mainWin->Hide(); });
    TryStep([mainWin] { mainWin->previewBox.SetAutoRedraw(false); });
  }

  // Only an activation that finds no show running or paused starts one; one whose own
  // confirmation box gave the activation back finds the start under way.
  if (!flags.ShowRunning && core::Lists().CurrentSlideIndex == 0 && !starting_) {
    starting_ = true;
    const bool goOn = StartShow();
    starting_ = false;
    if (!goOn) return;
  }

  ShowControlBoxIfAllowed();
  if (flags.ShowStopped || flags.ShowScreenClosed) Unload();
}

void ShowWindow::ShowControlBoxIfAllowed() {
  const core::RunFlags& flags = core::Flags();
  if (core::Settings().ControlBox && !flags.ShowScreenClosed && !yesButton.Visible() &&
      !flags.WaitingForChoice)
    TryStep([] { controlBox().Show(); });
}

bool ShowWindow::StartShow() {
  core::RunFlags& flags = core::Flags();
  core::ListState& lists = core::Lists();
  core::SoundState& sound = core::Sound();
  const core::ShowSettings& s = core::Settings();
  core::MainWindow* mainWin = nullptr;
  TryStep([&] { mainWin = &core::mainWindow(); });

  TryStep([] { SetFileMenusEnabled(false); });
  TryStep([] { HideShowMenus(); });
  sound.MovieSoundRestartPending = false;
  flags.ShowScreenClosed = false;

  if (lists.LinkRunActive) {
    // The link run begins with its first file.
    lists.LinkPosition = 1;
    if (!LoadLinkFileAtPosition()) return false;
  } else if (!lists.StartAtChosenSlide) {
    if (s.FullStartConfirm) {
      TryStep([] {
        platform::MsgBox(QStringLiteral("スライド画面全体表示スタート"), platform::kButtonsOkOnly,
                         QStringLiteral("スライドショー"));
      });
      if (IsClosed()) return false;  // closed while the notice was up
    }
    if (s.ContinueStart) {
      lists.CurrentSlideIndex = lists.LastShownSlideIndex;
      flags.ShowScreenHasPicture = false;
      TryStep([&] {
        // The last shown slide was the last one: start again at the first.
        if (lists.SlidePaths[lists.CurrentSlideIndex + 1].isEmpty() && lists.CurrentSlideIndex > 0)
          lists.CurrentSlideIndex = 0;
      });
    }
  }

  // Whichever window started the show, the show covers it and takes the keyboard, also
  // after a box of the start gave the keyboard back to that window.
  BringShowWindowToFront();

  if (s.ControlBox) {
    TryStep([&] {
      ControlBox& box = controlBox();
      box.playButton.SetEnabled(false);
      box.pauseButton.SetEnabled(true);
      box.previousSlideButton.SetEnabled(false);
      box.nextSlideButton.SetEnabled(false);
      box.stopButton.SetEnabled(true);
      if (!yesButton.Visible() && !flags.WaitingForChoice) {
        box.SetCaption(QStringLiteral("START"));
        box.Show();
      }
    });
  }

  flags.FullScreenShowActive = true;
  flags.NoEraseAtStart = true;
  core::ClearShowEndRequest();
  flags.UnloadEndsShow = false;
  EndShowOnClose = false;

  TryStep([&] {
    if (lists.StartAtChosenSlide) {
      lists.CurrentSlideIndex = Plus(lists.ChosenStartSlide, 1);
      lists.StartAtChosenSlide = false;
    } else {
      lists.CurrentSlideIndex = Plus(lists.CurrentSlideIndex, 1);
    }
  });

  QString entry;
  TryStep([&] { entry = lists.SlidePaths[lists.CurrentSlideIndex]; });
  if (entry.isEmpty()) {
    // Empty list, or a start past its end: the window stays up, black.
    lists.CurrentSlideIndex = 0;
    flags.ShowRunning = false;
    return true;
  }

  TryStep([] { SetMainButtonsRunning(); });
  TryStep([] { SetNormalSlideInterval(); });
  flags.ShowRunning = true;
  if (mainWin) mainWin->slideTimer.SetEnabled(false);
  TryStep([] { ::sound::PlayCdTrack(); });
  if (!(flags.MacroExitedEarly && core::SoundFollowsPicture(s))) {
    sound.SoundStartedAtShowStart = true;
    if (s.SoundMode != core::ShowSound::CommonSound)
      TryStep([] { ::sound::StartBackgroundSound(); });
  }

  TryStep([] { ShowCurrentSlide(); });
  if (flags.ShowStopped || flags.ShowEndRequested) {
    core::ClearShowEndRequest();
    EndShowOnClose = true;
    Unload();  // nothing when the window was already closed during the slide
    return false;
  }
  if (mainWin) mainWin->slideTimer.SetEnabled(true);
  TryStep([&] { lists.CurrentSlideIndex = Plus(lists.CurrentSlideIndex, 1); });
  return true;
}

}  // namespace engine
