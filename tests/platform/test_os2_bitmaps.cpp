// Bitmaps of the second OS/2 version whose header has only its first 16 bytes, and the
// layouts of the old OS/2 headers no reader here takes: what a show, a size query and a
// whole load give of each.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/imaging.h"
#include "platform/program_error.h"
#include "tests/support/odd_pictures.h"
#include "tests/support/pictures.h"

namespace os2_bitmaps {

using test_support::Le16;
using test_support::Le32;

// A colour as a bitmap stores it: blue, green, red.
QByteArray Bgr(QRgb c) {
  const char bytes[] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c))};
  return QByteArray(bytes, 3);
}

// A 4 x 2 bitmap of the second OS/2 version's 16-byte header (sides, planes, depth), its
// palette of 4-byte entries (blue, green, red, unused), and its rows, the bottom one first.
QByteArray Sixteen(int bits, const QList<QRgb>& palette, const QByteArray& rows) {
  QByteArray entries;
  for (const QRgb c : palette) entries += Bgr(c) + '\0';
  const QByteArray header = Le32(16) + Le32(4) + Le32(2) + Le16(1) + Le16(bits);
  const quint32 rowsAt = 14 + 16 + static_cast<quint32>(entries.size());
  return "BM" + Le32(rowsAt + static_cast<quint32>(rows.size())) + Le32(0) + Le32(rowsAt) + header +
         entries + rows;
}

// A palette of 2^bits colours, the first one `first`, the others a ramp of greys.
QList<QRgb> Palette(int bits, QRgb first) {
  QList<QRgb> palette{first};
  for (int i = 1; i < (1 << bits); ++i) palette << qRgb(i * 16 + 5, i * 16 + 5, i * 16 + 5);
  return palette;
}

// The 4 x 2 picture the palette's colours 1 and 2 make in rows whose pixels are 1 2 2 1
// (top) and 2 1 1 2.
QImage Shows(const QList<QRgb>& palette) {
  QImage picture(4, 2, QImage::Format_ARGB32);
  const QRgb a = palette[1], b = palette[2];
  const QRgb top[] = {a, b, b, a}, bottom[] = {b, a, a, b};
  for (int x = 0; x < 4; ++x) {
    picture.setPixel(x, 0, top[x]);
    picture.setPixel(x, 1, bottom[x]);
  }
  return picture;
}

// Those rows in `bits` bits a pixel, each padded to 4 bytes.
QByteArray Rows(int bits) {
  switch (bits) {
    case 1:  // a 1-bit palette has colours 0 and 1: 1 2 2 1 is given as 1 0 0 1
      return QByteArray("\x60\0\0\0\x90\0\0\0", 8);
    case 4:
      return QByteArray("\x21\x12\0\0\x12\x21\0\0", 8);
    default:
      return QByteArray("\x02\x01\x01\x02\x01\x02\x02\x01", 8);
  }
}

// The picture of 24-bit rows of those colours.
QByteArray Rows24(QRgb a, QRgb b) {
  return Bgr(b) + Bgr(a) + Bgr(a) + Bgr(b) + Bgr(a) + Bgr(b) + Bgr(b) + Bgr(a);
}

class Os2BitmapTest : public ::testing::Test {
 protected:
  QString Write(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    return path;
  }
  QTemporaryDir dir;
};

