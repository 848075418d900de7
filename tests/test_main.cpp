// Test entry: offscreen Qt, a throw-away data folder, one QApplication with the
// program's Japanese Qt texts, and core's services filled as the program fills them.
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mainwindow/mainwindow.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/startprogram.h"
#include "platform/swallowed.h"

namespace {
// Sharding is decided before environments are set up; clearing the variables then keeps
// the child processes that some tests start from being sharded away from their one test.
class ForgetShardingInChildren : public ::testing::Environment {
 public:
  void SetUp() override {
    qunsetenv("GTEST_TOTAL_SHARDS");
    qunsetenv("GTEST_SHARD_INDEX");
  }
};
// The swallowed errors the tests expect (tests/swallowed_expected.txt): a test, the labelled
// place in the source that swallows ("file#label") and the error number, one a line. Any
// other swallowed error fails the test it happens in, even a listed test's at another place
// or with another number; a place without a label ("file:line") can never be listed.
// SLIDESHOW_LIST_SWALLOWED=1 prints each swallowed error as a line of that file instead.
QString SwallowedKey(const QString& test, const platform::SwallowedError& error) {
  return QStringLiteral("%1 %2 %3").arg(test, error.key).arg(error.number);
}

QSet<QString> ExpectedSwallowed() {
  QSet<QString> keys;
  QFile file(QStringLiteral(SWALLOWED_EXPECTED));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
  int number = 0;
  while (!file.atEnd()) {
    ++number;
    const QString line = QString::fromUtf8(file.readLine()).simplified();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    // A place named by its line would be taken over by whatever swallows there next.
    if (!line.section(QLatin1Char(' '), 1, 1).contains(QLatin1Char('#'))) {
      std::fprintf(stderr, "%s:%d: a place is named by its label (file#label): %s\n",
                   SWALLOWED_EXPECTED, number, qUtf8Printable(line));
      std::exit(1);
    }
    keys.insert(line);
  }
  return keys;
}

void FailOnUnexpectedSwallowedErrors() {
  static const QSet<QString> expected = ExpectedSwallowed();
  static const bool listing = qEnvironmentVariableIntValue("SLIDESHOW_LIST_SWALLOWED") == 1;
  platform::SetSwallowedErrorRule([](const platform::SwallowedError& error) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return;  // outside a test
    const QString name = QStringLiteral("%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                     QString::fromUtf8(test->name()));
    const QString key = SwallowedKey(name, error);
    if (expected.contains(key)) return;
    if (listing) {
      std::printf("SWALLOWED-IN %s\n", qUtf8Printable(key));
      return;
    }
    ADD_FAILURE() << "a step swallowed an error the test does not expect (" << qUtf8Printable(key)
                  << "): " << qUtf8Printable(error.step) << ": " << qUtf8Printable(error.message);
  });
}

// A test that dies by a signal leaves no gtest line naming it: the handler writes the
// running test and the stack, then dies of the same signal so the run still fails.
char g_runningTest[512] = "(between tests)";

class RememberRunningTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& test) override {
    std::snprintf(g_runningTest, sizeof g_runningTest, "%s.%s", test.test_suite_name(),
                  test.name());
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::snprintf(g_runningTest, sizeof g_runningTest, "(between tests)");
  }
};

void ReportFatalSignal(int signal) {
  const char* what = strsignal(signal);
  const char* parts[] = {"\n*** fatal signal: ", what, " in test ", g_runningTest, "\n"};
  for (const char* part : parts) (void)!write(STDERR_FILENO, part, std::strlen(part));
  void* frames[64];
  backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void ReportFatalSignals() {
  // The sanitizers report SIGSEGV, SIGBUS and SIGFPE themselves, with more.
  for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_DFL) std::signal(signal, ReportFatalSignal);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir dataHome;
  qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ForgetShardingInChildren);
  ::testing::UnitTest::GetInstance()->listeners().Append(new RememberRunningTest);
  ReportFatalSignals();
  platform::Application app(argc, argv);
  // No test starts a program of the machine: starts are recorded, and only the scripts a
  // test wrote into its scratch folder run.
  platform::UseProgramStandIn(QDir::tempPath());
  // An error that escapes a handler is a fault of the product's code.
  platform::SetEscapedErrorRule([](const QString& what) {
    ADD_FAILURE() << "an error escaped a handler: " << what.toStdString();
  });
  platform::InstallFontSubstitutions();
  platform::InstallQtTranslations();
  mainwindow::Register();
  FailOnUnexpectedSwallowedErrors();
  return RUN_ALL_TESTS();
}
