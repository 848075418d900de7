// Two old two-colour and few-colour raster formats no library here reads, Microsoft Paint
// and GEM raster, and the BMP layouts Qt's reader refuses or shows at wrong levels. Each
// is read from the file through a buffer; every pixel of the result is set, whatever the
// file holds.
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/imaging_codecs.h"
#include "platform/readguard.h"

namespace platform::imaging_detail {

namespace {

// The file's bytes in order; past its end, Next() gives false.
class ByteSource {
 public:
  explicit ByteSource(const QString& path)
      : file_(path), ok_(OpenForReading(file_)), bytes_(file_, 0) {}
  bool Ok() const { return ok_; }
  bool Next(uchar* byte) { return bytes_.Next(byte); }
  bool Read(uchar* out, qsizetype n) { return bytes_.Read(out, n); }

 private:
  QFile file_;
  bool ok_;
  FileBytes bytes_;
};

quint32 Le16At(const uchar* b) { return b[0] | static_cast<quint32>(b[1]) << 8; }
quint32 Be16At(const uchar* b) { return static_cast<quint32>(b[0]) << 8 | b[1]; }
quint32 Be16At(const QByteArray& b, int at) {
  return Be16At(reinterpret_cast<const uchar*>(b.constData()) + at);
}

// ---- Microsoft Paint --------------------------------------------------------------------

// One run-length row of the second version: a zero, a count and a byte to repeat; or a
// count of plain bytes that follow. What does not fit the row is dropped.
void ExpandMspRow(const std::vector<uchar>& coded, uchar* row, int rowBytes) {
  int out = 0;
  size_t in = 0;
  while (in < coded.size() && out < rowBytes) {
    const uchar kind = coded[in++];
    if (kind == 0) {
      if (in + 2 > coded.size()) break;
      const int count = coded[in];
      const uchar value = coded[in + 1];
      in += 2;
      const int n = std::min(count, rowBytes - out);
      std::memset(row + out, value, static_cast<size_t>(n));
      out += n;
    } else {
      const int n = std::min<int>({kind, rowBytes - out, static_cast<int>(coded.size() - in)});
      std::memcpy(row + out, coded.data() + in, static_cast<size_t>(n));
      out += n;
      in += kind;
    }
  }
}

// ---- GEM raster -------------------------------------------------------------------------

// The 16 standard colours of a 4-plane picture, in pixel value order.
constexpr QRgb kGemColours[16] = {
    0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF00FFFF, 0xFFFFFF00, 0xFFFF00FF,
    0xFFC0C0C0, 0xFF808080, 0xFF800000, 0xFF008000, 0xFF000080, 0xFF008080, 0xFF808000, 0xFF800080,
};

struct GemHeader {
  int headerWords = 0;
  int planes = 0;
  int patternLength = 0;
  int width = 0;
  int height = 0;
};

bool ParseGemHeader(const QByteArray& head, GemHeader* h) {
  if (head.size() < 16) return false;
  const quint32 version = Be16At(head, 0);
  h->headerWords = static_cast<int>(Be16At(head, 2));
  h->planes = static_cast<int>(Be16At(head, 4));
  h->patternLength = static_cast<int>(Be16At(head, 6));
  h->width = static_cast<int>(Be16At(head, 12));
  h->height = static_cast<int>(Be16At(head, 14));
  return version >= 1 && version <= 3 && h->headerWords >= 8 && h->headerWords <= 2048 &&
         h->planes >= 1 && h->planes <= 8 && h->patternLength >= 1 && h->patternLength <= 8 &&
         h->width > 0 && h->height > 0;
}

// The palette: the extended header's ("XIMG", RGB model, levels 0..1000), else the
// standard colours: white and black for one plane.
QList<QRgb> GemPalette(const GemHeader& h, const QByteArray& header) {
  const int colours = 1 << h.planes;
  QList<QRgb> palette;
  if (h.planes > 1 && header.size() >= 22 + colours * 6 && header.mid(16, 4) == "XIMG" &&
      Be16At(header, 20) == 0) {
    for (int i = 0; i < colours; ++i) {
      int level[3];
      for (int c = 0; c < 3; ++c) {
        const int v = static_cast<int>(Be16At(header, 22 + i * 6 + c * 2));
        level[c] = (std::min(v, 1000) * 255 + 500) / 1000;
      }
      palette << qRgb(level[0], level[1], level[2]);
    }
    return palette;
  }
  for (int i = 0; i < colours; ++i) {
    if (i < 16) {
      palette << kGemColours[i];
    } else {
      const int grey = 255 - (i * 255) / (colours - 1);
      palette << qRgb(grey, grey, grey);
    }
  }
  return palette;
}

// One scan line of all planes, plane after plane: runs of a pattern, solid runs of zero or
// one bits, plain bytes. Returns false when the file ends first; `repeat` is set when the
// line starts with a count of repetitions.
bool ReadGemLine(ByteSource& in, const GemHeader& h, std::vector<uchar>& line, int* repeat) {
  const int total = static_cast<int>(line.size());
  int out = 0;
  uchar pattern[8];
  auto put = [&](uchar b) {
    if (out < total) line[static_cast<size_t>(out++)] = b;
  };
  bool first = true;
  while (out < total) {
    uchar op;
    if (!in.Next(&op)) return false;
    if (op == 0x00) {
      uchar count;
      if (!in.Next(&count)) return false;
      if (count == 0) {
        uchar marker, times;
        if (!in.Next(&marker) || !in.Next(&times)) return false;
        // A repetition count only means something before the line's first byte.
        if (marker == 0xFF && first) *repeat = std::max<int>(times, 1);
        continue;
      }
      if (!in.Read(pattern, h.patternLength)) return false;
      for (int i = 0; i < count && out < total; ++i)
        for (int j = 0; j < h.patternLength; ++j) put(pattern[j]);
    } else if (op == 0x80) {
      uchar count;
      if (!in.Next(&count)) return false;
      for (int i = 0; i < count; ++i) {
        uchar b;
        if (!in.Next(&b)) return false;
        put(b);
      }
    } else {
      const uchar value = (op & 0x80) ? 0xFF : 0x00;
      for (int i = 0; i < (op & 0x7F); ++i) put(value);
    }
    first = false;
  }
  return true;
}

}  // namespace

bool IsMspData(const QByteArray& head) {
  return head.startsWith("DanM") || head.startsWith("LinS");
}

QImage DecodeMsp(const QString& path, long long maxPixels) {
  ByteSource in(path);
  uchar h[32];
  if (!in.Ok() || !in.Read(h, 32)) return {};
  const bool packed = std::memcmp(h, "LinS", 4) == 0;
  if (!packed && std::memcmp(h, "DanM", 4) != 0) return {};
  const int width = static_cast<int>(Le16At(h + 4));
  const int height = static_cast<int>(Le16At(h + 6));
  if (!WithinPixelBound(width, height, maxPixels)) return {};
  QImage image(width, height, QImage::Format_Mono);
  if (image.isNull()) return {};
  CountPictureDecode();
  image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  image.fill(1);  // white where a row's runs fall short of it
  const int rowBytes = (width + 7) / 8;
  // A file that ends before its last row is refused, not shown in part.
  if (!packed) {
    for (int y = 0; y < height; ++y)
      if (!in.Read(image.scanLine(y), rowBytes)) return {};
    return image;
  }
  // The second version: the coded length of every row, then the rows.
  std::vector<quint32> lengths(static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    uchar b[2];
    if (!in.Read(b, 2)) return {};
    lengths[static_cast<size_t>(y)] = Le16At(b);
  }
  std::vector<uchar> coded;
  for (int y = 0; y < height; ++y) {
    coded.resize(lengths[static_cast<size_t>(y)]);
    if (!in.Read(coded.data(), static_cast<qsizetype>(coded.size()))) return {};
    ExpandMspRow(coded, image.scanLine(y), rowBytes);
  }
  return image;
}

bool IsGemImgData(const QByteArray& head) {
  GemHeader h;
  return ParseGemHeader(head, &h);
}

QImage DecodeGemImg(const QString& path, long long maxPixels) {
  ByteSource in(path);
  if (!in.Ok()) return {};
  QByteArray head(16, '\0');
  if (!in.Read(reinterpret_cast<uchar*>(head.data()), 16)) return {};
  GemHeader h;
  if (!ParseGemHeader(head, &h) || !WithinPixelBound(h.width, h.height, maxPixels)) return {};
  QByteArray header = head + QByteArray((h.headerWords - 8) * 2, '\0');
  if (!in.Read(reinterpret_cast<uchar*>(header.data()) + 16, header.size() - 16)) return {};
  const QList<QRgb> palette = GemPalette(h, header);
  const int rowBytes = (h.width + 7) / 8;
  QImage image(h.width, h.height, h.planes == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
  if (image.isNull()) return {};
  CountPictureDecode();
  image.setColorTable(palette);
  std::vector<uchar> line(static_cast<size_t>(rowBytes) * h.planes);
  for (int y = 0; y < h.height;) {
    int repeat = 1;
    // A file that ends before its last line is refused, not shown in part.
    if (!ReadGemLine(in, h, line, &repeat)) return {};
    for (int r = 0; r < repeat && y < h.height; ++r, ++y) {
      uchar* out = image.scanLine(y);
      if (h.planes == 1) {
        // Bit 1 black: palette colour 1 in the picture's two-colour rows.
        std::memcpy(out, line.data(), static_cast<size_t>(rowBytes));
        continue;
      }
      for (int x = 0; x < h.width; ++x) {
        const int byte = x / 8;
        const int bit = 7 - x % 8;
        int value = 0;
        for (int p = 0; p < h.planes; ++p)
          value |= ((line[static_cast<size_t>(p) * rowBytes + byte] >> bit) & 1) << p;
        out[x] = static_cast<uchar>(value);
      }
    }
  }
  return image;
}

// ---- BMP: bit fields, two-bit palettes and 24-bit runs ---------------------------------

namespace {

// One colour field of a bit-field pixel: where it lies and how many levels it has.
struct BmpField {
  quint32 mask = 0;
  int shift = 0;
  quint32 top = 0;  // the field's largest value
  // The field of `pixel` scaled to 0..255, the field's largest value 255.
  int Level(quint32 pixel) const {
    const quint64 v = (pixel & mask) >> shift;
    return static_cast<int>((v * 255 + top / 2) / top);
  }
};

BmpField FieldOf(quint32 mask) {
  BmpField f;
  f.mask = mask;
  if (mask == 0) return f;
  f.shift = std::countr_zero(mask);
  f.top = mask >> f.shift;
  return f;
}

struct BmpLayout {
  qint64 dataOffset = 0;
  quint32 infoSize = 0;
  qint64 width = 0;
  qint64 height = 0;  // negative: the top row first
  int bits = 0;
  quint32 compression = 0;
  quint32 colours = 0;
  quint32 masks[4] = {};  // red, green, blue, alpha
  bool alphaMask = false;
};

enum class BmpKind { None, Fields, TwoBitPalette, Runs24 };

BmpKind KindOf(const QByteArray& head, BmpLayout* l) {
  if (head.size() < 54 || !head.startsWith("BM")) return BmpKind::None;
  const auto le16 = [&head](int at) { return qFromLittleEndian<quint16>(head.constData() + at); };
  const auto le32 = [&head](int at) { return qFromLittleEndian<quint32>(head.constData() + at); };
  l->dataOffset = le32(10);
  l->infoSize = le32(14);
  if (l->infoSize < 40 || le16(26) != 1) return BmpKind::None;
  l->width = static_cast<qint32>(le32(18));
  l->height = static_cast<qint32>(le32(22));
  l->bits = le16(28);
  l->compression = le32(30);
  l->colours = le32(46);
  const bool os2 = l->infoSize == 64;  // whose compression 3 and 4 mean other codes
  if (l->bits == 2 && l->compression == 0) return BmpKind::TwoBitPalette;
  // Run-length 24-bit pixels: the second OS/2 header's code 4, which some writers give a
  // Windows header too (whose 4 is otherwise a JPEG inside, of no bits a pixel).
  if (l->bits == 24 && l->compression == 4) return BmpKind::Runs24;
  if (os2 || (l->bits != 16 && l->bits != 32)) return BmpKind::None;
  if (l->compression == 0) {
    // 16 bits without fields: five bits each; 32 bits plain bytes, which Qt reads right.
    if (l->bits == 32) return BmpKind::None;
    l->masks[0] = 0x7C00;
    l->masks[1] = 0x03E0;
    l->masks[2] = 0x001F;
    return BmpKind::Fields;
  }
  if (l->compression != 3 && l->compression != 6) return BmpKind::None;
  // The masks follow a 40-byte header, or are its continuation in the longer ones; the
  // alpha mask is the fourth of six-coded files, and part of headers of 56 bytes and more.
  const int masks = l->compression == 6 || l->infoSize >= 56 ? 4 : 3;
  if (head.size() < 54 + 4 * masks) return BmpKind::None;
  for (int i = 0; i < masks; ++i) l->masks[i] = le32(54 + 4 * i);
  l->alphaMask = masks == 4 && l->masks[3] != 0;
  return BmpKind::Fields;
}

// The palette after the information header: 4 bytes an entry (blue, green, red, unused).
QList<QRgb> BmpPalette(QFile& file, const BmpLayout& l, int entries) {
  QList<QRgb> palette;
  if (!file.seek(14 + l.infoSize)) return palette;
  const QByteArray bytes = file.read(qint64{entries} * 4);
  for (int i = 0; i + 4 <= bytes.size(); i += 4)
    palette << qRgb(uchar(bytes[i + 2]), uchar(bytes[i + 1]), uchar(bytes[i]));
  return palette;
}

// Uncompressed rows: each stored row handed to `put(y, bytes)` with its picture row; a cut
// file gives fewer rows, the others left as they were.
template <class Put>
void ForEachStoredRow(QFile& file, const BmpLayout& l, qint64 stride, Put put) {
  const qint64 height = l.height < 0 ? -l.height : l.height;
  FileBytes bytes(file, l.dataOffset);
  std::vector<uchar> row(static_cast<size_t>(stride));
  for (qint64 r = 0; r < height; ++r) {
    if (!bytes.Read(row.data(), stride)) return;
    put(static_cast<int>(l.height < 0 ? r : height - 1 - r), row.data());
  }
}

QImage DecodeBmpFields(QFile& file, const BmpLayout& l) {
  const BmpField red = FieldOf(l.masks[0]), green = FieldOf(l.masks[1]), blue = FieldOf(l.masks[2]),
                 alpha = FieldOf(l.masks[3]);
  const quint32 pixelMask = l.bits == 16 ? 0xFFFFu : 0xFFFFFFFFu;
  for (const quint32 m : l.masks)
    if (m & ~pixelMask) return {};
  const qint64 height = l.height < 0 ? -l.height : l.height;
  QImage image(static_cast<int>(l.width), static_cast<int>(height),
               l.alphaMask ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return {};
  image.fill(0);  // rows a cut file does not give: black, or transparent
  CountPictureDecode();
  bool anyAlpha = false;
  const qint64 stride = (l.width * l.bits + 31) / 32 * 4;
  ForEachStoredRow(file, l, stride, [&](int y, const uchar* px) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (qint64 x = 0; x < l.width; ++x) {
      const quint32 v = l.bits == 16 ? qFromLittleEndian<quint16>(px + x * 2)
                                     : qFromLittleEndian<quint32>(px + x * 4);
      const int a = l.alphaMask ? alpha.Level(v) : 255;
      anyAlpha |= a != 0;
      line[x] = qRgba(red.top ? red.Level(v) : 0, green.top ? green.Level(v) : 0,
                      blue.top ? blue.Level(v) : 0, a);
    }
  });
  // An alpha field 0 in every pixel is one its writer left unset, as many do.
  if (l.alphaMask && !anyAlpha) {
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) line[x] |= 0xFF000000u;
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
  }
  return image;
}

QImage DecodeBmpTwoBits(QFile& file, const BmpLayout& l) {
  const int entries = l.colours >= 1 && l.colours <= 4 ? static_cast<int>(l.colours) : 4;
  QList<QRgb> palette = BmpPalette(file, l, entries);
  if (palette.isEmpty()) return {};
  // An index beyond a short palette shows its first colour.
  while (palette.size() < 4) palette << palette.front();
  const qint64 height = l.height < 0 ? -l.height : l.height;
  QImage image(static_cast<int>(l.width), static_cast<int>(height), QImage::Format_Indexed8);
  if (image.isNull()) return {};
  image.setColorTable(palette);
  image.fill(0);
  CountPictureDecode();
  const qint64 stride = (l.width * 2 + 31) / 32 * 4;
  ForEachStoredRow(file, l, stride, [&](int y, const uchar* px) {
    uchar* line = image.scanLine(y);
    for (qint64 x = 0; x < l.width; ++x)
      line[x] = static_cast<uchar>((px[x / 4] >> (6 - 2 * (x % 4))) & 3);
  });
  return image;
}

// Runs of 24-bit pixels: a count and a pixel; or 0 and a code: end of row, end of picture,
// a move, or a count of plain pixels (padded to an even number of bytes).
QImage DecodeBmpRuns24(QFile& file, const BmpLayout& l) {
  const qint64 height = l.height < 0 ? -l.height : l.height;
  QImage image(static_cast<int>(l.width), static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull()) return {};
  image.fill(qRgb(0, 0, 0));  // pixels the runs skip
  CountPictureDecode();
  FileBytes in(file, l.dataOffset);
  qint64 x = 0, r = 0;  // r counts rows in storage order
  const auto put = [&](const uchar* bgr) {
    if (x < l.width && r < height) {
      const int y = static_cast<int>(l.height < 0 ? r : height - 1 - r);
      reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgb(bgr[2], bgr[1], bgr[0]);
    }
    ++x;
  };
  uchar op[2], px[3];
  while (r < height && in.Next(&op[0])) {
    if (op[0] > 0) {
      if (!in.Read(px, 3)) break;
      for (int i = 0; i < op[0]; ++i) put(px);
      continue;
    }
    if (!in.Next(&op[1])) break;
    if (op[1] == 0) {
      x = 0;
      ++r;
    } else if (op[1] == 1) {
      break;
    } else if (op[1] == 2) {
      uchar move[2];
      if (!in.Read(move, 2)) break;
      x += move[0];
      r += move[1];
    } else {
      bool ok = true;
      for (int i = 0; i < op[1] && ok; ++i) {
        ok = in.Read(px, 3);
        if (ok) put(px);
      }
      uchar pad;
      if (!ok || ((op[1] * 3) % 2 == 1 && !in.Next(&pad))) break;
    }
  }
  return image;
}

}  // namespace

QImage DecodeBmpQtMisreads(const QString& path, const QByteArray& head, long long maxPixels,
                           bool* handled) {
  *handled = false;
  BmpLayout l;
  const BmpKind kind = KindOf(head, &l);
  if (kind == BmpKind::None) return {};
  *handled = true;
  const qint64 height = l.height < 0 ? -l.height : l.height;
  if (l.width < 1 || !WithinPixelBound(l.width, height, maxPixels) || l.dataOffset < 14 + 40)
    return {};
  QFile file(path);
  if (!OpenForReading(file)) return {};
  switch (kind) {
    case BmpKind::Fields:
      return DecodeBmpFields(file, l);
    case BmpKind::TwoBitPalette:
      return DecodeBmpTwoBits(file, l);
    case BmpKind::Runs24:
      return DecodeBmpRuns24(file, l);
    case BmpKind::None:
      break;
  }
  return {};
}

}  // namespace platform::imaging_detail
