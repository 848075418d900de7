#pragma once
// What every control shares: colours as the program's files store them, key and mouse codes,
// and geometry in the units of the control's container (twips on a window,
// the scale mode of a picture box).
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QWidget>
#include <algorithm>

#include "platform/program_error.h"
#include "platform/raise.h"
#include "platform/twips.h"

class QKeyEvent;
class QMouseEvent;

namespace platform {

constexpr int kErrInvalidPropertyValue = 380;
constexpr int kErrInvalidPropertyIndex = 381;

// ---- colours ----------------------------------------------------------------
// The program's files hold colour numbers as &HBBGGRR; these convert both ways.
QColor RGB(int r, int g, int b);
QColor ColorFromBgr(long bgr);
long ToBgr(const QColor& c);
// The 16-colour palette (0 black .. 7 light grey, 8 grey .. 15 bright white);
// an index outside 0..15 raises error 5.
QColor QBColor(int index);

// ---- keys and mouse -----------------------------------------------------------
// Key codes as the handlers expect them (27 Esc, 13 Enter, 37..40 arrows,
// 45 Insert, 46 Delete, 65..90 letters, 112.. F1..); 0 for keys without one.
int KeyCodeOf(int qtKey);
// Shift state bits: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftStateOf(Qt::KeyboardModifiers mods);
// Mouse button codes: 1 left, 2 right, 4 middle.
int MouseButtonOf(Qt::MouseButtons buttons);

// Key constants the handlers compare with.
constexpr int kKeyBack = 8, kKeyTab = 9, kKeyReturn = 13, kKeyEscape = 27, kKeySpace = 32,
              kKeyPageUp = 33, kKeyPageDown = 34, kKeyEnd = 35, kKeyHome = 36, kKeyLeft = 37,
              kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyInsert = 45, kKeyDelete = 46;

// ---- containers -------------------------------------------------------------
// A widget whose children are placed in its own units (a window's client area,
// a picture box). Other parents count in twips from their top-left corner.
class ControlContainer {
 public:
  virtual ~ControlContainer() = default;
  virtual double UnitsPerPixel() const = 0;
  // Top-left of the area children are placed in (inside a border).
  virtual QPoint ClientOrigin() const { return {}; }
};

// A window hands out the widget its controls are children of (below its menu bar).
class ControlHost {
 public:
  virtual ~ControlHost() = default;
  virtual QWidget* HostWidget() = 0;
};

// The widget a control built with `parent` becomes a child of.
QWidget* ControlParent(QWidget* parent);
double ContainerUnitsPerPixel(const QWidget* container);
QPoint ContainerOrigin(const QWidget* container);

// Rounds a length in container units to pixels, halves to even.
inline int UnitsToPixels(double units, double unitsPerPixel) {
  return static_cast<int>(RoundHalfEven(units / unitsPerPixel));
}

// Sentinel for Move: keep the current width or height.
constexpr double kKeep = -1e300;

// Geometry, visibility, enabled state, font and colours for any control widget.
template <class W>
class ControlBase : public W {
 public:
  explicit ControlBase(QWidget* parent) : W(ControlParent(parent)) {}

  int Left() const { return ToUnits(this->x() - Origin().x()); }
  int Top() const { return ToUnits(this->y() - Origin().y()); }
  int Width() const { return ToUnits(this->width()); }
  int Height() const { return ToUnits(this->height()); }
  void SetLeft(double v) { Move(v, Top()); }
  void SetTop(double v) { Move(Left(), v); }
  void SetWidth(double v) { Move(Left(), Top(), v); }
  void SetHeight(double v) { Move(Left(), Top(), kKeep, v); }
  // Left and top are in the container's units; width and height too (kKeep keeps).
  void Move(double left, double top, double width = kKeep, double height = kKeep) {
    const double u = Units();
    const QPoint o = Origin();
    int w = width == kKeep ? this->width() : std::max(0, UnitsToPixels(width, u));
    int h = height == kKeep ? this->height() : std::max(0, UnitsToPixels(height, u));
    this->setGeometry(o.x() + UnitsToPixels(left, u), o.y() + UnitsToPixels(top, u), w, h);
  }

  // The control's own setting, whether or not its window is shown.
  bool Visible() const {
    return this->parentWidget() ? this->isVisibleTo(this->parentWidget()) : this->isVisible();
  }
  void SetVisible(bool v) { this->setVisible(v); }
  bool Enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }
  void SetEnabled(bool v) { this->setEnabled(v); }
  // Focus on a hidden or disabled control is an invalid call (error 5), reported, not ignored.
  void SetFocus() {
    if (!this->isVisible() || !this->isEnabled()) throw ProgramError(kErrInvalidCall, "SetFocus");
    this->setFocus(Qt::OtherFocusReason);
  }
  void Refresh() { this->repaint(); }
  void ZOrder(int position = 0) { position == 0 ? this->raise() : this->lower(); }

  QString FontName() const { return this->font().family(); }
  void SetFontName(const QString& name) {
    ChangeFont([&](QFont& f) { f.setFamily(name); });
  }
  double FontSize() const { return this->font().pointSizeF(); }
  void SetFontSize(double points) {
    ChangeFont([&](QFont& f) { f.setPointSizeF(points > 0 ? points : 1); });
  }
  bool FontBold() const { return this->font().bold(); }
  void SetFontBold(bool v) {
    ChangeFont([&](QFont& f) { f.setBold(v); });
  }
  bool FontItalic() const { return this->font().italic(); }
  void SetFontItalic(bool v) {
    ChangeFont([&](QFont& f) { f.setItalic(v); });
  }
  bool FontUnderline() const { return this->font().underline(); }
  void SetFontUnderline(bool v) {
    ChangeFont([&](QFont& f) { f.setUnderline(v); });
  }

  QColor ForeColor() const { return this->palette().color(QPalette::WindowText); }
  void SetForeColor(const QColor& c) {
    QPalette p = this->palette();
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
      p.setColor(role, c);
    this->setPalette(p);
  }
  QColor BackColor() const { return this->palette().color(QPalette::Window); }
  virtual void SetBackColor(const QColor& c) {
    QPalette p = this->palette();
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) p.setColor(role, c);
    this->setPalette(p);
    this->setAutoFillBackground(true);
  }

  // The platform's own font and colours for this kind of control, kept whatever its
  // container is given later: a picture box's text font and colour are for what is drawn
  // on it, not for the push buttons placed on it.
  void UseStandardLook() {
    QFont f = QApplication::font(this);
    f.setResolveMask(QFont::AllPropertiesResolved);
    this->setFont(f);
    QPalette p = QApplication::palette(this);
    p.setResolveMask(~QPalette::ResolveMask(0));
    this->setPalette(p);
  }

  QString Tag() const { return tag_; }
  void SetTag(const QString& t) { tag_ = t; }
  QString ToolTipText() const { return this->toolTip(); }
  void SetToolTipText(const QString& t) { this->setToolTip(t); }

 protected:
  double Units() const { return ContainerUnitsPerPixel(this->parentWidget()); }
  QPoint Origin() const { return ContainerOrigin(this->parentWidget()); }
  int ToUnits(int pixels) const { return static_cast<int>(RoundHalfEven(pixels * Units())); }
  template <class F>
  void ChangeFont(F&& change) {
    QFont f = this->font();
    change(f);
    this->setFont(f);
    FontChanged();
  }
  // Lets auto-sized controls follow a font change.
  virtual void FontChanged() {}

 private:
  QString tag_;
};

}  // namespace platform
