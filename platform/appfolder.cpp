#include "platform/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <stdexcept>

#include "platform/program_error.h"

namespace platform {

QString AppFolderPath() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty()) base = QDir::homePath() + "/.local/share";
  QString path = base + "/slideshow/";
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
    const QString dest = to + it.fileName();
    if (QFile::exists(dest)) continue;
    QFile file(it.filePath());
    if (!file.copy(dest))
      LogSwallowed(SwallowLabel{"shipped"}, "shipped file",
                   std::runtime_error(QStringLiteral("%1 -> %2: %3")
                                          .arg(it.filePath(), dest, file.errorString())
                                          .toStdString()));
  }
}

namespace {

// Waits for the first paint of any widget. The copies are posted from inside it, so they
// run once that paint and its flush to the window system are done.
class FirstFrameWatch : public QObject {
 public:
  FirstFrameWatch(QObject* parent, QString from) : QObject(parent), from_(std::move(from)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // Removed at once: no later event reaches this filter.
      QCoreApplication::instance()->removeEventFilter(this);
      QTimer::singleShot(0, QCoreApplication::instance(),
                         [from = from_] { InstallShippedFiles(from); });
      deleteLater();
    }
    return false;
  }

 private:
  QString from_;
};

}  // namespace

void InstallShippedFilesAfterFirstFrame(const QString& from) {
  QCoreApplication* app = QCoreApplication::instance();
  app->installEventFilter(new FirstFrameWatch(app, from));
}

}  // namespace platform
