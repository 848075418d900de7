// Progressive JPEG decoding with packed coefficients: the pixels are exactly those of
// libjpeg's own decoding at the same scale, for whole, cut and broken files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// After <cstdio>: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

#include "platform/background.h"
#include "platform/imaging.h"
#include "platform/imaging_codecs.h"
#include "platform/jpeg_coefficients.h"
#include "platform/program_error.h"
#include "tests/support/pictures.h"

using platform::imaging_detail::DecodeJpegFileReduced;
using platform::imaging_detail::JpegCoefficientStore;

namespace {

void Quiet(j_common_ptr, int) {}

// A photograph-like picture: gradients, hard edges and a little grain.
QImage Photo(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  QRandomGenerator grain(7);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int n = static_cast<int>(grain.bounded(9)) - 4;
      const int edge = ((x / 37 + y / 23) % 3) * 40;
      line[x] =
          qRgb(std::clamp(x * 255 / w + n, 0, 255), std::clamp(y * 255 / h + edge + n, 0, 255),
               std::clamp((x + y) * 200 / (w + h) + 30 + n, 0, 255));
    }
  }
  return img;
}

QByteArray WriteWithQt(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(90);
  writer.setProgressiveScanWrite(true);
  if (!writer.write(image)) return {};
  return data;
}

struct Decoded {
  bool ok = false;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // B G R X or grey, rows packed
};

