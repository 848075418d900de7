#pragma once
// A file's times as a rewrite that hides itself leaves them: its time of writing put back,
// and a wait until a change made now is seen in its change time.
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QString>

#include "tests/support/wait.h"

namespace test_support {

inline bool StatOf(const QString& path, struct stat* st) {
  return ::stat(QFile::encodeName(path).constData(), st) == 0;
}

// The file's times of access and of writing set to those of `was`.
inline bool PutTimesBack(const QString& path, const struct stat& was) {
  const timespec times[2] = {was.st_atim, was.st_mtim};
  return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Waits until a change made now gets a later change time than the file's last one: a
// kernel that keeps coarse file times gives every change within one tick the same time.
inline bool ClockPassedChangeOf(const QString& path) {
  struct stat file {};
  if (!StatOf(path, &file)) return false;
  const QString probe = path + QStringLiteral(".clock");
  const auto later = [&] {
    // Its times set to now: a change of the probe, whatever it holds.
    struct stat now {};
    return ::utimensat(AT_FDCWD, QFile::encodeName(probe).constData(), nullptr, 0) == 0 &&
           StatOf(probe, &now) &&
           (now.st_ctim.tv_sec != file.st_ctim.tv_sec ? now.st_ctim.tv_sec > file.st_ctim.tv_sec
                                                      : now.st_ctim.tv_nsec > file.st_ctim.tv_nsec);
  };
  QFile made(probe);
  if (!made.open(QIODevice::WriteOnly)) return false;
  made.close();
  const bool passed = WaitFor(later);
  return QFile::remove(probe) && passed;
}

}  // namespace test_support
