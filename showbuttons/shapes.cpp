// The six outline operations and the cut-out point file reader.
#include "showbuttons/shapes.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/common.h"
#include "core/state.h"
#include "platform/picturebox.h"
#include "showbuttons/button_controls.h"

namespace showbuttons {
namespace {

// A five-digit pi; the points of the outlines depend on it.
constexpr double kPi = 3.14159;

double Radians(double degrees) { return degrees * kPi / 180; }

QPoint Rounded(double x, double y) {
  return QPoint(platform::CheckedInt(x), platform::CheckedInt(y));
}

// A point on the ellipse inscribed in w x h at `degrees` (y runs downwards).
QPoint OnEllipse(double degrees, double w, double h) {
  const double t = Radians(degrees);
  return Rounded(std::cos(t) * w / 2 + w / 2, std::sin(t) * h / 2 + h / 2);
}

// A mask that shows nothing: an empty region would remove the mask instead.
QRegion NothingShown() { return QRegion(-1, -1, 1, 1); }

void HideBothCopies(int n) {
  Step("hide show copy", [n] { ShowCopy(n).SetVisible(false); });
  Step("hide window copy", [n] { WindowCopy(n).SetVisible(false); });
}

void SetOutline(int n, const QRegion& region) {
  platform::PictureBox& copy = CopyInUse(n);
  copy.setMask(region.isEmpty() ? NothingShown() : region);
  // Its container shows round the outline. Taken as painting its whole box, the button
  // would be moved by Qt as a box copied and then repainted round: most of a move step.
  copy.setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// The geometric outlines are computed from the show copy's size on either surface.
template <class Points>
void ApplyGeometricShape(int n, Points points) {
  HideBothCopies(n);
  const platform::PictureBox& show = ShowCopy(n);
  SetOutline(n, OutlineRegion(points(ClientWidth(show), ClientHeight(show))));
}

// A stretch of an outline that only runs along the frame winds the pixels inside by how
// far round it goes, nothing else: it comes down to its ends and the corners it passes.
// Left as they were, thousands of such stretches (a crafted point file's) each cross every
// row of the region. An outline wholly on the frame gives one point when it winds round
// the frame, none when it does not.
QPolygon MergeFrameRuns(const QPolygon& cut, const QRect& frame) {
  const int left = frame.left(), top = frame.top(), right = frame.right(), bottom = frame.bottom();
  const long long w = right - left, h = bottom - top, perimeter = 2 * (w + h);
  // Clockwise from the top-left corner.
  auto along = [&](const QPoint& p) -> long long {
    if (p.y() == top) return p.x() - left;
    if (p.x() == right) return w + (p.y() - top);
    if (p.y() == bottom) return w + h + (right - p.x());
    return 2 * w + h + (bottom - p.y());
  };
  auto onFrame = [&](const QPoint& a, const QPoint& b) {
    return (a.x() == left && b.x() == left) || (a.x() == right && b.x() == right) ||
           (a.y() == top && b.y() == top) || (a.y() == bottom && b.y() == bottom);
  };
  auto step = [&](const QPoint& a, const QPoint& b) {
    long long d = along(b) - along(a);
    if (d > perimeter / 2) d -= perimeter;
    if (d < -perimeter / 2) d += perimeter;
    return d;
  };
  const qsizetype n = cut.size();
  qsizetype start = -1;
  long long whole = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QPoint& a = cut[(i + n - 1) % n];
    if (!onFrame(a, cut[i])) {
      start = i;
      break;
    }
    whole += step(a, cut[i]);
  }
  if (start < 0) return whole != 0 ? QPolygon({frame.topLeft()}) : QPolygon();

  const QPoint corners[4] = {frame.topLeft(), frame.topRight(), frame.bottomRight(),
                             frame.bottomLeft()};
  const long long cornerAt[4] = {0, w, w + h, 2 * w + h};
  auto at = [&](qsizetype k) -> const QPoint& { return cut[(start + k) % n]; };
  QPolygon merged;
  merged.reserve(n);
  qsizetype i = 0;
  while (i < n) {
    merged << at(i);
    long long d = 0;
    qsizetype j = i;
    // The segment that closes the outline is no frame run (that is where it starts).
    while (j + 1 < n && onFrame(at(j), at(j + 1))) {
      d += step(at(j), at(j + 1));
      ++j;
    }
    if (j == i) {
      ++i;
      continue;
    }
    // The corners passed on the way, in order.
    const long long from = along(at(i));
    for (long long turn = 0;; turn += (d > 0 ? 1 : -1)) {
      bool beyond = false;
      for (int c = 0; c < 4; ++c) {
        const int k = d > 0 ? c : 3 - c;
        const long long pos = cornerAt[k] + turn * perimeter;
        const bool passed = d > 0 ? pos > from && pos < from + d : pos < from && pos > from + d;
        if (passed) merged << corners[k];
        if (d > 0 ? pos >= from + d : pos <= from + d) beyond = true;
      }
      if (beyond) break;
    }
    i = j;
  }
  return merged;
}

// x / y rounded down, for y > 0.
long long FloorDiv(long long x, long long y) { return x / y - (x % y != 0 && x < 0 ? 1 : 0); }

// An edge of the outline as the scan runs down it: its x on the current row and how far
// that lies right of the exact line, in steps of 1 / dy.
struct ScanEdge {
  int top, end;  // rows top .. end - 1
  int winding;   // +1 running down, -1 running up
  int x0, dx, dy;
  int x, ahead;  // ahead = dy * (x - x0) - k * dx on row top + k, in [0, dy)
  int step, rest;

