// The four-up view: its pages and buttons, what each cell shows, clicks, and the deletion of
// a slide with the lists following.
#include <QFileInfo>

#include "engine/show_window.h"
#include "platform/clipboard.h"
#include "tests/listeditor/picture_tools_fixture.h"

namespace picture_tools_test {
namespace {

using listeditor::FourUpView;

// Adds helpers that make numbered slides and read the four page buttons in one value.
class FourUpTest : public PictureToolsTest {
 protected:
  // n small pictures p1.png .. pn.png in the source folder.
  QStringList MakeSlides(int n) {
    // The loop runs from 1 to n inclusive, so paths[i] is p(i+1).png and the list order is the
    // slide order.
    QStringList paths;
    for (int i = 1; i <= n; ++i)
      paths << MakePicture(src_.filePath(QStringLiteral("p%1.png").arg(i)), 40, 30, "PNG");
    return paths;
  }

  // Holds the enabled state in the order next, last, previous, first. The defaulted == compares a
  // whole set in one check.
  struct Buttons {
    bool next, last, previous, first;
    bool operator==(const Buttons&) const = default;
  };
  // Reads the buttons in the same order as the fields of Buttons, so the braced expectations in
  // the cases line up.
  static Buttons Enabled(FourUpView& view) {
    return {view.nextPageButton.Enabled(), view.lastPageButton.Enabled(),
            view.previousPageButton.Enabled(), view.firstPageButton.Enabled()};
  }
};

TEST_F(FourUpTest, PagesAndTheirButtons) {
  // A step presses one page button, or none for the first painting, and then checks the label, the
  // buttons and the cells.
  struct Step {
    void (FourUpView::*button)();  // nullptr: the first painting
    const char* label;
    Buttons buttons;  // next, last, previous, first
  };
  struct Case {
    int slides;
    std::vector<Step> steps;
  };
  // A page holds four slides, and the label shows the first and last slide of the page over the
  // count. With 10 slides, Next from page 1 gives 5 to 8 with every button on. Next again gives 9
  // to 10, where no page follows, so Next and Last are off. With 4 or fewer slides no page button
  // is ever enabled.
  const std::vector<Case> cases = {
      {3, {{nullptr, " 1/3～ 3/3", {false, false, false, false}}}},
      {4, {{nullptr, " 1/4～ 4/4", {false, false, false, false}}}},
      {5,
       {{nullptr, " 1/5～ 4/5", {true, true, false, false}},
        {&FourUpView::onLastPageClicked, " 5/5～ 5/5", {false, false, true, true}}}},
      {8, {{&FourUpView::onLastPageClicked, " 5/8～ 8/8", {false, false, true, true}}}},
      {9, {{&FourUpView::onLastPageClicked, " 9/9～ 9/9", {false, false, true, true}}}},
      {10,
       {{&FourUpView::onNextPageClicked, " 5/10～ 8/10", {true, true, true, true}},
        {&FourUpView::onNextPageClicked, " 9/10～ 10/10", {false, false, true, true}},
        {&FourUpView::onPreviousPageClicked, " 5/10～ 8/10", {true, true, true, true}},
        {&FourUpView::onFirstPageClicked, " 1/10～ 4/10", {true, true, false, false}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slides);
    SetSlides(MakeSlides(c.slides));
    FourUpView& view = OpenView();
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.label);
      if (step.button) {
        (view.*step.button)();
        // A page button starts a timed drawing. The page must finish before the label and the
        // cells are read.
        ASSERT_TRUE(WaitForPage(view));
      }
      EXPECT_EQ(view.pageLabel.Caption(), QString::fromUtf8(step.label));
      EXPECT_TRUE(Enabled(view) == step.buttons);
      EXPECT_TRUE(view.closeButton.Enabled());
      // Cells past the end of the list stay empty.
      const int first = listeditor::FourUp().FourUpPageOffset + 1;
      for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(view.cellImages(k).Picture().isNull(), first + k - 1 > c.slides) << k;
    }
    // Closing and destroying the pending window must clear FourUpViewOpen, so the next case opens
    // a new view.
    view.onCloseClicked();
    platform::DestroyPendingNow();
    EXPECT_FALSE(core::Flags().FourUpViewOpen);
  }
}

// The cells form a two-by-two grid. The left column is at 247 and the right at 4087; the top row
// is at 600 and the bottom at 3480. A full cell is 3557x2670. The 2:1 picture takes the full width
// and about half of it as height (1780). The 1:2 picture takes the full height and about half of
// that as width. Each picture sits at its cell's top-left corner.
TEST(FourUpFit, APictureFillsItsCellByWidthOrHeightAnchoredTopLeft) {
  struct Case {
    int cell;
    long long w, h;
    listeditor::CellPlacement expected;
  };
  const Case cases[] = {
      {1, 8000, 4000, {247, 600, 3557, 1780}},   // wider than the cell: its width
      {2, 4500, 9000, {4087, 600, 1332, 2670}},  // taller: its height
      {3, 6000, 4500, {247, 3480, 3557, 2670}},  // exactly 4:3: by height, filling the cell
      {4, 3560, 2670, {4087, 3480, 3557, 2670}},
  };
  for (const Case& c : cases) {
    // The three cases vary only the fit. The last is a picture almost the cell's size, and it
    // comes out at exactly the full cell.
    const listeditor::CellPlacement p = listeditor::FitCell(c.cell, c.w, c.h);
    // Each field is checked on its own, with the cell number in the message so a failure names the
    // cell.
    EXPECT_EQ(p.Left, c.expected.Left) << c.cell;
    EXPECT_EQ(p.Top, c.expected.Top) << c.cell;
    EXPECT_EQ(p.Width, c.expected.Width) << c.cell;
    EXPECT_EQ(p.Height, c.expected.Height) << c.cell;
  }
}

TEST_F(FourUpTest, EachCellShowsItsPictureOrSaysWhyNot) {
  // An 800x400 picture is 2:1, the same shape as FitCell's first case.
  const QString wide = MakePicture(src_.filePath(QStringLiteral("wide.jpg")), 800, 400);
  // A PNG named as a JPEG: the system loader refuses it, the imaging control reads it.
  const QString misnamed = MakePicture(src_.filePath(QStringLiteral("png.jpg")), 300, 600, "PNG");
  const QString movie = src_.filePath(QStringLiteral("clip.MP4"));
  // The movie holds plain text, so only its .MP4 name sets it apart from the broken file.
  test_support::WriteBytes(movie, "not a picture");
  const QString broken = src_.filePath(QStringLiteral("broken.png"));
  // The broken file starts like a PNG but stops, so it is read as a picture and fails.
  test_support::WriteBytes(broken, "\x89PNG but nothing else");
  SetSlides({wide, misnamed, movie, broken});
  FourUpView& view = OpenView();

  // The wide picture fills the width of cell 1, the tall one the height of cell 2.
  EXPECT_FALSE(view.cellImages(1).Picture().isNull());
  // The view's sizes match FitCell's cases 1 and 2 within 15: the full width at half height, and
  // the full height at half width.
  EXPECT_NEAR(view.cellImages(1).Width(), 3557, 15);
  EXPECT_NEAR(view.cellImages(1).Height(), 1780, 15);
  EXPECT_FALSE(view.cellImages(2).Picture().isNull());
  EXPECT_NEAR(view.cellImages(2).Height(), 2670, 15);
  EXPECT_NEAR(view.cellImages(2).Width(), 1332, 15);
  EXPECT_FALSE(view.failureLabels(1).Visible());
  EXPECT_FALSE(view.failureLabels(2).Visible());
  // The movie and the unreadable file get different captions even though neither one loads.
  EXPECT_EQ(view.failureLabels(3).Caption(), QStringLiteral("動画ファイル"));
  EXPECT_TRUE(view.failureLabels(3).Visible());
  EXPECT_EQ(view.failureLabels(4).Caption(), QStringLiteral("読込みエラー"));
  EXPECT_TRUE(view.failureLabels(4).Visible());
  for (int k : {3, 4}) {
    EXPECT_TRUE(view.cellImages(k).Picture().isNull());
    // Both failed cells keep no picture and share the same image width, whatever the file held.
    EXPECT_NEAR(view.cellImages(k).Width(), 3015, 15);
  }

  // A left click on a failed cell or a movie opens nothing (were the dialog to open, the
  // guard closes it so that the failure shows instead of a hang).
  QTimer guard;
  // The QTimer lives only in this test's scope, so the guard stops when the test ends.
  guard.setInterval(2000);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (auto* d = listeditor::CopyMoveDialogIfLoaded()) d->Hide();
  });
  guard.start();
  // Button 1 is the left click, sent to the two failed cells.
  view.onCellImageMouseDown(3, 1, 0, 0, 0);
  view.onCellImageMouseDown(4, 1, 0, 0, 0);
  // No cell was chosen, so FourUpChosenCell keeps 0 and the copy dialog never shows.
  EXPECT_EQ(listeditor::FourUp().FourUpChosenCell, 0);
  EXPECT_FALSE(listeditor::copyMoveDialog().isVisible());
}

