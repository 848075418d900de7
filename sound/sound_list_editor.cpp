// The sound list editor's window: browsing and adding, the list's commands, the options,
// the test play and the placement.
#include "sound/sound_list_editor.h"

#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <algorithm>

#include "core/common.h"
#include "core/core_values.h"
#include "core/list_names.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/soundlist_file.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "sound/background_sound.h"

namespace sound {

namespace {

// Joins the lines of the multi-line messages below.
const QString kCrLf = QStringLiteral("\r\n");
// The title of the messages raised when a file click or the add-all button meets a full list.
const QString kClickTitle = QStringLiteral("ｽﾗｲﾄﾞｼｮｰ");
// The title of the messages raised when a drop meets a full list.
const QString kDropTitle = QStringLiteral("WAV,MID,MP3リスト");

// The size "標準" gives and the least size the window keeps (twips, outer frame).
constexpr int kStandardWidth = 9390, kStandardHeight = 5460;
// Each least dimension is the standard one plus 300, so onResize lifts a window set to the
// standard 9390×5460 up to 9690×5760 whenever it is in the normal state.
constexpr int kMinWidth = 9690, kMinHeight = 5760;
// The right column stands this much further left than its first layout, the list that much
// narrower: the option boxes' captions need the room in today's fonts.
constexpr int kColumnShift = 600;

// Adds a slash only when the folder lacks one: "/music" gives "/music/", while "/" stays "/".
QString WithSeparator(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Only the last three characters are compared, case-insensitively: "a.mp3" and "B.Wav" pass, and
// "a.mpeg" fails.
bool IsSoundFileName(const QString& path) {
  const QString ext = path.right(3).toUpper();
  return ext == QLatin1String("WAV") || ext == QLatin1String("MID") || ext == QLatin1String("MP3");
}

}  // namespace

// Builds the window at its least size with the right column already shifted left by kColumnShift.
// Hides the two red labels and the locked box that shows the playing file, accepts file drops on
// the list, wires every event, and joins the setting mirrors.
SoundListEditor::SoundListEditor() {
  SetCaption(
      QStringLiteral("BGMリスト(WAV,MID,MP3)    ※動画再生中はBGMリスト再生が一時停止します。"));
  SetClientSize(kMinWidth, kMinHeight);
  // Left column: folder, drive and file lists.
  folderList.Move(120, 120, 2415, 1695);
  driveList.Move(120, 1920, 2415, 315);
  fileList.Move(120, 2340, 2415, 1680);
  // Above the list: the insert box, the count and the search label; then the drop hint.
  insertModeCheck.Move(2640, 60, 795, 255);
  countTitleLabel.Move(3540, 60, 495, 255);
  countLabel.Move(4080, 60, 735, 255);
  searchingLabel.Move(4920, 60, 735, 255);
  dropHintLabel.Move(2640, 330, 3360, 255);
  // The list is 5295 - 600 = 4695 wide here, which is the width LayOut gives it at the least
  // window width.
  soundList.Move(2640, 600, 5295 - kColumnShift, 3840);
  maximizeButton.Move(7290 - kColumnShift, 120, 675, 375);
  standardSizeButton.Move(6680 - kColumnShift, 120, 555, 375);
  // Right column.
  okButton.Move(8040 - kColumnShift, 120, 1095, 375);
  cancelButton.Move(8040 - kColumnShift, 555, 1095, 375);
  soundEffectCheck.Move(8040 - kColumnShift, 1080, 1560, 255);
  withLinkedWavCheck.Move(8040 - kColumnShift, 1380, 1560, 255);
  linkedWavSyncCheck.Move(8040 - kColumnShift, 1680, 1560, 255);
  saveInSlideshowFileCheck.Move(8040 - kColumnShift, 1980, 1560, 255);
  fromSelectionCheck.Move(8040 - kColumnShift, 2280, 1560, 255);
  playButton.Move(8040 - kColumnShift, 2700, 1095, 375);
  stopButton.Move(8040 - kColumnShift, 3135, 1095, 375);
  // Bottom row.
  addAllButton.Move(120, 4440, 1095, 375);
  searchButton.Move(1260, 4440, 1095, 375);
  clearAllButton.Move(2640, 4440, 1095, 375);
  removeSelectedButton.Move(3780, 4440, 1095, 375);
  upButton.Move(4920, 4440, 495, 375);
  downButton.Move(5460, 4440, 495, 375);
  playingLabel.Move(8400, 4200, 735, 255);
  playingFileBox.Move(6360, 4560, 2880, 315);

  // The searching and playing labels stay hidden until a search or a test play shows them;
  // onPlayClicked shows playingLabel and EndTestPlay hides it.
  for (platform::Label* red : {&searchingLabel, &playingLabel}) {
    red->SetForeColor(QColor(255, 0, 0));
    red->SetVisible(false);
  }
  // Locked so the playing file's name can be shown but not edited.
  playingFileBox.SetLocked(true);
  playingFileBox.SetVisible(false);
  // Dropped files arrive through FilesDropped and go to onSoundListDropped.
  soundList.SetAcceptsFileDrops(true);

  connect(&okButton, &platform::CommandButton::Click, this, &SoundListEditor::onOkClicked);
  connect(&cancelButton, &platform::CommandButton::Click, this, &SoundListEditor::onCancelClicked);
  connect(&addAllButton, &platform::CommandButton::Click, this, &SoundListEditor::onAddAllClicked);
  connect(&clearAllButton, &platform::CommandButton::Click, this,
          &SoundListEditor::onClearAllClicked);
  connect(&removeSelectedButton, &platform::CommandButton::Click, this,
          &SoundListEditor::onRemoveSelectedClicked);
  connect(&playButton, &platform::CommandButton::Click, this, &SoundListEditor::onPlayClicked);
  connect(&stopButton, &platform::CommandButton::Click, this, &SoundListEditor::onStopClicked);
  connect(&searchButton, &platform::CommandButton::Click, this, &SoundListEditor::onSearchClicked);
  connect(&maximizeButton, &platform::CommandButton::Click, this,
          &SoundListEditor::onMaximizeClicked);
  connect(&standardSizeButton, &platform::CommandButton::Click, this,
          &SoundListEditor::onStandardSizeClicked);
  connect(&upButton, &platform::CommandButton::Click, this, &SoundListEditor::onUpClicked);
  connect(&downButton, &platform::CommandButton::Click, this, &SoundListEditor::onDownClicked);
  connect(&saveInSlideshowFileCheck, &platform::CheckBox::Click, this,
          &SoundListEditor::onSaveInSlideshowFileCheckClicked);
  connect(&soundEffectCheck, &platform::CheckBox::Click, this,
          &SoundListEditor::onSoundEffectCheckClicked);
  connect(&linkedWavSyncCheck, &platform::CheckBox::Click, this,
          &SoundListEditor::onLinkedWavSyncCheckClicked);
  connect(&withLinkedWavCheck, &platform::CheckBox::Click, this,
          &SoundListEditor::onWithLinkedWavCheckClicked);
  connect(&fromSelectionCheck, &platform::CheckBox::Click, this,
          &SoundListEditor::onFromSelectionCheckClicked);
  connect(&driveList, &platform::DriveListBox::Change, this, &SoundListEditor::onDriveListChanged);
  connect(&folderList, &platform::DirListBox::Change, this, &SoundListEditor::onFolderListChanged);
  connect(&fileList, &platform::FileListBox::Click, this, &SoundListEditor::onFileListClicked);
  connect(&soundList, &platform::ListBox::Click, this, &SoundListEditor::onSoundListClicked);
  connect(&soundList, &platform::ListBox::DblClick, this,
          &SoundListEditor::onSoundListDoubleClicked);
  connect(&soundList, &platform::ListBox::KeyDown, this, &SoundListEditor::onSoundListKeyDown);
  connect(&soundList, &platform::ListBox::FilesDropped, this, &SoundListEditor::onSoundListDropped);
  JoinSettingMirrors();
}

// ---- load, activation, paint, size ------------------------------------------------------

void SoundListEditor::onLoad() {
  // Each step is isolated, so one that fails leaves the others to run.
  const core::ShowSettings& s = core::Settings();
  platform::RunStepsIgnoringErrors({
      [this, &s] { soundEffectCheck.SetValue(s.SoundMode == core::ShowSound::SoundList ? 1 : 0); },
      [this, &s] { linkedWavSyncCheck.SetValue(s.WavSync ? 1 : 0); },
      [this, &s] {
        saveInSlideshowFileCheck.SetValue(core::OnOffNumber(s.SoundListInSlideshowFile));
      },
      [this, &s] { withLinkedWavCheck.SetValue(core::OnOffNumber(s.SoundListWithLinkedWav)); },
      [this, &s] { fromSelectionCheck.SetValue(core::OnOffNumber(s.SoundListFromSelection)); },
      [this] {
        Move((platform::ScreenWidth() - Width()) / 2.0,
             (platform::ScreenHeight() - Height()) / 2.0);
      },
      [this] { fileList.SetPattern(kSoundFilePattern); },
      // A reader that is filling the list caused this load: it reads the file itself.
      [] {
        if (!core::Lists().SoundListLoading) core::LoadSoundListFile();
      },
      [this] {
        // Every list command starts enabled. Play stays off until a click on the list
        // (onSoundListClicked), and stop stays off until a test play locks the other buttons.
        for (auto* b : {&okButton, &cancelButton, &addAllButton, &clearAllButton,
                        &removeSelectedButton, &searchButton, &upButton, &downButton})
          b->SetEnabled(true);
        playButton.SetEnabled(false);
        stopButton.SetEnabled(false);
      },
      // The users' folder to start from: the home folder here.
      [this] { folderList.SetPath(QDir::homePath()); },
      [this] { driveList.SetDrive(folderList.Path()); },
  });
  // Runs after the steps, so the count shows whatever the load left in the list.
  ShowCount();
}

// Only the two checks tied to settings the main window's sound mode and WAV sync menus also change
// are read again. The other checks keep what onLoad or their clicks gave them.
void SoundListEditor::onActivate() {
  const core::ShowSettings& s = core::Settings();
  platform::RunStepsIgnoringErrors({
      [this, &s] { soundEffectCheck.SetValue(s.SoundMode == core::ShowSound::SoundList ? 1 : 0); },
      [this, &s] { linkedWavSyncCheck.SetValue(s.WavSync ? 1 : 0); },
      [this] { fileList.Refresh(); },
      [this] { core::CentreOnMainMonitor(this); },
  });
}

void SoundListEditor::onPaint() { ShowCount(); }

// State 2 is the maximised state this button asks for. onResize applies the least-size clamp only
// in state 0.
void SoundListEditor::onMaximizeClicked() { SetWindowState(2); }

// The window returns to the normal state first and is then sized to the standard size. A resize
// that this move raises is clamped to the least size by onResize.
void SoundListEditor::onStandardSizeClicked() {
  platform::RunStepsIgnoringErrors({
      [this] { SetWindowState(0); },
      [this] { Move(Left(), Top(), kStandardWidth, kStandardHeight); },
  });
}

// A maximised window is not clamped, but its controls are still laid out.
void SoundListEditor::onResize() {
  if (WindowState() == 0) {
    platform::RunStepsIgnoringErrors({
        [this] {
          if (Width() < kMinWidth) SetWidth(kMinWidth);
        },
        [this] {
          if (Height() < kMinHeight) SetHeight(kMinHeight);
        },
    });
  }
  LayOut();
}

void SoundListEditor::LayOut() {
  // Growth beyond the least size, shifted by kColumnShift. At width 9690, dx = 9690 - 9390 - 300 -
  // 600 = -600, so the right column sits at 8040 - 600 = 7440, as in the constructor. At width
  // 10690, dx = 400, the column moves to 8440 and the list is 5295 + 400 = 5695 wide.
  const int dx = Width() - kStandardWidth - 300 - kColumnShift;
  // At the least height of 5760, dy = 5760 - 5460 - 300 = 0, so the bottom row keeps its top of
  // 4440.
  const int dy = Height() - kStandardHeight - 300;
  const int dw = dx + kColumnShift;  // growth beyond the least size
  // The right column's boxes reach to the window's edge.
  const int boxWidth = std::max(1095, ScaleWidth() - (8040 + dx) - 60);
  platform::RunStepsIgnoringErrors({
      [&] {
        for (auto* b : {&okButton, &cancelButton, &playButton, &stopButton}) b->SetLeft(8040 + dx);
        for (auto* c : {&saveInSlideshowFileCheck, &soundEffectCheck, &linkedWavSyncCheck,
                        &withLinkedWavCheck, &fromSelectionCheck}) {
          c->SetLeft(8040 + dx);
          c->SetWidth(boxWidth);
        }
        maximizeButton.SetLeft(7290 + dx);
        standardSizeButton.SetLeft(6680 + dx);
      },
      [&] {
        // The bottom row of buttons follows the window's height by dy.
        for (auto* b : {&clearAllButton, &removeSelectedButton, &addAllButton, &searchButton,
                        &upButton, &downButton})
          b->SetTop(4440 + dy);
      },
      [&] { playingLabel.Move(8400 + dw, 4200 + dy); },
      [&] { playingFileBox.Move(6360 + dw, 4560 + dy); },
      [&] { soundList.Move(soundList.Left(), soundList.Top(), 5295 + dx, 3840 + dy); },
      [&] { fileList.SetHeight(1680 + dy); },
  });
}

// The closing is never refused here. A running test play is asked to stop, and a running search is
// told to end.
void SoundListEditor::onQueryUnload(int& cancel, int unloadMode) {
  (void)cancel;
  (void)unloadMode;
  core::Sound().PlaybackStopRequested = true;
  // A search walks this window's folder and file lists: it ends with the window.
  SoundSearchRunning = false;
}

// cancel = 0 lets the unload go on. Stopping is requested before StopShowMedia, so a play loop
// that is still polling leaves instead of moving on to the next entry.
void SoundListEditor::onUnload(int& cancel) {
  cancel = 0;
  core::SoundState& snd = core::Sound();
  snd.PlaybackStopRequested = true;
  StopShowMedia();
  snd.ListTestPlayActive = false;
}

// ---- helpers ------------------------------------------------------------------------------

bool SoundListEditor::SearchGuard() {
  // While a search runs, a command button only ends the search and returns true, so the caller
  // skips its own work; a second press then acts.
  if (!SoundSearchRunning) return false;
  SoundSearchRunning = false;
  return true;
}

void SoundListEditor::ListFullMessage(const QString& title) {
  platform::MsgBox(QStringLiteral("これ以上登録できません"), platform::kButtonsOkOnly, title);
}

// The count label shows the list's entry count as a number.
void SoundListEditor::ShowCount() { countLabel.SetCaption(QString::number(soundList.ListCount())); }

void SoundListEditor::AddEntry(const QString& path) {
  // Insertion happens only with insert mode on and exactly one entry selected. With no selection,
  // or with several entries selected, the path is appended.
  if (insertModeCheck.Value() == 1 && soundList.SelCount() == 1) {
    // In front of the selected entry, which moves one down and stays selected.
    soundList.AddItem(path, soundList.SelectedRows().front());
  } else {
    soundList.AddItem(path);
  }
}

void SoundListEditor::ScrollAfterAdding(int added) {
  // Errors from scrolling are swallowed; they never undo the entries already added.
  platform::TryStep([this, added] { soundList.ScrollAfterAdding(added); });
}

// ---- browsing and adding --------------------------------------------------------------------

void SoundListEditor::onDriveListChanged() {
  // Same handling as the one-file choosers: an unreadable drive is logged, and the drive list is
  // put back to match the folder list.
  try {
    folderList.SetPath(platform::CurrentFolderOnDrive(driveList.Drive()));
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"drive"}, "drive change", e);
    platform::TryStep([this] { driveList.SetDrive(folderList.Path()); });
  }
}

