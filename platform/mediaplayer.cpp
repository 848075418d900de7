#include "platform/mediaplayer.h"

#include <gst/gst.h>

#include <QAudio>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <QWidget>
#include <functional>
#include <utility>

#include "platform/raise.h"
#include "platform/readguard.h"

namespace platform {

namespace {

// How long "media ended" is reported before the player reads as stopped; the
// pollers check every 10-100 ms and some of them only act on "stopped".
constexpr int kEndedHoldMs = 250;
// A file that has neither started nor failed by then is given up.
constexpr int kStartTimeoutMs = 15000;

}  // namespace

void InitMediaBackend() {
  // Qt may pick its FFmpeg backend, which aborts when the machine has no audio device.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
  // MIDI through fluidsynth, which finds the General MIDI SoundFont in the system's
  // sf2 folder by itself; other MIDI decoders need a configuration of their own.
  if (qEnvironmentVariableIsEmpty("GST_PLUGIN_FEATURE_RANK"))
    qputenv("GST_PLUGIN_FEATURE_RANK", "fluiddec:PRIMARY");
}

// Before any window of the program can touch Qt Multimedia.
Q_COREAPP_STARTUP_FUNCTION(InitMediaBackend)

namespace {

// A frame as an image. The planar YUV formats decoders give are converted here: Qt's own
// conversion first sets up a graphics context, which holds the first frame of the run back
// for most of a second on a machine without a graphics card.
QImage FrameImage(QVideoFrame frame) {
  using F = QVideoFrameFormat;
  const F::PixelFormat format = frame.pixelFormat();
  const QImage::Format rgb = F::imageFormatFromPixelFormat(format);
  const bool planar = format == F::Format_YUV420P || format == F::Format_YV12;
  const bool semiPlanar = format == F::Format_NV12 || format == F::Format_NV21;
  if (rgb == QImage::Format_Invalid && !planar && !semiPlanar) return frame.toImage();
  if (!frame.map(QVideoFrame::ReadOnly)) return frame.toImage();
  const int w = frame.width(), h = frame.height();
  QImage out;
  if (rgb != QImage::Format_Invalid) {
    out = QImage(frame.bits(0), w, h, frame.bytesPerLine(0), rgb).copy();
  } else {
    out = QImage(w, h, QImage::Format_RGB32);
    // Coefficients x 256: studio range (16..235) unless the stream says full range;
    // BT.709 for high definition, BT.601 below.
    const bool full = frame.surfaceFormat().colorRange() == F::ColorRange_Full;
    const bool hd = frame.surfaceFormat().colorSpace() == F::ColorSpace_BT709 ||
                    (frame.surfaceFormat().colorSpace() == F::ColorSpace_Undefined && h > 576);
    const int ky = full ? 256 : 298, y0 = full ? 0 : 16;
    const int rv = hd ? (full ? 403 : 459) : (full ? 359 : 409);
    const int gu = hd ? (full ? 48 : 55) : (full ? 88 : 100);
    const int gv = hd ? (full ? 120 : 136) : (full ? 183 : 208);
    const int bu = hd ? (full ? 475 : 541) : (full ? 454 : 516);
    const bool swapUv = format == F::Format_YV12 || format == F::Format_NV21;
    auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    for (int y = 0; y < h; ++y) {
      const uchar* yRow = frame.bits(0) + y * frame.bytesPerLine(0);
      const uchar* uRow = frame.bits(1) + (y / 2) * frame.bytesPerLine(1);
      const uchar* vRow = planar ? frame.bits(2) + (y / 2) * frame.bytesPerLine(2) : uRow + 1;
      if (swapUv) std::swap(uRow, vRow);
      const int step = planar ? 1 : 2;
      auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < w; ++x) {
        const int c = ky * (yRow[x] - y0);
        const int d = uRow[(x / 2) * step] - 128;
        const int e = vRow[(x / 2) * step] - 128;
        line[x] = qRgb(clamp((c + rv * e + 128) >> 8), clamp((c - gu * d - gv * e + 128) >> 8),
                       clamp((c + bu * d + 128) >> 8));
      }
    }
  }
  frame.unmap();
  return out;
}

}  // namespace

