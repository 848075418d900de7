/*
 * Decides whether a file path can be written as a row of the program's code page 932 list files,
 * and builds the message naming the paths refused. ListPathFault works on decoded paths and
 * ListNameBytesFault on raw names. Both return at once for printable ASCII, then test in turn for
 * line ends, names that did not decode, and characters code page 932 lacks. PathForMessage and
 * EscapedNameBytes make a path displayable with \xNN escapes, reading the folder's raw names when
 * a name did not decode. RefusedFileLine and ShowRefusedFiles then assemble and show the message.
 */
#include "platform/listname.h"

#include <dirent.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/cp932.h"
#include "platform/dialogs.h"

namespace platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr qsizetype kLinesShown = 10;  // more would not fit a message box

bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

QString Hex(unsigned char b) {
  return QStringLiteral("\\x") + QString::number(b, 16).rightJustified(2, u'0').toUpper();
}

// Length of the UTF-8 character at `i`, 0 when the byte there begins none.
qsizetype Utf8CharAt(const QByteArray& bytes, qsizetype i) {
  // A piece is one character only when decoding and re-encoding it gives the same bytes: a lone
  // lead byte decodes to U+FFFD and re-encodes to three other bytes, so it fails at n=1; with its
  // continuation byte it passes at n=2.
  for (qsizetype n = 1; n <= 4 && i + n <= bytes.size(); ++n) {
    const QByteArray piece = bytes.mid(i, n);
    if (QString::fromUtf8(piece).toUtf8() == piece) return n;
  }
  return 0;
}

// The bytes of the names in `folder` that decode to `name`.
QList<QByteArray> NamesDecodingTo(const QString& folder, const QString& name) {
  QList<QByteArray> found;
  // An empty folder comes from a path whose last slash is at position 0, so the root is read.
  DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder));
  if (!dir) return found;
  while (const dirent* e = ::readdir(dir)) {
    const QByteArray bytes(e->d_name);
    // Several raw names can decode to the same text; all are kept, and PathForMessage uses the
    // first.
    if (QFile::decodeName(bytes) == name) found << bytes;
  }
  ::closedir(dir);
  return found;
}

}  // namespace

ListNameFault ListPathFault(const QString& path) {
  // Most paths are plain ASCII: nothing to look up.
  if (std::all_of(path.begin(), path.end(), [](QChar c) { return c >= u' ' && c < u'\x7F'; }))
    return ListNameFault::kNone;
  // The ASCII test above sends CR and LF on to here, since both are below the space character.
  if (std::any_of(path.begin(), path.end(), IsLineEnd)) return ListNameFault::kLineEnd;
  // U+FFFD counts as an undecoded byte only when no file exists under the decoded path, so a name
  // that really holds that character passes on.
  if (path.contains(QChar(kReplacement)) && !QFileInfo::exists(path))
    return ListNameFault::kNotUtf8;
  if (!CanEncodeCp932(path)) return ListNameFault::kCodePage;
  return ListNameFault::kNone;
}

ListNameFault ListNameBytesFault(const QByteArray& name) {
  if (std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' && c < '\x7F'; }))
    return ListNameFault::kNone;
  if (name.contains('\r') || name.contains('\n')) return ListNameFault::kLineEnd;
  const QString decoded = QFile::decodeName(name);
  // A name whose decoding does not encode back to the same bytes would name a different file once
  // decoded.
  if (QFile::encodeName(decoded) != name) return ListNameFault::kNotUtf8;
  if (!CanEncodeCp932(decoded)) return ListNameFault::kCodePage;
  return ListNameFault::kNone;
}

QString EscapedNameBytes(const QByteArray& bytes) {
  QString shown;
  for (qsizetype i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Control bytes are escaped even though each is valid one-byte UTF-8.
    const qsizetype n = b < 0x20 || b == 0x7F ? 0 : Utf8CharAt(bytes, i);
    if (n == 0) {
      shown += Hex(b);
      ++i;
    } else {
      shown += QString::fromUtf8(bytes.mid(i, n));
      i += n;
    }
  }
  return shown;
}

QString PathForMessage(const QString& path) {
  if (ListPathFault(path) == ListNameFault::kNotUtf8) {
    const qsizetype slash = path.lastIndexOf(u'/');
    // With no slash, lastIndexOf gives -1, the folder is empty and mid(0) takes the whole path as
    // the name.
    const QString folder = path.left(std::max<qsizetype>(slash, 0));
    const QList<QByteArray> names = NamesDecodingTo(folder, path.mid(slash + 1));
    // The recursion shows the folder part by the same rules.
    if (!names.isEmpty()) return PathForMessage(folder) + u'/' + EscapedNameBytes(names.front());
  }
  QString shown;
  for (QChar c : path) {
    const char16_t u = c.unicode();
    // U+DC80..U+DCFF hold a raw byte in the low 8 bits: 0xDC81 minus 0xDC00 shows as \x81.
    if (u < 0x20 || u == 0x7F)
      shown += Hex(static_cast<unsigned char>(u));
    else if (u >= 0xDC80 && u <= 0xDCFF)  // a byte code page 932 carried
      shown += Hex(static_cast<unsigned char>(u - 0xDC00));
    else
      shown += c;
  }
  return shown;
}

QString RefusedFileLine(const QString& shownPath, ListNameFault fault, RefusedInto into) {
  QString why;
  switch (fault) {
    case ListNameFault::kLineEnd:
      why = QStringLiteral("ファイル名に改行が含まれています");
      break;
    case ListNameFault::kNotUtf8:
      why = QStringLiteral("ファイル名が UTF-8 ではありません");
      break;
    case ListNameFault::kCodePage:
      why = into == RefusedInto::kList
                ? QStringLiteral("リストファイルに保存できない文字が含まれています")
                : QStringLiteral("設定ファイルに保存できない文字が含まれています");
      break;
    case ListNameFault::kNone:
      break;
  }
  // For kNone, why stays empty and the line ends in empty brackets.
  return shownPath + QStringLiteral("（") + why + QStringLiteral("）");
}

void ShowRefusedFiles(const QStringList& lines, RefusedInto into) {
  if (lines.isEmpty()) return;
  const bool list = into == RefusedInto::kList;
  QString text = list ? QStringLiteral("次のファイルはリストに登録できません。\r\n")
                      : QStringLiteral("次のファイルは設定できません。\r\n");
  for (qsizetype i = 0; i < lines.size() && i < kLinesShown; ++i)
    text += QStringLiteral("\r\n") + lines[i];
  if (lines.size() > kLinesShown)
    text += QStringLiteral("\r\nほか %1 件").arg(lines.size() - kLinesShown);
  MsgBox(text, kButtonsOkOnly | kIconExclamation,
         list ? QStringLiteral("登録できないファイル") : QStringLiteral("設定できないファイル"));
}

}  // namespace platform
