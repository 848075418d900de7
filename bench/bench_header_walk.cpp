// Times the header walk that every picture read starts with, on files made long by many
// parts (a GIF of 5 million one-byte sub-blocks and a JPEG of 500,000 comments, each
// refused at its size query, and a PNG of 100,000 empty chunks and 20 compressed texts,
// whose texts are judged by their compressed length and which is shown), against the
// same file read whole and its parts stepped over in memory (the PNG's texts unpacked as
// far as the walk unpacks them, 16 MB). Then a slide's refusal of a PNG of 254 bytes that
// declares 20000 x 1000 and holds three rows (its size query, its load for the screen and
// the plain second load), against Qt's reader refusing the same file once. Last, a slide's
// show of a 1 x 1 PNG whose compressed text unpacks to 6 MB (its size query and its load
// for the screen), against that text unpacked once in memory; it is also to take at most
// 100 ms.
//
//   build/bench/bench_header_walk [rounds]

#include <zlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "platform/imaging.h"
#include "tests/support/timing.h"
#include "tests/support/unsized_pictures.h"

namespace {

constexpr double kTarget = 4.0;  // times the reference pass over the same file

// Unpacks every zlib stream after a "zTXt" keyword, up to 16 MB in all.
long long UnpackTexts(const QByteArray& file) {
  long long total = 0;
  std::array<unsigned char, 16384> out;
  for (qsizetype at = file.indexOf("zTXt"); at >= 0 && total <= (16ll << 20);
       at = file.indexOf("zTXt", at + 4)) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return -1;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.constData() + at + 7));
    z.avail_in = static_cast<uInt>(file.size() - at - 7);
    int status = Z_OK;
    while (status == Z_OK && total <= (16ll << 20)) {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      status = inflate(&z, Z_NO_FLUSH);
      total += static_cast<long long>(out.size() - z.avail_out);
    }
    inflateEnd(&z);
  }
  return total;
}

// The parts of a GIF, PNG or JPEG file stepped over in memory: sub-blocks, chunks (the
// texts unpacked) or segments up to the frame header. False on a layout not made here.
bool WalkInMemory(const QByteArray& b) {
  const auto byte = [&b](qsizetype at) { return at < b.size() ? uchar(b[at]) : -1; };
  if (b.startsWith("GIF")) {
    qsizetype at = 13 + 2;  // the screen, the comment's introducer and label
    for (int n = byte(at); n > 0; n = byte(at)) at += 1 + n;
    return byte(at) == 0 && byte(at + 1) == ',';
  }
  if (b.startsWith("\x89PNG")) {
    qsizetype at = 8;
    while (at + 12 <= b.size() && b.mid(at + 4, 4) != "zTXt")
      at += 12 + qsizetype(qFromBigEndian<quint32>(b.constData() + at));
    return UnpackTexts(b) > (16ll << 20);
  }
  qsizetype at = 2;
  while (byte(at) == 0xFF && byte(at + 1) == 0xFE) at += 2 + (byte(at + 2) << 8 | byte(at + 3));
  while (byte(at) == 0xFF && byte(at + 1) != 0xC0) at += 2 + (byte(at + 2) << 8 | byte(at + 3));
  return byte(at + 1) == 0xC0;
}

// The reference: the file read whole and its parts stepped over in memory.
double ReferenceMs(const QString& path) {
  QElapsedTimer t;
  t.start();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  if (!WalkInMemory(bytes)) return -1;
  return t.nsecsElapsed() / 1e6;
}

// One size query of a picture shown, in milliseconds; -1 when it was refused.
double ShownQueryMs(const QString& path) {
  QElapsedTimer t;
  t.start();
  try {
    if (platform::ImagingControl().QueryImageFile(path).width <= 0) return -1;
  } catch (const std::exception&) {
    return -1;
  }
  return t.nsecsElapsed() / 1e6;
}

// One size query, in milliseconds; -1 when the file was not refused.
double QueryMs(const QString& path) {
  QElapsedTimer t;
  t.start();
  try {
    platform::ImagingControl().QueryImageFile(path);
  } catch (const std::exception&) {
    return t.nsecsElapsed() / 1e6;
  }
  return -1;
}

// A slide's refusal of a cut picture: its size query, its load for a 1920 x 1080 screen,
// and the plain second load; -1 when a step did not refuse it.
double SlideRefusalMs(const QString& path) {
  QElapsedTimer t;
  t.start();
  platform::ImagingControl lead;
  try {
    lead.QueryImageFile(path);
    lead.LoadImageFileScaled(path, 1920, 1080);
    return -1;
  } catch (const std::exception&) {
  }
  try {
    lead.LoadImageFile(path);
    return -1;
  } catch (const std::exception&) {
  }
  return t.nsecsElapsed() / 1e6;
}

