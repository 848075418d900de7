/*
 * Fills the monitor table from the platform's screen list, converting each screen's pixel
 * rectangle to twips edges, and answers placement questions from it. A window's screen is found by
 * comparing handles, and any index outside the table falls back to entry 0. MainMonitorIndex
 * stores its answer in MonitorIndex, so the centring and full-screen helpers update that field as
 * a side effect. ControlBoxPosition does not.
 */
#include "core/monitors.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

#include "core/state.h"
#include "platform/program_error.h"
#include "platform/screens.h"
#include "platform/twips.h"

namespace core {
namespace {

// The main window's monitor, or the primary one when it lies on none of the table.
int MainMonitorOrPrimary() {
  const int i = GetMonitorIndex(Monitors().MainWidget);
  // GetMonitorIndex answers MonitorCount for an unknown screen, and that maps to 0 here. Example:
  // with two monitors and the window on neither, it gives 2, then 0.
  return i < Monitors().MonitorCount ? i : 0;
}

}  // namespace

bool EnterMonitor(QScreen* handle, const QRect& pixels) {
  MonitorTable& t = Monitors();
  // A full table ignores the screen but still answers true.
  if (t.MonitorCount >= kMaxMonitors) return true;
  t.MonitorHandles.append(QPointer<QScreen>(handle));
  const int i = t.MonitorCount;
  t.MonitorTops[i] = platform::PixelsToTwipsY(pixels.top());
  // Bottom and right are the far edges, taken as start plus extent: top 0 with height 1080 pixels
  // puts the bottom at pixel 1080 before conversion.
  t.MonitorBottoms[i] = platform::PixelsToTwipsY(pixels.top() + pixels.height());
  t.MonitorRights[i] = platform::PixelsToTwipsX(pixels.left() + pixels.width());
  t.MonitorLefts[i] = platform::PixelsToTwipsX(pixels.left());
  // The count rises only after all four arrays hold entry i, so a counted entry is always
  // complete.
  t.MonitorCount = static_cast<short>(t.MonitorCount + 1);
  return true;
}

void BuildMonitorTable() {
  MonitorTable& t = Monitors();
  t.MonitorTops.Erase();
  t.MonitorBottoms.Erase();
  t.MonitorRights.Erase();
  t.MonitorLefts.Erase();
  t.MonitorHandles.clear();
  t.MonitorCount = 0;
  for (QScreen* screen : platform::DisplayMonitors()) {
    if (!EnterMonitor(screen, platform::MonitorRect(screen))) break;
  }
}

int GetMonitorIndex(const QWidget* window) {
  const QScreen* m = platform::MonitorOfWindow(window);
  const auto& handles = Monitors().MonitorHandles;
  int i = 0;
  for (const auto& h : handles) {
    // A null screen never matches, so the loop runs out and the result is the number of handles.
    if (m && h == m) break;
    ++i;
  }
  return i;
}

int GetMonitorLeft(const QWidget* window) {
  const int i = GetMonitorIndex(window);
  return MonitorRectTwips(i < Monitors().MonitorCount ? i : 0).Left;
}

int MainMonitorIndex() {
  const int i = MainMonitorOrPrimary();
  Monitors().MonitorIndex = static_cast<short>(i);
  return i;
}

TwipsRect MonitorRectTwips(int index) {
  const MonitorTable& t = Monitors();
  if (index < 0 || index >= t.MonitorCount) index = 0;
  TwipsRect r;
  r.Left = t.MonitorLefts[index];
  r.Top = t.MonitorTops[index];
  r.Width = t.MonitorRights[index] - t.MonitorLefts[index];
  r.Height = t.MonitorBottoms[index] - t.MonitorTops[index];
  return r;
}

QPoint CentredOnMainMonitor(int widthTwips, int heightTwips) {
  const TwipsRect m = MonitorRectTwips(MainMonitorIndex());
  // The position is computed in double before the checked conversion. A window larger than the
  // monitor gets an edge before the monitor's own. Example: Left 0, Width 28800 and a window 14400
  // wide give 7200.
  const int left = platform::CheckedInt(m.Left + (m.Width - double(widthTwips)) / 2);
  const int top = platform::CheckedInt(m.Top + (m.Height - double(heightTwips)) / 2);
  return {left, top};
}

void CentreOnMainMonitor(QWidget* window) {
  if (!window) return;
  const TwipsRect w = WindowRectTwips(window);
  const QPoint p = CentredOnMainMonitor(w.Width, w.Height);
  window->move(platform::TwipsToPixelsX(p.x()), platform::TwipsToPixelsY(p.y()));
}

TwipsRect FullScreenPlacement() { return MonitorRectTwips(MainMonitorIndex()); }

void PlaceFullScreen(QWidget* window) {
  if (!window) return;
  const TwipsRect r = FullScreenPlacement();
  window->move(platform::TwipsToPixelsX(r.Left), platform::TwipsToPixelsY(r.Top));
  window->resize(platform::TwipsToPixelsX(r.Width), platform::TwipsToPixelsY(r.Height));
}

QPoint ControlBoxPosition(int widthTwips, int heightTwips, bool atBottom) {
  // Uses the main monitor without writing MonitorIndex. Example: monitor Left 0, Width 28800 and a
  // box 3000 wide give a left edge of 25800.
  const TwipsRect m = MonitorRectTwips(MainMonitorOrPrimary());
  const int left = m.Left + m.Width - widthTwips;
  const int top = atBottom ? m.Top + m.Height - heightTwips : m.Top;
  return {left, top};
}

void FitShowPictureBoxes(const QWidget* showWindow, std::initializer_list<QWidget*> boxes) {
  if (!showWindow) return;
  // contentsRect leaves out the window's margins; null entries in the list are skipped.
  const QSize inner = showWindow->contentsRect().size();
  for (QWidget* box : boxes) {
    if (box) box->resize(inner);
  }
}

TwipsRect WindowRectTwips(const QWidget* window) {
  const QRect r = platform::WindowDesktopRect(window);
  return {platform::PixelsToTwipsX(r.left()), platform::PixelsToTwipsY(r.top()),
          platform::PixelsToTwipsX(r.width()), platform::PixelsToTwipsY(r.height())};
}

}  // namespace core
