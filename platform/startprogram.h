#pragma once
// Starting another program from a command line that a user wrote (macro lines, picture
// buttons). No shell ever sees the text: it is split into the program and its arguments
// by the quoting rules of a command line and started directly.
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// The program and its arguments of a command line: blanks separate, double quotes group
// (a tripled quote is a literal one), nothing else is special.
QStringList SplitCommandLine(const QString& commandLine);

// Starts the command line's program detached, with the window of its own. A relative
// program name that names a file under `folder` (its case looked past, FindInFolder) is
// started from there; otherwise the program is looked up in the search path. The program runs in
// `folder` when that folder exists. Returns false when there is no program or it cannot be started.
bool StartProgram(const QString& commandLine, const QString& folder);

// Starts the program file `program` itself, with no arguments, in `folder` (when that
// folder exists). False when it cannot be started.
bool StartProgramFile(const QString& program, const QString& folder);

// A start as the stand-in recorded it.
struct StartedProgram {
  QString program;
  QStringList arguments;
  QString folder;
};

// For the test and fuzz harnesses: from now on no program is started; every start is
// recorded instead and answered as a real start would be (false when the program is not
// found or not executable). A program inside `realUnder` (a test's own scripts in its
// scratch folder) is still started for real; empty: none is.
void UseProgramStandIn(const QString& realUnder = {});
// The starts recorded since the stand-in was set or last cleared (the latest 1000).
QList<StartedProgram> StartedPrograms();
void ClearStartedPrograms();

}  // namespace platform
