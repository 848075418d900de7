// The cut-out window: its controls, its layout, the preparation of the picture at load
// (JPEG copy of other formats, EXIF turn, the copy fitted into 1280 x 720), placement,
// resizing and closing.
#include "cutout/cutout_window.h"

#include <QFileInfo>

#include "core/common.h"
#include "core/monitors.h"
#include "core/orientation.h"
#include "core/point_file.h"
#include "core/services.h"
#include "core/state.h"
#include "cutout/cutout_window_support.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "platform/picturefile.h"
#include "platform/program_error.h"

namespace cutout {

namespace {

constexpr int kPointerDefault = 0;
constexpr int kPointerHourglass = 11;
// The window's smallest size in twips: step 8 of PreparePicture never sets a width or height below
// these, and LayOut sizes the frame from them with the same margins onResize subtracts from the
// real size.
constexpr int kMinWidth = 14430;     // twips
constexpr int kMinHeight = 9400;     // twips
constexpr int kScrollBarSize = 255;  // twips

// Computed once, when this file's statics are initialised, and shared by the window's caption and
// its "limit reached" notice.
const QString kCaption = WindowCaption();

// The sixteen entries, in this order, are the patternCombo list, so a list index 0..15 picks the
// pattern of the same position.
const char* const kPatterns[] = {
    "画像位置から発散", "画像位置から移動", "画像位置から□",  "左上から中央へ",
    "右から中央へ",     "中央から左へ",     "右から左へ",     "右から左へ＋テロップ",
    "上から中央へ",     "中央から下へ",     "上から下へ",     "下から中央へ＋回転文字",
    "四方から中央へ",   "画面遷移ボタン",   "音声再生ボタン", "動画再生ボタン",
};

// A name answered No to keeps the file; any other answer lets it be replaced.
bool MayReplace(const QString& path, const QString& title) {
  // A name not yet on disk needs no question.
  if (!QFileInfo::exists(path)) return true;
  return platform::MsgBox(
             path + QStringLiteral("\r\n同じ名前のファイルがすでに存在します。上書きしますか？"),
             platform::kButtonsYesNo | platform::kIconQuestion, title) == platform::kAnswerYes;
}

void SaveJpeg(const platform::ImagingControl& lead, const QString& path) {
  // A nonzero code from the save becomes a ProgramError carrying that code, so a failed write ends
  // PreparePicture and reaches onLoad's message and refusal.
  const int rc = lead.SaveImageFile(path, platform::kImageFileJpeg, 24, 10, false);
  if (rc != 0) throw platform::ProgramError(rc, QStringLiteral("picture not saved: ") + path);
}

}  // namespace

QString ReplaceExtension(const QString& path, const QString& extension) {
  // Only '/' counts as a folder separator, and a dot counts only after the last slash and not as
  // its first character: "a/b.png" gives "a/b" + extension, while "a/.cfg", "a.b/c" and "c" keep
  // the whole path and get the extension appended.
  const qsizetype slash = path.lastIndexOf(u'/');
  const qsizetype dot = path.lastIndexOf(u'.');
  return (dot > slash + 1 ? path.left(dot) : path) + extension;
}

QString ConvertedCopyName(const QString& picturePath) {
  // The copy's name replaces the extension of the linked path, e.g. "...pic.png" becomes
  // "...pic.jpg".
  return ReplaceExtension(core::LinkedPicturePath(picturePath), QStringLiteral(".jpg"));
}

QString FittedCopyName(const QString& picturePath) {
  // The fitted copy's name adds "_S" in place of the extension: "...pic.jpg" becomes
  // "...pic_S.jpg".
  return ReplaceExtension(core::LinkedPicturePath(picturePath), QStringLiteral("_S.jpg"));
}

QSize FittedSize(int w, int h) {
  // The two aspect ratios are compared by cross-multiplying in 64 bits, so large sides cannot
  // overflow int. For 4000 x 3000: 4000·720 is not more than 1280·3000, so the height decides,
  // scale = 720/3000 = 0.24, giving 960 x 720. A smaller picture is enlarged the same way: 400 x
  // 300 gives scale 2.4, also 960 x 720.
  const double scale =
      static_cast<long long>(w) * kFitHeight > static_cast<long long>(kFitWidth) * h
          ? static_cast<double>(kFitWidth) / w
          : static_cast<double>(kFitHeight) / h;
  // Each side is kept at least 1, so a very thin picture whose short side would scale to 0 still
  // gets a valid size.
  return {std::max<int>(1, platform::CheckedShort(w * scale)),
          std::max<int>(1, platform::CheckedShort(h * scale))};
}

bool NeedsConversion(const QString& picturePath) {
  // Only the last three characters are tested, ignoring case: ".bmp" and ".JPG" pass, while
  // ".jpeg" (ending "PEG") is converted.
  const QString ext = picturePath.right(3).toUpper();
  return ext != u"BMP" && ext != u"JPG";
}

CutoutWindow::CutoutWindow() {
  SetCaption(kCaption);
  // Starts at 14190 x 8800 twips; PreparePicture later resizes the window to fit the picture.
  SetClientSize(kMinWidth - 240, kMinHeight - 600);
  plotPicture.SetScaleMode(platform::ScaleMode::kPixels);
  plotPicture.SetBorderStyle(0);
  plotPicture.SetAutoSize(true);
  plotPicture.setCursor(Qt::CrossCursor);
  plotPicture.setMouseTracking(true);
  // The bars' values are the picture's offset: 0 down to (frame - picture).
  for (platform::ScrollBar* bar :
       {static_cast<platform::ScrollBar*>(&hScroll), static_cast<platform::ScrollBar*>(&vScroll)}) {
    bar->setInvertedAppearance(true);
    bar->setInvertedControls(true);
    bar->SetMin(0);
    bar->SetMax(0);
    bar->SetSmallChange(150);
    bar->SetLargeChange(1500);
  }
  macroBox.setLineWrapMode(QPlainTextEdit::NoWrap);
  // Lays the controls out for the minimum size; onResize refits the frame and bars whenever the
  // size changes.
  LayOut();

  using platform::CommandButton;
  connect(&clearButton, &CommandButton::Click, this, [this] { onClearClicked(); });
  connect(&closeButton, &CommandButton::Click, this, [this] { onCloseClicked(); });
  connect(&generateButton, &CommandButton::Click, this, [this] { onGenerateClicked(); });
  connect(&copyButton, &CommandButton::Click, this, [this] { onCopyClicked(); });
  connect(&openButton, &CommandButton::Click, this, [this] { onOpenClicked(); });
  connect(&upButton, &CommandButton::Click, this, [this] { onUpClicked(); });
  connect(&downButton, &CommandButton::Click, this, [this] { onDownClicked(); });
  connect(&rightButton, &CommandButton::Click, this, [this] { onRightClicked(); });
  connect(&leftButton, &CommandButton::Click, this, [this] { onLeftClicked(); });
  connect(&enlargeButton, &CommandButton::Click, this, [this] { onEnlargeClicked(); });
  connect(&shrinkButton, &CommandButton::Click, this, [this] { onShrinkClicked(); });
  connect(&removeLastButton, &CommandButton::Click, this, [this] { onRemoveLastClicked(); });
  connect(&rectangleButton, &CommandButton::Click, this, [this] { onRectangleClicked(); });
  connect(&circleButton, &CommandButton::Click, this, [this] { onCircleClicked(); });
  connect(&slotCombo, &platform::ComboBox::Click, this, [this] { onSlotComboClicked(); });
  connect(&hScroll, &platform::ScrollBar::Change, this, [this] { onHScrollChanged(); });
  connect(&vScroll, &platform::ScrollBar::Change, this, [this] { onVScrollChanged(); });
  connect(&plotPicture, &platform::PictureBox::Click, this, [this] {
    // A press past the limit plots nothing; the user is told why.
    if (!onPlotPictureClicked())
      platform::MsgBox(QStringLiteral("これ以上登録できません"), platform::kButtonsOkOnly,
                       kCaption);
  });
  connect(&plotPicture, &platform::PictureBox::MouseDown, this,
          [this](int button, int shift, double x, double y) {
            onPlotPictureMouseDown(button, shift, x, y);
          });
  connect(&plotPicture, &platform::PictureBox::MouseMove, this,
          [this](int button, int shift, double x, double y) {
            onPlotPictureMouseMove(button, shift, x, y);
          });
}

void CutoutWindow::LayOut() {
  // Top rows: the tools, the slot and pattern choice, the file commands; the generated text
  // on the right; the picture's frame below, following the window's size.
  plotPromptLabel.Move(120, 150, 3600, 255);
  clearButton.Move(3840, 90, 720, 375);
  removeLastButton.Move(4620, 90, 540, 375);
  rectangleButton.Move(5220, 90, 600, 375);
  circleButton.Move(5880, 90, 540, 375);
  enlargeButton.Move(6480, 90, 480, 375);
  shrinkButton.Move(7020, 90, 480, 375);
  upButton.Move(7560, 90, 450, 375);
  downButton.Move(8070, 90, 450, 375);
  rightButton.Move(8580, 90, 450, 375);
  leftButton.Move(9090, 90, 450, 375);
  generatePromptLabel.Move(120, 540, 3600, 480);
  generatePromptLabel.SetWordWrap(true);
  slotCombo.Move(3840, 570, 1200, 375);
  nameStyleCombo.Move(5100, 570, 1200, 375);
  patternCombo.Move(6360, 570, 3180, 375);
  positionLabel.Move(120, 1110, 3600, 255);
  generateButton.Move(3840, 1050, 1320, 375);
  copyButton.Move(5220, 1050, 900, 375);
  openButton.Move(6180, 1050, 900, 375);
  closeButton.Move(8520, 1050, 1020, 375);
  macroBox.Move(9660, 90, 4440, 1335);
  pictureFrame.Move(120, 1560, kMinWidth - 435, kMinHeight - 2190);
  plotPicture.Move(0, 0);
}

// ---- load ------------------------------------------------------------------------------------

void CutoutWindow::onLoad() {
  // Any exception while preparing, such as no selected row or a failed save, shows one message and
  // refuses the window.
  try {
    PreparePicture();
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"load"}, "cut-out window load", e);
    platform::SetScreenMousePointer(kPointerDefault);
    platform::MsgBox(QStringLiteral("画像読込または書込ができません。\r\n"
                                    "フォルダの変更またはファイルを確認してください。"),
                     platform::kIconExclamation, QStringLiteral("画像読込または書込エラー"));
    Refuse();
  }
}

