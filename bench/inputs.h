#pragma once
// Every timing program's inputs: written with every write checked, and there to be read
// before anything is measured. A benchmark without its input measures nothing: it says
// which input is missing and exits 2.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace bench {

constexpr int kInputMissing = 2;

// Prints why an input is unusable; always false.
inline bool InputFault(const QString& what, const QString& path) {
  std::printf("input %s: %s\n", qPrintable(what), qPrintable(path));
  std::fflush(stdout);
  return false;
}

// The folder the inputs go into, made when it is not there yet.
inline bool InputFolder(const QString& folder) {
  if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
    return InputFault(QStringLiteral("folder could not be made or written"), folder);
  return true;
}

// Writes `data` to `path`: opened, every byte written and flushed, or false.
inline bool WriteInput(const QString& path, const QByteArray& data) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush()) {
    file.remove();
    return InputFault(QStringLiteral("could not be written"), path);
  }
  file.close();
  if (file.error() != QFileDevice::NoError)
    return InputFault(QStringLiteral("could not be written"), path);
  return true;
}

// The input is there, a readable file with bytes in it.
inline bool InputThere(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable() || info.size() == 0)
    return InputFault(QStringLiteral("missing, empty or unreadable"), path);
  return true;
}

inline bool InputsThere(const QStringList& paths) {
  bool ok = true;
  for (const QString& path : paths) ok = InputThere(path) && ok;
  return ok;
}

// A picture input is there and its header gives the size expected.
inline bool PictureInputThere(const QString& path, QSize size) {
  if (!InputThere(path)) return false;
  QImageReader reader(path);
  reader.setAutoTransform(false);
  if (reader.size() != size)
    return InputFault(QStringLiteral("not a %1 x %2 picture").arg(size.width()).arg(size.height()),
                      path);
  return true;
}

}  // namespace bench
