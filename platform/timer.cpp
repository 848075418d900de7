/*
 * Wraps a precise QTimer whose timeouts go to Raise under the name "Tick", with a callback that
 * emits Tick. The constructor and SetInterval both check the 0..65535 range. Every change of
 * interval or switch then goes through Rearm, so the QTimer's state always follows the two values.
 */
#include "platform/timer.h"

#include "platform/controls_base.h"

namespace platform {

Timer::Timer(QObject* parent, int interval, bool enabled)
    : QObject(parent), interval_(interval), enabled_(enabled) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this,
          [this] { Raise(this, "Tick", [this] { emit Tick(); }); });
  if (interval_ < 0 || interval_ > 65535) throw ProgramError(kErrInvalidPropertyValue, "Interval");
  Rearm();
}

void Timer::SetInterval(int ms) {
  if (ms < 0 || ms > 65535) throw ProgramError(kErrInvalidPropertyValue, "Interval");
  interval_ = ms;
  Rearm();
}

void Timer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Rearm();
}

// An interval of 0 stops the QTimer instead of starting a zero-delay one, so a timer that is on
// with interval 0 never ticks.
void Timer::Rearm() {
  if (enabled_ && interval_ > 0)
    timer_.start(interval_);
  else
    timer_.stop();
}

}  // namespace platform
