// The imaging control: loading each format, depth conversion, turning, resizing,
// saving and the picture filters, checked on the pixels and files they produce.
#include <Magick++.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/imaging.h"
#include "platform/program_error.h"
#include "tests/support/odd_pictures.h"
#include "tests/support/pictures.h"
#include "tests/support/small_disk.h"
#include "tests/support/unsized_pictures.h"

using platform::ImagingControl;
using platform::ProgramError;

namespace {

// Four coloured quadrants, so a wrong turn or mirror shows.
QImage Quadrants(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.fillRect(0, 0, w / 2, h / 2, QColor(255, 0, 0));
  p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(0, 255, 0));
  p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(0, 0, 255));
  p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(255, 255, 0));
  return img;
}

// Every pixel distinct.
QImage Unique(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 20 + 5, y * 30 + 5, (x + y) * 7));
  return img;
}

bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

void WriteWithMagick(const QImage& picture, const QString& path, const char* format,
                     bool bilevel = false) {
  static bool ready = false;
  if (!ready) {
    Magick::InitializeMagick(nullptr);
    ready = true;
  }
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  Magick::Image image(rgb.width(), rgb.height(), "BGRP", Magick::CharPixel, rgb.constBits());
  // The rows given are the top row first: without saying so, ImageMagick's Targa writer
  // stores them so but declares the bottom-left origin, a file upside down.
  image.orientation(MagickCore::TopLeftOrientation);
  if (bilevel) image.type(MagickCore::BilevelType);
  image.magick(format);
  image.write(path.toStdString());
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

int ErrorNumberOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const ProgramError& e) {
    return e.Number();
  }
  return 0;
}

class ImagingTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  ImagingControl lead;
};

// ---------------------------------------------------------------- loading formats

struct FormatCase {
  const char* name;          // file name
  const char* magickFormat;  // nullptr: written by Qt
  bool lossless;
  int bits;  // expected ImageBitsPerPixel after loading
};

