/*
 * Implements the standard controls on top of Qt widgets. Each constructor connects its widget's Qt
 * signals to the program's events, and every event is raised through Raise under its event name.
 * The fromCode_ and settingFromCode_ flags tell changes made by code apart from the user's, so a
 * change from code raises Click or Change once, from the setter, rather than again from the Qt
 * signal. Mouse positions reach the events in the container's units through EmitMouse, and setters
 * reject out-of-range values with ProgramError.
 */
#include "platform/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {

// Converts the press position from widget pixels to the units of the control's container; with 15
// units per pixel, a press at x 10 is reported as 150. The position stays relative to the
// control's own top-left, and only the button that caused the event is coded.
template <class Signal>
void EmitMouse(QWidget* w, QMouseEvent* e, Signal&& emitter) {
  const double u = ContainerUnitsPerPixel(w->parentWidget());
  emitter(MouseButtonOf(e->button()), ShiftStateOf(e->modifiers()), e->position().x() * u,
          e->position().y() * u);
}

}  // namespace

// ---- CommandButton ---------------------------------------------------------------

CommandButton::CommandButton(QWidget* parent, const QString& caption) : ControlBase(parent) {
  setText(caption);
  // Keeps the button from becoming the default when it takes focus, so Enter does not press it.
  setAutoDefault(false);
  // User clicks go through DoClick, the same path code uses to press the button.
  connect(this, &QPushButton::clicked, this, &CommandButton::DoClick);
}

// ---- Label -----------------------------------------------------------------------

Label::Label(QWidget* parent, const QString& caption) : ControlBase(parent) {
  setText(caption);
  // Shows the caption literally even when it looks like rich text.
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Starting through the setter makes the fill and translucency attributes match backStyle_ from
  // the outset.
  SetBackStyle(1);
}

void Label::SetCaption(const QString& c) {
  setText(c);
  if (autoSize_) adjustSize();
}

void Label::SetBackStyle(int style) {
  // Only 0 (transparent) and 1 (opaque) are valid; anything else raises error 380 before any state
  // changes.
  if (style != 0 && style != 1) throw ProgramError(kErrInvalidPropertyValue, "BackStyle");
  backStyle_ = style;
  setAutoFillBackground(style == 1);
  setAttribute(Qt::WA_TranslucentBackground, style == 0);
  update();
}

void Label::SetBackColor(const QColor& c) {
  ControlBase::SetBackColor(c);
  // The base setter always turns the fill on; this turns it back off for a transparent label, so
  // the colour shows only once BackStyle is 1.
  setAutoFillBackground(backStyle_ == 1);
}

void Label::SetAutoSize(bool on) {
  autoSize_ = on;
  // Turning AutoSize off leaves the current size as it is.
  if (on) adjustSize();
}

void Label::FontChanged() {
  // ControlBase calls this after each font setter, so the label follows the new text metrics.
  if (autoSize_) adjustSize();
}

void Label::SetAlignment(int alignment) {
  Qt::Alignment a = Qt::AlignTop;
  // Text always sits at the top; 1 is right, 2 is centred, and every other value, 0 included, is
  // left.
  a |= alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  setAlignment(a);
}

void Label::mousePressEvent(QMouseEvent* e) {
  EmitMouse(this, e, [this](int b, int s, double x, double y) {
    Raise(this, "MouseDown", [&] { emit MouseDown(b, s, x, y); });
  });
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
  // Click needs a left-button release inside the label, so pressing and then dragging off cancels
  // it.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    Raise(this, "Click", [this] { emit Click(); });
}

void Label::mouseDoubleClickEvent(QMouseEvent*) {
  Raise(this, "DblClick", [this] { emit DblClick(); });
}

// ---- CheckBox --------------------------------------------------------------------

CheckBox::CheckBox(QWidget* parent, const QString& caption) : ControlBase(parent) {
  setText(caption);
  // QCheckBox::clicked comes only from the user; SetValue raises Click itself.
  connect(this, &QCheckBox::clicked, this,
          [this] { Raise(this, "Click", [this] { emit Click(); }); });
}

int CheckBox::Value() const {
  switch (checkState()) {
    case Qt::Checked:
      return kChecked;
    case Qt::PartiallyChecked:
      // Reachable only after SetValue(2) has put the box in tristate mode.
      return kGrayed;
    default:
      return kUnchecked;
  }
}

