// The program with a fault planted in its exit, for the end-to-end row that shows a log-off
// still saves and ends: before the exit's saves (in its first step, the show's media
// stopped, through the window call that empties the ticker) a modal window is shown and
// waited for by a loop of ProcessPendingEvents that nothing else ends. The program is
// app/main.cpp itself; the plant goes in once the windows have filled core's table.
#include <QTimer>
#include <QWidget>
#include <cstdio>

#define main RunProgram
#include "app/main.cpp"
#undef main

#include "core/main_window.h"
#include "core/services.h"
#include "platform/ending.h"
#include "platform/events.h"

namespace {

// A modal window, waited for as a loop of the program's own would wait for it.
void WaitForAModalWindow() {
  QWidget window;
  window.setWindowTitle(QStringLiteral("planted wait"));
  window.setWindowModality(Qt::ApplicationModal);
  window.show();
  std::fputs("planted wait: a modal window waits in the exit\n", stderr);
  std::fflush(stderr);
  while (window.isVisible()) platform::ProcessPendingEvents();
  std::fputs("planted wait: the window is closed\n", stderr);
}

void Plant() {
  // The table is filled before the main window is made.
  if (!core::MainWindowIfLoaded()) {
    QTimer::singleShot(10, qApp, &Plant);
    return;
  }
  core::WindowCalls& calls = core::Windows();
  calls.ClearShowTicker = [kept = calls.ClearShowTicker] {
    if (platform::ProgramEnding()) WaitForAModalWindow();
    kept();
  };
  std::fputs("planted wait: in place\n", stderr);
  std::fflush(stderr);
}

void PlantOnceTheLoopRuns() { QTimer::singleShot(0, qApp, &Plant); }
Q_COREAPP_STARTUP_FUNCTION(PlantOnceTheLoopRuns)

}  // namespace

int main(int argc, char** argv) { return RunProgram(argc, argv); }
