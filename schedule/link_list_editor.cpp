// The link-list editor's window: its controls, options, browser, placement, layout and
// closing.
#include "schedule/link_list_editor.h"

#include <QDir>
#include <QEvent>

#include "core/main_window.h"
#include "core/monitors.h"
#include "core/state.h"
#include "listeditor/editor_flags.h"
#include "platform/dialogs.h"
#include "platform/program_error.h"

namespace schedule {

using platform::TryStep;

namespace {
// These are the smallest outer sizes onResize allows. At exactly these sizes its offsets reproduce
// the constructor's layout.
constexpr int kMinWidth = 9590;
constexpr int kMinHeight = 5660;
}  // namespace

QString LinkEditorCaptionNoFile() {
  return QStringLiteral("ＫＶＺリンク（＊．ｋｖｚ ファイルを選択して下さい）");
}

QString LinkEditorCaption(const QString& linkListPath) {
  return QStringLiteral("ＫＶＺリンク - ") + linkListPath;
}

// Controls are placed before any handler is connected. JoinSettingMirrors runs last, once all
// controls exist.
LinkListEditor::LinkListEditor() {
  SetCaption(LinkEditorCaptionNoFile());
  SetClientSize(9470, 5160);
  folderList.Move(120, 120, 2415, 2130);
  driveList.Move(120, 2280, 2415, 300);
  fileList.Move(120, 2640, 2415, 1680);
  // The heading takes its whole text; "挿入" and the count make room beside it.
  titleLabel.Move(2640, 150, 3420, 255);
  insertModeCheck.Move(6090, 110, 690, 255);
  countTitleLabel.Move(6780, 150, 420, 255);
  countLabel.Move(7200, 150, 600, 255);
  linkList.Move(2640, 480, 5115, 3840);
  startButton.Move(7920, 120, 1215, 495);
  closeButton.Move(7920, 720, 1215, 495);
  openButton.Move(7920, 1320, 1215, 495);
  saveButton.Move(7920, 1920, 1215, 495);
  distributionSaveButton.Move(7920, 2520, 1215, 495);
  repeatCheck.Move(8100, 3600, 1335, 255);
  autoStartCheck.Move(8100, 3960, 1335, 255);
  keepAtEndCheck.Move(8100, 4320, 1335, 255);
  // keepAtEndCheck is never shown, yet it keeps its place, its handler and its share of onResize.
  keepAtEndCheck.SetVisible(false);
  addAllButton.Move(600, 4440, 1335, 495);
  clearAllButton.Move(2640, 4440, 1335, 495);
  removeSelectedButton.Move(4080, 4440, 1335, 495);
  upButton.Move(5520, 4440, 375, 495);
  downButton.Move(6000, 4440, 375, 495);
  runSelectedButton.Move(6480, 4440, 1335, 495);
  // Dropped files reach onLinkListDropped through the FilesDropped connection below.
  linkList.SetAcceptsFileDrops(true);

  connect(&fileList, &platform::FileListBox::Click, this, &LinkListEditor::onFileListClicked);
  connect(&addAllButton, &platform::CommandButton::Click, this, &LinkListEditor::onAddAllClicked);
  connect(&linkList, &platform::ListBox::FilesDropped, this, &LinkListEditor::onLinkListDropped);
  connect(&linkList, &platform::ListBox::KeyDown, this, &LinkListEditor::onLinkListKeyDown);
  connect(&linkList, &platform::ListBox::DblClick, this, &LinkListEditor::onLinkListDoubleClicked);
  connect(&upButton, &platform::CommandButton::Click, this, &LinkListEditor::onUpClicked);
  connect(&downButton, &platform::CommandButton::Click, this, &LinkListEditor::onDownClicked);
  connect(&removeSelectedButton, &platform::CommandButton::Click, this,
          &LinkListEditor::onRemoveSelectedClicked);
  connect(&clearAllButton, &platform::CommandButton::Click, this,
          &LinkListEditor::onClearAllClicked);
  connect(&autoStartCheck, &platform::CheckBox::Click, this,
          &LinkListEditor::onAutoStartCheckClicked);
  connect(&repeatCheck, &platform::CheckBox::Click, this, &LinkListEditor::onRepeatCheckClicked);
  connect(&keepAtEndCheck, &platform::CheckBox::Click, this,
          &LinkListEditor::onKeepAtEndCheckClicked);
  connect(&driveList, &platform::DriveListBox::Change, this, &LinkListEditor::onDriveListChanged);
  connect(&folderList, &platform::DirListBox::Change, this, &LinkListEditor::onFolderListChanged);
  connect(&startButton, &platform::CommandButton::Click, this, &LinkListEditor::onStartClicked);
  connect(&runSelectedButton, &platform::CommandButton::Click, this,
          &LinkListEditor::onRunSelectedClicked);
  connect(&closeButton, &platform::CommandButton::Click, this, &LinkListEditor::onCloseClicked);
  connect(&openButton, &platform::CommandButton::Click, this, &LinkListEditor::onOpenClicked);
  connect(&saveButton, &platform::CommandButton::Click, this, &LinkListEditor::onSaveClicked);
  connect(&distributionSaveButton, &platform::CommandButton::Click, this,
          &LinkListEditor::onDistributionSaveClicked);
  JoinSettingMirrors();
}

// ---- window events ------------------------------------------------------------------------

void LinkListEditor::onLoad() {
  const core::ShowSettings& s = core::Settings();
  // Each step is its own lambda, so one that fails does not skip the rest; the settings reference
  // s is fetched once and read inside the steps.
  platform::RunStepsIgnoringErrors({
      [this] {
        Move((platform::ScreenWidth() - Width()) / 2.0,
             (platform::ScreenHeight() - Height()) / 2.0);
      },
      [this] { fileList.SetPattern(QStringLiteral("*.kvz")); },
      [this] { LinkEntryLimit = 999; },
      [this, &s] { autoStartCheck.SetValue(core::OnOffNumber(s.LinkAutoStart)); },
      [this, &s] { repeatCheck.SetValue(core::OnOffNumber(s.LinkRepeat)); },
      // The folder lists start at the user's own folder, where the user's files are.
      // The drive first: its change moves the folder list to that drive.
      [this] { driveList.SetDrive(QDir::homePath()); },
      [this] { folderList.SetPath(QDir::homePath()); },
      [this] { fileList.SetPath(folderList.Path()); },
  });
  // Insert mode starts off at every load, outside the guarded steps.
  insertModeCheck.SetValue(0);
  RefreshCount();
}

// Each activation re-reads the file list so new .kvz files appear, sets both option boxes from the
// settings again, and centres on the main monitor instead of the whole screen as at load.
void LinkListEditor::onActivate() {
  const core::ShowSettings& s = core::Settings();
  platform::RunStepsIgnoringErrors({
      [this] { fileList.Refresh(); },
      [this, &s] { autoStartCheck.SetValue(core::OnOffNumber(s.LinkAutoStart)); },
      [this, &s] { repeatCheck.SetValue(core::OnOffNumber(s.LinkRepeat)); },
      [this] { core::CentreOnMainMonitor(this); },
  });
}

void LinkListEditor::onPaint() {
  RefreshCount();
  // LinkEditorShown holds from each paint until onLostFocus, which the hide and minimise events
  // below also call; onUnload's save question depends on it.
  core::Flags().LinkEditorShown = true;
}

void LinkListEditor::onLostFocus() { core::Flags().LinkEditorShown = false; }

void LinkListEditor::hideEvent(QHideEvent* e) {
  platform::Form::hideEvent(e);
  onLostFocus();
}

void LinkListEditor::changeEvent(QEvent* e) {
  platform::Form::changeEvent(e);
  // Only a state change that leaves the window minimised counts; once restored, the next paint
  // sets the flag again.
  if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
    onLostFocus();
}

void LinkListEditor::onQueryUnload(int& cancel, int unloadMode) {
  // The close box keeps the list: it closes the editor as "終了" does, so the list is
  // there for the next opening and for the settings written at exit.
  if (unloadMode == platform::kClosedByUser) {
    cancel = 1;
    // onCloseClicked commits the list and hides the window. Its hideEvent then clears
    // LinkEditorShown, so a later unload, as at program exit, asks no save question. Other unload
    // modes keep cancel as it is.
    onCloseClicked();
  }
}

void LinkListEditor::onUnload(int& cancel) {
  cancel = 0;
  core::RunFlags& flags = core::Flags();
  // The question comes only while the window counts as shown and the list has at least one entry.
  // Otherwise the window unloads silently, and the current file name, path and caption stay as
  // they are.
  if (flags.LinkEditorShown && linkList.ListCount() >= 1) {
    if (platform::MsgBox(QStringLiteral("ＫＶＺリンクリストを保存しますか ?"),
                         platform::kIconQuestion | platform::kButtonsYesNo,
                         QStringLiteral("ＫＶＺリンク")) == platform::kAnswerYes) {
      onSaveClicked();
    }
    // Whatever the answer, no link-list file is current afterwards: the caption returns to the
    // no-file text and both stored names are cleared.
    SetCaption(LinkEditorCaptionNoFile());
    core::Paths().LinkListFileName.clear();
    core::Paths().LinkListFilePath.clear();
  }
  // The shown flag is cleared only after the question, which reads it; the link-run single-file
  // mark is reset as well.
  flags.LinkEditorShown = false;
  listeditor::NoteLinkEditorClosed();
  core::Lists().LinkSingleFileRun = false;
  // At program exit the main window is the one unloading.
  core::MainWindow* main = core::MainWindowIfLoaded();
  if (main && !main->ShuttingDown()) main->Show();
}

void LinkListEditor::onResize() {
  // Each step on its own: a minimised window refuses some of them.
  int w = Width();
  int h = Height();
  // w and h keep the clamped size even when SetWidth or SetHeight fails, so every offset below
  // starts from at least the minimums. At 9590 × 5660 the right buttons land at 7920 and the boxes
  // at 8100. The bottom row's top is 4440, linkList is 5115 × 3840 and fileList is 1680 high, the
  // constructor's figures.
  if (w < kMinWidth) {
    TryStep([this] { SetWidth(kMinWidth); });
    w = kMinWidth;
  }
  if (h < kMinHeight) {
    TryStep([this] { SetHeight(kMinHeight); });
    h = kMinHeight;
  }
  for (platform::CommandButton* b :
       {&startButton, &closeButton, &openButton, &saveButton, &distributionSaveButton})
    TryStep([b, w] { b->SetLeft(w - 1670); });
  for (platform::CheckBox* c : {&autoStartCheck, &repeatCheck, &keepAtEndCheck})
    TryStep([c, w] { c->SetLeft(w - 1490); });
  for (platform::CommandButton* b : {&addAllButton, &clearAllButton, &removeSelectedButton,
                                     &upButton, &downButton, &runSelectedButton})
    TryStep([b, h] { b->SetTop(h - 1220); });
  TryStep([this, w] { linkList.SetWidth(w - 4475); });
  TryStep([this, h] { linkList.SetHeight(h - 1820); });
  TryStep([this, h] { fileList.SetHeight(h - 3980); });
}

// ---- options --------------------------------------------------------------------------------

void LinkListEditor::onAutoStartCheckClicked() {
  if (autoStartCheck.Value() == 1) {
    core::Settings().LinkAutoStart = true;
    // The notice appears only while the editor counts as shown; otherwise ticking just stores the
    // setting.
    if (core::Flags().LinkEditorShown) {
      platform::MsgBox(
          QStringLiteral("スライドショー再立ち上げ時に自動的にＫＶＺリンクをスタートします。"),
          platform::kButtonsOkOnly, QStringLiteral("ＫＶＺリンクオートスタートあり"));
    }
  } else {
    core::Settings().LinkAutoStart = false;
  }
}

void LinkListEditor::onRepeatCheckClicked() {
  core::Settings().LinkRepeat = core::OnOffOfNumber(repeatCheck.Value());
}

void LinkListEditor::onKeepAtEndCheckClicked() {
  core::Settings().LinkKeepAtEnd = core::OnOffOfNumber(keepAtEndCheck.Value());
}

// ---- browser --------------------------------------------------------------------------------

void LinkListEditor::onDriveListChanged() {
  // moved is TryStep's result. If the folder list cannot be moved, the drive list is set back from
  // the folder still shown, so both lists keep naming the same drive.
  const bool moved = TryStep([this] {
    // The drive's current folder: the working folder when it lies on that drive.
    const QString drive = driveList.Drive();
    const QString current = QDir::currentPath();
    folderList.SetPath(platform::DriveOfPath(current) == drive ? current : drive);
  });
  if (!moved) TryStep([this] { driveList.SetDrive(folderList.Path()); });
}

void LinkListEditor::onFolderListChanged() {
  // Every folder change re-points the file list, which keeps the *.kvz pattern set at load.
  TryStep([this] { fileList.SetPath(folderList.Path()); });
}

namespace {
// There is one slot for the program, built on first call; linkListEditor() and
// LinkListEditorIfLoaded both go through it.
platform::FormSlot<LinkListEditor>& LinkListEditorSlot() {
  static platform::FormSlot<LinkListEditor> slot;
  return slot;
}
}  // namespace

LinkListEditor& linkListEditor() { return LinkListEditorSlot().Get(); }
LinkListEditor* LinkListEditorIfLoaded() { return LinkListEditorSlot().IfLoaded(); }

}  // namespace schedule
