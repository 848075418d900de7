// The canvas of one running effect: block copies, black fills, pauses and the stop test.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/effects.h"
#include "platform/events.h"
#include "platform/program_error.h"

namespace engine {

namespace {

EffectPacing& Pacing() {
  static EffectPacing pacing = EffectPacing::Default();
  return pacing;
}

// Rounds a coordinate halves to even, kept inside the int range (a coordinate far off
// the surface draws nothing either way).
int RoundCoordinate(double v) {
  double r = platform::RoundHalfEven(v);
  if (!(r > -1e9)) return -1000000000;
  if (r > 1e9) return 1000000000;
  return static_cast<int>(r);
}

// The union of many rectangles, built by uniting halves: scattered rectangles (mosaic
// blocks) added one at a time each cost the whole region built so far.
QRegion UniteAll(const std::vector<QRect>& rects) {
  std::vector<QRegion> level(rects.begin(), rects.end());
  if (level.empty()) return {};
  while (level.size() > 1) {
    std::vector<QRegion> next;
    next.reserve((level.size() + 1) / 2);
    for (size_t i = 0; i + 1 < level.size(); i += 2) next.push_back(level[i].united(level[i + 1]));
    if (level.size() % 2 == 1) next.push_back(std::move(level.back()));
    level.swap(next);
  }
  return std::move(level.front());
}

// Up to this many rectangles drawn since the last repaint are repainted as they are; more
// are repainted by the tiles of this size that they touch.
constexpr size_t kExactRepaintRects = 32;
constexpr int kRepaintTile = 32;
// Late steps process events no sooner than this many times the last processing took.
constexpr int kRepaintShare = 8;
constexpr std::chrono::milliseconds kLongestEventGap{32};

bool Is32Bit(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
         f == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

void SetEffectPacing(const EffectPacing& pacing) { Pacing() = pacing; }
const EffectPacing& CurrentEffectPacing() { return Pacing(); }

bool EffectCanvas::Closed() const { return surfaceClosed && surfaceClosed(); }

bool EffectCanvas::Stopped() const { return (stopRequested && stopRequested()) || Closed(); }

double EffectCanvas::Random() { return random ? random() : 0.0; }

EffectCanvas::~EffectCanvas() { DrawPending(); }

void EffectCanvas::Draw(double x, double y, double w, double h) { DrawAs(side, x, y, w, h); }

void EffectCanvas::DrawAs(EffectSide drawSide, double x, double y, double w, double h) {
  QRect step(RoundCoordinate(x), RoundCoordinate(y), RoundCoordinate(w), RoundCoordinate(h));
  ++steps_;
  if (Closed() || surface == nullptr || surface->isNull()) return;
  if (drawSide == EffectSide::Erase) {
    Fill(step.translated(origin), kEraseColour);
  } else if (source != nullptr && !source->isNull()) {
    // Only the part of the rectangle inside the picture is copied.
    QRect picture(0, 0, std::min<int>(RoundCoordinate(width), source->width()),
                  std::min<int>(RoundCoordinate(height), source->height()));
    const QRect to = step.intersected(picture).translated(origin);
    if (pictureInPlace) {
      MarkDirty(to.intersected(surface->rect()));
      Cover(false, 0, to.intersected(surface->rect()));
    } else {
      Gather(false, 0, to);
    }
  }
  if (onStep) {
    // An observer sees the step on the surface.
    DrawPending();
    onStep(step);
  }
}

void EffectCanvas::Fill(const QRect& surfaceRect, QRgb colour) {
  if (Closed() || surface == nullptr || surface->isNull()) return;
  pictureInPlace = false;
  Gather(true, colour | 0xff000000u, surfaceRect);
}

void EffectCanvas::Gather(bool fill, QRgb colour, const QRect& to) {
  const QRect r = to.intersected(surface->rect());
  if (r.isEmpty()) return;
  if (pending_.empty() || pending_.back().fill != fill || pending_.back().colour != colour)
    pending_.push_back({fill, colour, {}});
  pending_.back().rects.push_back(r);
  MarkDirty(r);
  Cover(fill, colour, r);
  // Drawn in runs of at most 256 rectangles, while their rows are still in the cache.
  if (++pendingRects_ >= 256) DrawPending();
}

void EffectCanvas::DrawPending() {
  std::vector<PendingRun> runs;
  runs.swap(pending_);
  pendingRects_ = 0;
  if (runs.empty() || Closed() || surface == nullptr || surface->isNull()) return;
  for (const PendingRun& run : runs) DrawRun(run);
}

void EffectCanvas::DrawRun(const PendingRun& run) {
  const QRegion region = UniteAll(run.rects);
  const bool direct = Is32Bit(surface->format()) &&
                      (run.fill || (source != nullptr && surface->format() == source->format()));
  if (!direct) {
    QPainter painter(surface);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : region) {
      if (run.fill) {
        painter.fillRect(r, QColor(run.colour));
      } else {
        painter.drawImage(r.topLeft(), *source, r.translated(-origin));
      }
    }
    return;
  }
  const qsizetype dstStride = surface->bytesPerLine();
  const qsizetype srcStride = run.fill ? 0 : source->bytesPerLine();
  // Taken once: bits() checks for sharing on every call.
  uchar* const dstBits = surface->bits();
  const uchar* const srcBits = run.fill ? nullptr : source->constBits();
  // The region's rectangles come in bands of equal rows, left to right: each band is
  // drawn row by row across all its rectangles.
  auto it = region.begin();
  const auto end = region.end();
  while (it != end) {
    auto bandEnd = it;
    while (bandEnd != end && bandEnd->top() == it->top() && bandEnd->height() == it->height())
      ++bandEnd;
    for (int y = it->top(); y <= it->bottom(); ++y) {
      uchar* dstLine = dstBits + y * dstStride;
      for (auto r = it; r != bandEnd; ++r) {
        auto* dst = reinterpret_cast<quint32*>(dstLine) + r->x();
        if (run.fill) {
          std::fill(dst, dst + r->width(), static_cast<quint32>(run.colour));
        } else {
          const uchar* src = srcBits + (y - origin.y()) * srcStride +
                             static_cast<qsizetype>(r->x() - origin.x()) * 4;
          std::memcpy(dst, src, static_cast<size_t>(r->width()) * 4);
        }
      }
    }
    it = bandEnd;
  }
}

void EffectCanvas::MarkDirty(const QRect& r) {
  if (!r.isEmpty()) dirty_.push_back(r);
}

void EffectCanvas::FlushRepaint() {
  DrawPending();
  if (dirty_.empty()) return;
  if (dirty_.size() > kExactRepaintRects) {
    // Many scattered steps: their tiles, so that the region stays a few rectangles a band
    // (the window system's repaint costs by the rectangle as well as by the pixel).
    for (QRect& r : dirty_) {
      const int left = r.left() & ~(kRepaintTile - 1);
      const int top = r.top() & ~(kRepaintTile - 1);
      r = QRect(QPoint(left, top),
                QPoint(r.right() | (kRepaintTile - 1), r.bottom() | (kRepaintTile - 1)));
    }
    std::sort(dirty_.begin(), dirty_.end(), [](const QRect& a, const QRect& b) {
      return std::make_pair(a.top(), a.left()) < std::make_pair(b.top(), b.left());
    });
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
  }
  const QRegion region = UniteAll(dirty_);
  dirty_.clear();
  if (repaint && !Closed()) repaint(region);
}

void EffectCanvas::Cover(bool fill, QRgb colour, const QRect& r) {
  if (r.isEmpty()) return;
  if (fill != coverFill_ || colour != coverColour_) {
    ForgetCover();
    coverFill_ = fill;
    coverColour_ = colour;
  }
  if (r.contains(coverBounds_)) cover_.clear();  // a whole step (the mosaic's last)
  cover_.push_back(r);
  coverBounds_ |= r;
}

void EffectCanvas::ForgetCover() {
  cover_.clear();
  coverBounds_ = QRect();
}

QRegion EffectCanvas::Uncovered(bool fill, QRgb colour, const QRect& area) {
  if (area.isEmpty()) return {};
  if (fill != coverFill_ || colour != coverColour_ || cover_.empty()) return QRegion(area);
  QRegion covered = UniteAll(cover_);
  // Kept united: asked again, it costs nothing.
  cover_.assign(covered.begin(), covered.end());
  return QRegion(area).subtracted(covered);
}

bool EffectCanvas::Covers(bool fill, QRgb colour, const QRect& area) {
  if (area.isEmpty() || fill != coverFill_ || colour != coverColour_ ||
      !coverBounds_.contains(area))
    return false;
  return Uncovered(fill, colour, area).isEmpty();
}

QRect EffectCanvas::PictureArea() const {
  return QRect(origin, QSize(std::min<int>(RoundCoordinate(width), source->width()),
                             std::min<int>(RoundCoordinate(height), source->height())))
      .intersected(surface->rect());
}

bool EffectCanvas::WholePictureCopied() {
  if (Closed() || surface == nullptr || surface->isNull() || source == nullptr || source->isNull())
    return false;
  return Covers(false, 0, PictureArea());
}

bool EffectCanvas::WholeSurfaceFilled(QRgb colour) {
  if (Closed() || surface == nullptr || surface->isNull()) return false;
  return Covers(true, colour | 0xff000000u, surface->rect());
}

void EffectCanvas::CopyRestOfPicture() {
  if (Closed() || surface == nullptr || surface->isNull() || source == nullptr || source->isNull())
    return;
  for (const QRect& r : Uncovered(false, 0, PictureArea())) {
    if (pictureInPlace) {
      MarkDirty(r);
      Cover(false, 0, r);
    } else {
      Gather(false, 0, r);
    }
  }
}

void EffectCanvas::FillRestOfSurface(QRgb colour) {
  if (Closed() || surface == nullptr || surface->isNull()) return;
  colour |= 0xff000000u;
  for (const QRect& r : Uncovered(true, colour, surface->rect())) Fill(r, colour);
}

void EffectCanvas::ProcessNow() {
  const auto start = Now();
  FlushRepaint();
  const quint64 stamp = drawingStamp ? drawingStamp() : 0;
  if (processEvents) {
    processEvents();
  } else {
    platform::ProcessPendingEvents();
  }
  if (drawingStamp && drawingStamp() != stamp) ForgetCover();
  lastEvents_ = Now();
  lastEventsCost_ = *lastEvents_ - start;
}

void EffectCanvas::StepEvents() {
  const auto interval = Pacing().stepEventInterval;
  if (interval.count() > 0) {
    // The count starts at the first step: events were processed just before the effect,
    // and a repaint of its first steps alone would come sooner than a screen can show it.
    if (!lastEvents_) lastEvents_ = Now();
    // Steps that run late ask for events at most so often that their repaints (a whole
    // screen pushed to the window system, when blocks lie all over it) take no more than
    // an eighth of the time: otherwise the repaints, not the pauses, set the length.
    // Capped, so that a key or click still ends the effect within a few frames whatever
    // one processing took (a window being mapped, a nested loop).
    using Duration = std::chrono::steady_clock::duration;
    const Duration longest = std::max<Duration>(interval, kLongestEventGap);
    const Duration gap = std::clamp<Duration>(kRepaintShare * lastEventsCost_, interval, longest);
    if (Now() - *lastEvents_ < gap) return;
  }
  ProcessNow();
}

void EffectCanvas::PauseEvents() { ProcessNow(); }

std::chrono::steady_clock::time_point EffectCanvas::Now() const {
  return Pacing().now ? Pacing().now() : std::chrono::steady_clock::now();
}

void EffectCanvas::WaitUntilDue(bool testFirst) {
  for (;;) {
    if (testFirst && Stopped()) return;
    const auto now = Now();
    if (now >= due_) {
      // Late: no wait, and events only as often as the steps ask for them.
      StepEvents();
      return;
    }
    ProcessNow();
    if (!testFirst && Stopped()) return;
    const auto after = Now();
    if (after >= due_) return;
    // The rounds of the next millisecond are waited out in one sleep; events come again
    // after it, so a click ends the pause within about a millisecond.
    const auto until = std::min(due_, after + std::chrono::milliseconds(1));
    if (Pacing().sleepUntil) {
      Pacing().sleepUntil(until);
    } else {
      std::this_thread::sleep_until(until);
    }
  }
}

void EffectCanvas::PauseRounds(double n, bool testFirst) {
  // Rounds k = 1, 2, ... run while k <= n.
  if (!(n >= 1.0)) return;
  const double rounds = std::floor(std::min(n, 1e12) + 1e-6);
  const auto slot = Pacing().roundSlot;
  if (slot.count() <= 0) {
    // No time to wait out: one round's events stand for the pause.
    if (testFirst && Stopped()) return;
    StepEvents();
    return;
  }
  if (!paced_) {
    paced_ = true;
    due_ = Now();
  }
  due_ +=
      std::chrono::nanoseconds(static_cast<long long>(rounds * static_cast<double>(slot.count())));
  ++waitedPauses_;
  WaitUntilDue(testFirst);
}

void EffectCanvas::Sleep(int ms) {
  if (!Pacing().fixedSleeps || ms <= 0) return;
  if (!paced_) {
    paced_ = true;
    due_ = Now();
  }
  due_ += std::chrono::milliseconds(ms);
  ++waitedPauses_;
  if (Now() >= due_) return;
  if (Pacing().sleepUntil) {
    Pacing().sleepUntil(due_);
  } else {
    std::this_thread::sleep_until(due_);
  }
}

}  // namespace engine
