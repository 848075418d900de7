#pragma once
// Whether a file's path can stand as a row of the program's list files (the settings,
// slideshow and sound-list files: code page 932, one path a line), and the message that
// names the files refused. A path that cannot would make the list unsaveable or read back
// wrong, so it is refused where it would enter a list, not at the save.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

enum class ListNameFault {
  kNone,
  kLineEnd,   // a CR or LF: the reader would split the row in two
  kNotUtf8,   // the name's bytes are not UTF-8: decoded, the path names no file
  kCodePage,  // a character code page 932 cannot hold: no list file could be saved
};

// The fault of a path as the program holds it (decoded). A path holding U+FFFD that names
// no file is taken for a name whose bytes did not decode.
ListNameFault ListPathFault(const QString& path);

// The fault of a file name as the file system gives it.
ListNameFault ListNameBytesFault(const QByteArray& name);

// Bytes as a message shows them: UTF-8 characters as they are, every byte that is no
// part of one and every control character as \xNN.
QString EscapedNameBytes(const QByteArray& bytes);

// A path as a message shows it: control characters and the bytes code page 932 carried
// as \xNN; a name that did not decode with the bytes its folder holds under that name.
QString PathForMessage(const QString& path);

// What a refused name was to enter: a list the program saves, or one setting (a file the
// settings file names).
enum class RefusedInto { kList, kSetting };

// One line of the refusal message: the path as shown, then why.
QString RefusedFileLine(const QString& shownPath, ListNameFault fault,
                        RefusedInto into = RefusedInto::kList);

// The refusal message for these lines (see RefusedFileLine); nothing when there are none.
void ShowRefusedFiles(const QStringList& lines, RefusedInto into = RefusedInto::kList);

}  // namespace platform
