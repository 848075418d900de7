// The sound values sound/ owns, changed by the show.
#include "sound/sound_state.h"

#include "core/state.h"

namespace sound {

void SetSoundPaused(core::OnOff paused) { core::Sound().SoundPaused = paused; }

// Clears both the CD and the sound pause, unlike SetSoundPaused, which touches only the sound.
void ClearPauses() {
  core::SoundState& snd = core::Sound();
  snd.CdPaused = false;
  snd.SoundPaused = false;
}

void RewindSoundLists() {
  core::ListState& lists = core::Lists();
  // Both lists go back to position 0, their first entries.
  lists.SoundListPosition = 0;
  lists.CdProgramPosition = 0;
}

void ApplyVolumeSetting() {
  // Overwrites any attenuation a macro set through SetVolumeAttenuation with the user's setting.
  core::Sound().VolumeAttenuation = core::Settings().VolumeAttenuationSetting;
}

void ClearListEndForced() { core::Sound().ListEndForced = false; }
void SetSlideWavFile(const QString& path) { core::Sound().SlideWavFile = path; }
void SetSlideMusicFile(const QString& path) { core::Sound().SlideMusicFile = path; }

void SetSoundListRestartPending(core::OnOff pending) {
  core::Sound().SoundListRestartPending = pending;
}

void SetLastCdPosition(const QString& position) { core::Sound().LastCdPosition = position; }

void NoteSoundStarted() {
  core::SoundState& snd = core::Sound();
  // Both flags are set together on every start.
  snd.MediaPlaying = true;
  snd.SoundStarted = true;
}
// SearchPattern is shared with the type chooser, which also clears and fills it.
void ClearSearchPattern() { core::Paths().SearchPattern.clear(); }

void SetSearchPattern(const QString& pattern) { core::Paths().SearchPattern = pattern; }

void SetVolumeAttenuation(short attenuation) { core::Sound().VolumeAttenuation = attenuation; }

}  // namespace sound
