// Large PNG, TIFF and BMP pictures read a band of rows at a time and reduced as the rows come,
// so that a show never holds a picture of tens of megapixels whole when it shows it at a
// fraction of its size. An interlaced PNG's passes are averaged into the reduced picture
// as they come.
#include <png.h>

#include <QFile>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/background.h"
#include "platform/imaging_codecs.h"
#include "platform/readguard.h"
#include "platform/tiff_module.h"

namespace platform::imaging_detail {

namespace {

// One pixel's r g b laid over white, as the show wants transparent pixels; `premultiplied`
// tells whether the colours are already weighted by their alpha.
inline void OverWhite(const uchar* rgba, bool premultiplied, uint32_t& r, uint32_t& g,
                      uint32_t& b) {
  const uint32_t a = rgba[3];
  if (a == 255) {
    r = rgba[0];
    g = rgba[1];
    b = rgba[2];
    return;
  }
  const uint32_t white = 255 - a;
  r = (premultiplied ? rgba[0] : rgba[0] * a / 255) + white;
  g = (premultiplied ? rgba[1] : rgba[1] * a / 255) + white;
  b = (premultiplied ? rgba[2] : rgba[2] * a / 255) + white;
}

// The average of a block's sums over its n pixels, rounded.
inline QRgb BlockAverage(uint32_t r, uint32_t g, uint32_t b, uint32_t n) {
  return qRgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n);
}

// Averages k x k blocks of incoming rows into the output picture (the last blocks of a
// side may be narrower). Transparent pixels are laid over white, as the show wants them.
class BlockReducer {
 public:
  BlockReducer(int width, int height, int k)
      : width_(width),
        height_(height),
        k_(k),
        out_(NewLargePicture(QSize((width + k - 1) / k, (height + k - 1) / k),
                             QImage::Format_RGB32)),
        sums_(static_cast<size_t>(out_.width()) * 3, 0) {}

  bool Valid() const { return !out_.isNull(); }

  // One source row of `width` pixels, r g b a bytes each; premultiplied tells whether the
  // colours are already weighted by their alpha.
  void AddRow(const uchar* rgba, bool premultiplied) { Add<4>(rgba, premultiplied); }
  // One source row of `width` opaque pixels, r g b bytes each.
  void AddOpaqueRow(const uchar* rgb) { Add<3>(rgb, false); }

 private:
  template <int kBytes>
  void Add(const uchar* pixels, bool premultiplied) {
    for (int ox = 0, x = 0; ox < out_.width(); ++ox) {
      const int end = std::min(x + k_, width_);
      const uchar* const block = pixels;
      uint32_t r = 0, g = 0, b = 0, opaque = 255;
      // Opaque pixels as they are, without a branch each; a block with a transparent one
      // is summed again over white.
      for (; x < end; ++x, pixels += kBytes) {
        r += pixels[0];
        g += pixels[1];
        b += pixels[2];
        if constexpr (kBytes == 4) opaque &= pixels[3];
      }
      if (opaque != 255) {
        r = g = b = 0;
        for (const uchar* p = block; p < pixels; p += kBytes) {
          uint32_t pr, pg, pb;
          OverWhite(p, premultiplied, pr, pg, pb);
          r += pr;
          g += pg;
          b += pb;
        }
      }
      uint32_t* s = &sums_[static_cast<size_t>(ox) * 3];
      s[0] += r;
      s[1] += g;
      s[2] += b;
    }
    ++rowsInBlock_;
    ++rowsSeen_;
    if (rowsInBlock_ == k_ || rowsSeen_ == height_) EmitRow();
  }

 public:
  QImage Take() { return rowsSeen_ == height_ ? std::move(out_) : QImage(); }

