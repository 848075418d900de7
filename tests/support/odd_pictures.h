#pragma once
// Small picture files of the layouts that Qt's readers get wrong or refuse, made by the
// tests, each with the pixels it shows.
#include <tiffio.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "tests/support/pictures.h"

namespace test_support {

inline QByteArray Be16(int v) {
  QByteArray b(2, '\0');
  b[0] = char((v >> 8) & 0xFF);
  b[1] = char(v & 0xFF);
  return b;
}

// A picture of rows of r g b a values (not premultiplied).
inline QImage Argb(int width, const QList<QRgb>& pixels) {
  const int height = static_cast<int>(pixels.size()) / width;
  QImage image(width, height, QImage::Format_ARGB32);
  for (int i = 0; i < pixels.size(); ++i) image.setPixel(i % width, i / width, pixels[i]);
  return image;
}

// True when `shown` has the size of `expected` and every pixel within `tolerance` of it;
// the colour of a fully transparent pixel does not count.
inline bool SamePixels(const QImage& shown, const QImage& expected, int tolerance,
                       QString* where = nullptr) {
  if (shown.size() != expected.size()) {
    if (where) *where = QStringLiteral("size %1 x %2").arg(shown.width()).arg(shown.height());
    return false;
  }
  const QImage got = shown.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < got.height(); ++y) {
    for (int x = 0; x < got.width(); ++x) {
      const QRgb a = got.pixel(x, y), b = expected.pixel(x, y);
      const auto off = [tolerance](int p, int q) { return std::abs(p - q) > tolerance; };
      const bool clear = qAlpha(a) == 0 && qAlpha(b) == 0;
      if (off(qAlpha(a), qAlpha(b)) ||
          (!clear &&
           (off(qRed(a), qRed(b)) || off(qGreen(a), qGreen(b)) || off(qBlue(a), qBlue(b))))) {
        if (where)
          *where = QStringLiteral("%1,%2: %3 instead of %4")
                       .arg(x)
                       .arg(y)
                       .arg(a, 8, 16, QLatin1Char('0'))
                       .arg(b, 8, 16, QLatin1Char('0'));
        return false;
      }
    }
  }
  return true;
}

// ---- PNG: 16 bits a sample with a transparent colour ------------------------------------

// Three columns, two rows; the transparent colour differs from two opaque pixels only in
// the low byte of each sample.
inline QByteArray DeepRgbPngWithTransparentColour() {
  auto px = [](int r, int g, int b) { return Be16(r) + Be16(g) + Be16(b); };
  const QByteArray clear = px(0x1234, 0x5678, 0x9ABC);
  QByteArray rows;
  rows += '\0' + clear + px(0x1212, 0x5656, 0x9A9A) + px(0xFFFF, 0, 0);
  rows += '\0' + px(0, 0, 0) + clear + px(0x8080, 0x8080, 0x8080);
  return "\x89PNG\r\n\x1a\n" +
         PngChunk("IHDR", Be32(3) + Be32(2) + QByteArray("\x10\x02\0\0\0", 5)) +
         PngChunk("tRNS", clear) + PngChunk("IDAT", qCompress(rows).mid(4)) + PngChunk("IEND", {});
}
inline QImage DeepRgbPngWithTransparentColourShows() {
  return Argb(3, {qRgba(0, 0, 0, 0), qRgb(0x12, 0x56, 0x9A), qRgb(255, 0, 0), qRgb(0, 0, 0),
                  qRgba(0, 0, 0, 0), qRgb(0x80, 0x80, 0x80)});
}

inline QByteArray DeepGreyPngWithTransparentColour() {
  QByteArray rows;
  rows += '\0' + Be16(0x4321) + Be16(0x4343) + Be16(0xFFFF);
  rows += '\0' + Be16(0) + Be16(0x4321) + Be16(0x4321);
  return "\x89PNG\r\n\x1a\n" +
         PngChunk("IHDR", Be32(3) + Be32(2) + QByteArray("\x10\x00\0\0\0", 5)) +
         PngChunk("tRNS", Be16(0x4321)) + PngChunk("IDAT", qCompress(rows).mid(4)) +
         PngChunk("IEND", {});
}
inline QImage DeepGreyPngWithTransparentColourShows() {
  return Argb(3, {qRgba(0, 0, 0, 0), qRgb(0x43, 0x43, 0x43), qRgb(255, 255, 255), qRgb(0, 0, 0),
                  qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)});
}

// ---- BMP --------------------------------------------------------------------------------

