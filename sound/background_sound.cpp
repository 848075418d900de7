// The background sound of a running show and the stop of every show medium.
#include "sound/background_sound.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "core/main_window.h"
#include "core/services.h"
#include "core/sound_modes.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/effectsound.h"
#include "platform/filelookup.h"
#include "platform/program_error.h"
#include "platform/readguard.h"
#include "sound/sound_list_editor.h"

namespace sound {

using platform::TryStep;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A file of that name exists (a folder is no sound file).
bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool CurrentSlideIsMovie() {
  const short index = core::Lists().CurrentSlideIndex;
  if (index < 0 || index > core::kSlideArrayUpper) return false;
  return IsMovieSlidePath(core::Lists().SlidePaths[index]);
}

bool LinkedWavWithCd() {
  return core::Settings().SoundMode == core::ShowSound::Cd && core::Settings().CdWithLinkedWav;
}

// The next entry of the sound list: from the editor's selection once per show when
// "選択位置より実行" is ticked, else after the entry started last, wrapping on the
// editor's entry count.
QString NextSoundListEntry() {
  core::ListState& lists = core::Lists();
  SoundListEditor& editor = soundListEditor();
  if (editor.fromSelectionCheck.Value() == 1 && !lists.SoundListStartTaken) {
    lists.SoundListPosition = static_cast<short>(editor.soundList.ListIndex());
    lists.SoundListStartTaken = true;
  }
  if (lists.SoundListPosition >= editor.soundList.ListCount()) lists.SoundListPosition = 0;
  lists.SoundListPosition = static_cast<short>(lists.SoundListPosition + 1);
  return lists.SoundListEntries[lists.SoundListPosition];
}

// The next entry whose file is there: an entry whose file is gone is passed over
// without a word, at most once round the list, so a list of none but missing files
// ends on one of them and stays silent. Entry 0 (nothing selected) stays the choice.
// The pass looks its names up in `names`, so a folder of many missing entries is listed
// once, not once for each.
QString NextPresentSoundListEntry(platform::FolderNames& names) {
  QString entry = NextSoundListEntry();
  if (core::Lists().SoundListPosition == 0) return entry;
  const int entries = soundListEditor().soundList.ListCount();
  for (int tried = 1; tried < entries && !FileExists(names.FindIgnoringCase(entry)); ++tried)
    entry = NextSoundListEntry();
  return entry;
}

// A start that found no playable file. The mode's message names the file (none for an
// empty choice); in the sound list the next slide tries the next entry, until every
// entry of the list failed one after another.
void StartFailed(const QString& file, bool listChoice, bool report) {
  core::SoundState& snd = core::Sound();
  const core::ShowSound mode = core::Settings().SoundMode;
  snd.SoundStarted = false;
  const SoundErrorText text = SoundReadErrorText(mode);
  if (report && !file.isEmpty() && !text.title.isEmpty()) {
    platform::MsgBox(
        file + kCrLf + QStringLiteral("ファイルが読み込めません。") + kCrLf + text.lastLine,
        platform::kIconExclamation, text.title);
  }
  if (mode != core::ShowSound::SoundList) return;
  if (!listChoice) {
    snd.SoundListRestartPending = true;
    return;
  }
  snd.SoundListFailuresInRow = static_cast<short>(snd.SoundListFailuresInRow + 1);
  int entries = 0;
  TryStep([&entries] { entries = soundListEditor().soundList.ListCount(); });
  if (snd.SoundListFailuresInRow < entries) snd.SoundListRestartPending = true;
}

// The readability test: open for reading and close again, tried twice.
bool OpensForReading(const QString& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    QFile file(path);
    if (platform::OpenForReading(file)) return true;
  }
  return false;
}

bool PlayerFailedAtOnce(const platform::MediaPlayer& player) {
  return player.PlayState() == platform::kPlayStateStopped && !player.Error().isEmpty();
}