class ImagingLoadTest : public ImagingTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ImagingLoadTest, LoadsSizeBitsAndColours) {
  const FormatCase c = GetParam();
  const QImage source = Quadrants(16, 8);
  const QString path = Path(c.name);
  if (c.magickFormat) {
    WriteWithMagick(source, path, c.magickFormat);
  } else {
    ASSERT_TRUE(source.save(path));
  }
  lead.LoadImageFile(path, 0, 0);
  ASSERT_TRUE(lead.HasImage());
  EXPECT_EQ(lead.ImageWidth(), 16);
  EXPECT_EQ(lead.ImageHeight(), 8);
  EXPECT_EQ(lead.ImageBitsPerPixel(), c.bits);
  lead.SetColorResolution(24, 4, 0, 0);
  EXPECT_EQ(lead.ImageBitsPerPixel(), 24);
  const QImage got = lead.ImagePicture();
  EXPECT_EQ(got.format(), QImage::Format_RGB32);
  const int tolerance = c.lossless ? 0 : 40;
  for (QPoint p : {QPoint(1, 1), QPoint(14, 1), QPoint(1, 6), QPoint(14, 6)}) {
    EXPECT_TRUE(Near(got.pixel(p), source.pixel(p), tolerance))
        << c.name << " at " << p.x() << "," << p.y() << ": " << std::hex << got.pixel(p);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ImagingLoadTest,
    ::testing::Values(FormatCase{"a.png", nullptr, true, 24},
                      FormatCase{"a.bmp", nullptr, true, 24},
                      FormatCase{"a.jpg", nullptr, false, 24},
                      FormatCase{"a.tif", nullptr, true, 24}, FormatCase{"a.tga", "TGA", true, 24},
                      FormatCase{"a.gif", "GIF", true, 24}, FormatCase{"a.pcx", "PCX", true, 24},
                      FormatCase{"a.psd", "PSD", true, 24}, FormatCase{"a.ras", "SUN", true, 24},
                      FormatCase{"a.pct", "PICT", true, 24}),
    [](const auto& info) {
      QString n = QString::fromLatin1(info.param.name);
      return n.replace('.', '_').toStdString();
    });

// ---------------------------------------------------------------- layouts Qt gets wrong

// While alive, every block the heap hands out comes filled with `byte` (and freed blocks are
// filled too), so that pixels a decoder leaves unset show as garbage, not as zeros.
class GarbageHeap {
 public:
  explicit GarbageHeap(int byte) {
    mallopt(M_PERTURB, byte);
    // Blocks of picture sizes, dirtied and given back for the decoder to receive.
    std::vector<std::unique_ptr<char[]>> blocks;
    for (size_t size = 16; size <= (1u << 20); size *= 2) {
      blocks.emplace_back(new char[size]);
      std::memset(blocks.back().get(), byte, size);
    }
  }
  ~GarbageHeap() { mallopt(M_PERTURB, 0); }
};

struct OddCase {
  const char* name;
  std::function<bool(const QString&)> write;
  QImage shows;
  int tolerance;  // ImageMagick scales 5-bit levels with rounding
};

std::function<bool(const QString&)> Bytes(const QByteArray& bytes) {
  return [bytes](const QString& path) { return WriteBytes(path, bytes); };
}

// Each file is loaded three times, the heap filled with a different garbage each time: the
// picture shown is the file's every time, never what the memory held.
TEST_F(ImagingTest, LayoutsQtGetsWrongShowTheirOwnPixelsEveryTime) {
  using namespace test_support;
  const OddCase cases[] = {
      {"deep-clear.png", Bytes(DeepRgbPngWithTransparentColour()),
       DeepRgbPngWithTransparentColourShows(), 0},
      {"deep-grey-clear.png", Bytes(DeepGreyPngWithTransparentColour()),
       DeepGreyPngWithTransparentColourShows(), 0},
      {"skips.bmp", Bytes(RleBmpWithSkippedPixels()), RleBmpWithSkippedPixelsShows(), 0},
      {"cut.bmp", Bytes(CutBmp()), CutBmpShows(), 0},
      {"wide-fields.bmp", Bytes(WideFieldsBmp()), WideFieldsBmpShows(), 1},
      {"header52.bmp", Bytes(Bmp52Header16Colours()), Bmp52Header16ColoursShows(), 0},
      {"header56.bmp", Bytes(Bmp56Header32Bits()), Bmp56Header32BitsShows(), 0},
      {"short.tga", Bytes(Targa16Bits()), Targa16BitsShows(), 1},
      {"short-runs.tga", Bytes(Targa16BitsRunLength()), Targa16BitsRunLengthShows(), 1},
      {"grey12.tif", WriteGrey12Tiff, Grey12TiffShows(), 1},
      {"cmyk16.tif", WriteCmyk16Tiff, Cmyk16TiffShows(), 1},
      {"endless-strip.tif", WriteEndlessStripTiff, EndlessStripTiffShows(), 0},
      {"plain.msp", Bytes(MspVersion1()), MspShows(), 0},
      {"runs.msp", Bytes(MspVersion2()), MspShows(), 0},
      {"mono.img", Bytes(GemMonochrome()), GemMonochromeShows(), 0},
      {"colours.img", Bytes(GemFourColours()), GemFourColoursShows(), 0},
      {"os2-short-palette.bmp", Bytes(Os2BitmapShortPalette()), Os2BitmapShortPaletteShows(), 0},
      {"os2-whole-palette.bmp", Bytes(Os2BitmapShortPalette(256)), Os2BitmapShortPaletteShows(), 0},
  };
  for (const OddCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.write(Path(c.name)));
    for (int run = 0; run < 3; ++run) {
      QImage shown;
      {
        GarbageHeap garbage(0x5A + 0x31 * run);
        lead.LoadImageFile(Path(c.name), 0, 0);
        shown = lead.ImagePicture().convertToFormat(QImage::Format_ARGB32);
      }
      QString where;
      EXPECT_TRUE(test_support::SamePixels(shown, c.shows, c.tolerance, &where))
          << "run " << run << ": " << where.toStdString();
    }
    const platform::ImageFileInfo info = lead.QueryImageFile(Path(c.name));
    EXPECT_EQ(QSize(info.width, info.height), c.shows.size());
    // At 24 bits for a show, transparent parts white.
    lead.SetColorResolution(24, 4, 0, 0);
    QImage white(c.shows.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter(&white).drawImage(0, 0, c.shows);
    EXPECT_TRUE(test_support::SamePixels(lead.ImagePicture(), white, c.tolerance));
  }
}

// Every layout of Targa, whichever reader takes it, shows the picture it holds: turned
// upright by the origin the file gives, mirrored back from a right-hand origin.
TEST_F(ImagingTest, TargasOfEveryLayoutShowThePictureTheyHold) {
  using test_support::TargaLayout;
  using test_support::TargaOrigin;
  const struct {
    const char* name;
    int type, bits;
  } kinds[] = {{"grey", 3, 8},     {"grey and alpha", 3, 16}, {"palette", 1, 8}, {"15 bits", 2, 15},
               {"16 bits", 2, 16}, {"24 bits", 2, 24},        {"32 bits", 2, 32}};
  const struct {
    const char* name;
    TargaOrigin origin;
  } origins[] = {{"bottom left", TargaOrigin::BottomLeft},
                 {"bottom right", TargaOrigin::BottomRight},
                 {"top left", TargaOrigin::TopLeft},
                 {"top right", TargaOrigin::TopRight}};
  for (const auto& kind : kinds) {
    for (const auto& origin : origins) {
      for (const bool runLength : {false, true}) {
        for (const bool footer : {false, true}) {
          // Without and with an identifier field between the header and the pixels.
          for (const int idLength : {0, 26}) {
            const TargaLayout layout{kind.type,     kind.bits, runLength,
                                     origin.origin, footer,    idLength};
            SCOPED_TRACE(std::string(kind.name) + ", " + origin.name +
                         (runLength ? ", run-length" : ", raw") + (footer ? ", footer" : "") +
                         ", identifier of " + std::to_string(idLength));
            const QImage holds = test_support::TargaPicture(layout);
            ASSERT_TRUE(WriteBytes(Path("a.tga"), test_support::TargaFile(holds, layout)));
            lead.LoadImageFile(Path("a.tga"));
            QString where;
            EXPECT_TRUE(test_support::SamePixels(lead.ImagePicture(), holds, 1, &where))
                << where.toStdString();
            const platform::ImageFileInfo info = lead.QueryImageFile(Path("a.tga"));
            EXPECT_EQ(QSize(info.width, info.height), holds.size());
          }
        }
      }
    }
  }
}

// True colour with an identifier field of every length and the closing record of a version
// 2 file: the pixels begin after the field, whatever its length.
TEST_F(ImagingTest, TargasShowTheirPixelsAfterAnIdentifierOfEveryLength) {
  using test_support::TargaLayout;
  for (const int bits : {24, 32}) {
    for (const bool runLength : {false, true}) {
      for (int idLength = 1; idLength <= 255; ++idLength) {
        const TargaLayout layout{2,    bits,    runLength, test_support::TargaOrigin::BottomLeft,
                                 true, idLength};
        SCOPED_TRACE(std::to_string(bits) + " bits" + (runLength ? ", run-length" : ", raw") +
                     ", identifier of " + std::to_string(idLength));
        const QImage holds = test_support::TargaPicture(layout);
        ASSERT_TRUE(WriteBytes(Path("id.tga"), test_support::TargaFile(holds, layout)));
        lead.LoadImageFileScaled(Path("id.tga"), 1920, 1080);
        QString where;
        ASSERT_TRUE(test_support::SamePixels(lead.ImagePicture(), holds, 0, &where))
            << where.toStdString();
      }
    }
  }
}

// What other writers leave: a colour map that a true-colour or grey picture does not use,
// alpha bytes (or bits) all 0, and the extension area's attributes type, which tells what
// the fourth byte is (0 none, 1 and 2 undefined, 3 alpha, 4 premultiplied alpha). Each is
// shown as the file describes it, at 24 bits for a show over white.
TEST_F(ImagingTest, TargasShowTheirColourMapAndAlphaAsTheFileDescribesThem) {
  using test_support::TargaLayout;
  const auto bottom = test_support::TargaOrigin::BottomLeft;
  const auto top = test_support::TargaOrigin::TopRight;
  const struct {
    const char* name;
    TargaLayout layout;
    int tolerance;
  } cases[] = {
      {"16 bits, unused colour map", {2, 16, false, bottom, false, 0, true}, 1},
      {"16 bits, run-length, unused colour map, identifier", {2, 16, true, top, true, 7, true}, 1},
      {"15 bits, unused colour map", {2, 15, false, bottom, true, 0, true}, 1},
      {"24 bits, unused colour map", {2, 24, true, bottom, false, 0, true}, 0},
      {"32 bits, unused colour map", {2, 32, false, top, true, 0, true}, 0},
      {"grey, unused colour map", {3, 8, false, bottom, false, 0, true}, 0},
      {"grey and alpha, unused colour map", {3, 16, true, top, true, 0, true}, 0},
      {"32 bits, alpha all 0", {2, 32, false, bottom, false, 0, false, -1, true}, 0},
      {"32 bits, run-length, alpha all 0", {2, 32, true, top, true, 0, false, -1, true}, 0},
      {"16 bits, alpha all 0", {2, 16, false, bottom, true, 0, false, -1, true}, 1},
      {"grey and alpha, alpha all 0", {3, 16, false, bottom, false, 0, false, -1, true}, 0},
      {"32 bits, no alpha (0)", {2, 32, false, bottom, true, 0, false, 0}, 0},
      {"32 bits, undefined (1)", {2, 32, true, bottom, true, 0, false, 1}, 0},
      {"32 bits, undefined to keep (2)", {2, 32, false, top, true, 0, false, 2}, 0},
      {"32 bits, alpha (3)", {2, 32, false, bottom, true, 0, false, 3}, 0},
      {"32 bits, premultiplied alpha (4)", {2, 32, true, bottom, true, 0, false, 4}, 2},
      {"32 bits, alpha all 0, no alpha (0)", {2, 32, false, bottom, true, 0, false, 0, true}, 0},
      {"16 bits, no alpha (0)", {2, 16, false, bottom, true, 0, false, 0}, 1},
      {"16 bits, alpha (3)", {2, 16, false, bottom, true, 0, false, 3}, 1},
      {"grey and alpha, no alpha (0)", {3, 16, false, bottom, true, 0, false, 0}, 0},
      {"grey and alpha, alpha (3)", {3, 16, true, top, true, 3, false, 3}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage holds = test_support::TargaPicture(c.layout);
    ASSERT_TRUE(WriteBytes(Path("a.tga"), test_support::TargaFile(holds, c.layout)));
    lead.LoadImageFile(Path("a.tga"));
    QString where;
    EXPECT_TRUE(test_support::SamePixels(lead.ImagePicture(), holds, c.tolerance, &where))
        << where.toStdString();
    const platform::ImageFileInfo info = lead.QueryImageFile(Path("a.tga"));
    EXPECT_EQ(QSize(info.width, info.height), holds.size());
    lead.SetColorResolution(24, 4, 0, 0);
    QImage white(holds.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter(&white).drawImage(0, 0, holds);
    EXPECT_TRUE(test_support::SamePixels(lead.ImagePicture(), white, c.tolerance, &where))
        << "at 24 bits: " << where.toStdString();
  }
}

// Large 16-bit PNGs with a transparent colour, reduced band by band for a show: the colour
// is matched at 16 bits, so that a colour differing from it in the low bytes stays.
TEST_F(ImagingTest, ReducedDeepPngMatchesItsTransparentColourAtSixteenBits) {
  using test_support::Be16;
  using test_support::Be32;
  using test_support::PngChunk;
  const int w = 800, h = 600;
  const QByteArray clear = Be16(0x1234) + Be16(0x5678) + Be16(0x9ABC);
  const QByteArray near = Be16(0x1212) + Be16(0x5656) + Be16(0x9A9A);
  const QByteArray row = '\0' + clear.repeated(w / 2) + near.repeated(w / 2);
  for (const bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "rows");
    QByteArray file;
    if (!interlaced) {
      file = "\x89PNG\r\n\x1a\n" +
             PngChunk("IHDR", Be32(w) + Be32(h) + QByteArray("\x10\x02\0\0\0", 5)) +
             PngChunk("tRNS", clear) + PngChunk("IDAT", qCompress(row.repeated(h), 1).mid(4)) +
             PngChunk("IEND", {});
    } else {
      // Adam7: every pass's rows hold the same left-half, right-half split.
      QByteArray passes;
      for (int pass = 0; pass < 7; ++pass) {
        static const int x0[] = {0, 4, 0, 2, 0, 1, 0}, dx[] = {8, 8, 4, 4, 2, 2, 1};
        static const int y0[] = {0, 0, 4, 0, 2, 0, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
        QByteArray passRow(1, '\0');
        for (int x = x0[pass]; x < w; x += dx[pass]) passRow += x < w / 2 ? clear : near;
        for (int y = y0[pass]; y < h; y += dy[pass]) passes += passRow;
      }
      file = "\x89PNG\r\n\x1a\n" +
             PngChunk("IHDR", Be32(w) + Be32(h) + QByteArray("\x10\x02\0\0\1", 5)) +
             PngChunk("tRNS", clear) + PngChunk("IDAT", qCompress(passes, 1).mid(4)) +
             PngChunk("IEND", {});
    }
    ASSERT_TRUE(WriteBytes(Path("deep.png"), file));
    lead.LoadImageFileScaled(Path("deep.png"), 200, 150);
    const QImage img = lead.ImagePicture();
    ASSERT_EQ(img.size(), QSize(200, 150));
    EXPECT_EQ(img.pixel(40, 75), qRgb(255, 255, 255));
    EXPECT_TRUE(Near(img.pixel(160, 75), qRgb(0x12, 0x56, 0x9A), 1))
        << std::hex << img.pixel(160, 75);
  }
}

// The old raster formats' headers are read before anything is decoded too: a few bytes
// declaring 65535 x 65535 are refused. So are Paint and GEM raster files that end before
// their last row (the row table of Paint's second version claiming more than the file
// holds), as a cut part of any other format is.
TEST_F(ImagingTest, OldRasterFilesDeclaringHugePicturesOrCutShortAreRefused) {
  using namespace test_support;
  const QByteArray runs = MspVersion2();
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"huge.msp", MspHead(false, 65535, 65535) + QByteArray(64, '\0')},
      {"huge-runs.msp", MspHead(true, 65535, 65535) + QByteArray(64, '\0')},
      {"huge.img", GemHead(8, 1, 1, 65535, 65535) + QByteArray("\x00\x00\xff\xff\x7f", 5)},
      {"plain.msp", MspVersion1().chopped(1)},
      {"runs.msp", runs.chopped(1)},
      {"table.msp", runs.left(34)},
      {"claims.msp", runs.left(32) + Le16(3) + Le16(200) + runs.mid(36)},
      {"mono.img", GemMonochrome().chopped(1)},
      {"colours.img", GemFourColours().chopped(2)},
  };
  ASSERT_TRUE(Quadrants(8, 8).save(Path("good.png")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteBytes(Path(c.name), c.bytes));
    lead.LoadImageFile(Path("good.png"));
    EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFile(Path(c.name)); }), platform::kErrImageFormat);
    EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFileScaled(Path(c.name), 1920, 1080); }),
              platform::kErrImageFormat);
    EXPECT_EQ(ErrorNumberOf([&] { lead.QueryImageFile(Path(c.name)); }), platform::kErrImageFormat);
    EXPECT_EQ(lead.ImageWidth(), 8);  // the held picture stays
  }
}

