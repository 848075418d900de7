// The module of libtiff's reading: a TIFF's declared size checked against the file, and its
// first page read as RGBA rows a band at a time.
#include "platform/tiff_module.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

namespace platform::tiff_detail {

struct TiffFile {
  TIFF* tif = nullptr;
  TIFFRGBAImage image{};
  bool reading = false;
};

namespace {

void ResetHandlers(TiffLog error, TiffLog warning) {
  TIFFSetErrorHandler(error);
  TIFFSetWarningHandler(warning);
  TIFFSetErrorHandlerExt(nullptr);
  TIFFSetWarningHandlerExt(nullptr);
  TIFFSetTagExtender(nullptr);
}

TiffFile* Open(const char* path) {
  // "m": without mapping the file, which a file shortened meanwhile would turn into a fault.
  TIFF* tif = TIFFOpen(path, "rm");
  // Except for uncompressed tiles, which libtiff's RGBA reading (4.5) reads from a file
  // not mapped into a buffer larger than the tile and then refuses as of a wrong length:
  // the same open file read again, mapped.
  uint16_t compression = COMPRESSION_NONE;
  if (tif && TIFFIsTiled(tif) && TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression) &&
      compression == COMPRESSION_NONE) {
    const int fd = dup(TIFFFileno(tif));
    TIFFClose(tif);
    tif = fd >= 0 && lseek(fd, 0, SEEK_SET) == 0 ? TIFFFdOpen(fd, path, "r") : nullptr;
    if (!tif && fd >= 0) close(fd);
  }
  return tif ? new TiffFile{tif} : nullptr;
}

void Close(TiffFile* file) {
  if (file->reading) TIFFRGBAImageEnd(&file->image);
  TIFFClose(file->tif);
  delete file;
}

bool CheckedSize(TiffFile* file, int page, int64_t fileSize, uint32_t* width, uint32_t* height) {
  TIFF* tif = file->tif;
  if (page > 0 && !TIFFSetDirectory(tif, static_cast<tdir_t>(page))) return false;
  if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, width) ||
      !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, height))
    return false;
  const bool tiled = TIFFIsTiled(tif);
  const uint64_t buffer = tiled ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
  long long area = 0;
  if (__builtin_mul_overflow(static_cast<long long>(*width), static_cast<long long>(*height),
                             &area))
    area = LLONG_MAX;
  const unsigned long long most =
      std::max<unsigned long long>(16ull << 20, area > LLONG_MAX / 8 ? ULLONG_MAX : 8ull * area);
  if (buffer == 0 || buffer > most) return false;
  const uint32_t pieces = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  if (pieces == 0 || pieces > static_cast<uint64_t>(fileSize)) return false;
  for (uint32_t i = 0; i < pieces; ++i) {
    int err = 0;
    const uint64_t at = TIFFGetStrileOffsetWithErr(tif, i, &err);
    const uint64_t bytes = err ? 0 : TIFFGetStrileByteCountWithErr(tif, i, &err);
    if (err || at > static_cast<uint64_t>(fileSize) || bytes > static_cast<uint64_t>(fileSize) - at)
      return false;
  }
  return true;
}

void Layout(TiffFile* file, uint32_t* width, uint32_t* height, uint32_t* bandRows) {
  TIFF* tif = file->tif;
  *width = *height = *bandRows = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, height);
  if (TIFFIsTiled(tif)) {
    TIFFGetField(tif, TIFFTAG_TILELENGTH, bandRows);
  } else if (!TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, bandRows)) {
    *bandRows = *height;
  }
}

// Grey of 16 bits, and grey with alpha, one pixel's samples together: r g b a words, the
// grey weighted by alpha. libtiff's own routines leave an unassociated alpha's grey
// unweighted, drop a 16-bit alpha and misplace the rows of a 16-bit tile cut by the
// picture's right edge.
void PutGrey(TIFFRGBAImage* img, uint32_t* cp, uint32_t, uint32_t, uint32_t w, uint32_t h,
             int32_t fromskew, int32_t toskew, unsigned char* pp) {
  const bool deep = img->bitspersample == 16;
  const size_t step = static_cast<size_t>(img->samplesperpixel) * (deep ? 2 : 1);
  const bool white = img->photometric == PHOTOMETRIC_MINISWHITE;
  const bool alpha = img->alpha != 0 && img->samplesperpixel >= 2;
  const bool weighted = img->alpha == EXTRASAMPLE_ASSOCALPHA;
  for (; h > 0; --h) {
    for (uint32_t x = w; x > 0; --x, pp += step) {
      uint32_t grey = pp[0], opacity = alpha ? pp[1] : 255;
      if (deep) {
        uint16_t samples[2] = {0, 65535};
        std::memcpy(samples, pp, alpha ? 4 : 2);
        grey = (samples[0] + 128u) / 257u;
        opacity = (samples[1] + 128u) / 257u;
      }
      // White at 0: of an associated alpha, the whole weighted level at 0.
      const uint32_t full = weighted ? opacity : 255;
      if (white) grey = full - std::min(grey, full);
      if (!weighted) grey = (grey * opacity + 127) / 255;
      *cp++ = grey | grey << 8 | grey << 16 | opacity << 24;
    }
    cp += toskew;
    pp += static_cast<ptrdiff_t>(fromskew) * static_cast<ptrdiff_t>(step);
  }
}

bool BeginRgba(TiffFile* file) {
  char message[1024] = {};
  if (file->reading || !TIFFRGBAImageOK(file->tif, message)) return false;
  if (!TIFFRGBAImageBegin(&file->image, file->tif, 0, message)) return false;
  TIFFRGBAImage& image = file->image;
  const bool alpha = image.alpha != 0 && image.samplesperpixel >= 2;
  if (image.isContig &&
      (image.photometric == PHOTOMETRIC_MINISBLACK ||
       image.photometric == PHOTOMETRIC_MINISWHITE) &&
      (image.bitspersample == 16 || (image.bitspersample == 8 && alpha)))
    image.put.contig = PutGrey;
  file->reading = true;
  // The rows as the file stores them, as every other reader here gives them: the callers
  // turn a picture by its orientation tag themselves.
  file->image.req_orientation = file->image.orientation;
  return true;
}

bool ReadRgba(TiffFile* file, uint32_t y, uint32_t rows, unsigned char* out) {
  if (!file->reading) return false;
  file->image.row_offset = static_cast<int>(y);
  file->image.col_offset = 0;
  const uint32_t width = file->image.width;
  auto* raster = reinterpret_cast<uint32_t*>(out);
  if (!TIFFRGBAImageGet(&file->image, raster, width, rows)) return false;
  // libtiff packs a pixel into a word; each word becomes its four bytes in place.
  const size_t count = static_cast<size_t>(width) * rows;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t px = raster[i];
    out[i * 4] = static_cast<unsigned char>(TIFFGetR(px));
    out[i * 4 + 1] = static_cast<unsigned char>(TIFFGetG(px));
    out[i * 4 + 2] = static_cast<unsigned char>(TIFFGetB(px));
    out[i * 4 + 3] = static_cast<unsigned char>(TIFFGetA(px));
  }
  return true;
}

const TiffModule kModule{kTiffModuleAbi, ResetHandlers, Open,      Close,
                         CheckedSize,    Layout,        BeginRgba, ReadRgba};

}  // namespace
}  // namespace platform::tiff_detail

extern "C" __attribute__((visibility("default"))) const void* slideshow_module_entry() {
  return &platform::tiff_detail::kModule;
}
