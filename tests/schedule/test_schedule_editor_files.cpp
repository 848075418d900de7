// The schedule editor's save, distribution save and open: round trips through the
// slideshow file, what a cancelled or failed save or open leaves, movie rows, and a saved
// schedule that a show then honours.
#include "core/slideshow_file.h"
#include "engine/effects.h"
#include "engine/slideplayer.h"
#include "engine/surfaces.h"
#include "schedule_editor_fixture.h"
#include "tests/support/files.h"
#include "tests/support/list_files.h"

namespace {

using namespace schedule_test;
using schedule::ScheduleEditor;
using test_support::ReadBytes;
using test_support::ReadLines;

// Each test gets its own three pictures a, b and c of different kinds and colours, made after the
// base SetUp. SaveAs and OpenFile queue the file name as the dialog's answer before the click,
// because the button asks for it during DoClick.
class ScheduleFilesTest : public ScheduleEditorTest {
 public:
  void SetUp() override {
    ScheduleEditorTest::SetUp();
    a = Picture("a.jpg", Qt::red);
    b = Picture("b.png", Qt::green);
    c = Picture("c.bmp", Qt::blue);
  }
  // Looked up on every call instead of being stored, so a test that unloads and reopens the editor
  // never holds a reference to the unloaded one.
  static ScheduleEditor& E() { return schedule::scheduleEditor(); }
  void SaveAs(const QString& path) {
    dialogs->AnswerText(path);
    E().saveButton.DoClick();
  }
  void OpenFile(const QString& path) {
    dialogs->AnswerText(path);
    E().openButton.DoClick();
  }
  // Committed slide i: path, show-from and show-until moments.
  static QString Committed(int i) {
    const core::ListState& l = core::Lists();
    // The committed lists start at index 1. Each moment is a date and a time joined by one space,
    // 10 + 1 + 5 = 16 characters, so an unset moment reads as 16 blanks.
    return l.SlidePaths[i] + "|" + l.SlideAddDateTimes[i] + "|" + l.SlideDeleteDateTimes[i];
  }
  QString a, b, c;
};

TEST_F(ScheduleFilesTest, SaveWritesTheGridAndOpenBringsItBackByteForByte) {
  SetSlides({a, b, c});
  Open();
  platform::Grid& g = E().scheduleGrid;
  // Row 0 holds the captions, so row 1 is the first slide. Columns 2 and 3 hold the show-from date
  // and time, and columns 4 and 5 the show-until date and time.
  g.SetTextMatrix(1, 2, "2024/05/01");
  g.SetTextMatrix(1, 3, "09:30");
  g.SetTextMatrix(2, 4, "2024/06/30");
  g.SetTextMatrix(2, 5, "12:345");  // too long: cut to its width
  g.SetTextMatrix(3, 3, "");        // a cleared cell is stored as blanks
  // Set by hand so the test can see the save clear it.
  E().ScheduleChanged = true;
  // Turned off first so the later check shows that the commit turned it back on.
  core::mainWindow().startButton.SetEnabled(false);

  const QString file = dir.filePath("show.kvz");
  SaveAs(file);
  const QStringList lines = ReadLines(file);
  ASSERT_GE(lines.size(), 3);
  // Only the last three lines are checked: one record per slide, each after a "-", in grid order.
  // The cut time comes out as "12:34" and the cleared row as an empty record.
  EXPECT_EQ(lines.mid(lines.size() - 3),
            (QStringList{"-" + Rec("2024/05/01", "09:30"), "-" + Rec("", "", "2024/06/30", "12:34"),
                         "-" + Rec("")}));
  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  // The save also hands the grid to the list editor's slide list and count label.
  EXPECT_EQ(editor.slideList.Items(), (QStringList{a, b, c}));
  EXPECT_EQ(editor.countLabel.Caption(), "3");
  EXPECT_FALSE(E().ScheduleChanged);
  // Only the set half of each slide's schedule is filled; the other half stays as 16 blanks.
  EXPECT_EQ(Committed(1), a + "|2024/05/01 09:30|                ");
  EXPECT_EQ(Committed(2), b + "|                |2024/06/30 12:34");
  // Three slides use indices 1 to 3, so the end index is one past the last, 4.
  EXPECT_EQ(core::Lists().SlideEndIndex, 4);
  EXPECT_TRUE(core::mainWindow().startButton.Enabled());
  EXPECT_FALSE(editor.Visible());
  EXPECT_TRUE(schedule::ScheduleEditorIfLoaded() && E().Visible()) << "the editor stays open";

  // Opened again, the grid shows what was saved; saved again, the file is the same to the
  // byte once it has been through the reader (which brings the settings into their ranges).
  const QStringList expected = {a + "|2024/05/01|09:30|          |     ",
                                b + "|          |     |2024/06/30|12:34",
                                c + "|          |     |          |     "};
  // The grid pads every cell to its width, 10 characters for a date and 5 for a time, so unset
  // cells read as blanks.
  OpenFile(file);
  EXPECT_EQ(Rows(), expected);
  SaveAs(file);
  const QByteArray saved = ReadBytes(file);
  // Everything is cleared before the second open, so the grid can only come from the file.
  SetSlides({});
  core::ResetAllState();
  OpenFile(file);
  EXPECT_EQ(Rows(), expected);
  SaveAs(file);
  // Equal bytes after a full reset show that the saved file depends on nothing outside itself.
  EXPECT_EQ(ReadBytes(file), saved);
}

TEST_F(ScheduleFilesTest, ACancelledSaveChangesNothing) {
  SetSlides({a, b}, {Rec("2024/01/01"), Rec("")});
  Open();
  // Moving row 2 up puts b above a, an unsaved edit that the cancelled save must not commit.
  E().scheduleGrid.SetRow(2);
  E().onUpClicked();  // b above a
  // The cancel answers the save dialog that the click opens.
  dialogs->AnswerCancel();
  E().saveButton.DoClick();
  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  // Neither the list editor nor the committed lists see the reorder.
  EXPECT_EQ(editor.slideList.Items(), (QStringList{a, b}));
  EXPECT_EQ(editor.scheduleList.Items()[0], Rec("2024/01/01"));
  EXPECT_EQ(Committed(1), a + "|2024/01/01      |                ");
  EXPECT_TRUE(E().ScheduleChanged) << "the edits are still unsaved";
  // The close then asks the unsaved-edits question, and No keeps the editor open.
  dialogs->Answer(platform::kAnswerNo);
  E().closeButton.DoClick();
  EXPECT_EQ(Messages().last(), QStringLiteral("スライド・スケジュールを保存せずに終了しますか ?"));
}

TEST_F(ScheduleFilesTest, AFailedSaveChangesNothing) {
  SetSlides({a}, {Rec("2024/01/01")});
  Open();
  E().scheduleGrid.SetTextMatrix(1, 2, "2030/01/01");
  E().ScheduleChanged = true;
  // A folder that is not there: the save cannot be done.
  dialogs->AnswerText(dir.filePath("missing/x.kvz"));
  E().saveButton.DoClick();
  // The save fails on the missing folder and reports it in a message.
  EXPECT_TRUE(Messages().last().contains(QStringLiteral("このファイル名は適合しません。")));
  // The failed save commits nothing, and the edit stays pending.
  EXPECT_EQ(listeditor::slideListWindow().scheduleList.Items(), QStringList{Rec("2024/01/01")});
  EXPECT_EQ(Committed(1), a + "|2024/01/01      |                ");
  EXPECT_TRUE(E().ScheduleChanged);
}

TEST_F(ScheduleFilesTest, AnEmptyGridSavedEmptiesTheListAndTurnsTheShowButtonsOff) {
  // Every row removed from the grid, then "保存" or "配布保存": there is no file to write,
  // and the empty list is what the show has from now on.
  for (bool distribution : {false, true}) {
    SCOPED_TRACE(distribution ? "配布保存" : "保存");
    SetSlides({a, b});
    Open();
    platform::CommandButton* save = distribution ? &E().distributionSaveButton : &E().saveButton;
    // One row is the caption row alone, so the grid holds no slides.
    E().scheduleGrid.SetRows(1);
    E().ScheduleChanged = true;
    core::MainWindow& main = core::mainWindow();
    // All four show buttons are turned on first, so the test sees the save turn each one off.
    for (platform::CommandButton* button :
         {&main.startButton, &main.pauseButton, &main.stopButton, &main.fullScreenButton})
      button->SetEnabled(true);
    // Cleared so that the save-dialog count below covers this click only.
    dialogs->ClearCalls();
    save->DoClick();
    EXPECT_EQ(Messages(), QStringList{"スライドリストがないので保存できんません。"});
    EXPECT_TRUE(dialogs->CallsOf(platform::DialogKind::kSaveFile).empty());
    listeditor::SlideListWindow& editor = listeditor::slideListWindow();
    EXPECT_EQ(editor.slideList.ListCount(), 0);
    EXPECT_EQ(editor.scheduleList.ListCount(), 0);
    EXPECT_EQ(editor.countLabel.Caption(), "0");
    // An end index of 1 with an empty path at index 1 is the empty committed list.
    EXPECT_EQ(core::Lists().SlideEndIndex, 1);
    EXPECT_TRUE(core::Lists().SlidePaths[1].isEmpty());
    EXPECT_FALSE(main.startButton.Enabled()) << "START";
    EXPECT_FALSE(main.pauseButton.Enabled()) << "PAUSE";
    EXPECT_FALSE(main.stopButton.Enabled()) << "STOP";
    EXPECT_FALSE(main.fullScreenButton.Enabled()) << "画面全体";
    EXPECT_FALSE(E().ScheduleChanged);
    // Unloaded so the next round's Open builds the editor afresh. The flag is already false, so no
    // question is asked.
    E().Unload();
  }
}

TEST_F(ScheduleFilesTest, DistributionSaveAsksAndWritesBareNames) {
  SetSlides({a, b});
  Open();
  // No to the opening question stops the distribution save before any file dialog.
  dialogs->Answer(platform::kAnswerNo);
  E().distributionSaveButton.DoClick();
  EXPECT_TRUE(dialogs->CallsOf(platform::DialogKind::kSaveFile).empty());

  const QString file = dir.filePath("dist.kvz");
  // Yes and the path are queued in the order the two dialogs come up.
  dialogs->Answer(platform::kAnswerYes);
  dialogs->AnswerText(file);
  E().distributionSaveButton.DoClick();
  const QStringList lines = ReadLines(file);
  // The file holds the bare names, not the full paths.
  EXPECT_TRUE(lines.contains("a.jpg"));
  EXPECT_TRUE(lines.contains("b.png"));
  EXPECT_EQ(core::Lists().SlidePaths[1], a) << "the show keeps the full paths";
  EXPECT_FALSE(E().ScheduleChanged);
}

TEST_F(ScheduleFilesTest, OpenAsksBeforeItReplacesEditsAndACancelChangesNothing) {
  SetSlides({a});
  Open();
  // A marker value, used to show that neither the refused open nor the cancelled one changes the
  // folder.
  core::Paths().OpenedFileFolder = "/before/";
  E().scheduleGrid.SetTextMatrix(1, 2, "2024/09/09");
  E().ScheduleChanged = true;

  dialogs->Answer(platform::kAnswerNo);
  E().openButton.DoClick();
  // With edits pending, the open first asks; No ends it before the file dialog.
  EXPECT_EQ(dialogs->Calls().back().title, QStringLiteral("開く"));
  EXPECT_TRUE(dialogs->CallsOf(platform::DialogKind::kOpenFile).empty());

  // Yes lets the open go on to the file dialog, and the cancel answers that dialog.
  dialogs->Answer(platform::kAnswerYes);
  dialogs->AnswerCancel();
  E().openButton.DoClick();
  ASSERT_EQ(dialogs->CallsOf(platform::DialogKind::kOpenFile).size(), 1u);
  EXPECT_EQ(dialogs->CallsOf(platform::DialogKind::kOpenFile)[0].title,
            QStringLiteral("スライドショー　ファイルを開く"));
  // The cancel leaves the folder, the edited cell and the pending flag as they were.
  EXPECT_EQ(core::Paths().OpenedFileFolder, "/before/");
  EXPECT_EQ(E().scheduleGrid.TextMatrix(1, 2), "2024/09/09");
  EXPECT_TRUE(E().ScheduleChanged);
}

TEST_F(ScheduleFilesTest, AFileThatCannotBeReadLeavesTheGridAsItWas) {
  SetSlides({a, b});
  Open();
  const QString bad = dir.filePath("bad.kvz");
  test_support::WriteLines(bad, {"21pic3167893", bad, " 3000 ", " 1 "});  // ends half-way
  core::Paths().OpenedFileFolder = "/before/";
  OpenFile(bad);
  EXPECT_TRUE(Messages().last().endsWith(QStringLiteral("このファイル名は適合しません。")));
  // Three rows: the caption row and the two slides from before the failed open.
  EXPECT_EQ(E().scheduleGrid.Rows(), 3);
  EXPECT_EQ(listeditor::slideListWindow().slideList.Items(), (QStringList{a, b}));
  EXPECT_EQ(core::Lists().SlidePaths[2], b);
  // The folder is set only by a successful read.
  EXPECT_EQ(core::Paths().OpenedFileFolder, "/before/");
}

TEST_F(ScheduleFilesTest, OpenShowsTheFileAndCommitsIt) {
  SetSlides({a, b}, {Rec("2024/05/01"), Rec("", "", "2024/05/31", "23:00")});
  Open();
  const QString file = dir.filePath("two.kvz");
  SaveAs(file);
  // The grid is refilled with c alone, so the open must replace it.
  SetSlides({c});
  E().FillGridFromEditorLists();
  // These flags and the current index are set so the test can see the open stop the show and reset
  // them.
  core::Flags().SlideListEditorOpen = true;
  core::Flags().ShowRunning = true;
  core::Lists().CurrentSlideIndex = 2;
  OpenFile(file);
  // A successful open records the file's folder with a trailing slash.
  EXPECT_EQ(core::Paths().OpenedFileFolder, dir.path() + "/");
  EXPECT_EQ(Rows(), (QStringList{a + "|2024/05/01|     |          |     ",
                                 b + "|          |     |2024/05/31|23:00"}));
  platform::Grid& g = E().scheduleGrid;
  // The cursor goes to row 1, column 1, and the preview follows the first row's path.
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(E().PreviewedPath, a);
  EXPECT_EQ(listeditor::slideListWindow().countLabel.Caption(), "2");
  // Two slides give an end index of 3.
  EXPECT_EQ(core::Lists().SlideEndIndex, 3);
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 0);
  EXPECT_FALSE(core::Flags().ShowRunning);
  EXPECT_FALSE(core::Flags().SlideListEditorOpen);
  EXPECT_FALSE(E().ScheduleChanged);
}

