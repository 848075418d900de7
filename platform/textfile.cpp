#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/cp932.h"
#include "platform/readguard.h"

namespace platform {

namespace {

constexpr qint64 kReadChunk = 64 * 1024;
constexpr qsizetype kDecodeSlice = 16 * 1024;
constexpr QStringView kLineEnd = u"\r\n";
constexpr qsizetype kEncodeSlice = 64 * 1024;

[[noreturn]] void Throw(int number, const QString& description, const QString& path) {
  throw ProgramError(number, description, path);
}

// Checks that `path` names a file we may create or replace, before a temporary
// file is made beside it.
void CheckWritableTarget(const QString& path) {
  if (path.isEmpty()) Throw(kErrPathFileAccess, "Path/File access error", path);
  QFileInfo info(path);
  if (!info.absoluteDir().exists()) Throw(kErrPathNotFound, "Path not found", path);
  if (info.isDir()) Throw(kErrPathFileAccess, "Path/File access error", path);
  // A write-protected file is refused, not silently replaced by the rename.
  if (info.exists() && !info.isWritable())
    Throw(kErrPathFileAccess, "Path/File access error", path);
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// Trims the ASCII white space a number item may hold (a quoted item keeps its blanks);
// a full-width blank is a character of the item.
QStringView TrimAscii(QStringView s) {
  auto isSpace = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
  while (!s.isEmpty() && isSpace(s.front())) s = s.sliced(1);
  while (!s.isEmpty() && isSpace(s.back())) s.chop(1);
  return s;
}

}  // namespace

QString NumberPrintText(long long value) {
  QString digits = QString::number(value);
  return (value < 0 ? digits : ' ' + digits) + ' ';
}

bool CommitSaveFile(QSaveFile& file) {
  // commit() alone does not see a buffered write that failed (a full disk): the flush does.
  if (!file.flush() || file.error() != QFileDevice::NoError) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool SaveFileAtomically(const QString& path, const QByteArray& bytes) {
  try {
    CheckWritableTarget(path);
  } catch (const ProgramError& e) {
    LogSwallowed(SwallowLabel{"writable-target"}, "atomic save target", e);
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return CommitSaveFile(file);
}

TextFile::TextFile() = default;

TextFile::TextFile(const QString& path, FileMode mode, LineEnds ends) { Open(path, mode, ends); }

TextFile::~TextFile() { Discard(); }

void TextFile::Open(const QString& path, FileMode mode, LineEnds ends) {
  if (IsOpen()) Throw(kErrFileAlreadyOpen, "File already open", path_);
  path_ = path;
  mode_ = mode;
  ends_ = ends;
  writeFailed_ = false;
  pending_.clear();
  ResetInput();

  if (mode == FileMode::Input || mode == FileMode::Binary) {
    QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) Throw(kErrFileNotFound, "File not found", path);
    if (info.isDir()) Throw(kErrPathFileAccess, "Path/File access error", path);
    auto file = std::make_unique<QFile>(path);
    if (!OpenForReading(*file)) Throw(kErrPathFileAccess, "Path/File access error", path);
    in_ = std::move(file);
    return;
  }

  CheckWritableTarget(path);
  QByteArray old;
  if (mode == FileMode::Append && QFileInfo::exists(path)) {
    QFile file(path);
    if (!OpenForReading(file)) Throw(kErrPathFileAccess, "Path/File access error", path);
    old = file.readAll();
    if (file.error() != QFileDevice::NoError) Throw(kErrDeviceIo, "Device I/O error", path);
  }
  auto file = std::make_unique<QSaveFile>(path);
  if (!file->open(QIODevice::WriteOnly)) Throw(kErrPathFileAccess, "Path/File access error", path);
  out_ = std::move(file);
  if (!old.isEmpty()) WriteBytes(old);
}

bool TextFile::IsOpen() const { return in_ || out_; }

void TextFile::Close() {
  if (in_) {
    in_.reset();
    ResetInput();
  }
  if (!out_) return;
  if (!writeFailed_) {
    try {
      FlushPending();
    } catch (const ProgramError& e) {
      LogSwallowed(SwallowLabel{"flush"}, "text file flush at close", e);
      // writeFailed_ is set: reported below.
    }
  }
  pending_.clear();
  bool saved = !writeFailed_ && CommitSaveFile(*out_);
  QString why = out_->errorString();
  out_.reset();
  if (!saved) Throw(kErrDeviceIo, "Device I/O error: " + why, path_);
}

void TextFile::Discard() {
  in_.reset();
  if (out_) {
    out_->cancelWriting();
    out_.reset();  // an uncommitted save file removes its temporary file
  }
  pending_.clear();
  ResetInput();
}

void TextFile::ResetInput() {
  raw_.clear();
  rawPos_ = 0;
  rawEnded_ = false;
  text_.clear();
  pos_ = 0;
  fileEnds_ = ends_ == LineEnds::kAny ? Ends::kAny : Ends::kUnknown;
}

void TextFile::Require(FileMode a, FileMode b) const {
  if (!IsOpen()) Throw(kErrBadFileNameOrNumber, "Bad file name or number", path_);
  if (mode_ != a && mode_ != b) Throw(kErrBadFileMode, "Bad file mode", path_);
}

// ---------------------------------------------------------------- writing

void TextFile::WriteBytes(const QByteArray& bytes) {
  if (writeFailed_) Throw(kErrDeviceIo, "Device I/O error: an earlier write failed", path_);
  if (out_->write(bytes) != bytes.size()) {
    writeFailed_ = true;
    Throw(kErrDeviceIo, "Device I/O error: " + out_->errorString(), path_);
  }
}

void TextFile::Print(const QString& text) {
  Require(FileMode::Output, FileMode::Append);
  if (writeFailed_) Throw(kErrDeviceIo, "Device I/O error: an earlier write failed", path_);
  if (!CanEncodeCp932(text)) {
    // Writing a substitute would save a different path or text than the user's.
    writeFailed_ = true;
    Throw(kErrInvalidCall, "Text holds a character that code page 932 cannot hold", path_);
  }
  pending_ += text;
  if (pending_.size() >= kEncodeSlice) FlushPending();
}

void TextFile::PrintLine(const QString& text) {
  Require(FileMode::Output, FileMode::Append);
  if (std::any_of(text.begin(), text.end(), IsLineEnd)) {
    // The reader would take it as two lines, and every line after it as the wrong one.
    writeFailed_ = true;
    Throw(kErrInvalidCall, "Text holds a line end: " + text, path_);
  }
  Print(text);
  pending_ += kLineEnd;
}

// Texts are gathered and converted tens of thousands of characters at a time: converting
// each line alone costs more than the writing, and few large writes cost less than many.
void TextFile::FlushPending() {
  if (pending_.isEmpty()) return;
  bool ok = false;
  const QByteArray bytes = ToCp932(pending_, &ok);
  pending_.resize(0);
  if (!ok) {
    writeFailed_ = true;
    Throw(kErrInvalidCall, "Text holds a character that code page 932 cannot hold", path_);
  }
  WriteBytes(bytes);
}

void TextFile::PrintNumber(long long value) { PrintLine(NumberPrintText(value)); }

void TextFile::WriteItems(std::initializer_list<WriteItem> items) {
  QString line;
  for (const WriteItem& item : items) {
    if (&item != items.begin()) line += ',';
    line += item.Formatted();
  }
  PrintLine(line);
}

// ---------------------------------------------------------------- reading

// The file's line end is that of its first line. The bytes of a two-byte character are
// never a CR or LF, so the bytes show it before they are decoded.
void TextFile::DetectLineEnds() {
  if (fileEnds_ != Ends::kUnknown) return;
  const char* bytes = raw_.constData();
  for (qsizetype i = rawPos_; i < raw_.size(); ++i) {
    if (bytes[i] == '\n') {
      fileEnds_ = Ends::kLf;
      return;
    }
    if (bytes[i] != '\r') continue;
    if (i + 1 < raw_.size())
      fileEnds_ = bytes[i + 1] == '\n' ? Ends::kCrLf : Ends::kCr;
    else if (rawEnded_)
      fileEnds_ = Ends::kCr;
    return;  // unknown while the byte after the CR is still to be read
  }
}

// The end of the first whole line of the undecoded bytes that ends at or after `from`: just
// after its line end; -1 when the bytes read so far hold none. A CR LF is never cut apart.
qsizetype TextFile::SliceEnd(qsizetype from) const {
  const char* bytes = raw_.constData();
  const qsizetype size = raw_.size();
  switch (fileEnds_) {
    case Ends::kUnknown:
      return -1;
    case Ends::kLf:
    case Ends::kAny: {
      const qsizetype lf = raw_.indexOf('\n', from);
      return lf < 0 ? -1 : lf + 1;
    }
    case Ends::kCrLf:
      for (qsizetype lf = raw_.indexOf('\n', from); lf >= 0; lf = raw_.indexOf('\n', lf + 1))
        if (bytes[lf - 1] == '\r') return lf + 1;
      return -1;
    case Ends::kCr: {
      // The byte after a CR tells whether it ends the line alone.
      const qsizetype cr = raw_.indexOf('\r', from);
      if (cr < 0 || cr + 1 >= size) return -1;
      return bytes[cr + 1] == '\n' ? cr + 2 : cr + 1;
    }
  }
  return -1;
}

// Whole lines, cut after a line end of the file: no byte of a two-byte character is a line
// end, blank, comma or quote, so the lines decode alone as they do within the file, and the
// item rules can work on the decoded characters.
bool TextFile::DecodeMore() {
  for (;;) {
    DetectLineEnds();
    const qsizetype cut =
        raw_.size() - rawPos_ > kDecodeSlice ? SliceEnd(rawPos_ + kDecodeSlice) : qsizetype(-1);
    if (cut >= 0 || rawEnded_) {
      const qsizetype end = cut >= 0 ? cut : raw_.size();
      if (end == rawPos_) return false;
      text_ = FromCp932(QByteArrayView(raw_).sliced(rawPos_, end - rawPos_));
      rawPos_ = end;
      pos_ = 0;
      return true;
    }
    // The bytes not yet decoded move to the front and the next chunk is read in behind
    // them, in the same buffer: a new buffer for every chunk cost more than the reading.
    const qsizetype kept = raw_.size() - rawPos_;
    char* buffer = raw_.data();
    std::memmove(buffer, buffer + rawPos_, static_cast<size_t>(kept));
    rawPos_ = 0;
    raw_.resize(kept + kReadChunk);
    const qint64 read = in_->read(raw_.data() + kept, kReadChunk);
    raw_.resize(kept + std::max<qint64>(read, 0));
    if (read < 0 || in_->error() != QFileDevice::NoError)
      Throw(kErrDeviceIo, "Device I/O error: " + in_->errorString(), path_);
    if (read == 0) rawEnded_ = true;
  }
}

bool TextFile::AtText() { return pos_ < text_.size() || DecodeMore(); }

void TextFile::RequireText() {
  if (!AtText()) Throw(kErrInputPastEnd, "Input past end of file", path_);
}

bool TextFile::Eof() {
  Require(FileMode::Input);
  return !AtText();
}

// The length of the line end at `at` in text_ (a CR or LF there), 0 when that character is
// none of the file's. A slice ends after a line end, so a CR LF pair is never split between
// two slices; a CR that ends the file ends its last line, whatever the file's line end.
qsizetype TextFile::LineEndAt(qsizetype at) const {
  const QChar* text = text_.constData();
  const qsizetype size = text_.size();
  if (text[at] == u'\n') return fileEnds_ == Ends::kCrLf || fileEnds_ == Ends::kCr ? 0 : 1;
  if (at + 1 < size && text[at + 1] == u'\n') return 2;
  if (fileEnds_ == Ends::kCr || fileEnds_ == Ends::kAny) return 1;
  return at + 1 == size && rawEnded_ && rawPos_ == raw_.size() ? 1 : 0;
}

void TextFile::SkipLineEnd() {
  if (pos_ < text_.size() && IsLineEnd(text_[pos_])) pos_ += LineEndAt(pos_);
}

// Consumes the rest of the row, its stray CR or LF included, and fails the read.
void TextFile::ThrowStrayLineEnd() {
  TakeLine(true);
  Throw(kErrTypeMismatch, "A row holds a CR or LF that is no line end of the file", path_);
}

// An item that stops at a CR or LF which does not end the line holds a stray line end.
void TextFile::RefuseStrayLineEnd() {
  if (pos_ < text_.size() && IsLineEnd(text_[pos_]) && LineEndAt(pos_) == 0) ThrowStrayLineEnd();
}

QString TextFile::TakeLine(bool keepStray) {
  const qsizetype start = pos_;
  const QChar* text = text_.constData();
  const qsizetype size = text_.size();
  for (;;) {
    while (pos_ < size && !IsLineEnd(text[pos_])) ++pos_;
    if (pos_ == size) return QString(text + start, pos_ - start);
    const qsizetype end = LineEndAt(pos_);
    if (end > 0) {
      QString line(text + start, pos_ - start);
      pos_ += end;
      return line;
    }
    if (!keepStray) {
      pos_ = start;
      ThrowStrayLineEnd();
    }
    ++pos_;
  }
}

void TextFile::SkipBlanks() {
  const QChar* text = text_.constData();
  while (pos_ < text_.size() && IsBlank(text[pos_])) ++pos_;
}

QString TextFile::LineInput() {
  Require(FileMode::Input);
  RequireText();
  return TakeLine(false);
}

QString TextFile::EntryLineInput() {
  Require(FileMode::Input);
  RequireText();
  return TakeLine(true);
}

QStringView TextFile::TakeItem(bool number) {
  Require(FileMode::Input);
  RequireText();
  SkipBlanks();
  const QStringView text(text_);
  QStringView item;
  if (pos_ < text.size() && text[pos_] == u'"') {
    const qsizetype start = ++pos_;
    while (pos_ < text.size() && text[pos_] != u'"' && !IsLineEnd(text[pos_])) ++pos_;
    RefuseStrayLineEnd();
    item = text.sliced(start, pos_ - start);
    while (pos_ < text.size() && text[pos_] != u',' && !IsLineEnd(text[pos_])) ++pos_;
    RefuseStrayLineEnd();
  } else {
    const qsizetype start = pos_;
    while (pos_ < text.size() && text[pos_] != u',' && !IsLineEnd(text[pos_]) &&
           !(number && IsBlank(text[pos_])))
      ++pos_;
    item = text.sliced(start, pos_ - start);
    if (number) SkipBlanks();
    RefuseStrayLineEnd();
  }
  if (pos_ < text.size() && text[pos_] == u',')
    ++pos_;
  else
    SkipLineEnd();
  return item;
}

QString TextFile::InputString() { return TakeItem(false).toString(); }

double TextFile::ParseNumber(QStringView item, bool strict) const {
  const QStringView s = TrimAscii(item);
  qsizetype i = 0;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
  qsizetype digits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == u'.')
    for (++i; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  if (digits == 0) {
    if (strict && !s.isEmpty()) Throw(kErrTypeMismatch, "Type mismatch", path_);
    return 0;
  }
  qsizetype end = i;
  // An exponent counts only when digits follow it ("1E3", "2.5D-1").
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
    qsizetype j = i + 1;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
    qsizetype expDigits = 0;
    for (; j < s.size() && IsDigit(s[j]); ++j) ++expDigits;
    if (expDigits > 0) end = j;
  }
  if (strict && end != s.size()) Throw(kErrTypeMismatch, "Type mismatch", path_);
  QByteArray number = s.first(end).toLatin1();
  for (char& ch : number)
    if (ch == 'd' || ch == 'D') ch = 'E';
  const double value = number.toDouble();  // locale independent
  if (!std::isfinite(value)) Throw(kErrOverflow, "Overflow", path_);
  return value;
}

double TextFile::InputNumber() { return ParseNumber(TakeItem(true), false); }

double TextFile::InputNumberStrict() { return ParseNumber(TakeItem(true), true); }

short TextFile::InputInteger() { return CheckedShort(InputNumber()); }

int TextFile::InputLong() { return CheckedInt(InputNumber()); }

// Code page 932 holds only characters of the basic plane, so one decoded character is
// one character of the file.
QString TextFile::InputChars(qsizetype count) {
  Require(FileMode::Input);
  QString chars;
  while (chars.size() < count) {
    RequireText();
    const qsizetype take = std::min(count - chars.size(), text_.size() - pos_);
    chars += QStringView(text_).sliced(pos_, take);
    pos_ += take;
  }
  return chars;
}

qint64 TextFile::Lof() const {
  Require(FileMode::Input, FileMode::Binary);
  return in_->size();
}

QByteArray TextFile::GetBytes(qint64 offset, qint64 count) {
  Require(FileMode::Binary);
  if (offset < 0 || count < 0) Throw(kErrInvalidCall, "Invalid procedure call or argument", path_);
  if (offset >= in_->size() || count == 0) return {};
  if (!in_->seek(offset)) Throw(kErrDeviceIo, "Device I/O error: " + in_->errorString(), path_);
  QByteArray bytes = in_->read(count);
  if (in_->error() != QFileDevice::NoError)
    Throw(kErrDeviceIo, "Device I/O error: " + in_->errorString(), path_);
  return bytes;
}

}  // namespace platform
