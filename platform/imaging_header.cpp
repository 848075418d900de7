// What a picture file declares before any of its pixels is decoded: the size of its
// canvas, read from the header of each format by hand, so that no decoder ever allocates
// for a picture a few bytes can claim. A PNG's compressed side data (text, colour profile)
// is measured too, since Qt's reader unpacks all of it while it reads the header. Every
// walk goes through the file once and ends with it; a chunk, segment or block that claims
// more bytes than the file has left makes the file unsized, which the callers refuse.
// Beside it, the file as Qt's reader is to be given it where its header asks for another
// reading than the file's own (a PNG's text left out, a short OS/2 header made whole).
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/imaging_codecs.h"
#include "platform/readguard.h"

namespace platform::imaging_detail {

namespace {

// The most a zlib stream unpacks to for each of its bytes (deflate's longest matches).
constexpr long long kMostZlibRatio = 1032;

// The file through a window of its bytes: the walks below step a few bytes at a time
// through files of millions of chunks or blocks.
class Reader {
 public:
  explicit Reader(const QString& path) : file_(path) {
    ok_ = OpenForReading(file_, QIODevice::Unbuffered);
    size_ = ok_ ? file_.size() : 0;
  }
  bool Ok() const { return ok_; }
  qint64 Size() const { return size_; }
  // `n` bytes at `at`; empty when the file ends first.
  QByteArray At(qint64 at, qint64 n) {
    if (!Within(at, n)) return {};
    if (n > kWindow / 2) return Exactly(at, n);
    if (!Cover(at, n)) return {};
    return window_.mid(at - windowAt_, n);
  }
  // The `n` bytes at `at` into `out`, reading only those bytes when they are not at hand
  // and `alone` says so: for the head of a block after a large one, so that a walk over a
  // large file's blocks costs their heads, not the whole file. False when the file ends
  // first.
  bool HeadInto(qint64 at, qint64 n, char* out, bool alone) {
    if (!Within(at, n)) return false;
    if (alone && !InWindow(at, n))
      return ::pread(file_.handle(), out, static_cast<size_t>(n), at) == n;
    if (!Cover(at, n)) return false;
    std::memcpy(out, window_.constData() + (at - windowAt_), static_cast<size_t>(n));
    return true;
  }
  // Up to `n` bytes at `at` into `out`, read now: how many the file gave, 0 at its end.
  qint64 Into(qint64 at, char* out, qint64 n) {
    if (!ok_ || at < 0 || n <= 0) return 0;
    const ssize_t got = ::pread(file_.handle(), out, static_cast<size_t>(n), at);
    return got > 0 ? got : 0;
  }
  // The byte at `at`, or -1 past the end.
  int Byte(qint64 at) {
    if (!ok_ || at < 0 || at >= size_ || !Cover(at, 1)) return -1;
    return static_cast<quint8>(window_[at - windowAt_]);
  }

