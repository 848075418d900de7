#pragma once
// The linked-files folder window "画像連動ファイル(WAV,MID,MP3,TXT)のフォルダ指定": the
// pictures' linked files beside each picture (the standard) or all in one folder.
#include "platform/controls.h"
#include "platform/filelists.h"
#include "platform/form.h"

namespace listeditor {

// The folder the choosers show while the standard is ticked, and the folders refused as
// the linked-files folder (the root and the users' folder).
extern const QString kLinkedFolderStart;

class LinkedFolderWindow : public platform::Form {
  Q_OBJECT

 public:
  LinkedFolderWindow();

  platform::Label promptLabel{this,
                              QStringLiteral("画像連動フォルダを変更する場合は指定してください。")};
  platform::CheckBox sameFolderCheck{this, QStringLiteral("画像と同一フォルダに指定（標準）")};
  platform::DriveListBox driveList{this};
  platform::DirListBox folderList{this};
  platform::TextBox folderBox{this};  // the chosen folder; typing is allowed
  platform::CommandButton okButton{this, QStringLiteral("ＯＫ")};
  platform::CommandButton cancelButton{this, QStringLiteral("キャンセル")};

  // The choosers at the stored folder, ticked and disabled for the standard.
  void onLoad() override;
  void onActivate() override;
  void onSameFolderCheckClicked();
  void onFolderListChanged();
  void onDriveListChanged();
  // Stores the choice and closes; the root and the users' folder are refused.
  void onOkClicked();
  void onCancelClicked();

 private:
  void EnableChoosers(bool on);
};

LinkedFolderWindow& linkedFolderWindow();
LinkedFolderWindow* LinkedFolderWindowIfLoaded();

}  // namespace listeditor