void SoundListEditor::onFolderListChanged() {
  // kSoundFilePattern is joined after WithSeparator, so the root folder does not get a doubled
  // slash.
  platform::TryStep(
      [this] { fileList.SetFileName(WithSeparator(folderList.Path()) + kSoundFilePattern); });
}

void SoundListEditor::onFileListClicked() {
  FlushSearchFinds();
  // A full list refuses the click. If this add brings the list exactly to the limit, the message
  // is shown at once; otherwise, from the second entry on, the view scrolls one row down, capped
  // at the last row.
  if (soundList.ListCount() >= kSoundListLimit) {
    ListFullMessage(kClickTitle);
    return;
  }
  AddEntry(WithSeparator(fileList.Path()) + fileList.FileName());
  ShowCount();
  if (soundList.ListCount() == kSoundListLimit) {
    ListFullMessage(kClickTitle);
  } else if (soundList.ListCount() > 1) {
    platform::TryStep([this] {
      soundList.SetTopIndex(std::min(soundList.TopIndex() + 1, soundList.ListCount() - 1));
    });
  }
}

void SoundListEditor::onAddAllClicked() {
  FlushSearchFinds();
  QStringList names;
  platform::TryStep([&] {
    // The names collected are the file list's entries, that is, the current folder's files that
    // match the sound pattern.
    for (int i = 0; i < fileList.ListCount(); ++i) names << fileList.List(i);
  });
  AddFolderFiles(folderList.Path(), names);
}

