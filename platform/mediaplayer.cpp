#include "platform/mediaplayer.h"

#include <QAudio>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

#include "platform/raise.h"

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

// One file's load and play on its own QMediaPlayer and audio output (an audio output
// moved to another player would detach from this one, which touches its pipeline).
class MediaPlayer::Session : public QObject {
 public:
  explicit Session(MediaPlayer* owner) : owner(owner) {
    player = new QMediaPlayer(this);
    audio = new QAudioOutput(this);
    player->setAudioOutput(audio);
  }
  QMediaPlayer* player;
  QAudioOutput* audio;
  QPointer<MediaPlayer> owner;
  bool loading = false;  // set until the preroll has finished or failed
  bool holds_video = false;
  int in_signal = 0;  // its signals being handled now (it must outlive them)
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
  auto* s = new Session(this);
  s->setParent(this);
  current_ = s;
  s->audio->setVolume(QAudio::convertVolume(volume_ / 100.0, QAudio::LogarithmicVolumeScale,
                                            QAudio::LinearVolumeScale));
  s->player->setLoops(loop_ ? QMediaPlayer::Infinite : QMediaPlayer::Once);
  if (video_) {
    s->player->setVideoOutput(video_.data());
    s->holds_video = true;
  }
  connect(s->player, &QMediaPlayer::mediaStatusChanged, s, [s](QMediaPlayer::MediaStatus status) {
    ++s->in_signal;
    OnSessionStatus(s, status);
    --s->in_signal;
  });
  connect(s->player, &QMediaPlayer::errorOccurred, s,
          [s](QMediaPlayer::Error, const QString& text) {
            ++s->in_signal;
            OnSessionError(s, text);
            --s->in_signal;
          });
  connect(s->player, &QMediaPlayer::positionChanged, s, [s](qint64 pos) {
    MediaPlayer* owner = s->owner;
    if (!owner || owner->current_ != s) return;
    if (pos > 0 && owner->state_ == kPlayStatePlaying && !owner->begun_) {
      owner->begun_ = true;
      owner->start_timer_->stop();
    }
  });
  // From here until the load has finished or failed the player is left alone; play
  // follows in LoadEnded.
  s->loading = true;
  s->player->setSource(QUrl::fromLocalFile(QFileInfo(url_).absoluteFilePath()));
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
    if (s->holds_video) ++video_held_;
    return;
  }
  FinishRetired(s, now);
}

void MediaPlayer::FinishRetired(Session* s, bool now) {
  s->player->stop();
  s->player->setSource(QUrl());  // the file is released now
  if (s->holds_video) s->player->setVideoOutput(static_cast<QObject*>(nullptr));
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
    if (playable && owner->state_ == kPlayStatePlaying) s->player->play();
    return false;
  }
  LeftBehind().removeOne(s);
  const bool held = s->holds_video;
  FinishRetired(s, false);
  if (!owner || !held) return true;
  --owner->video_held_;
  if (owner->start_pending_ && owner->video_held_ == 0) {
    owner->start_pending_ = false;
    owner->StartSession();
  }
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
  start_pending_ = false;
  Retire();  // the previous file is released
  url_ = path;
  error_.clear();
  begun_ = false;
  SetState(kPlayStateReady);
  if (auto_start_) Play();
}

void MediaPlayer::SetLoop(bool on) {
  loop_ = on;
  if (current_) current_->player->setLoops(on ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

void MediaPlayer::Play() {
  if (url_.isEmpty()) return;
  if (state_ == kPlayStatePaused) {
    if (current_ && !current_->loading) current_->player->play();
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
  if (!QFileInfo(url_).isFile()) {
    Fail(tr("File not found."));
    return;
  }
  Retire();  // a fresh load, also after a failed one
  if (video_held_ > 0) {
    // The video widget follows one player at a time; a movie left behind still loading
    // keeps it until its load is over.
    start_pending_ = true;
    start_timer_->start(kStartTimeoutMs);
    return;
  }
  StartSession();
}

void MediaPlayer::Pause() {
  if (state_ != kPlayStatePlaying) return;
  if (current_ && !current_->loading) current_->player->pause();
  SetState(kPlayStatePaused);
}

void MediaPlayer::Stop() {
  ended_timer_->stop();
  start_timer_->stop();
  start_pending_ = false;
  if (current_ && !current_->loading) {
    current_->player->stop();
  } else {
    Retire();
  }
  if (state_ != kPlayStateUndefined) SetState(kPlayStateStopped);
}

void MediaPlayer::Close() {
  ended_timer_->stop();
  start_timer_->stop();
  start_pending_ = false;
  Retire();
  url_.clear();
  error_.clear();
  begun_ = false;
  SetState(kPlayStateUndefined);
}

void MediaPlayer::SetVolume(int volume) {
  volume_ = qBound(0, volume, 100);
  // The control's scale is perceptual; the audio output's is linear.
  if (current_)
    current_->audio->setVolume(QAudio::convertVolume(
        volume_ / 100.0, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale));
}

void MediaPlayer::SetVideoOutput(QVideoWidget* widget) {
  if (video_) video_->removeEventFilter(this);
  video_ = widget;
  // A loading player takes or drops the widget only with its next file.
  if (current_ && !current_->loading && current_->holds_video != (widget != nullptr)) {
    current_->player->setVideoOutput(static_cast<QObject*>(widget));
    current_->holds_video = widget != nullptr;
  }
  if (widget) {
    if (widget->focusPolicy() == Qt::NoFocus) widget->setFocusPolicy(Qt::StrongFocus);
    widget->installEventFilter(this);
  }
}

QWidget* MediaPlayer::CreateVideoWidget(QWidget* parent) {
  auto* widget = new QVideoWidget(parent);
  SetVideoOutput(widget);
  return widget;
}

bool MediaPlayer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == video_) {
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
  start_pending_ = false;
  Retire();
  SetState(kPlayStateStopped);
}

void MediaPlayer::OnMediaStatus(int status) {
  if (state_ != kPlayStatePlaying) return;
  switch (status) {
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
      if (!begun_ && current_->player->playbackState() == QMediaPlayer::PlayingState) {
        begun_ = true;
        start_timer_->stop();
      }
      break;
    case QMediaPlayer::EndOfMedia:
      if (loop_) {  // the backend normally loops by itself; this is the fallback
        current_->player->setPosition(0);
        current_->player->play();
        break;
      }
      begun_ = true;
      start_timer_->stop();
      SetState(kPlayStateMediaEnded);
      ended_timer_->start(kEndedHoldMs);
      break;
    case QMediaPlayer::InvalidMedia:
      Fail(current_->player->errorString());
      break;
    default:
      break;
  }
}

void MediaPlayer::OnError(const QString& text) {
  if (state_ == kPlayStatePlaying || state_ == kPlayStatePaused) Fail(text);
}

}  // namespace platform
