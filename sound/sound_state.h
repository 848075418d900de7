#pragma once
// The sound values sound/ owns (core/state.h), as the show changes them.
#include <QString>

#include "core/state.h"

namespace sound {

// The show's pause silenced the background sound (true), or a start took it back (false).
void SetSoundPaused(core::OnOff paused);
// Neither the sound nor the CD is held by a pause.
void ClearPauses();
// The sound list and the CD programme start again from their first entries.
void RewindSoundLists();
// The volume in effect becomes the user's setting.
void ApplyVolumeSetting();
// The end of the list that the sound forced has been acted on.
void ClearListEndForced();
// The sound files linked to the slide being shown: its WAV, its music (MIDI or MP3).
void SetSlideWavFile(const QString& path);
void SetSlideMusicFile(const QString& path);
// The sound list starts again at the next chance (true), or that was done (false).
void SetSoundListRestartPending(core::OnOff pending);
// Where the CD stood when the show paused it.
void SetLastCdPosition(const QString& position);
// A sound file was started on the main window's players.
void NoteSoundStarted();
// No file search's type pattern is in effect.
void ClearSearchPattern();
// A file search looks for this type pattern ("*.wav;*.mid").
void SetSearchPattern(const QString& pattern);
// The volume in effect, as an attenuation (volume = 1000 - value), as a macro sets it.
void SetVolumeAttenuation(short attenuation);

}  // namespace sound
