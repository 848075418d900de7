#pragma once
// The button slots macro/ owns (core/state.h), as the show-screen buttons fill them when a
// macro line places a button.
#include <QString>

namespace macro {

// Menu button n leads `jump` slides on and is up.
void SetMenuJump(int n, short jump);
void NoteMenuButtonShown(int n);
// Picture button n is up with its jump and its link, or was taken down.
void FillPicButtonSlot(int n, short jump, const QString& link);
void NotePicButtonHidden(int n);
// The shape of the picture buttons placed next.
void SetPicButtonShape(short shape);

}  // namespace macro
