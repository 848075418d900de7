// The file browser controls: what the drive, folder and file lists show of a real folder
// tree, their numbering, their events and their errors.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/filelists.h"
#include "tests/support/input.h"

namespace {

using platform::DirListBox;
using platform::DriveListBox;
using platform::FileListBox;
using platform::ProgramError;

void Touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Counts the signals a control raises.
struct Counter {
  int count = 0;
  template <class Sender, class Signal>
  Counter(Sender* sender, Signal signal) {
    QObject::connect(sender, signal, sender, [this] { ++count; });
  }
};

// A widget shown and laid out, so that its rows have places to click.
void ShowFor(QWidget& w) {
  w.show();
  QCoreApplication::processEvents();
}

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ProgramError& e) {
    return e.Number();
  }
  return 0;
}

// A folder tree: root/{beta, Alpha, gamma, .hidden} and files of mixed case.
class FileListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = QDir(dir_.path()).canonicalPath();
    for (const char* sub : {"beta", "Alpha", "gamma", ".hidden", "Alpha/inner"})
      ASSERT_TRUE(QDir(root_).mkpath(QString::fromLatin1(sub)));
    for (const char* name : {"b.PNG", "a.jpg", "C.Jpg", "notes.txt", "README", ".secret.png"})
      Touch(root_ + QLatin1Char('/') + QString::fromLatin1(name));
  }
  QString Sub(const char* name) const {
    return root_ + QLatin1Char('/') + QString::fromLatin1(name);
  }

  QWidget host_;
  QTemporaryDir dir_;
  QString root_;
};

TEST_F(FileListsTest, FolderListNumbersAncestorsNegativeAndSubfoldersByName) {
  DirListBox dir(&host_);
  Counter changes(&dir, &DirListBox::Change);
  dir.SetPath(root_ + QStringLiteral("/"));
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(dir.Path(), root_);
  // Subfolders sorted without regard to case; hidden ones are not listed.
  ASSERT_EQ(dir.ListCount(), 3);
  EXPECT_EQ(dir.List(0), Sub("Alpha"));
  EXPECT_EQ(dir.List(1), Sub("beta"));
  EXPECT_EQ(dir.List(2), Sub("gamma"));
  EXPECT_EQ(dir.List(3), QString());
  EXPECT_EQ(dir.List(-1), root_);
  EXPECT_EQ(dir.List(-2), QFileInfo(root_).path());
  // The last ancestor is the root.
  int top = -1;
  while (!dir.List(top - 1).isEmpty()) --top;
  EXPECT_EQ(dir.List(top), QStringLiteral("/"));
  EXPECT_EQ(dir.ListIndex(), -1);

  // Highlighting does not open; the same path again raises nothing.
  dir.SetListIndex(0);
  EXPECT_EQ(dir.ListIndex(), 0);
  EXPECT_EQ(dir.Path(), root_);
  dir.SetPath(root_);
  EXPECT_EQ(changes.count, 1);

  // Opening the highlighted folder, as the folder search does.
  dir.SetPath(dir.List(dir.ListIndex()));
  EXPECT_EQ(dir.Path(), Sub("Alpha"));
  EXPECT_EQ(dir.ListCount(), 1);
  EXPECT_EQ(dir.List(0), Sub("Alpha/inner"));
  EXPECT_EQ(dir.ListIndex(), -1);
  EXPECT_EQ(changes.count, 2);
}

TEST_F(FileListsTest, FolderListOpensWithDoubleClickAndEnter) {
  DirListBox dir(nullptr);
  dir.SetPath(root_);
  dir.resize(300, 400);
  ShowFor(dir);
  Counter changes(&dir, &DirListBox::Change);
  // Row of subfolder 1 ("beta"): after the ancestors.
  int ancestors = 0;
  while (!dir.List(-1 - ancestors).isEmpty()) ++ancestors;
  const QModelIndex beta = dir.model()->index(ancestors + 1, 0);
  const QPoint at = dir.visualRect(beta).center();
  test_support::ClickAt(dir.viewport(), at);
  EXPECT_EQ(dir.ListIndex(), 1);
  EXPECT_EQ(changes.count, 0);
  test_support::DoubleClickAt(dir.viewport(), at);
  EXPECT_EQ(dir.Path(), Sub("beta"));
  EXPECT_EQ(changes.count, 1);

  // Enter opens the highlighted entry: the parent, one row up from the current folder.
  dir.SetListIndex(-2);
  test_support::KeyClick(&dir, Qt::Key_Return);
  EXPECT_EQ(dir.Path(), root_);
  EXPECT_EQ(changes.count, 2);
}

