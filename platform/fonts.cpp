#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <cstdlib>
#include <thread>

namespace platform {

namespace {

// On the heap and never destroyed: a process that ends without destroying its application
// object (exit() from a test driver) must not meet a joinable thread's destructor.
std::thread*& FillingThread() {
  static std::thread* filling = nullptr;
  return filling;
}

// fontconfig's configuration and caches, read on a thread of their own while the
// application object is made: Qt's font database, filled later, finds them read.
std::thread*& ReadingThread() {
  static std::thread* reading = nullptr;
  return reading;
}

// Before the application object goes, or at the process's exit, whichever comes first: the
// database belongs to the application.
void WaitForFilling() {
  if (FillingThread() && FillingThread()->joinable()) FillingThread()->join();
}

// Qt fills its font database once, under its own lock: a window that measures text
// meanwhile waits for it, as it would have filled it itself.
void StartFillingFontDatabase() {
  if (FillingThread()) return;
  FillingThread() = new std::thread([] { QFontDatabase::families(); });
  qAddPostRoutine(WaitForFilling);
  std::atexit(WaitForFilling);
}

}  // namespace

void StartReadingFontConfiguration() {
  // Qt's window-system connection takes the launcher's startup id out of the environment
  // while the application object is made: fontconfig must not read the environment then.
  if (ReadingThread() || qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID")) return;
  ReadingThread() = new std::thread([] { FcInit(); });
  std::atexit(WaitForFontConfiguration);
}

void WaitForFontConfiguration() {
  if (ReadingThread() && ReadingThread()->joinable()) ReadingThread()->join();
}

void InstallFontSubstitutions() {
  WaitForFontConfiguration();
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
