#pragma once
// The show's background sound: the file the sound mode asks for, started on the main
// window's first player, and the stop that silences everything a show may sound.
//
// The sound modes are core::ShowSound (core/state.h).
#include <QString>

#include "core/state.h"

namespace sound {

// Starts at most one file on MainWindow.backgroundPlayer at the volume that
// VolumeAttenuation leaves, and sets SoundStarted and MediaPlaying. A file that cannot
// be read gives the mode's message in modes 3, 4, 6 and 8 and plays nothing; in mode 6
// the next slide then tries the next entry, until one pass over the list found nothing
// playable. Empties SlideWavFile and SlideMusicFile.
void StartBackgroundSound();

// The sound list's start after an entry that could not be played (SoundListRestartPending):
// the next entry, counted towards the pass over the list that ends the retries.
void RetrySoundList();

// Stops the effect sound, both players (the second one stays while KeepSecondPlayerRunning
// is 1; only when MediaPlaying is 1) and closes the movie window. When no show runs
// (ShowRunning and CurrentSlideIndex both 0) it also puts the main window's caption back
// and empties and stops the tickers. Failures are passed over.
void StopShowMedia();

// The player volume an attenuation leaves: Int((1000 - attenuation) / 10), within 0..100.
int PlayerVolume(int attenuation);

// A slide path names a movie: its last three characters, upper-cased, are MP4, WMV,
// MOV or AVI.
bool IsMovieSlidePath(const QString& path);

// The message of a sound file that cannot be read, by mode: title and last line; empty
// title for the modes that stay silent (the common, picture-linked, CD and silent modes).
struct SoundErrorText {
  QString title;
  QString lastLine;
};
SoundErrorText SoundReadErrorText(core::ShowSound soundMode);

}  // namespace sound
