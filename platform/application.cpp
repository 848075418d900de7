#include "platform/application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDBusConnection>
#include <QGroupBox>
#include <QIconEngine>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <utility>

#include "platform/form.h"
#include "platform/menu.h"
#include "platform/program_error.h"
#include "platform/timer.h"

namespace platform {

Q_LOGGING_CATEGORY(lcEscaped, "slideshow.escaped", QtWarningMsg)
Q_LOGGING_CATEGORY(lcBus, "slideshow.bus", QtWarningMsg)

namespace {
std::function<void(const QString&)>& Rule() {
  static std::function<void(const QString&)> rule;
  return rule;
}

QString ClassName(const QObject* o) {
  const QString name = QLatin1String(o->metaObject()->className());
  return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// What tells a control from its neighbours: its name when it has one, else its caption.
QString Label(const QObject* o) {
  if (!o->objectName().isEmpty()) return o->objectName();
  QString caption;
  if (const auto* b = qobject_cast<const QAbstractButton*>(o))
    caption = b->text();
  else if (const auto* l = qobject_cast<const QLabel*>(o))
    caption = l->text();
  else if (const auto* g = qobject_cast<const QGroupBox*>(o))
    caption = g->title();
  else if (const auto* m = qobject_cast<const MenuItem*>(o))
    caption = m->Caption();
  else if (const auto* t = qobject_cast<const Timer*>(o))
    return QStringLiteral("%1 ms").arg(t->Interval());
  caption.remove(QLatin1Char('&'));
  return caption.isEmpty() ? QString() : QStringLiteral("\"%1\"").arg(caption.left(40));
}

// The window a control belongs to (a menu item's through its action's menus).
const Form* WindowOf(const QObject* o) {
  if (const auto* m = qobject_cast<const MenuItem*>(o)) o = m->Action();
  for (; o; o = o->parent())
    if (const auto* f = qobject_cast<const Form*>(o)) return f;
  return nullptr;
}

QString Place(const QObject* source, const char* event) {
  if (!source)
    return QStringLiteral("%1 of a control its handler destroyed").arg(QLatin1String(event));
  QStringList parts;
  const Form* window = WindowOf(source);
  if (window && window != source) parts << ClassName(window) + QStringLiteral(" /");
  parts << ClassName(source);
  const QString label = Label(source);
  if (!label.isEmpty()) parts << label;
  parts << QLatin1String(event);
  return parts.join(QLatin1Char(' '));
}

void Report(const QString& where, const std::exception* error) {
  QString what;
  if (const auto* programError = dynamic_cast<const ProgramError*>(error))
    what = QStringLiteral("%1: error %2 %3")
               .arg(where)
               .arg(programError->Number())
               .arg(QString::fromStdString(programError->what()));
  else
    what = QStringLiteral("%1: %2").arg(
        where, error ? QString::fromStdString(error->what()) : QStringLiteral("unknown error"));
  qCWarning(lcEscaped, "%s", qUtf8Printable(what));
  if (Rule()) Rule()(what);
}
}  // namespace

namespace {

// An icon its style makes only when it is first drawn or measured.
class DeferredIconEngine : public QIconEngine {
 public:
  explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Made().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Made().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return Made().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Made().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Made().availableSizes(mode, state);
  }
  bool isNull() override { return Made().isNull(); }
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  const QIcon& Made() {
    if (make_) icon_ = std::exchange(make_, nullptr)();
    return icon_;
  }
  std::function<QIcon()> make_;
  QIcon icon_;
};

// The default style, but every menu bar's overflow button reads its picture only when it
// is shown (in a window too narrow for its titles): each menu bar read it at its making,
// and the program's start makes several.
class ProgramStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (icon != SP_ToolBarHorizontalExtensionButton || option)
      return QProxyStyle::standardIcon(icon, option, widget);
    const QPointer<QStyle> base = baseStyle();
    return QIcon(new DeferredIconEngine(
        [base, icon] { return base ? base->standardIcon(icon, nullptr, nullptr) : QIcon(); }));
  }
};

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setStyle(new ProgramStyle);
  // Every menu bar is the window's own (never a desktop's global menu): Qt need not ask
  // the session bus for a global menu at each menu bar's making.
  setAttribute(Qt::AA_DontUseNativeMenuBar);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    HandleEscapedError("event handler", &e);
  } catch (...) {
    HandleEscapedError("event handler", nullptr);
  }
  return true;
}

namespace {
bool IsExecutable(const QByteArray& path) { return ::access(path.constData(), X_OK) == 0; }
}  // namespace

bool SessionBusReachable() {
  if (!qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty()) return true;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  struct stat info {};
  if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &info) == 0 &&
      S_ISSOCK(info.st_mode))
    return true;
  if (IsExecutable("/usr/bin/dbus-launch")) return true;
  for (const QByteArray& folder : qgetenv("PATH").split(':'))
    if (IsExecutable((folder.isEmpty() ? QByteArray(".") : folder) + "/dbus-launch")) return true;
  return false;
}

void ConnectSessionBus(bool reachable) {
  // The connection is Qt's own, made once: whoever asks next finds it made (or failed).
  if (reachable) {
    QDBusConnection::sessionBus();
    return;
  }
  // Without a bus to reach, D-Bus would fork the whole process to run a launcher that is
  // not there: an address no transport takes makes the attempt fail at once instead.
  // Programs started later see the environment as it was.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "none:");
  if (!QDBusConnection::sessionBus().isConnected())
    qCInfo(lcBus,
           "no session bus (no address, no bus socket, no dbus-launch): accessibility is off");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

std::function<void(const QString& what)> SetEscapedErrorRule(
    std::function<void(const QString& what)> rule) {
  return std::exchange(Rule(), std::move(rule));
}

void HandleEscapedError(const char* where, const std::exception* error) {
  Report(QString::fromUtf8(where), error);
}

void HandleEscapedError(const QObject* source, const char* event, const std::exception* error) {
  Report(Place(source, event), error);
}

}  // namespace platform
