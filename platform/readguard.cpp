#include "platform/readguard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A descriptor of `path` open for reading, or -1. A name that is no regular file is not
// opened at all (a device's open may act); the non-blocking open and the kind read from
// the opened file catch a name changed in between, where a FIFO would otherwise wait.
int OpenRegularFile(const QString& path) {
  if (!IsRegularFile(path)) return -1;
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool IsRegularFile(const QString& path) {
  if (path.isEmpty()) return false;
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool OpenForReading(QFile& file) { return OpenForReading(file, QIODevice::ReadOnly); }

bool OpenForReading(QFile& file, QIODevice::OpenMode mode) {
  const int fd = OpenRegularFile(file.fileName());
  if (fd < 0) return false;
  if (file.open(fd, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
  ::close(fd);
  return false;
}

std::FILE* OpenStreamForReading(const QString& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "rb");
  if (!stream) ::close(fd);
  return stream;
}

}  // namespace platform