TEST_F(FourUpTest, ClicksWhileAPageIsDrawnAreIgnored) {
  SetSlides(MakeSlides(6));
  FourUpView& view = OpenView();
  // A page change starts drawTimer. While the timer runs, cell clicks are to be ignored.
  view.onNextPageClicked();  // the next page starts drawing
  ASSERT_TRUE(view.drawTimer.Enabled());
  // The clicked cell is reset so a recorded click would show as a change from 0.
  listeditor::FourUp().FourUpClickedCell = 0;
  // A button 2 click normally asks to delete the slide. Here it must ask nothing.
  view.onCellImageMouseDown(1, 2, 0, 0, 0);
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_EQ(listeditor::FourUp().FourUpClickedCell, 0);
  ASSERT_TRUE(WaitForPage(view));
  // All six slides remain once the page is drawn.
  EXPECT_EQ(EditorPaths().size(), 6);
}

TEST_F(FourUpTest, DeletingASlideTakesItsFileAndItsRowAndKeepsTheOthersSchedules) {
  // Each record is 30 characters: 15 for the add moment, then 15 for the delete moment, with
  // blanks where there is none. The record of every slide after the deleted one must move up a
  // row.
  const QStringList records = {
      QStringLiteral("2024/01/0110:00") + QString(15, u' '),
      QStringLiteral("2024/02/0211:00") + QString(15, u' '),
      QStringLiteral("2024/03/0312:002024/12/3123:59"),
      QString(15, u' ') + QStringLiteral("2025/01/0100:00"),
      QStringLiteral("2024/05/0514:00") + QString(15, u' '),
  };
  const QStringList paths = MakeSlides(5);
  SetSlides(paths, records);
  FourUpView& view = OpenView();

  dialogs_.Answer(platform::kAnswerYes);
  // A button 2 click on cell 2 of page 1 is slide 2 (paths[1]). Answering Yes deletes it.
  view.onCellImageMouseDown(2, 2, 0, 0, 0);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  // The question text names the full path, and the title uses only the file name.
  EXPECT_EQ(dialogs_.Calls()[0].text, paths[1] + QStringLiteral("\r\nのファイルを削除しますか ?"));
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("p2.png の削除"));
  EXPECT_FALSE(QFileInfo::exists(paths[1]));

  const QStringList left = {paths[0], paths[2], paths[3], paths[4]};
  EXPECT_EQ(EditorPaths(), left);
  EXPECT_EQ(CommittedPaths(), left);
  const core::ListState& lists = core::Lists();
  // SlideEndIndex still reads 5 after the deletion, while slot 5 of the 1-based SlidePaths is
  // emptied.
  EXPECT_EQ(lists.SlideEndIndex, 5);
  EXPECT_TRUE(lists.SlidePaths[5].isEmpty());
  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  for (int q = 1; q <= 4; ++q) {
    // Row 1 keeps record 0. Row q from 2 to 4 now holds records[q], the record of the old slide
    // q+1. For example, row 2 gets the third slide's record.
    const QString record = records[q == 1 ? 0 : q];
    EXPECT_EQ(editor.scheduleList.List(q - 1), record) << q;
    // The 1-based add and delete moment arrays shift with the rows, each parsed again from the
    // same record.
    EXPECT_EQ(lists.SlideAddDateTimes[q], core::ScheduleAddMoment(record)) << q;
    EXPECT_EQ(lists.SlideDeleteDateTimes[q], core::ScheduleDeleteMoment(record)) << q;
  }
  EXPECT_EQ(editor.countLabel.Caption(), QStringLiteral("4"));
  // LastShownSlideIndex is reset to 0 by the deletion.
  EXPECT_EQ(lists.LastShownSlideIndex, 0);
  // The same page is drawn again from the shorter list.
  ASSERT_TRUE(WaitForPage(view));
  EXPECT_EQ(view.pageLabel.Caption(), QStringLiteral(" 1/4～ 4/4"));
  EXPECT_FALSE(view.nextPageButton.Enabled());
}

