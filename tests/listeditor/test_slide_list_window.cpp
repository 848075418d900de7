// The slide list window: opening it from the main window, its controls and their places,
// resizing, the commit and the cancel with schedules, closing with its question, the
// double-click options.
#include <QFileInfo>

#include "core/monitors.h"
#include "core/settings_file.h"
#include "platform/cp932.h"
#include "slide_list_window_fixture.h"
#include "tests/support/small_disk.h"

namespace slide_list_window_test {
namespace {

TEST_F(SlideListWindowTest, OpensFromTheMainWindowWithItsControlsAtTheirPlaces) {
  // The setting is cleared before the window opens because the record-WAV check takes its first
  // value from it, and the check on its value further down expects 0.
  core::Settings().DblClickRecord = false;
  // Opening hides the main window and sets SlideListEditorOpen. Every commit, cancel and close
  // below has to undo both.
  listeditor::SlideListWindow& w = OpenEditor();
  core::MainWindow& main = core::mainWindow();
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(main.isVisible());
  EXPECT_TRUE(core::Flags().SlideListEditorOpen);
  EXPECT_EQ(w.Caption(), QStringLiteral("スライドリスト"));
  // Centred on the main window's monitor.
  const QPoint centred = core::CentredOnMainMonitor(w.Width(), w.Height());
  EXPECT_NEAR(w.Left(), centred.x(), 15);
  EXPECT_NEAR(w.Top(), centred.y(), 15);

  // The table uses units 15 times Qt's pixel geometry, so each figure is checked as pixels times
  // 15 with one pixel (15 units) of slack.
  const struct {
    QWidget* control;
    int left, top, width, height;
  } places[] = {
      {&w.folderList, 120, 120, 2415, 2610},
      {&w.driveList, 120, 2760, 2415, 300},
      {&w.previewFrame, 2640, 120, 3735, 3015},
      {&w.previewImage, 360, 480, 2295, 1815},
      {&w.editTextButton, 6480, 120, 1215, 495},
      {&w.cutoutMacroButton, 6480, 1920, 1215, 495},
      {&w.linkedSoundButton, 7800, 1320, 1215, 495},
      {&w.bgmButton, 7920, 1920, 855, 495},
      {&w.distributionSaveButton, 9120, 1320, 1215, 495},
      {&w.cancelButton, 10440, 720, 1215, 495},
      {&w.recordWavCheck, 10560, 1560, 1095, 270},
      {&w.startFrame, 9000, 1920, 2775, 855},
      {&w.startButton, 1440, 240, 1215, 495},
  };
  for (const auto& p : places) {
    SCOPED_TRACE(p.control->metaObject()->className());
    EXPECT_NEAR(p.control->x() * 15, p.left, 15);
    EXPECT_NEAR(p.control->y() * 15, p.top, 15);
    EXPECT_NEAR(p.control->width() * 15, p.width, 15);
    EXPECT_NEAR(p.control->height() * 15, p.height, 15);
  }
  EXPECT_EQ(w.newButton.Caption(), QStringLiteral("新規作成"));
  EXPECT_TRUE(w.newButton.FontBold());
  EXPECT_EQ(w.startFrame.Caption(), QStringLiteral("ｽﾗｲﾄﾞショー実行(選択位置より)"));
  // These controls exist on the window but stay hidden when it opens.
  for (QWidget* hidden : std::initializer_list<QWidget*>{
           &w.scheduleList, &w.showPictureCheck, &w.wallpaperCheck, &w.textCheck, &w.slideshowCheck,
           &w.searchingLabel, &w.previewPicture})
    EXPECT_FALSE(hidden->isVisible());
  // The list opens empty (the count reads 0), and these row buttons start disabled while the
  // text-settings button is enabled.
  for (platform::CommandButton* off :
       {&w.editTextButton, &w.deleteTextButton, &w.recordLinkedWavButton,
        &w.deleteLinkedSoundButton, &w.linkedSoundButton, &w.cutoutMacroButton})
    EXPECT_FALSE(off->Enabled()) << off->Caption().toStdString();
  EXPECT_TRUE(w.textSettingsButton.Enabled());
  EXPECT_EQ(w.recordWavCheck.Value(), 0);  // from DblClickRecord
  EXPECT_EQ(w.insertModeCheck.Value(), 0);
  EXPECT_EQ(w.SlideListLimit, 30000);
  EXPECT_EQ(w.countLabel.Caption(), QStringLiteral("0"));

  // The browser: the users' folders, their drive, the slide patterns.
  EXPECT_EQ(w.fileList.Pattern(), listeditor::kSlidePatterns);
  // The browser is only expected to start at /home where that folder exists. Elsewhere only the
  // drive check below applies.
  if (QFileInfo(QStringLiteral("/home")).isDir()) {
    EXPECT_EQ(w.folderList.Path(), QStringLiteral("/home"));
    EXPECT_EQ(w.fileList.Path(), QStringLiteral("/home"));
  }
  // The drive list follows whatever folder the browser settled on rather than a fixed drive.
  EXPECT_EQ(w.driveList.Drive(), platform::DriveOfPath(w.folderList.Path()));
}

TEST_F(SlideListWindowTest, ResizeKeepsTheSmallestSizeAndStretchesTheListsAndTheBottomRow) {
  listeditor::SlideListWindow& w = OpenEditor();
  // A client size below the minimum is pushed back up to at least 11940 by 8340, within one pixel.
  w.SetClientSize(6000, 4000);
  EXPECT_GE(w.ScaleWidth(), 11940 - 15);
  EXPECT_GE(w.ScaleHeight(), 8340 - 15);

  // Pending events are processed after the resize so the window's resize handling has moved its
  // controls before they are measured.
  w.SetClientSize(11940 + 3000, 8340 + 1500);
  platform::ProcessPendingEvents();
  // The rules count the window's outer size as the design did: client + 90, client + 405.
  const int outerWidth = w.ScaleWidth() + 90;
  const int outerHeight = w.ScaleHeight() + 405;
  EXPECT_NEAR(w.slideList.Width(), outerWidth - 3000, 15);
  EXPECT_NEAR(w.slideList.Height(), outerHeight - 4700, 15);
  EXPECT_NEAR(w.fileList.Height(), outerHeight - 4500, 15);
  // The file list only stretches in height; its width stays at its design value.
  EXPECT_NEAR(w.fileList.Width(), 2415, 15);
  for (platform::CommandButton* b :
       {&w.addAllButton, &w.searchButton, &w.newButton, &w.clearAllButton, &w.removeSelectedButton,
        &w.upButton, &w.downButton, &w.conversionCopyButton})
    EXPECT_NEAR(b->Top(), outerHeight - 1220, 15) << b->Caption().toStdString();
  EXPECT_NEAR(w.countLabel.Top(), outerHeight - 1190, 15);
  EXPECT_NEAR(w.insertModeCheck.Top(), outerHeight - 1190, 15);
  // The bottom row stays below the list.
  EXPECT_LT(w.slideList.Top() + w.slideList.Height(), w.clearAllButton.Top());
}

// "縮小変換コピー" asks for a selection before the conversion copy opens.
TEST_F(SlideListWindowTest, ConversionCopyButtonAsksForSelectedRows) {
  listeditor::SlideListWindow& w = OpenEditor();
  // One row is present but none is picked, so the click must stop at the selection error before
  // any conversion dialog.
  SetRows({QStringLiteral("/pics/1.png")}, {kBlank30});
  w.conversionCopyButton.DoClick();
  ASSERT_EQ(dialogs_->Calls().size(), 1u);
  EXPECT_EQ(dialogs_->Calls()[0].title, "変換コピー選択エラー");
}

TEST_F(SlideListWindowTest, CommitCopiesTheRowsAndTheirSchedulesIntoTheShow) {
  listeditor::SlideListWindow& w = OpenEditor();
  // A record is two 15-character stamps with date and time run together. The commit puts a space
  // between date and time, so 2024/05/0109:002024/05/3118:00 becomes 2024/05/01 09:00 and
  // 2024/05/31 18:00. A blank 30-space record gives 16 spaces for each time, and an empty record
  // gives a single space for each.
  const struct {
    QString record, add, del;
  } rows[] = {
      {QStringLiteral("2024/05/0109:002024/05/3118:00"), QStringLiteral("2024/05/01 09:00"),
       QStringLiteral("2024/05/31 18:00")},
      {kBlank30, QString(16, QLatin1Char(' ')), QString(16, QLatin1Char(' '))},
      {QString(), QStringLiteral(" "), QStringLiteral(" ")},  // a file without schedule lines
  };
  QStringList paths, records;
  for (int i = 0; i < 3; ++i) {
    paths << QStringLiteral("/pics/%1.png").arg(i + 1);
    records << rows[i].record;
  }
  SetRows(paths, records);
  // The four-up flag is set first so the commit can be seen to clear it when there are rows.
  core::Flags().FourUpViewOpen = true;
  w.okButton.DoClick();

  const core::ListState& lists = core::Lists();
  // The show's list starts at index 1. Three rows fill indices 1 to 3, SlideEndIndex is one past
  // the last (4), and index 4 stays empty.
  EXPECT_EQ(lists.SlideEndIndex, 4);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lists.SlidePaths[i + 1], paths[i]);
    EXPECT_EQ(lists.SlideAddDateTimes[i + 1], rows[i].add);
    EXPECT_EQ(lists.SlideDeleteDateTimes[i + 1], rows[i].del);
  }
  EXPECT_TRUE(lists.SlidePaths[4].isEmpty());
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(core::mainWindow().isVisible());
  EXPECT_TRUE(core::mainWindow().startButton.Enabled());
  EXPECT_TRUE(core::mainWindow().fullScreenButton.Enabled());
  EXPECT_FALSE(core::Flags().SlideListEditorOpen);
  EXPECT_FALSE(core::Flags().FourUpViewOpen);