// libjpeg's decoding at `eighths` / 8, as the slide show's (B G R X or grey), with its own
// arrays or with `store`'s.
// With `held`, the store frees the rows the output pass has read, and `held` gets its bytes
// when the output pass begins and halfway through it.
bool DecodeWith(const QByteArray& data, unsigned eighths, JpegCoefficientStore* store, Decoded* out,
                std::vector<std::size_t>* held = nullptr) {
  jpeg_decompress_struct info;
  test_support::JpegJump failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = test_support::JpegJumpExit;
  failure.manager.emit_message = Quiet;
  if (setjmp(failure.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  if (store) store->Attach(&info);
  info.scale_num = eighths;
  info.scale_denom = 8;
  info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  if (held) {
    store->FreeRowsBehindReads();
    held->push_back(store->HeldBytes());
  }
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  const std::size_t rowBytes = std::size_t{info.output_width} * info.output_components;
  out->pixels.assign(rowBytes * info.output_height, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->pixels.data() + rowBytes * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
    if (held && info.output_scanline == info.output_height / 2) held->push_back(store->HeldBytes());
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

Decoded Decode(const QByteArray& data, unsigned eighths, JpegCoefficientStore* store) {
  Decoded out;
  out.ok = DecodeWith(data, eighths, store, &out);
  return out;
}

// The program's decoder's picture as rows of B G R X (X forced to 0xff) or grey.
std::vector<unsigned char> Rows(const QImage& image) {
  std::vector<unsigned char> rows;
  const int rowBytes = image.width() * (image.format() == QImage::Format_Grayscale8 ? 1 : 4);
  for (int y = 0; y < image.height(); ++y) {
    rows.insert(rows.end(), image.constScanLine(y), image.constScanLine(y) + rowBytes);
  }
  return rows;
}

struct Input {
  const char* name;
  QByteArray data;
};

std::vector<Input> Inputs() {
  return {
      {"Qt 4:2:0", WriteWithQt(Photo(640, 480))},
      {"4:2:0 odd size", test_support::ProgressiveJpeg(Photo(333, 247), false, 2, 2)},
      {"4:2:2 odd size", test_support::ProgressiveJpeg(Photo(250, 131), false, 2, 1)},
      {"4:4:4 odd size", test_support::ProgressiveJpeg(Photo(201, 133), false, 1, 1)},
      {"grey odd size", test_support::ProgressiveJpeg(Photo(257, 99), true, 1, 1)},
  };
}

// The same picture through both decoders, with the packed store freed at the end.
void ExpectSameDecode(const QByteArray& data, unsigned eighths, const std::string& what) {
  SCOPED_TRACE(what + " at " + std::to_string(eighths) + "/8");
  const Decoded plain = Decode(data, eighths, nullptr);
  JpegCoefficientStore store;
  const Decoded packed = Decode(data, eighths, &store);
  ASSERT_TRUE(plain.ok);
  ASSERT_TRUE(packed.ok);
  EXPECT_GT(store.FullBytes(), 0u);  // the store held the coefficients
  EXPECT_EQ(store.HeldBytes(), 0u);  // and gave them all back
  EXPECT_EQ(packed.width, plain.width);
  EXPECT_EQ(packed.height, plain.height);
  EXPECT_TRUE(packed.pixels == plain.pixels);
}

TEST(JpegCoefficientsTest, PackedDecodeEqualsLibjpegsAtEveryScale) {
  for (const Input& input : Inputs()) {
    ASSERT_FALSE(input.data.isEmpty()) << input.name;
    for (unsigned eighths = 1; eighths <= 8; ++eighths) {
      ExpectSameDecode(input.data, eighths, input.name);
    }
  }
}

TEST(JpegCoefficientsTest, PackedCoefficientsTakeAFractionOfLibjpegsArrays) {
  const QByteArray data = WriteWithQt(Photo(1200, 800));
  JpegCoefficientStore store;
  const Decoded packed = Decode(data, 3, &store);
  ASSERT_TRUE(packed.ok);
  EXPECT_LT(store.PeakBytes() * 2, store.FullBytes());
  EXPECT_EQ(store.HeldBytes(), 0u);
}

// A file cut in the middle of a scan keeps the scans before it (the rest of the picture
// grey or blurred, smoothed from its neighbours): every scale gives what libjpeg gives.
TEST(JpegCoefficientsTest, CutFileGivesLibjpegsDecodedPart) {
  for (const Input& input : Inputs()) {
    const auto scans = test_support::JpegScansOf(input.data);
    ASSERT_GE(scans.size(), 4u) << input.name;
    for (const std::size_t scan :
         {std::size_t{0}, std::size_t{1}, scans.size() / 2, scans.size() - 1}) {
      const QByteArray cut = input.data.left((scans[scan].data + scans[scan].end) / 2);
      for (unsigned eighths = 1; eighths <= 8; ++eighths) {
        ExpectSameDecode(cut, eighths,
                         std::string(input.name) + " cut in scan " + std::to_string(scan));
      }
    }
  }
}

// Invalid scan parameters in a later scan stop libjpeg through longjmp mid-decode.
TEST(JpegCoefficientsTest, BrokenLaterScanFailsAndFreesEverything) {
  QByteArray data = WriteWithQt(Photo(320, 240));
  const qsizetype sos = data.lastIndexOf(QByteArray("\xFF\xDA", 2));
  ASSERT_GT(sos, 0);
  const int components = static_cast<uchar>(data[sos + 4]);
  const qsizetype ss = sos + 5 + 2 * components;
  data[ss] = 5;  // spectral start after its end
  data[ss + 1] = 2;
  JpegCoefficientStore store;
  EXPECT_FALSE(Decode(data, 4, nullptr).ok);
  EXPECT_FALSE(Decode(data, 4, &store).ok);
  EXPECT_GT(store.PeakBytes(), 0u);
  EXPECT_EQ(store.HeldBytes(), 0u);
}

// A small progressive 4:4:4 file whose frame header is made to declare width x height,
// cut after its first `scans` scans: a few hundred bytes claiming a large picture.
QByteArray ClaimingLarge(int width, int height, std::size_t scans) {
  QByteArray data = test_support::ProgressiveJpeg(Photo(64, 64), false, 1, 1);
  const qsizetype sof = data.indexOf(QByteArray("\xFF\xC2", 2));
  if (sof < 0) return {};
  data[sof + 5] = char(height >> 8);
  data[sof + 6] = char(height & 0xFF);
  data[sof + 7] = char(width >> 8);
  data[sof + 8] = char(width & 0xFF);
  const auto all = test_support::JpegScansOf(data);
  if (all.size() < scans) return {};
  return data.left(all[scans - 1].end);
}

bool WriteFile(const QString& path, const QByteArray& data) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Rows that no scan gave a coefficient are kept as nothing: a file cut after its first
// scan holds next to nothing for its size, and decodes as libjpeg decodes it.
TEST(JpegCoefficientsTest, RowsWithoutCoefficientsTakeNoMemory) {
  const QByteArray data = ClaimingLarge(512, 32768, 1);
  ASSERT_FALSE(data.isEmpty());
  ASSERT_LT(data.size(), 1000);
  const std::size_t blocks = 3 * (512 / 8) * (32768 / 8);
  JpegCoefficientStore store;
  const Decoded packed = Decode(data, 1, &store);
  ASSERT_TRUE(packed.ok);
  EXPECT_EQ(packed.width, 64);
  EXPECT_EQ(packed.height, 4096);
  // Less than one byte a block (a mask for each would be eight).
  EXPECT_LT(store.PeakBytes(), blocks);
  ExpectSameDecode(data, 1, "cut after its first scan");
}

// Scans that each read every block of a component cost time however few bytes they take:
// beyond 16 readings of each block on average the file is refused; a few extra scans are
// no matter. The store's limit refuses a picture whose coefficients take more.
TEST(JpegCoefficientsTest, FilesOfEndlessScansOrTooManyCoefficientsAreRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray start = ClaimingLarge(2000, 2000, 2);
  ASSERT_FALSE(start.isEmpty());
  // An AC scan of the first component with no data: SOS, then the next marker.
  const QByteArray emptyScan("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00", 10);
  const QByteArray few = start + emptyScan.repeated(8) + QByteArray("\xFF\xD9", 2);
  const QByteArray endless = start + emptyScan.repeated(1000) + QByteArray("\xFF\xD9", 2);
  ASSERT_LT(endless.size(), 12000);
  ASSERT_TRUE(WriteFile(dir.filePath("few.jpg"), few));
  ASSERT_TRUE(WriteFile(dir.filePath("endless.jpg"), endless));
  EXPECT_EQ(DecodeJpegFileReduced(dir.filePath("few.jpg"), 250, 250).size(), QSize(250, 250));
  EXPECT_TRUE(DecodeJpegFileReduced(dir.filePath("endless.jpg"), 250, 250).isNull());
  platform::ImagingControl lead;
  for (const bool scaled : {true, false}) {
    try {
      if (scaled) {
        lead.LoadImageFileScaled(dir.filePath("endless.jpg"), 250, 250);
      } else {
        lead.LoadImageFile(dir.filePath("endless.jpg"));
      }
      ADD_FAILURE() << "the file of endless scans was read";
    } catch (const platform::ProgramError& e) {
      EXPECT_EQ(e.Number(), platform::kErrImageFormat);
    }
  }

  JpegCoefficientStore store;
  store.SetLimit(64 << 10);
  EXPECT_FALSE(Decode(WriteWithQt(Photo(640, 480)), 4, &store).ok);
  EXPECT_EQ(store.HeldBytes(), 0u);
}

// A few hundred bytes declaring 30000 x 30000 (900 megapixels, more than a show reads even
// at 1/8) are refused from the header, before any decoding.
TEST(JpegCoefficientsTest, AProgressiveFileDeclaringTooLargeAPictureIsRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(WriteFile(dir.filePath("huge.jpg"), ClaimingLarge(30000, 30000, 1)));
  platform::ImagingControl lead;
  try {
    lead.LoadImageFileScaled(dir.filePath("huge.jpg"), 1920, 1080);
    ADD_FAILURE() << "a picture of 900 megapixels was read";
  } catch (const platform::ProgramError& e) {
    EXPECT_EQ(e.Number(), platform::kErrImageFormat);
  }
}

// The output pass frees the coefficients it has read: halfway through the picture the
// store holds well under what it held when the pass began, and the pixels stay libjpeg's
// (whole and cut files, every scale).
TEST(JpegCoefficientsTest, OutputPassFreesTheRowsItHasRead) {
  const QByteArray whole = test_support::ProgressiveJpeg(Photo(1600, 1200), false, 2, 1);
  struct Case {
    const char* name;
    QByteArray data;
  };
  for (const Case& c : {Case{"whole", whole}, Case{"cut", whole.left(whole.size() * 3 / 4)}}) {
    for (unsigned eighths : {1u, 3u, 8u}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(eighths) + "/8");
      const Decoded plain = Decode(c.data, eighths, nullptr);
      JpegCoefficientStore store;
      Decoded freed;
      std::vector<std::size_t> held;
      ASSERT_TRUE(DecodeWith(c.data, eighths, &store, &freed, &held));
      ASSERT_TRUE(plain.ok);
      ASSERT_EQ(held.size(), 2u);
      EXPECT_LT(held[1], held[0] * 7 / 10) << held[0];
      EXPECT_EQ(store.HeldBytes(), 0u);
      EXPECT_TRUE(freed.pixels == plain.pixels);
    }
  }
}

// The program's own decoder: the picture of a whole file; a cut one is refused.
TEST(JpegCoefficientsTest, ShowDecoderGivesLibjpegsPixels) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray whole = WriteWithQt(Photo(900, 601));
  struct Case {
    const char* name;
    QByteArray data;
  };
  for (const Case& c : {Case{"whole.jpg", whole}, Case{"cut.jpg", whole.left(whole.size() / 2)}}) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(c.data), c.data.size());
    ASSERT_TRUE(file.flush());
    file.close();
    // 300 x 200 asks for 3/8: 338 x 226.
    const QImage shown = DecodeJpegFileReduced(path, 300, 200);
    if (c.data.size() < whole.size()) {  // never shown in part
      EXPECT_TRUE(shown.isNull());
      continue;
    }
    Decoded plain = Decode(c.data, 3, nullptr);
    ASSERT_TRUE(plain.ok);
    for (std::size_t i = 3; i < plain.pixels.size(); i += 4) plain.pixels[i] = 0xff;
    ASSERT_EQ(shown.size(), QSize(plain.width, plain.height));
    EXPECT_TRUE(Rows(shown) == plain.pixels);
  }
}

