#pragma once
// The one unit every timing program measures drawing against: a full-surface copy, that
// is a picture as large as the surface drawn onto it and the whole surface repainted,
// window events processed (the repaint included when the surface is shown).
#include <QImage>
#include <QPainter>

#include "platform/events.h"
#include "platform/picturebox.h"
#include "tests/support/timing.h"

namespace bench {

// Draws `picture` over the whole of `box` and asks for its repaint.
inline void PutWholePicture(platform::PictureBox& box, const QImage& picture) {
  {
    QPainter p(&box.Canvas());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, picture);
  }
  box.Invalidate();
}

// The median of 21 full-surface copies onto `box`, in milliseconds.
inline double FullSurfaceCopyMs(platform::PictureBox& box) {
  const QSize size = box.Canvas().size();
  const QImage picture = test_support::TestPattern(size.width(), size.height());
  return test_support::MedianMs(21, [&] {
    PutWholePicture(box, picture);
    platform::DoEvents();
  });
}

}  // namespace bench
