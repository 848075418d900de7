// A JPEG whose data ends before its last row (a camera program or a copy still writing it)
// is an unreadable picture, never shown in part: every layout, whole (as a cut-out reads
// it) and fitted (as a show reads it, at a reduced DCT scale). A file that lacks only its
// end marker holds all its rows and is shown, and so is one with bytes between its
// segments, which libjpeg warns of, and one whose end marker's bytes are zeros.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/background.h"
#include "platform/imaging.h"
#include "platform/imaging_codecs.h"
#include "platform/program_error.h"
#include "tests/support/files.h"
#include "tests/support/pictures.h"
#include "tests/support/timing.h"

// After <cstdio>: jpeglib.h uses FILE.
#include <jpeglib.h>

namespace {
namespace cut_jpeg {

using platform::ImagingControl;

constexpr int kWidth = 128, kHeight = 96;

// A photograph's grain: a part missing shows.
QImage Pattern() { return test_support::MakePhoto(kWidth, kHeight); }

// The pattern through libjpeg with the defaults, then `configure`: CMYK when `cmyk`, its
// levels as Adobe's writers store them (255 for no ink): red, green and blue as C, M and
// Y, and a black of its own.
QByteArray WriteJpeg(bool cmyk, const std::function<void(jpeg_compress_struct&)>& configure) {
  QImage source = Pattern();
  if (!cmyk) return test_support::LibjpegFile(source, JCS_EXT_BGRX, 90, configure);
  for (int y = 0; y < kHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      const uchar samples[4] = {uchar(qRed(line[x])), uchar(qGreen(line[x])), uchar(qBlue(line[x])),
                                uchar(128 | (x * 7 + y))};
      std::memcpy(line + x, samples, sizeof samples);
    }
  }
  return test_support::LibjpegFile(source, JCS_CMYK, 90, configure);
}

// A sequential file of one scan per component.
void ScanPerComponent(jpeg_compress_struct& info) {
  static const jpeg_scan_info kScans[] = {
      {1, {0}, 0, 63, 0, 0}, {1, {1}, 0, 63, 0, 0}, {1, {2}, 0, 63, 0, 0}};
  info.scan_info = kScans;
  info.num_scans = 3;
}

struct Layout {
  const char* name;
  std::function<QByteArray()> bytes;
  bool cmyk = false;
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

const std::vector<Layout>& Layouts() {
  static const std::vector<Layout> layouts = {
      {"baseline",
       [] {
         QByteArray data;
         QBuffer buffer(&data);
         return buffer.open(QIODevice::WriteOnly) && Pattern().save(&buffer, "JPEG", 90)
                    ? data
                    : QByteArray();
       }},
      {"progressive", [] { return test_support::ProgressiveJpeg(Pattern(), false, 2, 2); }},
      {"scan per component", [] { return WriteJpeg(false, ScanPerComponent); }},
      {"cmyk", [] { return WriteJpeg(true, [](jpeg_compress_struct&) {}); }, true},
      {"ycck progressive",
       [] {
         return WriteJpeg(true, [](jpeg_compress_struct& info) {
           jpeg_set_colorspace(&info, JCS_YCCK);
           jpeg_simple_progression(&info);
         });
       },
       true},
  };
  return layouts;
}

using Scan = test_support::JpegScan;

// What a file made from a whole one is.
struct Change {
  const char* name;
  // The changed file; empty where the layout has no such place.
  std::function<QByteArray(const QByteArray&, const std::vector<Scan>&)> apply;
  // As the whole file is; refused; or (a copy's zeros in place of the data's tail, which
  // libjpeg may decode without a warning) either, differing only in the last row of blocks.
  enum Seen { kRefused, kShown, kRefusedOrLastBlocksDiffer } seen;
};

// Whether `a` and `b` are of one size and differ only in their last `rows` rows.
bool SameAbove(const QImage& a, const QImage& b, int rows) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  for (int y = 0; y < a.height() - rows; ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), a.bytesPerLine()) != 0) return false;
  return true;
}

QByteArray CutInScan(const QByteArray& jpeg, const Scan& scan, int tenths) {
  return jpeg.left(scan.data + (scan.end - scan.data) * tenths / 10);
}

// A copy that sets the file's length first and stops a few bytes short of the end: zeros in
// place of its last `count` bytes.
template <int count>
QByteArray ZerosInPlaceOfTail(const QByteArray& jpeg, const std::vector<Scan>& = {}) {
  return jpeg.chopped(count) + QByteArray(count, '\0');
}

