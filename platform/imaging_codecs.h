#pragma once
// Inside of the imaging control: the decoders and colour tools it uses beside Qt's own.
// Only imaging*.cpp, jpegscale.cpp and the ImageMagick module include this.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <climits>
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/imaging.h"
#include "platform/tiff_module.h"

namespace platform::imaging_detail {

// The largest picture decoded whole: a show of 1920 x 1080 has no use for more, and a
// file of a few bytes can declare far more.
constexpr long long kMaxDecodedPixels = 100'000'000;
// The largest picture of a format no reader here takes a band of rows at a time (GIF,
// icons, Targa, WebP, BMP other than uncompressed 24 and 32 bits, ...): decoded whole at
// 4 bytes a pixel (100 MB) and then averaged down a band at a time (48 MB more), two of
// them, one on each of a show's workers, keep the program below 400 MB. A GIF of a few
// bytes fills all of its screen.
constexpr long long kMaxWholeOnlyPixels = 25'000'000;
// The largest picture a show reads reduced (a JPEG at down to 1/8 of each side, PNG, TIFF
// and BMP a band of rows at a time): its decoding time grows with it, and a few hundred
// bytes can declare it.
constexpr long long kMaxReducedPixels = 4 * kMaxDecodedPixels;

// What a picture file's header declares, read before any pixel is decoded: whether the
// format is one whose header is read here (JPEG, PNG, GIF, BMP, icons, PSD, TIFF); the
// canvas that its frames need (known false when the format is not one read here, or its
// header is cut, broken, or has a part claiming more bytes than the file holds); whether
// a progressive JPEG declares more blocks than its store admits; and whether every reader decodes
// it whole (GIF, icons, BMP other than uncompressed 24- and 32-bit rows the file holds all of).
struct DeclaredPicture {
  bool ours = false;
  bool known = false;
  long long width = 0;
  long long height = 0;
  bool excessive = false;
  bool wholeOnly = false;
  bool progressive = false;  // a JPEG whose coefficients are all held until its last scan
  long long blocks = 0;      // such a JPEG's 8 x 8 blocks, over its components
  long long sideData = 0;    // the most a PNG's compressed side data can unpack to
  int bits = 0;              // a PNG's bits a pixel as Qt's reader gives it
};
DeclaredPicture ReadDeclaredPicture(const QString& path, int page);

// The file as Qt's reader is to be given it, read from the file as that reader reads it,
// where it is not to read it by its name: a PNG without its text chunks, which that reader
// would widen and join at some 80 ms a megabyte for each reading of its header; a bitmap
// of the second OS/2 version whose header has only its first 16 bytes, with a Windows
// header, which that reader takes. *format is the reader's format. Null for any other file.
std::unique_ptr<QIODevice> FileForQtReader(const QString& path, QByteArray* format);

// False when the header declares a canvas of more than `bound` pixels (or none; of a
// format decoded whole, more than kMaxWholeOnlyPixels), or too many JPEG blocks, or when
// the format is one read here and its size cannot be told; true when it is within, or the
// format is not one read here (the readers' own header check then bounds it).
bool HeaderAllows(const QString& path, int page, long long bound);
bool DeclaredWithin(const DeclaredPicture& d, long long bound);

// HeaderAllows for one control's steps: the header walked for one step is kept for the
// next step on the same unchanged file (a slide's size query, then its load), which then
// does not walk it again; kept for that one step only.
class HeaderMemo {
 public:
  bool Allows(const QString& path, int page, long long bound);
  // What the last Allows read of the file's header.
  const DeclaredPicture& Declared() const { return picture_; }