// A PNG whose data ends after three of its rows is refused by the one reader that found it
// cut, band decode or whole; the same control's second load of the unchanged file decodes
// nothing again, a changed file is read afresh.
TEST_F(ImagingTest, APictureFoundCutIsRefusedAfterOneDecode) {
  const QByteArray cut = test_support::PngWithFewRows(20000, 1000, 3);
  ASSERT_EQ(cut.size(), 254);
  ASSERT_TRUE(WriteBytes(Path("cut.png"), cut));
  const QSize boxes[] = {QSize(1920, 1080), QSize(1000, 100)};  // whole, in bands
  for (const QSize& box : boxes) {
    SCOPED_TRACE(box.width());
    ImagingControl control;
    const int before = platform::PictureDecodesBegun();
    EXPECT_EQ(control.QueryImageFile(Path("cut.png")).width, 20000);
    EXPECT_EQ(ErrorNumberOf(
                  [&] { control.LoadImageFileScaled(Path("cut.png"), box.width(), box.height()); }),
              platform::kErrImageFormat);
    EXPECT_EQ(ErrorNumberOf([&] { control.LoadImageFile(Path("cut.png")); }),
              platform::kErrImageFormat);
    EXPECT_EQ(platform::PictureDecodesBegun(), before + 1);
  }
  ImagingControl control;
  EXPECT_EQ(ErrorNumberOf([&] { control.LoadImageFile(Path("cut.png")); }),
            platform::kErrImageFormat);
  ASSERT_TRUE(Quadrants(16, 8).save(Path("cut.png")));
  control.LoadImageFile(Path("cut.png"));
  EXPECT_EQ(control.ImageWidth(), 16);
}

// An error of the decoder fails the read, whichever library reports it: libtiff's errors
// under ImageMagick's TIFF coder, which would go on with a black picture; a strip that
// runs past the end of the file.
TEST_F(ImagingTest, ADecodersErrorFailsTheRead) {
  ASSERT_TRUE(test_support::WriteDamagedGrey12Tiff(Path("damaged.tif")));
  ASSERT_TRUE(WriteBytes(Path("strips.tif"), test_support::TiffStripsPastTheEnd()));
  for (const char* name : {"damaged.tif", "strips.tif"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFile(Path(name)); }), platform::kErrImageFormat);
    EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFileScaled(Path(name), 20, 20); }),
              platform::kErrImageFormat);
  }
}

TEST_F(ImagingTest, BilevelCalsLoadsAsOneBit) {
  QImage bw(32, 16, QImage::Format_RGB32);
  bw.fill(Qt::white);
  QPainter(&bw).fillRect(0, 0, 16, 16, Qt::black);
  const QString path = Path("fax.cal");
  WriteWithMagick(bw, path, "CALS", true);
  lead.LoadImageFile(path);
  EXPECT_EQ(lead.ImageBitsPerPixel(), 1);
  lead.SetColorResolution(24);
  EXPECT_EQ(lead.ImagePicture().pixel(2, 2), qRgb(0, 0, 0));
  EXPECT_EQ(lead.ImagePicture().pixel(30, 2), qRgb(255, 255, 255));
}

TEST_F(ImagingTest, MisnamedPictureIsReadByItsContent) {
  const QImage source = Quadrants(10, 6);
  ASSERT_TRUE(source.save(Path("really_png.pcx"), "PNG"));
  ASSERT_TRUE(source.save(Path("really_bmp.jpg"), "BMP"));
  WriteWithMagick(source, Path("really_pcx.jpg"), "PCX");
  for (const char* name : {"really_png.pcx", "really_bmp.jpg", "really_pcx.jpg"}) {
    lead.LoadImageFile(Path(name));
    EXPECT_EQ(lead.ImagePicture().pixel(9, 5), source.pixel(9, 5)) << name;
  }
}

TEST_F(ImagingTest, TransparentPngTurnsWhiteAt24Bits) {
  QImage argb(4, 4, QImage::Format_ARGB32);
  argb.fill(Qt::transparent);
  argb.setPixel(0, 0, qRgba(255, 0, 0, 255));
  ASSERT_TRUE(argb.save(Path("t.png")));
  lead.LoadImageFile(Path("t.png"));
  EXPECT_EQ(lead.ImageBitsPerPixel(), 32);
  lead.SetColorResolution(24, 4, 0, 0);
  EXPECT_EQ(lead.ImagePicture().pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(lead.ImagePicture().pixel(3, 3), qRgb(255, 255, 255));
}

TEST_F(ImagingTest, UnreadableFilesThrowAndKeepTheHeldPicture) {
  ASSERT_TRUE(Quadrants(8, 8).save(Path("good.png")));
  lead.LoadImageFile(Path("good.png"));
  ASSERT_TRUE(WriteBytes(Path("text.jpg"), "this is not a picture\r\n"));
  ASSERT_TRUE(WriteBytes(Path("empty.png"), ""));
  ASSERT_TRUE(WriteBytes(Path("junk.psd"), QByteArray(300, '\x17')));
  ASSERT_TRUE(WriteBytes(Path("page.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"));
  // A drawing script must never be run as a picture, whatever its name.
  ASSERT_TRUE(WriteBytes(Path("script.jpg"), "viewbox 0 0 10 10\nfill red\nrectangle 0 0 9 9\n"));
  struct {
    const char* name;
    int error;
  } cases[] = {
      {"missing.jpg", platform::kErrFileNotFound}, {"text.jpg", platform::kErrImageFormat},
      {"empty.png", platform::kErrImageFormat},    {"junk.psd", platform::kErrImageFormat},
      {"page.eps", platform::kErrImageFormat},     {"script.jpg", platform::kErrImageFormat}};
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFile(Path(c.name), 0, 0); }), c.error) << c.name;
    EXPECT_EQ(ErrorNumberOf([&] { lead.QueryImageFile(Path(c.name), 0); }), c.error) << c.name;
    EXPECT_EQ(lead.ImageWidth(), 8) << c.name;
  }
  EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFile(dir.path()); }), platform::kErrFileNotFound);
}

using test_support::Be32;
using test_support::Le16;
using test_support::Le32;
using test_support::PngChunk;

TEST_F(ImagingTest, TinyFilesDeclaringHugePicturesAreRefusedAsUnreadable) {
  const QByteArray bmp = "BM" + Le32(162) + Le32(0) + Le32(54) + Le32(40) + Le32(520) +
                         Le32(262152) + Le16(1) + Le16(24) + Le32(0) + Le32(0) + Le32(2835) +
                         Le32(2835) + Le32(0) + Le32(0) + QByteArray(108, '\x55');
  const QByteArray png =
      "\x89PNG\r\n\x1a\n" +
      PngChunk("IHDR", Be32(30000) + Be32(30000) + QByteArray("\x08\x02\0\0\0", 5)) +
      PngChunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) +
      PngChunk("IEND", {});
  const QByteArray gif = "GIF89a" + Le16(65535) + Le16(65535) + QByteArray("\0\0\0", 3) + "," +
                         Le16(0) + Le16(0) + Le16(65535) + Le16(65535) +
                         QByteArray("\0\x02\x02\x44\x01\0;", 7);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {{"tall.bmp", bmp}, {"wide.png", png}, {"huge.gif", gif}, {"misnamed.pcx", png}};
  ASSERT_TRUE(Quadrants(8, 8).save(Path("good.png")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteBytes(Path(c.name), c.bytes));
    lead.LoadImageFile(Path("good.png"));
    EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFile(Path(c.name)); }), platform::kErrImageFormat);
    EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFileScaled(Path(c.name), 1920, 1080); }),
              platform::kErrImageFormat);
    EXPECT_EQ(lead.ImageWidth(), 8);  // the held picture stays
  }
}

// A slide asks a picture's size, then loads it: a file replaced between the two is read
// afresh, never taken for the one asked about.
TEST_F(ImagingTest, APictureReplacedAfterItsSizeWasAskedIsRefusedAtItsLoad) {
  const QByteArray huge =
      "\x89PNG\r\n\x1a\n" +
      PngChunk("IHDR", Be32(30000) + Be32(30000) + QByteArray("\x08\x02\0\0\0", 5)) +
      PngChunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) +
      PngChunk("IEND", {});
  ASSERT_TRUE(Quadrants(8, 8).save(Path("slide.png")));
  EXPECT_EQ(lead.QueryImageFile(Path("slide.png")).width, 8);
  ASSERT_TRUE(WriteBytes(Path("slide.png"), huge));
  EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFileScaled(Path("slide.png"), 1920, 1080); }),
            platform::kErrImageFormat);
  ASSERT_TRUE(Quadrants(8, 8).save(Path("slide.png")));
  EXPECT_EQ(lead.QueryImageFile(Path("slide.png")).width, 8);
  ASSERT_TRUE(WriteBytes(Path("slide.png"), huge));
  EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFile(Path("slide.png")); }),
            platform::kErrImageFormat);
}

// A BMP header of `headerSize` bytes (40, 108 for V4, 124 for V5) declaring
// width x height (negative: rows top down) with a palette of `colours`, `data` after it.
QByteArray Bmp(int headerSize, qint32 width, qint32 height, int bits, int compression,
               const QByteArray& data, int colours = 0) {
  QByteArray info = Le32(quint32(headerSize)) + Le32(quint32(width)) + Le32(quint32(height)) +
                    Le16(1) + Le16(bits) + Le32(quint32(compression)) + Le32(0) + Le32(2835) +
                    Le32(2835) + Le32(quint32(colours)) + Le32(0);
  info += QByteArray(headerSize - info.size(), '\0');
  const QByteArray palette =
      bits <= 8 ? QByteArray(4 * (colours ? colours : 1 << bits), '\x40') : QByteArray();
  const int offset = 14 + headerSize + int(palette.size());
  return "BM" + Le32(quint32(offset + data.size())) + Le32(0) + Le32(quint32(offset)) + info +
         palette + data;
}

