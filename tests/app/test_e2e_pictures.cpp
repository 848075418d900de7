// End to end: the real program shows a slideshow of hostile picture files, each a few
// hundred bytes or kilobytes declaring a picture or a chunk of gigabytes, or a few
// megabytes of parts costing minutes to walk, and one good picture. Each hostile slide is an
// unreadable picture (the list loses it, as the automatic removal of read errors does), the good
// one is shown, and the program's peak memory stays below 400 MB. A large picture ImageMagick reads
// is shown within the same bound.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "tests/support/colour_slides.h"
#include "tests/support/odd_pictures.h"
#include "tests/support/pictures.h"
#include "tests/support/unsized_pictures.h"

// After <cstdio>: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::Be32;
using test_support::Le16;
using test_support::Le32;
using test_support::MissingTool;
using test_support::PngChunk;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::StartProgram;
using test_support::VirtualDisplay;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLIDESHOW_TEST_SANITIZED 1
#endif
#endif
// The program's whole peak memory. A sanitized program also carries the sanitizer's shadow
// memory and red zones (some 130 MB more for a picture decoded whole): the same pictures,
// with the bound allowing for that.
#ifdef SLIDESHOW_TEST_SANITIZED
constexpr long long kMemoryBoundKb = 400 * 1000 * 3 / 2;
#else
constexpr long long kMemoryBoundKb = 400 * 1000;
#endif
const QRgb kGood = qRgb(30, 200, 60);

double Covered(const QImage& image, QRgb c) { return test_support::Covered(image, c, 8); }

// The process's peak resident memory (VmHWM, kB); -1 when it cannot be read.
long long PeakMemoryKb(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  }
  return -1;
}

// 162 bytes: a V4 header declaring 520 x 262,152 pixels of 8 bits, rows top down, a
// palette of ten colours and no pixels.
QByteArray TallBitmap() {
  QByteArray info = Le32(108) + Le32(520) + Le32(quint32(-262152)) + Le16(1) + Le16(8) + Le32(0) +
                    Le32(0) + Le32(2835) + Le32(2835) + Le32(10) + Le32(0);
  info += QByteArray(108 - info.size(), '\0');
  return "BM" + Le32(162) + Le32(0) + Le32(162) + info + QByteArray(40, '\x40');
}

// An 8 x 8 PNG whose compressed text unpacks to 24 MB, in some 70 KB.
QByteArray TextBombPng() {
  QByteArray pixels;
  for (int y = 0; y < 8; ++y) pixels += '\0' + QByteArray(8 * 3, '\x20');
  const QByteArray zeros = qCompress(QByteArray(6 << 20, ' '), 9).mid(4);
  QByteArray png =
      "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", Be32(8) + Be32(8) + QByteArray("\x08\x02\0\0\0", 5));
  for (const char* key : {"a", "b", "c", "d"})
    png += PngChunk("zTXt", QByteArray(key) + '\0' + '\0' + zeros);
  return png + PngChunk("IDAT", qCompress(pixels).mid(4)) + PngChunk("IEND", {});
}

// A GIF of a 16 x 16 screen whose one frame is 12000 x 12000.
QByteArray WideFrameGif() {
  return "GIF89a" + Le16(16) + Le16(16) + QByteArray("\0\0\0", 3) + "," + Le16(0) + Le16(0) +
         Le16(12000) + Le16(12000) + QByteArray("\0\x02\x02\x44\x01\0;", 7);
}

// A progressive 4:4:4 file of 16 x 16 grey blocks from libjpeg.
QByteArray SmallProgressiveJpeg() {
  QImage source(16, 16, QImage::Format_RGB32);
  source.fill(qRgb(128, 128, 128));
  return test_support::ProgressiveJpeg(source, false, 1, 1, 75);
}

