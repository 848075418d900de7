// The show windows' part in core's window calls: what the sound subsystem and the files'
// readers, below this one, do to them.
#include "core/services.h"
#include "core/state.h"
#include "engine/movie_window.h"
#include "engine/register.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "platform/program_error.h"

namespace engine {

void RegisterWindowCalls() {
  core::WindowCalls& c = core::Windows();
  // The full-screen window is not loaded just to empty its ticker.
  c.ClearShowTicker = [] {
    ShowWindow* screen = ShowWindowIfLoaded();
    if (!screen) return;
    platform::TryStep([screen] { screen->tickerLabel.SetCaption(QString()); });
    platform::TryStep([screen] { screen->tickerLabel.SetVisible(false); });
    platform::TryStep([screen] { screen->tickerTimer.SetEnabled(false); });
  };
  c.CloseMovieWindow = [] {
    if (MovieWindow* movie = MovieWindowIfLoaded()) movie->Unload();
  };
  c.ResetShowSurfaceForOverlay = [] {
    ShowWindow& screen = showWindow();
    screen.showSurface.Cls();
    if (core::Overlays(core::Settings().OverlayMode)) {
      screen.showSurface.Move(0, 0, screen.ScaleWidth(), screen.ScaleHeight());
      ApplyScreenBackColor(screen);
    } else {
      screen.showSurface.SetBackColor(Qt::black);
    }
  };
}

}  // namespace engine
