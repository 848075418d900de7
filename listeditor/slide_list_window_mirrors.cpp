// The slide list window's part in core's tables: the window the files' readers load, and
// the double-click boxes that show their settings.
#include "core/mirrors.h"
#include "core/services.h"
#include "core/state.h"
#include "listeditor/register.h"
#include "listeditor/slide_list_window.h"

namespace listeditor {
// Ties each of the five double-click check boxes to its field in core::Settings().
void SlideListWindow::JoinSettingMirrors() {
  core::ShowSettings& s = core::Settings();
  core::JoinBoxMirror(this, showPictureCheck, s.DblClickPicture);
  core::JoinBoxMirror(this, recordWavCheck, s.DblClickRecord);
  core::JoinBoxMirror(this, wallpaperCheck, s.DblClickWallpaper);
  core::JoinBoxMirror(this, textCheck, s.DblClickText);
  core::JoinBoxMirror(this, slideshowCheck, s.DblClickSlideshow);
}

// Lets core reach this window through core::Windows() without knowing its type.
void RegisterWindowCalls() {
  core::WindowCalls& e = core::Windows();
  // Called only so that slideListWindow() creates the window.
  e.LoadSlideList = [] { slideListWindow(); };
  e.ShowSlideList = [] { slideListWindow().Show(); };
  e.ShowSlideCount = [] {
    SlideListWindow& w = slideListWindow();
    w.countLabel.SetCaption(QString::number(w.slideList.ListCount()));
  };
  e.GuardSlideListClicks = [] {
    SlideListWindow& w = slideListWindow();
    // A 500 ms guard, during which SlideListClickGuardRunning reports true.
    w.clickGuardTimer.SetInterval(500);
    w.clickGuardTimer.SetEnabled(true);
  };
  e.SlideListClickGuardRunning = [] {
    // Uses the IfLoaded form so that asking never creates the window. It answers false when the
    // window is not loaded.
    const SlideListWindow* w = SlideListWindowIfLoaded();
    return w && w->clickGuardTimer.Enabled();
  };
  e.DisableSlideTextButtons = [] {
    SlideListWindow& w = slideListWindow();
    w.editTextButton.SetEnabled(false);
    w.deleteTextButton.SetEnabled(false);
  };
}

}  // namespace listeditor
