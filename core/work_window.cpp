/*
 * Builds the hidden work window at a fixed client size and keeps one instance in a function-local
 * slot, reached through workWindow() or WorkWindowIfLoaded().
 */
#include "core/work_window.h"

namespace core {

WorkWindow::WorkWindow() {
  SetCaption(QStringLiteral("WorkWindow"));
  SetClientSize(4800, 3600);
}

namespace {
platform::FormSlot<WorkWindow>& WorkWindowSlot() {
  static platform::FormSlot<WorkWindow> slot;
  return slot;
}
}  // namespace

WorkWindow& workWindow() { return WorkWindowSlot().Get(); }
WorkWindow* WorkWindowIfLoaded() { return WorkWindowSlot().IfLoaded(); }

}  // namespace core
