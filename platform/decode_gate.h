#pragma once
// For end-to-end tests: a picture's decode on the workers can be held, so that a test knows
// one is under way when it acts (a log-off while a preview is made) and decides when it goes
// on. Nothing is held unless SLIDESHOW_TEST_DECODE_GATE names a file.

namespace platform {

// With SLIDESHOW_TEST_DECODE_GATE set: leaves the folder "<gate>.reached", then waits until
// the file named <gate> exists. Without it, returns at once.
void WaitAtDecodeGate();

}  // namespace platform
