// The one-file choosers' shared design.
#include "sound/one_file_chooser.h"

#include <QDir>

#include "core/list_names.h"
#include "core/mirrors.h"
#include "core/monitors.h"
#include "core/slideshow_file.h"
#include "platform/dialogs.h"

namespace sound {

// Lays out a fixed-size form and wires each control's event to its handler. It then joins mirrors
// so that later changes to the stored values reach the controls while the chooser exists.
OneFileChooser::OneFileChooser(const Design& design) : design_(design) {
  SetCaption(design_.caption);
  SetClientSize(6480, 5160);
  promptLabel.SetCaption(design_.prompt);
  promptLabel.Move(120, 120, 6240, 255);
  folderList.Move(120, 480, 3000, 2280);
  driveList.Move(120, 2880, 3000, 315);
  fileList.Move(3240, 480, 3120, 2715);
  pathBox.Move(120, 3360, 6240, 315);
  withLinkedWavLabel.SetCaption(design_.checkNote);
  withLinkedWavLabel.SetWordWrap(true);
  withLinkedWavLabel.Move(120, 3780, 6240, 435);
  withLinkedWavCheck.Move(120, 4260, 3600, 255);
  okButton.Move(3960, 4560, 1095, 495);
  cancelButton.Move(5265, 4560, 1095, 495);
  // Whether the note and check box show depends only on the design naming a flag; the note's text
  // plays no part in it.
  const bool hasCheck = design_.withLinkedWav != nullptr;
  withLinkedWavLabel.SetVisible(hasCheck);
  withLinkedWavCheck.SetVisible(hasCheck);

  connect(&driveList, &platform::DriveListBox::Change, this, &OneFileChooser::onDriveListChanged);
  connect(&folderList, &platform::DirListBox::Change, this, &OneFileChooser::onFolderListChanged);
  connect(&fileList, &platform::FileListBox::Click, this, &OneFileChooser::onFileListClicked);
  connect(&withLinkedWavCheck, &platform::CheckBox::Click, this,
          &OneFileChooser::onWithLinkedWavCheckClicked);
  connect(&okButton, &platform::CommandButton::Click, this, &OneFileChooser::onOkClicked);
  connect(&cancelButton, &platform::CommandButton::Click, this, &OneFileChooser::onCancelClicked);

  // The files' readers refresh the linked-WAV choice and a file name they resolved.
  core::ShowSettings& s = core::Settings();
  // With no flag named, the member pointer is null and there is nothing to mirror, so the
  // dereference must be skipped.
  if (design_.withLinkedWav) {
    core::JoinBoxMirror(this, withLinkedWavCheck, s.*design_.withLinkedWav);
  }
  // Whenever the design's file setting changes, the mirror rewrites pathBox, replacing any text
  // typed into it.
  core::JoinMirror(this, &(s.*design_.file),
                   [this] { pathBox.SetText(core::Settings().*design_.file); });
}

// Each step runs on its own, so one that fails does not stop the rest. The folder list gets its
// start folder before the drive list is set from that folder's path.
void OneFileChooser::onLoad() {
  const core::ShowSettings& s = core::Settings();
  platform::RunStepsIgnoringErrors({
      [this, &s] {
        if (design_.withLinkedWav)
          withLinkedWavCheck.SetValue(core::OnOffNumber(s.*design_.withLinkedWav));
      },
      [this] { fileList.Refresh(); },
      [this] {
        // Centres the form on the screen: for example, a screen 19200 wide and a form 6600 wide
        // give a left of (19200 - 6600) / 2 = 6300.
        Move((platform::ScreenWidth() - Width()) / 2.0,
             (platform::ScreenHeight() - Height()) / 2.0);
      },
      [this] { fileList.SetPattern(design_.pattern); },
      [this, &s] { pathBox.SetText(s.*design_.file); },
      // The users' folder to start from: the home folder here.
      [this] { folderList.SetPath(QDir::homePath()); },
      [this] { driveList.SetDrive(folderList.Path()); },
  });
}

void OneFileChooser::onActivate() {
  platform::RunStepsIgnoringErrors({
      [this] {
        // For the MIDI and MP3 choosers this is on, so each activation drops typed text in favour
        // of the stored path.
        if (design_.refreshOnActivate) pathBox.SetText(core::Settings().*design_.file);
      },
      [this] { core::CentreOnMainMonitor(this); },
  });
}

void OneFileChooser::onDriveListChanged() {
  try {
    // CurrentFolderOnDrive can throw for a drive that cannot be read. The handler logs the error
    // and points the drive list back at the folder list's drive, so the two lists agree again.
    folderList.SetPath(platform::CurrentFolderOnDrive(driveList.Drive()));
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"drive"}, "drive change", e);
    platform::TryStep([this] { driveList.SetDrive(folderList.Path()); });
  }
}

void OneFileChooser::onFolderListChanged() {
  platform::TryStep(
      [this] { fileList.SetFileName(folderList.Path() + QLatin1Char('/') + design_.pattern); });
}

void OneFileChooser::onFileListClicked() {
  QString folder = fileList.Path();
  // The separator is added only when missing, so a root path "/" with "a.mid" gives "/a.mid", not
  // "//a.mid".
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  pathBox.SetText(folder + fileList.FileName());
}

// The notice appears only when the flag goes from off to on; ticking while the flag is already on,
// and unticking, are both silent.
void OneFileChooser::onWithLinkedWavCheckClicked() {
  if (!design_.withLinkedWav) return;
  core::OnOff& value = core::Settings().*design_.withLinkedWav;
  if (withLinkedWavCheck.Value() == 1) {
    if (!value) platform::MsgBox(design_.noticeText, platform::kButtonsOkOnly, design_.noticeTitle);
    value = true;
  } else {
    value = false;
  }
}

// The path is written through the design's member pointer, so the MIDI chooser stores into
// RepeatMidiFile and the MP3 chooser into RepeatMp3File.
void OneFileChooser::onOkClicked() {
  // A name no list file can hold is named and refused; the chooser stays for another.
  if (!core::SetSavedPath(core::Settings().*design_.file, pathBox.Text())) return;
  Unload();
}

void OneFileChooser::onCancelClicked() { Unload(); }

}  // namespace sound
