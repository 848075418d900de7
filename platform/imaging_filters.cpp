// Picture filters of the imaging control, used by the picture macros and the overlay.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/imaging.h"
#include "platform/program_error.h"

namespace platform {
namespace {

// Opaque pictures as RGB32; transparent ones keep their alpha, unpremultiplied.
QImage ToWorkingFormat(const QImage& image) {
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                       : QImage::Format_RGB32);
}

// Transparent pixels are painted over a white canvas with QPainter's default source-over blending,
// so filters that drop alpha see white there and not whatever colour a transparent pixel carries.
QImage FlattenOnWhite(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  QImage out(image.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.drawImage(0, 0, image);
  return out;
}

inline int Clamp255(int v) { return std::clamp(v, 0, 255); }

}  // namespace

void ImagingControl::GrayscaleImage() {
  RequireImage();
  if (image_.format() == QImage::Format_Grayscale8) return;
  // Flattening first matters because the conversion to Grayscale8 discards alpha.
  image_ = FlattenOnWhite(image_).convertToFormat(QImage::Format_Grayscale8);
}

void ImagingControl::ReverseImage() {
  RequireImage();
  image_ = image_.mirrored(true, false);
}

void ImagingControl::FlipImage() {
  RequireImage();
  image_ = image_.mirrored(false, true);
}

void ImagingControl::InvertImage() {
  RequireImage();
  // A non-zero colour count marks an indexed picture, whose pixel data are indexes into the table.
  if (image_.colorCount() > 0) {
    // Palette pictures: invert the colours, not the indexes.
    QList<QRgb> table = image_.colorTable();
    for (QRgb& c : table) c = qRgba(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), qAlpha(c));
    image_.setColorTable(table);
    return;
  }
  // InvertRgb leaves the alpha channel as it is.
  image_.invertPixels(QImage::InvertRgb);
}

void ImagingControl::MosaicImage(int tileSize) {
  RequireImage();
  if (tileSize < 1) {
    throw ProgramError(kErrInvalidCall, QStringLiteral("Invalid tile size %1").arg(tileSize),
                       QStringLiteral("ImagingControl"));
  }
  // A tile of one pixel is its own mean, so the picture is returned unchanged, format included.
  if (tileSize == 1) return;
  QImage img = ToWorkingFormat(image_);
  const int w = img.width();
  const int h = img.height();
  for (int ty = 0; ty < h; ty += tileSize) {
    // Tiles on the right and bottom edges are cut to what is left, e.g. a width of 10 with tiles
    // of 4 gives tiles 4, 4 and 2 wide.
    const int th = std::min(tileSize, h - ty);
    for (int tx = 0; tx < w; tx += tileSize) {
      const int tw = std::min(tileSize, w - tx);
      // Sums are 64-bit so that a large tile's total of up to 255 per pixel and channel cannot
      // overflow.
      long long r = 0, g = 0, b = 0, a = 0;
      for (int y = ty; y < ty + th; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = tx; x < tx + tw; ++x) {
          r += qRed(line[x]);
          g += qGreen(line[x]);
          b += qBlue(line[x]);
          a += qAlpha(line[x]);
        }
      }
      // Never zero, since the loop bounds keep tw and th at least 1; adding n / 2 rounds to
      // nearest, e.g. reds 10 and 11 give (21 + 1) / 2 = 11.
      const long long n = static_cast<long long>(tw) * th;
      const QRgb mean = qRgba(static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                              static_cast<int>((b + n / 2) / n), static_cast<int>((a + n / 2) / n));
      for (int y = ty; y < ty + th; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(line + tx, line + tx + tw, mean);
      }
    }
  }
  image_ = img;
}

void ImagingControl::PencilFilterStep(int level) {
  RequireImage();
  const QImage src = FlattenOnWhite(image_);
  const int w = src.width();
  const int h = src.height();
  QImage dst(w, h, QImage::Format_RGB32);
  // Level 0 gives a black picture; levels above 100 act as 100.
  const int strength = std::clamp(level, 0, 100);
  // Sobel gradient per channel; level 8 maps a clear edge to full brightness.
  for (int y = 0; y < h; ++y) {
    // Rows and columns past the border are clamped to the edge, so edge pixels use copies of
    // themselves as neighbours.
    const QRgb* up = reinterpret_cast<const QRgb*>(src.constScanLine(std::max(y - 1, 0)));
    const QRgb* mid = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    const QRgb* down = reinterpret_cast<const QRgb*>(src.constScanLine(std::min(y + 1, h - 1)));
    QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int l = std::max(x - 1, 0);
      const int r = std::min(x + 1, w - 1);
      // Alpha is set opaque; shifts 0, 8 and 16 reach blue, green and red in QRgb's layout.
      QRgb result = 0xff000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        auto v = [shift](QRgb p) { return static_cast<int>((p >> shift) & 0xff); };
        const int gx =
            v(up[r]) + 2 * v(mid[r]) + v(down[r]) - v(up[l]) - 2 * v(mid[l]) - v(down[l]);
        const int gy =
            v(down[l]) + 2 * v(down[x]) + v(down[r]) - v(up[l]) - 2 * v(up[x]) - v(up[r]);
        // A step from 0 to 255 between left and right gives gx = 4 × 255 = 1020, so level 1 yields
        // 1020 / 16 = 63.
        result |= static_cast<QRgb>(Clamp255((std::abs(gx) + std::abs(gy)) * strength / 16))
                  << shift;
      }
      out[x] = result;
    }
  }
  image_ = dst;
}

void ImagingControl::PencilFinishStep() {
  // Bright outlines on dark become dark strokes on white.
  InvertImage();
}

void ImagingControl::MetalFilterStep(int direction, int depth) {
  RequireImage();
  const QImage src = FlattenOnWhite(image_);
  const int w = src.width();
  const int h = src.height();
  const double radians = direction * M_PI / 180.0;
  // Offset towards the light: 0 degrees is from the top, angles run clockwise.
  const int lx = static_cast<int>(std::lround(std::sin(radians)));
  // Both offsets round to -1, 0 or 1; at 90 degrees lx = 1 and ly = 0, comparing the right
  // neighbour with the left one.
  const int ly = static_cast<int>(std::lround(-std::cos(radians)));
  // Depth is clamped to 0..1000, giving a gain of 0 to 4; depth 0 yields flat grey 128.
  const double gain = std::clamp(depth, 0, 1000) / 250.0;
  QImage dst(w, h, QImage::Format_RGB32);
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return reinterpret_cast<const QRgb*>(src.constScanLine(y))[x];
  };
  for (int y = 0; y < h; ++y) {
    QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb lit = at(x + lx, y + ly);
      const QRgb shade = at(x - lx, y - ly);
      // Mid grey plus the scaled difference, e.g. lit red 200, shade red 100, depth 250: 128 + 100
      // = 228.
      out[x] = qRgb(Clamp255(128 + static_cast<int>(gain * (qRed(lit) - qRed(shade)))),
                    Clamp255(128 + static_cast<int>(gain * (qGreen(lit) - qGreen(shade)))),
                    Clamp255(128 + static_cast<int>(gain * (qBlue(lit) - qBlue(shade)))));
    }
  }
  image_ = dst;
}

}  // namespace platform