// File header and a 40-byte (or longer, zero-padded) information header.
inline QByteArray BmpHead(int headerSize, int width, int height, int bits, int compression,
                          int colours, const QByteArray& afterHeader, const QByteArray& pixels) {
  QByteArray info = Le32(headerSize) + Le32(width) + Le32(quint32(height)) + Le16(1) + Le16(bits) +
                    Le32(compression) + Le32(pixels.size()) + Le32(2835) + Le32(2835) +
                    Le32(colours) + Le32(0);
  info += QByteArray(headerSize - info.size(), '\0');
  const int offset = 14 + headerSize + afterHeader.size();
  return "BM" + Le32(offset + pixels.size()) + Le32(0) + Le32(offset) + info + afterHeader + pixels;
}

// Run-length 8-bit data that skips pixels (a move, ends of line and of the picture before
// the rows are full): the pixels it does not give show the first colour of its palette.
inline QByteArray RleBmpWithSkippedPixels() {
  const QByteArray palette =
      QByteArray("\x1e\x14\x0a\0", 4) + QByteArray("\0\0\xc8\0", 4) + QByteArray("\0\xc8\0\0", 4);
  QByteArray data;
  data += QByteArray("\x02\x01\x00\x00", 4);                  // bottom row: two of 1, end of line
  data += QByteArray("\x00\x02\x01\x00\x03\x02\x00\x00", 8);  // skip one, three of 2
  data += QByteArray("\x00\x01", 2);                          // end of picture: the top row
  return BmpHead(40, 4, 3, 8, 1, 3, palette, data);
}
inline QImage RleBmpWithSkippedPixelsShows() {
  const QRgb z = qRgb(10, 20, 30), red = qRgb(200, 0, 0), green = qRgb(0, 200, 0);
  return Argb(4, {z, z, z, z, z, green, green, green, red, red, z, z});
}

// A 24-bit picture of 4 x 4 whose file ends after its second row (rows stored bottom up):
// the rows it does not give are black.
inline QByteArray CutBmp() {
  QByteArray rows;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) rows += QByteArray("\x40\x80\xc0", 3);
  QByteArray file = BmpHead(40, 4, 4, 24, 0, 0, {}, rows + QByteArray(24, '\0'));
  file.chop(24);
  return file;
}
inline QImage CutBmpShows() {
  QList<QRgb> px(8, qRgb(0, 0, 0));
  px += QList<QRgb>(8, qRgb(0xc0, 0x80, 0x40));
  return Argb(4, px);
}

// 32 bits a pixel in bit fields of 11, 11 and 10 bits.
inline QByteArray WideFieldsBmp() {
  const QByteArray masks = Le32(0xFFE00000u) + Le32(0x001FFC00u) + Le32(0x000003FFu);
  auto px = [](quint32 r, quint32 g, quint32 b) { return Le32(r << 21 | g << 10 | b); };
  const QByteArray rows = px(2047, 0, 1023) + px(0, 2047, 0) + px(1023, 1023, 511);
  return BmpHead(40, 3, 1, 32, 3, 0, masks, rows);
}
inline QImage WideFieldsBmpShows() {
  return Argb(3, {qRgb(255, 0, 255), qRgb(0, 255, 0), qRgb(127, 127, 127)});
}

// 16 colours with the 52-byte information header.
inline QByteArray Bmp52Header16Colours() {
  QByteArray palette;
  for (int i = 0; i < 16; ++i)
    palette += QByteArray(1, char(i * 16)) + char(255 - i * 16) + char(i * 8) + '\0';
  const QByteArray rows = QByteArray("\x45\x67\0\0\x01\x23\0\0", 8);  // bottom row first
  return BmpHead(52, 4, 2, 4, 0, 16, palette, rows);
}
inline QImage Bmp52Header16ColoursShows() {
  QList<QRgb> px;
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7}) px << qRgb(i * 8, 255 - i * 16, i * 16);
  return Argb(4, px);
}

// 32 bits a pixel with the 56-byte information header (no bit fields: the fourth byte
// is unused).
inline QByteArray Bmp56Header32Bits() {
  const QByteArray rows = QByteArray("\x10\x20\x30\0\x40\x50\x60\0", 8) +  // bottom row
                          QByteArray("\x70\x80\x90\0\xa0\xb0\xc0\0", 8);
  return BmpHead(56, 2, 2, 32, 0, 0, {}, rows);
}
inline QImage Bmp56Header32BitsShows() {
  return Argb(2, {qRgb(0x90, 0x80, 0x70), qRgb(0xc0, 0xb0, 0xa0), qRgb(0x30, 0x20, 0x10),
                  qRgb(0x60, 0x50, 0x40)});
}

// ---- Targa: 16 bits a pixel, one bit of alpha -----------------------------------------

