// The media module: movies and sound on GStreamer's playbin, and GStreamer's one-time start. A
// library of its own, loaded on first use (platform/media_module.h).
#include "platform/media_module.h"

#include <gst/gst.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAudio>
#include <QAudioOutput>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace platform::media_detail {

std::unique_ptr<PcmOutput> MakeSystemPcmOutput();  // cdaudio_output.cpp
std::unique_ptr<WaveInput> MakeDeviceWaveInput();  // wave_input.cpp

namespace {

float LinearVolume(int volume) {
  // The control's scale is perceptual; the outputs' is linear.
  return QAudio::convertVolume(volume / 100.0, QAudio::LogarithmicVolumeScale,
                               QAudio::LinearVolumeScale);
}

// ---- pipelines let go ---------------------------------------------------------------------------

// A pipeline let go is stopped and freed on a thread of its own: its change to the NULL state
// joins its streaming threads, which takes as long as the slowest of them (a type search in
// a large file of noise on a loaded machine), so this thread never waits for it. Never
// destroyed: a thread may still run when the process ends.
struct Freeing {
  std::mutex mutex;
  std::condition_variable done;
  int count = 0;        // pipelines being freed
  QByteArray stopGate;  // tests: a movie's pipeline waits here before its stop
};

Freeing& Freeings() {
  static auto* freeing = [] {
    auto* f = new Freeing;
    f->stopGate = qgetenv("SLIDESHOW_TEST_MOVIE_STOP_GATE");
    return f;
  }();
  return *freeing;
}

// Held only by a test: leaves the folder "<gate>.reached", then waits until the file <gate>
// exists, as a pipeline that does not answer its stop would. The gate is the one set when
// the pipeline was let go: a pipeline let go earlier, whose thread comes here only after a
// test has set a gate, is never held by it.
void WaitAtMovieStopGate(const QByteArray& gate) {
  if (gate.isEmpty()) return;
  const QByteArray reached = gate + ".reached";
  if (::mkdir(reached.constData(), 0700) != 0 && errno != EEXIST)
    qWarning("the movie stop gate's mark %s could not be made", reached.constData());
  struct stat st {};
  while (::stat(gate.constData(), &st) != 0) ::usleep(20000);
}

void Free(GstElement* pipeline, const QByteArray& gate) {
  WaitAtMovieStopGate(gate);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
}

void FreeAside(GstElement* pipeline, bool movie) {
  Freeing& f = Freeings();
  QByteArray gate;
  {
    std::lock_guard lock(f.mutex);
    ++f.count;
    if (movie) gate = f.stopGate;
  }
  auto work = [pipeline, gate] {
    Free(pipeline, gate);
    Freeing& f = Freeings();
    {
      std::lock_guard lock(f.mutex);
      --f.count;
    }
    f.done.notify_all();
  };
  try {
    std::thread(work).detach();
  } catch (const std::system_error& e) {
    qWarning("no thread to free a pipeline on (%s): it is freed here", e.what());
    work();
  }
}

int PipelinesBeingFreed() {
  Freeing& f = Freeings();
  std::lock_guard lock(f.mutex);
  return f.count;
}

bool WaitUntilFreed(int ms) {
  Freeing& f = Freeings();
  std::unique_lock lock(f.mutex);
  return f.done.wait_for(lock, std::chrono::milliseconds(ms), [&f] { return f.count == 0; });
}

void SetMovieStopGate(const char* gate) {
  Freeing& f = Freeings();
  std::lock_guard lock(f.mutex);
  f.stopGate = gate ? QByteArray(gate) : QByteArray();
}

// ---- one file on a playbin
// ------------------------------------------------------------------------

// A file on a playbin of its own: a sound, or a movie whose frames are fetched from an
// application sink as pictures. Qt's player linked its outputs from GStreamer's streaming
// thread, which then waited for a lock that this thread held while it seeked or stopped the
// same player: the two froze for ever. Here the streaming threads never wait for this
// thread, and this thread never waits for them: it changes the pipeline's state only upwards
// or to paused, seeks once the preroll is over, asks for the position, fetches the bus
// messages and the frames by polling, and leaves the stop to another thread (FreeAside).
class PlaybinSession final : public Session {
 public:
  explicit PlaybinSession(bool movie) : movie_(movie) {
    audio = new QAudioOutput(this);
    connect(audio, &QAudioOutput::volumeChanged, this, [this](float v) { ApplyVolume(v); });
    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, [this] { Poll(); });
  }
  ~PlaybinSession() override { Release(); }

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
    // Sound, and for a movie its picture; no subtitles. The volume is a filter of our own,
    // whose setting never waits for a streaming thread (playbin's own takes a lock they hold
    // while they link the streams).
    constexpr int kFlagVideo = 1 << 0, kFlagAudio = 1 << 1;
    g_object_set(pipeline_, "flags", movie_ ? kFlagVideo | kFlagAudio : kFlagAudio, nullptr);
    volume_ = gst_element_factory_make("volume", nullptr);
    if (volume_) {
      gst_object_ref_sink(volume_);
      g_object_set(volume_, "volume", static_cast<gdouble>(audio->volume()), nullptr);
      g_object_set(pipeline_, "audio-filter", volume_, nullptr);
    }
    if (movie_) {
      frames_ = MakeFrameSink();
      if (frames_) g_object_set(pipeline_, "video-sink", frames_, nullptr);
    } else if (GstElement* video = gst_element_factory_make("fakesink", nullptr)) {
      g_object_set(pipeline_, "video-sink", video, nullptr);
    }
    g_object_set(pipeline_, "audio-sink", MakeAudioSink(), nullptr);
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    g_object_set(pipeline_, "uri", uri.constData(), nullptr);
    loaded_ = false;
    want_playing_ = false;
    last_position_ = -1;
    // Returns at once: the preroll runs on the streaming threads and ends on the bus.
    if (gst_element_set_state(pipeline_, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
      start_failed_ = true;
    poll_->start();
  }
  void Play() override { SetWanted(true); }
  void Pause() override { SetWanted(false); }
  void Rewind() override {
    if (!pipeline_ || !loaded_) return;
    Seek0();
    SetWanted(true);
  }
  // Silent at once, its frames no longer fetched; the pipeline is stopped and freed aside.
  void Release() override {
    poll_->stop();
    if (bus_) {
      gst_object_unref(bus_);
      bus_ = nullptr;
    }
    if (volume_) {
      g_object_set(volume_, "mute", TRUE, nullptr);
      gst_object_unref(volume_);
      volume_ = nullptr;
    }
    if (frames_) {
      gst_object_unref(frames_);
      frames_ = nullptr;
    }
    if (sample_) {
      gst_sample_unref(sample_);
      sample_ = nullptr;
    }
    if (pipeline_) FreeAside(std::exchange(pipeline_, nullptr), movie_);
  }
  void SetLoops(bool infinite) override { loops_ = infinite; }
  bool CanShowVideo() const override { return movie_; }
  void SetVolume(int volume) override { audio->setVolume(LinearVolume(volume)); }
  bool Playing() const override { return loaded_ && want_playing_; }
  QString ErrorText() const override { return error_text_; }
  // Converted when it is painted, once.
  QImage FrameImage() override {
    if (image_.isNull() && sample_) image_ = ImageOf(sample_);
    return image_;
  }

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

  // The frames as 32-bit RGB (the bytes B G R x, QImage's RGB32), converted on the streaming
  // thread; only the newest is kept. Held by the session too, for fetching.
  static GstElement* MakeFrameSink() {
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!sink) return nullptr;
    gst_object_ref_sink(sink);
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    g_object_set(sink, "caps", caps, "max-buffers", 1u, "drop", TRUE, "sync", TRUE,
                 "enable-last-sample", FALSE, nullptr);
    gst_caps_unref(caps);
    return sink;
  }

