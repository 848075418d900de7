// The four-up view: pages of four cells drawn one per timer tick, the page buttons, and the
// deletion of a slide's file by a right click.
#include "listeditor/four_up_view.h"

#include <QFile>
#include <QFileInfo>

#include "core/common.h"
#include "core/core_values.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/show_state.h"
#include "listeditor/copy_move_dialog.h"
#include "listeditor/picture_tools.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "platform/imaging.h"
#include "platform/picturefile.h"
#include "platform/program_error.h"

namespace listeditor {

namespace {

using platform::TryStep;

constexpr int kPointerDefault = 0;
constexpr int kPointerHourglass = 11;

// The cell box in twips. FitCell compares each picture's shape against this 3560:2670 box.
constexpr int kCellBoxWidth = 3560;  // twips
constexpr int kCellBoxHeight = 2670;
// The cells are decoded no larger than they are shown (pixels).
const QSize kCellDecodeBox(kCellBoxWidth / platform::TwipsPerPixelX + 1,
                           kCellBoxHeight / platform::TwipsPerPixelX + 1);

const QString kMovieCaption = QStringLiteral("動画ファイル");
const QString kReadErrorCaption = QStringLiteral("読込みエラー");

// Pictures the system loader is tried on first: the last three letters decide.
bool ForSystemLoader(const QString& path) {
  // Case-insensitive: "a.jpg" and "b.Bmp" qualify, but "c.jpeg" ends in "PEG" and does not.
  const QString ext = path.right(3).toUpper();
  return ext == u"JPG" || ext == u"BMP";
}

// The file's name as a directory listing gives it; "" when the file is not there.
QString ListedName(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && !info.isDir() ? info.fileName() : QString();
}

QString SlideAt(int position) {
  // Positions start at 1. Anything outside 1..kSlideArrayUpper gives "", which callers treat as an
  // empty cell.
  if (position < 1 || position > core::kSlideArrayUpper) return {};
  return core::Lists().SlidePaths[position];
}

}  // namespace

// Scales the picture to the cell while keeping its shape, comparing by cross-multiplication. For
// example, 4000×2000 twips: 4000·2670 > 2000·3560, so w = 3560 and h = 2000·3560/4000 = 1780. A
// zero or negative side gives 0×0.
CellPlacement FitCell(int cell, long long widthTwips, long long heightTwips) {
  CellPlacement p;
  long long w = 0, h = 0;
  if (widthTwips > 0 && heightTwips > 0) {
    // Wider than the cell: its width fills the cell; otherwise (ties too) its height.
    if (widthTwips * kCellBoxHeight > heightTwips * kCellBoxWidth) {
      w = kCellBoxWidth;
      h = heightTwips * kCellBoxWidth / widthTwips;
    } else {
      h = kCellBoxHeight;
      w = widthTwips * kCellBoxHeight / heightTwips;
    }
  }
  // Cells 1 and 3 make the left column, and cells 1 and 2 the top row. Any other number falls in
  // the right column and the bottom row.
  const int x = (cell == 1 || cell == 3) ? 250 : 4090;
  const int y = (cell == 1 || cell == 2) ? 600 : 3480;
  p.Left = x - 3;
  p.Top = y;
  // The left edge moves in by 3 and the width shrinks by 3. The width is clamped at 0.
  p.Width = static_cast<int>(std::max(0LL, w - 3));
  p.Height = static_cast<int>(h);
  return p;
}

// The count comes from the slide list window's list, not from SlidePaths.
int FourUpSlideCount() { return slideListWindow().slideList.ListCount(); }

FourUpView::FourUpView() {
  SetCaption(QStringLiteral("４画面表示（画像左クリック：コピー他、画像右クリック：削除）"));
  SetClientSize(7884, 6360);
  SetBackColor(platform::RGB(128, 128, 128));
  DrawFrames();

  // Buttons narrow enough to leave the page label room for " 29997/30000～ 30000/30000".
  closeButton.Move(240, 75, 855, 420);
  firstPageButton.Move(1200, 75, 855, 420);
  previousPageButton.Move(2160, 75, 855, 420);
  nextPageButton.Move(3120, 75, 855, 420);
  lastPageButton.Move(4080, 75, 855, 420);
  pageLabel.Move(5040, 150, 2775, 375);
  pageLabel.SetBackStyle(0);
  pageLabel.SetForeColor(Qt::white);
  // Cells are indexed from 1 to 4. Each gets an image box at its home spot and a hidden failure
  // label. The lambdas pass the cell number k on to the shared handlers.
  for (int k = 1; k <= 4; ++k) {
    cellImages_[k] = std::make_unique<platform::ImageBox>(this);
    cellImages_[k]->SetStretch(true);
    const CellPlacement home = FitCell(k, kCellBoxWidth, kCellBoxHeight);
    cellImages_[k]->Move(home.Left, home.Top, 3015, 2265);
    failureLabels_[k] = std::make_unique<platform::Label>(this);
    failureLabels_[k]->Move((k == 1 || k == 3) ? 360 : 4200, (k <= 2) ? 720 : 3600, 3372, 372);
    failureLabels_[k]->SetVisible(false);
    connect(cellImages_[k].get(), &platform::ImageBox::MouseDown, this,
            [this, k](int button, int shift, double x, double y) {
              onCellImageMouseDown(k, button, shift, x, y);
            });
    connect(failureLabels_[k].get(), &platform::Label::Click, this,
            [this, k] { onFailureLabelClicked(k); });
  }

  connect(&nextPageButton, &platform::CommandButton::Click, this, &FourUpView::onNextPageClicked);
  connect(&closeButton, &platform::CommandButton::Click, this, &FourUpView::onCloseClicked);
  connect(&previousPageButton, &platform::CommandButton::Click, this,
          &FourUpView::onPreviousPageClicked);
  connect(&firstPageButton, &platform::CommandButton::Click, this, &FourUpView::onFirstPageClicked);
  connect(&lastPageButton, &platform::CommandButton::Click, this, &FourUpView::onLastPageClicked);
  connect(&drawTimer, &platform::Timer::Tick, this, &FourUpView::onTick);
}

// Each cell sits in a sunken frame of 2-pixel lines: dark on the top and left, light grey
// on the bottom and right. The lines are thin controls, so that the window's own surface
// stays uncovered and its painting is seen.
void FourUpView::DrawFrames() {
  const QColor dark = platform::RGB(64, 64, 64);
  const QColor light = platform::RGB(192, 192, 192);
  constexpr int kLine = 2 * platform::TwipsPerPixelX;
  const int rows[2][2] = {{580, 3284}, {3460, 6164}};
  const int columns[2][2] = {{230, 3817}, {4070, 7657}};
  // n indexes frameLines_: 2 rows × 2 columns × 4 lines fill 16 entries.
  size_t n = 0;
  auto line = [this, &n](int left, int top, int width, int height, const QColor& colour) {
    auto label = std::make_unique<platform::Label>(this);
    label->SetBackColor(colour);
    label->Move(left, top, width, height);
    frameLines_[n++] = std::move(label);
  };
  for (const auto& row : rows) {
    for (const auto& column : columns) {
      const int width = column[1] - column[0], height = row[1] - row[0];
      line(column[0], row[0], width, kLine, dark);                    // top
      line(column[0], row[0], kLine, height, dark);                   // left
      // The bottom and right lines run kLine further, so the two light lines meet at the corner.
      line(column[0], row[1] - kLine, width + kLine, kLine, light);   // bottom
      line(column[1] - kLine, row[0], kLine, height + kLine, light);  // right
    }
  }
}

// The page buttons stay off until onPaint decides which apply.
void FourUpView::onLoad() {
  Move((platform::ScreenWidth() - Width()) / 2.0, (platform::ScreenHeight() - Height()) / 2.0);
  drawTimer.SetEnabled(false);
  nextPageButton.SetEnabled(false);
  previousPageButton.SetEnabled(false);
  firstPageButton.SetEnabled(false);
  lastPageButton.SetEnabled(false);
  TryStep([this] { core::CentreOnMainMonitor(this); });
}

// The first painting draws page 1; later ones (uncovering, showing again) keep the page.
void FourUpView::onPaint() {
  const core::RunFlags& flags = core::Flags();
  // The open flag is set after the first setup and cleared on unload or close. While it is set,
  // this painting does nothing, so only the first painting after opening goes back to page 1.
  if (flags.FourUpViewOpen) return;
  ClearCellPictures();
  platform::SetScreenMousePointer(kPointerHourglass);
  FourUp().FourUpPageOffset = 0;
  drawTimer.SetEnabled(true);
  UpdatePageLabel();
  core::SetFourUpViewOpen(true);
  // The forward buttons are enabled only when there are more than four slides.
  if (FourUpSlideCount() > 4) {
    nextPageButton.SetEnabled(true);
    lastPageButton.SetEnabled(true);
  }
  platform::SetScreenMousePointer(kPointerDefault);
}

void FourUpView::onUnload(int& cancel) {
  cancel = 0;
  platform::SetScreenMousePointer(kPointerDefault);
  core::SetFourUpViewOpen(false);
  // imgcls also empties CellPictures, which ClearCellPictures does not.
  imgcls();
  ClearCellPictures();
  if (CopyMoveDialog* dialog = CopyMoveDialogIfLoaded()) dialog->Hide();
  core::MainWindow* main = core::MainWindowIfLoaded();
  if (main && !main->ShuttingDown()) main->Show();
}

// ---- page buttons -----------------------------------------------------------------------------

namespace {

void HideCopyDialog() {
  if (CopyMoveDialog* dialog = CopyMoveDialogIfLoaded()) dialog->Hide();
}

// 前ページ and 先頭.
void EnableBack(FourUpView& view, bool on) {
  view.previousPageButton.SetEnabled(on);
  view.firstPageButton.SetEnabled(on);
}

// 次ページ and 最後.
void EnableForward(FourUpView& view, bool on) {
  view.nextPageButton.SetEnabled(on);
  view.lastPageButton.SetEnabled(on);
}

}  // namespace

// 次ページ
void FourUpView::onNextPageClicked() {
  platform::SetScreenMousePointer(kPointerHourglass);
  FourUpState& fu = FourUp();
  const int n = FourUpSlideCount();
  // The offset grows by 4 only while it is ≤ the count. The forward buttons switch off once the
  // next page would start at or past the count. For example, with 10 slides and offset 4, the
  // offset becomes 8, and 8+4 ≥ 10 turns them off.
  if (fu.FourUpPageOffset <= n) fu.FourUpPageOffset = static_cast<short>(fu.FourUpPageOffset + 4);
  EnableBack(*this, true);
  if (fu.FourUpPageOffset + 4 >= n) EnableForward(*this, false);
  ShowNewPage();
}

// 前ページ
void FourUpView::onPreviousPageClicked() {
  FourUpState& fu = FourUp();
  const int n = FourUpSlideCount();
  // The offset steps back 4 but not below 0. Back buttons go off at offset 0. Forward buttons come
  // on for more than 3 slides, and go off again when this is the last page.
  if (fu.FourUpPageOffset > 0) fu.FourUpPageOffset = static_cast<short>(fu.FourUpPageOffset - 4);
  if (fu.FourUpPageOffset - 4 < 0) EnableBack(*this, false);
  if (n > 3) EnableForward(*this, true);
  if (fu.FourUpPageOffset + 4 >= n) EnableForward(*this, false);
  ShowNewPage();
}

// 先頭
void FourUpView::onFirstPageClicked() {
  platform::SetScreenMousePointer(kPointerHourglass);
  const int n = FourUpSlideCount();
  FourUp().FourUpPageOffset = 0;
  EnableBack(*this, false);
  if (n > 3) EnableForward(*this, true);
  if (4 >= n) EnableForward(*this, false);
  ShowNewPage();
}

// 最後
void FourUpView::onLastPageClicked() {
  platform::SetScreenMousePointer(kPointerHourglass);
  const int n = FourUpSlideCount();
  // Rounds the last index down to a multiple of 4. For example, 10 slides give 8 (showing 9–10),
  // and 8 slides give 4.
  FourUp().FourUpPageOffset = static_cast<short>(n > 0 ? (n - 1) / 4 * 4 : 0);
  EnableBack(*this, true);
  EnableForward(*this, false);
  ShowNewPage();
}

// UpdatePageLabel resets CellsDrawn to 0, so the enabled timer draws cells 1 to 4 again.
void FourUpView::ShowNewPage() {
  drawTimer.SetEnabled(true);
  imgcls();
  UpdatePageLabel();
  platform::SetScreenMousePointer(kPointerDefault);
  HideCopyDialog();
}

void FourUpView::UpdatePageLabel() {
  const int offset = FourUp().FourUpPageOffset;
  const int n = FourUpSlideCount();
  const int first = offset + 1;
  const int last = offset + 4 < n ? offset + 4 : n;
  // For example, offset 8 and 10 slides give " 9/10～ 10/10".
  pageLabel.SetCaption(QStringLiteral(" %1/%2～ %3/%2").arg(first).arg(n).arg(last));
  CellsDrawn = 0;
}

// ---- drawing ------------------------------------------------------------------------------

void FourUpView::onTick() {
  // Each tick draws one cell. The tick after the fourth cell only resets the pointer and stops the
  // timer. An empty slot gets a blank picture.
  if (CellsDrawn > 3) {
    platform::SetScreenMousePointer(kPointerDefault);
    drawTimer.SetEnabled(false);
    return;
  }
  platform::SetScreenMousePointer(kPointerHourglass);
  ++CellsDrawn;
  const int k = CellsDrawn;
  failureLabels(k).SetVisible(false);
  const QString path = SlideAt(FourUp().FourUpPageOffset + k);
  if (path.isEmpty()) {
    cellImages(k).SetPicture(QImage());
    return;
  }
  DrawCell(k, path);
}

void FourUpView::DrawCell(int k, const QString& path) {
  // JPG and BMP files go through LoadPicture first. If that fails, or for other types, the work
  // window's imaging control loads the file scaled. Only that path stores CellPictures[k]. If both
  // fail, the cell gets a failure caption.
  if (ForSystemLoader(path)) {
    try {
      QSize natural;
      buffer_ = platform::LoadPicture(path, kCellDecodeBox, &natural);
      bufferSize_ = natural;
      PlaceCell(k, buffer_, natural);
      failureLabels(k).SetCaption(QString());
      return;
    } catch (const std::exception& e) {
      // A JPEG or bitmap the system loader refuses is tried once with the imaging control.
      platform::LogSwallowed(platform::SwallowLabel{"system-loader"},
                             "four-up view: system picture loader", e);
      TryStep([] { core::workWindow().failedLoadPicture.ClearPicture(); });
    }
  }
  try {
    platform::ImagingControl& lead = core::workWindow().imaging;
    lead.LoadImageFileScaled(path, kCellDecodeBox.width(), kCellDecodeBox.height());
    // The picture is converted to 24 bits per pixel when it is not already.
    if (lead.ImageBitsPerPixel() != 24) lead.SetColorResolution(24, 4, 0, 0);
    buffer_ = lead.ImagePicture();
    bufferSize_ = QSize(lead.SourceWidth(), lead.SourceHeight());
    CellPictures[static_cast<size_t>(k)] = buffer_;
    PlaceCell(k, buffer_, bufferSize_);
    failureLabels(k).SetCaption(QString());
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"imaging-control"},
                           "four-up view: imaging control", e);
    MarkCellFailed(k, path);
  }
}