TEST_F(FileListsTest, FolderListRefusesWhatIsNoFolder) {
  DirListBox dir(&host_);
  dir.SetPath(root_);
  EXPECT_EQ(ErrorOf([&] { dir.SetPath(root_ + QStringLiteral("/missing")); }),
            platform::kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { dir.SetPath(root_ + QStringLiteral("/a.jpg")); }),
            platform::kErrPathNotFound);
  EXPECT_EQ(dir.Path(), root_);
  EXPECT_EQ(dir.ListCount(), 3);
  EXPECT_EQ(ErrorOf([&] { dir.SetListIndex(3); }), platform::kErrInvalidPropertyValue);
}

TEST_F(FileListsTest, FileListMatchesItsPatternsWithoutRegardToCase) {
  FileListBox files(&host_);
  Counter pathChanges(&files, &FileListBox::PathChange);
  files.SetPath(root_);
  EXPECT_EQ(pathChanges.count, 1);
  const struct {
    const char* pattern;
    QStringList expected;
  } cases[] = {
      {"*.png;*.jpg", {"a.jpg", "b.PNG", "C.Jpg"}},
      {"*.PNG", {"b.PNG"}},
      {" *.txt ; *.jpg ", {"a.jpg", "C.Jpg", "notes.txt"}},
      {"*.*", {"a.jpg", "b.PNG", "C.Jpg", "notes.txt", "README"}},
      {"*.bmp", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    files.SetPattern(QString::fromLatin1(c.pattern));
    QStringList shown;
    for (int i = 0; i < files.ListCount(); ++i) shown << files.List(i);
    EXPECT_EQ(shown, c.expected);
  }
  EXPECT_EQ(files.List(-1), QString());
  EXPECT_EQ(ErrorOf([&] { files.List(-2); }), platform::kErrInvalidPropertyIndex);
  EXPECT_EQ(ErrorOf([&] { files.SetPath(root_ + QStringLiteral("/none")); }),
            platform::kErrPathNotFound);
  EXPECT_EQ(files.Path(), root_);
}

TEST_F(FileListsTest, FileListChoosingRaisesClickAlsoOnTheChosenFileAgain) {
  FileListBox files(nullptr);
  files.SetPath(root_);
  files.SetPattern(QStringLiteral("*.png;*.jpg"));
  files.resize(200, 300);
  ShowFor(files);
  Counter clicks(&files, &FileListBox::Click);

  files.SetListIndex(1);
  EXPECT_EQ(clicks.count, 1);
  EXPECT_EQ(files.FileName(), QStringLiteral("b.PNG"));
  files.SetListIndex(1);
  EXPECT_EQ(clicks.count, 1);  // from code only a change raises it

  const QPoint first = files.visualRect(files.model()->index(0, 0)).center();
  test_support::ClickAt(files.viewport(), first);
  EXPECT_EQ(clicks.count, 2);
  EXPECT_EQ(files.FileName(), QStringLiteral("a.jpg"));
  // The user clicking the chosen file again chooses it again.
  test_support::ClickAt(files.viewport(), first);
  EXPECT_EQ(clicks.count, 3);
  // Moving with the keys chooses too.
  test_support::KeyClick(&files, Qt::Key_Down);
  EXPECT_EQ(clicks.count, 4);
  EXPECT_EQ(files.FileName(), QStringLiteral("b.PNG"));

  // A file made meanwhile appears on Refresh; the choice is forgotten.
  Touch(Sub("0.png"));
  files.Refresh();
  EXPECT_EQ(files.List(0), QStringLiteral("0.png"));
  EXPECT_EQ(files.ListIndex(), -1);
  EXPECT_EQ(clicks.count, 4);
}

TEST(DriveList, ListsTheRootFirstAndFindsTheDriveOfAPath) {
  QWidget host;
  DriveListBox drives(&host);
  ASSERT_GE(drives.ListCount(), 1);
  EXPECT_EQ(drives.List(0), QStringLiteral("/"));
  EXPECT_EQ(drives.Drive(), QStringLiteral("/"));
  for (int i = 0; i < drives.ListCount(); ++i) EXPECT_TRUE(QFileInfo(drives.List(i)).isDir());

  // Every listed mount point is its own drive; a path below it belongs to it.
  const QString last = drives.List(drives.ListCount() - 1);
  EXPECT_EQ(platform::DriveOfPath(last), last);
  EXPECT_EQ(platform::DriveOfPath(QStringLiteral("/")), QStringLiteral("/"));

  Counter changes(&drives, &DriveListBox::Change);
  drives.SetDrive(last);
  EXPECT_EQ(drives.Drive(), last);
  EXPECT_EQ(changes.count, last == QLatin1String("/") ? 0 : 1);
  drives.SetDrive(last);
  EXPECT_EQ(changes.count, last == QLatin1String("/") ? 0 : 1);
}

// The folder's own row is in view once the list is on the screen, scrolled alike whether
// its folder was set before the list was shown or after.
// A hidden list reads its folder when it is shown or asked for its entries: a window opened
// later lists the folder as it is then, however it is asked.
TEST_F(FileListsTest, AHiddenFileListListsTheFolderAsItIsWhenShownOrAsked) {
  // Each way tells whether it sees "late.png", made after the folder was chosen; in name
  // order it comes fourth of six (a.jpg, b.PNG, C.Jpg, late.png, notes.txt, README).
  using Sees = std::function<bool(FileListBox&)>;
  const std::pair<const char*, Sees> ways[] = {
      {"shown",
       [](FileListBox& f) {
         ShowFor(*f.window());
         return f.model()->rowCount() == 6 &&
                f.model()->index(3, 0).data().toString() == QStringLiteral("late.png");
       }},
      {"ListCount", [](FileListBox& f) { return f.ListCount() == 6; }},
      {"List", [](FileListBox& f) { return f.List(3) == QStringLiteral("late.png"); }},
      {"FileName",
       [](FileListBox& f) {
         f.SetFileName(QStringLiteral("late.png"));
         return f.ListIndex() == 3;
       }},
  };
  for (const auto& [way, sees] : ways) {
    SCOPED_TRACE(way);
    FileListBox files(&host_);
    files.SetPattern(QStringLiteral("*.*"));
    files.SetPath(root_);
    Touch(Sub("late.png"));
    EXPECT_TRUE(sees(files));
    ASSERT_TRUE(QFile::remove(Sub("late.png")));
  }
}

// The same for a folder list: "Zeta", made after the folder was opened, comes last of four.
TEST_F(FileListsTest, AHiddenFolderListListsTheSubfoldersAsTheyAreWhenShownOrAsked) {
  using Sees = std::function<bool(DirListBox&)>;
  const std::pair<const char*, Sees> ways[] = {
      {"shown",
       [](DirListBox& d) {
         ShowFor(*d.window());
         int ancestors = 0;  // the current folder and those above it: -1, -2, ...
         while (!d.List(-(ancestors + 1)).isEmpty()) ++ancestors;
         const QAbstractItemModel& rows = *d.model();
         return rows.rowCount() == ancestors + 4 &&
                rows.index(rows.rowCount() - 1, 0).data().toString() == QStringLiteral("Zeta") &&
                d.currentIndex().row() == ancestors - 1;
       }},
      {"ListCount", [](DirListBox& d) { return d.ListCount() == 4; }},
      {"List", [this](DirListBox& d) { return d.List(3) == Sub("Zeta"); }},
      {"ListIndex",
       [](DirListBox& d) {
         d.SetListIndex(3);
         return d.ListIndex() == 3;
       }},
  };
  for (const auto& [way, sees] : ways) {
    SCOPED_TRACE(way);
    DirListBox folders(&host_);
    folders.SetPath(root_);
    ASSERT_TRUE(QDir(root_).mkdir(QStringLiteral("Zeta")));
    EXPECT_TRUE(sees(folders));
    ASSERT_TRUE(QDir(root_).rmdir(QStringLiteral("Zeta")));
  }
}

TEST(FolderList, TheCurrentFolderIsInViewWhenShown) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString deep = dir.path();
  for (int i = 0; i < 40; ++i) deep += QStringLiteral("/level%1").arg(i);
  ASSERT_TRUE(QDir().mkpath(deep + QStringLiteral("/below")));
  std::vector<int> scrolled;
  for (const bool setWhileHidden : {true, false}) {
    SCOPED_TRACE(setWhileHidden ? "set while hidden" : "set while shown");
    QWidget host;
    host.resize(200, 120);
    DirListBox folders(&host);
    folders.resize(200, 120);
    if (setWhileHidden) folders.SetPath(deep);
    host.show();
    QCoreApplication::processEvents();
    if (!setWhileHidden) folders.SetPath(deep);
    QCoreApplication::processEvents();
    const QRect row = folders.visualRect(folders.currentIndex());
    EXPECT_TRUE(folders.viewport()->rect().intersects(row)) << row.y();
    EXPECT_GE(row.top(), 0);
    EXPECT_GT(folders.verticalScrollBar()->value(), 0);
    scrolled.push_back(folders.verticalScrollBar()->value());
    EXPECT_EQ(folders.Path(), deep);
    EXPECT_EQ(folders.List(0), deep + QStringLiteral("/below"));
  }
  EXPECT_EQ(scrolled.front(), scrolled.back());
}

