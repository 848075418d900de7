// Show setting commands: the slide interval, the picture's position, size and overlay,
// the transition effects and their speed, the control box, the main window's state, the
// text origin and the text position. Settings with a menu tick it as the menu would,
// without the menu's messages.
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/common.h"
#include "core/core_values.h"
#include "core/main_window.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/control_box.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "macro/macro_state.h"
#include "macro/show_commands.h"
#include "platform/cursor.h"
#include "platform/picturebox.h"
#include "platform/program_error.h"

namespace macro {
namespace {

// The largest whole number not above v.
double WholePart(double v) { return std::floor(v); }

// A number as its text form: a leading blank for 0 or more, a minus sign otherwise, no
// zero before the point of a fraction (" 12", "-20", " .5").
QString NumberText(double v) {
  QString digits = QString::number(std::abs(v), 'g', 15);
  if (digits.startsWith(QStringLiteral("0."))) digits.remove(0, 1);
  return (v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

// Unticks the item of the value stored so far, stores `value`, ticks its item.
void Choose(platform::MenuArray& menu, short value) {
  core::ChooseSetting(core::mainWindow(), menu, value);
}

// Rewrites the line as "<keyword> =" and a number, for the later keyword to take it.
void RewriteLine(const QString& keyword, double value) {
  MacroState& m = State();
  m.MacroLineUpper = keyword + QStringLiteral(" =") + NumberText(value);
  m.MacroLine = m.MacroLineUpper;
  m.ValueStart = static_cast<int>(keyword.size()) + 3;
}

}  // namespace

void IntervalCommand() {
  const double v = LineValue();
  if (v >= 1 && v <= 60) {
    // The fraction counts for this slide only: later ticks take the whole seconds.
    core::mainWindow().slideTimer.SetInterval(platform::CheckedInt(v * 1000));
    engine::SetSlideIntervalSeconds(platform::CheckedInt(v));
  }
  ConsumeLine();
}

void PositionCommand() {
  MacroState& m = State();
  core::ShowSettings& s = core::Settings();
  const QString text = m.MacroLineUpper.mid(m.ValueStart - 1, 8);
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  if (point < 0) {
    // Left for the second test, which takes it as a "PICRND" line.
    s.PicturePositionFixed = false;
    return;
  }
  s.PicturePositionX = std::clamp(core::SafeVal(text.left(point)) / 100, 0.0, 1.0);
  s.PicturePositionY = std::clamp(core::SafeVal(text.mid(point + 1)) / 100, 0.0, 1.0);
  s.PicturePositionFixed = true;
  ConsumeLine();
}

void PicRndCommand() {
  const double v = LineValue();
  core::ShowSettings& s = core::Settings();
  core::MainWindow& mainWin = core::mainWindow();
  if (v == 0) {
    mainWin.picturePositionMenu[1].SetChecked(false);
    mainWin.picturePositionMenu[0].SetChecked(true);
    core::SetPicturePosition(core::PicturePlace::Centre);
  } else if (v == 1) {
    mainWin.picturePositionMenu[0].SetChecked(false);
    mainWin.picturePositionMenu[1].SetChecked(true);
    core::SetPicturePosition(core::PicturePlace::Random);
  }
  s.PicturePositionFixed = false;
  ConsumeLine();
}

void PicResizeCommand() {
  core::Settings().PictureScale = std::clamp(LineValue() / 100, 0.1, 2.0);
  ConsumeLine();
}

namespace {
// Stores the whole part of the line's value when that lies in low..high (6.9 stores 6,
// -60.5 is -61 and refused).
void StoreInRange(const std::function<void(short)>& store, double low, double high) {
  const double whole = WholePart(LineValue());
  if (whole >= low && whole <= high) store(static_cast<short>(whole));
  ConsumeLine();
}
}  // namespace

void DownSizeCommand() { StoreInRange(core::SetPictureSizeMode, 0, 6); }
void DisplayEffectSpeedCommand() {
  StoreInRange([](short v) { engine::SetEffectSpeeds(v, core::Settings().EraseEffectSpeed); }, -60,
               10);
}
void EraseEffectSpeedCommand() {
  StoreInRange([](short v) { engine::SetEffectSpeeds(core::Settings().DisplayEffectSpeed, v); },
               -60, 10);
}

void BackColorCommand() {
  MacroState& m = State();
  const qsizetype q1 = m.MacroLineUpper.indexOf(QLatin1Char('"'));
  qsizetype q2 = q1 < 0 ? -1 : m.MacroLine.indexOf(QLatin1Char('"'), q1 + 1);
  if (q2 < 0) q2 = q1;
  if (q1 >= 0 && q2 - q1 > 1) {
    const QString hex = m.MacroLine.mid(q1 + 1, q2 - q1 - 1);
    core::Settings().OverlayBackColorHex = hex.size() == 6 ? hex : QStringLiteral("000000");
    engine::NoteOverlayChangedByMacro();
  }
  ConsumeLine();
}

void BorderlessCommand() {
  core::Settings().Borderless = core::NonZeroOfNumber(platform::CheckedShort(LineValue()));
  ConsumeLine();
}

void KspSetCommand() {
  const double v = LineValue();
  core::ShowSettings& s = core::Settings();
  core::MainWindow& mainWin = core::mainWindow();
  if (v == 0 || v == 1) core::SetEffectSpeedFixed(core::OnOffOfNumber(static_cast<int>(v)));
  mainWin.effectSpeedMenu[0].SetChecked(false);
  mainWin.effectSpeedMenu[1].SetChecked(false);
  mainWin.effectSpeedMenu[core::OnOffNumber(s.EffectSpeedFixed)].SetChecked(true);
  const bool variable = !s.EffectSpeedFixed;
  mainWin.displaySpeedAction.SetEnabled(variable);
  mainWin.eraseSpeedAction.SetEnabled(variable);
  if (!variable) {
    engine::SetEffectSpeeds(-30, -30);
  }
  ConsumeLine();
}

void OverPicCommand() {
  const double v = LineValue();
  if (v == -1 || v == 0 || v == 1)
    core::Buttons().OverPic = core::ButtonMoveLimitOfNumber(static_cast<int>(v));
  ConsumeLine();
}

namespace {
// "KOUKA" and "DELKOUKA": 0 is no effect, n the effect n - 1. A value that rounds to no
// effect of the menu (above 0 and below 0.5 gives -1) is refused like any out of range.
void ChooseEffect(platform::MenuArray& menu, double highest, short none) {
  const double v = LineValue();
  if (v >= 0 && v <= highest) {
    const double effect = v == 0 ? none : platform::RoundHalfEven(v - 1);
    if (effect >= 0 && effect <= none) Choose(menu, static_cast<short>(effect));
  }
  ConsumeLine();
}
}  // namespace

void DisplayEffectCommand() { ChooseEffect(core::mainWindow().displayEffectMenu, 11, 11); }

void EraseEffectCommand() { ChooseEffect(core::mainWindow().eraseEffectMenu, 12, 12); }

void CtrlBoxCommand() {
  const double v = LineValue();
  const core::RunFlags& f = core::Flags();
  core::MainWindow& mainWin = core::mainWindow();
  if (v == 0) {
    Choose(mainWin.controlBoxMenu, 1);
    if (f.FullScreenShowActive) {
      const QRect covered = ControlBoxRectOnShowSurface();
      if (engine::ControlBox* box = engine::ControlBoxIfLoaded()) box->Hide();
      KeepControlBoxPlaceInCopies(covered);
    }
  } else if (v == 1) {
    Choose(mainWin.controlBoxMenu, 0);
    if (f.FullScreenShowActive) {
      engine::controlBox().Show();
      while (platform::ShowCursor(true) < 0) {
      }
      engine::SetCursorHidden(false);
    }
  }
  ConsumeLine();
}

void MovXCommand() {
  const double d = WholePart(LineValue() + 0.1);
  RewriteLine(QStringLiteral("CURRENTX"), d + State().TextLeft);
}

void MovYCommand() {
  const double d = WholePart(LineValue() + 0.1);
  RewriteLine(QStringLiteral("CURRENTY"), d + PreviewBox().CurrentY());
}

void ScreenXYCommand() {
  const double v = LineValue();
  core::SurfaceState& surf = core::Surfaces();
  if (v == 0) {
    core::SetTextOriginScreen(false);
    surf.TextOriginX = surf.PictureLeft;
    surf.TextOriginY = surf.PictureTop;
  } else if (v == 1) {
    core::SetTextOriginScreen(true);
    surf.TextOriginX = 0;
    surf.TextOriginY = 0;
  }
  State().TextLeft = 0;
  ShowSurface().SetCurrentX(surf.TextOriginX);
  ShowSurface().SetCurrentY(surf.TextOriginY);
  PreviewBox().SetCurrentX(0);
  PreviewBox().SetCurrentY(0);
  ConsumeLine();
}

void OverlapCommand() {
  const short n = platform::CheckedShort(WholePart(LineValue() + 0.1));
  if (n >= 0 && n <= 4) {
    core::MainWindow& mainWin = core::mainWindow();
    for (int i = 0; i < mainWin.overlayMenu.Count(); ++i) mainWin.overlayMenu[i].SetChecked(false);
    core::SetOverlayMode(core::OverlayModeOfNumber(n));
    mainWin.overlayMenu[n].SetChecked(true);
    engine::NoteOverlayChangedByMacro();
  }
  ConsumeLine();
}

void WinStateCommand() {
  const double v = LineValue();
  if (!core::Flags().FullScreenShowActive && (v == 0 || v == 2))
    core::mainWindow().SetWindowState(static_cast<int>(v));
  ConsumeLine();
}

void SizeCtrlCommand() {
  const double v = LineValue();
  core::MainWindow& mainWin = core::mainWindow();
  if (v == 0) {
    Choose(mainWin.sizeAdjustMenu, 2);
  } else if (v == 1 || v == 2) {
    // A later switch between the window and the full-screen show fits this picture.
    core::WorkWindow& work = core::workWindow();
    work.unscaledImaging.CopyImageFrom(work.imaging);
    Choose(mainWin.sizeAdjustMenu, static_cast<short>(v - 1));
  }
  ConsumeLine();
}

}  // namespace macro
