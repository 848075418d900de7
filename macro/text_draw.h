#pragma once
// Drawing a text on a picture box the way its Print does, and drawing the same text at
// many offsets (outlines) from one layout.
#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <span>
#include <vector>

#include "macro/macro_state.h"

namespace platform {
class PictureBox;
}

namespace macro {

// The smallest and largest x and y of the offsets (a null rectangle for none).
QRect Spread(std::span<const QPoint> offsets);
// The part of `canvas` that something laid down at every offset of `spread` can reach,
// as it lies at offset (0, 0): whatever falls outside it is never seen.
QRect Reachable(const QImage& canvas, const QRect& spread);

// The characters [from, to) of a text, laid out from x = 0, that reach into [low, high],
// and the x where `from` begins; `advance` is the whole text's when asked for, else the
// advance up to where the search stopped. Costs the part looked at, not the whole text.
struct VisiblePart {
  qsizetype from = 0, to = 0;
  double x = 0;
  double advance = 0;
};
VisiblePart FindVisiblePart(const QString& text, const QFontMetricsF& fm, double low, double high,
                            bool wholeAdvance);

// Draws `text` transparently at the box's drawing position in its font and ForeColor.
// The position moves past the text; a carriage return (with a line feed after it) starts
// a new row at x = 0. A line feed alone draws nothing, a tab draws as a blank. Only what can reach
// the box is laid out and drawn, so the cost is bounded by the box, not the text.
void DrawTextAt(platform::PictureBox& box, const QString& text);

// Draws `text` in `colour` once from each offset of the drawing position (pixels), as
// repeated DrawTextAt calls would, laid out once. The drawing position is left as the
// last copy leaves it.
void DrawTextAtOffsets(platform::PictureBox& box, const QString& text, const QColor& colour,
                       std::span<const QPoint> offsets);

// The outline of shadow modes 2 and 3: the border colour when one is chosen, else dark
// (mode 2) or light (mode 3).
QColor OutlineColour(TextDecoration decoration);

// The offsets an outline is drawn from: every (±i, ±j) up to (zx, zy), in drawing order.
std::vector<QPoint> OutlineOffsets(int zx, int zy);

}  // namespace macro
