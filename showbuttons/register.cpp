// The button keywords, the clicks of the buttons and the clearing before each slide reach
// us through core's services, filled at start-up.
#include "core/services.h"
#include "core/state.h"
#include "engine/show_window.h"
#include "macro/macro_state.h"
#include "showbuttons/button_controls.h"
#include "showbuttons/clicks.h"
#include "showbuttons/menubuttons.h"
#include "showbuttons/move_buttons.h"
#include "showbuttons/picbuttons.h"
#include "showbuttons/showbuttons.h"
#include "showbuttons/yesno.h"

namespace showbuttons {
namespace {

// Gives the show surface the focus only while the full-screen show is active; otherwise the focus
// is left where it is.
void FocusShowSurfaceInUse() {
  if (core::Flags().FullScreenShowActive) FocusShowSurface();
}

void PicPbLine() {
  ExecPicButtonCommand(macro::State().TextLeft);
  FocusShowSurfaceInUse();
}

// Unlike the PICPB and MENU lines, this one consumes the macro line itself, right after the data
// command.
void PicPbDataLine() {
  ExecPicPbDataCommand();
  macro::ConsumeLine();
}

void MenuLine() {
  ExecMenuCommand(macro::State().TextLeft);
  FocusShowSurfaceInUse();
}

void YesNoLine() { ExecYesNoCommand(macro::State().TextLeft); }

// Every keyword reports the line as handled. A value outside the six cases runs no branch of the
// switch and still returns true.
bool KeywordLine(core::ButtonKeyword keyword) {
  switch (keyword) {
    case core::ButtonKeyword::PicPbData:
      PicPbDataLine();
      break;
    case core::ButtonKeyword::PicPbType:
      ExecPicPbTypeCommand();
      break;
    case core::ButtonKeyword::PicPb:
      PicPbLine();
      break;
    case core::ButtonKeyword::MovPb:
      ExecMovePicButton();
      break;
    case core::ButtonKeyword::Menu:
      MenuLine();
      break;
    case core::ButtonKeyword::YesNoPb:
      YesNoLine();
      break;
  }
  return true;
}

// The index is handed on to the picture and menu clicks; the Yes and No clicks take none and
// ignore it.
void ButtonClick(core::ShowButton button, int index) {
  switch (button) {
    case core::ShowButton::ShowPicture:
      ShowPictureButtonClick(index);
      break;
    case core::ShowButton::WindowPicture:
      WindowPictureButtonClick(index);
      break;
    case core::ShowButton::ShowMenu:
      ShowMenuClick(index);
      break;
    case core::ShowButton::WindowMenu:
      WindowMenuClick(index);
      break;
    case core::ShowButton::WindowYes:
      WindowYesClick();
      break;
    case core::ShowButton::WindowNo:
      WindowNoClick();
      break;
  }
}

}  // namespace

// Fills four of core's service slots with this module's handlers. Core cannot reach any of them
// until this runs, and running it again assigns the same functions.
void RegisterServices() {
  core::Services& s = core::TheServices();
  s.ButtonKeywordLine = KeywordLine;
  s.ClearShowControls = ClearShowControls;
  s.ShowButtonClick = ButtonClick;
  s.ChoiceButtonsUp = ChoiceButtonsUp;
}

}  // namespace showbuttons
