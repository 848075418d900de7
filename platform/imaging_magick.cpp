// ImageMagick side of the imaging control: the older formats Qt has no reader for, and
// palette reduction.
#include <Magick++.h>
#include <tiffio.h>

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/imaging_codecs.h"
#include "platform/readguard.h"

namespace platform::imaging_detail {
namespace {

void InitMagick() {
  static std::once_flag once;
  std::call_once(once, [] {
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
    ResetTiffHandlers();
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
bool LoadBlob(const QString& path, Magick::Blob* blob) {
  QFile file(path);
  if (!OpenForReading(file)) return false;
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

// Suffix to ImageMagick format name, for the formats we hand to ImageMagick.
const QHash<QString, QString>& MagickFormats() {
  static const QHash<QString, QString> formats = {
      {"psd", "PSD"}, {"pdd", "PSD"},  {"pcx", "PCX"},   {"dcx", "DCX"},   {"ras", "SUN"},
      {"sun", "SUN"}, {"rs", "SUN"},   {"pict", "PICT"}, {"pct", "PICT"},  {"pic", "PICT"},
      {"wpg", "WPG"}, {"pcd", "PCD"},  {"cal", "CALS"},  {"cals", "CALS"}, {"ct1", "CALS"},
      {"mac", "MAC"}, {"pntg", "MAC"}, {"eps", "EPS"},   {"epsf", "EPS"},  {"ps", "PS"},
  };
  return formats;
}

constexpr const char* kPixelMap = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "BGRA" : "ARGB";
constexpr const char* kOpaqueMap = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "BGRP" : "PRGB";

// Formats Qt reads first, handed to ImageMagick when Qt gives up or is known to show them
// wrongly: Qt reads only some kinds of Targa file (and those of 16 bits wrongly), no TIFF
// of 12 or 16 bits a sample in CMYK, no BMP with the 52- or 56-byte header nor bit fields
// wider than 8 bits.
const QHash<QString, QString>& FallbackFormats() {
  static const QHash<QString, QString> formats = {
      {"tga", "TGA"},  {"vda", "TGA"},   {"icb", "TGA"}, {"vst", "TGA"},
      {"tif", "TIFF"}, {"tiff", "TIFF"}, {"bmp", "BMP"},
  };
  return formats;
}

// ImageMagick is only ever given a format by name, never left to guess: some of its
// coders (vector scripts and the like) would read other files on the content's request.
// Formats Qt reads (PNG, GIF, JPEG) stay with Qt alone, a TIFF or BMP goes to ImageMagick
// only after Qt's reader: a second decode of a broken file would only double its cost.
// ImageMagick's TIFF coder installs process-wide libtiff handlers that abort on the next
// error Qt's TIFF reader meets: they are replaced after each of its calls
// (ResetTiffHandlers).
QString SniffFormat(const QByteArray& data) {
  using namespace std::string_view_literals;
  static const struct {
    int offset;
    std::string_view magic;
    const char* format;
  } signatures[] = {
      {0, "8BPS"sv, "PSD"},
      {0, "\x59\xA6\x6A\x95"sv, "SUN"},
      {0, "\xFFWPC"sv, "WPG"},
      {2048, "PCD_IPI"sv, "PCD"},
      {0, "srcdocid:"sv, "CALS"},
      {0, "rorient:"sv, "CALS"},
      {0, "version: MIL-STD-1840"sv, "CALS"},
  };
  const std::string_view bytes(data.constData(), static_cast<size_t>(data.size()));
  for (const auto& s : signatures) {
    if (bytes.size() >= s.offset + s.magic.size() &&
        bytes.substr(s.offset, s.magic.size()) == s.magic) {
      return QString::fromLatin1(s.format);
    }
  }
  // PCX: maker byte 10, a known version, run-length encoding.
  if (bytes.size() >= 128 && bytes[0] == '\x0A' &&
      "\0\2\3\4\5"sv.find(bytes[1]) != std::string_view::npos && bytes[2] == 1) {
    return QStringLiteral("PCX");
  }
  if (bytes.substr(0, 4) == "II*\0"sv || bytes.substr(0, 4) == "MM\0*"sv)
    return QStringLiteral("TIFF");
  if (bytes.substr(0, 2) == "BM"sv) return QStringLiteral("BMP");
  return {};
}

// Whether a BMP's pixels carry transparency: only through an alpha bit field. Otherwise
// ImageMagick reads the unused fourth byte of a pixel or palette entry as alpha.
bool BmpDeclaresAlpha(const QByteArray& data) {
  if (data.size() < 54) return false;
  const auto le32 = [&data](int at) {
    return static_cast<quint32>(static_cast<uchar>(data[at])) |
           static_cast<quint32>(static_cast<uchar>(data[at + 1])) << 8 |
           static_cast<quint32>(static_cast<uchar>(data[at + 2])) << 16 |
           static_cast<quint32>(static_cast<uchar>(data[at + 3])) << 24;
  };
  const quint32 infoSize = le32(14), compression = le32(30);
  if (infoSize == 64 || (compression != 3 && compression != 6)) return false;
  // The alpha mask: in the header from 56 bytes on, after the three masks of a 40-byte one.
  const int at = 14 + 40 + 12;
  if ((infoSize < 56 && compression != 6) || data.size() < at + 4) return false;
  return le32(at) != 0;
}

// The format to hand to ImageMagick: from the file's suffix, else from its signature.
QString ResolveFormat(const QByteArray& data, const QString& suffix) {
  QString format = MagickFormats().value(suffix);
  if (format.isEmpty()) format = FallbackFormats().value(suffix);
  if (format.isEmpty()) format = SniffFormat(data);
  return format;
}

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

}  // namespace

namespace {

Q_LOGGING_CATEGORY(lcTiff, "slideshow.imaging.tiff")

void LogTiffMessage(const char* module, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  qCDebug(lcTiff) << (module ? module : "") << text;
}

}  // namespace

// ImageMagick's TIFF coder (loaded for CALS and others) installs libtiff handlers and a
// tag extender for the whole process that abort when a TIFF is opened outside its own
// calls, as Qt's TIFF reader does. They are replaced after each ImageMagick call and
// before each of Qt's reads.
void ResetTiffHandlers() {
  TIFFSetErrorHandler(LogTiffMessage);
  TIFFSetWarningHandler(LogTiffMessage);
  TIFFSetErrorHandlerExt(nullptr);
  TIFFSetWarningHandlerExt(nullptr);
  TIFFSetTagExtender(nullptr);
}

bool IsMagickSuffix(const QString& suffix) { return MagickFormats().contains(suffix); }

// Reads (or only pings) the picture file into `image`; false when ImageMagick cannot.
static bool OpenWithMagick(const QString& path, const QString& suffix, int page, bool pingOnly,
                           long long maxPixels, Magick::Image& image) {
  QFile file(path);
  if (!OpenForReading(file)) return false;
  const QByteArray head = file.read(4096);
  const QString format = ResolveFormat(head, suffix);
  if (format.isEmpty() || file.size() == 0) return false;
  struct AfterMagick {
    ~AfterMagick() { ResetTiffHandlers(); }
  } after;
  InitMagick();
  const bool streamed = StreamsFormat(format);
  Magick::Blob blob;
  if (!streamed && !LoadBlob(path, &blob)) return false;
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
  if (format == QLatin1String("BMP") && !BmpDeclaresAlpha(head)) {
    try {
      image.opacity(0);  // fully opaque
      image.matte(false);
    } catch (const Magick::Exception&) {
      return false;
    }
  }
  return true;
}

QImage ReadWithMagick(const QString& path, const QString& suffix, int page, int minWidth,
                      int minHeight, long long maxPixels) {
  Magick::Image image;
  if (!OpenWithMagick(path, suffix, page, false, maxPixels, image)) return {};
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
      // For a show: averaged down a band of rows at a time, never held whole as 32 bits.
      QImage reduced = ReduceRows(w, h, minWidth, minHeight, [&](int y, int rows, uchar* rgba) {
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
      QImage indexed = ToIndexedExact(out);
      if (!indexed.isNull()) return indexed;
    }
    return out;
  } catch (const Magick::Exception&) {
    return {};
  }
}

bool PingWithMagick(const QString& path, const QString& suffix, int page, ImageFileInfo* info) {
  Magick::Image image;
  if (!OpenWithMagick(path, suffix, page, true, kMaxDecodedPixels, image)) return false;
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

QImage QuantizeToIndexed(const QImage& picture, int colors, bool dither) {
  QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  QImage exact = ToIndexedExact(rgb);
  if (!exact.isNull() && exact.colorCount() <= colors) return exact;
  InitMagick();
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
    QImage indexed = ToIndexedExact(out.convertToFormat(QImage::Format_RGB32));
    if (!indexed.isNull()) return indexed;
  } catch (const Magick::Exception&) {
  }
  // ImageMagick failed: Qt's own reduction is coarser but always works.
  return rgb.convertToFormat(QImage::Format_Indexed8,
                             dither ? Qt::DiffuseDither : Qt::ThresholdDither);
}

QImage ToIndexedExact(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width();
  const int h = rgb.height();
  QImage out(w, h, QImage::Format_Indexed8);
  if (out.isNull()) return {};
  QHash<QRgb, int> index;
  QList<QRgb> table;
  for (int y = 0; y < h; ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* dst = out.scanLine(y);
    QRgb last = 0;
    int lastIndex = -1;
    for (int x = 0; x < w; ++x) {
      const QRgb c = src[x] | 0xff000000u;
      if (lastIndex < 0 || c != last) {
        auto it = index.constFind(c);
        if (it == index.constEnd()) {
          if (table.size() == 256) return {};
          it = index.insert(c, static_cast<int>(table.size()));
          table.append(c);
        }
        last = c;
        lastIndex = *it;
      }
      dst[x] = static_cast<uchar>(lastIndex);
    }
  }
  out.setColorTable(table);
  out.setDotsPerMeterX(picture.dotsPerMeterX());
  out.setDotsPerMeterY(picture.dotsPerMeterY());
  return out;
}

}  // namespace platform::imaging_detail
