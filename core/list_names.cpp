#include "core/list_names.h"

#include "platform/listname.h"

namespace core {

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
  platform::ShowRefusedFiles(refused);
  return admitted;
}

QStringList AdmitListPaths(const QStringList& paths) {
  const QList<qsizetype> rows = AdmittedRows(paths);
  // All admitted, as nearly always: the list itself, shared rather than copied entry by entry.
  return rows.size() == paths.size() ? paths : PickRows(paths, rows);
}

bool AdmitListPath(const QString& path) { return !AdmitListPaths({path}).isEmpty(); }

bool SetSavedPath(QString& setting, const QString& path) {
  const platform::ListNameFault fault = platform::ListPathFault(path);
  if (fault != platform::ListNameFault::kNone) {
    // A setting, not a list: the message says so.
    const auto into = platform::RefusedInto::kSetting;
    platform::ShowRefusedFiles(
        {platform::RefusedFileLine(platform::PathForMessage(path), fault, into)}, into);
    return false;
  }
  setting = path;
  return true;
}

}  // namespace core
