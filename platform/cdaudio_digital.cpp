/*
 * Plays an audio CD by reading its sectors and feeding them to a PCM output. DigitalCdAudio is
 * stopped, playing or paused. StartPlay checks the track range against the table of contents, then
 * starts the source and the output. Pump runs from a 20 ms timer and from every status question:
 * it moves sectors from the source into pending_ and from pending_ into the output, and ends the
 * play once every written byte has been heard. Positions come from the bytes heard, not the bytes
 * read. ReadAheadSource puts a reader thread in front of a slow source, filling a buffer bounded
 * by ahead_ sectors.
 */
#include "platform/cdaudio_digital.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// Sectors moved at a time: a fifth of a second.
constexpr int kChunkSectors = 15;
// How often the output is fed while the disc plays; its buffer holds about a second.
constexpr int kPumpIntervalMs = 20;

}  // namespace

// ---- DigitalCdAudio

DigitalCdAudio::DigitalCdAudio(std::unique_ptr<CdSectorSource> source,
                               std::unique_ptr<PcmOutput> output)
    : source_(std::move(source)), output_(std::move(output)) {
  pump_timer_.setInterval(kPumpIntervalMs);
  // The timer runs only between StartPlay and EndPlay.
  QObject::connect(&pump_timer_, &QTimer::timeout, [this] { Pump(); });
  // The sound output must not outlive the application object.
  if (QCoreApplication* app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, &pump_timer_, [this] { EndPlay(); });
}

DigitalCdAudio::~DigitalCdAudio() { EndPlay(); }

bool DigitalCdAudio::Open() {
  // Only records whether a drive is there; the table of contents is read by Toc().
  open_ = source_->DrivePresent();
  return open_;
}

void DigitalCdAudio::Close() {
  if (state_ != State::kStopped) Stop();
  open_ = false;
}

const std::vector<CdTrackInfo>& DigitalCdAudio::Toc() {
  // While a play is under way the contents are not read again, so the sectors of that play stay
  // valid.
  if (state_ == State::kStopped) {
    std::vector<CdTrackInfo> toc = source_->ReadToc();
    // The same disc keeps position_, so the drive stays where it rested.
    if (toc != toc_) {
      // Another disc: the drive rests at its start.
      position_ = -1;
      at_play_end_ = false;
      toc_ = std::move(toc);
    }
  }
  return toc_;
}

const CdTrackInfo* DigitalCdAudio::FindTrack(int number) const {
  for (const CdTrackInfo& t : toc_) {
    if (t.number == number) return &t;
  }
  return nullptr;
}

bool DigitalCdAudio::IsReady() { return !Toc().empty(); }

int DigitalCdAudio::TrackCount() { return static_cast<int>(Toc().size()); }

bool DigitalCdAudio::PlayTrack(int from, int to) { return StartPlay(from, to); }

bool DigitalCdAudio::PlayFrom(int track) {
  if (Toc().empty()) return false;
  // One past the last track number means the end of the disc: on a 12-track disc, PlayFrom(5) is
  // StartPlay(5, 13).
  return StartPlay(track, toc_.back().number + 1);
}

bool DigitalCdAudio::StartPlay(int from, int endTrack) {
  if (Toc().empty()) return false;
  const CdTrackInfo* first = FindTrack(from);
  // Refused when the first track is missing or holds data, or the range is empty or goes past the
  // disc: PlayTrack(3, 3) is refused.
  if (!first || !first->audio || endTrack <= from || endTrack > toc_.back().number + 1)
    return false;
  // Up to the start of `endTrack`; music ends at a data track.
  int end = first->end;
  // Extends the end over each audio track from from+1 up to endTrack-1. Example: PlayTrack(3, 6)
  // with data on track 5 ends at track 4's end.
  for (const CdTrackInfo& t : toc_) {
    if (t.number <= from || t.number >= endTrack) continue;
    if (!t.audio) break;
    end = t.end;
  }
  const int start = first->first;
  // The source reads one range at a time, so any earlier play ends first.
  EndPlay();
  if (!source_->Start(start, end)) {
    qWarning("CD audio: the drive did not start reading track %d", from);
    return false;
  }
  output_->SetVolume(volume_);
  if (!output_->Start()) {
    qWarning("CD audio: no audio output can play the disc");
    // The drive is let go when no output can play, so nothing holds it while the state stays
    // stopped.
    source_->Stop();
    return false;
  }
  play_first_ = start;
  play_end_ = end;
  next_read_ = start;
  written_ = 0;
  pending_.clear();
  state_ = State::kPlaying;
  pump_timer_.start();
  // Fills the output now instead of after the first 20 ms tick.
  Pump();
  return true;
}

