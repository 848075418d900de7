#include "platform/ending.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/dialogs.h"
#include "platform/raise.h"

namespace platform {

// ---- the flag ---------------------------------------------------------------------------------

namespace {
bool g_endBegun = false;
}  // namespace

void BeginProgramEnd() {
  g_endBegun = true;
  // The boxes and modal windows open now: their loops return once the stack gets back to
  // them, with the answer that changes nothing.
  CloseModalWindows();
}

void CloseModalWindows() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || !window->isModal()) continue;
    if (auto* dialog = qobject_cast<QDialog*>(window))
      dialog->reject();
    else
      window->hide();
  }
}

bool ProgramEnding() { return g_endBegun; }

void ForgetProgramEnd() { g_endBegun = false; }

// ---- the answer a box takes -----------------------------------------------------------------

int AnswerThatChangesNothing(const std::vector<int>& answers) {
  for (int wanted : {kAnswerCancel, kAnswerNo, kAnswerAbort})
    if (std::find(answers.begin(), answers.end(), wanted) != answers.end()) return wanted;
  return answers.front();
}

void LogNotShownWhileEnding(const QString& asked) {
  qWarning("not shown, the program is ending: %s", qUtf8Printable(asked));
}

// ---- the marks the exit's saves consult -------------------------------------------------------

namespace {
QStringList& FilesNotReadWhole() {
  static QStringList paths;
  return paths;
}

// The file a path names however it is spelled ("/./", "//", a link to its folder): a save
// that spells a held file's path another way is held all the same.
QString FileKey(const QString& path) {
  const QFileInfo info(path);
  const QString file = info.canonicalFilePath();
  if (!file.isEmpty()) return file;
  const QString folder = info.absoluteDir().canonicalPath();
  return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                          : folder + QLatin1Char('/') + info.fileName();
}
}  // namespace

void HoldUntilReadWhole(const QString& path) {
  const QString key = FileKey(path);
  if (!FilesNotReadWhole().contains(key)) FilesNotReadWhole().append(key);
}

void MarkReadWhole(const QString& path) { FilesNotReadWhole().removeAll(FileKey(path)); }

bool AwaitingReadWhole(const QString& path) {
  return !FilesNotReadWhole().isEmpty() && FilesNotReadWhole().contains(FileKey(path));
}

// ---- the signals and the alarm ----------------------------------------------------------------

namespace {
int g_endSignalFds[2] = {-1, -1};
volatile std::sig_atomic_t g_endSignalsTaken = 0;
// 1 while a signal's end is held to its deadline; a test observing the ends has none.
volatile std::sig_atomic_t g_endAlarmArmed = 1;

// The time the exit has after the first signal, and after a further one (a log-off that
// does not wait, a user who asks again): whatever holds the exit up meanwhile (a blocking
// call, a long step), the process then ends. A save cut short keeps its old file whole.
constexpr unsigned kSecondsToEnd = 10;
constexpr unsigned kSecondsToEndWhenAskedAgain = 3;

void OnEndAlarm(int) {
  static const char kText[] = "slideshow: the exit did not finish in time; the program ends now\n";
  [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, kText, sizeof kText - 1);
  ::_exit(1);
}

// Only what a signal handler may do: a byte for the event loop, and the alarm.
void OnEndSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(g_endSignalFds[0], &byte, 1);
  if (g_endAlarmArmed) {
    g_endSignalsTaken = g_endSignalsTaken + 1;
    if (g_endSignalsTaken == 1)
      ::alarm(kSecondsToEnd);
    else if (g_endSignalsTaken == 2)
      ::alarm(kSecondsToEndWhenAskedAgain);
  }
  errno = saved;
}
}  // namespace

void InstallEndSignals(std::function<void()> closeProgram) {
  if (g_endSignalFds[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_endSignalFds) != 0) return;
  auto* notifier = new QSocketNotifier(g_endSignalFds[1], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp,
                   [closeProgram = std::move(closeProgram)] {
                     char byte;
                     [[maybe_unused]] ssize_t n = ::read(g_endSignalFds[1], &byte, 1);
                     // Nobody answers a box from now on, neither those open nor those the
                     // exit would raise.
                     Raise("termination signal", [&closeProgram] {
                       BeginProgramEnd();
                       closeProgram();
                     });
                   });
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &action, nullptr);
  struct sigaction deadline {};
  deadline.sa_handler = OnEndAlarm;
  sigemptyset(&deadline.sa_mask);
  ::sigaction(SIGALRM, &deadline, nullptr);
}

void ArmEndAlarm(bool armed) { g_endAlarmArmed = armed ? 1 : 0; }

}  // namespace platform
