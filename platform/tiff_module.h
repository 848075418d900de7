#pragma once
// The interface of the TIFF module (platform/modules/tiff_module.cpp), loaded with the
// first picture read: the program links no libtiff, and its start loads neither libtiff nor
// the libraries libtiff brings.
#include <cstdarg>
#include <cstdint>

namespace platform::tiff_detail {

// Changes with any change of the structures here.
constexpr int kTiffModuleAbi = 3;

// A TIFF file open for reading, the module's own.
struct TiffFile;

// Where libtiff's errors and warnings go.
using TiffLog = void (*)(const char* module, const char* format, va_list args);

struct TiffModule {
  int abi;
  // libtiff's process-wide error and warning handlers set to `error` and `warning`, and the
  // others that a library may have installed (ImageMagick's TIFF coder) removed.
  void (*resetHandlers)(TiffLog error, TiffLog warning);
  // nullptr when libtiff cannot open the file.
  TiffFile* (*open)(const char* path);
  void (*close)(TiffFile* file);
  // The sides of page `page` when its directory is sound: what libtiff holds while it
  // decodes (a strip or tile of decoded rows) within 8 bytes a pixel of the page (at least
  // 16 MB), and every strip or tile within a file of `fileSize` bytes.
  bool (*checkedSize)(TiffFile* file, int page, int64_t fileSize, uint32_t* width,
                      uint32_t* height);
  // The first page's sides and the fewest rows read at once without decoding a strip or
  // tile twice: once reading has begun on strips it reads a row at a time (beginRgba), 1;
  // else the rows of one of its strips or tiles, the whole height for strips that do not
  // say, 0 for tiles that do not say.
  void (*layout)(TiffFile* file, uint32_t* width, uint32_t* height, uint32_t* bandRows);
  // Starts reading the page as RGBA rows (the first page, or the one checkedSize went to),
  // in the order the file stores them whatever its orientation tag says; false when
  // libtiff's RGBA reading does not take the page's layout. Strips of whole pixels with
  // their samples together are then read a row at a time, in any bands.
  bool (*beginRgba)(TiffFile* file);
  // Rows [y, y + rows) into `out`, 4 bytes a pixel (red, green, blue, alpha; the colours
  // weighted by alpha), `rows` × width × 4 bytes.
  bool (*readRgba)(TiffFile* file, uint32_t y, uint32_t rows, unsigned char* out);
};

}  // namespace platform::tiff_detail
