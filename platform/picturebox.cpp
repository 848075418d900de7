/*
 * A framed widget that draws into an offscreen RGB32 canvas kept at 96 dots per inch and copies it
 * to the screen in paintEvent. Clearing is lazy: Cls only marks the background as pending, and
 * ResizeCanvas, which every reader and drawing method calls first, sizes the canvas to the
 * contents area and lays the back colour and picture when they are due. Each drawing method bumps
 * drawingStamp_, draws on canvas_, then invalidates the touched pixels. PictureBoxArray makes its
 * elements on first access, stacking each one under the next higher element already made.
 */
#include "platform/picturebox.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QThreadPool>
#include <utility>

#include "platform/menu.h"

namespace platform {

namespace {

// Drawing happens at 96 dots per inch, the resolution the twips assume, so that
// point sizes keep the size the show's layouts were made for.
constexpr int kDotsPerMeter96 = 3780;

// Expanded to at least 1×1, so a box with an empty contents area still has a non-null image to
// paint on and to measure fonts against.
QImage NewCanvas(QSize size) {
  QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  img.setDotsPerMeterX(kDotsPerMeter96);
  img.setDotsPerMeterY(kDotsPerMeter96);
  return img;
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : ControlBase(parent) {
  backColor_ = palette().color(QPalette::Window);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetBorderStyle(1);
}

int PictureBox::ScaleWidth() const {
  // Contents pixels times units per pixel, rounded half to even; at 15 units per pixel, a
  // 100-pixel-wide area gives 1500.
  return static_cast<int>(RoundHalfEven(contentsRect().width() * UnitsPerPixel()));
}

int PictureBox::ScaleHeight() const {
  return static_cast<int>(RoundHalfEven(contentsRect().height() * UnitsPerPixel()));
}

void PictureBox::SetBorderStyle(int style) {
  // Only 0 (no frame) and 1 (sunken two-pixel panel) are accepted; any other value throws before
  // any state changes.
  if (style != 0 && style != 1) throw ProgramError(kErrInvalidPropertyValue, "BorderStyle");
  borderStyle_ = style;
  if (style == 1) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
  } else {
    setFrameStyle(QFrame::NoFrame);
    setLineWidth(0);
  }
  // A drawing is kept at the new size; a clear box only needs its canvas when next used.
  if (!backgroundPending_) ResizeCanvas();
}

void PictureBox::SetAutoSize(bool on) {
  autoSize_ = on;
  if (on && !picture_.isNull()) {
    // The frame is counted on both sides, so the contents area ends up exactly the picture's size.
    const int f = 2 * frameWidth();
    resize(picture_.width() + f, picture_.height() + f);
  }
}

void PictureBox::SetBackColor(const QColor& c) {
  backColor_ = c;
  QPalette p = palette();
  p.setColor(QPalette::Window, c);
  setPalette(p);
  // A new back colour clears the drawing and resets the current position, as Cls does.
  Cls();
}

void PictureBox::SetDrawWidth(int pixels) {
  if (pixels < 1 || pixels > 32767) throw ProgramError(kErrInvalidPropertyValue, "DrawWidth");
  drawWidth_ = pixels;
}

namespace {

// Giving a large picture's memory back to the system costs a slide change milliseconds
// (the pages unmapped on every core); a pool thread does it instead.
void ReleaseElsewhere(QImage&& image) {
  // Small images are simply dropped here. A shared image would not free its pixels when this copy
  // goes, so moving it to a thread would gain nothing.
  if (image.sizeInBytes() < (1 << 20) || !image.isDetached()) return;
  // The lambda owns the moved image, and the empty assignment on the pool thread is where its
  // pixels are freed.
  QThreadPool::globalInstance()->start([held = std::move(image)]() mutable { held = QImage(); });
}

}  // namespace

void PictureBox::SetPicture(const QImage& image) {
  // Computed before picture_ is replaced, because afterwards picture_ already holds the new image.
  const bool bareAlready = image.isNull() && picture_.isNull() && backgroundPending_;
  ReleaseElsewhere(std::exchange(picture_, image));
  if (autoSize_ && !image.isNull()) SetAutoSize(true);
  if (bareAlready) {
    // No picture before or after, and nothing drawn since the last clear: that clear's
    // paint is due or done, and a second would push the same pixels to the screen.
    ++drawingStamp_;
    currentX_ = 0;
    currentY_ = 0;
    return;
  }
  Cls();
}

// ---- backing store ------------------------------------------------------------------

void PictureBox::FillBackground(QImage& image, const QRect& spared) const {
  // With nothing spared, the whole image takes the colour directly, and there is nothing more to
  // do without a picture.
  if (spared.isEmpty()) {
    image.fill(backColor_);
    if (picture_.isNull()) return;
  }
  QPainter p(&image);
  if (!spared.isEmpty()) {
    // The clip keeps everything outside spared. Source mode makes the colour replace pixels rather
    // than blend, and SourceOver is restored so the picture is blended over it.
    p.setClipRegion(QRegion(image.rect()).subtracted(QRegion(spared)));
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(image.rect(), backColor_);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  // Drawn at the top-left unscaled; with a spared rectangle it is clipped out of that area too.
  if (!picture_.isNull()) p.drawImage(0, 0, picture_);
}

const QImage& PictureBox::Image() const {
  ResizeCanvas();
  return canvas_;
}

// Counted as drawing, since the caller gets a writable canvas.
QImage& PictureBox::Canvas() {
  ++drawingStamp_;
  ResizeCanvas();
  return canvas_;
}

void PictureBox::ResizeCanvas(const QRect& covered) const {
  const QSize size = contentsRect().size().expandedTo(QSize(1, 1));
  // On a size change, a kept drawing is laid over a fresh background at the top-left, so growing
  // shows background in the new area and shrinking crops. With a clear pending, the new image is
  // left for the fill below.
  if (canvas_.size() != size) {
    QImage next = NewCanvas(size);
    if (!backgroundPending_) {  // the drawing so far is kept
      FillBackground(next);
      if (!canvas_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, canvas_);
      }
    }
    canvas_ = next;
    backgroundLaid_ = false;
  }
  // The background only around the area a caller is about to overwrite.
  if (backgroundPending_ && !backgroundLaid_)
    FillBackground(canvas_, covered.intersected(canvas_.rect()));
  // After this the canvas holds its background, and later drawing is kept across resizes.
  backgroundPending_ = false;
  backgroundLaid_ = false;
}

QImage& PictureBox::CanvasToCover(const QRect& pixels) {
  ++drawingStamp_;
  ResizeCanvas(pixels);
  return canvas_;
}

// Takes a caller's already-filled frame as the canvas instead of laying the background. Requires a
// pending clear, no picture, an equal back colour ignoring alpha, the contents size and RGB32;
// otherwise the frame is left untouched. On success the frame is left null and the old canvas is
// freed on the pool.
bool PictureBox::AdoptClearedCanvas(QImage& frame, const QColor& frameBack) {
  if (!backgroundPending_ || !picture_.isNull() || frameBack.rgb() != backColor_.rgb() ||
      frame.size() != contentsRect().size() || frame.format() != QImage::Format_RGB32)
    return false;
  ++drawingStamp_;
  frame.setDotsPerMeterX(kDotsPerMeter96);
  frame.setDotsPerMeterY(kDotsPerMeter96);
  ReleaseElsewhere(std::exchange(canvas_, std::exchange(frame, QImage())));
  backgroundPending_ = false;
  backgroundLaid_ = false;
  update();
  return true;
}

void PictureBox::Invalidate(const QRect& pixels) {
  // A null rectangle repaints the whole widget; otherwise canvas coordinates are moved to widget
  // coordinates and grown by a pixel on each side.
  if (pixels.isNull())
    update();
  else
    update(pixels.translated(contentsRect().topLeft()).adjusted(-1, -1, 1, 1));
}

QPoint PictureBox::ToPixels(double x, double y) const {
  // Units are divided by units per pixel; 1500 units at 15 per pixel gives pixel 100.
  const double u = UnitsPerPixel();
  return QPoint(static_cast<int>(RoundHalfEven(x / u)), static_cast<int>(RoundHalfEven(y / u)));
}

void PictureBox::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  if (backgroundPending_ && picture_.isNull()) {
    // A clear box shows its colour alone: no canvas is made or filled until one is drawn on.
    const QColor opaque = QColor::fromRgb(backColor_.rgb());
    for (const QRect& r : e->region()) p.fillRect(r, opaque);
    p.end();
    if (frameStyle() != QFrame::NoFrame) QFrame::paintEvent(e);
    return;
  }
  ResizeCanvas();
  const QRect inner = contentsRect();
  const QRect canvasArea(inner.topLeft(), canvas_.size());
  // The background only where the drawing does not lie: filled under it as well, every
  // repainted pixel would be written twice.
  if (!canvasArea.contains(e->rect()))
    for (const QRect& r : e->region().subtracted(canvasArea)) p.fillRect(r, backColor_);
  // Only the drawing's part that is repainted (the painter clips to the region).
  const QRect part = e->rect().intersected(canvasArea);
  // The source rectangle is moved back into canvas coordinates.
  if (!part.isEmpty()) p.drawImage(part.topLeft(), canvas_, part.translated(-inner.topLeft()));
  p.end();
  // Without a frame there is nothing more to draw (and no second painter to open).
  if (frameStyle() != QFrame::NoFrame) QFrame::paintEvent(e);
}

void PictureBox::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  // With a clear pending, the canvas is made only when it is next needed.
  if (!backgroundPending_) ResizeCanvas();
  update();
  Raise(this, "Resize", [this] { emit Resize(); });
}