// Each of these declares a picture of more than 100 megapixels in a file of a few hundred
// bytes, in a way the readers' own size check did not see (rows stored top down, a frame
// larger than its screen, an icon's bitmap), or, in a format every reader decodes whole
// (GIF, RLE bitmaps, Targa), of more than 25: every way in refuses it before decoding.
TEST_F(ImagingTest, EveryHeaderIsReadBeforeAnythingIsDecoded) {
  const QByteArray gifFrame = "GIF89a" + Le16(16) + Le16(16) + QByteArray("\0\0\0", 3) + "," +
                              Le16(0) + Le16(0) + Le16(12000) + Le16(12000) +
                              QByteArray("\0\x02\x02\x44\x01\0;", 7);
  const QByteArray iconBitmap = Bmp(40, 12000, 2 * 12000, 8, 0, QByteArray(64, '\x11')).mid(14);
  const QByteArray icon = QByteArrayLiteral("\0\0\1\0\1\0") + QByteArray(1, 0) + QByteArray(1, 0) +
                          QByteArray(6, '\0') + Le32(quint32(iconBitmap.size())) + Le32(22) +
                          iconBitmap;
  const QByteArray psd = "8BPS" + Le16(0x0100) + QByteArray(6, '\0') + Le16(0x0300) + Be32(11000) +
                         Be32(11000) + Le16(0x0800) + Le16(0x0300) + QByteArray(64, '\0');
  // 5001 x 5001 grey in runs of 128 pixels (some 800 KB), which Qt leaves to ImageMagick.
  QByteArray rleTarga = QByteArray("\0\0\x0A", 3) + QByteArray(9, '\0') + Le16(5001) + Le16(5001) +
                        QByteArray("\x18\x20", 2);
  for (int y = 0; y < 5001; ++y) {
    for (int x = 0; x < 5001; x += 128)
      rleTarga += char(0x80 | (std::min(128, 5001 - x) - 1)) + QByteArray(3, '\x40');
  }
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      // The 162 bytes of a V4 header declaring 520 x 262,152, stored top down.
      {"v4-top-down.bmp", Bmp(108, 520, -262152, 8, 0, {}, 10)},
      {"v4-top-down-24.bmp", Bmp(108, 520, -262152, 24, 0, QByteArray(40, '\x55'))},
      {"v5-rle8-top-down.bmp", Bmp(124, 520, -262152, 8, 1, QByteArrayLiteral("\0\1"))},
      {"v5-rle4.bmp", Bmp(124, 20000, 20000, 4, 2, QByteArrayLiteral("\0\1"))},
      {"core.bmp", "BM" + Le32(40) + Le32(0) + Le32(26) + Le32(12) + Le16(65535) + Le16(65535) +
                       Le16(1) + Le16(24) + QByteArray(16, '\0')},
      {"frame.gif", gifFrame},
      {"icon.ico", icon},
      {"huge.psd", psd},
      // 9999 x 9999 in 29 bytes, filled whole at 4 bytes a pixel.
      {"screen.gif", test_support::LargeScreenGif(9999, 9999)},
      {"rle8.bmp", Bmp(40, 9999, 9999, 8, 1, QByteArrayLiteral("\0\1"))},
      {"rle.tga", rleTarga},
      // Sides whose product does not fit in 64 bits.
      {"overflowing.psd", "8BPS" + Le16(0x0100) + QByteArray(6, '\0') + Le16(0x0300) +
                              Be32(0xC2C2C2C2u) + Be32(0xC2C2C2C2u) + Le16(0x0800) + Le16(0x0300) +
                              QByteArray(64, '\0')},
  };
  ASSERT_EQ(cases[0].bytes.size(), 162);
  ASSERT_TRUE(Quadrants(8, 8).save(Path("good.png")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteBytes(Path(c.name), c.bytes));
    lead.LoadImageFile(Path("good.png"));
    EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFile(Path(c.name)); }), platform::kErrImageFormat);
    EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFileScaled(Path(c.name), 1920, 1080); }),
              platform::kErrImageFormat);
    EXPECT_EQ(lead.ImageWidth(), 8);  // the held picture stays
  }
  // The same headers within the bound still read.
  ASSERT_TRUE(
      WriteBytes(Path("small-top-down.bmp"), Bmp(108, 4, -2, 24, 0, QByteArray(2 * 12, '\x7f'))));
  lead.LoadImageFile(Path("small-top-down.bmp"));
  EXPECT_EQ(lead.ImagePicture().size(), QSize(4, 2));
}

// A file of a format whose header is read here but whose size that reading cannot
// establish (a part claiming more bytes than the file has left, an icon entry inside its
// own directory, a TIFF tile far beyond its page) is an unreadable picture at every way
// in; a walk made long by many parts goes to the end of the file and finds what is there.
TEST_F(ImagingTest, FilesWhoseSizeCannotBeEstablishedAreRefused) {
  struct Case {
    QString name;
    QByteArray bytes;
  };
  std::vector<Case> cases;
  for (const QByteArray& type : test_support::PngTextChunkTypes()) {
    cases.push_back({QStringLiteral("beyond-%1.png").arg(QString::fromLatin1(type)),
                     test_support::PngChunkBeyondItsEnd(type)});
  }
  ASSERT_EQ(cases[0].bytes.size(), 57);
  cases.push_back({"inside.ico", test_support::IconEntryInsideItsDirectory()});
  cases.push_back({"inside.cur", test_support::IconEntryInsideItsDirectory().replace(2, 1, "\2")});
  cases.push_back({"many-comments.jpg", test_support::JpegAfterComments(20000, 20001, 5000)});
  // Two entries of one 8 x 8 PNG: each walk would read it again.
  {
    const QByteArray png = test_support::PngSignatureAndHeader(8, 8) + PngChunk("IEND", {});
    const QByteArray entry =
        QByteArray(4, '\0') + Le16(1) + Le16(32) + Le32(quint32(png.size())) + Le32(6 + 2 * 16);
    cases.push_back({"shared.ico", QByteArrayLiteral("\0\0\1\0\2\0") + entry + entry + png});
  }
  cases.push_back({"huge-tile.tif", test_support::TinyTiff(65520)});
  cases.push_back({"long-strip.tif", test_support::TinyTiff(0, 0x7FFFFFF0u)});
  cases.push_back({"many-blocks.gif", test_support::GifAfterManyBlocks(5000000, 12000)});
  // An 8 x 8 Photoshop file whose colour mode data claims a gigabyte.
  cases.push_back({"mode-data.psd", "8BPS" + Le16(0x0100) + QByteArray(6, '\0') + Le16(0x0300) +
                                        Be32(8) + Be32(8) + Le16(0x0800) + Le16(0x0300) +
                                        Be32(1u << 30) + QByteArray(64, '\0')});
  // Cut inside a chunk, a segment or a block.
  cases.push_back({"cut.png", test_support::PngTextAfterManyChunks().left(30000)});
  cases.push_back({"cut.jpg", test_support::JpegAfterComments(16, 16, 3).left(12)});
  cases.push_back({"cut.gif", test_support::GifAfterManyBlocks(10, 16).left(30)});
  ASSERT_TRUE(Quadrants(8, 8).save(Path("good.png")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    ASSERT_FALSE(c.bytes.isEmpty());
    ASSERT_TRUE(WriteBytes(Path(c.name), c.bytes));
    lead.LoadImageFile(Path("good.png"));
    EXPECT_EQ(ErrorNumberOf([&] { lead.QueryImageFile(Path(c.name)); }), platform::kErrImageFormat);
    EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFile(Path(c.name)); }), platform::kErrImageFormat);
    EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFileScaled(Path(c.name), 1920, 1080); }),
              platform::kErrImageFormat);
    EXPECT_EQ(lead.ImageWidth(), 8);  // the held picture stays
  }
}

// The header walks go to the end of the file, not to a count: 5000 comments before a JPEG's
// frame header still leave its size known, so the whole read (the slide list's preview of a
// ".jpeg", the conversion copy) refuses 400 megapixels, as the show refuses more; the same
// walks accept what is sound.
TEST_F(ImagingTest, HeaderWalksReachTheEndOfTheFile) {
  ASSERT_TRUE(
      WriteBytes(Path("comments.jpeg"), test_support::JpegAfterComments(20000, 20000, 5000)));
  EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFile(Path("comments.jpeg")); }),
            platform::kErrImageFormat);

  // True-colour Targa: its first four bytes are a cursor's, its directory empty.
  QByteArray targa =
      QByteArray("\0\0\2\0\0\0\0\0\0\0\0\0", 12) + Le16(4) + Le16(2) + QByteArray("\x18\x20", 2);
  for (int i = 0; i < 8; ++i) targa += QByteArray("\x10\x80\xF0", 3);
  QImage icon(20, 10, QImage::Format_ARGB32);
  icon.fill(qRgb(200, 10, 10));
  const struct {
    const char* name;
    QByteArray bytes;
    QSize size;
  } sound[] = {
      {"comments.jpg", test_support::JpegAfterComments(16, 16, 5000), QSize(16, 16)},
      {"blocks.gif", test_support::GifAfterManyBlocks(100000, 16), QSize(16, 16)},
      // Its texts are judged by their compressed length and read past: shown.
      {"many-chunks.png", test_support::PngTextAfterManyChunks(), QSize(8, 8)},
      {"a.tga", targa, QSize(4, 2)},
  };
  for (const auto& c : sound) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteBytes(Path(c.name), c.bytes));
    lead.LoadImageFile(Path(c.name));
    EXPECT_EQ(lead.ImagePicture().size(), c.size);
    EXPECT_EQ(lead.QueryImageFile(Path(c.name)).width, c.size.width());
  }
  // An icon as Qt writes it.
  ASSERT_TRUE(icon.save(Path("a.ico")));
  lead.LoadImageFile(Path("a.ico"));
  EXPECT_EQ(lead.ImagePicture().size(), QSize(20, 10));
}

