/*
 * Turns a Qt top-level window into a form with load, unload and activation stages, and its Qt
 * events into named handler calls made through Raise. A Form holds a FormClient child for the
 * controls, set out below an optional menu bar by LayoutClient. The flags loaded_, closed_ and
 * unloading_ decide which handlers may still run. Sizes and positions are in twips, while mouse
 * positions and ScaleWidth/ScaleHeight use the form's scale mode. The globals below hold the last
 * activated form, the main window and the screen pointer code.
 */
#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "platform/ending.h"
#include "platform/events.h"
#include "platform/timer.h"

namespace platform {

namespace {

// The window whose onActivate ran last; activation runs again only when
// another window has been active in between (or this one was hidden).
QPointer<Form> g_activeForm;
// A QPointer, so MainWindow returns null once that window is destroyed.
QPointer<QWidget> g_mainWindow;
// The code last passed to SetScreenMousePointer, kept even when it is shown as the plain arrow.
int g_screenPointer = 0;

}  // namespace

// The area below the menu bar that holds the controls, in the window's scale.
class FormClient : public QWidget, public ControlContainer {
 public:
  explicit FormClient(Form* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QStringLiteral("client"));
  }
  // Mouse positions reach the handlers in the owning form's scale units.
  double UnitsPerPixel() const override { return platform::UnitsPerPixel(owner_->scaleMode_); }

 protected:
  // Each paint event queues a call to onPaint, and paint events that arrive before it runs add no
  // further call.
  void paintEvent(QPaintEvent*) override { owner_->QueuePaint(); }
  void mousePressEvent(QMouseEvent* e) override {
    const double u = UnitsPerPixel();
    // At 2 units per pixel, a press at pixel (10,5) reaches onMouseDown as (20,10).
    Raise(owner_, "onMouseDown", [&] {
      owner_->onMouseDown(MouseButtonOf(e->button()), ShiftStateOf(e->modifiers()),
                          e->position().x() * u, e->position().y() * u);
    });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // A click counts only if the left button is released inside the area, so a press dragged
    // outside gives no onClick.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
      Raise(owner_, "onClick", [this] { owner_->onClick(); });
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    Raise(owner_, "onDblClick", [this] { owner_->onDblClick(); });
  }

 private:
  Form* owner_;
};

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
  client_ = new FormClient(this);
  setFocusPolicy(Qt::StrongFocus);
  LayoutClient();
}

Form::~Form() {
  // A form destroyed while ShowModal waits ends the nested loop, so exec returns.
  if (modalLoop_) modalLoop_->quit();
  if (keyPreview_ && qApp) qApp->removeEventFilter(this);
}

// ---- lifetime -----------------------------------------------------------------

void Form::Load() {
  // A window waiting to be destroyed is never loaded again: its accessor makes a new one.
  if (loaded_ || (closed_ && deleteOnUnload_)) return;
  // The flags are set before onLoad runs, so a Show called from onLoad does not load the form a
  // second time.
  loaded_ = true;
  closed_ = false;
  onLoad();
}

void Form::Show() {
  Load();
  // onLoad may have unloaded the form, and such a form is not shown.
  if (closed_) return;
  show();
  raise();
  activateWindow();
}

void Form::ShowModal() {
  Load();
  if (closed_) return;
  // Nobody is there to close it while the program ends.
  if (ProgramEnding()) {
    LogNotShownWhileEnding(windowTitle());
    return;
  }
  LoopScope scope;
  // Qt applies a modality change only when the window is shown again, so a visible form is hidden
  // first.
  if (isVisible()) QWidget::setVisible(false);
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  modalLoop_ = &loop;
  show();
  raise();
  activateWindow();
  // exec runs only if the form actually appeared. The loop ends when the form is hidden
  // (setVisible(false) quits it) or destroyed.
  if (isVisible() && !closed_) loop.exec();
  modalLoop_ = nullptr;
  setWindowModality(Qt::NonModal);
}

void Form::Hide() {
  Load();
  if (loaded_) hide();
}

// hide() goes through this override, so every way of hiding the form clears its activation and
// ends a modal wait.
void Form::setVisible(bool visible) {
  QWidget::setVisible(visible);
  if (visible) return;
  if (g_activeForm == this) g_activeForm = nullptr;
  if (modalLoop_) modalLoop_->quit();
}

bool Form::UnloadWith(int unloadMode) {
  // An unload asked for from inside onQueryUnload or onUnload returns true without running the
  // handlers again.
  if (!loaded_ || unloading_) return true;
  int cancel = 0;
  {
    // The guard clears unloading_ even when a handler throws.
    struct Flag {
      bool& f;
      explicit Flag(bool& b) : f(b) { f = true; }
      ~Flag() { f = false; }
    } guard(unloading_);
    // A nonzero cancel from onQueryUnload skips onUnload. A nonzero cancel from either handler
    // keeps the form loaded.
    onQueryUnload(cancel, unloadMode);
    if (cancel == 0) onUnload(cancel);
  }
  if (cancel != 0) return false;
  loaded_ = false;
  closed_ = true;
  // An unloaded window's timers stop with it; they must not tick on
  // while the object waits to be destroyed.
  for (auto* t : findChildren<Timer*>()) t->SetEnabled(false);
  hide();
  emit Unloaded();
  // Load refuses such a form, so it is never shown again before it is destroyed.
  if (deleteOnUnload_) DestroyWhenIdle(this);
  return true;
}

