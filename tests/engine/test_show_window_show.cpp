// The show window: the start of a show on its activation, clicks and keys (a running
// effect ends at once), the Yes and No answers, and its unload, which ends the show or
// lets it go on in the main window.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>

#include "core/common.h"
#include "engine/fullscreen_start.h"
#include "engine/surfaces.h"
#include "platform/events.h"
#include "schedule/link_list_editor.h"
#include "test_show_window_fixture.h"

namespace {

using show_test::ShowWindowTest;
using show_test::SlideColour;
using show_test::WaitFor;

// Fixture helpers that drive the show window the way a user and a starter would: a start through
// ShowFullScreenWindow, a look at the middle of the shown picture, and clicks and key presses sent
// straight to a widget.
class ShowWindowShowTest : public ShowWindowTest {
 public:
  // Static so that captureless lambdas can reach the window, such as the dialog hook in
  // LaterActivationsNeverStartTheShowAgain.
  static engine::ShowWindow& Screen() { return engine::showWindow(); }

 protected:
  // What a starter does; returns once the activation has begun the show (or given up).
  void Start(const std::function<bool()>& done = [] { return core::Flags().ShowRunning; }) {
    // The show starts on the window's activation, not inside this call, so Start polls `done` with
    // WaitFor. Tests that expect no running show pass their own condition, because ShowRunning
    // would never turn true for them.
    engine::ShowFullScreenWindow();
    ASSERT_TRUE(WaitFor(done));
  }

  // Goes through ShowWindowIfLoaded rather than Screen(), so asking whether the window is up never
  // loads it; the unload tests expect nullptr here.
  bool ScreenUp() { return engine::ShowWindowIfLoaded() != nullptr; }
  // Reads the pixel at (width/2, height/2) of showSurface's image, for example (800, 600) on a
  // 1600x1200 surface. Tests compare it with SlideColour(n) to tell which slide was drawn, or with
  // black for none.
  QRgb CentreOfP2() {
    const QImage& image = Screen().showSurface.Image();
    return image.pixel(image.width() / 2, image.height() / 2);
  }

  // sendEvent delivers the press and the release synchronously, so the window's handlers have run
  // by the time Click returns and the caller can assert at once. The release carries NoButton
  // because no button is held after it.
  static void Click(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
  }
  // Only a KeyPress is sent; the handlers under test react to the press.
  static void Key(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
  }
};

// ---- the start ----------------------------------------------------------------------------------

TEST_F(ShowWindowShowTest, ActivationStartsTheShowAfterItsNotice) {
  // With FullStartConfirm on, the start shows the one message box checked below before the first
  // slide.
  core::Settings().FullStartConfirm = true;
  SetSlides(MakePictures(3));
  Start();

  // Exactly one message box: OK only, with icon 0.
  const auto calls = dialogs_->CallsOf(platform::DialogKind::kMsgBox);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "スライド画面全体表示スタート");
  EXPECT_EQ(calls[0].title, "スライドショー");
  EXPECT_EQ(calls[0].buttons, platform::kButtonsOkOnly);
  EXPECT_EQ(calls[0].icon, 0);

  EXPECT_EQ(Shown(), "slide1.png");
  EXPECT_EQ(CentreOfP2(), SlideColour(1).rgb());
  // The index has moved past the shown slide: after slide1, the next slide to show is at index 2.
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 2);
  EXPECT_TRUE(core::Flags().FullScreenShowActive);
  core::MainWindow& mainWin = core::mainWindow();
  // The main window's slide timer drives the show at a 3000 ms interval even while the main window
  // is hidden.
  EXPECT_TRUE(mainWin.slideTimer.Enabled());
  EXPECT_EQ(mainWin.slideTimer.Interval(), 3000);
  EXPECT_FALSE(mainWin.isVisible());
  // While the show runs full screen, only STOP is usable in the main window; start, the settings
  // menu and save are off.
  EXPECT_FALSE(mainWin.startButton.Enabled());
  EXPECT_TRUE(mainWin.stopButton.Enabled());
  EXPECT_FALSE(mainWin.settingsMenu.Visible());
  EXPECT_FALSE(mainWin.saveAction.Enabled());
  // The control box comes up after the start, so the test waits for it; its caption is the shown
  // file's name.
  ASSERT_TRUE(WaitFor([] { return engine::controlBox().isVisible(); }));
  EXPECT_EQ(engine::controlBox().Caption(), "slide1.png");
}