inline QByteArray TgaHead(int type, int width, int height) {
  return QByteArray(2, '\0') + char(type) + QByteArray(5, '\0') + Le16(0) + Le16(0) + Le16(width) +
         Le16(height) + char(16) + char(0x21);  // 1 alpha bit, top row first
}
// The closing record of a version 2 file, which Qt's reader looks for.
inline QByteArray TgaFooter() { return Le32(0) + Le32(0) + QByteArray("TRUEVISION-XFILE.\0", 18); }
inline QByteArray Tga16(int r, int g, int b, bool opaque) {
  return Le16((opaque ? 0x8000 : 0) | r << 10 | g << 5 | b);
}
// Two pixels: (21, 0, 31) opaque and (0, 31, 10) transparent, of 5 bits each.
inline QByteArray Targa16Bits() {
  return TgaHead(2, 2, 1) + Tga16(21, 0, 31, true) + Tga16(0, 31, 10, false) + TgaFooter();
}
inline QImage Targa16BitsShows() { return Argb(2, {qRgb(172, 0, 255), qRgba(0, 255, 82, 0)}); }

// The same colours run-length coded over two rows of three.
inline QByteArray Targa16BitsRunLength() {
  return TgaHead(10, 3, 2) + char(0x83) + Tga16(21, 0, 31, true) + char(0x01) +
         Tga16(0, 31, 10, false) + Tga16(31, 31, 31, true) + TgaFooter();
}
inline QImage Targa16BitsRunLengthShows() {
  const QRgb a = qRgb(172, 0, 255);
  return Argb(3, {a, a, a, a, qRgba(0, 255, 82, 0), qRgb(255, 255, 255)});
}

// ---- Targa of every layout ----------------------------------------------------------------

// Where a Targa's first stored pixel lies.
enum class TargaOrigin { BottomLeft, BottomRight, TopLeft, TopRight };

struct TargaLayout {
  int type;  // 1 palette (a 24-bit colour map), 2 true colour, 3 grey
  // Of a pixel: 8 for palette; 8, or 16 with alpha, for grey; 15, 16, 24 or 32 for true
  // colour.
  int bits;
  bool runLength;
  TargaOrigin origin;
  bool footer;             // the closing record of a version 2 file
  int idLength = 0;        // bytes of the identifier field after the header
  bool unusedMap = false;  // a true-colour or grey picture that carries a colour map
  int attributes = -1;     // the extension area's attributes type (with the footer); -1 none
  bool zeroAlpha = false;  // every alpha byte (or bit) 0, as older writers leave it
};

// Whether the layout's pixels hold alpha beside their colour.
inline bool TargaHasAlpha(const TargaLayout& layout) {
  return layout.bits == 32 || (layout.bits == 16 && layout.type != 1);
}

// Four columns, three rows: every pixel of another colour, the first two of each row the
// same (so that a run-length file has runs). True colour of 15 and 16 bits holds 5-bit
// levels, grey holds grey levels, 32 bits and grey with alpha one half-transparent and one
// clear pixel. The picture the file shows: opaque when its alpha is all 0 and no extension
// area says it is alpha, or when the extension area says it is none.
inline QImage TargaPicture(const TargaLayout& layout) {
  const bool wide = layout.bits == 32 || (layout.type == 3 && layout.bits == 16);
  const bool opaque = (layout.zeroAlpha && layout.attributes < 0) ||
                      (layout.attributes >= 0 && layout.attributes <= 2);
  QList<QRgb> px;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const int i = y * 4 + std::max(x, 1);
      int r = (i * 53) % 32, g = (i * 29 + 7) % 32, b = (31 - i * 2) % 32;
      if (layout.type == 3) g = b = r;
      const auto level = [&layout](int v) {
        return layout.bits == 15 || layout.bits == 16 ? (v * 255 + 15) / 31 : v * 8;
      };
      const bool clear = layout.bits == 16 && y == 2 && x == 3;
      const int alpha = opaque                     ? 255
                        : wide && y == 1 && x == 2 ? 0x80
                        : wide && y == 2 && x == 3 ? 0
                        : clear                    ? 0
                                                   : 255;
      px << qRgba(level(r), level(g), level(b), alpha);
    }
  }
  return Argb(4, px);
}

