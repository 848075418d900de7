#pragma once
// Peak memory that one piece of work adds to the process, for the memory benches.
#include <malloc.h>

#include <QFile>
#include <functional>

#include "tests/support/timing.h"

namespace bench {

// Peak resident memory that `work` adds to the process (MB); -1 when the kernel cannot
// reset the peak. Freed heap is given back first, so that it does not hide the peak.
inline double PeakAddedMb(const std::function<void()>& work) {
  malloc_trim(0);
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return -1;
  clear.close();
  const long before = test_support::StatusKb("VmRSS");
  work();
  const long peak = test_support::StatusKb("VmHWM");
  if (before < 0 || peak < 0) return -1;
  return (peak - before) / 1024.0;
}

}  // namespace bench
