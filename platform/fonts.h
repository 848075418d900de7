#pragma once

namespace platform {

// Maps the font names the program's windows and files use ("ＭＳ ゴシック", "ＭＳ 明朝",
// their proportional forms, "System") to installed fonts (IPA fonts, the default
// sans font). Call once after the application object exists. It also has Qt's font
// database (fontconfig's configuration and the installed fonts) filled on a thread of its
// own while the first window is made; the first text measured waits for it.
void InstallFontSubstitutions();

// Has fontconfig read its configuration and caches on a thread of its own, beside the
// application object's making (nothing when a launcher's startup id is in the environment,
// which the application object takes out). Call first thing in main, before any other
// thread starts. WaitForFontConfiguration waits for it (InstallFontSubstitutions does so
// first): call it before the environment changes, which fontconfig reads meanwhile.
void StartReadingFontConfiguration();
void WaitForFontConfiguration();

}  // namespace platform
