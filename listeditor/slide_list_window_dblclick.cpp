// The slide list window's double-click: the recording or macro text question, or the slide
// shown (a movie in the movie window, a picture fitted to the main window's monitor in the
// double-click window).
#include <QFile>

#include "core/common.h"
#include "core/monitors.h"
#include "core/orientation.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/movie_window.h"
#include "listeditor/double_click_window.h"
#include "listeditor/picture_macro.h"
#include "listeditor/slide_list_window.h"
#include "listeditor/sound_services.h"
#include "platform/dialogs.h"
#include "platform/readguard.h"
#include "platform/twips.h"

namespace listeditor {

namespace {

// Separates the file name from the question in the message text.
const QString kCrLf = QStringLiteral("\r\n");

// Serves as the existence test before a linked file is deleted; the file closes again when f goes
// out of scope.
bool Opens(const QString& path) {
  QFile f(path);
  return platform::OpenForReading(f);
}

bool Asked(const QString& text, const QString& title) {
  // True only for Yes; No and a closed box count alike.
  return platform::MsgBox(text, platform::kButtonsYesNo | platform::kIconQuestion, title) ==
         platform::kAnswerYes;
}

// The picture turned upright and, unless size adjustment is off, reduced to fit the
// monitor; the work form's imaging control keeps it for the permanent wallpaper.
QImage FittedPicture(const QString& path, const core::TwipsRect& monitor) {
  core::WorkWindow& work = core::workWindow();
  // The header is read first, then the picture is loaded into the work window's imaging control.
  work.imaging.QueryImageFile(path, 0);
  work.imaging.LoadImageFile(path, 0, 0);
  // EXIF orientations 3, 6 and 8 are turned by 180, 90 and -90 degrees (the angle is given in
  // hundredths, so 18000 is 180). Any other value leaves the picture as it is.
  switch (core::GetExifOrientation(path)) {
    case 3:
      work.imaging.RotateImage(18000, true, Qt::white);
      break;
    case 6:
      work.imaging.RotateImage(9000, true, Qt::white);
      break;
    case 8:
      work.imaging.RotateImage(-9000, true, Qt::white);
      break;
    default:
      break;
  }
  // The holder receives the upright picture before any reduction.
  work.holderPicture.SetPicture(work.imaging.ImagePicture());
  const double pw = platform::PixelsToTwipsX(work.imaging.ImageWidth());
  const double ph = platform::PixelsToTwipsY(work.imaging.ImageHeight());
  const double sw = monitor.Width;
  const double sh = monitor.Height;
  // Only a picture larger than the monitor is reduced; a smaller one is never enlarged.
  if (core::AdjustsSize(core::Settings().SizeAdjustMode) && (pw > sw || ph > sh)) {
    // The tighter side sets the scale. For example, a 24000×12000-twip picture on a 19200×10800
    // monitor has ratio 2 > 1.78, so s = 0.8, giving 19200×9600 twips, which is then converted to
    // pixels.
    const double s = pw / ph > sw / sh ? sw / pw : sh / ph;
    const int w = platform::CheckedShort(s * pw / platform::TwipsPerPixelX);
    const int h = platform::CheckedShort(s * ph / platform::TwipsPerPixelY);
    work.imaging.ResizeImage(w, h, 0);
    work.holderPicture.ClearPicture();
    work.holderPicture.SetPicture(work.imaging.ImagePicture());
  }
  return work.imaging.ImagePicture();
}

}  // namespace

void SlideListWindow::onPreviewImageClicked() {
  if (!previewImage.Picture().isNull()) onSlideListDoubleClicked();
}

void SlideListWindow::onSlideListDoubleClicked() {
  doubleClickWindow();
  // The linked-file buttons go off before the action.
  for (platform::CommandButton* b : {&deleteTextButton, &editTextButton, &recordLinkedWavButton,
                                     &deleteLinkedSoundButton, &linkedSoundButton})
    b->SetEnabled(false);
  bool handled = false;
  platform::TryStep([] { core::ForgetSoundRecorder(); });
  platform::TryStep([] { core::CloseTextViewer(); });
  // The current row is deselected in both lists. The schedule list is touched only if it has that
  // row.
  const int row = slideList.ListIndex();
  platform::TryStep([this, row] {
    if (row < 0) return;
    slideList.SetSelected(row, false);
    if (row < scheduleList.ListCount()) scheduleList.SetSelected(row, false);
  });
  const QString path = slideList.List(row);
  // Without a current row there is nothing to name, record or show.
  if (path.isEmpty()) return;

  const core::ShowSettings& s = core::Settings();
  // With "WAV録音" as the only option ticked, the user is asked whether to record. On No, an
  // existing linked WAV is deleted.
  if (!s.DblClickPicture && s.DblClickRecord && !s.DblClickWallpaper && !s.DblClickText) {
    handled = true;
    const QString wav = SelectedLinkedName(QStringLiteral(".wav"));
    if (Asked(wav + kCrLf + QStringLiteral("の画像連動効果音を録音しますか ?"),
              QStringLiteral("効果音録音"))) {
      StartSoundRecorder();
    } else if (Opens(wav)) {
      DeleteLinkedWav();
    }
  }
  // With "テキスト" as the only option ticked, the same question is asked for the macro text, and the
  // method ends after it.
  if (!s.DblClickPicture && s.DblClickText && !s.DblClickWallpaper && !s.DblClickRecord) {
    const QString text = SelectedLinkedName(QStringLiteral(".txt"));
    if (Asked(text + kCrLf + QStringLiteral("のテキストファイルを作成しますか ?"),
              QStringLiteral("テキスト作成"))) {
      EditPictureMacroFile();
    } else if (Opens(text)) {
      DeletePictureMacroFile();
    }
    return;
  }
  if (!s.DblClickPicture && !s.DblClickRecord && !s.DblClickWallpaper && !s.DblClickText) return;
  // The recording question was the whole action, so nothing is shown.
  if (handled) return;

  platform::SetScreenMousePointer(11);
  // On any failure, the preview is emptied and the pointer reset before the message.
  const auto failed = [this] {
    ClearPreview();
    platform::SetScreenMousePointer(0);
    platform::MsgBox(QStringLiteral("画像ファイルが表示できません。"), platform::kIconExclamation,
                     QStringLiteral("画像ファイルエラー"));
  };
  if (core::IsMovieName(path)) {
    try {
      // A double-click within 500 ms of the last movie ending is ignored.
      if (clickGuardTimer.Enabled()) {
        platform::SetScreenMousePointer(0);
        return;
      }
      platform::SetScreenMousePointer(0);
      clickGuardTimer.SetEnabled(true);
      engine::PlayMovieModal(path);
      platform::SetScreenMousePointer(0);
      // For the next 500 ms a double-click on a movie is taken for the one just ended.
      clickGuardTimer.SetEnabled(false);
      clickGuardTimer.SetEnabled(true);
    } catch (const std::exception& e) {
      platform::LogSwallowed(platform::SwallowLabel{"movie"}, "double-click movie", e);
      // The work window's failed-load picture is emptied as well.
      platform::TryStep([] { core::workWindow().failedLoadPicture.ClearPicture(); });
      failed();
    }
    return;
  }
  try {
    // Over the main window's monitor, its own top included, as the show window is.
    const core::TwipsRect monitor = core::MonitorRectTwips(core::MainMonitorIndex());
    const QImage picture = FittedPicture(path, monitor);
    DoubleClickWindow& window = doubleClickWindow();
    window.Move(monitor.Left, monitor.Top, monitor.Width, monitor.Height);
    window.Show();
    const int w = platform::PixelsToTwipsX(picture.width());
    const int h = platform::PixelsToTwipsY(picture.height());
    // The picture is centred on the monitor. For example, a width of 19200 and w = 9600 place its
    // left edge at 4800.
    window.slidePicture.Move((monitor.Width - w) / 2.0, (monitor.Height - h) / 2.0, w, h);
    window.slidePicture.SetPicture(picture);
    platform::SetScreenMousePointer(0);
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"picture"}, "double-click picture", e);
    failed();
  }
}

}  // namespace listeditor
