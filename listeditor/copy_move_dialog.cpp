// The copy and move dialog: the destination choosers, copy and move with their checks, the
// clipboard, the wallpaper and the two show starts at the chosen slide.
#include "listeditor/copy_move_dialog.h"

#include <QDir>
#include <QFileInfo>

#include "core/main_window.h"
#include "core/monitors.h"
#include "core/state.h"
#include "engine/fullscreen_start.h"
#include "engine/main_window_show.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "listeditor/four_up_view.h"
#include "listeditor/picture_tools.h"
#include "listeditor/slide_list_window.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/filecopy.h"
#include "platform/picturefile.h"
#include "platform/program_error.h"
#include "platform/wallpaper.h"

namespace listeditor {

namespace {

using platform::TryStep;

// Pointer codes handed to SetScreenMousePointer: kPointerDefault is set back at the end of every
// action, and the other two are set while work runs.
constexpr int kPointerDefault = 0;
constexpr int kPointerHourglass = 11;
constexpr int kPointerArrowHourglass = 13;

// The texts of copy and move (title, then text, as the dialog shows them).
struct ActionTexts {
  // Title and text of the message shown when IsRefusedDestination turns the chosen folder down,
  // before anything is locked.
  QString folderTitle;
  QString folderText;
  // Shown under errorTitle when the destination text or the source path is empty.
  QString emptyText;
  QString errorTitle;
  // Shown under errorTitle when source and destination turn out to be the same file.
  QString sameText;
  // Shown when the copy or move returns a failure without throwing.
  QString couldNotText;
  QString failureText;  // after the destination and a line break
};

// The strings fill ActionTexts by position, so they must stay in the struct's field order;
// reordering the fields would silently swap the messages.
ActionTexts CopyTexts() {
  return {QStringLiteral("コピー先フォルダ未選択"),
          QStringLiteral(
              "\r\nこのフォルダへはコピーできません。\r\nコピー先フォルダを選択してください。"),
          QStringLiteral("コピーできません。"),
          QStringLiteral("コピーエラー"),
          QStringLiteral("同一フォルダへはコピーできません。"),
          QStringLiteral("コピーできませんでした。"),
          QStringLiteral("コピーできません。\r\n\r\nコピー先フォルダを変更してください。")};
}

// Same field order as CopyTexts; CopyOrMove picks one of the two sets by its move flag.
ActionTexts MoveTexts() {
  return {
      QStringLiteral("移動先フォルダ未選択"),
      QStringLiteral("\r\nこのフォルダへは移動できません。\r\n移送先フォルダを選択してください。"),
      QStringLiteral("移動できません。"),
      QStringLiteral("移動エラー"),
      QStringLiteral("同一フォルダへは移動できません。"),
      QStringLiteral("移動できませんでした。"),
      QStringLiteral("移動できません。\r\n\r\n移動先フォルダを変更してください。")};
}

// The file's name as a directory listing gives it; "" when the file is not there.
QString ListedName(const QString& path) {
  // An empty path, a missing file or a directory all give "", so DestinationText then ends at the
  // folder's slash and the caption is empty.
  const QFileInfo info(path);
  return !path.isEmpty() && info.exists() && !info.isDir() ? info.fileName() : QString();
}

// The clicked cell's 1-based position in the whole list: page offset plus cell number. For
// example, offset 8 and cell 3 give 11, which CopyOrMove writes to list row 10 and engine slot 11.
int ChosenSlidePosition() {
  const FourUpState& fu = FourUp();
  return fu.FourUpPageOffset + fu.FourUpClickedCell;
}

}  // namespace

CopyMoveDialog::CopyMoveDialog() {
  SetCaption(QStringLiteral("画像のコピー"));
  SetClientSize(6984, 3312);
  promptLabel.Move(120, 120, 3495, 255);  // its whole text in today's fonts
  destinationBox.Move(120, 360, 4815, 270);
  folderList.Move(120, 720, 2895, 1710);
  driveList.Move(120, 2640, 2895, 300);
  copyButton.Move(3240, 720, 1695, 495);
  moveButton.Move(3240, 1320, 1695, 495);
  clipboardButton.Move(3240, 1920, 1695, 495);
  fullScreenShowButton.Move(3240, 2520, 1695, 495);
  pictureFrame.Move(5040, 120, 1695, 1095);
  // The preview is stretched to whatever box onActivate moves it into, so the fitted size computed
  // there is the size shown.
  previewImage.SetStretch(true);
  wallpaperButton.Move(5040, 1320, 1695, 495);
  cancelButton.Move(5040, 1920, 1695, 495);
  windowShowButton.Move(5040, 2520, 1695, 495);

  // A drive change sets the folder path, and a folder change rewrites the destination text from
  // the new folder.
  connect(&folderList, &platform::FolderChooser::Change, this,
          &CopyMoveDialog::onFolderListChanged);
  connect(&driveList, &platform::DriveChooser::Change, this, &CopyMoveDialog::onDriveListChanged);
  connect(&copyButton, &platform::CommandButton::Click, this, &CopyMoveDialog::onCopyClicked);
  connect(&cancelButton, &platform::CommandButton::Click, this, &CopyMoveDialog::onCancelClicked);
  connect(&clipboardButton, &platform::CommandButton::Click, this,
          &CopyMoveDialog::onClipboardClicked);
  connect(&moveButton, &platform::CommandButton::Click, this, &CopyMoveDialog::onMoveClicked);
  connect(&wallpaperButton, &platform::CommandButton::Click, this,
          &CopyMoveDialog::onWallpaperClicked);
  connect(&fullScreenShowButton, &platform::CommandButton::Click, this,
          &CopyMoveDialog::onFullScreenShowClicked);
  connect(&windowShowButton, &platform::CommandButton::Click, this,
          &CopyMoveDialog::onWindowShowClicked);
}

void CopyMoveDialog::onLoad() {
  // Errors in one step are ignored, so a failing step does not stop the later ones.
  platform::RunStepsIgnoringErrors({
      [this] {
        Move((platform::ScreenWidth() - Width()) / 2.0,
             (platform::ScreenHeight() - Height()) / 2.0);
      },
      [this] { folderList.SetPath(FirstDestinationFolder()); },
      [this] { driveList.SetDrive(folderList.Path()); },
  });
}

void CopyMoveDialog::onActivate() {
  // The source path is read once here for the caption step.
  const QString source = FourUp().CopySourcePath;
  platform::RunStepsIgnoringErrors({
      [this, &source] { SetCaption(ListedName(source)); },
      [this] { destinationBox.SetText(DestinationText()); },
      [this] {
        // The cell's thumbnail, fitted into 0.7 of the frame and centred in it.
        FourUpView* view = FourUpViewIfLoaded();
        // Without the four-up view the preview keeps whatever picture it had.
        if (!view) return;
        const platform::ImageBox& cell = view->cellImages(FourUp().FourUpClickedCell);
        const double boxW = 0.7 * pictureFrame.Width();
        const double boxH = 0.7 * pictureFrame.Height();
        const double iw = cell.Width(), ih = cell.Height();
        // A cell with no width or height would divide by zero in the ratio below, so the preview
        // is left as it is.
        if (iw <= 0 || ih <= 0) return;
        // The picture is scaled by the side that fills the box first. For example, the 1695x1095
        // frame gives a 1186.5x766.5 box (ratio 1.55); a 400x300 cell (1.33) is narrower, so r =
        // 766.5/300 and the size is 1022x766.
        const double r = iw / ih > boxW / boxH ? boxW / iw : boxH / ih;
        const int w = static_cast<int>(iw * r);
        const int h = static_cast<int>(ih * r);
        previewImage.SetPicture(cell.Picture());
        // The centred position is pushed 60 further down inside the frame.
        previewImage.Move((pictureFrame.Width() - w) / 2.0, (pictureFrame.Height() - h) / 2.0 + 60,
                          w, h);
      },
      [this] {
        // Only these two buttons are enabled on each activation; the others keep the state left by
        // cmlock or Unlock.
        clipboardButton.SetEnabled(true);
        wallpaperButton.SetEnabled(true);
      },
      [this] { core::CentreOnMainMonitor(this); },
  });
}

void CopyMoveDialog::onPaint() {
  // Focus goes to the cancel button on every paint; a failure to focus is swallowed under its
  // label.
  TryStep(platform::SwallowLabel{"cancel-focus"}, [this] { cancelButton.SetFocus(); });
}

void CopyMoveDialog::onUnload(int& cancel) {
  // The unload is never refused, and the preview's picture is released.
  cancel = 0;
  previewImage.SetPicture(QImage());
}

QString CopyMoveDialog::DestinationText() const {
  QString folder = folderList.Path();
  // A slash is added only when it is missing, so a path that already ends in one does not get a
  // second.
  if (!folder.endsWith(u'/')) folder += u'/';
  // With no listed source file, the text ends at the slash.
  return folder + ListedName(FourUp().CopySourcePath);
}

void CopyMoveDialog::onFolderListChanged() { destinationBox.SetText(DestinationText()); }

void CopyMoveDialog::onDriveListChanged() {
  // This flag is set while the catch block puts the drive back, so any Change raised by that
  // SetDrive does not re-enter this handler and loop.
  if (restoringDrive_) return;
  try {
    folderList.SetPath(driveList.Drive());
  } catch (const std::exception& e) {
    // A drive that cannot be opened: the drive list goes back to the folder's drive.
    platform::LogSwallowed(platform::SwallowLabel{"drive"}, "copy dialog: drive", e);
    restoringDrive_ = true;
    TryStep([this] { driveList.SetDrive(folderList.Path()); });
    restoringDrive_ = false;
  }
}

void CopyMoveDialog::cmlock() {
  for (platform::CommandButton* b : {&copyButton, &cancelButton, &clipboardButton, &moveButton,
                                     &wallpaperButton, &fullScreenShowButton, &windowShowButton})
    b->SetEnabled(false);
  destinationBox.SetEnabled(false);
}

void CopyMoveDialog::Unlock() {
  for (platform::CommandButton* b : {&copyButton, &cancelButton, &clipboardButton, &moveButton,
                                     &wallpaperButton, &fullScreenShowButton, &windowShowButton})
    b->SetEnabled(true);
  destinationBox.SetEnabled(true);
}

// ---- copy and move ------------------------------------------------------------------------

void CopyMoveDialog::onCopyClicked() { CopyOrMove(false); }
void CopyMoveDialog::onMoveClicked() { CopyOrMove(true); }

// Handles both copy and move; the message texts and the list updates depend on the move flag.
void CopyMoveDialog::CopyOrMove(bool move) {
  const ActionTexts t = move ? MoveTexts() : CopyTexts();
  // A refused folder is reported before cmlock, so the dialog stays usable.
  if (IsRefusedDestination(folderList.Path())) {
    platform::MsgBox(t.folderText, platform::kIconExclamation, t.folderTitle);
    return;
  }
  // From here on every path ends in finish, which hides the dialog; the buttons stay disabled
  // until Unlock is called again.
  cmlock();
  const QString source = FourUp().CopySourcePath;
  QString dest = destinationBox.Text();
  // A bare name typed into the destination goes into the chosen folder.
  if (!dest.isEmpty() && QFileInfo(dest).isRelative())
    dest = QDir(folderList.Path()).filePath(dest);
  auto finish = [this] {
    platform::SetScreenMousePointer(kPointerDefault);
    Hide();
  };
  try {
    if (dest.isEmpty() || source.isEmpty()) {
      platform::MsgBox(t.emptyText, platform::kIconExclamation, t.errorTitle);
      finish();
      return;
    }
    // One file, however the two paths are spelt: copying it onto itself would destroy it.
    if (source == dest || platform::IsSameFile(source, dest)) {
      platform::MsgBox(t.sameText, platform::kIconExclamation, t.errorTitle);
      finish();
      return;
    }
    const QFileInfo target(dest);
    // The overwrite question is asked only for an existing file, not for a directory at the
    // destination.
    if (target.exists() && !target.isDir()) {
      const int answer = platform::MsgBox(
          dest + QStringLiteral("\r\nこのファイルはすでに存在します。\r\n\r\n上書きしますか ?"),
          platform::kButtonsYesNo | platform::kIconQuestion, QStringLiteral("コピー"));
      if (answer != platform::kAnswerYes) {
        finish();
        return;
      }
    }
    platform::SetScreenMousePointer(kPointerHourglass);
    bool done = false;
    if (!move) {
      // Only a return of 1 counts as a successful copy.
      done = platform::CopyFileReplacing(source, dest) == 1;
    } else {
      // The source goes only once its copy is complete; a failed step keeps it, and the
      // lists keep pointing at it. A complete copy whose source could not be deleted is the
      // slide's file all the same: the lists point at it and the user hears of the source.
      const platform::MoveOutcome outcome = platform::MoveFileReplacing(source, dest);
      // A copy whose source could not be removed still counts as done, so the lists are updated to
      // dest.
      done = outcome != platform::MoveOutcome::kFailed;
      if (done) {
        const int position = ChosenSlidePosition();
        SlideListWindow& editor = slideListWindow();
        // Row position-1 in the editor's list and slot position in the engine are each updated
        // only when the position is within their range.
        if (position >= 1 && position <= editor.slideList.ListCount())
          editor.slideList.SetList(position - 1, dest);
        if (position >= 1 && position <= core::kSlideArrayUpper) engine::SetSlide(position, dest);
      }
      // This warning is shown in addition to the lists having been updated.
      if (outcome == platform::MoveOutcome::kCopiedSourceKept) {
        platform::MsgBox(source + QStringLiteral("\r\n移動先へコピーしましたが、"
                                                 "このファイルを削除できませんでした。"),
                         platform::kIconExclamation, t.errorTitle);
      }
    }
    if (!done) platform::MsgBox(t.couldNotText, platform::kIconExclamation, t.errorTitle);
    finish();
  } catch (const std::exception& e) {
    // Any exception is logged and reported with the destination above the failure text; finish
    // still hides the dialog.
    platform::LogSwallowed(platform::SwallowLabel{"copy"},
                           move ? "copy dialog: move" : "copy dialog: copy", e);
    platform::MsgBox(dest + QStringLiteral("\r\n") + t.failureText, platform::kIconExclamation,
                     QStringLiteral("コピーエラー"));
    finish();
  }
}

// ---- clipboard, wallpaper, cancel ---------------------------------------------------------

void CopyMoveDialog::onClipboardClicked() {
  // The clipboard is cleared first, so without a four-up view it is left empty rather than holding
  // older data.
  cmlock();
  platform::SetScreenMousePointer(kPointerHourglass);
  platform::ClearClipboard();
  if (FourUpView* view = FourUpViewIfLoaded())
    platform::SetClipboardPicture(view->CellFullPicture(FourUp().FourUpClickedCell));
  Hide();
  platform::SetScreenMousePointer(kPointerDefault);
}

void CopyMoveDialog::onWallpaperClicked() {
  cmlock();
  const QString refused = QStringLiteral("壁紙が設定できません");
  try {
    platform::SetScreenMousePointer(kPointerHourglass);
    FourUpView* view = FourUpViewIfLoaded();
    // Without the four-up view an empty picture is passed to SavePicture; a failed save is thrown
    // so the catch shows the refusal.
    const QImage picture = view ? view->CellFullPicture(FourUp().FourUpClickedCell) : QImage();
    // The same file in the program folder is rewritten on each use.
    const QString file = core::Paths().AppFolder + QStringLiteral("wallp.bmp");
    if (!platform::SavePicture(picture, file))
      throw platform::ProgramError(platform::kErrPathFileAccess, file);
    // A 0 from SetWallpaper is reported as a refusal.
    if (platform::SetWallpaper(file, true) == 0) platform::MsgBox(refused);
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"wallpaper"}, "copy dialog: wallpaper", e);
    platform::MsgBox(refused);
  }
  // The pointer reset and Hide run after both the success and the catch paths.
  platform::SetScreenMousePointer(kPointerDefault);
  Hide();
}