TEST_F(FourUpTest, AFailedOrDeclinedDeletionChangesNothing) {
  struct Case {
    const char* name;
    int answer;
    // The file is removed after the view opens, so the cell still shows a picture and only the
    // deletion fails.
    bool removeFirst;  // the file is gone before the click
    bool readOnly;     // the file lies on a read-only file system
    bool failureMessage;
  };
  const Case cases[] = {
      {"declined", platform::kAnswerNo, false, false, false},
      {"missing file", platform::kAnswerYes, true, false, true},
      {"read-only folder", platform::kAnswerYes, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // `disk` stays empty except in the read-only case, and the pictures go in the source folder.
    std::unique_ptr<Mount> disk;
    QString folder = src_.path();
    if (c.readOnly) {
      disk = std::make_unique<Mount>(1024);
      // Without a mount the case ends at once with no check, so it passes silently where mounting
      // is refused.
      if (!disk->Mounted()) continue;  // mounting needs root
      folder = disk->Path();
    }
    QStringList paths;
    for (int i = 1; i <= 3; ++i)
      paths << MakePicture(QDir(folder).filePath(QStringLiteral("d%1.png").arg(i)), 40, 30, "PNG");
    // The disk is made read-only only after the pictures are written, so the files exist but
    // cannot be removed.
    if (c.readOnly) ASSERT_TRUE(disk->MakeReadOnly());
    SetSlides(paths);
    FourUpView& view = OpenView();
    if (c.removeFirst) QFile::remove(paths[0]);
    // The calls made while opening the view are cleared, so only the question and any failure
    // message are counted.
    dialogs_.ClearCalls();
    dialogs_.Answer(c.answer);
    view.onCellImageMouseDown(1, 2, 0, 0, 0);
    if (c.failureMessage) {
      // A failure adds a second message after the question. A declined question shows nothing
      // more.
      ASSERT_EQ(dialogs_.Calls().size(), 2u);
      EXPECT_EQ(dialogs_.Calls()[1].text, QStringLiteral("ファイルが削除できません。"));
      EXPECT_EQ(dialogs_.Calls()[1].title, QStringLiteral("ファイル削除エラー"));
    } else {
      EXPECT_EQ(dialogs_.Calls().size(), 1u);
    }
    // A read-only file is still there, and a removed one stays gone.
    EXPECT_EQ(QFileInfo::exists(paths[0]), !c.removeFirst);
    // Neither the editor's list nor the committed list lost a row.
    EXPECT_EQ(EditorPaths(), paths);
    EXPECT_EQ(CommittedPaths(), paths);
    EXPECT_EQ(platform::ScreenMousePointer(), 0);
    view.onCloseClicked();
    platform::DestroyPendingNow();
  }
}

// With 9 slides the last page starts at offset 8 and holds slide 9 alone. After the deletion the
// page keeps offset 8 over 8 slides, so the label reads " 9/8～ 8/8". Only Previous and First stay
// on, and cell 1 is empty.
TEST_F(FourUpTest, DeletingTheOnlySlideOfTheLastPageLeavesThatPageEmpty) {
  SetSlides(MakeSlides(9));
  FourUpView& view = OpenView();
  view.onLastPageClicked();
  ASSERT_TRUE(WaitForPage(view));
  dialogs_.Answer(platform::kAnswerYes);
  view.onCellImageMouseDown(1, 2, 0, 0, 0);
  ASSERT_TRUE(WaitForPage(view));
  EXPECT_EQ(view.pageLabel.Caption(), QStringLiteral(" 9/8～ 8/8"));
  EXPECT_FALSE(view.nextPageButton.Enabled());
  EXPECT_FALSE(view.lastPageButton.Enabled());
  EXPECT_TRUE(view.previousPageButton.Enabled());
  EXPECT_TRUE(view.firstPageButton.Enabled());
  EXPECT_TRUE(view.cellImages(1).Picture().isNull());
}

TEST_F(FourUpTest, DeletingTheLastSlideSaysSoAndDisablesTheShowButtons) {
  SetSlides(MakeSlides(1));
  FourUpView& view = OpenView();
  core::MainWindow& main = core::mainWindow();
  // Start and full screen are switched on first, so their being off afterwards shows the deletion
  // turned them off.
  main.startButton.SetEnabled(true);
  main.fullScreenButton.SetEnabled(true);
  dialogs_.Answer(platform::kAnswerYes);
  view.onCellImageMouseDown(1, 2, 0, 0, 0);
  // Deleting the only slide adds a second message after the question, and the list is left empty.
  ASSERT_EQ(dialogs_.Calls().size(), 2u);
  EXPECT_EQ(dialogs_.Calls()[1].text,
            QStringLiteral("スライドリストに　画像ファイルが見つかりません。"));
  EXPECT_EQ(dialogs_.Calls()[1].title, QStringLiteral("スライドショー"));
  EXPECT_TRUE(EditorPaths().isEmpty());
  // All four show buttons end disabled, including pause and stop, which the test never enabled.
  for (platform::CommandButton* b :
       {&main.startButton, &main.pauseButton, &main.stopButton, &main.fullScreenButton})
    EXPECT_FALSE(b->Enabled());
}

TEST_F(FourUpTest, TheMenuRefusesWhileAnEditorIsOpenAndTheFileMenuClosesTheView) {
  SetSlides(MakeSlides(2));
  // Each flag is set for one call only, so the first refusal comes from the list editor and the
  // second from the link editor.
  core::Flags().SlideListEditorOpen = true;
  listeditor::OpenFourUpView();
  core::Flags().SlideListEditorOpen = false;
  core::Flags().LinkEditorOpen = true;
  listeditor::OpenFourUpView();
  core::Flags().LinkEditorOpen = false;
  // Both refusals use the view's title, and neither loads the view.
  ASSERT_EQ(Titles(), QStringList({QStringLiteral("４画面表示"), QStringLiteral("４画面表示")}));
  EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("ファイル選択を終了させてから行って下さい。"));
  EXPECT_EQ(dialogs_.Calls()[1].text, QStringLiteral("ＫＶＺリンクを終了させてから行って下さい。"));
  EXPECT_EQ(listeditor::FourUpViewIfLoaded(), nullptr);

  FourUpView& view = OpenView();
  // Opening the view hides the main window. Closing it through the services shows the window
  // again.
  EXPECT_FALSE(core::mainWindow().isVisible());
  // The file menu's New and Open close the view through the services.
  core::TheServices().CloseFourUpView();
  platform::DestroyPendingNow();
  EXPECT_EQ(listeditor::FourUpViewIfLoaded(), nullptr);
  EXPECT_FALSE(core::Flags().FourUpViewOpen);
  EXPECT_TRUE(core::mainWindow().isVisible());
  (void)view;
}

