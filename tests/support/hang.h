#pragma once
// How long a test waits for an event before it counts a hang. Generous: a sanitized build
// starting on a loaded two-core machine needs well over 20 seconds.

namespace test_support {

constexpr int kHangMs = 180000;

}  // namespace test_support
