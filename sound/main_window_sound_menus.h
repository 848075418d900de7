#pragma once
// The main window's sound and CD menus. Each handler is the reaction of its menu item of
// MainWindow (core/main_window.h) and takes the main window.
namespace core {
class MainWindow;
}

namespace sound {

// Connects the menus below to their handlers.
void ConnectSoundMenus(core::MainWindow& f);

// Sound mode 0..9: its question or file chooser first, then the mode, the linked-sound
// window's options and the linked-WAV items.
void onSoundModeMenuClicked(core::MainWindow& f, int index);
// WAV synchronisation
void onWavSyncMenuClicked(core::MainWindow& f, int index);
// Linked sound before or after the text
void onLinkedSoundPositionMenuClicked(core::MainWindow& f, int index);
// Text macros on or off
void onTextMacroMenuClicked(core::MainWindow& f, int index);
// CD track order
void onCdTrackOrderMenuClicked(core::MainWindow& f, int index);
// CD start track
void onCdTrackClicked(core::MainWindow& f);
// One-track repeat
void onCdRepeatMenuClicked(core::MainWindow& f, int index);
// CD with the picture-linked WAV
void onCdWithLinkedWavMenuClicked(core::MainWindow& f, int index);

// The default sound question of the picture-linked WAV mode: the answer becomes
// DefaultSoundFile, or "*.wav" (no default sound) with a message when it names no WAV file.
void AskDefaultSoundFile();

}  // namespace sound
