// libtiff's side of the imaging control: the TIFF module, and libtiff's handlers kept safe
// for every reader of TIFF in the process.
#include <QFile>
#include <QLoggingCategory>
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

// ImageMagick's TIFF coder (loaded for CALS and others) installs libtiff handlers and a
// tag extender for the whole process that abort when a TIFF is opened outside its own
// calls, as Qt's TIFF reader does. They are replaced after each ImageMagick call and
// before each of Qt's reads.
void ResetTiffHandlers() {
  if (const tiff_detail::TiffModule* tiff = TiffLibrary())
    tiff->resetHandlers(LogTiffError, LogTiffMessage);
}

}  // namespace platform::imaging_detail