 private:
  static constexpr qint64 kWindow = 1 << 16;
  bool Within(qint64 at, qint64 n) const { return ok_ && at >= 0 && n >= 0 && n <= size_ - at; }
  bool InWindow(qint64 at, qint64 n) const {
    return windowAt_ >= 0 && at >= windowAt_ && at + n <= windowAt_ + window_.size();
  }
  QByteArray Exactly(qint64 at, qint64 n) {
    QByteArray bytes(n, Qt::Uninitialized);
    return ::pread(file_.handle(), bytes.data(), static_cast<size_t>(n), at) == n ? bytes
                                                                                  : QByteArray();
  }
  bool Cover(qint64 at, qint64 n) {
    if (InWindow(at, n)) return true;
    if (!file_.seek(at)) return false;
    window_ = file_.read(std::min(kWindow, size_ - at));
    windowAt_ = at;
    return window_.size() >= n;
  }
  QFile file_;
  bool ok_ = false;
  qint64 size_ = 0;
  QByteArray window_;
  qint64 windowAt_ = -1;
};

quint32 Le16(const QByteArray& b, int at) {
  return static_cast<quint8>(b[at]) | static_cast<quint32>(static_cast<quint8>(b[at + 1])) << 8;
}
quint32 Le32(const QByteArray& b, int at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
quint32 Be16(const QByteArray& b, int at) {
  return static_cast<quint32>(static_cast<quint8>(b[at])) << 8 | static_cast<quint8>(b[at + 1]);
}
quint32 Be32(const QByteArray& b, int at) { return Be16(b, at) << 16 | Be16(b, at + 2); }

// The depths of the second OS/2 version's bitmaps.
bool IsOs2Depth(quint32 bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

DeclaredPicture Sized(long long w, long long h) {
  DeclaredPicture d;
  d.known = true;
  d.width = w;
  d.height = h;
  return d;
}

// The first frame header (SOFn) gives the size; what comes after it is the decoder's.
// Bytes between segments are skipped up to the next marker, as libjpeg does.
DeclaredPicture JpegSize(Reader& r) {
  qint64 at = 2;
  while (at < r.Size()) {
    if (r.Byte(at) != 0xFF) {
      ++at;
      continue;
    }
    const int code = r.Byte(at + 1);
    if (code < 0) return {};
    if (code == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (code == 0x00 || code == 0xD8 || (code >= 0xD0 && code <= 0xD7) || code == 0x01) {
      at += 2;
      continue;
    }
    if (code == 0xD9 || code == 0xDA) return {};  // no frame header before the data
    const int high = r.Byte(at + 2), low = r.Byte(at + 3);
    if (high < 0 || low < 0) return {};
    const qint64 length = high << 8 | low;
    if (length < 2 || length > r.Size() - at - 2) return {};
    const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (frame) {
      if (length < 8) return {};
      const QByteArray f = r.At(at + 4, 6);
      if (f.isEmpty()) return {};
      DeclaredPicture d = Sized(Be16(f, 3), Be16(f, 1));
      d.progressive = (code & 0x03) == 0x02;  // SOF2, SOF6, SOF10, SOF14
      // Each component's sampling: a progressive picture's coefficients are all held.
      const int count = static_cast<quint8>(f[5]);
      const QByteArray components = r.At(at + 10, 3 * count);
      if (d.progressive && count >= 1 && count <= 4 && length >= 8 + 3 * count &&
          !components.isEmpty()) {
        int h[4] = {}, v[4] = {};
        for (int c = 0; c < count; ++c) {
          h[c] = static_cast<quint8>(components[3 * c + 1]) >> 4;
          v[c] = static_cast<quint8>(components[3 * c + 1]) & 15;
        }
        d.blocks = JpegFrameBlocks(d.width, d.height, h, v, count);
        d.excessive = d.blocks > kMaxMultiScanJpegBlocks;
      }
      return d;
    }
    at += 2 + length;
  }
  return {};
}

// A PNG chunk's head: its length (-1 when the file ends first) and its type.
struct ChunkHead {
  qint64 length = -1;
  std::array<char, 4> type{};
  bool Is(const char* name) const { return std::memcmp(type.data(), name, 4) == 0; }
  bool IsText() const { return Is("tEXt") || Is("zTXt") || Is("iTXt"); }
};

// The head of the chunk at `at`. Past a large chunk (picture data) only the head is read;
// small ones are read through the reader's window, and nothing is copied but the head.
ChunkHead PngChunkAt(Reader& r, qint64 at, qint64 previousLength) {
  constexpr qint64 kLargeChunk = 4096;
  std::array<char, 8> bytes;
  ChunkHead head;
  if (!r.HeadInto(at, 8, bytes.data(), previousLength > kLargeChunk)) return head;
  head.length = qFromBigEndian<quint32>(bytes.data());
  std::memcpy(head.type.data(), bytes.data() + 4, 4);
  return head;
}

// Where in the chunk of `length` bytes at `at` its compressed data starts (-1: not
// compressed or malformed): keyword, NUL; iTXt: compression flag, method, language, NUL,
// translated keyword, NUL; zTXt and iCCP: method.
qint64 CompressedStart(Reader& r, bool iTxt, qint64 at, qint64 length) {
  const qint64 end = at + length;
  auto nul = [&](qint64 from) {
    for (qint64 i = from; i < end; ++i) {
      if (r.Byte(i) == 0) return i;
    }
    return qint64{-1};
  };
  qint64 start = nul(at);
  if (start < 0) return -1;
  if (!iTxt) return start + 2 <= end ? start + 2 : -1;
  if (start + 2 >= end || r.Byte(start + 1) == 0) return -1;
  start = nul(start + 3);
  if (start >= 0) start = nul(start + 1);
  return start < 0 ? -1 : start + 1;
}

// IHDR gives the size; every chunk must end within [base, end), and compressed text
// (zTXt, iTXt) and profiles (iCCP) anywhere in it, which Qt's reader unpacks with the
// header, are measured by the most they can unpack to.
DeclaredPicture PngSize(Reader& r, qint64 base, qint64 end) {
  const QByteArray ihdr = r.At(base + 8, 18);
  if (ihdr.isEmpty() || base + 8 + 25 > end || Be32(ihdr, 0) != 13 || ihdr.mid(4, 4) != "IHDR")
    return {};
  DeclaredPicture d = Sized(Be32(ihdr, 8), Be32(ihdr, 12));
  // By the colour type: grey, true colour, palette, grey and alpha, true colour and alpha.
  const int depth = static_cast<quint8>(ihdr[16]);
  switch (static_cast<quint8>(ihdr[17])) {
    case 0:
      d.bits = depth == 1 ? 1 : (depth == 16 ? 16 : 8);
      break;
    case 3:
      d.bits = 8;
      break;
    case 4:
    case 6:
      d.bits = 32;
      break;
    default:
      d.bits = 24;
      break;
  }
  constexpr long long kNoMore = LLONG_MAX / 2;
  long long side = 0;
  qint64 at = base + 8;
  qint64 length = 0;
  while (at < end) {
    const ChunkHead head = PngChunkAt(r, at, length);
    if (head.length < 0 || end - at < 12) return {};  // a cut chunk
    length = head.length;
    if (length > end - at - 12) return {};  // claims more than the file holds
    if (head.Is("IEND")) break;
    if (head.Is("zTXt") || head.Is("iTXt") || head.Is("iCCP")) {
      const qint64 start = CompressedStart(r, head.Is("iTXt"), at + 8, length);
      // Judged by its compressed length, never unpacked: the readers that would unpack it
      // are not given a file whose side data may unpack to much.
      if (start >= 0) side = std::min(side + (at + 8 + length - start) * kMostZlibRatio, kNoMore);
    }
    at += 12 + length;
  }
  d.sideData = side;
  return d;
}

// The logical screen and every frame placed on it: the reader's canvas covers them all.
DeclaredPicture GifSize(Reader& r) {
  const QByteArray screen = r.At(0, 13);
  if (screen.isEmpty()) return {};
  long long w = Le16(screen, 6), h = Le16(screen, 8);
  qint64 at = 13;
  const quint8 flags = static_cast<quint8>(screen[10]);
  if (flags & 0x80) at += 3ll << ((flags & 7) + 1);
  // Sub-blocks: a length byte, that many bytes, up to a zero length; false when one runs
  // past the end of the file.
  auto skipBlocks = [&]() {
    for (;;) {
      const int n = r.Byte(at);
      if (n < 0) return false;
      at += 1 + n;
      if (at > r.Size()) return false;
      if (n == 0) return true;
    }
  };
  for (;;) {
    const int c = r.Byte(at);
    if (c < 0 || c == 0x3B) break;  // the end, or the trailer
    if (c == 0x21) {                // extension: label, sub-blocks
      at += 2;
      if (!skipBlocks()) return {};
    } else if (c == 0x2C) {  // image: left, top, width, height, flags
      const QByteArray desc = r.At(at + 1, 9);
      if (desc.isEmpty()) return {};
      w = std::max<long long>(w, Le16(desc, 0) + static_cast<long long>(Le16(desc, 4)));
      h = std::max<long long>(h, Le16(desc, 2) + static_cast<long long>(Le16(desc, 6)));
      at += 10;
      const quint8 local = static_cast<quint8>(desc[8]);
      if (local & 0x80) at += 3ll << ((local & 7) + 1);
      at += 1;  // code size
      if (!skipBlocks()) return {};
    } else {
      break;
    }
  }
  if (at > r.Size()) return {};  // a colour table cut short
  DeclaredPicture d = Sized(w, h);
  d.wholeOnly = true;
  return d;
}

// The old core header has 16-bit sides; every later one (OS/2 2, versions 3 to 5) 32-bit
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
    if (size == 16 && !IsOs2Depth(Le16(h, 14))) return {};  // read in those alone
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

// Targa of true colour without an identifier or palette: its first bytes are a cursor's.
DeclaredPicture TargaSize(Reader& r) {
  const QByteArray h = r.At(0, 18);
  if (h.isEmpty() || h[1] != 0 || h[2] != 2) return {};
  DeclaredPicture d = Sized(Le16(h, 12), Le16(h, 14));
  d.wholeOnly = true;
  return d;
}

// Icon and cursor files: every picture in the file, a PNG or a bitmap with the 40-byte
// header icons use, each within the file, after the directory and apart from the others.
// A directory of no entries is a Targa file's header (a true-colour one starts with a
// cursor's four bytes).
DeclaredPicture IconSize(Reader& r) {
  const QByteArray head = r.At(0, 6);
  if (head.isEmpty()) return {};
  const qint64 count = Le16(head, 4);
  if (count == 0) return TargaSize(r);
  const qint64 directoryEnd = 6 + 16 * count;
  if (directoryEnd > r.Size()) return {};
  // Where each picture lies: after the directory, within the file, none over another (so
  // that the walks below read each byte once).
  std::vector<std::pair<qint64, qint64>> pictures;
  for (qint64 i = 0; i < count; ++i) {
    const QByteArray entry = r.At(6 + 16 * i, 16);
    const qint64 bytes = Le32(entry, 8), offset = Le32(entry, 12);
    if (offset < directoryEnd || offset > r.Size() || bytes > r.Size() - offset) return {};
    pictures.emplace_back(offset, bytes);
  }
  std::sort(pictures.begin(), pictures.end());
  for (size_t i = 1; i < pictures.size(); ++i) {
    if (pictures[i].first < pictures[i - 1].first + pictures[i - 1].second) return {};
  }
  DeclaredPicture d;
  for (const auto& [offset, bytes] : pictures) {
    const QByteArray sig = r.At(offset, 8);
    if (sig.isEmpty()) return {};
    DeclaredPicture one;
    if (sig == "\x89PNG\r\n\x1a\n") {
      one = PngSize(r, offset, offset + bytes);
      if (one.excessive) return one;
    } else if (Le32(sig, 0) == 40 && bytes >= 40) {
      one = BmpSize(r, offset, true);
    }
    if (!one.known) return {};
    if (!d.known || PixelArea(one.width, one.height) > PixelArea(d.width, d.height)) d = one;
  }
  d.wholeOnly = true;
  return d;
}

// Photoshop: height then width after the channel count; then the colour mode data, the
// image resources and the layers, each after its length, all within the file (the large
// document format gives the layers' length in 8 bytes).
DeclaredPicture PsdSize(Reader& r) {
  const QByteArray h = r.At(0, 26);
  if (h.isEmpty()) return {};
  qint64 at = 26;
  for (int section = 0; section < 3; ++section) {
    const bool wide = section == 2 && Be16(h, 4) == 2;
    const QByteArray len = r.At(at, wide ? 8 : 4);
    if (len.isEmpty()) return {};
    const quint64 length =
        wide ? static_cast<quint64>(Be32(len, 0)) << 32 | Be32(len, 4) : Be32(len, 0);
    at += len.size();
    if (length > static_cast<quint64>(r.Size() - at)) return {};
    at += static_cast<qint64>(length);
  }
  return Sized(Be32(h, 18), Be32(h, 14));
}

// The page's own directory, as libtiff reads it (without mapping the file). Beside the
// canvas, what libtiff holds while it decodes: a strip or tile of decoded rows (a tile may
// be far larger than the page, and samples many and wide), bounded by 8 bytes a pixel of
// the page; and the strips or tiles themselves, each within the file.
DeclaredPicture TiffSize(const QString& path, int page) {
  const TiffFilePtr file = OpenTiff(path);
  if (!file) return {};
  uint32_t width = 0, height = 0;
  if (!TiffLibrary()->checkedSize(file.get(), page, QFileInfo(path).size(), &width, &height))
    return {};
  return Sized(width, height);
}

// Microsoft Paint: 16-bit sides after the signature, a header of 32 bytes; then the plain
// rows, or (the second version) a table of every row's coded length and the rows, all of
// which the file must hold.
DeclaredPicture MspSize(Reader& r) {
  const QByteArray h = r.At(0, 32);
  if (h.isEmpty()) return {};
  const long long width = Le16(h, 4), height = Le16(h, 6);
  long long bytes = 32;
  if (h.startsWith("DanM")) {
    bytes += (width + 7) / 8 * height;
  } else {
    const QByteArray table = r.At(32, 2 * height);
    if (table.isEmpty() && height > 0) return {};
    bytes += table.size();
    for (int y = 0; y < height; ++y) bytes += Le16(table, 2 * y);
  }
  if (bytes > r.Size()) return {};
  DeclaredPicture d = Sized(width, height);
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

// What the file at `path` declares, read by walking its header.
DeclaredPicture WalkDeclaredPicture(Reader& r, const QString& path, int page) {
  const QByteArray head = r.At(0, std::min<qint64>(8, r.Size()));
  DeclaredPicture d;
  int targaWidth = 0, targaHeight = 0, targaBits = 0;
  if (IsTargaSuffix(QFileInfo(path).suffix().toLower()) &&
      TargaHeaderSize(r.At(0, std::min<qint64>(18, r.Size())), &targaWidth, &targaHeight,
                      &targaBits)) {
    // No signature of another format parses as a Targa header.
    d = Sized(targaWidth, targaHeight);
    d.wholeOnly = true;
  } else if (head.startsWith("\xFF\xD8\xFF")) {
    d = JpegSize(r);
  } else if (head.startsWith("\x89PNG\r\n\x1a\n")) {
    d = PngSize(r, 0, r.Size());
  } else if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) {
    d = GifSize(r);
  } else if (head.startsWith("BM")) {
    d = BmpSize(r);
  } else if (head.startsWith(QByteArrayLiteral("\0\0\1\0")) ||
             head.startsWith(QByteArrayLiteral("\0\0\2\0"))) {
    d = IconSize(r);
  } else if (head.startsWith("8BPS")) {
    d = PsdSize(r);
  } else if (head.startsWith(QByteArrayLiteral("II*\0")) ||
             head.startsWith(QByteArrayLiteral("MM\0*"))) {
    d = TiffSize(path, page);
  } else if (head.startsWith("DanM") || head.startsWith("LinS")) {
    d = MspSize(r);
  } else if (QFileInfo(path).suffix().compare(QLatin1String("img"), Qt::CaseInsensitive) == 0) {
    // Only a believable GEM header makes an ".img" file ours; other content goes to the
    // other readers.
    d = GemImgSize(r);
    if (!d.known) return {};
  } else {
    return {};
  }
  d.ours = true;
  return d;
}

// A file as Qt's reader is to see it: new first bytes, if any, then pieces of the file,
// each read from the file as the reader reads it (never held whole, never mapped), so that
// a file that changes meanwhile reads as a damaged one.
class SplicedFile final : public QIODevice {
 public:
  explicit SplicedFile(const QString& path) : file_(path) {}
  Reader& File() { return file_; }
  void Begin(const QByteArray& bytes) {
    start_ = bytes;
    size_ = bytes.size();
  }
  // The next `bytes` of the file at `at`.
  void Keep(qint64 at, qint64 bytes) {
    if (bytes <= 0) return;
    if (!pieces_.empty() && pieces_.back().at + pieces_.back().bytes == at) {
      pieces_.back().bytes += bytes;
    } else {
      pieces_.push_back({size_, at, bytes});
    }
    size_ += bytes;
  }
  bool Open() { return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
  qint64 size() const override { return size_; }

 protected:
  qint64 readData(char* data, qint64 most) override {
    const qint64 from = pos();
    qint64 done = 0;
    if (from < start_.size()) {
      done = std::min(start_.size() - from, most);
      std::memcpy(data, start_.constData() + from, static_cast<size_t>(done));
    }
    // The piece holding the next byte: the last that starts at or before it.
    auto piece = std::upper_bound(pieces_.begin(), pieces_.end(), from + done,
                                  [](qint64 p, const Piece& q) { return p < q.from; });
    if (piece == pieces_.begin()) return done;
    for (--piece; piece != pieces_.end() && done < most; ++piece) {
      const qint64 skip = std::max<qint64>(0, from + done - piece->from);
      const qint64 n = std::min(piece->bytes - skip, most - done);
      const qint64 got = file_.Into(piece->at + skip, data + done, n);
      done += got;
      if (got < n) break;  // the file is shorter than it was
    }
    return done;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  struct Piece {
    qint64 from;  // where it starts in what the reader sees
    qint64 at;    // and in the file
    qint64 bytes;
  };
  Reader file_;
  QByteArray start_;
  std::vector<Piece> pieces_;
  qint64 size_ = 0;
};

// A PNG without its text chunks (tEXt, zTXt, iTXt), which Qt's reader would widen, tidy
// and join at some 80 ms a megabyte for each reading of the header; they play no part in
// the pixels.
void SplicePngWithoutText(SplicedFile& d) {
  Reader& r = d.File();
  d.Keep(0, 8);
  qint64 at = 8;
  qint64 length = 0;
  while (at < r.Size()) {
    const ChunkHead head = PngChunkAt(r, at, length);
    length = head.length;
    // A cut or overlong chunk, and the end and what follows it, go to the reader as they
    // are, for it to judge.
    if (length < 0 || length > r.Size() - at - 12 || head.Is("IEND")) break;
    if (!head.IsText()) d.Keep(at, 12 + length);
    at += 12 + length;
  }
  d.Keep(at, r.Size() - at);
}

// A bitmap of the second OS/2 version whose header has only its first 16 bytes (sides,
// planes, depth; no compression), in 1, 4, 8 or 24 bits: no reader here takes that header
// (ImageMagick would read the rest of a Windows header from the palette or the rows after
// it). Given the Windows header of 40 bytes, the fields it lacks 0 but the palette's
// length, which the file gives; its palette and rows follow as they are.
bool SpliceOs2BitmapWithWindowsHeader(SplicedFile& d, const QByteArray& head) {
  Reader& r = d.File();
  if (head.size() < 30 || !head.startsWith("BM") || Le32(head, 14) != 16) return false;
  const quint32 bits = Le16(head, 28);
  const qint64 rowsAt = Le32(head, 10);
  if (!IsOs2Depth(bits) || rowsAt < 30) return false;
  const qint64 entries = bits <= 8 ? std::min<qint64>(1 << bits, (rowsAt - 30) / 4) : 0;
  constexpr int kAdded = 40 - 16;
  QByteArray start = head.left(30) + QByteArray(kAdded, '\0');
  qToLittleEndian<quint32>(static_cast<quint32>(std::min<qint64>(r.Size() + kAdded, UINT_MAX)),
                           start.data() + 2);
  qToLittleEndian<quint32>(static_cast<quint32>(std::min<qint64>(rowsAt + kAdded, UINT_MAX)),
                           start.data() + 10);
  qToLittleEndian<quint32>(40, start.data() + 14);
  qToLittleEndian<quint32>(static_cast<quint32>(entries), start.data() + 46);
  d.Begin(start);
  d.Keep(30, r.Size() - 30);
  return true;
}

}  // namespace

std::unique_ptr<QIODevice> FileForQtReader(const QString& path, QByteArray* format) {
  auto device = std::make_unique<SplicedFile>(path);
  QByteArray head(std::min<qint64>(30, device->File().Size()), Qt::Uninitialized);
  if (!device->File().HeadInto(0, head.size(), head.data(), true)) return nullptr;
  if (head.startsWith("\x89PNG\r\n\x1a\n")) {
    SplicePngWithoutText(*device);
    *format = "png";
  } else if (SpliceOs2BitmapWithWindowsHeader(*device, head)) {
    *format = "bmp";
  } else {
    return nullptr;
  }
  if (!device->Open()) return nullptr;
  return device;
}

DeclaredPicture ReadDeclaredPicture(const QString& path, int page) {
  Reader r(path);
  if (!r.Ok()) return {};
  return WalkDeclaredPicture(r, path, page);
}

bool HeaderAllows(const QString& path, int page, long long bound) {
  return DeclaredWithin(ReadDeclaredPicture(path, page), bound);
}

bool DeclaredWithin(const DeclaredPicture& d, long long bound) {
  if (d.excessive) return false;
  if (!d.known) return !d.ours;
  if (d.wholeOnly) bound = std::min(bound, kMaxWholeOnlyPixels);
  return WithinPixelBound(d.width, d.height, bound);
}

bool HeaderMemo::Allows(const QString& path, int page, long long bound) {
  const FileStamp now = StampOf(path);
  if (held_ && path == path_ && page == page_ && now == file_) {
    held_ = false;
    return DeclaredWithin(picture_, bound);
  }
  picture_ = ReadDeclaredPicture(path, page);
  held_ = now.Known();
  path_ = path;
  page_ = page;
  file_ = now;
  return DeclaredWithin(picture_, bound);
}

}  // namespace platform::imaging_detail