void CutoutWindow::Refuse() {
  // The flag makes onActivate unload the window again should it still be shown after this Unload.
  CloseOnActivate = true;
  Unload();
}

void CutoutWindow::PreparePicture() {
  core::PathState& paths = core::Paths();
  // 1. A fresh window.
  CutoutPicturePath.clear();
  // Reset before anything can fail, so a refusal at a later step leaves no path, generated text or
  // edit flag from before.
  ComboClickSuppressed = false;
  plotPicture.Move(0, 0);
  hScroll.raise();
  vScroll.raise();
  // The generated text lives in the shared path state, not in the window; onUnload clears it as
  // well.
  paths.GeneratedMacroText.clear();
  PlotEdited = false;
  CloseOnActivate = false;
  PlotSourceFile.clear();

  // 2. The main window's monitor bounds the window's size.
  const core::TwipsRect monitor = core::MonitorRectTwips(core::MainMonitorIndex());

  // 3. The lists; showing slot 0 does nothing yet, as no picture is set.
  slotCombo.Clear();
  // Sixty-three slots, PicPb0..PicPb62, the same range as the button number "0".."62".
  for (int n = 0; n <= 62; ++n) slotCombo.AddItem(QStringLiteral("PicPb%1").arg(n));
  slotCombo.SetListIndex(0);
  nameStyleCombo.Clear();
  nameStyleCombo.AddItem(QStringLiteral("パスあり"));
  nameStyleCombo.AddItem(QStringLiteral("配布用"));
  nameStyleCombo.SetListIndex(0);
  patternCombo.Clear();
  for (const char* pattern : kPatterns) patternCombo.AddItem(QString::fromUtf8(pattern));
  patternCombo.SetListIndex(0);

  // 4. The picture of the slide list's selected row.
  platform::ListBox& slides = listeditor::slideListWindow().slideList;
  // With no row selected the ProgramError reaches onLoad, which refuses the window.
  const int row = slides.ListIndex();
  if (row < 0 || row >= slides.ListCount())
    throw platform::ProgramError(platform::kErrInvalidPropertyIndex,
                                 QStringLiteral("no row selected"));
  CutoutPicturePath = slides.List(row);
  // Kept as written, without changing its case.
  PictureExt = CutoutPicturePath.right(3);
  const bool linkedFolder = paths.LinkedFilesInFolder;

  // 5. Other formats than JPEG and BMP become a JPEG copy.
  bool converted = false;
  QString fittedAsked;  // the fitted name already asked about before the conversion
  if (NeedsConversion(CutoutPicturePath)) {
    if (platform::MsgBox(
            QStringLiteral("JPGおよびBMPファイル以外は切取できません。形式を変換しますか?"),
            platform::kButtonsYesNo | platform::kIconQuestion,
            QStringLiteral("切取画像JPG変換")) != platform::kAnswerYes) {
      Refuse();
      return;
    }
    platform::SetScreenMousePointer(kPointerHourglass);
    // The picture is loaded before any file is written so its size can decide whether the fitted
    // copy will also be needed.
    imaging.LoadImageFile(CutoutPicturePath, 0, 0);
    platform::SetScreenMousePointer(kPointerDefault);
    const QString copy = ConvertedCopyName(CutoutPicturePath);
    // Both copies are asked about before anything is written, so a No leaves no file.
    if (!MayReplace(copy, QStringLiteral("切取画像JPG変換"))) {
      Refuse();
      return;
    }
    // The fitted name is asked about here only for a picture larger than the fit size; a copy made
    // only because of its EXIF turn gets its question in step 7.
    if (imaging.ImageWidth() > kFitWidth || imaging.ImageHeight() > kFitHeight) {
      fittedAsked = FittedCopyName(copy);
      if (!MayReplace(fittedAsked, QStringLiteral("画像切取サイズ"))) {
        Refuse();
        return;
      }
    }
    platform::SetScreenMousePointer(kPointerHourglass);
    SaveJpeg(imaging, copy);
    // From here on the slide list names the JPEG copy instead of the original file.
    slides.SetList(row, copy);
    CutoutPicturePath = copy;
    platform::SetScreenMousePointer(kPointerDefault);
    platform::MsgBox(
        (linkedFolder ? QStringLiteral("画像を新しい名前で指定フォルダに保存しました。")
                      : QStringLiteral("画像を新しい名前で同一フォルダに保存しました。")) +
            QStringLiteral("\r\n") + copy +
            QStringLiteral("\r\nまた、スライドリストも上記ファイルに変更しました。"),
        platform::kIconInformation, QStringLiteral("画像の新規JPG保存"));
    // Marks that the user has already agreed to new files, so step 7 skips its general question
    // and its notice.
    converted = true;
  }

  // 6. Loaded and turned upright.
  platform::SetScreenMousePointer(kPointerHourglass);
  imaging.LoadImageFile(CutoutPicturePath, 0, 0);
  // Only EXIF orientations 3, 6 and 8 are turned (180°, and 90° one way or the other); every value
  // other than 1 still sends the picture through step 7.
  const int orientation = core::GetExifOrientation(CutoutPicturePath);
  if (orientation == 3) imaging.RotateImage(18000, true, Qt::white);
  if (orientation == 6) imaging.RotateImage(9000, true, Qt::white);
  if (orientation == 8) imaging.RotateImage(-9000, true, Qt::white);
  shownPicture_ = imaging.ImagePicture();
  plotPicture.SetPicture(shownPicture_);
  platform::SetScreenMousePointer(kPointerDefault);
  int w = imaging.ImageWidth();
  int h = imaging.ImageHeight();

  // 7. Turned or too large: the copy fitted into 1280 x 720 takes the picture's place.
  if (orientation != 1 || h > kFitHeight || w > kFitWidth) {
    if (!converted &&
        platform::MsgBox(
            QStringLiteral("1280×720を超える画像は、同一フォルダに縮小画像が追加されます。\r\n"
                           "よろしいですか？"),
            platform::kButtonsYesNo | platform::kIconQuestion,
            QStringLiteral("画像切取サイズ")) != platform::kAnswerYes) {
      Refuse();
      return;
    }
    const QString fitted = FittedCopyName(CutoutPicturePath);
    // After a conversion the fitted name was asked about at step 5 when the picture was large; the
    // same name is not asked about twice, while a copy made only because of its turn is asked
    // about here.
    if (fitted != fittedAsked && !MayReplace(fitted, QStringLiteral("画像切取サイズ"))) {
      Refuse();
      return;
    }
    platform::SetScreenMousePointer(kPointerHourglass);
    const QSize size = FittedSize(w, h);
    imaging.ResizeImage(size.width(), size.height(), 0);
    SaveJpeg(imaging, fitted);
    slides.SetList(row, fitted);
    CutoutPicturePath = slides.List(row);
    // The saved JPEG is reloaded, so the shown picture and the size read below are those of the
    // file the slide list now names.
    imaging.LoadImageFile(CutoutPicturePath, 0, 0);
    shownPicture_ = imaging.ImagePicture();
    plotPicture.SetPicture(shownPicture_);
    platform::SetScreenMousePointer(kPointerDefault);
    if (!converted) {
      platform::MsgBox(
          (linkedFolder ? QStringLiteral("縮小画像を新しい名前で指定フォルダに保存しました。")
                        : QStringLiteral("縮小画像を新しい名前で同一フォルダに保存しました。")) +
              QStringLiteral("\r\n") + fitted +
              QStringLiteral("\r\nまた、スライドリストも縮小画像ファイルに変更しました。"),
          platform::kIconInformation, QStringLiteral("画像の新規縮小保存"));
    }
    w = imaging.ImageWidth();
    h = imaging.ImageHeight();
  }

  // 8. The window holds the picture, within the monitor.
  const int neededWidth = platform::CheckedInt(double(platform::TwipsPerPixelX) * w + 800);
  const int neededHeight = platform::CheckedInt(double(platform::TwipsPerPixelY) * h + 2510);
  SetWidth(neededWidth < kMinWidth        ? kMinWidth
           : neededWidth >= monitor.Width ? monitor.Width
                                          : neededWidth);
  // The height stops 1500 twips short of the monitor's height.
  SetHeight(neededHeight < kMinHeight               ? kMinHeight
            : neededHeight >= monitor.Height - 1500 ? monitor.Height - 1500
                                                    : neededHeight);
  // Called directly so the frame and scroll ranges match the new size before the window is shown.
  onResize();

  // 9. An empty plot.
  LastPlotX = -1;
  LastPlotY = -1;
  PlotCount = 0;
  PlotX.fill(-1);
  PlotY.fill(-1);

  // 10. The outline saved for slot 0, when there is one.
  LoadPointFileAtStart();
}