 private:
  void EmitRow() {
    auto* line = reinterpret_cast<QRgb*>(out_.scanLine(outRow_));
    for (int ox = 0; ox < out_.width(); ++ox) {
      const uint32_t cols = std::min(k_, width_ - ox * k_);
      const uint32_t n = cols * static_cast<uint32_t>(rowsInBlock_);
      uint32_t* s = &sums_[static_cast<size_t>(ox) * 3];
      line[ox] = BlockAverage(s[0], s[1], s[2], n);
      s[0] = s[1] = s[2] = 0;
    }
    rowsInBlock_ = 0;
    ++outRow_;
  }

  int width_, height_, k_;
  QImage out_;
  std::vector<uint32_t> sums_;
  int rowsInBlock_ = 0;
  int rowsSeen_ = 0;
  int outRow_ = 0;
};

// The same averages for a picture whose pixels come in any order (the passes of an
// interlaced PNG, each a sparse grid over the whole picture): every block's sums are kept
// until the last pass. 16-bit sums while a block's 255s fit in them.
template <class Sum>
class ScatteredBlockReducer {
 public:
  ScatteredBlockReducer(int width, int height, int k)
      : width_(width),
        height_(height),
        k_(k),
        out_((width + k - 1) / k, (height + k - 1) / k, QImage::Format_RGB32),
        sums_(out_.isNull() ? 0 : static_cast<size_t>(out_.width()) * out_.height() * 3, 0) {}

  bool Valid() const { return !out_.isNull(); }

  // `count` pixels of source row y, r g b a bytes each, at columns x0, x0 + dx, ...
  void AddPixels(int y, int x0, int dx, const uchar* rgba, int count) {
    Sum* row = &sums_[static_cast<size_t>(y / k_) * out_.width() * 3];
    for (int i = 0, x = x0; i < count; ++i, x += dx, rgba += 4) {
      uint32_t r, g, b;
      OverWhite(rgba, false, r, g, b);
      Sum* s = row + static_cast<size_t>(x / k_) * 3;
      s[0] = static_cast<Sum>(s[0] + r);
      s[1] = static_cast<Sum>(s[1] + g);
      s[2] = static_cast<Sum>(s[2] + b);
    }
  }

  QImage Take() {
    for (int oy = 0; oy < out_.height(); ++oy) {
      auto* line = reinterpret_cast<QRgb*>(out_.scanLine(oy));
      const uint32_t rows = std::min(k_, height_ - oy * k_);
      const Sum* s = &sums_[static_cast<size_t>(oy) * out_.width() * 3];
      for (int ox = 0; ox < out_.width(); ++ox, s += 3) {
        const uint32_t cols = std::min(k_, width_ - ox * k_);
        line[ox] = BlockAverage(s[0], s[1], s[2], cols * rows);
      }
    }
    return std::move(out_);
  }

