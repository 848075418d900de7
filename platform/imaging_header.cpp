// What a picture file declares before any of its pixels is decoded: the size of its
// canvas, read from the header of each format by hand, so that no decoder ever allocates
// for a picture a few bytes can claim. A PNG's compressed side data (text, colour profile)
// is measured too, since Qt's reader unpacks all of it while it reads the header.
#include <tiffio.h>
#include <zlib.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/imaging_codecs.h"
#include "platform/readguard.h"

namespace platform::imaging_detail {

namespace {

// A PNG's compressed text and profile, unpacked, held together (libpng alone allows
// 8 MB for each of up to 1000 chunks).
constexpr long long kMaxPngSideData = 16ll << 20;

class Reader {
 public:
  explicit Reader(const QString& path) : file_(path) { ok_ = OpenForReading(file_); }
  bool Ok() const { return ok_; }
  qint64 Size() const { return file_.size(); }
  // `n` bytes at `at`; empty when the file ends first.
  QByteArray At(qint64 at, qint64 n) {
    if (!ok_ || at < 0 || n < 0 || at + n > file_.size() || !file_.seek(at)) return {};
    QByteArray bytes = file_.read(n);
    return bytes.size() == n ? bytes : QByteArray();
  }
  QFile& File() { return file_; }

 private:
  QFile file_;
  bool ok_ = false;
};

quint32 Le16(const QByteArray& b, int at) {
  return static_cast<quint8>(b[at]) | static_cast<quint32>(static_cast<quint8>(b[at + 1])) << 8;
}
quint32 Le32(const QByteArray& b, int at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
quint32 Be16(const QByteArray& b, int at) {
  return static_cast<quint32>(static_cast<quint8>(b[at])) << 8 | static_cast<quint8>(b[at + 1]);
}
quint32 Be32(const QByteArray& b, int at) { return Be16(b, at) << 16 | Be16(b, at + 2); }

DeclaredPicture Sized(long long w, long long h) {
  DeclaredPicture d;
  d.known = true;
  d.width = w;
  d.height = h;
  return d;
}

// The first frame header (SOFn) gives the size; what comes after it is the decoder's.
DeclaredPicture JpegSize(Reader& r) {
  qint64 at = 2;
  for (int segments = 0; segments < 4096; ++segments) {
    QByteArray m = r.At(at, 2);
    if (m.isEmpty()) return {};
    if (static_cast<quint8>(m[0]) != 0xFF) return {};
    const quint8 code = static_cast<quint8>(m[1]);
    if (code == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (code == 0xD8 || (code >= 0xD0 && code <= 0xD7) || code == 0x01) {
      at += 2;
      continue;
    }
    if (code == 0xD9 || code == 0xDA) return {};  // no frame header before the data
    const QByteArray len = r.At(at + 2, 2);
    if (len.isEmpty()) return {};
    const quint32 length = Be16(len, 0);
    if (length < 2) return {};
    const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (frame) {
      const QByteArray f = r.At(at + 4, 5);
      if (f.isEmpty()) return {};
      return Sized(Be16(f, 3), Be16(f, 1));
    }
    at += 2 + length;
  }
  return {};
}

// Bytes a zlib stream unpacks to, counted up to `limit` (more: limit + 1).
long long InflatedSize(const QByteArray& data, long long limit) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return limit + 1;
  std::array<unsigned char, 16384> out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  z.avail_in = static_cast<uInt>(data.size());
  long long total = 0;
  int status = Z_OK;
  while (status == Z_OK && total <= limit) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    status = inflate(&z, Z_NO_FLUSH);
    total += static_cast<long long>(out.size() - z.avail_out);
    if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // cut stream
    if (status == Z_BUF_ERROR && z.avail_out != 0) break;
  }
  inflateEnd(&z);
  return total;
}

// IHDR gives the size; compressed text (zTXt, iTXt) and profiles (iCCP) anywhere in the
// file are unpacked by the readers, so they are measured.
DeclaredPicture PngSize(Reader& r) {
  const QByteArray ihdr = r.At(8, 16);
  if (ihdr.isEmpty() || ihdr.mid(4, 4) != "IHDR") return {};
  DeclaredPicture d = Sized(Be32(ihdr, 8), Be32(ihdr, 12));
  long long side = 0;
  qint64 at = 8;
  for (int chunks = 0; chunks < 100000; ++chunks) {
    const QByteArray head = r.At(at, 8);
    if (head.isEmpty()) break;
    const quint32 length = Be32(head, 0);
    const QByteArray type = head.mid(4, 4);
    if (type == "IEND" || length > 0x7FFFFFFFu) break;
    if (type == "zTXt" || type == "iTXt" || type == "iCCP") {
      const QByteArray body = r.At(at + 8, length);
      if (body.isEmpty()) break;
      // keyword, NUL; iTXt: compression flag, method, language, NUL, keyword, NUL;
      // zTXt and iCCP: method.
      qsizetype start = body.indexOf('\0');
      if (start < 0) break;
      bool compressed = true;
      if (type == "iTXt") {
        if (start + 2 >= body.size()) break;
        compressed = body[start + 1] != 0;
        start = body.indexOf('\0', start + 3);
        if (start >= 0) start = body.indexOf('\0', start + 1);
        if (start < 0) break;
        ++start;
      } else {
        start += 2;
      }
      if (compressed && start <= body.size())
        side += InflatedSize(body.mid(start), kMaxPngSideData - side);
      if (side > kMaxPngSideData) {
        d.excessive = true;
        return d;
      }
    }
    at += 12 + static_cast<qint64>(length);
  }
  return d;
}

// The logical screen and every frame placed on it: the reader's canvas covers them all.
DeclaredPicture GifSize(Reader& r) {
  QFile& f = r.File();
  const QByteArray screen = r.At(0, 13);
  if (screen.isEmpty()) return {};
  long long w = Le16(screen, 6), h = Le16(screen, 8);
  qint64 at = 13;
  const quint8 flags = static_cast<quint8>(screen[10]);
  if (flags & 0x80) at += 3ll << ((flags & 7) + 1);
  char c = 0;
  // Sub-blocks: a length byte, that many bytes, up to a zero length.
  auto skipBlocks = [&]() {
    for (;;) {
      if (!f.seek(at) || !f.getChar(&c)) return false;
      const quint8 n = static_cast<quint8>(c);
      at += 1 + n;
      if (n == 0) return true;
    }
  };
  for (int frames = 0; frames < 1000000; ++frames) {
    if (!f.seek(at) || !f.getChar(&c)) break;
    if (c == 0x3B) break;  // trailer
    if (c == 0x21) {       // extension: label, sub-blocks
      at += 2;
      if (!skipBlocks()) break;
    } else if (c == 0x2C) {  // image: left, top, width, height, flags
      const QByteArray desc = r.At(at + 1, 9);
      if (desc.isEmpty()) break;
      w = std::max<long long>(w, Le16(desc, 0) + static_cast<long long>(Le16(desc, 4)));
      h = std::max<long long>(h, Le16(desc, 2) + static_cast<long long>(Le16(desc, 6)));
      at += 10;
      const quint8 local = static_cast<quint8>(desc[8]);
      if (local & 0x80) at += 3ll << ((local & 7) + 1);
      at += 1;  // code size
      if (!skipBlocks()) break;
    } else {
      break;
    }
  }
  DeclaredPicture d = Sized(w, h);
  d.wholeOnly = true;
  return d;
}

// The old core header has 16-bit sides; every later one (OS/2 2, Windows 3 to 5) 32-bit
// ones, a negative height for rows stored top down. Only uncompressed 24- and 32-bit rows
// that the file holds all of are read a band at a time (DecodeBmpReduced).
DeclaredPicture BmpSize(Reader& r, qint64 offset = 0, bool icon = false) {
  const QByteArray h = r.At(offset + (icon ? 0 : 14), 16);
  if (h.isEmpty()) return {};
  const quint32 size = Le32(h, 0);
  long long width, height;
  if (size == 12) {
    width = Le16(h, 4);
    height = Le16(h, 6);
  } else if (size >= 16) {
    width = static_cast<qint32>(Le32(h, 4));
    height = static_cast<qint32>(Le32(h, 8));
  } else {
    return {};
  }
  width = std::llabs(width);
  height = std::llabs(height);
  if (icon) height /= 2;  // the colour rows and the mask's
  DeclaredPicture d = Sized(width, height);
  d.wholeOnly = true;
  if (icon || size < 40) return d;
  // planes, bits; then the compression and, in the file header, where the rows start
  const quint32 planes = Le16(h, 12), bits = Le16(h, 14);
  const QByteArray compression = r.At(30, 4), rows = r.At(10, 4);
  if (planes != 1 || (bits != 24 && bits != 32) || compression.isEmpty() || rows.isEmpty() ||
      Le32(compression, 0) != 0 || Le32(rows, 0) < 54)
    return d;
  const long long stride = (width * bits + 31) / 32 * 4;
  d.wholeOnly = PixelArea(stride, height) > r.Size() - static_cast<qint64>(Le32(rows, 0));
  return d;
}

// Windows icons and cursors: every picture in the file, a PNG or a bitmap with the 40-byte
// header icons use. Not known when no entry holds one (a Targa file starts with the same
// four bytes as a cursor).
DeclaredPicture IconSize(Reader& r) {
  const QByteArray head = r.At(0, 6);
  if (head.isEmpty()) return {};
  const int count = std::min<int>(static_cast<int>(Le16(head, 4)), 256);
  DeclaredPicture d;
  for (int i = 0; i < count; ++i) {
    const QByteArray entry = r.At(6 + 16 * i, 16);
    if (entry.isEmpty()) break;
    const qint64 offset = Le32(entry, 12);
    if (offset < 6 + 16 * count) continue;
    const QByteArray sig = r.At(offset, 8);
    if (sig.isEmpty()) continue;
    DeclaredPicture one;
    if (sig.startsWith("\x89PNG")) {
      const QByteArray ihdr = r.At(offset + 16, 8);
      if (!ihdr.isEmpty()) one = Sized(Be32(ihdr, 0), Be32(ihdr, 4));
    } else if (Le32(sig, 0) == 40) {
      one = BmpSize(r, offset, true);
    }
    if (one.known && (!d.known || PixelArea(one.width, one.height) > PixelArea(d.width, d.height)))
      d = one;
  }
  d.wholeOnly = true;
  return d;
}

// Photoshop: height then width after the channel count.
DeclaredPicture PsdSize(Reader& r) {
  const QByteArray h = r.At(0, 26);
  if (h.isEmpty()) return {};
  return Sized(Be32(h, 18), Be32(h, 14));
}

// The page's own directory, as libtiff reads it (without mapping the file).
DeclaredPicture TiffSize(const QString& path, int page) {
  ResetTiffHandlers();
  TIFF* tif = IsRegularFile(path) ? TIFFOpen(QFile::encodeName(path).constData(), "rm") : nullptr;
  if (!tif) return {};
  const std::unique_ptr<TIFF, void (*)(TIFF*)> closer(tif, TIFFClose);
  if (page > 0 && !TIFFSetDirectory(tif, static_cast<tdir_t>(page))) return {};
  uint32_t width = 0, height = 0;
  if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
    return {};
  return Sized(width, height);
}

// Microsoft Paint: 16-bit sides after the signature.
DeclaredPicture MspSize(Reader& r) {
  const QByteArray h = r.At(0, 8);
  if (h.isEmpty()) return {};
  DeclaredPicture d = Sized(Le16(h, 4), Le16(h, 6));
  d.wholeOnly = true;
  return d;
}

// GEM raster: 16-bit sides at the end of its 8-word header. Known only by its name and a
// plausible header: it has no signature.
DeclaredPicture GemImgSize(Reader& r) {
  const QByteArray h = r.At(0, 16);
  if (h.isEmpty() || !IsGemImgData(h)) return {};
  DeclaredPicture d = Sized(Be16(h, 12), Be16(h, 14));
  d.wholeOnly = true;
  return d;
}

}  // namespace

DeclaredPicture ReadDeclaredPicture(const QString& path, int page) {
  Reader r(path);
  if (!r.Ok()) return {};
  const QByteArray head = r.At(0, std::min<qint64>(8, r.Size()));
  if (head.startsWith("\xFF\xD8\xFF")) return JpegSize(r);
  if (head.startsWith("\x89PNG\r\n\x1a\n")) return PngSize(r);
  if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) return GifSize(r);
  if (head.startsWith("BM")) return BmpSize(r);
  if (head.startsWith(QByteArrayLiteral("\0\0\1\0")) ||
      head.startsWith(QByteArrayLiteral("\0\0\2\0")))
    return IconSize(r);
  if (head.startsWith("8BPS")) return PsdSize(r);
  if (head.startsWith(QByteArrayLiteral("II*\0")) || head.startsWith(QByteArrayLiteral("MM\0*")))
    return TiffSize(path, page);
  if (head.startsWith("DanM") || head.startsWith("LinS")) return MspSize(r);
  if (QFileInfo(path).suffix().compare(QLatin1String("img"), Qt::CaseInsensitive) == 0)
    return GemImgSize(r);
  return {};
}

bool HeaderAllows(const QString& path, int page, long long bound) {
  const DeclaredPicture d = ReadDeclaredPicture(path, page);
  if (d.excessive) return false;
  if (d.wholeOnly) bound = std::min(bound, kMaxWholeOnlyPixels);
  return !d.known || WithinPixelBound(d.width, d.height, bound);
}

}  // namespace platform::imaging_detail
