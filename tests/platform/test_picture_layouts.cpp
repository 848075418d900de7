// Every TIFF and BMP layout the imaging control takes shows the picture its file holds: each
// file is written here from a known picture and read back pixel by pixel, whole and, for
// large pictures, band by band reduced for a show.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/imaging.h"
#include "platform/program_error.h"
#include "tests/support/odd_pictures.h"
#include "tests/support/pictures.h"

namespace {

// ---------------------------------------------------------------- TIFF

enum class TiffKind { Rgb, RgbaUnassociated, RgbaAssociated, Grey, GreyAlpha, Palette };

struct TiffLayout {
  TiffKind kind;
  int bits;  // a sample: 8 or 16; a palette index: 4 or 8
  bool planar;
  bool tiled;
  int compression;
  bool large;
};

int SamplesOf(TiffKind kind) {
  switch (kind) {
    case TiffKind::Rgb:
      return 3;
    case TiffKind::RgbaUnassociated:
    case TiffKind::RgbaAssociated:
      return 4;
    case TiffKind::GreyAlpha:
      return 2;
    default:
      return 1;
  }
}

bool HasAlpha(TiffKind kind) { return SamplesOf(kind) == 2 || SamplesOf(kind) == 4; }

// The palette's colours, 16-bit levels of 8-bit ones.
QRgb PaletteColour(int index) {
  return qRgb((index * 37 + 11) & 255, (index * 101 + 60) & 255, (255 - index * 23) & 255);
}

// The picture a layout holds: every neighbour of another colour; alpha at full, three
// quarters, half and none.
QImage TiffPicture(const TiffLayout& l, int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      QRgb c;
      if (l.kind == TiffKind::Palette) {
        c = PaletteColour((x + y * 3) % (1 << l.bits));
      } else {
        const int r = (x * 7 + y * 13) & 255, g = (x * 3 + y * 29 + 85) & 255,
                  b = (x * 11 + y * 5 + 170) & 255;
        c = SamplesOf(l.kind) <= 2 ? qRgb(r, r, r) : qRgb(r, g, b);
      }
      const int alpha = HasAlpha(l.kind) ? (const int[]){255, 192, 128, 0}[(x + 2 * y) % 4] : 255;
      image.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), alpha));
    }
  }
  return image;
}

// Sample s of a pixel as the file holds it, at the layout's depth; 16-bit samples differ
// from 257 times the 8-bit level in their low byte.
unsigned Sample(const TiffLayout& l, QRgb p, int x, int y, int s) {
  if (l.kind == TiffKind::Palette) {
    for (int i = 0; i < (1 << l.bits); ++i)
      if (PaletteColour(i) == (p | 0xFF000000u)) return unsigned(i);
    return 0;
  }
  const int alpha = qAlpha(p);
  const int colours = SamplesOf(l.kind) <= 2 ? 1 : 3;
  int level = s == colours ? alpha : (s == 0 ? qRed(p) : s == 1 ? qGreen(p) : qBlue(p));
  if (l.kind == TiffKind::RgbaAssociated && s < colours) level = (level * alpha + 127) / 255;
  if (l.bits == 8) return unsigned(level);
  const int jitter = (x * 31 + y * 17 + s * 5) % 101 - 50;
  return unsigned(std::clamp(level * 257 + jitter, 0, 65535));
}

// One strip or tile of `cols` x `rows` pixels from (x0, y0): every sample, or plane
// `plane`'s, packed as the file packs them; past the picture zeros.
std::vector<uint8_t> Piece(const TiffLayout& l, const QImage& picture, int x0, int y0, int cols,
                           int rows, int plane) {
  const int spp = SamplesOf(l.kind);
  const int perPixel = l.planar ? 1 : spp;
  const int rowBits = cols * perPixel * l.bits;
  const int rowBytes = (rowBits + 7) / 8;
  std::vector<uint8_t> out(size_t(rowBytes) * rows, 0);
  for (int r = 0; r < rows; ++r) {
    const int y = y0 + r;
    for (int c = 0; c < cols; ++c) {
      const int x = x0 + c;
      if (x >= picture.width() || y >= picture.height()) continue;
      const QRgb p = picture.pixel(x, y);
      for (int k = 0; k < perPixel; ++k) {
        const int s = l.planar ? plane : k;
        const unsigned v = Sample(l, p, x, y, s);
        const int at = c * perPixel + k;
        uint8_t* row = &out[size_t(r) * rowBytes];
        if (l.bits == 16) {
          const uint16_t word = uint16_t(v);
          std::memcpy(row + at * 2, &word, 2);  // libtiff's own byte order
        } else if (l.bits == 8) {
          row[at] = uint8_t(v);
        } else {
          row[at / 2] |= uint8_t(v << (at % 2 ? 0 : 4));
        }
      }
    }
  }
  return out;
}