// `picture` (from TargaPicture) stored in `layout`.
inline QByteArray TargaFile(const QImage& picture, const TargaLayout& layout) {
  const int w = picture.width(), h = picture.height();
  QList<QRgb> palette;
  QList<QByteArray> pixels;  // in file order
  const bool bottom =
      layout.origin == TargaOrigin::BottomLeft || layout.origin == TargaOrigin::BottomRight;
  const bool right =
      layout.origin == TargaOrigin::BottomRight || layout.origin == TargaOrigin::TopRight;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const QRgb p = picture.pixel(right ? w - 1 - c : c, bottom ? h - 1 - r : r);
      QByteArray bytes;
      if (layout.type == 1) {
        if (!palette.contains(p)) palette << p;
        bytes = QByteArray(1, char(palette.indexOf(p)));
      } else if (layout.type == 3) {
        bytes = QByteArray(1, char(qRed(p)));
        if (layout.bits == 16) bytes += char(layout.zeroAlpha ? 0 : qAlpha(p));
      } else if (layout.bits == 15 || layout.bits == 16) {
        const auto five = [](int v) { return (v * 31 + 127) / 255; };
        bytes = Tga16(five(qRed(p)), five(qGreen(p)), five(qBlue(p)),
                      !layout.zeroAlpha && (layout.bits == 15 || qAlpha(p) != 0));
      } else {
        // Premultiplied when the extension area says so (attributes type 4).
        const auto level = [&](int v) {
          return layout.attributes == 4 ? (v * qAlpha(p) + 127) / 255 : v;
        };
        bytes =
            QByteArray(1, char(level(qBlue(p)))) + char(level(qGreen(p))) + char(level(qRed(p)));
        if (layout.bits == 32) bytes += char(layout.zeroAlpha ? 0 : qAlpha(p));
      }
      pixels << bytes;
    }
  }
  QByteArray data;
  for (int row = 0; row < h; ++row) {
    const QList<QByteArray> line = pixels.mid(row * w, w);
    if (!layout.runLength) {
      for (const QByteArray& p : line) data += p;
      continue;
    }
    // Runs of equal pixels, plain packets between them, of at most 128 pixels; none
    // crosses a row.
    for (int i = 0; i < w;) {
      int run = 1;
      while (i + run < w && run < 128 && line[i + run] == line[i]) ++run;
      if (run > 1) {
        data += char(0x80 | (run - 1)) + line[i];
        i += run;
        continue;
      }
      int plain = 1;
      while (i + plain < w && plain < 128 &&
             (i + plain + 1 >= w || line[i + plain] != line[i + plain + 1]))
        ++plain;
      data += char(plain - 1);
      for (int k = 0; k < plain; ++k) data += line[i + k];
      i += plain;
    }
  }
  QByteArray map;
  for (QRgb c : palette) map += QByteArray(1, char(qBlue(c))) + char(qGreen(c)) + char(qRed(c));
  // A colour map the picture does not use: five entries no pixel shows.
  if (layout.unusedMap) map = QByteArray(5 * 3, '\x7F');
  const int alphaBits = layout.bits == 32 || (layout.type == 3 && layout.bits == 16) ? 8
                        : layout.bits == 16                                          ? 1
                                                                                     : 0;
  const int descriptor = alphaBits | (right ? 0x10 : 0) | (bottom ? 0 : 0x20);
  const bool mapped = layout.type == 1 || layout.unusedMap;
  QByteArray id;
  for (int i = 0; i < layout.idLength; ++i) id += char('A' + i % 26);
  const QByteArray head = QByteArray(1, char(layout.idLength)) + char(mapped ? 1 : 0) +
                          char(layout.type + (layout.runLength ? 8 : 0)) + Le16(0) +
                          Le16(static_cast<int>(map.size() / 3)) + char(mapped ? 24 : 0) + Le16(0) +
                          Le16(0) + Le16(w) + Le16(h) + char(layout.bits) + char(descriptor);
  QByteArray file = head + id + map + data;
  if (layout.attributes >= 0) {
    // The extension area: its size first, the attributes type last.
    const int at = static_cast<int>(file.size());
    file += Le16(495) + QByteArray(492, '\0') + char(layout.attributes);
    return file + Le32(quint32(at)) + Le32(0) + QByteArray("TRUEVISION-XFILE.\0", 18);
  }
  return file + (layout.footer ? TgaFooter() : QByteArray());
}

// ---- OS/2 bitmap of the first version with a short palette --------------------------------