// A camera's photograph: fine detail and grain in every channel, so that most
// coefficients of a block are set and some lie beyond a byte.
QImage Grainy(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  QRandomGenerator grain(11);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int n = static_cast<int>(grain.bounded(41)) - 20;
      const int detail = ((x / 3 + y / 5) % 4) * 20;
      line[x] = qRgb(std::clamp(x * 255 / w + n + detail, 0, 255),
                     std::clamp(y * 255 / h + n + static_cast<int>(grain.bounded(21)) - 10, 0, 255),
                     std::clamp(200 - detail + static_cast<int>(grain.bounded(31)) - 15, 0, 255));
    }
  }
  return img;
}

// A large progressive picture is decoded by two workers (its colour detail beside the
// rest): whole (its end marker there or not), its pixels are libjpeg's own; cut, it is
// refused.
TEST(JpegCoefficientsTest, PictureSplitBetweenWorkersGivesLibjpegsPixels) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  platform::SetBackgroundWorkers(2);
  const QImage picture = Grainy(1999, 1051);
  const std::vector<Input> inputs = {
      {"4:2:0", test_support::ProgressiveJpeg(picture, false, 2, 2, 92)},
      {"4:2:2 at quality 100", test_support::ProgressiveJpeg(picture, false, 2, 1, 100)},
  };
  for (const Input& input : inputs) {
    const auto scans = test_support::JpegScansOf(input.data);
    ASSERT_GE(scans.size(), 6u) << input.name;
    struct Case {
      std::string name;
      QByteArray data;
    };
    std::vector<Case> cases = {{"whole", input.data}};
    const test_support::JpegScan& late = scans[scans.size() - 2];
    cases.push_back({"cut in a late scan", input.data.left((late.data + late.end) / 2)});
    cases.push_back({"without its end marker", input.data.chopped(2)});
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(input.name) + ", " + c.name);
      const QString path = dir.filePath(QStringLiteral("split.jpg"));
      ASSERT_TRUE(WriteFile(path, c.data));
      // 750 x 395 asks for 3/8; 1999 x 1051 for the whole.
      for (const QSize want : {QSize(750, 395), QSize(1999, 1051)}) {
        const unsigned eighths = want.width() == 750 ? 3 : 8;
        const QImage shown = DecodeJpegFileReduced(path, want.width(), want.height());
        if (c.name.starts_with("cut")) {
          EXPECT_TRUE(shown.isNull());
          continue;
        }
        Decoded plain = Decode(c.data, eighths, nullptr);
        ASSERT_TRUE(plain.ok);
        for (std::size_t i = 3; i < plain.pixels.size(); i += 4) plain.pixels[i] = 0xff;
        ASSERT_EQ(shown.size(), QSize(plain.width, plain.height));
        EXPECT_TRUE(Rows(shown) == plain.pixels);
      }
    }
  }
  platform::SetBackgroundWorkers(1);
}