  // An empty list: START and its neighbours off, the four-up flag as it was.
  OpenEditor();
  // An empty commit gives SlideEndIndex 1, disables the play controls and, unlike a commit with
  // rows, leaves the four-up flag alone.
  SetRows({});
  core::Flags().FourUpViewOpen = true;
  w.okButton.DoClick();
  EXPECT_EQ(lists.SlideEndIndex, 1);
  for (platform::CommandButton* b :
       {&core::mainWindow().startButton, &core::mainWindow().pauseButton,
        &core::mainWindow().stopButton, &core::mainWindow().fullScreenButton})
    EXPECT_FALSE(b->Enabled());
  EXPECT_TRUE(core::Flags().FourUpViewOpen);
}

TEST_F(SlideListWindowTest, CancelBringsBackTheCommittedRowsWithTheirSchedules) {
  listeditor::SlideListWindow& w = OpenEditor();
  const QString scheduled = QStringLiteral("2024/05/0109:002024/05/3118:00");
  SetRows({QStringLiteral("/pics/a.png"), QStringLiteral("/pics/b.png")}, {scheduled, kBlank30});
  w.okButton.DoClick();

  // The reopened window gets different rows, a full-list stop and enabled row buttons, all of
  // which the cancel must reset.
  OpenEditor();
  SetRows({QStringLiteral("/pics/c.png")}, {QStringLiteral("2025/01/0100:00               ")});
  w.ListFullStop = true;
  w.editTextButton.SetEnabled(true);
  w.cutoutMacroButton.SetEnabled(true);
  // Cancel brings back the committed a and b with their own records, not the uncommitted c.
  w.cancelButton.DoClick();

  EXPECT_EQ(Rows(), QStringList({QStringLiteral("/pics/a.png"), QStringLiteral("/pics/b.png")}));
  EXPECT_EQ(Records(), QStringList({scheduled, kBlank30}));
  EXPECT_FALSE(w.ListFullStop);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(core::mainWindow().isVisible());
  EXPECT_FALSE(core::Flags().SlideListEditorOpen);
  EXPECT_FALSE(w.editTextButton.Enabled());
  EXPECT_FALSE(w.cutoutMacroButton.Enabled());

  // The next commit keeps the schedule.
  w.onOkClicked();
  EXPECT_EQ(core::Lists().SlideAddDateTimes[1], QStringLiteral("2024/05/01 09:00"));
  EXPECT_EQ(core::Lists().SlideDeleteDateTimes[1], QStringLiteral("2024/05/31 18:00"));
}

