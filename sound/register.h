#pragma once

namespace sound {

// Fills core's window calls (core/services.h) that the sound list editor
// (sound_list_editor_mirrors.cpp) answers.
void RegisterWindowCalls();

}  // namespace sound