// The area a movie is shown in: black from the moment it is shown, then the frames of the
// player it follows, fitted with their proportions kept. It is painted with its window,
// so nothing of what lay under the window shows through before the first frame; a video
// widget of Qt's would be a native window of its own, left unpainted until its renderer
// is up.
class VideoArea final : public QWidget {
 public:
  explicit VideoArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
  }

  // Shows the frames of `sink` from now on, black until the first.
  void Follow(QVideoSink* sink) {
    followed_ = sink;
    Blank();
    connect(sink, &QVideoSink::videoFrameChanged, this, [this, sink](const QVideoFrame& frame) {
      // A sink let go may still have frames on their way.
      if (sink != followed_.data()) return;
      frame_ = frame;
      image_ = QImage();
      update();
    });
  }
  // Stops showing `sink`'s frames: the area turns black.
  void Unfollow(QVideoSink* sink) {
    if (sink != followed_.data()) return;
    followed_ = nullptr;
    Blank();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (image_.isNull() && frame_.isValid()) image_ = FrameImage(frame_);
    if (image_.isNull()) {
      painter.fillRect(rect(), Qt::black);
      return;
    }
    QRect target(QPoint(0, 0), image_.size().scaled(size(), Qt::KeepAspectRatio));
    target.moveCenter(rect().center());
    const QRegion around = QRegion(rect()).subtracted(target);
    for (const QRect& r : around) painter.fillRect(r, Qt::black);
    painter.drawImage(target, image_);
  }

 private:
  void Blank() {
    frame_ = QVideoFrame();
    image_ = QImage();
    update();
  }

  QPointer<QVideoSink> followed_;
  QVideoFrame frame_;
  QImage image_;  // the frame converted, once it is painted
};

// One file's load and play. Its events come on this thread: the media status (the
// QMediaPlayer::MediaStatus values the owner reads), an error, the position.
class MediaPlayer::Session : public QObject {
 public:
  explicit Session(MediaPlayer* owner) : owner(owner) { audio = new QAudioOutput(this); }
  virtual void SetSource(const QString& path) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual void Rewind() = 0;   // back to the start, playing
  virtual void Release() = 0;  // lets the file go
  virtual void SetLoops(bool infinite) = 0;
  virtual bool CanShowVideo() const = 0;
  virtual void SetVideo(VideoArea* area) = 0;
  virtual bool Playing() const = 0;
  virtual QString ErrorText() const = 0;

  std::function<void(int)> on_status;
  std::function<void(const QString&)> on_error;
  std::function<void(qint64)> on_position;
  QAudioOutput* audio;  // holds the volume (linear)
  QPointer<MediaPlayer> owner;
  bool loading = false;  // set until the preroll has finished or failed
  bool holds_video = false;
  int in_signal = 0;  // its events being handled now (it must outlive them)
};

// A movie on a QMediaPlayer of its own with its own audio output (an audio output
// moved to another player would detach from this one, which touches its pipeline).
class MediaPlayer::MovieSession final : public MediaPlayer::Session {
 public:
  explicit MovieSession(MediaPlayer* owner) : Session(owner) {
    player = new QMediaPlayer(this);
    player->setAudioOutput(audio);
    sink = new QVideoSink(this);
    player->setVideoSink(sink);
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) { on_status(status); });
    connect(player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) { on_error(text); });
    connect(player, &QMediaPlayer::positionChanged, this, [this](qint64 pos) { on_position(pos); });
  }
  // The player goes before its audio output: the output would detach itself from it.
  ~MovieSession() override { delete player; }
  void SetSource(const QString& path) override {
    player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  }
  void Play() override { player->play(); }
  void Pause() override { player->pause(); }
  void Stop() override { player->stop(); }
  void Rewind() override {
    player->setPosition(0);
    player->play();
  }
  void Release() override { player->setSource(QUrl()); }
  void SetLoops(bool infinite) override {
    player->setLoops(infinite ? QMediaPlayer::Infinite : QMediaPlayer::Once);
  }
  bool CanShowVideo() const override { return true; }
  void SetVideo(VideoArea* area) override {
    if (area_) area_->Unfollow(sink);
    area_ = area;
    if (area) area->Follow(sink);
  }
  bool Playing() const override { return player->playbackState() == QMediaPlayer::PlayingState; }
  QString ErrorText() const override { return player->errorString(); }

 private:
  QMediaPlayer* player;
  QVideoSink* sink;  // the frames, for the area that shows them
  QPointer<VideoArea> area_;
};

