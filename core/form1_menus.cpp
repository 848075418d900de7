// The choice mechanism every choice menu of the main window shares, and the table of the
// show settings that have a menu.
#include "core/common.h"
#include "core/form1.h"
#include "core/mirrors.h"
#include "core/state.h"

namespace core {

// Moves the tick of a single-choice menu. The old item is unticked only when value indexes the
// menu; then value takes index and that item is ticked. index is not checked, so it must lie in
// 0..Count()-1. For example, value 2 and index 0 untick item 2, set value to 0 and tick item 0.
void ChooseMenuItem(platform::MenuArray& menu, short& value, int index) {
  if (value >= 0 && value < menu.Count()) menu[value].SetChecked(false);
  value = static_cast<short>(index);
  menu[index].SetChecked(true);
}

// Unlike ChooseMenuItem, this clears every item first. A value outside 0..Count()-1 therefore
// leaves the menu with no tick rather than indexing past it.
void TickMenuItem(platform::MenuArray& menu, int value) {
  for (int i = 0; i < menu.Count(); ++i) menu[i].SetChecked(false);
  if (value >= 0 && value < menu.Count()) menu[value].SetChecked(true);
}

// Each row pairs a ShowSettings member with the Form1 menu array that shows it. The table is built
// on the first call and shared after that.
const std::vector<SettingMenu>& SettingMenus() {
  static const std::vector<SettingMenu> table = {
      {&ShowSettings::PictureLoadMode, &Form1::mnuYOMI},
      {&ShowSettings::EffectSpeedFixed, &Form1::mnuKSPSEL},
      {&ShowSettings::AlwaysFullScreenOff, &Form1::mnuFULL_FL},
      {&ShowSettings::PicturePosition, &Form1::mnuHICHI},
      {&ShowSettings::OverlayBackColorIndex, &Form1::mnuKAIRO},
      {&ShowSettings::ContinueStart, &Form1::mnuSOP1},
      {&ShowSettings::SecondInstanceOff, &Form1::mnuJYUF},
      {&ShowSettings::FullStartConfirmOff, &Form1::mnuSTKAKU},
      {&ShowSettings::CdWithLinkedWavOff, &Form1::mnuCDWAV},
      {&ShowSettings::RepeatOff, &Form1::mnuKUFL},
      {&ShowSettings::SoundMode, &Form1::mnuKOU},
      {&ShowSettings::AutoStartOff, &Form1::mnuAUT},
      {&ShowSettings::ControlBoxOff, &Form1::mnuCTL},
      {&ShowSettings::SizeAdjustMode, &Form1::mnuSIZE},
      {&ShowSettings::DisplayEffect, &Form1::mnuHKO},
      {&ShowSettings::LinkedSoundAfterText, &Form1::mnuKOICHI1},
      {&ShowSettings::ErrorEntryAutoRemove, &Form1::mnuLSAKU},
      {&ShowSettings::RandomOrderOff, &Form1::mnuRANDFL},
      {&ShowSettings::CdTrackOrder, &Form1::mnuCDRND},
      {&ShowSettings::OverlayMode, &Form1::mnuKASANE},
      {&ShowSettings::PictureSizeMode, &Form1::mnuKASAS},
      {&ShowSettings::EraseEffect, &Form1::mnuSYOUKO},
      {&ShowSettings::CdTrackRepeatOff, &Form1::mnuCDR},
      {&ShowSettings::TextMacroOff, &Form1::mnuTEXT},
      {&ShowSettings::WavSyncOff, &Form1::mnuDOU},
      {&ShowSettings::ControlBoxAtBottom, &Form1::mnuCTL_P},
      {&ShowSettings::UserMacroHeaderOff, &Form1::menuHEAD},
  };
  return table;
}

// For each row, a mirror on the setting re-ticks its menu through TickMenuItem whenever that
// setting is refreshed. The lambda holds references into Settings() and into this form, so both
// must outlive the mirror.
void Form1::JoinSettingMirrors() {
  for (const SettingMenu& row : SettingMenus()) {
    short& value = Settings().*row.setting;
    platform::MenuArray& menu = this->*row.menu;
    JoinMirror(this, &value, [&menu, &value] { TickMenuItem(menu, value); });
  }
}

}  // namespace core