// Qt's reader unpacks a PNG's compressed text and colour profile while it reads the
// header: a few kilobytes of them can unpack to gigabytes. The walk judges them by their
// compressed length, unpacking nothing, and such a picture is read without them: shown at
// its size query, whole and for the screen; a little text is no matter.
TEST_F(ImagingTest, PngsWhoseSideDataWouldUnpackFarAreShownWithoutIt) {
  const QByteArray ihdr = PngChunk("IHDR", Be32(8) + Be32(8) + QByteArray("\x08\x02\0\0\0", 5));
  QByteArray pixels;
  for (int y = 0; y < 8; ++y) pixels += '\0' + QByteArray(8 * 3, '\x20');
  const QByteArray idat = PngChunk("IDAT", qCompress(pixels).mid(4));
  const QByteArray zeros = qCompress(QByteArray(6 << 20, ' '), 9).mid(4);  // a zlib stream
  auto zTxt = [&](const char* key) {
    return PngChunk("zTXt", QByteArray(key) + '\0' + '\0' + zeros);
  };
  auto iTxt = [&](const char* key) {
    return PngChunk("iTXt", QByteArray(key) + '\0' + '\1' + '\0' + '\0' + '\0' + zeros);
  };
  const QByteArray sig = "\x89PNG\r\n\x1a\n";
  const QByteArray end = PngChunk("IEND", {});
  const QByteArray bomb = sig + ihdr + zTxt("a") + iTxt("b") + idat + zTxt("c") + end;
  const QByteArray fine = sig + ihdr + zTxt("a") + idat + end;
  ASSERT_LT(bomb.size(), 100000);
  ASSERT_TRUE(WriteBytes(Path("bomb.png"), bomb));
  ASSERT_TRUE(WriteBytes(Path("fine.png"), fine));
  EXPECT_EQ(lead.QueryImageFile(Path("bomb.png")).width, 8);
  lead.LoadImageFile(Path("bomb.png"));
  EXPECT_EQ(lead.ImagePicture().pixel(3, 3), qRgb(0x20, 0x20, 0x20));
  lead.LoadImageFileScaled(Path("bomb.png"), 4, 4);
  EXPECT_EQ(lead.ImagePicture().size(), QSize(4, 4));
  lead.LoadImageFile(Path("fine.png"));
  EXPECT_EQ(lead.ImagePicture().size(), QSize(8, 8));
}

// A PNG whose compressed text unpacks to megabytes, below the bound: its size comes from
// the program's own walk of its chunks and its pixels from libpng with the text skipped
// (Qt's reader would unpack all of it for the size and again for the pixels). Shown at its
// size, the query telling it, small and large alike.
TEST_F(ImagingTest, PngsWithMegabytesOfTextAreShownAtTheirSize) {
  using test_support::Be32;
  using test_support::PngChunk;
  const QByteArray text = qCompress(QByteArray(6 << 20, ' '), 9).mid(4);  // a zlib stream
  const QByteArray sig = "\x89PNG\r\n\x1a\n";
  const QRgb colour = qRgb(0x30, 0x60, 0x90);
  for (const QSize size : {QSize(1, 1), QSize(1, 3), QSize(400, 300)}) {
    SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
    const QByteArray ihdr = PngChunk(
        "IHDR", Be32(size.width()) + Be32(size.height()) + QByteArray("\x08\x02\0\0\0", 5));
    QByteArray pixels;
    for (int y = 0; y < size.height(); ++y)
      pixels += '\0' + QByteArray("\x30\x60\x90", 3).repeated(size.width());
    const QByteArray png = sig + ihdr + PngChunk("zTXt", QByteArray("Comment\0\0", 9) + text) +
                           PngChunk("IDAT", qCompress(pixels).mid(4)) +
                           PngChunk("iTXt", QByteArray("XML\0\1\0\0\0", 8) + text) +
                           PngChunk("IEND", {});
    ASSERT_TRUE(WriteBytes(Path("text.png"), png));
    const platform::ImageFileInfo info = lead.QueryImageFile(Path("text.png"));
    EXPECT_EQ(QSize(info.width, info.height), size);
    EXPECT_EQ(info.bitsPerPixel, 24);
    lead.LoadImageFileScaled(Path("text.png"), 200, 200);
    const QSize fit = size.width() > 200 ? QSize(200, 150) : size;
    ASSERT_EQ(lead.ImagePicture().size(), fit);
    EXPECT_TRUE(Near(lead.ImagePicture().pixel(fit.width() - 1, fit.height() - 1), colour, 1));
    EXPECT_EQ(lead.SourceWidth(), size.width());
    lead.LoadImageFile(Path("text.png"));
    ASSERT_EQ(lead.ImagePicture().size(), size);
    EXPECT_TRUE(Near(lead.ImagePicture().pixel(0, size.height() - 1), colour, 0));
  }
}

// A progressive JPEG holds all its coefficients until its last scan, each component's by
// its sampling: one of more 8 x 8 blocks than a photograph of 100 megapixels at 4:2:2 is
// refused from its frame header, before any scan is read, at its size query and every
// load; within it, the header lets it through whatever its megapixels.
TEST_F(ImagingTest, ProgressiveJpegsAreBoundedByTheirBlocksFromTheHeader) {
  const struct {
    const char* name;
    bool grey;
    int hs, vs;  // the luma's sampling; the colour's is 1 x 1
    int width, height;
    bool refused;
  } cases[] = {
      {"100 MP at 4:4:4", false, 1, 1, 10000, 10000, true},
      {"67 MP at 4:4:4", false, 1, 1, 8000, 8320, false},
      {"72 MP at 4:4:4", false, 1, 1, 8000, 9000, true},
      {"100 MP at 4:2:0", false, 2, 2, 10000, 10000, false},
      {"100 MP at 4:2:2", false, 2, 1, 10000, 10000, false},
      {"144 MP at 4:2:0", false, 2, 2, 12000, 12000, true},
      {"150 MP grey", true, 1, 1, 12000, 12500, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray jpeg =
        test_support::ProgressiveJpegDeclaring(c.width, c.height, c.grey, c.hs, c.vs);
    ASSERT_FALSE(jpeg.isEmpty());
    const QString path = Path(QStringLiteral("p%1.jpg").arg(&c - cases));
    ASSERT_TRUE(WriteBytes(path, jpeg));
    const int before = platform::PictureDecodesBegun();
    if (c.refused) {
      EXPECT_EQ(ErrorNumberOf([&] { lead.QueryImageFile(path); }), platform::kErrImageFormat);
      EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFileScaled(path, 1920, 1080); }),
                platform::kErrImageFormat);
      ImagingControl whole;
      EXPECT_EQ(ErrorNumberOf([&] { whole.LoadImageFile(path); }), platform::kErrImageFormat);
      EXPECT_EQ(platform::PictureDecodesBegun(), before) << "a decode begun";
    } else {
      const platform::ImageFileInfo info = lead.QueryImageFile(path);
      EXPECT_EQ(QSize(info.width, info.height), QSize(c.width, c.height));
    }
  }
}

// ImageMagick keeps a picture at 8 bytes a pixel; above its memory limit (128 MiB) the
// picture goes through a temporary file. A 36-megapixel PSD (above the 256 MiB of Debian's
// policy) reads, reduced for a show and whole; with no room for that file the read is
// refused with an error, never a crash.
TEST_F(ImagingTest, ALargePsdReadsThroughImageMagicksTemporaryFile) {
  if (const char* why = test_support::NoRoomForALargePicture()) GTEST_SKIP() << why;
  const QRgb red = qRgb(200, 30, 30), blue = qRgb(30, 30, 200);
  ASSERT_TRUE(test_support::WriteTwoColourPsd(Path("big.psd"), 6000, 6000, red, blue));
  const platform::ImageFileInfo info = lead.QueryImageFile(Path("big.psd"));
  EXPECT_EQ(info.width, 6000);
  EXPECT_EQ(info.height, 6000);
  lead.LoadImageFileScaled(Path("big.psd"), 1000, 1000);
  ASSERT_EQ(lead.ImagePicture().size(), QSize(1000, 1000));
  EXPECT_EQ(lead.SourceWidth(), 6000);
  EXPECT_TRUE(Near(lead.ImagePicture().pixel(100, 500), red, 2));
  EXPECT_TRUE(Near(lead.ImagePicture().pixel(900, 500), blue, 2));
  lead.LoadImageFile(Path("big.psd"));
  ASSERT_EQ(lead.ImagePicture().size(), QSize(6000, 6000));
  EXPECT_TRUE(Near(lead.ImagePicture().pixel(5999, 5999), blue, 2));

  test_support::SmallDisk disk(4096);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const QByteArray before = qgetenv("MAGICK_TEMPORARY_PATH");
  qputenv("MAGICK_TEMPORARY_PATH", QFile::encodeName(disk.Path(QString())));
  const int error = ErrorNumberOf([&] { lead.LoadImageFile(Path("big.psd")); });
  qputenv("MAGICK_TEMPORARY_PATH", before);
  EXPECT_NE(error, 0) << "a picture ImageMagick had no room for";
}

