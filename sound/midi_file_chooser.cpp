// The MIDI file chooser of sound mode 4.
#include "sound/midi_file_chooser.h"

namespace sound {

// The design gives the MIDI caption, prompt and "*.MID" pattern, the check box's note, and the
// notice text and title. OK stores into RepeatMidiFile and the check box into MidiWithLinkedWav.
// The final true makes each activation refill the path box from the stored file.
MidiFileChooser::MidiFileChooser()
    : OneFileChooser(
          {QStringLiteral("MIDIファイル再生"),
           QStringLiteral("MIDIファイル(*.mid)を選択して下さい"), QStringLiteral("*.MID"),
           QStringLiteral("MIDIを再生しながら画像連動WAVを再生する場合は以下をチェックします"),
           QStringLiteral("ＭＩＤＩ再生中に画像連動（ＷＡＶ）を再生します。\r\n"
                          "（この設定はＫＶＺファイルに保存されます。）"),
           QStringLiteral("ＭＩＤＩ再生オプション"), &core::ShowSettings::RepeatMidiFile,
           &core::ShowSettings::MidiWithLinkedWav, true}) {}

namespace {
// midiFileChooser and MidiFileChooserIfLoaded both go through this one function-local slot, which
// is built on the first call, so both reach the same form.
platform::FormSlot<MidiFileChooser>& MidiFileChooserSlot() {
  static platform::FormSlot<MidiFileChooser> slot;
  return slot;
}
}  // namespace

MidiFileChooser& midiFileChooser() { return MidiFileChooserSlot().Get(); }
MidiFileChooser* MidiFileChooserIfLoaded() { return MidiFileChooserSlot().IfLoaded(); }

}  // namespace sound
