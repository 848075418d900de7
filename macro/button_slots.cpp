// The button slots macro/ owns, filled by the show-screen buttons.
#include "macro/button_slots.h"

#include "core/state.h"

namespace macro {

void SetMenuJump(int n, short jump) { core::Buttons().MenuJumps[n] = jump; }
void NoteMenuButtonShown(int n) { core::Buttons().MenuButtonsShown[n] = 1; }

void FillPicButtonSlot(int n, short jump, const QString& link) {
  core::ButtonSlots& b = core::Buttons();
  b.PicButtonJumps[n] = jump;
  b.PicButtonsShown[n] = 1;
  b.PicButtonLinks[n] = link;
}

void NotePicButtonHidden(int n) { core::Buttons().PicButtonsShown[n] = 0; }
void SetPicButtonShape(short shape) { core::Buttons().PicButtonShape = shape; }

}  // namespace macro