// An AVI movie of an opened file is a row of the grid like any slide: its schedule stays
// with it through the open and the next save, and no schedule slips onto another slide.
TEST_F(ScheduleFilesTest, AviRowsKeepTheirPlaceAndScheduleThroughOpenAndSave) {
  SetSlides({});
  Open();
  const QString clip = File("movies/clip.avi");
  // Dropped onto the empty grid, the picture, the movie and the picture become rows 1 to 3 in drop
  // order.
  E().onScheduleGridDropped(true, {a, clip, b});
  platform::Grid& g = E().scheduleGrid;
  g.SetTextMatrix(1, 2, "2024/01/01");
  g.SetTextMatrix(2, 2, "2024/02/02");
  g.SetTextMatrix(3, 2, "2024/03/03");
  const QString file = dir.filePath("avi.kvz");
  SaveAs(file);
  // The movie is committed at index 2, between a and b, with its own date.
  EXPECT_EQ(Committed(2), clip + "|2024/02/02      |                ");

  const QStringList rows{a + "|2024/01/01|     |          |     ",
                         clip + "|2024/02/02|     |          |     ",
                         b + "|2024/03/03|     |          |     "};
  OpenFile(file);
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(Committed(2), clip + "|2024/02/02      |                ");

  // Saving the grid again writes the movie back in its place.
  SaveAs(file);
  EXPECT_EQ(Committed(1), a + "|2024/01/01      |                ");
  EXPECT_EQ(Committed(2), clip + "|2024/02/02      |                ");
  EXPECT_EQ(Committed(3), b + "|2024/03/03      |                ");
  // Three rows, movie included, give an end index of 4.
  EXPECT_EQ(core::Lists().SlideEndIndex, 4);
  OpenFile(file);
  EXPECT_EQ(Rows(), rows);
}