TEST_F(SlideListWindowTest, ClosingAsksToSaveOnlyAPaintedListWithRows) {
  core::MainWindow& main = core::mainWindow();
  const QString caption = QStringLiteral("ｽﾗｲﾄﾞ - /shows/a.kvz");
  struct Case {
    const char* name;
    bool painted;
    int rows;
    bool asked;
  } cases[] = {
      {"never painted", false, 2, false},
      {"empty list", true, 0, false},
  };
  // Neither case asks anything: the never-painted window is made with Editor() and not shown, and
  // the painted one has no rows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_->ClearCalls();
    main.SetCaption(caption);
    main.startButton.SetEnabled(true);
    listeditor::SlideListWindow& w = c.painted ? OpenEditor() : Editor();
    SetRows(QStringList(c.rows, QStringLiteral("/pics/a.png")));
    w.close();
    // The close deletes the window later. DestroyPendingNow runs that deletion so
    // SlideListWindowIfLoaded can report null.
    platform::DestroyPendingNow();
    EXPECT_EQ(listeditor::SlideListWindowIfLoaded(), nullptr);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(main.isVisible());
    // Unlike the No answer in the next test, a close without the question leaves the caption and
    // the start button as they were.
    EXPECT_EQ(main.Caption(), caption);
    EXPECT_TRUE(main.startButton.Enabled());
    EXPECT_FALSE(core::Flags().SlideListEditorOpen);
  }
}

