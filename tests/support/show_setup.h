#pragma once
// What the show tests start from: the main window with fresh shared state, and quiet show
// settings.
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/startup.h"
#include "core/state.h"
#include "engine/effects.h"
#include "platform/form.h"
#include "tests/support/windows.h"

namespace test_support {

// The main window, loaded once for the whole run, with fresh shared state and fresh show
// windows: no title panel, its slide timer off, the monitor table built around it.
inline core::MainWindow& MainWindowForShows() {
  core::TitlePanelTestHooks().holdSeconds = 0.01;
  core::MainWindow& mainWin = core::mainWindow();
  CloseShowWindows();
  core::ResetAllState();
  core::Flags().TitlePanelDone = true;  // no title panel while the main window comes and goes
  mainWin.slideTimer.SetEnabled(false);
  core::BuildMonitorTable();
  core::Monitors().MainWidget = &mainWin;
  return mainWin;
}

// Three-second slides in list order, no sound, macro, WAV wait, effect, question or
// full-screen start, and effects that do not pause.

// `controlBoxOff` and `sizeAdjustMode` as the case's show window wants them.
inline void QuietShow(short controlBoxOff, short sizeAdjustMode) {
  core::ShowSettings& s = core::Settings();
  s.SlideIntervalSeconds = 3;
  s.RandomOrder = false;
  s.SoundMode = core::ShowSound::Silent;
  s.TextMacro = false;
  s.WavSync = false;
  s.DisplayEffect = core::Effect::None;
  s.EraseEffect = core::Effect::None;
  s.ControlBox = core::YesNoOfNumber(controlBoxOff);
  s.FullStartConfirm = false;
  s.AlwaysFullScreen = false;
  s.CdWithLinkedWav = false;
  s.SizeAdjustMode = core::SizeAdjustModeOfNumber(sizeAdjustMode);
  engine::SetEffectPacing(engine::EffectPacing::NoWaits());
  platform::SetScreenMousePointer(0);
}

}  // namespace test_support
