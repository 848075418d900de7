// The main window's show buttons: the phases of a show (START, PAUSE, STOP, stepping),
// the start position, the refusals, and a whole show of pictures of every kind shown
// upright in the preview box.
#include <gtest/gtest.h>

#include "engine/main_window_show.h"
#include "engine/slideplayer.h"
#include "engine/slidetimer.h"
#include "test_slideplayer_fixture.h"

namespace {

using namespace slideplayer_test;

// Builds on MainWindowShowTest and adds three helpers that read the main window and the list
// state. The cases use these helpers instead of reaching into core directly.
class ShowButtonsTest : public MainWindowShowTest {
 protected:
  static core::MainWindow& F() { return core::mainWindow(); }
  // The tests use the current slide index as a 1-based number: it reads 2 while slide 2 is shown,
  // and it reads 0 after STOP.
  static short Index() { return core::Lists().CurrentSlideIndex; }

  // The enabled state of START, PAUSE, STOP, 画面全体, 前画面, 次画面, ｽﾗｲﾄﾞﾘｽﾄ, BGM,
  // ｽｹｼﾞｭｰﾙ as a string of 1 and 0.
  static std::string Buttons() {
    // Each character stands for one button, in the order of the list below. For example,
    // "011100000" means only PAUSE, STOP and 画面全体 are enabled, which is the running pattern.
    // "101111000" is the paused pattern and "100100111" is the stopped pattern.
    core::MainWindow& f = F();
    std::string s;
    for (platform::CommandButton* b :
         {&f.startButton, &f.pauseButton, &f.stopButton, &f.fullScreenButton,
          &f.previousSlideButton, &f.nextSlideButton, &f.slideListButton, &f.soundListButton,
          &f.scheduleButton})
      s += b->Enabled() ? '1' : '0';
    return s;
  }
};

TEST_F(ShowButtonsTest, StartPauseStepAndStopFollowThePhases) {
  SetSlides(MakeSlides(4));
  engine::onStartClicked();
  EXPECT_EQ(PreviewSlide(), 1);
  EXPECT_EQ(Buttons(), "011100000");  // running
  EXPECT_FALSE(F().newAction.Enabled());
  EXPECT_FALSE(F().settingsMenu.Visible());
  EXPECT_TRUE(core::Flags().PlayStarted);
  // One tick of the slide timer moves the preview from slide 1 to slide 2.
  engine::onSlideTimerTick();
  EXPECT_EQ(PreviewSlide(), 2);

  // PAUSE clears both ShowRunning and PlayStarted, switches the timer off, and keeps the index on
  // the slide that is showing.
  engine::onPauseClicked();  // PAUSE at slide 2
  EXPECT_EQ(Index(), 2);
  EXPECT_EQ(Buttons(), "101111000");
  EXPECT_FALSE(F().slideTimer.Enabled());
  EXPECT_FALSE(core::Flags().ShowRunning);
  EXPECT_FALSE(core::Flags().PlayStarted);

  engine::onNextSlideClicked();  // 次画面
  EXPECT_EQ(PreviewSlide(), 3);
  EXPECT_EQ(Index(), 3);
  engine::onNextSlideClicked();
  EXPECT_EQ(PreviewSlide(), 4);
  EXPECT_FALSE(F().nextSlideButton.Enabled());  // the last slide
  EXPECT_FALSE(F().slideTimer.Enabled());       // stepping never switches the timer on
  // Three steps back from slide 4 reach slide 1, where 前画面 disables itself.
  engine::onPreviousSlideClicked();             // 前画面
  engine::onPreviousSlideClicked();
  engine::onPreviousSlideClicked();
  EXPECT_EQ(PreviewSlide(), 1);
  EXPECT_FALSE(F().previousSlideButton.Enabled());
  EXPECT_TRUE(F().nextSlideButton.Enabled());

  engine::onStartClicked();  // START again: the slide after the one on screen
  EXPECT_EQ(PreviewSlide(), 2);
  EXPECT_EQ(Buttons(), "011100000");
  EXPECT_TRUE(F().slideTimer.Enabled());

  engine::onStopClicked();  // STOP
  EXPECT_EQ(Buttons(), "100100111");
  EXPECT_TRUE(core::Flags().ShowStopped);
  // STOP resets the index to 0 and empties the preview box.
  EXPECT_EQ(Index(), 0);
  EXPECT_FALSE(F().slideTimer.Enabled());
  EXPECT_TRUE(PreviewPicture().isNull());
  EXPECT_TRUE(F().newAction.Enabled());
  EXPECT_TRUE(F().settingsMenu.Visible());
  EXPECT_FALSE(F().fourUpAction.Visible());

  // A second STOP does nothing.
  F().slideListButton.SetEnabled(false);
  engine::onStopClicked();
  EXPECT_FALSE(F().slideListButton.Enabled());
}

TEST_F(ShowButtonsTest, PauseAtTheFirstSlideLeavesPreviousDisabled) {
  SetSlides(MakeSlides(2));
  engine::onStartClicked();
  engine::onPauseClicked();
  EXPECT_EQ(Index(), 1);
  EXPECT_FALSE(F().previousSlideButton.Enabled());
  EXPECT_TRUE(F().nextSlideButton.Enabled());
}

// Each guard is set in turn: a non-zero screen mouse pointer, SlideInProgress, then
// OperationLocked. Under each guard PAUSE must leave the running pattern, the flag and the timer
// unchanged. Under the lock, STOP must leave them unchanged as well.
TEST_F(ShowButtonsTest, PauseDoesNothingWhileBusyOrLocked) {
  SetSlides(MakeSlides(3));
  engine::onStartClicked();
  const std::string running = Buttons();
  platform::SetScreenMousePointer(13);
  engine::onPauseClicked();
  platform::SetScreenMousePointer(0);
  core::Flags().SlideInProgress = true;
  engine::onPauseClicked();
  core::Flags().SlideInProgress = false;
  core::Flags().OperationLocked = true;
  engine::onPauseClicked();
  engine::onStopClicked();  // STOP too
  EXPECT_EQ(Buttons(), running);
  EXPECT_TRUE(core::Flags().ShowRunning);
  EXPECT_TRUE(F().slideTimer.Enabled());
}

TEST_F(ShowButtonsTest, NextStepsOverSlidesOutsideTheirSchedule) {
  // The record is 30 characters, a timestamp padded with spaces, the same width as the blank
  // records. Its time lies ahead, so slides 2 and 3 are outside their schedule.
  const QString future = QStringLiteral("2030/01/0100:00") + QString(15, ' ');
  SetSlides(MakeSlides(4), {QString(), future, future, QString()});
  engine::onStartClicked();
  engine::onPauseClicked();
  // 次画面 from slide 1 skips slides 2 and 3 and lands on slide 4. 前画面 from slide 4 skips them the
  // same way back to slide 1.
  engine::onNextSlideClicked();
  EXPECT_EQ(PreviewSlide(), 4);
  EXPECT_EQ(Index(), 4);
  EXPECT_FALSE(F().nextSlideButton.Enabled());
  engine::onPreviousSlideClicked();
  EXPECT_EQ(PreviewSlide(), 1);
  EXPECT_EQ(Index(), 1);
}

TEST_F(ShowButtonsTest, StartWhileTheSlideListEditorIsOpenIsRefused) {
  SetSlides(MakeSlides(2));
  core::Flags().SlideListEditorOpen = true;
  const std::string before = Buttons();
  engine::onStartClicked();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0], QStringLiteral("ファイル選択を終了させてから行って下さい。"));
  // The refusal is the only dialog call, so entry 0 carries its title and icon.
  EXPECT_EQ(dialogs_->Calls()[0].title, QStringLiteral("ファイル選択"));
  EXPECT_EQ(dialogs_->Calls()[0].icon, platform::kIconExclamation);
  EXPECT_EQ(Buttons(), before);
  EXPECT_FALSE(core::Flags().ShowRunning);
  // A preview slide of 0 means nothing was drawn.
  EXPECT_EQ(PreviewSlide(), 0);
}

