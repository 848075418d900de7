// The main window's show-option menus.
#include "core/common.h"
#include "core/main_window.h"
#include "core/state.h"
#include "engine/control_box.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "platform/dialogs.h"

namespace core {

namespace {

// Message of a show-option choice: OK only, no icon.
void Explain(const QString& text, const QString& title) {
  platform::MsgBox(text, platform::vbOKOnly, title);
}

// The control box at the right edge of the primary screen, at its top or bottom. The box
// places itself on the main window's monitor again whenever it is activated.
void PlaceControlBoxOnScreen(bool atBottom) {
  engine::ControlBox& box = engine::controlBox();
  const int left = platform::ScreenWidth() - box.Width();
  const int top = atBottom ? platform::ScreenHeight() - box.Height() : 0;
  box.Move(left, top);
}

}  // namespace

void MainWindow::ConnectMenus() {
  using platform::MenuArray;
  using platform::MenuItem;
  connect(&alwaysFullScreenMenu, &MenuArray::Click, this,
          &MainWindow::onAlwaysFullScreenMenuClicked);
  connect(&pictureLoadModeMenu, &MenuArray::Click, this, &MainWindow::onPictureLoadModeMenuClicked);
  connect(&timeSettingsAction, &MenuItem::Click, this, &MainWindow::onTimeSettingsClicked);
  connect(&repeatMenu, &MenuArray::Click, this, &MainWindow::onRepeatMenuClicked);
  connect(&randomOrderMenu, &MenuArray::Click, this, &MainWindow::onRandomOrderMenuClicked);
  connect(&autoStartMenu, &MenuArray::Click, this, &MainWindow::onAutoStartMenuClicked);
  connect(&controlBoxMenu, &MenuArray::Click, this, &MainWindow::onControlBoxMenuClicked);
  connect(&controlBoxPositionMenu, &MenuArray::Click, this,
          &MainWindow::onControlBoxPositionMenuClicked);
  connect(&sizeAdjustMenu, &MenuArray::Click, this, &MainWindow::onSizeAdjustMenuClicked);
  connect(&errorEntryRemovalMenu, &MenuArray::Click, this,
          &MainWindow::onErrorEntryRemovalMenuClicked);
  connect(&startOptionMenu, &MenuArray::Click, this, &MainWindow::onStartOptionMenuClicked);
  connect(&fullStartConfirmMenu, &MenuArray::Click, this,
          &MainWindow::onFullStartConfirmMenuClicked);
  connect(&secondInstanceMenu, &MenuArray::Click, this, &MainWindow::onSecondInstanceMenuClicked);
  connect(&overlayMenu, &MenuArray::Click, this, &MainWindow::onOverlayMenuClicked);
  connect(&overlayBackgroundMenu, &MenuArray::Click, this,
          &MainWindow::onOverlayBackgroundMenuClicked);
  connect(&pictureSizeMenu, &MenuArray::Click, this, &MainWindow::onPictureSizeMenuClicked);
  connect(&picturePositionMenu, &MenuArray::Click, this, &MainWindow::onPicturePositionMenuClicked);
}

void MainWindow::onAlwaysFullScreenMenuClicked(int index) {
  ChooseMenuItem(alwaysFullScreenMenu, Settings().AlwaysFullScreenOff, index);
}

void MainWindow::onPictureLoadModeMenuClicked(int index) {
  ChooseMenuItem(pictureLoadModeMenu, Settings().PictureLoadMode, index);
}

void MainWindow::onTimeSettingsClicked() {
  ShowSettings& s = Settings();
  const QString answer =
      platform::InputBox(QStringLiteral("スライド間隔（秒）を設定してください。\r\n(１～６０秒）"),
                         QStringLiteral("スライド間隔"), QString::number(s.SlideIntervalSeconds));
  if (answer.isEmpty()) return;
  const double value = SafeVal(answer);
  if (value >= 1 && value <= 60) {
    slideTimer.SetInterval(platform::CLng(value * 1000));
    s.SlideIntervalSeconds = platform::CLng(value);
  } else {
    platform::MsgBox(QStringLiteral("設定が不適切です"), platform::vbExclamation,
                     QStringLiteral("ｽﾗｲﾄﾞ間隔"));
  }
}

void MainWindow::onRepeatMenuClicked(int index) {
  ChooseMenuItem(repeatMenu, Settings().RepeatOff, index);
  if (index == 0) {
    Explain(QStringLiteral("スライド表示が最終になると再び最初から繰り返します。\r\n"
                           "（ＫＶＺリンクは除く）"),
            QStringLiteral("繰り返し"));
  } else {
    // No repetition leaves nothing to pick at random from.
    ChooseMenuItem(randomOrderMenu, Settings().RandomOrderOff, 1);
  }
}

void MainWindow::onRandomOrderMenuClicked(int index) {
  ChooseMenuItem(randomOrderMenu, Settings().RandomOrderOff, index);
  if (index == 0) {
    Explain(QStringLiteral("スライドリストをランダムに実行します。\r\n"
                           "（ＫＶＺリンクでは実行されません。）"),
            QStringLiteral("ランダム実行"));
    ChooseMenuItem(repeatMenu, Settings().RepeatOff, 0);
  }
}

void MainWindow::onAutoStartMenuClicked(int index) {
  ChooseMenuItem(autoStartMenu, Settings().AutoStartOff, index);
  if (index == 0) {
    Explain(QStringLiteral(
                "スライドショー再立ち上げ時に自動的にスライド画面全体表示スタート待ちになります。"
                "\r\n（この設定はＫＶＺファイルに保存されません）"),
            QStringLiteral("オートスタート"));
  }
}

void MainWindow::onControlBoxMenuClicked(int index) {
  ChooseMenuItem(controlBoxMenu, Settings().ControlBoxOff, index);
  if (index == 0) {
    Explain(QStringLiteral("画面全体表示において、ｺﾝﾄﾛｰﾙBOXが表示されます。\r\n"
                           "（この設定はＫＶＺファイルには保存されません）"),
            QStringLiteral("コントロールＢＯＸ"));
  } else {
    Explain(QStringLiteral("画面全体表示において、ｺﾝﾄﾛｰﾙBOXが消去されます。"),
            QStringLiteral("コントロールＢＯＸ"));
  }
}

void MainWindow::onControlBoxPositionMenuClicked(int index) {
  ChooseMenuItem(controlBoxPositionMenu, Settings().ControlBoxAtBottom, index);
  PlaceControlBoxOnScreen(index == 1);
}

void MainWindow::onSizeAdjustMenuClicked(int index) {
  ChooseMenuItem(sizeAdjustMenu, Settings().SizeAdjustMode, index);
  if (index == 0) {
    Explain(QStringLiteral("画面サイズに収まるように縮小調整が行われます。\r\n"
                           "（この設定はＫＶＺファイルには保存されません）"),
            QStringLiteral("全画面サイズ調整"));
  } else if (index == 1) {
    Explain(QStringLiteral("画面サイズに合わせた最適な縮小調整が行われます。\r\n"
                           "（この設定はＫＶＺファイルには保存されません）"),
            QStringLiteral("全画面サイズ調整"));
  }
}

void MainWindow::onErrorEntryRemovalMenuClicked(int index) {
  ChooseMenuItem(errorEntryRemovalMenu, Settings().ErrorEntryAutoRemove, index);
  if (index == 1) {
    Explain(QStringLiteral(
                "スライド実行中に読込みエラーが発生した場合、エラーファイルはリストより自動的に削除"
                "されます。\r\n（この設定はＫＶＺファイルには保存されません）"),
            QStringLiteral("リスト（エラー）削除"));
  }
}

void MainWindow::onStartOptionMenuClicked(int index) {
  ChooseMenuItem(startOptionMenu, Settings().ContinueStart, index);
  if (index == 1) {
    Explain(QStringLiteral("スライドショーを前回終了位置より継続スタートします。\r\n"
                           "（この設定はＫＶＺファイルに保存されません）"),
            QStringLiteral("スタートオプション"));
  } else {
    Lists().LastShownSlideIndex = 0;
  }
}

void MainWindow::onFullStartConfirmMenuClicked(int index) {
  ChooseMenuItem(fullStartConfirmMenu, Settings().FullStartConfirmOff, index);
}

void MainWindow::onSecondInstanceMenuClicked(int index) {
  ChooseMenuItem(secondInstanceMenu, Settings().SecondInstanceOff, index);
}

void MainWindow::onOverlayMenuClicked(int index) {
  ChooseMenuItem(overlayMenu, Settings().OverlayMode, index);
  engine::ShowWindow& screen = engine::showWindow();
  if (index == 0) {
    screen.showSurface.SetBackColor(platform::RGB(0, 0, 0));
    overlayBackgroundItem.SetEnabled(false);
  } else {
    overlayBackgroundItem.SetEnabled(true);
    screen.showSurface.Move(0, 0, screen.ScaleWidth(), screen.ScaleHeight());
    engine::ApplyScreenBackColor();
  }
}

void MainWindow::onOverlayBackgroundMenuClicked(int index) {
  ChooseMenuItem(overlayBackgroundMenu, Settings().OverlayBackColorIndex, index);
}

void MainWindow::onPictureSizeMenuClicked(int index) {
  ChooseMenuItem(pictureSizeMenu, Settings().PictureSizeMode, index);
}

void MainWindow::onPicturePositionMenuClicked(int index) {
  ChooseMenuItem(picturePositionMenu, Settings().PicturePosition, index);
}

}  // namespace core