 private:
  int width_, height_, k_;
  QImage out_;
  std::vector<Sum> sums_;
};

// The largest whole reduction that still covers minWidth x minHeight; 1 when none does.
int ReductionFor(int width, int height, int minWidth, int minHeight) {
  if (minWidth < 1 || minHeight < 1) return 1;
  return std::max(1, std::min(width / minWidth, height / minHeight));
}

struct PngFailure {
  std::jmp_buf jump;
};

void PngError(png_structp png, png_const_charp) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::longjmp(failure->jump, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// 16-bit samples (big-endian, as libpng gives them) narrowed to 8 bits, rounded.
void NarrowSamples(const uchar* wide, uchar* narrow, size_t samples) {
  for (size_t i = 0; i < samples; ++i, wide += 2)
    narrow[i] = static_cast<uchar>(((wide[0] << 8 | wide[1]) * 255u + 32767u) / 65535u);
}

// One row as libpng gave it (r g b a, 8 or 16 bits a sample) in 8-bit r g b a.
const uchar* NarrowRow(const std::vector<uchar>& raw, std::vector<uchar>& row, bool deep,
                       size_t pixels) {
  if (!deep) return raw.data();
  NarrowSamples(raw.data(), row.data(), pixels * 4);
  return row.data();
}

// The seven passes of an interlaced PNG as libpng hands them over without merging them:
// each pass's rows hold only that pass's pixels. Passes without pixels are not read.
template <class Reducer>
void ReadPngPasses(png_structp png, png_uint_32 width, png_uint_32 height, std::vector<uchar>& raw,
                   std::vector<uchar>& row, bool deep, Reducer& reducer) {
  for (int pass = 0; pass < 7; ++pass) {
    const png_uint_32 cols = PNG_PASS_COLS(width, pass);
    const png_uint_32 rows = PNG_PASS_ROWS(height, pass);
    if (cols == 0 || rows == 0) continue;
    for (png_uint_32 j = 0; j < rows; ++j) {
      png_read_row(png, raw.data(), nullptr);
      reducer.AddPixels(static_cast<int>(PNG_ROW_FROM_PASS_ROW(j, pass)),
                        static_cast<int>(PNG_PASS_START_COL(pass)), 1 << PNG_PASS_COL_SHIFT(pass),
                        NarrowRow(raw, row, deep, cols), static_cast<int>(cols));
    }
  }
}

// The whole picture, r g b a not premultiplied, as its pixels come.
class WholePicture {
 public:
  WholePicture(int width, int height) : out_(width, height, QImage::Format_ARGB32) {
    out_.fill(0);  // every pixel set, whatever a pass gives
  }
  bool Valid() const { return !out_.isNull(); }
  void AddPixels(int y, int x0, int dx, const uchar* rgba, int count) {
    auto* line = reinterpret_cast<QRgb*>(out_.scanLine(y));
    for (int i = 0, x = x0; i < count; ++i, x += dx, rgba += 4)
      line[x] = qRgba(rgba[0], rgba[1], rgba[2], rgba[3]);
  }
  QImage Take() { return std::move(out_); }

 private:
  QImage out_;
};

// libpng set up to give r g b a rows of 8 or 16 bits a sample, each sample compared at
// its full depth with the transparent colour. False when the rows are not such.
bool ExpandToRgba(png_structp png, png_infop info, bool* deep) {
  png_set_expand(png);
  png_set_gray_to_rgb(png);
  // With a 16-bit transparent colour, libpng would match it against samples already cut
  // to 8 bits: the samples are narrowed here after the match.
  png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);  // no effect when alpha is already there
  png_read_update_info(png, info);
  *deep = png_get_bit_depth(png, info) == 16;
  return png_get_rowbytes(png, info) ==
         static_cast<size_t>(png_get_image_width(png, info)) * (*deep ? 8 : 4);
}

// Pictures of 8 bits a sample or fewer without transparency (most photographs).
bool OpaqueUpTo8Bits(png_structp png, png_infop info) {
  return png_get_bit_depth(png, info) <= 8 && !png_get_valid(png, info, PNG_INFO_tRNS) &&
         !(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA);
}

// libpng set up to give such a picture's rows in r g b, 8 bits a sample; false when the
// rows are not such.
bool ExpandToOpaqueRgb(png_structp png, png_infop info) {
  png_set_expand(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<size_t>(png_get_image_width(png, info)) * 3;
}

// A PNG file's stream with a buffer of its own, larger than the C library's block-sized
// one: the decode reads the whole file, and each refill is a system call. The stream is
// closed before its buffer goes.
struct PngFile {
  static constexpr size_t kBuffer = 1 << 16;
  std::unique_ptr<char[]> buffer;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream{nullptr, std::fclose};
  explicit operator bool() const { return stream != nullptr; }
};

// The file open just past its PNG signature; empty when it is no regular file, cannot be
// opened or is no PNG.
PngFile OpenPastPngSignature(const QString& path) {
  PngFile file;
  file.stream.reset(OpenStreamForReading(path));
  if (!file.stream) return file;
  file.buffer = std::make_unique<char[]>(PngFile::kBuffer);
  std::setvbuf(file.stream.get(), file.buffer.get(), _IOFBF, PngFile::kBuffer);
  png_byte signature[8];
  if (std::fread(signature, 1, 8, file.stream.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0)
    file.stream.reset();
  return file;
}

enum class PngRead { NotPng, Failed, Done };

// After every row libpng reads: a picture nobody waits for any more stops here.
void StopWhenCancelled(png_structp png, png_uint_32, int) {
  if (CurrentWorkCancelled()) png_error(png, "cancelled");
}

// The PNG file at `path` through libpng, its header read; then `read(png, info)`. libpng's
// errors come back here through longjmp, past `read`, which therefore keeps everything
// with a destructor in its caller's frame. Failed: libpng found the file cut short or
// damaged (or had no memory).
PngRead ReadPngFile(const QString& path, const std::function<void(png_structp, png_infop)>& read) {
  const PngFile opened = OpenPastPngSignature(path);
  if (!opened) return PngRead::NotPng;
  PngFailure failure;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, PngError, PngWarning);
  if (!png) return PngRead::Failed;
  png_infop info = png_create_info_struct(png);
  if (setjmp(failure.jump) != 0) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return PngRead::Failed;
  }
  if (!info) png_error(png, "no memory");
  png_init_io(png, opened.stream.get());
  png_set_read_status_fn(png, StopWhenCancelled);
  png_set_sig_bytes(png, 8);
  // Text and the colour profile play no part in the pixels: not unpacked.
  static const png_byte kUnused[] = "tEXt\0zTXt\0iTXt\0iCCP";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, 4);
  png_read_info(png, info);
  read(png, info);
  png_destroy_read_struct(&png, &info, nullptr);
  return PngRead::Done;
}

}  // namespace

