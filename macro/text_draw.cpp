#include "macro/text_draw.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/state.h"
#include "platform/controls_base.h"
#include "platform/picturebox.h"

namespace macro {
namespace {

constexpr double kNowhere = std::numeric_limits<double>::infinity();

// The rows of a text: a carriage return (and a line feed right after it) ends a row; a
// lone line feed draws nothing and a tab draws as a blank.
QStringList Rows(const QString& text) {
  QStringList rows(QString{});
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r')) {
      rows.append(QString{});
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('\n')) {
      continue;
    } else if (c == QLatin1Char('\t')) {
      rows.last().append(QLatin1Char(' '));
    } else {
      rows.last().append(c);
    }
  }
  return rows;
}

// Where a piece of `text` ends: `length` characters on, or further so as not to split a
// surrogate pair or a character from its marks.
qsizetype PieceEnd(const QString& text, qsizetype from, qsizetype length) {
  qsizetype to = std::min(text.size(), from + std::max<qsizetype>(1, length));
  // A surrogate pair or a base character and its marks stay together.
  while (to < text.size() && (text[to].isLowSurrogate() || text[to].isMark())) ++to;
  return to;
}

}  // namespace

QRect Spread(std::span<const QPoint> offsets) {
  if (offsets.empty()) return {};
  int left = offsets[0].x(), right = left, top = offsets[0].y(), bottom = top;
  for (const QPoint& o : offsets) {
    left = std::min(left, o.x());
    right = std::max(right, o.x());
    top = std::min(top, o.y());
    bottom = std::max(bottom, o.y());
  }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect Reachable(const QImage& canvas, const QRect& spread) {
  return canvas.rect().adjusted(-spread.right(), -spread.bottom(), -spread.left(), -spread.top());
}

VisiblePart FindVisiblePart(const QString& text, const QFontMetricsF& fm, double low, double high,
                            bool wholeAdvance) {
  constexpr qsizetype kPiece = 64;   // characters laid out at a time while looking
  constexpr qsizetype kRest = 4096;  // ... and while only adding up the advance
  VisiblePart part;
  double x = 0;
  qsizetype i = 0;
  bool found = false;
  // The text runs one way: once past `high`, nothing further comes into view.
  while (i < text.size() && x <= high) {
    const qsizetype j = PieceEnd(text, i, kPiece);
    const double advance = fm.horizontalAdvance(text.mid(i, j - i));
    if (x + advance >= low) {
      if (!found) {
        part.from = i;
        part.x = x;
        found = true;
      }
      part.to = j;
    }
    x += advance;
    i = j;
  }
  if (wholeAdvance) {
    while (i < text.size()) {
      const qsizetype j = PieceEnd(text, i, kRest);
      x += fm.horizontalAdvance(text.mid(i, j - i));
      i = j;
    }
  }
  part.advance = x;
  return part;
}

void DrawTextAtOffsets(platform::PictureBox& box, const QString& text, const QColor& colour,
                       std::span<const QPoint> offsets) {
  if (offsets.empty()) return;
  QImage& canvas = box.Canvas();
  const QFont font = box.font();
  const QFontMetricsF fm(font, &canvas);
  const double u = box.UnitsPerPixel();
  const double rowHeight = fm.height();
  const double baseX = box.CurrentX() / u, baseY = box.CurrentY() / u;
  const QStringList rows = Rows(text);
  // Glyphs may reach beyond the advance and the row (italics, accents).
  const int margin = static_cast<int>(std::ceil(rowHeight / 2)) + 2;
  const QRect spread = Spread(offsets);

  QRect dirty;
  double lastAdvance = 0;
  {
    QPainter onCanvas(&canvas);
    for (qsizetype k = 0; k < rows.size(); ++k) {
      const QString& row = rows[k];
      const bool lastRow = k == rows.size() - 1;
      lastAdvance = 0;
      if (row.isEmpty()) continue;
      // Only the first row starts from the offset's x; a row break goes back to x = 0.
      const QRect rowSpread = k == 0 ? spread : QRect(0, spread.top(), 1, spread.height());
      const QRect reachable = Reachable(canvas, rowSpread);
      const double rowX = k == 0 ? baseX : 0.0;
      const double rowY = baseY + static_cast<double>(k) * rowHeight;
      const bool rowSeen =
          rowY + rowHeight + margin >= reachable.top() && rowY - margin <= reachable.bottom() + 1;
      if (!rowSeen) {
        if (lastRow) lastAdvance = FindVisiblePart(row, fm, kNowhere, -kNowhere, true).advance;
        continue;
      }
      // Only what can reach the surface is laid out and drawn: the rest is cut off there.
      const VisiblePart part = FindVisiblePart(row, fm, reachable.left() - margin - rowX,
                                               reachable.right() + 1 + margin - rowX, lastRow);
      lastAdvance = part.advance;
      if (part.to <= part.from) continue;
      const QString piece = row.mid(part.from, part.to - part.from);
      const double pieceX = rowX + part.x;
      // The stamp is the piece's box, cut to what the offsets can carry onto the surface.
      const QRect box0(static_cast<int>(std::floor(pieceX)) - margin,
                       static_cast<int>(std::floor(rowY)) - margin,
                       static_cast<int>(std::ceil(fm.horizontalAdvance(piece))) + 2 * margin + 1,
                       static_cast<int>(std::ceil(rowHeight)) + 2 * margin + 1);
      const QRect stampRect = box0 & reachable;
      if (stampRect.isEmpty()) continue;
      QImage stamp(stampRect.size(), QImage::Format_ARGB32_Premultiplied);
      if (stamp.isNull()) continue;
      stamp.setDotsPerMeterX(canvas.dotsPerMeterX());
      stamp.setDotsPerMeterY(canvas.dotsPerMeterY());
      stamp.fill(Qt::transparent);
      {
        QPainter p(&stamp);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QPointF(pieceX - stampRect.left(), rowY - stampRect.top() + fm.ascent()), piece);
      }
      for (const QPoint& o : offsets) {
        const QPoint at = stampRect.topLeft() + QPoint(k == 0 ? o.x() : 0, o.y());
        onCanvas.drawImage(at, stamp);
        dirty |= QRect(at, stamp.size()) & canvas.rect();
      }
    }
  }
  const QPoint last = offsets.back();
  const double lastRow = static_cast<double>(rows.size() - 1);
  const double startX = rows.size() == 1 ? box.CurrentX() + last.x() * u : 0.0;
  box.SetCurrentX(startX + lastAdvance * u);
  box.SetCurrentY(box.CurrentY() + last.y() * u + lastRow * rowHeight * u);
  if (!dirty.isNull()) box.Invalidate(dirty);
}

void DrawTextAt(platform::PictureBox& box, const QString& text) {
  const QPoint here(0, 0);
  DrawTextAtOffsets(box, text, box.ForeColor(), std::span<const QPoint>(&here, 1));
}

QColor OutlineColour(TextDecoration decoration) {
  const short border = core::Settings().BorderColorIndex;
  return border > 0                                  ? platform::QBColor(border)
         : decoration == TextDecoration::DarkOutline ? platform::RGB(20, 20, 20)
                                                     : platform::RGB(230, 230, 230);
}

std::vector<QPoint> OutlineOffsets(int zx, int zy) {
  std::vector<QPoint> offsets;
  offsets.reserve(static_cast<size_t>(4 * (zx + 1) * (zy + 1)));
  for (int i = 0; i <= zx; ++i)
    for (int j = 0; j <= zy; ++j)
      offsets.insert(offsets.end(), {{i, j}, {-i, -j}, {i, -j}, {-i, j}});
  return offsets;
}

}  // namespace macro
