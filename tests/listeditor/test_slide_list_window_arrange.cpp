// Adding and arranging slides: "一括選択", drops from a file manager, "一括取消",
// "選択取消", "↑" and "↓", the Insert and Delete keys; after every step both lists agree
// (each row keeps its own schedule record), the selection stays on its row, and the
// 30000-row limit holds for batches and drops.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QUrl>
#include <functional>

#include "slide_list_window_fixture.h"
#include "tests/support/input.h"

namespace slide_list_window_test {
namespace {

// A distinct schedule record per tag (30 characters).
QString Record(int n) {
  // Record(3), for example, is 2024/05/03 and 09:00 run together, padded with spaces to 30
  // characters. Each n gives a distinct record, so Tags can map it back.
  return (QStringLiteral("2024/05/%1").arg(n, 2, 10, QLatin1Char('0')) + QStringLiteral("09:00"))
      .leftJustified(30);
}

class ArrangeTest : public SlideListWindowTest {
 protected:
  // The rows' file names without folder and ending, and their records as tags ("R3", or "_"
  // for a blank one).
  static QStringList Names() {
    QStringList names;
    // completeBaseName drops the folder and the last ending, so /p/3.png becomes 3.
    for (const QString& p : Rows()) names << QFileInfo(p).completeBaseName();
    return names;
  }
  static QStringList Tags() {
    QStringList tags;
    for (const QString& r : Records()) {
      if (r == kBlank30) {
        tags << QStringLiteral("_");
        continue;
      }
      // Only R1 to R9 and the blank record are recognised. Any other record adds no tag, so the
      // tag list comes out shorter and the comparison fails.
      for (int n = 1; n <= 9; ++n)
        if (r == Record(n)) tags << QStringLiteral("R%1").arg(n);
    }
    return tags;
  }
  static std::vector<int> SelectedRows() {
    std::vector<int> rows;
    for (int i = 0; i < Editor().slideList.ListCount(); ++i)
      if (Editor().slideList.Selected(i)) rows.push_back(i);
    return rows;
  }
  // The selection is rebuilt from nothing, and the first listed row becomes current. Select({23,
  // 5}) makes 23 current, and an empty list changes no current index.
  static void Select(std::initializer_list<int> rows) {
    listeditor::SlideListWindow& w = Editor();
    w.slideList.selectionModel()->clearSelection();
    for (int r : rows) w.slideList.SetSelected(r, true);
    if (rows.size() > 0) w.slideList.SetListIndex(*rows.begin());
  }
  // Rows 1..n with records R1..Rn, in a folder that does not exist.
  static void NumberedRows(int n) {
    QStringList paths, records;
    for (int i = 1; i <= n; ++i) {
      paths << QStringLiteral("/p/%1.png").arg(i);
      records << Record(i);
    }
    SetRows(paths, records);
  }
  // Files dropped onto the slide list as a file manager drops them.
  static void Drop(const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    QWidget* target = Editor().slideList.viewport();
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }
  // The files are made in the test folder and the browser points there, so 一括選択 adds them in the
  // file list's order.
  void FolderOf(std::initializer_list<const char*> names) {
    for (const char* n : names) Touch(QString::fromUtf8(n));
    Editor().folderList.SetPath(pictures_.path());
  }
};

TEST_F(ArrangeTest, EveryOperationKeepsBothListsTogetherAndTheSelectionOnItsRow) {
  listeditor::SlideListWindow& w = OpenEditor();
  FolderOf({"A.png", "B.png", "C.png"});
  NumberedRows(5);
  struct Step {
    const char* what;
    std::function<void()> act;
    QStringList names, tags;
    std::vector<int> selected;
  };
  // Each step builds on the state the previous one left. For example, the first insertion puts A,
  // B and C before row 2 ("3"), and the selection follows "3" to row 5. The ↑ step then swaps "3"
  // with C, moving the selection to 4.
  const Step steps[] = {
      {"一括選択 in insert mode in front of row 3",
       [&] {
         w.insertModeCheck.SetValue(1);
         Select({2});
         w.addAllButton.DoClick();
       },
       {"1", "2", "A", "B", "C", "3", "4", "5"},
       {"R1", "R2", "_", "_", "_", "R3", "R4", "R5"},
       {5}},
      {"↑",
       [&] { w.upButton.DoClick(); },
       {"1", "2", "A", "B", "3", "C", "4", "5"},
       {"R1", "R2", "_", "_", "R3", "_", "R4", "R5"},
       {4}},
      {"↓ twice",
       [&] {
         w.downButton.DoClick();
         w.downButton.DoClick();
       },
       {"1", "2", "A", "B", "C", "4", "3", "5"},
       {"R1", "R2", "_", "_", "_", "R4", "R3", "R5"},
       {6}},
      {"↑ on the first row, ↓ on the last",
       [&] {
         Select({0});
         w.upButton.DoClick();
         Select({7});
         w.downButton.DoClick();
       },
       {"1", "2", "A", "B", "C", "4", "3", "5"},
       {"R1", "R2", "_", "_", "_", "R4", "R3", "R5"},
       {7}},
      {"選択取消 of rows 2 and 4",
       [&] {
         Select({1, 3});
         w.removeSelectedButton.DoClick();
       },
       {"1", "A", "C", "4", "3", "5"},
       {"R1", "_", "_", "R4", "R3", "R5"},
       {}},
      {"一括選択 in insert mode with nothing selected appends",
       [&] { w.addAllButton.DoClick(); },
       {"1", "A", "C", "4", "3", "5", "A", "B", "C"},
       {"R1", "_", "_", "R4", "R3", "R5", "_", "_", "_"},
       {}},
      {"a drop in insert mode in front of row 4",
       [&] {
         Select({3});
         Drop({pictures_.filePath(QStringLiteral("B.png"))});
       },
       {"1", "A", "C", "B", "4", "3", "5", "A", "B", "C"},
       {"R1", "_", "_", "_", "R4", "R3", "R5", "_", "_", "_"},
       {4}},
      {"Delete key with two rows selected",
       [&] {
         Select({0, 9});
         test_support::KeyClick(&w.slideList, Qt::Key_Delete);
       },
       {"A", "C", "B", "4", "3", "5", "A", "B"},
       {"_", "_", "_", "R4", "R3", "R5", "_", "_"},
       {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(Names(), s.names);
    EXPECT_EQ(Tags(), s.tags);
    EXPECT_EQ(SelectedRows(), s.selected);
    // After every step the hidden schedule list has as many rows as the slide list, and the count
    // label matches.
    EXPECT_EQ(w.scheduleList.ListCount(), w.slideList.ListCount());
    EXPECT_EQ(w.countLabel.Caption(), QString::number(w.slideList.ListCount()));
  }
  EXPECT_TRUE(Calls().empty());

  // The schedules reach the show with their rows.
  w.okButton.DoClick();
  const core::ListState& lists = core::Lists();
  EXPECT_EQ(lists.SlideEndIndex, 9);
  EXPECT_TRUE(lists.SlidePaths[4].endsWith(QStringLiteral("/4.png")));
  EXPECT_EQ(lists.SlideAddDateTimes[4], QStringLiteral("2024/05/04 09:00"));
  EXPECT_TRUE(lists.SlidePaths[5].endsWith(QStringLiteral("/3.png")));
  EXPECT_EQ(lists.SlideAddDateTimes[5], QStringLiteral("2024/05/03 09:00"));
}

TEST_F(ArrangeTest, MovingNeedsExactlyOneSelectedRowAndTurnsThePreviewSwitchOn) {
  listeditor::SlideListWindow& w = OpenEditor();
  NumberedRows(3);
  const struct {
    platform::CommandButton* button;
    const char* title;
  } buttons[] = {{&w.upButton, "↑移動不可"}, {&w.downButton, "↓移動不可"}};
  for (const auto& b : buttons) {
    // No selection and a two-row selection are both refused with one exclamation dialog and no
    // change to the order.
    for (const auto& selection : {std::initializer_list<int>{}, {0, 2}}) {
      dialogs_->ClearCalls();
      Select(selection);
      b.button->DoClick();
      ASSERT_EQ(Calls().size(), 1u);
      EXPECT_EQ(Calls()[0].title, QString::fromUtf8(b.title));
      EXPECT_EQ(Calls()[0].text, QStringLiteral("リストから１項目だけ選んで行ってください。"));
      EXPECT_EQ(Calls()[0].icon, platform::kIconExclamation);
      EXPECT_EQ(Names(), QStringList({"1", "2", "3"}));
    }
  }
  // The preview switch is turned off first so the move can be seen to turn it on.
  w.showPictureCheck.SetValue(0);
  Select({1});
  w.downButton.DoClick();
  EXPECT_EQ(Names(), QStringList({"1", "3", "2"}));
  EXPECT_EQ(w.showPictureCheck.Value(), 1);
  // Both lists' current index follow the moved row to 2.
  EXPECT_EQ(w.slideList.ListIndex(), 2);
  EXPECT_EQ(w.scheduleList.ListIndex(), 2);
}

TEST_F(ArrangeTest, TheLimitHoldsForABatchAndAfterItForEveryWayIn) {
  listeditor::SlideListWindow& w = OpenEditor();
  FolderOf({"a0.png", "a1.png", "a2.png", "a3.png", "a4.png", "a5.png", "a6.png", "a7.png",
            "a8.png", "a9.png"});
  // With 29995 rows only five of the ten files fit, a0 to a4, which brings the list to exactly
  // 30000. The batch stops there with one message and ListFullStop set.
  SetRows(QStringList(29995, QStringLiteral("/p/x.png")));
  w.addAllButton.DoClick();
  EXPECT_EQ(w.slideList.ListCount(), 30000);
  EXPECT_EQ(w.scheduleList.ListCount(), 30000);
  EXPECT_EQ(Rows().last(), w.fileList.Path() + QStringLiteral("/a4.png"));
  EXPECT_EQ(w.countLabel.Caption(), QStringLiteral("30000"));
  EXPECT_TRUE(w.ListFullStop);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].text, QStringLiteral("これ以上登録できません"));
  EXPECT_EQ(Calls()[0].title, QStringLiteral("ｽﾗｲﾄﾞｼｮｰ"));

  // Once full, a batch, a drop and a click only say so.
  for (const std::function<void()>& more : std::initializer_list<std::function<void()>>{
           [&] { w.addAllButton.DoClick(); },
           [&] { Drop({pictures_.filePath(QStringLiteral("a0.png"))}); },
           [&] { w.fileList.SetListIndex(0); },
       }) {
    dialogs_->ClearCalls();
    more();
    EXPECT_EQ(w.slideList.ListCount(), 30000);
    EXPECT_EQ(Calls().size(), 1u);
  }
}

TEST_F(ArrangeTest, ADropStopsAtTheLimitWithOneMessage) {
  listeditor::SlideListWindow& w = OpenEditor();
  SetRows(QStringList(29998, QStringLiteral("/p/x.png")));
  // With 29998 rows, two of the three dropped files fit. The third is refused with a single
  // message rather than one per file.
  Drop({QStringLiteral("/d/1.jpg"), QStringLiteral("/d/2.jpg"), QStringLiteral("/d/3.jpg")});
  EXPECT_EQ(w.slideList.ListCount(), 30000);
  EXPECT_EQ(Rows().last(), QStringLiteral("/d/2.jpg"));
  EXPECT_TRUE(w.ListFullStop);
  EXPECT_EQ(Titles(), QStringList({"ｽﾗｲﾄﾞｼｮｰ"}));
}

TEST_F(ArrangeTest, OnlyPictureAndMovieFilesAreTakenFromADrop) {
  listeditor::SlideListWindow& w = OpenEditor();
  QDir(pictures_.path()).mkdir(QStringLiteral("Photos"));
  // The drop keeps .JPG and .Mp4 regardless of case, drops .txt, .jpeg and the folder, and gives
  // the kept rows blank records.
  Drop({QStringLiteral("/d/photo.JPG"), QStringLiteral("/d/notes.txt"),
        QStringLiteral("/d/clip.jpeg"), pictures_.filePath(QStringLiteral("Photos")),
        QStringLiteral("/d/写真.Mp4")});
  EXPECT_EQ(Rows(), QStringList({"/d/photo.JPG", "/d/写真.Mp4"}));
  EXPECT_EQ(Records(), QStringList(2, kBlank30));
  EXPECT_EQ(w.countLabel.Caption(), QStringLiteral("2"));
  EXPECT_TRUE(Calls().empty());

  const struct {
    const char* path;
    bool slide;
  } cases[] = {
      {"C:/A/B.JPG", true}, {"x.Mp4", true},      {"/a/b.psd", true}, {"/a/b.avi", true},
      {"x.jpeg", false},    {"x.jpg.bak", false}, {"README", false},  {"/my.pics/README", false},
      {"/a/.png", true},    {"/a/b.", false}};
  // Only the last ending counts, and a dot in a folder name is not an ending: /my.pics/README is
  // refused, while /a/.png is taken.
  for (const auto& c : cases)
    EXPECT_EQ(w.IsTargetFile(QString::fromUtf8(c.path)), c.slide) << c.path;
}

TEST_F(ArrangeTest, EmptyingTheListAsksAndForgetsTheSlideshowFile) {
  listeditor::SlideListWindow& w = OpenEditor();
  // Clearing an already empty list asks no question.
  w.clearAllButton.DoClick();  // empty: no question
  EXPECT_TRUE(Calls().empty());

  NumberedRows(3);
  core::Paths().SlideshowFileName = QStringLiteral("show.kvz");
  core::Paths().SlideshowFilePath = QStringLiteral("/s/show.kvz");
  // The last-shown index is set so its reset to 0 can be seen after the clear.
  core::Lists().LastShownSlideIndex = 2;
  core::mainWindow().SetCaption(QStringLiteral("show.kvz"));
  Answer(platform::kAnswerNo);
  w.clearAllButton.DoClick();
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].text, QStringLiteral("スライドリストをすべて消去しますか ?"));
  EXPECT_EQ(Calls()[0].title, QStringLiteral("一括取消"));
  EXPECT_EQ(Calls()[0].buttons, platform::kButtonsYesNo);
  EXPECT_EQ(Calls()[0].icon, platform::kIconQuestion);
  // Answering No keeps all three rows.
  EXPECT_EQ(Rows().size(), 3);

