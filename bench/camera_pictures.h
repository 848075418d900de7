#pragma once
// The show benchmarks' pictures: distinct, detailed camera-like photographs (grain in every
// channel, fine texture at several scales, each picture its own), baseline JPEG q92,
// progressive JPEG q92 and PNG in turn, each with a mark of its own colour in the middle.
// The JPEGs' colour is sampled as a camera does (4:2:2), or as image editors write at high
// quality (4:4:4), or at half each way (4:2:0).
// Made once into a folder and checked before every run.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

// After <cstdio>: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

namespace bench {

// The pictures of one run.
struct PictureSet {
  int megapixels;
  int width, height;
  int slides;
  int sampling = 422;  // the JPEGs' colour sampling: 444, 422 or 420
};
inline constexpr PictureSet kSets[] = {{24, 6000, 4000, 36}, {50, 8688, 5792, 12}};

// A set in another colour sampling.
inline constexpr PictureSet Sampled(PictureSet set, int sampling) {
  set.sampling = sampling;
  return set;
}
inline bool KnownSampling(int sampling) {
  return sampling == 444 || sampling == 422 || sampling == 420;
}

enum Format { kJpeg, kProgressive, kPng };
inline const char* const kFormatNames[] = {"JPEG", "progressive JPEG", "PNG"};

inline Format FormatOf(int slide) { return static_cast<Format>(slide % 3); }

// The mark of slide i: at least 40 apart from every other mark in one channel, far more
// than JPEG's rounding of a flat square moves it.
inline QRgb MarkOf(int i) { return qRgb(25 + 41 * (i % 6), 25 + 41 * (i / 6), i % 2 ? 190 : 70); }

// A small fast generator: the grain of 50 megapixels in a few seconds.
struct Grain {
  std::uint64_t s;
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<std::uint32_t>(s >> 11);
  }
  // About normal, deviation `sigma` (the sum of four uniform bytes).
  int Normal(int sigma) {
    const std::uint32_t r = Next();
    const int sum = int(r & 255) + int((r >> 8) & 255) + int((r >> 16) & 255) + int(r >> 24 & 255);
    return (sum - 510) * sigma / 148;
  }
};

// Picture i of a set: smooth colour fields of its own, fine texture at several scales (a
// lens's detail) and the sensor's grain in every channel, so that the coders work as hard
// as on a camera's photographs and no two pictures share a row; the mark in the middle.
inline QImage MakeSlide(const PictureSet& set, int i) {
  const int w = set.width, h = set.height;
  QImage img(w, h, QImage::Format_RGB32);
  if (img.isNull()) return img;
  std::vector<float> tx(w), ty(h);
  const double lowFreq = 0.013 + 0.0011 * i, midFreq = 0.21 + 0.017 * i, highFreq = 0.7 + 0.03 * i;
  for (int x = 0; x < w; ++x)
    tx[x] = float(18 * std::sin(x * lowFreq) + 9 * std::sin(x * midFreq + i) +
                  5 * std::sin(x * highFreq));
  for (int y = 0; y < h; ++y)
    ty[y] = float(18 * std::sin(y * lowFreq * 1.3 + i) + 9 * std::sin(y * midFreq * 0.8) +
                  5 * std::sin(y * highFreq * 1.1 + 2 * i));
  Grain grain{0x9E3779B97F4A7C15ull * std::uint64_t(i + 1) + std::uint64_t(set.megapixels)};
  const int shift = 29 * i;
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int detail = int(tx[x] + ty[y] + tx[x] * ty[y] * 0.02f);
      const int luma = grain.Normal(20);
      const int base = (x * 200 / w + y * 55 / h + shift) % 256;
      line[x] = qRgb(std::clamp(base + detail + luma + grain.Normal(8), 0, 255),
                     std::clamp(y * 230 / h + 12 + detail + luma + grain.Normal(8), 0, 255),
                     std::clamp(255 - base / 2 - detail / 2 + luma + grain.Normal(8), 0, 255));
    }
  }
  QPainter painter(&img);
  const int mark = w / 15;
  painter.fillRect(QRect(w / 2 - mark, h / 2 - mark, 2 * mark, 2 * mark), MarkOf(i));
  return img;
}

