// The linked-files folder window.
#include "listeditor/linked_folder_window.h"

#include "core/list_names.h"
#include "core/monitors.h"
#include "core/state.h"
#include "platform/dialogs.h"

namespace listeditor {

// onOkClicked refuses this folder, as it does "/". onLoad moves the choosers here whenever the
// standard (same folder as the pictures) is stored.
const QString kLinkedFolderStart = QStringLiteral("/home");

// Lays out the controls in twips and wires each control's event to its handler; the stored paths
// are not read until onLoad.
LinkedFolderWindow::LinkedFolderWindow() {
  SetCaption(QStringLiteral("画像連動ファイル(WAV,MID,MP3,TXT)のフォルダ指定"));
  SetClientSize(5280, 5160);
  promptLabel.Move(120, 120, 5040, 255);
  sameFolderCheck.Move(120, 480, 5040, 300);
  driveList.Move(120, 900, 5040, 300);
  folderList.Move(120, 1320, 5040, 2415);
  folderBox.Move(120, 3840, 5040, 315);
  okButton.Move(1320, 4440, 1215, 495);
  cancelButton.Move(2760, 4440, 1215, 495);
  connect(&sameFolderCheck, &platform::CheckBox::Click, this,
          &LinkedFolderWindow::onSameFolderCheckClicked);
  connect(&folderList, &platform::DirListBox::Change, this,
          &LinkedFolderWindow::onFolderListChanged);
  connect(&driveList, &platform::DriveListBox::Change, this,
          &LinkedFolderWindow::onDriveListChanged);
  connect(&okButton, &platform::CommandButton::Click, this, &LinkedFolderWindow::onOkClicked);
  connect(&cancelButton, &platform::CommandButton::Click, this,
          &LinkedFolderWindow::onCancelClicked);
}

// The drive list, folder list and folder box go on and off together, while the check box stays
// usable so the standard can be unticked again.
void LinkedFolderWindow::EnableChoosers(bool on) {
  folderBox.SetEnabled(on);
  folderList.SetEnabled(on);
  driveList.SetEnabled(on);
}

void LinkedFolderWindow::onLoad() {
  const core::PathState& paths = core::Paths();
  // Each lambda is its own step, and a step that throws is swallowed under the "load" label while
  // the later steps still run. The drive and text steps are repeated because the standard branch
  // moves the folder list again.
  platform::RunStepsIgnoringErrors(platform::SwallowLabel{"load"},
                                   {
                                       [this] {
                                         Move((platform::ScreenWidth() - Width()) / 2.0,
                                              (platform::ScreenHeight() - Height()) / 2.0);
                                       },
                                       [this, &paths] {
                                         // The folder list gets the stored folder with a trailing
                                         // slash, e.g. "/data/x" becomes "/data/x/".
                                         QString folder = paths.LinkedFilesFolder;
                                         if (!folder.endsWith(QLatin1Char('/')))
                                           folder += QLatin1Char('/');
                                         folderList.SetPath(folder);
                                       },
                                       [this] { driveList.SetDrive(folderList.Path()); },
                                       [this] { folderBox.SetText(folderList.Path()); },
                                       [this, &paths] {
                                         // True means a chosen folder, so the choosers are enabled
                                         // and the box is unticked. Otherwise the box is ticked,
                                         // the choosers are disabled and the list moves to
                                         // kLinkedFolderStart, and the two steps after this one
                                         // bring the drive and the text into line with it.
                                         if (paths.LinkedFilesInFolder) {
                                           EnableChoosers(true);
                                           sameFolderCheck.SetValue(0);
                                         } else {
                                           sameFolderCheck.SetValue(1);
                                           EnableChoosers(false);
                                           folderList.SetPath(kLinkedFolderStart);
                                         }
                                       },
                                       [this] { driveList.SetDrive(folderList.Path()); },
                                       [this] { folderBox.SetText(folderList.Path()); },
                                   });
}

void LinkedFolderWindow::onActivate() {
  // Centring on the main monitor is tried on every activation, and a failure is ignored.
  platform::TryStep([this] { core::CentreOnMainMonitor(this); });
}

void LinkedFolderWindow::onSameFolderCheckClicked() {
  // Value 1 is ticked (the standard), and any other value enables the choosers.
  EnableChoosers(sameFolderCheck.Value() != 1);
}

void LinkedFolderWindow::onFolderListChanged() { folderBox.SetText(folderList.Path()); }

// The folder list moves to the new drive only when its path lies on another drive. If that step
// throws, the drive list is set back to the current folder's drive, so the two keep agreeing.
void LinkedFolderWindow::onDriveListChanged() {
  const bool moved = platform::TryStep([this] {
    if (platform::DriveOfPath(folderList.Path()) != driveList.Drive())
      folderList.SetPath(driveList.Drive());
  });
  if (!moved) platform::TryStep([this] { driveList.SetDrive(folderList.Path()); });
}

// The folder comes from the box, whether typed or chosen, with one trailing slash dropped:
// "/data/x/" is stored as "/data/x".
void LinkedFolderWindow::onOkClicked() {
  core::PathState& paths = core::Paths();
  QString folder = folderBox.Text();
  if (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  // The files keep the folder: one they could not hold is named, and the window stays.
  if (sameFolderCheck.Value() != 1 && !core::AdmitListPath(folder)) return;
  if (sameFolderCheck.Value() == 1) {
    paths.LinkedFilesInFolder = false;
  } else {
    paths.LinkedFilesInFolder = true;
    // This check reads the folder list's path, not the box text. On refusal the window falls back
    // to the ticked standard and stays open.
    if (folderList.Path() == kLinkedFolderStart || folderList.Path() == QLatin1String("/")) {
      platform::MsgBox(QStringLiteral("\r\nこのフォルダは指定できません。\r\n"
                                      "再度チェックを外し、別のフォルダを指定してください。"),
                       platform::kIconExclamation, QStringLiteral("フォルダ未指定"));
      paths.LinkedFilesInFolder = false;
      sameFolderCheck.SetValue(1);
      return;
    }
  }
  // Reached for both choices, so the box text is stored even with the standard ticked; the window
  // unloads only after this store.
  paths.LinkedFilesFolder = folder;
  Unload();
}

void LinkedFolderWindow::onCancelClicked() { Unload(); }

namespace {
// The single slot lives in a function-local static built on first call, and both accessors below
// go through it.
platform::FormSlot<LinkedFolderWindow>& LinkedFolderWindowSlot() {
  static platform::FormSlot<LinkedFolderWindow> slot;
  return slot;
}
}  // namespace

LinkedFolderWindow& linkedFolderWindow() { return LinkedFolderWindowSlot().Get(); }
LinkedFolderWindow* LinkedFolderWindowIfLoaded() { return LinkedFolderWindowSlot().IfLoaded(); }

}  // namespace listeditor