bool WriteTiffLayout(const QString& path, const TiffLayout& l, const QImage& picture,
                     int orientation = ORIENTATION_TOPLEFT) {
  TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!tif) return false;
  const int w = picture.width(), h = picture.height(), spp = SamplesOf(l.kind);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, l.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, l.compression);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
               l.kind == TiffKind::Palette ? PHOTOMETRIC_PALETTE
               : spp <= 2                  ? PHOTOMETRIC_MINISBLACK
                                           : PHOTOMETRIC_RGB);
  if (HasAlpha(l.kind)) {
    const uint16_t extra =
        l.kind == TiffKind::RgbaAssociated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
  }
  if (l.kind == TiffKind::Palette) {
    std::vector<uint16_t> red(1 << l.bits), green(1 << l.bits), blue(1 << l.bits);
    for (int i = 0; i < (1 << l.bits); ++i) {
      red[i] = uint16_t(qRed(PaletteColour(i)) * 257);
      green[i] = uint16_t(qGreen(PaletteColour(i)) * 257);
      blue[i] = uint16_t(qBlue(PaletteColour(i)) * 257);
    }
    TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
  }
  const int planes = l.planar ? spp : 1;
  bool ok = true;
  if (l.tiled) {
    const int side = 16;
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, side);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, side);
    for (int p = 0; p < planes && ok; ++p)
      for (int y = 0; y < h && ok; y += side)
        for (int x = 0; x < w && ok; x += side) {
          std::vector<uint8_t> tile = Piece(l, picture, x, y, side, side, p);
          ok = TIFFWriteEncodedTile(tif, TIFFComputeTile(tif, x, y, 0, uint16_t(p)), tile.data(),
                                    tmsize_t(tile.size())) >= 0;
        }
  } else {
    const int rows = l.large ? 40 : 8;
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rows);
    const int strips = (h + rows - 1) / rows;
    for (int p = 0; p < planes && ok; ++p)
      for (int s = 0; s < strips && ok; ++s) {
        std::vector<uint8_t> strip =
            Piece(l, picture, 0, s * rows, w, std::min(rows, h - s * rows), p);
        ok = TIFFWriteEncodedStrip(tif, uint32_t(p * strips + s), strip.data(),
                                   tmsize_t(strip.size())) >= 0;
      }
  }
  TIFFClose(tif);
  return ok;
}

std::string TiffLayoutName(const TiffLayout& l) {
  static const char* const kinds[] = {"rgb",  "rgba-unassociated", "rgba-associated",
                                      "grey", "grey-alpha",        "palette"};
  const char* compression = l.compression == COMPRESSION_NONE            ? "none"
                            : l.compression == COMPRESSION_LZW           ? "lzw"
                            : l.compression == COMPRESSION_ADOBE_DEFLATE ? "zip"
                                                                         : "packbits";
  return std::string(kinds[int(l.kind)]) + "-" + std::to_string(l.bits) +
         (l.planar ? "-planar" : "-chunky") + (l.tiled ? "-tiles-" : "-strips-") + compression +
         (l.large ? "-large" : "-small");
}

std::vector<TiffLayout> AllTiffLayouts() {
  std::vector<TiffLayout> all;
  const TiffKind kinds[] = {TiffKind::Rgb,  TiffKind::RgbaUnassociated, TiffKind::RgbaAssociated,
                            TiffKind::Grey, TiffKind::GreyAlpha,        TiffKind::Palette};
  for (const TiffKind kind : kinds)
    for (const int bits : kind == TiffKind::Palette ? std::vector<int>{4, 8} : std::vector{8, 16})
      // One sample a pixel is stored alike either way.
      for (const bool planar : SamplesOf(kind) > 1 ? std::vector{false, true} : std::vector{false})
        for (const bool tiled : {false, true})
          for (const int compression :
               {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_PACKBITS})
            for (const bool large : {false, true})
              all.push_back({kind, bits, planar, tiled, compression, large});
  return all;
}

