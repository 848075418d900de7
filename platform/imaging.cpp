// The imaging control: loading, depth conversion, turning, resizing and saving.
#include "platform/imaging.h"

#include <sys/mman.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSet>
#include <QThreadPool>
#include <QTransform>
#include <QtEndian>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/decode_gate.h"
#include "platform/file_stamp.h"
#include "platform/imaging_codecs.h"
#include "platform/program_error.h"
#include "platform/readguard.h"
#include "platform/textfile.h"

namespace platform {
namespace {

using namespace imaging_detail;

// Qt refuses pictures above 128 MB by default; photographs of 40+ megapixels exceed it.
// The pixel bound below keeps decodes under this.
constexpr int kAllocationLimitMb = 512;

// A PNG's compressed text and profile unpacked beyond this keep it from Qt's reader,
// which unpacks a profile with the header, at some 50 ms a megabyte (text it is never
// given: FileForQtReader).
constexpr long long kSlowPngSideData = 256 << 10;

std::atomic<int>& DecodesBegun() {
  static std::atomic<int> count{0};
  return count;
}

ImageFileInfo QueryFile(const QString& path, int page, imaging_detail::HeaderMemo& header);

[[noreturn]] void ThrowUnreadable(const QString& path) {
  throw ProgramError(kErrImageFormat, QStringLiteral("Cannot read the picture file: %1").arg(path),
                     QStringLiteral("ImagingControl"));
}

// The picture file the calling thread's control reads, as it was when the read began.
struct PictureRead {
  QString path;
  FileStamp stamp;
};
thread_local const PictureRead* currentRead = nullptr;

class PictureReadScope {
 public:
  PictureReadScope(const QString& path, FileStamp stamp)
      : read_{path, stamp}, outer_(std::exchange(currentRead, &read_)) {}
  ~PictureReadScope() { currentRead = outer_; }
  PictureReadScope(const PictureReadScope&) = delete;
  PictureReadScope& operator=(const PictureReadScope&) = delete;

