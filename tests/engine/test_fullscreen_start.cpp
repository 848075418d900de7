// "画面全体": the full-screen start without a show under way, and carrying a running or
// paused show of the main window over to the show window; the demo show's file.
#include <QProcess>

#include "core/work_window.h"
#include "engine/fullscreen_start.h"
#include "engine/picture_prep.h"
#include "engine/surfaces.h"
#include "platform/clock.h"
#include "platform/twips.h"
#include "test_show_window_fixture.h"

namespace {

using show_test::ShowWindowTest;
using show_test::WaitFor;

// Fixture that puts the main window into the state of a show under way and reads back the show
// window's screen size and pixels. Each test calls engine::FullScreenStart and then checks what
// that call left.
class FullScreenStartTest : public ShowWindowTest {
 protected:
  // A show under way in the main window, its current picture of w x h pixels loaded in
  // `colour` (the unscaled copy in WorkWindow::unscaledImaging); `running` or paused.
  void ShowUnderWay(int w, int h, QColor colour, bool running) {
    SetSlides(MakePictures(3));
    core::WorkWindow& work = core::workWindow();
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    // FullScreenStart fits this unscaled copy to the screen. The holder gets a quarter-size copy,
    // so a changed holder size shows that the start replaced it.
    work.unscaledImaging.SetImagePicture(picture);
    work.holderPicture.SetPicture(picture.scaled(w / 4, h / 4));  // as fitted into the preview box
    // The loaded size is kept in twips, the same unit Screen() converts from. So w pixels become w
    // * TwipsPerPixelX.
    core::Surfaces().LoadedPictureWidth = w * platform::TwipsPerPixelX;
    core::Surfaces().LoadedPictureHeight = h * platform::TwipsPerPixelY;
    core::Lists().CurrentSlideIndex = running ? 3 : 2;  // slide 2 on screen
    core::Flags().ShowRunning = core::OnOff::When(running);
    core::MainWindow& mainWin = core::mainWindow();
    // The start button follows the show's state: it is disabled while the show runs and enabled
    // while it is paused.
    mainWin.startButton.SetEnabled(!running);
    mainWin.slideTimer.SetEnabled(false);
  }

