#pragma once
// Small picture files whose size no header walk may take on trust: a part claiming more
// bytes than the file has left, a walk made long by many empty parts, an icon entry inside
// its own directory, a TIFF whose tile dwarfs its page. Shared by the imaging tests and
// the end-to-end show of hostile files.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

#include "tests/support/pictures.h"

namespace test_support {

// The PNG chunk types whose body libpng allocates at the length the chunk declares.
inline const std::vector<QByteArray>& PngTextChunkTypes() {
  static const std::vector<QByteArray> types = {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT"};
  return types;
}

inline QByteArray PngSignatureAndHeader(quint32 width, quint32 height) {
  return "\x89PNG\r\n\x1a\n" +
         PngChunk("IHDR", Be32(width) + Be32(height) + QByteArray("\x08\x02\0\0\0", 5));
}

// An 8 x 8 PNG (57 bytes and a few more) whose chunk of `type` declares a gigabyte and
// holds a few bytes.
inline QByteArray PngChunkBeyondItsEnd(const QByteArray& type) {
  return PngSignatureAndHeader(8, 8) + Be32(1u << 30) + type + QByteArray("a\0\0\0\0\0\0\0", 8) +
         QByteArray(8, '\x20');
}

// 100,000 empty private chunks, then 20 compressed texts that each unpack to 7.6 MB:
// some 1.36 MB.
inline QByteArray PngTextAfterManyChunks() {
  QByteArray pixels;
  for (int y = 0; y < 8; ++y) pixels += '\0' + QByteArray(8 * 3, '\x20');
  QByteArray png = PngSignatureAndHeader(8, 8);
  const QByteArray empty = PngChunk("prVt", {});
  png.reserve(1500000);
  for (int i = 0; i < 100000; ++i) png += empty;
  const QByteArray text =
      PngChunk("zTXt", QByteArray("k\0\0", 3) + qCompress(QByteArray(7600000, ' '), 9).mid(4));
  for (int i = 0; i < 20; ++i) png += text;
  return png + PngChunk("IDAT", qCompress(pixels).mid(4)) + PngChunk("IEND", {});
}

// An RGB PNG declaring width x height whose compressed data ends after `rows`
// rows of zeros: 254 bytes for 20000 x 1000 and three rows.
inline QByteArray PngWithFewRows(quint32 width, quint32 height, int rows) {
  const QByteArray data = QByteArray(1 + 3 * qsizetype(width), '\0').repeated(rows);
  return PngSignatureAndHeader(width, height) + PngChunk("IDAT", qCompress(data, 9).mid(4)) +
         PngChunk("IEND", {});
}

// An icon directory of two entries whose first points into the directory itself, where a
// 7800 x 7800 grey PNG starts (its first bytes are the second entry): some 60 KB.
inline QByteArray IconEntryInsideItsDirectory() {
  const QByteArray png = "\x89PNG\r\n\x1a\n" +
                         PngChunk("IHDR", Be32(7800) + Be32(7800) + QByteArray("\x08\0\0\0\0", 5)) +
                         PngChunk("IDAT", qCompress(QByteArray(7800 * 7801, '\0'), 9).mid(4)) +
                         PngChunk("IEND", {});
  return QByteArrayLiteral("\0\0\1\0\2\0") + QByteArray(4, '\0') + Le16(1) + Le16(32) +
         Le32(quint32(png.size())) + Le32(22) + png;
}

// A baseline JPEG of 16 x 16 from Qt, made to declare width x height, with `comments`
// empty comment segments after its start.
inline QByteArray JpegAfterComments(int width, int height, int comments) {
  QImage small(16, 16, QImage::Format_RGB32);
  small.fill(qRgb(90, 90, 90));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!small.save(&buffer, "jpeg", 90)) return {};
  const qsizetype sof = data.indexOf(QByteArray("\xFF\xC0", 2));
  if (sof < 0) return {};
  data[sof + 5] = char(height >> 8);
  data[sof + 6] = char(height & 0xFF);
  data[sof + 7] = char(width >> 8);
  data[sof + 8] = char(width & 0xFF);
  return data.left(2) + QByteArray("\xFF\xFE\x00\x02", 4).repeated(comments) + data.mid(2);
}

// A little-endian TIFF of one 64 x 64 grey page (8 bits) in one strip of `stripBytes`
// declared bytes, or in one tile of `tileSide` x `tileSide` when tileSide > 0: 150 bytes.
inline QByteArray TinyTiff(quint32 tileSide, quint32 stripBytes = 16) {
  struct Entry {
    quint16 tag, type;
    quint32 value;
  };
  const quint16 kShort = 3, kLong = 4;
  const bool tiled = tileSide > 0;
  std::vector<Entry> entries = {{256, kLong, 64}, {257, kLong, 64}, {258, kShort, 8},
                                {259, kShort, 1}, {262, kShort, 1}, {277, kShort, 1}};
  const quint32 data = 8 + 2 + 10 * 12 + 4;
  if (tiled) {
    entries.push_back({322, kLong, tileSide});
    entries.push_back({323, kLong, tileSide});
    entries.push_back({324, kLong, data});
    entries.push_back({325, kLong, 16});
  } else {
    entries.insert(entries.begin() + 5, {273, kLong, data});
    entries.push_back({278, kLong, 64});
    entries.push_back({279, kLong, stripBytes});
    entries.push_back({284, kShort, 1});
  }
  QByteArray tiff = QByteArrayLiteral("II*\0") + Le32(8) + Le16(int(entries.size()));
  for (const Entry& e : entries) {
    tiff += Le16(e.tag) + Le16(e.type) + Le32(1);
    tiff += e.type == kShort ? Le16(int(e.value)) + Le16(0) : Le32(e.value);
  }
  return tiff + Le32(0) + QByteArray(16, '\x40');
}

// A GIF of a 16 x 16 screen, a comment of `blocks` one-byte sub-blocks, then one frame of
// frameSide x frameSide.
inline QByteArray GifAfterManyBlocks(int blocks, int frameSide) {
  QByteArray gif = "GIF89a" + Le16(16) + Le16(16) + QByteArray("\0\0\0", 3) + "!\xFE";
  gif.reserve(gif.size() + 2 * qsizetype(blocks) + 64);
  gif += QByteArray("\x01x", 2).repeated(blocks);
  gif += '\0';
  return gif + "," + Le16(0) + Le16(0) + Le16(frameSide) + Le16(frameSide) +
         QByteArray("\0\x02\x02\x44\x01\0;", 7);
}

}  // namespace test_support
