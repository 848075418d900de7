/*
 * Keeps a process-wide list of refresh routines, each tied to a window and to a setting's address.
 * JoinMirror adds one and first prunes the entries whose window is gone. RefreshMirror runs, on a
 * snapshot, the routines that match a setting and whose window still exists.
 */
#include "core/mirrors.h"

#include <QPointer>
#include <vector>

#include "core/state.h"
#include "platform/controls.h"

namespace core {
namespace {

struct Mirror {
  QPointer<QObject> window;
  const void* setting;
  std::function<void()> refresh;
};

std::vector<Mirror>& Registry() {
  // The list is allocated and never freed, so it stays usable for calls made after other statics
  // are destroyed.
  static auto* mirrors = new std::vector<Mirror>;
  return *mirrors;
}

}  // namespace

void JoinMirror(QObject* window, const void* setting, std::function<void()> refresh) {
  std::vector<Mirror>& mirrors = Registry();
  std::erase_if(mirrors, [](const Mirror& m) { return m.window.isNull(); });
  mirrors.push_back({window, setting, std::move(refresh)});
}

void RefreshMirror(const void* setting) {
  // A copy: a routine may load a window, which joins while this runs.
  const std::vector<Mirror> mirrors = Registry();
  for (const Mirror& m : mirrors)
    if (m.setting == setting && !m.window.isNull()) m.refresh();
}

void JoinBoxMirror(QObject* window, platform::CheckBox& box, const OnOff& setting) {
  JoinMirror(window, &setting, [&box, &setting] { box.SetValue(OnOffNumber(setting)); });
}

}  // namespace core