// The picture laid over white and averaged in blocks of k x k, as a show reduces it.
QImage BlockAverages(const QImage& picture, int k) {
  const int w = picture.width(), h = picture.height();
  QImage out((w + k - 1) / k, (h + k - 1) / k, QImage::Format_RGB32);
  for (int oy = 0; oy < out.height(); ++oy)
    for (int ox = 0; ox < out.width(); ++ox) {
      double sum[3] = {0, 0, 0};
      int n = 0;
      for (int y = oy * k; y < std::min(h, oy * k + k); ++y)
        for (int x = ox * k; x < std::min(w, ox * k + k); ++x, ++n) {
          const QRgb p = picture.pixel(x, y);
          const double a = qAlpha(p) / 255.0;
          sum[0] += qRed(p) * a + 255 * (1 - a);
          sum[1] += qGreen(p) * a + 255 * (1 - a);
          sum[2] += qBlue(p) * a + 255 * (1 - a);
        }
      out.setPixel(ox, oy,
                   qRgb(int(sum[0] / n + 0.5), int(sum[1] / n + 0.5), int(sum[2] / n + 0.5)));
    }
  return out;
}

bool StoreBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class PictureLayoutsTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  platform::ImagingControl control;
};

class TiffLayoutsTest : public PictureLayoutsTest,
                        public ::testing::WithParamInterface<TiffLayout> {};

