#pragma once
// Looking a file up as the editors do before they drop an entry: a missing file is told
// apart from one that cannot be looked at now (a disk that is not mounted, a folder that
// cannot be read), so that only an entry known to be gone is dropped.
#include <QString>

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

}  // namespace platform
