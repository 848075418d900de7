// Targa, read here in every layout: Qt's reader and ImageMagick's each show some layouts
// wrongly (an identifier field, 5-bit levels, grey with alpha, a colour map a true-colour
// picture does not use, the fourth bytes older writers leave 0).
#include <QFile>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/imaging_codecs.h"
#include "platform/readguard.h"

namespace platform::imaging_detail {

namespace {

// What the 18-byte header says.
struct TargaHeader {
  int idLength = 0;
  int mapType = 0;
  int type = 0;  // 1 colour-mapped, 2 true colour, 3 grey; run-length apart
  bool runLength = false;
  int mapFirst = 0;
  int mapLength = 0;
  int mapBits = 0;
  int width = 0;
  int height = 0;
  int bits = 0;
  int alphaBits = 0;
  bool right = false;  // the first pixel of a row is its rightmost
  bool top = false;    // the first row is the top one
  int interleave = 0;  // an old way of storing rows out of order
  int MapEntryBytes() const { return (mapBits + 7) / 8; }
  qint64 PixelsAt() const {
    return 18 + idLength + (mapType == 1 ? qint64{mapLength} * MapEntryBytes() : 0);
  }
};

bool ValidColourBits(int bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// False when `head` holds no header of a layout the format defines.
bool ParseHeader(const QByteArray& head, TargaHeader* h) {
  if (head.size() < 18) return false;
  const auto* b = reinterpret_cast<const uchar*>(head.constData());
  h->idLength = b[0];
  h->mapType = b[1];
  h->type = b[2] & ~8;
  h->runLength = (b[2] & 8) != 0;
  h->mapFirst = static_cast<int>(qFromLittleEndian<quint16>(b + 3));
  h->mapLength = static_cast<int>(qFromLittleEndian<quint16>(b + 5));
  h->mapBits = b[7];
  h->width = static_cast<int>(qFromLittleEndian<quint16>(b + 12));
  h->height = static_cast<int>(qFromLittleEndian<quint16>(b + 14));
  h->bits = b[16];
  h->alphaBits = b[17] & 0x0F;
  h->right = (b[17] & 0x10) != 0;
  h->top = (b[17] & 0x20) != 0;
  h->interleave = b[17] >> 6;
  if (h->mapType > 1 || (b[2] & ~0x0B) != 0 || h->width == 0 || h->height == 0) return false;
  if (h->mapType == 1 && h->mapLength > 0 && !ValidColourBits(h->mapBits)) return false;
  switch (h->type) {
    case 1:
      return h->mapType == 1 && h->mapLength > 0 && (h->bits == 8 || h->bits == 16);
    case 2:
      return ValidColourBits(h->bits);
    case 3:
      return h->bits == 8 || h->bits == 16;
    default:
      return false;
  }
}

int FiveBits(quint32 v) { return static_cast<int>((v * 255 + 15) / 31); }

// A colour of 15 or 16 bits (alpha in the top bit), 24 (B G R) or 32 (B G R A) as
// unpremultiplied ARGB; `alpha` says whether the top bit of 16 bits is alpha.
QRgb ColourOf(const uchar* p, int bits, bool alpha) {
  switch (bits) {
    case 15:
    case 16: {
      const quint32 v = qFromLittleEndian<quint16>(p);
      const int a = bits == 16 && alpha && (v & 0x8000) == 0 ? 0 : 255;
      return qRgba(FiveBits(v >> 10 & 31), FiveBits(v >> 5 & 31), FiveBits(v & 31), a);
    }
    case 24:
      return qRgb(p[2], p[1], p[0]);
    default:
      return qRgba(p[2], p[1], p[0], p[3]);
  }
}

// The extension area's attributes type (0 no alpha, 1 and 2 undefined, 3 alpha, 4
// premultiplied alpha), found through the closing record of a version 2 file; -1 when
// the file has none.
int AttributesType(QFile& file) {
  constexpr int kExtensionSize = 495;
  const qint64 size = file.size();
  if (size < 18 + 26 || !file.seek(size - 26)) return -1;
  const QByteArray footer = file.read(26);
  if (footer.size() != 26 || footer.mid(8) != QByteArray("TRUEVISION-XFILE.\0", 18)) return -1;
  const qint64 extension =
      qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(footer.constData()));
  if (extension < 18 || extension > size - 26 - kExtensionSize || !file.seek(extension)) return -1;
  const QByteArray area = file.read(kExtensionSize);
  if (area.size() != kExtensionSize ||
      qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(area.constData())) < kExtensionSize)
    return -1;
  const int type = static_cast<uchar>(area[kExtensionSize - 1]);
  return type <= 4 ? type : -1;
}

}  // namespace

bool IsTargaSuffix(const QString& suffix) {
  static const QSet<QString> kTarga = {"tga", "vda", "icb", "vst"};
  return kTarga.contains(suffix);
}

