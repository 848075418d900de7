// Sound, movie and program commands: "MOVIE", "PLAYWAV", "STOPWAV", "SOUNDEND",
// "SOUNDSET", the volume commands, "FADEOUT" and "SHELL".
#include <algorithm>
#include <cmath>

#include "core/core_values.h"
#include "core/main_window.h"
#include "core/sound_modes.h"
#include "core/state.h"
#include "engine/movie_window.h"
#include "engine/show_state.h"
#include "macro/macro_state.h"
#include "macro/show_commands.h"
#include "platform/effectsound.h"
#include "platform/events.h"
#include "platform/filelookup.h"
#include "platform/form.h"
#include "platform/mediaplayer.h"
#include "platform/program_error.h"
#include "platform/startprogram.h"
#include "sound/background_sound.h"
#include "sound/cd_audio.h"
#include "sound/sound_state.h"

namespace macro {
namespace {

constexpr int kPointerDefault = 0;

// Both copies of the line lose everything from the first "//" on (a trailing comment).
void CutTrailingComment() {
  MacroState& m = State();
  const qsizetype at = m.MacroLineUpper.indexOf(QStringLiteral("//"));
  if (at < 0) return;
  m.MacroLineUpper.truncate(at);
  m.MacroLine.truncate(at);
}

// The file and mode of the line; the name in its own case, taken from MacroLine at the
// positions found in the upper-cased line, which has the same length (file names are
// case-sensitive here).
FileModeArg FileAndModeOfLine() {
  const MacroState& m = State();
  FileModeArg arg = GetFileModeArg(m.MacroLineUpper);
  arg.file = m.MacroLine.mid(arg.at, arg.file.size());
  return arg;
}

// A relative name lies under the picture's folder, its case as the file system has it.
QString InPictureFolder(const QString& name) {
  return platform::FindInFolder(name, CurrentPictureFolder());
}

// The modes that play on the background player (the others: the CD, the common sound, none).
bool PlayerSoundMode(core::ShowSound mode) {
  switch (mode) {
    case core::ShowSound::LinkedWav:
    case core::ShowSound::RepeatWav:
    case core::ShowSound::RepeatMidi:
    case core::ShowSound::LinkedMidi:
    case core::ShowSound::SoundList:
    case core::ShowSound::RepeatMp3:
    case core::ShowSound::LinkedMp3AndWav:
      return true;
    default:
      return false;
  }
}

// The volume in effect (0..1000) where the sound mode plays: the background player, or
// the CD drive.
void ApplyVolume(double volume) {
  const core::ShowSound mode = core::Settings().SoundMode;
  if (PlayerSoundMode(mode)) {
    core::mainWindow().backgroundPlayer.SetVolume(static_cast<int>(std::floor(volume / 10)));
  } else if (mode == core::ShowSound::Cd) {
    // The blank before the number is the one a number's text form begins with.
    sound::SendCdCommand(QStringLiteral("setaudio cdaudio volume to ") +
                         QString::number(static_cast<long long>(volume)));
  }
}

}  // namespace

QString CurrentPictureFolder() {
  const core::ListState& lists = core::Lists();
  const QString path = lists.SlidePaths[lists.CurrentSlideIndex];
  return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

FileModeArg GetFileModeArg(const QString& text) {
  FileModeArg arg;
  const qsizetype q = text.indexOf(QLatin1Char('"'));
  if (q < 0) return arg;
  arg.at = q + 1;
  QString rest = text.mid(q + 1);
  const qsizetype close = rest.indexOf(QLatin1Char('"'));
  if (close >= 0) {
    arg.file = rest.left(close);
    rest = rest.mid(close + 1);
  }
  // The comma is looked for after the closing quote, so one inside the name is harmless.
  const qsizetype comma = rest.indexOf(QLatin1Char(','));
  if (comma < 0) return arg;
  rest = rest.mid(comma + 1);
  const qsizetype paren = rest.lastIndexOf(QLatin1Char(')'));
  if (paren < 0) return arg;
  bool ok = false;
  const double r = platform::RoundHalfEven(rest.left(paren).trimmed().toDouble(&ok));
  if (ok && r >= -32768 && r <= 32767) arg.mode = static_cast<short>(r);
  return arg;
}

void ExecMovieCommand() {
  CutTrailingComment();
  const FileModeArg arg = FileAndModeOfLine();
  const QString& file = arg.file;
  const short mode = arg.mode;
  if (file.isEmpty()) {
    if (engine::MovieWindow* movie = engine::MovieWindowIfLoaded()) {
      SkippableStep("MOVIE: looping off", [movie] { movie->player.SetLoop(false); });
      SkippableStep("MOVIE: closing", [movie] { movie->player.Close(); });
      SkippableStep("MOVIE: unloading", [movie] { movie->Unload(); });
    }
    platform::SetScreenMousePointer(kPointerDefault);
    ConsumeLine();
    return;
  }
  const QString path = InPictureFolder(file);
  SkippableStep("MOVIE: setting the player up", [&] {
    engine::MovieWindow& movie = engine::movieWindow();
    movie.player.SetAutoStart(false);
    movie.player.SetUiModeNone();
    movie.player.SetLoop(false);
    movie.player.SetURL(path);
  });
  engine::SetMovieLoop(false);
  platform::SetScreenMousePointer(kPointerDefault);
  switch (mode) {
    case 0:
      SkippableStep("MOVIE: showing", [] { engine::movieWindow().Show(); });
      break;
    case 1:
      SkippableStep("MOVIE: showing modally", [] { engine::movieWindow().ShowModal(); });
      break;
    case 2:
      engine::SetMovieLoop(true);
      SkippableStep("MOVIE: looping", [] {
        engine::movieWindow().player.SetLoop(true);
        engine::movieWindow().Show();
      });
      break;
    default:
      break;
  }
  platform::SetScreenMousePointer(kPointerDefault);
  ConsumeLine();
}

void ExecPlayWavCommand() {
  CutTrailingComment();
  const FileModeArg arg = FileAndModeOfLine();
  const QString& file = arg.file;
  const short mode = arg.mode;
  // An empty name names the folder, which plays nothing.
  const QString path = InPictureFolder(file);
  unsigned flags = 0;
  switch (mode) {
    case 0:
      flags = platform::kEffectReturnAtOnce | platform::kEffectNoFallback;
      break;
    case 1:
      flags = platform::kEffectNoFallback;
      break;
    case 2:
      flags = platform::kEffectReturnAtOnce | platform::kEffectNoFallback | platform::kEffectLoop;
      break;
    default:
      ConsumeLine();
      return;
  }
  SkippableStep("PLAYWAV: playing", [&] {
    if (!platform::PlayEffectSound(path, flags))
      qCInfo(lcMacro) << "PLAYWAV: nothing played of" << path;
  });
  ConsumeLine();
}

void StopWavCommand() {
  platform::PlayEffectSound(QString(), 0);
  ConsumeLine();
}

void SoundEndCommand() {
  const double v = LineValue();
  core::MainWindow& mainWin = core::mainWindow();
  if (v == 0) {
    core::SetWavSync(false);
    mainWin.wavSyncMenu[0].SetChecked(false);
    mainWin.wavSyncMenu[1].SetChecked(true);
  } else if (v == 1) {
    core::SetWavSync(true);
    mainWin.wavSyncMenu[1].SetChecked(false);
    mainWin.wavSyncMenu[0].SetChecked(true);
  }
  ConsumeLine();
}

void SoundSetCommand() {
  const short mode = platform::CheckedShort(LineValue());
  SetSoundMode(mode);
  ConsumeLine();
}

void SetSoundMode(short number) {
  core::ShowSettings& s = core::Settings();
  if (number < 0 || number > 9) return;
  const core::ShowSound m = core::SoundModeOfNumber(number);
  if (m == s.SoundMode) return;
  sound::StopCdAudio();
  sound::StopShowMedia();

  core::MainWindow& mainWin = core::mainWindow();
  const int current = core::MenuItemOf(s.SoundMode);
  if (current >= 0 && current < mainWin.soundModeMenu.Count())
    mainWin.soundModeMenu[current].SetChecked(false);
  core::SetSoundMode(m);
  mainWin.cdMenu.SetEnabled(m == core::ShowSound::Cd);
  mainWin.soundModeMenu[core::MenuItemOf(m)].SetChecked(true);

  // The linked-sound menus matter only where a picture-linked WAV plays; the sound list
  // counts here also without its linked-WAV option.
  const bool linkedWav = core::PictureSoundPlays(s) || m == core::ShowSound::SoundList;
  mainWin.wavSyncItem.SetEnabled(linkedWav);
  mainWin.linkedSoundPositionItem.SetEnabled(linkedWav);
  if (m == core::ShowSound::LinkedMidi) {
    mainWin.wavSyncItem.SetEnabled(false);
    mainWin.linkedSoundPositionItem.SetEnabled(true);
  }

  const QString reply = sound::SendCdCommand(QStringLiteral("status cdaudio mode"));
  if (m == core::ShowSound::Cd && reply.left(7) != QLatin1String("playing")) sound::PlayCdTrack();

  if (m != core::ShowSound::CommonSound) {
    core::SoundState& snd = core::Sound();
    if (snd.SoundFadedOut && m != core::ShowSound::Silent) {
      // Right after a fade the new mode stays silent until the next slide.
      snd.SoundFadedOut = false;
    } else {
      sound::StopShowMedia();
      sound::StartBackgroundSound();
    }
  }
}

void VolumeCommand() {
  const QString& upper = State().MacroLineUpper;
  const short& attenuation = core::Sound().VolumeAttenuation;
  if (upper.startsWith(QStringLiteral("MP3VOL"))) {
    const double v = std::clamp(LineValue(), 0.0, 100.0);
    sound::SetVolumeAttenuation(platform::CheckedShort(1000 - 10 * v));
  }
  if (upper.startsWith(QStringLiteral("MP3DOWN")))
    sound::SetVolumeAttenuation(static_cast<short>(std::min(attenuation + 100, 1000)));
  if (upper.startsWith(QStringLiteral("MP3UP")))
    sound::SetVolumeAttenuation(static_cast<short>(std::max(attenuation - 100, 0)));
  ApplyVolume(1000 - attenuation);
  ConsumeLine();
}

void FadeOutCommand() {
  double s = LineValue();
  int step = 1000;
  if (s > 0) {
    s = std::min(s, 50.0);
    step = static_cast<int>(std::floor(100 / s + 0.5));
  }
  double v = 1000 - core::Sound().VolumeAttenuation;
  const core::RunFlags& f = core::Flags();
  const bool stopped =
      core::mainWindow().backgroundPlayer.PlayState() != platform::kPlayStatePlaying;
  while (core::Sound().MediaPlaying && !stopped && v >= 0) {
    v -= step;
    ApplyVolume(std::max(v, 0.0));
    platform::Sleep(100);
    platform::ProcessPendingEvents();
    if (f.ShowStopped || f.ShowScreenClosed) LeaveRunNow();
  }
  sound::StopShowMedia();
  core::Sound().SoundFadedOut = true;
  engine::RequestFadeOutRestart();
  ConsumeLine();
}

void ShellCommand() {
  MacroState& m = State();
  const qsizetype a = m.MacroLineUpper.indexOf(QLatin1Char('"'));
  const qsizetype b = a < 0 ? -1 : m.MacroLineUpper.indexOf(QLatin1Char('"'), a + 1);
  if (a >= 0 && b > a + 1) {
    // In its own case: program names and arguments are case-sensitive here.
    const QString command = m.MacroLine.mid(a + 1, b - a - 1);
    m.ErrorsIgnored = true;
    SkippableStep("SHELL", [&] {
      if (!platform::StartProgram(command, CurrentPictureFolder()))
        qCWarning(lcMacro) << "SHELL: could not start" << command;
    });
    m.ErrorsIgnored = false;
  }
  ConsumeLine();
}

}  // namespace macro
