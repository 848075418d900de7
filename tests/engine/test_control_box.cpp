// The control box: its step buttons inside one slide list and across the files of a link
// run, play after a pause, stop, the gates, and that the user cannot close it.
#include <QCloseEvent>
#include <QCoreApplication>

#include "core/common.h"
#include "engine/effects.h"
#include "engine/fullscreen_start.h"
#include "engine/main_window_show.h"
#include "test_show_window_fixture.h"

namespace {

using show_test::ShowWindowTest;
using show_test::WaitFor;

// Puts a full-screen show on a chosen slide in the state a running show would have, and reads the
// control box's five buttons in one fixed order.
class ControlBoxTest : public ShowWindowTest {
 protected:
  // A full-screen show running with slide `shown` on the screen: the slide timer armed,
  // CurrentSlideIndex already past the slide, the main window's running buttons.
  void RunningOn(int shown) {
    core::ListState& lists = core::Lists();
    core::RunFlags& flags = core::Flags();
    // While running, the index is one past the slide on screen; the pause tests show it dropping
    // back to the shown slide.
    lists.CurrentSlideIndex = static_cast<short>(shown + 1);
    flags.ShowRunning = true;
    flags.PlayStarted = true;
    flags.FullScreenShowActive = true;
    core::Paths().CurrentSlideFileName =
        core::GetFileNameOfPath(lists.SlidePaths[static_cast<short>(shown)]);
    // Set before the window shows, because the box copies the main window's buttons when it is
    // activated.
    engine::SetMainButtonsRunning();
    core::mainWindow().slideTimer.SetEnabled(true);
    // Shown with the show under way: its activation only brings the control box.
    engine::ShowFullScreenWindow();
    // Polled, because showing and activating go through the event loop.
    ASSERT_TRUE(WaitFor([] { return engine::showWindow().isVisible(); }));
    // The control box comes up with the window and copies the main window's buttons.
    ASSERT_TRUE(WaitFor([] {
      engine::ControlBox* box = engine::ControlBoxIfLoaded();
      return box && box->isActiveWindow();
    }));
  }

  engine::ControlBox& Box() { return engine::controlBox(); }

  // Enabled state of ＞ ∥ ｜＜ ＞｜ □.
  std::vector<bool> BoxButtons() {
    // Same order as every expected vector in this file: play, pause, back, forward, stop.
    engine::ControlBox& b = Box();
    return {b.playButton.Enabled(), b.pauseButton.Enabled(), b.previousSlideButton.Enabled(),
            b.nextSlideButton.Enabled(), b.stopButton.Enabled()};
  }
};

// Traced on ten slides with slide 5 shown. Pause sets the index to 5 and stops the timer. Two
// steps show slides 6 and 7, with the index following each one. Play then shows slide 8 at once,
// sets the index to 9 and restarts the timer.
TEST_F(ControlBoxTest, PauseStepsForwardAndPlayResumesAfterTheSlideShown) {
  SetSlides(MakePictures(10));
  RunningOn(5);

  Box().pauseButton.DoClick();  // ∥
  EXPECT_FALSE(core::Flags().ShowRunning);
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 5);
  EXPECT_FALSE(core::mainWindow().slideTimer.Enabled());
  // Paused: every box button but pause is enabled, and the main window's start comes back.
  EXPECT_EQ(BoxButtons(), (std::vector<bool>{true, false, true, true, true}));
  EXPECT_TRUE(core::mainWindow().startButton.Enabled());
  EXPECT_FALSE(core::mainWindow().pauseButton.Enabled());

  Box().nextSlideButton.DoClick();  // ＞｜
  EXPECT_EQ(Shown(), "slide6.png");
  Box().nextSlideButton.DoClick();
  EXPECT_EQ(Shown(), "slide7.png");
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 7);
  EXPECT_FALSE(core::mainWindow().slideTimer.Enabled());  // stepping never starts the timer

  Box().playButton.DoClick();  // ＞
  EXPECT_EQ(Shown(), "slide8.png");
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 9);
  EXPECT_TRUE(core::Flags().ShowRunning);
  EXPECT_TRUE(core::Flags().PlayStarted);
  EXPECT_TRUE(core::mainWindow().slideTimer.Enabled());
  EXPECT_FALSE(core::mainWindow().startButton.Enabled());
  EXPECT_TRUE(core::mainWindow().pauseButton.Enabled());
  // Running again: only pause and stop are live on the box.
  EXPECT_EQ(BoxButtons(), (std::vector<bool>{false, true, false, false, true}));
}