TEST_F(ImagingTest, BrokenTiffsAfterATiffSignatureAreReportedNotFatal) {
  // Each used to reach ImageMagick's TIFF coder, whose libtiff handlers then aborted the
  // process at the next TIFF error.
  const QByteArray sig = QByteArrayLiteral("II*\0\x08\0\0\0\x01\0\0\x01\x03\0\x01\0\0\0\x10");
  const QByteArray cases[] = {
      sig,
      QByteArrayLiteral("MM\0*\0\0\0\x08\0\x02\x01\0\0\x03\0\0\0\x01\x7f\xff"),
      sig + QByteArray(200, '\xEE'),
      QByteArrayLiteral("II*\0\xff\xff\xff\x7f"),
  };
  int n = 0;
  for (int round = 0; round < 2; ++round) {
    for (const QByteArray& bytes : cases) {
      for (const char* suffix : {".tif", ".png", ".dat"}) {
        const QString path = Path(QStringLiteral("broken%1%2").arg(n++).arg(suffix));
        ASSERT_TRUE(WriteBytes(path, bytes));
        EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFile(path); }), platform::kErrImageFormat)
            << path.toStdString();
        EXPECT_EQ(ErrorNumberOf([&] { lead.QueryImageFile(path, 0); }), platform::kErrImageFormat)
            << path.toStdString();
      }
    }
    // A good TIFF still reads between the broken ones.
    ASSERT_TRUE(Quadrants(8, 8).save(Path("good.tif")));
    lead.LoadImageFile(Path("good.tif"));
    EXPECT_EQ(lead.ImageWidth(), 8);
  }
}

TEST_F(ImagingTest, TruncatedJpegLoadsOrThrowsCleanly) {
  const QImage source = Quadrants(320, 240);
  ASSERT_TRUE(source.save(Path("full.jpg"), "JPEG", 90));
  const QByteArray bytes = ReadBytes(Path("full.jpg"));
  ASSERT_TRUE(WriteBytes(Path("cut.jpg"), bytes.left(bytes.size() * 2 / 3)));
  ASSERT_TRUE(WriteBytes(Path("header_only.jpg"), bytes.left(200)));
  for (const char* name : {"cut.jpg", "header_only.jpg"}) {
    for (bool scaled : {false, true}) {
      ImagingControl c;
      try {
        if (scaled) {
          c.LoadImageFileScaled(Path(name), 80, 60);
        } else {
          c.LoadImageFile(Path(name));
        }
        ASSERT_TRUE(c.HasImage()) << name;
        if (!scaled) EXPECT_EQ(c.ImagePicture().size(), QSize(320, 240)) << name;
        // The top survives a cut in the lower part.
        if (std::string(name) == "cut.jpg") {
          const QImage img = c.ImagePicture();
          EXPECT_TRUE(Near(img.pixel(img.width() / 8, img.height() / 8), qRgb(255, 0, 0), 40));
        }
      } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), platform::kErrImageFormat) << name;
        EXPECT_FALSE(c.HasImage());
      }
    }
  }
}

TEST_F(ImagingTest, QueryTellsSizeAndDepthWithoutLoading) {
  ASSERT_TRUE(Quadrants(30, 20).save(Path("q.png")));
  ASSERT_TRUE(Quadrants(31, 21).save(Path("q.jpg")));
  WriteWithMagick(Quadrants(33, 23), Path("q.pcx"), "PCX");
  QImage gray = Quadrants(12, 10).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_TRUE(gray.save(Path("g.png")));
  ASSERT_TRUE(
      WriteBytes(Path("p.jpg"), test_support::ProgressiveJpeg(Quadrants(35, 25), false, 2, 1)));
  // A progressive JPEG's decode holds all its coefficients: the workers' budget counts them.
  struct {
    const char* name;
    int w, h, bits;
    bool progressive;
  } cases[] = {{"q.png", 30, 20, 24, false},
               {"q.jpg", 31, 21, 24, false},
               {"p.jpg", 35, 25, 24, true},
               {"q.pcx", 33, 23, 24, false},
               {"g.png", 12, 10, 8, false}};
  for (const auto& c : cases) {
    const platform::ImageFileInfo info = lead.QueryImageFile(Path(c.name), 0);
    EXPECT_EQ(info.width, c.w) << c.name;
    EXPECT_EQ(info.height, c.h) << c.name;
    EXPECT_EQ(info.bitsPerPixel, c.bits) << c.name;
    EXPECT_FALSE(info.format.isEmpty()) << c.name;
    EXPECT_EQ(info.progressive, c.progressive) << c.name;
  }
  EXPECT_FALSE(lead.HasImage());
}

// ---------------------------------------------------------------- depth conversion

TEST_F(ImagingTest, ColourResolutionOneAndEightBits) {
  QImage ramp(64, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) ramp.setPixel(x, y, qRgb(x * 4, 255 - x * 4, y * 16));
  lead.SetImagePicture(ramp);
  EXPECT_EQ(lead.ImageBitsPerPixel(), 24);

  ImagingControl two;
  two.CopyImageFrom(lead);
  two.SetColorResolution(1, 1, 1, 0);
  EXPECT_EQ(two.ImageBitsPerPixel(), 1);
  two.SetColorResolution(24, 4, 0, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) {
      const QRgb c = two.ImagePicture().pixel(x, y);
      ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << x << "," << y;
    }

  ImagingControl eight;
  eight.CopyImageFrom(lead);
  eight.SetColorResolution(8);
  EXPECT_EQ(eight.ImageBitsPerPixel(), 8);
  EXPECT_LE(eight.ImagePicture().colorCount(), 256);
  eight.SetColorResolution(24);
  // An optimised palette stays close to every colour.
  for (int x = 0; x < 64; x += 9)
    EXPECT_TRUE(Near(eight.ImagePicture().pixel(x, 5), ramp.pixel(x, 5), 24)) << x;
  // The source control is untouched by conversions of its copies.
  EXPECT_EQ(lead.ImageBitsPerPixel(), 24);
  EXPECT_EQ(lead.ImagePicture().pixel(10, 3), ramp.pixel(10, 3));

  EXPECT_EQ(ErrorNumberOf([&] { lead.SetColorResolution(7); }), platform::kErrInvalidCall);
  ImagingControl empty;
  EXPECT_EQ(ErrorNumberOf([&] { empty.SetColorResolution(24, 4, 0, 0); }), platform::kErrImageNone);
}

// ---------------------------------------------------------------- turning

struct QuarterCase {
  int angle;
  int quarters;  // clockwise quarter turns expected
};

class ImagingQuarterTest : public ImagingTest, public ::testing::WithParamInterface<QuarterCase> {};