TEST_F(ShowButtonsTest, StartWhileAShowRunsOnlyDisablesTheButtons) {
  SetSlides(MakeSlides(2));
  engine::onStartClicked();
  // A START while a show is running disables all nine buttons and the save action. The current
  // index stays at 2.
  engine::onStartClicked();
  EXPECT_EQ(Buttons(), "000000000");
  EXPECT_EQ(Index(), 2);
  EXPECT_FALSE(F().saveAction.Enabled());
}

// One start setup per case. continueStart and lastShown feed ContinueStart and
// LastShownSlideIndex. A chosen value of 0 or more also switches StartAtChosenSlide on. firstShown
// is the slide the preview must show.
struct StartCase {
  const char* name;
  bool continueStart;
  short lastShown;
  short chosen;  // -1: no chosen slide
  int firstShown;
};

TEST_F(ShowButtonsTest, StartPositionFollowsTheStartOptions) {
  // Traces with four slides: with continue off the show starts at slide 1. Continuing after slide
  // 2 gives slide 3. Continuing after slide 4 wraps to slide 1. A chosen value of 1 gives slide 2,
  // which wins over the 3 that continuing would give.
  const StartCase cases[] = {
      {"from the top", 0, 2, -1, 1},
      {"continue after slide 2", 1, 2, -1, 3},
      {"continue after the last slide", 1, 4, -1, 1},
      {"chosen slide", 1, 2, 1, 2},
  };
  const QStringList slides = MakeSlides(4);
  for (const StartCase& c : cases) {
    SetSlides(slides);
    core::Settings().ContinueStart = core::OnOff::When(c.continueStart);
    core::Lists().LastShownSlideIndex = c.lastShown;
    core::Lists().StartAtChosenSlide = core::OnOff::When(c.chosen >= 0);
    core::Lists().ChosenStartSlide = c.chosen;
    engine::onStartClicked();
    EXPECT_EQ(PreviewSlide(), c.firstShown) << c.name;
    // The chosen-start switch is spent by one START, so it cannot carry over into the next start.
    EXPECT_FALSE(core::Lists().StartAtChosenSlide) << c.name;
    // STOP brings back the stopped state before the next case sets its options.
    engine::onStopClicked();
  }
}

