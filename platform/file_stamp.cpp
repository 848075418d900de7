/*
 * Fills a FileStamp from stat(), which follows symbolic links; times become nanoseconds, and a
 * failed stat gives the unknown stamp.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

#include <QFile>

namespace platform {

FileStamp StampOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), ns(st.st_mtim),
          ns(st.st_ctim)};
}

}  // namespace platform
