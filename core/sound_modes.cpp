#include "core/sound_modes.h"

namespace core {

bool SoundFollowsPicture(const ShowSettings& s) {
  const short mode = s.SoundMode;
  return mode == 0 || mode == 1 || mode == 5 || mode == 9 ||
         (mode == 2 && s.CdWithLinkedWavOff == 0);
}

bool LinkedWavOnSecondPlayer(const ShowSettings& s) {
  return s.SoundMode == 9 || (s.SoundMode == 4 && s.MidiWithLinkedWav == 1) ||
         (s.SoundMode == 8 && s.Mp3WithLinkedWav == 1) ||
         (s.SoundMode == 6 && s.SoundListWithLinkedWav == 1);
}

bool PictureSoundPlays(const ShowSettings& s) {
  return SoundFollowsPicture(s) || LinkedWavOnSecondPlayer(s);
}

}  // namespace core