// The small file made to declare width x height and cut after its first `scans` scans.
QByteArray ClaimingJpeg(int width, int height, int scans) {
  QByteArray data = SmallProgressiveJpeg();
  const qsizetype sof = data.indexOf(QByteArray("\xFF\xC2", 2));
  if (sof < 0) return {};
  data[sof + 5] = char(height >> 8);
  data[sof + 6] = char(height & 0xFF);
  data[sof + 7] = char(width >> 8);
  data[sof + 8] = char(width & 0xFF);
  // The end of scan `scans`: past its header, the first marker that is no restart.
  qsizetype sos = sof;
  for (int i = 0; i < scans; ++i) {
    sos = data.indexOf(QByteArray("\xFF\xDA", 2), sos + 2);
    if (sos < 0) return {};
  }
  qsizetype end =
      sos + 2 + (static_cast<uchar>(data[sos + 2]) << 8) + static_cast<uchar>(data[sos + 3]);
  while (end + 1 < data.size()) {
    const uchar next = static_cast<uchar>(data[end + 1]);
    if (static_cast<uchar>(data[end]) == 0xFF && next != 0 && (next < 0xD0 || next > 0xD7)) break;
    ++end;
  }
  return data.left(end);
}

// 65500 x 65500 (4:4:4) cut after its first scan: some 250 bytes.
QByteArray HugeFirstScanJpeg() { return ClaimingJpeg(65500, 65500, 1); }

// 20000 x 20000 with a thousand AC scans of the first component that hold no data.
QByteArray EndlessScansJpeg() {
  const QByteArray emptyScan("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00", 10);
  return ClaimingJpeg(20000, 20000, 2) + emptyScan.repeated(1000) + QByteArray("\xFF\xD9", 2);
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A screen-sized picture of the good colour.
QString GoodPicture(const QTemporaryDir& dataHome) {
  const QString path = dataHome.path() + QStringLiteral("/good.png");
  return test_support::WriteScreenPicture(path, kGood) ? path : QString();
}

// The slideshow file of `slides`, full screen, a slide every `intervalSeconds`, read errors
// removed without asking.
QString MakeShow(const QTemporaryDir& dataHome, const QString& appFolder, const QStringList& slides,
                 int intervalSeconds = 1) {
  return test_support::SaveRemovingShowOf(
      appFolder, dataHome.path() + QStringLiteral("/pictures.kvz"), slides, intervalSeconds);
}

struct ShowRun {
  long long peakKb = -1;
  QByteArray settings;  // autstart.dat as the program left it
  bool shown = false;
};

// Starts the program on `show`, waits until the screen is mostly `colour`, reads its peak
// memory, ends it with SIGTERM (a log-off) and reads the settings it saved.
ShowRun ShowUntil(const QTemporaryDir& dataHome, const QString& appFolder, const QString& show,
                  QRgb colour) {
  ShowRun run;
  VirtualDisplay x;
  if (!x.Start()) {
    ADD_FAILURE() << "no virtual display";
    return run;
  }
  const QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());
  QProcess program;
  if (!StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {show})) {
    ADD_FAILURE() << "the program did not start";
    return run;
  }
  const QString shot = dataHome.path() + QStringLiteral("/shot.png");
  run.shown = PollUntil(
      [&] {
        const QImage image = x.Screenshot(shot);
        return program.state() != QProcess::Running ||
               (!image.isNull() && Covered(image, colour) > 0.9);
      },
      test_support::kHangMs);
  run.shown = run.shown && program.state() == QProcess::Running;
  run.peakKb = PeakMemoryKb(program.processId());
  program.terminate();
  if (!program.waitForFinished(test_support::kHangMs)) {
    program.kill();
    program.waitForFinished(5000);
  }
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  run.settings = test_support::ReadBytes(appFolder + QStringLiteral("autstart.dat"));
  return run;
}