// 8 bits a pixel, 5 x 2, a palette of three colours (3 bytes each) right before the rows:
// the rows begin where the file header says, not after 256 colours.
inline QByteArray Os2BitmapShortPalette(int entries = 3) {
  QByteArray palette =
      QByteArray("\x00\x00\xc0", 3) + QByteArray("\x00\xc0\x00", 3) + QByteArray("\xc0\x00\x00", 3);
  palette += QByteArray((entries - 3) * 3, '\0');
  // Bottom row first, each padded to 4 bytes.
  const QByteArray rows =
      QByteArray("\x02\x02\x01\x00\x01\0\0\0", 8) + QByteArray("\x00\x01\x02\x02\x00\0\0\0", 8);
  const int offset = 14 + 12 + static_cast<int>(palette.size());
  return "BM" + Le32(quint32(offset + rows.size())) + Le32(0) + Le32(quint32(offset)) + Le32(12) +
         Le16(5) + Le16(2) + Le16(1) + Le16(8) + palette + rows;
}
inline QImage Os2BitmapShortPaletteShows() {
  const QRgb red = qRgb(0xc0, 0, 0), green = qRgb(0, 0xc0, 0), blue = qRgb(0, 0, 0xc0);
  return Argb(5, {red, green, blue, blue, red, blue, blue, green, red, green});
}

// ---- TIFF that Qt's reader refuses --------------------------------------------------------

// A TIFF of width x height in RGB opened for writing through libtiff, its layout's fields
// set but for its strips or tiles; null when it cannot be made.
inline TIFF* OpenRgbTiff(const QString& path, int width, int height, int bitsPerSample,
                         int planarConfig, int compression) {
  TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!tif) return nullptr;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bitsPerSample);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, planarConfig);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  return tif;
}

// Writes a TIFF of width x height through libtiff: `tags` sets the fields, rows are
// written as `data` (one strip).
inline bool WriteTiff(const QString& path, int width, int height,
                      const std::function<void(TIFF*)>& tags, const QByteArray& data) {
  TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!tif) return false;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  tags(tif);
  const bool ok = TIFFWriteEncodedStrip(tif, 0, const_cast<char*>(data.constData()), data.size()) ==
                  data.size();
  TIFFClose(tif);
  return ok;
}

// 12-bit grey, 4 x 1: 0, 819, 3276 and 4095 (0, 51, 204 and 255 of 255).
inline bool WriteGrey12Tiff(const QString& path) {
  // Two samples in three bytes, high bits first.
  const QByteArray data("\x00\x03\x33\xcc\xcf\xff", 6);
  return WriteTiff(
      path, 4, 1,
      [](TIFF* tif) {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 12);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
      },
      data);
}
inline QImage Grey12TiffShows() {
  return Argb(4, {qRgb(0, 0, 0), qRgb(51, 51, 51), qRgb(204, 204, 204), qRgb(255, 255, 255)});
}

// CMYK of 16 bits a sample, 2 x 1: pure cyan and white, compressed.
inline bool WriteCmyk16Tiff(const QString& path) {
  QByteArray data;
  for (int v : {0xFFFF, 0, 0, 0, 0, 0, 0, 0}) data += Le16(v);
  return WriteTiff(
      path, 2, 1,
      [](TIFF* tif) {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
      },
      data);
}
inline QImage Cmyk16TiffShows() { return Argb(2, {qRgb(0, 255, 255), qRgb(255, 255, 255)}); }

// 8-bit RGB, 2 x 2, whose rows per strip is the largest number the field holds.
inline bool WriteEndlessStripTiff(const QString& path) {
  return WriteTiff(
      path, 2, 2,
      [](TIFF* tif) {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 0xFFFFFFFFu);
      },
      QByteArray("\xff\0\0\0\xff\0\0\0\xff\xff\xff\xff", 12));
}
inline QImage EndlessStripTiffShows() {
  return Argb(2, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)});
}

// 12-bit grey (which Qt's reader refuses), 64 x 64 in one compressed strip whose data is
// damaged after its first bytes: the strip lies within the file, libtiff cannot decode it.
inline bool WriteDamagedGrey12Tiff(const QString& path) {
  QByteArray data;
  for (int i = 0; i < 64 * 96; ++i) data += char((i * 7919) >> 3);
  if (!WriteTiff(
          path, 64, 64,
          [](TIFF* tif) {
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 12);
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64);
          },
          data))
    return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  QByteArray bytes = file.readAll();
  // libtiff writes the strip right after the file header, the directory after it.
  for (int i = 8 + 16; i < 8 + 48; ++i) bytes[i] = char(bytes[i] ^ 0x5A);
  return file.seek(0) && file.write(bytes) == bytes.size();
}

