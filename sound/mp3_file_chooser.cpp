// The MP3 file chooser of sound mode 8.
#include "sound/mp3_file_chooser.h"

namespace sound {

// The design gives the MP3 caption, prompt and "*.MP3" pattern, the check box's note, and the
// notice text and title. OK stores into RepeatMp3File and the check box into Mp3WithLinkedWav. The
// final true makes each activation refill the path box from the stored file.
Mp3FileChooser::Mp3FileChooser()
    : OneFileChooser(
          {QStringLiteral("MP3ファイル再生"), QStringLiteral("MP3ファイルを選択して下さい"),
           QStringLiteral("*.MP3"),
           QStringLiteral("MP3を再生しながら画像連動WAVを再生する場合は以下をチェックします"),
           QStringLiteral("ＭＰ３再生中に画像連動（ＷＡＶ）を再生します。\r\n"
                          "（この設定はＫＶＺファイルに保存されます。）"),
           QStringLiteral("ＭＰ３再生オプション"), &core::ShowSettings::RepeatMp3File,
           &core::ShowSettings::Mp3WithLinkedWav, true}) {}

namespace {
// mp3FileChooser and Mp3FileChooserIfLoaded both go through this one function-local slot, which is
// built on the first call, so both reach the same form.
platform::FormSlot<Mp3FileChooser>& Mp3FileChooserSlot() {
  static platform::FormSlot<Mp3FileChooser> slot;
  return slot;
}
}  // namespace

Mp3FileChooser& mp3FileChooser() { return Mp3FileChooserSlot().Get(); }
Mp3FileChooser* Mp3FileChooserIfLoaded() { return Mp3FileChooserSlot().IfLoaded(); }

}  // namespace sound
