// Leaving the full-screen show: the show window's unload ends the show or lets it go on
// in the main window, and brings back the window the show was started from.
#include <QGuiApplication>

#include "core/core_values.h"
#include "core/lists.h"
#include "core/main_window.h"
#include "core/services.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/control_box.h"
#include "engine/fullscreen_start.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "platform/twips.h"
#include "platform/vberror.h"
#include "sound/background_sound.h"
#include "sound/cd_audio.h"
#include "sound/sound_state.h"

namespace engine {

using platform::TryStep;

namespace {

// The pointer a macro hid comes back, wherever it was hidden.
void ShowCursorAgain(ShowWindow& screen) {
  while (QGuiApplication::overrideCursor() &&
         QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor)
    QGuiApplication::restoreOverrideCursor();
  for (QWidget* w : std::initializer_list<QWidget*>{&screen, screen.Client(), &screen.showSurface})
    if (w && w->cursor().shape() == Qt::BlankCursor) w->unsetCursor();
  core::Flags().CursorHidden = 0;
}

// Hides the Yes, No and menu buttons and every picture button of both windows and empties
// the button slots.
void ClearShowScreenControls(ShowWindow& screen, core::MainWindow* f1) {
  if (f1) {
    f1->yesButton.setVisible(false);
    f1->noButton.setVisible(false);
    for (platform::CommandButton& menu : f1->menuButtons) menu.setVisible(false);
  }
  screen.yesButton.setVisible(false);
  screen.noButton.setVisible(false);
  for (platform::CommandButton& menu : screen.menuButtons) menu.setVisible(false);
  core::ClearButtonSlots();
  for (int i = 0; i <= 62; ++i) {
    if (f1) f1->picButtons(i).SetVisible(false);
    screen.picButtons(i).SetVisible(false);
  }
}

bool UnloadEndsTheShow(short endShowOnClose) {
  const core::ListState& lists = core::Lists();
  const core::RunFlags& flags = core::Flags();
  return endShowOnClose == 1 || lists.LinkRunActive == 1 || flags.StartedFromListEditor == 1 ||
         flags.UnloadEndsShow == 1 || lists.LinkSingleFileRun == 1 ||
         core::Settings().AlwaysFullScreenOff == 0;
}

// The main window's buttons and menus of a stopped show.
void EndTheShowInTheMainWindow() {
  core::ListState& lists = core::Lists();
  TryStep([] {
    core::MainWindow& f1 = core::mainWindow();
    SetFileMenusEnabled(true);
    f1.slideTimer.SetEnabled(false);
    f1.previewBox.ClearPicture();
  });
  TryStep([] {
    core::MainWindow& f1 = core::mainWindow();
    for (platform::CommandButton* b : {&f1.startButton, &f1.pauseButton, &f1.stopButton,
                                       &f1.previousSlideButton, &f1.nextSlideButton})
      b->SetEnabled(false);
    for (platform::CommandButton* b :
         {&f1.slideListButton, &f1.soundListButton, &f1.scheduleButton})
      b->SetEnabled(true);
    ShowShowMenus();
  });
  TryStep([&lists] {
    // 画面全体 keeps its state with an empty list.
    core::Windows().LoadSlideList();
    const int count = core::SlideListPaths().Count();
    if (count >= 1) {
      core::MainWindow& f1 = core::mainWindow();
      f1.startButton.SetEnabled(true);
      f1.fullScreenButton.SetEnabled(true);
      lists.SlideEndIndex = platform::CInt(count + 1);
    }
  });
}

// The stopped state; the main window's with it when there is one.
void EndTheShow(ShowWindow& screen, core::MainWindow* main) {
  core::ListState& lists = core::Lists();
  core::RunFlags& flags = core::Flags();
  core::SetLinkRunActive(false);
  screen.EndShowOnClose = 0;
  flags.ShowStopped = 1;
  flags.SlideInProgress = 0;
  flags.LineDelayWaiting = 0;
  flags.PlayStarted = 0;
  flags.OperationLocked = 0;
  ::sound::ClearPauses();
  ::sound::RewindSoundLists();
  flags.ShowRunning = 0;
  lists.CurrentSlideIndex = 0;
  lists.LinkPosition = 0;

  if (!main) return;
  EndTheShowInTheMainWindow();
  TryStep([] { ::sound::StopCdAudio(); });
  TryStep([] { ::sound::StopShowMedia(); });
}

// Puts the picture last shown into the main window's preview box, fitted with its
// proportions kept, when the show goes on there.
void RefitPreviewPicture() {
  const core::ListState& lists = core::Lists();
  const core::ShowSettings& s = core::Settings();
  const core::SurfaceState& surfaces = core::Surfaces();
  core::MainWindow& f1 = core::mainWindow();
  QString entry;
  TryStep([&] { entry = lists.SlidePaths[lists.CurrentSlideIndex]; });
  const double pw = f1.previewBox.Width();
  const double ph = f1.previewBox.Height();
  const double w = surfaces.LoadedPictureWidth;
  const double h = surfaces.LoadedPictureHeight;
  const bool refit =
      !entry.isEmpty() && (s.SizeAdjustMode == 1 || (s.SizeAdjustMode == 0 && (pw < w || ph < h)));
  if (!refit || core::Flags().ShowEndRequested == 1) return;
  if (h == 0 || ph == 0 || w == 0) return;
  const double scale = w / h > pw / ph ? pw / w : ph / h;
  const short nw = platform::CInt(scale * w / platform::TwipsPerPixelX);
  const short nh = platform::CInt(scale * h / platform::TwipsPerPixelY);
  core::WorkWindow& work = core::workWindow();
  work.imaging.CopyImageFrom(work.unscaledImaging);
  work.imaging.ResizeImage(nw, nh, 0);
  work.holderPicture.ClearPicture();
  work.holderPicture.SetPicture(work.imaging.ImagePicture());
  f1.previewBox.SetPicture(work.holderPicture.Picture());
}

}  // namespace

void ShowWindow::onUnload(int& cancel) {
  cancel = 0;
  core::RunFlags& flags = core::Flags();
  // The window goes whatever fails on the way: each step runs even when one before it
  // failed, so that a show is never left half ended.
  TryStep([this] { ShowCursorAgain(*this); });
  // The main window is there whenever the program runs; without it only this window's
  // own steps are left.
  core::MainWindow* f1 = core::MainWindowIfLoaded();
  TryStep([this, f1] { ClearShowScreenControls(*this, f1); });
  TryStep([] {
    if (ControlBox* box = ControlBoxIfLoaded()) box->Hide();
  });
  core::Lists().StartAtChosenSlide = 0;
  flags.FullScreenShowActive = 0;
  core::Surfaces().PictureLeft = 0;
  core::Surfaces().PictureTop = 0;

  showSurface.ClearPicture();
  TryStep([] {
    if (core::WorkWindow* work = core::WorkWindowIfLoaded()) work->showHolderPicture.ClearPicture();
  });
  TryStep([] { ReleasePictureDC(); });

  // Every wait of the slide player, the macro and the sound code ends on this.
  flags.ShowScreenClosed = 1;

  if (UnloadEndsTheShow(EndShowOnClose)) TryStep([this, f1] { EndTheShow(*this, f1); });
  if (!f1) return;

  TryStep([] { RefitPreviewPicture(); });
  TryStep([f1] { f1->previewBox.SetAutoRedraw(true); });

  // Back to the window the show was started from.
  TryStep([&flags] {
    if (core::Lists().LinkSingleFileRun == 1) {
      core::Windows().ShowLinkList();
    } else if (flags.StartedFromListEditor != 0) {
      core::mainWindow().Hide();
      core::Windows().ShowSlideList();
    } else {
      core::mainWindow().Show();
    }
  });
}

}  // namespace engine