// Sound on a playbin of its own. Qt's player links its outputs from GStreamer's
// streaming thread, which then waits for a lock that this thread holds while it seeks
// in the same player: the two freeze for ever. Here the streaming threads never wait
// for this thread: it only changes the pipeline's state, seeks once the preroll is
// over and asks for the position, and it fetches the bus messages by polling.
class MediaPlayer::SoundSession final : public MediaPlayer::Session {
 public:
  explicit SoundSession(MediaPlayer* owner) : Session(owner) {
    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, [this] { Poll(); });
    connect(audio, &QAudioOutput::volumeChanged, this, [this](float v) { ApplyVolume(v); });
  }
  ~SoundSession() override { Release(); }

  void SetSource(const QString& path) override {
    Release();
    if (!gst_init_check(nullptr, nullptr, nullptr)) {
      start_failed_ = true;
      poll_->start();
      return;
    }
    pipeline_ = gst_element_factory_make("playbin", nullptr);
    if (!pipeline_) {
      start_failed_ = true;
      poll_->start();
      return;
    }
    gst_object_ref_sink(pipeline_);
    bus_ = gst_element_get_bus(pipeline_);
    // Sound only: a movie's picture and subtitles are not decoded.
    constexpr int kFlagAudio = 1 << 1, kFlagSoftVolume = 1 << 4;
    g_object_set(pipeline_, "flags", kFlagAudio | kFlagSoftVolume, nullptr);
    if (GstElement* video = gst_element_factory_make("fakesink", nullptr))
      g_object_set(pipeline_, "video-sink", video, nullptr);
    g_object_set(pipeline_, "audio-sink", MakeAudioSink(), nullptr);
    g_object_set(pipeline_, "volume", static_cast<gdouble>(audio->volume()), nullptr);
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    g_object_set(pipeline_, "uri", uri.constData(), nullptr);
    loaded_ = false;
    want_playing_ = false;
    stopped_ = false;
    last_position_ = -1;
    // Returns at once: the preroll runs on the streaming threads and ends on the bus.
    if (gst_element_set_state(pipeline_, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
      start_failed_ = true;
    poll_->start();
  }
  void Play() override { SetWanted(true); }
  void Pause() override { SetWanted(false); }
  void Stop() override {
    want_playing_ = false;
    stopped_ = true;  // what the bus holds now is stale
    if (pipeline_) gst_element_set_state(pipeline_, GST_STATE_READY);
  }
  void Rewind() override {
    if (!pipeline_ || !loaded_) return;
    Seek0();
    SetWanted(true);
  }
  void Release() override {
    poll_->stop();
    if (bus_) {
      gst_object_unref(bus_);
      bus_ = nullptr;
    }
    if (pipeline_) {
      // Joins the streaming threads; none of them waits for this thread.
      gst_element_set_state(pipeline_, GST_STATE_NULL);
      gst_object_unref(pipeline_);
      pipeline_ = nullptr;
    }
  }
  void SetLoops(bool infinite) override { loops_ = infinite; }
  bool CanShowVideo() const override { return false; }
  void SetVideo(VideoArea*) override {}
  bool Playing() const override { return loaded_ && want_playing_; }
  QString ErrorText() const override { return error_text_; }

 private:
  static constexpr int kPollMs = 10;

  // The system's output; a machine with no sound device gets a sink that only keeps
  // time, so that files still play for their length and end.
  static GstElement* MakeAudioSink() {
    if (GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr)) {
      // Still floating: playbin takes it.
      if (gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS) return sink;
      gst_element_set_state(sink, GST_STATE_NULL);
      gst_object_unref(gst_object_ref_sink(sink));
    }
    GstElement* fake = gst_element_factory_make("fakesink", nullptr);
    if (fake) g_object_set(fake, "sync", TRUE, nullptr);
    return fake;
  }

  // Not while the file loads: the setting takes a lock of playbin's that its streaming
  // thread holds then. Loaded() applies it.
  void ApplyVolume(float linear) {
    if (pipeline_ && loaded_)
      g_object_set(pipeline_, "volume", static_cast<gdouble>(linear), nullptr);
  }

  void SetWanted(bool playing) {
    want_playing_ = playing;
    stopped_ = false;
    if (pipeline_ && loaded_)
      gst_element_set_state(pipeline_, playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
  }

  bool Seek0() {
    return gst_element_seek_simple(
        pipeline_, GST_FORMAT_TIME,
        static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
  }

  // An event handler may stop, release or retire this session: each step checks.
  void Poll() {
    if (start_failed_) {
      start_failed_ = false;
      Release();
      ReportError(QString());
      return;
    }
    while (bus_) {
      GstMessage* msg = gst_bus_pop(bus_);
      if (!msg) break;
      const bool alive = Handle(msg);
      gst_message_unref(msg);
      if (!alive) return;
    }
    if (!pipeline_ || !loaded_ || !want_playing_) return;
    gint64 pos = 0;
    if (gst_element_query_position(pipeline_, GST_FORMAT_TIME, &pos) && pos > 0 &&
        pos != last_position_) {
      last_position_ = pos;
      on_position(pos / GST_MSECOND);
    }
  }

  // Returns false when the session is released or stopped meanwhile.
  bool Handle(GstMessage* msg) {
    if (stopped_) return true;  // dropped
    const bool fromPipeline = GST_MESSAGE_SRC(msg) == GST_OBJECT(pipeline_);
    switch (GST_MESSAGE_TYPE(msg)) {
      case GST_MESSAGE_ERROR: {
        GError* err = nullptr;
        gst_message_parse_error(msg, &err, nullptr);
        error_text_ = err ? QString::fromUtf8(err->message) : QString();
        if (err) g_error_free(err);
        want_playing_ = false;
        stopped_ = true;  // nothing after the error counts
        on_error(error_text_);
        return false;
      }
      case GST_MESSAGE_STATE_CHANGED: {
        if (!fromPipeline || loaded_) break;
        GstState state = GST_STATE_NULL;
        gst_message_parse_state_changed(msg, nullptr, &state, nullptr);
        if (state >= GST_STATE_PAUSED) return Loaded();
        break;
      }
      case GST_MESSAGE_ASYNC_DONE:
        if (fromPipeline && !loaded_) return Loaded();
        break;
      case GST_MESSAGE_EOS:
        if (!loaded_) break;
        if (loops_ && Seek0()) break;
        want_playing_ = false;
        on_status(QMediaPlayer::EndOfMedia);
        return bus_ != nullptr && !stopped_;
      default:
        break;
    }
    return true;
  }

  bool Loaded() {
    loaded_ = true;
    ApplyVolume(audio->volume());
    if (want_playing_) gst_element_set_state(pipeline_, GST_STATE_PLAYING);
    on_status(QMediaPlayer::LoadedMedia);
    return bus_ != nullptr && !stopped_;
  }

  void ReportError(const QString& text) {
    error_text_ = text;
    on_error(text);
  }

  GstElement* pipeline_ = nullptr;
  GstBus* bus_ = nullptr;
  QTimer* poll_;
  QString error_text_;
  gint64 last_position_ = -1;
  bool loaded_ = false;
  bool want_playing_ = false;
  bool stopped_ = false;
  bool loops_ = false;
  bool start_failed_ = false;
};

namespace {

// Players left behind that still load; never freed, so they stay reachable until then.
QList<QObject*>& LeftBehind() {
  static auto* list = new QList<QObject*>;
  return *list;
}

}  // namespace

int MediaPlayer::LoadingLeftBehind() { return static_cast<int>(LeftBehind().size()); }

// At the program's end the loads still under way are let finish, and the players left
// behind are deleted: a pipeline still loading at exit may use the audio device while
// its library shuts down.
void MediaPlayer::SettleLeftBehind() {
  QElapsedTimer clock;
  clock.start();
  while (!LeftBehind().isEmpty() && clock.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  QCoreApplication::sendPostedEvents();  // the queued deletions
}

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {
  InitMediaBackend();
  static bool settleAtEnd = false;
  if (!settleAtEnd && QCoreApplication::instance()) {
    settleAtEnd = true;
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &SettleLeftBehind);
    qAddPostRoutine(&SettleLeftBehind);
  }

  ended_timer_ = new QTimer(this);
  ended_timer_->setSingleShot(true);
  connect(ended_timer_, &QTimer::timeout, this, [this] {
    if (state_ == kPlayStateMediaEnded) SetState(kPlayStateStopped);
  });
  start_timer_ = new QTimer(this);
  start_timer_->setSingleShot(true);
  connect(start_timer_, &QTimer::timeout, this, [this] {
    if (state_ == kPlayStatePlaying && !begun_) Fail(tr("The file did not start playing."));
  });
}

MediaPlayer::~MediaPlayer() {
  if (video_) video_->removeEventFilter(this);
  Retire(true);
}

void MediaPlayer::StartSession() {
  // Sound alone goes on a playbin; only a movie shown in a widget needs Qt's player.
  Session* s = video_ ? static_cast<Session*>(new MovieSession(this)) : new SoundSession(this);
  s->setParent(this);
  current_ = s;
  position_ms_ = 0;
  s->audio->setVolume(QAudio::convertVolume(volume_ / 100.0, QAudio::LogarithmicVolumeScale,
                                            QAudio::LinearVolumeScale));
  s->SetLoops(loop_);
  if (video_) {
    s->SetVideo(video_.data());
    s->holds_video = true;
  }
  s->on_status = [s](int status) {
    ++s->in_signal;
    OnSessionStatus(s, status);
    --s->in_signal;
  };
  s->on_error = [s](const QString& text) {
    ++s->in_signal;
    OnSessionError(s, text);
    --s->in_signal;
  };
  s->on_position = [s](qint64 pos) {
    MediaPlayer* owner = s->owner;
    if (!owner || owner->current_ != s) return;
    owner->position_ms_ = pos;
    if (pos > 0 && owner->state_ == kPlayStatePlaying && !owner->begun_) {
      owner->begun_ = true;
      owner->start_timer_->stop();
    }
  };
  // From here until the load has finished or failed the player is left alone; play
  // follows in LoadEnded.
  s->loading = true;
  s->SetSource(url_);
  if (current_ != s || state_ != kPlayStatePlaying) return;  // failed while setting it
  start_timer_->start(kStartTimeoutMs);
}

// The current player is let go: stopped and deleted now when its load is over, or
// when the load ends (the owner may be gone by then).
void MediaPlayer::Retire(bool now) {
  Session* s = current_;
  if (!s) return;
  current_ = nullptr;
  s->setParent(nullptr);
  if (s->loading) {
    LeftBehind().append(s);
    // Its frames are no longer shown; the area only drops them, the player is not touched.
    if (s->holds_video) s->SetVideo(nullptr);
    s->holds_video = false;
    return;
  }
  FinishRetired(s, now);
}

void MediaPlayer::FinishRetired(Session* s, bool now) {
  s->Stop();
  s->Release();  // the file is released now
  if (s->holds_video) s->SetVideo(nullptr);
  if (now && s->in_signal == 0) {
    delete s;
    return;
  }
  DeleteSoon(s);
}

// Deleted from the event queue, never while one of its own signals is being handled.
void MediaPlayer::DeleteSoon(Session* s) {
  QMetaObject::invokeMethod(
      s,
      [s] {
        if (s->in_signal > 0) {
          DeleteSoon(s);
        } else {
          delete s;
        }
      },
      Qt::QueuedConnection);
}

// The load of `s` is over. The current player plays now if it is to; one left behind
// is let go (its owner may be gone by then). Returns whether `s` was left behind.
bool MediaPlayer::LoadEnded(Session* s, bool playable) {
  s->loading = false;
  MediaPlayer* owner = s->owner;
  if (owner && owner->current_ == s) {
    if (playable && owner->state_ == kPlayStatePlaying) s->Play();
    return false;
  }
  LeftBehind().removeOne(s);
  FinishRetired(s, false);
  return true;
}

void MediaPlayer::OnSessionStatus(Session* s, int status) {
  if (s->loading) {
    if (status != QMediaPlayer::LoadedMedia && status != QMediaPlayer::EndOfMedia &&
        status != QMediaPlayer::InvalidMedia)
      return;
    if (LoadEnded(s, status == QMediaPlayer::LoadedMedia)) return;
  }
  MediaPlayer* owner = s->owner;
  if (owner && owner->current_ == s) owner->OnMediaStatus(status);
}

void MediaPlayer::OnSessionError(Session* s, const QString& text) {
  if (s->loading && LoadEnded(s, false)) return;
  MediaPlayer* owner = s->owner;
  if (owner && owner->current_ == s) owner->OnError(text);
}

void MediaPlayer::SetAutoStart(bool on) { auto_start_ = on; }

void MediaPlayer::SetURL(const QString& path) {
  if (path.isEmpty()) {
    Close();
    return;
  }
  ended_timer_->stop();
  start_timer_->stop();
  Retire();  // the previous file is released
  url_ = path;
  error_.clear();
  begun_ = false;
  SetState(kPlayStateReady);
  if (auto_start_) Play();
}

void MediaPlayer::SetLoop(bool on) {
  loop_ = on;
  if (current_) current_->SetLoops(on);
}

void MediaPlayer::Play() {
  if (url_.isEmpty()) return;
  if (state_ == kPlayStatePaused) {
    if (current_ && !current_->loading) current_->Play();
    SetState(kPlayStatePlaying);
    return;
  }
  if (state_ == kPlayStatePlaying) return;

  ended_timer_->stop();
  error_.clear();
  begun_ = false;
  // Playing from here on: errors raised while the source is being set count as a
  // failed start, and nobody sees "stopped" or "ready" while the file loads.
  SetState(kPlayStatePlaying);
  if (!IsRegularFile(url_)) {
    Fail(tr("File not found."));
    return;
  }
  Retire();  // a fresh load, also after a failed one
  StartSession();
}

void MediaPlayer::Pause() {
  if (state_ != kPlayStatePlaying) return;
  if (current_ && !current_->loading) current_->Pause();
  SetState(kPlayStatePaused);
}

void MediaPlayer::Stop() {
  ended_timer_->stop();
  start_timer_->stop();
  if (current_ && !current_->loading) {
    current_->Stop();
  } else {
    Retire();
  }
  if (state_ != kPlayStateUndefined) SetState(kPlayStateStopped);
}

void MediaPlayer::Close() {
  ended_timer_->stop();
  start_timer_->stop();
  Retire();
  url_.clear();
  error_.clear();
  begun_ = false;
  position_ms_ = 0;
  SetState(kPlayStateUndefined);
}

void MediaPlayer::SetVolume(int volume) {
  volume_ = qBound(0, volume, 100);
  // The control's scale is perceptual; the audio output's is linear.
  if (current_)
    current_->audio->setVolume(QAudio::convertVolume(
        volume_ / 100.0, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale));
}

void MediaPlayer::SetVideoOutput(VideoArea* area) {
  if (video_) video_->removeEventFilter(this);
  video_ = area;
  video_object_ = area;
  // A loading player takes or drops the area only with its next file.
  // A sound-only player shows nothing; the movie set next gets the area.
  if (current_ && !current_->loading && current_->CanShowVideo() &&
      current_->holds_video != (area != nullptr)) {
    current_->SetVideo(area);
    current_->holds_video = area != nullptr;
  }
  if (area) {
    if (area->focusPolicy() == Qt::NoFocus) area->setFocusPolicy(Qt::StrongFocus);
    area->installEventFilter(this);
  }
}

QWidget* MediaPlayer::CreateVideoWidget(QWidget* parent) {
  auto* area = new VideoArea(parent);
  SetVideoOutput(area);
  return area;
}

bool MediaPlayer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == video_object_) {
    if (event->type() == QEvent::MouseButtonRelease) {
      Raise(this, "Clicked", [this] { emit Clicked(); });
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      int ascii = 0;
      if (key->key() == Qt::Key_Escape) {
        ascii = 27;
      } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        ascii = 13;
      } else if (!key->text().isEmpty()) {
        ascii = key->text().at(0).unicode();
      }
      if (ascii != 0) Raise(this, "KeyPressed", [&] { emit KeyPressed(ascii); });
    }
  }
  return QObject::eventFilter(watched, event);
}