// ---- drawing --------------------------------------------------------------------------

void PictureBox::Cls() {
  ++drawingStamp_;
  // Laid when the drawing is next read, drawn on or painted: a box cleared again or
  // hidden costs nothing.
  backgroundPending_ = true;
  backgroundLaid_ = false;
  currentX_ = 0;
  currentY_ = 0;
  update();
}

bool PictureBox::ClearsTo(QRgb colour) const {
  // The colour comes without alpha and is made opaque to compare; 0x00336699 matches a back colour
  // of 0xff336699.
  return picture_.isNull() && backColor_.rgb() == (colour | 0xff000000u);
}

void PictureBox::ClsPainted(QRgb filled) {
  // The caller has already filled the canvas with this colour. When that equals a clear box's
  // background, the clear is recorded as laid so nothing fills it again; unlike Cls, no repaint is
  // requested.
  if (!ClearsTo(filled)) {
    Cls();
    return;
  }
  ++drawingStamp_;
  backgroundPending_ = true;
  backgroundLaid_ = true;  // the caller's fill is that background
  currentX_ = 0;
  currentY_ = 0;
}

void PictureBox::PSet(double x, double y, std::optional<QColor> color) {
  ++drawingStamp_;
  ResizeCanvas();
  const QPoint pt = ToPixels(x, y);
  const QColor c = DrawColor(color);
  if (drawWidth_ <= 1) {
    // A single pixel is written only inside the canvas. Wider points are discs of diameter
    // drawWidth_, so d = 5 covers pt − 2 to pt + 2.
    if (canvas_.rect().contains(pt)) canvas_.setPixelColor(pt, c);
  } else {
    QPainter p(&canvas_);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const int d = drawWidth_;
    p.drawEllipse(QRect(pt.x() - d / 2, pt.y() - d / 2, d, d));
  }
  currentX_ = x;
  currentY_ = y;
  Invalidate(QRect(pt, QSize(1, 1)).adjusted(-drawWidth_, -drawWidth_, drawWidth_, drawWidth_));
}