TEST(EndToEndPictures, HostileFilesAreUnreadablePicturesAndCostLittleMemory) {
  if (const char* tool = MissingTool({"Xvfb", "import"}))
    GTEST_SKIP() << tool << " is not installed";
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const struct {
    const char* name;
    QByteArray bytes;
  } hostile[] = {
      {"tall.bmp", TallBitmap()},
      {"frame.gif", WideFrameGif()},
      {"first-scan.jpg", HugeFirstScanJpeg()},
      {"scans.jpg", EndlessScansJpeg()},
      {"screen.gif", test_support::LargeScreenGif(9999, 9999)},
      {"three-rows.png", test_support::PngWithFewRows(20000, 1000, 3)},
      // 100 megapixels with the colour at full resolution: more blocks of coefficients
      // than a decode may hold.
      {"full-colour.jpg", test_support::ProgressiveJpegDeclaring(10000, 10000, false, 1, 1)},
  };
  QStringList slides;
  for (const auto& h : hostile) {
    ASSERT_FALSE(h.bytes.isEmpty()) << h.name;
    ASSERT_LT(h.bytes.size(), 100000) << h.name;
    const QString path = dataHome.path() + QLatin1Char('/') + QLatin1String(h.name);
    ASSERT_TRUE(WriteBytes(path, h.bytes)) << h.name;
    slides << path;
  }
  // The old raster formats read by the program's own readers, declaring 65535 x 65535 in
  // a few dozen bytes.
  const struct {
    const char* name;
    QByteArray bytes;
  } oldRasters[] = {
      {"huge.msp", test_support::MspHead(true, 65535, 65535) + QByteArray(64, '\0')},
      {"huge.img",
       test_support::GemHead(8, 1, 1, 65535, 65535) + QByteArray("\0\0\xff\xff\x7f", 5)},
  };
  for (const auto& h : oldRasters) {
    const QString path = dataHome.path() + QLatin1Char('/') + QLatin1String(h.name);
    ASSERT_TRUE(WriteBytes(path, h.bytes)) << h.name;
    slides << path;
  }
  ASSERT_EQ(hostile[0].bytes.size(), 162);
  ASSERT_EQ(hostile[4].bytes.size(), 29);
  // Texts that would unpack to 24 MB: the picture is shown without them, at no cost.
  const QString textBomb = dataHome.path() + QStringLiteral("/text.png");
  ASSERT_TRUE(WriteBytes(textBomb, TextBombPng()));
  slides << textBomb;
  // Files whose size the header walk cannot establish, or reaches only at the end of a long
  // file: a chunk claiming a gigabyte past the end, an icon entry inside its own directory, 5000
  // comments before a JPEG's frame, a TIFF tile of 65520 x 65520, millions of GIF sub-blocks before
  // a frame.
  std::vector<std::pair<QString, QByteArray>> unsized;
  for (const QByteArray& type : test_support::PngTextChunkTypes()) {
    unsized.emplace_back(QStringLiteral("beyond-%1.png").arg(QString::fromLatin1(type)),
                         test_support::PngChunkBeyondItsEnd(type));
  }
  unsized.emplace_back("inside.ico", test_support::IconEntryInsideItsDirectory());
  unsized.emplace_back("comments.jpg", test_support::JpegAfterComments(20000, 20001, 5000));
  unsized.emplace_back("tile.tif", test_support::TinyTiff(65520));
  unsized.emplace_back("blocks.gif", test_support::GifAfterManyBlocks(5000000, 12000));
  for (const auto& [name, bytes] : unsized) {
    ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
    ASSERT_LT(bytes.size(), 11000000) << name.toStdString();
    const QString path = dataHome.path() + QLatin1Char('/') + name;
    ASSERT_TRUE(WriteBytes(path, bytes)) << name.toStdString();
    slides << path;
  }
  const QString good = GoodPicture(dataHome);
  ASSERT_FALSE(good.isEmpty());
  slides << good;
  const QString show = MakeShow(dataHome, appFolder, slides);

  const ShowRun run = ShowUntil(dataHome, appFolder, show, kGood);
  EXPECT_TRUE(run.shown) << "the good picture after the hostile ones was never shown";
  ASSERT_GT(run.peakKb, 0);
  EXPECT_LT(run.peakKb, kMemoryBoundKb) << "peak memory " << run.peakKb << " kB";
  // Each hostile slide was an unreadable picture: removed from the list the program saved.
  ASSERT_FALSE(run.settings.isEmpty());
  EXPECT_TRUE(run.settings.contains("good.png"));
  EXPECT_TRUE(run.settings.contains("text.png"));
  for (const auto& h : hostile) EXPECT_FALSE(run.settings.contains(h.name)) << h.name;
  for (const auto& h : oldRasters) EXPECT_FALSE(run.settings.contains(h.name)) << h.name;
  for (const auto& [name, bytes] : unsized)
    EXPECT_FALSE(run.settings.contains(name.toUtf8())) << name.toStdString();
}

