#pragma once
// The one gate for the names that enter what the program's files save: the master lists
// (core/lists.h) and the settings that hold a path. A name a list file cannot hold (a line
// end, bytes that are not UTF-8, a character code page 932 lacks) would make the whole
// file unsaveable, so it is refused where it would enter, with one message naming each.
#include <QList>
#include <QString>
#include <QStringList>

namespace core {

// The paths that may enter, in their order; one message names every refused one.
QStringList AdmitListPaths(const QStringList& paths);

// The indexes of the paths that may enter, for lists read with others beside them (a
// slide's schedule record); one message names every refused one.
QList<qsizetype> AdmittedRows(const QStringList& paths);

// The entries of `list` at `rows` (those it has), in their order.
template <class List>
List PickRows(const List& list, const QList<qsizetype>& rows) {
  List picked;
  picked.reserve(rows.size());
  for (qsizetype row : rows)
    if (row < static_cast<qsizetype>(list.size())) picked.push_back(list[row]);
  return picked;
}

// While one lives, the messages that name refused paths wait, in their order, for the
// outermost to show them at Show() (or at its end): a reader of the program's files holds
// them so, so that what it read is committed before a box comes up and waits.
class RefusalsAfterCommit {
 public:
  RefusalsAfterCommit();
  ~RefusalsAfterCommit();
  RefusalsAfterCommit(const RefusalsAfterCommit&) = delete;
  RefusalsAfterCommit& operator=(const RefusalsAfterCommit&) = delete;
  void Show();

 private:
  bool shown_ = false;
};

// One path: true when it may enter; a refused one is named in the message.
bool AdmitListPath(const QString& path);

// Stores `path` in a setting a program file saves, when it may enter; a refused path
// leaves the setting as it was and is named in the message. An empty path always enters.
bool SetSavedPath(QString& setting, const QString& path);

}  // namespace core
