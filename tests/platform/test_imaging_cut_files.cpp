// A picture file cut or rewritten while a reader of it has it open, as a camera program or a
// network share may do: every reader the imaging control uses refuses the picture as
// unreadable, and the process goes on. Each decode is held by the tests' read gate once its
// reader has the file open; the file is then changed and the decode let go.
#include <Magick++.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tiffio.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/imaging.h"
#include "platform/program_error.h"
#include "tests/support/file_times.h"
#include "tests/support/files.h"
#include "tests/support/odd_pictures.h"
#include "tests/support/pictures.h"
#include "tests/support/wait.h"

namespace {

using platform::ImagingControl;
using test_support::ClockPassedChangeOf;
using test_support::PutTimesBack;
using test_support::StatOf;

constexpr int kWidth = 128, kHeight = 96;

// Every neighbour of another colour: no reader gets a part of it from another part.
QImage Picture() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      image.setPixel(
          x, y,
          qRgb((x * 7 + y * 13) & 255, (x * 3 + y * 29 + 85) & 255, (x * 11 + y * 5 + 170) & 255));
  return image;
}

bool SaveWithQt(const QString& path, const char* format) { return Picture().save(path, format); }

bool SaveWithMagick(const QString& path, const char* format) {
  static const bool ready = [] {
    Magick::InitializeMagick(nullptr);
    return true;
  }();
  (void)ready;
  const QImage rgb = Picture();
  try {
    Magick::Image image(kWidth, kHeight, "BGRP", Magick::CharPixel, rgb.constBits());
    image.magick(format);
    image.write(QFile::encodeName(path).toStdString());
  } catch (const Magick::Exception&) {
    return false;
  }
  return QFileInfo(path).size() > 0;
}

bool SaveBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// 8-bit RGB through libtiff: in strips of 8 rows, or tiles of 16 x 16.
bool SaveTiff(const QString& path, bool tiled, int compression) {
  TIFF* tif = test_support::OpenRgbTiff(path, kWidth, kHeight, 8, PLANARCONFIG_CONTIG, compression);
  if (!tif) return false;
  const QImage picture = Picture();
  const auto rgb = [&picture](int x, int y, int s) {
    if (x >= kWidth || y >= kHeight) return uint8_t(0);
    const QRgb p = picture.pixel(x, y);
    return uint8_t(s == 0 ? qRed(p) : s == 1 ? qGreen(p) : qBlue(p));
  };
  bool ok = true;
  if (tiled) {
    constexpr int kSide = 16;
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, kSide);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, kSide);
    std::vector<uint8_t> tile(kSide * kSide * 3);
    for (int y = 0; y < kHeight && ok; y += kSide)
      for (int x = 0; x < kWidth && ok; x += kSide) {
        for (int i = 0; i < kSide * kSide * 3; ++i)
          tile[size_t(i)] = rgb(x + i / 3 % kSide, y + i / 3 / kSide, i % 3);
        ok = TIFFWriteTile(tif, tile.data(), uint32_t(x), uint32_t(y), 0, 0) >= 0;
      }
  } else {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8);
    std::vector<uint8_t> row(kWidth * 3);
    for (int y = 0; y < kHeight && ok; ++y) {
      for (int i = 0; i < kWidth * 3; ++i) row[size_t(i)] = rgb(i / 3, y, i % 3);
      ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    }
  }
  TIFFClose(tif);
  return ok;
}

// 12-bit grey in one strip: libtiff's RGBA reading leaves it to Qt's TIFF reader.
bool SaveGrey12Tiff(const QString& path) {
  QByteArray data;
  for (int i = 0; i < kWidth * kHeight / 2; ++i) data += QByteArray("\x12\x34\x56", 3);
  return test_support::WriteTiff(
      path, kWidth, kHeight,
      [](TIFF* tif) {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 12);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kHeight);
      },
      data);
}

struct Reader {
  const char* name;  // the file's name: its suffix picks some readers
  std::function<bool(const QString&)> write;
};

void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.name; }

