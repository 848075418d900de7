// The schedule editor's row commands on a small list with schedules: ↑, ↓, 選択取消,
// リスト最適 and ソート.
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <functional>

#include "schedule_editor_fixture.h"

namespace {

using namespace schedule_test;
using schedule::ScheduleEditor;

class ScheduleRowsTest : public ScheduleEditorTest {
 public:
  static ScheduleEditor& E() { return schedule::scheduleEditor(); }
  // The paths of the rows, in order.
  static QStringList Paths() {
    QStringList paths;
    for (const QString& row : Rows()) paths << row.section(QLatin1Char('|'), 0, 0);
    return paths;
  }
  // Five pictures p[0..4] with a show-from date each.
  void Five() {
    p = Pictures({"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"});
    SetSlides(p, {Rec("2024/01/01"), Rec("2024/02/02"), Rec("2024/03/03"), Rec("2024/04/04"),
                  Rec("2024/05/05")});
    Open();
  }
  // The paths of Five()'s pictures by their numbers, in this order.
  QStringList P(std::initializer_list<int> numbers) const {
    QStringList paths;
    for (int n : numbers) paths << p[n - 1];
    return paths;
  }
  QStringList p;
};

TEST_F(ScheduleRowsTest, UpAndDownMoveTheCurrentRowWithItsSchedule) {
  Five();
  Select(3, 2, 5, 2);
  E().onUpClicked();
  EXPECT_EQ(Paths(), P({1, 3, 2, 4, 5}));
  EXPECT_EQ(Rows()[1], p[2] + "|2024/03/03|     |          |     ");
  EXPECT_EQ(E().scheduleGrid.Row(), 2);
  EXPECT_TRUE(E().ScheduleChanged);
  E().onDownClicked();
  E().onDownClicked();
  EXPECT_EQ(Paths(), P({1, 2, 4, 3, 5}));
  EXPECT_EQ(E().scheduleGrid.Row(), 4);
}

TEST_F(ScheduleRowsTest, UpOnTheFirstRowAndDownOnTheLastDoNothing) {
  Five();
  Select(1, 1, 1, 1);
  E().onUpClicked();
  Select(5, 1, 5, 1);
  E().onDownClicked();
  EXPECT_EQ(Paths(), P({1, 2, 3, 4, 5}));
  EXPECT_FALSE(E().ScheduleChanged);
}

struct RemoveCase {
  const char* name;
  int row, rowSel;
  std::initializer_list<int> left;  // the numbers of the pictures left
  int current;
};

TEST_F(ScheduleRowsTest, RemoveTakesTheSelectedRowsAndKeepsOne) {
  const RemoveCase cases[] = {
      {"one row", 2, 2, {1, 3, 4, 5}, 2},
      {"downwards", 2, 4, {1, 5}, 2},
      {"upwards", 4, 2, {1, 5}, 2},
      {"to the end", 4, 5, {1, 2, 3}, 3},
      {"everything: the last selected row stays", 1, 5, {5}, 1},
  };
  for (const RemoveCase& c : cases) {
    Five();
    Select(c.row, 1, c.rowSel, 5);
    E().onRemoveSelectedClicked();
    const QStringList left = P(c.left);
    EXPECT_EQ(Paths(), left) << c.name;
    EXPECT_EQ(E().scheduleGrid.Row(), c.current) << c.name;
    EXPECT_EQ(E().scheduleGrid.RowSel(), c.current) << c.name << ": collapsed";
    EXPECT_TRUE(E().ScheduleChanged) << c.name;
    EXPECT_EQ(E().PreviewedPath, left[c.current - 1]) << c.name;
    E().ScheduleChanged = false;
    E().Unload();
    platform::DestroyPendingNow();
  }
  EXPECT_TRUE(dialogs->Calls().empty()) << "no question";
}

// In a long grid the user's place survives the row commands: after a removal, a move or
// an insertion the same row stands at the top of the view.
TEST_F(ScheduleRowsTest, TheViewStaysWhereTheUserHadItAfterRemovingMovingAndInserting) {
  QStringList names;
  for (int i = 1; i <= 60; ++i) names << QStringLiteral("%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
  p = Pictures(names);
  const QString added = Picture("added.jpg");
  struct Case {
    const char* what;
    std::function<void()> act;
    int current;    // the current row afterwards
    QString row24;  // the path of row 24 afterwards
  };
  const Case cases[] = {
      {"選択取消 of row 24", [] { E().onRemoveSelectedClicked(); }, 24, p[24]},
      {"↑ on row 24", [] { E().onUpClicked(); }, 23, p[22]},
      {"↓ on row 24", [] { E().onDownClicked(); }, 25, p[24]},
      {"a file dropped in insert mode in front of row 24",
       [&] {
         E().insertModeCheck.SetValue(1);
         E().onScheduleGridDropped(true, {added});
       },
       24, added},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSlides(p);
    platform::Grid& g = Open().scheduleGrid;
    // Chosen first: a cell made current from code comes into view, as a clicked one is.
    Select(24, 1, 24, 1);
    g.verticalScrollBar()->setValue(20);
    platform::ProcessPendingEvents();
    ASSERT_EQ(g.rowAt(0) + 1, 21) << "row 21 at the top";
    c.act();
    platform::ProcessPendingEvents();
    EXPECT_EQ(g.rowAt(0) + 1, 21) << "the row shown at the top";
    EXPECT_EQ(g.Row(), c.current);
    EXPECT_EQ(Paths().value(23), c.row24);
    E().ScheduleChanged = false;
    E().Unload();
    platform::DestroyPendingNow();
  }
  EXPECT_TRUE(dialogs->Calls().empty());
}

TEST_F(ScheduleRowsTest, RemoveOnASingleRowKeepsItButMarksTheEdit) {
  const QString only = Picture("only.jpg");
  SetSlides({only});
  Open();
  E().onRemoveSelectedClicked();
  EXPECT_EQ(Paths(), QStringList{only});
  EXPECT_TRUE(E().ScheduleChanged);
}

TEST_F(ScheduleRowsTest, TidyDropsGoneFilesAndPassedRowsButKeepsWhatItCannotLookAt) {
  const QString there = Picture("there.png");
  const QString also = Picture("also.png");
  const QString other = Picture("other.png");
  const QString gone = dir.filePath("gone.png");
  const QString unmounted = "/media/no-such-disk/photos/x.jpg";
  // The clock reads 2024/05/10 12:00.
  SetSlides({there, gone, also, unmounted, other, there, also},
            {Rec("", "", "2024/05/11"),           // tomorrow: stays
             Rec("", "", "2099/01/01"),           // file gone: goes
             Rec("", "", "2024/05/10"),           // today, midnight has passed: goes
             Rec("", "", "2024/05/11"),           // cannot be looked at now: stays
             Rec("", "", "2024/05/10", "12:30"),  // later today: stays
             Rec("2000/01/01", "", "", "11:00"),  // no until date: stays
             Rec("", "", "someday")});            // until cannot be read: stays
  Open();
  Select(3, 1, 6, 1);
  dialogs->Answer(platform::kAnswerYes);
  E().onTidyClicked();
  ASSERT_EQ(dialogs->Calls().size(), 1u);
  EXPECT_EQ(dialogs->Calls()[0].title, QStringLiteral("リスト最適"));
  EXPECT_EQ(
      dialogs->Calls()[0].text,
      QStringLiteral("スライドリストを最適状態にしますか?\n\r"
                     "(削除日時が過ぎたファイル及び読込不可のファイルをリストから消去します。)"));
  EXPECT_EQ(Paths(), (QStringList{there, unmounted, other, there, also}));
  EXPECT_EQ(E().scheduleGrid.RowSel(), E().scheduleGrid.Row());
  EXPECT_TRUE(E().ScheduleChanged);
  EXPECT_EQ(platform::ScreenMousePointer(), 0);
}

TEST_F(ScheduleRowsTest, TidyOfOnlyMissingFilesKeepsTheLastRow) {
  SetSlides({dir.filePath("x.png"), dir.filePath("y.png"), dir.filePath("z.png")});
  Open();
  dialogs->Answer(platform::kAnswerYes);
  E().onTidyClicked();
  EXPECT_EQ(Paths(), QStringList{dir.filePath("z.png")});
}

TEST_F(ScheduleRowsTest, TidyAnsweredNoOnlyCollapsesTheSelection) {
  SetSlides(Pictures({"x.png", "y.png"}));
  Open();
  Select(1, 1, 2, 1);
  dialogs->Answer(platform::kAnswerNo);
  E().onTidyClicked();
  EXPECT_EQ(Paths().size(), 2);
  EXPECT_EQ(E().scheduleGrid.RowSel(), 1);
  EXPECT_FALSE(E().ScheduleChanged);
}

TEST_F(ScheduleRowsTest, SortOrdersByFullPathKeepingEachSchedule) {
  // By character codes over the whole path: the separator after "p" before the "i" of
  // "pics", a/z.jpg before b/a.jpg, capitals before small letters, a comma before a dot.
  const QStringList path = Pictures(
      {"pics/b/a.jpg", "pics/a/z.jpg", "p/Zebra.jpg", "p/apple.jpg", "p/x,y.jpg", "p/x.jpg"});
  const QString& x = path[5];
  SetSlides(path + QStringList{x}, {Rec("2024/01/01", "9:05"), Rec(""), Rec(""), Rec(""),
                                    Rec("2024/02/02"), Rec("2024/09/09"), Rec("2024/03/03")});
  Open();
  E().scheduleGrid.SetTextMatrix(4, 2, "");  // an emptied cell comes back as blanks
  dialogs->Answer(platform::kAnswerYes);
  E().onSortClicked();
  EXPECT_EQ(dialogs->Calls()[0].title, QStringLiteral("ソート確認"));
  EXPECT_EQ(dialogs->Calls()[0].text,
            QStringLiteral("スライドリストをソートしますか?\n\r"
                           "(スライドリスト 画像ファイル名でソートします。)"));
  EXPECT_EQ(Rows(), (QStringList{
                        path[2] + "|          |     |          |     ",
                        path[3] + "|          |     |          |     ",
                        path[4] + "|2024/02/02|     |          |     ",
                        x + "|2024/03/03|     |          |     ",
                        x + "|2024/09/09|     |          |     ",
                        path[1] + "|          |     |          |     ",
                        path[0] + "|2024/01/01|09:05|          |     ",
                    }));
  EXPECT_TRUE(E().ScheduleChanged);
}

TEST_F(ScheduleRowsTest, SortAnsweredNoChangesNothing) {
  Five();
  E().scheduleGrid.SetRow(5);
  dialogs->Answer(platform::kAnswerNo);
  E().onSortClicked();
  EXPECT_EQ(Paths(), P({1, 2, 3, 4, 5}));
  EXPECT_FALSE(E().ScheduleChanged);
}

}  // namespace
