#pragma once
// The WAV file chooser of sound mode 3 ("WAVファイル再生").
#include "sound/one_file_chooser.h"

namespace sound {

class WavFileChooser : public OneFileChooser {
 public:
  WavFileChooser();
};

WavFileChooser& wavFileChooser();
WavFileChooser* WavFileChooserIfLoaded();

}  // namespace sound
