#include "platform/mediaplayer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

#include "platform/media_module.h"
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

  // Shows the frames of `session` from now on, black until the first.
  void Follow(media_detail::Session* session) {
    followed_ = session;
    Blank();
  }
  // A new frame of `session`; those of a session let go are dropped.
  void FrameArrived(media_detail::Session* session) {
    if (session != followed_.data()) return;
    pending_ = true;
    update();
  }
  // Stops showing `session`'s frames: the area turns black.
  void Unfollow(media_detail::Session* session) {
    if (session != followed_.data()) return;
    followed_ = nullptr;
    Blank();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (pending_ && followed_) image_ = followed_->FrameImage();
    pending_ = false;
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
    pending_ = false;
    image_ = QImage();
    update();
  }

  QPointer<media_detail::Session> followed_;
  bool pending_ = false;  // a frame came that is not painted yet
  QImage image_;          // the frame painted last
};

namespace {

using media_detail::Session;

// Shows the frames of `s` in `area` (nullptr: in none).
void SetSessionVideo(Session* s, VideoArea* area) {
  if (auto* old = static_cast<VideoArea*>(s->area.data())) old->Unfollow(s);
  s->area = area;
  s->on_frame = nullptr;
  if (!area) return;
  area->Follow(s);
  QPointer<VideoArea> shown(area);
  s->on_frame = [s, shown] {
    if (shown) shown->FrameArrived(s);
  };
}

}  // namespace

namespace {

// The module, once a player has made a session: asking for it loads nothing.
const media_detail::MediaModule* g_usedModule = nullptr;

// How long the end of a run waits for the pipelines still being freed.
constexpr int kSettleMs = 5000;

}  // namespace

int MediaPlayer::FilesBeingLetGo() {
  return g_usedModule ? g_usedModule->pipelinesBeingFreed() : 0;
}

// At the end of a run that ends by returning from main (the tests; the program itself ends
// at once, after its saves), the pipelines still being freed get a moment to finish: a
// pipeline freed while its libraries shut down may still use the audio device.
void MediaPlayer::SettleLetGo() {
  if (g_usedModule && !g_usedModule->waitUntilFreed(kSettleMs))
    qWarning("media: %d pipelines were still being freed at the end of the run",
             g_usedModule->pipelinesBeingFreed());
}

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {
  InitMediaBackend();
  static bool settleAtEnd = false;
  if (!settleAtEnd && QCoreApplication::instance()) {
    settleAtEnd = true;
    qAddPostRoutine(&SettleLetGo);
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
  // Until the media libraries are set up, the file waits, playing as the program reads
  // it, and the interface goes on; it starts once they are, unless it was let go.
  if (awaiting_set_up_) return;
  if (!media_detail::MediaLibrariesReady(this, [this] {
        awaiting_set_up_ = false;
        if (!current_ && !url_.isEmpty() &&
            (state_ == kPlayStatePlaying || state_ == kPlayStatePaused))
          StartSession();
      })) {
    awaiting_set_up_ = true;
    return;
  }
  // Sound alone goes on a playbin; only a movie shown in a widget needs Qt's player.
  QString why;
  const media_detail::MediaModule* module = media_detail::LoadMediaModule(&why);
  if (!module) {
    Fail(tr("The media module cannot be loaded: %1").arg(why));
    return;
  }
  g_usedModule = module;
  Session* s = video_ ? module->makeMovieSession() : module->makeSoundSession();
  s->owner = this;
  s->setParent(this);
  current_ = s;
  position_ms_ = 0;
  s->SetVolume(volume_);
  s->SetLoops(loop_);
  if (video_) {
    SetSessionVideo(s, video_.data());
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

// The current player is let go at once: silent, its frames dropped, no event of it counted
// after; its pipeline stops aside (Session::Release), so nothing here waits for it.
void MediaPlayer::Retire(bool now) {
  Session* s = current_;
  if (!s) return;
  current_ = nullptr;
  s->setParent(nullptr);
  if (s->holds_video) SetSessionVideo(s, nullptr);
  s->holds_video = false;
  s->Release();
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

// The load of the current player `s` is over: it plays now if it is to.
void MediaPlayer::LoadEnded(Session* s, bool playable) {
  s->loading = false;
  MediaPlayer* owner = s->owner;
  if (owner && owner->current_ == s && playable && owner->state_ == kPlayStatePlaying) s->Play();
}

void MediaPlayer::OnSessionStatus(Session* s, int status) {
  MediaPlayer* owner = s->owner;
  if (!owner || owner->current_ != s) return;
  if (s->loading) {
    if (status != media_detail::kLoadedMedia && status != media_detail::kEndOfMedia &&
        status != media_detail::kInvalidMedia)
      return;
    LoadEnded(s, status == media_detail::kLoadedMedia);
  }
  owner->OnMediaStatus(status);
}

void MediaPlayer::OnSessionError(Session* s, const QString& text) {
  MediaPlayer* owner = s->owner;
  if (!owner || owner->current_ != s) return;
  if (s->loading) LoadEnded(s, false);
  owner->OnError(text);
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
    return;  // a file still waiting for the set-up starts once it is over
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

// The file is let go (a later Play loads it afresh): nothing here waits for its pipeline.
void MediaPlayer::Stop() {
  ended_timer_->stop();
  start_timer_->stop();
  Retire();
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
  if (current_) current_->SetVolume(volume_);
}

void MediaPlayer::SetVideoOutput(VideoArea* area) {
  if (video_) video_->removeEventFilter(this);
  video_ = area;
  video_object_ = area;
  // A loading player takes or drops the area only with its next file.
  // A sound-only player shows nothing; the movie set next gets the area.
  if (current_ && !current_->loading && current_->CanShowVideo() &&
      current_->holds_video != (area != nullptr)) {
    SetSessionVideo(current_, area);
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

// Reported at once; the pipeline is let go aside.
void MediaPlayer::Fail(const QString& why) {
  error_ = why.isEmpty() ? tr("The file cannot be played.") : why;
  start_timer_->stop();
  Retire();
  SetState(kPlayStateStopped);
}

void MediaPlayer::OnMediaStatus(int status) {
  if (state_ != kPlayStatePlaying) return;
  switch (status) {
    case media_detail::kBufferingMedia:
    case media_detail::kBufferedMedia:
      if (!begun_ && current_->Playing()) {
        begun_ = true;
        start_timer_->stop();
      }
      break;
    case media_detail::kEndOfMedia:
      if (loop_) {  // the backend normally loops by itself; this is the fallback
        current_->Rewind();
        break;
      }
      begun_ = true;
      start_timer_->stop();
      SetState(kPlayStateMediaEnded);
      ended_timer_->start(kEndedHoldMs);
      break;
    case media_detail::kInvalidMedia:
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
