// The sound values sound/ owns, changed by the show.
#include "sound/sound_state.h"

#include "core/state.h"

namespace sound {

void SetSoundPaused(bool paused) { core::Sound().SoundPaused = paused ? 1 : 0; }

void ClearPauses() {
  core::SoundState& snd = core::Sound();
  snd.CdPaused = 0;
  snd.SoundPaused = 0;
}

void RewindSoundLists() {
  core::ListState& lists = core::Lists();
  lists.SoundListPosition = 0;
  lists.CdProgramPosition = 0;
}

void ApplyVolumeSetting() {
  core::Sound().VolumeAttenuation = core::Settings().VolumeAttenuationSetting;
}

void ClearListEndForced() { core::Sound().ListEndForced = 0; }
void SetSlideWavFile(const QString& path) { core::Sound().SlideWavFile = path; }
void SetSlideMusicFile(const QString& path) { core::Sound().SlideMusicFile = path; }

void SetSoundListRestartPending(short pending) { core::Sound().SoundListRestartPending = pending; }

void SetLastCdPosition(const QString& position) { core::Sound().LastCdPosition = position; }

void NoteSoundStarted() {
  core::SoundState& snd = core::Sound();
  snd.MediaPlaying = 1;
  snd.SoundStarted = 1;
}
void ClearSearchPattern() { core::Paths().SearchPattern.clear(); }

void SetSearchPattern(const QString& pattern) { core::Paths().SearchPattern = pattern; }

void SetVolumeAttenuation(short attenuation) { core::Sound().VolumeAttenuation = attenuation; }

}  // namespace sound