void SoundListEditor::AddFolderFiles(const QString& folder, const QStringList& names) {
  // Pending events run before the insertion begins.
  platform::ProcessPendingEvents();
  // Cleared at each call and set only when the list is or becomes full.
  SoundListFullStop = false;
  if (soundList.ListCount() >= kSoundListLimit) {
    ListFullMessage(kClickTitle);
    SoundListFullStop = true;
    return;
  }
  const QString base = WithSeparator(folder);
  // Only as many names as there is room for are taken: with room for 10 and 25 names offered, the
  // first 10 go in and the other 15 are dropped.
  const qsizetype room = kSoundListLimit - soundList.ListCount();
  QStringList paths;
  for (qsizetype i = 0; i < names.size() && i < room; ++i) paths << base + names.at(i);
  // All at once: a folder of thousands of files is one insertion for the list.
  platform::TryStep([&] {
    if (insertModeCheck.Value() == 1 && soundList.SelCount() == 1)
      soundList.AddItems(paths, soundList.SelectedRows().front());
    else
      soundList.AddItems(paths);
  });
  ShowCount();
  // A call that added paths and filled the list shows the message, marks the list full and ends a
  // running search; it then returns before scrolling.
  if (!paths.isEmpty() && soundList.ListCount() >= kSoundListLimit) {
    ListFullMessage(kClickTitle);
    SoundListFullStop = true;
    SoundSearchRunning = false;
    return;
  }
  ScrollAfterAdding(static_cast<int>(names.size()));
}

