#pragma once
// What a swallowed error does once logged (LogSwallowed, platform/program_error.h). The program
// only logs it; the tests make it fail a test that does not expect it.
#include <QString>
#include <exception>
#include <functional>

#include "platform/program_error.h"

namespace platform {

struct SwallowedError {
  QString place;    // "core/list_file.cpp:86": where in the source it was swallowed
  QString key;      // "core/list_file.cpp#read" for a labelled place, else `place`
  QString step;     // the label the place gave
  int number;       // the error number, 0 for an error that is not one of ours
  QString message;  // what the error says
};

// "core/list_file.cpp:86" for a place in the program's source.
QString SourcePlace(const char* file, int line);

void SetSwallowedErrorRule(std::function<void(const SwallowedError&)> rule);

// LogSwallowed (program_error.h) of the error being handled, in a handler of any error
// (`catch (...)`); one that is no std::exception is logged as an unknown error.
void LogSwallowed(SwallowLabel label, const char* step, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE());

}  // namespace platform
