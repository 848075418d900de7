// The slide timer's tick, the main loop of every running show, and the line-delay timer.
#include "engine/slidetimer.h"

#include "core/lists.h"
#include "core/main_window.h"
#include "core/services.h"
#include "core/slideshow_file.h"
#include "core/state.h"
#include "engine/main_window_show.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "engine/slideplayer.h"
#include "platform/program_error.h"
#include "sound/background_sound.h"
#include "sound/cd_audio.h"
#include "sound/sound_state.h"

namespace engine {

namespace {

using platform::TryStep;

// Closing a show window that is not open does nothing.
void CloseShowWindow() {
  if (ShowWindow* screen = ShowWindowIfLoaded()) TryStep([screen] { screen->Unload(); });
}

// The folder of a path, up to and including its last "/" ("" when it has none).
QString FolderPart(const QString& path) {
  const int cut = path.lastIndexOf(QLatin1Char('/'));
  return cut < 0 ? QString() : path.left(cut + 1);
}

// The file watch: a slideshow file changed on disk is read again, from slide 1.
void ReloadChangedSlideshowFile() {
  core::PathState& paths = core::Paths();
  const QString stamp = core::FileDateTimeText(paths.SlideshowFilePath);
  if (stamp != paths.SlideshowFileTime) {
    // Off while the reader runs, so that its warning box cannot let a tick read it again.
    core::MainWindow& f = core::mainWindow();
    const bool wasOn = f.slideTimer.Enabled();
    f.slideTimer.SetEnabled(false);
    TryStep([&paths] { core::LoadSlideshowFile(paths.SlideshowFilePath); });
    core::Lists().CurrentSlideIndex = 1;
    if (wasOn && !core::Flags().ShowStopped) f.slideTimer.SetEnabled(true);
  }
  paths.SlideshowFileTime = stamp;
}

// The next slideshow file of a link run: loaded, its slides taken from the editor's list
// and its first slide shown; a refused file closes the show window.
void LoadNextLinkFile() {
  core::MainWindow& f = core::mainWindow();
  core::ListState& lists = core::Lists();
  core::RunFlags& flags = core::Flags();
  f.slideTimer.SetEnabled(false);
  const QString entry = lists.LinkListEntries[lists.LinkPosition];
  core::SetOpenedFileFolder(FolderPart(entry));
  TryStep([&entry] { core::LoadSlideshowFile(entry); });
  if (flags.ShowEndRequested) {
    CloseShowWindow();
    core::ClearShowEndRequest();
    return;
  }

  lists.CurrentSlideIndex = 0;
  flags.ShowRunning = false;
  // A copy that fails part way still ends the list after the slides it copied.
  if (!TryStep([] { CopySlideListToSlidePaths(); }))
    lists.SlideEndIndex = static_cast<short>(lists.SlideEndIndex + 1);
  lists.LinkPosition = static_cast<short>(lists.LinkPosition + 1);
  flags.ShowRunning = true;
  lists.CurrentSlideIndex = 1;
  TryStep([] { ShowCurrentSlide(); });

  if (flags.ShowEndRequested) {
    CloseShowWindow();
    core::ClearShowEndRequest();
  } else if (flags.ShowStopped) {
    // The show was stopped during the slide: the timer stays off.
  } else {
    TryStep([] { sound::PlayCdTrack(); });
    if (!SoundKeepsRunningAfterMacroExit()) TryStep([] { sound::StartBackgroundSound(); });
    f.slideTimer.SetEnabled(true);
    lists.CurrentSlideIndex = static_cast<short>(lists.CurrentSlideIndex + 1);
  }
}

}  // namespace

void onSlideTimerTick() {
  core::MainWindow& f = core::mainWindow();
  core::ListState& lists = core::Lists();
  core::RunFlags& flags = core::Flags();
  const core::ShowSettings& s = core::Settings();
  const core::SoundState& media = core::Sound();

  TryStep([] { ReloadChangedSlideshowFile(); });
  TryStep([&f, &s] {
    f.slideTimer.SetInterval(platform::CheckedInt(s.SlideIntervalSeconds * 1000.0));
  });

  const bool finished =
      (lists.CurrentSlideIndex >= lists.SlideEndIndex && lists.SlideEndIndex > 1) ||
      media.ListEndForced;
  if (finished) {
    ::sound::ClearListEndForced();
    if (s.Repeat && !lists.LinkRunActive) {
      // The show repeats: slide 1 in this same tick.
      lists.CurrentSlideIndex = 1;
    } else {
      if (!lists.LinkRunActive) {
        StopShowAtListEnd(false);
      } else {
        TryStep([] { SetIdleCaption(); });
        TryStep([] { sound::StopCdAudio(); });
        TryStep([] { sound::StopShowMedia(); });
      }

      if (lists.LinkRunActive) {
        bool next = true;
        if (lists.LinkPosition >= lists.LinkEndIndex) {
          if (s.LinkRepeat) {
            lists.LinkPosition = 1;
          } else {
            next = false;
          }
        }
        if (next) {
          LoadNextLinkFile();
          return;
        }
      }

      // The end of the show.
      ::sound::RewindSoundLists();
      CloseShowWindow();
      if (!lists.LinkSingleFileRun) TryStep([&f] { f.Show(); });
      TryStep([&f] {
        f.previewBox.SetWidth(f.Width() - 600);
        f.previewBox.SetHeight(f.Height() - 1450 - core::Surfaces().FrameExtraHeight);
      });
    }
  }

  if (flags.ShowRunning && lists.CurrentSlideIndex < lists.SlideEndIndex) {
    f.slideTimer.SetEnabled(false);
    TryStep([] { ShowCurrentSlide(); });
    if (flags.ShowStopped) {
      core::ClearShowEndRequest();
    } else if (!flags.ShowRunning) {
      // The show no longer runs: the timer stays off.
    } else if (flags.ShowEndRequested) {
      core::ClearShowEndRequest();
      CloseShowWindow();
      onStopClicked();
    } else {
      lists.CurrentSlideIndex = static_cast<short>(lists.CurrentSlideIndex + 1);
      f.slideTimer.SetEnabled(true);
    }
  }
}

void onLineDelayTimerTick() { core::Flags().LineDelayWaiting = false; }

}  // namespace engine
