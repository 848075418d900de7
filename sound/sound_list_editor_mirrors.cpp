// The sound list editor's part in core's tables: the window the files' readers load, and
// the option boxes that show their settings.
#include "core/mirrors.h"
#include "core/services.h"
#include "core/state.h"
#include "sound/register.h"
#include "sound/sound_list_editor.h"

namespace sound {
namespace {

void Mirror(QObject* window, platform::CheckBox& box, short& setting) {
  core::JoinMirror(window, &setting, [&box, &setting] { box.SetValue(setting == 1 ? 1 : 0); });
}

}  // namespace

void SoundListEditor::JoinSettingMirrors() {
  core::ShowSettings& s = core::Settings();
  Mirror(this, saveInSlideshowFileCheck, s.SoundListInSlideshowFile);
  Mirror(this, withLinkedWavCheck, s.SoundListWithLinkedWav);
  Mirror(this, fromSelectionCheck, s.SoundListFromSelection);
}

void RegisterWindowCalls() {
  core::Windows().LoadSoundList = [] { soundListEditor(); };
}

}  // namespace sound
