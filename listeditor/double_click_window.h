#pragma once
// The double-click window "ｽﾗｲﾄﾞﾘｽﾄﾀﾞﾌﾞﾙｸﾘｯｸ": the double-clicked slide fitted to the main
// window's monitor on black, with the buttons the double-click options chose: record or
// delete the linked WAV, make or delete the macro text, the wallpaper for now or for good,
// and the show from this slide. A click on the picture or the window closes it. Every
// button acts on the slide list window's current row when it is pressed.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picturebox.h"

namespace listeditor {

class DoubleClickWindow : public platform::Form {
  Q_OBJECT

 public:
  DoubleClickWindow();

  platform::PictureBox slidePicture{this};  // the slide; a click closes the window
  platform::Label linkedSoundLabel{this, QStringLiteral("連動音あり")};   // the linked WAV opens
  platform::Label linkedTextLabel{this, QStringLiteral("テキストあり")};  // the macro text exists
  platform::CommandButton recordButton{this, QStringLiteral("録　　音")};
  platform::CommandButton deleteSoundButton{this, QStringLiteral("連動音削除")};
  platform::CommandButton temporaryWallpaperButton{this, QStringLiteral("壁紙一時変更")};
  platform::CommandButton permanentWallpaperButton{this, QStringLiteral("壁紙定常変更")};
  platform::CommandButton makeTextButton{this, QStringLiteral("テキスト作成")};
  platform::CommandButton deleteTextButton{this, QStringLiteral("テキスト削除")};
  platform::CommandButton fullScreenShowButton{this, QStringLiteral("スライドショー全画面")};
  platform::CommandButton windowShowButton{this, QStringLiteral("スライドショーｳｲﾝﾄﾞｳ")};
  platform::CommandButton linkSoundButton{this, QStringLiteral("連動音設定")};  // always hidden

  // The buttons from the double-click options as they are now.
  void onLoad() override;
  // The recording buttons again.
  void onPaint() override;
  void onClick() override;
  void onSlidePictureClicked();
  // Empties the pictures, forgets the recorder, closes the macro text window, and removes
  // the linked WAV only when it is still the empty template.
  void onUnload(int& cancel) override;

  void onRecordClicked();              // 録音: the recorder window
  void onDeleteSoundClicked();         // 連動音削除
  void onTemporaryWallpaperClicked();  // 壁紙一時変更 (".bmp" slides only)
  void onPermanentWallpaperClicked();  // 壁紙定常変更
  void onMakeTextClicked();            // テキスト作成
  void onDeleteTextClicked();          // テキスト削除
  void onFullScreenShowClicked();      // the show full screen from this slide
  void onWindowShowClicked();          // the show in the main window from this slide
  void onLinkSoundClicked();

  // linkedSoundLabel and 連動音削除 follow whether the linked WAV opens.
  void RefreshLinkedSoundState();
  // linkedTextLabel and テキスト削除 follow whether the macro text exists.
  void RefreshLinkedTextState();

 private:
  void SetRecordButtons();
};

DoubleClickWindow& doubleClickWindow();
DoubleClickWindow* DoubleClickWindowIfLoaded();

}  // namespace listeditor