// Unlike the full-screen starts, START keeps a fixed picture position; what else an earlier
// show's macro left it gives back.
TEST_F(ShowButtonsTest, StartKeepsAFixedPicturePositionAndGivesBackTheRest) {
  SetSlides(MakeSlides(2));
  core::Settings().PicturePositionFixed = true;
  // Both values are non-zero before the start so the test can see the start reset them to 0.
  core::Settings().BorderColorIndex = 3;
  core::Settings().LineSpace = 40;
  core::Flags().WaitingForChoice = true;
  engine::onStartClicked();
  EXPECT_EQ(PreviewSlide(), 1);
  EXPECT_TRUE(core::Settings().PicturePositionFixed);
  EXPECT_EQ(core::Settings().BorderColorIndex, 0);
  EXPECT_EQ(core::Settings().LineSpace, 0);
  EXPECT_FALSE(core::Flags().WaitingForChoice);
  engine::onStopClicked();
}

TEST_F(ShowButtonsTest, StartPastTheEndRepeatsOrStops) {
  SetSlides(MakeSlides(2));
  // With 0 the show is expected to start over at slide 1. With 1 a START past the last slide ends
  // the show in the stopped pattern.
  for (short repeatOff : {0, 1}) {
    core::Settings().Repeat = core::YesNoOfNumber(repeatOff);
    engine::onStartClicked();
    engine::onSlideTimerTick();
    engine::onPauseClicked();  // paused at the last slide
    ASSERT_EQ(Index(), 2);
    // Clearing the box proves the restarting START draws nothing itself. The first tick afterwards
    // is what shows slide 1.
    F().previewBox.ClearPicture();
    engine::onStartClicked();
    if (repeatOff == 0) {
      EXPECT_TRUE(core::Flags().ShowRunning);
      EXPECT_EQ(Index(), 1);
      EXPECT_TRUE(F().slideTimer.Enabled());
      EXPECT_EQ(Buttons(), "011100000");
      EXPECT_EQ(PreviewSlide(), 0);
      engine::onSlideTimerTick();
      EXPECT_EQ(PreviewSlide(), 1);
      engine::onStopClicked();
    } else {
      EXPECT_FALSE(core::Flags().ShowRunning);
      EXPECT_TRUE(core::Flags().ShowStopped);
      EXPECT_FALSE(F().slideTimer.Enabled());
      EXPECT_EQ(Buttons(), "100100111");
    }
  }
}

TEST_F(ShowButtonsTest, AStopDuringTheFirstSlideLeavesTheShowStopped) {
  // A file with a picture's name that holds text, so reading it fails and raises a question
  // dialog.
  const QString bad = Write(QStringLiteral("bad.png"), QByteArray("not a picture"));
  SetSlides({bad, MakeSlides(1)[0]});
  // STOP is pressed while the read-error question is up; the answer then is Yes.
  dialogs_->OnNextCall([](const platform::DialogCall&) { engine::onStopClicked(); });
  dialogs_->Answer(platform::kAnswerYes);
  engine::onStartClicked();
  // Even though the read-error question is answered Yes, the STOP pressed while it was up leaves
  // the show stopped.
  EXPECT_TRUE(core::Flags().ShowStopped);
  EXPECT_FALSE(F().slideTimer.Enabled());
  EXPECT_EQ(Buttons(), "100100111");
}