// Keeps only the dropped names ending in WAV, MID or MP3, passes them through AdmitListPaths, then
// adds them one at a time. It stops with a message as soon as the list reaches the limit.
void SoundListEditor::onSoundListDropped(const QStringList& paths) {
  FlushSearchFinds();
  SoundListFullStop = false;
  if (soundList.ListCount() >= kSoundListLimit) {
    ListFullMessage(kDropTitle);
    SoundListFullStop = true;
    return;
  }
  QStringList soundFiles;
  for (const QString& path : paths)
    if (IsSoundFileName(path)) soundFiles << path;
  // One message names every refused file; the others go in.
  for (const QString& path : core::AdmitListPaths(soundFiles)) {
    platform::TryStep([&] { AddEntry(path); });
    ShowCount();
    if (soundList.ListCount() >= kSoundListLimit) {
      ListFullMessage(kDropTitle);
      SoundListFullStop = true;
      return;
    }
  }
  ScrollAfterAdding(static_cast<int>(paths.size()));
}

// ---- the list's commands ------------------------------------------------------------------

void SoundListEditor::onOkClicked() {
  // Copies at most kSoundArrayUpper entries into the 1-based SoundListEntries: three list rows
  // become entries 1 to 3, with a count of 3. It then saves the sound list file and hides the
  // window while keeping it loaded.
  if (SearchGuard()) return;
  core::Sound().PlaybackStopRequested = true;
  core::ListState& lists = core::Lists();
  lists.SoundListEntries.Erase();
  // The committed copy has room for kSoundArrayUpper entries.
  const int n = std::min(soundList.ListCount(), core::kSoundArrayUpper);
  const QStringList& items = soundList.Items();
  for (int i = 1; i <= n; ++i) lists.SoundListEntries[i] = items.at(i - 1);
  lists.SoundListCount = static_cast<short>(n);
  core::SaveSoundListFile();
  Hide();
  core::Sound().ListTestPlayActive = false;
}

