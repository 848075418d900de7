// Reduced-scale JPEG decoding: libjpeg-turbo skips most of the inverse DCT work when
// a picture will be shown at a fraction of its size.
#include <QFile>
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <memory>

// After <cstdio>: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>
// After jpeglib.h: the message codes.
#include <jerror.h>
#include <turbojpeg.h>

#include "platform/imaging_codecs.h"
#include "platform/jpeg_coefficients.h"
#include "platform/readguard.h"

namespace platform::imaging_detail {

bool IsJpegData(const QByteArray& data) {
  return data.size() >= 4 && static_cast<uchar>(data[0]) == 0xFF &&
         static_cast<uchar>(data[1]) == 0xD8 && static_cast<uchar>(data[2]) == 0xFF;
}

QImage DecodeJpegReduced(const QByteArray& data, int minWidth, int minHeight) {
  if (!IsJpegData(data)) return {};
  std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
  if (!handle) return {};
  auto* jpeg = reinterpret_cast<const unsigned char*>(data.constData());
  const unsigned long size = static_cast<unsigned long>(data.size());
  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.get(), jpeg, size, &width, &height, &subsamp, &colorspace) != 0) {
    return {};
  }
  if (width <= 0 || height <= 0) return {};
  const bool gray = colorspace == TJCS_GRAY;
  if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) return {};

  // Smallest reduction that still covers the wanted size.
  int count = 0;
  tjscalingfactor* factors = tjGetScalingFactors(&count);
  tjscalingfactor best{1, 1};
  int bestWidth = width;
  for (int i = 0; factors && i < count; ++i) {
    const tjscalingfactor f = factors[i];
    if (f.num > f.denom) continue;
    const int w = TJSCALED(width, f);
    const int h = TJSCALED(height, f);
    if (w >= minWidth && h >= minHeight && w < bestWidth) {
      best = f;
      bestWidth = w;
    }
  }
  const int w = TJSCALED(width, best);
  const int h = TJSCALED(height, best);
  QImage out(w, h, gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  if (out.isNull()) return {};
  const int pixelFormat =
      gray ? TJPF_GRAY : (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB);
  if (tjDecompress2(handle.get(), jpeg, size, out.bits(), w, static_cast<int>(out.bytesPerLine()),
                    h, pixelFormat, 0) != 0) {
    // A warning (such as a truncated file) still leaves the decoded part in place.
    if (tjGetErrorCode(handle.get()) != TJERR_WARNING) return {};
  }
  if (!gray) {
    // RGB32 wants 0xff in the unused byte.
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < w; ++x) line[x] |= 0xff000000u;
    }
  }
  return out;
}

}  // namespace platform::imaging_detail

// ---- straight from the file ----------------------------------------------------------------

