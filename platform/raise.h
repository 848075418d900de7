#pragma once
// The one boundary between Qt and the handlers it reaches: every event a control of ours
// raises, and every handler the windows connect to one of Qt's own signals, runs inside
// Raise. An error a handler lets through stops here, below Qt's frames (QtWidgets is built
// without exceptions: unwinding through it would skip its cleanup), is logged as escaped
// with the place it came from, and the event loop goes on.
//
//   Raise(this, "Click", [this] { emit Click(); });
//   connect(notifier, &QSocketNotifier::activated, qApp, [] {
//     platform::Raise("termination signal", [] { CloseMainWindow(); });
//   });
#include <QObject>
#include <QPointer>
#include <exception>
#include <utility>

namespace platform {

// Logs an error that escaped a handler and applies the run's rule for it
// (SetEscapedErrorRule); `error` is null for what is no std::exception.
void HandleEscapedError(const char* where, const std::exception* error);
// The same, the place named after the control or window that raised `event`
// ("SlideListWindow / CommandButton \"OK\" Click"); a null `source` is one its handler destroyed.
void HandleEscapedError(const QObject* source, const char* event, const std::exception* error);

template <class F>
void Raise(const char* where, F&& handler) {
  try {
    std::forward<F>(handler)();
  } catch (const std::exception& e) {
    HandleEscapedError(where, &e);
  } catch (...) {
    HandleEscapedError(where, nullptr);
  }
}

template <class F>
void Raise(const QObject* source, const char* event, F&& emitIt) {
  // A handler may unload and destroy the control that raised its event.
  const QPointer<const QObject> raisedBy(source);
  try {
    std::forward<F>(emitIt)();
  } catch (const std::exception& e) {
    HandleEscapedError(raisedBy.data(), event, &e);
  } catch (...) {
    HandleEscapedError(raisedBy.data(), event, nullptr);
  }
}

}  // namespace platform
