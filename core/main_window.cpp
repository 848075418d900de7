// The main window's controls, the preview box's size and the title panel.
#include "core/main_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "core/services.h"
#include "core/sound_modes.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"

namespace core {

namespace {

// The client area the window is sized to at the end of BuildLayout, in twips.
constexpr int kDesignWidth = 9420;  // inner area as designed (twips)
constexpr int kDesignHeight = 7524;

// The title panel's hooks; with the defaults the panel is held 2 seconds with 10 ms pauses.
TitlePanelHooks g_titlePanelHooks;

}  // namespace

QString ProgramTitle() {
  return QStringLiteral("スライドショー Ver.") + QStringLiteral(SLIDESHOW_VERSION);
}

TitlePanelHooks& TitlePanelTestHooks() { return g_titlePanelHooks; }

// Ten captions in menu item order; soundModeMenu is built from them.
QStringList MainWindow::SoundModeCaptions() {
  return {QStringLiteral("共通音再生"),
          QStringLiteral("画像連動(WAV)再生"),
          QStringLiteral("CD再生"),
          QStringLiteral("WAV再生(1ﾌｧｲﾙ繰返し)"),
          QStringLiteral("MIDI再生(1ﾌｧｲﾙ繰返し)"),
          QStringLiteral("画像連動(MIDI)再生"),
          QStringLiteral("BGMリスト再生"),
          QStringLiteral("なし"),
          QStringLiteral("MP3再生(1ﾌｧｲﾙ繰返し)"),
          QStringLiteral("連動(MP3+WAV)再生")};
}

// Example: the display effect menu gets 12 items, ending in "なし"; the erase menu gets 13, with
// "表示効果連動" placed before "なし".
QStringList MainWindow::EffectCaptions(bool erase) {
  QStringList items{
      QStringLiteral("①上から"),     QStringLiteral("②下から"),     QStringLiteral("③左から"),
      QStringLiteral("④右から"),     QStringLiteral("⑤中央から"),   QStringLiteral("⑥外側から"),
      QStringLiteral("⑦横スリット"), QStringLiteral("⑧縦スリット"), QStringLiteral("⑨モザイク"),
      QStringLiteral("ランダム"),    QStringLiteral("順次")};
  if (erase) items << QStringLiteral("表示効果連動");
  items << QStringLiteral("なし");
  return items;
}

// The controls only: the handlers are connected by the window mainwindow/ makes.
MainWindow::MainWindow() {
  SetCaption(ProgramTitle());
  BuildLayout();
  ConnectMacroButtons();
  JoinSettingMirrors();
}

MainWindow::~MainWindow() = default;

// The five menu buttons pass their number 1 to 5 to ClickShowButton; Yes and No pass 0.
void MainWindow::ConnectMacroButtons() {
  // The clicks of the picture, menu, Yes and No buttons belong
  // to the show-screen buttons.
  for (int n = 1; n <= 5; ++n)
    connect(&menuButtons[n - 1], &platform::CommandButton::Click, this,
            [n] { ClickShowButton(ShowButton::WindowMenu, n); });
  connect(&yesButton, &platform::CommandButton::Click, this,
          [] { ClickShowButton(ShowButton::WindowYes, 0); });
  connect(&noButton, &platform::CommandButton::Click, this,
          [] { ClickShowButton(ShowButton::WindowNo, 0); });
}

void MainWindow::BuildLayout() {
  fullScreenButton.Move(240, 0, 1110, 495);
  startButton.Move(1440, 0, 875, 495);
  pauseButton.Move(2400, 0, 870, 495);
  previousSlideButton.Move(3360, 0, 875, 495);
  nextSlideButton.Move(4320, 0, 875, 495);
  stopButton.Move(5280, 0, 875, 495);
  slideListButton.Move(6240, 0, 1115, 495);
  soundListButton.Move(7440, 0, 780, 495);
  scheduleButton.Move(8280, 0, 975, 495);

  previewBox.Move(240, 600, 7815, 5535);
  previewBox.SetFontName(QStringLiteral("ＭＳ ゴシック"));
  previewBox.SetFontSize(12);

  cornerPicture.SetVisible(false);

  for (int i = 0; i < 5; ++i) {
    // The menu buttons stack 360 apart: their tops are 0, 360, 720, 1080 and 1440.
    menuButtons[i].Move(3360, 360 * i, 2175, 375);
    menuButtons[i].SetVisible(false);
  }
  yesButton.Move(360, 1440, 615, 375);
  yesButton.SetVisible(false);
  noButton.Move(1320, 1320, 615, 375);
  noButton.SetVisible(false);
  tickerLabel.SetVisible(false);

  // Declared state of the menu tree.
  pictureLoadModeItem.SetVisible(false);
  soundListAction.SetVisible(false);
  soundListAction.SetEnabled(false);
  fourUpAction.SetVisible(false);
  fourUpAction.SetEnabled(false);
  overviewAction.SetVisible(false);
  overviewAction.SetEnabled(false);
  overlayBackgroundItem.SetEnabled(false);

  SetClientSize(kDesignWidth, kDesignHeight);
}

// The frame's height is the outer frame's height less the client height, turned into twips.
int MainWindow::FrameTwips() const {
  return platform::PixelsToTwipsY(frameGeometry().height() - height());
}

// Example: a window 8500 twips high at load gives FrameExtraHeight 300.
void MainWindow::MeasureFrameAtLoad() {
  frameAtLoad_ = FrameTwips();
  Surfaces().FrameExtraHeight = platform::CheckedShort(Height() - 8200);
}

// Only the change since the last measurement is added. Example: a frame growing from 450 to 500
// twips raises FrameExtraHeight by 50.
void MainWindow::FollowFrame() {
  const int frame = FrameTwips();
  if (frame == frameAtLoad_) return;
  Surfaces().FrameExtraHeight =
      platform::CheckedShort(Surfaces().FrameExtraHeight + frame - frameAtLoad_);
  frameAtLoad_ = frame;
}

// FollowFrame runs first, so the height uses the current frame. Example: width 9420 and height
// 8500 with extra 300 give a box of 8820 by 6750.
void MainWindow::SizePreviewBox() {
  FollowFrame();
  const short extra = Surfaces().FrameExtraHeight;
  previewBox.SetWidth(Width() - 600);
  previewBox.SetHeight(Height() - 1450 - extra);
}

// In the picture-linked MIDI mode the WAV sync item is disabled and the position item is enabled,
// whatever PictureSoundPlays gave.
void MainWindow::ApplyLinkedWavMenuRule() {
  const ShowSettings& s = Settings();
  const bool linkedWav = PictureSoundPlays(s);
  wavSyncItem.SetEnabled(linkedWav);
  linkedSoundPositionItem.SetEnabled(linkedWav);
  if (s.SoundMode == ShowSound::LinkedMidi) {
    wavSyncItem.SetEnabled(false);
    linkedSoundPositionItem.SetEnabled(true);
  }
}

// ---- title panel --------------------------------------------------------------------------

namespace {

// left(4) keeps only the year of the yyyy/MM/dd date.
QString NoticeText() {
  return QStringLiteral("Copyright (C) スライドショー制作グループ  ") +
         platform::Date().toString(QStringLiteral("yyyy/MM/dd")).left(4);
}

// What the display shows of a colour drawn at a point: on a palette display of 256
// colours or fewer the panel's colour cannot be shown and comes back white or grey.
long ShownColour(const platform::PictureBox& box, double x, double y) {
  // A forced colour from the hooks skips the depth test and the pixel read.
  if (g_titlePanelHooks.forcedCheckColour) return *g_titlePanelHooks.forcedCheckColour;
  QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  // On 8-bit depth or less, white is returned so the check below fails.
  if (screen && screen->depth() <= 8) return 0xFFFFFF;
  return box.Point(x, y);
}

void PrintAt(platform::PictureBox& box, double x, double y, const QString& text,
             const QColor& colour) {
  box.SetCurrentX(x);
  box.SetCurrentY(y);
  box.SetForeColor(colour);
  box.Print(text);
}

}  // namespace

// The static guard stops the nested calls that the processed events can bring; Done clears it on
// every return, including the early ones.
void DrawTitlePanel() {
  // Its animation runs events, which may bring the paint that would start it again.
  static bool drawing = false;
  if (Flags().TitlePanelDone || drawing) return;
  drawing = true;
  struct Done {
    ~Done() { drawing = false; }
  } done;
  MainWindow& f = mainWindow();
  platform::PictureBox& box = f.previewBox;
  const double x0 = 1000, y0 = 1200;

  box.SetScaleMode(platform::ScaleMode::kTwips);
  platform::SetScreenMousePointer(11);

  box.Line(x0 + 1016, y0 + 716, x0 + 3984, y0 + 2684, platform::RGB(230, 230, 250),
           platform::PictureBox::LineKind::kFilledBox);
  box.Line(x0 + 1000, y0 + 700, x0 + 4000, y0 + 2700, platform::RGB(0, 0, 0),
           platform::PictureBox::LineKind::kBox);

  // The sampled point lies inside the lavender fill; a pixel read back as white or grey means the
  // display cannot show that colour, so the program ends.
  const long shown = ShownColour(box, x0 + 2000, y0 + 2000);
  platform::ProcessPendingEvents();
  if (shown == 0xFFFFFF || shown == 0x808080) {
    platform::SetScreenMousePointer(0);
    platform::MsgBox(QStringLiteral("２５６色以下の環境では使用できません。\r\n"
                                    "カラーパレットを High Color以上に設定してください。"),
                     platform::kIconCritical);
    EndProgramNow();
    return;
  }

  const QColor grey = platform::RGB(150, 150, 150);
  // This loop draws 98 grey lines and the next one 144, all converging on (x0+5500, y0+3184); the
  // events run after each line, so the shadow is seen growing.
  for (int i = 1084; i <= 4010; i += 30) {
    box.Line(x0 + i, y0 + 2716, x0 + 5500, y0 + 3184, grey);
    platform::ProcessPendingEvents();
  }
  for (int i = 1008; i <= 3020; i += 14) {
    box.Line(x0 + 4016, y0 + i - 300, x0 + 5500, y0 + 3184, grey);
    platform::ProcessPendingEvents();
  }
  box.Line(x0 + 1000, y0 + 2700, x0 + 5516, y0 + 3200, platform::RGB(0, 0, 0));
  box.Line(x0 + 4000, y0 + 700, x0 + 5516, y0 + 3200, platform::RGB(0, 0, 0));

  const QString title = QStringLiteral("スライドショー");
  box.SetFontSize(35);
  // Copies offset from 100 down to 1 twips build a drop shadow, and the coloured title is printed
  // over them at offset 0.
  for (int i = 100; i >= 1; --i)
    PrintAt(box, x0 + 400 + i, y0 + 1000 + i, title, platform::RGB(20, 20, 20));
  PrintAt(box, x0 + 400, y0 + 1000, title, platform::RGB(150, 150, 255));

  const QString version = QStringLiteral("Version ") + QStringLiteral(SLIDESHOW_VERSION);
  box.SetFontSize(18);
  for (int i = 50; i >= 1; --i)
    PrintAt(box, x0 + 1600 + i, y0 + 2100 + i, version, platform::RGB(80, 80, 80));
  PrintAt(box, x0 + 1600, y0 + 2100, version, platform::QBColor(11));

  const QString notice = NoticeText();
  box.SetFontSize(10);
  PrintAt(box, x0 + 3200, y0 + 3600, notice, platform::RGB(30, 30, 30));

  // The hold lets no events run; the panel is painted once so that it is on screen.
  box.Refresh();
  if (g_titlePanelHooks.onHold) g_titlePanelHooks.onHold();
  const double t0 = platform::TimeOfDaySeconds();
  double wrap = 0;
  double last = t0;
  for (;;) {
    const double now = platform::TimeOfDaySeconds();
    // Example: with t0 = 86399.5 and now = 0.6 after midnight, the elapsed time is 0.6 + 86400 −
    // 86399.5 = 1.1 s.
    if (now < last) wrap = 86400;  // after midnight the time of day starts again at 0
    last = now;
    if (now + wrap - t0 >= g_titlePanelHooks.holdSeconds) break;
    PrintAt(box, x0 + 3200, y0 + 3600, notice, platform::RGB(30, 30, 30));
    if (g_titlePanelHooks.onWait)
      g_titlePanelHooks.onWait();
    else
      platform::Sleep(10);
  }

  // The flag makes later calls return at once; the box goes back to font size 12, pixel scale and
  // a cleared surface.
  Flags().TitlePanelDone = true;
  platform::SetScreenMousePointer(0);
  Settings().MosaicDelayAdjust = 0;
  box.SetFontSize(12);
  box.SetScaleMode(platform::ScaleMode::kPixels);
  box.Cls();
  if (g_titlePanelHooks.onGone) g_titlePanelHooks.onGone();
}

}  // namespace core

namespace core {

namespace {
// The slot makes the window through the services on its first Get; IfLoaded never makes it.
platform::FormSlot<MainWindow>& MainWindowSlot() {
  static platform::FormSlot<MainWindow> slot([] { return Windows().MakeMainWindow(); });
  return slot;
}
}  // namespace

MainWindow& mainWindow() { return MainWindowSlot().Get(); }
MainWindow* MainWindowIfLoaded() { return MainWindowSlot().IfLoaded(); }

}  // namespace core