// Nothing from the list is copied into SoundListEntries. LoadSoundListFile runs before the window
// hides.
void SoundListEditor::onCancelClicked() {
  if (SearchGuard()) return;
  core::Sound().PlaybackStopRequested = true;
  core::LoadSoundListFile();
  Hide();
  core::Sound().ListTestPlayActive = false;
}

// An empty list asks nothing. A No answer keeps the list as it was. After a clear, play and stop
// go off because no entry is left to play.
void SoundListEditor::onClearAllClicked() {
  if (SearchGuard()) return;
  if (soundList.ListCount() == 0) return;
  if (platform::MsgBox(QStringLiteral("ＷＡＶ、ＭＩＤ、ＭＰ３リストをすべて消去しますか ?"),
                       platform::kIconQuestion | platform::kButtonsYesNo,
                       QStringLiteral("一括取消")) == platform::kAnswerNo) {
    return;
  }
  soundList.Clear();
  countLabel.SetCaption(QStringLiteral("0"));
  playButton.SetEnabled(false);
  stopButton.SetEnabled(false);
}

void SoundListEditor::onRemoveSelectedClicked() {
  if (SearchGuard()) return;
  // Play and stop go off only when something was removed, since the selection they depend on is
  // gone; the count is refreshed in both cases.
  const std::vector<int> rows = soundList.SelectedRows();
  if (!rows.empty()) {
    soundList.RemoveItems(rows);
    playButton.SetEnabled(false);
    stopButton.SetEnabled(false);
  }
  ShowCount();
}

