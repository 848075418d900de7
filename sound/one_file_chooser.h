#pragma once
// The one-file choosers of the repeated sound modes: WAV (mode 3), MIDI (mode 4) and MP3
// (mode 8), each in its own header. All three share one design: a drive, folder and file
// list to browse with, the chosen path in a text box, OK storing it, cancel closing
// without storing, and for MIDI and MP3 a check box that lets the picture-linked WAV play
// beside the file.
#include "core/state.h"
#include "platform/controls.h"
#include "platform/filelists.h"
#include "platform/form.h"

namespace sound {

class OneFileChooser : public platform::Form {
  Q_OBJECT

 public:
  struct Design {
    QString caption;
    QString prompt;      // promptLabel
    QString pattern;     // the file list's pattern ("*.wav")
    QString checkNote;   // withLinkedWavLabel; empty: no check box
    QString noticeText;  // shown when withLinkedWavCheck becomes ticked while its value is 0
    QString noticeTitle;
    QString core::ShowSettings::*file = nullptr;               // what OK stores
    core::OnOff core::ShowSettings::*withLinkedWav = nullptr;  // what withLinkedWavCheck stores
    bool refreshOnActivate = false;                            // pathBox from the value again
  };

  explicit OneFileChooser(const Design& design);

  platform::Label promptLabel{this};
  platform::DirListBox folderList{this};
  platform::DriveListBox driveList{this};
  platform::FileListBox fileList{this};  // the folder's files of the chooser's type
  platform::TextBox pathBox{this};       // the chosen path; may also be typed
  platform::Label withLinkedWavLabel{this};
  platform::CheckBox withLinkedWavCheck{this, QStringLiteral("画像連動（ＷＡＶ）あり")};
  platform::CommandButton okButton{this, QStringLiteral("OK")};
  platform::CommandButton cancelButton{this, QStringLiteral("ｷｬﾝｾﾙ")};

  void onLoad() override;
  void onActivate() override;
  // An unreadable drive puts the drive list back, without a message.
  void onDriveListChanged();
  void onFolderListChanged();
  // pathBox = the clicked file's full path.
  void onFileListClicked();
  // Stores the flag at once; neither OK nor cancel undoes it.
  void onWithLinkedWavCheckClicked();
  // OK: stores pathBox unchanged (a file that is not there and an empty text included) and
  // closes; a name no list file can hold is named and refused, and the chooser stays.
  void onOkClicked();
  // ｷｬﾝｾﾙ: closes without storing the path.
  void onCancelClicked();

 private:
  Design design_;
};

}  // namespace sound
