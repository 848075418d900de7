// The choice mechanism every choice menu of the main window shares, and the table of the
// show settings that have a menu.
#include "core/common.h"
#include "core/form1.h"
#include "core/mirrors.h"
#include "core/state.h"

namespace core {

void ChooseMenuItem(platform::MenuArray& menu, short& value, int index) {
  if (value >= 0 && value < menu.Count()) menu[value].SetChecked(false);
  value = static_cast<short>(index);
  menu[index].SetChecked(true);
}

void TickMenuItem(platform::MenuArray& menu, int value) {
  for (int i = 0; i < menu.Count(); ++i) menu[i].SetChecked(false);
  if (value >= 0 && value < menu.Count()) menu[value].SetChecked(true);
}

const std::vector<SettingMenu>& SettingMenus() {
  static const std::vector<SettingMenu> table = {
      {&ShowSettings::PictureLoadMode, &Form1::pictureLoadModeMenu},
      {&ShowSettings::EffectSpeedFixed, &Form1::effectSpeedMenu},
      {&ShowSettings::AlwaysFullScreenOff, &Form1::alwaysFullScreenMenu},
      {&ShowSettings::PicturePosition, &Form1::picturePositionMenu},
      {&ShowSettings::OverlayBackColorIndex, &Form1::overlayBackgroundMenu},
      {&ShowSettings::ContinueStart, &Form1::startOptionMenu},
      {&ShowSettings::SecondInstanceOff, &Form1::secondInstanceMenu},
      {&ShowSettings::FullStartConfirmOff, &Form1::fullStartConfirmMenu},
      {&ShowSettings::CdWithLinkedWavOff, &Form1::cdWithLinkedWavMenu},
      {&ShowSettings::RepeatOff, &Form1::repeatMenu},
      {&ShowSettings::SoundMode, &Form1::soundModeMenu},
      {&ShowSettings::AutoStartOff, &Form1::autoStartMenu},
      {&ShowSettings::ControlBoxOff, &Form1::controlBoxMenu},
      {&ShowSettings::SizeAdjustMode, &Form1::sizeAdjustMenu},
      {&ShowSettings::DisplayEffect, &Form1::displayEffectMenu},
      {&ShowSettings::LinkedSoundAfterText, &Form1::linkedSoundPositionMenu},
      {&ShowSettings::ErrorEntryAutoRemove, &Form1::errorEntryRemovalMenu},
      {&ShowSettings::RandomOrderOff, &Form1::randomOrderMenu},
      {&ShowSettings::CdTrackOrder, &Form1::cdTrackOrderMenu},
      {&ShowSettings::OverlayMode, &Form1::overlayMenu},
      {&ShowSettings::PictureSizeMode, &Form1::pictureSizeMenu},
      {&ShowSettings::EraseEffect, &Form1::eraseEffectMenu},
      {&ShowSettings::CdTrackRepeatOff, &Form1::cdRepeatMenu},
      {&ShowSettings::TextMacroOff, &Form1::textMacroMenu},
      {&ShowSettings::WavSyncOff, &Form1::wavSyncMenu},
      {&ShowSettings::ControlBoxAtBottom, &Form1::controlBoxPositionMenu},
      {&ShowSettings::UserMacroHeaderOff, &Form1::userMacroHeaderMenu},
  };
  return table;
}

void Form1::JoinSettingMirrors() {
  for (const SettingMenu& row : SettingMenus()) {
    short& value = Settings().*row.setting;
    platform::MenuArray& menu = this->*row.menu;
    JoinMirror(this, &value, [&menu, &value] { TickMenuItem(menu, value); });
  }
}

}  // namespace core