void Form::closeEvent(QCloseEvent* e) {
  // The close box unloads (the handlers may cancel); hiding is Unload's job.
  e->ignore();
  if (!loaded_) {
    hide();
    return;
  }
  Raise(this, "Unload", [this] { UnloadWith(kClosedByUser); });
}

void Form::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  LayoutClient();
  // When the program shows the form, onActivate runs later from the event queue, after the show
  // call has returned.
  if (!e->spontaneous())
    QMetaObject::invokeMethod(
        this, [this] { Raise(this, "onActivate", [this] { FireActivate(); }); },
        Qt::QueuedConnection);
}

void Form::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow())
    Raise(this, "onActivate", [this] { FireActivate(); });
}

void Form::FireActivate() {
  // Activating the window that is already active does nothing. onActivate runs again only after
  // another form was activated or this one was hidden.
  if (!loaded_ || closed_ || !isVisible() || g_activeForm == this) return;
  QPointer<Form> previous = g_activeForm;
  g_activeForm = this;
  // The previous form gets onDeactivate before this form gets onActivate. It is skipped if that
  // form was destroyed or unloaded.
  if (previous && previous->loaded_) previous->onDeactivate();
  onActivate();
}

void Form::QueuePaint() {
  if (paintQueued_) return;
  paintQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The flag is cleared before onPaint, so a paint asked for during onPaint queues another
        // call.
        paintQueued_ = false;
        if (loaded_ && !closed_) Raise(this, "onPaint", [this] { onPaint(); });
      },
      Qt::QueuedConnection);
}

// ---- geometry -----------------------------------------------------------------

int Form::FrameExtraWidth() const { return frameGeometry().width() - width(); }
int Form::FrameExtraHeight() const { return frameGeometry().height() - height(); }

int Form::MenuBarHeight() const {
  if (!menuBar_) return 0;
  bool any = false;
  for (auto* a : menuBar_->actions()) any = any || a->isVisible();
  if (!any) return 0;
  // heightForWidth gives a value of 0 or less when the bar has no height-for-width, and the size
  // hint is used then.
  int h = menuBar_->heightForWidth(std::max(1, width()));
  return h > 0 ? h : menuBar_->sizeHint().height();
}

void Form::LayoutClient() {
  const int mb = MenuBarHeight();
  if (menuBar_) {
    menuBar_->setVisible(mb > 0);
    menuBar_->setGeometry(0, 0, width(), mb);
  }
  // The client takes the rest of the window below the bar, and its height never goes below 0.
  client_->setGeometry(0, mb, width(), std::max(0, height() - mb));
}

QMenuBar* Form::MenuBar() {
  if (!menuBar_) {
    menuBar_ = new QMenuBar(this);
    // A non-native bar lies inside the window, so its height counts in MenuBarHeight.
    menuBar_->setNativeMenuBar(false);
    LayoutClient();
  }
  return menuBar_;
}

int Form::Left() const { return PixelsToTwipsX(x()); }
int Form::Top() const { return PixelsToTwipsY(y()); }
// Width and Height include the frame. SetWidth takes the frame back off: if the frame adds 10 px,
// a width worth 400 px gives a 390 px inner width.
int Form::Width() const { return PixelsToTwipsX(frameGeometry().width()); }
int Form::Height() const { return PixelsToTwipsY(frameGeometry().height()); }

void Form::SetLeft(double twips) { move(TwipsToPixelsX(twips), y()); }
void Form::SetTop(double twips) { move(x(), TwipsToPixelsY(twips)); }

void Form::SetWidth(double twips) {
  resize(std::max(1, TwipsToPixelsX(twips) - FrameExtraWidth()), height());
  LayoutClient();
}

void Form::SetHeight(double twips) {
  resize(width(), std::max(1, TwipsToPixelsY(twips) - FrameExtraHeight()));
  LayoutClient();
}

void Form::Move(double left, double top, double width, double height) {
  move(TwipsToPixelsX(left), TwipsToPixelsY(top));
  // kKeep leaves that size as it is. The position always moves.
  if (width != kKeep) SetWidth(width);
  if (height != kKeep) SetHeight(height);
}

int Form::ScaleWidth() const {
  // Rounds half to even: 101 px at 0.5 units per pixel is 50.5, which becomes 50.
  return static_cast<int>(RoundHalfEven(width() * platform::UnitsPerPixel(scaleMode_)));
}

int Form::ScaleHeight() const {
  return static_cast<int>(
      RoundHalfEven((height() - MenuBarHeight()) * platform::UnitsPerPixel(scaleMode_)));
}