 private:
  bool held_ = false;
  QString path_;
  int page_ = 0;
  FileStamp file_;
  DeclaredPicture picture_;
};

// Divides instead of multiplying: a header may declare sides whose product overflows.
inline bool WithinPixelBound(long long width, long long height, long long bound) {
  return width > 0 && height > 0 && width <= bound / height;
}

// width × height, at most LLONG_MAX (for comparing declared sizes).
inline long long PixelArea(long long width, long long height) {
  long long area = 0;
  return __builtin_mul_overflow(width, height, &area) ? LLONG_MAX : area;
}

// Puts libtiff's process-wide handlers back into a state safe for Qt's TIFF reader.
void ResetTiffHandlers();
// How many errors libtiff has reported on the calling thread so far.
int TiffErrorsOnThisThread();
// The TIFF module, loaded on the first call; nullptr (and a warning in the log) when it
// cannot be loaded: the pictures only it measures or reads in bands are then unreadable.
const tiff_detail::TiffModule* TiffLibrary();
// The TIFF file at `path` open through the module, libtiff's handlers reset first; empty
// when the module is missing, the path is no regular file or libtiff cannot open it.
using TiffFilePtr = std::unique_ptr<tiff_detail::TiffFile, void (*)(tiff_detail::TiffFile*)>;
TiffFilePtr OpenTiff(const QString& path);

// True for file name suffixes (lower case) that ImageMagick reads better than Qt.
bool IsMagickSuffix(const QString& suffix);

// What ImageMagick may hold in memory; a larger picture goes through a temporary file.
constexpr unsigned long long kMagickMemoryBytes = 128ull << 20;

// Decodes with ImageMagick. suffix (the file's, lower case) names the format for those
// without a signature; any other suffix lets ImageMagick decide from the content. A warning
// still yields the picture. With a minimum size, a picture at least twice as large is
// averaged down a band of rows at a time to the largest whole reduction that still covers
// it (opaque RGB32). Returns a null image when ImageMagick cannot read it, or when it is
// larger than maxPixels.
QImage ReadWithMagick(const QString& path, const QString& suffix, int page, int minWidth = 0,
                      int minHeight = 0, long long maxPixels = kMaxDecodedPixels);

// Size, depth and format without decoding; false when ImageMagick cannot read it.
bool PingWithMagick(const QString& path, const QString& suffix, int page, ImageFileInfo* info);

// Averages a picture of width x height down by the largest whole k that still covers
// minWidth x minHeight, fetching it a band of rows at a time: fetch(y, rows, rgba) fills
// rows x width pixels of r g b a bytes (not premultiplied) and returns false on a fault.
// Transparent parts are laid over white. Null when no reduction of at least 2 covers the
// size, or on a fault.
QImage ReduceRows(int width, int height, int minWidth, int minHeight,
                  const std::function<bool(int y, int rows, uchar* rgba)>& fetch);

// Reduces an opaque picture to at most `colors` colours with an optimised palette.
QImage QuantizeToIndexed(const QImage& picture, int colors, bool dither);

// An 8-bit palette picture with exactly the colours of `picture` (null if more than 256).
QImage ToIndexedExact(const QImage& picture);

// JPEG data starts with the SOI marker and a segment marker.
bool IsJpegData(const QByteArray& data);

// Decodes JPEG data at the smallest DCT scale whose result is still at least
// minWidth x minHeight, as DecodeJpegFileReduced decodes a file; null where it gives none.
QImage DecodeJpegReduced(const QByteArray& data, int minWidth, int minHeight);

// The same straight from the file, so that its bytes are never all in memory at once.
// Big-endian hosts are not supported (the pixels come as B G R A). A file of several scans
// keeps its coefficients packed, only those the output at its scale reads with their
// values, and its scans may read each block 16 times on average. It is refused from its
// headers, before any scan is read, when it declares more than kMaxReducedPixels or
// kMaxMultiScanJpegBlocks, or when the most its packed coefficients could take at that
// scale exceeds kMaxJpegCoefficientBytes (that most is the store's limit, so a picture
// admitted is never refused half-way); also (null) when its scans exceed their budget, and
// when its data ends before its end marker with a part of its picture still to come (a
// scan cut, or scans missing; a file lacking only the marker is whole). CMYK and YCCK come
// as RGB the way Qt's reader makes them. *handled (when given) is false for the colour
// spaces it leaves to Qt (neither grey, RGB, YCbCr, CMYK nor YCCK); a null picture it
// handled is one to refuse. A minimum of INT_MAX decodes the whole picture.
QImage DecodeJpegFileReduced(const QString& path, int minWidth, int minHeight,
                             bool* handled = nullptr);

// How many decodes of a file of several scans have begun reading scans (tests: a picture
// refused from its header begins none, one shown begins one).
long long MultiScanJpegDecodesBegun();

// The most a multi-scan picture's packed coefficients may take, bounded from its headers
// as a worst case (a mask and the DC of each block, the values the output reads, no more
// of them than the file's bytes can set): a show's 1/8 or 2/8 of 100 megapixels (4:2:0 up
// to 133) fits whatever the file holds.
constexpr std::size_t kMaxJpegCoefficientBytes = std::size_t{288} << 20;

// A JPEG of several scans holds every coefficient until its last scan, 64 of them for each
// 8 x 8 block of each component: one of more blocks than this, counted over its components
// by their sampling, is refused from its frame header before any scan is read. That is
// 100 megapixels with the colour at half the resolution across (4:2:2), 133 at half each
// way (4:2:0), 67 with the colour at full resolution (4:4:4), 200 in grey.
constexpr long long kMaxMultiScanJpegBlocks = 3'125'000;

// The 8 x 8 blocks of a frame of width x height whose components have the sampling factors
// `h` and `v` (count of them): what libjpeg keeps for it. LLONG_MAX for factors outside 1..4.
long long JpegFrameBlocks(long long width, long long height, const int* h, const int* v, int count);

// Decodes a PNG (an interlaced one pass by pass), a TIFF or an uncompressed 24- or 32-bit
// BMP a band of rows at a time, averaging blocks of k x k pixels with the largest whole k
// whose result still covers minWidth x minHeight; transparent parts are laid over white.
// Null when the file is not of that format, when no reduction of at least 2 covers the
// size, or on a fault: the caller then decodes the picture whole, unless *refused (when
// given) says that the decoder found the file cut short or damaged, which a second reader
// would only find again.
QImage DecodePngReduced(const QString& path, int minWidth, int minHeight, bool* refused = nullptr);
QImage DecodeTiffReduced(const QString& path, int minWidth, int minHeight, bool* refused = nullptr);
QImage DecodeBmpReduced(const QString& path, int minWidth, int minHeight);

// A 16-bit grey or RGB PNG with a transparent colour, decoded whole with the colour matched
// at 16 bits (Qt's reader matches it against narrowed samples and leaves pixels unset).
// *handled is false for any other PNG; true with a null picture for one larger than
// maxPixels, cut short or damaged (libpng's verdict, which Qt's reader would repeat).
QImage DecodeDeepPngWithTransparentColour(const QString& path, long long maxPixels, bool* handled);

// Any PNG decoded whole by libpng, its text and colour profile skipped unread (Qt's reader
// unpacks them all, a few megabytes taking a good part of a second): *handled is false
// when the file is no PNG; true with a null picture as above.
QImage DecodePngWithoutSideData(const QString& path, long long maxPixels, bool* handled);

// The page read whole through libtiff's RGBA reading, its rows as the
// file stores them, RGB32 when opaque, else ARGB32 with the colours weighted by alpha. *handled
// is false when that reading does not take the page's layout (left to the other readers);
// true with a null picture for a page larger than maxPixels, unsound, or one libtiff
// reports an error in.
QImage DecodeTiffWhole(const QString& path, int page, long long maxPixels, bool* handled);
// A BMP of bit fields (16-bit pixels without them too), of a
// two-bit palette, or of 24-bit runs (code 4 of 24-bit pixels), whose header is
// `head` (at least its first 70 bytes); each field's levels scaled to the whole 0..255,
// an alpha field 0 in every pixel taken as unset (opaque); rows a cut file does not give
// black, or transparent. *handled is false for any other file; true with a null picture
// for one larger than maxPixels or of masks beyond its pixels.
QImage DecodeBmpQtMisreads(const QString& path, const QByteArray& head, long long maxPixels,
                           bool* handled);

// Counts one decode of a picture's pixels begun by any reader (PictureDecodesBegun).
void CountPictureDecode();

// Targa has no signature: a file is one by its name (".tga", ".vda", ".icb", ".vst") and a
// header of a layout the format defines.
bool IsTargaSuffix(const QString& suffix);
// The sides the Targa header in `head` (18 bytes or more) declares, and its bits a pixel
// (8 colour-mapped and grey, 16 grey with alpha and 15- or 16-bit colour, 24 or 32); false
// when `head` is no such header.
bool TargaHeaderSize(const QByteArray& head, int* width, int* height, int* bits);
// Every layout: colour-mapped, true colour of 15 to 32 bits and grey with or without
// alpha, plain or run-length, from any origin, past an identifier field and a colour map
// the picture does not use. The fourth byte (or top bit) is alpha as the extension area's
// attributes type says; without one, unless it is 0 in every pixel. Pixels a cut file
// does not give are black, or transparent. Null when the file is not such a picture, stores
// its rows interleaved, gives no pixel, or is larger than maxPixels.
QImage DecodeTarga(const QString& path, long long maxPixels);

// Microsoft Paint ("DanM" plain rows, "LinS" run-length rows): one bit a pixel, 1 white.
bool IsMspData(const QByteArray& head);
// A two-colour picture (Format_Mono); the part of a row its runs do not give is white. Null
// when the file is not such a picture, it ends before its last row, or it is larger than
// maxPixels.
QImage DecodeMsp(const QString& path, long long maxPixels);

// GEM raster: a header of 8 or more big-endian words (version, header words, planes, pattern
// length, pixel size, width, height), then run-length scan lines of 1 to 8 planes. It has no
// signature: the header's values must be plausible.
bool IsGemImgData(const QByteArray& head);
// One plane: black on white; more: the extended header's palette, else the 16 standard
// colours (grey levels beyond them). Null when the file is not such a picture, it ends
// before its last line, or it is larger than maxPixels.
QImage DecodeGemImg(const QString& path, long long maxPixels);

// A file's bytes in order from `at`, read 64 KiB at a time; past its end (or when the
// file is not open), Next() gives false.
class FileBytes {
 public:
  FileBytes(QFile& file, qint64 at) : file_(file) { ok_ = file_.isOpen() && file_.seek(at); }
  bool Next(uchar* byte) {
    if (at_ == buffer_.size()) {
      if (!ok_) return false;
      buffer_ = file_.read(kChunk);
      at_ = 0;
      if (buffer_.isEmpty()) {
        ok_ = false;
        return false;
      }
    }
    *byte = static_cast<uchar>(buffer_[at_++]);
    return true;
  }
  // `n` bytes into `out`; false when the file ends first.
  bool Read(uchar* out, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
      if (!Next(out + i)) return false;
    return true;
  }

 private:
  static constexpr qint64 kChunk = 1 << 16;
  QFile& file_;
  QByteArray buffer_;
  qsizetype at_ = 0;
  bool ok_ = false;
};

}  // namespace platform::imaging_detail
