#pragma once
// What tells whether a file changed between two looks at it by name: which file the name
// gives (device and inode), its size, and the times of its last write and last change.
// The change time moves with every write, cut and setting of the times, so a rewrite that
// keeps the size and puts the write time back is seen too; reading leaves it.
#include <QString>
#include <QtGlobal>

namespace platform {

struct FileStamp {
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = -1;  // -1: the name gives no file that can be looked at
  qint64 modifiedNs = 0;
  qint64 changedNs = 0;
  bool Known() const { return size >= 0; }
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file `path` names now (after symbolic links); unknown when none.
FileStamp StampOf(const QString& path);

}  // namespace platform