// A drop holding names no list file can hold (é is not in code page 932; a line end): one
// message names each, the others become rows, and the save writes them and reads them back.
TEST_F(ScheduleFilesTest, ADropRefusesNamesNoListFileCanHoldAndTheRestSaves) {
  SetSlides({});
  Open();
  const QString cafe = Picture("café.jpg");
  const QString lines = dir.filePath("two\nlines.png");
  E().onScheduleGridDropped(true, {a, cafe, lines, b});
  // Both refused names go into a single dialog.
  ASSERT_EQ(dialogs->Calls().size(), 1u);
  EXPECT_EQ(dialogs->Calls()[0].title, "登録できないファイル");
  EXPECT_TRUE(dialogs->Calls()[0].text.contains(cafe));
  // The message shows the line end in the name as \x0A.
  EXPECT_TRUE(dialogs->Calls()[0].text.contains(dir.filePath("two\\x0Alines.png")));
  // Dropped rows have empty cells, without the padding that rows filled from the lists get.
  EXPECT_EQ(Rows(), (QStringList{a + "||||", b + "||||"}));

  dialogs->ClearCalls();
  const QString file = dir.filePath("dropped.kvz");
  SaveAs(file);
  // The refused names never became rows, so the save refuses nothing again.
  for (const platform::DialogCall& call : dialogs->Calls())
    EXPECT_NE(call.title, "登録できないファイル") << call.text.toStdString();
  ASSERT_TRUE(QFile::exists(file));
  OpenFile(file);
  // The reopened file holds only the two names that were taken.
  EXPECT_EQ(listeditor::slideListWindow().slideList.Items(), (QStringList{a, b}));
}