  void StartAt(int row) {
    const long long k = row - top;
    const long long offset = -FloorDiv(-k * dx, dy);  // the exact offset rounded up
    x = static_cast<int>(x0 + offset);
    ahead = static_cast<int>(dy * offset - k * dx);
  }
  // Without a branch: which way it goes is as good as random for edges of any slope.
  void NextRow() {
    ahead -= rest;
    const int carry = ahead >> 31;  // -1 when x passes one more pixel
    x += step - carry;
    ahead += dy & carry;
  }
};

// The working memory of cutting and scanning an outline, kept from one outline to the
// next: a crafted file's outline fills a megabyte of it, and on some machines a fresh page
// costs more than the work done in it.
struct OutlineBuffers {
  std::vector<QPointF> outline, kept;  // while the outline is cut
  std::vector<ScanEdge> pending, active;
  std::vector<std::pair<int, int>> crossings, spans, bandSpans;
  std::vector<int> windings;
  std::vector<QRect> rects;
};

OutlineBuffers& KeptOutlineBuffers() {
  thread_local OutlineBuffers buffers;
  return buffers;
}

// The pixels of `within` that the polygon winds, as QRegion(points, Qt::WindingFill) has
// them: row y samples the edges with top <= y < bottom at x0 + ceil((y - top) * dx / dy),
// and a pixel is inside when the edges at or left of it wind it a nonzero number of times.
// A row with few edges sorts them; a row with many adds their windings into the row's
// pixels and sums along it, so no row costs more than its width and its edges, however
// often the edges cross (QRegion's own scan pays for every crossing). Rows with the same
// spans make one band of rectangles, set in one go.
QRegion ScanRegion(const QPolygon& points, const QRect& within) {
  if (within.isEmpty()) return {};
  const int firstRow = within.top(), lastRow = within.bottom();
  const int left = within.left(), pastRight = within.right() + 1, width = within.width();
  OutlineBuffers& buffers = KeptOutlineBuffers();
  std::vector<ScanEdge>& pending = buffers.pending;
  std::vector<ScanEdge>& active = buffers.active;
  std::vector<std::pair<int, int>>& crossings = buffers.crossings;  // x (at least `left`), winding
  std::vector<int>& windings = buffers.windings;            // by pixel of the row, and one past it
  std::vector<std::pair<int, int>>& spans = buffers.spans;  // [from, to) of a row
  std::vector<std::pair<int, int>>& bandSpans = buffers.bandSpans;  // those of the last band
  std::vector<QRect>& rects = buffers.rects;
  pending.clear();
  active.clear();
  rects.clear();
  bandSpans.clear();
  windings.assign(static_cast<size_t>(width) + 1, 0);
  pending.reserve(static_cast<size_t>(points.size()));
  for (qsizetype i = 0; i < points.size(); ++i) {
    const QPoint& from = points[(i + points.size() - 1) % points.size()];
    const QPoint& to = points[i];
    if (from.y() == to.y()) continue;  // a level edge winds no row
    const bool down = from.y() < to.y();
    const QPoint& high = down ? from : to;
    const QPoint& low = down ? to : from;
    if (low.y() <= firstRow || high.y() > lastRow) continue;
    ScanEdge e;
    e.top = high.y();
    e.end = low.y();
    e.winding = down ? 1 : -1;
    e.x0 = high.x();
    e.dx = low.x() - high.x();
    e.dy = low.y() - high.y();
    e.step = static_cast<int>(FloorDiv(e.dx, e.dy));
    e.rest = e.dx - e.step * e.dy;
    pending.push_back(e);
  }
  // Latest first, so the next to start is at the back.
  std::sort(pending.begin(), pending.end(),
            [](const ScanEdge& a, const ScanEdge& b) { return a.top > b.top; });
  active.reserve(pending.size());

  // Sorting k edges costs about k log k; summing along the row, its width.
  const size_t sortBelow = static_cast<size_t>(width) / 16;
  size_t bandStart = 0;
  int bandRow = 0;
  bool band = false;
  for (int y = pending.empty() ? lastRow + 1 : std::max(firstRow, pending.back().top);
       y <= lastRow && !(active.empty() && pending.empty()); ++y) {
    while (!pending.empty() && pending.back().top <= y) {
      active.push_back(pending.back());
      active.back().StartAt(y);
      pending.pop_back();
    }

    // The spans of the row: where the winding of the edges at or left of a pixel is not 0.
    spans.clear();
    int winding = 0, from = left;
    // Each edge is taken, moved on to the next row, and dropped after its last; the last
    // of the list, not yet taken, fills its place.
    ScanEdge* last = active.data() + active.size();
    auto moveOn = [&last, y](ScanEdge*& e) {
      e->NextRow();
      if (e->end > y + 1)
        ++e;
      else
        *e = *--last;
    };
    if (active.size() < sortBelow) {
      crossings.clear();
      for (ScanEdge* e = active.data(); e != last; moveOn(e))
        if (e->x < pastRight) crossings.emplace_back(std::max(e->x, left), e->winding);
      std::sort(crossings.begin(), crossings.end());
      // Edges at the same x change the winding together.
      for (size_t i = 0; i < crossings.size();) {
        const int x = crossings[i].first;
        const int before = winding;
        for (; i < crossings.size() && crossings[i].first == x; ++i) winding += crossings[i].second;
        if (before == 0 && winding != 0) from = x;
        if (before != 0 && winding == 0) spans.emplace_back(from, x);
      }
    } else {
      // Edges right of the row land on the slot past its last pixel, which is not summed.
      int* const w = windings.data();
      for (ScanEdge* e = active.data(); e != last; moveOn(e))
        w[std::clamp(e->x, left, pastRight) - left] += e->winding;
      bool inside = false;
      for (int i = 0; i < width; ++i) {
        winding += w[i];
        if ((winding != 0) != inside) {
          inside = !inside;
          if (inside)
            from = left + i;
          else
            spans.emplace_back(from, left + i);
        }
      }
      std::fill(windings.begin(), windings.end(), 0);
    }
    if (winding != 0) spans.emplace_back(from, pastRight);
    active.erase(active.begin() + (last - active.data()), active.end());

    if (!spans.empty()) {
      if (band && bandRow == y - 1 && spans == bandSpans) {
        for (size_t r = bandStart; r < rects.size(); ++r) rects[r].setBottom(y);
      } else {
        bandStart = rects.size();
        for (const auto& [a, b] : spans) rects.emplace_back(QPoint(a, y), QPoint(b - 1, y));
        bandSpans.swap(spans);
        band = true;
      }
      bandRow = y;
    }
  }
  QRegion region;
  if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace

QPolygon RectanglePoints(double w, double h) {
  return QPolygon({Rounded(0, 0), Rounded(w, 0), Rounded(w, h), Rounded(0, h)});
}

QPolygon EllipsePoints(double w, double h) {
  QPolygon points;
  points.reserve(360);
  for (int degrees = 0; degrees < 360; ++degrees) points << OnEllipse(degrees, w, h);
  return points;
}

QPolygon DiamondPoints(double w, double h) {
  return QPolygon({Rounded(w / 2, 0), Rounded(0, h / 2), Rounded(w / 2, h), Rounded(w, h / 2)});
}

QPolygon StarPoints(double w, double h) {
  QPolygon points;
  for (int degrees = 270; degrees <= 846; degrees += 144) points << OnEllipse(degrees, w, h);
  return points;
}

QPolygon HeartPoints(double w, double h) {
  QPolygon points;
  points.reserve(461);
  // Right lobe from its inner point over its top, down to 49 degrees.
  for (int degrees = 180; degrees <= 409; ++degrees) {
    const double t = Radians(degrees);
    points << Rounded(std::cos(t) * w * 1.1 / 4 + w * 3 / 4 - w * 0.1 / 4,
                      std::sin(t) * h / 3 + h / 3);
  }
  points << Rounded(w / 2, h);  // the tip
  // Left lobe from 131 degrees over its top to its inner point.
  for (int degrees = 131; degrees <= 360; ++degrees) {
    const double t = Radians(degrees);
    points << Rounded(std::cos(t) * w * 1.1 / 4 + w / 4 + w * 0.1 / 4, std::sin(t) * h / 3 + h / 3);
  }
  return points;
}

QRegion OutlineRegion(const QPolygon& points) { return QRegion(points, Qt::WindingFill); }

QRegion OutlineRegion(const QPolygon& points, const QRect& within) {
  // A frame one pixel outside the rectangle: edges laid along it change no pixel inside.
  const int left = within.left() - 1, top = within.top() - 1;
  const int right = within.right() + 2, bottom = within.bottom() + 2;
  if (points.isEmpty() ||
      QRect(QPoint(left, top), QPoint(right, bottom)).contains(points.boundingRect()))
    return ScanRegion(points, within);

  // The outline cut to the frame one side at a time: what lies beyond a side runs along
  // it instead, which keeps every pixel inside wound as often as before.
  std::vector<QPointF>& outline = KeptOutlineBuffers().outline;
  std::vector<QPointF>& kept = KeptOutlineBuffers().kept;
  outline.assign(points.begin(), points.end());
  auto clip = [&outline, &kept](auto inside, auto cross) {
    kept.clear();
    for (size_t i = 0; i < outline.size(); ++i) {
      const QPointF& a = outline[i];
      const QPointF& b = outline[(i + 1) % outline.size()];
      const bool aIn = inside(a), bIn = inside(b);
      if (aIn) kept.push_back(a);
      if (aIn != bIn) kept.push_back(cross(a, b));
    }
    outline.swap(kept);
  };
  auto atX = [](const QPointF& a, const QPointF& b, double x) {
    return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
  };
  auto atY = [](const QPointF& a, const QPointF& b, double y) {
    return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
  };
  clip([&](const QPointF& p) { return p.x() >= left; },
       [&](const QPointF& a, const QPointF& b) { return atX(a, b, left); });
  clip([&](const QPointF& p) { return p.x() <= right; },
       [&](const QPointF& a, const QPointF& b) { return atX(a, b, right); });
  clip([&](const QPointF& p) { return p.y() >= top; },
       [&](const QPointF& a, const QPointF& b) { return atY(a, b, top); });
  clip([&](const QPointF& p) { return p.y() <= bottom; },
       [&](const QPointF& a, const QPointF& b) { return atY(a, b, bottom); });

  // Whole pixels; a run of points along one side of the frame comes down to its ends.
  auto onOneSide = [&](const QPoint& a, const QPoint& b, const QPoint& c) {
    for (int x : {left, right})
      if (a.x() == x && b.x() == x && c.x() == x) return true;
    for (int y : {top, bottom})
      if (a.y() == y && b.y() == y && c.y() == y) return true;
    return false;
  };
  QPolygon cut;
  cut.reserve(outline.size());
  for (const QPointF& p : outline) {
    const QPoint q(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
    if (!cut.isEmpty() && cut.back() == q) continue;
    if (cut.size() >= 2 && onOneSide(cut[cut.size() - 2], cut.back(), q))
      cut.back() = q;
    else
      cut << q;
  }
  if (cut.size() < 3) return {};
  const QPolygon merged = MergeFrameRuns(cut, QRect(QPoint(left, top), QPoint(right, bottom)));
  if (merged.isEmpty()) return {};
  if (merged.size() == 1) return QRegion(within);  // wound round the whole frame
  return ScanRegion(merged, within);
}

void ApplyRectangleShape(int n) { ApplyGeometricShape(n, RectanglePoints); }
void ApplyEllipseShape(int n) { ApplyGeometricShape(n, EllipsePoints); }
void ApplyDiamondShape(int n) { ApplyGeometricShape(n, DiamondPoints); }
void ApplyStarShape(int n) { ApplyGeometricShape(n, StarPoints); }
void ApplyHeartShape(int n) { ApplyGeometricShape(n, HeartPoints); }

void ApplyPolygonShape(int n, const QString& cutoutPointFile) {
  core::ButtonSlots& b = core::Buttons();
  b.PicButtonShapeLefts[n] = 9999;
  b.PicButtonShapeTops[n] = 9999;
  b.PicButtonShapeRights[n] = 0;
  b.PicButtonShapeBottoms[n] = 0;
  HideBothCopies(n);
  const core::CutoutPoints polygon = core::ReadCutoutPointFile(cutoutPointFile);
  if (!polygon.tagged) return;
  b.PicButtonShapeLefts[n] = polygon.left;
  b.PicButtonShapeTops[n] = polygon.top;
  b.PicButtonShapeRights[n] = polygon.right;
  b.PicButtonShapeBottoms[n] = polygon.bottom;
  if (polygon.points.size() < 3)
    qCWarning(lcButtons) << "cut-out outline of fewer than three points:" << cutoutPointFile;
  // Cut to the control: a point file may reach far beyond it, and only the part on the
  // control is ever seen.
  SetOutline(n, OutlineRegion(polygon.points, CopyInUse(n).rect()));
}

}  // namespace showbuttons
