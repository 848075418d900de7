#pragma once
// Effect sounds: one short WAV at a time beside the media players, started and
// stopped by a single call whose flags say whether it waits, loops or yields.
#include <QString>

namespace platform {

// Flags of PlayEffectSound, with the values the program passes.
constexpr unsigned kEffectWaitForEnd = 0x0000;    // return when the sound has ended
constexpr unsigned kEffectReturnAtOnce = 0x0001;  // return at once
constexpr unsigned kEffectNoFallback = 0x0002;    // no fallback sound for a missing file
constexpr unsigned kEffectLoop = 0x0008;          // repeat until stopped (always asynchronous)
constexpr unsigned kEffectKeepPlaying = 0x0010;   // do not interrupt a sound already playing

// Plays `path` as the effect sound, ending the one that plays; an empty path ends
// the effect sound and plays nothing. A synchronous call waits with the pending
// events processed, user input excepted. Returns false when the file is missing
// or cannot be played, or when kEffectKeepPlaying finds a sound playing. There is no
// system fallback sound, so a missing file is silent with or without kEffectNoFallback.
bool PlayEffectSound(const QString& path, unsigned flags);

// Whether an effect sound is playing now.
bool EffectSoundPlaying();

// Where the effect sound is, in milliseconds (MediaPlayer::PositionMs): a looping sound's
// goes back as it starts over.
qint64 EffectSoundPositionMs();

}  // namespace platform
