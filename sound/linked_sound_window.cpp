// The linked-sound window: the copy of a dropped sound to the slide's linked name, test
// play and deletion of the linked files, the mode options and the MP3 volume slider.
#include "sound/linked_sound_window.h"

#include <QFileInfo>
#include <cmath>

#include "core/common.h"
#include "core/core_values.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/services.h"
#include "core/state.h"
#include "platform/copyfile.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "sound/sound_list_editor.h"

namespace sound {

namespace {
// Titles and line break shared by the message boxes in this file.
const QString kModeQuestionTitle = QStringLiteral("効果音設定変更");
const QString kCopyErrorTitle = QStringLiteral("コピーエラー");
const QString kCrLf = QStringLiteral("\r\n");

// Checks only the last three characters, case-insensitively. "a.Wav" and "b.MP3" pass and "c.wave"
// fails; a name shorter than three characters is compared whole.
bool IsCopyableType(const QString& path) {
  const QString ext = path.right(3).toUpper();
  return ext == QLatin1String("WAV") || ext == QLatin1String("MP3");
}

// A directory search finds a file of that name.
bool FileFound(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Shows an exclamation box with the copy-error title.
void CopyWarning(const QString& text) {
  platform::MsgBox(text, platform::kIconExclamation, kCopyErrorTitle);
}

// Shorthand for make_unique, used to build the per-row controls.
template <class T, class... Args>
std::unique_ptr<T> Make(Args&&... args) {
  return std::make_unique<T>(std::forward<Args>(args)...);
}
}  // namespace

// Returns an empty string when there is no slide. With LinkedFilesInFolder set, only the file name
// is kept and it is placed in LinkedFilesFolder. The last four characters are then replaced by
// `ext`: "C:/p/a.jpg" with ".mp3" gives "C:/p/a.mp3". A base shorter than four characters is
// dropped whole, so "ab" gives ".wav".
QString LinkedSoundName(const QString& slidePath, const QString& ext) {
  if (slidePath.isEmpty()) return {};
  const core::PathState& paths = core::Paths();
  QString base = slidePath;
  if (paths.LinkedFilesInFolder)
    base = paths.LinkedFilesFolder + QLatin1Char('/') + core::GetFileNameOfPath(slidePath);
  return base.left(std::max<qsizetype>(0, base.size() - 4)) + ext;
}

// Builds two rows of controls, row 0 for WAV and row 1 for MP3, spaced 900 apart (tops 1800 and
// 2700). The lambdas capture `i` by value, so each button reports its own row.
LinkedSoundWindow::LinkedSoundWindow() {
  SetCaption(QStringLiteral("連動音設定(WAV,MP3)"));
  SetClientSize(7800, 4920);
  promptLabel.SetCaption(
      QStringLiteral("以下の効果音再生方法を選択し、音声ファイルを設定してください。"));
  promptLabel.Move(120, 120, 7560, 255);
  linkedMp3WithWavOption.Move(240, 480, 3000, 300);
  soundListWithWavOption.Move(3480, 480, 3000, 300);
  dropHintLabel.SetCaption(QStringLiteral(
      "コピー元    ↓ここに音声ファイル（WAVまたはMP3）をドラック＆ドロップしてください。"));
  dropHintLabel.Move(120, 960, 7560, 255);
  sourceBox.Move(120, 1260, 6960, 315);
  clearSourceButton.Move(7200, 1245, 480, 345);
  const QString copyCaptions[] = {QStringLiteral("コピー元のWAVを連動音声に設定する"),
                                  QStringLiteral("コピー元のMP3を連動音声に設定する")};
  for (int i = 0; i < 2; ++i) {
    const int top = 1800 + 900 * i;
    linkedNameBoxes_[i] = Make<platform::TextBox>(this);
    linkedNameBoxes_[i]->Move(120, top, 7560, 315);
    linkedNameBoxes_[i]->SetLocked(true);
    copyButtons_[i] = Make<platform::CommandButton>(this, copyCaptions[i]);
    copyButtons_[i]->Move(120, top + 360, 3960, 375);
    playButtons_[i] = Make<platform::CommandButton>(this, QStringLiteral("再生"));
    playButtons_[i]->Move(4200, top + 360, 1095, 375);
    stopButtons_[i] = Make<platform::CommandButton>(this, QStringLiteral("停止"));
    stopButtons_[i]->Move(5400, top + 360, 1095, 375);
    deleteButtons_[i] = Make<platform::CommandButton>(this, QStringLiteral("削除"));
    deleteButtons_[i]->Move(6600, top + 360, 1080, 375);
    // Copy waits for a drop, and delete waits for RefreshLinkedSoundDialog to find a file. Stop
    // waits for a test play.
    copyButtons_[i]->SetEnabled(false);
    deleteButtons_[i]->SetEnabled(false);
    stopButtons_[i]->SetEnabled(false);
    connect(copyButtons_[i].get(), &platform::CommandButton::Click, this,
            [this, i] { onCopyClicked(i); });
    connect(deleteButtons_[i].get(), &platform::CommandButton::Click, this,
            [this, i] { onDeleteClicked(i); });
    connect(playButtons_[i].get(), &platform::CommandButton::Click, this,
            [this, i] { onPlayClicked(i); });
    connect(stopButtons_[i].get(), &platform::CommandButton::Click, this,
            [this, i] { onStopClicked(i); });
  }
  volumeTitleLabel.Move(120, 3660, 3000, 255);
  volumeLabel.Move(120, 3960, 495, 255);
  volumeScroll.Move(120, 4260, 5400, 255);
  // The slider value 0..100 maps to VolumeAttenuationSetting 1000..0 in ApplyVolumeSlider.
  volumeScroll.SetMin(0);
  volumeScroll.SetMax(100);
  volumeScroll.SetSmallChange(1);
  volumeScroll.SetLargeChange(20);
  closeButton.Move(6585, 4140, 1095, 495);

  connect(&linkedMp3WithWavOption, &platform::OptionButton::Click, this,
          &LinkedSoundWindow::onLinkedMp3WithWavOptionClicked);
  connect(&soundListWithWavOption, &platform::OptionButton::Click, this,
          &LinkedSoundWindow::onSoundListWithWavOptionClicked);
  connect(&sourceBox, &platform::DropTextBox::FilesDropped, this,
          &LinkedSoundWindow::onSourceBoxDropped);
  connect(&clearSourceButton, &platform::CommandButton::Click, this,
          &LinkedSoundWindow::onClearSourceClicked);
  // Scroll is connected as well as Change, so the label and setting follow the thumb while it is
  // dragged.
  connect(&volumeScroll, &platform::ScrollBar::Change, this,
          &LinkedSoundWindow::onVolumeScrollChanged);
  connect(&volumeScroll, &platform::ScrollBar::Scroll, this,
          &LinkedSoundWindow::onVolumeScrollChanged);
  connect(&closeButton, &platform::CommandButton::Click, this, &LinkedSoundWindow::onCloseClicked);
}

namespace {
// Any index outside 0..1 throws instead of reading past the array.
template <class T>
T& Element(const std::array<std::unique_ptr<T>, 2>& a, int i) {
  if (i < 0 || i > 1)
    throw platform::ProgramError(platform::kErrNoArrayElement,
                                 QStringLiteral("Control array element does not exist"));
  return *a[static_cast<size_t>(i)];
}
}  // namespace

platform::TextBox& LinkedSoundWindow::linkedNameBoxes(int i) {
  return Element(linkedNameBoxes_, i);
}
platform::CommandButton& LinkedSoundWindow::copyButtons(int i) { return Element(copyButtons_, i); }
platform::CommandButton& LinkedSoundWindow::deleteButtons(int i) {
  return Element(deleteButtons_, i);
}
platform::CommandButton& LinkedSoundWindow::playButtons(int i) { return Element(playButtons_, i); }
platform::CommandButton& LinkedSoundWindow::stopButtons(int i) { return Element(stopButtons_, i); }

void LinkedSoundWindow::onLoad() {
  core::SoundState& sound = core::Sound();
  const core::ShowSettings& s = core::Settings();
  // The steps run in the listed order; the slider must be set before ApplyVolumeSlider reads it.
  platform::RunStepsIgnoringErrors({
      [this] { sourceBox.SetAcceptsFileDrops(true); },
      [this] {
        Move((platform::ScreenWidth() - Width()) / 2.0,
             (platform::ScreenHeight() - Height()) / 2.0);
      },
      [&sound] { sound.PlaybackStopRequested = false; },
      [&sound, &s] { sound.VolumeAttenuation = s.VolumeAttenuationSetting; },
      [this, &s] {
        // Converts the setting to a slider position: 250 gives floor(75.0) = 75. ApplyVolumeSlider
        // writes 1000 - 10 × value back, so 255 gives 74 and returns as 260.
        volumeScroll.SetValue(
            static_cast<int>(std::floor((1000 - s.VolumeAttenuationSetting) / 10.0)));
      },
      [this] { ApplyVolumeSlider(); },
  });
}

// Clears any earlier drop and any pending stop, then reloads names, buttons and options for the
// currently selected slide.
void LinkedSoundWindow::onActivate() {
  sourceBox.SetText(QString());
  platform::TryStep([this] { core::CentreOnMainMonitor(this); });
  core::Sound().PlaybackStopRequested = false;
  sourceBox.SetText(QString());
  RefreshLinkedSoundDialog();
}

void LinkedSoundWindow::onUnload(int& cancel) {
  cancel = 0;
  // Ends a test play still running in onPlayClicked, whose loop polls this flag.
  core::Sound().PlaybackStopRequested = true;
}

// Copy and stop are always reset. Each name box shows its linked name only if that file exists,
// and delete and play follow the same test. With no slide selected, the boxes and those buttons
// keep their earlier state.
void LinkedSoundWindow::RefreshLinkedSoundDialog() {
  sourceBox.SetText(QString());
  for (int i = 0; i < 2; ++i) {
    copyButtons(i).SetEnabled(false);
    stopButtons(i).SetEnabled(false);
  }
  const QString slide = core::TheServices().SelectedSlidePath();
  SetCaption(QStringLiteral("連動音設定-") + slide);
  if (!slide.isEmpty()) {
    const QString names[] = {LinkedSoundName(slide, QStringLiteral(".wav")),
                             LinkedSoundName(slide, QStringLiteral(".mp3"))};
    for (int i = 0; i < 2; ++i) {
      const bool found = FileFound(names[i]);
      linkedNameBoxes(i).SetText(found ? names[i] : QString());
      deleteButtons(i).SetEnabled(found);
      playButtons(i).SetEnabled(found);
    }
  }
  // The options follow the mode also without a slide: a No to their question unticks them.
  const core::ShowSettings& s = core::Settings();
  // Both options are cleared first, so at most the one matching the current mode ends up ticked.
  linkedMp3WithWavOption.SetValue(false);
  soundListWithWavOption.SetValue(false);
  if (s.SoundMode == core::ShowSound::LinkedMp3AndWav) linkedMp3WithWavOption.SetValue(true);
  if (s.SoundMode == core::ShowSound::SoundList && s.SoundListWithLinkedWav)
    soundListWithWavOption.SetValue(true);
}

// The current menu index must be read before SetSoundMode changes the mode, or the old item would
// stay ticked. An out-of-range index is skipped. The CD menu is disabled and the WAV-related items
// are enabled.
void LinkedSoundWindow::SetSoundModeWithMenus(core::ShowSound mode) {
  core::MainWindow& main = core::mainWindow();
  const int current = core::MenuItemOf(core::Settings().SoundMode);
  if (current >= 0 && current < main.soundModeMenu.Count())
    main.soundModeMenu[current].SetChecked(false);
  core::SetSoundMode(mode);
  main.cdMenu.SetEnabled(false);
  main.soundModeMenu[core::MenuItemOf(mode)].SetChecked(true);
  main.wavSyncItem.SetEnabled(true);
  main.linkedSoundPositionItem.SetEnabled(true);
}

// Does nothing when the mode is already set. After a No, the refresh still runs and puts the
// options back to the real mode, unticking the one just clicked.
void LinkedSoundWindow::onLinkedMp3WithWavOptionClicked() {
  if (core::Settings().SoundMode == core::ShowSound::LinkedMp3AndWav) return;
  if (platform::MsgBox(
          QStringLiteral("効果音設定を連動（MP3+WAV）再生に設定しますか？\r\n"
                         "画像・動画ファイルと同一名で、拡張子が.mp3または.wavのファイルがあれば、"
                         "同時に再生されます。"),
          platform::kButtonsYesNo | platform::kIconQuestion,
          kModeQuestionTitle) == platform::kAnswerYes) {
    SetSoundModeWithMenus(core::ShowSound::LinkedMp3AndWav);
  }
  RefreshLinkedSoundDialog();
}

void LinkedSoundWindow::onSoundListWithWavOptionClicked() {
  core::ShowSettings& s = core::Settings();
  if (s.SoundMode == core::ShowSound::SoundList && s.SoundListWithLinkedWav) return;
  if (platform::MsgBox(
          QStringLiteral("効果音設定をWAV,MID,MP3リスト再生＋連動（WAV）再生に設定しますか？"),
          platform::kButtonsYesNo | platform::kIconQuestion,
          kModeQuestionTitle) == platform::kAnswerYes) {
    SetSoundModeWithMenus(core::ShowSound::SoundList);
    // Sound list mode alone is not enough: the editor's checkbox and the shared flag are also set,
    // so the option shows as ticked.
    soundListEditor().withLinkedWavCheck.SetValue(1);
    s.SoundListWithLinkedWav = true;
  }
  RefreshLinkedSoundDialog();
}

void LinkedSoundWindow::onVolumeScrollChanged() { ApplyVolumeSlider(); }

void LinkedSoundWindow::ApplyVolumeSlider() {
  const int value = volumeScroll.Value();
  volumeLabel.SetCaption(QString::number(value));
  // A zero span is replaced by 1 to avoid dividing by zero.
  const int span = volumeScroll.Max() - volumeScroll.Min();
  // Places the number near the thumb. For value 50, Left 120, Width 5400 and a label 495 wide: 120
  // + 0.64 × 5400 × 0.5 − 247.5 + 500 = 2100.5. The result is then clamped to the window's width.
  float left = static_cast<float>(volumeScroll.Left()) +
               0.64f * static_cast<float>(volumeScroll.Width()) *
                   static_cast<float>(value - volumeScroll.Min()) /
                   static_cast<float>(span > 0 ? span : 1) -
               static_cast<float>(volumeLabel.Width()) / 2.0f + 500.0f;
  if (left < 0) left = 0;
  if (left + volumeLabel.Width() > ScaleWidth())
    left = static_cast<float>(ScaleWidth() - volumeLabel.Width());
  volumeLabel.SetLeft(left);
  // 0 on the slider gives 1000 and 100 gives 0.
  core::Settings().VolumeAttenuationSetting = static_cast<short>(1000 - 10 * value);
  // The volume reaches the player only during an MP3 test play, the only time stop button 1 is
  // enabled. The null check comes before stopButtons(1) dereferences the pointer.
  if (stopButtons_[1] && stopButtons(1).Enabled()) {
    platform::MediaPlayer& player = core::mainWindow().backgroundPlayer;
    if (player.PlayState() == platform::kPlayStatePlaying) player.SetVolume(value);
  }
}

void LinkedSoundWindow::onCloseClicked() {
  // Asks only when a dropped source is still waiting; a No keeps the window open.
  if (!sourceBox.Text().isEmpty() &&
      platform::MsgBox(QStringLiteral("連動音声をコピーせずに閉じますか？"),
                       platform::kButtonsYesNo | platform::kIconQuestion,
                       QStringLiteral("連動音声コピーキャンセル")) == platform::kAnswerNo) {
    return;
  }
  // Stops any running test play and disables both copy buttons before unloading.
  core::Sound().PlaybackStopRequested = true;
  copyButtons(0).SetEnabled(false);
  copyButtons(1).SetEnabled(false);
  Unload();
}

void LinkedSoundWindow::onClearSourceClicked() {
  sourceBox.SetText(QString());
  copyButtons(0).SetEnabled(false);
  copyButtons(1).SetEnabled(false);
  RefreshLinkedSoundDialog();
}

// Only the first dropped path is used. An unsupported type clears the box and disables both copy
// buttons.
void LinkedSoundWindow::onSourceBoxDropped(const QStringList& paths) {
  if (paths.isEmpty()) return;
  sourceBox.SetText(paths.front());
  const QString ext = paths.front().right(3).toUpper();
  if (!IsCopyableType(paths.front())) {
    sourceBox.SetText(QString());
    copyButtons(0).SetEnabled(false);
    copyButtons(1).SetEnabled(false);
    return;
  }
  const QString slide = core::TheServices().SelectedSlidePath();
  // The row follows the extension. That row's box shows the target name even when the file does
  // not exist yet, which is what onCopyClicked copies to.
  const int row = ext == QLatin1String("WAV") ? 0 : 1;
  linkedNameBoxes(row).SetText(
      LinkedSoundName(slide, row == 0 ? QStringLiteral(".wav") : QStringLiteral(".mp3")));
  copyButtons(row).SetEnabled(true);
}

void LinkedSoundWindow::CopyFailed() {
  CopyWarning(QStringLiteral("コピーできません。") + kCrLf +
              QStringLiteral("画像の保存先フォルダを変更してください。") + kCrLf +
              QStringLiteral("または、メニューの設定で画像連動フォルダ指定を行ってください。"));
}

// Any exception is logged, reported as a copy failure and unloads the window.
void LinkedSoundWindow::onCopyClicked(int i) {
  try {
    if (!IsCopyableType(sourceBox.Text())) {
      sourceBox.SetText(QString());
      CopyWarning(
          QStringLiteral("コピーできません。WAVまたはMP3音声ファイルをコピー元にドラック＆ドロップ"
                         "してください。"));
      return;
    }
    const QString source = sourceBox.Text();
    const QString target = linkedNameBoxes(i).Text();
    if (source.isEmpty() || target.isEmpty()) {
      CopyWarning(QStringLiteral(
          "コピーできません。音声ファイルをコピー元にドラック＆ドロップしてください。"));
      return;
    }
    // A source equal to the target, ignoring case, or resolving to the same existing file, is
    // refused and the window is hidden.
    if (source.compare(target, Qt::CaseInsensitive) == 0 ||
        (QFileInfo::exists(target) &&
         QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())) {
      CopyWarning(QStringLiteral("同一フォルダへはコピーできません。"));
      Hide();
      return;
    }
    // An existing target is overwritten only after a Yes.
    if (FileFound(target) &&
        platform::MsgBox(target + kCrLf + QStringLiteral("このファイルはすでに存在します。") +
                             kCrLf + kCrLf + QStringLiteral("上書きしますか ?"),
                         platform::kButtonsYesNo | platform::kIconQuestion,
                         QStringLiteral("コピー")) == platform::kAnswerNo) {
      return;
    }
    platform::SetScreenMousePointer(11);
    // On failure the pointer is reset and nothing is refreshed, so the source stays in the box.
    if (!platform::CopyFileSafely(source, target, false)) {
      CopyFailed();
      platform::SetScreenMousePointer(0);
      return;
    }
    // Success refreshes the services' delete state and this dialog, which also clears the source
    // box.
    core::TheServices().RefreshLinkedSoundDelete();
    RefreshLinkedSoundDialog();
    platform::SetScreenMousePointer(0);
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"copy"}, "linked sound copy", e);
    CopyFailed();
    platform::SetScreenMousePointer(0);
    Unload();
  }
}

