// The module of libtiff's reading: a TIFF's declared size checked against the file, and its
// first page read as RGBA rows a band at a time.
#include "platform/tiff_module.h"

#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::tiff_detail {

struct TiffFile {
  TIFF* tif = nullptr;
  TIFFRGBAImage image{};
  bool reading = false;
  // The buffer libtiff reads an uncompressed tile into, exactly a tile's size.
  std::vector<unsigned char> tile;
  // Rows of strips as the file stores them, a few at a time.
  std::vector<unsigned char> lines;
  bool byLines = false;
  // The errors libtiff reported on this file (its warnings are not errors).
  int errors = 0;
};

namespace {

void ResetHandlers(TiffLog error, TiffLog warning) {
  TIFFSetErrorHandler(error);
  TIFFSetWarningHandler(warning);
  TIFFSetErrorHandlerExt(nullptr);
  TIFFSetWarningHandlerExt(nullptr);
  TIFFSetTagExtender(nullptr);
}

// Counted for the file, then passed on to the process-wide handler (returns 0).
int CountError(TIFF*, void* file, const char*, const char*, va_list) {
  ++static_cast<TiffFile*>(file)->errors;
  return 0;
}

TiffFile* Open(const char* path) {
  auto file = std::make_unique<TiffFile>();
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, CountError, file.get());
  // "m": never mapped. A file cut while it is read would turn each access to a mapped page
  // past its new end into a fault that ends the program; read, it gives a short read, which
  // libtiff reports.
  file->tif = TIFFOpenExt(path, "rm", options);
  TIFFOpenOptionsFree(options);
  return file->tif ? file.release() : nullptr;
}

void Close(TiffFile* file) {
  if (file->reading) TIFFRGBAImageEnd(&file->image);
  TIFFClose(file->tif);
  delete file;
}

// What libtiff holds at once while it reads a page, beside the rows asked of it: the stored
// bytes of a strip or tile whole (this libtiff reads no strip in parts), and where its RGBA
// reading decodes whole strips or tiles, one of them decoded for each plane. Within this, a
// decode on each of a show's workers keeps the program below its bound.
constexpr uint64_t kMostHeldBytes = 64ull << 20;

// Strips of whole pixels with their samples together (a JPEG's YCbCr comes as RGB): read a
// row at a time, each stored strip held whole. Others go through libtiff's RGBA reading, a
// strip or tile at a time.
bool ReadsByLines(TIFF* tif) {
  uint16_t planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE, photometric = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  const bool ycbcr =
      TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) && photometric == PHOTOMETRIC_YCBCR;
  return !TIFFIsTiled(tif) && planar == PLANARCONFIG_CONTIG &&
         (!ycbcr || compression == COMPRESSION_JPEG);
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
  uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  const uint64_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
  if (!ReadsByLines(tif) && buffer > kMostHeldBytes / planes) return false;
  const uint32_t pieces = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  if (pieces == 0 || pieces > static_cast<uint64_t>(fileSize)) return false;
  for (uint32_t i = 0; i < pieces; ++i) {
    int err = 0;
    const uint64_t at = TIFFGetStrileOffsetWithErr(tif, i, &err);
    const uint64_t bytes = err ? 0 : TIFFGetStrileByteCountWithErr(tif, i, &err);
    if (err || at > static_cast<uint64_t>(fileSize) ||
        bytes > static_cast<uint64_t>(fileSize) - at || bytes > kMostHeldBytes)
      return false;
  }
  return true;
}

void Layout(TiffFile* file, uint32_t* width, uint32_t* height, uint32_t* bandRows) {
  TIFF* tif = file->tif;
  *width = *height = *bandRows = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, height);
  if (file->byLines) {
    *bandRows = 1;
  } else if (TIFFIsTiled(tif)) {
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
  file->reading = true;
  const bool alpha = image.alpha != 0 && image.samplesperpixel >= 2;
  if (image.isContig &&
      (image.photometric == PHOTOMETRIC_MINISBLACK ||
       image.photometric == PHOTOMETRIC_MINISWHITE) &&
      (image.bitspersample == 16 || (image.bitspersample == 8 && alpha)))
    image.put.contig = PutGrey;
  // The rows as the file stores them, whatever its orientation tag says.
  image.req_orientation = image.orientation;
  TIFF* tif = file->tif;
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  if (TIFFIsTiled(tif)) {
    // libtiff's RGBA reading takes an uncompressed tile only when the buffer it reads the
    // tile into holds exactly the tile's bytes, and its own buffer is a whole number of
    // KiB: the tile read into one of its exact size. A tile of other bytes is refused.
    if (compression == COMPRESSION_NONE) {
      const tmsize_t size = TIFFTileSize(tif);
      if (size <= 0) return false;
      file->tile.resize(static_cast<size_t>(size));
      if (!TIFFReadBufferSetup(tif, file->tile.data(), size)) return false;
    }
    return true;
  }
  // Read a row at a time where it can be, so that a strip of thousands of rows costs no
  // more than a few decoded rows, and each row is decoded once however the rows are asked
  // for in bands.
  file->byLines = ReadsByLines(tif) && image.isContig && image.photometric != PHOTOMETRIC_YCBCR;
  return true;
}

// Rows [y, y + rows) of strips, read row by row and turned into pixels by the routine
// libtiff's RGBA reading would use for them.
bool ReadLines(TiffFile* file, uint32_t y, uint32_t rows, uint32_t* raster) {
  TIFF* tif = file->tif;
  TIFFRGBAImage& image = file->image;
  const tmsize_t line = TIFFScanlineSize(tif);
  if (line <= 0) return false;
  const uint32_t chunk =
      std::clamp<uint32_t>(static_cast<uint32_t>((1 << 20) / line), 1, std::max(rows, 1u));
  file->lines.resize(static_cast<size_t>(chunk) * static_cast<size_t>(line));
  for (uint32_t done = 0; done < rows;) {
    const uint32_t n = std::min(chunk, rows - done);
    for (uint32_t r = 0; r < n; ++r) {
      unsigned char* row = file->lines.data() + static_cast<size_t>(r) * line;
      // A row whose decoding ended early with a warning alone (a fax strip that ends
      // before its last lines) is kept as the decoder left it, as libtiff's RGBA reading
      // keeps its strip; zeros where it left nothing. A row libtiff reported an error on
      // fails the read.
      std::memset(row, 0, static_cast<size_t>(line));
      const int errors = file->errors;
      if (TIFFReadScanline(tif, row, y + done + r, 0) < 0 && file->errors != errors) return false;
    }
    image.put.contig(&image, raster + static_cast<size_t>(done) * image.width, 0, y + done,
                     image.width, n, 0, 0, file->lines.data());
    done += n;
  }
  return true;
}

bool ReadRgba(TiffFile* file, uint32_t y, uint32_t rows, unsigned char* out) {
  if (!file->reading) return false;
  const uint32_t width = file->image.width;
  auto* raster = reinterpret_cast<uint32_t*>(out);
  if (file->byLines) {
    if (!ReadLines(file, y, rows, raster)) return false;
  } else {
    file->image.row_offset = static_cast<int>(y);
    file->image.col_offset = 0;
    if (!TIFFRGBAImageGet(&file->image, raster, width, rows)) return false;
  }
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