// The program's decoder keeps the values of only the coefficients its output reads: at
// every scale, in every sampling, alone and split between two workers, its pixels are
// libjpeg's own (a cut file is refused); a file is decoded once, never begun again whole.
TEST(JpegCoefficientsTest, KeptCoefficientsGiveLibjpegsPixelsAtEveryScale) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QImage picture = Grainy(1601, 1259);
  struct Sampling {
    const char* name;
    bool grey;
    int h, v;
  };
  const Sampling samplings[] = {
      {"4:2:0", false, 2, 2}, {"4:2:2", false, 2, 1}, {"4:4:4", false, 1, 1}, {"grey", true, 1, 1}};
  for (const Sampling& sampling : samplings) {
    const QByteArray whole =
        test_support::ProgressiveJpeg(picture, sampling.grey, sampling.h, sampling.v, 95);
    const auto scans = test_support::JpegScansOf(whole);
    ASSERT_GE(scans.size(), 4u) << sampling.name;
    const test_support::JpegScan& late = scans[scans.size() - 2];
    const std::pair<const char*, QByteArray> files[] = {
        {"whole", whole}, {"cut", whole.left((late.data + late.end) / 2)}};
    for (const auto& [cut, data] : files) {
      const QString path = dir.filePath(QStringLiteral("kept.jpg"));
      ASSERT_TRUE(WriteFile(path, data));
      for (const int workers : {1, 2}) {
        if (sampling.grey && workers == 2) continue;  // grey is never split
        platform::SetBackgroundWorkers(workers);
        for (unsigned eighths = 1; eighths <= 8; ++eighths) {
          SCOPED_TRACE(std::string(sampling.name) + ", " + cut + ", " + std::to_string(workers) +
                       " workers, " + std::to_string(eighths) + "/8");
          const int w = static_cast<int>((picture.width() * eighths + 7) / 8);
          const int h = static_cast<int>((picture.height() * eighths + 7) / 8);
          const long long begun = platform::imaging_detail::MultiScanJpegDecodesBegun();
          const QImage shown = DecodeJpegFileReduced(path, w, h);
          EXPECT_EQ(platform::imaging_detail::MultiScanJpegDecodesBegun() - begun, 1);
          if (std::string(cut) != "whole") {
            EXPECT_TRUE(shown.isNull());
            continue;
          }
          Decoded plain = Decode(data, eighths, nullptr);
          ASSERT_TRUE(plain.ok);
          if (!sampling.grey) {
            for (std::size_t i = 3; i < plain.pixels.size(); i += 4) plain.pixels[i] = 0xff;
          }
          ASSERT_EQ(shown.size(), QSize(plain.width, plain.height));
          EXPECT_TRUE(Rows(shown) == plain.pixels);
        }
      }
    }
  }
  platform::SetBackgroundWorkers(1);
}