void PictureBox::Line(double x1, double y1, double x2, double y2, std::optional<QColor> color,
                      LineKind kind) {
  ++drawingStamp_;
  ResizeCanvas();
  const QPoint a = ToPixels(x1, y1), b = ToPixels(x2, y2);
  const QColor c = DrawColor(color);
  // Normalized, so a box may be given from any corner.
  const QRect box = QRect(a, b).normalized();
  {
    QPainter p(&canvas_);
    if (kind == LineKind::kFilledBox) {
      p.fillRect(box, c);
    } else {
      QPen pen(c);
      // Width 0 is Qt's cosmetic one-pixel pen.
      pen.setWidth(drawWidth_ <= 1 ? 0 : drawWidth_);
      pen.setCapStyle(Qt::SquareCap);
      pen.setJoinStyle(Qt::MiterJoin);
      p.setPen(pen);
      // Shrunk by one because the outline covers width + 1 pixels; a = (0,0), b = (9,9) gives
      // drawRect(0,0,9,9), whose outline spans pixels 0 to 9.
      if (kind == LineKind::kBox)
        p.drawRect(QRect(box.topLeft(), box.size() - QSize(1, 1)));
      else if (a == b)
        p.drawPoint(a);
      else
        p.drawLine(a, b);
    }
  }
  currentX_ = x2;
  currentY_ = y2;
  Invalidate(box.adjusted(-drawWidth_, -drawWidth_, drawWidth_, drawWidth_));
}