void DigitalCdAudio::EndPlay() {
  pump_timer_.stop();
  if (state_ == State::kStopped) return;
  state_ = State::kStopped;
  source_->Stop();
  output_->Stop();
  pending_.clear();
}

int DigitalCdAudio::HeardSector() {
  if (state_ == State::kStopped) {
    // A stopped drive rests at position_, else at the first audio track's start, else at the first
    // track's start.
    if (position_ >= 0) return position_;
    for (const CdTrackInfo& t : toc_) {
      if (t.audio) return t.first;
    }
    return toc_.empty() ? 0 : toc_.front().first;
  }
  // Bytes heard are kept within what was written. 176400 bytes heard is 75 sectors: play_first_ +
  // 75, one second in.
  const qint64 heard = std::clamp<qint64>(output_->PlayedBytes(), 0, written_);
  return play_first_ + static_cast<int>(heard / kCdSectorBytes);
}

void DigitalCdAudio::Pump() {
  if (state_ == State::kStopped) return;
  for (;;) {
    // Pending data is drained before any new read, so read sectors are never dropped or reordered.
    if (!pending_.isEmpty()) {
      const qint64 room = output_->BytesFree();
      if (room <= 0) break;
      const qint64 took =
          output_->Write(pending_.constData(), std::min<qint64>(room, pending_.size()));
      if (took <= 0) break;
      pending_.remove(0, took);
      written_ += took;
      continue;
    }
    if (next_read_ >= play_end_) break;
    // Only whole sectors that fit are read, at most 15: with 10000 bytes free, room is 4 sectors
    // (9408 bytes).
    const int room = static_cast<int>(output_->BytesFree() / kCdSectorBytes);
    if (room <= 0) break;
    const int want = std::min({kChunkSectors, room, play_end_ - next_read_});
    pending_.resize(qsizetype(want) * kCdSectorBytes);
    const int got = source_->Read(want, pending_.data());
    if (got < 0) {
      // What was read is still heard; the play ends where reading failed.
      qWarning("CD audio: reading the disc failed at sector %d; the play ends there", next_read_);
      pending_.clear();
      // The end is cut back to where reading failed, so the check below ends the play once what
      // was read has been heard.
      play_end_ = next_read_;
      break;
    }
    pending_.resize(qsizetype(got) * kCdSectorBytes);
    next_read_ += got;
    // The source has nothing yet; the next tick asks again.
    if (got == 0) break;
  }
  // A paused play never ends here; a playing one ends only when everything is read, queued and
  // heard.
  if (state_ == State::kPlaying && next_read_ >= play_end_ && pending_.isEmpty() &&
      output_->PlayedBytes() >= written_) {
    // Heard to the end: the drive rests at the end of the last track played.
    position_ = play_end_;
    at_play_end_ = true;
    EndPlay();
  }
}

bool DigitalCdAudio::Stop() {
  if (state_ == State::kStopped) return IsReady();
  // A play already heard to its end is noticed first, so it keeps its end position instead of the
  // last heard sector.
  Pump();
  if (state_ != State::kStopped) {
    position_ = HeardSector();
    at_play_end_ = false;
    EndPlay();
  }
  return true;
}

bool DigitalCdAudio::Pause() {
  Pump();
  // Pump may have just ended the play; Pause then returns false.
  if (state_ != State::kPlaying) return false;
  output_->Suspend();
  state_ = State::kPaused;
  return true;
}

bool DigitalCdAudio::Resume() {
  if (state_ != State::kPaused) return false;
  output_->Resume();
  state_ = State::kPlaying;
  Pump();
  return true;
}

QString DigitalCdAudio::Mode() {
  Pump();
  switch (state_) {
    case State::kPlaying:
      return QStringLiteral("playing");
    case State::kPaused:
      return QStringLiteral("paused");
    case State::kStopped:
      break;
  }
  return IsReady() ? QStringLiteral("stopped") : QStringLiteral("not ready");
}

CdPosition DigitalCdAudio::Position() {
  Pump();
  if (Toc().empty()) return {};
  const int sector = HeardSector();
  // Where a play ended the place is the end of its last track, not the next one's start.
  const int probe = state_ == State::kStopped && at_play_end_ ? sector - 1 : sector;
  const CdTrackInfo* track = &toc_.front();
  for (const CdTrackInfo& t : toc_) {
    if (t.first <= probe) track = &t;
  }
  // Zero for a sector before the first track's start.
  const int rel = std::max(0, sector - track->first);
  const int seconds = rel / kCdSectorsPerSecond;
  // Example: rel 13575 is 181 seconds, giving minute 3, second 1, frame 0.
  return {track->number, seconds / 60, seconds % 60, rel % kCdSectorsPerSecond};
}