bool TargaHeaderSize(const QByteArray& head, int* width, int* height, int* bits) {
  TargaHeader h;
  if (!ParseHeader(head, &h)) return false;
  *width = h.width;
  *height = h.height;
  *bits = h.type == 2 ? (h.bits == 15 ? 16 : h.bits) : (h.bits == 16 && h.type == 3 ? 16 : 8);
  return true;
}

QImage DecodeTarga(const QString& path, long long maxPixels) {
  QFile file(path);
  if (!OpenForReading(file)) return {};
  TargaHeader h;
  if (!ParseHeader(file.read(18), &h) || h.interleave != 0) return {};
  if (!WithinPixelBound(h.width, h.height, maxPixels)) return {};
  CountPictureDecode();
  const int attributes = AttributesType(file);
  // The colour map: needed by a colour-mapped picture, skipped by any other.
  std::vector<QRgb> map;
  const int entryBytes = h.MapEntryBytes();
  if (h.type == 1) {
    if (!file.seek(18 + h.idLength)) return {};
    const QByteArray bytes = file.read(qint64{h.mapLength} * entryBytes);
    if (bytes.size() != qint64{h.mapLength} * entryBytes) return {};
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    for (int i = 0; i < h.mapLength; ++i)
      map.push_back(ColourOf(b + i * entryBytes, h.mapBits, h.alphaBits > 0));
  }
  // Which pixels may carry alpha at all.
  const bool carriesAlpha = h.type == 1   ? h.mapBits == 32 || (h.mapBits == 16 && h.alphaBits > 0)
                            : h.type == 3 ? h.bits == 16
                                          : h.bits == 32 || (h.bits == 16 && h.alphaBits > 0);
  QImage image = NewLargePicture(QSize(h.width, h.height), QImage::Format_ARGB32);
  if (image.isNull()) return {};
  // Pixels a cut file does not give stay transparent black.
  image.fill(0);
  FileBytes in(file, h.PixelsAt());
  const int pixelBytes = (h.bits + 7) / 8;
  bool anyAlpha = false;
  const auto decode = [&](const uchar* p) -> QRgb {
    QRgb c;
    if (h.type == 1) {
      const int index =
          static_cast<int>(h.bits == 8 ? p[0] : qFromLittleEndian<quint16>(p)) - h.mapFirst;
      c = index >= 0 && index < h.mapLength ? map[static_cast<size_t>(index)] : qRgb(0, 0, 0);
    } else if (h.type == 3) {
      c = qRgba(p[0], p[0], p[0], h.bits == 16 ? p[1] : 255);
    } else {
      c = ColourOf(p, h.bits, h.alphaBits > 0);
    }
    anyAlpha = anyAlpha || qAlpha(c) != 0;
    return c;
  };
  // Pixels in file order: runs and plain packets over the whole picture (some writers let
  // a packet run on into the next row).
  const qint64 total = qint64{h.width} * h.height;
  qint64 done = 0;
  uchar pixel[4] = {};
  const auto place = [&](QRgb c) {
    const int row = static_cast<int>(done / h.width);
    const int column = static_cast<int>(done % h.width);
    const int x = h.right ? h.width - 1 - column : column;
    const int y = h.top ? row : h.height - 1 - row;
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = c;
    ++done;
  };
  while (done < total) {
    if (!h.runLength) {
      if (!in.Read(pixel, pixelBytes)) break;
      place(decode(pixel));
      continue;
    }
    uchar packet = 0;
    if (!in.Read(&packet, 1)) break;
    const qint64 count = std::min<qint64>((packet & 0x7F) + 1, total - done);
    if (packet & 0x80) {
      if (!in.Read(pixel, pixelBytes)) break;
      const QRgb c = decode(pixel);
      for (qint64 i = 0; i < count; ++i) place(c);
    } else {
      bool cut = false;
      for (qint64 i = 0; i < count && !cut; ++i) {
        cut = !in.Read(pixel, pixelBytes);
        if (!cut) place(decode(pixel));
      }
      if (cut) break;
    }
  }
  if (done == 0) return {};
  // The fourth byte or top bit is alpha when the extension area says so; without one,
  // unless every pixel has it 0, as older writers leave it.
  const bool alpha =
      carriesAlpha && (attributes == 3 || attributes == 4 || (attributes < 0 && anyAlpha));
  if (!alpha) {
    for (int y = 0; y < h.height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < h.width; ++x) line[x] |= 0xFF000000u;
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
  } else if (attributes == 4) {
    // Premultiplied: no colour level above its alpha.
    for (int y = 0; y < h.height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < h.width; ++x) {
        const int a = qAlpha(line[x]);
        line[x] = qRgba(std::min(qRed(line[x]), a), std::min(qGreen(line[x]), a),
                        std::min(qBlue(line[x]), a), a);
      }
    }
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  }
  return image;
}

}  // namespace platform::imaging_detail