TEST_F(ShowButtonsTest, AlwaysFullScreenStartsTheFullScreenShow) {
  SetSlides(MakeSlides(2));
  core::Settings().AlwaysFullScreen = true;
  core::Flags().SlideListEditorOpen = true;  // the full-screen start makes its own refusal
  engine::onStartClicked();
  // This one message comes from the full-screen start's own refusal. PlayStarted stays false.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_FALSE(core::Flags().PlayStarted);
  core::Flags().SlideListEditorOpen = false;
  engine::onStartClicked();
  EXPECT_TRUE(core::Flags().FullScreenShowActive);
  // The full-screen show sets FullScreenShowActive but never PlayStarted.
  EXPECT_FALSE(core::Flags().PlayStarted);
}

// ---- a whole show -----------------------------------------------------------------------------

TEST_F(ShowButtonsTest, AShowOfEveryKindOfPictureShowsEachUprightAndRemovesTheUnreadable) {
  // Unreadable entries are dropped from the list without a message, which is why Messages() must
  // stay empty.
  core::Settings().ErrorEntryAutoRemove = true;
  const QImage upright = QuarterPicture(240, 160);
  // Both JPEGs carry orientation tags, 6 and 8, over pixels stored for those tags. Each must still
  // reach the preview upright.
  const QString photo =
      Write(QStringLiteral("photo.jpg"), JpegWithOrientation(StoredForOrientation(upright, 6), 6));
  const QString turned =
      Write(QStringLiteral("turned.jpg"), JpegWithOrientation(StoredForOrientation(upright, 8), 8));
  const QString png = Save(QStringLiteral("p.png"), upright);
  const QString missing = dir_.filePath(QStringLiteral("missing.png"));
  const QString bmp = Save(QStringLiteral("p.bmp"), upright);
  // Eleven bytes: a short header followed by junk, so the file cannot be decoded.
  const QString damaged =
      Write(QStringLiteral("damaged.jpg"), QByteArray("\xFF\xD8\xFF\xE0 broken", 11));
  const QString tif = Save(QStringLiteral("p.tif"), upright, "TIFF");
  const QString pcx = Write(QStringLiteral("p.pcx"), PcxOf(upright));
  // At 2400×1600 this picture is larger than the box and must be scaled down to fit.
  const QString large = Save(QStringLiteral("large.png"), QuarterPicture(2400, 1600));
  SetSlides({photo, turned, png, missing, bmp, damaged, tif, pcx, large});

  // The missing and the damaged entries are expected to be skipped. That leaves seven pictures.
  const QString shownInOrder[] = {photo, turned, png, bmp, tif, pcx, large};
  engine::onStartClicked();
  int shown = 0;
  // The cap of 20 ticks bounds the loop in case the show never stops on its own.
  for (int tick = 0; tick < 20 && core::Flags().ShowRunning; ++tick) {
    // Only ticks that drew a picture are counted. Clearing the box afterwards keeps the same
    // picture from being counted twice.
    if (!PreviewPicture().isNull()) {
      ASSERT_LT(shown, 7);
      const std::string what = core::Paths().CurrentSlideFileName.toStdString();
      EXPECT_EQ(core::Lists().SlidePaths[Index() - 1], shownInOrder[shown]) << what;
      const QImage picture = PreviewPicture();
      const int w = picture.width(), h = picture.height();
      // A 3:2 picture has w·2 equal to h·3; for example, 240×160 gives 480 on both sides. A
      // picture left on its side would fail this check.
      EXPECT_NEAR(w * 2, h * 3, 3) << what;  // landscape 3:2, upright
      // Three quarter points each take one quadrant's colour. A rotated or mirrored picture would
      // put another quadrant's colour at these points.
      EXPECT_TRUE(Near(picture.pixelColor(w / 4, h / 4), kTopLeft)) << what;
      EXPECT_TRUE(Near(picture.pixelColor(3 * w / 4, h / 4), kTopRight)) << what;
      EXPECT_TRUE(Near(picture.pixelColor(w / 4, 3 * h / 4), kBottomLeft)) << what;
      // Fitted into the preview box.
      EXPECT_LE(w, F().previewBox.Width() / platform::TwipsPerPixelX) << what;
      EXPECT_LE(h, F().previewBox.Height() / platform::TwipsPerPixelY) << what;
      ++shown;
      F().previewBox.ClearPicture();
    }
    engine::onSlideTimerTick();
  }
  EXPECT_EQ(shown, 7);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_TRUE(core::Flags().ShowStopped);
  // The list shrinks from nine entries to seven. The end index follows the same rule as count+1,
  // which gives 8.
  EXPECT_EQ(listeditor::slideListWindow().slideList.ListCount(), 7);
  EXPECT_EQ(core::Lists().SlideEndIndex, 8);
}

}  // namespace
