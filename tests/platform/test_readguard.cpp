// A path that names a FIFO (a file name a user can give like any other): every read of a
// picture, a sound, a text or a list file takes it for a file that is not there, at once,
// instead of blocking in its open until some writer comes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/copyfile.h"
#include "platform/exif.h"
#include "platform/imaging.h"
#include "platform/imaging_codecs.h"
#include "platform/picturefile.h"
#include "platform/program_error.h"
#include "platform/readguard.h"
#include "platform/textfile.h"
#include "platform/waverecorder.h"
#include "platform/wavinfo.h"

namespace {

namespace detail = platform::imaging_detail;

// One read to try on a FIFO: name titles the test case, file is the name the FIFO is made under in
// the temporary folder, and refuses runs the read and returns true only if it treated the FIFO as
// absent.
struct FifoCase {
  const char* name;
  const char* file;  // the FIFO's name
  std::function<bool(const QString&)> refuses;
};

// Googletest prints a parameter through this overload, so a failing case shows its name instead of
// the struct's raw bytes, std::function included.
void PrintTo(const FifoCase& c, std::ostream* os) { *os << c.name; }

// The ProgramError a call raises; 0 for none.
int ErrorOf(const std::function<void()>& call) {
  // Only ProgramError is caught; any other exception leaves the call and fails the test. A call
  // that raises nothing gives 0, which matches no error number a case compares against.
  try {
    call();
  } catch (const platform::ProgramError& e) {
    return e.Number();
  }
  return 0;
}

class FifoRead : public ::testing::TestWithParam<FifoCase> {};

// Each case makes a fresh FIFO that no process ever opens for writing, so a read that opened it in
// blocking mode would hang here instead of failing.
TEST_P(FifoRead, IsTakenForAFileThatIsNotThere) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QString::fromLatin1(GetParam().file));
  // mkfifo returns 0 on success; the ASSERT stops the case when the folder cannot hold a FIFO,
  // since nothing after it would mean anything.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  EXPECT_FALSE(platform::IsRegularFile(path));
  EXPECT_TRUE(GetParam().refuses(path));
}

// The last argument titles each instance with its FifoCase name, such as
// Reads/FifoRead.IsTakenForAFileThatIsNotThere/ExifOrientation.
INSTANTIATE_TEST_SUITE_P(
    Reads, FifoRead,
    ::testing::Values(
        FifoCase{"ExifOrientation", "x.jpg",
                 [](const QString& p) { return platform::ReadExifOrientation(p) == 0; }},
        FifoCase{"LoadImageFile", "x.jpg",
                 [](const QString& p) {
                   // A new ImagingControl in each lambda, so no earlier load can leave state
                   // behind.
                   platform::ImagingControl c;
                   return ErrorOf([&] { c.LoadImageFile(p); }) == platform::kErrFileNotFound;
                 }},
        FifoCase{"LoadImageFileScaled", "x.png",
                 [](const QString& p) {
                   platform::ImagingControl c;
                   return ErrorOf([&] { c.LoadImageFileScaled(p, 100, 100); }) ==
                          platform::kErrFileNotFound;
                 }},
        FifoCase{"QueryImageFile", "x.tif",
                 [](const QString& p) {
                   platform::ImagingControl c;
                   return ErrorOf([&] { c.QueryImageFile(p); }) == platform::kErrFileNotFound;
                 }},
        FifoCase{"LoadPicture", "x.bmp",
                 [](const QString& p) {
                   return ErrorOf([&] { platform::LoadPicture(p); }) == platform::kErrFileNotFound;
                 }},
        FifoCase{"JpegReduced", "x.jpg",
                 [](const QString& p) { return detail::DecodeJpegFileReduced(p, 8, 8).isNull(); }},
        FifoCase{"PngReduced", "x.png",
                 [](const QString& p) { return detail::DecodePngReduced(p, 8, 8).isNull(); }},
        FifoCase{"BmpReduced", "x.bmp",
                 [](const QString& p) { return detail::DecodeBmpReduced(p, 8, 8).isNull(); }},
        FifoCase{"TiffReduced", "x.tif",
                 [](const QString& p) { return detail::DecodeTiffReduced(p, 8, 8).isNull(); }},
        FifoCase{"Magick", "x.psd",
                 [](const QString& p) { return detail::ReadWithMagick(p, "psd", 0).isNull(); }},
        FifoCase{"HeaderSizeReturns", "x.png",
                 [](const QString& p) {
                   // Its answer is not checked: this case passes once the call comes back at all.
                   detail::HeaderAllows(p, 0, 1);  // whatever it says, it comes back
                   return true;
                 }},
        FifoCase{"ListFile", "list.kvz",
                 [](const QString& p) {
                   // A list file opened for Input must raise kErrPathFileAccess, not
                   // kErrFileNotFound; the object is built only for what its opening raises.
                   return ErrorOf([&] { platform::TextFile f(p, platform::FileMode::Input); }) ==
                          platform::kErrPathFileAccess;
                 }},
        FifoCase{"MacroText", "macro.txt",
                 [](const QString& p) {
                   // The same number is expected when the macro text is opened in Binary mode.
                   return ErrorOf([&] { platform::TextFile f(p, platform::FileMode::Binary); }) ==
                          platform::kErrPathFileAccess;
                 }},
        FifoCase{"WavLength", "x.wav",
                 [](const QString& p) { return platform::WavDurationMs(p) == -1; }},
        FifoCase{"WavKind", "x.wav", [](const QString& p) { return !platform::IsWavFile(p); }},
        FifoCase{"Stream", "x.png",
                 [](const QString& p) { return platform::OpenStreamForReading(p) == nullptr; }},
        FifoCase{"CopySource", "x.wav",
                 [](const QString& p) {
                   // The copy must fail and must also leave no destination file behind.
                   const QString copy = p + QStringLiteral(".copy");
                   return !platform::CopyFileSafely(p, copy, false) && !QFile::exists(copy);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// What the guard opens reads as the file holds it, from any place in it.
TEST(ReadGuard, ARegularFileReadsWholeAndFromAnyPlace) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.txt"));
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // Ten bytes, offsets 0 to 9; close() flushes them before the file is opened again for reading.
  ASSERT_EQ(out.write("0123456789"), 10);
  out.close();

  QFile in(path);
  ASSERT_TRUE(platform::OpenForReading(in));
  EXPECT_EQ(in.size(), 10);
  EXPECT_EQ(in.readAll(), QByteArray("0123456789"));
  // From offset 4, three bytes are those at 4, 5 and 6, so "456".
  ASSERT_TRUE(in.seek(4));
  EXPECT_EQ(in.read(3), QByteArray("456"));

  std::FILE* stream = platform::OpenStreamForReading(path);
  ASSERT_NE(stream, nullptr);
  // Four zeroed bytes: the three read leave the fourth as the terminator EXPECT_STREQ needs.
  char buf[4] = {};
  // Offset 7 leaves exactly the last three bytes, "789", so fread returns 3.
  ASSERT_EQ(std::fseek(stream, 7, SEEK_SET), 0);
  EXPECT_EQ(std::fread(buf, 1, 3, stream), 3u);
  EXPECT_STREQ(buf, "789");
  std::fclose(stream);

  // A folder and a path that does not exist both give nullptr, like the FIFO.
  EXPECT_EQ(platform::OpenStreamForReading(dir.path()), nullptr);  // a folder
  EXPECT_EQ(platform::OpenStreamForReading(dir.filePath(QStringLiteral("gone"))), nullptr);
}

}  // namespace