// A file of each kind every reader of the imaging control takes.
const std::vector<Reader>& Readers() {
  using namespace test_support;
  static const std::vector<Reader> readers = {
      {"baseline.jpg", [](const QString& p) { return SaveWithQt(p, "JPEG"); }},
      {"progressive.jpg",
       [](const QString& p) { return SaveBytes(p, ProgressiveJpeg(Picture(), false, 2, 2)); }},
      {"plain.png", [](const QString& p) { return SaveWithQt(p, "PNG"); }},
      {"interlaced.png", [](const QString& p) { return SaveInterlacedPng(Picture(), p); }},
      {"deep.png",
       [](const QString& p) { return SaveBytes(p, UniformDeepPng(kWidth, kHeight, 10, 90, 200)); }},
      {"strips.tif", [](const QString& p) { return SaveTiff(p, false, COMPRESSION_LZW); }},
      {"tiles.tif", [](const QString& p) { return SaveTiff(p, true, COMPRESSION_NONE); }},
      {"packed-tiles.tif",
       [](const QString& p) { return SaveTiff(p, true, COMPRESSION_ADOBE_DEFLATE); }},
      {"grey12.tif", SaveGrey12Tiff},
      {"plain.bmp", [](const QString& p) { return SaveWithQt(p, "BMP"); }},
      {"fields.bmp",
       [](const QString& p) {
         return SaveBytes(p, UniformWideFieldsBmp(kWidth, kHeight, 100, 1500, 700));
       }},
      {"os2.bmp", [](const QString& p) { return SaveBytes(p, Os2BitmapShortPalette()); }},
      {"plain.gif", [](const QString& p) { return SaveWithMagick(p, "GIF"); }},
      {"plain.ico", [](const QString& p) { return SaveWithQt(p, "ICO"); }},
      {"plain.webp", [](const QString& p) { return SaveWithQt(p, "WEBP"); }},
      {"plain.tga",
       [](const QString& p) { return SaveBytes(p, UniformTarga16(kWidth, kHeight, 3, 20, 30)); }},
      {"plain.msp", [](const QString& p) { return SaveBytes(p, WhiteMsp(kWidth, kHeight)); }},
      {"plain.img",
       [](const QString& p) {
         return SaveBytes(p, UniformGem(kWidth, kHeight, qRgb(200, 40, 40)));
       }},
      {"plain.psd",
       [](const QString& p) {
         return WriteTwoColourPsd(p, kWidth, kHeight, qRgb(200, 30, 30), qRgb(30, 30, 200));
       }},
      {"plain.pcx", [](const QString& p) { return SaveWithMagick(p, "PCX"); }},
      {"plain.ras", [](const QString& p) { return SaveWithMagick(p, "SUN"); }},
      {"plain.pct", [](const QString& p) { return SaveWithMagick(p, "PICT"); }},
  };
  return readers;
}

// How the file changes while it is read.
struct Change {
  const char* name;
  std::function<bool(const QString&, qint64 size)> apply;
};

bool CutTo(const QString& path, qint64 size) { return QFile::resize(path, size); }

const Change kChanges[] = {
    {"cut-near-start", [](const QString& p, qint64 size) { return CutTo(p, size / 8); }},
    {"cut-in-middle", [](const QString& p, qint64 size) { return CutTo(p, size / 2); }},
    {"cut-near-end", [](const QString& p, qint64 size) { return CutTo(p, size - size / 16); }},
    // The same length, its second half other bytes.
    {"rewritten",
     [](const QString& p, qint64 size) {
       QFile file(p);
       return file.open(QIODevice::ReadWrite) && file.seek(size / 2) &&
              file.write(QByteArray(size - size / 2, '\x5a')) == size - size / 2;
     }},
    // Its second half zeros, as a copy begun again may leave it, its size and its time of
    // writing as they were.
    {"cut-regrown-time-put-back",
     [](const QString& p, qint64 size) {
       struct stat was {};
       return StatOf(p, &was) && ClockPassedChangeOf(p) && CutTo(p, size / 2) && CutTo(p, size) &&
              PutTimesBack(p, was);
     }},
};

class CutWhileReadTest : public ::testing::TestWithParam<Reader> {
 protected:
  void TearDown() override { qunsetenv("SLIDESHOW_TEST_READ_GATE"); }
  QTemporaryDir dir;
};