TEST_F(FourUpTest, AMoveFromTheViewPutsTheNewPathIntoBothLists) {
  // Page 2 starts at offset 4, so cell 2 there is slide 6 (paths[5]).
  QStringList paths = MakeSlides(6);
  SetSlides(paths);
  FourUpView& view = OpenView();
  view.onNextPageClicked();
  ASSERT_TRUE(WaitForPage(view));
  // The bytes are read before the move, to show that the moved file holds the same content.
  const QByteArray bytes = ReadBytes(paths[5]);
  LeftClickThen(view, 2, [this](listeditor::CopyMoveDialog& dialog) {
    dialog.folderList.SetPath(dst_.path());
    dialog.onMoveClicked();
  });
  const QString moved = dst_.filePath(QStringLiteral("p6.png"));
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_FALSE(QFileInfo::exists(paths[5]));
  EXPECT_EQ(ReadBytes(moved), bytes);
  // The new path takes the old slide's position in both lists, and no message is shown. The chosen
  // cell stays 2.
  paths[5] = moved;
  EXPECT_EQ(EditorPaths(), paths);
  EXPECT_EQ(CommittedPaths(), paths);
  EXPECT_EQ(listeditor::FourUp().FourUpChosenCell, 2);
}

TEST_F(FourUpTest, TheClipboardGetsThePictureAtItsOwnSize) {
  const QString big = MakePicture(src_.filePath(QStringLiteral("big.jpg")), 1200, 900);
  SetSlides({big});
  FourUpView& view = OpenView();
  // The cell holds a reduced picture, yet the clipboard gets the full 1200x900 picture from the
  // file.
  EXPECT_LT(view.cellImages(1).Picture().width(), 1200);  // the cell holds a reduced picture
  platform::ClearClipboard();
  LeftClickThen(view, 1, [](listeditor::CopyMoveDialog& dialog) { dialog.onClipboardClicked(); });
  EXPECT_EQ(platform::ClipboardPicture().size(), QSize(1200, 900));
}