void FourUpView::PlaceCell(int k, const QImage& picture, QSize natural) {
  // Natural pixels become twips on both axes through TwipsPerPixelX.
  const CellPlacement p =
      FitCell(k, static_cast<long long>(natural.width()) * platform::TwipsPerPixelX,
              static_cast<long long>(natural.height()) * platform::TwipsPerPixelX);
  cellImages(k).SetPicture(picture);
  cellImages(k).Move(p.Left, p.Top, p.Width, p.Height);
}

void FourUpView::MarkCellFailed(int k, const QString& path) {
  cellImages(k).SetPicture(QImage());
  cellImages(k).SetWidth(3015);
  cellImages(k).SetHeight(2265);
  buffer_ = QImage();
  bufferSize_ = QSize();
  // onCellImageMouseDown reads this caption to refuse a left click on the cell.
  failureLabels(k).SetCaption(core::IsMovieName(path) ? kMovieCaption : kReadErrorCaption);
  failureLabels(k).SetVisible(true);
}

void FourUpView::imgcls() {
  // Pictures free themselves here: emptying is all there is to release.
  for (int k = 1; k <= 4; ++k) {
    cellImages(k).SetPicture(QImage());
    CellPictures[static_cast<size_t>(k)] = QImage();
  }
  buffer_ = QImage();
  bufferSize_ = QSize();
}