TEST_F(SlideListWindowTest, ClosingWithNoForgetsTheFileButAFreshWindowStartsFromTheCommittedList) {
  core::MainWindow& main = core::mainWindow();
  listeditor::SlideListWindow& w = OpenEditor();
  const QString scheduled = QStringLiteral("2024/05/0109:00               ");
  SetRows({QStringLiteral("/pics/a.png")}, {scheduled});
  w.okButton.DoClick();
  // The file path, name and caption are set as if a show file had been loaded, so the No answer
  // can be seen to forget them.
  core::Paths().SlideshowFilePath = QStringLiteral("/shows/a.kvz");
  core::Paths().SlideshowFileName = QStringLiteral("a.kvz");
  main.SetCaption(QStringLiteral("ｽﾗｲﾄﾞ - /shows/a.kvz"));

  OpenEditor();
  SetRows({QStringLiteral("/pics/a.png"), QStringLiteral("/pics/edited.png")});
  // The No answer is queued before the close so the save question gets it.
  Answer(platform::kAnswerNo);
  w.close();
  platform::DestroyPendingNow();
  ASSERT_EQ(Titles(), QStringList({QStringLiteral("ファイル選択")}));
  EXPECT_EQ(Calls()[0].text, QStringLiteral("スライドリストを保存しますか ?"));
  EXPECT_EQ(Calls()[0].icon, platform::kIconQuestion);
  EXPECT_EQ(Calls()[0].buttons, platform::kButtonsYesNo);
  EXPECT_EQ(listeditor::SlideListWindowIfLoaded(), nullptr);
  EXPECT_TRUE(main.isVisible());
  // Answering No forgets the show file: the caption returns to the program title, both paths
  // empty, and start and full-screen go off.
  EXPECT_EQ(main.Caption(), core::ProgramTitle());
  EXPECT_TRUE(core::Paths().SlideshowFilePath.isEmpty());
  EXPECT_TRUE(core::Paths().SlideshowFileName.isEmpty());
  EXPECT_FALSE(main.startButton.Enabled());
  EXPECT_FALSE(main.fullScreenButton.Enabled());

  // The settings file written at exit makes the window afresh: it holds the committed list,
  // not an empty one.
  ASSERT_TRUE(core::SaveSettingsFile());
  EXPECT_EQ(Rows(), QStringList({QStringLiteral("/pics/a.png")}));
  EXPECT_EQ(Records(), QStringList({scheduled}));
  // The settings file is read back as CP932. The committed path stands on its own CRLF-delimited
  // line, and its record sits on a line that starts with a dash.
  const QString settings = platform::FromCp932(test_support::ReadBytes(core::SettingsFilePath()));
  EXPECT_TRUE(settings.contains(QStringLiteral("\r\n/pics/a.png\r\n")));
  EXPECT_TRUE(settings.contains(QStringLiteral("\r\n-") + scheduled + QStringLiteral("\r\n")));
}

