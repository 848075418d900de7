/*
 * Finds, opens and caches the module libraries. Each name is tried as libslideshow-<name>.so,
 * first beside the running executable and then in SLIDESHOW_MODULE_DIR. The file is opened with
 * dlopen and its slideshow_module_entry is called. Every result, failures included, is kept in a
 * map behind a mutex, so a name is loaded at most once and its failure is logged only on the first
 * call.
 */
#include "platform/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <map>
#include <mutex>
#include <string>

Q_LOGGING_CATEGORY(lcModule, "slideshow.module")

namespace platform {

namespace {

struct Loaded {
  const void* entry = nullptr;
  QString error;
};

// The folder of the running program, read from the kernel: no application object is
// needed, and it is right wherever the program was started from.
QString ProgramFolder() {
  char path[4096];
  // readlink writes no terminator, so one byte is kept free for the '\0' set below.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  path[n] = '\0';
  const QString file = QString::fromLocal8Bit(path, n);
  return file.left(file.lastIndexOf(QLatin1Char('/')));
}

Loaded Load(const char* name) {
  const QString file = QStringLiteral("libslideshow-%1.so").arg(QLatin1String(name));
  QStringList tried;
  for (const QString& folder : {ProgramFolder(), QStringLiteral(SLIDESHOW_MODULE_DIR)}) {
    // When both folders are the same, the second is skipped, so the "not found" text lists each
    // path once.
    if (folder.isEmpty() || tried.contains(folder + QLatin1Char('/') + file)) continue;
    const QString path = folder + QLatin1Char('/') + file;
    tried << path;
    // An unreadable file moves on to the next folder, while a dlopen failure ends the search with
    // dlerror's text.
    if (access(QFile::encodeName(path).constData(), R_OK) != 0) continue;
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return {nullptr, QString::fromLocal8Bit(dlerror())};
    using Entry = const void* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "slideshow_module_entry"));
    if (!entry) return {nullptr, path + QStringLiteral(": no module entry")};
    return {entry(), QString()};
  }
  return {nullptr, QStringLiteral("not found: ") + tried.join(QStringLiteral(", "))};
}

}  // namespace

const void* LoadModule(const char* name, QString* error) {
  static std::mutex mutex;
  static std::map<std::string, Loaded> modules;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = modules.find(name);
  if (it == modules.end()) {
    // A failure is cached as well: later calls return nullptr with the same reason, without
    // retrying or warning again.
    it = modules.emplace(name, Load(name)).first;
    if (!it->second.entry)
      qCWarning(lcModule).noquote()
          << "the module" << name << "cannot be loaded:" << it->second.error;
  }
  // On success *error is set to an empty string.
  if (error) *error = it->second.error;
  return it->second.entry;
}

void NoteModuleOfAnotherBuild(const char* name, QString* error) {
  const QString reason =
      QStringLiteral("the %1 module is of another build").arg(QLatin1String(name));
  qCWarning(lcModule).noquote() << reason;
  if (error) *error = reason;
}

}  // namespace platform
