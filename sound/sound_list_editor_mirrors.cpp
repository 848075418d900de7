// The sound list editor's part in core's tables: the window the files' readers load, and
// the option boxes that show their settings.
#include "core/mirrors.h"
#include "core/services.h"
#include "core/state.h"
#include "sound/register.h"
#include "sound/sound_list_editor.h"

namespace sound {
void SoundListEditor::JoinSettingMirrors() {
  core::ShowSettings& s = core::Settings();
  core::JoinBoxMirror(this, saveInSlideshowFileCheck, s.SoundListInSlideshowFile);
  core::JoinBoxMirror(this, withLinkedWavCheck, s.SoundListWithLinkedWav);
  core::JoinBoxMirror(this, fromSelectionCheck, s.SoundListFromSelection);
}

void RegisterWindowCalls() {
  core::Windows().LoadSoundList = [] { soundListEditor(); };
}

}  // namespace sound