// A slide's show of a picture: its size query and its load for a 1920 x 1080 screen; -1
// when a step refused it.
double SlideShowMs(const QString& path) {
  QElapsedTimer t;
  t.start();
  platform::ImagingControl lead;
  try {
    lead.QueryImageFile(path);
    lead.LoadImageFileScaled(path, 1920, 1080);
  } catch (const std::exception&) {
    return -1;
  }
  return lead.ImagePicture().isNull() ? -1 : t.nsecsElapsed() / 1e6;
}

// The reference: the file read whole and its compressed text unpacked once in memory.
double TextUnpackMs(const QString& path) {
  QElapsedTimer t;
  t.start();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  if (UnpackTexts(file.readAll()) <= 0) return -1;
  return t.nsecsElapsed() / 1e6;
}

// A 1 x 1 PNG whose one compressed text ("a") unpacks to 6 MB of blanks.
QByteArray PngWithMegabytesOfText() {
  const auto chunk = [](const char* type, const QByteArray& data) {
    QByteArray c(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), c.data());
    const QByteArray body = QByteArray(type) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(
        static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                   static_cast<uInt>(body.size()))),
        crc.data());
    return c + body + crc;
  };
  const QByteArray ihdr = QByteArray("\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 13);
  const QByteArray text = qCompress(QByteArray(6 << 20, ' '), 9).mid(4);
  return "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr) + chunk("zTXt", QByteArray("a\0\0", 3) + text) +
         chunk("IDAT", qCompress(QByteArray("\0\x30\x60\x90", 4)).mid(4)) + chunk("IEND", {});
}

// The reference: Qt's reader refusing the same file once.
double QtRefusalMs(const QString& path) {
  QElapsedTimer t;
  t.start();
  QImageReader reader(path);
  reader.setAllocationLimit(512);
  QImage image;
  if (reader.read(&image)) return -1;
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  const int rounds = std::max(2, argc > 1 ? std::atoi(argv[1]) : 7);
  QTemporaryDir dir;
  const struct {
    const char* name;
    QByteArray bytes;
    double (*ours)(const QString&);
    double (*reference)(const QString&);
  } files[] = {
      {"blocks.gif", test_support::GifAfterManyBlocks(5000000, 12000), QueryMs, ReferenceMs},
      {"chunks.png", test_support::PngTextAfterManyChunks(), ShownQueryMs, ReferenceMs},
      {"comments.jpg", test_support::JpegAfterComments(20000, 20001, 500000), QueryMs, ReferenceMs},
      {"cut.png", test_support::PngWithFewRows(20000, 1000, 3), SlideRefusalMs, QtRefusalMs},
      {"text.png", PngWithMegabytesOfText(), SlideShowMs, TextUnpackMs},
  };
  constexpr double kTextPngBoundMs = 100;  // a small picture's show, whatever its text
  bool ok = true;
  std::printf(
      "file            bytes      first run                  steady (median of %d)"
      "      target <= %.0fx\n",
      rounds - 1, kTarget);
  for (const auto& f : files) {
    // Two copies, taken in turn: the program remembers the last file it walked, and each
    // round is to walk one afresh.
    QStringList copies;
    for (const char* prefix : {"a-", "b-"}) {
      const QString path = dir.filePath(QLatin1String(prefix) + QString::fromLatin1(f.name));
      QFile out(path);
      if (!out.open(QIODevice::WriteOnly) || out.write(f.bytes) != f.bytes.size() || !out.flush()) {
        std::fprintf(stderr, "%s: not written\n", f.name);
        return 1;
      }
      out.close();
      copies << path;
    }
    std::vector<double> ours, reference;
    for (int r = 0; r < rounds; ++r) {
      ours.push_back(f.ours(copies[r % 2]));
      reference.push_back(f.reference(copies[r % 2]));
    }
    if (*std::min_element(ours.begin(), ours.end()) < 0 ||
        *std::min_element(reference.begin(), reference.end()) < 0) {
      std::fprintf(stderr, "%s: not refused (or shown), or not read\n", f.name);
      return 1;
    }
    const auto steady = test_support::SteadyMedian;
    const double first = ours.front() / reference.front();
    const double settled = steady(ours) / steady(reference);
    std::printf("%-14s %9lld   %8.1f ms (%.2fx ref %.1f)   %8.1f ms (%.2fx ref %.1f)\n", f.name,
                static_cast<long long>(f.bytes.size()), ours.front(), first, reference.front(),
                steady(ours), settled, steady(reference));
    ok = ok && first <= kTarget && settled <= kTarget;
    if (f.ours == SlideShowMs) {
      std::printf(
          "%-14s shown within %.0f ms: %s\n", f.name, kTextPngBoundMs,
          ours.front() <= kTextPngBoundMs && steady(ours) <= kTextPngBoundMs ? "yes" : "NO");
      ok = ok && ours.front() <= kTextPngBoundMs && steady(ours) <= kTextPngBoundMs;
    }
  }
  std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
  return ok ? 0 : 1;
}