// Every mounted folder is listed once, under its own name as the system gives it.
// The mounts are read again when something is mounted or unmounted while the program runs
// (a camera's card put in): the drive list and a path's drive follow. Needs the right to
// mount, which a test run may not have.
TEST(DriveList, FollowsAMountMadeWhileTheProgramRuns) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString point = QDir(dir.path()).canonicalPath();
  const QString inside = point + QStringLiteral("/photos");
  EXPECT_FALSE(platform::MountedDrives().contains(point));  // the mounts are read now
  const auto run = [](const QString& command) { return std::system(qPrintable(command)) == 0; };
  if (!run(QStringLiteral("mount -t tmpfs -o size=1m none '%1' 2>/dev/null").arg(point)))
    GTEST_SKIP() << "mounting is not allowed here";
  EXPECT_TRUE(platform::MountedDrives().contains(point));
  EXPECT_EQ(platform::DriveOfPath(inside), point);
  QWidget host;
  DriveListBox drives(&host);
  bool listed = false;
  for (int i = 0; i < drives.ListCount(); ++i) listed = listed || drives.List(i) == point;
  EXPECT_TRUE(listed);
  ASSERT_TRUE(run(QStringLiteral("umount '%1'").arg(point)));
  EXPECT_FALSE(platform::MountedDrives().contains(point));
  EXPECT_NE(platform::DriveOfPath(inside), point);
}

TEST(DriveList, ShowsEveryMountedFolderWithItsName) {
  QStringList expected{QStringLiteral("/")};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir() &&
        !expected.contains(volume.rootPath()))
      expected << volume.rootPath();
  QWidget host;
  DriveListBox drives(&host);
  QStringList listed;
  for (int i = 0; i < drives.ListCount(); ++i) {
    const QString root = drives.List(i);
    listed << root;
    const QString name = QStorageInfo(root).name();
    EXPECT_EQ(drives.itemText(i), name.isEmpty() || name == root
                                      ? root
                                      : root + QStringLiteral(" [") + name + QLatin1Char(']'));
  }
  std::sort(expected.begin(), expected.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(platform::MountedDrives().size(), drives.ListCount());
}

}  // namespace
