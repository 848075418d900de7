/*
 * Converts colours between QColor and the program's BGR numbers, supplies the fixed 16-colour
 * palette, and translates Qt keys, modifiers and mouse buttons into the handlers' codes. The
 * container lookups apply dynamic_cast to the parent. A widget that also derives from
 * ControlContainer or ControlHost therefore decides where controls go and how their geometry is
 * measured. Any other widget falls back to twips counted from its top-left.
 */
#include "platform/controls_base.h"

#include <array>

namespace platform {

QColor RGB(int r, int g, int b) {
  // Each component is clamped to 0..255, so RGB(300, -5, 10) gives red 255, green 0 and blue 10.
  return QColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

QColor ColorFromBgr(long bgr) {
  // Red is the low byte, green the middle byte and blue the third; 0x0080FF gives red 255, green
  // 128 and blue 0, and any higher bits are ignored.
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

long ToBgr(const QColor& c) {
  // The inverse of ColorFromBgr with alpha dropped; red 255 with green 128 gives 0x0080FF.
  return static_cast<long>(c.red()) | (static_cast<long>(c.green()) << 8) |
         (static_cast<long>(c.blue()) << 16);
}

QColor QBColor(int index) {
  static constexpr std::array<std::array<int, 3>, 16> kPalette = {{{0, 0, 0},
                                                                   {0, 0, 128},
                                                                   {0, 128, 0},
                                                                   {0, 128, 128},
                                                                   {128, 0, 0},
                                                                   {128, 0, 128},
                                                                   {128, 128, 0},
                                                                   {192, 192, 192},
                                                                   {128, 128, 128},
                                                                   {0, 0, 255},
                                                                   {0, 255, 0},
                                                                   {0, 255, 255},
                                                                   {255, 0, 0},
                                                                   {255, 0, 255},
                                                                   {255, 255, 0},
                                                                   {255, 255, 255}}};
  // The index is checked before the table is read.
  if (index < 0 || index > 15) throw ProgramError(kErrInvalidCall, "QBColor");
  const auto& c = kPalette[static_cast<size_t>(index)];
  return QColor(c[0], c[1], c[2]);
}

int KeyCodeOf(int key) {
  // Letters, digits and F-keys map by offset: Key_C gives 67, Key_5 gives 53 and Key_F3 gives 114.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 48 + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F16) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return kKeyBack;
    case Qt::Key_Tab:
      return kKeyTab;
    case Qt::Key_Return:
    // The main Enter key and the keypad Enter key both give 13.
    case Qt::Key_Enter:
      return kKeyReturn;
    case Qt::Key_Escape:
      return kKeyEscape;
    case Qt::Key_Space:
      return kKeySpace;
    case Qt::Key_PageUp:
      return kKeyPageUp;
    case Qt::Key_PageDown:
      return kKeyPageDown;
    case Qt::Key_End:
      return kKeyEnd;
    case Qt::Key_Home:
      return kKeyHome;
    case Qt::Key_Left:
      return kKeyLeft;
    case Qt::Key_Up:
      return kKeyUp;
    case Qt::Key_Right:
      return kKeyRight;
    case Qt::Key_Down:
      return kKeyDown;
    case Qt::Key_Insert:
      return kKeyInsert;
    case Qt::Key_Delete:
      return kKeyDelete;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Pause:
      return 19;
    default:
      // 0 means no code, and TextBox then raises no KeyDown.
      return 0;
  }
}

int ShiftStateOf(Qt::KeyboardModifiers mods) {
  // The bits add up, so Ctrl+Shift gives 3.
  int s = 0;
  if (mods & Qt::ShiftModifier) s |= 1;
  if (mods & Qt::ControlModifier) s |= 2;
  if (mods & Qt::AltModifier) s |= 4;
  return s;
}

int MouseButtonOf(Qt::MouseButtons buttons) {
  // Takes a set of buttons, so buttons held together combine their bits; left and right give 3.
  int b = 0;
  if (buttons & Qt::LeftButton) b |= 1;
  if (buttons & Qt::RightButton) b |= 2;
  if (buttons & Qt::MiddleButton) b |= 4;
  return b;
}

QWidget* ControlParent(QWidget* parent) {
  // A window that is a ControlHost places its controls in its host widget; any other parent is
  // used as given.
  if (auto* host = dynamic_cast<ControlHost*>(parent)) return host->HostWidget();
  return parent;
}

double ContainerUnitsPerPixel(const QWidget* container) {
  if (auto* c = dynamic_cast<const ControlContainer*>(container)) return c->UnitsPerPixel();
  // Parents that are not containers, a null parent included, count in twips.
  return TwipsPerPixelX;
}

// Parents that are not containers place children from their own top-left corner.
QPoint ContainerOrigin(const QWidget* container) {
  if (auto* c = dynamic_cast<const ControlContainer*>(container)) return c->ClientOrigin();
  return {};
}

}  // namespace platform
