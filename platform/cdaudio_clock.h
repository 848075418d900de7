#pragma once
// The pace of the CD's sound where nothing plays it: the bytes count as heard at the
// speed of the music.
#include <QElapsedTimer>
#include <algorithm>

#include "platform/cdaudio_digital.h"

namespace platform {

constexpr qint64 kBytesPerSecond = qint64(kCdSectorBytes) * kCdSectorsPerSecond;  // 176400
// Two seconds queued: the sound goes on through a busy moment of the program (a large
// picture decoding) before the next feed; a stop drops the queue, so it is still prompt.
constexpr qint64 kBufferBytes = 2 * kBytesPerSecond;

// Plays nothing, at the pace of the music.
class ClockOutput {
 public:
  void Start() {
    written_ = 0;
    played_before_ = 0;
    suspended_ = false;
    clock_.start();
  }
  qint64 Played() const {
    qint64 played = played_before_;
    if (!suspended_ && clock_.isValid())
      played += clock_.nsecsElapsed() * kBytesPerSecond / 1000000000;
    return std::min(played, written_);
  }
  qint64 Free() const { return std::max<qint64>(0, kBufferBytes - (written_ - Played())); }
  void Write(qint64 size) {
    // Time spent with nothing queued is not music heard: count on from now.
    if (!suspended_) {
      played_before_ = Played();
      clock_.start();
    }
    written_ += size;
  }
  void Suspend() {
    if (suspended_) return;
    played_before_ = Played();
    suspended_ = true;
  }
  void Resume() {
    if (!suspended_) return;
    suspended_ = false;
    clock_.start();
  }
  void Stop() { clock_.invalidate(); }

 private:
  QElapsedTimer clock_;
  qint64 written_ = 0;
  qint64 played_before_ = 0;
  bool suspended_ = false;
};

}  // namespace platform
