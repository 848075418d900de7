/*
 * Holds one reader token in g_token, 0 while stopped, so that starting and stopping are each
 * idempotent. Reads the orientation tag and reduces it to 1, 3, 6 or 8. Every failure is logged
 * and answered as 1.
 */
#include "core/orientation.h"

#include "platform/exif.h"
#include "platform/swallowed.h"

namespace core {
namespace {
int g_token = 0;
}  // namespace

void StartExifReading() {
  if (g_token != 0) return;
  g_token = platform::StartExifReader();
}

void StopExifReading() {
  if (g_token == 0) return;
  platform::StopExifReader(g_token);
  g_token = 0;
}

int ExifReadingToken() { return g_token; }

int GetExifOrientation(const QString& path) {
  try {
    StartExifReading();
  } catch (...) {
    platform::LogSwallowed(platform::SwallowLabel{"exif-start"}, "EXIF reader start");
    return 1;
  }
  return ReadUprightTurn(path);
}

int ReadUprightTurn(const QString& path) {
  try {
    const int value = platform::ReadExifOrientation(path);
    if (value == 3 || value == 6 || value == 8) return value;
  } catch (...) {
    platform::LogSwallowed(platform::SwallowLabel{"exif-read"}, "EXIF orientation read");
  }
  return 1;
}

}  // namespace core
