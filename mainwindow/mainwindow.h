#pragma once
// The program's main window: core's MainWindow controls with their behaviour. Its start-up
// (mainwindow/startup.cpp) and shutdown (mainwindow/shutdown.cpp) live here, and the
// wiring of the handlers each subsystem owns.
#include "core/main_window.h"

namespace mainwindow {

class MainWindowLifecycle : public core::MainWindow {
  Q_OBJECT

 public:
  MainWindowLifecycle();

  // Start-up: defaults, settings files, single copy, command-line file, link table,
  // then the automatic full-screen start or the main window.
  void onLoad() override;
  // Menu enabling that follows the sound and CD settings; preview box height.
  void onActivate() override;
  void onPaint() override;
  // Sizes the preview box and draws the title panel once.
  void onResize() override;
  // Shutdown: stops everything, writes the settings files, unloads the other windows and
  // ends the process.
  void onUnload(int& cancel) override;

 private:
  // onLoad's steps, in their order.
  void TakeTheScreens();
  void ClearTheRunAndTheButtons();
  void GiveTheStartValues();
  void PlaceAndDisableTheShowButtons();
  void ReadTheProgramFiles();
  // False when the program ends here (a copy runs already, or the command-line file was
  // refused).
  bool ApplyTheSingleCopyRule();
  bool ReadTheCommandLineFile();
  void StartOrShow();
};

// Fills core's services with the operations of every subsystem the readers and the
// windows call upward, and makes core::mainWindow() make a MainWindowLifecycle. The program calls
// it once at start-up, before the main window loads.
void Register();

}  // namespace mainwindow