// 278 x 374 grey of 8 bits, uncompressed, in strips of 10 rows whose rows-per-strip field
// says 2^31 + 1; the file ends 2,502 bytes before its last strip does.
inline QByteArray TiffStripsPastTheEnd() {
  const int w = 278, h = 374, rows = 10, strips = (h + rows - 1) / rows;
  struct Entry {
    quint16 tag, type;
    quint32 count, value;
  };
  const quint16 kShort = 3, kLong = 4;
  const quint32 tables = 8 + 2 + 10 * 12 + 4;
  const quint32 data = tables + 8 * strips;
  const Entry entries[] = {{256, kLong, 1, w},
                           {257, kLong, 1, h},
                           {258, kShort, 1, 8},
                           {259, kShort, 1, 1},
                           {262, kShort, 1, 1},
                           {273, kLong, quint32(strips), tables},
                           {277, kShort, 1, 1},
                           {278, kLong, 1, 0x80000001u},
                           {279, kLong, quint32(strips), tables + 4 * strips},
                           {284, kShort, 1, 1}};
  QByteArray tiff = QByteArrayLiteral("II*\0") + Le32(8) + Le16(10);
  for (const Entry& e : entries) {
    tiff += Le16(e.tag) + Le16(e.type) + Le32(e.count);
    tiff += e.type == kShort ? Le16(int(e.value)) + Le16(0) : Le32(e.value);
  }
  tiff += Le32(0);
  for (int i = 0; i < strips; ++i) tiff += Le32(data + quint32(i * rows * w));
  for (int i = 0; i < strips; ++i) tiff += Le32(quint32(std::min(rows, h - i * rows) * w));
  QByteArray pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels += char((x + y) & 0xFF);
  return tiff + pixels.left(pixels.size() - 2502);
}

// ---- Fax ---------------------------------------------------------------------------------

// A fax of one-dimensional G3 coding (CCITT T.4, modified Huffman codes), 128 x 40 in five
// strips of 8 rows: on each white line a black bar of 1 to 12 pixels, from 1 to 45 in. Each
// line begins with an EOL. In every strip, row 3 ends after its bar, short of the width, the
// next line's EOL following; row 6 ends so too, and its strip with it, no EOL after it, row
// 7 left out. libtiff warns "Premature EOL" on each and gives the rest of each white, row 7
// all white, failing the read of row 7 alone.
constexpr int kFaxWidth = 128, kFaxHeight = 40, kFaxRowsPerStrip = 8;
inline int FaxBarStart(int y) { return 1 + (y * 7) % 45; }
inline int FaxBarLength(int y) { return 1 + (y * 5) % 12; }
inline bool FaxLineLeftOut(int y) { return y % kFaxRowsPerStrip == 7; }
inline bool FaxLineEndsEarly(int y) {
  return y % kFaxRowsPerStrip == 3 || y % kFaxRowsPerStrip == 6;
}

inline bool WriteFaxWithEarlyLineEnds(const QString& path) {
  // White runs of 0 to 63, then black runs of 0 to 12: bits, first bit first.
  static const char* const kWhite[64] = {
      "00110101", "000111",   "0111",     "1000",     "1011",     "1100",     "1110",
      "1111",     "10011",    "10100",    "00111",    "01000",    "001000",   "000011",
      "110100",   "110101",   "101010",   "101011",   "0100111",  "0001100",  "0001000",
      "0010111",  "0000011",  "0000100",  "0101000",  "0101011",  "0010011",  "0100100",
      "0011000",  "00000010", "00000011", "00011010", "00011011", "00010010", "00010011",
      "00010100", "00010101", "00010110", "00010111", "00101000", "00101001", "00101010",
      "00101011", "00101100", "00101101", "00000100", "00000101", "00001010", "00001011",
      "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
      "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011",
      "00110100"};
  static const char* const kBlack[13] = {"0000110111", "010",     "11",     "10",     "011",
                                         "0011",       "0010",    "00011",  "000101", "000100",
                                         "0000100",    "0000101", "0000111"};
  const char* const kEol = "000000000001";
  const char* const kWhite64 = "11011";
  TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!tif) return false;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kFaxWidth);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kFaxHeight);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
  TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, 0);  // one-dimensional, no fill bits
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kFaxRowsPerStrip);
  bool ok = true;
  for (int strip = 0; strip * kFaxRowsPerStrip < kFaxHeight && ok; ++strip) {
    std::vector<uint8_t> bytes;
    int bits = 0;
    const auto put = [&bytes, &bits](const char* code) {
      for (; *code; ++code, ++bits) {
        if (bits % 8 == 0) bytes.push_back(0);
        if (*code == '1') bytes.back() |= uint8_t(0x80 >> bits % 8);
      }
    };
    for (int y = strip * kFaxRowsPerStrip; y < (strip + 1) * kFaxRowsPerStrip; ++y) {
      if (FaxLineLeftOut(y)) continue;
      const int start = FaxBarStart(y), length = FaxBarLength(y);
      put(kEol);
      put(kWhite[start]);
      put(kBlack[length]);
      if (FaxLineEndsEarly(y)) continue;
      const int rest = kFaxWidth - start - length;
      if (rest >= 64) put(kWhite64);
      put(kWhite[rest % 64]);
    }
    ok = TIFFWriteRawStrip(tif, uint32_t(strip), bytes.data(), tmsize_t(bytes.size())) >= 0;
  }
  TIFFClose(tif);
  return ok;
}