QImage DecodePngReduced(const QString& path, int minWidth, int minHeight, bool* refused) {
  std::vector<uchar> raw, row;
  std::optional<BlockReducer> reducer;
  std::optional<ScatteredBlockReducer<uint16_t>> scattered16;
  std::optional<ScatteredBlockReducer<uint32_t>> scattered32;
  QImage result;
  const PngRead outcome = ReadPngFile(path, [&](png_structp png, png_infop info) {
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int k =
        ReductionFor(static_cast<int>(width), static_cast<int>(height), minWidth, minHeight);
    // Small reductions gain little.
    const bool reduced = k >= 2 && WithinPixelBound(width, height, kMaxReducedPixels);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (!reduced) return;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // Most photographs: opaque rows of three bytes a pixel, summed as they come.
    if (!interlaced && OpaqueUpTo8Bits(png, info)) {
      if (!ExpandToOpaqueRgb(png, info)) return;
      CountPictureDecode();
      raw.resize(static_cast<size_t>(width) * 3);
      reducer.emplace(w, h, k);
      if (!reducer->Valid()) return;
      for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, raw.data(), nullptr);
        reducer->AddOpaqueRow(raw.data());
      }
      result = reducer->Take();
      return;
    }
    bool deep = false;
    if (!ExpandToRgba(png, info, &deep)) return;
    CountPictureDecode();
    raw.resize(static_cast<size_t>(width) * (deep ? 8 : 4));
    row.resize(static_cast<size_t>(width) * 4);
    if (!interlaced) {
      reducer.emplace(w, h, k);
      if (reducer->Valid()) {
        for (png_uint_32 y = 0; y < height; ++y) {
          png_read_row(png, raw.data(), nullptr);
          reducer->AddRow(NarrowRow(raw, row, deep, width), false);
        }
        result = reducer->Take();
      }
    } else if (k * k * 255 <= 0xFFFF) {
      scattered16.emplace(w, h, k);
      if (scattered16->Valid()) {
        ReadPngPasses(png, width, height, raw, row, deep, *scattered16);
        result = scattered16->Take();
      }
    } else {
      scattered32.emplace(w, h, k);
      if (scattered32->Valid()) {
        ReadPngPasses(png, width, height, raw, row, deep, *scattered32);
        result = scattered32->Take();
      }
    }
  });
  if (refused) *refused = outcome == PngRead::Failed;
  return outcome == PngRead::Done ? result : QImage();
}

