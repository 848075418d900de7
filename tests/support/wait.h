#pragma once
// Waiting in a test the way the program's own waits do: events run between the polls.
#include <QElapsedTimer>
#include <algorithm>
#include <functional>

#include "platform/events.h"
#include "tests/support/hang.h"

namespace test_support {

// Lets events run until `done` holds, polling every `stepMs`; returns `done()`. A test waits
// for the state it checks, never for time: `ms` only says when a wait that never ends counts
// as a hang, and is never less than the hang limit, as a loaded two-core machine can take
// many times what a quiet one does.
[[nodiscard]] inline bool WaitFor(const std::function<bool()>& done, int ms = kHangMs,
                                  int stepMs = 2) {
  const int hang = std::max(ms, kHangMs);
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < hang) {
    platform::ProcessPendingEvents();
    platform::Sleep(stepMs);
  }
  return done();
}

// Lets events run for `ms`: only for a check that something does NOT happen meanwhile (a
// late signal from a stopped player), never to wait for a state.
inline void LetEventsRunFor(int ms, int stepMs = 2) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    platform::ProcessPendingEvents();
    platform::Sleep(stepMs);
  }
}

}  // namespace test_support
