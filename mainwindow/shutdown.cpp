// The main window's unload: the program's shutdown.
#include "core/common.h"
#include "core/core_values.h"
#include "core/link_settings_file.h"
#include "core/orientation.h"
#include "core/services.h"
#include "core/settings_file.h"
#include "core/soundlist_file.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "listeditor/slide_list_window.h"
#include "mainwindow/mainwindow.h"
#include "platform/form.h"
#include "schedule/link_list_editor.h"
#include "sound/background_sound.h"
#include "sound/cd_audio.h"
#include "sound/cd_program_window.h"
#include "sound/linked_sound_window.h"
#include "sound/midi_file_chooser.h"
#include "sound/sound_list_editor.h"
#include "sound/wav_file_chooser.h"

namespace mainwindow {

using namespace core;
using platform::TryStep;

namespace {
template <class Window>
void UnloadIfLoaded(Window* window) {
  if (window) window->Unload();
}
}  // namespace

void MainWindowLifecycle::onUnload(int& cancel) {
  cancel = 0;
  SetShuttingDown();
  // Each step runs even when one before it failed, so that the settings are written and
  // the process ends.
  ForgetShownEditors();

  TryStep([] { engine::ReleasePictureDC(); });
  TryStep([] { ForgetSoundRecorder(); });
  TryStep([] { CloseTextViewer(); });

  TryStep([] { sound::StopCdAudio(); });
  // Waits for no pipeline: a player whose pipeline does not answer its stop is left behind,
  // silent and hidden, its stop going on aside, and the saves below run at once.
  TryStep([] { sound::StopShowMedia(); });

  TryStep([] { SaveLinkSettingsFile(); });
  TryStep([] { SaveSettingsFile(); });
  TryStep([] { SaveSoundListFile(); });

  TryStep([] {
    if (engine::ShowWindow* screen = engine::ShowWindowIfLoaded()) screen->showSurface.Cls();
  });
  TryStep([this] { previewBox.Cls(); });
  TryStep([] {
    if (WorkWindow* work = WorkWindowIfLoaded()) {
      work->holderPicture.Cls();
      work->imaging.ReleaseImage();
      work->unscaledImaging.ReleaseImage();
      work->holderPicture.ClearPicture();
    }
  });
  TryStep([this] { previewBox.ClearPicture(); });

  // The other windows, in this order; a window that is not loaded is left alone.
  platform::RunStepsIgnoringErrors({
      [] { UnloadIfLoaded(sound::WavFileChooserIfLoaded()); },
      // The double-click window before the slide list window: its unload reads the row.
      [] { TheServices().UnloadLinkedFileWindows(); },
      [] { UnloadIfLoaded(listeditor::SlideListWindowIfLoaded()); },
      [] { UnloadIfLoaded(WorkWindowIfLoaded()); },
      [] { TheServices().UnloadFourUpView(); },
      [] { UnloadIfLoaded(sound::MidiFileChooserIfLoaded()); },
      [] { UnloadIfLoaded(schedule::LinkListEditorIfLoaded()); },
      [] { UnloadIfLoaded(sound::SoundListEditorIfLoaded()); },
      [] { TheServices().UnloadPictureToolDialogs(); },
      [] { UnloadIfLoaded(sound::LinkedSoundWindowIfLoaded()); },
      [] { UnloadIfLoaded(sound::CdProgramWindowIfLoaded()); },
  });

  TryStep([] { StopExifReading(); });
  EndProcess();
}

}  // namespace mainwindow
