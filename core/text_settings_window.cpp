// The text display settings window.
#include "core/text_settings_window.h"

#include "core/main_window.h"
#include "core/mirrors.h"
#include "core/monitors.h"
#include "core/slideshow_file.h"
#include "core/state.h"

namespace core {

// Exactly one origin option shows as chosen: the picture option when Settings().TextOriginScreen
// is false, the screen option when it is true.
TextSettingsWindow::TextSettingsWindow() {
  SetCaption(QStringLiteral("テキスト表示設定"));
  // The files' readers refresh the origin options.
  JoinMirror(this, &Settings().TextOriginScreen, [this] {
    const bool screen = Settings().TextOriginScreen;
    pictureOriginOption.SetValue(!screen);
    screenOriginOption.SetValue(screen);
  });
  SetClientSize(5400, 3720);
  macroFrame.Move(120, 120, 5160, 735);
  runMacrosCheck.Move(240, 330, 4680, 300);
  originFrame.Move(120, 960, 5160, 1095);
  pictureOriginOption.Move(240, 330, 4680, 300);
  screenOriginOption.Move(240, 690, 4680, 300);
  macroNoteLabel.Move(120, 2160, 5160, 255);
  sharedNoteLabel.Move(120, 2520, 5160, 255);
  closeButton.Move(4080, 3000, 1095, 495);

  // Each click is wired to its handler below. The handlers write straight to Settings(), so the
  // close button only has to unload the window.
  connect(&runMacrosCheck, &platform::CheckBox::Click, this,
          &TextSettingsWindow::onRunMacrosCheckClicked);
  connect(&pictureOriginOption, &platform::OptionButton::Click, this,
          &TextSettingsWindow::onPictureOriginOptionClicked);
  connect(&screenOriginOption, &platform::OptionButton::Click, this,
          &TextSettingsWindow::onScreenOriginOptionClicked);
  connect(&closeButton, &platform::CommandButton::Click, this, &TextSettingsWindow::onCloseClicked);
}

// Copies both settings into the controls. It runs on load and on each activation, so values
// changed elsewhere while the window was open or hidden show up again. The check box gets 1 for a
// true TextMacro and 0 for false.
void TextSettingsWindow::ShowValues() {
  const ShowSettings& s = Settings();
  if (s.TextOriginScreen) {
    pictureOriginOption.SetValue(false);
    screenOriginOption.SetValue(true);
  } else {
    pictureOriginOption.SetValue(true);
    screenOriginOption.SetValue(false);
  }
  runMacrosCheck.SetValue(s.TextMacro ? 1 : 0);
}

void TextSettingsWindow::onLoad() {
  // Centres the window on the whole screen before the first fill of values. onActivate later
  // centres it on the main monitor instead.
  Move((platform::ScreenWidth() - Width()) / 2.0, (platform::ScreenHeight() - Height()) / 2.0);
  ShowValues();
}

void TextSettingsWindow::onActivate() {
  // The two steps go to RunStepsIgnoringErrors in this order: the values are refreshed first, then
  // the window is centred on the main monitor.
  platform::RunStepsIgnoringErrors({
      [this] { ShowValues(); },
      [this] { CentreOnMainMonitor(this); },
  });
}

void TextSettingsWindow::onRunMacrosCheckClicked() {
  ShowSettings& s = Settings();
  // While the main window is still loading its menus get their ticks from its load.
  MainWindow* main = MainWindowIfLoaded();
  // The tick is taken off the menu entry for the old value before the setting changes, then put on
  // the entry for the new value. With no loaded main window, only the setting changes.
  if (main) main->textMacroMenu[YesNoNumber(s.TextMacro)].SetChecked(false);
  s.TextMacro = NonZeroOfNumber(runMacrosCheck.Value());
  if (main) main->textMacroMenu[YesNoNumber(s.TextMacro)].SetChecked(true);
}

void TextSettingsWindow::onPictureOriginOptionClicked() {
  // Both buttons are set here rather than left to the option group, and the setting is written
  // after them.
  pictureOriginOption.SetValue(true);
  screenOriginOption.SetValue(false);
  Settings().TextOriginScreen = false;
}

void TextSettingsWindow::onScreenOriginOptionClicked() {
  pictureOriginOption.SetValue(false);
  screenOriginOption.SetValue(true);
  Settings().TextOriginScreen = true;
}

void TextSettingsWindow::onCloseClicked() { Unload(); }

namespace {
// One function-local slot serves both accessors below. Get is for callers that need the window,
// and IfLoaded is for callers that must cope with none, as onRunMacrosCheckClicked does for the
// main window.
platform::FormSlot<TextSettingsWindow>& TextSettingsWindowSlot() {
  static platform::FormSlot<TextSettingsWindow> slot;
  return slot;
}
}  // namespace

TextSettingsWindow& textSettingsWindow() { return TextSettingsWindowSlot().Get(); }
TextSettingsWindow* TextSettingsWindowIfLoaded() { return TextSettingsWindowSlot().IfLoaded(); }

}  // namespace core
