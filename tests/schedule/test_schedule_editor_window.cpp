// The schedule editor's window: the way in from the main window, the grid built from the
// slide list, the layout rule, the close question, the file drop and the commit.
#include "schedule_editor_fixture.h"

namespace {

using namespace schedule_test;
using schedule::ScheduleEditor;

TEST_F(ScheduleEditorTest,
       ScheduleButtonOpensTheEditorOverTheListAndClosingBringsTheMainWindowBack) {
  // The services are registered before the main window's schedule button is clicked.
  schedule::RegisterServices();
  const QStringList p = Pictures({"a.jpg", "b.jpg"});
  SetSlides(p, {Rec("2024/05/01", "09:30", "2024/06/01", "18:00")});
  core::MainWindow& main = core::mainWindow();
  main.Show();
  main.scheduleButton.DoClick();
  ASSERT_NE(schedule::ScheduleEditorIfLoaded(), nullptr);
  EXPECT_TRUE(schedule::scheduleEditor().Visible());
  // The editor takes the main window's place on screen.
  EXPECT_FALSE(main.Visible());
  EXPECT_EQ(schedule::scheduleEditor().Caption(), QStringLiteral("スライド・スケジュール"));
  // The one record fills row 1; the second slide has none, so its cells are all blanks.
  EXPECT_EQ(Rows(), (QStringList{p[0] + "|2024/05/01|09:30|2024/06/01|18:00",
                                 p[1] + "|          |     |          |     "}));
  EXPECT_EQ(platform::ScreenMousePointer(), 0);

  // With nothing edited, the close asks nothing, unloads the editor and shows the main window
  // again.
  schedule::scheduleEditor().closeButton.DoClick();
  EXPECT_TRUE(dialogs->Calls().empty()) << "nothing edited: no question";
  EXPECT_EQ(schedule::ScheduleEditorIfLoaded(), nullptr);
  EXPECT_TRUE(main.Visible());
}

TEST_F(ScheduleEditorTest, GridColumnsCaptionsAndRowsFromTheLists) {
  const QStringList p = {Picture("a.jpg"), Picture("b.png"), File("c.mp4")};
  // A time with no date, a date with a time written as "9:05", and an empty record.
  SetSlides(p, {Rec("", "08:15"), Rec("2024/05/01", "9:05"), QString()});
  ScheduleEditor& e = Open();
  platform::Grid& g = e.scheduleGrid;
  EXPECT_EQ(g.Cols(), 6);
  // Six columns: the row header, the path and four schedule cells. Four rows: the caption row and
  // three slides.
  EXPECT_EQ(g.Rows(), 4);
  const QStringList captions = {"", "画像ファイル", "追加日", "追加時間", "削除日", "削除時間"};
  // Widths for columns 0, 2, 3, 4 and 5. The path column's width follows the window and is checked
  // in the layout test.
  const int widths[] = {600, 1200, 950, 1200, 950};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(g.TextArray(c), captions[c]);
  int w = 0;
  // The tolerance of 15 allows for rounding.
  for (int c : {0, 2, 3, 4, 5}) EXPECT_NEAR(g.ColWidth(c), widths[w++], 15) << c;
  // A time alone keeps blanks for its date; a record too short still fills every cell with
  // blanks.
  EXPECT_EQ(Rows(), (QStringList{p[0] + "|          |08:15|          |     ",
                                 p[1] + "|2024/05/01|09:05|          |     ",
                                 p[2] + "|          |     |          |     "}));
  EXPECT_FALSE(e.ScheduleChanged);
  // The preview box starts ticked.
  EXPECT_TRUE(e.previewCheck.Value() == 1);
}

TEST_F(ScheduleEditorTest, AnEmptyListGivesTheCaptionRowOnly) {
  ScheduleEditor& e = Open();
  EXPECT_EQ(e.scheduleGrid.Rows(), 1);
  // With no slides, the current row is the caption row, 0.
  EXPECT_EQ(e.scheduleGrid.Row(), 0);
}

TEST_F(ScheduleEditorTest, WindowSnapsToItsLeastSizeAndWidensItsGrid) {
  ScheduleEditor& e = Open();
  e.SetWidth(9000);
  e.SetHeight(5000);
  platform::ProcessPendingEvents();
  // A size below the least is snapped up to 14865 by 9600 once the pending events have run.
  EXPECT_EQ(e.Width(), 14865);
  EXPECT_EQ(e.Height(), 9600);
  e.Move(0, 0, 18000, 11000);
  platform::ProcessPendingEvents();
  // The grid takes the window size less fixed margins. For an 18000-wide window that gives a grid
  // 13470 wide and a path column 8135 wide.
  EXPECT_NEAR(e.scheduleGrid.Width(), 18000 - 4530, 15);
  EXPECT_NEAR(e.scheduleGrid.Height(), 11000 - 1400, 15);
  EXPECT_NEAR(e.scheduleGrid.ColWidth(1), 18000 - 9865, 15);
  for (const platform::CommandButton* b :
       {&e.saveButton, &e.upButton, &e.tidyButton, &e.closeButton})
    EXPECT_NEAR(b->Top(), 11000 - 1160, 15);
  // The insert-mode box sits 112 lower than the button row, which is 1160 above the window's
  // bottom.
  EXPECT_NEAR(e.insertModeCheck.Top(), 11000 - 1160 + 112, 15);
  EXPECT_NEAR(e.previewFrame.Left(), 18000 - 4305, 15);
  EXPECT_NEAR(e.nextMonthCalendar.Left(), 18000 - 4305, 15);
  EXPECT_NEAR(e.fileNameLabel.Left(), 18000 - 4185, 15);
  EXPECT_GE(e.hintLabel.Left(), e.scheduleGrid.Left() + e.scheduleGrid.Width())
      << "the hint stays beside the grid";
}

TEST_F(ScheduleEditorTest, CloseAsksOnlyAfterAnEditAndNoKeepsEveryEdit) {
  const QStringList p = Pictures({"a.jpg", "b.jpg"});
  SetSlides(p);
  ScheduleEditor& e = Open();
  e.scheduleGrid.SetRow(2);
  // Moving row 2 up is an edit, so the close now asks before it goes.
  e.upButton.DoClick();  // ↑: an edit
  dialogs->Answer(platform::kAnswerNo);
  e.closeButton.DoClick();
  ASSERT_EQ(dialogs->Calls().size(), 1u);
  EXPECT_EQ(dialogs->Calls()[0].text,
            QStringLiteral("スライド・スケジュールを保存せずに終了しますか ?"));
  EXPECT_EQ(dialogs->Calls()[0].title, QStringLiteral("終了確認"));
  EXPECT_EQ(dialogs->Calls()[0].icon, platform::kIconQuestion);
  EXPECT_EQ(dialogs->Calls()[0].buttons, platform::kButtonsYesNo);
  // No keeps the editor loaded, with the edit still in its grid.
  ASSERT_NE(schedule::ScheduleEditorIfLoaded(), nullptr);
  EXPECT_TRUE(e.ScheduleChanged);
  EXPECT_EQ(Rows()[0], p[1] + "|          |     |          |     ");

  // The close box asks the same question.
  dialogs->Answer(platform::kAnswerNo);
  // Closing by the window's close box asks the same question, and No again keeps it open.
  e.close();
  EXPECT_EQ(dialogs->Calls().size(), 2u);
  EXPECT_TRUE(schedule::ScheduleEditorIfLoaded() && !e.IsClosed());

  // Yes closes after a single question, unloads the editor and brings the main window back.
  dialogs->Answer(platform::kAnswerYes);
  e.closeButton.DoClick();
  EXPECT_EQ(dialogs->Calls().size(), 3u) << "asked once";
  EXPECT_EQ(schedule::ScheduleEditorIfLoaded(), nullptr);
  EXPECT_TRUE(core::mainWindow().Visible());
}

// ---- file drop ---------------------------------------------------------------------------------

class ScheduleDropTest : public ScheduleEditorTest {
 public:
  void Drop(const QStringList& paths) {
    schedule::scheduleEditor().onScheduleGridDropped(true, paths);
  }
};

// b.txt and c.jpeg are left out. The movie is taken whatever the case of its ending.
TEST_F(ScheduleDropTest, AppendTakesOnlyPicturesAndMoviesOfTheNamedKinds) {
  const QString first = Picture("first.jpg");
  SetSlides({first});
  ScheduleEditor& e = Open();
  const QString a = Picture("d/a.jpg");
  const QString movie = File("d/d.Mov");
  Drop({a, File("d/b.txt"), Picture("d/c.jpeg"), movie});
  EXPECT_EQ(Rows(), (QStringList{first + "|          |     |          |     ", a + "||||",
                                 movie + "||||"}));
  EXPECT_TRUE(e.ScheduleChanged);
  // Cleared so that the next preview draws again.
  EXPECT_EQ(e.PreviewedPath, QString()) << "the next preview draws again";
}

TEST_F(ScheduleDropTest, InsertPutsTheFilesBeforeTheCurrentRow) {
  const QStringList p = Pictures({"1.jpg", "2.jpg", "3.jpg", "4.jpg"});
  const QStringList d = Pictures({"d/x.png", "d/y.bmp"});
  SetSlides(p);
  ScheduleEditor& e = Open();
  e.insertModeCheck.SetValue(1);
  // Row 3 is current, so the dropped files land in front of the third picture.
  e.scheduleGrid.SetRow(3);
  Drop(d);
  QStringList paths;
  for (const QString& row : Rows()) paths << row.section(QLatin1Char('|'), 0, 0);
  EXPECT_EQ(paths, (QStringList{p[0], p[1], d[0], d[1], p[2], p[3]}));
}

TEST_F(ScheduleDropTest, AnEmptyGridTakesTheFilesAsItsFirstRowsInEitherMode) {
  const QStringList d = Pictures({"d/1.jpg", "d/2.jpg", "d/3.jpg"});
  for (int insert : {0, 1}) {
    SetSlides({});
    ScheduleEditor& e = Open();
    e.insertModeCheck.SetValue(insert);
    Drop(d);
    EXPECT_EQ(Rows(), (QStringList{d[0] + "||||", d[1] + "||||", d[2] + "||||"})) << insert;
    // Cleared so Unload asks no question; DestroyPendingNow removes the old window before the next
    // Open.
    e.ScheduleChanged = false;
    e.Unload();
    platform::DestroyPendingNow();
  }
}

TEST_F(ScheduleDropTest, AnEmptyOnlyRowIsFilledAndAFilledOneKept) {
  SetSlides({""});
  Open();
  const QStringList d = Pictures({"d/1.jpg", "d/2.jpg"});
  // The first file fills the empty row, which keeps its padded cells; the second is added as a new
  // row.
  Drop(d);
  EXPECT_EQ(Rows(), (QStringList{d[0] + "|          |     |          |     ", d[1] + "||||"}));
}

TEST_F(ScheduleDropTest, FilesBeyondTheSlideLimitAreRefused) {
  // One picture standing in every row but the last the list can take.
  SetSlides(QStringList(schedule::kScheduleRowLimit - 1, Picture("p.jpg")));
  ScheduleEditor& e = Open();
  const QString last = Picture("d/last.jpg");
  // The first file fills the list's last place. The second goes past the limit and gets a single
  // message.
  Drop({last, Picture("d/over.jpg")});
  EXPECT_EQ(e.scheduleGrid.Rows() - 1, schedule::kScheduleRowLimit);
  EXPECT_EQ(e.scheduleGrid.TextMatrix(schedule::kScheduleRowLimit, 1), last);
  EXPECT_EQ(Messages(), QStringList{"これ以上登録できません"});
}

// ---- commit ------------------------------------------------------------------------------------

TEST_F(ScheduleEditorTest, CommitOfAnEmptyListDisablesTheShowButtons) {
  core::MainWindow& main = core::mainWindow();
  for (auto* b : {&main.startButton, &main.pauseButton, &main.stopButton, &main.fullScreenButton})
    b->SetEnabled(true);
  ScheduleEditor& e = Open();
  // Committing the empty grid leaves an end index of 1 and turns off each of the four show
  // buttons.
  e.CommitEditorLists();
  EXPECT_EQ(core::Lists().SlideEndIndex, 1);
  for (auto* b : {&main.startButton, &main.pauseButton, &main.stopButton, &main.fullScreenButton})
    EXPECT_FALSE(b->Enabled());
}

}  // namespace
