/*
 * Checks each path that would enter a saved list or a path setting with platform::ListPathFault,
 * and gathers the refused ones into one message per call. Every message goes through ShowRefused,
 * which shows it at once or, while any RefusalsAfterCommit is alive, queues it in order. A counter
 * tracks the living holders, and only the last one to finish releases the queue. On Show() or a
 * normal end it shows the queued messages; during exception unwinding it only logs them.
 * AdmitListPaths and AdmitListPath build on AdmittedRows, while SetSavedPath checks one setting
 * path.
 */
#include "core/list_names.h"

#include <exception>
#include <vector>

#include "platform/listname.h"

namespace core {

namespace {

// One queued message: its lines and the kind of place (list or setting) the message names.
struct HeldRefusal {
  QStringList lines;
  platform::RefusedInto into;
};

// Each constructor adds one, and each holder takes one off exactly once, with shown_ keeping Show
// and the destructor from both doing it.
int g_refusalsHeldBy = 0;  // RefusalsAfterCommit alive
std::vector<HeldRefusal>& HeldRefusals() {
  static std::vector<HeldRefusal> held;
  return held;
}

// An empty list of refused lines neither shows nor queues anything, so callers can pass their
// result unchecked.
void ShowRefused(const QStringList& lines,
                 platform::RefusedInto into = platform::RefusedInto::kList) {
  if (lines.isEmpty()) return;
  if (g_refusalsHeldBy > 0) {
    HeldRefusals().push_back({lines, into});
    return;
  }
  platform::ShowRefusedFiles(lines, into);
}

}  // namespace

RefusalsAfterCommit::RefusalsAfterCommit() { ++g_refusalsHeldBy; }

RefusalsAfterCommit::~RefusalsAfterCommit() {
  if (shown_) return;
  // A normal end of scope behaves like an explicit Show().
  if (std::uncaught_exceptions() == 0) {
    Show();
    return;
  }
  // A reader that failed half-way: the messages are not shown over the failure, only logged.
  shown_ = true;
  // Inner holders leave the queue alone; only the one that brings the count to zero logs and
  // empties it.
  if (--g_refusalsHeldBy > 0) return;
  for (const HeldRefusal& refusal : HeldRefusals())
    qWarning("refused: %s", qUtf8Printable(refusal.lines.join(QStringLiteral("; "))));
  HeldRefusals().clear();
}

void RefusalsAfterCommit::Show() {
  if (shown_) return;
  shown_ = true;
  // The queue is taken whole and emptied before any box comes up, so each held message is shown
  // once, in the order it was queued.
  if (--g_refusalsHeldBy > 0) return;
  std::vector<HeldRefusal> held;
  held.swap(HeldRefusals());
  for (const HeldRefusal& refusal : held) platform::ShowRefusedFiles(refusal.lines, refusal.into);
}

// Example: for {a, b, c} where only b has a fault, it returns {0, 2}, and a single message names
// b.
QList<qsizetype> AdmittedRows(const QStringList& paths) {
  QList<qsizetype> admitted;
  QStringList refused;
  admitted.reserve(paths.size());
  for (qsizetype i = 0; i < paths.size(); ++i) {
    const platform::ListNameFault fault = platform::ListPathFault(paths[i]);
    if (fault == platform::ListNameFault::kNone)
      admitted << i;
    else
      refused << platform::RefusedFileLine(platform::PathForMessage(paths[i]), fault);
  }
  ShowRefused(refused);
  return admitted;
}

QStringList AdmitListPaths(const QStringList& paths) {
  const QList<qsizetype> rows = AdmittedRows(paths);
  // All admitted, as nearly always: the list itself, shared rather than copied entry by entry.
  return rows.size() == paths.size() ? paths : PickRows(paths, rows);
}

// True exactly when the one path had no fault.
bool AdmitListPath(const QString& path) { return !AdmitListPaths({path}).isEmpty(); }

// The setting is written only after the check passes; a refused path leaves it untouched and
// returns false.
bool SetSavedPath(QString& setting, const QString& path) {
  const platform::ListNameFault fault = platform::ListPathFault(path);
  if (fault != platform::ListNameFault::kNone) {
    // A setting, not a list: the message says so.
    const auto into = platform::RefusedInto::kSetting;
    ShowRefused({platform::RefusedFileLine(platform::PathForMessage(path), fault, into)}, into);
    return false;
  }
  setting = path;
  return true;
}

}  // namespace core
