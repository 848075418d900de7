#pragma once
// The interface of the media module (platform/modules/): the players on GStreamer, the CD's
// sound output and the recording input (Qt Multimedia). It is loaded with the
// first file played, or before, in the background, once the program's first window has
// painted (WarmUpMediaAfterFirstPaint): the program links none of their libraries.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "platform/cdaudio_digital.h"
#include "platform/mediaplayer.h"
#include "platform/waverecorder.h"

class QWidget;

namespace platform::media_detail {

// The load states a session reports.
enum MediaStatus : int {
  kNoMedia = 0,
  kLoadingMedia = 1,
  kLoadedMedia = 2,
  kStalledMedia = 3,
  kBufferingMedia = 4,
  kBufferedMedia = 5,
  kEndOfMedia = 6,
  kInvalidMedia = 7,
};

// One file's load and play (MediaPlayer's own bookkeeping beside). Its events come on
// the main thread: the load state, an error, the position, a new movie frame.
class Session : public QObject {
 public:
  virtual void SetSource(const QString& path) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Rewind() = 0;  // back to the start, playing
  // Lets the file go without waiting: silent and unseen at once, no event from it after;
  // its pipeline is stopped and freed on a thread of its own, as soon as its streaming
  // threads let it (PipelinesBeingFreed).
  virtual void Release() = 0;
  virtual void SetLoops(bool infinite) = 0;
  virtual bool CanShowVideo() const = 0;
  virtual bool Playing() const = 0;
  virtual QString ErrorText() const = 0;
  // 0..100, on the control's perceptual scale.
  virtual void SetVolume(int volume) = 0;
  // The latest movie frame as a picture; null before the first (and for sound).
  virtual QImage FrameImage() { return {}; }

  std::function<void(int)> on_status;
  std::function<void(const QString&)> on_error;
  std::function<void(qint64)> on_position;
  std::function<void()> on_frame;
  QPointer<MediaPlayer> owner;
  QPointer<QWidget> area;  // the video area that shows its frames
  bool loading = false;    // set until the preroll has finished or failed
  bool holds_video = false;
  int in_signal = 0;  // its events being handled now (it must outlive them)
};

// Changes with any change of the structures here.
constexpr int kMediaModuleAbi = 4;

struct MediaModule {
  int abi;
  Session* (*makeMovieSession)();  // a playbin of GStreamer's, its frames for a video area
  Session* (*makeSoundSession)();  // a playbin of GStreamer's, sound only
  std::unique_ptr<PcmOutput> (*makePcmOutput)();
  std::unique_ptr<WaveInput> (*makeWaveInput)();
  // The plugins a movie and a sound go through loaded ahead, so that the first file starts
  // nearly as fast as the later ones; on any thread, after startLibraries. It makes no
  // sound and shows nothing.
  void (*warmUpLibraries)();
  // GStreamer's one-time start, on any thread: with no plugin registry yet (a new account)
  // it scans every plugin, which can take minutes. The players are made only after it.
  void (*startLibraries)();
  // The pipelines let go that are still being stopped and freed aside; a wait of at most
  // `ms` for none to be left (false when some still are).
  int (*pipelinesBeingFreed)();
  bool (*waitUntilFreed)(int ms);
  // Tests: a movie's pipeline let go while a gate is set first leaves the folder
  // "<gate>.reached", then waits until the file <gate> exists (as a pipeline that does not
  // answer its stop); those let go before it was set are not held. An empty or null gate
  // holds nothing. SLIDESHOW_TEST_MOVIE_STOP_GATE sets it for a whole run.
  void (*setMovieStopGate)(const char* gate);
};

// The module; nullptr when it cannot be loaded, with the reason in *error.
const MediaModule* LoadMediaModule(QString* error = nullptr);

// Whether the media libraries' one-time set-up (the module loaded, GStreamer started) is
// over, so that a player may be made on this thread without waiting for it. When it is
// not, the set-up is started aside and `then` runs on this thread once it is over (also
// when it failed), unless `context` is gone by then.
bool MediaLibrariesReady(QObject* context, std::function<void()> then);

// Tests: the set-up runs again, as `work` (the real one when empty), when next wanted; the
// end of one still running from before counts for nothing.
void RestartMediaSetUpForTests(std::function<void()> work);

}  // namespace platform::media_detail
