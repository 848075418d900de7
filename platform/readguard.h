#pragma once
// The guard in front of every read of a file the user named (pictures, movies, sounds,
// macro texts, list files): only a regular file is opened. A FIFO, a device or a socket
// would block the open or never end, so it is taken for a file that is not there.
#include <QFile>
#include <QString>

namespace platform {

// True when `path` names a regular file (after symbolic links).
bool IsRegularFile(const QString& path);

// Opens `file` for reading when its name is a regular file; false otherwise, as when the
// open fails.
bool OpenForReading(QFile& file);

}  // namespace platform