  static QImage ImageOf(GstSample* sample) {
    const GstStructure* format = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    int w = 0, h = 0;
    if (!format || !buffer || !gst_structure_get_int(format, "width", &w) ||
        !gst_structure_get_int(format, "height", &h) || w <= 0 || h <= 0)
      return {};
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return {};
    QImage image;
    // Rows as the converter laid them out: at least 4 bytes a pixel, padded alike.
    const gsize stride = map.size / static_cast<gsize>(h);
    if (stride >= static_cast<gsize>(w) * 4)
      image = QImage(map.data, w, h, static_cast<qsizetype>(stride), QImage::Format_RGB32).copy();
    gst_buffer_unmap(buffer, &map);
    return image;
  }

  // Applied at once, loading or not: the filter's setting takes only its own short lock.
  void ApplyVolume(float linear) {
    if (volume_) g_object_set(volume_, "volume", static_cast<gdouble>(linear), nullptr);
  }

  void SetWanted(bool playing) {
    want_playing_ = playing;
    if (pipeline_ && loaded_)
      gst_element_set_state(pipeline_, playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
  }

  bool Seek0() {
    return gst_element_seek_simple(
        pipeline_, GST_FORMAT_TIME,
        static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
  }

  // An event handler may release or retire this session: each step checks.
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
    if (frames_) FetchFrame();
    if (!pipeline_) return;
    gint64 pos = 0;
    if (gst_element_query_position(pipeline_, GST_FORMAT_TIME, &pos) && pos > 0 &&
        pos != last_position_) {
      last_position_ = pos;
      on_position(pos / GST_MSECOND);
    }
  }

  void FetchFrame() {
    GstSample* sample = nullptr;
    g_signal_emit_by_name(frames_, "try-pull-sample", static_cast<GstClockTime>(0), &sample);
    if (!sample) return;
    if (sample_) gst_sample_unref(sample_);
    sample_ = sample;
    image_ = QImage();
    if (on_frame) on_frame();
  }

  // Returns false when the session is released meanwhile.
  bool Handle(GstMessage* msg) {
    const bool fromPipeline = GST_MESSAGE_SRC(msg) == GST_OBJECT(pipeline_);
    switch (GST_MESSAGE_TYPE(msg)) {
      case GST_MESSAGE_ERROR: {
        GError* err = nullptr;
        gst_message_parse_error(msg, &err, nullptr);
        const QString text = err ? QString::fromUtf8(err->message) : QString();
        if (err) g_error_free(err);
        want_playing_ = false;
        Release();  // nothing after the error counts
        ReportError(text);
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
        return bus_ != nullptr;
      default:
        break;
    }
    return true;
  }

  // The preroll is over. A file in which nothing of what this session plays was found is
  // known now not to play: reported at once, not left to the player's give-up.
  bool Loaded() {
    loaded_ = true;
    gint audioStreams = 0, videoStreams = 0;
    g_object_get(pipeline_, "n-audio", &audioStreams, "n-video", &videoStreams, nullptr);
    if (audioStreams == 0 && (!movie_ || videoStreams == 0)) {
      Release();
      ReportError(movie_ ? QStringLiteral("The file holds no picture or sound.")
                         : QStringLiteral("The file holds no sound."));
      return false;
    }
    if (want_playing_) gst_element_set_state(pipeline_, GST_STATE_PLAYING);
    on_status(kLoadedMedia);
    return bus_ != nullptr;
  }

  void ReportError(const QString& text) {
    error_text_ = text;
    on_error(text);
  }

  const bool movie_;
  GstElement* pipeline_ = nullptr;
  GstBus* bus_ = nullptr;
  GstElement* volume_ = nullptr;  // the volume filter
  GstElement* frames_ = nullptr;  // a movie's frame sink
  GstSample* sample_ = nullptr;   // the newest frame
  QImage image_;                  // that frame as a picture, once painted
  QAudioOutput* audio;            // holds the volume (linear)
  QTimer* poll_;
  QString error_text_;
  gint64 last_position_ = -1;
  bool loaded_ = false;
  bool want_playing_ = false;
  bool loops_ = false;
  bool start_failed_ = false;
};

Session* MakeMovieSession() { return new PlaybinSession(true); }
Session* MakeSoundSession() { return new PlaybinSession(false); }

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
                             &StartLibraries,      &PipelinesBeingFreed, &WaitUntilFreed,
                             &SetMovieStopGate};

}  // namespace
}  // namespace platform::media_detail

extern "C" __attribute__((visibility("default"))) const void* slideshow_module_entry() {
  return &platform::media_detail::kModule;
}
