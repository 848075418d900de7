#pragma once
// The main window's controls: the row of show buttons, the preview box, the setting menus
// and the hidden controls that the show and the picture macros use. Every subsystem draws
// on them, so they live here; the window's behaviour lives with its owners: the handlers
// with the subsystem whose behaviour they are (show buttons and show options in engine,
// sound menus in sound, file menu in listeditor), the start-up, shutdown and the wiring
// of the handlers in mainwindow/, whose window core::mainWindow() makes through the services.
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/services.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/mediaplayer.h"

namespace core {

enum class ShowSound : std::int16_t;
enum class Overlay : std::int16_t;
enum class SizeAdjust : std::int16_t;
enum class PictureSize : std::int16_t;
enum class PictureLoad : std::int16_t;
enum class CdOrder : std::int16_t;
enum class PicturePlace : std::int16_t;
class OnOff;

constexpr int kPicButtonCount = 63;  // picture-button slots 0..62

// The program's title as the windows and dialogs show it, with its version.
QString ProgramTitle();

class MainWindow : public platform::Form {
  Q_OBJECT

 public:
  MainWindow();
  ~MainWindow() override;

  // ---- show buttons (Left, Top, Width, Height in twips) -------------------------------
  platform::CommandButton fullScreenButton{this, QStringLiteral("画面全体")};  // full-screen start
  platform::CommandButton startButton{this, QStringLiteral("START")};
  platform::CommandButton pauseButton{this, QStringLiteral("PAUSE")};
  platform::CommandButton previousSlideButton{this, QStringLiteral("前画面")};  // previous slide
  platform::CommandButton nextSlideButton{this, QStringLiteral("次画面")};      // next slide
  platform::CommandButton stopButton{this, QStringLiteral("STOP")};
  platform::CommandButton slideListButton{this, QStringLiteral("ｽﾗｲﾄﾞﾘｽﾄ")};  // slide list editor
  platform::CommandButton soundListButton{this, QStringLiteral("BGM")};       // sound list window
  platform::CommandButton scheduleButton{this, QStringLiteral("ｽｹｼﾞｭｰﾙ")};    // schedule editor

  // Preview box: slides shown inside the window, and the title panel.
  platform::PictureBox previewBox{this};
  // Picture buttons that macros place, slots 0..62 (a missing slot raises error 340), each
  // made when first used.
  platform::PictureBox& picButtons(int index) { return picButtons_.At(index); }
  // The slot's button if it was ever made (one never made is hidden and clear).
  platform::PictureBox* picButtonIfMade(int index) const { return picButtons_.IfMade(index); }
  platform::PictureBox cornerPicture{this};

  // Menu buttons, yes/no answers and ticker of the macros (hidden at design), placed in
  // pixels of the preview box.
  std::array<platform::CommandButton, 5> menuButtons{
      platform::CommandButton{&previewBox, QStringLiteral("menu1")},
      platform::CommandButton{&previewBox, QStringLiteral("menu2")},
      platform::CommandButton{&previewBox, QStringLiteral("menu3")},
      platform::CommandButton{&previewBox, QStringLiteral("menu4")},
      platform::CommandButton{&previewBox, QStringLiteral("menu5")}};
  platform::CommandButton yesButton{&previewBox, QStringLiteral("Yes")};
  platform::CommandButton noButton{&previewBox, QStringLiteral("No")};
  platform::Label tickerLabel{&previewBox};  // ticker text, on the preview box

  platform::Timer slideTimer{this, 3000, false};   // slide timer
  platform::Timer lineDelayTimer{this, 0, false};  // a macro's line delay
  platform::Timer tickerTimer{this, 500, false};   // moves the ticker text
  platform::MediaPlayer backgroundPlayer{this};    // background sound
  platform::MediaPlayer linkedSoundPlayer{this};   // picture-linked sound