  static QSize Screen() {
    // Every size check compares with the main monitor's rectangle, converted from twips to pixels
    // here.
    const core::TwipsRect m = core::MonitorRectTwips(core::MainMonitorIndex());
    return {platform::TwipsToPixelsX(m.Width), platform::TwipsToPixelsY(m.Height)};
  }
  // Reads the show surface's image directly, so these checks see what was painted and not a grab
  // of the window.
  static QRgb P2At(int x, int y) { return engine::showWindow().showSurface.Image().pixel(x, y); }
};

TEST_F(FullScreenStartTest, WithoutAShowItOnlyPlacesAndShowsTheWindow) {
  SetSlides(MakePictures(3));
  // The stopped flag and a running timer are set first, so the checks below show that the start
  // clears both.
  core::Flags().ShowStopped = true;
  core::mainWindow().slideTimer.SetEnabled(true);
  engine::FullScreenStart();

  engine::ShowWindow& screen = engine::showWindow();
  EXPECT_TRUE(screen.isVisible());
  EXPECT_EQ(screen.geometry().size(), Screen());
  EXPECT_EQ(screen.showSurface.size(), Screen());
  EXPECT_TRUE(core::Flags().FullScreenShowActive);
  EXPECT_FALSE(core::Flags().ShowStopped);
  EXPECT_FALSE(core::mainWindow().slideTimer.Enabled());
  EXPECT_FALSE(core::mainWindow().openAction.Enabled());
  // The start stamps today's date as yyyy/MM/dd.
  EXPECT_EQ(core::Lists().ScheduleDateText, platform::Date().toString("yyyy/MM/dd"));
  // Nothing drawn by the start itself.
  EXPECT_EQ(P2At(Screen().width() / 2, Screen().height() / 2), qRgb(0, 0, 0));
}

// What a macro of an earlier show left is given back; the schedule's moment is taken to the
// second with its date from the same reading, as every start takes it.
TEST_F(FullScreenStartTest, WithoutAShowItGivesTheShowStartValues) {
  SetSlides(MakePictures(3));
  // The reading is 0.7 s before midnight. ScheduleNow drops the milliseconds to 23:59:59, and the
  // date comes from the same reading, so it stays 2024/05/10.
  platform::SetTestNow(QDateTime(QDate(2024, 5, 10), QTime(23, 59, 59, 700)));
  // Values an earlier show's macro could leave behind. The start returns each of them to false, 0
  // or empty.
  core::Settings().PicturePositionFixed = true;
  core::Settings().BorderColorIndex = 3;
  core::Settings().LineSpace = 40;
  core::Flags().WaitingForChoice = true;
  core::Sound().SlideWavFile = QStringLiteral("/p/a.wav");
  engine::FullScreenStart();

  EXPECT_EQ(core::Lists().ScheduleDateText, QStringLiteral("2024/05/10"));
  EXPECT_EQ(core::Lists().ScheduleNow, QDateTime(QDate(2024, 5, 10), QTime(23, 59, 59)));
  EXPECT_FALSE(core::Settings().PicturePositionFixed);
  EXPECT_EQ(core::Settings().BorderColorIndex, 0);
  EXPECT_EQ(core::Settings().LineSpace, 0);
  EXPECT_FALSE(core::Flags().WaitingForChoice);
  EXPECT_TRUE(core::Sound().SlideWavFile.isEmpty());
}

TEST_F(FullScreenStartTest, TheAutomaticStartPlaysAtTheUsersVolume) {
  SetSlides(MakePictures(1));
  // The startup path copies the user's attenuation setting of 400 into the live attenuation, which
  // starts at 0.
  core::Settings().VolumeAttenuationSetting = 400;
  core::Sound().VolumeAttenuation = 0;
  engine::StartFullScreenShowAtStartup();
  EXPECT_EQ(core::Sound().VolumeAttenuation, 400);
}

TEST_F(FullScreenStartTest, TheMainWindowsButtonStartsTheShowFullScreen) {
  SetSlides(MakePictures(3));
  core::mainWindow().fullScreenButton.SetEnabled(true);
  // The click starts the show without blocking, so WaitFor polls until ShowRunning before the
  // first slide's pixels are checked.
  core::mainWindow().fullScreenButton.DoClick();  // 画面全体
  ASSERT_TRUE(WaitFor([] { return core::Flags().ShowRunning; }));
  EXPECT_TRUE(engine::showWindow().isVisible());
  EXPECT_EQ(Shown(), "slide1.png");
  EXPECT_EQ(P2At(Screen().width() / 2, Screen().height() / 2), show_test::SlideColour(1).rgb());
  EXPECT_FALSE(core::mainWindow().isVisible());
}

TEST_F(FullScreenStartTest, AShowUnderWayComesOverWithItsPictureFitted) {
  struct Case {
    bool running;
    bool timerAfter;
  };
  // A running show keeps its timer running after the move, and a paused one keeps it stopped.
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.running ? "running" : "paused");
    // Each round closes the windows, so the paused case does not start from the running case's
    // show window.
    CloseShowWindows();
    const QSize screen = Screen();
    // Twice the screen's width, as tall as the screen: fitted to the width.
    ShowUnderWay(screen.width() * 2, screen.height(), QColor(200, 40, 40), c.running);
    engine::FullScreenStart();

