#pragma once
// The desktop wallpaper, for the list editor's wallpaper commands, set through
// the running desktop's own tool, started with an argument list (never a shell):
// gsettings on GNOME and its relatives (Cinnamon, MATE, Budgie, Unity), xfconf-query on
// Xfce, plasma-apply-wallpaperimage on KDE Plasma, pcmanfm on LXDE. The desktop is read
// from XDG_CURRENT_DESKTOP; on an unknown one, from the desktop shell that runs (plasmashell,
// xfdesktop, gnome-shell, ...), and without one the first of those tools found is used.
#include <QString>

namespace platform {

// Makes the picture file the wallpaper. `permanent` asks for a wallpaper that outlasts
// the session; these desktops keep every change, so both kinds last. Returns 1 when
// the desktop's tool accepted the picture, 0 when it refused or no tool was found.
int SetWallpaper(const QString& picturePath, bool permanent);

// Lists the running processes from `folder` (laid out as /proc: <pid>/comm) instead of
// /proc, so that a test sees only the desktop shells it made up, never those of the machine
// or of another test process; empty goes back to /proc.
void SetProcessListForTests(const QString& folder);

}  // namespace platform
