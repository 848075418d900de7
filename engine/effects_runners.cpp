// The display and erase runners: choice, placing, the effect on the show window, the
// final whole copy or clear, and the frame of an overlaid picture.
#include <QPointer>

#include "core/monitors.h"
#include "core/state.h"
#include "engine/effects.h"
#include "engine/picture_prep.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "platform/events.h"
#include "platform/random.h"
#include "platform/twips.h"

namespace engine {

namespace {

std::function<void(const QRect&)>& StepObserver() {
  static std::function<void(const QRect&)> observer;
  return observer;
}

// Where the picture lies on the show surface.
QRect PictureCovered(const QImage& source) {
  const core::SurfaceState& surfaces = core::Surfaces();
  return QRect(QPoint(surfaces.PictureLeft, surfaces.PictureTop),
               PictureHolderSize().boundedTo(source.size()));
}

// The canvas of an effect on the show window's visible surface. A window that is closed
// (or was never loaded) is not drawn on and not loaded again. `wholePictureNext`: the
// caller copies the whole picture before anything else can read or paint the surface.
EffectCanvas ShowCanvas(EffectSide side, bool wholePictureNext = false) {
  const core::ShowSettings& s = core::Settings();
  const core::SurfaceState& surfaces = core::Surfaces();
  EffectCanvas c;
  c.side = side;
  QPointer<ShowWindow> screen(ShowWindowIfLoaded());
  c.source = &PictureMemDCImage();
  const QSize size = PictureHolderSize();
  c.width = size.width();
  c.height = size.height();
  c.origin = QPoint(surfaces.PictureLeft, surfaces.PictureTop);
  if (screen) {
    const bool drawn = wholePictureNext && !c.source->isNull() && !screen->IsClosed() &&
                       !core::Flags().ShowScreenClosed;
    const QRect covered = PictureCovered(*c.source);
    // A surface the worker composed for this picture is taken whole; one cleared for it
    // gets its background only around it.
    c.pictureInPlace = drawn && AdoptPreparedSurface(screen->showSurface, *c.source, covered);
    c.surface = drawn ? &screen->showSurface.CanvasToCover(covered) : &screen->showSurface.Canvas();
  }
  c.speed = side == EffectSide::Display ? s.DisplayEffectSpeed : s.EraseEffectSpeed;
  c.fixedSpeed = s.EffectSpeedFixed;
  c.delayFactor = core::Flags().EffectDelayFactor;
  c.repaint = [screen](const QRegion& r) {
    if (screen)
      screen->showSurface.update(r.translated(screen->showSurface.contentsRect().topLeft()));
  };
  c.stopRequested = [] { return core::Flags().EffectStop; };
  c.surfaceClosed = [screen] {
    return !screen || screen->IsClosed() || core::Flags().ShowScreenClosed;
  };
  c.processEvents = [] { platform::ProcessPendingEvents(); };
  c.random = [] { return platform::Rnd(); };
  c.onStep = StepObserver();
  c.drawingStamp = [screen]() -> quint64 {
    return screen ? screen->showSurface.DrawingStamp() : 0;
  };
  return c;
}

// The effect a runner runs for a random or in-turn choice.
Effect ChooseCode(Effect chosen, short& turn) {
  if (chosen == Effect::Random) return RandomEffectCode(platform::Rnd());
  if (chosen == Effect::InTurn) return EffectCodeInTurn(turn);
  return chosen;
}

}  // namespace

EffectState& Effects() {
  static EffectState state;
  return state;
}

void SetEffectStepObserver(std::function<void(const QRect&)> observer) {
  StepObserver() = std::move(observer);
}

void BlitWholePicture(bool pictureDrawn) {
  EffectCanvas c = ShowCanvas(EffectSide::Display);
  const QPointer<ShowWindow> screen(ShowWindowIfLoaded());
  const quint64 stamp = screen ? screen->showSurface.DrawingStamp() : 0;
  const qint64 picture = c.source->cacheKey();
  c.PauseEvents();
  c.pictureInPlace = pictureDrawn && screen && screen->showSurface.DrawingStamp() == stamp &&
                     c.source->cacheKey() == picture;
  const bool shownAlready = c.pictureInPlace;
  c.DrawAs(EffectSide::Display, 0, 0, c.width, c.height);
  if (shownAlready) {
    // Drawn whole before those events and nothing drawn since: their repaint showed it;
    // painting the same pixels again would only push a whole surface to the screen.
    c.ForgetRepaint();
  } else {
    c.FlushRepaint();
    // The finished picture is on the screen at once, whatever the slide does next.
    if (screen && !screen->IsClosed() && !core::Flags().ShowScreenClosed)
      screen->showSurface.repaint();
  }
  core::Flags().EffectStop = false;
}

void ClearShowSurface(std::optional<QRgb> filledWith) {
  const QPointer<ShowWindow> before(ShowWindowIfLoaded());
  const quint64 stamp = before ? before->showSurface.DrawingStamp() : 0;
  platform::ProcessPendingEvents();
  ShowWindow* screen = ShowWindowIfLoaded();
  if (screen && !screen->IsClosed() && !core::Flags().ShowScreenClosed) {
    if (filledWith && screen == before && screen->showSurface.DrawingStamp() == stamp) {
      // Those events painted the fills and nothing drew since.
      screen->showSurface.ClsPainted(*filledWith);
    } else {
      screen->showSurface.Cls();
    }
  }
  core::Flags().EffectStop = false;
}

void PaceDisplayStep() {
  EffectCanvas c = ShowCanvas(EffectSide::Display);
  PaceStripStep(c, Effects().DisplayEffectUsed);
}

void PaceEraseStep() {
  EffectCanvas c = ShowCanvas(EffectSide::Erase);
  PaceStripStep(c, Effects().EraseEffectUsed);
}

void RunDisplayEffect() {
  core::ShowSettings& s = core::Settings();
  core::RunFlags& flags = core::Flags();
  core::SurfaceState& surfaces = core::Surfaces();

  // The main window's monitor (the primary one when the window lies on none).
  const core::TwipsRect monitor = core::MonitorRectTwips(core::MainMonitorIndex());
  flags.EffectStop = false;

  // Placing, for every picture whatever the effect.
  const QSize picture = PictureHolderSize();
  const double freeX =
      monitor.Width - static_cast<double>(picture.width()) * platform::TwipsPerPixelX;
  const double freeY =
      monitor.Height - static_cast<double>(picture.height()) * platform::TwipsPerPixelY;
  double fx = 0.5, fy = 0.5;
  if (s.PicturePositionFixed) {
    fx = s.PicturePositionX;
    fy = s.PicturePositionY;
  } else if (s.PicturePosition == core::PicturePlace::Random) {
    fx = platform::Rnd();
    fy = platform::Rnd();
  }
  surfaces.PictureLeft = PlacePicture(freeX, fx, platform::TwipsPerPixelX);
  surfaces.PictureTop = PlacePicture(freeY, fy, platform::TwipsPerPixelY);

  EffectState& effects = Effects();
  effects.DisplayEffectUsed = ChooseCode(s.DisplayEffect, flags.DisplayEffectTurn);

  bool pictureDrawn = false;
  if (effects.DisplayEffectUsed == Effect::None) {
    // The events come before the canvas is taken: a paint in them lays the whole
    // background. A surface composed ahead has its background: taken first, the next paint
    // shows the picture, not the bare background a moment before it.
    if (!PreparedSurfaceWaits(PictureMemDCImage(), PictureCovered(PictureMemDCImage())))
      platform::ProcessPendingEvents();
    EffectCanvas c = ShowCanvas(EffectSide::Display, true);
    c.Draw(0, 0, c.width, c.height);
    c.FlushRepaint();
    pictureDrawn = !c.Closed();
  } else {
    EffectCanvas c = ShowCanvas(EffectSide::Display);
    RunEffectCode(c, effects.DisplayEffectUsed, s.DisplaySlitCount, s.DisplayMosaicCount,
                  s.MosaicDelayAdjust);
    // The effect ends on the whole picture: only what the steps left is copied and
    // repainted (the corners the effect from the outside passes over, or the rest after
    // a stop), and no final copy follows unless something draws on the surface first.
    c.CopyRestOfPicture();
    c.FlushRepaint();
    pictureDrawn = c.WholePictureCopied();
  }

  // Completes whatever the steps left, after a stop as well.
  BlitWholePicture(pictureDrawn);

  if (core::Overlays(s.OverlayMode) && !s.Borderless) {
    EffectCanvas c = ShowCanvas(EffectSide::Display);
    DrawOverlayFrame(c, surfaces.PictureLeft, surfaces.PictureTop, picture.width(),
                     picture.height());
    c.FlushRepaint();
  }
}

void RunEraseEffect() {
  core::ShowSettings& s = core::Settings();
  core::RunFlags& flags = core::Flags();
  flags.EffectStop = false;

  const bool skipped = !flags.FullScreenShowActive ||
                       (core::Lists().CurrentSlideIndex == 1 && flags.NoEraseAtStart) ||
                       s.EraseEffect == Effect::None || flags.SkipEraseEffect;
  if (!skipped) {
    flags.NoEraseAtStart = false;
    EffectState& effects = Effects();
    if (s.EraseEffect == Effect::LinkedToDisplay) {
      effects.EraseEffectUsed = LinkedEraseCode(effects.DisplayEffectUsed);
    } else {
      effects.EraseEffectUsed = ChooseCode(s.EraseEffect, flags.EraseEffectTurn);
    }
    std::optional<QRgb> filledWith;
    {
      EffectCanvas c = ShowCanvas(EffectSide::Erase);
      RunEffectCode(c, effects.EraseEffectUsed, s.EraseSlitCount, s.EraseMosaicCount,
                    s.MosaicDelayAdjust);
      // When the clear that follows leaves the surface in the erase's colour, what the steps
      // left is filled now, so that the clear has nothing more to paint.
      const ShowWindow* screen = ShowWindowIfLoaded();
      if (screen && screen->showSurface.ClearsTo(kEraseColour)) c.FillRestOfSurface(kEraseColour);
      c.FlushRepaint();
      if (c.WholeSurfaceFilled(kEraseColour)) filledWith = kEraseColour;
    }
    ClearShowSurface(filledWith);
  }
  ReleasePictureDC();
}

// ---- the named routines, each on the show window --------------------------------------

namespace {

void RunNamed(EffectSide side, Effect code) {
  const core::ShowSettings& s = core::Settings();
  const bool display = side == EffectSide::Display;
  EffectCanvas c = ShowCanvas(side);
  RunEffectCode(c, code, display ? s.DisplaySlitCount : s.EraseSlitCount,
                display ? s.DisplayMosaicCount : s.EraseMosaicCount, s.MosaicDelayAdjust);
  c.FlushRepaint();
}

}  // namespace

void DisplayFromCentre() { RunNamed(EffectSide::Display, Effect::FromCentre); }
void DisplayFromOutside() { RunNamed(EffectSide::Display, Effect::FromOutside); }
void EraseFromCentre() { RunNamed(EffectSide::Erase, Effect::FromCentre); }
void EraseFromOutside() { RunNamed(EffectSide::Erase, Effect::FromOutside); }
void DisplayHorizontalSlits() { RunNamed(EffectSide::Display, Effect::HorizontalSlits); }
void DisplayVerticalSlits() { RunNamed(EffectSide::Display, Effect::VerticalSlits); }
void DisplayMosaic() { RunNamed(EffectSide::Display, Effect::Mosaic); }
void EraseHorizontalSlits() { RunNamed(EffectSide::Erase, Effect::HorizontalSlits); }
void EraseVerticalSlits() { RunNamed(EffectSide::Erase, Effect::VerticalSlits); }
void EraseMosaic() { RunNamed(EffectSide::Erase, Effect::Mosaic); }

}  // namespace engine