TEST_F(ShowWindowShowTest, StartSlideOfTheContinueAndChosenStarts) {
  struct Case {
    const char* name;
    bool continueStart;
    short lastShown;
    short chosen;  // -2: no chosen slide
    const char* first;
  };
  // Worked cases for 10 pictures. Continue after 4 gives slide5, and continue after 10 wraps to
  // slide1. With ContinueStart off, lastShown is ignored and the show begins at slide1. A chosen
  // index of 2 gives slide3 and overrides continue.
  const std::vector<Case> cases = {
      {"continue after slide 4", 1, 4, -2, "slide5.png"},
      {"continue after the last slide", 1, 10, -2, "slide1.png"},
      {"from the start", 0, 4, -2, "slide1.png"},
      {"chosen slide index 2", 1, 4, 2, "slide3.png"},
  };
  const QStringList pictures = MakePictures(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from closed windows, cleared flags and index 0, so one case's start cannot
    // carry over into the next.
    CloseShowWindows();
    core::Flags() = {};
    core::Settings().FullStartConfirm = true;
    core::Settings().ContinueStart = core::OnOff::When(c.continueStart);
    core::Lists().CurrentSlideIndex = 0;
    core::Lists().LastShownSlideIndex = c.lastShown;
    // Only the -2 marker leaves StartAtChosenSlide off; the start must clear it again, as checked
    // below.
    core::Lists().StartAtChosenSlide = core::OnOff::When(c.chosen >= -1);
    core::Lists().ChosenStartSlide = c.chosen;
    SetSlides(pictures);
    // Cleared so the count of notices below covers only this case's start.
    dialogs_->ClearCalls();
    Start();
    EXPECT_EQ(Shown(), c.first);
    EXPECT_FALSE(core::Lists().StartAtChosenSlide);
    // A start at a chosen slide shows no notice.
    EXPECT_EQ(dialogs_->Calls().size(), c.chosen >= -1 ? 0u : 1u);
  }
}

TEST_F(ShowWindowShowTest, ALinkRunBeginsWithItsFirstFile) {
  core::Settings().FullStartConfirm = true;
  // Two saved shows, of 2 pictures named a… and 3 named b…; the run must begin with the first
  // file's pictures.
  const QString one = SaveShow("one.kvz", MakePictures(2, "a"));
  const QString two = SaveShow("two.kvz", MakePictures(3, "b"));
  // An empty slide list, so whatever is shown can only come from the link run's first file.
  SetSlides({});
  SetLinkRun({one, two});
  Start();
  EXPECT_TRUE(dialogs_->Calls().empty());  // no notice in a link run
  EXPECT_EQ(Shown(), "a1.png");
  // After the first file is loaded, LinkPosition points at the second file. The list holds a1 and
  // a2, slot 3 is empty, and SlideEndIndex is 3.
  EXPECT_EQ(core::Lists().LinkPosition, 2);
  EXPECT_EQ(core::Lists().SlideEndIndex, 3);
  EXPECT_EQ(core::Lists().SlidePaths[2], dir_.filePath("a2.png"));
  EXPECT_TRUE(core::Lists().SlidePaths[3].isEmpty());
}

