// Starting the show from the slide list window at the chosen row, in the main window and
// full screen, and the windows its launchers open.
#include <QTimer>

#include "core/monitors.h"
#include "core/services.h"
#include "core/text_settings_window.h"
#include "core/work_window.h"
#include "engine/effects.h"
#include "engine/main_window_show.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "slide_list_window_fixture.h"
#include "sound/sound_list_editor.h"

namespace slide_list_window_test {
namespace {

// Adds to the slide list window fixture a helper that opens the window with three rows, and a
// reader for the file name of the slide on screen; each test then starts the show through the
// window's buttons or handlers and checks the shared lists, flags and settings it leaves.
class StartTest : public SlideListWindowTest {
 protected:
  // Three pictures as the rows of the open window; the list not yet committed.
  QStringList ThreeRows() {
    const QStringList paths = {Picture(QStringLiteral("one.png"), 1),
                               Picture(QStringLiteral("two.png"), 2),
                               Picture(QStringLiteral("three.png"), 3)};
    OpenEditor();
    SetRows(paths);
    return paths;
  }
  // Only the file name, not the full path, is compared, so "one.png" matches whichever folder
  // Picture wrote it to.
  static QString Shown() { return core::Paths().CurrentSlideFileName; }
};

TEST_F(StartTest, StartPlaysTheCommittedListInTheMainWindowFromTheChosenRow) {
  const struct {
    int selected;
    const char* first;
  } cases[] = {{2, "three.png"}, {-1, "one.png"}, {1, "two.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const QStringList paths = ThreeRows();
    listeditor::SlideListWindow& w = Editor();
    // Setting the index before each click matters because ThreeRows reopens the window and sets
    // its rows anew for every case.
    if (c.selected >= 0) w.slideList.SetListIndex(c.selected);
    w.startButton.DoClick();

    EXPECT_EQ(Shown(), QString::fromLatin1(c.first));
    // The committed list starts at index 1, so three rows fill indices 1 to 3 and the end index is
    // one past them: 4.
    EXPECT_EQ(core::Lists().SlideEndIndex, 4);
    EXPECT_EQ(core::Lists().SlidePaths[3], paths[2]);
    // The index points one past the slide on screen. Selected 1 shows two.png at index 2, so it
    // reads 3; selected -1 counts as row 0, so one.png at index 1 gives 2.
    EXPECT_EQ(core::Lists().CurrentSlideIndex, std::max(c.selected, 0) + 2);
    EXPECT_FALSE(core::Lists().StartAtChosenSlide);
    EXPECT_TRUE(core::Flags().ShowRunning);
    EXPECT_TRUE(core::Flags().StartedFromListEditor);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(core::mainWindow().isVisible());
    EXPECT_TRUE(core::mainWindow().slideTimer.Enabled());
    EXPECT_TRUE(Calls().empty());
    // Stopping and closing the show windows lets the next case open the window from a clean state.
    engine::onStopClicked();  // STOP
    test_support::CloseShowWindows();
  }
}

TEST_F(StartTest, StartUndoesWhatTheFirstSlideSetForTheNextOnes) {
  ThreeRows();
  // This setting is the volume the sound state must return to once the macro has changed it to
  // 700.
  core::Settings().VolumeAttenuationSetting = 200;
  // What a first slide's macro leaves behind.
  core::Services& services = core::TheServices();
  // The stub stands in for the first slide's macro, which runs only because TextMacro is set on
  // the next lines.
  services.RunPictureMacro = [] {
    core::Sound().VolumeAttenuation = 700;
    core::Settings().PictureScale = 2;
    core::Settings().Borderless = true;
    core::Settings().BorderColorIndex = 3;
    core::Settings().OverlayBackColorHex = QStringLiteral("FF0000");
  };
  core::Settings().TextMacro = true;
  Editor().startButton.DoClick();
  // Restored at once so no later test runs this stub.
  core::ResetServices();
  EXPECT_EQ(Shown(), QStringLiteral("one.png"));
  EXPECT_EQ(core::Sound().VolumeAttenuation, 200);
  EXPECT_EQ(core::Settings().PictureScale, 0);
  EXPECT_FALSE(core::Settings().Borderless);
  EXPECT_EQ(core::Settings().BorderColorIndex, 0);
  EXPECT_TRUE(core::Settings().OverlayBackColorHex.isEmpty());
  engine::onStopClicked();
}

TEST_F(StartTest, FullScreenStartsOnTheMainWindowsMonitorAtTheChosenRow) {
  ThreeRows();
  listeditor::SlideListWindow& w = Editor();
  w.slideList.SetListIndex(1);
  w.fullScreenButton.DoClick();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(core::Lists().StartAtChosenSlide);
  EXPECT_EQ(core::Lists().ChosenStartSlide, 1);
  EXPECT_TRUE(core::Flags().StartedFromListEditor);
  EXPECT_TRUE(core::Flags().FullScreenShowActive);
  EXPECT_FALSE(core::Flags().SkipEraseEffect);
  EXPECT_EQ(core::Lists().ScheduleDateText, QStringLiteral("2024/05/10"));
  engine::ShowWindow* screen = engine::ShowWindowIfLoaded();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->isVisible());
  // The show window must cover the main window's monitor exactly, in twips.
  const core::TwipsRect monitor = core::MonitorRectTwips(core::MainMonitorIndex());
  EXPECT_EQ(screen->Left(), monitor.Left);
  EXPECT_EQ(screen->Top(), monitor.Top);
  EXPECT_EQ(screen->Width(), monitor.Width);
  EXPECT_EQ(screen->Height(), monitor.Height);
  EXPECT_EQ(screen->showSurface.BackColor(), QColor(Qt::black));

  // Its activation starts the show at the second row.
  ASSERT_TRUE(WaitFor([] { return !Shown().isEmpty(); }, 10000));
  EXPECT_EQ(Shown(), QStringLiteral("two.png"));
  EXPECT_FALSE(core::Lists().StartAtChosenSlide);

  // Leaving it brings the slide list window back.
  screen->Unload();
  // The unload is only queued; destroying it now lets the return to the slide list window happen
  // within the wait.
  platform::DestroyPendingNow();
  EXPECT_TRUE(WaitFor([&w] { return w.isVisible(); }, 5000));
  EXPECT_FALSE(core::mainWindow().isVisible());
}

TEST_F(StartTest, FullScreenSkipsTheEraseEffectForAMovieRow) {
  const struct {
    const char* row;
    bool skip;
  } cases[] = {{"/clips/a.avi", true}, {"/clips/b.AVI", true}, {"/clips/c.mp4", true},
               {"/clips/d.wmv", true}, {"/clips/e.mov", true}, {"/pics/f.png", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    OpenEditor();
    SetRows({QString::fromLatin1(c.row)});
    // Each case starts from the opposite value, so the check proves the click wrote the flag.
    core::Flags().SkipEraseEffect = core::OnOff::When(!c.skip);
    // Only the start's own steps: its activation is left in the queue.
    Editor().onFullScreenClicked();
    EXPECT_EQ(core::Flags().SkipEraseEffect, c.skip);
    EXPECT_EQ(core::Lists().ChosenStartSlide, 0);
    // On the screen: the erase that follows draws no step over the picture when the show
    // begins with a movie, and wipes it step by step otherwise.
    ASSERT_NE(engine::ShowWindowIfLoaded(), nullptr);
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    core::workWindow().holderPicture.SetPicture(picture);
    engine::SelectPictureDC(picture);
    // With no waits the erase runs to its end inside this call, and the observer counts every step
    // it draws.
    engine::SetEffectPacing(engine::EffectPacing::NoWaits());
    int steps = 0;
    engine::SetEffectStepObserver([&steps](const QRect&) { ++steps; });
    core::Settings().EraseEffect = core::Effect::FromTop;
    // Index 2 is the value right after the first slide has been shown.
    core::Lists().CurrentSlideIndex = 2;
    engine::RunEraseEffect();
    engine::SetEffectStepObserver({});
    engine::SetEffectPacing(engine::EffectPacing::Default());
    // Steps are drawn only for the picture row; a movie row leaves the erase with none.
    EXPECT_EQ(steps > 0, c.skip == 0) << steps << " steps drawn";
    test_support::CloseShowWindows();
    platform::ProcessPendingEvents();
  }
}

// The full-screen start releases a fixed picture position and forgets the slide on screen,
// but leaves the border colour, the question wait and the slide's WAV to the show window's
// activation.
TEST_F(StartTest, FullScreenGivesItsOwnShowStartValues) {
  ThreeRows();
  // Every value here differs from a fresh start, so the checks show which ones the start resets
  // and which it leaves.
  core::Settings().PicturePositionFixed = true;
  core::Settings().BorderColorIndex = 3;
  core::Flags().ShowScreenHasPicture = true;
  core::Flags().WaitingForChoice = true;
  core::Sound().SlideWavFile = QStringLiteral("/p/a.wav");
  // Only the start's own steps: its activation is left in the queue.
  Editor().onFullScreenClicked();
  EXPECT_FALSE(core::Settings().PicturePositionFixed);
  EXPECT_FALSE(core::Flags().ShowScreenHasPicture);
  EXPECT_EQ(core::Settings().BorderColorIndex, 3);
  EXPECT_TRUE(core::Flags().WaitingForChoice);
  EXPECT_EQ(core::Sound().SlideWavFile, QStringLiteral("/p/a.wav"));
  test_support::CloseShowWindows();
  platform::ProcessPendingEvents();
}

TEST_F(StartTest, AnEmptyListStartsNothing) {
  listeditor::SlideListWindow& w = OpenEditor();
  w.startButton.DoClick();
  w.fullScreenButton.DoClick();
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(core::Flags().SlideListEditorOpen);
  EXPECT_FALSE(core::Lists().StartAtChosenSlide);
  // The show window may never have been created, so it is only read when loaded.
  EXPECT_EQ(engine::ShowWindowIfLoaded() ? engine::ShowWindowIfLoaded()->isVisible() : false,
            false);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(StartTest, LaunchersOpenTheirWindowsModally) {
  listeditor::SlideListWindow& w = OpenEditor();
  bool textSettingsShown = false;
  // A zero timer runs inside the modal loop that DoClick enters, so it sees the window while it is
  // open; closing it lets DoClick return.
  QTimer::singleShot(0, [&] {
    core::TextSettingsWindow* f = core::TextSettingsWindowIfLoaded();
    textSettingsShown = f && f->isVisible() && f->isModal();
    if (f) f->onCloseClicked();  // 戻る
  });
  w.textSettingsButton.DoClick();
  EXPECT_TRUE(textSettingsShown);
  // Closing with 戻る also unloads the window.
  EXPECT_EQ(core::TextSettingsWindowIfLoaded(), nullptr);

  bool soundListShown = false;
  QTimer::singleShot(0, [&] {
    sound::SoundListEditor* f = sound::SoundListEditorIfLoaded();
    soundListShown = f && f->isVisible() && f->isModal();
    // Hiding ends its modal loop, so DoClick returns.
    if (f) f->Hide();
  });
  w.bgmButton.DoClick();
  EXPECT_TRUE(soundListShown);

  int generatorShown = 0;
  // A counter replaces the generator, so the check is that the click calls it exactly once.
  core::TheServices().ShowCutoutMacroGenerator = [&generatorShown] { ++generatorShown; };
  // The button is enabled by hand so the click reaches its handler even though the list has no
  // rows.
  w.cutoutMacroButton.SetEnabled(true);
  w.cutoutMacroButton.DoClick();
  core::ResetServices();
  EXPECT_EQ(generatorShown, 1);
}

}  // namespace
}  // namespace slide_list_window_test
