#include "platform/fonts.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <thread>

namespace platform {

namespace {

std::thread& FillingThread() {
  static std::thread filling;
  return filling;
}

// Before the application object goes: the database belongs to it.
void WaitForFilling() {
  if (FillingThread().joinable()) FillingThread().join();
}

// Qt fills its font database once, under its own lock: a window that measures text
// meanwhile waits for it, as it would have filled it itself.
void StartFillingFontDatabase() {
  if (FillingThread().joinable()) return;
  FillingThread() = std::thread([] { QFontDatabase::families(); });
  qAddPostRoutine(WaitForFilling);
}

}  // namespace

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