void PictureBox::LineTo(double x2, double y2, std::optional<QColor> color, LineKind kind) {
  Line(currentX_, currentY_, x2, y2, color, kind);
}

long PictureBox::Point(double x, double y) const {
  ResizeCanvas();
  const QPoint pt = ToPixels(x, y);
  // −1 for a point outside the canvas; otherwise the colour as BGR.
  if (!canvas_.rect().contains(pt) || !contentsRect().size().isValid()) return -1;
  return ToBgr(canvas_.pixelColor(pt));
}

double PictureBox::TextWidth(const QString& text) const {
  ResizeCanvas();
  // Measured against the 96-dpi canvas, not the screen; QFontMetricsF takes a non-const paint
  // device.
  QFontMetricsF fm(font(), &const_cast<QImage&>(canvas_));
  double widest = 0;
  // CRLF is collapsed first so it counts as one break; each lone CR or LF also breaks.
  for (const QString& line :
       QString(text).replace("\r\n", "\n").split(QRegularExpression("[\r\n]")))
    widest = std::max(widest, fm.horizontalAdvance(line));
  return widest * UnitsPerPixel();
}

double PictureBox::TextHeight(const QString& text) const {
  ResizeCanvas();
  QFontMetricsF fm(font(), &const_cast<QImage&>(canvas_));
  const auto rows = QString(text).replace("\r\n", "\n").split(QRegularExpression("[\r\n]"));
  // An empty string still splits into one row, so the height is at least one line.
  return fm.height() * std::max<qsizetype>(1, rows.size()) * UnitsPerPixel();
}

void PictureBox::Print(const QString& text, bool newLine) {
  ++drawingStamp_;
  ResizeCanvas();
  // A lone CR also becomes a line break.
  const QString normal = QString(text).replace("\r\n", "\n").replace('\r', '\n');
  const QStringList rows = normal.split('\n');
  QPainter p(&canvas_);
  p.setFont(font());
  p.setPen(ForeColor());
  const QFontMetricsF fm(font(), &canvas_);
  const double u = UnitsPerPixel();
  QRect dirty;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QString& row = rows[i];
    const double px = currentX_ / u, py = currentY_ / u;
    const QRectF cell(px, py, fm.horizontalAdvance(row), fm.height());
    if (!row.isEmpty()) {
      // For opaque text, the cell is filled with the back colour before the text is drawn at its
      // baseline.
      if (!fontTransparent_) p.fillRect(cell, backColor_);
      p.drawText(QPointF(px, py + fm.ascent()), row);
      dirty |= cell.toAlignedRect();
      currentX_ += fm.horizontalAdvance(row) * u;
    }
    // Between rows the position goes back to the left edge and down a line; an empty row still
    // advances.
    if (i + 1 < rows.size()) {
      currentX_ = 0;
      currentY_ += fm.height() * u;
    }
  }
  p.end();
  // Print("a\nb", true) ends two lines below where it started, at x 0.
  if (newLine) {
    currentX_ = 0;
    currentY_ += fm.height() * u;
  }
  Invalidate(dirty.adjusted(-2, -2, 2, 2));
}