void CopyMoveDialog::onCancelClicked() {
  cmlock();
  // The preview picture is released on cancel, as it is on unload.
  previewImage.SetPicture(QImage());
  platform::SetScreenMousePointer(kPointerDefault);
  Hide();
}

// ---- show starts at the chosen slide --------------------------------------------------------

void CopyMoveDialog::onFullScreenShowClicked() {
  core::ListState& lists = core::Lists();
  platform::RunStepsIgnoringErrors({
      [this] { Hide(); },
      [] {
        if (FourUpView* view = FourUpViewIfLoaded()) view->Hide();
      },
      [&lists] {
        const FourUpState& fu = FourUp();
        // The 0-based start index is the page offset plus the chosen cell (not the clicked one)
        // minus one; offset 8 and cell 2 give 9. It is narrowed to short.
        lists.ChosenStartSlide = static_cast<short>(fu.FourUpPageOffset + fu.FourUpChosenCell - 1);
        engine::SetStartAtChosenSlide(true);
      },
      [] { core::mainWindow().slideTimer.SetEnabled(false); },
      [] { engine::ClearShowStopped(); },
      [] { engine::ShowFullScreenWindow(); },
      [] {
        // The show surface gets the screen back colour when overlays are on for the mode, and
        // black otherwise.
        if (core::Overlays(core::Settings().OverlayMode)) {
          engine::ApplyScreenBackColor();
        } else {
          engine::showWindow().showSurface.SetBackColor(Qt::black);
        }
      },
      [] { engine::SetFullScreenShowActive(); },
  });
}

