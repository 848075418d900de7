#pragma once
// The main window's show-option and screen-effect menus. The show options are handlers of
// MainWindow itself (core/main_window.h, engine/main_window_menus.cpp); the effect handlers below
// take the main window (engine/main_window_effect_menus.cpp).
namespace core {
class MainWindow;
}

namespace engine {

// Connects the effect menus below to their handlers.
void ConnectEffectMenus(core::MainWindow& f);

// Display and erase effect: the choice, then the slit and mosaic counts the effect uses.
void onDisplayEffectMenuClicked(core::MainWindow& f, int index);
void onEraseEffectMenuClicked(core::MainWindow& f, int index);
// 可変 / 固定: a fixed speed greys both speed items and sets both speeds to -30.
void onEffectSpeedMenuClicked(core::MainWindow& f, int index);
// Display and erase effect speed, -999 (slowest) .. 10 (fastest).
void onDisplaySpeedClicked(core::MainWindow& f);
void onEraseSpeedClicked(core::MainWindow& f);

}  // namespace engine
