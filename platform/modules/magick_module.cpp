// The ImageMagick module: the older formats Qt has no reader for, and palette reduction.
// A library of its own, loaded on first use (platform/module_loader.h), so that the
// program's start does not load ImageMagick's libraries.
#include "platform/magick_module.h"

#include <Magick++.h>

#include <QFile>
#include <QSet>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>

#include "platform/imaging_codecs.h"

namespace platform::imaging_detail {
namespace {

void InitMagick(const MagickHost& host) {
  static std::once_flag once;
  std::call_once(once, [&host] {
    Magick::InitializeMagick(nullptr);
    // Before the first read, a second line behind the pixel bound. ImageMagick keeps a
    // picture at 8 bytes a pixel: up to kMagickMemoryBytes in memory, a larger one in a
    // temporary file that is read and written, never mapped, so that it costs disk, not
    // the process's memory. The system's policy may lower any of these (Debian's: 16000
    // pixels a side, 128 megapixels, 1 GiB of disk).
    Magick::ResourceLimits::width(65535);
    Magick::ResourceLimits::height(65535);
    Magick::ResourceLimits::area(static_cast<MagickCore::MagickSizeType>(kMaxDecodedPixels));
    Magick::ResourceLimits::memory(kMagickMemoryBytes);
    Magick::ResourceLimits::map(0);
    Magick::ResourceLimits::disk(1ull << 30);
    // The TIFF coder installs its libtiff handlers when it is loaded: loaded here, once,
    // and its handlers replaced at once, not in the middle of a later read.
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    MagickCore::GetMagickInfo("TIFF", exception);
    MagickCore::DestroyExceptionInfo(exception);
    host.resetTiffHandlers();
  });
}

// ImageMagick reads the plain raster formats through a stream of ours, closed by us: the
// file is never all in memory at once, and no character of its name is read as one of
// ImageMagick's file name rules. The coders that hand an embedded picture to another
// coder (CALS, WPG, PICT, ...) would hand it the same stream: they get the bytes in memory.
bool StreamsFormat(const QString& format) {
  static const QSet<QString> kPlain = {"PSD", "PCX", "DCX", "SUN"};
  return kPlain.contains(format);
}

// The whole file in memory once, handed to ImageMagick without a copy.
bool LoadBlob(const MagickHost& host, const QString& path, Magick::Blob* blob) {
  QFile file(path);
  if (!host.openForReading(file)) return false;
  const qint64 size = file.size();
  if (size <= 0) return false;
  auto* bytes = new (std::nothrow) char[static_cast<size_t>(size)];
  if (!bytes) return false;
  if (file.read(bytes, size) != size) {
    delete[] bytes;
    return false;
  }
  blob->updateNoCopy(bytes, static_cast<size_t>(size), Magick::Blob::NewAllocator);
  return true;
}

struct Stream {
  std::FILE* file = nullptr;
  ~Stream() {
    if (file) std::fclose(file);
  }
};

constexpr const char* kPixelMap = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "BGRA" : "ARGB";
constexpr const char* kOpaqueMap = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "BGRP" : "PRGB";

void PrepareRead(Magick::Image& image, int page) {
  image.subImage(page > 0 ? page : 0);
  image.subRange(1);
}

int BitsOfPinged(const Magick::Image& image) {
  if (image.classType() == MagickCore::PseudoClass) {
    return image.colorMapSize() <= 2 ? 1 : (image.colorMapSize() <= 16 ? 4 : 8);
  }
  return image.matte() ? 32 : 24;
}

// Reads (or only pings) the picture file into `image`; false when ImageMagick cannot.
bool OpenWithMagick(const MagickHost& host, const QString& path, const QString& format,
                    bool opaqueBmp, int page, bool pingOnly, long long maxPixels,
                    Magick::Image& image) {
  struct AfterMagick {
    const MagickHost& host;
    ~AfterMagick() { host.resetTiffHandlers(); }
  } after{host};
  InitMagick(host);
  const bool streamed = StreamsFormat(format);
  Magick::Blob blob;
  if (!streamed && !LoadBlob(host, path, &blob)) return false;
  // A warning (a damaged tail, an unknown tag) still leaves a usable picture.
  const auto attempt = [&](bool ping) {
    Stream stream;
    if (streamed) {
      stream.file = std::fopen(QFile::encodeName(path).constData(), "rb");
      if (!stream.file) return false;
    }
    bool ok = true;
    try {
      PrepareRead(image, page);
      if (streamed) {
        image.imageInfo()->file = stream.file;
        if (ping) {
          image.ping(format.toStdString() + ":");
        } else {
          image.read(format.toStdString() + ":");
        }
      } else {
        image.magick(format.toStdString());
        if (ping) {
          image.ping(blob);
        } else {
          image.read(blob);
        }
      }
    } catch (const Magick::Warning&) {
    } catch (const Magick::Exception&) {
      ok = false;
    }
    image.imageInfo()->file = nullptr;
    return ok;
  };
  // The header's size first: a few bytes can declare a picture of gigabytes.
  if (!attempt(true)) return false;
  if (!WithinPixelBound(image.columns(), image.rows(), maxPixels)) return false;
  if (!pingOnly && !attempt(false)) return false;
  if (opaqueBmp) {
    try {
      image.opacity(0);  // fully opaque
      image.matte(false);
    } catch (const Magick::Exception&) {
      return false;
    }
  }
  return true;
}

QImage ReadPixels(const MagickHost& host, Magick::Image& image, int minWidth, int minHeight);

QImage Read(const MagickHost& host, const QString& path, const QString& format, bool opaqueBmp,
            int page, int minWidth, int minHeight, long long maxPixels) {
  Magick::Image image;
  if (!OpenWithMagick(host, path, format, opaqueBmp, page, false, maxPixels, image)) return {};
  return ReadPixels(host, image, minWidth, minHeight);
}

// The pixels of the picture read into `image`, reduced when a minimum size is given.
QImage ReadPixels(const MagickHost& host, Magick::Image& image, int minWidth, int minHeight) {
  try {
    const int w = static_cast<int>(image.columns());
    const int h = static_cast<int>(image.rows());
    if (w <= 0 || h <= 0) return {};
    if (image.colorSpace() == MagickCore::CMYKColorspace ||
        image.colorSpace() == MagickCore::YCCColorspace) {
      image.colorSpace(MagickCore::sRGBColorspace);
    }
    const MagickCore::ImageType type = image.type();
    const bool alpha = image.matte();
    if (minWidth > 0 && minHeight > 0) {
      QImage reduced =
          host.reduceRows(w, h, minWidth, minHeight, [&](int y, int rows, uchar* rgba) {
            image.write(0, y, static_cast<size_t>(w), static_cast<size_t>(rows), "RGBA",
                        Magick::CharPixel, rgba);
            return true;
          });
      if (!reduced.isNull()) return reduced;
    }
    if (!alpha && (type == MagickCore::BilevelType || type == MagickCore::GrayscaleType)) {
      QImage grey(w, h, QImage::Format_Grayscale8);
      if (grey.isNull()) return {};
      // Row by row: a Grayscale8 row is padded to 4 bytes.
      for (int y = 0; y < h; ++y)
        image.write(0, y, static_cast<size_t>(w), 1, "I", Magick::CharPixel, grey.scanLine(y));
      if (type == MagickCore::BilevelType)
        return grey.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
      return grey;
    }
    // Opaque pictures come with an alpha of 255, as RGB32 wants its unused byte.
    QImage out(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (out.isNull()) return {};
    image.write(0, 0, w, h, kPixelMap, Magick::CharPixel, out.bits());
    if (!alpha && type == MagickCore::PaletteType) {
      QImage indexed = host.toIndexedExact(out);
      if (!indexed.isNull()) return indexed;
    }
    return out;
  } catch (const Magick::Exception&) {
    return {};
  }
}

bool Ping(const MagickHost& host, const QString& path, const QString& format, int page,
          ImageFileInfo* info) {
  Magick::Image image;
  if (!OpenWithMagick(host, path, format, false, page, true, kMaxDecodedPixels, image))
    return false;
  try {
    if (image.columns() == 0 || image.rows() == 0) return false;
    info->width = static_cast<int>(image.columns());
    info->height = static_cast<int>(image.rows());
    info->bitsPerPixel = BitsOfPinged(image);
    info->format = QString::fromStdString(image.magick()).toLower();
    return true;
  } catch (const Magick::Exception&) {
    return false;
  }
}

QImage Quantize(const MagickHost& host, const QImage& rgb, int colors, bool dither) {
  InitMagick(host);
  try {
    const int w = rgb.width();
    const int h = rgb.height();
    Magick::Image image(w, h, kOpaqueMap, Magick::CharPixel, rgb.constBits());
    image.quantizeColors(static_cast<size_t>(colors));
    image.quantizeDither(dither);
    if (dither) image.quantizeDitherMethod(MagickCore::FloydSteinbergDitherMethod);
    image.quantize();
    QImage out(w, h, QImage::Format_ARGB32);
    image.write(0, 0, w, h, kPixelMap, Magick::CharPixel, out.bits());
    return host.toIndexedExact(out.convertToFormat(QImage::Format_RGB32));
  } catch (const Magick::Exception&) {
    return {};
  }
}

const MagickModule kModule = {kMagickModuleAbi, &Read, &Ping, &Quantize};

}  // namespace
}  // namespace platform::imaging_detail

extern "C" __attribute__((visibility("default"))) const void* slideshow_module_entry() {
  return &platform::imaging_detail::kModule;
}