// Play takes the schedule's moment as every start does: to the second, its date from the
// same reading (a moment with milliseconds would never equal a scheduled second).
TEST_F(ControlBoxTest, PlayTakesTheSchedulesMomentToTheSecond) {
  SetSlides(MakePictures(3));
  RunningOn(1);
  Box().pauseButton.DoClick();
  // 23:59:59.700 is 0.3 s before midnight. The schedule moment drops the milliseconds, and its
  // date text comes from that same moment, so both give the 10th.
  platform::SetTestNow(QDateTime(QDate(2024, 5, 10), QTime(23, 59, 59, 700)));
  Box().playButton.DoClick();
  EXPECT_EQ(core::Lists().ScheduleNow, QDateTime(QDate(2024, 5, 10), QTime(23, 59, 59)));
  EXPECT_EQ(core::Lists().ScheduleDateText, QStringLiteral("2024/05/10"));
}

TEST_F(ControlBoxTest, AStopDuringTheSlideOfPlayLeavesTheShowStopped) {
  SetSlides(MakePictures(4));
  RunningOn(2);
  Box().pauseButton.DoClick();  // ∥
  // STOP while ＞'s slide is still being drawn.
  bool stopped = false;
  // Called on each drawn step of a transition effect; the flag makes the stop happen on the first
  // step only, and only once.
  engine::SetEffectStepObserver([&stopped](const QRect&) {
    if (stopped) return;
    stopped = true;
    engine::onStopClicked();
  });
  Box().playButton.DoClick();  // ＞
  // Cleared so that no later drawing calls this lambda after its captured local is gone.
  engine::SetEffectStepObserver({});
  ASSERT_TRUE(stopped);
  // The stop wins over the play that was under way: the show ends stopped, with the timer off and
  // START back.
  EXPECT_TRUE(core::Flags().ShowStopped);
  EXPECT_FALSE(core::Flags().ShowRunning);
  EXPECT_FALSE(core::mainWindow().slideTimer.Enabled());
  EXPECT_TRUE(core::mainWindow().startButton.Enabled());   // START
  EXPECT_FALSE(core::mainWindow().pauseButton.Enabled());  // PAUSE
}

TEST_F(ControlBoxTest, StepBackStopsAtTheFirstSlideOutsideALinkRun) {
  SetSlides(MakePictures(4));
  // Back twice from slide 3 reaches slide 1. On the first slide of a list outside a link run, back
  // is disabled on both the box and the main window.
  RunningOn(3);
  Box().pauseButton.DoClick();
  Box().previousSlideButton.DoClick();  // ｜＜
  EXPECT_EQ(Shown(), "slide2.png");
  EXPECT_TRUE(Box().previousSlideButton.Enabled());
  Box().previousSlideButton.DoClick();
  EXPECT_EQ(Shown(), "slide1.png");
  EXPECT_FALSE(Box().previousSlideButton.Enabled());
  EXPECT_FALSE(core::mainWindow().previousSlideButton.Enabled());
  EXPECT_TRUE(Box().nextSlideButton.Enabled());
}

TEST_F(ControlBoxTest, PauseOnTheFirstAndLastSlideDisablesTheWayOut) {
  SetSlides(MakePictures(3));
  RunningOn(1);
  Box().pauseButton.DoClick();
  EXPECT_FALSE(Box().previousSlideButton.Enabled());
  EXPECT_TRUE(Box().nextSlideButton.Enabled());

  // Ends the first show so that RunningOn can bring up a new one on the last slide.
  CloseShowWindows();
  RunningOn(3);
  Box().pauseButton.DoClick();
  EXPECT_TRUE(Box().previousSlideButton.Enabled());
  EXPECT_FALSE(Box().nextSlideButton.Enabled());
  EXPECT_FALSE(core::mainWindow().nextSlideButton.Enabled());
}