TEST_F(ShowWindowShowTest, ARefusedFirstLinkFileClosesTheWindowAndEndsTheShow) {
  QFile bad(dir_.filePath("bad.kvz"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // Content that is not a saved show, so opening the first link file is refused.
  bad.write("nothing\r\n");
  bad.close();
  SetSlides(MakePictures(2));
  SetLinkRun({bad.fileName()});
  // Called directly instead of Start, because ShowRunning never becomes true here; the test waits
  // for the window to go instead.
  engine::ShowFullScreenWindow();
  ASSERT_TRUE(WaitFor([this] { return !ScreenUp(); }));
  // The single dialog is the open-file error; the show ends stopped, not by an end request, and
  // the link run is cleared.
  ASSERT_EQ(dialogs_->Calls().size(), 1u);
  EXPECT_EQ(dialogs_->Calls()[0].title, "ファイルを開く");
  EXPECT_FALSE(core::Flags().ShowEndRequested);
  EXPECT_TRUE(core::Flags().ShowStopped);
  EXPECT_FALSE(core::Lists().LinkRunActive);
  EXPECT_TRUE(core::mainWindow().isVisible());
}

TEST_F(ShowWindowShowTest, AnEmptyListLeavesTheWindowUpAndBlack) {
  // ShowRunning stays false with an empty list, so the start is judged done once the control box
  // is visible.
  Start([] { return engine::ControlBoxIfLoaded() && engine::controlBox().isVisible(); });
  // The start shows a black surface and goes no further.
  EXPECT_TRUE(WaitFor([this] { return ScreenUp() && CentreOfP2() == qRgb(0, 0, 0); }));
  // Pending events are run and the state is checked again, so a queued later step cannot still
  // start anything.
  platform::ProcessPendingEvents();
  EXPECT_TRUE(ScreenUp());
  EXPECT_EQ(CentreOfP2(), qRgb(0, 0, 0));
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 0);
  EXPECT_FALSE(core::Flags().ShowRunning);
  EXPECT_FALSE(core::mainWindow().slideTimer.Enabled());
}

TEST_F(ShowWindowShowTest, LaterActivationsNeverStartTheShowAgain) {
  core::Settings().FullStartConfirm = true;
  SetSlides(MakePictures(3));
  // The notice gives the activation back to the window while the start is under way.
  dialogs_->OnNextCall([](const platform::DialogCall&) { Screen().onActivate(); });
  Start();
  EXPECT_EQ(dialogs_->Calls().size(), 1u);
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 2);

  // The control box has the activation; the show window gets it back, and its activation
  // brings the box up again.
  ASSERT_TRUE(WaitFor([] { return engine::controlBox().isActiveWindow(); }));
  // The box is hidden and the window reactivated: the activation brings the box back, yet the
  // index, the picture and the dialog count stay as they were.
  engine::controlBox().Hide();
  Screen().activateWindow();
  ASSERT_TRUE(WaitFor([] { return engine::controlBox().isVisible(); }));
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 2);
  EXPECT_EQ(Shown(), "slide1.png");
  EXPECT_EQ(dialogs_->Calls().size(), 1u);
}

