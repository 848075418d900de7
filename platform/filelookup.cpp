#include "platform/filelookup.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace platform {

FileLookup LookUpFile(const QString& path) {
  if (path.trimmed().isEmpty()) return FileLookup::kMissing;
  const QFileInfo file(path);
  if (file.isFile()) return FileLookup::kFound;
  if (file.exists()) return FileLookup::kMissing;  // a folder or a device, no picture
  // A folder that is gone (an unmounted disk's mount point) or shut says nothing about
  // the file.
  const QFileInfo folder(file.absolutePath());
  if (folder.isDir() && folder.isExecutable()) return FileLookup::kMissing;
  return FileLookup::kUnknown;
}

QString FindIgnoringCase(const QString& path) {
  const QFileInfo info(path);
  const QString name = info.fileName();
  if (name.isEmpty() || info.exists()) return path;
  const QDir dir = info.dir();
  // Unsorted: the folder may be large, and only the few matches need an order.
  QStringList matches;
  for (const QString& entry :
       dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) matches << entry;
  }
  if (matches.isEmpty()) return path;
  std::sort(matches.begin(), matches.end());
  return dir.filePath(matches.first());
}

QString FindInFolder(const QString& name, const QString& folder) {
  if (QDir::isAbsolutePath(name)) return FindIgnoringCase(name);
  QString joined = folder;
  if (!joined.isEmpty() && !joined.endsWith(QLatin1Char('/'))) joined += QLatin1Char('/');
  return FindIgnoringCase(joined + name);
}

}  // namespace platform
