// The full-screen start ("画面全体", the automatic start, the editors' starts) and the
// main-window button sets that the show window and the control box share.
#include "engine/fullscreen_start.h"

#include "core/lists.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/services.h"
#include "core/slideshow_file.h"
#include "core/start_values.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/effects.h"
#include "engine/picture_prep.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/program_error.h"
#include "platform/random.h"
#include "platform/twips.h"
#include "sound/sound_state.h"

namespace engine {

using platform::TryStep;

namespace {

constexpr int kPointerDefault = 0;
constexpr int kPointerBusy = 13;  // arrow with hourglass

// Target size (twips) of the carried-over picture for PictureSizeMode on a monitor of
// w x h twips; false for 調整なし (no target).
bool TargetSize(core::PictureSize sizeMode, double w, double h, double& tw, double& th) {
  double factor = 0;
  switch (sizeMode) {
    case core::PictureSize::WholeScreen:
      factor = 1.0;
      break;
    case core::PictureSize::Screen80:
      factor = 0.8;
      break;
    case core::PictureSize::Screen60:
      factor = 0.6;
      break;
    case core::PictureSize::Screen40:
      factor = 0.4;
      break;
    case core::PictureSize::Screen20:
      factor = 0.2;
      break;
    case core::PictureSize::RandomShare:
      factor = 0.5 * platform::Rnd() + 0.2;
      break;
    default:
      return false;
  }
  if (sizeMode == core::PictureSize::WholeScreen) {
    tw = w;
    th = h;
  } else {
    tw = std::floor(factor * w);
    th = std::floor(factor * h);
  }
  return true;
}

// Puts the unscaled copy of the current picture into the holder WorkWindow::holderPicture, fitted
// into the target when it is larger, as the slide player had prepared it for the main
// window's preview box.
void RefitHeldPicture(double monitorWidth, double monitorHeight) {
  const core::ShowSettings& s = core::Settings();
  const core::SurfaceState& surfaces = core::Surfaces();
  core::WorkWindow& work = core::workWindow();
  double tw = 0, th = 0;
  const bool hasTarget = TargetSize(s.PictureSizeMode, monitorWidth, monitorHeight, tw, th);
  const double w = surfaces.LoadedPictureWidth;
  const double h = surfaces.LoadedPictureHeight;
  if (core::AdjustsSize(s.SizeAdjustMode) && hasTarget && (w > tw || h > th)) {
    TryStep([&] { work.imaging.CopyImageFrom(work.unscaledImaging); });
    TryStep([&] {
      const double scale = w / h > tw / th ? tw / w : th / h;
      const short nw = platform::CheckedShort(scale * w / platform::TwipsPerPixelX);
      const short nh = platform::CheckedShort(scale * h / platform::TwipsPerPixelY);
      work.imaging.ResizeImage(nw, nh, 0);
    });
    TryStep([&] {
      work.holderPicture.ClearPicture();
      work.holderPicture.SetPicture(work.imaging.ImagePicture());
    });
  } else if (core::AdjustsSize(s.SizeAdjustMode) || core::Overlays(s.OverlayMode)) {
    // At its loaded size: larger than the decode the main window's show needed.
    TryStep([] { HoldPictureWhole(); });
    TryStep([&] { work.imaging.CopyImageFrom(work.unscaledImaging); });
    TryStep([&] {
      work.holderPicture.ClearPicture();
      work.holderPicture.SetPicture(work.imaging.ImagePicture());
    });
  }
  // No size adjustment and no overlay: the holder keeps what the slide player left.
}

}  // namespace

// ---- the starts --------------------------------------------------------------------------

void ShowFullScreenWindow() {
  ShowWindow& screen = showWindow();
  // The whole main window's monitor, its own top included (monitors may be stacked).
  TryStep([&] { core::PlaceFullScreen(&screen); });
  TryStep([&] { screen.FitShowPictureBoxes(); });
  TryStep([&] { screen.Show(); });
}

void BringShowWindowToFront() {
  ShowWindow* screen = ShowWindowIfLoaded();
  if (!screen || screen->IsClosed() || !screen->Visible()) return;
  TryStep([screen] {
    screen->ZOrder(0);
    screen->SetFocus();
  });
}

void StartFullScreenShowAtStartup() {
  // An automatic start plays at the user's volume, as a start by hand does.
  ::sound::ApplyVolumeSetting();
  TryStep([] { core::mainWindow().Hide(); });
  ShowFullScreenWindow();
  core::Flags().FullScreenShowActive = true;
}

void FullScreenStart() {
  core::RunFlags& flags = core::Flags();
  const core::ShowSettings& s = core::Settings();
  if (flags.OperationLocked || flags.SlideInProgress) return;
  if (flags.SlideListEditorOpen) {
    platform::MsgBox(QStringLiteral("ファイル選択を終了させてから行って下さい。"),
                     platform::kButtonsOkOnly | platform::kIconExclamation,
                     QStringLiteral("ファイル選択"));
    return;
  }
  core::MainWindow& mainWin = core::mainWindow();
  TryStep([] { SetFileMenusEnabled(false); });
  TryStep([&] { mainWin.slideTimer.SetEnabled(false); });
  // The window's activation sets the rest of what a show start needs.
  core::GiveShowStartValues({.beginsShow = true,
                             .forgetsChoiceAndSlideWav = true,
                             .resetsBorderColor = true,
                             .releasesPicturePosition = true});

  const core::TwipsRect monitor = core::MonitorRectTwips(core::MainMonitorIndex());
  ShowFullScreenWindow();
  TryStep([&] {
    if (!core::Overlays(s.OverlayMode)) {
      showWindow().showSurface.SetBackColor(Qt::black);
    } else {
      ApplyScreenBackColor();
    }
  });
  flags.FullScreenShowActive = true;
  if (core::Lists().CurrentSlideIndex == 0) return;  // the activation starts the show

  // A show under way in the main window: its current picture comes over.
  platform::SetScreenMousePointer(kPointerBusy);
  TryStep([] {
    ShowWindow& screen = showWindow();
    screen.showSurface.Cls();
    screen.showSurface.ClearPicture();
  });
  TryStep([] { ReleasePictureDC(); });
  RefitHeldPicture(monitor.Width, monitor.Height);

  platform::SetScreenMousePointer(kPointerBusy);
  flags.ShowScreenHasPicture = true;
  TryStep([] { ReleasePictureDC(); });
  TryStep([] { SelectPictureDC(core::workWindow().holderPicture.Picture()); });
  TryStep([] { RunDisplayEffect(); });
  platform::SetScreenMousePointer(kPointerDefault);

  // Paused or stopped: the slide timer stays off.
  if (mainWin.startButton.Enabled()) return;
  TryStep([] { SetNormalSlideInterval(); });
  TryStep([&] { mainWin.slideTimer.SetEnabled(true); });
}

// ---- shared sets ---------------------------------------------------------------------------

void SetMainButtonsRunning() {
  core::MainWindow& f = core::mainWindow();
  f.startButton.SetEnabled(false);
  f.pauseButton.SetEnabled(true);
  f.stopButton.SetEnabled(true);
  f.fullScreenButton.SetEnabled(true);
  f.slideListButton.SetEnabled(false);
  f.previousSlideButton.SetEnabled(false);
  f.nextSlideButton.SetEnabled(false);
  f.soundListButton.SetEnabled(false);
  f.scheduleButton.SetEnabled(false);
}

void SetMainButtonsAllDisabled() {
  core::MainWindow& f = core::mainWindow();
  for (platform::CommandButton* b :
       {&f.startButton, &f.pauseButton, &f.stopButton, &f.fullScreenButton, &f.previousSlideButton,
        &f.slideListButton, &f.nextSlideButton, &f.soundListButton, &f.scheduleButton})
    b->SetEnabled(false);
}

void SetFileMenusEnabled(bool on) {
  core::MainWindow& f = core::mainWindow();
  f.newAction.SetEnabled(on);
  f.openAction.SetEnabled(on);
  f.saveAction.SetEnabled(on);
  f.saveForDistributionAction.SetEnabled(on);
}

void HideShowMenus() {
  core::MainWindow& f = core::mainWindow();
  f.settingsMenu.SetVisible(false);
  f.effectsMenu.SetVisible(false);
  f.fourUpAction.SetVisible(false);
  f.cdMenu.SetVisible(false);
  f.linkListAction.SetVisible(false);
}

void ShowShowMenus() {
  core::MainWindow& f = core::mainWindow();
  f.settingsMenu.SetVisible(true);
  f.effectsMenu.SetVisible(true);
  f.linkListAction.SetVisible(true);
  f.cdMenu.SetVisible(true);
}

void SetNormalSlideInterval() {
  core::mainWindow().slideTimer.SetInterval(
      platform::CheckedInt(core::Settings().SlideIntervalSeconds * 1000.0));
}

void RebuildSlideListFromEditor() {
  core::ListState& lists = core::Lists();
  lists.CurrentSlideIndex = 0;
  core::Flags().ShowRunning = false;
  CopySlideListToSlidePaths();
}

bool LoadLinkFileAtPosition() {
  core::ListState& lists = core::Lists();
  core::RunFlags& flags = core::Flags();
  QString entry;
  if (TryStep([&] { entry = lists.LinkListEntries[lists.LinkPosition]; })) {
    core::SetOpenedFileFolder(core::FolderOfPath(entry));
    TryStep([&] { core::LoadSlideshowFile(entry); });
  }
  if (flags.ShowEndRequested) {
    // The reader refused the file (it has said so): the show ends.
    if (ShowWindow* screen = ShowWindowIfLoaded()) screen->Unload();
    core::ClearShowEndRequest();
    return false;
  }
  TryStep([] { RebuildSlideListFromEditor(); });
  TryStep([&] { lists.LinkPosition = platform::CheckedShort(lists.LinkPosition + 1); });
  return true;
}

bool ClickGuardRunning() { return core::Windows().SlideListClickGuardRunning(); }

}  // namespace engine