bool DigitalCdAudio::SetVolume(int volume) {
  // 1500 gives 1.0 and -5 gives 0.0. The value goes to the current stream and is kept for the next
  // play.
  volume_ = std::clamp(volume, 0, 1000) / 1000.0;
  output_->SetVolume(volume_);
  return true;
}

// ---- ReadAheadSource

struct ReadAheadSource::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  QByteArray buffer;  // read and not yet handed out
  // Set by Stop; the reader checks it before each read and while waiting.
  bool stop = false;
  // Once set, Read returns -1 after the buffer is empty.
  bool failed = false;
  bool finished = false;  // the reader has let the drive go
};

ReadAheadSource::ReadAheadSource(std::unique_ptr<CdSectorSource> inner, int aheadSectors)
    : inner_(std::move(inner)), ahead_(std::max(1, aheadSectors)) {}

ReadAheadSource::~ReadAheadSource() { Stop(); }

bool ReadAheadSource::AwaitFinished(Shared& s, int ms) {
  std::unique_lock lock(s.mutex);
  return s.changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return s.finished; });
}

bool ReadAheadSource::DriveFree() {
  // Once a reader left behind has finished, it is forgotten and the drive counts as free again.
  if (left_behind_ && AwaitFinished(*left_behind_, kStopWaitMs)) left_behind_.reset();
  return !left_behind_;
}

bool ReadAheadSource::DrivePresent() { return DriveFree() && inner_->DrivePresent(); }

std::vector<CdTrackInfo> ReadAheadSource::ReadToc() {
  if (!DriveFree()) return {};
  return inner_->ReadToc();
}

bool ReadAheadSource::Start(int first, int end) {
  Stop();
  if (!DriveFree()) {
    qWarning("CD audio: the drive is still busy with a read that was stopped; not started");
    return false;
  }
  // Opening is done here, so that a drive that refuses is known at once.
  if (!inner_->Start(first, end)) return false;
  // Each play gets fresh shared state, so a reader left behind never writes into the new play's
  // buffer.
  shared_ = std::make_shared<Shared>();
  // The captured shared pointers keep the drive and the buffer alive even if the thread is
  // detached.
  reader_ = std::thread([s = shared_, inner = inner_, left = end - first, ahead = ahead_] {
    int remaining = left;
    QByteArray chunk(qsizetype(kChunkSectors) * kCdSectorBytes, Qt::Uninitialized);
    while (remaining > 0) {
      {
        std::unique_lock lock(s->mutex);
        s->changed.wait(
            lock, [&] { return s->stop || s->buffer.size() < qsizetype(ahead) * kCdSectorBytes; });
        if (s->stop) break;
      }
      const int got = inner->Read(std::min(kChunkSectors, remaining), chunk.data());
      std::unique_lock lock(s->mutex);
      if (got < 0) {
        s->failed = true;
        break;
      }
      if (got == 0) {
        // Nothing at hand yet: ask again shortly.
        s->changed.wait_for(lock, std::chrono::milliseconds(10), [&] { return s->stop; });
        continue;
      }
      s->buffer.append(chunk.constData(), qsizetype(got) * kCdSectorBytes);
      remaining -= got;
    }
    // The reader lets the drive go itself, whether it reached the end, was stopped or failed.
    inner->Stop();
    {
      std::lock_guard lock(s->mutex);
      s->finished = true;
    }
    // Wakes AwaitFinished and DriveFree waiting for the reader to end.
    s->changed.notify_all();
  });
  return true;
}

int ReadAheadSource::Read(int count, char* out) {
  if (!shared_) return -1;
  std::lock_guard lock(shared_->mutex);
  const int have = static_cast<int>(shared_->buffer.size() / kCdSectorBytes);
  // An empty buffer gives -1 only after a failed read, else 0 so the caller tries again.
  if (have == 0) return shared_->failed ? -1 : 0;
  const int n = std::min(count, have);
  std::memcpy(out, shared_->buffer.constData(), size_t(n) * kCdSectorBytes);
  shared_->buffer.remove(0, qsizetype(n) * kCdSectorBytes);
  // Wakes the reader when it is waiting for room in the buffer.
  shared_->changed.notify_all();
  return n;
}

void ReadAheadSource::Stop() {
  if (!reader_.joinable()) return;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
  }
  shared_->changed.notify_all();
  // The reader is joined only if it finished in time; otherwise it is detached and kept as
  // left_behind_.
  if (AwaitFinished(*shared_, kStopWaitMs)) {
    reader_.join();
  } else {
    // It holds its own share of the drive and of what it fills.
    qWarning("CD audio: the disc's reader did not stop in %d ms; it is left to finish alone",
             kStopWaitMs);
    reader_.detach();
    left_behind_ = shared_;
  }
  // Read returns -1 until the next Start.
  shared_.reset();
}

}  // namespace platform
