#pragma once
// Looking a file up as the editors do before they drop an entry: a missing file is told
// apart from one that cannot be looked at now (a disk that is not mounted, a folder that
// cannot be read), so that only an entry known to be gone is dropped.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

enum class FileLookup {
  kFound,    // an ordinary file (or a link to one) is there
  kMissing,  // its folder can be searched and holds no ordinary file of that name
  kUnknown,  // the folder itself is missing or cannot be searched
};

FileLookup LookUpFile(const QString& path);

// The file a show names, found as a file system that ignores case would find it (shows
// are written on such systems): `path` itself when it exists, else the one file in its
// folder whose name matches ignoring case; of several, the first in name order. Only the
// file name's case is looked past, not the folders'. Unchanged when nothing matches.
QString FindIgnoringCase(const QString& path);

// A name that a macro line or a list gives: an absolute path as it stands, anything
// else ("bell.wav", "sub/x.wav", "../x/prog") under `folder`; then FindIgnoringCase.
QString FindInFolder(const QString& name, const QString& folder);

// The same lookups for a batch of names (one pass round a list): each folder is listed
// once, at its first name that is not there as given, and kept for the rest of the batch.
// Made anew for each batch, so files that came meanwhile are found.
class FolderNames {
 public:
  QString FindIgnoringCase(const QString& path);
  QString FindInFolder(const QString& name, const QString& folder);

 private:
  // Folder -> its files' case-folded names -> the first real name in name order.
  QHash<QString, QHash<QString, QString>> folders_;
};

// The listing behind the lookups: the names of the files in a folder. Tests put in one
// that counts; an empty one puts the real listing back.
using FolderLister = std::function<QStringList(const QString& folder)>;
void SetFolderListerForTests(FolderLister lister);

}  // namespace platform
