#pragma once
// Runtime errors of the layer, checked number conversions and the "errors ignored
// step by step" runner that handlers with a resume-next trap use.
#include <QLoggingCategory>
#include <QString>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace platform {

// A runtime error with the program's error number (6 overflow, 5 invalid call,
// 53 file not found, 9 subscript out of range, ...).
class ProgramError : public std::runtime_error {
 public:
  explicit ProgramError(int number, QString description = {}, QString source = {})
      : std::runtime_error(description.toStdString()),
        number_(number),
        description_(std::move(description)),
        source_(std::move(source)) {}
  int Number() const { return number_; }
  const QString& Description() const { return description_; }
  const QString& Source() const { return source_; }

 private:
  int number_;
  QString description_;
  QString source_;
};

constexpr int kErrOverflow = 6;
constexpr int kErrInvalidCall = 5;
constexpr int kErrSubscript = 9;
constexpr int kErrFileNotFound = 53;
constexpr int kErrBadFileMode = 54;
constexpr int kErrInputPastEnd = 62;
constexpr int kErrPathFileAccess = 75;
constexpr int kErrTypeMismatch = 13;

// Rounds halves to the even neighbour, as every number conversion here does.
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// 16-bit integer conversion: halves to even, overflow raises error 6.
inline short CheckedShort(double v) {
  double r = RoundHalfEven(v);
  if (!(r >= -32768.0 && r <= 32767.0)) throw ProgramError(kErrOverflow, "Overflow");
  return static_cast<short>(r);
}

// 32-bit integer conversion: halves to even, overflow raises error 6.
inline int CheckedInt(double v) {
  double r = RoundHalfEven(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw ProgramError(kErrOverflow, "Overflow");
  return static_cast<int>(r);
}

// Errors that a step swallows: silent in normal use, shown with the rule
// "slideshow.swallowed.info=true" (QT_LOGGING_RULES). Each line names the place in the
// source that swallowed it ("engine/slideplayer.cpp:120"), so the label may stay short:
// `file` and `line` default to the caller's (clang 14's library has no source_location).
Q_DECLARE_LOGGING_CATEGORY(lcSwallowed)
void LogSwallowed(const char* step, const std::exception& error,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());

// The label of a place whose swallowed errors the tests expect, unique in its file
// (scripts/check-swallowed.py). The tests' list (tests/swallowed_expected.txt) names such a
// place "file#label", which no edit elsewhere in the file moves or takes over; a place
// without a label is named by its line, which the list never holds.
struct SwallowLabel {
  const char* name;
};
void LogSwallowed(SwallowLabel label, const char* step, const std::exception& error,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());

// Runs each step; a step that throws (ProgramError or any std::exception) is skipped
// and the next one runs.
inline void RunStepsIgnoringErrors(SwallowLabel place,
                                   std::initializer_list<std::function<void()>> steps,
                                   const char* file = __builtin_FILE(),
                                   int line = __builtin_LINE()) {
  int index = 0;
  for (const auto& step : steps) {
    ++index;
    try {
      step();
    } catch (const std::exception& e) {
      const std::string label = "step " + std::to_string(index);
      LogSwallowed(place, label.c_str(), e, file, line);
    }
  }
}
inline void RunStepsIgnoringErrors(std::initializer_list<std::function<void()>> steps,
                                   const char* file = __builtin_FILE(),
                                   int line = __builtin_LINE()) {
  RunStepsIgnoringErrors(SwallowLabel{nullptr}, steps, file, line);
}

// Runs one step with its errors ignored; returns false when it failed.
inline bool TryStep(SwallowLabel place, const std::function<void()>& step,
                    const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    LogSwallowed(place, "step", e, file, line);
    return false;
  }
}
inline bool TryStep(const std::function<void()>& step, const char* file = __builtin_FILE(),
                    int line = __builtin_LINE()) {
  return TryStep(SwallowLabel{nullptr}, step, file, line);
}

}  // namespace platform
