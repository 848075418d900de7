// The slide list window's preview: the clicked row's picture fitted into the preview frame,
// the placeholder "mp4.bmp" for a movie, and the per-row buttons brought up to date.
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "core/common.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "platform/imaging.h"
#include "platform/picturefile.h"

namespace listeditor {

namespace {

constexpr int kPointerDefault = 0;
constexpr int kPointerHourglass = 11;
// The preview fills this share of the frame in its limiting direction.
constexpr double kFill = 0.9;

// The preview's own imaging control: loading a preview must not replace the picture the
// show's work window holds while a slide is being prepared.
platform::ImagingControl& PreviewImaging() {
  static platform::ImagingControl control;
  return control;
}

}  // namespace

void SlideListWindow::onSlideListClicked() {
  ListClicked = true;
  platform::RunStepsIgnoringErrors({
      [&] { ShowSelectedPreview(); },
  });
  SetRowButtons();
}

void SlideListWindow::ShowSelectedPreview() {
  // No row chosen: nothing to preview (and no missing file to report).
  if (slideList.ListIndex() < 0) return;
  ShowPreview(slideList.List(slideList.ListIndex()));
}

void SlideListWindow::ShowPreview(const QString& path) {
  if (showPictureCheck.Value() != 1) return;
  if (path == PreviewedPath) return;
  PreviewedPath = path;
  try {
    platform::SetScreenMousePointer(kPointerHourglass);
    const double fw = kFill * previewFrame.Width();
    const double fh = kFill * previewFrame.Height();
    // Decoded no larger than it is shown: a photograph need not be read whole for this.
    const QSize box(static_cast<int>(std::ceil(fw / platform::TwipsPerPixelX)),
                    static_cast<int>(std::ceil(fh / platform::TwipsPerPixelY)));
    const QString kind = path.right(3).toUpper();
    QSize natural;
    if (core::IsMovieName(path)) {
      previewPicture.SetPicture(platform::LoadPicture(
          core::Paths().AppFolder + QStringLiteral("mp4.bmp"), box, &natural));
    } else if (kind == QLatin1String("JPG") || kind == QLatin1String("BMP")) {
      previewPicture.SetPicture(platform::LoadPicture(path, box, &natural));
    } else {
      LoadPreviewImage(path, box, &natural);
    }
    if (previewPicture.Picture().isNull() || natural.isEmpty())
      throw platform::ProgramError(platform::kErrInvalidPicture, QStringLiteral("Invalid picture"));
    const double pw = natural.width() * platform::TwipsPerPixelX;
    const double ph = natural.height() * platform::TwipsPerPixelY;
    const double s = pw / ph > fw / fh ? fw / pw : fh / ph;
    const int w = static_cast<int>(std::floor(s * pw));
    const int h = static_cast<int>(std::floor(s * ph));
    previewImage.SetPicture(previewPicture.Picture());
    previewImage.Move((previewFrame.Width() - w) / 2.0, (previewFrame.Height() - h) / 2.0 + 60, w,
                      h);
    platform::SetScreenMousePointer(kPointerDefault);
  } catch (const std::exception& e) {
    // No message: the empty preview says it; the same row is not tried again.
    platform::LogSwallowed(platform::SwallowLabel{"preview"}, "slide preview", e);
    previewPicture.ClearPicture();
    previewImage.SetPicture(QImage());
    platform::SetScreenMousePointer(kPointerDefault);
  }
}

void SlideListWindow::LoadPreviewImage(const QString& path, QSize box, QSize* natural) {
  platform::ImagingControl& lead = PreviewImaging();
  lead.ReleaseImage();
  // Read as a show reads it, within the same bounds: a picture is never held whole for
  // a preview a few hundred pixels wide.
  lead.LoadImageFileScaled(path, std::max(box.width(), 1), std::max(box.height(), 1));
  *natural = QSize(lead.SourceWidth(), lead.SourceHeight());
  if (lead.ImageBitsPerPixel() != 24) lead.SetColorResolution(24, 4, 0, 0);
  previewPicture.SetPicture(lead.ImagePicture());
  // The control need not keep a second copy of the picture.
  lead.ReleaseImage();
}

}  // namespace listeditor
