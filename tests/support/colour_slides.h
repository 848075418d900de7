#pragma once
// The end-to-end shows' slides: screen-sized pictures of one colour each, which a screenshot
// tells apart.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include "tests/support/virtual_display.h"

namespace test_support {

inline constexpr QRgb kSlideColours[] = {qRgb(220, 30, 30), qRgb(30, 200, 60), qRgb(40, 60, 230)};

// A screen-sized picture of one colour at `path`; false when it could not be written.
[[nodiscard]] inline bool WriteScreenPicture(const QString& path, QRgb colour) {
  QImage picture(VirtualDisplay::kWidth, VirtualDisplay::kHeight, QImage::Format_RGB32);
  picture.fill(colour);
  return picture.save(path);
}

// Slide i (from 0) of the folder: a picture of its colour with its macro beside it; the
// picture's path, or an empty one when a file cannot be written.
inline QString WriteColourSlide(const QString& folder, int i, const QByteArray& macroText) {
  const QString path = folder + QStringLiteral("/slide%1.png").arg(i + 1);
  QFile macro(folder + QStringLiteral("/slide%1.txt").arg(i + 1));
  if (!WriteScreenPicture(path, kSlideColours[i]) || !macro.open(QIODevice::WriteOnly) ||
      macro.write(macroText) != macroText.size() || !macro.flush())
    return {};
  return path;
}

}  // namespace test_support