namespace platform::imaging_detail {

namespace {

struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// The work of a file's scans: each reads every block of its components, so a few bytes
// of empty scans can cost minutes. libjpeg's usual progression reads each block about
// five times in all; beyond 16 times (and a floor for small pictures) the file is refused,
// as libjpeg-turbo's own tools refuse files with too many scans.
struct ScanBudget {
  jpeg_progress_mgr manager;
  int lastScan = 0;
  unsigned long long visits = 0;
  unsigned long long limit = 0;
};

void CountScans(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  auto* budget = reinterpret_cast<ScanBudget*>(common->progress);
  if (info->input_scan_number == budget->lastScan) return;
  budget->lastScan = info->input_scan_number;
  for (int i = 0; i < info->comps_in_scan; ++i) {
    const jpeg_component_info* c = info->cur_comp_info[i];
    budget->visits += static_cast<unsigned long long>(c->width_in_blocks) * c->height_in_blocks;
  }
  if (budget->visits > budget->limit) {
    common->err->msg_code = JERR_NOT_COMPILED;  // any code: the exit only jumps back
    common->err->error_exit(common);
  }
}

enum class JpegResult { kDecoded, kNotHandled, kRefused };

// libjpeg's errors come back through longjmp: this frame holds nothing with a destructor,
// the picture and the coefficient store live in the caller's.
JpegResult DecodeJpegInto(std::FILE* file, int minWidth, int minHeight, QImage* out,
                          JpegCoefficientStore* store, ScanBudget* budget) {
  jpeg_decompress_struct info;
  JpegFailure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JpegErrorExit;
  failure.manager.emit_message = JpegQuiet;  // a truncated file still gives its picture
  if (setjmp(failure.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return JpegResult::kRefused;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  const bool gray = info.jpeg_color_space == JCS_GRAYSCALE;
  if (!gray && info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_RGB) {
    jpeg_destroy_decompress(&info);
    return JpegResult::kNotHandled;  // CMYK is left to Qt
  }
  if (!WithinPixelBound(info.image_width, info.image_height, kMaxReducedPixels)) {
    jpeg_destroy_decompress(&info);
    return JpegResult::kRefused;
  }
  // Smallest reduction that still covers the wanted size.
  unsigned eighths = 8;
  for (unsigned m = 1; m < 8; ++m) {
    if ((info.image_width * m + 7) / 8 >= static_cast<unsigned>(minWidth) &&
        (info.image_height * m + 7) / 8 >= static_cast<unsigned>(minHeight)) {
      eighths = m;
      break;
    }
  }
  // A file of several scans (progressive, or one scan per component) keeps all its
  // coefficients until the last scan: packed, they take a fraction of libjpeg's own
  // arrays, and a limit.
  if (jpeg_has_multiple_scans(&info)) {
    store->SetLimit(kMaxJpegCoefficientBytes);
    store->Attach(&info);
    unsigned long long blocks = 0;
    for (int c = 0; c < info.num_components; ++c) {
      const jpeg_component_info& comp = info.comp_info[c];
      const unsigned long long perBlockW = 8ull * info.max_h_samp_factor / comp.h_samp_factor;
      const unsigned long long perBlockH = 8ull * info.max_v_samp_factor / comp.v_samp_factor;
      blocks += (info.image_width + perBlockW - 1) / perBlockW *
                ((info.image_height + perBlockH - 1) / perBlockH);
    }
    budget->limit = std::max(16 * blocks, 1ull << 20);
    budget->manager.progress_monitor = CountScans;
    info.progress = &budget->manager;
  }
  info.scale_num = eighths;
  info.scale_denom = 8;
  info.out_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  *out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  if (out->isNull()) {
    jpeg_destroy_decompress(&info);
    return JpegResult::kRefused;
  }
  // The resolution of the JFIF header, as Qt's reader gives it.
  if (info.density_unit == 1 || info.density_unit == 2) {
    const double perMetre = info.density_unit == 1 ? 100.0 / 2.54 : 100.0;
    if (info.X_density > 0) out->setDotsPerMeterX(qRound(info.X_density * perMetre));
    if (info.Y_density > 0) out->setDotsPerMeterY(qRound(info.Y_density * perMetre));
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return JpegResult::kDecoded;
}

JpegResult DecodeJpegFile(const QString& path, int minWidth, int minHeight, QImage* out) {
  if (!IsRegularFile(path)) return JpegResult::kRefused;
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (!file) return JpegResult::kRefused;
  JpegCoefficientStore store;
  ScanBudget budget;
  const JpegResult result = DecodeJpegInto(file, minWidth, minHeight, out, &store, &budget);
  std::fclose(file);
  if (result != JpegResult::kDecoded) {
    *out = QImage();
    return result;
  }
  if (out->format() == QImage::Format_RGB32) {
    // RGB32 wants 0xff in the unused byte.
    for (int y = 0; y < out->height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(out->scanLine(y));
      for (int x = 0; x < out->width(); ++x) line[x] |= 0xff000000u;
    }
  }
  return JpegResult::kDecoded;
}

}  // namespace

QImage DecodeJpegFileReduced(const QString& path, int minWidth, int minHeight, bool* handled) {
  QImage out;
  const JpegResult result = DecodeJpegFile(path, minWidth, minHeight, &out);
  if (handled) *handled = result != JpegResult::kNotHandled;
  return out;
}

}  // namespace platform::imaging_detail