// A GIF of 25 megapixels, the most of a format decoded whole, in 29 bytes: it is read (the
// list keeps it) and the program stays within the same bound. Qt tells the size of its
// one-pixel frame, so the show asks for it reduced to a single pixel.
TEST(EndToEndPictures, AGifAsLargeAsIsReadWholeIsShownWithinTheMemoryBound) {
  if (const char* tool = MissingTool({"Xvfb", "import"}))
    GTEST_SKIP() << tool << " is not installed";
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString gif = dataHome.path() + QStringLiteral("/screen.gif");
  ASSERT_TRUE(WriteBytes(gif, test_support::LargeScreenGif(5000, 5000)));
  const QString good = GoodPicture(dataHome);
  ASSERT_FALSE(good.isEmpty());
  const QString show = MakeShow(dataHome, appFolder, {gif, good});

  const ShowRun run = ShowUntil(dataHome, appFolder, show, kGood);
  EXPECT_TRUE(run.shown) << "the good picture after the GIF was never shown";
  ASSERT_GT(run.peakKb, 0);
  EXPECT_LT(run.peakKb, kMemoryBoundKb) << "peak memory " << run.peakKb << " kB";
  EXPECT_TRUE(run.settings.contains("screen.gif")) << "the GIF was refused";
}

// A 6000 x 6000 PSD (36 megapixels, above the 128 MiB the program lets ImageMagick hold in
// memory and the 256 MiB of Debian's policy) is shown, not refused, within the same bound.
TEST(EndToEndPictures, ALargePsdIsShownWithinTheMemoryBound) {
  if (const char* tool = MissingTool({"Xvfb", "import"}))
    GTEST_SKIP() << tool << " is not installed";
  if (const char* why = test_support::NoRoomForALargePicture()) GTEST_SKIP() << why;
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString psd = dataHome.path() + QStringLiteral("/large.psd");
  ASSERT_TRUE(test_support::WriteTwoColourPsd(psd, 6000, 6000, kGood, kGood));
  const QString show = MakeShow(dataHome, appFolder, {psd});

  const ShowRun run = ShowUntil(dataHome, appFolder, show, kGood);
  EXPECT_TRUE(run.shown) << "the PSD was not shown";
  ASSERT_GT(run.peakKb, 0);
  EXPECT_LT(run.peakKb, kMemoryBoundKb) << "peak memory " << run.peakKb << " kB";
  EXPECT_TRUE(run.settings.contains("large.psd"));
}

// ---- Layouts Qt's readers showed wrongly or refused, and the old raster formats --------

