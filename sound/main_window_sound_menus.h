#pragma once
// The main window's sound and CD menus. Each handler is the reaction of its menu item of
// Form1 (core/form1.h) and takes the main window.
namespace core {
class Form1;
}

namespace sound {

// Connects the menus below to their handlers.
void ConnectSoundMenus(core::Form1& f);

// Sound mode 0..9: its question or file chooser first, then the mode, the linked-sound
// window's options and the linked-WAV items.
void onSoundModeMenuClicked(core::Form1& f, int index);
// WAV synchronisation
void onWavSyncMenuClicked(core::Form1& f, int index);
// Linked sound before or after the text
void onLinkedSoundPositionMenuClicked(core::Form1& f, int index);
// Text macros on or off
void onTextMacroMenuClicked(core::Form1& f, int index);
// CD track order
void onCdTrackOrderMenuClicked(core::Form1& f, int index);
// CD start track
void onCdTrackClicked(core::Form1& f);
// One-track repeat
void onCdRepeatMenuClicked(core::Form1& f, int index);
// CD with the picture-linked WAV
void onCdWithLinkedWavMenuClicked(core::Form1& f, int index);

// The default sound question of the picture-linked WAV mode: the answer becomes
// DefaultSoundFile, or "*.wav" (no default sound) with a message when it names no WAV file.
void AskDefaultSoundFile();

}  // namespace sound
