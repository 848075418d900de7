#pragma once
// A lock file a running process holds: the kernel's lock on the open file (flock) is the
// truth, so a holder that dies lets go at once and its file never counts. The file holds the
// holder's process id, program name and host, one a line, for whoever looks at it. Taking
// the lock writes nothing through to the disk.
#include <QString>

namespace platform {

class ProcessLock {
 public:
  explicit ProcessLock(QString path) : path_(std::move(path)) {}
  ~ProcessLock() { Unlock(); }
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;

  // Takes the lock, making the file when it is missing; false when another holder (another
  // process, or another ProcessLock of this one) has it or the file cannot be opened.
  bool TryLock();
  // Removes the file and lets go; nothing when not held.
  void Unlock();
  const QString& FileName() const { return path_; }

 private:
  QString path_;
  int fd_ = -1;
};

// True when a live holder has the lock file at `path`. A file that no one holds is stale:
// it is removed.
bool LockFileHeld(const QString& path);

}  // namespace platform
