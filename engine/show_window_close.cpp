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
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "platform/program_error.h"
#include "platform/twips.h"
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
  core::Flags().CursorHidden = false;
}

// Hides the Yes, No and menu buttons and every picture button of both windows and empties
// the button slots.
void ClearShowScreenControls(ShowWindow& screen, core::MainWindow* mainWin) {
  if (mainWin) {
    mainWin->yesButton.setVisible(false);
    mainWin->noButton.setVisible(false);
    for (platform::CommandButton& menu : mainWin->menuButtons) menu.setVisible(false);
  }
  screen.yesButton.setVisible(false);
  screen.noButton.setVisible(false);
  for (platform::CommandButton& menu : screen.menuButtons) menu.setVisible(false);
  core::ClearButtonSlots();
  for (int i = 0; i <= 62; ++i) {
    if (platform::PictureBox* button = mainWin ? mainWin->picButtonIfMade(i) : nullptr)
      button->SetVisible(false);
    if (platform::PictureBox* button = screen.picButtonIfMade(i)) button->SetVisible(false);
  }
}

bool UnloadEndsTheShow(short endShowOnClose) {
  const core::ListState& lists = core::Lists();
  const core::RunFlags& flags = core::Flags();
  return endShowOnClose == 1 || lists.LinkRunActive || flags.StartedFromListEditor ||
         flags.UnloadEndsShow || lists.LinkSingleFileRun || core::Settings().AlwaysFullScreen;
}

// The main window's buttons and menus of a stopped show.
void EndTheShowInTheMainWindow() {
  core::ListState& lists = core::Lists();
  TryStep([] {
    core::MainWindow& mainWin = core::mainWindow();
    SetFileMenusEnabled(true);
    mainWin.slideTimer.SetEnabled(false);
    mainWin.previewBox.ClearPicture();
  });
  TryStep([] {
    core::MainWindow& mainWin = core::mainWindow();
    for (platform::CommandButton* b :
         {&mainWin.startButton, &mainWin.pauseButton, &mainWin.stopButton,
          &mainWin.previousSlideButton, &mainWin.nextSlideButton})
      b->SetEnabled(false);
    for (platform::CommandButton* b :
         {&mainWin.slideListButton, &mainWin.soundListButton, &mainWin.scheduleButton})
      b->SetEnabled(true);
    ShowShowMenus();
  });
  TryStep([&lists] {
    // 画面全体 keeps its state with an empty list.
    core::Windows().LoadSlideList();
    const int count = core::SlideListPaths().Count();
    if (count >= 1) {
      core::MainWindow& mainWin = core::mainWindow();
      mainWin.startButton.SetEnabled(true);
      mainWin.fullScreenButton.SetEnabled(true);
      lists.SlideEndIndex = platform::CheckedShort(count + 1);
    }
  });
}

// The stopped state; the main window's with it when there is one.
void EndTheShow(ShowWindow& screen, core::MainWindow* main) {
  core::SetLinkRunActive(false);
  screen.EndShowOnClose = false;
  MarkShowStopped();
  ::sound::ClearPauses();
  ::sound::RewindSoundLists();
  RewindShow();
  core::Lists().LinkPosition = 0;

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
  core::MainWindow& mainWin = core::mainWindow();
  QString entry;
  TryStep([&] { entry = lists.SlidePaths[lists.CurrentSlideIndex]; });
  const double pw = mainWin.previewBox.Width();
  const double ph = mainWin.previewBox.Height();
  const double w = surfaces.LoadedPictureWidth;
  const double h = surfaces.LoadedPictureHeight;
  const bool refit = !entry.isEmpty() &&
                     (s.SizeAdjustMode == core::SizeAdjust::Cover ||
                      (s.SizeAdjustMode == core::SizeAdjust::ShrinkToFit && (pw < w || ph < h)));
  if (!refit || core::Flags().ShowEndRequested) return;
  if (h == 0 || ph == 0 || w == 0) return;
  const double scale = w / h > pw / ph ? pw / w : ph / h;
  const short nw = platform::CheckedShort(scale * w / platform::TwipsPerPixelX);
  const short nh = platform::CheckedShort(scale * h / platform::TwipsPerPixelY);
  core::WorkWindow& work = core::workWindow();
  work.imaging.CopyImageFrom(work.unscaledImaging);
  work.imaging.ResizeImage(nw, nh, 0);
  work.holderPicture.ClearPicture();
  work.holderPicture.SetPicture(work.imaging.ImagePicture());
  mainWin.previewBox.SetPicture(work.holderPicture.Picture());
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
  core::MainWindow* mainWin = core::MainWindowIfLoaded();
  TryStep([this, mainWin] { ClearShowScreenControls(*this, mainWin); });
  TryStep([] {
    if (ControlBox* box = ControlBoxIfLoaded()) box->Hide();
  });
  core::Lists().StartAtChosenSlide = false;
  flags.FullScreenShowActive = false;
  core::Surfaces().PictureLeft = 0;
  core::Surfaces().PictureTop = 0;

  showSurface.ClearPicture();
  TryStep([] {
    if (core::WorkWindow* work = core::WorkWindowIfLoaded()) work->showHolderPicture.ClearPicture();
  });
  TryStep([] { ReleasePictureDC(); });

  // Every wait of the slide player, the macro and the sound code ends on this.
  flags.ShowScreenClosed = true;

  if (UnloadEndsTheShow(EndShowOnClose)) TryStep([this, mainWin] { EndTheShow(*this, mainWin); });
  if (!mainWin) return;

  TryStep([] { RefitPreviewPicture(); });
  TryStep([mainWin] { mainWin->previewBox.SetAutoRedraw(true); });

  // Back to the window the show was started from.
  TryStep([&flags] {
    if (core::Lists().LinkSingleFileRun) {
      core::Windows().ShowLinkList();
    } else if (flags.StartedFromListEditor) {
      core::mainWindow().Hide();
      core::Windows().ShowSlideList();
    } else {
      core::mainWindow().Show();
    }
  });
}

}  // namespace engine
