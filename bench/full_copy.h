#pragma once
// The one unit every timing program measures drawing against: a full-surface copy, that
// is a picture as large as the surface drawn onto it, the whole surface repainted and the
// window system holding the result (window events processed, then a read of the screen,
// which it answers only after every request before it).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <cstddef>
#include <vector>

#include "platform/events.h"
#include "platform/picturebox.h"
#include "tests/support/timing.h"

namespace bench {

// Repaints asked for are made and the window system has them.
inline void Settle() {
  platform::ProcessPendingEvents();
  if (QScreen* primary = QGuiApplication::primaryScreen()) primary->grabWindow(0, 0, 0, 1, 1);
}

// Draws `picture` over the whole of `box` and asks for its repaint.
inline void PutWholePicture(platform::PictureBox& box, const QImage& picture) {
  {
    QPainter p(&box.Canvas());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, picture);
  }
  box.Invalidate();
}

// The median of 21 full-surface copies onto `box`, in milliseconds. The copies take turns
// among 8 distinct pictures, together larger than the processor's caches: each picture is
// read from memory, as a slide's new picture is, not from a cache the copy before filled.
inline double FullSurfaceCopyMs(platform::PictureBox& box) {
  const QSize size = box.Canvas().size();
  std::vector<QImage> pictures;
  for (int k = 0; k < 8; ++k)
    pictures.push_back(test_support::TestPattern(size.width(), size.height(), k));
  Settle();
  std::size_t next = 0;
  return test_support::MedianMs(21, [&] {
    PutWholePicture(box, pictures[next++ % pictures.size()]);
    Settle();
  });
}

}  // namespace bench
