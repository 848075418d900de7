#pragma once
// What the sound mode starts beside its own file, as the sound, the show and the menus
// ask it.
#include "core/state.h"

namespace core {

// The mode's number in the files, the macros and the sound menu (its item).
short SoundModeNumber(ShowSound mode);
// The mode of a number 0..9; any other is refused.
ShowSound SoundModeOfNumber(int number);

// The sound follows the picture: each picture slide starts its own sound (the common
// sound, the picture's WAV, MIDI or MP3, or the CD with the picture's WAV).
bool SoundFollowsPicture(const ShowSettings& s);

// The picture's WAV plays on the second player beside the mode's own sound (the linked
// MP3 with its WAV, and the repeated MIDI or MP3 and the sound list with their WAV option).
bool LinkedWavOnSecondPlayer(const ShowSettings& s);

// A sound starts with each picture: it follows the picture or its WAV plays beside.
bool PictureSoundPlays(const ShowSettings& s);

// PAUSE silences the mode's sound: the repeated files, the picture-linked sounds, the sound
// list, and the CD with the picture's WAV (the CD itself pauses on its own).
bool PauseSilencesSound(const ShowSettings& s);

}  // namespace core
