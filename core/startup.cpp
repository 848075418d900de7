// The program's life: the command line, the start-up decisions, the single-copy rule,
// the ends of the process and the termination signals. The main window's load and unload
// are mainwindow/'s.
#include "core/startup.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/common.h"
#include "core/lists.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/services.h"
#include "core/state.h"
#include "platform/appfolder.h"
#include "platform/ending.h"
#include "platform/form.h"
#include "platform/processlock.h"
#include "platform/raise.h"

namespace core {

using platform::TryStep;

// ---- command line ---------------------------------------------------------------------------

namespace {

QString WithoutLeadingBlanks(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
  return text.mid(i);
}

}  // namespace

CommandLineFile ReadCommandLine(const QString& commandLine) {
  CommandLineFile result;
  QString path = WithoutLeadingBlanks(commandLine);
  if (path.startsWith(QLatin1Char('"'))) path = WithoutLeadingBlanks(path.mid(1));
  const qsizetype quote = path.indexOf(QLatin1Char('"'));
  if (quote >= 0) path = path.left(quote);
  if (!path.isEmpty() && QDir::isRelativePath(path))
    path = QDir::current().absolutePath() + QLatin1Char('/') + path;
  result.path = path;
  const QString tag = WithoutLeadingBlanks(path).right(3).toUpper();
  if (tag == QLatin1String("KVZ")) {
    result.mode = CmdLineFileKind::SlideshowFile;
  } else if (tag == QLatin1String("USL")) {
    result.mode = CmdLineFileKind::LinkList;
  }
  return result;
}

QString FolderOfPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : path.left(slash + 1);
}

void Main(const QStringList& arguments) {
  const CommandLineFile file = ReadCommandLine(arguments.join(QLatin1Char(' ')));
  Paths().CmdLineFile = file.path;
  Flags().CmdLineMode = file.mode;
  mainWindow();
}

// ---- start-up decisions -----------------------------------------------------------------------

bool LinkTableWanted(int linkEntryCount, bool linkAutoStart, CmdLineFileKind commandLineMode) {
  return (linkEntryCount >= 1 && linkAutoStart && commandLineMode == CmdLineFileKind::None) ||
         commandLineMode == CmdLineFileKind::LinkList;
}

void BuildLinkTable() {
  ListState& lists = Lists();
  lists.LinkEndIndex = 0;
  lists.LinkListEntries.Erase();
  Windows().LoadLinkList();
  const QStringList& links = LinkEditorList().Items();
  for (int i = 1; i <= links.size(); ++i) {
    lists.LinkListEntries[i] = links.at(i - 1);
    lists.LinkEndIndex = static_cast<short>(lists.LinkEndIndex + 1);
  }
  lists.LinkEndIndex = static_cast<short>(lists.LinkEndIndex + 1);
  if (!lists.LinkListEntries[1].isEmpty()) lists.LinkRunActive = true;
}

bool AutoStartWanted(CmdLineFileKind commandLineMode, int slideCount, bool autoStart,
                     int linkEntryCount, bool linkAutoStart) {
  return commandLineMode != CmdLineFileKind::None || (slideCount >= 1 && autoStart) ||
         (linkEntryCount >= 1 && linkAutoStart);
}

// ---- single copy -----------------------------------------------------------------------------

// Every running copy holds a lock file of its own: "slideshow.lock", or "slideshow.N.lock"
// when that one is taken. A copy takes the lowest free one, then looks at every other: a lock
// whose holder is alive is another copy running; a dead holder's lock is stale and goes.
// Copies starting together race for the same lowest file, so one of them sees the other.
namespace {
platform::ProcessLock* g_lock = nullptr;  // this copy's lock, once taken

QString CopyLockPath(int slot) {
  const QString folder = platform::AppFolderPath();
  return slot == 0 ? folder + QStringLiteral("slideshow.lock")
                   : folder + QStringLiteral("slideshow.%1.lock").arg(slot);
}

// The slot a lock file's name gives: N of "slideshow.N.lock" (one to four digits, above
// 0); 0 for any other name.
int LockSlotOf(QStringView file) {
  const QLatin1StringView head("slideshow."), tail(".lock");
  if (!file.startsWith(head) || !file.endsWith(tail)) return 0;
  const QStringView digits = file.sliced(head.size(), file.size() - head.size() - tail.size());
  if (digits.isEmpty() || digits.size() > 4) return 0;
  for (const QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
  return digits.toInt();
}

// The slots whose lock files exist now, 0 always included. The names are matched by hand:
// a name filter would build a pattern matcher at every start.
QList<int> ExistingLockSlots() {
  QList<int> found{0};
  QDirIterator files(platform::AppFolderPath(), QDir::Files);
  while (files.hasNext()) {
    files.next();
    if (const int slot = LockSlotOf(files.fileName())) found.append(slot);
  }
  std::sort(found.begin(), found.end());
  return found;
}
}  // namespace

bool AnotherCopyRunning() {
  for (int slot = 0; slot < 10000 && !g_lock; ++slot) {
    auto* lock = new platform::ProcessLock(CopyLockPath(slot));
    if (lock->TryLock())
      g_lock = lock;
    else
      delete lock;
  }
  bool other = false;
  for (int slot : ExistingLockSlots()) {
    const QString path = CopyLockPath(slot);
    if (g_lock && path == g_lock->FileName()) continue;
    if (platform::LockFileHeld(path)) other = true;
  }
  return other;
}

void ReleaseSingleCopyLock() {
  delete g_lock;  // lets go of the lock and removes its file
  g_lock = nullptr;
}

// ---- ends of the process ----------------------------------------------------------------------

namespace {
std::function<void(ProgramEnd)> g_endHandler;
bool g_ended = false;

[[noreturn]] void ExitNow() {
  ReleaseSingleCopyLock();
  std::fflush(stdout);
  std::fflush(stderr);
  // Every window goes with the process; nothing is left to tear down.
  std::_Exit(0);
}
}  // namespace

void EndProgramNow() {
  g_ended = true;
  if (g_endHandler) {
    g_endHandler(ProgramEnd::kImmediate);
    return;
  }
  ExitNow();
}

void EndProcess() {
  g_ended = true;
  if (g_endHandler) {
    g_endHandler(ProgramEnd::kAfterShutdown);
    return;
  }
  ExitNow();
}

bool ProgramEnded() { return g_ended; }

void SetProgramEndHandler(std::function<void(ProgramEnd)> handler) {
  g_endHandler = std::move(handler);
  g_ended = false;
  platform::ForgetProgramEnd();
  platform::ArmEndAlarm(!g_endHandler);
}

// ---- signals -----------------------------------------------------------------------------------

namespace {
// As a log-off closes the main window: its unload writes the settings and ends. The
// program's end has begun (platform/ending.h): nobody answers a box from now on.
void CloseMainWindowForSignal() {
  MainWindow* f = MainWindowIfLoaded();
  if (!f) {
    EndProgramNow();
    return;
  }
  if (!f->ShuttingDown()) f->Unload();
}
}  // namespace

void InstallTerminationSignalHandlers() { platform::InstallEndSignals(CloseMainWindowForSignal); }

}  // namespace core
