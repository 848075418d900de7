// Waits and flow: "SLEEP", "DELAY", "ENDTIME", "LOOP"/"ENDLOOP", "SKIP", "END", "LOCK" and
// "CURSOR".
#include <QPainter>
#include <cmath>

#include "core/main_window.h"
#include "core/monitors.h"
#include "core/state.h"
#include "engine/control_box.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "macro/macro_state.h"
#include "macro/show_commands.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/events.h"
#include "platform/picturebox.h"
#include "platform/program_error.h"
#include "platform/twips.h"

namespace macro {
namespace {

constexpr double kSecondsPerDay = 86400;

bool WaitBroken() {
  const core::RunFlags& f = core::Flags();
  return f.JumpRequested || f.ShowStopped || f.ShowScreenClosed;
}

// A closing screen must not be taken for a jump.
void ForgetChoiceWhenScreenClosed() {
  if (core::Flags().ShowScreenClosed) ForgetChoice();
}

void CopyRect(const platform::PictureBox& from, platform::PictureBox& to, const QRect& r) {
  const QImage part = from.Image().copy(r);
  {
    QPainter p(&to.Canvas());
    p.drawImage(r.topLeft(), part);
  }
  to.Invalidate(r);
}

}  // namespace

void SkippableStep(const char* what, const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    qCWarning(lcMacro) << what << "skipped:" << e.what();
  }
}

void TimedWait(double seconds) {
  const core::RunFlags& f = core::Flags();
  const double start = platform::TimeOfDaySeconds();
  double wrap = 0;
  while (platform::TimeOfDaySeconds() + wrap < start + seconds && !f.ShowScreenClosed) {
    platform::ProcessPendingEvents();
    platform::Sleep(20);
    if (WaitBroken()) break;
    // The clock falls back to 0 at midnight.
    if (platform::TimeOfDaySeconds() < start) wrap = kSecondsPerDay;
  }
  ForgetChoiceWhenScreenClosed();
}

void SleepCommand() {
  const double s = LineValue();
  if (s >= 0 && s <= 60) {
    TimedWait(s);
    if (core::Flags().JumpRequested) EnterExitPath();
  }
  ConsumeLine();
}

void DelayCommand() {
  const double s = LineValue();
  // The tenth keeps 0.3 s from coming out as 299 ms.
  if (s >= 0 && s <= 60) State().LineDelayMs = std::floor(s * 1000 + 0.1);
  ConsumeLine();
}

void EndTimeCommand() {
  const double s = LineValue();
  if (s >= 0 && s <= 600) {
    TimedWait(s);
    State().EndTimeReached = true;
    EnterExitPath();
  }
  ConsumeLine();
}

void LoopCommand() {
  MacroState& m = State();
  m.LoopCount = platform::CheckedInt(LineValue());
  // The line feed that ended this line: reading it again completes an empty line.
  m.LoopPosition = m.ReadPosition;
  ConsumeLine();
}

void EndLoopCommand() {
  MacroState& m = State();
  m.LoopCount -= 1;
  if (m.LoopCount > 0 && m.LoopPosition > 0) m.ReadPosition = m.LoopPosition - 1;
  ConsumeLine();
}

void SkipCommand() {
  const double v = LineValue();
  if (v != 0) {
    engine::SkipSlides(v);
    EnterExitPath();
  }
  ConsumeLine();
}

void EndCommand() {
  const double v = LineValue();
  if (v == 1) {
    core::RequestShowEnd();
    // The lock would refuse the stop that ends the show.
    engine::SetOperationLocked(false);
    EnterExitPath();
  }
  if (v == 2) {
    // The program's normal shutdown; nothing of the macro or the show follows it.
    core::mainWindow().Unload();
    LeaveRunNow();
  }
  ConsumeLine();
}

void LockCommand() {
  const double v = LineValue();
  if (v == 1) engine::SetOperationLocked(true);
  if (v == 2) engine::SetOperationLocked(false);
  ConsumeLine();
}

QRect ControlBoxRectOnShowSurface() {
  engine::ControlBox* box = engine::ControlBoxIfLoaded();
  if (!box) return {};
  // Pixels of the show window's monitor, where showSurface begins: the box's own twips are
  // desktop twips, which lie beside the monitor when it is not the first one.
  const core::TwipsRect monitor =
      core::MonitorRectTwips(core::GetMonitorIndex(&engine::showWindow()));
  const double tx = platform::TwipsPerPixelX, ty = platform::TwipsPerPixelY;
  const auto round = [](double v) { return static_cast<int>(platform::RoundHalfEven(v)); };
  return QRect(round((box->Left() - monitor.Left) / tx - 1),
               round((box->Top() - monitor.Top) / ty - 1), round(box->Width() / tx + 1),
               round(box->Height() / ty + 1));
}

void KeepControlBoxPlaceInCopies(const QRect& r) {
  if (r.isEmpty()) return;
  engine::ShowWindow& screen = engine::showWindow();
  CopyRect(screen.showSurface, screen.cleanCopy, r);
  CopyRect(screen.showSurface, screen.backgroundCopy, r);
}

void CursorCommand() {
  const double v = LineValue();
  const core::RunFlags& f = core::Flags();
  if (v == 0) {
    if (f.FullScreenShowActive) {
      while (platform::ShowCursor(false) > -1) {
      }
      engine::SetCursorHidden(true);
    }
    core::MainWindow& mainWin = core::mainWindow();
    core::ChooseSetting(mainWin, mainWin.controlBoxMenu, 1);
    if (f.FullScreenShowActive) {
      const QRect covered = ControlBoxRectOnShowSurface();
      if (engine::ControlBox* box = engine::ControlBoxIfLoaded()) box->Hide();
      KeepControlBoxPlaceInCopies(covered);
    }
  } else if (v == 1) {
    while (platform::ShowCursor(true) < 0) {
    }
    engine::SetCursorHidden(false);
  }
  ConsumeLine();
}

}  // namespace macro
