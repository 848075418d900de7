// "MENU1" .. "MENU5" and the clicks of the ten menu buttons.
#include "showbuttons/menubuttons.h"

#include <QImage>
#include <QPainter>

#include "core/common.h"
#include "core/main_window.h"
#include "core/state.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "macro/button_slots.h"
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

constexpr int kMenuWidth = 145;  // 2175 x 375 twips
constexpr int kMenuHeight = 25;

platform::CommandButton& WindowMenu(int n) { return core::mainWindow().menuButtons[n - 1]; }

platform::CommandButton& ShowMenu(int n) { return engine::showWindow().menuButtons[n - 1]; }

// Trims blanks only, as the macro texts are trimmed.
QString TrimBlanks(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && text[from] == QLatin1Char(' ')) ++from;
  while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
  return text.mid(from, to - from);
}

// Copies back onto showSurface the area of the current picture (PictureMemDC) under `pixels`. The
// picture memory holds only the picture: beyond it, the area comes from the background
// copy, which holds what the surface shows around the picture.
void RestorePictureUnder(const QRect& pixels) {
  RepairFromBackground(pixels);
  const QImage& picture = engine::PictureMemDCImage();
  if (picture.isNull()) return;
  const core::SurfaceState& s = core::Surfaces();
  const QPoint corner(s.PictureLeft, s.PictureTop);
  platform::PictureBox& p2 = engine::showWindow().showSurface;
  QImage& canvas = p2.Canvas();
  const QRect r = pixels & QRect(corner, picture.size()) & canvas.rect();
  if (r.isEmpty()) return;
  {
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(r.topLeft(), picture, r.translated(-corner));
  }
  p2.Invalidate(r);
}

void PlaceMenuButton(int n, const MenuArgs& args, double textLeft) {
  const core::ButtonSlots& b = core::Buttons();
  // The old image on the show screen gives way to the picture that lay under it.
  if (b.MenuButtonsShown[n] == 1 && core::Flags().FullScreenShowActive) {
    Step("erase old menu button", [n] {
      platform::CommandButton& show = ShowMenu(n);
      show.SetVisible(false);
      platform::ProcessPendingEvents();
      RestorePictureUnder(PixelRect(show));
    });
  }
  Step("window menu position", [n, textLeft] {
    platform::PictureBox& preview = core::mainWindow().previewBox;
    platform::CommandButton& button = WindowMenu(n);
    button.resize(kMenuWidth, kMenuHeight);
    MoveWidgetToPixels(button, platform::CheckedInt(textLeft),
                       preview.ToPixels(0, preview.CurrentY()).y());
  });
  Step("show menu position", [n, textLeft] {
    platform::PictureBox& p2 = engine::showWindow().showSurface;
    platform::CommandButton& button = ShowMenu(n);
    button.resize(kMenuWidth, kMenuHeight);
    MoveWidgetToPixels(button, platform::CheckedInt(core::Surfaces().TextOriginX + textLeft),
                       p2.ToPixels(0, p2.CurrentY()).y());
  });
  // A jump out of the 16-bit range keeps the one the slot had.
  Step("menu jump", [n, &args] { macro::SetMenuJump(n, platform::CheckedShort(args.jump)); });
  macro::NoteMenuButtonShown(n);
  Step("show window menu", [n, &args] {
    platform::CommandButton& button = WindowMenu(n);
    button.setCursor(HandCursor());
    button.UseStandardLook();
    button.SetCaption(args.caption);
    button.SetVisible(true);
  });
  Step("show show menu", [n, &args] {
    platform::CommandButton& button = ShowMenu(n);
    button.setCursor(HandCursor());
    button.UseStandardLook();
    button.SetCaption(args.caption);
    button.SetVisible(true);
    button.raise();
  });
}

}  // namespace

MenuArgs GetMenuArgs(const QString& upper, const QString& asWritten) {
  MenuArgs args;
  // 1-based positions, 0 where there is none.
  const qsizetype p1 = upper.indexOf(QLatin1Char('(')) + 1;
  const qsizetype p2 = upper.indexOf(QLatin1Char(',')) + 1;
  const qsizetype p3 = upper.lastIndexOf(QLatin1Char(')')) + 1;
  if (p2 - p1 - 1 >= 0) args.jump = core::SafeVal(upper.mid(p1, p2 - p1 - 1));
  // Upper-casing keeps the length; should the two differ, the upper-cased copy is all.
  const QString& text = asWritten.size() == upper.size() ? asWritten : upper;
  if (p3 - p2 - 1 >= 0) args.caption = TrimBlanks(text.mid(p2, p3 - p2 - 1));
  if (args.caption.startsWith(QLatin1Char('"')) && args.caption.size() > 1)
    args.caption = args.caption.mid(1, args.caption.size() - 2);
  return args;
}

void ExecMenuCommand(double textLeft) {
  macro::MacroState& m = macro::State();
  const QString& upper = m.MacroLineUpper;
  const MenuArgs args = GetMenuArgs(upper, m.MacroLine);
  if (upper.size() >= 5 && upper.startsWith(QLatin1String("MENU"))) {
    const QChar digit = upper[4];
    if (digit >= QLatin1Char('1') && digit <= QLatin1Char('5'))
      PlaceMenuButton(digit.unicode() - u'0', args, textLeft);
  }
  macro::AwaitChoice();
  m.MacroLineUpper = QStringLiteral("\n");
  m.MacroLine = QStringLiteral("\n");
  ShowMouseCursor();
  engine::SetCursorHidden(false);
}

void WindowMenuClick(int n) {
  if (n < 1 || n > 5) return;
  JumpBy(core::Buttons().MenuJumps[n]);
}

void ShowMenuClick(int n) {
  if (n < 1 || n > 5) return;
  FocusShowSurface();
  JumpBy(core::Buttons().MenuJumps[n]);
  FocusControlBox();
}

}  // namespace showbuttons