  // ---- menu bar, in display order ---------------------------------------------------------
  platform::MenuItem fileMenu{this, QStringLiteral("ファイル(&F)")};
  platform::MenuItem newAction{&fileMenu, QStringLiteral("新規作成(&N)")};
  platform::MenuItem openAction{&fileMenu, QStringLiteral("KVZﾌｧｲﾙを開く(&O)")};
  platform::MenuItem saveAction{&fileMenu, QStringLiteral("KVZﾌｧｲﾙを保存(&S)")};
  platform::MenuItem saveForDistributionAction{&fileMenu, QStringLiteral("KVZﾌｧｲﾙを配布保存(&H)")};
  platform::MenuItem exitAction{&fileMenu, QStringLiteral("終了(&X)")};

  platform::MenuItem settingsMenu{this, QStringLiteral("設定(&S)")};
  platform::MenuItem alwaysFullScreenItem{&settingsMenu,
                                          QStringLiteral("常に画面全体でスタート(&G)")};
  platform::MenuArray alwaysFullScreenMenu{&alwaysFullScreenItem,
                                           {QStringLiteral("あり"), QStringLiteral("なし")}};
  platform::MenuItem pictureLoadModeItem{&settingsMenu, QStringLiteral("画像読込モード(&M)")};
  platform::MenuArray pictureLoadModeMenu{
      &pictureLoadModeItem,
      {QStringLiteral("互換モード"), QStringLiteral("読込優先モード （標準）")}};
  platform::MenuItem timeSettingsAction{&settingsMenu, QStringLiteral("時間設定(&J)")};
  platform::MenuItem repeatItem{&settingsMenu, QStringLiteral("繰り返し(&K)")};
  platform::MenuArray repeatMenu{&repeatItem, {QStringLiteral("あり"), QStringLiteral("なし")}};
  platform::MenuItem soundListAction{&settingsMenu, QStringLiteral("WAV,MID,MP3リスト")};
  platform::MenuItem soundModeItem{&settingsMenu, QStringLiteral("効果音設定(&S)")};
  platform::MenuArray soundModeMenu{&soundModeItem, SoundModeCaptions()};
  platform::MenuItem wavSyncItem{&settingsMenu, QStringLiteral("    WAV効果音同期(&D)")};
  platform::MenuArray wavSyncMenu{&wavSyncItem, {QStringLiteral("あり"), QStringLiteral("なし")}};
  platform::MenuItem linkedSoundPositionItem{&settingsMenu,
                                             QStringLiteral("    画像連動効果音位置(&I)")};
  platform::MenuArray linkedSoundPositionMenu{
      &linkedSoundPositionItem,
      {QStringLiteral("ﾃｷｽﾄ表示前に再生"), QStringLiteral("ﾃｷｽﾄ表示後に再生")}};
  platform::MenuItem textMacroItem{&settingsMenu, QStringLiteral("テキスト表示マクロ(&T)")};
  platform::MenuArray textMacroMenu{&textMacroItem,
                                    {QStringLiteral("あり"), QStringLiteral("なし")}};
  platform::MenuItem linkedFolderAction{&settingsMenu, QStringLiteral("画像連動フォルダ指定(&F)")};
  platform::MenuItem randomOrderItem{&settingsMenu, QStringLiteral("ランダム実行(&R)")};
  platform::MenuArray randomOrderMenu{&randomOrderItem,
                                      {QStringLiteral("あり"), QStringLiteral("なし")}};
  platform::MenuItem commonSettingsMenu{&settingsMenu, QStringLiteral("共通設定(&P)")};
  platform::MenuItem autoStartItem{&commonSettingsMenu, QStringLiteral("オートスタート")};
  platform::MenuArray autoStartMenu{&autoStartItem,
                                    {QStringLiteral("あり"), QStringLiteral("なし")}};
  platform::MenuItem controlBoxItem{&commonSettingsMenu, QStringLiteral("コントロールBOX")};
  platform::MenuArray controlBoxMenu{&controlBoxItem,
                                     {QStringLiteral("あり"), QStringLiteral("なし")}};
  platform::MenuItem controlBoxPositionItem{&commonSettingsMenu,
                                            QStringLiteral("コントロールBOX位置")};
  platform::MenuArray controlBoxPositionMenu{&controlBoxPositionItem,
                                             {QStringLiteral("右上"), QStringLiteral("右下")}};
  platform::MenuItem sizeAdjustItem{&commonSettingsMenu, QStringLiteral("サイズ調整")};
  platform::MenuArray sizeAdjustMenu{
      &sizeAdjustItem,
      {QStringLiteral("調整１"), QStringLiteral("調整２"), QStringLiteral("なし")}};
  platform::MenuItem errorEntryRemovalItem{&commonSettingsMenu,
                                           QStringLiteral("リスト（エラー）削除")};
  platform::MenuArray errorEntryRemovalMenu{&errorEntryRemovalItem,
                                            {QStringLiteral("手動"), QStringLiteral("自動")}};
  platform::MenuItem startOptionItem{&commonSettingsMenu, QStringLiteral("スタートオプション")};
  platform::MenuArray startOptionMenu{
      &startOptionItem, {QStringLiteral("先頭よりスタート"), QStringLiteral("継続スタート")}};
  platform::MenuItem fullStartConfirmItem{&commonSettingsMenu,
                                          QStringLiteral("画面全体スタート確認")};
  platform::MenuArray fullStartConfirmMenu{&fullStartConfirmItem,
                                           {QStringLiteral("あり"), QStringLiteral("なし")}};
  platform::MenuItem secondInstanceItem{&commonSettingsMenu, QStringLiteral("重複起動許可")};
  platform::MenuArray secondInstanceMenu{&secondInstanceItem,
                                         {QStringLiteral("あり"), QStringLiteral("なし")}};
  platform::MenuItem userMacroHeaderItem{&commonSettingsMenu,
                                         QStringLiteral("ユーザーマクロヘッダー ")};
  platform::MenuArray userMacroHeaderMenu{&userMacroHeaderItem,
                                          {QStringLiteral("ヘッダー選択"), QStringLiteral("なし")}};