// Read whole, the picture written; a large one reduced band by band for a show, its block
// averages over white. 16-bit samples stored plane by plane were garbled whole.
TEST_P(TiffLayoutsTest, ShowsThePictureWritten) {
  const TiffLayout l = GetParam();
  const QSize size = l.large ? QSize(480, 320) : QSize(37, 29);
  const QImage picture = TiffPicture(l, size.width(), size.height());
  const QString path = Path(QStringLiteral("layout.tif"));
  ASSERT_TRUE(WriteTiffLayout(path, l, picture));
  // Colours weighted by alpha lose a level or two when taken back at half alpha; 16-bit
  // grey is narrowed by its high byte.
  const int tolerance = HasAlpha(l.kind) ? 2 : l.bits == 16 ? 1 : 0;
  control.LoadImageFile(path, 0, 0);
  QString where;
  EXPECT_TRUE(test_support::SamePixels(control.ImagePicture(), picture, tolerance, &where))
      << where.toStdString();
  const platform::ImageFileInfo info = control.QueryImageFile(path);
  EXPECT_EQ(QSize(info.width, info.height), size);
  if (l.large) {
    control.LoadImageFileScaled(path, size.width() / 4, size.height() / 4);
    EXPECT_EQ(control.SourceWidth(), size.width());
    EXPECT_TRUE(
        test_support::SamePixels(control.ImagePicture(), BlockAverages(picture, 4), 2, &where))
        << "reduced: " << where.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, TiffLayoutsTest, ::testing::ValuesIn(AllTiffLayouts()),
                         [](const auto& info) {
                           std::string name = TiffLayoutName(info.param);
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// A TIFF whose orientation tag says its rows are stored turned comes as stored whole and
// reduced alike (the windows that turn a picture by its tag do so themselves); reduced, it
// came flipped.
TEST_F(PictureLayoutsTest, TurnedTiffComesAsStoredWholeAndReduced) {
  const TiffLayout l{TiffKind::Rgb, 8, false, false, COMPRESSION_LZW, true};
  const QImage picture = TiffPicture(l, 480, 320);
  const QString path = Path(QStringLiteral("turned.tif"));
  for (const int orientation : {ORIENTATION_BOTRIGHT, ORIENTATION_BOTLEFT, ORIENTATION_TOPRIGHT}) {
    SCOPED_TRACE(orientation);
    ASSERT_TRUE(WriteTiffLayout(path, l, picture, orientation));
    control.LoadImageFile(path, 0, 0);
    QString where;
    EXPECT_TRUE(test_support::SamePixels(control.ImagePicture(), picture, 0, &where))
        << where.toStdString();
    control.LoadImageFileScaled(path, 120, 80);
    EXPECT_TRUE(
        test_support::SamePixels(control.ImagePicture(), BlockAverages(picture, 4), 1, &where))
        << "reduced: " << where.toStdString();
  }
}

// A fax whose lines end before its width and whose strips end before their last line, on
// which libtiff only warns, shows what libtiff reads of it, whole and reduced for a show;
// read a row at a time, it was refused.
TEST_F(PictureLayoutsTest, FaxWithEarlyLineEndsShowsWhatLibtiffReads) {
  const QString path = Path(QStringLiteral("fax.tif"));
  ASSERT_TRUE(test_support::WriteFaxWithEarlyLineEnds(path));
  const QImage picture = test_support::FaxWithEarlyLineEndsShows();
  // libtiff's own reading gives this picture (r g b a bytes).
  QImage libtiff(picture.size(), QImage::Format_RGBA8888);
  TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
  ASSERT_TRUE(tif);
  const bool read = TIFFReadRGBAImageOriented(
                        tif, uint32_t(picture.width()), uint32_t(picture.height()),
                        reinterpret_cast<uint32_t*>(libtiff.bits()), ORIENTATION_TOPLEFT, 0) != 0;
  TIFFClose(tif);
  ASSERT_TRUE(read);
  ASSERT_TRUE(test_support::SamePixels(libtiff, picture, 0));
  const platform::ImageFileInfo info = control.QueryImageFile(path);
  EXPECT_EQ(QSize(info.width, info.height), picture.size());
  EXPECT_NO_THROW(control.LoadImageFile(path, 0, 0));
  QString where;
  EXPECT_TRUE(test_support::SamePixels(control.ImagePicture(), picture, 0, &where))
      << where.toStdString();
  EXPECT_NO_THROW(control.LoadImageFileScaled(path, picture.width() / 4, picture.height() / 4));
  EXPECT_EQ(control.SourceWidth(), picture.width());
  EXPECT_TRUE(
      test_support::SamePixels(control.ImagePicture(), BlockAverages(picture, 4), 1, &where))
      << "reduced: " << where.toStdString();
}

// A small RGB TIFF written by libtiff in one strip, or one tile of 16 x 16, whose first
// directory's fields are then set to `fields` (tag, value), each one LONG; the file made
// `length` bytes long (sparse: no disk written), so that what the fields declare lies in it.
bool WritePatchedTiff(const QString& path, int compression, bool tiled,
                      const std::vector<std::pair<int, quint32>>& fields, qint64 length) {
  const TiffLayout l{TiffKind::Rgb, 8, false, tiled, compression, false};
  const QImage picture = TiffPicture(l, 16, 16);
  TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!tif) return false;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 16);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 16);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  if (tiled) {
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
  } else {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
  }
  std::vector<uint8_t> piece = Piece(l, picture, 0, 0, 16, 16, 0);
  const tmsize_t size = tmsize_t(piece.size());
  const bool written = (tiled ? TIFFWriteEncodedTile(tif, 0, piece.data(), size)
                              : TIFFWriteEncodedStrip(tif, 0, piece.data(), size)) >= 0;
  TIFFClose(tif);
  QFile file(path);
  if (!written || !file.open(QIODevice::ReadWrite)) return false;
  const QByteArray bytes = file.readAll();
  const auto le = [&bytes](qint64 at, int n) {
    quint32 v = 0;
    for (int k = n - 1; k >= 0; --k) v = v << 8 | uchar(bytes[at + k]);
    return v;
  };
  const qint64 ifd = le(4, 4);
  size_t patched = 0;
  for (quint32 i = 0; i < le(ifd, 2); ++i) {
    const qint64 entry = ifd + 2 + 12 * qint64(i);
    for (const auto& [tag, value] : fields) {
      if (le(entry, 2) != quint32(tag)) continue;
      if (!file.seek(entry + 2) ||
          file.write(test_support::Le16(TIFF_LONG) + test_support::Le32(1) +
                     test_support::Le32(value)) != 10)
        return false;
      ++patched;
    }
  }
  return patched == fields.size() && file.resize(std::max(length, qint64(bytes.size())));
}

