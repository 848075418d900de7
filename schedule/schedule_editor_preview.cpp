// The schedule editor's preview of the current row's picture; movies show "mp4.bmp".
#include <QFileInfo>
#include <cmath>

#include "core/state.h"
#include "core/work_window.h"
#include "platform/imaging.h"
#include "platform/picturefile.h"
#include "schedule/schedule_editor.h"

namespace schedule {

namespace {

constexpr int kHourglass = 11;
constexpr int kDefaultPointer = 0;

// Movie kinds are matched on the upper-cased last three characters of the path. They show the
// shared placeholder picture instead of loading the movie file.
bool IsMovie(const QString& kind) {
  return kind == QLatin1String("MP4") || kind == QLatin1String("WMV") ||
         kind == QLatin1String("MOV") || kind == QLatin1String("AVI");
}

// The name part of the path when it names a file that is there, else the empty text.
QString FoundFileName(const QString& path) {
  if (path.isEmpty()) return {};
  const QFileInfo info(path);
  return info.isFile() ? info.fileName() : QString();
}

}  // namespace

// Scales the picture with its proportions kept until its limiting side fills 90% of the frame,
// centres it across, and centres it down with a shift of 60. For a 1000 x 800 frame and a 400 x
// 200 picture, the box is 900 x 720 and 2 > 1.25, so s = 900 / 400 = 2.25. That gives 900 x 450 at
// left 50 and top 60 + 175 = 235.
PreviewPlace FitPreview(double frameWidth, double frameHeight, double pw, double ph) {
  const double k = 0.9;
  const double boxW = k * frameWidth;
  const double boxH = k * frameHeight;
  const double s = pw / ph > boxW / boxH ? boxW / pw : boxH / ph;
  PreviewPlace place;
  place.width = static_cast<int>(std::floor(s * pw));
  place.height = static_cast<int>(std::floor(s * ph));
  place.left = (frameWidth - place.width) / 2;
  place.top = 60 + (frameHeight - place.height) / 2;
  return place;
}

void ScheduleEditor::ShowSchedulePreview(const QString& path) {
  if (path == PreviewedPath) return;
  // The path is recorded before the check-box test. A path met while the preview is off therefore
  // counts as shown, and a repeat call with it does nothing.
  PreviewedPath = path;
  if (previewCheck.Value() != 1) return;
  platform::SetScreenMousePointer(kHourglass);
  try {
    fileNameLabel.SetCaption(FoundFileName(path));
    // A name such as "a.jpeg" gives "PEG", so it goes through the imaging load rather than the
    // direct one.
    const QString kind = path.right(3).toUpper();
    if (IsMovie(kind)) {
      previewPicture.SetPicture(
          platform::LoadPicture(core::Paths().AppFolder + QStringLiteral("mp4.bmp")));
    } else if (kind == QLatin1String("JPG") || kind == QLatin1String("BMP")) {
      previewPicture.SetPicture(platform::LoadPicture(path));
    } else {
      LoadPreviewByImaging(path);
    }
    const QImage& picture = previewPicture.Picture();
    // A load that left no picture goes to the catch, which clears both pictures so no earlier
    // image stays up.
    if (picture.isNull()) throw platform::ProgramError(platform::kErrImageNone, "No picture");
    const PreviewPlace place = FitPreview(previewFrame.Width(), previewFrame.Height(),
                                          picture.width() * platform::TwipsPerPixelX,
                                          picture.height() * platform::TwipsPerPixelY);
    previewImage.SetPicture(picture);
    previewImage.Move(place.left, place.top, place.width, place.height);
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"preview"}, "schedule preview", e);
    previewPicture.ClearPicture();
    previewImage.SetPicture(previewPicture.Picture());
  }
  platform::SetScreenMousePointer(kDefaultPointer);
}

void ScheduleEditor::LoadPreviewByImaging(const QString& path) {
  core::WorkWindow& work = core::workWindow();
  work.holderPicture.ClearPicture();
  work.imaging.LoadImageFile(path, 0, 0);
  // Pictures of any other depth are converted to 24 bits before the preview takes them.
  if (work.imaging.ImageBitsPerPixel() != 24) work.imaging.SetColorResolution(24, 4, 0, 0);
  previewPicture.SetPicture(work.imaging.ImagePicture());
}

void ScheduleEditor::onPreviewCheckClicked() {
  if (previewCheck.Value() != 0) return;
  previewPicture.ClearPicture();
  previewImage.SetPicture(previewPicture.Picture());
}

}  // namespace schedule