  platform::MenuItem effectsMenu{this, QStringLiteral("画面効果(&G)")};
  platform::MenuItem displayEffectItem{&effectsMenu, QStringLiteral("画面表示効果(&H)")};
  platform::MenuArray displayEffectMenu{&displayEffectItem, EffectCaptions(false)};
  platform::MenuItem eraseEffectItem{&effectsMenu, QStringLiteral("画面消去効果(&D)")};
  platform::MenuArray eraseEffectMenu{&eraseEffectItem, EffectCaptions(true)};
  platform::MenuItem effectSpeedItem{&effectsMenu, QStringLiteral("効果スピード(&S)")};
  platform::MenuArray effectSpeedMenu{&effectSpeedItem,
                                      {QStringLiteral("可変"), QStringLiteral("固定")}};
  platform::MenuItem displaySpeedAction{&effectsMenu, QStringLiteral("     表示効果スピード")};
  platform::MenuItem eraseSpeedAction{&effectsMenu, QStringLiteral("     消去効果スピード")};
  platform::MenuItem overlayItem{&effectsMenu, QStringLiteral("画像重ね合せ処理(&K)")};
  platform::MenuArray overlayMenu{
      &overlayItem,
      {QStringLiteral("なし"), QStringLiteral("重ね合せ（カラー）"),
       QStringLiteral("重ね合せ（白黒化）"), QStringLiteral("重ね合せ（２値化）"),
       QStringLiteral("重ね合せ（おまかせ）")}};
  platform::MenuItem overlayBackgroundItem{&effectsMenu, QStringLiteral("     画像重ね合せ背景色")};
  platform::MenuArray overlayBackgroundMenu{
      &overlayBackgroundItem,
      {QStringLiteral("濃い灰"), QStringLiteral("薄い灰"), QStringLiteral("黒"),
       QStringLiteral("薄赤"), QStringLiteral("薄茶"), QStringLiteral("薄黄"),
       QStringLiteral("薄緑"), QStringLiteral("薄水色"), QStringLiteral("薄青"),
       QStringLiteral("薄ピンク")}};
  platform::MenuItem pictureSizeItem{&effectsMenu, QStringLiteral("画像サイズ")};
  platform::MenuArray pictureSizeMenu{
      &pictureSizeItem,
      {QStringLiteral("画面の１００％"), QStringLiteral("画面の  ８０％"),
       QStringLiteral("画面の  ６０％"), QStringLiteral("画面の  ４０％"),
       QStringLiteral("画面の  ２０％"), QStringLiteral("おまかせ"), QStringLiteral("調整なし")}};
  platform::MenuItem picturePositionItem{&effectsMenu, QStringLiteral("画像表示位置(&I)")};
  platform::MenuArray picturePositionMenu{&picturePositionItem,
                                          {QStringLiteral("中央"), QStringLiteral("ランダム")}};