// Whatever follows the 16-byte header (a palette whose first colour is black or not, one
// whose first entry reads as a run-length code, rows whose first pixel is not black), the
// picture is the file's: for the screen, at its size query and whole.
TEST_F(Os2BitmapTest, SixteenByteHeadersShowThePictureTheyHoldWhateverFollows) {
  const QRgb dim = qRgb(0, 0, 1);  // its entry, 01 00 00 00, is run-length code 1
  const QRgb black = qRgb(0, 0, 0), grey = qRgb(9, 7, 5);
  struct Case {
    std::string name;
    QByteArray bytes;
    QImage shows;
  };
  std::vector<Case> cases;
  for (const int bits : {1, 4, 8}) {
    for (const QRgb first : {black, dim, grey}) {
      QList<QRgb> palette = Palette(bits, first);
      // Of a 1-bit palette, the colours the rows use are 1 and 0.
      const QImage shows = Shows(bits == 1 ? QList<QRgb>{black, palette[1], first} : palette);
      cases.push_back(
          {std::to_string(bits) + " bits, first colour " + QString::number(first, 16).toStdString(),
           Sixteen(bits, palette, Rows(bits)), shows});
    }
  }
  {
    // Rows that read as runs of one colour under that code.
    const QList<QRgb> palette = Palette(8, dim);
    QImage shows(4, 2, QImage::Format_ARGB32);
    for (int x = 0; x < 4; ++x) {
      shows.setPixel(x, 0, palette[10 * (x + 1)]);
      shows.setPixel(x, 1, palette[10 * (x + 1)]);
    }
    cases.push_back({"8 bits, rows 10 20 30 40",
                     Sixteen(8, palette, QByteArray("\x0a\x14\x1e\x28", 4).repeated(2)), shows});
  }
  const QRgb a = qRgb(0x30, 0x60, 0x90), b = qRgb(0xf0, 0x20, 0x10);
  cases.push_back({"24 bits", Sixteen(24, {}, Rows24(a, b)), Shows({0, a, b})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Write("a.bmp", c.bytes);
    platform::ImagingControl lead;
    try {
      const platform::ImageFileInfo info = lead.QueryImageFile(path);
      EXPECT_EQ(QSize(info.width, info.height), QSize(4, 2));
      QString where;
      lead.LoadImageFileScaled(path, 1920, 1080);
      EXPECT_TRUE(test_support::SamePixels(lead.ImagePicture(), c.shows, 0, &where))
          << "for the screen: " << where.toStdString();
      lead.LoadImageFile(path);
      EXPECT_TRUE(test_support::SamePixels(lead.ImagePicture(), c.shows, 0, &where))
          << "whole: " << where.toStdString();
    } catch (const platform::ProgramError& e) {
      ADD_FAILURE() << "refused: " << e.what();
    }
  }
}

// Layouts of the OS/2 headers that no reader here takes are unreadable pictures: the
// 16-byte header in depths its version does not define, and a 2-bit palette under the
// 12-byte header.
TEST_F(Os2BitmapTest, LayoutsNoReaderTakesAreUnreadable) {
  const QByteArray twoBitRows("\x1b\0\0\0\x1b\0\0\0", 8);
  QByteArray twoBitOld;
  for (int i = 0; i < 4; ++i) twoBitOld += QByteArray(3, char(i * 85));
  twoBitOld = "BM" + Le32(14 + 12 + 12 + 8) + Le32(0) + Le32(14 + 12 + 12) + Le32(12) + Le16(4) +
              Le16(2) + Le16(1) + Le16(2) + twoBitOld + twoBitRows;
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"16-byte header, 2 bits", Sixteen(2, Palette(2, qRgb(0, 0, 0)), twoBitRows)},
      {"16-byte header, 16 bits", Sixteen(16, {}, QByteArray(16, '\x11'))},
      {"12-byte header, 2 bits", twoBitOld},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Write("b.bmp", c.bytes);
    for (int step = 0; step < 3; ++step) {
      platform::ImagingControl lead;
      try {
        if (step == 0) lead.QueryImageFile(path);
        if (step == 1) lead.LoadImageFile(path);
        if (step == 2) lead.LoadImageFileScaled(path, 1920, 1080);
        ADD_FAILURE() << "step " << step << " read it";
      } catch (const platform::ProgramError& e) {
        EXPECT_EQ(e.Number(), platform::kErrImageFormat) << "step " << step;
      }
    }
  }
}

}  // namespace os2_bitmaps