TEST_F(ControlBoxTest, PlayPastTheLastSlideRepeatsOnTheNextTick) {
  SetSlides(MakePictures(3));
  RunningOn(3);
  Box().pauseButton.DoClick();
  // Play from the last slide, with repeat left on: the index wraps to 1 and the timer runs, but
  // nothing new is drawn until the tick.
  Box().playButton.DoClick();
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 1);  // the next tick shows slide 1
  EXPECT_TRUE(core::Flags().ShowRunning);
  EXPECT_TRUE(core::mainWindow().slideTimer.Enabled());
  EXPECT_EQ(Shown(), "slide3.png");
  EXPECT_NE(engine::ShowWindowIfLoaded(), nullptr);
}

TEST_F(ControlBoxTest, PlayPastTheLastSlideWithoutRepeatEndsTheShow) {
  // Repeat off: the same play ends the show instead. It closes the window, hides the box, sets the
  // index to 0 and leaves START enabled.
  core::Settings().Repeat = false;
  SetSlides(MakePictures(3));
  RunningOn(3);
  Box().pauseButton.DoClick();
  Box().playButton.DoClick();
  EXPECT_EQ(engine::ShowWindowIfLoaded(), nullptr);
  EXPECT_TRUE(core::Flags().ShowStopped);
  EXPECT_FALSE(core::Flags().ShowRunning);
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 0);
  EXPECT_FALSE(core::mainWindow().slideTimer.Enabled());
  EXPECT_FALSE(Box().isVisible());
  EXPECT_TRUE(core::mainWindow().startButton.Enabled());  // the slide list is not empty
  EXPECT_TRUE(core::mainWindow().newAction.Enabled());
}

TEST_F(ControlBoxTest, StopEndsTheFullScreenShow) {
  SetSlides(MakePictures(3));
  // Stop closes the show window and hides the box, and clears the full-screen and unload flags. It
  // leaves only stop enabled on the box and shows the main window with the timer interval set to
  // 3000.
  RunningOn(2);
  Box().Show();
  Box().stopButton.DoClick();  // □
  EXPECT_EQ(engine::ShowWindowIfLoaded(), nullptr);
  EXPECT_TRUE(core::Flags().ShowStopped);
  EXPECT_FALSE(core::Flags().UnloadEndsShow);
  EXPECT_FALSE(core::Flags().FullScreenShowActive);
  EXPECT_FALSE(Box().isVisible());
  EXPECT_EQ(BoxButtons(), (std::vector<bool>{false, false, false, false, true}));
  EXPECT_TRUE(core::mainWindow().isVisible());
  EXPECT_EQ(core::mainWindow().slideTimer.Interval(), 3000);
}

// ---- link runs -----------------------------------------------------------------------------

class ControlBoxLinkTest : public ControlBoxTest {
 protected:
  // Three slideshow files of two slides each; the run stands in `file` (1..3), paused on
  // its slide `slide`.
  void PausedInFile(int file, int slide) {
    // Each file's pictures carry its prefix a, b or c, so Shown() tells which file a slide came
    // from.
    files_ = {SaveShow("one.kvz", MakePictures(2, "a")), SaveShow("two.kvz", MakePictures(2, "b")),
              SaveShow("three.kvz", MakePictures(2, "c"))};
    SetLinkRun(files_);
    // LinkPosition counts files from 1. Loading the file at it moves it on by one, as the assert
    // checks: position 2 loads two.kvz and leaves 3.
    core::Lists().LinkPosition = static_cast<short>(file);
    ASSERT_TRUE(engine::LoadLinkFileAtPosition());
    ASSERT_EQ(core::Lists().LinkPosition, file + 1);
    RunningOn(slide);
    Box().pauseButton.DoClick();
  }
  QStringList files_;
};