void FourUpView::ClearCellPictures() {
  for (int k = 1; k <= 4; ++k) cellImages(k).SetPicture(QImage());
  buffer_ = QImage();
  bufferSize_ = QSize();
}

// Reloads the slide at full size, using its own ImagingControl rather than the work window's. When
// the slot is empty or both loaders fail, it returns what the cell shows.
QImage FourUpView::CellFullPicture(int k) const {
  const QImage shown = cellImages_.at(static_cast<size_t>(k))->Picture();
  const QString path = SlideAt(FourUp().FourUpPageOffset + k);
  if (path.isEmpty()) return shown;
  if (ForSystemLoader(path)) {
    try {
      return platform::LoadPicture(path);
    } catch (const std::exception& e) {
      platform::LogSwallowed(platform::SwallowLabel{"full-picture-system-loader"},
                             "four-up view: full picture", e);
    }
  }
  try {
    platform::ImagingControl loader;
    loader.LoadImageFile(path, 0, 0);
    if (loader.ImageBitsPerPixel() != 24) loader.SetColorResolution(24, 4, 0, 0);
    return loader.ImagePicture();
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"full-picture"}, "four-up view: full picture", e);
  }
  return shown;
}

// ---- clicks -------------------------------------------------------------------------------

void FourUpView::onCellImageMouseDown(int index, int button, int shift, double x, double y) {
  (void)shift, (void)x, (void)y;
  if (drawTimer.Enabled()) return;  // the page is still being drawn
  FourUpState& fu = FourUp();
  // The chosen cell is cleared on every click and set again only for a readable left-clicked
  // picture. The clicked cell records every click.
  fu.FourUpChosenCell = 0;
  CopyMoveDialog& dialog = copyMoveDialog();
  dialog.Unlock();
  dialog.previewImage.SetPicture(QImage());
  fu.FourUpClickedCell = static_cast<short>(index);
  const QString path = SlideAt(fu.FourUpPageOffset + index);
  if (path.isEmpty()) return;
  // Button 1 opens the copy dialog on the slide's path, and button 2 deletes it. A cell showing a
  // failure caption cannot be copied.
  if (button == 1) {
    const QString caption = failureLabels(index).Caption();
    if (caption == kMovieCaption || caption == kReadErrorCaption) return;
    fu.CopySourcePath = path;
    fu.FourUpChosenCell = static_cast<short>(index);
    dialog.ShowModal();
  } else if (button == 2) {
    DeleteSlide(index);
  }
}