// What libtiff holds whole while it reads a strip or tile: a deflated strip of more than 64
// MiB stored (libtiff reads a strip's stored bytes whole before it inflates them), and a
// tile whose decoding, which libtiff's RGBA reading does a tile at a time, takes more than
// 64 MiB, of a page large enough for the header's other bound. Each is refused from its
// header, no decode begun, whole and for a show; within the bound the same files are read.
TEST_F(PictureLayoutsTest, PiecesHeldBeyondTheBoundAreRefusedBeforeAnyDecode) {
  constexpr quint32 kBound = 64u << 20;
  // A page of `page` x `page` in one tile of side x side (a tile 8 bytes a pixel of the
  // page allows).
  const auto bigTile = [](quint32 page, quint32 side) {
    return std::vector<std::pair<int, quint32>>{{TIFFTAG_IMAGEWIDTH, page},
                                                {TIFFTAG_IMAGELENGTH, page},
                                                {TIFFTAG_TILEWIDTH, side},
                                                {TIFFTAG_TILELENGTH, side},
                                                {TIFFTAG_TILEBYTECOUNTS, side * side * 3}};
  };
  const struct {
    const char* name;
    int compression;
    bool tiled;
    std::vector<std::pair<int, quint32>> fields;
    bool refused;
  } cases[] = {
      {"stored.tif",
       COMPRESSION_ADOBE_DEFLATE,
       false,
       {{TIFFTAG_STRIPBYTECOUNTS, kBound + 1}},
       true},
      {"decoded.tif", COMPRESSION_NONE, true, bigTile(3072, 4736), true},  // 67.3 MB
      {"within.tif", COMPRESSION_NONE, true, bigTile(1024, 1536), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(QString::fromLatin1(c.name));
    ASSERT_TRUE(WritePatchedTiff(path, c.compression, c.tiled, c.fields, 72 << 20));
    const int before = platform::PictureDecodesBegun();
    for (const bool fitted : {false, true}) {
      int error = 0;
      try {
        if (fitted) {
          control.LoadImageFileScaled(path, 128, 128);
        } else {
          control.LoadImageFile(path, 0, 0);
        }
      } catch (const platform::ProgramError& e) {
        error = e.Number();
      }
      EXPECT_EQ(error, c.refused ? platform::kErrImageFormat : 0) << fitted;
    }
    if (c.refused) EXPECT_EQ(platform::PictureDecodesBegun(), before) << "a decode began";
  }
}

// ---------------------------------------------------------------- BMP

using test_support::BmpHead;
using test_support::Le16;
using test_support::Le32;

struct BmpCase {
  const char* name;
  QByteArray file;
  QImage shows;
};

// A field of n bits at its whole range: 0 black, all ones 255.
int FieldLevel(unsigned v, int bits) {
  const unsigned top = (1u << bits) - 1;
  return int((v * 255 + top / 2) / top);
}

// 16 bits a pixel, 4 x 2, in fields of 2, 3 and 1 bits (red, green, blue): every value of
// each field.
BmpCase FewBitFields() {
  const QByteArray masks = Le32(0x0030) + Le32(0x000E) + Le32(0x0001);
  QByteArray rows;
  QList<QRgb> px;
  for (int i = 0; i < 8; ++i) {
    const unsigned r = i % 4, g = (i * 3) % 8, b = i % 2;
    rows += Le16(int(r << 4 | g << 1 | b));
    px << qRgb(FieldLevel(r, 2), FieldLevel(g, 3), FieldLevel(b, 1));
  }
  // The file's rows bottom up.
  QList<QRgb> shown = px.mid(4, 4) + px.mid(0, 4);
  return {"fields-2-3-1.bmp", BmpHead(40, 4, 2, 16, 3, 0, masks, rows),
          test_support::Argb(4, shown)};
}

// 16 bits in 5, 6 and 5 bits, and without fields in 5 bits each: the brightest value is 255.
BmpCase Fields565() {
  const QByteArray masks = Le32(0xF800) + Le32(0x07E0) + Le32(0x001F);
  const QByteArray rows = Le16(0xFFFF) + Le16(0x0841) + Le16(31 << 11 | 17 << 5 | 9) + Le16(0);
  return {"fields-5-6-5.bmp", BmpHead(40, 4, 1, 16, 3, 0, masks, rows),
          test_support::Argb(
              4, {qRgb(255, 255, 255), qRgb(FieldLevel(1, 5), FieldLevel(2, 6), FieldLevel(1, 5)),
                  qRgb(255, FieldLevel(17, 6), FieldLevel(9, 5)), qRgb(0, 0, 0)})};
}
BmpCase Plain555() {
  const QByteArray rows = Le16(0x7FFF) + Le16(1 << 10 | 16 << 5 | 30) + Le16(0) + Le16(0);
  return {"plain-5-5-5.bmp", BmpHead(40, 3, 1, 16, 0, 0, {}, rows),
          test_support::Argb(
              3, {qRgb(255, 255, 255), qRgb(FieldLevel(1, 5), FieldLevel(16, 5), FieldLevel(30, 5)),
                  qRgb(0, 0, 0)})};
}

// 16 bits of 4 each with alpha, in the fifth version's header (its masks inside it).
BmpCase Alpha4444() {
  QByteArray masks = Le32(0x0F00) + Le32(0x00F0) + Le32(0x000F) + Le32(0xF000);
  const QByteArray rows = Le16(0xF0F0) + Le16(0x8A51) + Le16(0x0FFF) + Le16(0);
  QByteArray file = BmpHead(124, 4, 1, 16, 3, 0, {}, rows);
  file.replace(14 + 40, 16, masks);
  return {"alpha-4-4-4-4.bmp", file,
          test_support::Argb(
              4, {qRgba(0, 255, 0, 255),
                  qRgba(FieldLevel(10, 4), FieldLevel(5, 4), FieldLevel(1, 4), FieldLevel(8, 4)),
                  qRgba(255, 255, 255, 0), qRgba(0, 0, 0, 0)})};
}

// 32 bits with an alpha field after the 40-byte header (code 6).
BmpCase AlphaBitfields() {
  const QByteArray masks =
      Le32(0x00FF0000) + Le32(0x0000FF00) + Le32(0x000000FF) + Le32(0xFF000000);
  const QByteArray rows = Le32(0xFF102030) + Le32(0x80405060) + Le32(0x00FFFFFF);
  return {"alpha-bitfields.bmp", BmpHead(40, 3, 1, 32, 6, 0, masks, rows),
          test_support::Argb(
              3, {qRgba(0x10, 0x20, 0x30, 255), qRgba(0x40, 0x50, 0x60, 0x80), qRgba(0, 0, 0, 0)})};
}

// 32 bits in 10, 10, 10 and 2 (alpha) bits, the fourth version's header.
BmpCase Fields1010102() {
  QByteArray masks = Le32(0x3FF00000) + Le32(0x000FFC00) + Le32(0x000003FF) + Le32(0xC0000000);
  const QByteArray rows = Le32(0xFFFFFFFFu) + Le32(1u << 30 | 512u << 20 | 256u << 10 | 1023u);
  QByteArray file = BmpHead(108, 2, 1, 32, 3, 0, {}, rows);
  file.replace(14 + 40, 16, masks);
  return {"fields-10-10-10-2.bmp", file,
          test_support::Argb(
              2, {qRgba(255, 255, 255, 255),
                  qRgba(FieldLevel(512, 10), FieldLevel(256, 10), 255, FieldLevel(1, 2))})};
}

// An alpha field its writer left 0 in every pixel: opaque.
BmpCase UnsetAlpha() {
  const QByteArray masks =
      Le32(0x00FF0000) + Le32(0x0000FF00) + Le32(0x000000FF) + Le32(0xFF000000);
  const QByteArray rows = Le32(0x00102030) + Le32(0x00FFFFFF);
  return {"unset-alpha.bmp", BmpHead(40, 2, 1, 32, 6, 0, masks, rows),
          test_support::Argb(2, {qRgb(0x10, 0x20, 0x30), qRgb(255, 255, 255)})};
}

// Two bits a pixel, 5 x 2, a palette of four.
BmpCase TwoBitPalette() {
  const QByteArray palette =
      QByteArray("\x00\x00\xc0\0\x00\xc0\x00\0\xc0\x00\x00\0\x40\x80\xff\0", 16);
  // Bottom row first: 3 2 1 0 3 / 0 1 2 3 0, each padded to 4 bytes.
  const QByteArray rows = QByteArray("\xe4\xc0\0\0", 4) + QByteArray("\x1b\x00\0\0", 4);
  const QRgb c[4] = {qRgb(0xc0, 0, 0), qRgb(0, 0xc0, 0), qRgb(0, 0, 0xc0), qRgb(0xff, 0x80, 0x40)};
  return {"palette-2-bits.bmp", BmpHead(40, 5, 2, 2, 0, 4, palette, rows),
          test_support::Argb(5, {c[0], c[1], c[2], c[3], c[0], c[3], c[2], c[1], c[0], c[3]})};
}

// 24-bit runs (code 4 of the second OS/2 header, and of a Windows header), 5 x 3: a run, plain
// pixels (odd: padded), a move, ends of row and picture. Skipped pixels are black.
BmpCase Runs24(int headerSize, const char* name) {
  const QByteArray red("\x00\x00\xff", 3), green("\x00\xff\x00", 3), blue("\xff\x00\x00", 3);
  QByteArray data;
  data += char(3) + red + QByteArray("\x00\x03", 2) + green + blue + green + QByteArray(1, '\0');
  data += QByteArray("\x00\x00", 2);                   // end of the bottom row
  data += QByteArray("\x00\x02\x02\x00", 4);           // two pixels on
  data += char(2) + blue + QByteArray("\x00\x00", 2);  // then two blue
  data += QByteArray("\x00\x01", 2);                   // the top row not given
  const QRgb k = qRgb(0, 0, 0), r = qRgb(255, 0, 0), g = qRgb(0, 255, 0), b = qRgb(0, 0, 255);
  return {name, BmpHead(headerSize, 5, 3, 24, 4, 0, {}, data),
          test_support::Argb(5, {k, k, k, k, k, k, k, b, b, k, r, r, r, g, b})};
}

class BmpLayoutsTest : public PictureLayoutsTest {};

// Qt's reader showed few-bit fields at levels short of 255 (2-3-1: a mean error of 27) and
// refused alpha fields, two-bit palettes and 24-bit runs.
TEST_F(BmpLayoutsTest, FieldsPalettesAndRunsShowThePictureWritten) {
  const BmpCase cases[] = {
      FewBitFields(),
      Fields565(),
      Plain555(),
      Alpha4444(),
      AlphaBitfields(),
      Fields1010102(),
      UnsetAlpha(),
      TwoBitPalette(),
      Runs24(64, "runs-24-os2.bmp"),
      Runs24(40, "runs-24.bmp"),
      {"fields-11-11-10.bmp", test_support::WideFieldsBmp(), test_support::WideFieldsBmpShows()}};
  for (const BmpCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(StoreBytes(Path(c.name), c.file));
    try {
      control.LoadImageFile(Path(c.name), 0, 0);
    } catch (const platform::ProgramError& e) {
      ADD_FAILURE() << "refused: " << e.what();
      continue;
    }
    QString where;
    EXPECT_TRUE(test_support::SamePixels(control.ImagePicture(), c.shows, 0, &where))
        << where.toStdString();
    const platform::ImageFileInfo info = control.QueryImageFile(Path(c.name));
    EXPECT_EQ(QSize(info.width, info.height), c.shows.size());
    // For a show, transparent parts over white.
    control.LoadImageFileScaled(Path(c.name), 100, 100);
    QImage white(c.shows.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter(&white).drawImage(0, 0, c.shows);
    control.SetColorResolution(24, 4, 0, 0);
    EXPECT_TRUE(test_support::SamePixels(control.ImagePicture(), white, 1, &where))
        << "for a show: " << where.toStdString();
  }
}

// A file that gives fewer rows than it declares, and masks beyond its pixels: the rows it
// gives and black, or a refusal; never a crash.
TEST_F(BmpLayoutsTest, CutAndUnsoundFieldFilesAreShownInPartOrRefused) {
  BmpCase cut = FewBitFields();
  cut.file.chop(8);  // the top row
  ASSERT_TRUE(StoreBytes(Path("cut.bmp"), cut.file));
  control.LoadImageFile(Path("cut.bmp"), 0, 0);
  QImage shows = cut.shows;
  for (int x = 0; x < 4; ++x) shows.setPixel(x, 0, qRgb(0, 0, 0));
  QString where;
  EXPECT_TRUE(test_support::SamePixels(control.ImagePicture(), shows, 0, &where))
      << where.toStdString();

  const QByteArray wide = Le32(0x1F0000) + Le32(0x7E0) + Le32(0x1F);
  ASSERT_TRUE(StoreBytes(Path("wide.bmp"), BmpHead(40, 2, 1, 16, 3, 0, wide, Le32(0))));
  EXPECT_THROW(control.LoadImageFile(Path("wide.bmp"), 0, 0), platform::ProgramError);
}

}  // namespace
