// The media module: movies on Qt's player, sound on GStreamer's playbin, and the one-time
// start of both. A library of its own, loaded on first use (platform/media_module.h).
#include "platform/media_module.h"

#include <gst/gst.h>

#include <QAudio>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <utility>

namespace platform::media_detail {

std::unique_ptr<PcmOutput> MakeSystemPcmOutput();  // cdaudio_output.cpp
std::unique_ptr<WaveInput> MakeDeviceWaveInput();  // wave_input.cpp

namespace {

static_assert(kLoadedMedia == int(QMediaPlayer::LoadedMedia) &&
              kEndOfMedia == int(QMediaPlayer::EndOfMedia) &&
              kInvalidMedia == int(QMediaPlayer::InvalidMedia) &&
              kBufferingMedia == int(QMediaPlayer::BufferingMedia) &&
              kBufferedMedia == int(QMediaPlayer::BufferedMedia));

float LinearVolume(int volume) {
  // The control's scale is perceptual; the outputs' is linear.
  return QAudio::convertVolume(volume / 100.0, QAudio::LogarithmicVolumeScale,
                               QAudio::LinearVolumeScale);
}

// A frame as an image. The YUV formats decoders and Qt's GStreamer backend give (planar,
// semi-planar, and packed AYUV, whose bytes are A Y U V) are converted here: Qt's own
// conversion first sets up a graphics context, which holds the first frame of the run back
// for most of a second on a machine without a graphics card.
QImage ConvertFrame(QVideoFrame frame) {
  using F = QVideoFrameFormat;
  const F::PixelFormat format = frame.pixelFormat();
  const QImage::Format rgb = F::imageFormatFromPixelFormat(format);
  const bool planar = format == F::Format_YUV420P || format == F::Format_YV12;
  const bool semiPlanar = format == F::Format_NV12 || format == F::Format_NV21;
  const bool packed = format == F::Format_AYUV || format == F::Format_AYUV_Premultiplied;
  if (rgb == QImage::Format_Invalid && !planar && !semiPlanar && !packed) return frame.toImage();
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
    for (int y = 0; packed && y < h; ++y) {
      const uchar* p = frame.bits(0) + y * frame.bytesPerLine(0);
      auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < w; ++x, p += 4) {
        const int c = ky * (p[1] - y0), d = p[2] - 128, e = p[3] - 128;
        line[x] = qRgb(clamp((c + rv * e + 128) >> 8), clamp((c - gu * d - gv * e + 128) >> 8),
                       clamp((c + bu * d + 128) >> 8));
      }
    }
    for (int y = 0; !packed && y < h; ++y) {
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

// A movie on a QMediaPlayer of its own with its own audio output (an audio output
// moved to another player would detach from this one, which touches its pipeline).
class MovieSession final : public Session {
 public:
  MovieSession() {
    audio = new QAudioOutput(this);
    player = new QMediaPlayer(this);
    player->setAudioOutput(audio);
    sink = new QVideoSink(this);
    player->setVideoSink(sink);
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) { on_status(status); });
    connect(player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) { on_error(text); });
    connect(player, &QMediaPlayer::positionChanged, this, [this](qint64 pos) { on_position(pos); });
    connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
      frame_ = frame;
      image_ = QImage();
      if (on_frame) on_frame();
    });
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
  bool Playing() const override { return player->playbackState() == QMediaPlayer::PlayingState; }
  QString ErrorText() const override { return player->errorString(); }
  void SetVolume(int volume) override { audio->setVolume(LinearVolume(volume)); }
  // Converted when it is painted, once.
  QImage FrameImage() override {
    if (image_.isNull() && frame_.isValid()) image_ = ConvertFrame(frame_);
    return image_;
  }

 private:
  QAudioOutput* audio;
  QMediaPlayer* player;
  QVideoSink* sink;  // the frames, for the area that shows them
  QVideoFrame frame_;
  QImage image_;
};

// Sound on a playbin of its own. Qt's player links its outputs from GStreamer's
// streaming thread, which then waits for a lock that this thread holds while it seeks
// in the same player: the two freeze for ever. Here the streaming threads never wait
// for this thread: it only changes the pipeline's state, seeks once the preroll is
// over and asks for the position, and it fetches the bus messages by polling.
class SoundSession final : public Session {
 public:
  SoundSession() {
    audio = new QAudioOutput(this);
    connect(audio, &QAudioOutput::volumeChanged, this, [this](float v) { ApplyVolume(v); });
    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, [this] { Poll(); });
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
  void SetVolume(int volume) override { audio->setVolume(LinearVolume(volume)); }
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
        on_status(kEndOfMedia);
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
    on_status(kLoadedMedia);
    return bus_ != nullptr && !stopped_;
  }

  void ReportError(const QString& text) {
    error_text_ = text;
    on_error(text);
  }

  GstElement* pipeline_ = nullptr;
  GstBus* bus_ = nullptr;
  QAudioOutput* audio;  // holds the volume (linear)
  QTimer* poll_;
  QString error_text_;
  gint64 last_position_ = -1;
  bool loaded_ = false;
  bool want_playing_ = false;
  bool stopped_ = false;
  bool loops_ = false;
  bool start_failed_ = false;
};

Session* MakeMovieSession() { return new MovieSession; }
Session* MakeSoundSession() { return new SoundSession; }

// GStreamer, its registry and the plugins a movie of the common kinds (MP4, MPEG, AVI,
// WMV, QuickTime) and a sound go through: their libraries are loaded and linked here, not
// while the first movie waits.
void WarmUpLibraries() {
  if (!gst_init_check(nullptr, nullptr, nullptr)) return;
  static const char* const kPlugins[] = {"coreelements",
                                         "typefindfunctions",
                                         "playback",
                                         "isomp4",
                                         "libav",
                                         "videoparsersbad",
                                         "audioparsers",
                                         "autodetect",
                                         "videoconvertscale",
                                         "videoconvert",
                                         "videoscale",
                                         "audioconvert",
                                         "audioresample",
                                         "volume",
                                         "app",
                                         "pulseaudio",
                                         "alsa",
                                         "mpegpsdemux",
                                         "mpegtsdemux",
                                         "avi",
                                         "asf",
                                         "matroska",
                                         "wavparse"};
  for (const char* name : kPlugins) {
    if (GstPlugin* plugin = gst_plugin_load_by_name(name)) gst_object_unref(plugin);
  }
}

void StartLibraries() {
  if (!gst_init_check(nullptr, nullptr, nullptr))
    qWarning("GStreamer cannot be started: files will not play");
}

const MediaModule kModule = {kMediaModuleAbi,      &MakeMovieSession,    &MakeSoundSession,
                             &MakeSystemPcmOutput, &MakeDeviceWaveInput, &WarmUpLibraries,
                             &StartLibraries};

}  // namespace
}  // namespace platform::media_detail

extern "C" __attribute__((visibility("default"))) const void* slideshow_module_entry() {
  return &platform::media_detail::kModule;
}
