// Names that macro lines and lists give, found as on a file system that ignores case,
// and relative names taken under the picture's folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/filelookup.h"

namespace {

class FileLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("show/Sub")));
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("other")));
    for (const char* name : {"show/Bell.wav", "show/Sub/Tick.wav", "other/Prog.sh",
                             "show/twice.WAV", "show/Twice.wav"}) {
      QFile f(Path(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
  }
  QString Path(const QString& name) const { return root_.filePath(name); }
  QTemporaryDir root_;
};

TEST_F(FileLookupTest, FindsTheFileWhateverTheCaseOfItsName) {
  const struct {
    const char* asked;
    const char* found;
  } cases[] = {
      {"show/Bell.wav", "show/Bell.wav"},
      {"show/bell.wav", "show/Bell.wav"},
      {"show/BELL.WAV", "show/Bell.wav"},
      // Two that match: the exact one, else the first in name order.
      {"show/twice.WAV", "show/twice.WAV"},
      {"show/Twice.wav", "show/Twice.wav"},
      {"show/TWICE.WAV", "show/Twice.wav"},
      // Nothing matches: the name as given.
      {"show/gone.wav", "show/gone.wav"},
      {"show/Sub", "show/Sub"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FindIgnoringCase(Path(c.asked)), Path(c.found)) << c.asked;
  }
}

TEST_F(FileLookupTest, RelativeNamesLieUnderTheFolderGiven) {
  const QString folder = Path("show") + QLatin1Char('/');
  const struct {
    const char* name;
    QString found;
  } cases[] = {
      {"bell.WAV", Path("show/Bell.wav")},
      {"Sub/TICK.wav", Path("show/Sub/Tick.wav")},
      {"../other/prog.sh", Path("show/../other/Prog.sh")},
      {"gone.wav", Path("show/gone.wav")},
      {"", folder},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FindInFolder(QString::fromUtf8(c.name), folder), c.found) << c.name;
    // The folder's separator may be left off.
    EXPECT_EQ(platform::FindInFolder(QString::fromUtf8(c.name), Path("show")), c.found) << c.name;
  }
  // An absolute name does not depend on the folder.
  EXPECT_EQ(platform::FindInFolder(Path("other/PROG.SH"), folder), Path("other/Prog.sh"));
}

}  // namespace