const Change kChanges[] = {
    {"cut early in its first scan",
     [](const QByteArray& j, const std::vector<Scan>& s) { return CutInScan(j, s.front(), 1); },
     Change::kRefused},
    {"cut in the middle of its last scan",
     [](const QByteArray& j, const std::vector<Scan>& s) { return CutInScan(j, s.back(), 5); },
     Change::kRefused},
    {"cut a few bytes before its last scan ends",
     [](const QByteArray& j, const std::vector<Scan>& s) { return j.left(s.back().end - 6); },
     Change::kRefused},
    // Every scan but the last whole: the picture lacks its last scan's part.
    {"cut before its last scan",
     [](const QByteArray& j, const std::vector<Scan>& s) {
       return s.size() > 1 ? j.left(s.back().marker) : QByteArray();
     },
     Change::kRefused},
    // A copy that sets the file's length first: zeros after the part written.
    {"cut, its length made up with zeros",
     [](const QByteArray& j, const std::vector<Scan>& s) {
       const qsizetype kept = CutInScan(j, s.back(), 5).size();
       return j.left(kept) + QByteArray(j.size() - kept, '\0');
     },
     Change::kRefused},
    // A copy that stopped within its last few bytes: its last blocks may decode from zeros.
    {"3 zeros in place of the data's tail", ZerosInPlaceOfTail<3>,
     Change::kRefusedOrLastBlocksDiffer},
    {"12 zeros in place of the data's tail", ZerosInPlaceOfTail<12>,
     Change::kRefusedOrLastBlocksDiffer},
    // A copy that stopped within its end marker holds all of its data.
    {"zeros in place of its end marker", ZerosInPlaceOfTail<2>, Change::kShown},
    {"without its end marker",
     [](const QByteArray& j, const std::vector<Scan>&) { return j.chopped(2); }, Change::kShown},
    // libjpeg warns of bytes that are no marker between two segments, as cameras write.
    {"with bytes between its segments",
     [](const QByteArray& j, const std::vector<Scan>&) {
       const qsizetype second = 4 + (static_cast<uchar>(j[4]) << 8 | static_cast<uchar>(j[5]));
       return j.left(second) + QByteArray("\x00\x11\x22", 3) + j.mid(second);
     },
     Change::kShown},
};

// The error number of a load, whole or fitted; 0 when it read.
int LoadError(ImagingControl& control, const QString& path, bool fitted) {
  try {
    fitted ? control.LoadImageFileScaled(path, kWidth / 4, kHeight / 4)
           : control.LoadImageFile(path);
    return 0;
  } catch (const platform::ProgramError& e) {
    return e.Number();
  }
}

class CutJpegTest : public ::testing::TestWithParam<Layout> {
 protected:
  QTemporaryDir dir;
};

