/*
 * Converts the sound mode to and from its stored number and answers three questions about a mode:
 * does each picture start its own sound, does the picture's WAV play on a second player, and does
 * PAUSE silence the mode's sound. CD and the repeated or list modes defer to their own linked-WAV
 * flag in settings.
 */
#include "core/sound_modes.h"

namespace core {

short SoundModeNumber(ShowSound mode) { return MenuItemNumber(mode); }
ShowSound SoundModeOfNumber(int number) {
  return MenuItemOfNumber<ShowSound::LinkedMp3AndWav>(number);
}

bool SoundFollowsPicture(const ShowSettings& s) {
  switch (s.SoundMode) {
    case ShowSound::CommonSound:
    case ShowSound::LinkedWav:
    case ShowSound::LinkedMidi:
    case ShowSound::LinkedMp3AndWav:
      return true;
    case ShowSound::Cd:
      // A CD counts here only when its linked-WAV option is on.
      return s.CdWithLinkedWav;
    default:
      return false;
  }
}

bool LinkedWavOnSecondPlayer(const ShowSettings& s) {
  switch (s.SoundMode) {
    case ShowSound::LinkedMp3AndWav:
      return true;
    case ShowSound::RepeatMidi:
      return s.MidiWithLinkedWav;
    case ShowSound::RepeatMp3:
      return s.Mp3WithLinkedWav;
    case ShowSound::SoundList:
      return s.SoundListWithLinkedWav;
    default:
      return false;
  }
}

bool PictureSoundPlays(const ShowSettings& s) {
  // Example: RepeatMp3 with Mp3WithLinkedWav on does not follow the picture, but its WAV plays
  // beside it, so this returns true.
  return SoundFollowsPicture(s) || LinkedWavOnSecondPlayer(s);
}

bool PauseSilencesSound(const ShowSettings& s) {
  switch (s.SoundMode) {
    case ShowSound::LinkedWav:
    case ShowSound::RepeatWav:
    case ShowSound::RepeatMidi:
    case ShowSound::LinkedMidi:
    case ShowSound::SoundList:
    case ShowSound::LinkedMp3AndWav:
      return true;
    case ShowSound::Cd:
      // This uses the same flag as SoundFollowsPicture.
      return s.CdWithLinkedWav;
    default:
      return false;
  }
}

}  // namespace core