namespace {

// The whole picture when `wanted` says so of its header; *handled as
// DecodeDeepPngWithTransparentColour gives it.
QImage DecodePngWhole(const QString& path, long long maxPixels,
                      const std::function<bool(png_structp, png_infop)>& wanted, bool* handled) {
  *handled = false;
  std::vector<uchar> raw, row;
  std::optional<WholePicture> picture;
  QImage result;
  const PngRead outcome = ReadPngFile(path, [&](png_structp png, png_infop info) {
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    *handled = wanted(png, info);
    bool deep = false;
    if (!*handled || !WithinPixelBound(width, height, maxPixels) || !ExpandToRgba(png, info, &deep))
      return;
    CountPictureDecode();
    raw.resize(static_cast<size_t>(width) * (deep ? 8 : 4));
    row.resize(static_cast<size_t>(width) * 4);
    picture.emplace(static_cast<int>(width), static_cast<int>(height));
    if (!picture->Valid()) return;
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
      for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, raw.data(), nullptr);
        picture->AddPixels(static_cast<int>(y), 0, 1, NarrowRow(raw, row, deep, width),
                           static_cast<int>(width));
      }
    } else {
      ReadPngPasses(png, width, height, raw, row, deep, *picture);
    }
    result = picture->Take();
  });
  // A file libpng cannot read is refused here; Qt's reader would fail on it again.
  if (outcome == PngRead::Failed) *handled = true;
  return outcome == PngRead::Done ? result : QImage();
}

}  // namespace

QImage DecodeDeepPngWithTransparentColour(const QString& path, long long maxPixels, bool* handled) {
  return DecodePngWhole(
      path, maxPixels,
      [](png_structp png, png_infop info) {
        const int type = png_get_color_type(png, info);
        return png_get_bit_depth(png, info) == 16 && png_get_valid(png, info, PNG_INFO_tRNS) &&
               (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_RGB);
      },
      handled);
}

QImage DecodePngWithoutSideData(const QString& path, long long maxPixels, bool* handled) {
  return DecodePngWhole(
      path, maxPixels, [](png_structp, png_infop) { return true; }, handled);
}

QImage DecodeBmpReduced(const QString& path, int minWidth, int minHeight) {
  QFile file(path);
  if (!OpenForReading(file)) return {};
  uchar h[54];
  if (file.read(reinterpret_cast<char*>(h), sizeof h) != sizeof h || h[0] != 'B' || h[1] != 'M')
    return {};
  const auto u16 = [&h](int at) { return static_cast<quint32>(h[at] | h[at + 1] << 8); };
  const auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
  const qint64 dataOffset = u32(10);
  const qint64 width = static_cast<qint32>(u32(18));
  const qint64 rawHeight = static_cast<qint32>(u32(22));
  const quint32 bits = u16(28);
  // Uncompressed 24- and 32-bit rows only (the fourth byte of a 32-bit BI_RGB pixel is
  // unused); the old core header, palettes, RLE and bit fields are decoded whole.
  if (u32(14) < 40 || u16(26) != 1 || (bits != 24 && bits != 32) || u32(30) != 0) return {};
  const qint64 height = rawHeight < 0 ? -rawHeight : rawHeight;
  if (width < 1 || height < 1 || !WithinPixelBound(width, height, kMaxReducedPixels)) return {};
  const int k =
      ReductionFor(static_cast<int>(width), static_cast<int>(height), minWidth, minHeight);
  if (k < 2) return {};
  const qint64 stride = (width * bits + 31) / 32 * 4;
  // A cut file is left to the whole decode, which shows what there is.
  if (dataOffset < 54 || dataOffset + stride * height > file.size()) return {};
  BlockReducer reducer(static_cast<int>(width), static_cast<int>(height), k);
  if (!reducer.Valid()) return {};
  CountPictureDecode();
  std::vector<uchar> stored(static_cast<size_t>(stride));
  std::vector<uchar> row(static_cast<size_t>(width) * 4);
  const int step = static_cast<int>(bits / 8);
  for (qint64 y = 0; y < height; ++y) {
    // A positive height stores the rows bottom up.
    const qint64 at = dataOffset + (rawHeight > 0 ? height - 1 - y : y) * stride;
    if (!file.seek(at) || file.read(reinterpret_cast<char*>(stored.data()), stride) != stride)
      return {};
    const uchar* px = stored.data();
    for (qint64 x = 0; x < width; ++x, px += step) {
      row[x * 4] = px[2];
      row[x * 4 + 1] = px[1];
      row[x * 4 + 2] = px[0];
      row[x * 4 + 3] = 255;
    }
    reducer.AddRow(row.data(), true);
  }
  return reducer.Take();
}

