// The slide list window's preview: the clicked row's picture fitted into the preview frame,
// the placeholder "mp4.bmp" for a movie, and the per-row buttons brought up to date. The
// picture is made on the pictures' workers: the list answers every click meanwhile, and a
// later click's picture takes the place of one still to come.
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/common.h"
#include "core/state.h"
#include "engine/picture_prep.h"
#include "listeditor/slide_list_window.h"
#include "platform/background.h"
#include "platform/imaging.h"
#include "platform/picturefile.h"

namespace listeditor {

namespace {

constexpr int kPointerDefault = 0;
constexpr int kPointerHourglass = 11;
// The preview fills this share of the frame in its limiting direction.
constexpr double kFill = 0.9;

}  // namespace

void SlideListWindow::onSlideListClicked() {
  ListClicked = true;
  FollowSelection();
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
  // An earlier row's picture still to come is no longer wanted.
  DropPendingPreview();
  const int request = ++previewRequest_;
  try {
    platform::SetScreenMousePointer(kPointerHourglass);
    // Decoded no larger than it is shown: a photograph need not be read whole for this.
    const QSize box(
        static_cast<int>(std::ceil(kFill * previewFrame.Width() / platform::TwipsPerPixelX)),
        static_cast<int>(std::ceil(kFill * previewFrame.Height() / platform::TwipsPerPixelY)));
    const QString kind = path.right(3).toUpper();
    QString file = path;
    engine::BoxedLoad load = &SlideListWindow::LoadPreviewImage;
    const auto system = [](platform::ImagingControl&, const QString& file, QSize box,
                           QSize* natural) { return platform::LoadPicture(file, box, natural); };
    if (core::IsMovieName(path)) {
      file = core::Paths().AppFolder + QStringLiteral("mp4.bmp");
      load = system;
    } else if (kind == QLatin1String("JPG") || kind == QLatin1String("BMP")) {
      load = system;
    }
    // Made on the workers as the show's pictures are; the list answers meanwhile.
    previewJob_ = engine::StartBoxedPicture(file, box, load, this,
                                            [this, request](const engine::BoxedPicture& made) {
                                              if (request == previewRequest_)
                                                ShowArrivedPreview(made);
                                            });
  } catch (const std::exception& e) {
    // No message: the empty preview says it; the same row is not tried again.
    platform::LogSwallowed(platform::SwallowLabel{"preview-start"}, "slide preview", e);
    EmptyFailedPreview();
  }
}

void SlideListWindow::ShowArrivedPreview(const engine::BoxedPicture& made) {
  previewJob_.reset();
  try {
    if (made.error) std::rethrow_exception(made.error);
    if (made.picture.isNull() || made.natural.isEmpty())
      throw platform::ProgramError(platform::kErrInvalidPicture, QStringLiteral("Invalid picture"));
    previewPicture.SetPicture(made.picture);
    const double fw = kFill * previewFrame.Width();
    const double fh = kFill * previewFrame.Height();
    const double pw = made.natural.width() * platform::TwipsPerPixelX;
    const double ph = made.natural.height() * platform::TwipsPerPixelY;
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
    EmptyFailedPreview();
  }
}

void SlideListWindow::EmptyFailedPreview() {
  previewPicture.ClearPicture();
  previewImage.SetPicture(QImage());
  platform::SetScreenMousePointer(kPointerDefault);
}

void SlideListWindow::DropPendingPreview() {
  ++previewRequest_;
  if (!previewJob_) return;
  previewJob_->Cancel();
  previewJob_.reset();
  platform::SetScreenMousePointer(kPointerDefault);
}

bool SlideListWindow::PreviewPending() const { return previewJob_ != nullptr; }

QImage SlideListWindow::LoadPreviewImage(platform::ImagingControl& lead, const QString& path,
                                         QSize box, QSize* natural) {
  // Read as a show reads it, within the same bounds: a picture is never held whole for
  // a preview a few hundred pixels wide.
  lead.LoadImageFileScaled(path, std::max(box.width(), 1), std::max(box.height(), 1));
  *natural = QSize(lead.SourceWidth(), lead.SourceHeight());
  if (lead.ImageBitsPerPixel() != 24) lead.SetColorResolution(24, 4, 0, 0);
  return lead.ImagePicture();
}

}  // namespace listeditor
