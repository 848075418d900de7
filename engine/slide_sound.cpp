// The slide player's sound routines.
#include "engine/slide_sound.h"

#include <QFileInfo>
#include <cmath>

#include "core/common.h"
#include "core/main_window.h"
#include "core/sound_modes.h"
#include "core/state.h"
#include "platform/events.h"
#include "platform/filelookup.h"
#include "platform/mediaplayer.h"
#include "sound/background_sound.h"
#include "sound/cd_audio.h"
#include "sound/sound_state.h"

namespace engine {

namespace {

// An empty path is never a file; any other path is first matched case-insensitively, then only a
// regular file counts.
bool FileExists(const QString& path) {
  return !path.isEmpty() && QFileInfo(platform::FindIgnoringCase(path)).isFile();
}

// The slide's linked sound of that extension, in the case its file has.
QString LinkedFile(const QString& stem, const char* extension) {
  // Stem "C:/show/beach." with "wav" looks for "C:/show/beach.wav", returning the name in
  // whichever letter case exists on disk.
  return platform::FindIgnoringCase(stem + QLatin1String(extension));
}

// START enabled means no show runs: PAUSE, STOP or the end of the show enabled it.
bool StartButtonEnabled() { return core::mainWindow().startButton.Enabled(); }

core::ShowSound Mode() { return core::Settings().SoundMode; }

// These four modes keep one sound running across pictures, so RestartLoopingSound is the only
// routine that acts on them.
bool IsLoopingMode() {
  const core::ShowSound mode = Mode();
  return mode == core::ShowSound::RepeatWav || mode == core::ShowSound::RepeatMidi ||
         mode == core::ShowSound::SoundList || mode == core::ShowSound::RepeatMp3;
}

}  // namespace

QString LinkedFileStem(const QString& slidePath) {
  const core::PathState& paths = core::Paths();
  QString base = slidePath;
  // Only the slide's file name is kept here, so slides of the same name in different folders share
  // one set of linked files.
  if (paths.LinkedFilesInFolder)
    base = paths.LinkedFilesFolder + QLatin1Char('/') + core::GetFileNameOfPath(slidePath);
  // "beach.jpg" becomes "beach.", to which the caller adds "wav", "mid" or "mp3"; a path shorter
  // than three characters yields an empty stem instead of a negative length.
  return base.left(std::max<qsizetype>(0, base.size() - 3));
}

QString CurrentSlideStem() {
  return LinkedFileStem(core::Lists().SlidePaths[core::Lists().CurrentSlideIndex]);
}

bool LinkedSoundMode() { return core::PictureSoundPlays(core::Settings()); }

bool LinkedWavOnSecondPlayerMode() { return core::LinkedWavOnSecondPlayer(core::Settings()); }

bool DefaultSoundMayReplace() {
  const QString& file = core::Settings().DefaultSoundFile;
  // The upper-case comparison rejects "*.wav" in any letter case; "a.wav" (5 characters) may
  // replace, ".wav" (4) may not.
  return file.toUpper() != QLatin1String("*.WAV") && file.size() > 4;
}

QString DefaultSoundPath() {
  const QString& file = core::Settings().DefaultSoundFile;
  // No separator is inserted, so a bare name is appended to AppFolder exactly as that string
  // stands.
  return file.contains(QLatin1Char('/')) ? file : core::Paths().AppFolder + file;
}

bool WaitForLinkedSound() {
  const core::SoundState& snd = core::Sound();
  // No wait when nothing was started, the mode has no linked sound, WAV sync is off, the sound
  // began with the show itself, or the user is already stepping by hand.
  if (!snd.SoundStarted || !LinkedSoundMode() || !core::Settings().WavSync ||
      snd.SoundStartedAtShowStart || StartButtonEnabled()) {
    return false;
  }
  for (;;) {
    core::MainWindow& main = core::mainWindow();
    // The player is chosen again on each round, following the mode at that moment.
    platform::MediaPlayer& watched =
        LinkedWavOnSecondPlayerMode() ? main.linkedSoundPlayer : main.backgroundPlayer;
    // The state is read before events run, so one more round of events and sleep follows after the
    // sound has ended; START is checked first, so a PAUSE in that round still gives true.
    const bool last = watched.PlayState() != platform::kPlayStatePlaying;
    platform::ProcessPendingEvents();
    platform::Sleep(10);
    if (StartButtonEnabled()) return true;
    if (last) return false;
  }
}

bool FadeOutBeforeSlide(bool isMovie) {
  core::SoundState& snd = core::Sound();
  const core::ShowSound mode = Mode();
  if (!((isMovie && mode == core::ShowSound::SoundList) ||
        mode == core::ShowSound::LinkedMp3AndWav))
    return false;
  const bool playing = snd.MediaPlaying && snd.SoundStarted;
  const bool fades =
      (isMovie && playing && mode == core::ShowSound::SoundList) ||
      (playing && FileExists(snd.SlideMusicFile) && mode == core::ShowSound::LinkedMp3AndWav);
  if (!fades) return false;

  platform::MediaPlayer& player = core::mainWindow().backgroundPlayer;
  // With VolumeAttenuation 200, v starts at 800 and sets 78, 76, … 0 in 41 steps of 100 ms, about
  // four seconds; the loop ends once v drops below zero.
  int v = 1000 - snd.VolumeAttenuation;
  if (player.PlayState() == platform::kPlayStatePlaying) {
    while (v >= 0 && snd.MediaPlaying) {
      v -= 20;
      // The last step would go below the player's range.
      player.SetVolume(std::max(0, static_cast<int>(std::floor(v / 10.0))));
      platform::Sleep(100);
      platform::ProcessPendingEvents();
      const core::RunFlags& flags = core::Flags();
      // Returns before the stop below, so an interrupted fade stops nothing here.
      if (flags.ShowStopped || flags.ShowScreenClosed) return true;
    }
  }
  // Reached also when the player was not playing, so the background sound is always stopped before
  // the slide.
  sound::StopShowMedia();
  // RestartLoopingSound sees this flag and restarts the sound list after the movie.
  if (mode == core::ShowSound::SoundList) sound::SetSoundListRestartPending(true);
  return false;
}

void StartMovieSounds() {
  core::SoundState& snd = core::Sound();
  const core::ShowSettings& s = core::Settings();
  const QString stem = CurrentSlideStem();
  if (s.SoundMode == core::ShowSound::LinkedWav) {
    sound::SetSlideWavFile(LinkedFile(stem, "wav"));
    if (FileExists(snd.SlideWavFile)) {
      sound::StopShowMedia();
      sound::StartBackgroundSound();
    }
  }
  if (LinkedWavOnSecondPlayerMode() || (s.SoundMode == core::ShowSound::Cd && s.CdWithLinkedWav)) {
    PlayLinkedWavOnSecondPlayer();
    if (s.SoundMode == core::ShowSound::LinkedMp3AndWav) {
      sound::SetSlideMusicFile(LinkedFile(stem, "mp3"));
      // The flag stays set only across the stop and start below; it is cleared again for every
      // path just after.
      snd.KeepSecondPlayerRunning = true;
      if (FileExists(snd.SlideMusicFile)) {
        sound::StopShowMedia();
        sound::StartBackgroundSound();
      }
    }
  }
  snd.KeepSecondPlayerRunning = false;
  // A sound list without linked WAV is restarted by RestartLoopingSound on the next picture.
  if (s.SoundMode == core::ShowSound::SoundList && !s.SoundListWithLinkedWav)
    snd.MovieSoundRestartPending = true;
  // A repeating MP3 still playing is left alone, so it runs on through the movie.
  if (s.SoundMode == core::ShowSound::RepeatMp3 && !s.Mp3WithLinkedWav &&
      core::mainWindow().backgroundPlayer.PlayState() != platform::kPlayStatePlaying) {
    sound::StopShowMedia();
    sound::StartBackgroundSound();
  }
}

void SuperviseCd() {
  if (Mode() != core::ShowSound::Cd) return;
  core::SoundState& snd = core::Sound();
  if (!snd.CdPaused && !StartButtonEnabled()) {
    const QString position =
        sound::SendCdCommand(QStringLiteral("status cdaudio position")).left(8);
    // A position unchanged since the previous call means the disc is stuck; stopping it lets the
    // mode check below start the track again in the same call.
    if (position == snd.LastCdPosition) sound::SendCdCommand(QStringLiteral("stop cdaudio"));
    sound::SetLastCdPosition(position);
    if (sound::SendCdCommand(QStringLiteral("status cdaudio mode"))
            .startsWith(QLatin1String("stopped"))) {
      sound::PlayCdTrack();
      snd.MovieSoundRestartPending = false;
    }
  }
  if (core::Lists().CurrentSlideIndex == 1 && snd.MovieSoundRestartPending && !snd.CdPaused) {
    snd.MovieSoundRestartPending = false;
  }
}

void RestartLoopingSound() {
  if (!IsLoopingMode()) return;
  core::SoundState& snd = core::Sound();
  if ((snd.SoundStarted || snd.MovieSoundRestartPending || snd.FadeOutRestartPending) &&
      !snd.SoundPaused) {
    // Saved because the flag is cleared before the decision and must be put back when no restart
    // happens.
    const bool listPending = snd.SoundListRestartPending;
    sound::SetSoundListRestartPending(false);
    const int state = core::mainWindow().backgroundPlayer.PlayState();
    // Any of these three states means the file has finished or was never running, so it starts
    // again.
    const bool ended = state == platform::kPlayStateReady ||
                       state == platform::kPlayStateMediaEnded ||
                       state == platform::kPlayStateStopped;
    if (!StartButtonEnabled() &&
        (ended || snd.MovieSoundRestartPending || snd.FadeOutRestartPending)) {
      sound::StopShowMedia();
      sound::StartBackgroundSound();
      snd.MovieSoundRestartPending = false;
      snd.FadeOutRestartPending = false;
    } else {
      // A list faded out (or an entry failed) while a picture's WAV plays on the second
      // player: the closed first player reads neither stopped nor ended, so the list's
      // own restart below must still come.
      sound::SetSoundListRestartPending(core::OnOff::When(listPending));
    }
  }
  // Runs after the block above, so a restored pending flag leads straight to the list's retry.
  if (Mode() == core::ShowSound::SoundList && snd.SoundListRestartPending) {
    sound::SetSoundListRestartPending(false);
    sound::StopShowMedia();
    sound::RetrySoundList();
  }
}

void StartPictureSounds() {
  if (LinkedWavOnSecondPlayerMode()) PlayLinkedWavOnSecondPlayer();
  StartLinkedOrCommonSound();
  core::Sound().KeepSecondPlayerRunning = false;
}

void PlayLinkedWavOnSecondPlayer() {
  const core::SoundState& snd = core::Sound();
  sound::SetSlideWavFile(LinkedFile(CurrentSlideStem(), "wav"));
  // Only a result of 1 counts as readable; the default sound is tried once, and without it nothing
  // plays.
  bool readable = core::TestFileReadable(snd.SlideWavFile) == 1;
  if (!readable && DefaultSoundMayReplace()) {
    sound::SetSlideWavFile(DefaultSoundPath());
    readable = core::TestFileReadable(snd.SlideWavFile) == 1;
  }
  if (!readable) return;
  platform::MediaPlayer& player = core::mainWindow().linkedSoundPlayer;
  // Autostart is off so the URL only loads; Play then starts it, and the volume is set to full
  // afterwards.
  player.SetAutoStart(false);
  player.SetURL(snd.SlideWavFile);
  player.Play();
  player.SetVolume(100);
  sound::NoteSoundStarted();
}

void StartLinkedOrCommonSound() {
  core::SoundState& snd = core::Sound();
  const core::ShowSettings& s = core::Settings();
  const core::ShowSound mode = s.SoundMode;
  // Modes whose sound does not follow the picture start nothing here.
  if (!core::SoundFollowsPicture(s)) return;
  const bool wavWithCd = mode == core::ShowSound::Cd && s.CdWithLinkedWav;

  const QString stem = CurrentSlideStem();
  QString candidate;
  if (mode == core::ShowSound::LinkedWav || wavWithCd) {
    sound::SetSlideWavFile(LinkedFile(stem, "wav"));
    candidate = snd.SlideWavFile;
  } else if (mode == core::ShowSound::LinkedMidi) {
    sound::SetSlideMusicFile(LinkedFile(stem, "mid"));
    candidate = snd.SlideMusicFile;
  } else if (mode == core::ShowSound::LinkedMp3AndWav) {
    sound::SetSlideMusicFile(LinkedFile(stem, "mp3"));
    // StartPictureSounds clears this flag again once this routine returns.
    snd.KeepSecondPlayerRunning = true;
    candidate = snd.SlideMusicFile;
  } else {
    // Any other mode that follows the picture plays the common sound file from AppFolder.
    candidate = core::Paths().AppFolder + QStringLiteral("tavu.wav");
  }

  if (!FileExists(candidate)) {
    // Only the WAV modes fall back to DefaultSoundFile; a missing MIDI, MP3 or common sound stops
    // nothing and starts nothing.
    if (!((mode == core::ShowSound::LinkedWav || wavWithCd) && DefaultSoundMayReplace())) return;
    sound::SetSlideWavFile(DefaultSoundPath());
  }
  sound::StopShowMedia();
  sound::StartBackgroundSound();
}

}  // namespace engine
