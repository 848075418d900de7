#pragma once
// The application object with the program's last-resort boundary. Handlers are guarded
// where they are raised (Raise, platform/raise.h); an error escaping any other code that
// Qt calls for an event still never crosses the event loop. Either way it is logged
// (category "slideshow.escaped") and the run's rule for it applies; the event counts as
// handled.
#include <QApplication>
#include <QLoggingCategory>
#include <functional>

#include "platform/raise.h"

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(lcEscaped)

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// What an escaped error does once logged. The program's rule: it goes on, as after a
// failed step. Tests make it fail the running test. Returns the rule it replaces.
std::function<void(const QString& what)> SetEscapedErrorRule(
    std::function<void(const QString& what)> rule);

// D-Bus finds the session bus by its address, else by the socket "bus" in the runtime
// folder, else by running "dbus-launch" (from its own folder or the PATH) to start one;
// false when none of them is there.
bool SessionBusReachable();
// Connects to the session bus, which the first widget's accessibility asks for. Where no
// bus runs but one could be launched, the attempt forks the process: done right after the
// application object, while the process is small, it costs the start-up less than in the
// middle of the main window's making (on a thread the fork's copy-on-write slows the making
// instead). Where none can be reached at all, the attempt fails without a fork; it sets
// the environment for that moment, so it is called before any other thread that reads the
// environment is started. `reachable`: SessionBusReachable(), when already known.
void ConnectSessionBus(bool reachable = SessionBusReachable());

}  // namespace platform
