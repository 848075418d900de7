#pragma once
// The interface of the ImageMagick module (platform/modules/magick_module.cpp), loaded on
// the first picture that needs ImageMagick: the program links no ImageMagick library.
#include <QImage>
#include <QString>
#include <functional>

#include "platform/imaging.h"

class QFile;

namespace platform::imaging_detail {

// Parts of the program the module uses.
struct MagickHost {
  bool (*openForReading)(QFile& file);
  void (*resetTiffHandlers)();
  QImage (*reduceRows)(int width, int height, int minWidth, int minHeight,
                       const std::function<bool(int y, int rows, uchar* rgba)>& fetch);
  QImage (*toIndexedExact)(const QImage& picture);
};

// Changes with any change of the structures here.
constexpr int kMagickModuleAbi = 1;

struct MagickModule {
  int abi;
  // ReadWithMagick and PingWithMagick (imaging_codecs.h) of a file whose ImageMagick format
  // is `format`; opaqueBmp: a BMP whose fourth bytes are no alpha.
  QImage (*read)(const MagickHost& host, const QString& path, const QString& format, bool opaqueBmp,
                 int page, int minWidth, int minHeight, long long maxPixels);
  bool (*ping)(const MagickHost& host, const QString& path, const QString& format, int page,
               ImageFileInfo* info);
  // `rgb` (RGB32) reduced to at most `colors` colours; null when ImageMagick fails.
  QImage (*quantize)(const MagickHost& host, const QImage& rgb, int colors, bool dither);
};

}  // namespace platform::imaging_detail
