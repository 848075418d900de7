#include "platform/readguard.h"

#include <sys/stat.h>

namespace platform {

bool IsRegularFile(const QString& path) {
  if (path.isEmpty()) return false;
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool OpenForReading(QFile& file) {
  return IsRegularFile(file.fileName()) && file.open(QIODevice::ReadOnly);
}

}  // namespace platform