void Form::SetClientSize(double widthTwips, double heightTwips) {
  resize(std::max(1, TwipsToPixelsX(widthTwips)),
         std::max(1, TwipsToPixelsY(heightTwips) + MenuBarHeight()));
  LayoutClient();
}

void Form::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  LayoutClient();
  // LayoutClient always runs, but onResize reaches only a loaded form.
  if (loaded_ && !closed_) Raise(this, "onResize", [this] { onResize(); });
}

// ---- look and state -------------------------------------------------------------

int Form::WindowState() const {
  // Minimized is tested first, so a window that is both minimized and maximized reads 1.
  if (windowState() & Qt::WindowMinimized) return 1;
  if (windowState() & Qt::WindowMaximized) return 2;
  return 0;
}

void Form::SetWindowState(int state) {
  // Window state flags other than minimized and maximized are kept.
  Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (state == 1) s |= Qt::WindowMinimized;
  if (state == 2) s |= Qt::WindowMaximized;
  // A value outside 0 to 2 throws before the window changes.
  if (state < 0 || state > 2) throw ProgramError(kErrInvalidPropertyValue, "WindowState");
  setWindowState(s);
}

QColor Form::BackColor() const { return client_->palette().color(QPalette::Window); }

void Form::SetBackColor(const QColor& c) {
  QPalette p = client_->palette();
  p.setColor(QPalette::Window, c);
  client_->setPalette(p);
  // Without autofill the client would not paint the colour it was given.
  client_->setAutoFillBackground(true);
}

void Form::SetBorderless(bool on) {
  const bool shown = isVisible();
  setWindowFlag(Qt::FramelessWindowHint, on);
  // In Qt, changing window flags hides a shown window, so it is shown again.
  if (shown) QWidget::setVisible(true);
}

void Form::SetAlwaysOnTop(bool on) {
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (shown) QWidget::setVisible(true);
}

// ---- keys ---------------------------------------------------------------------

void Form::SetKeyPreview(bool on) {
  if (on == keyPreview_) return;
  keyPreview_ = on;
  if (on)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool Form::HandleKey(QKeyEvent* e) {
  int code = KeyCodeOf(e->key());
  Raise(this, "onKeyDown", [&] { onKeyDown(code, ShiftStateOf(e->modifiers())); });
  // A handler that sets the key code to 0, for a key that had a code, uses up the key. onKeyPress
  // is then not raised, and true tells the caller the key was handled.
  if (code == 0 && KeyCodeOf(e->key()) != 0) return true;
  const QString text = e->text();
  // onKeyPress is raised only for a single UTF-16 unit of text, so its value can be above 127. A
  // handler setting it to 0 also uses up the key.
  if (text.size() == 1) {
    int ascii = text.at(0).unicode();
    Raise(this, "onKeyPress", [&] { onKeyPress(ascii); });
    if (ascii == 0) return true;
  }
  return false;
}

// Whether a key event came from a control of this window (the preview saw it).
static bool FromOwnControl(const Form* form) {
  QWidget* f = QApplication::focusWidget();
  return f && f != form && f->window() == form;
}

void Form::keyPressEvent(QKeyEvent* e) {
  // With key preview, the filter has already raised the handlers for a key from the form's own
  // control, so that key is not raised again when it reaches the form.
  if (keyPreview_ && FromOwnControl(this)) {
    QWidget::keyPressEvent(e);
    return;
  }
  if (loaded_ && !closed_ && HandleKey(e)) return;
  QWidget::keyPressEvent(e);
}

bool Form::eventFilter(QObject* watched, QEvent* e) {
  // Key preview: the focused control's key reaches the window's handlers first.
  if (keyPreview_ && e->type() == QEvent::KeyPress && watched != this &&
      watched == QApplication::focusWidget()) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() == this && loaded_ && !closed_) return HandleKey(static_cast<QKeyEvent*>(e));
  }
  return QWidget::eventFilter(watched, e);
}

// ---- application-wide ----------------------------------------------------------

void SetMainWindow(QWidget* window) { g_mainWindow = window; }
QWidget* MainWindow() { return g_mainWindow.data(); }

int ScreenMousePointer() { return g_screenPointer; }

void SetScreenMousePointer(int pointer) {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  g_screenPointer = pointer;
  switch (pointer) {
    case 0:
      return;
    case 11:
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      return;
    case 13:
      QGuiApplication::setOverrideCursor(Qt::BusyCursor);
      return;
    case 2:
      QGuiApplication::setOverrideCursor(Qt::CrossCursor);
      return;
    case 3:
      QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
      return;
    case 99:
    case 1:
    default:
      QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
      return;
  }
}

int ScreenWidth() {
  QScreen* s = QGuiApplication::primaryScreen();
  // Without a primary screen the width and height are 0.
  return s ? PixelsToTwipsX(s->geometry().width()) : 0;
}

int ScreenHeight() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? PixelsToTwipsY(s->geometry().height()) : 0;
}

}  // namespace platform
