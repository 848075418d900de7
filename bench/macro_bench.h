#pragma once
// The start every bench of the macro's drawing shares: the program's services registered
// and the shared state as just after start-up.
#include <QApplication>
#include <QTemporaryDir>

#include "core/main_window.h"
#include "core/monitors.h"
#include "core/state.h"
#include "macro/macro.h"
#include "mainwindow/mainwindow.h"
#include "platform/fonts.h"
#include "tests/support/timing.h"

namespace bench {

// After the QApplication: the services the program registers as it starts.
inline void RegisterMacroServices() {
  mainwindow::Register();
  platform::InstallFontSubstitutions();
  macro::RegisterServices();
}

// Fresh shared state with the monitors read and the title panel passed.
inline void StartedState() {
  core::mainWindow();
  core::ResetAllState();
  core::BuildMonitorTable();
  core::Flags().TitlePanelDone = true;
}

// A one-slide list whose slide, "slide.jpg" in `dir`, is the current one; its macro is
// the "slide.txt" beside it.
inline void OneSlideIn(const QTemporaryDir& dir) {
  core::Lists().SlidePaths[1] = dir.filePath(QStringLiteral("slide.jpg"));
  core::Lists().CurrentSlideIndex = 1;
  core::Lists().SlideEndIndex = 2;
}

// Started state with that one slide, its macro's text placed on the screen.
inline void TextSlideIn(const QTemporaryDir& dir) {
  StartedState();
  core::Settings().TextOriginScreen = true;
  OneSlideIn(dir);
}

// A macro bench's process: its own data folder and one offscreen monitor, set before the
// application starts, then the program's services registered.
struct MacroBenchProcess {
  QTemporaryDir dir;
  QApplication app;

  MacroBenchProcess(int& argc, char** argv)
      : app((test_support::PrepareBenchProcess(dir), argc), argv) {
    RegisterMacroServices();
  }
};

}  // namespace bench
