/*
 * Copies a file in 1 MiB reads through a QSaveFile. A short write or a read error cancels the
 * copy, so any old target stays until CommitSaveFile replaces it.
 */
#include "platform/copyfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/readguard.h"
#include "platform/textfile.h"

namespace platform {

bool CopyFileSafely(const QString& source, const QString& target, bool failIfExists) {
  if (source.isEmpty() || target.isEmpty()) return false;
  if (failIfExists && QFileInfo::exists(target)) return false;
  QFile in(source);
  if (!OpenForReading(in)) return false;
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return false;
  QByteArray chunk;
  while (!(chunk = in.read(1 << 20)).isEmpty()) {
    if (out.write(chunk) != chunk.size()) {
      out.cancelWriting();
      return false;
    }
  }
  // A failed read also returns empty and ends the loop, so the error is checked here before
  // committing.
  if (in.error() != QFileDevice::NoError) {
    out.cancelWriting();
    return false;
  }
  return CommitSaveFile(out);
}

}  // namespace platform