// What libtiff reads of that fax.
inline QImage FaxWithEarlyLineEndsShows() {
  QImage image(kFaxWidth, kFaxHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < kFaxHeight; ++y) {
    if (FaxLineLeftOut(y)) continue;
    for (int x = FaxBarStart(y); x < FaxBarStart(y) + FaxBarLength(y); ++x)
      image.setPixel(x, y, qRgb(0, 0, 0));
  }
  return image;
}

// ---- Microsoft Paint and GEM raster -----------------------------------------------------

// A Paint header: key, sides, aspect ratios, printer size, and its check word.
inline QByteArray MspHead(bool second, int width, int height) {
  std::vector<int> w = {second ? 0x694C : 0x6144,
                        second ? 0x536E : 0x4D6E,
                        width,
                        height,
                        1,
                        1,
                        1,
                        1,
                        width,
                        height,
                        0,
                        0};
  int check = 0;
  QByteArray head;
  for (int v : w) {
    head += Le16(v);
    check ^= v;
  }
  return head + Le16(check) + QByteArray(6, '\0');
}

// 10 x 2, bits of 1 white: the top row white but for its first and last pixel, the bottom
// row black but for its first pixel.
inline QByteArray MspVersion1() {
  return MspHead(false, 10, 2) + QByteArray("\x7f\xbf\x80\x00", 4);
}
inline QByteArray MspVersion2() {
  // Each row: a run (0, count, value) or plain bytes (count, bytes).
  const QByteArray row0("\x02\x7f\xbf", 3), row1("\x00\x01\x80\x00\x01\x00", 6);
  return MspHead(true, 10, 2) + Le16(row0.size()) + Le16(row1.size()) + row0 + row1;
}
inline QImage MspShows() {
  const QRgb w = qRgb(255, 255, 255), k = qRgb(0, 0, 0);
  QList<QRgb> px = {k, w, w, w, w, w, w, w, w, k};
  px += {w, k, k, k, k, k, k, k, k, k};
  return Argb(10, px);
}

// GEM raster: version 1, header words, planes, pattern length, pixel size in microns,
// line width and lines.
inline QByteArray GemHead(int headerWords, int planes, int patternLength, int width, int height) {
  return Be16(1) + Be16(headerWords) + Be16(planes) + Be16(patternLength) + Be16(85) + Be16(85) +
         Be16(width) + Be16(height);
}

// One plane, 16 x 3: a pattern run, a solid run, plain bytes and a repeated line.
inline QByteArray GemMonochrome() {
  QByteArray data;
  data += QByteArray("\x00\x02\xf0", 3);      // line 0: pattern 0xf0 twice
  data += QByteArray("\x00\x00\xff\x02", 4);  // the next line twice:
  data += QByteArray("\x81\x80\x01\x0f", 4);  // solid 1 byte of ones, plain 0f
  return GemHead(8, 1, 1, 16, 3) + data;
}
inline QImage GemMonochromeShows() {
  const QRgb w = qRgb(255, 255, 255), k = qRgb(0, 0, 0);
  QList<QRgb> px;
  for (int i = 0; i < 2; ++i) px << k << k << k << k << w << w << w << w;
  for (int line = 0; line < 2; ++line) {
    px += QList<QRgb>(8, k);
    px += {w, w, w, w, k, k, k, k};
  }
  return Argb(16, px);
}

// Two planes, 8 x 1, with an extended header giving its four colours (0..1000).
inline QByteArray GemFourColours() {
  QByteArray ext = QByteArray("XIMG") + Be16(0);  // RGB colour model
  const int colours[4][3] = {{1000, 1000, 1000}, {1000, 0, 0}, {0, 1000, 0}, {0, 0, 1000}};
  for (const auto& c : colours) ext += Be16(c[0]) + Be16(c[1]) + Be16(c[2]);
  // Pixels 0 1 2 3 0 1 2 3: plane 0 (low bit) 01010101, plane 1 00110011.
  const QByteArray data("\x80\x01\x55\x80\x01\x33", 6);
  return GemHead(8 + static_cast<int>(ext.size()) / 2, 2, 1, 8, 1) + ext + data;
}
inline QImage GemFourColoursShows() {
  const QRgb c[4] = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
  return Argb(8, {c[0], c[1], c[2], c[3], c[0], c[1], c[2], c[3]});
}

