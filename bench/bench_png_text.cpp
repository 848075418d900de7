// Times a slide's show of PNGs that carry megabytes of plain text (its size query and its
// load for a 1920 x 1080 screen, on a control of its own), in CPU time, against the same
// file read once and each chunk's checksum checked, as any reader that checks a PNG does:
// a 1 x 1 picture with 6 MB of tEXt before its pixels (blanks, and words), 6 MB of plain
// iTXt, 6 MB of tEXt after its pixels, 6 MB in 100,000 small tEXt chunks, and 100 MB of
// tEXt in 13 chunks of 7.9 MB, whose show is also to add at most 64 MB to the process's
// peak memory. The files are written a piece at a time, so that no large block the bench
// freed is at hand for the readers.
//
//   build/bench/bench_png_text [rounds]
//
// Exits 1 when a figure misses its target, 2 when an input was not written or not shown.

#include <zlib.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <vector>

#include "bench/peak_memory.h"
#include "platform/imaging.h"
#include "tests/support/timing.h"

namespace {

constexpr double kTarget = 4.0;      // times the reference's CPU time
constexpr double kMostAddedMb = 64;  // the largest file's show, added to the peak

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// What a chunk's data holds after its first bytes.
enum class Fill { Blanks, Words, Xs };

// Writes a PNG file a chunk at a time, and a long chunk's data a piece at a time.
class PngWriter {
 public:
  explicit PngWriter(const QString& path) : out_(path) {
    ok_ = out_.open(QIODevice::WriteOnly) && out_.write("\x89PNG\r\n\x1a\n", 8) == 8;
  }
  // `head`, then `bytes` more of `fill`.
  void Chunk(const char* type, const QByteArray& head, qint64 bytes = 0, Fill fill = Fill::Xs) {
    std::array<char, 4> length;
    qToBigEndian<quint32>(static_cast<quint32>(head.size() + bytes), length.data());
    Put(QByteArray(length.data(), 4), false);
    crc_ = crc32(0, nullptr, 0);
    Put(QByteArray(type, 4), true);
    Put(head, true);
    QByteArray piece(std::min<qint64>(64 << 10, bytes), fill == Fill::Blanks ? ' ' : 'x');
    for (qint64 left = bytes; left > 0; left -= piece.size()) {
      if (fill == Fill::Words) {
        for (char& c : piece)
          c = static_cast<char>(random_.bounded(8) == 0 ? ' ' : 'a' + random_.bounded(26));
      }
      Put(left < piece.size() ? piece.left(left) : piece, true);
    }
    qToBigEndian<quint32>(static_cast<quint32>(crc_), length.data());
    Put(QByteArray(length.data(), 4), false);
  }
  void Header() {
    Chunk("IHDR", QByteArray::fromHex("00000001000000010802000000"));  // 1 x 1, 8-bit RGB
  }
  void Pixels() { Chunk("IDAT", qCompress(QByteArray("\0\x30\x60\x90", 4)).mid(4)); }
  bool End() {
    Chunk("IEND", {});
    return ok_ && out_.flush();
  }
  qint64 Size() const { return out_.size(); }

 private:
  void Put(const QByteArray& bytes, bool summed) {
    if (summed)
      crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(bytes.constData()),
                   static_cast<uInt>(bytes.size()));
    ok_ = ok_ && out_.write(bytes) == bytes.size();
  }
  QFile out_;
  bool ok_ = false;
  uLong crc_ = 0;
  QRandomGenerator random_{79};
};

// Each file: a 1 x 1 picture of colour 30 60 90 and its text.
bool Blanks(PngWriter& w) {
  w.Header();
  w.Chunk("tEXt", QByteArray("Comment\0", 8), 6 << 20, Fill::Blanks);
  w.Pixels();
  return w.End();
}
bool Words(PngWriter& w) {
  w.Header();
  w.Chunk("tEXt", QByteArray("Description\0", 12), 6 << 20, Fill::Words);
  w.Pixels();
  return w.End();
}
bool PlainITxt(PngWriter& w) {
  w.Header();
  w.Chunk("iTXt", QByteArray("XML\0\0\0\0\0", 8), 6 << 20, Fill::Words);
  w.Pixels();
  return w.End();
}
bool TextAfter(PngWriter& w) {
  w.Header();
  w.Pixels();
  w.Chunk("tEXt", QByteArray("Comment\0", 8), 6 << 20, Fill::Words);
  return w.End();
}
bool SmallTexts(PngWriter& w) {
  w.Header();
  for (int i = 0; i < 100000; ++i) w.Chunk("tEXt", "k" + QByteArray::number(i) + '\0', 50);
  w.Pixels();
  return w.End();
}
bool LargeTexts(PngWriter& w) {
  w.Header();
  for (int i = 0; i < 13; ++i) w.Chunk("tEXt", QByteArray("k\0", 2), 7900000, Fill::Words);
  w.Pixels();
  return w.End();
}

