#pragma once
// Pictures as cameras store them, made by the tests and the timing programs.
#include <png.h>

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStorageInfo>
#include <QString>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// jpeglib.h needs FILE declared first.
#include <jpeglib.h>

namespace test_support {

// An uncompressed RGB PSD of two colours side by side, written directly: ImageMagick itself
// would need a pixel cache the size of the picture to write it.
inline bool WriteTwoColourPsd(const QString& path, int width, int height, QRgb left, QRgb right) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray head("8BPS\0\1\0\0\0\0\0\0\0\3", 14);
  auto be32 = [&head](quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) head.append(char((v >> shift) & 0xff));
  };
  be32(quint32(height));
  be32(quint32(width));
  head.append("\0\x08\0\x03", 4);  // 8 bits a channel, RGB
  be32(0);                         // colour mode data
  be32(0);                         // image resources
  be32(0);                         // layers and masks
  head.append("\0\0", 2);          // raw planes
  if (f.write(head) != head.size()) return false;
  for (int shift : {16, 8, 0}) {  // the red plane, the green, the blue
    QByteArray row(width, char((right >> shift) & 0xff));
    std::fill_n(row.data(), width / 2, char((left >> shift) & 0xff));
    for (int y = 0; y < height; ++y)
      if (f.write(row) != row.size()) return false;
  }
  return f.flush();
}

// Fields of crafted headers.
inline QByteArray Le16(int v) {
  QByteArray b(2, '\0');
  b[0] = char(v & 0xFF);
  b[1] = char((v >> 8) & 0xFF);
  return b;
}
inline QByteArray Le32(quint32 v) { return Le16(int(v & 0xFFFF)) + Le16(int(v >> 16)); }
inline QByteArray Be32(quint32 v) {
  QByteArray b = Le32(v);
  std::reverse(b.begin(), b.end());
  return b;
}

// A PNG chunk with its checksum, so that the reader trusts the header.
inline QByteArray PngChunk(const QByteArray& type, const QByteArray& data) {
  quint32 crc = 0xFFFFFFFFu;
  for (const char c : type + data) {
    crc ^= static_cast<quint8>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return Be32(static_cast<quint32>(data.size())) + type + data + Be32(~crc);
}

// 29 bytes: a GIF whose screen is width x height and whose one frame is a single pixel. Qt's
// reader fills the whole screen before it draws the frame.
inline QByteArray LargeScreenGif(int width, int height) {
  return "GIF89a" + Le16(width) + Le16(height) + QByteArray("\0\0\0", 3) + "," + Le16(0) + Le16(0) +
         Le16(1) + Le16(1) + QByteArray("\0\x02\x02\x44\x01\0;", 7);
}

// libjpeg's errors as a jump back to the caller, which then cleans up.
struct JpegJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
inline void JpegJumpExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegJump*>(info->err)->jump, 1);
}

