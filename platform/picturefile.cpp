/*
 * Loads and saves pictures through an ImagingControl while deciding here which files are accepted
 * and how failures surface. LoadPicture checks that the path names an existing file (error 53),
 * then reads the first bytes so only JPEG, BMP and GIF reach the loader, and turns any other
 * loader ProgramError into kErrInvalidPicture. SavePicture never throws: it logs what it catches
 * and reports false.
 */
#include "platform/picturefile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/imaging.h"
#include "platform/program_error.h"
#include "platform/readguard.h"

namespace platform {

namespace {

// JPEG, BMP or GIF, by the file's first bytes.
bool SystemLoaderReads(const QString& path) {
  QFile file(path);
  if (!OpenForReading(file)) return false;
  // A file shorter than four bytes gives a shorter head; a prefix longer than the head does not
  // match, so such a file is rejected.
  const QByteArray head = file.read(4);
  if (head.startsWith("\xFF\xD8")) return true;
  if (head.startsWith("BM")) return true;
  return head.startsWith("GIF8");
}

[[noreturn]] void ThrowInvalid(const QString& path) {
  throw ProgramError(kErrInvalidPicture, QStringLiteral("Invalid picture: %1").arg(path),
                     QStringLiteral("LoadPicture"));
}

}  // namespace

QImage LoadPicture(const QString& path, QSize box, QSize* natural) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isFile()) {
    throw ProgramError(kErrFileNotFound, QStringLiteral("File not found: %1").arg(path),
                       QStringLiteral("LoadPicture"));
  }
  // The byte check runs first, so formats the imaging control could decode are still refused here.
  if (!SystemLoaderReads(path)) ThrowInvalid(path);
  ImagingControl loader;
  try {
    // Both sides must be positive to scale: a box of 0 by 300 loads the natural size.
    if (box.width() > 0 && box.height() > 0) {
      loader.LoadImageFileScaled(path, box.width(), box.height());
    } else {
      loader.LoadImageFile(path, 0, 0);
    }
  } catch (const ProgramError& e) {
    // The file may vanish after the isFile check; that error keeps number 53.
    if (e.Number() == kErrFileNotFound) throw;
    ThrowInvalid(path);
  }
  if (natural) *natural = QSize(loader.SourceWidth(), loader.SourceHeight());
  return loader.ImagePicture();
}

bool SavePicture(const QImage& picture, const QString& path) {
  if (picture.isNull()) return false;
  ImagingControl saver;
  saver.SetImagePicture(picture);
  try {
    // Success only when SaveImageFile returns 0.
    return saver.SaveImageFile(path, kImageFileBmp, 24, 0, false) == 0;
  } catch (const std::exception& e) {
    LogSwallowed(SwallowLabel{"save-picture"}, "SavePicture", e);
    return false;
  }
}

}  // namespace platform
