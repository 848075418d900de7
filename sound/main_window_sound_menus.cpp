// The sound mode, WAV synchronisation, linked sound order, text macro and CD menus.
#include "sound/main_window_sound_menus.h"

#include <cmath>

#include "core/common.h"
#include "core/list_names.h"
#include "core/main_window.h"
#include "core/sound_modes.h"
#include "core/state.h"
#include "platform/cdaudio.h"
#include "platform/dialogs.h"
#include "platform/menu.h"
#include "platform/program_error.h"
#include "platform/readguard.h"
#include "sound/cd_audio.h"
#include "sound/cd_program_window.h"
#include "sound/linked_sound_window.h"
#include "sound/midi_file_chooser.h"
#include "sound/mp3_file_chooser.h"
#include "sound/wav_file_chooser.h"

namespace sound {

using namespace core;
using platform::TryStep;

namespace {

// Stored as the default sound whenever a given name is refused; AskDefaultSoundFile's own test
// treats "*.WAV" as no default.
const QString kNoDefaultSound = QStringLiteral("*.wav");
const QString kCdTitle = QStringLiteral("ＣＤ再生");

bool AskYesNo(const QString& text, const QString& title) {
  return platform::MsgBox(text, platform::kButtonsYesNo | platform::kIconQuestion, title) ==
         platform::kAnswerYes;
}

void Explain(const QString& text, const QString& title) {
  platform::MsgBox(text, platform::kButtonsOkOnly, title);
}

// What a mode asks or shows before it is set; false when the user declined it.
bool StepsBeforeSoundMode(ShowSound mode) {
  // go starts true, so modes that only explain or show a chooser always proceed. Only the answers
  // for LinkedWav, LinkedMidi and LinkedMp3AndWav can turn it false.
  bool go = true;
  switch (mode) {
    case ShowSound::CommonSound:
      TryStep([] {
        Explain(
            QStringLiteral("画面切換後に、共通ＷＡＶファイル（TAVU.WAV）の効果音をならします。"),
            QStringLiteral("効果音設定"));
      });
      break;
    case ShowSound::LinkedWav:
      TryStep([&go] {
        go = AskYesNo(
            QStringLiteral(
                "画面切換後に、画像ファイルと同一名称で拡張子がWAVのファイルの効果音をならします。"
                "\r\n例)　test.jpg → test.wav を再生"),
            QStringLiteral("画像連動(WAV)"));
      });
      // The default sound is asked for only after a Yes to the linked WAV mode.
      if (go) TryStep([] { AskDefaultSoundFile(); });
      break;
    case ShowSound::RepeatWav:
      // The repeat modes and the sound list clear SoundPaused before their chooser, if any, is
      // shown.
      Sound().SoundPaused = false;
      TryStep([] { wavFileChooser().ShowModal(); });
      break;
    case ShowSound::RepeatMidi:
      Sound().SoundPaused = false;
      TryStep([] { midiFileChooser().ShowModal(); });
      break;
    case ShowSound::LinkedMidi:
      TryStep([&go] {
        go = AskYesNo(
            QStringLiteral(
                "画面切換後に、画像ファイルと同一名称で拡張子がMIDのファイルがあれば再生します。"
                "　例)　test.jpg → test.mid を再生"),
            QStringLiteral("画像連動(MIDI)"));
      });
      break;
    case ShowSound::SoundList:
      Sound().SoundPaused = false;
      break;
    case ShowSound::RepeatMp3:
      Sound().SoundPaused = false;
      TryStep([] { mp3FileChooser().ShowModal(); });
      break;
    case ShowSound::LinkedMp3AndWav:
      TryStep([&go] {
        go = AskYesNo(QStringLiteral("画面切換後に、画像ファイルと同一名称で拡張子が.mp3または."
                                     "wavのファイルがあれば再生します。"
                                     "  例)　test.jpg → test.mp3 を再生\r\n"
                                     "(※MP3の切替時に前MP3音声はフェードアウトします｡)"),
                      QStringLiteral("画像連動(MP3+WAV)"));
      });
      break;
    default:
      break;
  }
  return go;
}

// The linked-sound window's options follow the mode. An option is cleared before it is
// set, so that its reaction (the question of the list with linked WAV) runs every time.
void MirrorSoundModeInLinkedSoundWindow(ShowSound mode) {
  LinkedSoundWindow& w = linkedSoundWindow();
  w.linkedMp3WithWavOption.SetValue(false);
  w.soundListWithWavOption.SetValue(false);
  // At most one option ends up set; every other mode leaves both cleared.
  if (mode == ShowSound::LinkedMp3AndWav) w.linkedMp3WithWavOption.SetValue(true);
  if (mode == ShowSound::SoundList) w.soundListWithWavOption.SetValue(true);
}

// The number the reply of a status command begins with; 0 when there is none.
int LeadingNumber(const QString& reply) {
  double n = 0;
  TryStep([&] { n = StandardVal(reply); });
  // The negated test also catches NaN. Example: n = -1 or n = 2e6 gives 0, and n = 12.0 gives 12.
  if (!(n >= 0 && n < 1e6)) return 0;
  return static_cast<int>(n);
}

}  // namespace

void onSoundModeMenuClicked(MainWindow& f, int index) {
  // If the steps before the mode are declined, nothing changes. Otherwise each later step runs in
  // its own TryStep: menu check, CD menu enabled only for Cd, the linked-sound window's options,
  // then the linked WAV menu rule.
  const ShowSound mode = SoundModeOfNumber(index);
  if (!StepsBeforeSoundMode(mode)) return;
  TryStep([&f, index, mode] {
    ChooseSetting(f, f.soundModeMenu, index);
    f.cdMenu.SetEnabled(mode == ShowSound::Cd);
  });
  TryStep([mode] { MirrorSoundModeInLinkedSoundWindow(mode); });
  TryStep([&f] { f.ApplyLinkedWavMenuRule(); });
}

void AskDefaultSoundFile() {
  ShowSettings& s = Settings();
  const QString given = platform::InputBox(
      QStringLiteral("デフォルトWAVファイルを再生する場合は設定してください。\r\n"
                     "（画像連動WAVファイルが見つからない場合の効果音設定）"),
      QStringLiteral("ﾃﾞﾌｫﾙﾄ効果音"), s.DefaultSoundFile);
  // A name no list file can hold is named and refused; the setting stays as it was.
  if (!SetSavedPath(s.DefaultSoundFile, given)) return;
  // No dot in the last four characters adds ".wav". Example: "bell" becomes "bell.wav", while
  // "ding.mp3" is kept as typed and then refused by the ".WAV" test below.
  if (!s.DefaultSoundFile.right(4).contains(u'.')) s.DefaultSoundFile += QStringLiteral(".wav");
  const QString& name = s.DefaultSoundFile;
  // A FIFO or a device is no sound file: the show would wait on it.
  const bool accepted = name.toUpper() != QStringLiteral("*.WAV") && name.size() > 4 &&
                        name.right(4).toUpper() == QStringLiteral(".WAV") &&
                        platform::IsRegularFile(name);
  if (!accepted) {
    Explain(QStringLiteral("ﾃﾞﾌｫﾙﾄ効果音は設定されません。"), QStringLiteral("ﾃﾞﾌｫﾙﾄ効果音"));
    s.DefaultSoundFile = kNoDefaultSound;
  }
}

void onWavSyncMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.wavSyncMenu, index);
  if (index == 0) {
    Explain(QStringLiteral(
                "画像連動効果音(WAV)再生において\r\n"
                "再生時間がスライド間隔以上の場合、再生が終了するまで次画面に移行しません。"),
            QStringLiteral("画像連動効果音同期設定"));
  }
}

void onLinkedSoundPositionMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.linkedSoundPositionMenu, index);
}

void onTextMacroMenuClicked(MainWindow& f, int index) { ChooseSetting(f, f.textMacroMenu, index); }

void onCdTrackOrderMenuClicked(MainWindow& f, int index) {
  ShowSettings& s = Settings();
  ChooseSetting(f, f.cdTrackOrderMenu, index);
  // Only the first order (index 0) uses a start track, so it restarts at "1" and enables the
  // start-track and repeat items.
  if (index == 0) s.CdStartTrack = QStringLiteral("1");
  f.cdTrackAction.SetEnabled(index == 0);
  f.cdRepeatItem.SetEnabled(index == 0);
  ListState& lists = Lists();
  // Index 2 opens the program window. Any other order erases an existing program and resets its
  // count and position.
  if (index == 2) {
    cdProgramWindow().ShowModal();
  } else if (lists.CdProgramCount > 0) {
    Explain(QStringLiteral("ＣＤプログラム選択の曲順リストは消去されます。"),
            QStringLiteral("曲順リスト消去"));
    lists.CdProgram.Erase();
    lists.CdProgramCount = 0;
    lists.CdProgramPosition = 0;
  }
}

void onCdTrackClicked(MainWindow&) {
  int tracks = 0;
  TryStep([&tracks] {
    QString reply;
    platform::SendCdAudioCommand(QStringLiteral("status cdaudio number of tracks"), &reply);
    tracks = LeadingNumber(reply);
  });
  // A reply below 2 tracks, including a failed command read as 0, is reported as a CD not ready.
  if (tracks < 2) {
    TryStep([] {
      platform::MsgBox(QStringLiteral("ＣＤが準備できていません。"), platform::kIconExclamation,
                       kCdTitle);
    });
    return;
  }
  ShowSettings& s = Settings();
  // Asks until a value within 1..tracks is given. An empty answer returns with the setting
  // unchanged. Example: with 12 tracks, 3.7 is stored as "3" and 13 brings the error, then the
  // question again.
  for (;;) {
    QString answer;
    TryStep([&] {
      answer = platform::InputBox(
          QStringLiteral("ＣＤ再生開始トラックを設定してください。\r\n( 1～") +
              QString::number(tracks) +
              QStringLiteral(" )\r\n（曲順設定がランダムまたはプログラムの場合は無効です。）"),
          QStringLiteral("ＣＤ再生トラック"), s.CdStartTrack);
    });
    if (answer.isEmpty()) return;
    double v = 0;
    const bool read = TryStep([&] { v = SafeVal(answer); });
    if (read && v >= 1 && v <= tracks) {
      s.CdStartTrack = QString::number(static_cast<long long>(std::floor(v)));
      break;
    }
    TryStep([] {
      platform::MsgBox(QStringLiteral("設定が不適切です。"), platform::kIconExclamation, kCdTitle);
    });
  }
  // A chosen track clears the pause, and when a show is running it starts playing at once.
  Sound().CdPaused = false;
  if (Flags().ShowRunning) TryStep([] { PlayCdTrack(); });
}

void onCdRepeatMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.cdRepeatMenu, index);
  if (index == 0) {
    Explain(QStringLiteral("設定されたトラック（１曲）を繰り返します。\r\n"
                           "（曲順設定がランダムまたはプログラムの場合は無効です。）"),
            QStringLiteral("繰り返し"));
  }
}

void onCdWithLinkedWavMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.cdWithLinkedWavMenu, index);
  // The WAV sync and linked sound position items are enabled only for the first choice (index 0).
  f.wavSyncItem.SetEnabled(index == 0);
  f.linkedSoundPositionItem.SetEnabled(index == 0);
}

void ConnectSoundMenus(MainWindow& f) {
  // Each main-window menu is connected to the handler above that sets it.
  ConnectMenu(f, f.soundModeMenu, onSoundModeMenuClicked);
  ConnectMenu(f, f.wavSyncMenu, onWavSyncMenuClicked);
  ConnectMenu(f, f.linkedSoundPositionMenu, onLinkedSoundPositionMenuClicked);
  ConnectMenu(f, f.textMacroMenu, onTextMacroMenuClicked);
  ConnectMenu(f, f.cdTrackOrderMenu, onCdTrackOrderMenuClicked);
  ConnectMenu(f, f.cdTrackAction, onCdTrackClicked);
  ConnectMenu(f, f.cdRepeatMenu, onCdRepeatMenuClicked);
  ConnectMenu(f, f.cdWithLinkedWavMenu, onCdWithLinkedWavMenuClicked);
}

}  // namespace sound