QImage ReduceRows(int width, int height, int minWidth, int minHeight,
                  const std::function<bool(int y, int rows, uchar* rgba)>& fetch) {
  const int k = ReductionFor(width, height, minWidth, minHeight);
  if (k < 2) return {};
  BlockReducer reducer(width, height, k);
  if (!reducer.Valid()) return {};
  // About 16 MB of rows at a time, a whole number of blocks when they fit: a block of a
  // large reduction can be taller than all the rows that fit.
  const int fit = std::max((4 << 20) / std::max(width, 1), 1);
  const int band = std::min(fit >= k ? fit / k * k : fit, height);
  std::vector<uchar> rows(static_cast<size_t>(width) * 4 * static_cast<size_t>(band));
  for (int y = 0; y < height; y += band) {
    const int n = std::min(band, height - y);
    if (!fetch(y, n, rows.data())) return {};
    for (int r = 0; r < n; ++r) reducer.AddRow(&rows[static_cast<size_t>(r) * width * 4], false);
  }
  return reducer.Take();
}

QImage DecodeTiffReduced(const QString& path, int minWidth, int minHeight, bool* refused) {
  if (refused) *refused = false;
  const TiffFilePtr opened = OpenTiff(path);
  if (!opened) return {};
  const tiff_detail::TiffModule* tiff = TiffLibrary();
  tiff_detail::TiffFile* file = opened.get();
  const int errorsBefore = TiffErrorsOnThisThread();
  if (!tiff->beginRgba(file)) return {};
  uint32_t width = 0, height = 0, band = 0;
  tiff->layout(file, &width, &height, &band);
  if (!WithinPixelBound(width, height, kMaxReducedPixels)) return {};
  const int k =
      ReductionFor(static_cast<int>(width), static_cast<int>(height), minWidth, minHeight);
  if (k < 2) return {};

  // A band is a whole number of the file's strips or tiles, so that each is decoded once.
  band = std::clamp<uint32_t>(band, 1, height);
  if (band < 64) band = std::min<uint32_t>(height, (64 / band + 1) * band);
  // Tiles or strips (of YCbCr, or stored plane by plane) too tall for that are decoded once
  // for each band of some 16 MB they reach into (in whole YCbCr blocks): slower, never
  // whole.
  if (static_cast<unsigned long long>(band) * width * 4 > (64ull << 20))
    band = std::max<uint32_t>(16, (4u << 20) / width / 16 * 16);

  BlockReducer reducer(static_cast<int>(width), static_cast<int>(height), k);
  if (!reducer.Valid()) return {};
  CountPictureDecode();
  std::vector<uchar> rows(static_cast<size_t>(band) * width * 4);
  for (uint32_t y = 0; y < height; y += band) {
    const uint32_t n = std::min(band, height - y);
    // libtiff goes on past a strip or tile it cannot read (a file cut meanwhile), having
    // reported it: so would every other reader.
    if (!tiff->readRgba(file, y, n, rows.data()) || TiffErrorsOnThisThread() != errorsBefore) {
      if (refused) *refused = true;
      return {};
    }
    for (uint32_t r = 0; r < n; ++r)
      reducer.AddRow(&rows[static_cast<size_t>(r) * width * 4], true);
  }
  return reducer.Take();
}

}  // namespace platform::imaging_detail