void SoundListEditor::onUpClicked() {
  if (SearchGuard()) return;
  MoveSelected(-1, QStringLiteral("↑移動不可"));
}

void SoundListEditor::onDownClicked() {
  if (SearchGuard()) return;
  MoveSelected(1, QStringLiteral("↓移動不可"));
}

// Moves only when exactly one entry is selected. At either end the move returns silently: for
// example, the first row moved up gives to = -1. Otherwise the two texts swap and the selection
// follows the moved entry.
void SoundListEditor::MoveSelected(int step, const QString& title) {
  if (soundList.SelCount() != 1) {
    platform::MsgBox(QStringLiteral("リストから１項目だけ選んで行ってください。"),
                     platform::kIconExclamation, title);
    return;
  }
  const int from = soundList.SelectedRows().front();
  const int to = from + step;
  if (to < 0 || to >= soundList.ListCount()) return;
  platform::TryStep([&] {
    const QString moving = soundList.List(from);
    soundList.SetList(from, soundList.List(to));
    soundList.SetList(to, moving);
    soundList.SetSelected(from, false);
    soundList.SetSelected(to, true);
    soundList.SetListIndex(to);
  });
}

// Play plays the selected entries, so a click on the list is what enables it.
void SoundListEditor::onSoundListClicked() { playButton.SetEnabled(true); }

void SoundListEditor::onSoundListDoubleClicked() { onPlayClicked(); }

// Delete removes the selected entries. Insert flips insert mode, the way AddEntry and
// AddFolderFiles read it. Any other key is left alone.
void SoundListEditor::onSoundListKeyDown(int& keyCode, int shift) {
  (void)shift;
  FlushSearchFinds();
  if (keyCode == platform::kKeyDelete) onRemoveSelectedClicked();
  if (keyCode == platform::kKeyInsert)
    insertModeCheck.SetValue(insertModeCheck.Value() == 1 ? 0 : 1);
}

