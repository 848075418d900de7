// The shared routines: numeric reading, paths, file tests, closing what the program
// opened, and the string sort.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "core/common.h"
#include "core/services.h"
#include "core/state.h"
#include "tests/support/files.h"
#include "tests/support/permissions.h"

namespace {

struct NumberCase {
  const char* text;
  double value;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// --- SafeVal -------------------------------------------------------------------

class SafeValTest : public ::testing::TestWithParam<NumberCase> {};

// EXPECT_DOUBLE_EQ allows a few units in the last place, so values such as 3.5 or -25 reached
// through different reading routes still compare equal.
TEST_P(SafeValTest, GivesTheNumericValue) {
  EXPECT_DOUBLE_EQ(core::SafeVal(QString::fromUtf8(GetParam().text)), GetParam().value);
}

// The cases trace SafeVal's reading: the leading number up to the first character that cannot
// continue it ("12abc" gives 12), blanks inside the number skipped (" 1 2" gives 12), empty or
// letter-only text gives 0, and "&H10" reads as hex 16. Where the standard reading would overflow,
// as with "1E400", the value is rebuilt from the digits alone, so 1, 4, 0, 0 give 1400 and
// "-2D999x" gives -2999.
INSTANTIATE_TEST_SUITE_P(
    Texts, SafeValTest,
    ::testing::Values(NumberCase{"12abc", 12}, NumberCase{" 1 2", 12}, NumberCase{"", 0},
                      NumberCase{"-5", -5}, NumberCase{"&H10", 16}, NumberCase{"abc", 0},
                      NumberCase{"1,234", 1},  // the standard reading stops at the comma
                      NumberCase{"3.5", 3.5}, NumberCase{"\t-\n2.5e1", -25},
                      // Too large for a double: the digits are rebuilt.
                      NumberCase{"1E400", 1400}, NumberCase{"-2D999x", -2999}));

// The standard reading alone, including where it stops and its radix prefixes.
class StandardValTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StandardValTest, ReadsTheLongestNumberAtTheStart) {
  EXPECT_DOUBLE_EQ(core::StandardVal(QString::fromUtf8(GetParam().text)), GetParam().value);
}

// A second sign stops the reading ("--5" is 0), only the first decimal point counts ("1.2.3" is
// 1.2), D works as an exponent like E, an exponent without digits is dropped ("1e" and "1e+" are
// 1), an underflow gives 0, and full-width digits are not digits. &HFFFF and &H8000 read as signed
// 16-bit values (-1, -32768); &H10000 and &HFFFFFF, past 16 bits, read as 32-bit signed, where
// &HFFFFFFFF is -1.
INSTANTIATE_TEST_SUITE_P(
    Texts, StandardValTest,
    ::testing::Values(NumberCase{"+7", 7}, NumberCase{"--5", 0}, NumberCase{".5", 0.5},
                      NumberCase{"1.2.3", 1.2}, NumberCase{"1e3", 1000}, NumberCase{"1D2", 100},
                      NumberCase{"2E-1", 0.2}, NumberCase{"1e", 1}, NumberCase{"1e+", 1},
                      NumberCase{"5.2x5", 5.2}, NumberCase{"12-3", 12}, NumberCase{"-", 0},
                      NumberCase{"1E-400", 0}, NumberCase{"&h1f", 31}, NumberCase{"&o17", 15},
                      NumberCase{"&H", 0}, NumberCase{"&X5", 0},
                      // Radix numbers read as 16-bit, then 32-bit signed values.
                      NumberCase{"&HFFFF", -1}, NumberCase{"&H8000", -32768},
                      NumberCase{"&H10000", 65536}, NumberCase{"&HFFFFFFFF", -1},
                      NumberCase{"&HFFFFFF", 16777215}, NumberCase{"１２", 0}));

// Unlike SafeVal, StandardVal throws a ProgramError numbered kErrOverflow for a decimal too large
// for a double, in either sign, and for a hex value past 32 bits; reaching ADD_FAILURE means
// nothing was thrown.
TEST(StandardVal, OverflowRaisesError6) {
  for (const char* text : {"1E400", "&H100000000", "-9e999"}) {
    try {
      core::StandardVal(text);
      ADD_FAILURE() << text << " did not overflow";
    } catch (const platform::ProgramError& e) {
      EXPECT_EQ(e.Number(), platform::kErrOverflow) << text;
    }
  }
}

class RebuildTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(RebuildTest, KeepsTheDigitsAndDropsEverythingElse) {
  EXPECT_DOUBLE_EQ(core::RebuildNumberFromDigits(QString::fromUtf8(GetParam().text)),
                   GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, RebuildTest,
                         ::testing::Values(NumberCase{"1,234", 1234}, NumberCase{"5.2x5", 5.25},
                                           NumberCase{"12-3", -123}, NumberCase{"1E400", 1400},
                                           NumberCase{"x", 0}, NumberCase{"0.5", 0.5}));

// Never an error: digits too many even for the rebuild give the largest double of the
// text's sign, for the caller to clamp.
TEST(SafeVal, TooManyDigitsEvenForTheRebuildGiveTheLargestNumberOfTheirSign) {
  // Even the rebuilt digit string can exceed a double: 400 nines after "1E", or 309 nines, lie
  // past the maximum of about 1.8e308, and SafeVal then saturates to that maximum rather than
  // throwing.
  const double largest = std::numeric_limits<double>::max();
  EXPECT_EQ(core::SafeVal("1E" + QString(400, '9')), largest);
  EXPECT_EQ(core::SafeVal(QString(309, '9')), largest);
  // The sign survives the saturation: a leading minus gives -max, and the ".5" after the digits
  // changes nothing.
  EXPECT_EQ(core::SafeVal("-" + QString(400, '7') + ".5"), -largest);
}

TEST(DigitValue, OnlyTheTenAsciiDigits) {
  for (int d = 0; d <= 9; ++d) EXPECT_EQ(core::DigitValue(QString::number(d)), d);
  for (const QString& other :
       {QString::fromUtf8("５"), QString(), QString("a"), QString("12"), QString(" ")}) {
    // Anything but one ASCII digit, including a full-width five, the empty string, a blank and two
    // digits, gives 99.
    EXPECT_EQ(core::DigitValue(other), 99) << other.toStdString();
  }
}

TEST(GetFileNameOfPath, CutsAtTheLastSlash) {
  // Only "/" separates: a drive-like colon and a backslash are ordinary characters, a path ending
  // in "/" has an empty name, and text with no slash is its own name.
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b.jpg", "b.jpg"},       {"b.jpg", "b.jpg"},      {"/a/", ""}, {"", ""},
      {"C:b.jpg", "C:b.jpg"},  // a colon is an ordinary character
      {"/x:y/c:d.png", "c:d.png"}, {"a\\b.jpg", "a\\b.jpg"}};
  for (const auto& [path, name] : cases) EXPECT_EQ(core::GetFileNameOfPath(path), name) << path;
}

TEST(IsMovieName, LooksAtTheLastThreeCharactersInAnyCase) {
  // Only the last three characters are compared, in any letter case, so bare "avi" counts, while a
  // trailing blank, "mpeg4" whose last three are "eg4", and "v4" with only two do not.
  const std::pair<const char*, bool> cases[] = {
      {"/a/clip.mp4", true},      {"/a/CLIP.WMV", true},   {"x.MoV", true},  {"avi", true},
      {"/a/clip.mp3", false},     {"/a/photo.jpg", false}, {"/a/v4", false}, {"", false},
      {"/a/clip.mp4 ", false},  // only the very end counts
      {"/a/archive.mpeg4", false}};
  for (const auto& [path, movie] : cases) EXPECT_EQ(core::IsMovieName(path), movie) << path;
}

// --- File tests -------------------------------------------------------------------

using FileTestsTest = test_support::TempFolderTest;

// TestFileReadable gives 1 when the file holds at least 45 characters, a double-byte pair counting
// as one, 2 when it exists but holds fewer or cannot be read, and 0 when there is no file at that
// path.
TEST_F(FileTestsTest, TestFileReadableNeedsFortyFiveCharacters) {
  const QByteArray kanji("\x88\x9F", 2);  // one double-byte character
  const QByteArray halfKana("\xB1", 1);   // one single-byte character
  struct Case {
    const char* name;
    QByteArray bytes;
    short expected;
  } cases[] = {
      {"header.wav", QByteArray(44, 'R'), 2},
      {"exact.txt", QByteArray(45, 'a'), 1},
      {"longer.txt", QByteArray(1000, 'a'), 1},
      {"empty.txt", QByteArray(), 2},
      // 44 single bytes and a double-byte character: 46 bytes, 45 characters.
      {"kanji_end.txt", QByteArray(44, 'a') + kanji, 1},
      // 45 bytes that hold only 23 characters.
      {"kanji_short.txt", kanji.repeated(22) + "a", 2},
      // The 45th character's trail byte is missing.
      {"cut_kanji.txt", QByteArray(44, 'a') + kanji.left(1), 2},
      {"kana.txt", halfKana.repeated(45), 1},
  };
  // Write puts each case into the fixture's temporary folder and returns its path, which goes
  // straight to the check.
  for (const Case& c : cases)
    EXPECT_EQ(core::TestFileReadable(Write(c.name, c.bytes)), c.expected) << c.name;

  EXPECT_EQ(core::TestFileReadable(dir_.filePath("missing.wav")), 0);
  EXPECT_EQ(core::TestFileReadable(""), 0);
  EXPECT_EQ(core::TestFileReadable(dir_.path()), 0);  // a folder is no file
}

using FileTestsPermissionTest = FileTestsTest;

TEST_F(FileTestsPermissionTest, TestFileReadableOfAnUnreadableFileIs2) {
  // The test means something only where cleared permission bits block reading; the macro skips it
  // otherwise.
  SKIP_UNLESS_PERMISSIONS_APPLY();
  const QString path = Write("locked.txt", QByteArray(100, 'a'));
  // An empty permission set clears every bit, so the file exists but cannot be opened; that counts
  // as 2, not 0.
  QFile::setPermissions(path, QFileDevice::Permissions());
  EXPECT_EQ(core::TestFileReadable(path), 2);
}

// A FIFO is a file that is not there to both tests, whether a writer holds it open (its
// bytes would read as a readable WAV and a JPEG) or none does (the open would wait for
// one for good, and the show with it).
TEST_F(FileTestsTest, AFifoIsNoFileToEitherTest) {
  const QString path = dir_.filePath("x.jpg");
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  // Opening a FIFO read-write with O_NONBLOCK returns at once, and this descriptor is the writer
  // that keeps the pipe's buffered bytes readable.
  const int writer = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  // The two leading bytes IsJpegFile accepts in a regular file, then 200 more, so read as data the
  // FIFO would pass both checks.
  const QByteArray bytes = QByteArray("\xFF\xD8", 2) + QByteArray(200, 'a');
  ASSERT_EQ(::write(writer, bytes.constData(), bytes.size()), bytes.size());
  EXPECT_FALSE(core::IsJpegFile(path));
  EXPECT_EQ(core::TestFileReadable(path), 0);
  ::close(writer);

  // With the writer closed, opening the FIFO for reading would wait for a new writer; both checks
  // must still return, and still decline.
  EXPECT_FALSE(core::IsJpegFile(path));
  EXPECT_EQ(core::TestFileReadable(path), 0);
}

TEST_F(FileTestsTest, IsJpegFileLooksAtTheFirstTwoBytes) {
  // The second case shows that the extension plays no part; a single byte, an empty file and the
  // bytes swapped all fail.
  EXPECT_TRUE(core::IsJpegFile(Write("a.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4))));
  EXPECT_TRUE(core::IsJpegFile(Write("renamed.png", QByteArray("\xFF\xD8", 2))));
  EXPECT_FALSE(core::IsJpegFile(Write("one.jpg", QByteArray("\xFF", 1))));
  EXPECT_FALSE(core::IsJpegFile(Write("empty.jpg", QByteArray())));
  EXPECT_FALSE(core::IsJpegFile(Write("b.png", QByteArray("\x89PNG\r\n", 6))));
  EXPECT_FALSE(core::IsJpegFile(Write("swapped.jpg", QByteArray("\xD8\xFF", 2))));
}

TEST_F(FileTestsTest, IsJpegFileOfAMissingFileIsFalseAndCreatesNothing) {
  const QString path = dir_.filePath("missing.jpg");
  EXPECT_FALSE(core::IsJpegFile(path));
  // Opening the path in a writing or creating mode would leave an empty file here; the check must
  // leave the folder as it was.
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(FileTestsTest, IsJpegFileOfWhatCannotBeReadIsFalse) {
  const QString socket = dir_.filePath("secret.jpg");
  // UnreadableFile makes an entry at the path that cannot be opened for reading; Made reports
  // whether that worked, and the existence check makes sure the false comes from the failed read,
  // not a missing file.
  test_support::UnreadableFile unreadable(socket);
  ASSERT_TRUE(unreadable.Made());
  ASSERT_TRUE(QFile::exists(socket));
  EXPECT_FALSE(core::IsJpegFile(socket)) << "a file that cannot be opened";
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.jpg"));
  EXPECT_FALSE(core::IsJpegFile(dir_.filePath("folder.jpg"))) << "a folder";
}

// --- Closing at exit ----------------------------------------------------------------

class ExitRoutinesTest : public ::testing::Test {
 protected:
  // State is reset on both sides, and the viewer-closing hook is saved and put back, because the
  // tests below replace it with a counter or a throwing lambda.
  void SetUp() override {
    core::ResetAllState();
    closer_ = core::Windows().CloseTextViewerWindow;
  }
  void TearDown() override {
    core::Windows().CloseTextViewerWindow = closer_;
    core::ResetAllState();
  }

 private:
  std::function<void()> closer_;
};

TEST_F(ExitRoutinesTest, ForgetSoundRecorderEmptiesThePath) {
  core::Paths().RecordingWavPath = "/p/a.wav";
  core::ForgetSoundRecorder();
  EXPECT_TRUE(core::Paths().RecordingWavPath.isEmpty());
  // A second call with the path already empty must leave it empty.
  core::ForgetSoundRecorder();  // nothing to forget
  EXPECT_TRUE(core::Paths().RecordingWavPath.isEmpty());
}

TEST_F(ExitRoutinesTest, CloseTextViewerClosesTheViewerOfAMacroFile) {
  int closed = 0;
  core::Windows().CloseTextViewerWindow = [&] { ++closed; };
  core::Paths().TextViewerPath = "/p/a.txt";
  core::Paths().TextViewerTaskId = 12;
  // With both a macro file path and a task id set, the hook runs once and both are cleared.
  core::CloseTextViewer();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(core::Paths().TextViewerPath.isEmpty());
  EXPECT_EQ(core::Paths().TextViewerTaskId, 0);
}

TEST_F(ExitRoutinesTest, CloseTextViewerLeavesAViewerOfAHelpTextOpen) {
  int closed = 0;
  core::Windows().CloseTextViewerWindow = [&] { ++closed; };
  core::Paths().TextViewerTaskId = 12;  // a help text: no macro file path
  core::CloseTextViewer();
  // Without a macro path nothing is closed: the hook is not called and the task id stays.
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(core::Paths().TextViewerTaskId, 12);
}

TEST_F(ExitRoutinesTest, CloseTextViewerThatFailsStillForgetsThePath) {
  // The hook throws error 5; CloseTextViewer absorbs it, still clears the path, but leaves the
  // task id as it was.
  core::Windows().CloseTextViewerWindow = [] { throw platform::ProgramError(5, "gone"); };
  core::Paths().TextViewerPath = "/p/a.txt";
  core::Paths().TextViewerTaskId = 12;
  EXPECT_NO_THROW(core::CloseTextViewer());
  EXPECT_TRUE(core::Paths().TextViewerPath.isEmpty());
  EXPECT_EQ(core::Paths().TextViewerTaskId, 12);
}

// --- QuickSortStrings -----------------------------------------------------------------

TEST(QuickSortStrings, ModesCompareByCodesOrWithoutCase) {
  QStringList binary{"b", "A", "a"};
  // The last argument 0 orders by character codes, so uppercase "A" comes before "a".
  core::QuickSortStrings(binary, 0, 2, 0);
  EXPECT_EQ(binary, (QStringList{"A", "a", "b"}));

  QStringList text{"b", "A", "a"};
  // Mode 1 ignores case, so "A" and "a" may land in either order; only that both precede "b" is
  // checked.
  core::QuickSortStrings(text, 0, 2, 1);
  EXPECT_EQ(text[2], "b");
  EXPECT_EQ(text[0].toLower(), "a");
  EXPECT_EQ(text[1].toLower(), "a");
}

TEST(QuickSortStrings, SortsOnlyTheGivenRangeOfAOneBasedArray) {
  core::ResetAllState();
  auto& paths = core::Lists().SlidePaths;
  const QStringList input{"d", "b", "e", "a", "c"};
  for (int i = 0; i < input.size(); ++i) paths[i + 1] = input[i];
  // Slots 0 and 6 lie outside the sorted range and hold strings that would sort to the other end
  // if the sort touched them.
  paths[0] = "z0";
  paths[6] = "0z";
  core::QuickSortStrings(paths, 1, 5, 0);
  EXPECT_EQ(paths[0], "z0");
  EXPECT_EQ(paths[6], "0z");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(paths[i], QString(QChar('a' + i - 1)));
  core::ResetAllState();
}

TEST(QuickSortStrings, EmptyAndSingleRangesAreLeftAlone) {
  QStringList one{"b", "a"};
  // Bounds 1,1 are a single element and 1,0 an empty range; neither call may move anything, not
  // even element 1 against element 0.
  core::QuickSortStrings(one, 1, 1, 0);
  core::QuickSortStrings(one, 1, 0, 0);
  EXPECT_EQ(one, (QStringList{"b", "a"}));
}

// Large lists as the editors hold them: equal keys, sorted, reversed and random input,
// each 30000 entries, must sort correctly without deep recursion or quadratic time.
TEST(QuickSortStrings, ThirtyThousandEntriesOfEveryShape) {
  constexpr int n = 30000;
  // A fixed seed gives the same random input on every run.
  std::mt19937 rng(7);
  std::vector<std::pair<const char*, std::vector<QString>>> inputs;
  inputs.push_back({"equal", std::vector<QString>(n, "/pics/same.jpg")});
  std::vector<QString> sorted;
  // Padding to six digits makes code order match numeric order, so this list is already sorted for
  // mode 0.
  for (int i = 0; i < n; ++i) sorted.push_back(QString("/pics/%1.jpg").arg(i, 6, 10, QChar('0')));
  inputs.push_back({"sorted", sorted});
  inputs.push_back({"reversed", std::vector<QString>(sorted.rbegin(), sorted.rend())});
  std::vector<QString> random;
  // 30000 values drawn from 500 give about 60 copies of each.
  for (int i = 0; i < n; ++i) random.push_back(QString::number(rng() % 500));  // many repeats
  inputs.push_back({"random", random});
  std::vector<QString> twoKeys;
  // In code order "B" precedes "a", so mode 0 must move every other entry of this alternating
  // list.
  for (int i = 0; i < n; ++i) twoKeys.push_back(i % 2 ? "B" : "a");
  inputs.push_back({"two keys", twoKeys});

  for (auto& [name, values] : inputs) {
    std::vector<QString> expected = values;
    // std::sort on QString uses its operator<, which compares UTF-16 code units just as mode 0
    // does, so it gives the expected order.
    std::sort(expected.begin(), expected.end());
    core::QuickSortStrings(values, 0, n - 1, 0);
    EXPECT_EQ(values, expected) << name;
  }
}

}  // namespace