// A show of whole screens, each of one colour in a layout Qt's readers got wrong (16-bit
// Targa, a 16-bit PNG with a transparent colour, 11-11-10 bit fields, a run-length BMP
// that gives no pixel) or ImageMagick's (Targas with an identifier field, alpha all 0,
// grey with alpha, an unused colour map), refused (CMYK of 16 bits) or had no reader for
// (Microsoft Paint, GEM raster): every slide comes on the screen in its own colour, and none is
// removed from the list as unreadable. The show repeats, so a slide missed by one screenshot comes
// again.
// A plain 24-bit Targa stored from its bottom row up, without the closing record older
// tools leave out, fills the screen upright: red above, blue below.
TEST(EndToEndPictures, ATargaStoredBottomUpIsShownUpright) {
  if (const char* tool = MissingTool({"Xvfb", "import"}))
    GTEST_SKIP() << tool << " is not installed";
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const int w = VirtualDisplay::kWidth, h = VirtualDisplay::kHeight;
  QImage picture(w, h, QImage::Format_ARGB32);
  picture.fill(qRgb(255, 0, 0));
  QPainter(&picture).fillRect(0, h / 2, w, h - h / 2, QColor(0, 0, 255));
  const test_support::TargaLayout layout{2, 24, false, test_support::TargaOrigin::BottomLeft,
                                         false};
  const QString targa = dataHome.path() + QStringLiteral("/upright.tga");
  ASSERT_TRUE(WriteBytes(targa, test_support::TargaFile(picture, layout)));
  const QString show = MakeShow(dataHome, appFolder, {targa});

  VirtualDisplay x;
  ASSERT_TRUE(x.Start()) << "no virtual display";
  QProcess program;
  ASSERT_TRUE(StartProgram(program, QStringLiteral(SLIDESHOW_BIN),
                           ProgramEnvironment(x.Display(), dataHome.path()), {show}));
  const QString shot = dataHome.path() + QStringLiteral("/shot.png");
  QImage last;
  const auto upright = [&] {
    return !last.isNull() && Covered(last.copy(0, 0, w, h / 2), qRgb(255, 0, 0)) > 0.9 &&
           Covered(last.copy(0, h / 2, w, h - h / 2), qRgb(0, 0, 255)) > 0.9;
  };
  (void)PollUntil(
      [&] {
        last = x.Screenshot(shot);
        return program.state() != QProcess::Running || upright();
      },
      test_support::kHangMs);
  EXPECT_TRUE(upright()) << "the picture was never shown upright";
  program.terminate();
  if (!program.waitForFinished(test_support::kHangMs)) {
    program.kill();
    program.waitForFinished(5000);
  }
}

// w x h of one colour in 16-bit samples, a strip of 64 rows at a time, plane after plane.
bool UniformPlanar16Tiff(const QString& path, int r, int g, int b) {
  constexpr int w = VirtualDisplay::kWidth, h = VirtualDisplay::kHeight, rows = 64;
  TIFF* tif = test_support::OpenRgbTiff(path, w, h, 16, PLANARCONFIG_SEPARATE, COMPRESSION_LZW);
  if (!tif) return false;
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rows);
  const int strips = (h + rows - 1) / rows;
  bool ok = true;
  const int levels[] = {r, g, b};
  for (int p = 0; p < 3 && ok; ++p) {
    std::vector<uint16_t> strip(size_t(w) * rows, uint16_t(levels[p] * 257));
    for (int s = 0; s < strips && ok; ++s)
      ok = TIFFWriteEncodedStrip(tif, uint32_t(p * strips + s), strip.data(),
                                 tmsize_t(w) * std::min(rows, h - s * rows) * 2) >= 0;
  }
  TIFFClose(tif);
  return ok;
}

