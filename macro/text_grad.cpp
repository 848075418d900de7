// "GRAD": a piece of text whose characters step from a start colour towards an end colour,
// each with the current shadow or outline behind it, on both surfaces.
#include <QColor>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/common.h"
#include "core/state.h"
#include "macro/macro_state.h"
#include "macro/picture_text.h"
#include "macro/text_draw.h"
#include "platform/controls_base.h"
#include "platform/picturebox.h"
#include "platform/program_error.h"

namespace macro {
namespace {

// The 1-based position of `c` at or after 1-based `from`, or 0 when it is absent (indexOf's -1
// becomes 0).
int Position(const QString& text, QChar c, int from = 1) {
  return static_cast<int>(text.indexOf(c, std::max(0, from - 1))) + 1;
}

// A colour channel from the characters strictly between 1-based positions a and b.
int Channel(const QString& upper, int a, int b) {
  // Adjacent or repeated bounds leave no characters, so the channel reads 0.
  if (b - a - 1 < 1) return 0;
  // upper.mid(a, b - a - 1) takes 1-based a+1..b-1; in "GRAD(10,..." with a = 5 and b = 8 it takes
  // "10".
  const double v = platform::RoundHalfEven(core::SafeVal(upper.mid(a, b - a - 1)));
  return static_cast<int>(std::clamp(v, 0.0, 255.0));
}

struct GradLineArgs {
  int from[3] = {0, 0, 0};
  int to[3] = {0, 0, 0};
  QString text;
};

GradLineArgs ParseGradLine(const QString& line, const QString& upper) {
  GradLineArgs a;
  const int p = Position(upper, QLatin1Char('('));
  int c[6];
  // A missing comma repeats the previous position, so every later channel between equal bounds
  // reads 0.
  c[0] = Position(upper, QLatin1Char(','));
  for (int k = 1; k < 6; ++k) {
    c[k] = Position(upper, QLatin1Char(','), c[k - 1] + 1);
    if (c[k] == 0) c[k] = c[k - 1];
  }
  const int c6 = c[5];
  // Without a double quote after the sixth comma, q falls back to c6 and the text runs to the last
  // ")".
  int q = Position(upper, QLatin1Char('"'), c6 + 1);
  if (q == 0) q = c6;
  int e = 0;
  if (q > c6) {
    const int closing = Position(upper, QLatin1Char('"'), q + 1);
    // e is the 1-based position just past the closing quote; without one it stops after the
    // opening quote.
    e = closing > 0 ? closing + 1 : q + 1;
  } else {
    e = static_cast<int>(upper.lastIndexOf(QLatin1Char(')'))) + 1;
  }

  const int bounds[7] = {p, c[0], c[1], c[2], c[3], c[4], c[5]};
  for (int k = 0; k < 3; ++k) {
    a.from[k] = Channel(upper, bounds[k], bounds[k + 1]);
    a.to[k] = Channel(upper, bounds[k + 3], bounds[k + 4]);
  }

  // No closing mark at all: the text step fails and nothing is drawn.
  if (e - c6 - 1 < 0) return a;
  // For GRAD(0,0,0,255,0,0,"AB") c6 = 19 and e = 24, so mid(19, 4) is "AB" with both quotes, which
  // are stripped below.
  a.text = line.mid(c6, e - c6 - 1);
  // A lone double quote cannot lose a first and a last character: it is drawn.
  if (a.text.startsWith(QLatin1Char('"')) && a.text.size() >= 2)
    a.text = a.text.mid(1, a.text.size() - 2);
  return a;
}

// Largest whole number not above a / n.
int FloorDiv(int a, int n) { return static_cast<int>(std::floor(static_cast<double>(a) / n)); }

}  // namespace

void GradLine() {
  MacroState& m = State();
  // The show surface's x is the preview's x shifted by the text origin.
  ShowSurface().SetCurrentX(core::Surfaces().TextOriginX + m.TextLeft);
  PreviewBox().SetCurrentX(m.TextLeft);
  ExecGradCommand(m.Decoration, m.DecorationOffsetX, m.DecorationOffsetY);
}

void ExecGradCommand(TextDecoration decoration, double& offsetX, double& offsetY) {
  MacroState& m = State();
  // Any other line returns here unconsumed.
  if (!m.MacroLineUpper.startsWith(QStringLiteral("GRAD"))) return;
  const GradLineArgs a = ParseGradLine(m.MacroLine, m.MacroLineUpper);
  const QString& text = a.text;
  const int n = static_cast<int>(text.size());

  int step[3] = {0, 0, 0};
  // Each channel moves by floor((to - from) / n) per character. From 255 to 0 with n = 2, the step
  // is floor(-127.5) = -128.
  if (n > 0)
    for (int k = 0; k < 3; ++k) step[k] = FloorDiv(a.to[k] - a.from[k], n);
  int colour[3] = {a.from[0], a.from[1], a.from[2]};

  platform::PictureBox& p2 = ShowSurface();
  platform::PictureBox& p1 = PreviewBox();
  for (const QChar ch : text) {
    const QString one(ch);
    if (decoration == TextDecoration::Shadow) {
      const double x2 = p2.CurrentX(), y2 = p2.CurrentY();
      const double x1 = p1.CurrentX(), y1 = p1.CurrentY();
      // Offsets are truncated toward zero to whole pixels.
      const QPoint shadow(static_cast<int>(offsetX), static_cast<int>(offsetY));
      p2.SetForeColor(platform::QBColor(0));
      p1.SetForeColor(platform::QBColor(0));
      DrawTextAtOffsets(p2, one, platform::QBColor(0), std::span<const QPoint>(&shadow, 1));
      DrawTextAtOffsets(p1, one, platform::QBColor(0), std::span<const QPoint>(&shadow, 1));
      // Restoring the positions puts the coloured character at the unshifted spot rather than past
      // the shadow.
      p2.SetCurrentX(x2);
      p2.SetCurrentY(y2);
      p1.SetCurrentX(x1);
      p1.SetCurrentY(y1);
    }
    if (IsOutline(decoration)) {
      // These write through the references, so the clamped values stay for later lines.
      offsetX = std::min(std::abs(offsetX), 10.0);
      offsetY = std::min(std::abs(offsetY), 10.0);
      const double x2 = p2.CurrentX(), y2 = p2.CurrentY();
      const double x1 = p1.CurrentX(), y1 = p1.CurrentY();
      const QColor outline = OutlineColour(decoration);
      p1.SetForeColor(outline);
      p2.SetForeColor(outline);
      const std::vector<QPoint> offsets =
          OutlineOffsets(static_cast<int>(offsetX), static_cast<int>(offsetY));
      DrawTextAtOffsets(p2, one, outline, offsets);
      DrawTextAtOffsets(p1, one, outline, offsets);
      p2.SetCurrentX(x2);
      p2.SetCurrentY(y2);
      p1.SetCurrentX(x1);
      p1.SetCurrentY(y1);
    }
    // The step is applied before drawing, so the first character is already one step from the
    // start colour. Tracing 255 to 0 over two characters gives 127, then -1 clamped to 0.
    for (int k = 0; k < 3; ++k) colour[k] = std::clamp(colour[k] + step[k], 0, 255);
    const QColor c = platform::RGB(colour[0], colour[1], colour[2]);
    p2.SetForeColor(c);
    p1.SetForeColor(c);
    // DrawTextAt advances both positions, so the next character follows this one.
    DrawTextAt(p2, one);
    DrawTextAt(p1, one);
  }
  ConsumeLine();
}

}  // namespace macro
