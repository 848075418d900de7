// The choice mechanism every choice menu of the main window shares, and the table of the
// show settings that have a menu.
#include <stdexcept>

#include "core/common.h"
#include "core/main_window.h"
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

void ConnectMenu(MainWindow& f, platform::MenuArray& menu, void (*handler)(MainWindow&, int)) {
  QObject::connect(&menu, &platform::MenuArray::Click, &f,
                   [&f, handler](int index) { handler(f, index); });
}

void ConnectMenu(MainWindow& f, platform::MenuItem& item, void (*handler)(MainWindow&)) {
  QObject::connect(&item, &platform::MenuItem::Click, &f, [&f, handler] { handler(f); });
}

const std::vector<SettingMenu>& SettingMenus() {
  static const std::vector<SettingMenu> table = {
      {&ShowSettings::PictureLoadMode, &MainWindow::pictureLoadModeMenu},
      {&ShowSettings::EffectSpeedFixed, &MainWindow::effectSpeedMenu},
      {&ShowSettings::AlwaysFullScreenOff, &MainWindow::alwaysFullScreenMenu},
      {&ShowSettings::PicturePosition, &MainWindow::picturePositionMenu},
      {&ShowSettings::OverlayBackColorIndex, &MainWindow::overlayBackgroundMenu},
      {&ShowSettings::ContinueStart, &MainWindow::startOptionMenu},
      {&ShowSettings::SecondInstanceOff, &MainWindow::secondInstanceMenu},
      {&ShowSettings::FullStartConfirmOff, &MainWindow::fullStartConfirmMenu},
      {&ShowSettings::CdWithLinkedWavOff, &MainWindow::cdWithLinkedWavMenu},
      {&ShowSettings::RepeatOff, &MainWindow::repeatMenu},
      {&ShowSettings::SoundMode, &MainWindow::soundModeMenu},
      {&ShowSettings::AutoStartOff, &MainWindow::autoStartMenu},
      {&ShowSettings::ControlBoxOff, &MainWindow::controlBoxMenu},
      {&ShowSettings::SizeAdjustMode, &MainWindow::sizeAdjustMenu},
      {&ShowSettings::DisplayEffect, &MainWindow::displayEffectMenu},
      {&ShowSettings::LinkedSoundAfterText, &MainWindow::linkedSoundPositionMenu},
      {&ShowSettings::ErrorEntryAutoRemove, &MainWindow::errorEntryRemovalMenu},
      {&ShowSettings::RandomOrderOff, &MainWindow::randomOrderMenu},
      {&ShowSettings::CdTrackOrder, &MainWindow::cdTrackOrderMenu},
      {&ShowSettings::OverlayMode, &MainWindow::overlayMenu},
      {&ShowSettings::PictureSizeMode, &MainWindow::pictureSizeMenu},
      {&ShowSettings::EraseEffect, &MainWindow::eraseEffectMenu},
      {&ShowSettings::CdTrackRepeatOff, &MainWindow::cdRepeatMenu},
      {&ShowSettings::TextMacroOff, &MainWindow::textMacroMenu},
      {&ShowSettings::WavSyncOff, &MainWindow::wavSyncMenu},
      {&ShowSettings::ControlBoxAtBottom, &MainWindow::controlBoxPositionMenu},
      {&ShowSettings::UserMacroHeaderOff, &MainWindow::userMacroHeaderMenu},
  };
  return table;
}

void MainWindow::JoinSettingMirrors() {
  for (const SettingMenu& row : SettingMenus()) {
    short& value = Settings().*row.setting;
    platform::MenuArray& menu = this->*row.menu;
    JoinMirror(this, &value, [&menu, &value] { TickMenuItem(menu, value); });
  }
}

void ChooseSetting(MainWindow& f, platform::MenuArray& menu, int index) {
  for (const SettingMenu& entry : SettingMenus()) {
    if (&(f.*entry.menu) == &menu) {
      ChooseMenuItem(menu, Settings().*entry.setting, index);
      return;
    }
  }
  throw std::logic_error("ChooseSetting: a menu that shows no setting");
}

}  // namespace core
