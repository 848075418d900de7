// The main window's load: the program's start-up, in its steps.
#include "core/startup.h"

#include "core/common.h"
#include "core/link_settings_file.h"
#include "core/linklist_file.h"
#include "core/list_file.h"
#include "core/monitors.h"
#include "core/orientation.h"
#include "core/services.h"
#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/soundlist_file.h"
#include "core/start_values.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/fullscreen_start.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "listeditor/slide_list_window.h"
#include "mainwindow/mainwindow.h"
#include "platform/appfolder.h"
#include "platform/ending.h"
#include "platform/form.h"
#include "platform/random.h"
#include "schedule/link_list_editor.h"

namespace mainwindow {

using namespace core;
using platform::TryStep;

namespace {

// The automatic full-screen start: the main window stays hidden, no title panel.
void StartShowAutomatically(MainWindow& f) {
  TryStep([] { engine::SetSlideCount(listeditor::slideListWindow().slideList.ListCount()); });
  NoteTitlePanelDone();
  TryStep([&f] { f.SizePreviewBox(); });
  TryStep([] { DrawTitlePanel(); });
  TryStep([] { engine::StartFullScreenShowAtStartup(); });
  engine::SetFullScreenShowActive();
  f.SkipNextResize = true;
}

}  // namespace

void MainWindowLifecycle::onLoad() {
  TakeTheScreens();
  ClearTheRunAndTheButtons();
  GiveTheStartValues();
  PlaceAndDisableTheShowButtons();
  ReadTheProgramFiles();
  if (!ApplyTheSingleCopyRule()) return;
  if (!ReadTheCommandLineFile()) return;
  StartOrShow();
}

// The imaging library, the monitors, this window as the dialogs' owner, its frame.
void MainWindowLifecycle::TakeTheScreens() {
  TryStep([] { StartExifReading(); });
  TryStep([] { BuildMonitorTable(); });
  Monitors().MainWidget = this;
  platform::SetMainWindow(this);
  TryStep([this] { MeasureFrameAtLoad(); });
}

// The run's flags, the macro buttons and the show options as at a fresh start.
void MainWindowLifecycle::ClearTheRunAndTheButtons() {
  ClearRunForStartUp();
  ClearButtonSlots();
  for (int i = 0; i <= 62; ++i)
    if (platform::PictureBox* button = picButtonIfMade(i)) ResetPicButton(*button);

  ResetShowOptions();
  tickerLabel.SetBackStyle(0);
  // The hidden work window is loaded here, before the first picture needs it.
  TryStep([] { workWindow(); });
  slideTimer.SetEnabled(false);
  Paths().AppFolder = platform::AppFolderPath();
  TryStep([] { engine::showWindow().tickerLabel.SetCaption(QString()); });
  tickerLabel.SetCaption(QString());
}

// Start-up defaults, each setting with a choice menu with its tick.
void MainWindowLifecycle::GiveTheStartValues() {
  GiveSettingDefaults(Defaults::StartUp, this);

  platform::Randomize();

  ClearRunHandovers();
}

// Centred on the screen; only the editors' buttons enabled until a slide list is there.
void MainWindowLifecycle::PlaceAndDisableTheShowButtons() {
  TryStep([this] {
    Move((platform::ScreenWidth() - Width()) / 2.0, (platform::ScreenHeight() - Height()) / 2.0);
  });

  startButton.SetEnabled(false);
  pauseButton.SetEnabled(false);
  stopButton.SetEnabled(false);
  fullScreenButton.SetEnabled(false);
  previousSlideButton.SetEnabled(false);
  nextSlideButton.SetEnabled(false);
  slideListButton.SetEnabled(true);
  soundListButton.SetEnabled(true);
  scheduleButton.SetEnabled(true);

  ClearSlideListAndFades();
}

// The sound list first, so that a slideshow file with its own sound list replaces it;
// the settings file before the single-copy rule, which needs SecondInstance.
void MainWindowLifecycle::ReadTheProgramFiles() {
  // Until its reader has taken it whole, an end meanwhile (a log-off while a box is up)
  // leaves each file as it is on disk.
  for (const QString& path : {SoundListFilePath(), LinkSettingsFilePath(), SettingsFilePath()})
    platform::HoldUntilReadWhole(path);
  ListState& lists = Lists();
  lists.SoundListLoading = true;
  TryStep([] { LoadSoundListFile(); });
  lists.SoundListLoading = false;
  TryStep([] { LoadLinkSettingsFile(); });
  TryStep([] { LoadSettingsFile(); });

  const ShowSettings& s = Settings();
  overlayBackgroundItem.SetEnabled(core::Overlays(s.OverlayMode));
  displaySpeedAction.SetEnabled(!s.EffectSpeedFixed);
  eraseSpeedAction.SetEnabled(!s.EffectSpeedFixed);
}

// A copy that runs takes the lock when no other copy holds it.
bool MainWindowLifecycle::ApplyTheSingleCopyRule() {
  bool otherCopy = false;
  TryStep([&otherCopy] { otherCopy = AnotherCopyRunning(); });
  if (otherCopy && !Settings().SecondInstance) {
    EndProgramNow();
    return false;
  }
  return true;
}

bool MainWindowLifecycle::ReadTheCommandLineFile() {
  PathState& paths = Paths();
  const CmdLineFileKind mode = Flags().CmdLineMode;
  paths.CmdLineFileOpening = true;
  if (mode == CmdLineFileKind::SlideshowFile) {
    SetOpenedFileFolder(FolderOfPath(paths.CmdLineFile));
    TryStep([&paths] { LoadSlideshowFile(paths.CmdLineFile); });
  } else if (mode == CmdLineFileKind::LinkList) {
    SetOpenedFileFolder(FolderOfPath(paths.CmdLineFile));
    TryStep([&paths] { LoadLinkListFile(paths.CmdLineFile); });
  }
  paths.CmdLineFileOpening = false;
  return !ProgramEnded();  // the reader refused the command-line file
}

// The show buttons follow the slide list; the link table when a link run comes; then the
// automatic full-screen start or this window.
void MainWindowLifecycle::StartOrShow() {
  const ShowSettings& s = Settings();
  const RunFlags& flags = Flags();
  cdMenu.SetEnabled(s.SoundMode == core::ShowSound::Cd);

  const int slideCount = listeditor::slideListWindow().slideList.ListCount();
  if (slideCount >= 1) {
    startButton.SetEnabled(true);
    fullScreenButton.SetEnabled(true);
    engine::SetSlideCount(slideCount);
  }

  const int linkCount = schedule::linkListEditor().linkList.ListCount();
  if (LinkTableWanted(linkCount, s.LinkAutoStart, flags.CmdLineMode))
    TryStep([] { BuildLinkTable(); });

  if (AutoStartWanted(flags.CmdLineMode, slideCount, s.AutoStart, linkCount, s.LinkAutoStart)) {
    StartShowAutomatically(*this);
  } else {
    Show();
  }
}

}  // namespace mainwindow
