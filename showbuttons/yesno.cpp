// "YESNOPB" and the main window's Yes and No; the show window's pair records its answers
// itself.
#include "showbuttons/yesno.h"

#include "core/common.h"
#include "core/main_window.h"
#include "core/state.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "macro/macro_state.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/picturebox.h"
#include "platform/program_error.h"
#include "showbuttons/button_controls.h"
#include "showbuttons/clicks.h"
#include "showbuttons/picbuttons.h"

namespace showbuttons {
namespace {

constexpr int kAnswerWidth = 41;  // 615 x 375 twips
constexpr int kAnswerHeight = 25;
// Both answer buttons share this size, and No sits this many pixels right of Yes on the same row.
constexpr int kAnswerGap = 4;

// The text between 1-based positions i and j; a negative length is an error, as the
// line cannot be read.
QString Between(const QString& line, qsizetype i, qsizetype j) {
  // The positions come from indexOf + 1, so a missing delimiter gives 0 and a negative length,
  // which throws.
  if (j - i - 1 < 0) throw platform::ProgramError(platform::kErrInvalidCall, "YESNOPB: unreadable");
  return line.mid(i, j - i - 1);
}

// No is placed from Yes's width after the resize. raise() lifts both above their sibling widgets.
void PlacePair(platform::CommandButton& yes, platform::CommandButton& no, int left, int top) {
  for (platform::CommandButton* b : {&yes, &no}) {
    b->resize(kAnswerWidth, kAnswerHeight);
    b->setCursor(HandCursor());
    b->UseStandardLook();
  }
  MoveWidgetToPixels(yes, left, top);
  MoveWidgetToPixels(no, left + yes.width() + kAnswerGap, top);
  yes.SetVisible(true);
  no.SetVisible(true);
  yes.raise();
  no.raise();
}

// The wait ends on either answer, a jump request, the show screen closing or the show stopping.
bool Waiting() {
  const core::RunFlags& f = core::Flags();
  return f.YesPressed == core::AnswerPress::None && f.NoPressed == core::AnswerPress::None &&
         !f.JumpRequested && !f.ShowScreenClosed && !f.ShowStopped;
}

// The answer's jump; a jump of 0 lets the macro go on.
void Answer(double jump) {
  if (jump == 0) {
    engine::SetYesNoPressed(core::AnswerPress::None, core::AnswerPress::None);
    return;
  }
  // Out of the 16-bit range the index stays, as for the other buttons.
  engine::JumpToSlideIndex(platform::RoundHalfEven(core::Lists().CurrentSlideIndex + jump - 1));
  macro::EnterExitPath();
}

}  // namespace

void ExecYesNoCommand(double textLeft) {
  const core::RunFlags& f = core::Flags();
  const bool full = f.FullScreenShowActive;
  if (full) FocusShowSurface();
  // The answers are cleared before the wait, so an earlier press cannot end it at once.
  engine::SetYesNoPressed(core::AnswerPress::None, core::AnswerPress::None);

  const QString& upper = macro::State().MacroLineUpper;
  // For "YESNOPB(3,-2)", a = 8, c = 10 and r = 13, which gives yes "3" and no "-2".
  const qsizetype a = upper.indexOf(QLatin1Char('(')) + 1;
  const qsizetype c = upper.indexOf(QLatin1Char(',')) + 1;
  const qsizetype r = upper.lastIndexOf(QLatin1Char(')')) + 1;
  const double yes = core::SafeVal(Between(upper, a, c));
  const double no = core::SafeVal(Between(upper, c, r));
  // With both numbers 0, no buttons appear and the line is simply consumed.
  if (yes == 0 && no == 0) {
    macro::ConsumeLine();
    return;
  }

  engine::ShowWindow& screen = engine::showWindow();
  core::MainWindow& mainWin = core::mainWindow();
  Step("show Yes/No", [&] {
    platform::PictureBox& p2 = screen.showSurface;
    PlacePair(screen.yesButton, screen.noButton,
              platform::CheckedInt(core::Surfaces().TextOriginX + textLeft),
              p2.ToPixels(0, p2.CurrentY()).y());
  });
  Step("window Yes/No", [&] {
    platform::PictureBox& preview = mainWin.previewBox;
    PlacePair(mainWin.yesButton, mainWin.noButton, platform::CheckedInt(textLeft),
              preview.ToPixels(0, preview.CurrentY()).y());
  });
  ShowMouseCursor();
  engine::SetCursorHidden(false);

  // Events are handled at least once, then polled every 20 ms until Waiting() is false.
  do {
    platform::ProcessPendingEvents();
    platform::Sleep(20);
  } while (Waiting());

  if (f.JumpRequested) {
    // Another button's jump stands.
    engine::SetYesNoPressed(core::AnswerPress::OverruledByJump, core::AnswerPress::OverruledByJump);
    macro::EnterExitPath();
  }
  if (f.ShowScreenClosed) macro::ForgetChoice();
  // "Yes" first when both came in one pass.
  if (f.YesPressed == core::AnswerPress::Pressed) Answer(yes);
  if (f.NoPressed == core::AnswerPress::Pressed) Answer(no);

  for (platform::CommandButton* b :
       {&screen.yesButton, &screen.noButton, &mainWin.yesButton, &mainWin.noButton})
    Step("hide Yes/No", [b] { b->SetVisible(false); });
  // Events are handled after the hiding, before the show pair's area is repaired from the
  // background in full-screen mode.
  platform::ProcessPendingEvents();
  if (full) {
    Step("repair under Yes", [&] { RepairFromBackground(PixelRect(screen.yesButton)); });
    Step("repair under No", [&] { RepairFromBackground(PixelRect(screen.noButton)); });
  }
  macro::ConsumeLine();
}

// These only record the press; the wait loop in ExecYesNoCommand acts on it.
void WindowYesClick() { engine::SetYesPressed(core::AnswerPress::Pressed); }
void WindowNoClick() { engine::SetNoPressed(core::AnswerPress::Pressed); }

}  // namespace showbuttons
