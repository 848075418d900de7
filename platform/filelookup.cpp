#include "platform/filelookup.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace platform {
namespace {

QStringList ListFiles(const QString& folder) {
  // Unsorted: the folder may be large, and only the matches need an order.
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
}

FolderLister& Lister() {
  static FolderLister lister = ListFiles;
  return lister;
}

}  // namespace

void SetFolderListerForTests(FolderLister lister) {
  Lister() = lister ? std::move(lister) : FolderLister(ListFiles);
}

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

QString FolderNames::FindIgnoringCase(const QString& path) {
  const QFileInfo info(path);
  const QString name = info.fileName();
  if (name.isEmpty() || info.exists()) return path;
  const QDir dir = info.dir();
  auto folder = folders_.find(dir.path());
  if (folder == folders_.end()) {
    QHash<QString, QString> names;
    // Case folding is what a comparison ignoring case compares.
    for (const QString& entry : Lister()(dir.path())) {
      QString& first = names[entry.toCaseFolded()];
      if (first.isNull() || entry < first) first = entry;
    }
    folder = folders_.insert(dir.path(), std::move(names));
  }
  const auto match = folder->constFind(name.toCaseFolded());
  return match == folder->cend() ? path : dir.filePath(*match);
}

QString FolderNames::FindInFolder(const QString& name, const QString& folder) {
  if (QDir::isAbsolutePath(name)) return FindIgnoringCase(name);
  QString joined = folder;
  if (!joined.isEmpty() && !joined.endsWith(QLatin1Char('/'))) joined += QLatin1Char('/');
  return FindIgnoringCase(joined + name);
}

QString FindIgnoringCase(const QString& path) { return FolderNames().FindIgnoringCase(path); }

QString FindInFolder(const QString& name, const QString& folder) {
  return FolderNames().FindInFolder(name, folder);
}

}  // namespace platform
