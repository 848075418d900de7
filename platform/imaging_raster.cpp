// Two old two-colour and few-colour raster formats no library here reads: Microsoft Paint
// and GEM raster. Both are read a byte at a time from the file through a buffer; every
// pixel of the result is set, whatever the file holds.
#include <QFile>
#include <algorithm>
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

}  // namespace platform::imaging_detail
