#pragma once
// The main window's show-option menus (engine/main_window_menus.cpp) and screen-effect
// menus (engine/main_window_effect_menus.cpp). Each handler is the reaction of its menu item
// of MainWindow (core/main_window.h) and takes the main window.
namespace core {
class MainWindow;
}

namespace engine {

// Connects the show-option menus below to their handlers.
void ConnectShowOptionMenus(core::MainWindow& f);

// Choice menus that only change their setting: 常に画面全体, picture load mode, full-start
// question, second copy, overlay background colour, picture size and position.
void onAlwaysFullScreenMenuClicked(core::MainWindow& f, int index);
void onPictureLoadModeMenuClicked(core::MainWindow& f, int index);
void onFullStartConfirmMenuClicked(core::MainWindow& f, int index);
void onSecondInstanceMenuClicked(core::MainWindow& f, int index);
void onOverlayBackgroundMenuClicked(core::MainWindow& f, int index);
void onPictureSizeMenuClicked(core::MainWindow& f, int index);
void onPicturePositionMenuClicked(core::MainWindow& f, int index);
// スライド間隔: asks for 1..60 seconds; the slide timer takes it at once.
void onTimeSettingsClicked(core::MainWindow& f);
// Repetition and random order: random order needs repetition, so each choice may turn the
// other.
void onRepeatMenuClicked(core::MainWindow& f, int index);
void onRandomOrderMenuClicked(core::MainWindow& f, int index);
// Choices that explain themselves in a message.
void onAutoStartMenuClicked(core::MainWindow& f, int index);
void onControlBoxMenuClicked(core::MainWindow& f, int index);
void onSizeAdjustMenuClicked(core::MainWindow& f, int index);
void onErrorEntryRemovalMenuClicked(core::MainWindow& f, int index);
// 継続スタート or from the first slide, which forgets the last slide shown.
void onStartOptionMenuClicked(core::MainWindow& f, int index);
// The control box at the top or bottom right of the screen, moved there at once.
void onControlBoxPositionMenuClicked(core::MainWindow& f, int index);
// Overlay on or off: off paints the show surface black and greys the background colour.
void onOverlayMenuClicked(core::MainWindow& f, int index);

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