void CheckBox::SetValue(int v) {
  if (v < 0 || v > 2) throw ProgramError(kErrInvalidPropertyValue, "Value");
  // An unchanged value returns here, so no Click is raised.
  if (v == Value()) return;
  // Grey needs tristate mode, which then stays on, so later user clicks also cycle through grey.
  if (v == kGrayed) setTristate(true);
  setCheckState(v == kChecked ? Qt::Checked : v == kGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
  Raise(this, "Click", [this] { emit Click(); });
}

// ---- OptionButton ----------------------------------------------------------------

OptionButton::OptionButton(QWidget* parent, const QString& caption) : ControlBase(parent) {
  setText(caption);
  // Qt would group every radio button below the parent, nested frames included;
  // the program's windows group the buttons of one container only.
  setAutoExclusive(false);
  connect(this, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    // Only a toggle to on clears the others, and only the direct children of the same widget are
    // searched.
    for (auto* other : parentWidget()->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly)) {
      if (other == this || !other->isChecked()) continue;
      other->fromCode_ = true;
      other->setChecked(false);
      other->fromCode_ = false;
    }
    // The user's selection raises Click here; SetValue sets fromCode_ and raises Click itself once
    // the siblings are cleared.
    if (!fromCode_) Raise(this, "Click", [this] { emit Click(); });
  });
}

// Without auto-exclusive mode, the default behaviour would toggle a checked option off when it is
// clicked again.
void OptionButton::nextCheckState() {
  // A click selects; it never clears a selected option.
  if (!isChecked()) setChecked(true);
}

void OptionButton::SetValue(bool v) {
  if (v == isChecked()) return;
  fromCode_ = true;
  setChecked(v);
  fromCode_ = false;
  // Clearing (false) leaves the group with no selection and raises nothing.
  if (v) Raise(this, "Click", [this] { emit Click(); });
}

// ---- TextBox ---------------------------------------------------------------------

TextBox::TextBox(QWidget* parent, const QString& text) : ControlBase(parent) {
  // 65535 is the cap the widget gets for a MaxLength of 0, which means no limit.
  setMaxLength(65535);
  setText(text);
  connect(this, &QLineEdit::textChanged, this,
          [this] { Raise(this, "Change", [this] { emit Change(); }); });
}

void TextBox::SetText(const QString& t) {
  // Equal text is not set again, so the cursor and selection are left as they are.
  if (t != text()) setText(t);
}

void TextBox::SetMaxLength(int n) {
  if (n < 0) throw ProgramError(kErrInvalidPropertyValue, "MaxLength");
  maxLength_ = n;
  // maxLength_ keeps the 0 while the widget gets 65535, so SetMaxLength(0) followed by MaxLength()
  // returns 0.
  setMaxLength(n == 0 ? 65535 : n);
}

