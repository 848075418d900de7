#pragma once

namespace platform {

// Has fontconfig read its configuration and its font caches on a thread of its own, from
// the very start of the program: the application object's making (the window system's
// connection) runs meanwhile, and the font database's filling no longer waits for it.
// Call first thing in main.
void StartReadingFontConfiguration();

// Maps the font names the program's windows and files use ("ＭＳ ゴシック", "ＭＳ 明朝",
// their proportional forms, "System") to installed fonts (IPA fonts, the default
// sans font). Call once after the application object exists. It also has Qt's font
// database (fontconfig's configuration and the installed fonts) filled on a thread of its
// own while the first window is made; the first text measured waits for it.
void InstallFontSubstitutions();

}  // namespace platform
