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
  // One by one, and all in one batch that lists each folder once.
  platform::FolderNames batch;
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FindIgnoringCase(Path(c.asked)), Path(c.found)) << c.asked;
    EXPECT_EQ(batch.FindIgnoringCase(Path(c.asked)), Path(c.found)) << c.asked << " in a batch";
  }
}

// A batch lists a folder at its first name that is not there as given, and only then; the
// next batch lists it again and finds the files that came meanwhile.
TEST_F(FileLookupTest, ABatchListsEachFolderOnce) {
  QStringList listed;
  platform::SetFolderListerForTests([&listed](const QString& folder) {
    listed << QDir(folder).canonicalPath();
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  });
  struct PutBack {
    ~PutBack() { platform::SetFolderListerForTests({}); }
  } putBack;
  const QString show = QDir(Path("show")).canonicalPath();
  const QString sub = QDir(Path("show/Sub")).canonicalPath();
  {
    platform::FolderNames batch;
    EXPECT_EQ(batch.FindIgnoringCase(Path("show/Bell.wav")), Path("show/Bell.wav"));
    EXPECT_TRUE(listed.isEmpty());  // there as given
    for (int i = 0; i < 100; ++i) {
      const QString gone = Path(QStringLiteral("show/gone%1.wav").arg(i));
      EXPECT_EQ(batch.FindIgnoringCase(gone), gone);
    }
    EXPECT_EQ(batch.FindIgnoringCase(Path("show/BELL.WAV")), Path("show/Bell.wav"));
    EXPECT_EQ(batch.FindInFolder(QStringLiteral("Sub/tick.WAV"), Path("show")),
              Path("show/Sub/Tick.wav"));
    EXPECT_EQ(batch.FindIgnoringCase(Path("show/Sub/TICK.WAV")), Path("show/Sub/Tick.wav"));
    EXPECT_EQ(listed, (QStringList{show, sub}));
    QFile came(Path("show/Came.wav"));
    ASSERT_TRUE(came.open(QIODevice::WriteOnly));
  }
  listed.clear();
  platform::FolderNames next;
  EXPECT_EQ(next.FindIgnoringCase(Path("show/CAME.WAV")), Path("show/Came.wav"));
  EXPECT_EQ(listed, (QStringList{show}));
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
  platform::FolderNames batch;
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FindInFolder(QString::fromUtf8(c.name), folder), c.found) << c.name;
    EXPECT_EQ(batch.FindInFolder(QString::fromUtf8(c.name), folder), c.found) << c.name;
    // The folder's separator may be left off.
    EXPECT_EQ(platform::FindInFolder(QString::fromUtf8(c.name), Path("show")), c.found) << c.name;
  }
  // An absolute name does not depend on the folder.
  EXPECT_EQ(platform::FindInFolder(Path("other/PROG.SH"), folder), Path("other/Prog.sh"));
}

}  // namespace
