// The linked WAV recorder window.
#include "sound/linked_wav_recorder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "core/common.h"
#include "core/core_values.h"
#include "core/monitors.h"
#include "core/services.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/wavinfo.h"
#include "sound/background_sound.h"
#include "sound/linked_sound_window.h"

namespace sound {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kRecordTitle = QStringLiteral("画像連動効果音録音");

// A directory search finds a file of that name.
bool FileFound(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Whether a new file can be made in the folder of `path`. The test file has a name of its
// own, so no file of the folder is ever touched.
bool FolderTakesNewFile(const QString& path) {
  if (path.isEmpty()) return false;
  const QString folder = QFileInfo(path).absolutePath();
  if (!QFileInfo(folder).isDir()) return false;
  QTemporaryFile probe(folder + QStringLiteral("/.recordtest-XXXXXX.dat"));
  return probe.open();  // removed again when it goes
}

void SaveFailedMessage() {
  platform::MsgBox(QStringLiteral("効果音が保存できません。"), platform::kIconExclamation,
                   QStringLiteral("効果音保存エラー"));
}

}  // namespace

// The two channel options are built here as a two-element array, so that channelOptions can reach
// them by index. Every other control is a member that needs only placing.
LinkedWavRecorder::LinkedWavRecorder() {
  SetCaption(QStringLiteral("画像連動効果音(WAV)録音・再生"));
  SetClientSize(6360, 2880);
  recordingFrame.Move(120, 60, 2640, 735);
  const char* captions[] = {"ステレオ", "モノラル"};
  for (int i = 0; i < 2; ++i) {
    channelOptions_[i] =
        std::make_unique<platform::OptionButton>(&recordingFrame, QString::fromUtf8(captions[i]));
    // "モノラル" first, as the window shows them.
    channelOptions_[i]->Move(i == 1 ? 120 : 1320, 300, 1140, 315);
  }
  recordingLabel.Move(3000, 180, 1095, 255);
  playingLabel.Move(4200, 180, 1095, 255);
  // Only recordingLabel is painted red; playingLabel keeps its default colour.
  for (platform::Label* red : {&recordingLabel}) red->SetForeColor(QColor(255, 0, 0));
  recordingLabel.SetVisible(false);
  playingLabel.SetVisible(false);
  pathBox.Move(120, 960, 6120, 315);
  statusLabel.Move(120, 1380, 6120, 255);
  recordButton.Move(120, 2160, 1095, 495);
  stopButton.Move(1320, 2160, 1095, 495);
  playButton.Move(2520, 2160, 1095, 495);
  closeButton.Move(5145, 2160, 1095, 495);

  connect(&recordButton, &platform::CommandButton::Click, this,
          &LinkedWavRecorder::onRecordClicked);
  connect(&stopButton, &platform::CommandButton::Click, this, &LinkedWavRecorder::onStopClicked);
  connect(&playButton, &platform::CommandButton::Click, this, &LinkedWavRecorder::onPlayClicked);
  connect(&closeButton, &platform::CommandButton::Click, this, &LinkedWavRecorder::onCloseClicked);
}

// An index outside 0..1 throws ProgramError with kErrNoArrayElement instead of reading past the
// two-element array.
platform::OptionButton& LinkedWavRecorder::channelOptions(int index) {
  if (index < 0 || index > 1)
    throw platform::ProgramError(platform::kErrNoArrayElement,
                                 QStringLiteral("Control array element does not exist"));
  return *channelOptions_[static_cast<size_t>(index)];
}

// The three action buttons start disabled. Record is re-enabled only when the write test passes,
// and play only when the linked file already exists.
void LinkedWavRecorder::onLoad() {
  channelOptions(1).SetValue(true);
  recordButton.SetEnabled(false);
  stopButton.SetEnabled(false);
  playButton.SetEnabled(false);
  const core::PathState& paths = core::Paths();
  const bool ok = platform::TryStep([this, &paths] {
    Move((platform::ScreenWidth() - Width()) / 2.0, (platform::ScreenHeight() - Height()) / 2.0);
    // RecordingWavPath becomes the selected slide's trimmed linked ".wav" name. With no slide the
    // name is "", FolderTakesNewFile returns false and recording stays off.
    core::SetRecordingWavPath(
        LinkedSoundName(core::TheServices().SelectedSlidePath(), QStringLiteral(".wav")).trimmed());
    pathBox.SetText(paths.RecordingWavPath);
  });
  // If TryStep reports a failure (ok false), the write test counts as failed even without probing
  // the folder. Example: path "" gives false from FolderTakesNewFile, so WriteTestFailed is 1.
  WriteTestFailed = ok && FolderTakesNewFile(paths.RecordingWavPath) ? 0 : 1;
  if (WriteTestFailed) {
    platform::MsgBox(
        QStringLiteral("録音できません。") + kCrLf +
            QStringLiteral("画像の保存先フォルダを変更してください。") + kCrLf +
            QStringLiteral("または、メニューの設定で画像連動フォルダ指定を行ってください。"),
        platform::kIconExclamation, QStringLiteral("連動録音不可"));
    statusLabel.SetCaption(
        QStringLiteral("録音できません。（このフォルダへの書込み許可がありません。）"));
  } else {
    statusLabel.SetCaption(QStringLiteral("録音可能です。"));
    recordButton.SetEnabled(true);
  }
  // Playing is decided apart from the write test, so an existing recording can still be played
  // back from a folder that takes no new file.
  if (FileFound(paths.RecordingWavPath)) playButton.SetEnabled(true);
}

void LinkedWavRecorder::onActivate() {
  platform::TryStep([this] {
    const int i = core::MainMonitorIndex();
    const core::TwipsRect m = core::MonitorRectTwips(i);
    // Example, centred case: monitor Left 0, Width 19200 and window width 6360 give a left edge of
    // 0 + (19200 - 6360) / 2 = 6420.
    if (core::Sound().RecordFromDblClickWindow)
      Move(m.Left + 300, m.Top + 300);
    else
      Move(m.Left + (m.Width - Width()) / 2.0, m.Top + (m.Height - Height()) / 2.0);
  });
}

// agreedTarget_ is cleared at the start of each recording. A name is therefore asked about at most
// once per recording: when recording starts, and again at save time only if the name in the box
// has changed.
bool LinkedWavRecorder::MayWriteTo(const QString& target) {
  // The empty template waits for this very recording: nothing of the user's is lost.
  if (target == agreedTarget_ || !QFileInfo::exists(target) ||
      platform::IsNarrationWavTemplate(target))
    return true;
  // An existing file that is not a WAV is refused with a message before any overwrite question is
  // asked.
  if (!ReplaceableByRecording(target)) return false;
  if (platform::MsgBox(target + kCrLf + QStringLiteral("このファイルはすでに存在します。") + kCrLf +
                           kCrLf + QStringLiteral("上書きしますか ?"),
                       platform::kButtonsYesNo | platform::kIconQuestion,
                       kRecordTitle) != platform::kAnswerYes)
    return false;
  // Remembered so that SaveRecording's second call for the same name returns true without asking
  // again.
  agreedTarget_ = target;
  return true;
}

bool LinkedWavRecorder::ReplaceableByRecording(const QString& target) {
  const QFileInfo info(target);
  // A zero-length file or a WAV may be recorded over. A directory of that name fails isFile and is
  // refused.
  if (info.isFile() && (info.size() == 0 || platform::IsWavFile(target))) return true;
  // A picture or any other file is never replaced by a recording.
  platform::MsgBox(
      target + kCrLf + QStringLiteral("このファイルはWAVファイルではないため、上書きできません。"),
      platform::kIconExclamation, kRecordTitle);
  return false;
}

void LinkedWavRecorder::onRecordClicked() {
  const QString linked = core::Paths().RecordingWavPath;
  const QString target = pathBox.Text().trimmed();
  // Cleared so that an agreement given for an earlier recording never carries over to this one.
  agreedTarget_.clear();
  if (target.isEmpty()) {
    SaveFailedMessage();
    return;
  }
  // A real recording at the linked name brings one question. When the box names that same file,
  // the Yes counts as consent for it, after the WAV check, so MayWriteTo does not ask a second
  // time.
  if (FileFound(linked) && !platform::IsNarrationWavTemplate(linked)) {
    if (platform::MsgBox(QStringLiteral("画像連動効果音(WAV)を上書き録音しますか ?"),
                         platform::kButtonsYesNo | platform::kIconQuestion,
                         kRecordTitle) != platform::kAnswerYes)
      return;
    if (target == linked) {
      if (!ReplaceableByRecording(target)) return;
      agreedTarget_ = target;
    }
  }
  // A name typed in the box is asked about on its own.
  if (!MayWriteTo(target)) return;

  platform::WaveFormat format;
  // Option 1 ("モノラル") records 1 channel, otherwise 2; the rate and sample size are fixed at 44100
  // Hz and 16 bits.
  format.channels = channelOptions(1).Value() ? 1 : 2;
  format.samplesPerSec = 44100;
  format.bitsPerSample = 16;
  recorder_.Open(format);
  // On failure the error is logged and the recorder closed. The buttons are left unchanged, so
  // record stays enabled for another try.
  if (!recorder_.Record()) {
    platform::LogSwallowed(platform::SwallowLabel{"record"}, "record",
                           std::runtime_error(recorder_.Error().toStdString()));
    recorder_.Close();
    platform::MsgBox(QStringLiteral("録音できません。") + kCrLf +
                         QStringLiteral("録音できる機器が見つかりません。"),
                     platform::kIconExclamation, QStringLiteral("連動録音不可"));
    statusLabel.SetCaption(QStringLiteral("録音できません。（録音できる機器が見つかりません。）"));
    return;
  }
  // recordingLabel's visibility is what onStopClicked reads to decide whether a recording must be
  // saved.
  recordingLabel.SetVisible(true);
  recordButton.SetEnabled(false);
  playButton.SetEnabled(false);
  stopButton.SetEnabled(true);
}

void LinkedWavRecorder::SaveRecording() {
  platform::SetScreenMousePointer(11);
  recorder_.Stop();
  // The name may have been edited while recording: the same rules for the new name.
  const QString target = pathBox.Text().trimmed();
  platform::SetScreenMousePointer(0);
  // With an empty name or a refused overwrite the take is not written; Close below discards it.
  if (target.isEmpty()) {
    SaveFailedMessage();
  } else if (MayWriteTo(target)) {
    platform::SetScreenMousePointer(11);
    const bool saved = recorder_.Save(target);
    platform::SetScreenMousePointer(0);
    if (!saved) {
      platform::LogSwallowed(platform::SwallowLabel{"save"}, "save recording",
                             std::runtime_error(recorder_.Error().toStdString()));
      SaveFailedMessage();
    }
  }
  // Close runs in every branch: saved, refused, or failed to save.
  recorder_.Close();
  recordingLabel.SetVisible(false);
}

// This also runs from inside onPlayClicked's loop, through ProcessPendingEvents. Setting
// PlaybackStopRequested is what ends that loop.
void LinkedWavRecorder::onStopClicked() {
  stopButton.SetEnabled(false);
  playingLabel.SetVisible(false);
  if (recordingLabel.Visible()) SaveRecording();
  BackToReady();
  core::Sound().PlaybackStopRequested = true;
}

// Nothing is disabled here. Play follows the slide's linked name in RecordingWavPath, not the name
// typed in pathBox.
void LinkedWavRecorder::BackToReady() {
  if (!WriteTestFailed) recordButton.SetEnabled(true);
  if (FileFound(core::Paths().RecordingWavPath)) playButton.SetEnabled(true);
}

void LinkedWavRecorder::onPlayClicked() {
  const QString file = pathBox.Text().trimmed();
  core::SoundState& snd = core::Sound();
  // Both flags are reset first, so a stop or close left over from an earlier action cannot end
  // this playback at once.
  snd.PlaybackStopRequested = false;
  CloseRequested = false;
  if (core::TestFileReadable(file) == 1) {
    // The guard raises playDepth_ for the whole block and lowers it on any exit, so
    // PlaybackRunning() is true exactly while the loop below runs.
    struct Depth {
      int& d;
      explicit Depth(int& v) : d(v) { ++d; }
      ~Depth() { --d; }
    } depth(playDepth_);
    playingLabel.SetVisible(true);
    stopButton.SetEnabled(true);
    playButton.SetEnabled(false);
    recordButton.SetEnabled(false);
    snd.RecorderTestPlayFile = file;
    snd.RecorderTestPlayActive = true;
    player_.SetAutoStart(false);
    player_.SetURL(file);
    player_.Play();
    snd.MediaPlaying = true;
    // Each pass reads the player state, lets pending events run (which may click 停止 or close the
    // window), then sleeps 20 ms. The loop ends when the player is neither playing nor paused, or
    // when a stop or close was seen.
    for (;;) {
      const int state = player_.PlayState();
      bool ended = state != platform::kPlayStatePlaying && state != platform::kPlayStatePaused;
      platform::ProcessPendingEvents();
      if (snd.PlaybackStopRequested || IsClosed()) {
        snd.PlaybackStopRequested = false;
        ended = true;
      }
      if (ended) break;
      platform::Sleep(20);
    }
    // The error is read before Stop and Close, while the player still holds it.
    const QString failure = player_.Error();
    player_.Stop();
    player_.Close();
    // A recording the player could not open is said so, not passed over as played.
    if (!failure.isEmpty() && !IsClosed()) {
      platform::MsgBox(file + kCrLf + QStringLiteral("ファイルが読み込めません。"),
                       platform::kIconExclamation, QStringLiteral("再生エラー"));
    }
  }
  playingLabel.SetVisible(false);
  stopButton.SetEnabled(false);
  BackToReady();
  // onUnload sets CloseRequested when the window is closed during playback. The Unload here
  // finishes that close once the loop has unwound.
  if (CloseRequested) Unload();
}

void LinkedWavRecorder::onCloseClicked() {
  // The stop request is raised first so that a playback loop still running ends before the window
  // goes.
  core::Sound().PlaybackStopRequested = true;
  Unload();
}

void LinkedWavRecorder::onUnload(int& cancel) {
  // Closing is never cancelled.
  cancel = 0;
  core::SoundState& snd = core::Sound();
  snd.PlaybackStopRequested = true;
  CloseRequested = true;
  // A recording still running is discarded, not saved.
  platform::TryStep([this] { recorder_.Close(); });
  platform::TryStep([this] { player_.Stop(); });
  StopShowMedia();
  snd.RecorderTestPlayFile.clear();
  snd.RecorderTestPlayActive = false;
  // The slide list's delete item follows the name in the box, which may differ from the slide's
  // linked name.
  const bool named = FileFound(pathBox.Text().trimmed());
  platform::TryStep([named] { core::TheServices().EnableLinkedSoundDelete(named); });
}

namespace {
platform::FormSlot<LinkedWavRecorder>& LinkedWavRecorderSlot() {
  // One slot, made on the first call, is shared by both accessors below.
  static platform::FormSlot<LinkedWavRecorder> slot;
  return slot;
}
}  // namespace

LinkedWavRecorder& linkedWavRecorder() { return LinkedWavRecorderSlot().Get(); }
LinkedWavRecorder* LinkedWavRecorderIfLoaded() { return LinkedWavRecorderSlot().IfLoaded(); }

}  // namespace sound
