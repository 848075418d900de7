// The text display settings window.
#include "core/form15.h"

#include "core/form1.h"
#include "core/mirrors.h"
#include "core/monitors.h"
#include "core/slideshow_file.h"
#include "core/state.h"

namespace core {

// The constructor places the controls and then connects the click handlers. The mirror keeps the
// two origin options in step when a file read changes TextOriginScreen while this window is
// loaded.
Form15::Form15() {
  SetCaption(QStringLiteral("テキスト表示設定"));
  // The files' readers refresh the origin options.
  JoinMirror(this, &Settings().TextOriginScreen, [this] {
    // Any nonzero value counts as the screen origin, and exactly one of the two options ends up
    // set.
    const bool screen = Settings().TextOriginScreen != 0;
    Option1.SetValue(!screen);
    Option2.SetValue(screen);
  });
  SetClientSize(5400, 3720);
  Frame1.Move(120, 120, 5160, 735);
  Check1.Move(240, 330, 4680, 300);
  Frame2.Move(120, 960, 5160, 1095);
  Option1.Move(240, 330, 4680, 300);
  Option2.Move(240, 690, 4680, 300);
  Label2.Move(120, 2160, 5160, 255);
  Label1.Move(120, 2520, 5160, 255);
  Command1.Move(4080, 3000, 1095, 495);

  connect(&Check1, &platform::CheckBox::Click, this, &Form15::Check1_Click);
  connect(&Option1, &platform::OptionButton::Click, this, &Form15::Option1_Click);
  connect(&Option2, &platform::OptionButton::Click, this, &Form15::Option2_Click);
  connect(&Command1, &platform::CommandButton::Click, this, &Form15::Command1_Click);
}

void Form15::ShowValues() {
  const ShowSettings& s = Settings();
  if (s.TextOriginScreen != 0) {
    Option1.SetValue(false);
    Option2.SetValue(true);
  } else {
    Option1.SetValue(true);
    Option2.SetValue(false);
  }
  // The box shows the inverse of TextMacroOff: 0 ticks it and any other value clears it.
  Check1.SetValue(s.TextMacroOff != 0 ? 0 : 1);
}

void Form15::Form_Load() {
  // Centres on the whole screen at load. Form_Activate centres again on the main monitor each time
  // the window becomes active.
  Move((platform::ScreenWidth() - Width()) / 2.0, (platform::ScreenHeight() - Height()) / 2.0);
  ShowValues();
}

void Form15::Form_Activate() {
  // Shows the values again on every activation, so a change that a macro or a main-window menu
  // made meanwhile is picked up.
  platform::RunStepsIgnoringErrors({
      [this] { ShowValues(); },
      [this] { CentreOnMainMonitor(this); },
  });
}

void Form15::Check1_Click() {
  ShowSettings& s = Settings();
  // While the main window is still loading its menus get their ticks from its load.
  Form1* main = Form1IfLoaded();
  // The old tick is cleared only when TextMacroOff is a valid index into the menu, so a value that
  // is out of range does not index past it.
  if (main && s.TextMacroOff >= 0 && s.TextMacroOff < main->textMacroMenu.Count())
    main->textMacroMenu[s.TextMacroOff].SetChecked(false);
  // A ticked box stores 0 and a cleared box stores 1. For example, clearing the box sets 1, and
  // then textMacroMenu[1] gets the tick.
  s.TextMacroOff = Check1.Value() == 0 ? 1 : 0;
  if (main) main->textMacroMenu[s.TextMacroOff].SetChecked(true);
}

void Form15::Option1_Click() {
  Option1.SetValue(true);
  Option2.SetValue(false);
  // Stored at once with no mirror refresh, because both option buttons were just set here.
  Settings().TextOriginScreen = 0;
}

void Form15::Option2_Click() {
  Option1.SetValue(false);
  Option2.SetValue(true);
  Settings().TextOriginScreen = 1;
}

void Form15::Command1_Click() { Unload(); }

namespace {
// One slot, shared by form15() and Form15IfLoaded(). It lives in a function-local static, so it is
// built on first use.
platform::FormSlot<Form15>& Form15Slot() {
  static platform::FormSlot<Form15> slot;
  return slot;
}
}  // namespace

Form15& form15() { return Form15Slot().Get(); }
Form15* Form15IfLoaded() { return Form15Slot().IfLoaded(); }

}  // namespace core
