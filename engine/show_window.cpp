// The full-screen show window: its controls, loading, clicks, keys and the Yes and No
// answers. Its activation is in show_window_activate.cpp, its unload in
// show_window_close.cpp.
#include "engine/show_window.h"

#include "core/monitors.h"
#include "core/services.h"
#include "core/state.h"
#include "engine/control_box.h"
#include "engine/fullscreen_start.h"
#include "engine/surfaces.h"
#include "platform/program_error.h"

namespace engine {

namespace {

platform::FormSlot<ShowWindow>& Slot() {
  static platform::FormSlot<ShowWindow> slot;
  return slot;
}

bool DefaultPointer() { return platform::ScreenMousePointer() == 0; }

}  // namespace

ShowWindow::ShowWindow() {
  SetCaption(QStringLiteral("Slide Screen"));
  SetBorderless(true);
  SetBackColor(Qt::black);
  for (platform::PictureBox* box : {&showSurface, &backgroundCopy, &cleanCopy}) {
    box->SetScaleMode(platform::ScaleMode::kPixels);
    box->SetBorderStyle(0);
  }
  // backgroundCopy and cleanCopy are copies the user never sees.
  backgroundCopy.SetVisible(false);
  cleanCopy.SetVisible(false);
  showSurface.raise();

  // The show-screen controls lie over showSurface, hidden until a macro places them (the
  // picture buttons, made when first used, under the others).
  std::vector<QWidget*> buttons = {&cornerPicture, &yesButton, &noButton};
  for (platform::CommandButton& menu : menuButtons) buttons.push_back(&menu);
  for (QWidget* w : buttons) {
    w->setVisible(false);
    w->raise();
  }
  cornerPicture.Move(0, 0, 480, 480);

  connect(&showSurface, &platform::PictureBox::Click, this, &ShowWindow::onShowSurfaceClicked);
  connect(&cornerPicture, &platform::PictureBox::Click, this, &ShowWindow::onCornerPictureClicked);
  connect(&showSurface, &platform::PictureBox::KeyDown, this, &ShowWindow::onShowSurfaceKeyDown);
  connect(&cornerPicture, &platform::PictureBox::KeyDown, this,
          &ShowWindow::onCornerPictureKeyDown);
  connect(&yesButton, &platform::CommandButton::Click, this, &ShowWindow::onYesClicked);
  connect(&noButton, &platform::CommandButton::Click, this, &ShowWindow::onNoClicked);
  // The menu buttons' clicks belong to the show-screen buttons (the picture buttons' too).
  for (int n = 1; n <= 5; ++n)
    connect(&menuButtons[n - 1], &platform::CommandButton::Click, this,
            [n] { core::ClickShowButton(core::ShowButton::ShowMenu, n); });
}

ShowWindow::~ShowWindow() = default;

void ShowWindow::onLoad() {
  core::ClearButtonSlots();
  for (int i = 0; i <= 62; ++i)
    if (platform::PictureBox* button = picButtonIfMade(i)) core::ResetPicButton(*button);

  // The surfaces start empty, with no picture.
  for (platform::PictureBox* box : {&showSurface, &backgroundCopy, &cleanCopy}) {
    box->Cls();
    box->ClearPicture();
  }
  if (!core::Overlays(core::Settings().OverlayMode)) {
    for (platform::PictureBox* box : {&showSurface, &backgroundCopy, &cleanCopy})
      box->SetBackColor(Qt::black);
  } else {
    ApplyScreenBackColor(*this);
  }
  tickerLabel.SetBackStyle(0);
  core::Flags().ShowScreenClosed = false;
  core::Flags().DisplayEffectTurn = 0;
  core::Flags().EraseEffectTurn = 0;
  // The whole main window's monitor, its own top included (monitors may be stacked).
  core::PlaceFullScreen(this);
  SetBackColor(Qt::black);
  FitShowPictureBoxes();
}

void ShowWindow::FitShowPictureBoxes() {
  // The window's own size: its client area follows it only once the window is shown.
  core::FitShowPictureBoxes(this, {&showSurface, &backgroundCopy, &cleanCopy});
}

// ---- clicks ---------------------------------------------------------------------------------

void ShowWindow::onShowSurfaceClicked() {
  // The click that closed a movie window must not also leave the show.
  if (ClickGuardRunning()) return;
  core::Flags().EffectStop = true;
  ClickRule();
}

void ShowWindow::onClick() {
  core::Flags().EffectStop = true;
  ClickRule();
}

void ShowWindow::onCornerPictureClicked() { ClickRule(); }

void ShowWindow::ClickRule() {
  const core::RunFlags& flags = core::Flags();
  if (flags.OperationLocked || flags.CursorHidden) return;
  if (core::Settings().ControlBox && !flags.ShowScreenClosed)
    platform::TryStep([] { controlBox().Show(); });
  if (yesButton.Visible() || flags.WaitingForChoice) return;  // a macro waits for a choice
  if (DefaultPointer()) Unload();
}

// ---- keys -------------------------------------------------------------------------------------

void ShowWindow::onKeyDown(int& keyCode, int) {
  core::Flags().EffectStop = true;
  KeyRule(keyCode);
}

void ShowWindow::onShowSurfaceKeyDown(int& keyCode, int) {
  core::Flags().EffectStop = true;
  KeyRule(keyCode);
  keyCode = 0;  // handled here: the window's own handler does not see it again
}

void ShowWindow::onCornerPictureKeyDown(int& keyCode, int) {
  KeyRule(keyCode);
  keyCode = 0;
}

void ShowWindow::KeyRule(int keyCode) {
  if (core::Flags().OperationLocked) return;
  if (keyCode == platform::kKeyEscape && DefaultPointer()) Unload();
}

// ---- Yes and No ---------------------------------------------------------------------------------

namespace {

// Esc reaches the window again through showSurface; the control box keeps the focus when it is up.
void FocusAfterAnswer(ShowWindow& screen) {
  platform::TryStep(platform::SwallowLabel{"focus-after-answer"},
                    [&] { screen.showSurface.SetFocus(); });
  if (core::Settings().ControlBox && !core::Flags().ShowScreenClosed) {
    if (ControlBox* box = ControlBoxIfLoaded(); box && box->isVisible()) box->SetFocus();
  }
}

}  // namespace

void ShowWindow::onYesClicked() {
  core::Flags().YesPressed = core::AnswerPress::Pressed;
  FocusAfterAnswer(*this);
}

void ShowWindow::onNoClicked() {
  core::Flags().NoPressed = core::AnswerPress::Pressed;
  FocusAfterAnswer(*this);
}

// ---- accessors
// ------------------------------------------------------------------------------------

ShowWindow& showWindow() { return Slot().Get(); }

ShowWindow* ShowWindowIfLoaded() { return Slot().IfLoaded(); }

void ResetShowWindow() { Slot().Reset(); }

}  // namespace engine