// A slide's show: the size query and the load for the screen; -1 when a step refused the
// picture or it is not the file's colour.
double SlideShowMs(const QString& path) {
  const double start = ThreadCpuMs();
  platform::ImagingControl lead;
  try {
    lead.QueryImageFile(path);
    lead.LoadImageFileScaled(path, 1920, 1080);
  } catch (const std::exception&) {
    return -1;
  }
  const QImage& shown = lead.ImagePicture();
  if (shown.size() != QSize(1, 1) || (shown.pixel(0, 0) & 0xFFFFFF) != 0x306090) return -1;
  return ThreadCpuMs() - start;
}

// The reference: the file read once, a megabyte at a time, and each chunk's checksum
// checked, as a reader that checks the file does; -1 on a checksum that does not match.
double ReadAndCheckMs(const QString& path) {
  const double start = ThreadCpuMs();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return -1;
  std::vector<uchar> block(1 << 20);
  qint64 held = 0;  // bytes in the block, from `used` on, not yet taken
  qint64 used = 0;
  qint64 total = 0;  // bytes read from the file
  // The next `n` bytes of the file, checksummed into `crc` (or copied out, `out` given).
  const auto take = [&](qint64 n, uLong* crc, uchar* out) {
    while (n > 0) {
      if (held == 0) {
        used = 0;
        held = file.read(reinterpret_cast<char*>(block.data()), static_cast<qint64>(block.size()));
        if (held <= 0) return false;
        total += held;
      }
      const qint64 part = std::min(n, held);
      if (crc) *crc = crc32(*crc, block.data() + used, static_cast<uInt>(part));
      if (out) out = std::copy_n(block.data() + used, part, out);
      used += part;
      held -= part;
      n -= part;
    }
    return true;
  };
  std::array<uchar, 8> head;
  if (!take(8, nullptr, head.data())) return -1;  // the signature
  while (take(8, nullptr, head.data())) {
    uLong crc = crc32(0, head.data() + 4, 4);
    std::array<uchar, 4> stored;
    if (!take(qFromBigEndian<quint32>(head.data()), &crc, nullptr) ||
        !take(4, nullptr, stored.data()) || crc != qFromBigEndian<quint32>(stored.data()))
      return -1;
  }
  if (total != file.size()) return -1;
  return ThreadCpuMs() - start;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  const int rounds = std::max(2, argc > 1 ? std::atoi(argv[1]) : 7);
  QTemporaryDir dir;
  // The readers' first use, as the program's start makes it (WarmUpImageDecoders): a plain
  // picture shown once, untimed.
  const QString plain = dir.filePath(QStringLiteral("plain.png"));
  {
    PngWriter w(plain);
    w.Header();
    w.Pixels();
    if (!w.End()) {
      std::fprintf(stderr, "plain.png: not written\n");
      return 2;
    }
  }
  if (SlideShowMs(plain) < 0) {
    std::fprintf(stderr, "plain.png: not shown\n");
    return 2;
  }
  const struct {
    const char* name;
    bool (*write)(PngWriter&);
  } files[] = {
      {"blanks.png", Blanks},   {"words.png", Words},      {"itxt.png", PlainITxt},
      {"after.png", TextAfter}, {"small.png", SmallTexts}, {"large.png", LargeTexts},
  };
  bool ok = true;
  std::printf(
      "file          bytes      first run (CPU)              steady (median of %d)"
      "          target <= %.0fx\n",
      rounds - 1, kTarget);
  for (const auto& f : files) {
    const QString path = dir.filePath(QString::fromLatin1(f.name));
    qint64 bytes = 0;
    {
      PngWriter w(path);
      if (!f.write(w)) {
        std::fprintf(stderr, "%s: not written\n", f.name);
        return 2;
      }
      bytes = w.Size();
    }
    std::vector<double> ours, reference;
    for (int r = 0; r < rounds; ++r) {
      ours.push_back(SlideShowMs(path));
      reference.push_back(ReadAndCheckMs(path));
    }
    if (*std::min_element(ours.begin(), ours.end()) < 0 ||
        *std::min_element(reference.begin(), reference.end()) < 0) {
      std::fprintf(stderr, "%s: not shown, or not read\n", f.name);
      return 2;
    }
    const auto steady = test_support::SteadyMedian;
    const double first = ours.front() / reference.front();
    const double settled = steady(ours) / steady(reference);
    std::printf("%-11s %10lld   %8.1f ms (%5.2fx ref %6.1f)   %8.1f ms (%5.2fx ref %6.1f)\n",
                f.name, static_cast<long long>(bytes), ours.front(), first, reference.front(),
                steady(ours), settled, steady(reference));
    ok = ok && first <= kTarget && settled <= kTarget;
  }
  // The largest file's show, for memory: its text is never held.
  const double added =
      bench::PeakAddedMb([&] { SlideShowMs(dir.filePath(QStringLiteral("large.png"))); });
  std::printf("large.png show adds %.1f MB to the peak (target <= %.0f MB)\n", added, kMostAddedMb);
  ok = ok && added >= 0 && added <= kMostAddedMb;
  std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
  return ok ? 0 : 1;
}
