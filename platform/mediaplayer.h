#pragma once
// The media player of the program's windows: set the file, play, stop, close, volume
// 0..100 and a numeric play state.
//
// Each file is loaded on a player of its own, a GStreamer playbin driven from this thread;
// a movie's frames go from its own sink to the video widget, which shows the current
// player's. A new file gets a new player at once. A player let go (a stop, a close, a new
// file, a failure) is silent and unseen at once, and its pipeline is stopped and freed on a
// thread of its own: that stop joins the pipeline's streaming threads, which may take as
// long as the slowest of them, and nothing here waits for it, not even the program's exit.
#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;
class QWidget;

namespace platform {

class VideoArea;  // the widget a movie is shown in
namespace media_detail {
class Session;  // one file's load and play (media_module.h)
}

// Play state codes, as the program reads them.
enum PlayStateCode : int {
  kPlayStateUndefined = 0,  // nothing loaded (also after Close)
  kPlayStateStopped = 1,    // stopped, ended a moment ago, or failed to start
  kPlayStatePaused = 2,
  kPlayStatePlaying = 3,        // playing, or loading after Play
  kPlayStateMediaEnded = 8,     // reached the end; turns to stopped shortly after
  kPlayStateTransitioning = 9,  // not reported: loading after Play reads as playing
  kPlayStateReady = 10,         // a file is set and has not been played yet
};

// Selects the GStreamer media backend (the only one that runs without a sound card).
// Called by the players themselves; call it early in main() too, before any video
// widget touches Qt Multimedia.
void InitMediaBackend();

// The players are in the media module (media_module.h), loaded with the first file
// played. Once a window of the program has first painted, this loads it and starts its
// libraries in the background, so that the first movie starts as fast as the later
// ones; silently. Core asks for it when a movie enters the slide list (the libraries take
// memory a show of pictures does not need).
void WarmUpMediaAfterFirstPaint();
// How often the warm-up was asked for (tests).
int MediaWarmUpRequests();

class MediaPlayer : public QObject {
  Q_OBJECT

 public:
  explicit MediaPlayer(QObject* parent = nullptr);
  ~MediaPlayer() override;

  // When true (the default) setting the URL starts the file.
  void SetAutoStart(bool on);
  bool AutoStart() const { return auto_start_; }

  // URL: the full path of the file to play. An empty path closes the player.
  void SetURL(const QString& path);
  QString URL() const { return url_; }

  // "full" by default; "none" for a bare video area with no controls.
  void SetUiMode(const QString& mode) { ui_mode_ = mode; }
  void SetUiModeNone() { ui_mode_ = QStringLiteral("none"); }
  QString UiMode() const { return ui_mode_; }

  // On: play the file over and over.
  void SetLoop(bool on);
  bool Loop() const { return loop_; }

  void Play();  // starts the file set in URL (or resumes after Pause)
  void Pause();
  void Stop();
  void Close();  // close: stop and release the file; URL becomes empty

  // 0..100, applied at once; values outside are clamped.
  void SetVolume(int volume);
  int Volume() const { return volume_; }

  // One of PlayStateCode.
  int PlayState() const { return state_; }

  // Why the last Play failed (the file cannot be opened or decoded); empty otherwise.
  QString Error() const { return error_; }

  // True once the file set by the last Play has really started sounding or showing.
  bool PlaybackBegun() const { return begun_; }

  // True while the file set by the last Play waits for the media libraries' one-time
  // set-up (minutes on a new account, run aside): it reads as playing and starts after.
  bool WaitingForSetUp() const { return awaiting_set_up_; }

  // Where the file set by the last Play is, in milliseconds, as last reported while it
  // played; 0 before. A looping file's position goes back when it starts over.
  qint64 PositionMs() const { return position_ms_; }

  // Files let go whose pipelines are still being stopped and freed aside (in all players
  // together).
  static int FilesBeingLetGo();
  // Waits at most a few seconds for those pipelines to be freed; runs by itself at the end
  // of a run that returns from main (the program ends without it, once its files are saved).
  static void SettleLetGo();

  // Makes a video widget for this player under `parent` and shows the video there: black
  // until a movie's first frame, and black again once the movie is let go. Clicks and key
  // presses on it are reported through Clicked and KeyPressed.
  QWidget* CreateVideoWidget(QWidget* parent);

 signals:
  void PlayStateChanged(int state);
  void Clicked();
  // keyChar as a key-press handler reads it: 27 Esc, 13 Enter, else the character.
  void KeyPressed(int keyChar);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Session = media_detail::Session;
  void StartSession();
  void Retire(bool now = false);
  static void DeleteSoon(Session* session);
  static void LoadEnded(Session* session, bool playable);
  static void OnSessionStatus(Session* session, int status);
  static void OnSessionError(Session* session, const QString& text);
  void SetVideoOutput(VideoArea* area);  // nullptr: audio only
  void SetState(int state);
  void Fail(const QString& why);
  void OnMediaStatus(int status);
  void OnError(const QString& text);

  Session* current_ = nullptr;     // the player of the file set last; null when none is
  QTimer* ended_timer_ = nullptr;  // media ended -> stopped
  QTimer* start_timer_ = nullptr;  // gives up on a file that never starts
  QPointer<VideoArea> video_;      // the video area, watched for clicks and keys
  // The same area as a plain object: its events still come while it is being destroyed,
  // when it is no longer a VideoArea.
  const QObject* video_object_ = nullptr;
  QString url_;
  QString ui_mode_ = QStringLiteral("full");
  QString error_;
  bool auto_start_ = true;
  bool loop_ = false;
  bool begun_ = false;
  bool awaiting_set_up_ = false;  // the file waits for the media libraries' set-up
  qint64 position_ms_ = 0;
  int volume_ = 100;
  int state_ = kPlayStateUndefined;
};

}  // namespace platform
