// The program's entry: creates the application object and calls Main.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <cstdlib>

#include "core/main_window.h"
#include "core/startup.h"
#include "cutout/cutout_window.h"
#include "listeditor/linked_services.h"
#include "listeditor/picture_tools.h"
#include "listeditor/sound_services.h"
#include "macro/macro.h"
#include "mainwindow/mainwindow.h"
#include "platform/appfolder.h"
#include "platform/application.h"
#include "platform/decode_gate.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/first_paint.h"
#include "platform/fonts.h"
#include "platform/imaging.h"
#include "platform/mediaplayer.h"
#include "schedule/schedule_editor.h"
#include "showbuttons/showbuttons.h"

namespace {

// End-to-end tests: with SLIDESHOW_TEST_TITLE_PANEL=<prefix>, the title panel leaves the
// folder "<prefix>.<pid>.shown" once it is on the screen, is held there while the file
// "<prefix>.hold" exists, and leaves "<prefix>.<pid>.gone" once it is cleared: marks that
// stay, where a screenshot could miss the panel's two seconds. Without it nothing changes.
void MarkTheTitlePanelForTests() {
  const QByteArray prefix = qgetenv("SLIDESHOW_TEST_TITLE_PANEL");
  if (prefix.isEmpty()) return;
  const QByteArray mine = prefix + '.' + QByteArray::number(::getpid());
  core::TitlePanelHooks& hooks = core::TitlePanelTestHooks();
  hooks.onHold = [mine] { platform::LeaveTestMark(mine + ".shown"); };
  hooks.onWait = [hold = prefix + ".hold"] {
    struct stat st {};
    while (::stat(hold.constData(), &st) == 0) ::usleep(20000);
    platform::Sleep(10);
  };
  hooks.onGone = [mine] { platform::LeaveTestMark(mine + ".gone"); };
}

}  // namespace

int main(int argc, char** argv) {
  platform::InitMediaBackend();
  // fontconfig's configuration, which the main window's first text waits for, is read beside
  // the application object's making.
  platform::StartReadingFontConfiguration();
  platform::Application app(argc, argv);
  // Beside the main window's making: the font database (InstallFontSubstitutions), which
  // its first text waits for. Where no session bus can be reached, refusing it changes the
  // environment for a moment: that is done once fontconfig has read its configuration and
  // before the font database's thread starts, as fontconfig reads the environment.
  const bool busReachable = platform::SessionBusReachable();
  if (!busReachable) {
    platform::WaitForFontConfiguration();
    platform::ConnectSessionBus(busReachable);
  }
  platform::InstallFontSubstitutions();
  if (busReachable) platform::ConnectSessionBus(busReachable);
  // The program ends through the main window's unload, never because a window hid.
  app.setQuitOnLastWindowClosed(false);
  mainwindow::Register();
  macro::RegisterServices();
  showbuttons::RegisterServices();
  schedule::RegisterServices();
  listeditor::RegisterPictureToolServices();
  listeditor::RegisterSoundServices();
  listeditor::RegisterLinkedFileServices();
  cutout::RegisterServices();
  platform::InstallQtTranslations();
  core::InstallTerminationSignalHandlers();

  MarkTheTitlePanelForTests();

  QStringList arguments = app.arguments();
  arguments.removeFirst();
  core::Main(arguments);
  // Once the first window is on the screen: loading the decoders' plugins beside the first
  // paint slowed it, and the shipped files (each copy written through to the disk) are
  // used only after the window is up.
  platform::RunAfterFirstPaint([] {
    platform::WarmUpImageDecoders();
    platform::InstallShippedFiles();
  });
  const int rc = app.exec();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(rc);
}