// Row 1 deletes the MP3 and row 0 the WAV; the refresh then empties the box and disables its
// buttons.
void LinkedSoundWindow::onDeleteClicked(int i) {
  if (i == 1)
    core::TheServices().DeleteLinkedMp3();
  else
    core::TheServices().DeleteLinkedWav();
  RefreshLinkedSoundDialog();
}

// Plays a linked file on the main window's background player until it ends or is stopped.
void LinkedSoundWindow::onPlayClicked(int i) {
  const QString file = linkedNameBoxes(i).Text();
  if (file.isEmpty()) {
    platform::MsgBox(
        QStringLiteral("再生できません。音声ファイルをコピー元にドラック＆ドロップしてください。"),
        platform::kIconExclamation, QStringLiteral("再生エラー"));
    return;
  }
  // Raises testPlayDepth_ for the length of the playback; the destructor lowers it on every exit.
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(testPlayDepth_);
  core::SoundState& snd = core::Sound();
  platform::MediaPlayer& player = core::mainWindow().backgroundPlayer;
  player.SetAutoStart(false);
  player.SetURL(file);
  player.Play();
  // The MP3 row plays at the slider's volume, which stays live. The WAV row plays at 100 with the
  // slider disabled.
  if (i == 1) {
    player.SetVolume(volumeScroll.Value());
  } else {
    player.SetVolume(100);
    volumeScroll.SetEnabled(false);
  }
  for (auto* c : {&linkedMp3WithWavOption, &soundListWithWavOption}) c->SetEnabled(false);
  sourceBox.SetEnabled(false);
  copyButtons(i).SetEnabled(false);
  for (int k = 0; k < 2; ++k) {
    deleteButtons(k).SetEnabled(false);
    playButtons(k).SetEnabled(false);
  }
  clearSourceButton.SetEnabled(false);
  stopButtons(i).SetEnabled(true);

  // Polls every 20 ms. ProcessPendingEvents lets the stop button, the slider and closing run in
  // the meantime. Undefined, stopped or ended states end the loop, and so does a stop request,
  // which is consumed here.
  for (;;) {
    const int state = player.PlayState();
    if (state == platform::kPlayStateUndefined || state == platform::kPlayStateStopped ||
        state == platform::kPlayStateMediaEnded)
      break;
    platform::ProcessPendingEvents();
    platform::Sleep(20);
    // A closed window ends its test play too (its unload asked for the stop).
    if (snd.PlaybackStopRequested || IsClosed()) {
      snd.PlaybackStopRequested = false;
      break;
    }
  }
  // A file the player could not open is said so, not passed over as played.
  const QString failure = player.Error();
  player.Stop();
  player.Close();
  for (auto* c : {&linkedMp3WithWavOption, &soundListWithWavOption}) c->SetEnabled(true);
  sourceBox.SetEnabled(true);
  clearSourceButton.SetEnabled(true);
  volumeScroll.SetEnabled(true);
  RefreshLinkedSoundDialog();
  if (!failure.isEmpty() && !IsClosed()) {
    platform::MsgBox(file + kCrLf + QStringLiteral("ファイルが読み込めません。"),
                     platform::kIconExclamation, QStringLiteral("再生エラー"));
  }
}

// Only raises the flag; the loop in onPlayClicked stops the player and clears the flag.
void LinkedSoundWindow::onStopClicked(int) { core::Sound().PlaybackStopRequested = true; }

namespace {
// A function-local static, created on first use, shared by linkedSoundWindow() and
// LinkedSoundWindowIfLoaded().
platform::FormSlot<LinkedSoundWindow>& LinkedSoundWindowSlot() {
  static platform::FormSlot<LinkedSoundWindow> slot;
  return slot;
}
}  // namespace

LinkedSoundWindow& linkedSoundWindow() { return LinkedSoundWindowSlot().Get(); }
LinkedSoundWindow* LinkedSoundWindowIfLoaded() { return LinkedSoundWindowSlot().IfLoaded(); }

}  // namespace sound