    // Example on a 1920x1080 screen: the 3840x1080 picture is fitted to a width of 1920 and a
    // height of 540, so top = (1080 - 540) / 2 = 270. Row 272 is red, and row 267 is black border.
    const int fittedHeight = screen.height() / 2;
    const int top = (screen.height() - fittedHeight) / 2;
    EXPECT_EQ(core::workWindow().holderPicture.Picture().size(),
              QSize(screen.width(), fittedHeight));
    EXPECT_EQ(P2At(screen.width() / 2, screen.height() / 2), qRgb(200, 40, 40));
    EXPECT_EQ(P2At(5, top + 2), qRgb(200, 40, 40));
    EXPECT_EQ(P2At(5, top - 3), qRgb(0, 0, 0));
    EXPECT_TRUE(core::Flags().ShowScreenHasPicture);
    EXPECT_EQ(core::Lists().CurrentSlideIndex, c.running ? 3 : 2);
    EXPECT_EQ(core::mainWindow().slideTimer.Enabled(), c.timerAfter);
    // The interval is set to 3000 ms whether or not the timer runs.
    EXPECT_EQ(core::mainWindow().slideTimer.Interval(), 3000);
    EXPECT_EQ(platform::ScreenMousePointer(), 0);
  }
}

TEST_F(FullScreenStartTest, SizeRulesOfTheCarriedPicture) {
  struct Case {
    const char* name;
    short sizeMode;
    short adjust;
    // A value of 4 is one full screen, so {8, 8} is a picture twice the screen in each direction,
    // and {2, 2} is half.
    QSize picture;   // as loaded, in screen widths and heights x 1/4
    QSize expected;  // holder size in the same units; (0, 0) = left as the slide player left it
  };
  const std::vector<Case> cases = {
      {"smaller than the screen is not enlarged", 0, 1, {2, 2}, {2, 2}},
      {"調整なし never resizes", 6, 1, {8, 8}, {8, 8}},
      {"60 % of the screen", 2, 0, {8, 8}, {0, 0}},
      {"no size adjustment keeps the holder", 0, 2, {8, 8}, {-1, -1}},
  };
  const QSize screen = Screen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseShowWindows();
    // The size-mode and adjust-mode numbers go through the conversion functions. The case names
    // are the only record here of which rule each number selects.
    core::Settings().PictureSizeMode = core::PictureSizeModeOfNumber(c.sizeMode);
    core::Settings().SizeAdjustMode = core::SizeAdjustModeOfNumber(c.adjust);
    // Example: {2, 2} on a 1920x1080 screen loads 960x540. Being smaller than the screen, it is
    // expected to stay 960x540.
    const QSize loaded(screen.width() * c.picture.width() / 4,
                       screen.height() * c.picture.height() / 4);
    ShowUnderWay(loaded.width(), loaded.height(), Qt::blue, false);
    const QSize before = core::workWindow().holderPicture.Picture().size();
    engine::FullScreenStart();
    const QSize held = core::workWindow().holderPicture.Picture().size();
    if (c.expected == QSize(-1, -1)) {
      EXPECT_EQ(held, before);
    } else if (c.expected == QSize(0, 0)) {
      // int() truncates, so the expected holder is 60 % of each screen side rounded down, e.g.
      // 1080 * 0.6 gives 648.
      EXPECT_EQ(held, QSize(int(screen.width() * 0.6), int(screen.height() * 0.6)));
    } else {
      EXPECT_EQ(held, QSize(screen.width() * c.expected.width() / 4,
                            screen.height() * c.expected.height() / 4));
    }
  }
}

