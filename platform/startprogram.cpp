#include "platform/startprogram.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>

#include "platform/filelookup.h"

namespace platform {

namespace {

struct StandIn {
  QMutex mutex;
  bool active = false;
  QString realUnder;  // absolute, with a trailing "/"; empty: nothing really starts
  QList<StartedProgram> started;
};

StandIn& TheStandIn() {
  static StandIn* standIn = new StandIn;
  return *standIn;
}

constexpr qsizetype kRecordedStarts = 1000;

// What QProcess would start: a path names the file, a bare name is looked up in PATH.
QString ResolveLikeQProcess(const QString& program) {
  if (program.contains(QLatin1Char('/'))) {
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
  }
  return QStandardPaths::findExecutable(program);
}

bool Launch(const QString& program, const QStringList& args, const QString& folder) {
  StandIn& standIn = TheStandIn();
  {
    QMutexLocker lock(&standIn.mutex);
    if (standIn.active) {
      standIn.started.append({program, args, folder});
      // Only the latest kRecordedStarts are kept; the oldest record is dropped first.
      if (standIn.started.size() > kRecordedStarts) standIn.started.removeFirst();
      const QString resolved = ResolveLikeQProcess(program);
      if (resolved.isEmpty()) return false;
      // realUnder always ends in "/", so with realUnder "/tmp/s/" a program at "/tmp/sx/run" does
      // not match and is only recorded.
      if (standIn.realUnder.isEmpty() ||
          !QFileInfo(resolved).canonicalFilePath().startsWith(standIn.realUnder))
        return true;
    }
  }
  return QProcess::startDetached(program, args, folder);
}

}  // namespace

QStringList SplitCommandLine(const QString& commandLine) {
  return QProcess::splitCommand(commandLine);
}

bool StartProgram(const QString& commandLine, const QString& folder) {
  QStringList args = SplitCommandLine(commandLine);
  if (args.isEmpty()) return false;
  QString program = args.takeFirst();
  if (program.isEmpty()) return false;
  const bool folderExists = !folder.isEmpty() && QFileInfo(folder).isDir();
  // A relative name is first looked for in an existing `folder`; when FindInFolder names no file,
  // the bare name goes on to the PATH lookup.
  if (!QDir::isAbsolutePath(program) && folderExists) {
    const QString beside = FindInFolder(program, folder);
    if (QFileInfo(beside).isFile()) program = beside;
  }
  return Launch(program, args, folderExists ? folder : QString());
}

bool StartProgramFile(const QString& program, const QString& folder) {
  if (program.isEmpty()) return false;
  const bool folderExists = !folder.isEmpty() && QFileInfo(folder).isDir();
  return Launch(program, {}, folderExists ? folder : QString());
}

void UseProgramStandIn(const QString& realUnder) {
  StandIn& standIn = TheStandIn();
  QMutexLocker lock(&standIn.mutex);
  standIn.active = true;
  standIn.realUnder.clear();
  if (!realUnder.isEmpty()) {
    // The absolute path is the fallback; the canonical one replaces it when the folder exists.
    standIn.realUnder = QFileInfo(realUnder).absoluteFilePath();
    // The scratch folder as the started programs' paths spell it.
    const QString canonical = QFileInfo(realUnder).canonicalFilePath();
    if (!canonical.isEmpty()) standIn.realUnder = canonical;
    if (!standIn.realUnder.endsWith(QLatin1Char('/'))) standIn.realUnder += QLatin1Char('/');
  }
  standIn.started.clear();
}

QList<StartedProgram> StartedPrograms() {
  StandIn& standIn = TheStandIn();
  QMutexLocker lock(&standIn.mutex);
  return standIn.started;
}

void ClearStartedPrograms() {
  StandIn& standIn = TheStandIn();
  QMutexLocker lock(&standIn.mutex);
  standIn.started.clear();
}

}  // namespace platform
