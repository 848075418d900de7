// The six outline operations and the cut-out point file reader.
#include "showbuttons/shapes.h"

#include <QPolygonF>
#include <cmath>
#include <utility>

#include "core/common.h"
#include "core/state.h"
#include "platform/picturebox.h"
#include "showbuttons/button_controls.h"

namespace showbuttons {
namespace {

// The original's pi; the points of the outlines depend on it.
constexpr double kPi = 3.14159;

double Radians(double degrees) { return degrees * kPi / 180; }

QPoint Rounded(double x, double y) { return QPoint(platform::CLng(x), platform::CLng(y)); }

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
  CopyInUse(n).setMask(region.isEmpty() ? NothingShown() : region);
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
    return OutlineRegion(points) & QRegion(within);

  // The outline cut to the frame one side at a time: what lies beyond a side runs along
  // it instead, which keeps every pixel inside wound as often as before.
  QPolygonF outline(points);
  auto clip = [&outline](auto inside, auto cross) {
    QPolygonF kept;
    kept.reserve(outline.size() + 4);
    for (qsizetype i = 0; i < outline.size(); ++i) {
      const QPointF& a = outline[i];
      const QPointF& b = outline[(i + 1) % outline.size()];
      const bool aIn = inside(a), bIn = inside(b);
      if (aIn) kept << a;
      if (aIn != bIn) kept << cross(a, b);
    }
    outline = std::move(kept);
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
  return OutlineRegion(merged) & QRegion(within);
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