TEST(EndToEndPictures, LayoutsQtGotWrongAndOldRastersAreShownInTheirOwnColours) {
  if (const char* tool = MissingTool({"Xvfb", "import"}))
    GTEST_SKIP() << tool << " is not installed";
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  constexpr int w = VirtualDisplay::kWidth, h = VirtualDisplay::kHeight;
  auto bytes = [](const QByteArray& data) {
    return [data](const QString& path) { return WriteBytes(path, data); };
  };
  const auto bottom = test_support::TargaOrigin::BottomLeft;
  const auto top = test_support::TargaOrigin::TopLeft;
  auto targa = [](QRgb colour, test_support::TargaLayout layout) {
    return [colour, layout](const QString& path) {
      QImage picture(w, h, QImage::Format_ARGB32);
      picture.fill(colour);
      return WriteBytes(path, test_support::TargaFile(picture, layout));
    };
  };
  const struct {
    const char* name;
    std::function<bool(const QString&)> write;
    QRgb colour;
  } cases[] = {
      {"red16.tga", bytes(test_support::UniformTarga16(w, h, 31, 0, 0)), qRgb(255, 0, 0)},
      {"green-deep.png", bytes(test_support::UniformDeepPng(w, h, 0, 255, 0)), qRgb(0, 255, 0)},
      {"blue-fields.bmp", bytes(test_support::UniformWideFieldsBmp(w, h, 0, 0, 1023)),
       qRgb(0, 0, 255)},
      {"cyan-skipped.bmp", bytes(test_support::AllSkippedRleBmp(w, h, qRgb(0, 255, 255))),
       qRgb(0, 255, 255)},
      {"yellow-cmyk.tif",
       [](const QString& path) {
         return test_support::WriteUniformCmyk16Tiff(path, w, h, 0, 0, 0xFFFF, 0);
       },
       qRgb(255, 255, 0)},
      // 16-bit RGB stored plane by plane, which Qt's reader garbled; 16-bit pixels of 2, 3
      // and 1 bits, which it showed at 128, 224 and 128.
      {"olive-planar16.tif",
       [](const QString& path) { return UniformPlanar16Tiff(path, 64, 192, 32); },
       qRgb(64, 192, 32)},
      {"aqua-fields231.bmp",
       bytes(test_support::BmpHead(40, w, h, 16, 3, 0, Le32(0x30) + Le32(0x0E) + Le32(0x01),
                                   Le16(2 << 4 | 7 << 1 | 1).repeated(w * h))),
       qRgb(170, 255, 255)},
      {"magenta.img", bytes(test_support::UniformGem(w, h, qRgb(255, 0, 255))), qRgb(255, 0, 255)},
      {"white.msp", bytes(test_support::WhiteMsp(w, h)), qRgb(255, 255, 255)},
      // Targa: an identifier field before the pixels and the closing record after them;
      // a 32-bit picture whose alpha bytes are all 0; grey with alpha; 16 bits with a
      // colour map it does not use.
      {"orange-id.tga", targa(qRgb(255, 128, 0), {2, 24, false, bottom, true, 26}),
       qRgb(255, 128, 0)},
      {"violet-zero-alpha.tga",
       targa(qRgb(128, 0, 255), {2, 32, true, bottom, false, 0, false, -1, true}),
       qRgb(128, 0, 255)},
      {"grey-alpha.tga", targa(qRgb(128, 128, 128), {3, 16, false, top, true, 3}),
       qRgb(128, 128, 128)},
      {"teal-map16.tga", targa(qRgb(0, 132, 132), {2, 16, false, bottom, false, 0, true}),
       qRgb(0, 132, 132)},
  };
  QStringList slides;
  for (const auto& c : cases) {
    const QString path = dataHome.path() + QLatin1Char('/') + QLatin1String(c.name);
    ASSERT_TRUE(c.write(path)) << c.name;
    slides << path;
  }
  // Each slide stays up over several screenshots, which a busy machine may take two seconds
  // or more apart: a slide of one second could be missed pass after pass.
  const QString show = MakeShow(dataHome, appFolder, slides, 3);

  VirtualDisplay x;
  ASSERT_TRUE(x.Start()) << "no virtual display";
  QProcess program;
  ASSERT_TRUE(StartProgram(program, QStringLiteral(SLIDESHOW_BIN),
                           ProgramEnvironment(x.Display(), dataHome.path()), {show}));
  const QString shot = dataHome.path() + QStringLiteral("/shot.png");
  std::vector<bool> seen(std::size(cases), false);
  (void)PollUntil(
      [&] {
        const QImage image = x.Screenshot(shot);
        for (size_t i = 0; i < std::size(cases); ++i)
          if (!image.isNull() && Covered(image, cases[i].colour) > 0.9) seen[i] = true;
        return program.state() != QProcess::Running ||
               std::all_of(seen.begin(), seen.end(), [](bool b) { return b; });
      },
      test_support::kHangMs);
  EXPECT_EQ(program.state(), QProcess::Running);
  program.terminate();
  if (!program.waitForFinished(test_support::kHangMs)) {
    program.kill();
    program.waitForFinished(5000);
  }
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_TRUE(seen[i]) << cases[i].name;
  const QByteArray settings = test_support::ReadBytes(appFolder + QStringLiteral("autstart.dat"));
  ASSERT_FALSE(settings.isEmpty());
  for (const auto& c : cases) EXPECT_TRUE(settings.contains(c.name)) << c.name;
}

}  // namespace
