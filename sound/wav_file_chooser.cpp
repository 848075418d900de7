// The WAV file chooser of sound mode 3.
#include "sound/wav_file_chooser.h"

namespace sound {

WavFileChooser::WavFileChooser()
    : OneFileChooser({QStringLiteral("WAVファイル再生"),
                      QStringLiteral("WAVファイルを選択して下さい"),
                      QStringLiteral("*.wav"),
                      {},
                      {},
                      {},
                      &core::ShowSettings::RepeatWavFile,
                      nullptr,
                      false}) {}

namespace {
platform::FormSlot<WavFileChooser>& WavFileChooserSlot() {
  // A single chooser slot for the whole program, built on first use; both accessors below share
  // it.
  static platform::FormSlot<WavFileChooser> slot;
  return slot;
}
}  // namespace

WavFileChooser& wavFileChooser() { return WavFileChooserSlot().Get(); }
WavFileChooser* WavFileChooserIfLoaded() { return WavFileChooserSlot().IfLoaded(); }

}  // namespace sound