TEST_F(FourUpTest, TheFullScreenStartBeginsAtTheChosenSlide) {
  SetSlides(MakeSlides(12));
  FourUpView& view = OpenView();
  view.onNextPageClicked();
  ASSERT_TRUE(WaitForPage(view));
  view.onNextPageClicked();
  ASSERT_TRUE(WaitForPage(view));
  // Two Next presses over 12 slides give offset 8, the third page.
  ASSERT_EQ(listeditor::FourUp().FourUpPageOffset, 8);
  LeftClickThen(view, 3,
                [](listeditor::CopyMoveDialog& dialog) { dialog.onFullScreenShowClicked(); });
  // ChosenStartSlide is offset plus cell minus one (8 + 3 - 1 = 10), while the show opens p11.png,
  // the slide in cell 3.
  EXPECT_EQ(core::Lists().ChosenStartSlide, 10);
  EXPECT_FALSE(view.isVisible());
  EXPECT_TRUE(core::Flags().FourUpViewOpen);  // hidden, not closed
  // WaitFor polls until the show reaches the chosen file.
  EXPECT_TRUE(WaitFor([] { return core::Paths().CurrentSlideFileName == u"p11.png"; }));
  EXPECT_TRUE(core::Flags().FullScreenShowActive);
}

}  // namespace
}  // namespace picture_tools_test