// ---- test play ------------------------------------------------------------------------------

void SoundListEditor::SetTestPlayLock(bool locked) {
  // While a test play runs, stop is the only command button enabled.
  for (auto* b : {&okButton, &cancelButton, &addAllButton, &clearAllButton, &removeSelectedButton,
                  &playButton, &searchButton, &upButton, &downButton})
    b->SetEnabled(!locked);
  stopButton.SetEnabled(locked);
}

void SoundListEditor::EndTestPlay() {
  // Undoes what onPlayClicked changed: buttons, the disabled list, and the shown file name and its
  // label.
  SetTestPlayLock(false);
  soundList.SetEnabled(true);
  playingFileBox.SetText(QString());
  playingFileBox.SetVisible(false);
  playingLabel.SetVisible(false);
}

void SoundListEditor::PlayReadError(const QString& entry) {
  platform::MsgBox(entry + kCrLf + QStringLiteral("ファイルが読み込めません。") + kCrLf +
                       QStringLiteral("リストから削除して下さい。"),
                   platform::kIconExclamation, QStringLiteral("ファイル読込エラー"));
}

void SoundListEditor::onPlayClicked() {
  if (SearchGuard()) return;
  core::SoundState& snd = core::Sound();
  // A stop requested earlier would otherwise end this play at its first poll.
  snd.PlaybackStopRequested = false;
  // Counts this call in testPlayDepth_ for its whole span. The destructor lowers the count on
  // every exit, including through the catch.
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(testPlayDepth_);

  QString entry;
  try {
    // Plays each selected entry in list order, one after another.
    for (int i = 0; i < soundList.ListCount(); ++i) {
      if (!soundList.Selected(i)) continue;
      SetTestPlayLock(true);
      entry = soundList.List(i);
      snd.ListTestPlayFile = entry;
      snd.ListTestPlayActive = true;
      // A path that is not an existing file leaves the box empty; that raises the read-error
      // message and ends the whole play, not only this entry.
      playingFileBox.SetText(QFileInfo(entry).isFile() ? core::GetFileNameOfPath(entry)
                                                       : QString());
      if (playingFileBox.Text().isEmpty()) {
        PlayReadError(entry);
        break;
      }
      // Unreadable, or no longer than the empty WAV of the recorder: passed over.
      if (core::TestFileReadable(entry) != 1) continue;
      playingFileBox.SetVisible(true);
      playingLabel.SetVisible(true);
      StartBackgroundSound();
      soundList.SetEnabled(false);

      const platform::MediaPlayer& player = core::mainWindow().backgroundPlayer;
      bool stopped = false;
      // Polls every 20 ms and runs pending events each turn, so that a stop click or a closing
      // window can set the flags checked below. A stop seen in the same turn as the end wins.
      for (;;) {
        const int state = player.PlayState();
        const bool finished = state == platform::kPlayStateUndefined ||
                              state == platform::kPlayStateStopped ||
                              state == platform::kPlayStateMediaEnded;
        platform::ProcessPendingEvents();
        platform::Sleep(20);
        // A closed window ends its test play too (its unload asked for the stop).
        if (snd.PlaybackStopRequested || IsClosed()) {
          // The flag is cleared so the next play starts clean. A stop also skips the remaining
          // selected entries and StopShowMedia, which onStopClicked and onUnload already call.
          snd.PlaybackStopRequested = false;
          stopped = true;
          break;
        }
        if (finished) break;
      }
      if (stopped) break;
      // After a natural end, the media is stopped before the next selected entry starts.
      StopShowMedia();
    }
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"test-play"}, "test play", e);
    // Any exception is reported as a read error of the entry being played; this is empty if the
    // error came before the first selected entry.
    PlayReadError(entry);
  }
  // Runs on every path out, so the controls are always given back.
  EndTestPlay();
}