void CopyMoveDialog::onWindowShowClicked() {
  Hide();
  if (FourUpView* view = FourUpViewIfLoaded()) view->Hide();
  core::MainWindow& main = core::mainWindow();
  main.Show();
  core::ListState& lists = core::Lists();
  const FourUpState& fu = FourUp();
  engine::SetStartAtChosenSlide(true);
  lists.ChosenStartSlide = static_cast<short>(fu.FourUpPageOffset + fu.FourUpChosenCell - 1);
  // Pending events are processed so the hides and the main window's show take effect before the
  // show starts.
  platform::SetScreenMousePointer(kPointerArrowHourglass);
  platform::ProcessPendingEvents();
  engine::onStartClicked();
  // The flag is cleared once the start call returns, whereas the full-screen path leaves it set.
  engine::SetStartAtChosenSlide(false);
}

namespace {
// A function-local static, so the slot is created on first use.
platform::FormSlot<CopyMoveDialog>& CopyMoveDialogSlot() {
  static platform::FormSlot<CopyMoveDialog> slot;
  return slot;
}
}  // namespace

// Get is for callers that need the dialog; IfLoaded is for callers that must not load it.
CopyMoveDialog& copyMoveDialog() { return CopyMoveDialogSlot().Get(); }
CopyMoveDialog* CopyMoveDialogIfLoaded() { return CopyMoveDialogSlot().IfLoaded(); }

}  // namespace listeditor
