/*
 * Reports errors that a step swallowed. Each report becomes a SwallowedError with a
 * machine-independent source place and a key, is written to lcSwallowed at info level, and is then
 * handed to the one process-wide rule from SetSwallowedErrorRule. Each call to
 * SetSwallowedErrorRule replaces the previous rule, and an empty rule means logging only. The last
 * overload reports the exception currently being handled.
 */
#include "platform/program_error.h"

#include <exception>

#include "platform/swallowed.h"

namespace platform {

Q_LOGGING_CATEGORY(lcSwallowed, "slideshow.swallowed", QtWarningMsg)

namespace {
std::function<void(const SwallowedError&)>& SwallowedRule() {
  // A function-local static is built on first use, whatever order other files' statics are
  // initialised in.
  static std::function<void(const SwallowedError&)> rule;
  return rule;
}
}  // namespace

QString SourcePlace(const char* file, int line) {
  // The compiler gives the path it was handed; the part from the source tree's top on is
  // the same on every machine.
  QString path = QString::fromUtf8(file);
  static const QString top = QStringLiteral(SLIDESHOW_SOURCE_DIR "/");
  // Only the leading source-tree prefix is cut; a path outside the tree stays whole.
  if (path.startsWith(top)) path.remove(0, top.size());
  // A compiler handed a path relative to the build folder ("../core/x.cpp", as a compiler
  // cache hands it) names the same file.
  while (path.startsWith(QLatin1String("../"))) path.remove(0, 3);
  return QStringLiteral("%1:%2").arg(path).arg(line);
}

void SetSwallowedErrorRule(std::function<void(const SwallowedError&)> rule) {
  SwallowedRule() = std::move(rule);
}

void LogSwallowed(const char* step, const std::exception& error, const char* file, int line) {
  LogSwallowed(SwallowLabel{nullptr}, step, error, file, line);
}

void LogSwallowed(SwallowLabel label, const char* step, const std::exception& error,
                  const char* file, int line) {
  const auto* programError = dynamic_cast<const ProgramError*>(&error);
  const QString place = SourcePlace(file, line);
  QString key = place;
  // A label replaces the line number: "engine/slideplayer.cpp:120" with label "load" gives the key
  // "engine/slideplayer.cpp#load", so moving the line does not change the key.
  if (label.name)
    key = place.left(place.lastIndexOf(QLatin1Char(':'))) + QLatin1Char('#') +
          QString::fromUtf8(label.name);
  SwallowedError swallowed{place, key, QString::fromUtf8(step),
                           programError ? programError->Number() : 0,
                           QString::fromUtf8(error.what())};
  if (programError)
    qCInfo(lcSwallowed, "%s %s: error %d %s", qUtf8Printable(swallowed.place), step,
           programError->Number(), error.what());
  else
    qCInfo(lcSwallowed, "%s %s: %s", qUtf8Printable(swallowed.place), step, error.what());
  // The rule runs after the line is logged, and only when one is set.
  if (SwallowedRule()) SwallowedRule()(swallowed);
}

void LogSwallowed(SwallowLabel label, const char* step, const char* file, int line) {
  const std::exception_ptr current = std::current_exception();
  try {
    if (current) std::rethrow_exception(current);
    // Called outside a catch block, the call is still reported, as this logic_error.
    throw std::logic_error("no error is being handled");
  } catch (const std::exception& e) {
    LogSwallowed(label, step, e, file, line);
  } catch (...) {
    // What is no std::exception is reported as a runtime_error reading "an unknown error".
    LogSwallowed(label, step, std::runtime_error("an unknown error"), file, line);
  }
}

}  // namespace platform