  platform::MenuItem fourUpAction{this, QStringLiteral("４画面(&M)")};
  platform::MenuItem linkListAction{this, QStringLiteral("KVZリンク(&U)")};

  platform::MenuItem cdMenu{this, QStringLiteral("CD再生(&C)")};
  platform::MenuItem cdTrackOrderItem{&cdMenu, QStringLiteral("曲順設定(&N)")};
  platform::MenuArray cdTrackOrderMenu{
      &cdTrackOrderItem,
      {QStringLiteral("トラック順"), QStringLiteral("ランダム"), QStringLiteral("プログラム")}};
  platform::MenuItem cdTrackAction{&cdMenu, QStringLiteral("トラック設定(&T)")};
  platform::MenuItem cdRepeatItem{&cdMenu, QStringLiteral("１曲リピート(&R)")};
  platform::MenuArray cdRepeatMenu{&cdRepeatItem, {QStringLiteral("あり"), QStringLiteral("なし")}};
  platform::MenuItem cdWithLinkedWavItem{&cdMenu, QStringLiteral("ＣＤ＋画像連動(WAV)(&P)")};
  platform::MenuArray cdWithLinkedWavMenu{&cdWithLinkedWavItem,
                                          {QStringLiteral("あり"), QStringLiteral("なし")}};

  platform::MenuItem helpMenu{this, QStringLiteral("説明(&H)")};
  platform::MenuItem overviewAction{&helpMenu, QStringLiteral("機能概要.txt")};
  platform::MenuItem readmeAction{&helpMenu, QStringLiteral("Readme.txt")};
  platform::MenuItem macroHelpAction{&helpMenu, QStringLiteral("マクロ.txt")};

  // ---- behaviour ---------------------------------------------------------------------------
  // The window's load, activation, paint, resize and unload are mainwindow::MainWindowLifecycle's.
  // Its buttons, timers and menus are connected to their handlers by the subsystem that
  // owns each (engine: show buttons and timers, show options, effects; sound: sound and CD;
  // listeditor: the file menu; mainwindow: 終了 and 画面全体).
  // wavSyncItem and linkedSoundPositionItem enabled exactly when a picture-linked WAV
  // plays in the current sound mode; in the picture-linked MIDI mode only
  // linkedSoundPositionItem.
  void ApplyLinkedWavMenuRule();
  // Preview box size from the window's height and width (twips).
  void SizePreviewBox();
  // FrameExtraHeight = the window's height at load less 8200, its frame included: the
  // frame is known only once the window is on screen, so it is added when it appears.
  void MeasureFrameAtLoad();

  // ---- the window's own values -------------------------------------------------------------
  bool SkipNextResize = false;  // after the automatic full-screen start: next resize ignored
  bool ShuttingDown() const { return shuttingDown_; }

 protected:
  // The frame height counted in FrameExtraHeight follows the window's frame.
  void FollowFrame();
  // The shutdown has begun: the windows closing with it do not show this one again.
  void SetShuttingDown() { shuttingDown_ = true; }

 private:
  static QStringList SoundModeCaptions();
  static QStringList EffectCaptions(bool erase);
  void BuildLayout();
  void ConnectMacroButtons();
  // The menu ticks follow their settings (SettingMenus).
  void JoinSettingMirrors();
  int FrameTwips() const;