TEST_F(ShowWindowShowTest, AFirstSlideThatEndsTheShowClosesTheWindow) {
  QStringList slides = MakePictures(2);
  QFile broken(dir_.filePath("broken.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // Bytes that are no image, put first in the list so the very first slide fails to load.
  broken.write("no picture here");
  broken.close();
  slides.prepend(broken.fileName());
  SetSlides(slides);
  // The No answer keeps the broken file in the list, which ends the show at its first slide.
  dialogs_->Answer(platform::kAnswerNo);  // keep the picture in the list: the show ends
  engine::ShowFullScreenWindow();
  ASSERT_TRUE(WaitFor([this] { return !ScreenUp(); }));
  EXPECT_EQ(dialogs_->Calls().at(0).title, "画像ファイル読込エラー");
  // Ended although the options would let a closed window's show go on.
  EXPECT_TRUE(core::Flags().ShowStopped);
  EXPECT_FALSE(core::Flags().ShowRunning);
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 0);
  EXPECT_FALSE(core::mainWindow().slideTimer.Enabled());
}

TEST_F(ShowWindowShowTest, AWindowClosedDuringTheFirstSlideIsNotBroughtBack) {
  // 1 and 0 are turned into the AlwaysFullScreen setting by YesNoOfNumber; case 1 lets the show go
  // on in the main window, case 0 ends it.
  for (short alwaysFullScreenOff : {1, 0}) {
    SCOPED_TRACE(alwaysFullScreenOff);
    CloseShowWindows();
    core::Flags() = {};
    core::Lists().CurrentSlideIndex = 0;
    core::Settings().AlwaysFullScreen = core::YesNoOfNumber(alwaysFullScreenOff);
    // A wipe from the top draws the first picture in steps, so the observer can unload the window
    // in the middle of it.
    core::Settings().DisplayEffect = core::Effect::FromTop;
    SetSlides(MakePictures(3));
    // STOP or the slide timer closes the window while the first picture comes in.
    int steps = 0;
    // Called once per effect step with the drawn rectangle; the third step unloads the window.
    engine::SetEffectStepObserver([&steps](const QRect&) {
      if (++steps == 3) Screen().Unload();
    });
    engine::ShowFullScreenWindow();
    // Waits both for the third step and for the slide to finish, so any step drawn after the close
    // would already have been counted.
    ASSERT_TRUE(WaitFor([&steps] { return steps >= 3 && !core::Flags().SlideInProgress; }));
    // What the close leads to: the main window, with the show going on there or stopped.
    EXPECT_TRUE(WaitFor([alwaysFullScreenOff] {
      return core::mainWindow().isVisible() &&
             (alwaysFullScreenOff == 1 ? core::mainWindow().slideTimer.Enabled()
                                       : static_cast<bool>(core::Flags().ShowStopped));
    }));
    platform::ProcessPendingEvents();
    // Cleared before the next case, so the observer and its reference to `steps` do not outlive
    // this iteration.
    engine::SetEffectStepObserver({});
    EXPECT_EQ(steps, 3);                               // nothing drawn after the close
    EXPECT_EQ(engine::ShowWindowIfLoaded(), nullptr);  // not loaded anew
    EXPECT_FALSE(core::Flags().FullScreenShowActive);
    if (alwaysFullScreenOff == 1) {
      // The show goes on in the main window.
      EXPECT_TRUE(core::Flags().ShowRunning);
      EXPECT_EQ(core::Lists().CurrentSlideIndex, 2);
      EXPECT_TRUE(core::mainWindow().slideTimer.Enabled());
    } else {
      EXPECT_TRUE(core::Flags().ShowStopped);
      EXPECT_EQ(core::Lists().CurrentSlideIndex, 0);
      EXPECT_FALSE(core::mainWindow().slideTimer.Enabled());
    }
    EXPECT_TRUE(core::mainWindow().isVisible());
  }
}

// ---- clicks and keys
// ------------------------------------------------------------------------------

TEST_F(ShowWindowShowTest, ClicksAndKeys) {
  struct Case {
    const char* name;
    std::function<void(ShowWindowShowTest&)> set;
    std::function<void(ShowWindowShowTest&)> act;
    bool closes;
    bool effectStop;
    bool controlBox;  // the control box is on screen afterwards
  };
  // Clicks the middle of showSurface, the picture surface.
  auto onP2 = [](ShowWindowShowTest& t) { Click(&t.Screen().showSurface); };
  auto escOnP2 = [](ShowWindowShowTest& t) { Key(&t.Screen().showSurface, Qt::Key_Escape); };
  // Outcomes in the cases below. A plain click and Esc close the window. A pending choice, a
  // visible Yes button or the busy pointer keep it open and bring the control box back. A lock
  // blocks closing and the control box. The click guard after a movie and clicks on cornerPicture
  // never set EffectStop. Any other key only sets EffectStop.
  const std::vector<Case> cases = {
      {"a click", [](auto&) {}, onP2, true, 1, false},
      {"a click while a choice is pending", [](auto&) { core::Flags().WaitingForChoice = true; },
       onP2, false, 1, true},
      {"a click with the Yes button up",
       [](ShowWindowShowTest& t) { t.Screen().yesButton.SetVisible(true); }, onP2, false, 1, true},
      {"a click while locked", [](auto&) { core::Flags().OperationLocked = true; }, onP2, false, 1,
       false},
      {"a click with the busy pointer", [](auto&) { platform::SetScreenMousePointer(13); }, onP2,
       false, 1, true},
      {"a click just after a movie",
       [](auto&) { listeditor::slideListWindow().clickGuardTimer.SetEnabled(true); }, onP2, false,
       0, false},
      {"a click on picButtons",
       [](ShowWindowShowTest& t) { t.Screen().cornerPicture.SetVisible(true); },
       [](ShowWindowShowTest& t) { Click(&t.Screen().cornerPicture); }, true, 0, false},
      {"Esc", [](auto&) {}, escOnP2, true, 1, false},
      {"another key", [](auto&) {},
       [](ShowWindowShowTest& t) { Key(&t.Screen().showSurface, Qt::Key_Space); }, false, 1, false},
      {"Esc while locked", [](auto&) { core::Flags().OperationLocked = true; }, escOnP2, false, 1,
       false},
      {"Esc with the busy pointer", [](auto&) { platform::SetScreenMousePointer(13); }, escOnP2,
       false, 1, false},
      {"Esc on picButtons while locked",
       [](ShowWindowShowTest& t) {
         // Even with cornerPicture up, Esc on it while locked neither closes the window nor sets
         // EffectStop.
         core::Flags().OperationLocked = true;
         t.Screen().cornerPicture.SetVisible(true);
       },
       [](ShowWindowShowTest& t) { Key(&t.Screen().cornerPicture, Qt::Key_Escape); }, false, 0,
       false},
      {"Esc on the window itself", [](auto&) {},
       [](ShowWindowShowTest& t) { Key(&t.Screen(), Qt::Key_Escape); }, true, 1, false},
  };
  SetSlides(MakePictures(3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets that undo every case's set-up: flags, index, mouse pointer 0 and the click guard
    // timer off.
    CloseShowWindows();
    core::Flags() = {};
    core::Lists().CurrentSlideIndex = 0;
    platform::SetScreenMousePointer(0);
    listeditor::slideListWindow().clickGuardTimer.SetEnabled(false);
    Start();
    engine::controlBox().Hide();  // the box shows again only when the rule shows it
    c.set(*this);
    // Cleared after the start and the set-up, so EffectStop here reflects only the act.
    core::Flags().EffectStop = false;
    c.act(*this);
    EXPECT_EQ(!ScreenUp(), c.closes);
    EXPECT_EQ(core::Flags().EffectStop, c.effectStop);
    EXPECT_EQ(engine::controlBox().isVisible(), c.controlBox);
    // Every closing case must also leave ShowScreenClosed set.
    if (c.closes) EXPECT_TRUE(core::Flags().ShowScreenClosed);
  }
  // Process-wide pointer and timer state is put back so that later tests start clean.
  listeditor::slideListWindow().clickGuardTimer.SetEnabled(false);
  platform::SetScreenMousePointer(0);
}

TEST_F(ShowWindowShowTest, AKeyOrClickEndsARunningEffectAtOnce) {
  // A wide picture wiped in from the top at the normal pace: about two seconds. The slide
  // player shows the busy pointer meanwhile.
  core::ShowSettings& s = core::Settings();
  s.DisplayEffect = core::Effect::FromTop;
  // A slow pace: with it, the wide picture's wipe lasts well past the 20 steps the test needs.
  s.DisplayEffectSpeed = -30;
  // No control box, so nothing else takes the activation or the input during the effect.
  s.ControlBox = false;
  // The effect's clock moves only by its pauses, so no step is ever late and each pause
  // processes events, however loaded the machine is.
  auto clock = std::chrono::steady_clock::now();
  // Default pacing with both clock hooks replaced. sleepUntil jumps the fake clock forward to
  // `until`, never back, so each pause returns at once and no step is ever late.
  engine::EffectPacing pacing = engine::EffectPacing::Default();
  pacing.now = [&clock] { return clock; };
  pacing.sleepUntil = [&clock](std::chrono::steady_clock::time_point until) {
    clock = std::max(clock, until);
  };
  engine::SetEffectPacing(pacing);
  struct Case {
    const char* name;
    int key;  // 0: a click
  };
  for (const Case& c : {Case{"a key", Qt::Key_Space}, Case{"a click", 0}}) {
    SCOPED_TRACE(c.name);
    CloseShowWindows();
    core::Flags() = {};
    core::Lists().CurrentSlideIndex = 0;
    const QString path = dir_.filePath("wide.png");
    // A 1600x1200 picture in one colour, listed twice so the show still has a slide after it.
    QImage wide(1600, 1200, QImage::Format_RGB32);
    wide.fill(qRgb(10, 200, 30));
    wide.save(path);
    SetSlides({path, path});

    // -1 means no input has been sent yet; from step 20 on, stepsAfterInput counts the steps drawn
    // after the input.
    int steps = 0, stepsAfterInput = -1;
    engine::SetEffectStepObserver([&](const QRect&) {
      ++steps;
      if (stepsAfterInput >= 0) ++stepsAfterInput;
      if (steps == 20) {
        stepsAfterInput = 0;
        // Delivered by the effect's own event processing, as a user's input is.
        QWidget* p2 = &Screen().showSurface;
        const QPointF at(10, 10);
        if (c.key) {
          // postEvent queues the event and takes ownership of it. It is delivered only when the
          // effect processes events, as a real key or click would be.
          QCoreApplication::postEvent(p2, new QKeyEvent(QEvent::KeyPress, c.key, Qt::NoModifier));
        } else {
          QCoreApplication::postEvent(
              p2, new QMouseEvent(QEvent::MouseButtonPress, at, p2->mapToGlobal(at), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier));
          QCoreApplication::postEvent(
              p2, new QMouseEvent(QEvent::MouseButtonRelease, at, p2->mapToGlobal(at),
                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        }
      }
    });
    // Done means the show is running and the first slide, with its effect, has finished.
    Start([] { return core::Flags().ShowRunning && !core::Flags().SlideInProgress; });
    engine::SetEffectStepObserver({});
    EXPECT_GE(steps, 20);
    // At most 2 steps after the input show that the effect stopped at its next check instead of
    // running on.
    EXPECT_LE(stepsAfterInput, 2);  // ended at its next test
    EXPECT_FALSE(core::Flags().EffectStop);
    // The whole picture is shown; the slide player's busy pointer kept the click from
    // closing the window, and the show goes on full screen.
    const QImage& p2 = Screen().showSurface.Image();
    // Both the bottom middle and the top-left corner have the picture's colour, so a wipe from the
    // top was completed in full rather than cut off.
    EXPECT_EQ(p2.pixel(p2.width() / 2, p2.height() - 2), qRgb(10, 200, 30));
    EXPECT_EQ(p2.pixel(2, 2), qRgb(10, 200, 30));
    EXPECT_TRUE(ScreenUp());
    EXPECT_TRUE(core::Flags().ShowRunning);
  }
  engine::SetEffectPacing(engine::EffectPacing::Default());  // its clock goes with this scope
}

TEST_F(ShowWindowShowTest, YesAndNoAnswerTheQuestion) {
  SetSlides(MakePictures(2));
  Start();
  // DoClick goes through the buttons' own handlers; each answer only sets its flag and leaves the
  // window up.
  Screen().yesButton.DoClick();
  EXPECT_EQ(core::Flags().YesPressed, core::AnswerPress::Pressed);
  EXPECT_EQ(core::Flags().NoPressed, core::AnswerPress::None);
  Screen().noButton.DoClick();
  EXPECT_EQ(core::Flags().NoPressed, core::AnswerPress::Pressed);
  EXPECT_TRUE(ScreenUp());
}

// ---- the unload
// -----------------------------------------------------------------------------------

TEST_F(ShowWindowShowTest, UnloadEndsTheShowOrLetsItGoOn) {
  struct Case {
    const char* name;
    std::function<void()> set;
    bool ends;
    const char*
        back;  // the window shown afterwards: "MainWindow", "SlideListWindow" or "LinkListEditor"
  };
  // Only the first case lets the show go on; each of the others ends it when the window unloads.
  // `back` names the window that must be visible afterwards.
  const std::vector<Case> cases = {
      {"a show of the main window, always-full-screen off", [] {}, false, "MainWindow"},
      {"always full screen", [] { core::Settings().AlwaysFullScreen = true; }, true, "MainWindow"},
      {"started from the slide list editor", [] { core::Flags().StartedFromListEditor = true; },
       true, "SlideListWindow"},
      {"a link run", [] { core::Lists().LinkRunActive = true; }, true, "MainWindow"},
      {"one file of the link list", [] { core::Lists().LinkSingleFileRun = true; }, true,
       "LinkListEditor"},
      {"the control box's stop", [] { core::Flags().UnloadEndsShow = true; }, true, "MainWindow"},
      {"the first slide ended the show", [] { engine::showWindow().EndShowOnClose = true; }, true,
       "MainWindow"},
  };
  SetSlides(MakePictures(3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset of every setting the cases touch, so that each case's `set` is the only thing that
    // differs between them.
    CloseShowWindows();
    core::Flags() = {};
    core::Lists().CurrentSlideIndex = 0;
    core::Lists().LinkRunActive = false;
    core::Lists().LinkSingleFileRun = false;
    core::Settings().AlwaysFullScreen = false;
    listeditor::slideListWindow().Hide();
    schedule::linkListEditor().Hide();
    core::mainWindow().previewBox.ClearPicture();
    Start();
    // Button 5 and Yes are made visible and marked shown, so the unload's hiding and clearing of
    // them can be checked.
    Screen().picButtons(5).SetVisible(true);
    Screen().yesButton.SetVisible(true);
    core::Buttons().PicButtonsShown[5] = 1;
    c.set();
    // Keeps a handle on the same window object across Unload, so its buttons can still be
    // inspected afterwards.
    QPointer<engine::ShowWindow> screen(&Screen());
    screen->Unload();

    EXPECT_FALSE(core::Flags().FullScreenShowActive);
    EXPECT_TRUE(core::Flags().ShowScreenClosed);
    EXPECT_FALSE(engine::controlBox().isVisible());
    EXPECT_FALSE(screen->picButtons(5).Visible());
    EXPECT_FALSE(screen->yesButton.Visible());
    EXPECT_EQ(core::Buttons().PicButtonsShown[5], 0);
    core::MainWindow& mainWin = core::mainWindow();
    if (c.ends) {
      EXPECT_TRUE(core::Flags().ShowStopped);
      EXPECT_FALSE(core::Flags().ShowRunning);
      EXPECT_EQ(core::Lists().CurrentSlideIndex, 0);
      EXPECT_FALSE(core::Lists().LinkRunActive);
      EXPECT_EQ(core::Lists().LinkPosition, 0);
      EXPECT_FALSE(mainWin.slideTimer.Enabled());
      EXPECT_TRUE(mainWin.previewBox.Picture().isNull());
      EXPECT_TRUE(mainWin.startButton.Enabled());
      EXPECT_TRUE(mainWin.fullScreenButton.Enabled());
      EXPECT_FALSE(mainWin.pauseButton.Enabled());
      EXPECT_FALSE(mainWin.stopButton.Enabled());
      EXPECT_TRUE(mainWin.slideListButton.Enabled());
      EXPECT_TRUE(mainWin.settingsMenu.Visible());
      EXPECT_FALSE(mainWin.fourUpAction.Visible());
      EXPECT_TRUE(mainWin.newAction.Enabled());
    } else {
      // The show goes on in the main window, with the last picture fitted into the
      // preview box.
      EXPECT_TRUE(core::Flags().ShowRunning);
      EXPECT_EQ(core::Lists().CurrentSlideIndex, 2);
      EXPECT_TRUE(mainWin.slideTimer.Enabled());
      EXPECT_TRUE(mainWin.stopButton.Enabled());
      // The picture is fitted at 4:3, for example 400x300 gives 400*3/300 = 4.0, within 0.05; it
      // is wider than 160 and shows slide1's colour in its middle.
      const QImage& preview = mainWin.previewBox.Picture();
      ASSERT_FALSE(preview.isNull());
      EXPECT_GT(preview.width(), 160);
      EXPECT_NEAR(preview.width() * 3.0 / preview.height(), 4.0, 0.05);
      EXPECT_EQ(preview.pixel(preview.width() / 2, preview.height() / 2), SlideColour(1).rgb());
    }
    // Waits for the right window: the slide list with the main window hidden, the link list
    // editor, or otherwise the main window with neither of the other two up.
    ASSERT_TRUE(WaitFor([&] {
      const bool slideWindow = listeditor::slideListWindow().isVisible(),
                 linkEditor = schedule::linkListEditor().isVisible();
      return std::string(c.back) == "SlideListWindow" ? slideWindow && !mainWin.isVisible()
             : std::string(c.back) == "LinkListEditor"
                 ? linkEditor
                 : mainWin.isVisible() && !slideWindow && !linkEditor;
    }));
  }
  // Both editors are hidden after the loop, so they do not stay up for later tests.
  listeditor::slideListWindow().Hide();
  schedule::linkListEditor().Hide();
}

TEST_F(ShowWindowShowTest, NoRefitWithoutSizeAdjustment) {
  // With no size adjustment, the unload lets the show go on but puts no fitted picture into the
  // cleared preview box.
  core::Settings().SizeAdjustMode = core::SizeAdjust::None;
  SetSlides(MakePictures(3));
  Start();
  core::mainWindow().previewBox.ClearPicture();
  Screen().Unload();
  EXPECT_TRUE(core::Flags().ShowRunning);
  EXPECT_TRUE(core::mainWindow().previewBox.Picture().isNull());
}

}  // namespace