  Answer(platform::kAnswerYes);
  w.clearAllButton.DoClick();
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(Records().isEmpty());
  EXPECT_EQ(w.countLabel.Caption(), QStringLiteral("0"));
  EXPECT_EQ(core::mainWindow().Caption(), core::ProgramTitle());
  EXPECT_TRUE(core::Paths().SlideshowFileName.isEmpty());
  EXPECT_TRUE(core::Paths().SlideshowFilePath.isEmpty());
  EXPECT_EQ(core::Lists().LastShownSlideIndex, 0);
  EXPECT_TRUE(w.PreviewedPath.isEmpty());
}

// The user's place in a long list survives what the list's buttons do: after a removal, a
// move or an insertion the same row stands at the top of the view (an insertion scrolls
// one line on, as every addition does), and the selection is where the command put it.
TEST_F(ArrangeTest, TheViewStaysWhereTheUserHadItAfterRemovingMovingAndInserting) {
  listeditor::SlideListWindow& w = OpenEditor();
  FolderOf({"A.png"});
  struct Case {
    const char* what;
    std::function<void()> act;
    int top;                    // the top index afterwards
    std::vector<int> selected;  // the selected rows afterwards
    const char* row23;          // the name of row 23 afterwards
  };
  const Case cases[] = {
      {"選択取消 of row 23",
       [&] {
         Select({23});
         w.removeSelectedButton.DoClick();
       },
       20,
       {},
       "25"},
      {"the Delete key on row 23",
       [&] {
         Select({23});
         test_support::KeyClick(&w.slideList, Qt::Key_Delete);
       },
       20,
       {},
       "25"},
      {"選択取消 of rows 23 and 5 (above the view) with Ctrl",
       [&] {
         Select({23, 5});
         w.removeSelectedButton.DoClick();
       },
       20,
       {},
       "26"},
      {"↑ on row 23",
       [&] {
         Select({23});
         w.upButton.DoClick();
       },
       20,
       {22},
       "23"},
      {"↓ on row 23",
       [&] {
         Select({23});
         w.downButton.DoClick();
       },
       20,
       {24},
       "25"},
      {"一括選択 in insert mode in front of row 23",
       [&] {
         w.insertModeCheck.SetValue(1);
         Select({23});
         w.addAllButton.DoClick();
         w.insertModeCheck.SetValue(0);
       },
       21,
       {24},
       "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from 60 fresh rows with row 20 at the top of the view, checked by the row
    // under pixel (2, 2).
    NumberedRows(60);
    platform::ProcessPendingEvents();
    w.slideList.SetTopIndex(20);
    platform::ProcessPendingEvents();
    ASSERT_EQ(w.slideList.indexAt(QPoint(2, 2)).row(), 20);
    c.act();
    platform::ProcessPendingEvents();
    EXPECT_EQ(w.slideList.TopIndex(), c.top);
    EXPECT_EQ(w.slideList.indexAt(QPoint(2, 2)).row(), c.top) << "the row shown at the top";
    EXPECT_EQ(SelectedRows(), c.selected);
    // Rows are named from 1, so row 23 holds "24" at first. Removing it leaves "25" there, and
    // removing row 5 as well leaves "26". ↑ leaves "23", ↓ leaves "25", and an insertion puts A
    // there.
    EXPECT_EQ(Names().value(23), QString::fromUtf8(c.row23));
    EXPECT_EQ(Rows().size(), Records().size());
    EXPECT_TRUE(Calls().empty());
  }
}

TEST_F(ArrangeTest, RemovingKeepsTheSlideshowFileAndTheInsertKeyTogglesInsertMode) {
  listeditor::SlideListWindow& w = OpenEditor();
  NumberedRows(5);
  core::Paths().SlideshowFileName = QStringLiteral("show.kvz");
  w.editTextButton.SetEnabled(true);
  Select({});
  // With nothing selected nothing is removed, yet the row buttons still go off.
  w.removeSelectedButton
      .DoClick();  // nothing selected: nothing removed, the row buttons still go off
  EXPECT_EQ(Rows().size(), 5);
  EXPECT_FALSE(w.editTextButton.Enabled());
  // Unlike 一括取消, removal keeps the show file name.
  EXPECT_EQ(core::Paths().SlideshowFileName, QStringLiteral("show.kvz"));

  // Insert toggles insert mode on and then off again without any dialog.
  test_support::KeyClick(&w.slideList, Qt::Key_Insert);
  EXPECT_EQ(w.insertModeCheck.Value(), 1);
  test_support::KeyClick(&w.slideList, Qt::Key_Insert);
  EXPECT_EQ(w.insertModeCheck.Value(), 0);
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace slide_list_window_test
