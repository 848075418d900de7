// The main window's wiring, activation, paint and resize, and the filling of core's
// services at start-up.
#include "mainwindow/mainwindow.h"

#include <QWindow>

#include "core/common.h"
#include "core/services.h"
#include "core/state.h"
#include "engine/fullscreen_start.h"
#include "engine/main_window_menus.h"
#include "engine/main_window_show.h"
#include "engine/register.h"
#include "listeditor/main_window_file_menu.h"
#include "listeditor/register.h"
#include "platform/texteditor.h"
#include "schedule/register.h"
#include "sound/main_window_sound_menus.h"
#include "sound/register.h"

namespace mainwindow {

using namespace core;

MainWindowLifecycle::MainWindowLifecycle() {
  // 終了: unloading the window ends the program.
  connect(&exitAction, &platform::MenuItem::Click, this, [this] { Unload(); });
  engine::ConnectShowOptionMenus(*this);
  engine::ConnectEffectMenus(*this);
  sound::ConnectSoundMenus(*this);
  listeditor::ConnectFileMenus(*this);
  engine::ConnectShowHandlers(*this);
  // 画面全体: the full-screen start.
  connect(&fullScreenButton, &platform::CommandButton::Click, this,
          [] { engine::FullScreenStart(); });
}

namespace {
// Drawing before the window is on screen would be lost: under a window manager the window
// is shown some time before it is mapped, and the panel's hold lets no events run.
bool OnScreen(const QWidget& w) {
  const QWindow* handle = w.windowHandle();
  return w.isVisible() && handle && handle->isExposed();
}
}  // namespace

// The first paint is the first moment the window is really exposed.
void MainWindowLifecycle::onPaint() {
  if (!Flags().TitlePanelDone && OnScreen(*this)) platform::TryStep([] { DrawTitlePanel(); });
}

void MainWindowLifecycle::onResize() {
  if (SkipNextResize) {
    SkipNextResize = false;
    return;
  }
  platform::TryStep([this] { SizePreviewBox(); });
  // A resize before the window is exposed leaves the panel to the first paint.
  if (OnScreen(*this)) platform::TryStep([] { DrawTitlePanel(); });
}

void MainWindowLifecycle::onActivate() {
  const ShowSettings& s = Settings();
  overlayBackgroundItem.SetEnabled(core::Overlays(s.OverlayMode));
  cdTrackAction.SetEnabled(s.CdTrackOrder == CdOrder::TrackOrder);
  cdRepeatItem.SetEnabled(s.CdTrackOrder == CdOrder::TrackOrder);
  ApplyLinkedWavMenuRule();
  FollowFrame();
  previewBox.SetHeight(Height() - 1450 - Surfaces().FrameExtraHeight);
}

void Register() {
  Windows().MakeMainWindow = []() -> MainWindow* { return new MainWindowLifecycle; };
  // The text viewer is closed as its close box would close it; a viewer that is gone
  // already raises an error, so that CloseTextViewer keeps its task id.
  Windows().CloseTextViewerWindow = [] { platform::CloseTextEditor(Paths().TextViewerTaskId); };
  engine::RegisterWindowCalls();
  sound::RegisterWindowCalls();
  listeditor::RegisterWindowCalls();
  schedule::RegisterWindowCalls();
}

}  // namespace mainwindow
