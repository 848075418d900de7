// libtiff's side of the imaging control: the TIFF module, libtiff's handlers kept safe for
// every reader of TIFF in the process, and the whole pictures libtiff reads.
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <climits>
#include <cstdarg>
#include <cstdio>

#include "platform/imaging_codecs.h"
#include "platform/module_loader.h"
#include "platform/readguard.h"

namespace platform::imaging_detail {

namespace {

Q_LOGGING_CATEGORY(lcTiff, "slideshow.imaging.tiff")

int& TiffErrorsHere() {
  thread_local int errors = 0;
  return errors;
}

// libtiff's warnings, and its errors through LogTiffError. A warning refuses no picture: a
// fax whose lines end early is shown as libtiff reads it.
void LogTiffMessage(const char* module, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  qCDebug(lcTiff) << (module ? module : "") << text;
}

// Counted, so that a reader that goes on after libtiff's error (ImageMagick's TIFF coder,
// whose own handler is replaced here) is still known to have failed.
void LogTiffError(const char* module, const char* format, va_list args) {
  ++TiffErrorsHere();
  LogTiffMessage(module, format, args);
}

}  // namespace

int TiffErrorsOnThisThread() { return TiffErrorsHere(); }

const tiff_detail::TiffModule* TiffLibrary() {
  return LoadModuleInterface<tiff_detail::TiffModule>("tiff", tiff_detail::kTiffModuleAbi);
}

TiffFilePtr OpenTiff(const QString& path) {
  const tiff_detail::TiffModule* tiff = TiffLibrary();
  if (!tiff || !IsRegularFile(path)) return {nullptr, nullptr};
  ResetTiffHandlers();
  return {tiff->open(QFile::encodeName(path).constData()), tiff->close};
}

QImage DecodeTiffWhole(const QString& path, int page, long long maxPixels, bool* handled) {
  *handled = false;
  const TiffFilePtr opened = OpenTiff(path);
  if (!opened) return {};
  const tiff_detail::TiffModule* tiff = TiffLibrary();
  uint32_t width = 0, height = 0;
  const int errorsBefore = TiffErrorsOnThisThread();
  // The directory sound and within the file (the header walk saw the same), and the page
  // made the one read.
  if (!tiff->checkedSize(opened.get(), page, QFileInfo(path).size(), &width, &height) ||
      !WithinPixelBound(width, height, maxPixels) || width > INT_MAX / 4 || height > INT_MAX) {
    *handled = true;
    return {};
  }
  if (!tiff->beginRgba(opened.get())) return {};
  *handled = true;
  // r g b a bytes, the colours weighted by alpha: the picture's own layout.
  QImage image(static_cast<int>(width), static_cast<int>(height),
               QImage::Format_RGBA8888_Premultiplied);
  if (image.isNull() || image.bytesPerLine() != static_cast<qsizetype>(width) * 4) return {};
  CountPictureDecode();
  // In one call: libtiff then decodes each strip or tile once, into the picture.
  if (!tiff->readRgba(opened.get(), 0, height, image.bits())) return {};
  // libtiff goes on past a strip or tile it cannot decode; every other reader fails there.
  if (TiffErrorsOnThisThread() != errorsBefore) return {};
  bool opaque = true;
  for (uint32_t y = 0; y < height && opaque; ++y) {
    const uchar* line = image.constScanLine(static_cast<int>(y));
    for (uint32_t x = 0; x < width; ++x) opaque &= line[x * 4 + 3] == 255;
  }
  // The formats every other reader gives, which the show's composing takes (converted in
  // place: the same depth).
  return std::move(image).convertToFormat(opaque ? QImage::Format_RGB32
                                                 : QImage::Format_ARGB32_Premultiplied);
}

// ImageMagick's TIFF coder (loaded for CALS and others) installs libtiff handlers and a
// tag extender for the whole process that abort when a TIFF is opened outside its own
// calls, as Qt's TIFF reader does. They are replaced after each ImageMagick call and
// before each of Qt's reads.
void ResetTiffHandlers() {
  if (const tiff_detail::TiffModule* tiff = TiffLibrary())
    tiff->resetHandlers(LogTiffError, LogTiffMessage);
}

}  // namespace platform::imaging_detail