// The main window's show decoded a large JPEG reduced, for its preview box; "調整なし"
// full screen shows it at the size it has in the file.
TEST_F(FullScreenStartTest, APictureDecodedReducedComesOverAtItsLoadedSize) {
  const QString path = dir_.filePath("large.jpg");
  QImage large(3200, 2400, QImage::Format_RGB32);
  large.fill(QColor(30, 90, 200));
  // Written as a JPEG at quality 90, so the preview path can take its reduced decode.
  ASSERT_TRUE(large.save(path, "JPEG", 90));
  SetSlides({path, path});
  core::Settings().PictureSizeMode = core::PictureSize::NoTarget;
  core::Settings().SizeAdjustMode = core::SizeAdjust::Cover;
  core::Flags().FullScreenShowActive = false;
  core::Lists().CurrentSlideIndex = 1;
  engine::PreparePicture();
  ASSERT_LT(core::workWindow().unscaledImaging.ImageWidth(), 3200);  // the reduced decode
  // Index 2 marks slide 1 as on screen, as ShowUnderWay does for a paused show.
  core::Lists().CurrentSlideIndex = 2;
  engine::FullScreenStart();
  // The holder ends at the file's full 3200x2400, not at the reduced size of the preview decode.
  EXPECT_EQ(core::workWindow().holderPicture.Picture().size(), QSize(3200, 2400));
  EXPECT_EQ(P2At(Screen().width() / 2, Screen().height() / 2), qRgb(30, 90, 200));
}

TEST_F(FullScreenStartTest, RefusedWhileTheSlideListEditorIsOpenOrASlideIsDrawn) {
  // A slide being drawn refuses the start silently: no window is loaded and no box is shown.
  core::Flags().SlideInProgress = true;
  engine::FullScreenStart();
  EXPECT_EQ(engine::ShowWindowIfLoaded(), nullptr);
  EXPECT_TRUE(dialogs_->Calls().empty());

  core::Flags().SlideInProgress = false;
  // An open slide list editor refuses the start as well, but with one exclamation box. The
  // full-screen flag stays false.
  core::Flags().SlideListEditorOpen = true;
  engine::FullScreenStart();
  EXPECT_EQ(engine::ShowWindowIfLoaded(), nullptr);
  ASSERT_EQ(dialogs_->Calls().size(), 1u);
  EXPECT_EQ(dialogs_->Calls()[0].text, "ファイル選択を終了させてから行って下さい。");
  EXPECT_EQ(dialogs_->Calls()[0].title, "ファイル選択");
  EXPECT_EQ(dialogs_->Calls()[0].icon, platform::kIconExclamation);
  EXPECT_FALSE(core::Flags().FullScreenShowActive);
}

TEST_F(FullScreenStartTest, TheDemoShowsFileReadsBack) {
  const QString script = QStringLiteral(FIXTURES_DIR "/../../samples/make-demo.sh");
  QProcess make;
  // The demo is built by a shell script run through bash in the test's temporary folder. The
  // script gets up to 60 s, and its stderr is printed if it fails.
  make.start("bash", {script, dir_.path()});
  ASSERT_TRUE(make.waitForFinished(60000));
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

  // The folder is set before loading, and the four slide paths read back as files in this same
  // folder.
  core::Paths().OpenedFileFolder = dir_.path() + "/";
  core::LoadSlideshowFile(dir_.filePath("demo.kvz"));
  // A clean load gives no box and no request to end the show.
  EXPECT_TRUE(dialogs_->Calls().empty());
  EXPECT_FALSE(core::Flags().ShowEndRequested);
  const listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  ASSERT_EQ(editor.slideList.ListCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const QString path = editor.slideList.List(i);
    EXPECT_EQ(path, dir_.filePath(QString("demo%1.jpg").arg(i + 1)));
    // Each listed slide must also decode as an image, not merely be named.
    EXPECT_FALSE(QImage(path).isNull());
  }
  const core::ShowSettings& s = core::Settings();
  EXPECT_EQ(s.DisplayEffect, core::Effect::InTurn);
  EXPECT_EQ(s.EraseEffect, core::Effect::LinkedToDisplay);
  EXPECT_EQ(s.DisplayEffectSpeed, -30);
  EXPECT_EQ(s.SlideIntervalSeconds, 4);
  EXPECT_EQ(s.SoundMode, core::ShowSound::Silent);
  EXPECT_TRUE(s.Repeat);
  EXPECT_TRUE(s.AlwaysFullScreen);
}

}  // namespace
