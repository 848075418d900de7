// End to end: a picture file cut while the real program's show reads it, as a camera program
// or a network share may do. The show's decode is held by the read gate once its reader has
// the file open; the file is cut and the decode let go. The picture is an unreadable picture
// (the list loses it, as the automatic removal of read errors does), no part of it is ever
// on the screen, the show goes on to the next slide, and a log-off afterwards writes the
// settings.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "core/settings_file.h"
#include "core/state.h"
#include "tests/support/colour_slides.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/odd_pictures.h"
#include "tests/support/pictures.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::VirtualDisplay;

const QRgb kNextSlide = qRgb(30, 200, 60);

// An uncompressed RGB TIFF in tiles of 16 x 16, red: the layout libtiff's reading once took
// only from a file mapped into memory.
bool WriteRedUncompressedTiles(const QString& path, int width, int height) {
  TIFF* tif =
      test_support::OpenRgbTiff(path, width, height, 8, PLANARCONFIG_CONTIG, COMPRESSION_NONE);
  if (!tif) return false;
  TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
  TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
  std::vector<uint8_t> tile(16 * 16 * 3);
  for (size_t i = 0; i < tile.size(); i += 3) tile[i] = 220;
  bool ok = true;
  for (int y = 0; y < height && ok; y += 16)
    for (int x = 0; x < width && ok; x += 16)
      ok = TIFFWriteTile(tif, tile.data(), uint32_t(x), uint32_t(y), 0, 0) >= 0;
  TIFFClose(tif);
  return ok;
}

// A picture of one colour, and where to cut it once the show's reader has it open.
struct CutPicture {
  const char* name;
  QRgb colour;
  std::function<bool(const QString&)> write;
  // The length to cut the written file to; 0 when it is not as the test needs it.
  std::function<qint64(const QByteArray&)> cutTo;
};

// The picture is removed from the list, never shown, neither before the cut nor after it
// (the slide's second load reads the file as it is left); the show goes on to the next
// slide, and a log-off writes the settings.
void ExpectCutWhileReadRemoved(const CutPicture& picture) {
  if (const char* tool = test_support::MissingTool({"Xvfb", "import"}))
    GTEST_SKIP() << tool << " is not installed";
  QTemporaryDir dataHome;
  const QString appFolder = test_support::AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString cut = dataHome.filePath(QString::fromLatin1(picture.name));
  ASSERT_TRUE(picture.write(cut));
  const qint64 cutTo = picture.cutTo(test_support::ReadBytes(cut));
  ASSERT_GT(cutTo, 0);
  const QString goodPath = dataHome.filePath(QStringLiteral("good.png"));
  ASSERT_TRUE(test_support::WriteScreenPicture(goodPath, kNextSlide));
  const QString show = test_support::SaveRemovingShowOf(
      appFolder, dataHome.filePath(QStringLiteral("cut.kvz")), {cut, goodPath});
  ASSERT_FALSE(show.isEmpty());

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  QProcessEnvironment env = test_support::ProgramEnvironment(x.Display(), dataHome.path());
  env.insert(QStringLiteral("SLIDESHOW_TEST_READ_GATE"), QFile::encodeName(cut));
  QProcess program;
  ASSERT_TRUE(test_support::StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {show}));
  // Polled without events running: the wait itself takes note of the program's end.
  const auto ended = [&program] {
    return program.state() == QProcess::NotRunning || program.waitForFinished(0);
  };
  const QString opened = cut + QStringLiteral(".opened");
  ASSERT_TRUE(test_support::PollUntil([&] { return QFileInfo::exists(opened) || ended(); },
                                      test_support::kHangMs));
  ASSERT_TRUE(QFileInfo::exists(opened)) << "the show's read of the picture did not begin";
  ASSERT_TRUE(QFile::resize(cut, cutTo));
  test_support::WriteBytes(cut + QStringLiteral(".go"), {});

  const QString shot = dataHome.filePath(QStringLiteral("shot.png"));
  bool cutSeen = false;
  const bool shown = test_support::PollUntil(
      [&] {
        const QImage image = x.Screenshot(shot);
        if (image.isNull()) return ended();
        cutSeen = cutSeen || test_support::Covered(image, picture.colour, 8) > 0.02;
        return ended() || test_support::Covered(image, kNextSlide, 8) > 0.9;
      },
      test_support::kHangMs);
  ASSERT_FALSE(ended()) << "the program ended: "
                        << (program.exitStatus() == QProcess::CrashExit ? "signal " : "status ")
                        << program.exitCode();
  EXPECT_TRUE(shown) << "the next slide was never shown";
  EXPECT_FALSE(cutSeen) << "a part of the cut picture was shown";

  program.terminate();
  ASSERT_TRUE(program.waitForFinished(test_support::kHangMs)) << "the program did not end";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const QByteArray settings = test_support::ReadBytes(appFolder + QStringLiteral("autstart.dat"));
  EXPECT_TRUE(settings.contains("good.png"));
  EXPECT_FALSE(settings.contains(picture.name)) << "the cut picture stayed in the list";
}

TEST(EndToEndCutPictures, ATiffCutWhileTheShowReadsItIsRemovedAndTheShowGoesOn) {
  ExpectCutWhileReadRemoved(
      {"cut.tif", qRgb(220, 0, 0),
       [](const QString& path) { return WriteRedUncompressedTiles(path, 256, 192); },
       [](const QByteArray& file) {
         // Pages of it past the cut.
         return file.size() > 100000 ? file.size() / 2 : 0;
       }});
}

// A JPEG cut in its scan data: libjpeg would give its top rows, grey below.
TEST(EndToEndCutPictures, AJpegCutWhileTheShowReadsItIsRemovedAndNeverShownInPart) {
  const QRgb blue = test_support::kSlideColours[2];
  ExpectCutWhileReadRemoved(
      {"cut.jpg", blue,
       [blue](const QString& path) {
         QImage picture(VirtualDisplay::kWidth, VirtualDisplay::kHeight, QImage::Format_RGB32);
         picture.fill(blue);
         return picture.save(path, "JPEG", 90);
       },
       [](const QByteArray& file) -> qint64 {
         const std::vector<test_support::JpegScan> scans = test_support::JpegScansOf(file);
         if (scans.size() != 1 || scans[0].end - scans[0].data < 1000) return 0;
         return (scans[0].data + scans[0].end) / 2;  // half of its one scan's data
       }});
}

}  // namespace