// A camera's JPEG: quality 92, colour at `sampling`, baseline or progressive.
inline bool WriteCameraJpeg(const QImage& image, const QString& path, bool progressive,
                            int sampling = 422) {
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!file) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);  // exits on a failure, which ends the bench
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = JDIMENSION(image.width());
  info.image_height = JDIMENSION(image.height());
  info.input_components = 4;
  info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 92, TRUE);
  // The brightness's factors against the colour's 1 x 1.
  info.comp_info[0].h_samp_factor = sampling == 444 ? 1 : 2;
  info.comp_info[0].v_samp_factor = sampling == 420 ? 2 : 1;
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uchar*>(image.constScanLine(int(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fflush(file) == 0 && std::fclose(file) == 0;
}

inline QString SlidePath(const QString& dir, const PictureSet& set, int i) {
  // Portrait pictures are a set of their own.
  // A PNG has no sampling: the sets share it (under the camera's name).
  return dir + QStringLiteral("/camera%1-%2%3-%4%5")
                   .arg(FormatOf(i) == kPng ? 422 : set.sampling)
                   .arg(set.megapixels)
                   .arg(set.height > set.width ? "p" : "")
                   .arg(i, 2, 10, QLatin1Char('0'))
                   .arg(FormatOf(i) == kPng ? ".png" : ".jpg");
}

// The file is there, whole, of the set's size and format.
inline bool SlideReadable(const QString& path, const PictureSet& set, int i) {
  QImageReader reader(path);
  const QByteArray want = FormatOf(i) == kPng ? "png" : "jpeg";
  return reader.format() == want && reader.size() == QSize(set.width, set.height) &&
         QFileInfo(path).size() > 0;
}

// Makes the pictures not yet in `dir` (four at a time) and checks every one.
inline QStringList MakeSlides(const QString& dir, const PictureSet& set) {
  QStringList paths;
  std::vector<int> missing;
  for (int i = 0; i < set.slides; ++i) {
    paths << SlidePath(dir, set, i);
    if (!SlideReadable(paths.back(), set, i)) missing.push_back(i);
  }
  if (!missing.empty()) {
    std::printf("making %zu pictures of %d x %d in %s (once)...\n", missing.size(), set.width,
                set.height, qPrintable(dir));
    std::fflush(stdout);
  }
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> makers;
  for (int t = 0; t < 4; ++t) {
    makers.emplace_back([&] {
      for (size_t k = next++; k < missing.size(); k = next++) {
        const int i = missing[k];
        const Format f = FormatOf(i);
        const QString path = paths[i];
        const QString part = path + QStringLiteral(".part");
        const QImage slide = MakeSlide(set, i);
        QImageWriter writer(part, "png");
        const bool written = f == kPng
                                 ? writer.write(slide)
                                 : WriteCameraJpeg(slide, part, f == kProgressive, set.sampling);
        QFile::remove(path);
        if (!written || !QFile::rename(part, path)) {
          std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
          failed = true;
        }
      }
    });
  }
  for (std::thread& t : makers) t.join();
  if (failed) return {};
  qint64 bytes[3] = {0, 0, 0};
  int count[3] = {0, 0, 0};
  for (int i = 0; i < set.slides; ++i) {
    if (!SlideReadable(paths[i], set, i)) {
      std::fprintf(stderr, "picture missing or unreadable: %s\n", qPrintable(paths[i]));
      return {};
    }
    bytes[FormatOf(i)] += QFileInfo(paths[i]).size();
    ++count[FormatOf(i)];
  }
  std::printf("%d pictures of %d x %d (JPEG %d); mean file size:", set.slides, set.width,
              set.height, set.sampling);
  for (int f = 0; f < 3; ++f)
    std::printf(" %s %.1f MB%s", kFormatNames[f], bytes[f] / 1e6 / std::max(1, count[f]),
                f < 2 ? "," : "\n");
  return paths;
}

}  // namespace bench