void SoundListEditor::onStopClicked() {
  if (SearchGuard()) return;
  core::Sound().PlaybackStopRequested = true;
  // The play loop sees the request at its next poll and leaves; StopShowMedia stops the playing
  // media at once.
  StopShowMedia();
}

// ---- options ---------------------------------------------------------------------------------

void SoundListEditor::onSaveInSlideshowFileCheckClicked() {
  core::ShowSettings& s = core::Settings();
  // The notice appears only when the setting goes from off to on; the value is stored at once
  // either way.
  if (saveInSlideshowFileCheck.Value() == 1) {
    if (!s.SoundListInSlideshowFile) {
      platform::MsgBox(
          QStringLiteral("ＷＡＶ、ＭＩＤ、ＭＰ３リストがＫＶＺファイルに保存されます。") + kCrLf +
              QStringLiteral("（この設定は共通設定です。）"),
          platform::kButtonsOkOnly, QStringLiteral("ＫＶＺファイル保存あり"));
    }
    s.SoundListInSlideshowFile = true;
  } else {
    s.SoundListInSlideshowFile = false;
  }
}

// Unticks the menu item of the current mode, changes the mode, then ticks the new mode's item.
// Unticking the box leaves SoundList mode for LinkedMp3AndWav, and leaves any other mode as it
// was. For example, from Cd, ticking unticks the Cd item, sets SoundList, ticks it and disables
// the CD menu.
void SoundListEditor::onSoundEffectCheckClicked() {
  core::ShowSettings& s = core::Settings();
  core::MainWindow* main = core::MainWindowIfLoaded();
  platform::TryStep([&] {
    if (main) (*main).soundModeMenu[core::MenuItemOf(s.SoundMode)].SetChecked(false);
  });
  if (soundEffectCheck.Value() == 1) {
    core::Sound().SoundPaused = false;
    core::SetSoundMode(core::ShowSound::SoundList);
  } else if (s.SoundMode == core::ShowSound::SoundList) {
    core::SetSoundMode(core::ShowSound::LinkedMp3AndWav);
  }
  platform::TryStep([&] {
    if (main) (*main).soundModeMenu[core::MenuItemOf(s.SoundMode)].SetChecked(true);
  });
  platform::TryStep([&] {
    // The CD menu is disabled in every mode but Cd; it is never enabled here.
    if (main && s.SoundMode != core::ShowSound::Cd) main->cdMenu.SetEnabled(false);
  });
}

// Unticks the WAV sync item of the old value, stores the box's value through SetWavSync, then
// ticks the item of the new value, so exactly one of the two items stays ticked.
void SoundListEditor::onLinkedWavSyncCheckClicked() {
  core::ShowSettings& s = core::Settings();
  core::MainWindow* main = core::MainWindowIfLoaded();
  platform::TryStep([&] {
    if (main) (*main).wavSyncMenu[core::YesNoNumber(s.WavSync)].SetChecked(false);
  });
  core::SetWavSync(core::OnOffOfNumber(linkedWavSyncCheck.Value()));
  platform::TryStep([&] {
    if (main) (*main).wavSyncMenu[core::YesNoNumber(s.WavSync)].SetChecked(true);
  });
}

void SoundListEditor::onWithLinkedWavCheckClicked() {
  // Stored at once, with no notice; neither OK nor cancel undoes it.
  core::Settings().SoundListWithLinkedWav = core::OnOffOfNumber(withLinkedWavCheck.Value());
}

void SoundListEditor::onFromSelectionCheckClicked() {
  core::Settings().SoundListFromSelection = core::OnOffOfNumber(fromSelectionCheck.Value());
}

namespace {
// soundListEditor and SoundListEditorIfLoaded both go through this one function-local slot, so
// both reach the same window.
platform::FormSlot<SoundListEditor>& SoundListEditorSlot() {
  static platform::FormSlot<SoundListEditor> slot;
  return slot;
}
}  // namespace

SoundListEditor& soundListEditor() { return SoundListEditorSlot().Get(); }
SoundListEditor* SoundListEditorIfLoaded() { return SoundListEditorSlot().IfLoaded(); }

}  // namespace sound
