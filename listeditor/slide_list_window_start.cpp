// Starting a show at the chosen row of the slide list window, and the windows it opens:
// the sound list editor, the text display settings and the cut-out macro generator.
#include <algorithm>

#include "core/common.h"
#include "core/main_window.h"
#include "core/services.h"
#include "core/start_values.h"
#include "core/state.h"
#include "core/text_settings_window.h"
#include "engine/fullscreen_start.h"
#include "engine/main_window_show.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "listeditor/slide_list_window.h"
#include "platform/events.h"
#include "sound/sound_list_editor.h"

namespace listeditor {

namespace {

// A row with a movie: the show begins without an erase effect.
// The row the show begins at: the selected one, the first when none is.
short ChosenRow(const platform::ListBox& list) {
  return static_cast<short>(std::max(list.ListIndex(), 0));
}

// Both starts: a search under way ends, the list is committed (the show plays the committed
// list) and the show is to begin at the chosen row. False for an empty list.
bool CommitAndChooseStart(SlideListWindow& w) {
  if (w.slideList.ListCount() == 0) return false;
  w.SearchRunning = false;
  w.onOkClicked();
  core::ListState& lists = core::Lists();
  lists.ChosenStartSlide = ChosenRow(w.slideList);
  engine::SetStartAtChosenSlide(true);
  return true;
}

}  // namespace

void SlideListWindow::onFullScreenClicked() {
  if (!CommitAndChooseStart(*this)) return;
  const core::ShowSettings& s = core::Settings();
  core::RunFlags& flags = core::Flags();
  // The question wait, the slide's WAV and the border colour are left to the show
  // window's activation.
  core::GiveShowStartValues(
      {.beginsShow = true,
       .releasesPicturePosition = true,
       .clearsSlideOnScreen = true,
       .beginsWithMovie = core::IsMovieName(slideList.List(core::Lists().ChosenStartSlide))});
  core::mainWindow().slideTimer.SetEnabled(false);
  flags.StartedFromListEditor = true;
  platform::ProcessPendingEvents();
  // Over the main window's monitor, its own top included; the activation starts the show.
  engine::ShowFullScreenWindow();
  platform::TryStep([&s] {
    if (core::Overlays(s.OverlayMode))
      engine::ApplyScreenBackColor();
    else
      engine::showWindow().showSurface.SetBackColor(Qt::black);
  });
  engine::SetFullScreenShowActive();
}

void SlideListWindow::onStartClicked() {
  if (!CommitAndChooseStart(*this)) return;
  core::RunFlags& flags = core::Flags();
  flags.StartedFromListEditor = true;
  core::TakeScheduleMoment();
  platform::ProcessPendingEvents();
  engine::onStartClicked();
  // What the first slide's macro set is undone before the slide timer shows the next.
  engine::SetStartAtChosenSlide(false);
  core::GiveShowStartValues({.resetsBorderColor = true, .clearsSlideOnScreen = true});
}

void SlideListWindow::onBgmClicked() { sound::soundListEditor().ShowModal(); }

void SlideListWindow::onTextSettingsClicked() { core::textSettingsWindow().ShowModal(); }

void SlideListWindow::onCutoutMacroClicked() { core::TheServices().ShowCutoutMacroGenerator(); }

}  // namespace listeditor
