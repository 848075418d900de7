// The choice mechanism every choice menu of the main window shares, and the table of the
// show settings that have a menu.
#include <stdexcept>

#include "core/common.h"
#include "core/main_window.h"
#include "core/menu_items.h"
#include "core/mirrors.h"
#include "core/sound_modes.h"
#include "core/state.h"

namespace core {

// MenuItemOf and SetToMenuItem pair each setting type with its menu item number, and ItemsByType
// and ChooseItem pick among them by overload. A short is its own item number: the value 3 ticks
// item 3.
int MenuItemOf(short value) { return value; }
int MenuItemOf(ShowSound mode) { return SoundModeNumber(mode); }
int MenuItemOf(Overlay mode) { return OverlayModeNumber(mode); }
int MenuItemOf(SizeAdjust mode) { return SizeAdjustModeNumber(mode); }
int MenuItemOf(PictureSize mode) { return PictureSizeModeNumber(mode); }
int MenuItemOf(PictureLoad mode) { return PictureLoadModeNumber(mode); }
int MenuItemOf(bool yes) { return YesNoNumber(yes); }
void SetToMenuItem(short& value, int item) { value = static_cast<short>(item); }
void SetToMenuItem(ShowSound& mode, int item) { mode = SoundModeOfNumber(item); }
void SetToMenuItem(Overlay& mode, int item) { mode = OverlayModeOfNumber(item); }
void SetToMenuItem(SizeAdjust& mode, int item) { mode = SizeAdjustModeOfNumber(item); }
void SetToMenuItem(PictureSize& mode, int item) { mode = PictureSizeModeOfNumber(item); }
void SetToMenuItem(PictureLoad& mode, int item) { mode = PictureLoadModeOfNumber(item); }
// An OnOff converts through the yes/no numbering here. The table rows marked OnOffItems use the
// on/off numbering instead.
void SetToMenuItem(OnOff& yes, int item) { yes = YesNoOfNumber(item); }
int MenuItemOf(CdOrder order) { return CdOrderNumber(order); }
int MenuItemOf(PicturePlace place) { return PicturePlaceNumber(place); }
void SetToMenuItem(CdOrder& order, int item) { order = CdOrderOfNumber(item); }
void SetToMenuItem(PicturePlace& place, int item) { place = PicturePlaceOfNumber(item); }

namespace {

// The item of the current value loses its tick, the value becomes the item's, it is ticked.
template <class Set>
void Choose(platform::MenuArray& menu, int current, const Set& set, int index) {
  // The current item is unticked only when it lies inside the menu, so a number outside it, such
  // as -1, unticks nothing. index itself is not checked and must name an existing item.
  if (current >= 0 && current < menu.Count()) menu[current].SetChecked(false);
  set();
  menu[index].SetChecked(true);
}

template <class T>
void ChooseItem(platform::MenuArray& menu, T& value, int index) {
  // MenuItemOf(value) is evaluated before the lambda ever runs, which gives Choose the item of the
  // value as it stood before the choice.
  Choose(
      menu, MenuItemOf(value), [&value, index] { SetToMenuItem(value, index); }, index);
}

// Member points to a ShowSettings field, and Items picks the numbering: by type unless a row names
// OnOffItems or an effect numbering. The four parts are the field's address, which keys its
// mirrors, a reader of its current item, a setter taking an item, and the window's menu member.
template <auto Member, class Items = ItemsByType>
SettingMenu MenuOf(platform::MenuArray MainWindow::*menu) {
  return {[]() -> const void* { return &(Settings().*Member); },
          [] { return Items::Item(Settings().*Member); },
          [](int item) { Items::Set(Settings().*Member, item); }, menu};
}

}  // namespace

// These non-template entry points fix the overload for four value types, so callers need not see
// the templates.
void ChooseMenuItem(platform::MenuArray& menu, short& value, int index) {
  ChooseItem(menu, value, index);
}
void ChooseMenuItem(platform::MenuArray& menu, ShowSound& value, int index) {
  ChooseItem(menu, value, index);
}
void ChooseMenuItem(platform::MenuArray& menu, Overlay& value, int index) {
  ChooseItem(menu, value, index);
}
void ChooseMenuItem(platform::MenuArray& menu, OnOff& yes, int index) {
  ChooseItem(menu, yes, index);
}

// Every tick is cleared first, then the value's item is ticked; a value outside 0..Count()-1
// leaves the whole menu unticked. Example: value 2 in a four-item menu ticks only item 2.
void TickMenuItem(platform::MenuArray& menu, int value) {
  for (int i = 0; i < menu.Count(); ++i) menu[i].SetChecked(false);
  if (value >= 0 && value < menu.Count()) menu[value].SetChecked(true);
}

// The window is the connection's context, so Qt drops the connection when the window is destroyed.
// The clicked item's index goes straight to the handler.
void ConnectMenu(MainWindow& f, platform::MenuArray& menu, void (*handler)(MainWindow&, int)) {
  QObject::connect(&menu, &platform::MenuArray::Click, &f,
                   [&f, handler](int index) { handler(f, index); });
}

void ConnectMenu(MainWindow& f, platform::MenuItem& item, void (*handler)(MainWindow&)) {
  QObject::connect(&item, &platform::MenuItem::Click, &f, [&f, handler] { handler(f); });
}

// The table is built once, on the first call, and kept for the whole run. JoinSettingMirrors and
// ChooseSetting both walk it, and ChooseSetting takes the first row whose menu matches.
const std::vector<SettingMenu>& SettingMenus() {
  static const std::vector<SettingMenu> table = {
      MenuOf<&ShowSettings::PictureLoadMode>(&MainWindow::pictureLoadModeMenu),
      MenuOf<&ShowSettings::EffectSpeedFixed, OnOffItems>(&MainWindow::effectSpeedMenu),
      MenuOf<&ShowSettings::AlwaysFullScreen>(&MainWindow::alwaysFullScreenMenu),
      MenuOf<&ShowSettings::PicturePosition>(&MainWindow::picturePositionMenu),
      MenuOf<&ShowSettings::OverlayBackColorIndex>(&MainWindow::overlayBackgroundMenu),
      MenuOf<&ShowSettings::ContinueStart, OnOffItems>(&MainWindow::startOptionMenu),
      MenuOf<&ShowSettings::SecondInstance>(&MainWindow::secondInstanceMenu),
      MenuOf<&ShowSettings::FullStartConfirm>(&MainWindow::fullStartConfirmMenu),
      MenuOf<&ShowSettings::CdWithLinkedWav>(&MainWindow::cdWithLinkedWavMenu),
      MenuOf<&ShowSettings::Repeat>(&MainWindow::repeatMenu),
      MenuOf<&ShowSettings::SoundMode>(&MainWindow::soundModeMenu),
      MenuOf<&ShowSettings::AutoStart>(&MainWindow::autoStartMenu),
      MenuOf<&ShowSettings::ControlBox>(&MainWindow::controlBoxMenu),
      MenuOf<&ShowSettings::SizeAdjustMode>(&MainWindow::sizeAdjustMenu),
      MenuOf<&ShowSettings::DisplayEffect, DisplayEffectItems>(&MainWindow::displayEffectMenu),
      MenuOf<&ShowSettings::LinkedSoundAfterText, OnOffItems>(&MainWindow::linkedSoundPositionMenu),
      MenuOf<&ShowSettings::ErrorEntryAutoRemove, OnOffItems>(&MainWindow::errorEntryRemovalMenu),
      MenuOf<&ShowSettings::RandomOrder>(&MainWindow::randomOrderMenu),
      MenuOf<&ShowSettings::CdTrackOrder>(&MainWindow::cdTrackOrderMenu),
      MenuOf<&ShowSettings::OverlayMode>(&MainWindow::overlayMenu),
      MenuOf<&ShowSettings::PictureSizeMode>(&MainWindow::pictureSizeMenu),
      MenuOf<&ShowSettings::EraseEffect, EraseEffectItems>(&MainWindow::eraseEffectMenu),
      MenuOf<&ShowSettings::CdTrackRepeat>(&MainWindow::cdRepeatMenu),
      MenuOf<&ShowSettings::TextMacro>(&MainWindow::textMacroMenu),
      MenuOf<&ShowSettings::WavSync>(&MainWindow::wavSyncMenu),
      MenuOf<&ShowSettings::ControlBoxAtBottom, OnOffItems>(&MainWindow::controlBoxPositionMenu),
      MenuOf<&ShowSettings::UserMacroHeader>(&MainWindow::userMacroHeaderMenu),
  };
  return table;
}

void MainWindow::JoinSettingMirrors() {
  for (const SettingMenu& row : SettingMenus()) {
    // row.menu is a pointer to a member, so each window resolves its own menu. The refresh
    // captures that menu by reference, and RefreshMirror skips mirrors whose window is gone.
    platform::MenuArray& menu = this->*row.menu;
    // The mirror is keyed by the setting's address, so a RefreshMirror on that field re-ticks this
    // menu from the field's current value.
    JoinMirror(this, row.setting(), [&menu, item = row.item] { TickMenuItem(menu, item()); });
  }
}

void ChooseSetting(MainWindow& f, platform::MenuArray& menu, int index) {
  for (const SettingMenu& entry : SettingMenus()) {
    // Rows are matched by the address of this window's menu member, not by the menu's contents.
    if (&(f.*entry.menu) == &menu) {
      // entry lives in the static table, so capturing it by reference outlives this call.
      Choose(
          menu, entry.item(), [&entry, index] { entry.choose(index); }, index);
      return;
    }
  }
  // Reached only when the menu belongs to no row of the table.
  throw std::logic_error("ChooseSetting: a menu that shows no setting");
}

}  // namespace core