// A schedule set in the editor and saved is the one the show keeps to.
TEST_F(ScheduleFilesTest, TheSavedShowShowsASlideOnlyInsideItsTimeWindow) {
  SetSlides({a, b});
  Open();
  // Row 1 from column 2 to column 4 covers both date cells, so the calendar click writes the day
  // into each.
  Select(1, 2, 1, 4);
  E().thisMonthCalendar.SetValue(QDate(2024, 5, 10));
  E().onThisMonthCalendarClicked();  // from and until 2024/05/10
  Select(1, 3, 1, 3);
  // 13 is the key code of Enter, which asks for a value for the current time cell.
  int enter = 13;
  // Typed without a colon; the moments below show that slide 1 starts at 10:00.
  dialogs->AnswerText("1000");
  E().onScheduleGridKeyDown(enter, 0);
  Select(1, 5, 1, 5);
  dialogs->AnswerText("14:00");
  E().onScheduleGridKeyDown(enter, 0);
  const QString file = dir.filePath("timed.kvz");
  SaveAs(file);
  // The saved file is read through the core loader, so the show runs from the file.
  ASSERT_TRUE(core::LoadSlideshowFile(file));

  test_support::QuietShow(/*controlBoxOff=*/1, /*sizeAdjustMode=*/0);
  core::Settings().Repeat = false;
  struct Moment {
    QTime time;
    bool shown;
  } moments[] = {{QTime(9, 59), false},
                 {QTime(10, 0), true},
                 {QTime(13, 30), true},
                 {QTime(14, 0), true},
                 {QTime(14, 1), false}};
  // Slide 2 has no schedule and is shown at every moment. Slide 1 is shown only from 10:00 to
  // 14:00, both ends included, so 9:59 and 14:01 skip it.
  for (const Moment& m : moments) {
    platform::SetTestNow(QDateTime(QDate(2024, 5, 10), m.time));
    for (short slide : {1, 2}) {
      // The skip flag is cleared before each slide, so a skip can come only from this call.
      core::Flags().SlideSkipped = false;
      core::mainWindow().startButton.SetEnabled(false);
      core::Lists().CurrentSlideIndex = slide;
      engine::ShowCurrentSlide();
      const bool shown = !core::Flags().SlideSkipped;
      EXPECT_EQ(shown, slide == 2 || m.shown)
          << m.time.toString().toStdString() << " slide " << slide;
    }
  }
  // The picture DC and the effect pacing are put back so later tests start from the defaults.
  engine::ReleasePictureDC();
  engine::SetEffectPacing(engine::EffectPacing::Default());
}

}  // namespace
