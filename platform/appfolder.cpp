/*
 * Finds the per-user data folder and copies the shipped files into it, leaving any file already
 * there untouched.
 */
#include "platform/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <stdexcept>

#include "platform/program_error.h"

namespace platform {

QString AppFolderPath() {
  // With XDG_DATA_HOME unset and home /home/u, the path becomes /home/u/.local/share/slideshow/.
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty()) base = QDir::homePath() + "/.local/share";
  QString path = base + "/slideshow/";
  // Runs on every call, so the folder is there before any caller writes into it.
  QDir().mkpath(path);
  return path;
}

void InstallShippedFiles(const QString& from) {
  const QString source =
      from.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/resources") : from;
  const QString to = AppFolderPath();
  QDirIterator it(source, QDir::Files);
  while (it.hasNext()) {
    it.next();
    // The plain concatenation relies on AppFolderPath() ending in '/'.
    const QString dest = to + it.fileName();
    // A file already present is never overwritten, so the user's own edits survive each start.
    if (QFile::exists(dest)) continue;
    QFile file(it.filePath());
    if (!file.copy(dest))
      LogSwallowed(SwallowLabel{"shipped"}, "shipped file",
                   std::runtime_error(QStringLiteral("%1 -> %2: %3")
                                          .arg(it.filePath(), dest, file.errorString())
                                          .toStdString()));
  }
}

}  // namespace platform
