#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// On the heap and never destroyed: a process that ends without destroying its application
// object (exit() from a test driver) must not meet a joinable thread's destructor.
std::thread*& FillingThread() {
  static std::thread* filling = nullptr;
  return filling;
}

std::thread*& ConfigurationThread() {
  static std::thread* reading = nullptr;
  return reading;
}

// Joined once, by whichever comes first: the database's filling or the process's exit.
void WaitForConfiguration() {
  static std::once_flag joined;
  std::call_once(joined, [] {
    if (ConfigurationThread()) ConfigurationThread()->join();
  });
}

// Before the application object goes, or at the process's exit, whichever comes first: the
// database belongs to the application.
void WaitForFilling() {
  if (FillingThread() && FillingThread()->joinable()) FillingThread()->join();
  WaitForConfiguration();
}

// Qt fills its font database once, under its own lock: a window that measures text
// meanwhile waits for it, as it would have filled it itself.
void StartFillingFontDatabase() {
  if (FillingThread()) return;
  FillingThread() = new std::thread([] {
    // Qt's database starts from fontconfig's configuration: two readings of it would each
    // take the whole time.
    WaitForConfiguration();
    QFontDatabase::families();
  });
  qAddPostRoutine(WaitForFilling);
  std::atexit(WaitForFilling);
}

}  // namespace

void StartReadingFontConfiguration() {
  if (ConfigurationThread()) return;
  ConfigurationThread() = new std::thread([] { FcInit(); });
  std::atexit(WaitForConfiguration);
}

void InstallFontSubstitutions() {
  StartFillingFontDatabase();
  QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
  QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
  QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
  QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));
  QFont::insertSubstitution(QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"));
  QFont::insertSubstitution(QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho"));
  QFont::insertSubstitution(QStringLiteral("System"),
                            QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}

}  // namespace platform
