#pragma once
// How a setting's value and the number of the menu item that shows it convert, for the
// tables of the menus and the defaults.
#include "core/main_window.h"
#include "core/state.h"

namespace core {

// By the value's type (MenuItemOf, SetToMenuItem), or where the type does not tell: an
// on/off menu (off first) and the two effect menus.
struct ItemsByType {
  template <class T>
  static int Item(const T& value) {
    return MenuItemOf(value);
  }
  template <class T>
  static void Set(T& value, int item) {
    SetToMenuItem(value, item);
  }
};
struct OnOffItems {
  static int Item(bool on) { return OnOffNumber(on); }
  static void Set(OnOff& on, int item) { on = OnOffOfNumber(item); }
};
struct DisplayEffectItems {
  static int Item(Effect effect) { return DisplayEffectNumber(effect); }
  static void Set(Effect& effect, int item) { effect = DisplayEffectOfNumber(item); }
};
struct EraseEffectItems {
  static int Item(Effect effect) { return EraseEffectNumber(effect); }
  static void Set(Effect& effect, int item) { effect = EraseEffectOfNumber(item); }
};

}  // namespace core