void PictureBox::PaintPicture(const QImage& image, double x, double y, double w, double h,
                              double srcX, double srcY, double srcW, double srcH) {
  ++drawingStamp_;
  ResizeCanvas();
  // Placed after ResizeCanvas, so a pending clear is laid even for a null image.
  if (image.isNull()) return;
  const double u = UnitsPerPixel();
  const QPoint at = ToPixels(x, y);
  const QRect src(
      ToPixels(srcX, srcY),
      QSize(srcW == kKeep ? image.width() - static_cast<int>(srcX / u) : UnitsToPixels(srcW, u),
            srcH == kKeep ? image.height() - static_cast<int>(srcY / u) : UnitsToPixels(srcH, u)));
  const QRect dst(at, QSize(w == kKeep ? src.width() : UnitsToPixels(w, u),
                            h == kKeep ? src.height() : UnitsToPixels(h, u)));
  {
    QPainter p(&canvas_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, dst.size() != src.size());
    p.drawImage(dst, image, src);
  }
  Invalidate(dst.normalized());
}

// ---- events ------------------------------------------------------------------------

template <class Signal>
void PictureBox::EmitMouse(QMouseEvent* e, Signal signal, const char* event) {
  // Contents-relative position, reported in units.
  const QPointF at = e->position() - contentsRect().topLeft();
  const double u = UnitsPerPixel();
  // Move events report the buttons held; press and release report the button that changed.
  const int button =
      e->type() == QEvent::MouseMove ? MouseButtonOf(e->buttons()) : MouseButtonOf(e->button());
  Raise(this, event,
        [&] { (this->*signal)(button, ShiftStateOf(e->modifiers()), at.x() * u, at.y() * u); });
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
  EmitMouse(e, &PictureBox::MouseDown, "MouseDown");
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
  EmitMouse(e, &PictureBox::MouseUp, "MouseUp");
  // Click is raised only when the release falls within the widget.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    Raise(this, "Click", [this] { emit Click(); });
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
  EmitMouse(e, &PictureBox::MouseMove, "MouseMove");
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent*) {
  Raise(this, "DblClick", [this] { emit DblClick(); });
}

void PictureBox::keyPressEvent(QKeyEvent* e) {
  int code = KeyCodeOf(e->key());
  if (code != 0) {
    Raise(this, "KeyDown", [&] { emit KeyDown(code, ShiftStateOf(e->modifiers())); });
    if (code == 0) return;
  }
  // KeyPress is raised only for a key that produced a single character.
  if (e->text().size() == 1) {
    int ascii = e->text().at(0).unicode();
    Raise(this, "KeyPress", [&] { emit KeyPress(ascii); });
  }
  QFrame::keyPressEvent(e);
}

// ---- control array ----------------------------------------------------------------------

PictureBoxArray::PictureBoxArray(QWidget* parent, int count, Setup setup, QWidget* below)
    : parent_(parent), setup_(std::move(setup)), below_(below), boxes_(count) {}

PictureBox& PictureBoxArray::At(int index) {
  if (index < 0 || index >= Count())
    throw ProgramError(kErrNoArrayElement, "Control array element doesn't exist");
  std::unique_ptr<PictureBox>& box = boxes_[index];
  // Each element is made once, on its first access.
  if (box) return *box;
  box = std::make_unique<PictureBox>(parent_);
  box->SetScaleMode(ScaleMode::kPixels);
  box->SetBorderStyle(0);
  box->SetAutoSize(true);
  box->SetVisible(false);
  // Under the next higher element made, else under `below`, else on top as the newest child.
  QWidget* over = below_;
  // The search goes upward to the next made element; with elements 2 and 5 made, making 3 stacks
  // it under 5.
  for (int higher = index + 1; higher < Count(); ++higher) {
    if (boxes_[higher]) {
      over = boxes_[higher].get();
      break;
    }
  }
  if (over) box->stackUnder(over);
  // The setup callback runs last, once defaults and stacking are set.
  setup_(*box, index);
  return *box;
}

PictureBox* PictureBoxArray::IfMade(int index) const {
  // Never makes an element; out-of-range indexes give null.
  return index >= 0 && index < Count() ? boxes_[index].get() : nullptr;
}

}  // namespace platform