TEST_P(ImagingQuarterTest, QuarterTurnsMovePixelsExactly) {
  const QuarterCase c = GetParam();
  const QImage src = Unique(4, 2);
  lead.SetImagePicture(src);
  lead.RotateImage(c.angle, true, Qt::white);
  const QImage got = lead.ImagePicture();
  const bool swap = c.quarters % 2 == 1;
  ASSERT_EQ(got.size(), swap ? QSize(2, 4) : QSize(4, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      QPoint to;
      switch (c.quarters) {
        case 0:
          to = {x, y};
          break;
        case 1:
          to = {1 - y, x};
          break;
        case 2:
          to = {3 - x, 1 - y};
          break;
        default:
          to = {y, 3 - x};
          break;
      }
      EXPECT_EQ(got.pixel(to), src.pixel(x, y)) << "angle " << c.angle << " from " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, ImagingQuarterTest,
                         ::testing::Values(QuarterCase{9000, 1}, QuarterCase{-9000, 3},
                                           QuarterCase{18000, 2}, QuarterCase{27000, 3},
                                           QuarterCase{45000, 1}, QuarterCase{36000, 0}));

TEST_F(ImagingTest, RotateNinetyPutsBottomLeftCornerTopLeft) {
  // The EXIF orientation 6 turn: the picture's bottom-left corner comes to the top left.
  lead.SetImagePicture(Quadrants(4, 2));
  lead.RotateImage(9000, true, QColor(255, 255, 255));
  EXPECT_EQ(lead.ImageWidth(), 2);
  EXPECT_EQ(lead.ImageHeight(), 4);
  EXPECT_EQ(lead.ImagePicture().pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(lead.ImagePicture().pixel(1, 0), qRgb(255, 0, 0));
}

TEST_F(ImagingTest, ObliqueTurnGrowsCanvasWithWhiteCorners) {
  QImage red(40, 20, QImage::Format_RGB32);
  red.fill(QColor(200, 0, 0));
  lead.SetImagePicture(red);
  lead.RotateImage(4500, true, QColor(255, 255, 255));
  const int expected = static_cast<int>(std::ceil(60 * std::sqrt(0.5)));
  EXPECT_EQ(lead.ImageWidth(), expected);
  EXPECT_EQ(lead.ImageHeight(), expected);
  const QImage got = lead.ImagePicture();
  const int e = expected - 1;
  for (QPoint corner : {QPoint(0, 0), QPoint(e, 0), QPoint(0, e), QPoint(e, e)})
    EXPECT_EQ(got.pixel(corner), qRgb(255, 255, 255)) << corner.x() << "," << corner.y();
  EXPECT_TRUE(Near(got.pixel(expected / 2, expected / 2), qRgb(200, 0, 0), 2));

  // Without growing, the size stays and the uncovered corners take the fill colour.
  lead.SetImagePicture(red);
  lead.RotateImage(-3000, false, QColor(0, 0, 255));
  EXPECT_EQ(lead.ImagePicture().size(), QSize(40, 20));
  EXPECT_EQ(lead.ImagePicture().pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_TRUE(Near(lead.ImagePicture().pixel(20, 10), qRgb(200, 0, 0), 2));
}

// ---------------------------------------------------------------- resizing

TEST_F(ImagingTest, ResizeGivesExactSize) {
  lead.SetImagePicture(Quadrants(100, 50));
  lead.ResizeImage(33, 77, 0);
  EXPECT_EQ(lead.ImagePicture().size(), QSize(33, 77));
  EXPECT_TRUE(Near(lead.ImagePicture().pixel(2, 2), qRgb(255, 0, 0), 8));
  EXPECT_TRUE(Near(lead.ImagePicture().pixel(30, 74), qRgb(255, 255, 0), 8));
  lead.ResizeImage(3000, 2000, 1);
  EXPECT_EQ(lead.ImagePicture().size(), QSize(3000, 2000));
  for (const std::pair<int, int>& size : {std::pair{0, 10}, std::pair{10, -1}}) {
    EXPECT_EQ(ErrorNumberOf([&] { lead.ResizeImage(size.first, size.second, 0); }),
              platform::kErrInvalidCall);
  }
  ImagingControl empty;
  EXPECT_EQ(ErrorNumberOf([&] { empty.ResizeImage(10, 10, 0); }), platform::kErrImageNone);
  EXPECT_EQ(ErrorNumberOf([&] { empty.RotateImage(9000, true, Qt::white); }),
            platform::kErrImageNone);
}

// ---------------------------------------------------------------- saving

struct SaveCase {
  const char* name;
  int format, bits, quality;
  bool lossless;
};

class ImagingSaveTest : public ImagingTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(ImagingSaveTest, SavedFileReadsBack) {
  const SaveCase c = GetParam();
  const QImage source = Quadrants(64, 32);
  lead.SetImagePicture(source);
  const QString path = Path(c.name);
  ASSERT_EQ(lead.SaveImageFile(path, c.format, c.bits, c.quality, false), 0);
  EXPECT_EQ(lead.ImagePicture().format(), QImage::Format_RGB32);  // the held picture stays
  const QByteArray bytes = ReadBytes(path);
  ASSERT_GT(bytes.size(), 30);
  switch (c.format) {
    case platform::kImageFileBmp:
      EXPECT_TRUE(bytes.startsWith("BM"));
      EXPECT_EQ(static_cast<uchar>(bytes[28]), 24);  // bits per pixel in the header
      break;
    case platform::kImageFileJpeg:
      EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF"));
      break;
    case platform::kImageFilePng:
      EXPECT_TRUE(bytes.startsWith("\x89PNG"));
      EXPECT_EQ(static_cast<uchar>(bytes[24]), 8);                    // bit depth
      EXPECT_EQ(static_cast<uchar>(bytes[25]), c.bits == 8 ? 3 : 2);  // palette / true colour
      break;
  }
  ImagingControl back;
  back.LoadImageFile(path, 0, 0);
  back.SetColorResolution(24, 4, 0, 0);
  EXPECT_EQ(back.ImagePicture().size(), QSize(64, 32));
  for (QPoint p : {QPoint(3, 3), QPoint(60, 3), QPoint(3, 28), QPoint(60, 28)})
    EXPECT_TRUE(Near(back.ImagePicture().pixel(p), source.pixel(p), c.lossless ? 0 : 12))
        << c.name << " " << p.x() << "," << p.y();
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ImagingSaveTest,
    ::testing::Values(SaveCase{"copy.bmp", platform::kImageFileBmp, 24, 1, true},
                      SaveCase{"wallp.bmp", platform::kImageFileBmp, 0, 0, true},
                      SaveCase{"copy.jpg", platform::kImageFileJpeg, 24, 10, false},
                      SaveCase{"copy.png", platform::kImageFilePng, 8, 1, true},
                      SaveCase{"full.png", platform::kImageFilePng, 24, 0, true}),
    [](const auto& info) {
      QString n = QString::fromLatin1(info.param.name);
      return n.replace('.', '_').toStdString();
    });

TEST_F(ImagingTest, JpegQualityFactorTradesSizeForFidelity) {
  QImage noise(200, 200, QImage::Format_RGB32);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, y));
  lead.SetImagePicture(noise);
  ASSERT_EQ(lead.SaveImageFile(Path("fine.jpg"), platform::kImageFileJpeg, 24, 10, false), 0);
  ASSERT_EQ(lead.SaveImageFile(Path("coarse.jpg"), platform::kImageFileJpeg, 24, 80, false), 0);
  EXPECT_GT(QFile(Path("fine.jpg")).size(), QFile(Path("coarse.jpg")).size());
}

TEST_F(ImagingTest, FailedSaveReportsAndLeavesOldFile) {
  ImagingControl empty;
  EXPECT_NE(empty.SaveImageFile(Path("none.bmp"), platform::kImageFileBmp, 24, 1, false), 0);
  EXPECT_FALSE(QFile::exists(Path("none.bmp")));

  lead.SetImagePicture(Quadrants(8, 8));
  ASSERT_TRUE(WriteBytes(Path("keep.png"), "old contents"));
  EXPECT_NE(lead.SaveImageFile(Path("keep.png"), platform::kImageFilePng, 7, 1, false), 0);
  EXPECT_NE(lead.SaveImageFile(Path("keep.png"), 99, 24, 1, false), 0);
  EXPECT_EQ(ReadBytes(Path("keep.png")), QByteArray("old contents"));
  // A folder that cannot exist (its parent is a file).
  EXPECT_NE(lead.SaveImageFile(Path("keep.png") + "/x.bmp", platform::kImageFileBmp, 24, 1, false),
            0);
  // Saving over a picture replaces it whole, with no temporary file left behind.
  ASSERT_EQ(lead.SaveImageFile(Path("keep.png"), platform::kImageFilePng, 0, 0, false), 0);
  EXPECT_TRUE(ReadBytes(Path("keep.png")).startsWith("\x89PNG"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(ImagingTest, AFullDiskFailsTheSaveAndKeepsTheOldPicture) {
  test_support::SmallDisk disk(64);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const QString path = disk.Path("wallp.bmp");
  ASSERT_TRUE(WriteBytes(path, "old picture"));
  lead.SetImagePicture(Quadrants(400, 300));  // some 360 KB as a bitmap
  EXPECT_NE(lead.SaveImageFile(path, platform::kImageFileBmp, 24, 0, false), 0);
  EXPECT_EQ(ReadBytes(path), QByteArray("old picture"));
  EXPECT_EQ(QDir(disk.Path(".")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// ---------------------------------------------------------------- scaled JPEG decoding

TEST_F(ImagingTest, ScaledLoadFitsWithinTheBox) {
  ASSERT_TRUE(Quadrants(1600, 1200).save(Path("big.jpg"), "JPEG", 90));
  ASSERT_TRUE(Quadrants(1600, 400).save(Path("wide.png")));
  ASSERT_TRUE(Quadrants(300, 200).save(Path("small.jpg"), "JPEG", 90));
  struct {
    const char* name;
    int boxW, boxH;
    QSize expected;
  } cases[] = {{"big.jpg", 400, 400, {400, 300}},     // 1/4 DCT scale exactly
               {"big.jpg", 500, 300, {400, 300}},     // height limits
               {"big.jpg", 1000, 1000, {1000, 750}},  // decoded at 5/8, then smoothed
               {"wide.png", 800, 800, {800, 200}},    // not a JPEG: full decode, then smoothed
               {"small.jpg", 640, 480, {300, 200}},   // never enlarged
               {"small.jpg", 300, 200, {300, 200}}};
  for (const auto& c : cases) {
    lead.LoadImageFileScaled(Path(c.name), c.boxW, c.boxH);
    EXPECT_EQ(lead.ImagePicture().size(), c.expected)
        << c.name << " in " << c.boxW << "x" << c.boxH;
    EXPECT_LE(lead.ImageWidth(), c.boxW);
    EXPECT_LE(lead.ImageHeight(), c.boxH);
    EXPECT_EQ(lead.ImageBitsPerPixel(), 24);
    const QImage img = lead.ImagePicture();
    EXPECT_TRUE(Near(img.pixel(img.width() - 2, img.height() - 2), qRgb(255, 255, 0), 40))
        << c.name;
  }
  lead.LoadImageFileScaled(Path("big.jpg"), 400, 400);
  EXPECT_EQ(lead.SourceWidth(), 1600);
  EXPECT_EQ(lead.SourceHeight(), 1200);
  EXPECT_EQ(ErrorNumberOf([&] { lead.LoadImageFileScaled(Path("nope.jpg"), 10, 10); }),
            platform::kErrFileNotFound);
}

// PNG and TIFF pictures at least twice the box are read in bands and averaged down; what
// they show must be what a whole decode shows.
TEST_F(ImagingTest, LargePngAndTiffAreReducedToTheSamePicture) {
  const QImage quadrants = Quadrants(1203, 801);  // odd sides: the last blocks are narrower
  // The left half see-through: laid over white.
  QImage halfClear = quadrants.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < halfClear.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(halfClear.scanLine(y));
    for (int x = 0; x < halfClear.width() / 2; ++x) line[x] = qRgba(0, 0, 0, 0);
  }
  struct {
    const char* name;
    QImage picture;
    const char* format;
  } cases[] = {
      {"rgb.png", quadrants, "PNG"},
      {"palette.png", quadrants.convertToFormat(QImage::Format_Indexed8), "PNG"},
      {"grey.png", quadrants.convertToFormat(QImage::Format_Grayscale8), "PNG"},
      {"deep.png", quadrants.convertToFormat(QImage::Format_RGBA64), "PNG"},
      {"clear.png", halfClear, "PNG"},
      {"rgb.tif", quadrants, "TIFF"},
      {"rgb.bmp", quadrants, "BMP"},
      {"clear.tif", halfClear, "TIFF"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.picture.save(Path(c.name), c.format)) << c.name;
    lead.LoadImageFileScaled(Path(c.name), 400, 300);
    const QImage img = lead.ImagePicture();
    EXPECT_EQ(img.size(), QSize(400, 266)) << c.name;
    EXPECT_EQ(lead.SourceWidth(), 1203) << c.name;
    EXPECT_EQ(lead.SourceHeight(), 801) << c.name;
    // What the picture shows laid over white, in the middle of each quadrant.
    QImage shown(c.picture.size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter(&shown).drawImage(0, 0, c.picture);
    for (const QPoint at : {QPoint(100, 66), QPoint(300, 66), QPoint(100, 200), QPoint(300, 200)}) {
      const QPoint source(at.x() * 1203 / 400, at.y() * 801 / 266);
      EXPECT_TRUE(Near(img.pixel(at), shown.pixel(source), 12))
          << c.name << " at " << at.x() << "," << at.y();
    }
  }
  // An opaque picture's rows of three bytes reduce to the very pixels of the same picture
  // stored with an opaque alpha byte.
  {
    ASSERT_TRUE(quadrants.save(Path("rgb.png"), "PNG"));
    ASSERT_TRUE(quadrants.convertToFormat(QImage::Format_ARGB32).save(Path("rgba.png"), "PNG"));
    lead.LoadImageFileScaled(Path("rgb.png"), 400, 300);
    const QImage threeBytes = lead.ImagePicture();
    lead.LoadImageFileScaled(Path("rgba.png"), 400, 300);
    EXPECT_TRUE(threeBytes == lead.ImagePicture());
  }
  // An interlaced PNG comes in passes over the whole picture: it is averaged down to the
  // very pixels of the same picture stored row by row, see-through parts as well, for a
  // reduction by 2 and by 20.
  for (const QImage& picture : {quadrants, halfClear}) {
    ASSERT_TRUE(test_support::SaveInterlacedPng(picture, Path("adam7.png")));
    ASSERT_TRUE(picture.save(Path("rows.png"), "PNG"));
    for (const QSize box : {QSize(400, 300), QSize(60, 40)}) {
      lead.LoadImageFileScaled(Path("adam7.png"), box.width(), box.height());
      const QImage interlaced = lead.ImagePicture();
      lead.LoadImageFileScaled(Path("rows.png"), box.width(), box.height());
      EXPECT_EQ(interlaced.size(), lead.ImagePicture().size());
      EXPECT_TRUE(interlaced == lead.ImagePicture()) << box.width();
    }
  }
  // A BMP's rows, stored bottom up or (a negative height) top down, reduce to the very
  // pixels of the same picture as a PNG.
  {
    ASSERT_TRUE(quadrants.save(Path("rows.png"), "PNG"));
    lead.LoadImageFileScaled(Path("rows.png"), 400, 300);
    const QImage fromPng = lead.ImagePicture();
    ASSERT_TRUE(quadrants.save(Path("up.bmp"), "BMP"));
    QByteArray bmp = ReadBytes(Path("up.bmp"));
    ASSERT_EQ(bmp.mid(28, 2), QByteArray("\x18\x00", 2));  // 24 bits, as the case wants
    const qsizetype offset = qFromLittleEndian<quint32>(bmp.constData() + 10);
    const qsizetype stride = (1203 * 3 + 3) / 4 * 4;
    QByteArray down = bmp.left(offset);
    qToLittleEndian<qint32>(-801, down.data() + 22);
    for (int y = 800; y >= 0; --y) down += bmp.mid(offset + y * stride, stride);
    ASSERT_TRUE(WriteBytes(Path("down.bmp"), down));
    for (const char* name : {"up.bmp", "down.bmp"}) {
      lead.LoadImageFileScaled(Path(name), 400, 300);
      EXPECT_TRUE(lead.ImagePicture() == fromPng) << name;
    }
  }
  // A damaged tail still gives an error or the picture, never a crash.
  QByteArray damaged;
  {
    QFile f(Path("rgb.png"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    damaged = f.readAll();
  }
  damaged.truncate(damaged.size() / 2);
  {
    QFile f(Path("cut.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(damaged);
  }
  try {
    lead.LoadImageFileScaled(Path("cut.png"), 400, 300);
    EXPECT_LE(lead.ImageWidth(), 400);
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.Number(), platform::kErrImageFormat);
  }
}

TEST_F(ImagingTest, ScaledJpegDecodeFillsTheBoxAtAQuarter) {
  QImage photo(4000, 3000, QImage::Format_RGB32);
  for (int y = 0; y < 3000; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < 4000; ++x) line[x] = qRgb(x % 256, y % 256, (x ^ y) % 256);
  }
  ASSERT_TRUE(photo.save(Path("photo.jpg"), "JPEG", 85));
  lead.LoadImageFile(Path("photo.jpg"));
  ASSERT_EQ(lead.ImageWidth(), 4000);
  // Its speed against a whole decode is bench_prepare_picture's.
  ImagingControl small;
  small.LoadImageFileScaled(Path("photo.jpg"), 1000, 750);
  EXPECT_EQ(small.ImagePicture().size(), QSize(1000, 750));
  EXPECT_EQ(small.SourceWidth(), 4000);
}

// ---------------------------------------------------------------- filters

TEST_F(ImagingTest, GrayscaleThenMosaicGivesGreyTiles) {
  QImage ramp(20, 12, QImage::Format_RGB32);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) ramp.setPixel(x, y, qRgb(x * 12, y * 20, 100));
  lead.SetImagePicture(ramp);
  lead.GrayscaleImage();
  EXPECT_EQ(lead.ImageBitsPerPixel(), 8);
  lead.MosaicImage(8);
  lead.SetColorResolution(24, 4, 0, 0);
  const QImage got = lead.ImagePicture();
  ASSERT_EQ(got.size(), QSize(20, 12));
  // Tiles of 8 (the last column and row of tiles are partial), each one grey level.
  const int edges[] = {0, 8, 16, 20};
  const int rows[] = {0, 8, 12};
  for (int ty = 0; ty < 2; ++ty)
    for (int tx = 0; tx < 3; ++tx) {
      const QRgb first = got.pixel(edges[tx], rows[ty]);
      EXPECT_EQ(qRed(first), qGreen(first));
      EXPECT_EQ(qGreen(first), qBlue(first));
      for (int y = rows[ty]; y < rows[ty + 1]; ++y)
        for (int x = edges[tx]; x < edges[tx + 1]; ++x) ASSERT_EQ(got.pixel(x, y), first);
    }
  EXPECT_NE(got.pixel(0, 0), got.pixel(8, 0));
  EXPECT_EQ(ErrorNumberOf([&] { lead.MosaicImage(0); }), platform::kErrInvalidCall);
}

TEST_F(ImagingTest, MirrorsAndNegative) {
  const QImage src = Unique(5, 3);
  struct {
    const char* name;
    std::function<void(ImagingControl&)> apply;
    std::function<QRgb(int, int)> expected;
  } cases[] = {
      {"reverse", [](ImagingControl& c) { c.ReverseImage(); },
       [&](int x, int y) { return src.pixel(4 - x, y); }},
      {"flip", [](ImagingControl& c) { c.FlipImage(); },
       [&](int x, int y) { return src.pixel(x, 2 - y); }},
      {"invert", [](ImagingControl& c) { c.InvertImage(); },
       [&](int x, int y) {
         const QRgb p = src.pixel(x, y);
         return qRgb(255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p));
       }},
  };
  for (const auto& c : cases) {
    ImagingControl control;
    control.SetImagePicture(src);
    c.apply(control);
    control.SetColorResolution(24);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_EQ(control.ImagePicture().pixel(x, y), c.expected(x, y)) << c.name << x << "," << y;
  }
  // A palette picture inverts its colours, not its indexes.
  ImagingControl two;
  two.SetImagePicture(Quadrants(8, 8));
  two.SetColorResolution(1, 1, 0, 0);
  two.InvertImage();
  two.SetColorResolution(24);
  EXPECT_EQ(two.ImagePicture().pixel(6, 6), qRgb(0, 0, 0));  // yellow was white
}

TEST_F(ImagingTest, PencilDrawsDarkOutlinesOnWhitePaper) {
  QImage card(40, 40, QImage::Format_RGB32);
  card.fill(QColor(230, 230, 230));
  QPainter(&card).fillRect(10, 10, 20, 20, QColor(40, 40, 160));
  lead.SetImagePicture(card);
  lead.PencilFilterStep(8);
  lead.GrayscaleImage();
  lead.PencilFinishStep();
  lead.SetColorResolution(24, 4, 0, 0);
  const QImage got = lead.ImagePicture();
  EXPECT_EQ(got.pixel(2, 2), qRgb(255, 255, 255));    // plain paper
  EXPECT_EQ(got.pixel(20, 20), qRgb(255, 255, 255));  // inside the flat square
  EXPECT_LT(qRed(got.pixel(10, 20)), 100);            // its edge is a dark stroke
}

TEST_F(ImagingTest, MetalReliefIsMidGreyOnFlatAreas) {
  QImage card(40, 40, QImage::Format_RGB32);
  card.fill(QColor(90, 150, 30));
  QPainter(&card).fillRect(10, 10, 20, 20, Qt::white);
  lead.SetImagePicture(card);
  lead.MetalFilterStep(0, 700);
  lead.GrayscaleImage();
  lead.SetColorResolution(24);
  const QImage got = lead.ImagePicture();
  EXPECT_TRUE(Near(got.pixel(3, 3), qRgb(128, 128, 128), 1));
  EXPECT_TRUE(Near(got.pixel(20, 20), qRgb(128, 128, 128), 1));
  // Lit from the top: the square's upper edge and lower edge go opposite ways.
  const int top = qRed(got.pixel(20, 10));
  const int bottom = qRed(got.pixel(20, 29));
  EXPECT_TRUE((top > 160 && bottom < 96) || (top < 96 && bottom > 160)) << top << " " << bottom;
}

// ---------------------------------------------------------------- control basics

TEST_F(ImagingTest, CopyReleaseAndVersion) {
  lead.SetImagePicture(Quadrants(6, 4));
  ImagingControl lead2;
  lead2.CopyImageFrom(lead);
  lead.FlipImage();
  EXPECT_EQ(lead2.ImagePicture().pixel(0, 0), qRgb(255, 0, 0));  // the copy is its own
  lead.ReleaseImage();
  EXPECT_FALSE(lead.HasImage());
  EXPECT_EQ(lead.ImageBitsPerPixel(), 0);
  EXPECT_TRUE(lead.ImagePicture().isNull());
  lead2.CopyImageFrom(lead);
  EXPECT_FALSE(lead2.HasImage());
  const QString version = ImagingControl::ImageVersionText();
  EXPECT_GE(version.right(4).toInt(), 1997);
}

}  // namespace
