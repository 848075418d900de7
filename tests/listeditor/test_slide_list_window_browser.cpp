// The slide list window's browser: the folder list leads the file list, which shows the
// slide files of the folder whatever the case of their names; a click adds a row with a
// blank schedule, in front of the selected row in insert mode; the 30000-row limit.
#include <QFileInfo>
#include <QScrollBar>
#include <QTimer>
#include <functional>

#include "listeditor/search_type_chooser.h"
#include "slide_list_window_fixture.h"
#include "tests/support/input.h"

namespace slide_list_window_test {
namespace {

class BrowserTest : public SlideListWindowTest {
 protected:
  // The file list's row `index` clicked as the user clicks it.
  static void ClickFile(int index) {
    platform::FileListBox& files = Editor().fileList;
    files.scrollTo(files.model()->index(index, 0));
    const QRect row = files.visualRect(files.model()->index(index, 0));
    ASSERT_TRUE(row.isValid());
    test_support::ClickAt(files.viewport(), row.center());
  }
  static QStringList Files() {
    QStringList names;
    for (int i = 0; i < Editor().fileList.ListCount(); ++i) names << Editor().fileList.List(i);
    return names;
  }
};

TEST_F(BrowserTest, TheFolderListLeadsTheFileListOfSlideFiles) {
  for (const char* name : {"a.png", "B.JPG", "clip.MP4", "film.avi", "notes.txt", "photo.jpeg",
                           "scan.Tif", "old.jpg.bak"})
    Touch(QString::fromUtf8(name));
  QDir(pictures_.path()).mkdir(QStringLiteral("sub"));
  listeditor::SlideListWindow& w = OpenEditor();
  w.folderList.SetPath(pictures_.path());
  EXPECT_EQ(w.fileList.Path(), QDir::cleanPath(pictures_.path()));
  EXPECT_EQ(Files(), QStringList({QStringLiteral("a.png"), QStringLiteral("B.JPG"),
                                  QStringLiteral("clip.MP4"), QStringLiteral("film.avi"),
                                  QStringLiteral("scan.Tif")}));
  // A pattern of a search is replaced by the slide patterns at the next folder.
  w.fileList.SetPattern(QStringLiteral("*.avi"));
  w.folderList.SetPath(w.folderList.List(0));
  w.folderList.SetPath(pictures_.path());
  EXPECT_EQ(w.fileList.Pattern(), listeditor::kSlidePatterns);
  EXPECT_EQ(Files().size(), 5);
  // A file made while the window was elsewhere shows at its activation.
  Touch(QStringLiteral("later.bmp"));
  w.onActivate();
  EXPECT_TRUE(Files().contains(QStringLiteral("later.bmp")));
}

TEST_F(BrowserTest, ClickedFilesBecomeRowsWithBlankSchedules) {
  Picture(QStringLiteral("a.png"), 1);
  Picture(QStringLiteral("b.png"), 2);
  listeditor::SlideListWindow& w = OpenEditor();
  w.folderList.SetPath(pictures_.path());
  const QString folder = w.fileList.Path();
  ClickFile(0);
  ClickFile(1);
  ClickFile(1);  // the same file clicked again stands twice
  EXPECT_EQ(Rows(),
            QStringList({folder + QStringLiteral("/a.png"), folder + QStringLiteral("/b.png"),
                         folder + QStringLiteral("/b.png")}));
  EXPECT_EQ(Records(), QStringList(3, kBlank30));
  EXPECT_EQ(w.countLabel.Caption(), QStringLiteral("3"));
  EXPECT_TRUE(Calls().empty());

  // Insert mode with one row selected: in front of it, which stays the selected row and
  // keeps its record.
  w.scheduleList.SetList(1, QStringLiteral("2024/05/0109:00               "));
  w.insertModeCheck.SetValue(1);
  w.slideList.SetSelected(1, true);
  w.slideList.SetListIndex(1);
  ASSERT_EQ(w.slideList.SelCount(), 1);
  ClickFile(0);
  EXPECT_EQ(Rows()[1], folder + QStringLiteral("/a.png"));
  EXPECT_EQ(Rows()[2], folder + QStringLiteral("/b.png"));
  EXPECT_EQ(Records()[1], kBlank30);
  EXPECT_EQ(Records()[2], QStringLiteral("2024/05/0109:00               "));
  EXPECT_TRUE(w.slideList.Selected(2));
  EXPECT_EQ(w.slideList.SelCount(), 1);
  EXPECT_EQ(Rows().size(), Records().size());

  // Insert mode with two rows selected: appended.
  w.slideList.SetSelected(0, true);
  ClickFile(1);
  EXPECT_EQ(Rows().last(), folder + QStringLiteral("/b.png"));
  EXPECT_EQ(Records().last(), kBlank30);
}

// The slide list as the user sees it: the rows in its view, from the top index on.
struct ListView {
  int top = -1;       // the list's top index
  int shownTop = -1;  // the row at the view's top edge
  bool lastShown = false;
  bool atBottom = false;
};

ListView SeenList() {
  platform::ListBox& list = listeditor::slideListWindow().slideList;
  platform::ProcessPendingEvents();
  ListView v;
  v.top = list.TopIndex();
  v.shownTop = list.indexAt(QPoint(2, 2)).row();
  const QRect last = list.visualRect(list.model()->index(list.ListCount() - 1, 0));
  v.lastShown = list.viewport()->rect().contains(last);
  v.atBottom = list.verticalScrollBar()->value() == list.verticalScrollBar()->maximum();
  return v;
}

TEST_F(BrowserTest, AddedRowsComeIntoViewAndABatchKeepsThePlace) {
  for (int i = 1; i <= 25; ++i) Touch(QStringLiteral("p%1.png").arg(i, 2, 10, QChar('0')));
  listeditor::SlideListWindow& w = OpenEditor();
  w.folderList.SetPath(pictures_.path());
  ASSERT_EQ(w.fileList.ListCount(), 25);
  for (int i = 0; i < 25; ++i) {
    ClickFile(i);
    platform::ProcessPendingEvents();
  }
  ASSERT_EQ(w.slideList.ListCount(), 25);
  ListView v = SeenList();
  EXPECT_TRUE(v.lastShown) << "the last file clicked is in view";
  EXPECT_TRUE(v.atBottom);
  EXPECT_GT(v.top, 0) << "25 rows do not fit: the list scrolled";
  EXPECT_EQ(v.shownTop, v.top);

  // 42 rows scrolled to the bottom; two files added at once, each way a batch comes in.
  QTemporaryDir two;
  QStringList twoFiles;
  for (const char* name : {"x.png", "y.png"}) {
    twoFiles << two.filePath(QString::fromLatin1(name));
    QFile f(twoFiles.last());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const struct {
    const char* way;
    std::function<void()> add;
  } batches[] = {
      {"一括選択",
       [&] {
         w.folderList.SetPath(two.path());
         w.addAllButton.DoClick();
       }},
      {"a drop", [&] { w.onSlideListDropped(twoFiles); }},
      {"a search of the folder",
       [&] {
         w.folderList.SetPath(two.path());
         QTimer::singleShot(0, [] { listeditor::searchTypeChooser().searchButton.DoClick(); });
         w.searchButton.DoClick();
       }},
  };
  for (const auto& batch : batches) {
    SCOPED_TRACE(batch.way);
    QStringList rows;
    for (int i = 0; i < 42; ++i) rows << QStringLiteral("/pics/r%1.png").arg(i);
    SetRows(rows);
    platform::ProcessPendingEvents();
    w.slideList.SetTopIndex(41);
    platform::ProcessPendingEvents();
    const int bottom = SeenList().top;
    ASSERT_GT(bottom, 0);
    batch.add();
    ASSERT_EQ(w.slideList.ListCount(), 44);
    v = SeenList();
    EXPECT_EQ(v.top, bottom + 2) << "the top index moves down by the files added";
    EXPECT_EQ(v.shownTop, v.top);
    EXPECT_TRUE(v.lastShown);
  }
  if (auto* chooser = listeditor::SearchTypeChooserIfLoaded()) chooser->Unload();
}

TEST_F(BrowserTest, TheThirtyThousandthRowIsTheLast) {
  Picture(QStringLiteral("a.png"), 1);
  listeditor::SlideListWindow& w = OpenEditor();
  w.folderList.SetPath(pictures_.path());
  SetRows(QStringList(29999, QStringLiteral("/pics/x.png")));

  ClickFile(0);
  EXPECT_EQ(w.slideList.ListCount(), 30000);
  EXPECT_EQ(w.scheduleList.ListCount(), 30000);
  EXPECT_EQ(w.countLabel.Caption(), QStringLiteral("30000"));
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].text, QStringLiteral("これ以上登録できません"));
  EXPECT_EQ(Calls()[0].title, QStringLiteral("ｽﾗｲﾄﾞｼｮｰ"));
  EXPECT_EQ(Calls()[0].buttons, platform::kButtonsOkOnly);
  EXPECT_EQ(Calls()[0].icon, 0);

