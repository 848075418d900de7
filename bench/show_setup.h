#pragma once
// The set-up the show benchmarks share: the main window with fresh shared state, quiet show
// settings and a slide list.
#include <QLatin1Char>
#include <QString>
#include <QStringList>

#include "core/main_window.h"
#include "core/monitors.h"
#include "core/state.h"
#include "engine/effects.h"
#include "engine/show_state.h"
#include "listeditor/slide_list_window.h"

namespace bench {

// The main window with fresh shared state: its slide timer off, no title panel, the
// monitor table built around it.
inline core::MainWindow& MainWindowForShow() {
  core::MainWindow& mainWin = core::mainWindow();
  mainWin.slideTimer.SetEnabled(false);
  core::ResetAllState();
  core::Flags().TitlePanelDone = true;
  core::BuildMonitorTable();
  core::Monitors().MainWidget = &mainWin;
  return mainWin;
}

// Slides of `intervalSeconds` in list order, shown once, unfitted, with no sound, macro,
// WAV wait, control box or effect, and effects that do not pause.
inline void QuietShowSettings(int intervalSeconds) {
  core::ShowSettings& s = core::Settings();
  s.SlideIntervalSeconds = intervalSeconds;
  s.RandomOrder = false;
  s.Repeat = false;
  s.SoundMode = core::ShowSound::Silent;
  s.TextMacro = false;
  s.WavSync = false;
  s.ControlBox = false;
  s.SizeAdjustMode = core::SizeAdjust::ShrinkToFit;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  s.DisplayEffect = core::Effect::None;
  s.EraseEffect = core::Effect::None;
  engine::SetEffectPacing(engine::EffectPacing::NoWaits());
}

// `slides` in the slide list window, each with a blank schedule, and in the shared list.
inline void LoadSlides(const QStringList& slides) {
  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  editor.slideList.Clear();
  editor.scheduleList.Clear();
  for (const QString& slide : slides) {
    editor.slideList.AddItem(slide);
    editor.scheduleList.AddItem(QString(30, QLatin1Char(' ')));
  }
  engine::CopySlideListToSlidePaths();
}

}  // namespace bench
