#pragma once
// Picture preparation of a slide: the file becomes an upright, 24-bit picture fitted to
// the monitor (full-screen show) or the preview box (main window), held in the hidden
// holder WorkWindow::holderPicture, shown in the preview box MainWindow.previewBox and, in the
// full-screen show, selected as the current picture (PictureMemDC) that the transition effects
// copy.
//
// The picture is decoded no larger than it will ever be shown: a large JPEG is decoded at
// a reduced DCT scale. What is kept as the "unscaled" copy (WorkWindow::unscaledImaging) is
// still the picture fitted into the whole monitor, which is the most any later refit
// (full-screen start, closing the show window) asks of it. LoadedPictureWidth and
// LoadedPictureHeight keep the file's own size.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "core/state.h"

class QObject;

namespace platform {
class BackgroundJob;
class ImagingControl;
class PictureBox;
}  // namespace platform

namespace engine {

// The share of the monitor a picture may fill in the full-screen show, by PictureSizeMode:
// 1, 0.8, 0.6, 0.4, 0.2, 0.2 + 0.5 r (mode 5, one r for both sides); 0 for mode 6 (no
// target) and any other mode.
double PictureSizeFactor(core::PictureSize pictureSizeMode, double r);

// Makes WorkWindow::unscaledImaging hold the current picture at its loaded size (LoadedPictureWidth
// x LoadedPictureHeight) when the slide player kept a reduced decode of it; throws when the file
// can no longer be read. The decode runs on a worker within the workers' memory budget; window
// events are processed while it runs.
void HoldPictureWhole();

// Everything the fit of one picture depends on. Sizes in twips.
struct FitRequest {
  bool fullScreen = false;
  core::SizeAdjust sizeAdjustMode = core::SizeAdjust::ShrinkToFit;
  core::PictureSize pictureSizeMode = core::PictureSize::WholeScreen;
  double pictureScale = 0;  // PICRESIZE factor; 0 = none
  double factor = 1;        // PictureSizeFactor of the mode
  int monitorWidth = 0;
  int monitorHeight = 0;
  int boxWidth = 0;  // the preview box (main window)
  int boxHeight = 0;
  int pictureWidth = 0;  // the picture as loaded, upright
  int pictureHeight = 0;
};

// The fitted size in pixels, or nothing when the picture keeps its size. Full screen: a
// picture larger than its target box is fitted (調整１ inside the box; 調整２ covering it,
// a portrait picture at 1.125 times the box height); the main window fits to the preview
// box (調整１ only when larger, 調整２ always). A side above 32767 pixels raises ProgramError 6;
// a side below one pixel becomes one.
std::optional<QSize> FittedPictureSize(const FitRequest& request);

// The steps of a slide's picture, in the order the slide player runs them.

// First half: completes a path without a folder with AppFolder (the list entry keeps the
// completed path), sets CurrentSlideFileName, shows the busy pointer in the full-screen
// show, applies the overlay filter to the picture still on the screen, loads the new
// picture into WorkWindow::imaging (a failed load is retried once plainly, without the turn),
// turns a ".jpg" upright by its EXIF orientation, converts it to 24 bits and keeps the
// copy in WorkWindow::unscaledImaging. Throws when the picture cannot be read. The decoding runs on
// a worker thread; window events are processed while it runs. When the picture was not prepared
// ahead, the pictures of `nextInOrder` (the slides that follow in the show's order) are begun
// beside it.
void PrepareSlidePicture(const QStringList& nextInOrder = {});
// Second half: the holder gets the picture, LoadedPictureWidth/Height are set, the picture
// is fitted, the holder gets the fitted picture and the preview box is sized and shows
// it. Throws when the fit fails (a side above 32767 pixels).
void FitSlidePicture();
// Makes the holder's picture the current picture of the effects (full-screen show).
void MakePictureDC();

// The pictures of the slides that come next in the show's order (`paths`, nearest
// first), prepared on the workers while the present slide is shown, begun once the event
// queue runs again; an empty list drops everything prepared. At most PicturesAheadLimit()
// are held, the nearest first; one that is no longer among the next slides is dropped. A
// slide uses its picture only when its file (size, time stamp) and the fit's inputs
// (monitor, size modes, preview box, overlay) are still the same. A picture that cannot
// be read is reported at its own slide.
//
// Memory: each picture held ahead keeps its decode (no larger than the monitor needs,
// at least the monitor), its fitted copy and, without a display effect, the composed
// show surface: about 30 MB for a 24-megapixel picture on a 1920 x 1080 monitor; at most
// as many pictures are decoded at once as there are workers.
void PreparePicturesAhead(const QStringList& paths);
void DiscardPictureAhead();
// How many pictures are held ahead: one more than there are workers, and a worker for
// every core the process may use but one (at least one, at most three): 4 on four cores.
int PicturesAheadLimit();
// Tests: the turn of every first load fails after its decode (as a damaged orientation tag
// makes it), so that the plain second load runs.
void SetTurnFailsForTests(bool fails);
// Tests and benchmarks: sets how many pictures are held ahead and decoded at once.
void SetPicturesAheadLimit(int pictures, int workers);
// For tests and benchmarks: true when the picture of `path` is held ahead, once its
// preparation has finished; the paths held ahead, nearest first; and how many
// preparations have begun.
bool PictureAheadFor(const QString& path);
QStringList PicturesAhead();
int PicturesDecoded();
// For benchmarks: the memory the latest decode reserved (bytes, the estimate).
long long LastDecodeReserved();

// A picture prepared ahead for a full-screen show without a display effect comes with the
// whole show surface composed on the worker: the surface's background and the picture at
// its place. Gives it to `surface` when it was composed for `picture` covering `covered`
// and the surface is cleared in that background colour; it is offered once, to the
// slide's display. False: the caller draws as usual.
bool AdoptPreparedSurface(platform::PictureBox& surface, const QImage& picture,
                          const QRect& covered);
// True when a surface composed for `picture` covering `covered` waits to be adopted.
bool PreparedSurfaceWaits(const QImage& picture, const QRect& covered);
// For tests: how many composed surfaces were taken.
int PreparedSurfacesAdopted();

// A picture for a small view (the slide list's preview), made on the workers as the show's
// pictures are: `load` decodes it no larger than `box` (pixels) and gives the file's own
// size, within the workers' memory budget, before the pictures prepared ahead; it is given
// the imaging control that has read the file's header, which a load through it reuses. `done` runs
// on the interface thread with the picture, or with the load's error, unless the job was
// cancelled first or `context` is gone.
struct BoxedPicture {
  QImage picture;
  QSize natural;
  std::exception_ptr error;
};
using BoxedLoad = std::function<QImage(platform::ImagingControl& queried, const QString& path,
                                       QSize box, QSize* natural)>;
std::shared_ptr<platform::BackgroundJob> StartBoxedPicture(
    const QString& path, QSize box, BoxedLoad load, QObject* context,
    std::function<void(const BoxedPicture&)> done);
// For tests: how many such decodes have ended, each handed on (queued) unless cancelled.
int BoxedPicturesMade();

// The whole preparation of the slide at CurrentSlideIndex, as one: both halves and, in the
// full-screen show, the memory DC.
void PreparePicture();

// The overlay filter of OverlayMode on the picture still on the full-screen window (only
// while one is up and its memory DC is live), shown again through PresentImagingBitmap.
void ApplyOverlayFilter();

// The path a slide's picture is loaded from: a path without any "/" is a name in
// AppFolder.
QString CompletedSlidePath(const QString& path);

// True when the slide player turns the file upright by its EXIF tag: its last three
// characters, upper-cased, are "JPG".
bool TurnsByExif(const QString& path);

}  // namespace engine