  // A full list only says so.
  dialogs_->ClearCalls();
  ClickFile(0);
  EXPECT_EQ(w.slideList.ListCount(), 30000);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].text, QStringLiteral("これ以上登録できません"));

  w.okButton.DoClick();
  EXPECT_EQ(core::Lists().SlideEndIndex, 30001);
  EXPECT_EQ(core::Lists().SlidePaths[30000], w.fileList.Path() + QStringLiteral("/a.png"));
}

TEST_F(BrowserTest, ChoosingADriveMovesTheFolderListOnlyOffIt) {
  listeditor::SlideListWindow& w = OpenEditor();
  w.folderList.SetPath(pictures_.path());
  const QString here = platform::DriveOfPath(w.folderList.Path());
  // The drive the folder is on: the folder list stays.
  w.driveList.SetDrive(here);
  w.onDriveListChanged();
  EXPECT_EQ(w.folderList.Path(), QDir::cleanPath(pictures_.path()));

  QString other;
  for (int i = 0; i < w.driveList.ListCount() && other.isEmpty(); ++i) {
    const QFileInfo drive(w.driveList.List(i));
    if (drive.filePath() != here && drive.isReadable() && drive.isExecutable())
      other = drive.filePath();
  }
  if (other.isEmpty()) GTEST_SKIP() << "only one file system is mounted";
  w.driveList.SetDrive(other);
  EXPECT_EQ(w.folderList.Path(), other);
  EXPECT_EQ(w.fileList.Path(), other);
}

}  // namespace
}  // namespace slide_list_window_test
