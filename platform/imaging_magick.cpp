// ImageMagick side of the imaging control: the older formats Qt has no reader for, and
// palette reduction. ImageMagick itself is in a module of its own (magick_module.h),
// loaded with the first picture that needs it.
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "platform/imaging_codecs.h"
#include "platform/magick_module.h"
#include "platform/module_loader.h"
#include "platform/readguard.h"

namespace platform::imaging_detail {
namespace {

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

// Formats Qt reads first, handed to ImageMagick when Qt gives up or is known to show them
// wrongly: Qt reads no TIFF of 12 or 16 bits a sample in CMYK, no BMP with the 52- or
// 56-byte header nor bit fields wider than 8 bits. Targa is the program's own reader's
// alone (DecodeTarga).
const QHash<QString, QString>& FallbackFormats() {
  static const QHash<QString, QString> formats = {
      {"tif", "TIFF"},
      {"tiff", "TIFF"},
      {"bmp", "BMP"},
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

}  // namespace

namespace {

// The module, loaded on the first call; nullptr (and a warning in the log) when it cannot
// be loaded: the pictures only it reads are then unreadable.
const MagickModule* Module() {
  return LoadModuleInterface<MagickModule>("magick", kMagickModuleAbi);
}

const MagickHost& Host() {
  static const MagickHost host{&OpenForReading, &ResetTiffHandlers, &ReduceRows, &ToIndexedExact};
  return host;
}

// The ImageMagick format of the file, and whether it is a BMP whose fourth bytes are no
// alpha; false when ImageMagick is not to read it.
bool MagickFormatOf(const QString& path, const QString& suffix, QString* format, bool* opaqueBmp) {
  QFile file(path);
  if (!OpenForReading(file)) return false;
  const QByteArray head = file.read(4096);
  *format = ResolveFormat(head, suffix);
  if (format->isEmpty() || file.size() == 0) return false;
  *opaqueBmp = *format == QLatin1String("BMP") && !BmpDeclaresAlpha(head);
  return true;
}

}  // namespace

bool IsMagickSuffix(const QString& suffix) { return MagickFormats().contains(suffix); }

QImage ReadWithMagick(const QString& path, const QString& suffix, int page, int minWidth,
                      int minHeight, long long maxPixels) {
  QString format;
  bool opaqueBmp = false;
  if (!MagickFormatOf(path, suffix, &format, &opaqueBmp)) return {};
  const MagickModule* module = Module();
  if (!module) return {};
  CountPictureDecode();
  // libtiff's errors reach the program's handler, not ImageMagick, which goes on with a
  // picture of what it could not read: the read fails as libtiff's error says.
  const int tiffErrors = TiffErrorsOnThisThread();
  QImage image =
      module->read(Host(), path, format, opaqueBmp, page, minWidth, minHeight, maxPixels);
  if (TiffErrorsOnThisThread() != tiffErrors) return {};
  return image;
}

bool PingWithMagick(const QString& path, const QString& suffix, int page, ImageFileInfo* info) {
  QString format;
  bool opaqueBmp = false;
  if (!MagickFormatOf(path, suffix, &format, &opaqueBmp)) return false;
  const MagickModule* module = Module();
  return module && module->ping(Host(), path, format, page, info);
}

QImage QuantizeToIndexed(const QImage& picture, int colors, bool dither) {
  QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  QImage exact = ToIndexedExact(rgb);
  if (!exact.isNull() && exact.colorCount() <= colors) return exact;
  if (const MagickModule* module = Module()) {
    QImage indexed = module->quantize(Host(), rgb, colors, dither);
    if (!indexed.isNull()) return indexed;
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
