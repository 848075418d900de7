#include "platform/processlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/program_error.h"

namespace platform {

namespace {

// Another taker may have removed the file between our open and our lock (a stale file, or
// its holder's end): a lock on a file no longer at `path` holds nothing.
bool StillAtPath(int fd, const QByteArray& path) {
  struct stat held = {};
  struct stat named = {};
  return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

enum class Got { kLock, kHeld, kNoFile };

// Opens `path` (making it when `create`) and takes its lock without waiting; on kLock the
// descriptor is in `fd`.
Got OpenAndLock(const QByteArray& path, bool create, int& fd) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
    if (fd < 0) return Got::kNoFile;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      fd = -1;
      return error == EWOULDBLOCK ? Got::kHeld : Got::kNoFile;
    }
    if (StillAtPath(fd, path)) return Got::kLock;
    ::close(fd);
    fd = -1;
    if (!create) return Got::kNoFile;
  }
  return Got::kNoFile;
}

QByteArray Contents() {
  return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
         QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
         QSysInfo::machineHostName().toUtf8() + '\n';
}

}  // namespace

bool ProcessLock::TryLock() {
  if (fd_ >= 0) return true;
  const QByteArray path = QFile::encodeName(path_);
  if (OpenAndLock(path, true, fd_) != Got::kLock) return false;
  // The contents are for people and older copies; the lock holds without them.
  const QByteArray text = Contents();
  if (::ftruncate(fd_, 0) != 0 ||
      ::write(fd_, text.constData(), text.size()) != static_cast<ssize_t>(text.size()))
    LogSwallowed(SwallowLabel{"contents"}, "lock file contents",
                 std::runtime_error(path_.toStdString() + ": " + std::strerror(errno)));
  return true;
}

void ProcessLock::Unlock() {
  if (fd_ < 0) return;
  // Removed while held: a taker that opened it meanwhile sees it gone and makes a new one.
  ::unlink(QFile::encodeName(path_).constData());
  ::close(fd_);
  fd_ = -1;
}

bool LockFileHeld(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  int fd = -1;
  switch (OpenAndLock(name, false, fd)) {
    case Got::kHeld:
      return true;
    case Got::kNoFile:
      return false;
    case Got::kLock:
      break;
  }
  ::unlink(name.constData());
  ::close(fd);
  return false;
}

}  // namespace platform
