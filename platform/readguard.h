#pragma once
// The guard in front of every open of a file the user named (pictures, movies, sounds,
// macro texts, list files): only a regular file is opened. A FIFO, a device or a socket
// would block the open or never end, so it is taken for a file that is not there.
// scripts/check-opens.py fails on an open of a name anywhere else.
#include <QFile>
#include <QString>
#include <cstdio>

namespace platform {

// True when `path` names a regular file (after symbolic links).
bool IsRegularFile(const QString& path);

// Opens `file` for reading when its name is a regular file; false otherwise, as when the
// open fails. The open never waits: the kind is told from the opened file itself, so a
// name that turns into a FIFO after a first look is refused too. `mode` adds to ReadOnly
// (Unbuffered for a reader that picks its own pieces of the file).
bool OpenForReading(QFile& file);
bool OpenForReading(QFile& file, QIODevice::OpenMode mode);

// The same for a C stream ("rb", for the picture libraries); nullptr when refused.
std::FILE* OpenStreamForReading(const QString& path);

}  // namespace platform