// `source` through libjpeg: its rows of grey (8 bits) or of 4 bytes a pixel in `space`, the
// defaults at `quality`, then `configure` (sampling, progression, scans). Empty when
// libjpeg refuses.
inline QByteArray LibjpegFile(const QImage& source, J_COLOR_SPACE space, int quality,
                              const std::function<void(jpeg_compress_struct&)>& configure) {
  jpeg_compress_struct info;
  JpegJump failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JpegJumpExit;
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  if (setjmp(failure.jump) != 0) {
    jpeg_destroy_compress(&info);
    std::free(bytes);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &bytes, &size);
  info.image_width = static_cast<JDIMENSION>(source.width());
  info.image_height = static_cast<JDIMENSION>(source.height());
  info.input_components = source.depth() == 8 ? 1 : 4;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  configure(info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uchar*>(source.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  QByteArray data(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
  std::free(bytes);
  return data;
}

// A scan of a JPEG file: its start marker, where its coded data begins, and where that
// data ends (the next marker).
struct JpegScan {
  qsizetype marker, data, end;
};

// The file's scans, its segments walked by their lengths.
inline std::vector<JpegScan> JpegScansOf(const QByteArray& jpeg) {
  const auto at = [&jpeg](qsizetype i) { return static_cast<uchar>(jpeg[i]); };
  std::vector<JpegScan> scans;
  qsizetype i = 2;  // past the start of the picture
  while (i + 4 <= jpeg.size() && at(i) == 0xFF && at(i + 1) != 0xD9) {
    qsizetype next = i + 2 + (at(i + 2) << 8 | at(i + 3));
    if (at(i + 1) == 0xDA) {
      qsizetype end = next;
      // Entropy-coded data holds 0xFF only before a 0 or a restart marker.
      while (end + 1 < jpeg.size() &&
             !(at(end) == 0xFF && at(end + 1) != 0 && (at(end + 1) & 0xF8) != 0xD0))
        ++end;
      scans.push_back({i, next, end});
      next = end;
    }
    i = next;
  }
  return scans;
}

// A progressive file from libjpeg itself: `hs` x `vs` luma sampling, or grey.
inline QByteArray ProgressiveJpeg(const QImage& image, bool grey, int hs, int vs,
                                  int quality = 90) {
  const QImage source = grey ? image.convertToFormat(QImage::Format_Grayscale8)
                             : image.convertToFormat(QImage::Format_RGB32);
  return LibjpegFile(source, grey ? JCS_GRAYSCALE : JCS_EXT_BGRX, quality,
                     [grey, hs, vs](jpeg_compress_struct& info) {
                       if (!grey) {
                         info.comp_info[0].h_samp_factor = hs;
                         info.comp_info[0].v_samp_factor = vs;
                       }
                       jpeg_simple_progression(&info);
                     });
}

// A small progressive file whose frame header declares width x height instead: its
// blocks, by the sampling, are what a decode would hold.
inline QByteArray ProgressiveJpegDeclaring(int width, int height, bool grey, int hs, int vs) {
  QImage small(32, 32, QImage::Format_RGB32);
  small.fill(qRgb(40, 90, 140));
  QByteArray jpeg = ProgressiveJpeg(small, grey, hs, vs);
  const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
  if (sof < 0) return {};
  jpeg[sof + 5] = char(height >> 8);
  jpeg[sof + 6] = char(height & 0xFF);
  jpeg[sof + 7] = char(width >> 8);
  jpeg[sof + 8] = char(width & 0xFF);
  return jpeg;
}

// A picture above ImageMagick's memory limit costs its file and ImageMagick's temporary
// file of 8 bytes a pixel; the reason when the temporary folder has not room for them twice.
inline const char* NoRoomForALargePicture() {
  if (QStorageInfo(QDir::tempPath()).bytesAvailable() < (512ll << 20))
    return "less than 512 MB free for temporary files";
  return nullptr;
}

// JPEG data of `image` with an EXIF segment holding the orientation tag.
inline QByteArray JpegWithOrientation(const QImage& image, int orientation, int quality = 95) {
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  QByteArray tiff;
  QDataStream out(&tiff, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("II", 2);
  out << quint16(42) << quint32(8) << quint16(1);
  out << quint16(0x0112) << quint16(3) << quint32(1) << quint16(orientation) << quint16(0);
  out << quint32(0);
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray segment;
  segment.append(char(0xFF)).append(char(0xE1));
  segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF));
  segment += body;
  return jpeg.left(2) + segment + jpeg.mid(2);
}

// `image` as an interlaced (Adam7) PNG file with an alpha channel; false when it could not
// be written.
inline bool SaveInterlacedPng(const QImage& image, const QString& path) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;  // set after setjmp: kept in memory across a longjmp
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, rgba.width(), rgba.height(), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
      for (int y = 0; y < rgba.height(); ++y) png_write_row(png, rgba.constScanLine(y));
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

}  // namespace test_support