TEST_F(ControlBoxLinkTest, StepForwardFromTheLastSlideLoadsTheNextFile) {
  // On the last slide of two.kvz the position is 3. Stepping forward loads three.kvz and shows c1,
  // with the position 4 and the index 1, and the show stays paused.
  PausedInFile(2, 2);
  EXPECT_TRUE(Box().nextSlideButton.Enabled());  // a later file exists
  Box().nextSlideButton.DoClick();
  EXPECT_EQ(Shown(), "c1.png");
  EXPECT_EQ(core::Lists().LinkPosition, 4);
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 1);
  EXPECT_EQ(core::Lists().SlidePaths[2], dir_.filePath("c2.png"));
  EXPECT_FALSE(core::Flags().ShowRunning);  // still paused

  Box().nextSlideButton.DoClick();
  EXPECT_EQ(Shown(), "c2.png");
  EXPECT_FALSE(Box().nextSlideButton.Enabled());  // the last slide of the last file
}

TEST_F(ControlBoxLinkTest, StepBackFromTheFirstSlideLoadsThePreviousFilesLastSlide) {
  // On the first slide of two.kvz, back loads one.kvz at its last slide: position 2, index 2, a2
  // shown.
  PausedInFile(2, 1);
  EXPECT_TRUE(Box().previousSlideButton.Enabled());  // an earlier file exists
  Box().previousSlideButton.DoClick();
  EXPECT_EQ(Shown(), "a2.png");
  EXPECT_EQ(core::Lists().LinkPosition, 2);
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 2);

  Box().previousSlideButton.DoClick();
  EXPECT_EQ(Shown(), "a1.png");
  EXPECT_FALSE(Box().previousSlideButton.Enabled());  // the first slide of the first file

  // Play goes on after the slide shown, in the file now loaded.
  Box().playButton.DoClick();
  EXPECT_EQ(Shown(), "a2.png");
}

TEST_F(ControlBoxLinkTest, AFileTheReaderRefusesEndsTheShow) {
  PausedInFile(2, 2);
  // Overwrites three.kvz with text the reader rejects, so the forward step that loads it fails.
  QFile bad(files_[2]);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a slideshow\r\n");
  bad.close();

  // The failure shows one message box, closes the show, ends the link run with position 0 and
  // leaves the show stopped.
  Box().nextSlideButton.DoClick();
  const auto warnings = dialogs_->CallsOf(platform::DialogKind::kMsgBox);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].title, "ファイルを開く");
  EXPECT_EQ(engine::ShowWindowIfLoaded(), nullptr);
  EXPECT_FALSE(core::Flags().ShowEndRequested);
  EXPECT_FALSE(core::Lists().LinkRunActive);
  EXPECT_EQ(core::Lists().LinkPosition, 0);
  EXPECT_TRUE(core::Flags().ShowStopped);
}

// ---- gates
// ----------------------------------------------------------------------------------------

TEST_F(ControlBoxTest, GatesLeaveTheShowAsItWasButStopTheEffect) {
  // Each gate is a state that must make the listed buttons do nothing; the numbers index the names
  // and buttons arrays below, whose slot 0 is unused.
  struct Case {
    const char* name;
    std::function<void()> set;
    std::vector<int>
        refused;  // buttons (1 stop, 2 play, 3 pause, 4 back, 5 forward) that do nothing
  };
  const std::vector<Case> cases = {
      {"movie click guard",
       [] { listeditor::slideListWindow().clickGuardTimer.SetEnabled(true); },
       {1, 3}},
      {"operation locked", [] { core::Flags().OperationLocked = true; }, {1, 3}},
      {"busy pointer", [] { platform::SetScreenMousePointer(13); }, {1, 2, 3, 4, 5}},
      {"slide in progress", [] { core::Flags().SlideInProgress = true; }, {2, 3, 4, 5}},
  };
  SetSlides(MakePictures(4));
  // For every gate and refused button, a fresh show is started on slide 2, the gate is set and one
  // click is made.
  for (const Case& c : cases) {
    for (int button : c.refused) {
      const char* names[] = {nullptr,       "stopButton",          "playButton",
                             "pauseButton", "previousSlideButton", "nextSlideButton"};
      SCOPED_TRACE(std::string(c.name) + ", " + names[button]);
      CloseShowWindows();
      // Resets every run flag, and with the pointer and guard timer, so a gate from the previous
      // round cannot carry over.
      core::Flags() = {};
      platform::SetScreenMousePointer(0);
      listeditor::slideListWindow().clickGuardTimer.SetEnabled(false);
      RunningOn(2);
      // Steps are tried while paused, since that is when they act, so a click doing nothing comes
      // from the gate alone.
      if (button == 4 || button == 5) Box().pauseButton.DoClick();  // steps act while paused
      const short index = core::Lists().CurrentSlideIndex;
      const short running = core::Flags().ShowRunning;
      c.set();
      // Cleared after the gate is set and just before the click, so that only the click can set
      // it.
      core::Flags().EffectStop = false;
      platform::CommandButton* buttons[] = {nullptr,
                                            &Box().stopButton,
                                            &Box().playButton,
                                            &Box().pauseButton,
                                            &Box().previousSlideButton,
                                            &Box().nextSlideButton};
      // A refused click must leave the index, the running state and the window as they were.
      buttons[button]->DoClick();
      EXPECT_EQ(core::Lists().CurrentSlideIndex, index);
      EXPECT_EQ(core::Flags().ShowRunning, running);
      EXPECT_NE(engine::ShowWindowIfLoaded(), nullptr);
      // Every gate but the movie guard comes after the effect's stop.
      EXPECT_EQ(core::Flags().EffectStop, c.name != std::string("movie click guard"));
    }
  }
  // Switched off again so the guard does not reach later tests.
  listeditor::slideListWindow().clickGuardTimer.SetEnabled(false);
}

