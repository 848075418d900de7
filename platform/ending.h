#pragma once
// The program's end at a log-off, as every box and modal window of the program sees it.
// From BeginProgramEnd on nobody answers: every message box, input box, file chooser
// (platform/dialogs.h) and modal window (Form::ShowModal) takes the answer that changes
// nothing (Cancel, No, Abort, OK on a lone OK; no file) at once, without showing, and logs
// what it would have asked; those open then are closed with that answer.

namespace platform {

void BeginProgramEnd();
bool ProgramEnding();
// Tests: the program is not ending (again).
void ForgetProgramEnd();

}  // namespace platform