// Each change, whole and fitted (a quarter of each side: 2/8 of the DCT scale), and the data
// decoded from memory: a cut file is refused and the control keeps the picture it held; the
// others show what the whole file shows.
TEST_P(CutJpegTest, ACutFileIsRefusedAWholeOneShown) {
  const Layout& layout = GetParam();
  const QByteArray whole = layout.bytes();
  ASSERT_GT(whole.size(), 1000);
  const std::vector<Scan> scans = test_support::JpegScansOf(whole);
  ASSERT_FALSE(scans.empty());
  ASSERT_GT(scans.back().end - scans.back().data, 100);
  ASSERT_EQ(whole.size(), scans.back().end + 2) << "the last scan ends at the end marker";
  ASSERT_NE(whole[whole.size() - 3], '\0') << "the data's own last byte is no zero";
  const QString wholePath = dir.filePath(QStringLiteral("whole.jpg"));
  test_support::WriteBytes(wholePath, whole);
  const QString held = dir.filePath(QStringLiteral("held.png"));
  ASSERT_TRUE(Pattern().scaled(8, 8).save(held));
  for (const bool fitted : {false, true}) {
    ImagingControl reference;
    ASSERT_EQ(LoadError(reference, wholePath, fitted), 0);
    const QImage shown = reference.ImagePicture();
    ASSERT_EQ(shown.size(), fitted ? QSize(kWidth / 4, kHeight / 4) : QSize(kWidth, kHeight));
    for (const Change& change : kChanges) {
      const QByteArray bytes = change.apply(whole, scans);
      if (bytes.isEmpty()) continue;
      SCOPED_TRACE(std::string(change.name) + (fitted ? ", fitted" : ", whole"));
      // A file of its own name each: a control remembers the file it refused.
      const QString path =
          dir.filePath(QStringLiteral("%1-%2.jpg").arg(&change - kChanges).arg(fitted));
      test_support::WriteBytes(path, bytes);
      ImagingControl control;
      control.LoadImageFile(held);
      const int error = LoadError(control, path, fitted);
      const QImage fromMemory =
          platform::imaging_detail::DecodeJpegReduced(bytes, shown.width(), shown.height());
      switch (change.seen) {
        case Change::kShown:
          EXPECT_EQ(error, 0);
          EXPECT_TRUE(control.ImagePicture() == shown);
          EXPECT_TRUE(fromMemory == shown) << "from memory";
          break;
        case Change::kRefused:
          EXPECT_EQ(error, platform::kErrImageFormat);
          EXPECT_EQ(control.ImageWidth(), 8) << "the held picture stays";
          EXPECT_TRUE(fromMemory.isNull());
          break;
        case Change::kRefusedOrLastBlocksDiffer: {
          // The last row of blocks (16 rows with the colour at half height) and the row
          // above it that the colour's smoothing blends in, scaled as shown.
          const int lastBlocks = fitted ? 5 : 17;
          if (error == 0) {
            EXPECT_TRUE(SameAbove(control.ImagePicture(), shown, lastBlocks));
          } else {
            EXPECT_EQ(error, platform::kErrImageFormat);
            EXPECT_EQ(control.ImageWidth(), 8) << "the held picture stays";
          }
          // From memory as from the file.
          EXPECT_EQ(fromMemory.isNull(), error != 0);
          if (!fromMemory.isNull())
            EXPECT_TRUE(SameAbove(fromMemory, shown, lastBlocks)) << "from memory";
          break;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, CutJpegTest, ::testing::ValuesIn(Layouts()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

// CMYK and YCCK, read by the program's decoder as the others, show the colours Qt's
// reader gives them.
TEST(CutJpegCmykTest, ShowsAsQtsReaderDoes) {
  QTemporaryDir dir;
  for (const Layout& layout : Layouts()) {
    if (!layout.cmyk) continue;
    SCOPED_TRACE(layout.name);
    const QString path = dir.filePath(QStringLiteral("%1.jpg").arg(layout.name));
    test_support::WriteBytes(path, layout.bytes());
    QImageReader qt(path);
    const QImage expected = qt.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull());
    ImagingControl control;
    control.LoadImageFile(path);
    EXPECT_TRUE(control.ImagePicture().convertToFormat(QImage::Format_RGB32) == expected);
  }
}

// A large progressive picture is decoded by two workers, its colour detail on the other. A
// file that lacks only its end marker, or has zeros in its place, is shown as the whole
// file is by that decode too: each decoded once, never begun again whole.
TEST(CutJpegSplitTest, AFileWithoutItsEndMarkerIsShownWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct TwoWorkers {
    TwoWorkers() { platform::SetBackgroundWorkers(2); }
    ~TwoWorkers() { platform::SetBackgroundWorkers(1); }
  } twoWorkers;
  // 2.1 megapixels: large enough to be split.
  const QByteArray whole =
      test_support::ProgressiveJpeg(test_support::MakePhoto(1999, 1051), false, 2, 2);
  const QString wholePath = dir.filePath(QStringLiteral("whole.jpg"));
  test_support::WriteBytes(wholePath, whole);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"without its end marker", whole.chopped(2)},
      {"zeros in place of its end marker", ZerosInPlaceOfTail<2>(whole)},
  };
  // 3/8 of the picture, and all of it.
  for (const QSize want : {QSize(750, 395), QSize(1999, 1051)}) {
    const QImage expected =
        platform::imaging_detail::DecodeJpegFileReduced(wholePath, want.width(), want.height());
    ASSERT_FALSE(expected.isNull());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(want.width()) + " wide");
      const QString path = dir.filePath(QStringLiteral("%1.jpg").arg(&c - cases));
      test_support::WriteBytes(path, c.bytes);
      const long long begun = platform::imaging_detail::MultiScanJpegDecodesBegun();
      const QImage shown =
          platform::imaging_detail::DecodeJpegFileReduced(path, want.width(), want.height());
      EXPECT_EQ(platform::imaging_detail::MultiScanJpegDecodesBegun() - begun, 1);
      EXPECT_TRUE(shown == expected);
    }
  }
}

}  // namespace cut_jpeg
}  // namespace