// Whole (as a cut-out reads it) and fitted to a quarter (as a show reads it, band by band
// where the format has such a reader), each change: the load is refused as unreadable and
// the control keeps the picture it held.
TEST_P(CutWhileReadTest, IsRefusedAsUnreadable) {
  const Reader& reader = GetParam();
  const QString path = dir.filePath(QString::fromLatin1(reader.name));
  const QString held = dir.filePath(QStringLiteral("held.png"));
  ASSERT_TRUE(Picture().scaled(8, 8).save(held));
  ASSERT_TRUE(reader.write(path));
  const QByteArray bytes = test_support::ReadBytes(path);
  for (const bool fitted : {false, true}) {
    for (const Change& change : kChanges) {
      SCOPED_TRACE(std::string(fitted ? "fitted, " : "whole, ") + change.name);
      ASSERT_TRUE(SaveBytes(path, bytes));
      // Written long ago: a rewrite now changes its time.
      QFile stamp(path);
      ASSERT_TRUE(stamp.open(QIODevice::ReadWrite));
      ASSERT_TRUE(stamp.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                    QFileDevice::FileModificationTime));
      stamp.close();
      const qint64 size = QFileInfo(path).size();
      ImagingControl control;
      control.LoadImageFile(held);
      // Whole, the file as written reads; the gate is what the changes below need.
      ImagingControl whole;
      whole.LoadImageFile(path);
      ASSERT_TRUE(whole.HasImage());

      qputenv("SLIDESHOW_TEST_READ_GATE", QFile::encodeName(path));
      std::atomic<bool> done{false};
      int error = 0;
      std::thread read([&] {
        try {
          if (fitted) {
            control.LoadImageFileScaled(path, kWidth / 4, kHeight / 4);
          } else {
            control.LoadImageFile(path);
          }
        } catch (const platform::ProgramError& e) {
          error = e.Number();
        }
        done = true;
      });
      const QString opened = path + QStringLiteral(".opened");
      const bool reached = test_support::WaitFor([&] { return QFileInfo::exists(opened) || done; });
      const bool held_at_gate = reached && QFileInfo::exists(opened) && !done;
      const bool changed = held_at_gate && change.apply(path, size);
      test_support::WriteBytes(path + QStringLiteral(".go"), {});
      read.join();
      qunsetenv("SLIDESHOW_TEST_READ_GATE");
      ASSERT_TRUE(held_at_gate) << "the read never came to its gate";
      ASSERT_TRUE(changed);
      EXPECT_EQ(error, platform::kErrImageFormat);
      EXPECT_EQ(control.ImageWidth(), 8) << "the held picture stays";
      ASSERT_TRUE(QDir(opened).removeRecursively());
      ASSERT_TRUE(QFile::remove(path + QStringLiteral(".go")));
    }
  }
}

// A picture refused for the bytes its file held is read once the file is whole again,
// though it was written back with the size and time of writing of the refused one.
TEST(RefusedFileTest, IsReadWhenRewrittenWholeWithItsTimePutBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plain.png"));
  ASSERT_TRUE(SaveWithQt(path, "PNG"));
  const QByteArray whole = test_support::ReadBytes(path);
  const qint64 half = whole.size() / 2;
  ASSERT_TRUE(SaveBytes(path, whole.left(half) + QByteArray(whole.size() - half, '\0')));
  struct stat damaged {};
  ASSERT_TRUE(StatOf(path, &damaged));
  ImagingControl control;
  int error = 0;
  try {
    control.LoadImageFile(path);
  } catch (const platform::ProgramError& e) {
    error = e.Number();
  }
  ASSERT_EQ(error, platform::kErrImageFormat);
  ASSERT_TRUE(ClockPassedChangeOf(path));
  ASSERT_TRUE(SaveBytes(path, whole));
  ASSERT_TRUE(PutTimesBack(path, damaged));
  control.LoadImageFile(path);
  EXPECT_TRUE(test_support::SamePixels(control.ImagePicture(), Picture(), 0));
}

INSTANTIATE_TEST_SUITE_P(EveryReader, CutWhileReadTest, ::testing::ValuesIn(Readers()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '.' || c == '-') c = '_';
                           return name;
                         });

}  // namespace