  // Borderless children of the preview box, placed in its pixels, over its other controls.
  platform::PictureBoxArray picButtons_{
      &previewBox, kPicButtonCount, [this](platform::PictureBox& button, int index) {
        SetUpPicButton(this, button, ShowButton::WindowPicture, index);
      }};
  bool shuttingDown_ = false;
  int frameAtLoad_ = 0;  // frame height (twips) counted in FrameExtraHeight
};

// The main window, loaded (running onLoad, the whole start-up) on first reference;
// made by the services' MakeMainWindow.
MainWindow& mainWindow();
// The main window when it is loaded, else nullptr; never loads it.
MainWindow* MainWindowIfLoaded();

// Draws the title panel into the preview box once per run, checking the colour depth.
void DrawTitlePanel();

// Tests of the title panel: a shorter hold, a look at the panel while it is held, and
// the colour the display check reads.
struct TitlePanelHooks {
  double holdSeconds = 2.0;
  std::function<void()> onHold;
  std::function<void()> onWait;           // in place of each 10 ms pause of the hold
  std::function<void()> onGone;           // once the panel is cleared
  std::optional<long> forcedCheckColour;  // &HBBGGRR
};
TitlePanelHooks& TitlePanelTestHooks();

// The choice mechanism of every choice menu: the item of the current value loses its
// tick, the value becomes `index`, item `index` is ticked. A current value outside the
// array just has no tick to remove.
void ChooseMenuItem(platform::MenuArray& menu, short& value, int index);
void ChooseMenuItem(platform::MenuArray& menu, ShowSound& value, int index);
void ChooseMenuItem(platform::MenuArray& menu, Overlay& value, int index);
void ChooseMenuItem(platform::MenuArray& menu, OnOff& yes, int index);
// A setting's value as the number of the menu item that shows it, and back.
int MenuItemOf(short value);
int MenuItemOf(ShowSound mode);
int MenuItemOf(Overlay mode);
int MenuItemOf(SizeAdjust mode);
int MenuItemOf(PictureSize mode);
int MenuItemOf(PictureLoad mode);
int MenuItemOf(bool yes);  // a yes/no menu: yes first
int MenuItemOf(CdOrder order);
int MenuItemOf(PicturePlace place);
void SetToMenuItem(short& value, int item);
void SetToMenuItem(ShowSound& mode, int item);
void SetToMenuItem(Overlay& mode, int item);
void SetToMenuItem(SizeAdjust& mode, int item);
void SetToMenuItem(PictureSize& mode, int item);
void SetToMenuItem(PictureLoad& mode, int item);
void SetToMenuItem(OnOff& yes, int item);
void SetToMenuItem(CdOrder& order, int item);
void SetToMenuItem(PicturePlace& place, int item);

// Shows a value read from a file: every item loses its tick, then item `value` (when it
// exists) is ticked.
void TickMenuItem(platform::MenuArray& menu, int value);
// Connects a menu's clicks to a subsystem's handler, which takes the window.
void ConnectMenu(MainWindow& f, platform::MenuArray& menu, void (*handler)(MainWindow&, int));
void ConnectMenu(MainWindow& f, platform::MenuItem& item, void (*handler)(MainWindow&));

struct ShowSettings;

// A show setting and the main window's choice menu that shows it: the setting's address
// (the mirrors' name for it), the item its value ticks, and the value an item stands for.
struct SettingMenu {
  const void* (*setting)();
  int (*item)();
  void (*choose)(int item);
  platform::MenuArray MainWindow::*menu;
};
// Every show setting that has a choice menu. The main window ticks its menus from it when
// it is built (following the settings through core/mirrors.h); start-up ticks the values it
// gives (core/start_values.h); the files' readers refresh the settings they read.
const std::vector<SettingMenu>& SettingMenus();
// A click on item `index` of one of those menus of `f`: the setting it shows becomes `index`
// (ChooseMenuItem). Core owns the settings; the folders above choose through this.
void ChooseSetting(MainWindow& f, platform::MenuArray& menu, int index);

}  // namespace core
