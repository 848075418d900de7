#pragma once
// The copy and move dialog of the four-up view: copies or moves the chosen slide's file into
// a folder (a move puts the new path into the slide lists), puts its picture on the
// clipboard or the desktop, or starts the show at that slide.
#include "platform/controls.h"
#include "platform/folderchooser.h"
#include "platform/form.h"

namespace listeditor {

class CopyMoveDialog : public platform::Form {
  Q_OBJECT

 public:
  CopyMoveDialog();

  platform::Label promptLabel{this, QStringLiteral("コピー先または移動先を指定して下さい。")};
  platform::TextBox destinationBox{this};  // destination: folder and file name
  platform::FolderChooser folderList{this};
  platform::DriveChooser driveList{this};
  platform::CommandButton copyButton{this, QStringLiteral("コピー実行")};
  platform::CommandButton moveButton{this, QStringLiteral("移動実行")};
  platform::CommandButton clipboardButton{this, QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ")};
  platform::CommandButton fullScreenShowButton{this, QStringLiteral("ｽﾗｲﾄﾞｼｮｰ全画面")};
  platform::Frame pictureFrame{this, QStringLiteral("画像")};
  platform::ImageBox previewImage{&pictureFrame};  // preview of the four-up cell
  platform::CommandButton wallpaperButton{this, QStringLiteral("壁紙変更")};
  platform::CommandButton cancelButton{this, QStringLiteral("キャンセル")};
  platform::CommandButton windowShowButton{this, QStringLiteral("ｽﾗｲﾄﾞｼｮｰｳｲﾝﾄﾞｳ")};

  void onLoad() override;
  void onActivate() override;
  void onPaint() override;
  void onUnload(int& cancel) override;
  void onFolderListChanged();
  void onDriveListChanged();
  void onCopyClicked();            // コピー実行
  void onCancelClicked();          // キャンセル
  void onClipboardClicked();       // ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ
  void onMoveClicked();            // 移動実行
  void onWallpaperClicked();       // 壁紙変更
  void onFullScreenShowClicked();  // ｽﾗｲﾄﾞｼｮｰ全画面
  void onWindowShowClicked();      // ｽﾗｲﾄﾞｼｮｰｳｲﾝﾄﾞｳ
  // Disables the seven buttons and the destination text while an action runs.
  void cmlock();
  // The reverse of cmlock: the four-up view does it before it shows the dialog.
  void Unlock();

 private:
  void CopyOrMove(bool move);
  QString DestinationText() const;

  bool restoringDrive_ = false;
};

CopyMoveDialog& copyMoveDialog();
CopyMoveDialog* CopyMoveDialogIfLoaded();

}  // namespace listeditor