// ---- activation, size, closing -----------------------------------------------------------------

void CutoutWindow::onActivate() {
  platform::TryStep([this] {
    // Recentred on the main window's monitor at each activation, after any size change.
    const QPoint p = core::CentredOnMainMonitor(Width(), Height());
    Move(p.x(), p.y());
  });
  if (CloseOnActivate) Unload();
}

void CutoutWindow::onResize() {
  if (WindowState() == 1) return;
  try {
    // Both sizes are clamped at 0 so a window smaller than the margins gives empty controls rather
    // than negative sizes.
    const int frameWidth = std::max(0, Width() - 435);
    const int frameHeight = std::max(0, Height() - 2190);
    pictureFrame.Move(pictureFrame.Left(), pictureFrame.Top(), frameWidth, frameHeight);
    hScroll.Move(0, frameHeight - kScrollBarSize, std::max(0, frameWidth - kScrollBarSize),
                 kScrollBarSize);
    vScroll.Move(frameWidth - kScrollBarSize, 0, kScrollBarSize,
                 std::max(0, frameHeight - kScrollBarSize));
    // Negative when the picture is larger than the frame: a frame of 14000 and a picture 16000
    // wide give -2000, the bar's new minimum. A smaller picture gives a positive value, clamped to
    // a 0..0 range.
    const int hMax = platform::CheckedShort(frameWidth - plotPicture.Width());
    const int vMax = platform::CheckedShort(frameHeight - plotPicture.Height());
    hScroll.SetMin(std::min(0, hMax));
    vScroll.SetMin(std::min(0, vMax));
    // A bar is shown only when the picture is longer than the bar itself.
    hScroll.SetVisible(plotPicture.Width() > hScroll.Width());
    vScroll.SetVisible(plotPicture.Height() > vScroll.Height());
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"resize"}, "cut-out window resize", e);
    platform::SetScreenMousePointer(kPointerDefault);
    platform::MsgBox(QStringLiteral("画像サイズの変更でエラーが発生しました。\r\n"
                                    "画像ファイルを確認してください。"),
                     platform::kIconExclamation, QStringLiteral("画像サイズエラー"));
  }
}