void Start(bool listRetry) {
  core::SoundState& snd = core::Sound();
  const core::ShowSettings& s = core::Settings();
  const core::ShowSound mode = s.SoundMode;
  const bool movie = CurrentSlideIsMovie();

  const bool modePlays =
      (mode != core::ShowSound::Cd && mode != core::ShowSound::Silent) || LinkedWavWithCd();
  if (!modePlays && !snd.ListTestPlayActive) {
    snd.SoundPaused = false;
    return;
  }
  snd.SoundListRestartPending = false;

  // The file: a later rule that applies replaces what an earlier one chose.
  QString file;
  bool listChoice = false;
  // Dropped at the end of this start: the next one sees files that came meanwhile.
  platform::FolderNames names;
  if (mode == core::ShowSound::CommonSound)
    file = core::Paths().AppFolder + QStringLiteral("tavu.wav");
  if ((mode == core::ShowSound::LinkedWav && !movie) || LinkedWavWithCd()) file = snd.SlideWavFile;
  if (mode == core::ShowSound::RepeatWav) file = s.RepeatWavFile;
  if (mode == core::ShowSound::RepeatMidi) file = s.RepeatMidiFile;
  if (mode == core::ShowSound::LinkedMidi || mode == core::ShowSound::LinkedMp3AndWav)
    file = snd.SlideMusicFile;
  if (mode == core::ShowSound::SoundList && !movie && !snd.ListTestPlayActive) {
    listChoice = true;
    if (!listRetry) snd.SoundListFailuresInRow = 0;
    if (!TryStep([&file, &names] { file = NextPresentSoundListEntry(names); })) file.clear();
  }
  if (mode == core::ShowSound::RepeatMp3) file = s.RepeatMp3File;
  if (snd.ListTestPlayActive) file = snd.ListTestPlayFile;
  if (snd.RecorderTestPlayActive) file = snd.RecorderTestPlayFile;
  if (movie && (mode == core::ShowSound::LinkedWav || mode == core::ShowSound::SoundList))
    file = snd.SlideWavFile;

  snd.SlideWavFile.clear();
  snd.SlideMusicFile.clear();
  file = names.FindIgnoringCase(file);

  if (listChoice && core::Lists().SoundListPosition != 0 && !FileExists(file)) {
    // No entry of the list is there: the show goes on in silence, and no later slide
    // tries the list again until the sound is started anew.
    snd.SoundStarted = false;
    return;
  }
  if (!FileExists(file)) {
    // An empty choice or a file that is gone: no message, the show goes on in silence.
    if (listChoice || !file.isEmpty()) StartFailed(file, listChoice, false);
    return;
  }
  if (!OpensForReading(file)) {
    StartFailed(file, listChoice, true);
    return;
  }

  // The same picture-linked file is not started twice in a row; the common sound is.
  if (core::SoundFollowsPicture(s) && mode != core::ShowSound::CommonSound) {
    if (file == snd.LastLinkedSoundFile) return;
    snd.LastLinkedSoundFile = file;
  }

  snd.SoundStarted = true;
  platform::MediaPlayer& player = core::mainWindow().backgroundPlayer;
  player.SetAutoStart(false);
  player.SetURL(file);
  player.Play();
  if (PlayerFailedAtOnce(player)) player.Play();
  if (PlayerFailedAtOnce(player)) {
    player.Close();
    StartFailed(file, listChoice, true);
    return;
  }
  snd.MediaPlaying = true;
  player.SetVolume(PlayerVolume(snd.VolumeAttenuation));
  if (listChoice) snd.SoundListFailuresInRow = 0;
}

}  // namespace

int PlayerVolume(int attenuation) {
  const int v = static_cast<int>(std::floor((1000 - attenuation) / 10.0));
  return v < 0 ? 0 : (v > 100 ? 100 : v);
}

bool IsMovieSlidePath(const QString& path) {
  const QString ext = path.right(3).toUpper();
  return ext == QLatin1String("MP4") || ext == QLatin1String("WMV") ||
         ext == QLatin1String("MOV") || ext == QLatin1String("AVI");
}

SoundErrorText SoundReadErrorText(core::ShowSound soundMode) {
  switch (soundMode) {
    case core::ShowSound::SoundList:
      return {QStringLiteral("WAV.MIDリストファイル読込エラー"),
              QStringLiteral("WAV.MIDリストを確認して下さい。")};
    case core::ShowSound::RepeatWav:
      return {QStringLiteral("WAVファイル読込エラー"), QStringLiteral("WAV再生を確認して下さい。")};
    case core::ShowSound::RepeatMidi:
      return {QStringLiteral("MIDIファイル読込エラー"),
              QStringLiteral("MIDI再生を確認して下さい。")};
    case core::ShowSound::RepeatMp3:
      return {QStringLiteral("MP3ファイル読込エラー"), QStringLiteral("MP3再生を確認して下さい。")};
    default:
      return {};
  }
}

void StartBackgroundSound() { Start(false); }

void RetrySoundList() { Start(true); }

void StopShowMedia() {
  // Without a main window there is nothing to stop; its players are not made for it.
  core::MainWindow* main = core::MainWindowIfLoaded();
  if (!core::Flags().ShowRunning && core::Lists().CurrentSlideIndex == 0) {
    TryStep([main] {
      const QString& path = core::Paths().SlideshowFilePath;
      if (main)
        main->SetCaption(path.isEmpty() ? core::ProgramTitle() : QStringLiteral("ｽﾗｲﾄﾞ - ") + path);
    });
    TryStep([] { core::Windows().ClearShowTicker(); });
    TryStep([main] {
      if (main) main->tickerLabel.SetCaption(QString());
    });
    TryStep([main] {
      if (main) main->tickerLabel.SetVisible(false);
    });
    TryStep([main] {
      if (main) main->tickerTimer.SetEnabled(false);
    });
    core::SetTickerOnceRunning(false);
  }

  TryStep([] { platform::PlayEffectSound(QString(), 0); });

  core::SoundState& snd = core::Sound();
  if (snd.MediaPlaying) {
    TryStep([main] {
      if (!main) return;
      main->backgroundPlayer.Stop();
      main->backgroundPlayer.Close();
    });
    if (!snd.KeepSecondPlayerRunning) {
      TryStep([main] {
        if (!main) return;
        main->linkedSoundPlayer.Stop();
        main->linkedSoundPlayer.Close();
      });
    }
    snd.SoundStarted = false;
    snd.SoundPaused = false;
    snd.LastLinkedSoundFile.clear();
    snd.MediaPlaying = false;
  }

  TryStep([] { core::Windows().CloseMovieWindow(); });
}

}  // namespace sound
