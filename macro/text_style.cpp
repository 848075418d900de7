// The text style commands: colour, decoration, font, positions, line space, tab stops
// and wiping the text drawn so far.
#include <QFont>
#include <QFontDatabase>
#include <algorithm>

#include "core/common.h"
#include "core/state.h"
#include "engine/show_window.h"
#include "macro/macro_state.h"
#include "platform/controls_base.h"
#include "platform/picturebox.h"
#include "platform/program_error.h"

namespace macro {
namespace {

// The fallback face: set behind any face the font system does not know, and the face FontNoCommand
// picks for 1.
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

// Characters strictly between 1-based positions a and b of the upper-cased line.
double FieldBetween(int a, int b) {
  const QString& upper = State().MacroLineUpper;
  // Positions are 1-based, so mid(a, ...) starts just after position a: in "RGB(1,2,3)" the fields
  // (4, 6) and (8, 10) read "1" and "3". With no characters between them the field gives 0.
  if (b - a - 1 < 1) return 0;
  return core::SafeVal(upper.mid(a, b - a - 1));
}

int Position(const QString& text, QChar c, int from = 1) {
  // 1-based position of c at or after from; 0 when it is absent.
  return static_cast<int>(text.indexOf(c, from - 1)) + 1;
}

double Clamp(double v, double low, double high) { return std::min(std::max(v, low), high); }

// Text colour of both surfaces and of decorated text.
void SetTextColour(const QColor& colour) {
  ShowSurface().SetForeColor(colour);
  PreviewBox().SetForeColor(colour);
  // Also kept as a BGR number, from which the decorated-line drawing restores the colour after a
  // decoration pass.
  core::Surfaces().TextColor = static_cast<int>(platform::ToBgr(colour));
}

// 1 switches a style on for both surfaces, 0 off; anything else leaves it.
template <class Set>
void SwitchStyle(double v, Set set) {
  // Only exactly 0 or 1 counts: 0.5 changes nothing.
  if (v == 1 || v == 0) {
    set(ShowSurface(), v == 1);
    set(PreviewBox(), v == 1);
  }
}

void SetFaceOfBoth(const QString& face) {
  SetSurfaceFace(ShowSurface(), face);
  SetSurfaceFace(PreviewBox(), face);
}

}  // namespace

void SetSurfaceFace(platform::PictureBox& box, const QString& face) {
  QFont font = box.font();
  // A known family, one with substitutes, or the fallback itself is set alone; any other face gets
  // the fallback behind it.
  if (QFontDatabase::hasFamily(face) || !QFont::substitutes(face).isEmpty() || face == kGothic)
    font.setFamilies({face});
  else
    font.setFamilies({face, kGothic});
  box.setFont(font);
}

void ExecRgbCommand() {
  MacroState& m = State();
  if (!m.MacroLineUpper.startsWith(QStringLiteral("RGB"))) return;
  const QString& upper = m.MacroLineUpper;
  const int p = Position(upper, QLatin1Char('('));
  const int c1 = Position(upper, QLatin1Char(','));
  int c2 = Position(upper, QLatin1Char(','), c1 + 1);
  // With one comma, green reads nothing and is 0, and blue takes the rest: "RGB(10,20)" gives 10,
  // 0, 20.
  if (c2 == 0) c2 = c1;
  const int e = static_cast<int>(upper.lastIndexOf(QLatin1Char(')'))) + 1;
  auto channel = [](double v) {
    // Rounded half to even, then held to 0..255: 2.5 gives 2, 300 gives 255.
    return static_cast<int>(Clamp(platform::RoundHalfEven(v), 0, 255));
  };
  const int r = channel(FieldBetween(p, c1));
  const int g = channel(FieldBetween(c1, c2));
  const int b = channel(FieldBetween(c2, e));
  SetTextColour(platform::RGB(r, g, b));
  ConsumeLine();
}

void BorderColorCommand() {
  core::Settings().BorderColorIndex =
      static_cast<short>(Clamp(platform::RoundHalfEven(LineValue()), 0, 15));
  ConsumeLine();
}

void LineSpaceCommand() {
  core::Settings().LineSpace =
      static_cast<short>(Clamp(platform::RoundHalfEven(LineValue()), 0, 20));
  ConsumeLine();
}

void TabCommand() {
  // Not rounded, unlike the other values: 3.7 stays 3.7.
  State().TabWidth = Clamp(LineValue(), 2, 10);
  ConsumeLine();
}

void FontNameCommand() {
  MacroState& m = State();
  const int q1 = Position(m.MacroLineUpper, QLatin1Char('"'));
  // The closing quote is sought in the line as written; without one, q2 equals q1 and the face
  // stays as it was.
  int q2 = Position(m.MacroLine, QLatin1Char('"'), q1 + 1);
  if (q2 == 0) q2 = q1;
  if (q2 - q1 > 1) {
    const QString face = m.MacroLine.mid(q1, q2 - q1 - 1);
    m.ErrorsIgnored = true;
    // Each surface runs in its own step, so a failure on one still sets the other.
    platform::TryStep([&] { SetSurfaceFace(ShowSurface(), face); });
    platform::TryStep([&] { SetSurfaceFace(PreviewBox(), face); });
    m.ErrorsIgnored = false;
  }
  ConsumeLine();
}

void ClsCommand() {
  PreviewBox().Cls();
  if (core::Flags().FullScreenShowActive) {
    engine::ShowWindow& screen = engine::showWindow();
    // The show surface is wiped only when the overlay mode does not overlay and text starts on the
    // screen. Either way, the clean copy is stretched over both the show surface and the
    // background copy.
    if (!core::Overlays(core::Settings().OverlayMode) && core::Settings().TextOriginScreen)
      screen.showSurface.Cls();
    const QImage clean = screen.cleanCopy.Image();
    const double w = screen.showSurface.ScaleWidth(), h = screen.showSurface.ScaleHeight();
    screen.showSurface.PaintPicture(clean, 0, 0, w, h);
    screen.backgroundCopy.PaintPicture(clean, 0, 0, w, h);
    // The focus only matters to a visible show screen.
    if (!platform::TryStep(platform::SwallowLabel{"focus"}, [&] { screen.showSurface.SetFocus(); }))
      qCDebug(lcMacro) << "show surface not focusable; CLS goes on";
  }
  // Only the rows go back to the top: the preview to 0, the show surface to its text origin. The
  // column stays.
  PreviewBox().SetCurrentY(0);
  ShowSurface().SetCurrentY(core::Surfaces().TextOriginY);
  ConsumeLine();
}

void FontItalicCommand() {
  SwitchStyle(LineValue(), [](platform::PictureBox& b, bool on) { b.SetFontItalic(on); });
  ConsumeLine();
}

void FontBoldCommand() {
  SwitchStyle(LineValue(), [](platform::PictureBox& b, bool on) { b.SetFontBold(on); });
  ConsumeLine();
}

void FontUnderlineCommand() {
  SwitchStyle(LineValue(3), [](platform::PictureBox& b, bool on) { b.SetFontUnderline(on); });
  ConsumeLine();
}

void QbColorCommand() {
  const double v = LineValue();
  // Values outside 0..15 give colour 10.
  const int c = v >= 0 && v <= 15 ? static_cast<int>(IntPlusTenth(v)) : 10;
  SetTextColour(platform::QBColor(c));
  ConsumeLine();
}

void FontSizeCommand() {
  const double v = LineValue();
  // Sizes outside 8..2048 give 24.
  const double size = v >= 8 && v <= 2048 ? v : 24;
  ShowSurface().SetFontSize(size);
  PreviewBox().SetFontSize(size);
  ConsumeLine();
}

void FontNoCommand() {
  const double v = LineValue();
  // Any value but 0, 1 or 2 leaves the faces as they are.
  if (v == 0) SetFaceOfBoth(QStringLiteral("System"));
  if (v == 1) SetFaceOfBoth(kGothic);
  if (v == 2) SetFaceOfBoth(QStringLiteral("ＭＳ 明朝"));
  ConsumeLine();
}

void CurrentXCommand() {
  // Only stored: TextOutLine sets the column from it, adding the text origin on the show surface.
  State().TextLeft = IntPlusTenth(LineValue());
  ConsumeLine();
}

void CurrentYCommand() {
  const double y = IntPlusTenth(LineValue());
  // The show surface counts from its text origin, the preview from 0.
  ShowSurface().SetCurrentY(core::Surfaces().TextOriginY + y);
  PreviewBox().SetCurrentY(y);
  ConsumeLine();
}

void DecorationCommand() {
  const double v = LineValue();
  State().Decoration = DecorationOfValue(v);
  ConsumeLine();
}

void DecorationOffsetXCommand() {
  // Stored as given; outline drawing later drops its sign and holds it to 0..10, while a shadow
  // uses it as is.
  State().DecorationOffsetX = IntPlusTenth(LineValue());
  ConsumeLine();
}

void DecorationOffsetYCommand() {
  State().DecorationOffsetY = IntPlusTenth(LineValue());
  ConsumeLine();
}

}  // namespace macro