 private:
  const PictureRead read_;
  const PictureRead* const outer_;
};

// A file cut or rewritten while it was read gives whatever its readers made of the bytes
// they met, a part of the picture or another's: refused as unreadable, whatever the reader.
void RefuseChangedFile() {
  if (currentRead && StampOf(currentRead->path) != currentRead->stamp)
    ThrowUnreadable(currentRead->path);
}

void RequireFile(const QString& path) {
  if (!IsRegularFile(path)) {
    throw ProgramError(kErrFileNotFound, QStringLiteral("File not found: %1").arg(path),
                       QStringLiteral("ImagingControl"));
  }
}

// The first bytes of a file, enough to tell its format by its signature.
QByteArray ReadHead(const QString& path, int bytes) {
  QFile file(path);
  if (!OpenForReading(file)) return {};
  return file.read(bytes);
}

// The picture's size as the reader tells it from the header; Qt gives a BMP stored top
// down its negative height.
QSize ReaderSize(QImageReader& reader) {
  QSize size = reader.size();
  if (size.height() < 0 && reader.format() == "bmp") size.setHeight(-size.height());
  return size;
}

bool IsPngData(const QByteArray& head) { return head.startsWith("\x89PNG\r\n\x1a\n"); }

bool IsBmpData(const QByteArray& head) { return head.startsWith("BM"); }

bool IsTiffData(const QByteArray& head) {
  return head.startsWith(QByteArrayLiteral("II*\0")) || head.startsWith(QByteArrayLiteral("MM\0*"));
}

int BitsOfFormat(QImage::Format format, int colorCount) {
  switch (format) {
    case QImage::Format_Invalid:
      return 0;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
      return 1;
    case QImage::Format_Indexed8:
      return colorCount <= 2 ? 1 : (colorCount <= 16 ? 4 : 8);
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8:
      return 8;
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB444:
    case QImage::Format_Grayscale16:
      return 16;
    default:
      return QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha ? 32 : 24;
  }
}

QImage ReadWithReader(QImageReader& reader, int page) {
  reader.setAutoTransform(false);  // the callers turn by the EXIF tag themselves
  reader.setAllocationLimit(kAllocationLimitMb);
  if (page > 0 && !reader.jumpToImage(page)) return {};
  // The header's size first: a few bytes can declare a picture of gigabytes. The formats
  // without a reader of bands here (Targa, WebP, ...) are decoded whole in a show too.
  static const QSet<QByteArray> kBandFormats = {"jpeg", "png", "tiff", "bmp"};
  const long long bound =
      kBandFormats.contains(reader.format()) ? kMaxDecodedPixels : kMaxWholeOnlyPixels;
  const QSize size = ReaderSize(reader);
  if (size.isValid() && !WithinPixelBound(size.width(), size.height(), bound)) return {};
  // Qt's readers write into a picture of the reader's size and format when one is given:
  // cleared first, the pixels a file does not give (a run-length BMP's skipped pixels, a
  // cut file's last rows) show colour 0 of the palette, or black, or transparent, never
  // what the memory held before.
  QImage image;
  const QImage::Format format = reader.imageFormat();
  if (size.isValid() && format != QImage::Format_Invalid) {
    image = QImage(size, format);
    if (!image.isNull()) image.fill(0);
  }
  // Qt's icon reader, asked for the size, says it cannot read what it reads.
  if (page > 0 || size.isValid() || reader.canRead()) CountPictureDecode();
  if (!reader.read(&image)) return {};
  return image;
}

// `use` given Qt's reader of the file: as FileForQtReader makes it, else by its name.
template <class Use>
auto WithQtReader(const QString& path, Use use) {
  ResetTiffHandlers();
  QByteArray format;
  if (const std::unique_ptr<QIODevice> file = FileForQtReader(path, &format)) {
    QIODevice& device = *file;
    QImageReader reader(&device, format);
    return use(reader);
  }
  QImageReader reader(path);
  return use(reader);
}

QImage ReadWithQt(const QString& path, int page) {
  return WithQtReader(path, [page](QImageReader& reader) { return ReadWithReader(reader, page); });
}

// A bitmap of the first OS/2 version (12-byte header) whose palette has fewer entries than
// its depth allows: Qt's reader takes a whole palette and reads the rows from its end,
// shifted sideways. Its header, its palette padded with black to the whole size, and its
// rows, for Qt's reader; empty for any other file.
QByteArray Os2BitmapWithWholePalette(const QString& path, const QByteArray& head) {
  if (head.size() < 26 || !IsBmpData(head)) return {};
  const auto le16 = [&head](int at) { return qFromLittleEndian<quint16>(head.constData() + at); };
  const auto le32 = [&head](int at) { return qFromLittleEndian<quint32>(head.constData() + at); };
  const int bits = le16(24);
  const qint64 rowsAt = le32(10);
  if (le32(14) != 12 || (bits != 1 && bits != 4 && bits != 8) || rowsAt < 26) return {};
  const qint64 entries = (rowsAt - 26) / 3;
  if (entries >= (1 << bits)) return {};
  QFile file(path);
  if (!OpenForReading(file)) return {};
  QByteArray fixed = file.read(26 + entries * 3);
  if (fixed.size() != 26 + entries * 3 || !file.seek(rowsAt)) return {};
  const qint64 stride = (qint64{le16(18)} * bits + 31) / 32 * 4;
  // As many rows as the picture has; a cut file gives fewer, which Qt's reader fills.
  const QByteArray rows = file.read(stride * le16(20));
  fixed += QByteArray(static_cast<int>(((1 << bits) - entries) * 3), '\0');
  qToLittleEndian<quint32>(static_cast<quint32>(fixed.size()), fixed.data() + 10);
  fixed += rows;
  qToLittleEndian<quint32>(static_cast<quint32>(fixed.size()), fixed.data() + 2);
  return fixed;
}

// Reads any supported picture whole; throws ProgramError when none of the decoders can. The
// size the header declares is read before anything is decoded.
QImage ReadPicture(const QString& path, int page, HeaderMemo& header) {
  RequireFile(path);
  if (!header.Allows(path, page, kMaxDecodedPixels)) ThrowUnreadable(path);
  const QString suffix = QFileInfo(path).suffix().toLower();
  const QByteArray head = ReadHead(path, 256);
  QImage image;
  if (page == 0 && IsJpegData(head)) {
    // libjpeg through Qt would hold a progressive file's coefficients unpacked and
    // unbounded.
    bool handled = false;
    image = DecodeJpegFileReduced(path, INT_MAX, INT_MAX, &handled);
    if (handled) {
      CountPictureDecode();
      if (image.isNull()) ThrowUnreadable(path);
      return image;
    }
  }
  // Formats no library here reads, by their content: Microsoft Paint by its signature, GEM
  // raster (no signature) when the name says so and its header is plausible.
  if (page == 0 && IsMspData(head)) {
    image = DecodeMsp(path, kMaxWholeOnlyPixels);
    if (image.isNull()) ThrowUnreadable(path);
    return image;
  }
  if (page == 0 && suffix == QLatin1String("img") && IsGemImgData(head)) {
    image = DecodeGemImg(path, kMaxWholeOnlyPixels);
    if (!image.isNull()) return image;
  }
  if (page == 0) {
    QByteArray os2 = Os2BitmapWithWholePalette(path, head);
    if (!os2.isEmpty()) {
      QBuffer buffer(&os2);
      buffer.open(QIODevice::ReadOnly);
      QImageReader reader(&buffer, "bmp");
      image = ReadWithReader(reader, 0);
      if (image.isNull()) ThrowUnreadable(path);
      return image;
    }
  }
  // Every Targa by the program's own reader; a file of another format under a Targa name
  // goes on to the readers of its content.
  int targaWidth = 0, targaHeight = 0, targaBits = 0;
  if (page == 0 && IsTargaSuffix(suffix) &&
      TargaHeaderSize(head, &targaWidth, &targaHeight, &targaBits)) {
    image = DecodeTarga(path, kMaxWholeOnlyPixels);
    if (image.isNull()) ThrowUnreadable(path);
    return image;
  }
  if (page == 0 && IsPngData(head)) {
    bool handled = false;
    image = header.Declared().sideData > kSlowPngSideData
                ? DecodePngWithoutSideData(path, kMaxDecodedPixels, &handled)
                : DecodeDeepPngWithTransparentColour(path, kMaxDecodedPixels, &handled);
    if (handled) {
      if (image.isNull()) ThrowUnreadable(path);
      return image;
    }
  }
  // The layouts Qt's readers refuse or show wrongly without failing: every TIFF libtiff's
  // RGBA reading takes (Qt's reader misplaces 16-bit samples stored plane by plane, and
  // lays grey with alpha over black), read by libtiff as the band-wise reading does; BMP
  // bit fields (Qt's reader scales a field of n bits to 256 - 2^(8-n) at most, shows
  // fields wider than 8 bits black and refuses alpha fields), two-bit palettes and 24-bit
  // runs by the program's own reader.
  if (IsTiffData(head) && !IsMagickSuffix(suffix)) {
    bool handled = false;
    image = DecodeTiffWhole(path, page, kMaxDecodedPixels, &handled);
    if (handled) {
      if (image.isNull()) ThrowUnreadable(path);
      return image;
    }
  }
  if (page == 0) {
    bool handled = false;
    image = DecodeBmpQtMisreads(path, head, kMaxWholeOnlyPixels, &handled);
    if (handled) {
      if (image.isNull()) ThrowUnreadable(path);
      return image;
    }
  }
  if (IsMagickSuffix(suffix)) {
    image = ReadWithMagick(path, suffix, page, 0, 0, kMaxDecodedPixels);
    if (image.isNull()) image = ReadWithQt(path, page);
  } else {
    image = ReadWithQt(path, page);
    // A picture with a misleading name, or a format only ImageMagick knows: a show reads
    // it whole too.
    if (image.isNull()) image = ReadWithMagick(path, suffix, page, 0, 0, kMaxWholeOnlyPixels);
  }
  if (image.isNull()) ThrowUnreadable(path);
  return image;
}

// The fitted size of w x h within the box, never larger than the picture itself.
QSize FitWithin(int w, int h, int maxWidth, int maxHeight) {
  if (w <= maxWidth && h <= maxHeight) return {w, h};
  const double s = std::min(static_cast<double>(maxWidth) / w, static_cast<double>(maxHeight) / h);
  const int fw = std::clamp(static_cast<int>(std::nearbyint(w * s)), 1, maxWidth);
  const int fh = std::clamp(static_cast<int>(std::nearbyint(h * s)), 1, maxHeight);
  return {fw, fh};
}

// Transparent parts laid over white, the result opaque true colour.
QImage FlattenToRgb32(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  QImage out(image.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  out.setDotsPerMeterX(image.dotsPerMeterX());
  out.setDotsPerMeterY(image.dotsPerMeterY());
  QPainter painter(&out);
  painter.drawImage(0, 0, image);
  return out;
}

// Quarter turns clockwise, moving pixels exactly (no resampling).
QImage RotateQuarters(const QImage& source, int quarters) {
  QImage src = source;
  if (src.depth() < 8) src = src.convertToFormat(QImage::Format_Indexed8);
  const int w = src.width();
  const int h = src.height();
  const bool swap = quarters % 2 == 1;
  QImage dst(swap ? h : w, swap ? w : h, src.format());
  if (dst.isNull()) throw ProgramError(kErrInvalidCall, QStringLiteral("Out of memory"));
  dst.setColorTable(src.colorTable());
  dst.setDotsPerMeterX(swap ? src.dotsPerMeterY() : src.dotsPerMeterX());
  dst.setDotsPerMeterY(swap ? src.dotsPerMeterX() : src.dotsPerMeterY());
  const int bpp = src.depth() / 8;
  for (int y = 0; y < h; ++y) {
    const uchar* line = src.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      int dx, dy;
      switch (quarters) {
        case 1:
          dx = h - 1 - y;
          dy = x;
          break;
        case 2:
          dx = w - 1 - x;
          dy = h - 1 - y;
          break;
        default:
          dx = y;
          dy = w - 1 - x;
          break;
      }
      std::memcpy(dst.scanLine(dy) + dx * bpp, line + x * bpp, bpp);
    }
  }
  return dst;
}

}  // namespace

void WarmUpImageDecoders() {
  // Beside the pictures' worker, not in front of it: the first slide need not wait for
  // formats it does not use.
  QThreadPool::globalInstance()->start([] {
    // A tiny picture of each common format, decoded once through the same readers.
    QImage tiny(8, 8, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    for (const char* format : {"jpeg", "png", "tiff", "bmp", "gif"}) {
      QByteArray data;
      QBuffer buffer(&data);
      buffer.open(QIODevice::WriteOnly);
      tiny.save(&buffer, format);
      buffer.close();
      if (format == QByteArrayLiteral("jpeg")) DecodeJpegReduced(data, 1, 1);
      buffer.open(QIODevice::ReadOnly);
      QImageReader reader(&buffer);
      reader.read();
    }
  });
}

QImage NewLargePicture(QSize size, QImage::Format format) {
  constexpr size_t kLargePage = size_t{2} << 20;
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  if (size.isEmpty() || depth < 8) return QImage(size, format);
  const size_t bytesPerLine = (size_t(size.width()) * size_t(depth / 8) + 63) / 64 * 64;
  const size_t bytes = bytesPerLine * size_t(size.height());
  if (bytes < 2 * kLargePage || bytesPerLine > size_t(INT_MAX)) return QImage(size, format);
  const size_t whole = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* memory = std::aligned_alloc(kLargePage, whole);
  if (!memory) return {};
  madvise(memory, whole, MADV_HUGEPAGE);  // advice only: small pages work the same
  QImage image(static_cast<uchar*>(memory), size.width(), size.height(),
               static_cast<qsizetype>(bytesPerLine), format, std::free, memory);
  if (image.isNull()) std::free(memory);
  return image;
}

QString ImagingControl::ImageVersionText() { return QStringLiteral("ImagingControl 2024"); }

void ImagingControl::RequireImage() const {
  if (image_.isNull()) {
    throw ProgramError(kErrImageNone, QStringLiteral("No picture is loaded"),
                       QStringLiteral("ImagingControl"));
  }
}

void imaging_detail::CountPictureDecode() {
  ++DecodesBegun();
  // Every reader comes here with its file open, before it decodes the pixels.
  if (currentRead) WaitAtReadGate(currentRead->path);
}

int PictureDecodesBegun() { return DecodesBegun().load(); }

template <class Read>
auto ImagingControl::Remembered(const QString& path, int page, Read read) const {
  const FileStamp before = StampOf(path);
  if (!refused_.path.isEmpty() && refused_ == Refusal{path, page, before}) ThrowUnreadable(path);
  const PictureReadScope scope(path, before);
  try {
    if constexpr (std::is_void_v<decltype(read())>) {
      read();
      RefuseChangedFile();
    } else {
      auto result = read();
      RefuseChangedFile();
      return result;
    }
  } catch (const ProgramError& e) {
    // A file changed meanwhile is not remembered: read again, it may be whole.
    if (e.Number() == kErrImageFormat && StampOf(path) == before)
      refused_ = Refusal{path, page, before};
    throw;
  }
}

imaging_detail::HeaderMemo& ImagingControl::Header() const {
  if (!header_) header_ = std::make_shared<imaging_detail::HeaderMemo>();
  return *header_;
}

void ImagingControl::LoadImageFile(const QString& path, int bitsPerPixel, int page) {
  QImage image = Remembered(path, page, [&] { return ReadPicture(path, page, Header()); });
  image_ = image;
  sourceWidth_ = image.width();
  sourceHeight_ = image.height();
  if (bitsPerPixel != 0) SetColorResolution(bitsPerPixel, 0, 1, 0);
}

void ImagingControl::LoadImageFileScaled(const QString& path, int maxWidth, int maxHeight) {
  if (maxWidth < 1 || maxHeight < 1) {
    throw ProgramError(kErrInvalidCall, QStringLiteral("Invalid size"),
                       QStringLiteral("ImagingControl"));
  }
  Remembered(path, 0, [&] { LoadScaled(path, maxWidth, maxHeight); });
}

void ImagingControl::LoadScaled(const QString& path, int maxWidth, int maxHeight) {
  RequireFile(path);
  if (!Header().Allows(path, 0, kMaxReducedPixels)) ThrowUnreadable(path);
  QImage image;
  int srcW = 0, srcH = 0;
  const QByteArray head = ReadHead(path, 8);
  // The size the header walk read: Qt's readers would read it again, a PNG's reader
  // unpacking all of its text first.
  const DeclaredPicture& declared = Header().Declared();
  const QSize size =
      declared.known && declared.width <= INT_MAX && declared.height <= INT_MAX
          ? QSize(static_cast<int>(declared.width), static_cast<int>(declared.height))
          : QSize();
  if (IsJpegData(head)) {
    if (size.isValid() && !WithinPixelBound(size.width(), size.height(), kMaxReducedPixels))
      ThrowUnreadable(path);
    if (size.isValid()) {
      srcW = size.width();
      srcH = size.height();
      const QSize fit = FitWithin(srcW, srcH, maxWidth, maxHeight);
      if (fit != size) {
        bool handled = false;
        image = DecodeJpegFileReduced(path, fit.width(), fit.height(), &handled);
        if (handled) CountPictureDecode();
        // Refused for its scans or its coefficients: a whole decode would cost more.
        if (handled && image.isNull()) ThrowUnreadable(path);
      }
    }
  } else if ((IsPngData(head) || IsTiffData(head) || IsBmpData(head)) &&
             !IsMagickSuffix(QFileInfo(path).suffix().toLower())) {
    // Large PNG, TIFF and BMP pictures are reduced band by band instead of decoded whole.
    const bool png = IsPngData(head);
    const bool bmp = IsBmpData(head);
    if (size.isValid()) {
      srcW = size.width();
      srcH = size.height();
      const QSize fit = FitWithin(srcW, srcH, maxWidth, maxHeight);
      if (fit != size) {
        bool refused = false;
        image = png   ? DecodePngReduced(path, fit.width(), fit.height(), &refused)
                : bmp ? DecodeBmpReduced(path, fit.width(), fit.height())
                      : DecodeTiffReduced(path, fit.width(), fit.height(), &refused);
        // Found cut short or damaged: a whole decode would only find it again.
        if (refused) ThrowUnreadable(path);
      }
    }
  } else if (IsMagickSuffix(QFileInfo(path).suffix().toLower())) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    ImageFileInfo pinged;
    if (PingWithMagick(path, suffix, 0, &pinged)) {
      const QSize fit = FitWithin(pinged.width, pinged.height, maxWidth, maxHeight);
      image = ReadWithMagick(path, suffix, 0, fit.width(), fit.height());
      srcW = pinged.width;
      srcH = pinged.height;
      if (image.isNull()) ThrowUnreadable(path);
    }
  }
  if (image.isNull()) {
    image = ReadPicture(path, 0, Header());
    srcW = image.width();
    srcH = image.height();
  }
  if (image.size() == QSize(srcW, srcH)) {
    // Decoded whole: averaged down a band at a time before the smooth scaling, which
    // would first make a 32-bit copy of the whole picture.
    const QSize fit = FitWithin(srcW, srcH, maxWidth, maxHeight);
    const QImage whole = image;
    QImage reduced = ReduceRows(
        srcW, srcH, fit.width(), fit.height(), [&whole, srcW](int y, int rows, uchar* rgba) {
          const QImage band = whole.copy(0, y, srcW, rows).convertToFormat(QImage::Format_RGBA8888);
          if (band.isNull()) return false;
          for (int r = 0; r < rows; ++r)
            std::memcpy(rgba + static_cast<size_t>(r) * srcW * 4, band.constScanLine(r),
                        static_cast<size_t>(srcW) * 4);
          return true;
        });
    if (!reduced.isNull()) image = reduced;
  }
  const QSize fit = FitWithin(srcW, srcH, maxWidth, maxHeight);
  if (image.size() != fit) {
    image = image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  RefuseChangedFile();  // before the held picture is replaced
  image_ = image;
  sourceWidth_ = srcW;
  sourceHeight_ = srcH;
}

ImageFileInfo ImagingControl::QueryImageFile(const QString& path, int page) const {
  return Remembered(path, page, [&] { return QueryFile(path, page, Header()); });
}

namespace {

ImageFileInfo QueryFile(const QString& path, int page, HeaderMemo& header) {
  RequireFile(path);
  // Before any reader sees the file: Qt's unpacks a PNG's side data with its header.
  if (!header.Allows(path, page, kMaxReducedPixels)) ThrowUnreadable(path);
  ImageFileInfo info;
  info.progressive = header.Declared().progressive;
  info.blocks = header.Declared().blocks;
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (page == 0 && IsTargaSuffix(suffix) &&
      TargaHeaderSize(ReadHead(path, 18), &info.width, &info.height, &info.bitsPerPixel)) {
    info.format = QStringLiteral("tga");
    return info;
  }
  const DeclaredPicture& declared = header.Declared();
  if (page == 0 && declared.known && declared.sideData > kSlowPngSideData) {
    info.width = static_cast<int>(declared.width);
    info.height = static_cast<int>(declared.height);
    info.bitsPerPixel = declared.bits;
    info.format = QStringLiteral("png");
    return info;
  }
  if (!IsMagickSuffix(suffix) && WithQtReader(path, [&](QImageReader& reader) {
        reader.setAutoTransform(false);
        if (page > 0) reader.jumpToImage(page);
        const QSize size = ReaderSize(reader);
        if (!reader.canRead() || !size.isValid()) return false;
        info.width = size.width();
        info.height = size.height();
        const QImage::Format format = reader.imageFormat();
        info.bitsPerPixel = format == QImage::Format_Indexed8 ? 8 : BitsOfFormat(format, 256);
        if (info.bitsPerPixel == 0) info.bitsPerPixel = 24;
        info.format = QString::fromLatin1(reader.format()).toLower();
        return true;
      }))
    return info;
  if (!PingWithMagick(path, suffix, page, &info)) {
    // Some formats only tell their size once decoded.
    const QImage image = ReadPicture(path, page, header);
    info.width = image.width();
    info.height = image.height();
    info.bitsPerPixel = BitsOfFormat(image.format(), image.colorCount());
    info.format = suffix;
  }
  return info;
}

}  // namespace

void ImagingControl::ReleaseImage() {
  image_ = QImage();
  sourceWidth_ = 0;
  sourceHeight_ = 0;
}

void ImagingControl::CopyImageFrom(const ImagingControl& other) {
  if (&other == this) return;
  image_ = other.image_;
  sourceWidth_ = other.sourceWidth_;
  sourceHeight_ = other.sourceHeight_;
}

void ImagingControl::SetImagePicture(const QImage& image) {
  image_ = image;
  sourceWidth_ = image.width();
  sourceHeight_ = image.height();
}

int ImagingControl::ImageBitsPerPixel() const {
  return BitsOfFormat(image_.format(), image_.colorCount());
}

void ImagingControl::SetColorResolution(int bits, int paletteKind, int dither, int paletteColors) {
  (void)paletteKind;
  RequireImage();
  const bool diffuse = dither != 0;
  switch (bits) {
    case 24:
      image_ = FlattenToRgb32(image_);
      break;
    case 32:
      image_ = image_.convertToFormat(QImage::Format_ARGB32);
      break;
    case 16:
      image_ = FlattenToRgb32(image_).convertToFormat(QImage::Format_RGB16);
      break;
    case 8:
    case 4: {
      const int limit = bits == 8 ? 256 : 16;
      const int colors = paletteColors >= 2 && paletteColors <= limit ? paletteColors : limit;
      if (bits == 8 && image_.format() == QImage::Format_Grayscale8 && paletteColors == 0) break;
      if (image_.format() == QImage::Format_Indexed8 && !image_.hasAlphaChannel() &&
          image_.colorCount() <= colors) {
        break;
      }
      image_ = QuantizeToIndexed(FlattenToRgb32(image_), colors, diffuse);
      break;
    }
    case 1:
      image_ = FlattenToRgb32(image_).convertToFormat(
          QImage::Format_Mono, Qt::MonoOnly | (diffuse ? Qt::DiffuseDither : Qt::ThresholdDither));
      break;
    default:
      throw ProgramError(kErrInvalidCall,
                         QStringLiteral("Unsupported bits per pixel: %1").arg(bits),
                         QStringLiteral("ImagingControl"));
  }
}

void ImagingControl::RotateImage(int hundredthsOfDegree, bool resizeCanvas,
                                 const QColor& fillColor) {
  RequireImage();
  int angle = hundredthsOfDegree % 36000;
  if (angle < 0) angle += 36000;
  if (angle == 0) return;
  if (angle % 9000 == 0) {
    const int quarters = angle / 9000;
    const bool square = image_.width() == image_.height();
    if (resizeCanvas || square || quarters == 2) {
      image_ = RotateQuarters(image_, quarters);
      return;
    }
    // A quarter turn that must keep the canvas falls through to the general case.
  }
  const double degrees = angle / 100.0;
  const QImage src = image_.hasAlphaChannel()
                         ? image_.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                         : image_.convertToFormat(QImage::Format_RGB32);
  const int w = src.width();
  const int h = src.height();
  QTransform turn;
  turn.rotate(degrees);
  const QRectF bounds = turn.mapRect(QRectF(0, 0, w, h));
  // The small allowance keeps float noise from adding a column of fill.
  const int nw = resizeCanvas ? std::max(1, static_cast<int>(std::ceil(bounds.width() - 1e-6))) : w;
  const int nh =
      resizeCanvas ? std::max(1, static_cast<int>(std::ceil(bounds.height() - 1e-6))) : h;
  QImage dst(nw, nh, src.format());
  if (dst.isNull()) throw ProgramError(kErrInvalidCall, QStringLiteral("Out of memory"));
  dst.setDotsPerMeterX(src.dotsPerMeterX());
  dst.setDotsPerMeterY(src.dotsPerMeterY());
  dst.fill(fillColor);
  QPainter painter(&dst);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(nw / 2.0, nh / 2.0);
  painter.rotate(degrees);
  painter.drawImage(QPointF(-w / 2.0, -h / 2.0), src);
  painter.end();
  image_ = dst;
}

void ImagingControl::ResizeImage(int width, int height, int mode) {
  RequireImage();
  if (width < 1 || height < 1) {
    throw ProgramError(kErrInvalidCall,
                       QStringLiteral("Invalid size %1 x %2").arg(width).arg(height),
                       QStringLiteral("ImagingControl"));
  }
  if (width == image_.width() && height == image_.height()) return;
  QImage scaled = image_.scaled(width, height, Qt::IgnoreAspectRatio,
                                mode == 0 ? Qt::SmoothTransformation : Qt::FastTransformation);
  if (scaled.isNull()) throw ProgramError(kErrInvalidCall, QStringLiteral("Out of memory"));
  image_ = scaled;
}

int ImagingControl::SaveImageFile(const QString& path, int format, int bits, int quality,
                                  bool multiPage) const {
  (void)multiPage;
  if (image_.isNull()) return kErrImageNone;
  const char* writerFormat = nullptr;
  int depth = bits;
  switch (format) {
    case kImageFileBmp:
      writerFormat = "bmp";
      if (depth == 0) depth = 24;
      break;
    case kImageFileJpeg:
      writerFormat = "jpeg";
      depth = depth == 8 ? 8 : 24;
      break;
    case kImageFilePng:
      writerFormat = "png";
      break;
    default:
      return kErrInvalidCall;
  }
  ImagingControl converted(*this);
  try {
    if (format == kImageFileJpeg && depth == 8) {
      converted.GrayscaleImage();
    } else if (depth != 0) {
      converted.SetColorResolution(depth, 0, 1, 0);
    }
  } catch (const ProgramError& e) {
    return e.Number();
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return kErrPathFileAccess;
  QImageWriter writer(&file, writerFormat);
  if (format == kImageFileJpeg) {
    // A compression factor: 2 keeps nearly everything, larger numbers shrink the file.
    writer.setQuality(quality <= 0 ? 90 : std::clamp(100 - quality, 1, 100));
  }
  if (!writer.write(converted.image_)) {
    file.cancelWriting();
    return kErrPathFileAccess;
  }
  if (!CommitSaveFile(file)) return kErrDeviceIo;
  return 0;
}

}  // namespace platform
