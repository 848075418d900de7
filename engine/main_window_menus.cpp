// The main window's show-option menus.
#include "core/common.h"
#include "core/main_window.h"
#include "core/state.h"
#include "engine/control_box.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "platform/dialogs.h"

namespace engine {

using namespace core;

namespace {

// Message of a show-option choice: OK only, no icon.
void Explain(const QString& text, const QString& title) {
  platform::MsgBox(text, platform::kButtonsOkOnly, title);
}

// The control box at the right edge of the primary screen, at its top or bottom. The box
// places itself on the main window's monitor again whenever it is activated.
void PlaceControlBoxOnScreen(bool atBottom) {
  ControlBox& box = controlBox();
  // Puts the box's right edge on the right edge of the primary screen: for example, a screen 1920
  // wide and a box 200 wide give left 1720.
  const int left = platform::ScreenWidth() - box.Width();
  // Top 0 puts the box at the top. Otherwise the bottom edge lies on the screen's bottom: a screen
  // 1080 high and a box 150 high give top 930.
  const int top = atBottom ? platform::ScreenHeight() - box.Height() : 0;
  box.Move(left, top);
}

}  // namespace

// Only records the choice. onStartClicked reads Settings().AlwaysFullScreen and hands START to
// FullScreenStart while it is set.
void onAlwaysFullScreenMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.alwaysFullScreenMenu, index);
}

void onPictureLoadModeMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.pictureLoadModeMenu, index);
}

void onTimeSettingsClicked(MainWindow& f) {
  ShowSettings& s = Settings();
  const QString answer =
      platform::InputBox(QStringLiteral("スライド間隔（秒）を設定してください。\r\n(１～６０秒）"),
                         QStringLiteral("スライド間隔"), QString::number(s.SlideIntervalSeconds));
  // An empty answer leaves both the stored seconds and the running timer as they were.
  if (answer.isEmpty()) return;
  // Unlike AskValue, this accepts a fractional answer as it is, so the range test is on the exact
  // value.
  const double value = SafeVal(answer);
  if (value >= 1 && value <= 60) {
    // The timer takes the exact answer in milliseconds, but the setting stores whole seconds
    // through CheckedInt. So an answer of 2.5 gives 2500 ms only until SetNormalSlideInterval
    // recomputes the interval from the stored value.
    f.slideTimer.SetInterval(platform::CheckedInt(value * 1000));
    s.SlideIntervalSeconds = platform::CheckedInt(value);
  } else {
    platform::MsgBox(QStringLiteral("設定が不適切です"), platform::kIconExclamation,
                     QStringLiteral("ｽﾗｲﾄﾞ間隔"));
  }
}

void onRepeatMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.repeatMenu, index);
  // Index 0 is repetition on and gets its explanation. Any other choice also forces random order
  // to its index 1.
  if (index == 0) {
    Explain(QStringLiteral("スライド表示が最終になると再び最初から繰り返します。\r\n"
                           "（ＫＶＺリンクは除く）"),
            QStringLiteral("繰り返し"));
  } else {
    // No repetition leaves nothing to pick at random from.
    ChooseSetting(f, f.randomOrderMenu, 1);
  }
}

void onRandomOrderMenuClicked(MainWindow& f, int index) {
  // Index 0 turns random order on; other indexes only record the choice.
  ChooseSetting(f, f.randomOrderMenu, index);
  if (index == 0) {
    Explain(QStringLiteral("スライドリストをランダムに実行します。\r\n"
                           "（ＫＶＺリンクでは実行されません。）"),
            QStringLiteral("ランダム実行"));
    // Calls ChooseSetting directly rather than onRepeatMenuClicked. This turns repetition on
    // without its message, and the two handlers never call each other.
    ChooseSetting(f, f.repeatMenu, 0);
  }
}

void onAutoStartMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.autoStartMenu, index);
  if (index == 0) {
    Explain(QStringLiteral(
                "スライドショー再立ち上げ時に自動的にスライド画面全体表示スタート待ちになります。"
                "\r\n（この設定はＫＶＺファイルに保存されません）"),
            QStringLiteral("オートスタート"));
  }
}

void onControlBoxMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.controlBoxMenu, index);
  // Index 0 shows the box during full-screen display; any other index hides it. Each choice gets
  // its own message.
  if (index == 0) {
    Explain(QStringLiteral("画面全体表示において、ｺﾝﾄﾛｰﾙBOXが表示されます。\r\n"
                           "（この設定はＫＶＺファイルには保存されません）"),
            QStringLiteral("コントロールＢＯＸ"));
  } else {
    Explain(QStringLiteral("画面全体表示において、ｺﾝﾄﾛｰﾙBOXが消去されます。"),
            QStringLiteral("コントロールＢＯＸ"));
  }
}

void onControlBoxPositionMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.controlBoxPositionMenu, index);
  // Index 1 is the bottom. The box moves at once, even when it is not on screen.
  PlaceControlBoxOnScreen(index == 1);
}

void onSizeAdjustMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.sizeAdjustMenu, index);
  // Only indexes 0 and 1 have messages; any further choice is recorded silently.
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

void onErrorEntryRemovalMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.errorEntryRemovalMenu, index);
  // Only index 1 (automatic removal of entries that fail to load) explains itself.
  if (index == 1) {
    Explain(QStringLiteral(
                "スライド実行中に読込みエラーが発生した場合、エラーファイルはリストより自動的に削除"
                "されます。\r\n（この設定はＫＶＺファイルには保存されません）"),
            QStringLiteral("リスト（エラー）削除"));
  }
}

void onStartOptionMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.startOptionMenu, index);
  // Index 1 is 継続スタート. Any other index zeroes LastShownSlideIndex, so a later ContinueStart in
  // onStartClicked resumes from slide 1.
  if (index == 1) {
    Explain(QStringLiteral("スライドショーを前回終了位置より継続スタートします。\r\n"
                           "（この設定はＫＶＺファイルに保存されません）"),
            QStringLiteral("スタートオプション"));
  } else {
    Lists().LastShownSlideIndex = 0;
  }
}

void onFullStartConfirmMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.fullStartConfirmMenu, index);
}

void onSecondInstanceMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.secondInstanceMenu, index);
}

void onOverlayMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.overlayMenu, index);
  // showWindow() reaches the window through its single instance, so a choice made with no show
  // running still acts on the show window.
  ShowWindow& screen = showWindow();
  // Index 0 (overlay off) paints the surface black and greys the background-colour item, which
  // only matters with an overlay.
  if (index == 0) {
    screen.showSurface.SetBackColor(platform::RGB(0, 0, 0));
    f.overlayBackgroundItem.SetEnabled(false);
  } else {
    f.overlayBackgroundItem.SetEnabled(true);
    // Stretches the show surface over the window's whole scale area before ApplyScreenBackColor
    // colours it.
    screen.showSurface.Move(0, 0, screen.ScaleWidth(), screen.ScaleHeight());
    ApplyScreenBackColor();
  }
}

void onOverlayBackgroundMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.overlayBackgroundMenu, index);
}

void onPictureSizeMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.pictureSizeMenu, index);
}

void onPicturePositionMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.picturePositionMenu, index);
}

// Each ConnectMenu call ties one menu or action of the main window to its handler; the order has
// no effect.
void ConnectShowOptionMenus(MainWindow& f) {
  ConnectMenu(f, f.alwaysFullScreenMenu, onAlwaysFullScreenMenuClicked);
  ConnectMenu(f, f.pictureLoadModeMenu, onPictureLoadModeMenuClicked);
  ConnectMenu(f, f.timeSettingsAction, onTimeSettingsClicked);
  ConnectMenu(f, f.repeatMenu, onRepeatMenuClicked);
  ConnectMenu(f, f.randomOrderMenu, onRandomOrderMenuClicked);
  ConnectMenu(f, f.autoStartMenu, onAutoStartMenuClicked);
  ConnectMenu(f, f.controlBoxMenu, onControlBoxMenuClicked);
  ConnectMenu(f, f.controlBoxPositionMenu, onControlBoxPositionMenuClicked);
  ConnectMenu(f, f.sizeAdjustMenu, onSizeAdjustMenuClicked);
  ConnectMenu(f, f.errorEntryRemovalMenu, onErrorEntryRemovalMenuClicked);
  ConnectMenu(f, f.startOptionMenu, onStartOptionMenuClicked);
  ConnectMenu(f, f.fullStartConfirmMenu, onFullStartConfirmMenuClicked);
  ConnectMenu(f, f.secondInstanceMenu, onSecondInstanceMenuClicked);
  ConnectMenu(f, f.overlayMenu, onOverlayMenuClicked);
  ConnectMenu(f, f.overlayBackgroundMenu, onOverlayBackgroundMenuClicked);
  ConnectMenu(f, f.pictureSizeMenu, onPictureSizeMenuClicked);
  ConnectMenu(f, f.picturePositionMenu, onPicturePositionMenuClicked);
}

}  // namespace engine
