#pragma once
// The full-screen show window: it covers the main window's monitor and carries the
// surfaces the slide player, the transition effects and the picture macros draw on.
// Its activation starts the show; a click or Esc leaves it (its unload ends the show
// or lets it go on in the main window).
#include <array>
#include <memory>

#include "core/services.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace engine {

constexpr int kShowPicButtonCount = 63;  // picture-button slots 0..62

class ShowWindow : public platform::Form {
  Q_OBJECT

 public:
  ShowWindow();
  ~ShowWindow() override;

  // ---- surfaces: borderless picture boxes in pixels, each covering the window ----------
  platform::PictureBox showSurface{this};  // the visible show surface
  platform::PictureBox backgroundCopy{
      this};                             // background copy that moved buttons are repainted from
  platform::PictureBox cleanCopy{this};  // clean copy of the picture without macro text

  // ---- show-screen controls that picture macros place (hidden while not in use) -------
  // Picture buttons, slots 0..62 (a missing slot raises error 340), each made when first
  // used.
  platform::PictureBox& picButtons(int index) { return picButtons_.At(index); }
  // The slot's button if it was ever made (one never made is hidden and clear).
  platform::PictureBox* picButtonIfMade(int index) const { return picButtons_.IfMade(index); }
  platform::PictureBox cornerPicture{this};  // small box that PAUSE, STOP and the slide player hide
  platform::CommandButton yesButton{&showSurface,
                                    QStringLiteral("Yes")};  // answers a macro's question
  platform::CommandButton noButton{&showSurface, QStringLiteral("No")};
  std::array<platform::CommandButton, 5> menuButtons{
      // menu buttons of MENU
      platform::CommandButton{&showSurface, QStringLiteral("menu1")},
      platform::CommandButton{&showSurface, QStringLiteral("menu2")},
      platform::CommandButton{&showSurface, QStringLiteral("menu3")},
      platform::CommandButton{&showSurface, QStringLiteral("menu4")},
      platform::CommandButton{&showSurface, QStringLiteral("menu5")}};

  // ---- ticker of the picture macros ----------------------------------------------------
  platform::Label tickerLabel{&showSurface};      // the scrolling text, transparent
  platform::Timer tickerTimer{this, 500, false};  // moves it

  // ---- handlers --------------------------------------------------------------------------
  // Empties the button slots and the surfaces, gives them their background, resets the
  // show-screen flags and places the window on the main window's monitor.
  void onLoad() override;
  // Hides the main window; the first activation after a starter showed the window starts
  // the show (the link run's first file, confirmation, start slide, first slide); every
  // activation shows the control box when allowed and leaves a stopped or closed show.
  void onActivate() override;
  // A click shows the control box and, unless a choice is pending or the pointer is busy,
  // leaves the full-screen show; it also ends a running effect.
  void onClick() override;
  void onShowSurfaceClicked();
  void onCornerPictureClicked();
  // Every key ends a running effect; Esc leaves the full-screen show.
  void onKeyDown(int& keyCode, int shift) override;
  void onShowSurfaceKeyDown(int& keyCode, int shift);
  void onCornerPictureKeyDown(int& keyCode, int shift);
  void onYesClicked();  // Yes
  void onNoClicked();   // No
  // Leaving the full-screen show: clears the show-screen controls and hides the control
  // box, then ends the show or lets it go on in the main window, refits the preview box
  // and brings back the window the show was started from.
  void onUnload(int& cancel) override;

  // Sizes showSurface, backgroundCopy and cleanCopy to the window's inner area.
  void FitShowPictureBoxes();

  // ---- the window's own values ----------------------------------------------------------
  bool EndShowOnClose = false;  // the unload ends the show (the first slide ended it)

 private:
  // Steps of the activation that start a show; false when the start ended the show.
  bool StartShow();
  void ClickRule();
  void KeyRule(int keyCode);
  void ShowControlBoxIfAllowed();

  // Borderless children of showSurface, placed in its pixels, under the Yes, No and menu
  // buttons.
  platform::PictureBoxArray picButtons_{&showSurface, kShowPicButtonCount,
                                        [this](platform::PictureBox& button, int index) {
                                          core::SetUpPicButton(
                                              this, button, core::ShowButton::ShowPicture, index);
                                        },
                                        &yesButton};
  bool starting_ = false;  // a start is under way (its own message box may re-activate)
};

// The show window, loaded hidden on first reference.
ShowWindow& showWindow();
// The show window when it is loaded; nullptr otherwise (never loads it).
ShowWindow* ShowWindowIfLoaded();
// Unloads the window when loaded (tests start from a fresh one).
void ResetShowWindow();

}  // namespace engine
