#pragma once
// The text display settings window "テキスト表示設定": whether the picture macros run
// (TextMacro, kept in step with the main window's textMacroMenu) and which corner is the
// origin of macro text in the full-screen show (TextOriginScreen). Every change is stored
// at once; there is no cancel.
#include "platform/controls.h"
#include "platform/form.h"

namespace core {

class TextSettingsWindow : public platform::Form {
  Q_OBJECT

 public:
  TextSettingsWindow();

  platform::Frame macroFrame{this, QStringLiteral("テキスト表示マクロ")};
  platform::CheckBox runMacrosCheck{&macroFrame, QStringLiteral("テキスト表示マクロを実行する。")};
  platform::Frame originFrame{this, QStringLiteral("画面全体表示時のテキスト座標設定")};
  platform::OptionButton pictureOriginOption{&originFrame,
                                             QStringLiteral("ピクチャーの左上を座標原点とする。")};
  platform::OptionButton screenOriginOption{&originFrame,
                                            QStringLiteral("スクリーンの左上を座標原点とする。")};
  platform::Label macroNoteLabel{this,
                                 QStringLiteral("※本設定はマクロコマンドからも変更可能です。")};
  platform::Label sharedNoteLabel{
      this, QStringLiteral("注）上記の設定は、全スライドリスト共通設定です。")};
  platform::CommandButton closeButton{this, QStringLiteral("戻る")};

  void onLoad() override;
  void onActivate() override;
  // Moves the textMacroMenu tick with the value.
  void onRunMacrosCheckClicked();
  void onPictureOriginOptionClicked();
  void onScreenOriginOptionClicked();
  // "戻る": unloads the window.
  void onCloseClicked();

  // The two values shown in the controls.
  void ShowValues();
};

TextSettingsWindow& textSettingsWindow();
TextSettingsWindow* TextSettingsWindowIfLoaded();

}  // namespace core
