#pragma once
// Work that must not hold up the program's first frame runs once a window is on the screen.
#include <functional>

namespace platform {

// Runs `work` from the event loop `delayMs` after the next paint of a widget shown on the
// screen (a hidden one painted into a picture does not count). Each call waits on its own.
void RunAfterFirstPaint(std::function<void()> work, int delayMs = 0);

}  // namespace platform