// A progressive file within the block rule whose coefficients could take more than the
// store holds at the scale asked for (100 megapixels at 4:2:2 decoded whole, its file long
// enough to set them all) is refused from its headers, no scan read; the same file for a
// show's screen, where the store holds whatever it sets, is shown.
TEST(JpegCoefficientsTest, WhatTheStoreCannotHoldIsRefusedFromTheHeader) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QByteArray data = test_support::ProgressiveJpegDeclaring(11520, 8640, false, 2, 1);
  ASSERT_FALSE(data.isEmpty());
  // Comments after the start of the picture: 24 MB of file, as a detailed picture takes.
  QByteArray comment("\xFF\xFE\xFF\xFF", 4);
  comment += QByteArray(0xFFFF - 2, 'x');
  data.insert(2, comment.repeated(24 << 20 >> 16));
  const QString path = dir.filePath(QStringLiteral("detailed.jpg"));
  ASSERT_TRUE(WriteFile(path, data));
  platform::ImagingControl lead;
  const long long begun = platform::imaging_detail::MultiScanJpegDecodesBegun();
  try {
    lead.LoadImageFile(path);
    ADD_FAILURE() << "a picture whose coefficients the store cannot hold was decoded";
  } catch (const platform::ProgramError& e) {
    EXPECT_EQ(e.Number(), platform::kErrImageFormat);
  }
  EXPECT_EQ(platform::imaging_detail::MultiScanJpegDecodesBegun(), begun);
  // Another control: one remembers the file it refused.
  platform::ImagingControl show;
  show.LoadImageFileScaled(path, 1920, 1080);
  EXPECT_EQ(QSize(show.ImageWidth(), show.ImageHeight()), QSize(1440, 1080));
  EXPECT_EQ(platform::imaging_detail::MultiScanJpegDecodesBegun(), begun + 1);
}

}  // namespace
