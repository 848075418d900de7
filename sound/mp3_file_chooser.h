#pragma once
// The MP3 file chooser of sound mode 8, with "画像連動（ＷＡＶ）あり" (Mp3WithLinkedWav).
#include "sound/one_file_chooser.h"

namespace sound {

class Mp3FileChooser : public OneFileChooser {
 public:
  Mp3FileChooser();
};

Mp3FileChooser& mp3FileChooser();
Mp3FileChooser* Mp3FileChooserIfLoaded();

}  // namespace sound