// The bar's value, 0 or negative, is used directly as the picture's left offset inside the frame.
void CutoutWindow::onHScrollChanged() { plotPicture.SetLeft(hScroll.Value()); }

void CutoutWindow::onVScrollChanged() { plotPicture.SetTop(vScroll.Value()); }

void CutoutWindow::onCloseClicked() { Unload(); }

void CutoutWindow::onQueryUnload(int& cancel, int /*unloadMode*/) {
  // Asks only when points exist and were edited since the last save; any answer but Yes keeps the
  // window open.
  if (PlotCount > 0 && PlotEdited &&
      platform::MsgBox(QStringLiteral("プロット編集を保存なしで終了しますか？"),
                       platform::kButtonsYesNo | platform::kIconQuestion,
                       QStringLiteral("終了確認")) != platform::kAnswerYes) {
    cancel = 1;
  }
}

void CutoutWindow::onUnload(int& /*cancel*/) {
  // Cleared at every unload, including after a refusal, so no macro text outlives the window.
  core::Paths().GeneratedMacroText.clear();
  imaging.ReleaseImage();
}

// ---- accessor and service
// ------------------------------------------------------------------------

namespace {
platform::FormSlot<CutoutWindow>& Slot() {
  // A function-local static, so the slot is created on first use.
  static platform::FormSlot<CutoutWindow> slot;
  return slot;
}
}  // namespace

CutoutWindow& cutoutWindow() { return Slot().Get(); }
CutoutWindow* CutoutWindowIfLoaded() { return Slot().IfLoaded(); }

void RegisterServices() {
  core::TheServices().ShowCutoutMacroGenerator = [] {
    // A window that refused its picture while loading simply does not appear.
    try {
      // A refused window has already unloaded, so ShowModal shows nothing; an exception is logged
      // and not passed on.
      cutoutWindow().ShowModal();
    } catch (const std::exception& e) {
      platform::LogSwallowed(platform::SwallowLabel{"show"}, "cut-out window", e);
    }
  };
}

}  // namespace cutout