void MediaPlayer::SetState(int state) {
  if (state_ == state) return;
  state_ = state;
  Raise(this, "PlayStateChanged", [&] { emit PlayStateChanged(state); });
}

void MediaPlayer::Fail(const QString& why) {
  error_ = why.isEmpty() ? tr("The file cannot be played.") : why;
  start_timer_->stop();
  Retire();
  SetState(kPlayStateStopped);
}

void MediaPlayer::OnMediaStatus(int status) {
  if (state_ != kPlayStatePlaying) return;
  switch (status) {
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
      if (!begun_ && current_->Playing()) {
        begun_ = true;
        start_timer_->stop();
      }
      break;
    case QMediaPlayer::EndOfMedia:
      if (loop_) {  // the backend normally loops by itself; this is the fallback
        current_->Rewind();
        break;
      }
      begun_ = true;
      start_timer_->stop();
      SetState(kPlayStateMediaEnded);
      ended_timer_->start(kEndedHoldMs);
      break;
    case QMediaPlayer::InvalidMedia:
      Fail(current_->ErrorText());
      break;
    default:
      break;
  }
}

void MediaPlayer::OnError(const QString& text) {
  if (state_ == kPlayStatePlaying || state_ == kPlayStatePaused) Fail(text);
}

}  // namespace platform