// ---- Whole screens of one colour, for the program's show ---------------------------------

// 16-bit Targa of 5-bit levels, all opaque, stored plain (as Qt's reader takes it).
inline QByteArray UniformTarga16(int width, int height, int r, int g, int b) {
  return TgaHead(2, width, height) +
         Tga16(r, g, b, true).repeated(static_cast<qsizetype>(width) * height) + TgaFooter();
}

// 16-bit RGB PNG of one colour, whose transparent colour differs from it in the low bytes.
inline QByteArray UniformDeepPng(int width, int height, int r, int g, int b) {
  const QByteArray colour = Be16(r * 257) + Be16(g * 257) + Be16(b * 257);
  const QByteArray clear = Be16(r * 257 ^ 0x34) + Be16(g * 257 ^ 0x56) + Be16(b * 257 ^ 0x78);
  const QByteArray row = '\0' + colour.repeated(width);
  return "\x89PNG\r\n\x1a\n" +
         PngChunk("IHDR", Be32(width) + Be32(height) + QByteArray("\x10\x02\0\0\0", 5)) +
         PngChunk("tRNS", clear) + PngChunk("IDAT", qCompress(row.repeated(height), 1).mid(4)) +
         PngChunk("IEND", {});
}

// 32-bit BMP of 11-11-10 bit fields.
inline QByteArray UniformWideFieldsBmp(int width, int height, quint32 r, quint32 g, quint32 b) {
  const QByteArray masks = Le32(0xFFE00000u) + Le32(0x001FFC00u) + Le32(0x000003FFu);
  return BmpHead(40, width, height, 32, 3, 0, masks,
                 Le32(r << 21 | g << 10 | b).repeated(static_cast<qsizetype>(width) * height));
}

// Run-length 8-bit BMP that ends at once: every pixel is colour 0 of its palette.
inline QByteArray AllSkippedRleBmp(int width, int height, QRgb colour0) {
  const QByteArray palette = QByteArray(1, char(qBlue(colour0))) + char(qGreen(colour0)) +
                             char(qRed(colour0)) + '\0' + QByteArray(4, '\0');
  return BmpHead(40, width, height, 8, 1, 2, palette, QByteArray("\x00\x01", 2));
}

// CMYK of 16 bits a sample, compressed.
inline bool WriteUniformCmyk16Tiff(const QString& path, int width, int height, int c, int m, int y,
                                   int k) {
  const QByteArray pixel = Le16(c) + Le16(m) + Le16(y) + Le16(k);
  return WriteTiff(
      path, width, height,
      [height](TIFF* tif) {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
      },
      pixel.repeated(static_cast<qsizetype>(width) * height));
}

// Solid runs of `bytes` bytes of zero or one bits.
inline QByteArray GemSolid(int bytes, bool ones) {
  QByteArray runs;
  for (; bytes > 0; bytes -= 127) runs += char((ones ? 0x80 : 0) | std::min(bytes, 127));
  return runs;
}

// Two planes, every pixel of value 1, which the extended header's palette makes `colour`.
inline QByteArray UniformGem(int width, int height, QRgb colour) {
  QByteArray ext = QByteArray("XIMG") + Be16(0);
  for (QRgb c : {qRgb(0, 0, 0), colour, qRgb(0, 0, 0), qRgb(0, 0, 0)})
    ext += Be16(qRed(c) * 1000 / 255) + Be16(qGreen(c) * 1000 / 255) + Be16(qBlue(c) * 1000 / 255);
  const int rowBytes = (width + 7) / 8;
  QByteArray data;
  for (int y = 0; y < height; y += 200) {
    data += QByteArray("\x00\x00\xff", 3) + char(std::min(200, height - y));
    data += GemSolid(rowBytes, true) + GemSolid(rowBytes, false);
  }
  return GemHead(8 + static_cast<int>(ext.size()) / 2, 2, 1, width, height) + ext + data;
}

// Run-length Paint picture, all white.
inline QByteArray WhiteMsp(int width, int height) {
  const int rowBytes = (width + 7) / 8;
  QByteArray row;
  for (int left = rowBytes; left > 0; left -= 255)
    row += QByteArray(1, '\0') + char(std::min(left, 255)) + '\xff';
  QByteArray file = MspHead(true, width, height);
  for (int y = 0; y < height; ++y) file += Le16(static_cast<int>(row.size()));
  return file + row.repeated(height);
}

}  // namespace test_support
