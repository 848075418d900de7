// Drawing one line of the text section on the show surface and the preview box.
#include <QPoint>
#include <cmath>
#include <vector>

#include "core/main_window.h"
#include "core/state.h"
#include "engine/show_state.h"
#include "macro/macro_state.h"
#include "macro/text_draw.h"
#include "platform/controls_base.h"
#include "platform/events.h"
#include "platform/picturebox.h"

namespace macro {

// Draws the decorations first and the line last, on both the show surface (p2) and the preview box
// (p1). After each decoration pass it puts each surface's drawing position back, so the line
// itself starts where the decorations did. It then adds the line space and, if one is set, waits
// out the line delay.
void DrawMacroTextLine() {
  MacroState& m = State();
  platform::PictureBox& p2 = ShowSurface();
  platform::PictureBox& p1 = PreviewBox();
  // Saved before any drawing, since each draw below may move the drawing position.
  const double x2 = p2.CurrentX(), y2 = p2.CurrentY();
  const double x1 = p1.CurrentX(), y1 = p1.CurrentY();
  const QColor textColour = platform::ColorFromBgr(core::Surfaces().TextColor);
  // The line a button keyword leaves, a single line feed, ends a row as a carriage return
  // does: buttons placed on successive lines stand a row apart.
  const QString line = m.MacroLine == QLatin1String("\n") ? QStringLiteral("\r") : m.MacroLine;

  if (m.Decoration == TextDecoration::Shadow) {
    const QPoint shadow(static_cast<int>(m.DecorationOffsetX),
                        static_cast<int>(m.DecorationOffsetY));
    p2.SetForeColor(platform::QBColor(0));
    DrawTextAtOffsets(p2, line, platform::QBColor(0), std::span<const QPoint>(&shadow, 1));
    p2.SetCurrentX(x2);
    p2.SetCurrentY(y2);
    p1.SetForeColor(platform::QBColor(0));
    p1.SetCurrentX(x1);
    p1.SetCurrentY(y1);
    DrawTextAtOffsets(p1, line, platform::QBColor(0), std::span<const QPoint>(&shadow, 1));
    // Back to the saved position and the text colour, so the plain line lands over its shadow.
    p2.SetCurrentX(x2);
    p2.SetCurrentY(y2);
    p2.SetForeColor(textColour);
    p1.SetCurrentX(x1);
    p1.SetCurrentY(y1);
    p1.SetForeColor(textColour);
  }
  if (IsOutline(m.Decoration)) {
    // The clamped sizes are written back to the macro state, so they hold for later lines too: an
    // offset of -14 becomes 10.
    m.DecorationOffsetX = std::min(std::abs(m.DecorationOffsetX), 10.0);
    m.DecorationOffsetY = std::min(std::abs(m.DecorationOffsetY), 10.0);
    const QColor outline = OutlineColour(m.Decoration);
    p1.SetForeColor(outline);
    p2.SetForeColor(outline);
    const std::vector<QPoint> offsets = OutlineOffsets(static_cast<int>(m.DecorationOffsetX),
                                                       static_cast<int>(m.DecorationOffsetY));
    DrawTextAtOffsets(p2, line, outline, offsets);
    p2.SetCurrentX(x2);
    p2.SetCurrentY(y2);
    DrawTextAtOffsets(p1, line, outline, offsets);
    p1.SetCurrentX(x1);
    p1.SetCurrentY(y1);
    p2.SetForeColor(textColour);
    p1.SetForeColor(textColour);
  }

  DrawTextAt(p2, line);
  DrawTextAt(p1, line);

  const short space = core::Settings().LineSpace;
  // An empty line gets no line space; otherwise the space is added to wherever the draw left the
  // position.
  if (!line.isEmpty()) {
    p1.SetCurrentY(p1.CurrentY() + space);
    p2.SetCurrentY(p2.CurrentY() + space);
  }

  // Waits only for a positive delay on a non-empty line. The flag is raised before the timer
  // starts, then events are handled every 20 ms until the flag drops, the show screen closes or
  // the show stops.
  if (m.LineDelayMs > 0 && !m.MacroLineUpper.isEmpty()) {
    const core::RunFlags& f = core::Flags();
    core::MainWindow& mainWin = core::mainWindow();
    engine::SetLineDelayWaiting(true);
    mainWin.lineDelayTimer.SetInterval(static_cast<int>(m.LineDelayMs));
    mainWin.lineDelayTimer.SetEnabled(true);
    do {
      platform::ProcessPendingEvents();
      platform::Sleep(20);
    } while (f.LineDelayWaiting && !f.ShowScreenClosed && !f.ShowStopped);
    if (f.ShowScreenClosed) ForgetChoice();
    // A requested jump switches the timer off before taking the exit path.
    if (f.JumpRequested) {
      mainWin.lineDelayTimer.SetEnabled(false);
      EnterExitPath();
    }
    mainWin.lineDelayTimer.SetEnabled(false);
  }
}

}  // namespace macro
