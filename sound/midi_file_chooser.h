#pragma once
// The MIDI file chooser of sound mode 4, with "画像連動（ＷＡＶ）あり" (MidiWithLinkedWav).
#include "sound/one_file_chooser.h"

namespace sound {

class MidiFileChooser : public OneFileChooser {
 public:
  MidiFileChooser();
};

MidiFileChooser& midiFileChooser();
MidiFileChooser* MidiFileChooserIfLoaded();

}  // namespace sound