void FourUpView::DeleteSlide(int k) {
  HideCopyDialog();
  FourUpState& fu = FourUp();
  core::ListState& lists = core::Lists();
  // p is the slide's 1-based position, so the editor row it must match is p-1.
  const int p = fu.FourUpPageOffset + k;
  const QString path = SlideAt(p);
  auto fail = [] {
    platform::MsgBox(QStringLiteral("ファイルが削除できません。"), platform::kIconExclamation,
                     QStringLiteral("ファイル削除エラー"));
    platform::SetScreenMousePointer(kPointerDefault);
  };
  try {
    const int answer = platform::MsgBox(path + QStringLiteral("\r\nのファイルを削除しますか ?"),
                                        platform::kButtonsYesNo | platform::kIconQuestion,
                                        ListedName(path) + QStringLiteral(" の削除"));
    if (answer != platform::kAnswerYes) return;
    platform::SetScreenMousePointer(kPointerHourglass);
    SlideListWindow& editor = slideListWindow();
    const int n = editor.slideList.ListCount();
    // The slide must stand at its row in the editor's list before its file goes, so that the
    // lists can follow.
    if (p < 1 || p > n || editor.slideList.List(p - 1) != path) {
      qCWarning(platform::lcSwallowed, "four-up view: slide %d is not row %d of the list", p,
                p - 1);
      fail();
      return;
    }
    QFile file(path);
    // A missing file and a failed removal both end with the same error message.
    if (!QFileInfo(path).isFile() || !file.remove()) {
      qCWarning(platform::lcSwallowed, "four-up view: %s not deleted: %s", qUtf8Printable(path),
                qUtf8Printable(QFileInfo(path).isFile() ? file.errorString()
                                                        : QStringLiteral("no such file")));
      fail();
      return;
    }
    // RemoveSlide takes the slide out of the lists and returns the new count.
    const int count = engine::RemoveSlide(p);
    editor.countLabel.SetCaption(QString::number(count));
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"delete"}, "four-up view: delete", e);
    fail();
    return;
  }

  // The same page is redrawn from cell 1. The forward buttons go off if this page has become the
  // last.
  if (fu.FourUpPageOffset + 4 >= FourUpSlideCount()) {
    nextPageButton.SetEnabled(false);
    lastPageButton.SetEnabled(false);
  }
  drawTimer.SetEnabled(true);
  imgcls();
  UpdatePageLabel();
  platform::SetScreenMousePointer(kPointerDefault);
  engine::ForgetLastShownSlide();
  // An empty first entry means no slide is left, so the main window's show buttons are disabled.
  if (lists.SlidePaths[1].isEmpty()) {
    platform::MsgBox(QStringLiteral("スライドリストに　画像ファイルが見つかりません。"),
                     platform::kIconExclamation, QStringLiteral("スライドショー"));
    core::MainWindow& main = core::mainWindow();
    main.startButton.SetEnabled(false);
    main.pauseButton.SetEnabled(false);
    main.stopButton.SetEnabled(false);
    main.fullScreenButton.SetEnabled(false);
  }
}

// ---- ending -------------------------------------------------------------------------------

void FourUpView::onCloseClicked() {
  CellsDrawn = 4;  // a tick still due only stops the timer
  core::SetFourUpViewOpen(false);
  ClearCellPictures();
  Unload();
  HideCopyDialog();
  // The main window is shown again unless it is shutting down.
  core::MainWindow* main = core::MainWindowIfLoaded();
  if (main && !main->ShuttingDown()) main->Show();
}

namespace {
// fourUpView and FourUpViewIfLoaded share this one static slot.
platform::FormSlot<FourUpView>& FourUpViewSlot() {
  static platform::FormSlot<FourUpView> slot;
  return slot;
}
}  // namespace

FourUpView& fourUpView() { return FourUpViewSlot().Get(); }
FourUpView* FourUpViewIfLoaded() { return FourUpViewSlot().IfLoaded(); }

}  // namespace listeditor