void TextBox::keyPressEvent(QKeyEvent* e) {
  // Keys with a code from KeyCodeOf raise KeyDown first; keys mapped to 0 skip it.
  int code = KeyCodeOf(e->key());
  if (code != 0) {
    Raise(this, "KeyDown", [&] { emit KeyDown(code, ShiftStateOf(e->modifiers())); });
    // KeyDown passes code by reference, so a handler that sets it to 0 swallows the key before
    // KeyPress and before the widget sees it.
    if (code == 0) return;
  }
  // KeyPress follows only for keys that produce exactly one character.
  if (e->text().size() == 1) {
    int ascii = e->text().at(0).unicode();
    Raise(this, "KeyPress", [&] { emit KeyPress(ascii); });
    // A KeyPress handler that sets the character to 0 swallows it.
    if (ascii == 0) return;
    // When a handler changes the character, a copy of the event carries the new text instead; for
    // example, 97 changed to 65 types A.
    if (ascii != e->text().at(0).unicode()) {
      QKeyEvent changed(e->type(), e->key(), e->modifiers(), QString(QChar(ascii)));
      QLineEdit::keyPressEvent(&changed);
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e) {
  // The base handler runs first, so the widget already has focus when GotFocus handlers run.
  QLineEdit::focusInEvent(e);
  Raise(this, "GotFocus", [this] { emit GotFocus(); });
}

void TextBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  Raise(this, "LostFocus", [this] { emit LostFocus(); });
}

MultiLineTextBox::MultiLineTextBox(QWidget* parent, const QString& text) : ControlBase(parent) {
  setPlainText(text);
  connect(this, &QPlainTextEdit::textChanged, this,
          [this] { Raise(this, "Change", [this] { emit Change(); }); });
}

void MultiLineTextBox::SetText(const QString& t) {
  if (t != toPlainText()) setPlainText(t);
}

// ---- Frame -----------------------------------------------------------------------

Frame::Frame(QWidget* parent, const QString& caption) : ControlBase(parent) { setTitle(caption); }

// ---- ComboBox --------------------------------------------------------------------

ComboBox::ComboBox(QWidget* parent, bool editable) : ControlBase(parent) {
  setEditable(editable);
  // Enter in an editable combo does not add the typed text to the list.
  setInsertPolicy(QComboBox::NoInsert);
  // activated fires only on the user's choice; choices made by code raise Click from SetListIndex.
  connect(this, &QComboBox::activated, this,
          [this](int) { Raise(this, "Click", [this] { emit Click(); }); });
  connect(this, &QComboBox::editTextChanged, this, [this](const QString&) {
    // Edit-text changes made by AddItem, RemoveItem, Clear or SetListIndex raise no Change.
    if (!settingFromCode_) Raise(this, "Change", [this] { emit Change(); });
  });
}

void ComboBox::AddItem(const QString& text, int index) {
  // -1 appends and 0..count inserts, so AddItem(t, count) also appends; any other index raises
  // error 5.
  if (index < -1 || index > count()) throw ProgramError(kErrInvalidCall, "AddItem");
  settingFromCode_ = true;
  // Remembers whether anything was chosen, because inserting into an empty list makes the widget
  // choose the new item.
  const int keep = currentIndex();
  insertItem(index < 0 ? count() : index, text);
  // Adding never chooses an item by itself.
  if (keep < 0) setCurrentIndex(-1);
  settingFromCode_ = false;
}

void ComboBox::RemoveItem(int index) {
  if (index < 0 || index >= count()) throw ProgramError(kErrInvalidCall, "RemoveItem");
  settingFromCode_ = true;
  const int keep = currentIndex();
  removeItem(index);
  // Removing the chosen item clears the choice instead of letting the widget pick a neighbour.
  if (keep == index) setCurrentIndex(-1);
  settingFromCode_ = false;
}

void ComboBox::Clear() {
  settingFromCode_ = true;
  clear();
  settingFromCode_ = false;
}

QString ComboBox::List(int index) const {
  // -1 gives the current text and an index past the end gives an empty string; only indexes below
  // -1 raise error 381.
  if (index < -1) throw ProgramError(kErrInvalidPropertyIndex, "List");
  if (index == -1) return currentText();
  return index < count() ? itemText(index) : QString();
}

void ComboBox::SetListIndex(int index) {
  if (index < -1 || index >= count()) throw ProgramError(kErrInvalidPropertyValue, "ListIndex");
  // Choosing the current index again raises no Click.
  if (index == currentIndex()) return;
  settingFromCode_ = true;
  setCurrentIndex(index);
  settingFromCode_ = false;
  // Click is raised for every change of choice, including a change to -1.
  Raise(this, "Click", [this] { emit Click(); });
}

void ComboBox::SetText(const QString& t) {
  if (isEditable()) {
    // An editable combo takes any text, and this raises Change because settingFromCode_ stays
    // false.
    setEditText(t);
    return;
  }
  const int i = findText(t);
  // A fixed list accepts only an item's text, which it then selects through SetListIndex along
  // with its Click; text not in the list raises error 383.
  if (i < 0) throw ProgramError(383, "Text is read-only");
  SetListIndex(i);
}

// ---- ScrollBar -------------------------------------------------------------------

ScrollBar::ScrollBar(QWidget* parent, Qt::Orientation orientation) : ControlBase(parent) {
  setOrientation(orientation);
  // The range is 0..32767 until Min and Max are set.
  setRange(0, 32767);
  // Change follows every value change, from code or from the user; Scroll follows only dragging of
  // the slider.
  connect(this, &QScrollBar::valueChanged, this,
          [this] { Raise(this, "Change", [this] { emit Change(); }); });
  connect(this, &QScrollBar::sliderMoved, this,
          [this] { Raise(this, "Scroll", [this] { emit Scroll(); }); });
}

void ScrollBar::SetValue(int v) {
  // The bounds are taken in either order, and a value outside them raises error 380 without moving
  // the bar.
  const int lo = std::min(minimum(), maximum()), hi = std::max(minimum(), maximum());
  if (v < lo || v > hi) throw ProgramError(kErrInvalidPropertyValue, "Value");
  setValue(v);
}

// ---- ImageBox --------------------------------------------------------------------

ImageBox::ImageBox(QWidget* parent) : ControlBase(parent) {}

void ImageBox::SetPicture(const QImage& image) {
  picture_ = image;
  // Without Stretch the box resizes to the picture; a null picture leaves the size alone.
  if (!stretch_ && !image.isNull()) resize(image.size());
  update();
}

void ImageBox::SetStretch(bool on) {
  stretch_ = on;
  // Turning Stretch off snaps the box back to the picture's size.
  if (!on && !picture_.isNull()) resize(picture_.size());
  update();
}

void ImageBox::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter p(this);
  // A stretched picture fills the whole box with smoothing; otherwise it is drawn at natural size
  // from the top-left and clipped by the box.
  if (stretch_) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), picture_);
  } else {
    p.drawImage(0, 0, picture_);
  }
}

void ImageBox::mousePressEvent(QMouseEvent* e) {
  EmitMouse(this, e, [this](int b, int s, double x, double y) {
    Raise(this, "MouseDown", [&] { emit MouseDown(b, s, x, y); });
  });
}

void ImageBox::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    Raise(this, "Click", [this] { emit Click(); });
}

void ImageBox::mouseDoubleClickEvent(QMouseEvent*) {
  Raise(this, "DblClick", [this] { emit DblClick(); });
}

}  // namespace platform
