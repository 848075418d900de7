#pragma once
// The program's end at a log-off, in one place (docs/design.md, "The program's end"):
// a termination signal begins it, the flag it sets makes every box answer without showing,
// the exit's saves leave alone each file not yet read whole (the marks below), and the
// alarm ends the process should anything still hold the exit up. What must live higher
// calls into this: core closes the main window when a signal comes, mainwindow/'s unload
// is the exit's order, core's SaveListFile consults the marks.
#include <QString>
#include <functional>
#include <vector>

namespace platform {

// ---- the flag ---------------------------------------------------------------------------------

// From BeginProgramEnd on nobody answers: every message box, input box, file chooser
// (platform/dialogs.h) and modal window (Form::ShowModal) takes the answer that changes
// nothing (Cancel, No, Abort, OK on a lone OK; no file) at once, without showing, and logs
// what it would have asked; those open then are closed with that answer.
void BeginProgramEnd();
bool ProgramEnding();
// Closes the modal boxes and windows that are up with the answer that changes nothing (a
// box rejected, a window hidden, which ends Form::ShowModal's loop). BeginProgramEnd closes
// those open then; while the program ends every pass of ProcessPendingEvents (platform/
// events.h) closes those shown since, so that a loop waiting for one ends, in the exit too.
void CloseModalWindows();
// Tests: the program is not ending (again).
void ForgetProgramEnd();

// ---- the answer a box takes -----------------------------------------------------------------

// Of a box's answers (its buttons, kAnswer… in their order), the one that changes nothing:
// Cancel, else No, else Abort, else the first (the lone OK).
int AnswerThatChangesNothing(const std::vector<int>& answers);
// A box or window not shown because the program is ending: what it would have asked.
void LogNotShownWhileEnding(const QString& asked);

// ---- the marks the exit's saves consult -------------------------------------------------------

// The program's own files that start-up reads. Until a file's reader has taken it whole (or
// found it missing or unreadable), no save writes it: an end meanwhile (a log-off while a box
// is up) leaves it as it is on disk. core's SaveListFile refuses such a file and logs it.
void HoldUntilReadWhole(const QString& path);
// The file's reader has taken it whole: saves write it again.
void MarkReadWhole(const QString& path);
bool AwaitingReadWhole(const QString& path);

// ---- the signals and the alarm ----------------------------------------------------------------

// SIGTERM, SIGHUP and SIGINT begin the program's end: on the event loop, BeginProgramEnd
// and then `closeProgram` (the main window's unload, which saves and ends the process).
// Whatever else holds the exit up, the alarm ends the process with status 1 10 s after the
// first signal, or 3 s after a second one. Installed once, after the application object
// exists; a later call changes nothing.
void InstallEndSignals(std::function<void()> closeProgram);
// Tests that observe the ends in-process: no alarm (false), or the alarm again (true).
void ArmEndAlarm(bool armed);

}  // namespace platform