TEST_F(ControlBoxTest, PlayIsRefusedWhileTheSlideListEditorIsOpen) {
  SetSlides(MakePictures(3));
  RunningOn(2);
  Box().pauseButton.DoClick();
  core::Flags().SlideListEditorOpen = true;
  // With the slide list editor open, play is refused with a single exclamation message, and the
  // show stays paused with START enabled.
  Box().playButton.DoClick();
  const auto calls = dialogs_->CallsOf(platform::DialogKind::kMsgBox);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "ファイル選択を終了させてから行って下さい。");
  EXPECT_EQ(calls[0].title, "ファイル選択");
  EXPECT_EQ(calls[0].icon, platform::kIconExclamation);
  EXPECT_FALSE(core::Flags().ShowRunning);
  EXPECT_TRUE(core::mainWindow().startButton.Enabled());
}

TEST_F(ControlBoxTest, TheUserCannotCloseTheBox) {
  Box().Show();
  ASSERT_TRUE(WaitFor([this] { return Box().isVisible(); }));
  QCloseEvent close;
  // The close event is ignored and Unload reports false, so the box stays both shown and loaded.
  QCoreApplication::sendEvent(&Box(), &close);
  EXPECT_TRUE(Box().isVisible());
  EXPECT_FALSE(Box().Unload());
  EXPECT_NE(engine::ControlBoxIfLoaded(), nullptr);
}

TEST_F(ControlBoxTest, ActivationMirrorsTheMainWindowsButtonsAndPlacesTheBox) {
  core::MainWindow& mainWin = core::mainWindow();
  // The main window's buttons are set to a mixed pattern, so the copy on the box can be told apart
  // from any default.
  mainWin.startButton.SetEnabled(true);
  mainWin.pauseButton.SetEnabled(false);
  mainWin.previousSlideButton.SetEnabled(true);
  mainWin.nextSlideButton.SetEnabled(false);
  mainWin.stopButton.SetEnabled(true);
  core::Settings().ControlBoxAtBottom = true;
  Box().Show();
  ASSERT_TRUE(WaitFor([this] { return Box().isActiveWindow(); }));
  // The activation mirrors the buttons.
  const std::vector<bool> mirrored{true, false, true, false, true};
  // The copying happens on activation, so it is waited for rather than checked at once.
  EXPECT_TRUE(WaitFor([this, &mirrored] { return BoxButtons() == mirrored; }));
  EXPECT_EQ(BoxButtons(), mirrored);
  // With ControlBoxAtBottom set, the box's bottom-right corner sits on the main monitor's
  // bottom-right corner.
  const core::TwipsRect m = core::MonitorRectTwips(core::MainMonitorIndex());
  EXPECT_EQ(Box().Left() + Box().Width(), m.Left + m.Width);
  EXPECT_EQ(Box().Top() + Box().Height(), m.Top + m.Height);
}

}  // namespace