TEST_F(SlideListWindowTest, ClosingWithYesSavesOrStaysOpenWhenTheSaveDidNot) {
  listeditor::SlideListWindow& w = OpenEditor();
  SetRows({QStringLiteral("/pics/a.png"), QStringLiteral("/pics/b.png")});

  // Yes, then Cancel in the save dialog: the window stays with its list.
  Answer(platform::kAnswerYes);
  // CancelChooser makes the save dialog that follows the Yes answer come back cancelled, which
  // refuses the close.
  CancelChooser();
  w.close();
  platform::DestroyPendingNow();
  // The window was not deleted: the pending destruction left it loaded and visible with both rows.
  ASSERT_EQ(listeditor::SlideListWindowIfLoaded(), &w);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Rows().size(), 2);
  EXPECT_TRUE(core::Flags().SlideListEditorOpen);
  EXPECT_EQ(Titles(), QStringList({QStringLiteral("ファイル選択"),
                                   QStringLiteral("スライドショー　ファイルの保存")}));

  // Yes and a file: saved, then closed.
  dialogs_->ClearCalls();
  // The name is chosen without an ending; the saved file gets .kvz appended.
  const QString kvz = pictures_.filePath(QStringLiteral("closing"));
  Answer(platform::kAnswerYes);
  Choose(kvz);
  w.close();
  platform::DestroyPendingNow();
  EXPECT_EQ(listeditor::SlideListWindowIfLoaded(), nullptr);
  EXPECT_TRUE(QFile::exists(kvz + QStringLiteral(".kvz")));
  // A successful save shows only the question and the chooser, with no third dialog.
  EXPECT_EQ(Titles().size(), 2);
}

TEST_F(SlideListWindowTest, ClosingWithYesAndAFailedSaveKeepsTheOldFileAndTheWindow) {
  // A small mounted disk is used where one can be mounted; otherwise the test is skipped with the
  // reason.
  test_support::SmallDisk disk(64);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const QString kvz = disk.Path(QStringLiteral("show.kvz"));
  // The old content is written before the disk is filled, so the later write has no room.
  test_support::WriteBytes(kvz, "old file\r\n");
  disk.Fill();

  listeditor::SlideListWindow& w = OpenEditor();
  QStringList many;
  // 400 long paths make the list too large for the remaining space.
  for (int i = 0; i < 400; ++i)
    many << QStringLiteral("/pictures/a long folder name/%1.png").arg(i);
  SetRows(many);
  Answer(platform::kAnswerYes);
  Choose(kvz);
  // The third queued answer closes the save-error message.
  Answer(platform::kAnswerOk);
  w.close();
  platform::DestroyPendingNow();
  ASSERT_EQ(listeditor::SlideListWindowIfLoaded(), &w);
  EXPECT_EQ(Rows().size(), 400);
  // The failed save leaves the earlier file byte for byte, and the window keeps all 400 rows.
  EXPECT_EQ(test_support::ReadBytes(kvz), QByteArray("old file\r\n"));
  ASSERT_EQ(Titles().size(), 3);
  EXPECT_EQ(Titles()[2], QStringLiteral("ファイルの保存"));
  EXPECT_TRUE(Calls()[2].text.endsWith(QStringLiteral("このファイル名は適合しません。")));
}

TEST_F(SlideListWindowTest, OptionExplanationsOnlyOnceTheWindowWasPainted) {
  listeditor::SlideListWindow& w = Editor();
  // Setting the check from code before the first paint still updates the setting but shows no
  // explanation.
  w.wallpaperCheck.SetValue(1);  // by code, before the first paint: nothing shown
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(core::Settings().DblClickWallpaper);

  OpenEditor();
  const struct {
    platform::CheckBox* box;
    core::OnOff* value;
    const char* title;
  } boxes[] = {
      {&w.recordWavCheck, &core::Settings().DblClickRecord, "効果音録音あり"},
      {&w.textCheck, &core::Settings().DblClickText, "テキスト作成あり"},
      {&w.slideshowCheck, &core::Settings().DblClickSlideshow, "スライドショー"},
  };
  // After the paint, clearing a check only updates its setting silently, while ticking it updates
  // the setting and shows one explanation titled with the box's name.
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.title);
    dialogs_->ClearCalls();
    b.box->SetValue(0);
    EXPECT_FALSE(*b.value);
    EXPECT_TRUE(Calls().empty());
    b.box->SetValue(1);
    EXPECT_TRUE(*b.value);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].title, QString::fromUtf8(b.title));
    EXPECT_TRUE(Calls()[0].text.startsWith(QStringLiteral("スライドリストをダブルクリックすると")));
    EXPECT_EQ(Calls()[0].icon, 0);
  }
}

}  // namespace
}  // namespace slide_list_window_test
