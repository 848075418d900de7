#include "core/common.h"

#include <QFile>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "core/services.h"
#include "core/state.h"
#include "platform/program_error.h"
#include "platform/readguard.h"
#include "platform/swallowed.h"

namespace core {
namespace {

using platform::ProgramError;

[[noreturn]] void ThrowOverflow() { throw ProgramError(platform::kErrOverflow, "Overflow"); }

bool IsIgnoredBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// "&H" / "&O" numbers: up to 16 bits they read as a signed 16-bit number, up to 32 bits as
// a signed 32-bit one (so "&HFFFF" is -1); larger values overflow.
double ReadRadixNumber(const QString& s, int pos, int radix) {
  quint64 value = 0;
  for (; pos < s.size(); ++pos) {
    int digit = -1;
    const char16_t c = s[pos].toLower().unicode();
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    if (radix == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    if (digit < 0 || digit >= radix) break;
    value = value * radix + digit;
    if (value > 0xFFFFFFFFull) ThrowOverflow();
  }
  if (value <= 0xFFFF) return static_cast<qint16>(static_cast<quint16>(value));
  return static_cast<qint32>(static_cast<quint32>(value));
}

bool IsCp932LeadByte(uchar b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

double StandardVal(const QString& text) {
  QString s;
  s.reserve(text.size());
  for (QChar c : text) {
    if (!IsIgnoredBlank(c)) s.append(c);
  }
  if (s.startsWith(u'&')) {
    if (s.size() < 2) return 0;
    const QChar kind = s[1].toUpper();
    if (kind == u'H') return ReadRadixNumber(s, 2, 16);
    if (kind == u'O') return ReadRadixNumber(s, 2, 8);
    return 0;
  }

  // Collect the longest prefix that forms a decimal number.
  QByteArray number;
  int pos = 0;
  if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) number.append(s[pos++].toLatin1());
  bool haveDigits = false;
  while (pos < s.size() && IsAsciiDigit(s[pos])) {
    number.append(s[pos++].toLatin1());
    haveDigits = true;
  }
  if (pos < s.size() && s[pos] == u'.') {
    number.append('.');
    ++pos;
    while (pos < s.size() && IsAsciiDigit(s[pos])) {
      number.append(s[pos++].toLatin1());
      haveDigits = true;
    }
  }
  if (!haveDigits) return 0;
  if (pos < s.size()) {
    const QChar e = s[pos].toUpper();
    if (e == u'E' || e == u'D') {
      int p = pos + 1;
      QByteArray exponent("e");
      if (p < s.size() && (s[p] == u'+' || s[p] == u'-')) exponent.append(s[p++].toLatin1());
      bool expDigits = false;
      while (p < s.size() && IsAsciiDigit(s[p])) {
        exponent.append(s[p++].toLatin1());
        expDigits = true;
      }
      if (expDigits) number.append(exponent);
    }
  }
  // The classic stream keeps a tiny value (underflow) and marks only an overflow.
  std::istringstream in(number.toStdString());
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  if (in.fail() || std::isinf(value)) ThrowOverflow();
  return value;
}

double RebuildNumberFromDigits(const QString& text) {
  auto checked = [](double v) {
    if (!std::isfinite(v)) ThrowOverflow();
    return v;
  };
  const double sign = text.contains(u'-') ? -1 : 1;
  const int n = static_cast<int>(text.size());
  int dot = static_cast<int>(text.indexOf(u'.')) + 1;
  if (dot == 0) dot = n + 1;
  double whole = 0;
  double frac = 0;
  for (int i = 1; i <= dot - 1; ++i) {
    const short d = DigitValue(text.mid(i - 1, 1));
    if (d != 99) {
      whole = checked(whole + d * checked(std::pow(10.0, dot - 1 - i)));
    } else {
      whole = whole / 10;
    }
  }
  for (int i = dot + 1; i <= n; ++i) {
    const short d = DigitValue(text.mid(i - 1, 1));
    if (d != 99) {
      frac = frac + d * std::pow(10.0, dot - i);
    } else {
      dot = dot + 1;
    }
  }
  return checked(sign * (whole + frac));
}

double SafeVal(const QString& text) {
  try {
    return StandardVal(text);
  } catch (const ProgramError& e) {
    platform::LogSwallowed(platform::SwallowLabel{"standard-number"},
                           "number read by the standard reading", e);
  }
  try {
    return RebuildNumberFromDigits(text);
  } catch (const ProgramError& e) {
    // More digits than a double holds: the largest number of the text's sign, which every
    // caller clamps to its own range.
    platform::LogSwallowed(platform::SwallowLabel{"largest-number"},
                           "number rebuilt from its digits", e);
    const double largest = std::numeric_limits<double>::max();
    return text.contains(u'-') ? -largest : largest;
  }
}

short DigitValue(const QString& ch) {
  if (ch.size() == 1 && IsAsciiDigit(ch[0])) return static_cast<short>(ch[0].unicode() - u'0');
  return 99;
}

QString GetFileNameOfPath(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

bool IsMovieName(const QString& path) {
  // Called for every row a list file brings: no copy of the name, and compared from the
  // last character, where most names already differ.
  if (path.size() < 3) return false;
  const QStringView ext = QStringView(path).right(3);
  for (const char16_t* movie : {u"MP4", u"WMV", u"MOV", u"AVI"}) {
    int i = 2;
    while (i >= 0 && QChar::toUpper(ext[i].unicode()) == movie[i]) --i;
    if (i < 0) return true;
  }
  return false;
}

short TestFileReadable(const QString& path) {
  // A FIFO, a device or a folder is a file that is not there: a FIFO would hold the show
  // in its open for good.
  if (!platform::IsRegularFile(path)) return 0;
  QFile file(path);
  if (!platform::OpenForReading(file)) return 2;
  const QByteArray head = file.read(90);  // 45 characters take at most 90 bytes
  file.close();
  qsizetype pos = 0;
  for (int chars = 0; chars < 45; ++chars) {
    if (pos >= head.size()) return 2;
    pos += IsCp932LeadByte(static_cast<uchar>(head[pos])) ? 2 : 1;
    if (pos > head.size()) return 2;  // a lead byte without its trail byte
  }
  return 1;
}

bool IsJpegFile(const QString& path) {
  // A file that cannot be read is no picture to its callers: they ask about it and go on.
  QFile file(path);
  if (!platform::OpenForReading(file)) return false;
  const QByteArray head = file.read(2);
  return head.size() == 2 && static_cast<uchar>(head[0]) == 0xFF &&
         static_cast<uchar>(head[1]) == 0xD8;
}

void ForgetSoundRecorder() { Paths().RecordingWavPath.clear(); }

void CloseTextViewer() {
  PathState& paths = Paths();
  if (paths.TextViewerPath.isEmpty()) return;
  paths.TextViewerPath.clear();
  try {
    Windows().CloseTextViewerWindow();
    paths.TextViewerTaskId = 0;
  } catch (...) {
    // The viewer was already gone: only the path is forgotten.
    platform::LogSwallowed(platform::SwallowLabel{"close-viewer"}, "text viewer close");
  }
}

int CompareStrings(const QString& a, const QString& b, int mode) {
  return a.compare(b, mode == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

}  // namespace core
