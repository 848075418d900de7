/*
 * Keeps one current picture as a process-wide copy that effects and repaints read through
 * PictureMemDCImage, and paints the show surfaces' background colours. SelectPictureDC stores the
 * copy under a fresh id and records that id in core::Surfaces(). ReleasePictureDC drops the copy,
 * and BlitPictureTo then copies nothing. PresentImagingBitmap chains these: it releases the old
 * picture, fills the holder and preview box, then selects the holder's picture and blits it onto
 * the three show-window surfaces.
 */
#include "engine/surfaces.h"

#include <QPainter>
#include <array>

#include "core/main_window.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/show_window.h"
#include "platform/events.h"
#include "platform/picturebox.h"
#include "platform/program_error.h"

namespace engine {

namespace {

// The single copy behind PictureMemDC, plus the last id handed out.
struct PictureMemory {
  QImage image;
  std::intptr_t id = 0;  // the PictureMemDC value the image belongs to
  std::intptr_t lastId = 0;
};

PictureMemory& Memory() {
  static PictureMemory memory;
  return memory;
}

const QImage& NullImage() {
  static const QImage none;
  return none;
}

}  // namespace

// ---- PictureMemDC ---------------------------------------------------------------------

void SelectPictureDC(const QImage& picture) {
  ReleasePictureDC();
  PictureMemory& m = Memory();
  // An image already in RGB32 is assigned without conversion, so effect steps can copy rows
  // between it and the surfaces as they are.
  m.image = picture.format() == QImage::Format_RGB32
                ? picture
                : picture.convertToFormat(QImage::Format_RGB32);
  // Each selection gets a new nonzero id, so a PictureMemDC value kept from an earlier selection
  // no longer matches m.id.
  m.id = ++m.lastId;
  core::SurfaceState& s = core::Surfaces();
  s.PictureMemDC = m.id;
  s.PictureMemDCInUse = true;
}

void ReleasePictureDC() {
  core::SurfaceState& s = core::Surfaces();
  // Release keeps s.PictureMemDC. Only the in-use flag and the stored copy are cleared, which is
  // why repeated calls do nothing.
  if (s.PictureMemDC != 0 && s.PictureMemDCInUse) {
    PictureMemory& m = Memory();
    m.image = QImage();
    m.id = 0;
    s.PictureMemDCInUse = false;
  }
}

const QImage& PictureMemDCImage() {
  const core::SurfaceState& s = core::Surfaces();
  const PictureMemory& m = Memory();
  // A released or forgotten DC copies nothing, as a copy from a deleted DC failed.
  if (!s.PictureMemDCInUse || s.PictureMemDC == 0 || s.PictureMemDC != m.id) return NullImage();
  return m.image;
}

QSize PictureHolderSize() {
  // The holder's picture wins when the work window is loaded and holds one; otherwise the size of
  // the selected copy, which is 0 x 0 after a release.
  if (core::WorkWindow* workWin = core::WorkWindowIfLoaded()) {
    const QImage& held = workWin->holderPicture.Picture();
    if (!held.isNull()) return held.size();
  }
  return PictureMemDCImage().size();
}

void BlitPictureTo(platform::PictureBox& box, int left, int top) {
  const QImage& picture = PictureMemDCImage();
  if (picture.isNull()) return;
  QImage& canvas = box.Canvas();
  // Example: a 100x50 picture at left -10 on an 80x60 canvas gives the target (0,0,80,50) and the
  // source (10,0,80,50).
  const QRect to = QRect(QPoint(left, top), picture.size()).intersected(canvas.rect());
  if (to.isEmpty()) return;
  {
    QPainter painter(&canvas);
    // Source mode overwrites the target pixels instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(to.topLeft(), picture, to.translated(-left, -top));
  }
  box.Invalidate(to);
}

// ---- background colour ------------------------------------------------------------------

std::optional<QColor> ScreenBackColor(const QString& hex, short index) {
  if (!hex.isEmpty()) {
    // The colour number takes the digit pairs last first: &HBBGGRR.
    const QString number = hex.right(2) + hex.mid(2, 2) + hex.left(2);
    uint value = 0;
    for (QChar c : number) {
      // Only ASCII 0-9 and A-F in either case count as digits; any other character makes the whole
      // entry no colour.
      const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                        : (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
                            ? c.toUpper().unicode() - 'A' + 10
                            : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<uint>(digit);
    }
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
  }
  static const std::array<QColor, 10> table = {
      QColor(128, 128, 128),  // 濃い灰
      QColor(192, 192, 192),  // 薄い灰
      QColor(0, 0, 0),        // 黒
      QColor(255, 192, 192),  // 薄赤
      QColor(255, 224, 192),  // 薄茶
      QColor(255, 255, 192),  // 薄黄
      QColor(192, 255, 192),  // 薄緑
      QColor(192, 255, 255),  // 薄水色
      QColor(192, 192, 255),  // 薄青
      QColor(255, 192, 255),  // 薄ピンク
  };
  if (index < 0 || index > 9) return QColor(0, 0, 0);
  return table[static_cast<size_t>(index)];
}

void ApplyScreenBackColor(ShowWindow& screen) {
  const core::ShowSettings& s = core::Settings();
  const std::optional<QColor> colour =
      ScreenBackColor(s.OverlayBackColorHex, s.OverlayBackColorIndex);
  // An entry that is not hexadecimal leaves all three surfaces with their current colour.
  if (!colour) return;
  platform::RunStepsIgnoringErrors({
      [&] { screen.showSurface.SetBackColor(*colour); },
      [&] { screen.backgroundCopy.SetBackColor(*colour); },
      [&] { screen.cleanCopy.SetBackColor(*colour); },
  });
}

void ApplyScreenBackColor() {
  platform::TryStep([] { ApplyScreenBackColor(showWindow()); });
}

// ---- presenting ---------------------------------------------------------------------------

void PresentImagingBitmap() {
  ReleasePictureDC();
  core::WorkWindow& workWin = core::workWindow();
  workWin.imaging.SetColorResolution(24, 4, 0, 0);
  core::MainWindow& mainWin = core::mainWindow();
  mainWin.previewBox.Cls();
  workWin.holderPicture.ClearPicture();
  workWin.holderPicture.SetPicture(workWin.imaging.ImagePicture());
  mainWin.previewBox.SetPicture(workWin.holderPicture.Picture());
  const core::ShowSettings& s = core::Settings();
  const core::SurfaceState& surfaces = core::Surfaces();
  if (core::Flags().FullScreenShowActive) {
    // A closed show window is not brought back for this.
    ShowWindow* screen = ShowWindowIfLoaded();
    if (screen && !core::Overlays(s.OverlayMode) && s.TextOriginScreen) {
      screen->showSurface.Cls();
      screen->showSurface.ClearPicture();
    }
    // Pending events may close the show window, so the window is looked up again below rather than
    // reusing the earlier pointer.
    platform::ProcessPendingEvents();
    SelectPictureDC(workWin.holderPicture.Picture());
    if ((screen = ShowWindowIfLoaded()) != nullptr) {
      for (platform::PictureBox* box :
           {&screen->showSurface, &screen->backgroundCopy, &screen->cleanCopy})
        BlitPictureTo(*box, surfaces.PictureLeft, surfaces.PictureTop);
    }
  }
  mainWin.previewBox.SetCurrentX(0);
  // The macro text's top edge: the screen's top, or the picture's top.
  if (ShowWindow* screen = ShowWindowIfLoaded())
    screen->showSurface.SetCurrentY(s.TextOriginScreen ? 0 : surfaces.PictureTop);
}

}  // namespace engine
