// The slot controls, their pixel positions and the local repair of the show surface.
#include "showbuttons/button_controls.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <cstring>

#include "core/main_window.h"
#include "core/state.h"
#include "engine/show_window.h"
#include "platform/filelookup.h"
#include "platform/picturebox.h"

// The category that Step and the click handlers write skipped or failed steps to.
Q_LOGGING_CATEGORY(lcButtons, "slideshow.buttons")

namespace showbuttons {

platform::PictureBox& ShowCopy(int n) { return engine::showWindow().picButtons(n); }
platform::PictureBox& WindowCopy(int n) { return core::mainWindow().picButtons(n); }

platform::PictureBox& CopyInUse(int n) {
  return core::Flags().FullScreenShowActive ? ShowCopy(n) : WindowCopy(n);
}

// Positions are measured from the container's origin, so PixelLeft and MoveToPixels undo each
// other. With the origin at x 2, a control at x 12 gives 10, and moving it to 10 puts it back at
// 12.
int PixelLeft(const platform::PictureBox& control) {
  return control.x() - platform::ContainerOrigin(control.parentWidget()).x();
}

int PixelTop(const platform::PictureBox& control) {
  return control.y() - platform::ContainerOrigin(control.parentWidget()).y();
}

void MoveToPixels(platform::PictureBox& control, int left, int top) {
  control.move(platform::ContainerOrigin(control.parentWidget()) + QPoint(left, top));
}

void MoveWidgetToPixels(QWidget& control, int left, int top) {
  control.move(platform::ContainerOrigin(control.parentWidget()) + QPoint(left, top));
}

QRect PixelRect(const QWidget& control) {
  return control.geometry().translated(-platform::ContainerOrigin(control.parentWidget()));
}

// Pops override cursors only while the top one is blank, so nested hides all come off, and a
// different override stops the loop. Blank cursors set on the show window, its client or its
// surface are unset as well.
void ShowMouseCursor() {
  while (QGuiApplication::overrideCursor() &&
         QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor)
    QGuiApplication::restoreOverrideCursor();
  if (engine::ShowWindow* screen = engine::ShowWindowIfLoaded()) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{screen, screen->Client(), &screen->showSurface})
      if (w && w->cursor().shape() == Qt::BlankCursor) w->unsetCursor();
  }
}

int ClientWidth(const platform::PictureBox& control) { return control.contentsRect().width(); }
int ClientHeight(const platform::PictureBox& control) { return control.contentsRect().height(); }

void RepairFromBackground(const QRect& pixels) {
  engine::ShowWindow& screen = engine::showWindow();
  const QImage& background = screen.backgroundCopy.Image();
  QImage& canvas = screen.showSurface.Canvas();
  // The rectangle is normalised and clipped to both images, so a reversed or partly outside
  // rectangle still repairs the part that overlaps.
  const QRect r = pixels.normalized() & canvas.rect() & background.rect();
  if (r.isEmpty()) return;
  if (canvas.format() == background.format() && canvas.depth() == 32) {
    // Row copies: a step of a move repairs a strip or a box, and a painter on the whole
    // surface would cost more than the copy. Only the rows that differ are copied and
    // repainted: a box that already shows the background (the picture under a button moved
    // over it) costs the screen nothing.
    const qsizetype offset = qsizetype(r.left()) * 4, bytes = qsizetype(r.width()) * 4;
    // At 32 bits a pixel is 4 bytes: for left 10 and width 20, each row copies 80 bytes starting
    // 40 bytes in.
    const qsizetype toStride = canvas.bytesPerLine(), fromStride = background.bytesPerLine();
    uchar* to = canvas.bits() + qsizetype(r.top()) * toStride + offset;
    const uchar* from = background.constBits() + qsizetype(r.top()) * fromStride + offset;
    int first = -1, last = -1;
    for (int y = r.top(); y <= r.bottom(); ++y, to += toStride, from += fromStride) {
      if (std::memcmp(to, from, bytes) == 0) continue;
      std::memcpy(to, from, bytes);
      if (first < 0) first = y;
      last = y;
    }
    // The repainted area runs from the first to the last changed row, taking in any unchanged rows
    // between them.
    if (first >= 0)
      screen.showSurface.Invalidate(QRect(r.left(), first, r.width(), last - first + 1));
    return;
  }
  QPainter p(&canvas);
  // Source mode replaces the canvas pixels, alpha included, instead of blending the background
  // over them.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(r.topLeft(), background, r);
  p.end();
  screen.showSurface.Invalidate(r);
}

// Only std::exception and its subclasses are caught; the step's name goes into the log with the
// error text.
bool Step(const char* what, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    qCWarning(lcButtons) << "button step skipped:" << what << "-" << e.what();
    return false;
  }
}

// Only '/' counts as a separator: "/pics/a.jpg" gives "/pics/", and a bare "a.jpg" gives the empty
// text.
QString CurrentPictureFolder() {
  const core::ListState& lists = core::Lists();
  const QString path = lists.SlidePaths[lists.CurrentSlideIndex];
  const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
  return cut < 0 ? QString() : path.left(cut + 1);
}

QString CompleteFileName(const QString& name) {
  return platform::FindInFolder(name, CurrentPictureFolder());
}

QString ResolveCase(const QString& path) { return platform::FindIgnoringCase(path); }

}  // namespace showbuttons
