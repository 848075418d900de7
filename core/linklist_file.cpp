// The link-list file: its writer (also the distribution save) and its reader.
#include "core/linklist_file.h"

#include <QFileInfo>
#include <QStringList>

#include "core/common.h"
#include "core/list_file.h"
#include "core/list_names.h"
#include "core/lists.h"
#include "core/services.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/textfile.h"

namespace core {

using platform::ProgramError;

namespace {

// The data item that begins a line: leading blanks skipped, up to a comma (an item in
// double quotes up to the closing quote).
QString FirstItemOf(const QString& line) {
  qsizetype i = 0;
  while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t'))) ++i;
  if (i < line.size() && line[i] == QLatin1Char('"')) {
    const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
    return line.mid(i + 1, close < 0 ? -1 : close - i - 1);
  }
  const qsizetype comma = line.indexOf(QLatin1Char(','), i);
  return line.mid(i, comma < 0 ? -1 : comma - i);
}

// True when line 1 names a link-list layout the reader knows.
bool AcceptedTag(const QString& line) {
  const QString item = FirstItemOf(line);
  const QString key = item.startsWith(QLatin1String("pic")) ? item : item.mid(1, 7);
  return key == QLatin1String("pic2") || key.startsWith(QLatin1String("pic3"));
}

// What a read got before it ended: `started` once the tag was accepted (the editor's list
// starts afresh from there), the text of line 2 when it was read, the entries read.
struct LinkRead {
  bool started = false;
  bool nameRead = false;
  QString storedName;
  QStringList entries;
};

// Throws at the first failure; `read` keeps what came before it. Entries past the list's
// bound are a failure after the first kLinkArrayUpper are read.
void ReadLinkEntries(const QString& path, const QString& folder, LinkRead& read) {
  platform::TextFile file(path, platform::FileMode::Input);
  if (!AcceptedTag(file.LineInput()))
    throw ProgramError(platform::kErrTypeMismatch, QStringLiteral("Unknown version"));
  read.started = true;
  // The path the list was saved under: the file's own path counts.
  read.storedName = file.LineInput();
  read.nameRead = true;
  const short count = file.InputInteger();
  if (count < 0)
    throw ProgramError(platform::kErrSubscript, QStringLiteral("Subscript out of range"));
  for (int i = 1; i <= count; ++i) {
    if (i > kLinkArrayUpper)
      throw ProgramError(platform::kErrSubscript, QStringLiteral("Subscript out of range"));
    read.entries.append(ResolveStoredPath(file.EntryLineInput(), folder));
  }
}

// The editor's list and the link table take the entries.
void PutLinkEntries(const QStringList& read) {
  // A path that could not be saved again stays out (named in a message).
  const QStringList entries = AdmitListPaths(read);
  Windows().LoadLinkList();
  LinkEditorList().Reset(entries);
  ListState& lists = Lists();
  lists.LinkListEntries.Erase();
  for (int i = 0; i < entries.size(); ++i) lists.LinkListEntries[i + 1] = entries[i];
}

}  // namespace

void SaveLinkListFile(QString& path) {
  path = WithDefaultExtension(path, QLatin1String(kLinkListExtension));
  const bool distribution = Paths().DistributionSave;
  WindowCalls& editors = Windows();
  editors.LoadLinkList();
  const bool saved = SaveListFile(path, [&](platform::TextFile& file) {
    const QStringList& entries = LinkEditorList().Items();
    file.PrintLine(QLatin1String(kLinkListFileTag));
    file.PrintLine(StoredPathItem(path, distribution));
    file.PrintNumber(entries.size());
    for (const QString& entry : entries) file.PrintLine(StoredPathItem(entry, distribution));
  });
  if (!saved) return;

  PathState& paths = Paths();
  paths.LinkListFilePath = path;
  editors.NameLinkListFile(path);
  paths.LinkListFileName = QFileInfo(path).fileName();
}

void LoadLinkListFile(const QString& path) {
  HourglassPointer hourglass;
  // A path that could not be saved again stays out, named in a message once the rest is in.
  RefusalsAfterCommit refusals;
  LinkRead read;
  try {
    ReadLinkEntries(path, Paths().OpenedFileFolder, read);
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"read"}, "link list read", e);
    // Once the tag was accepted the list was begun: what was read before the failure stays.
    if (read.started) PutLinkEntries(read.entries);
    if (read.nameRead) Paths().LinkListFileName = read.storedName;
    hourglass.Restore();
    refusals.Show();
    WarnUnsuitableFile(path, QStringLiteral("ファイルを開く"));
    if (Paths().CmdLineFileOpening) EndProgramNow();
    return;
  }

  PutLinkEntries(read.entries);
  // The link settings file keeps the list's path: one it could not hold is named, and the
  // list is taken without it.
  if (AdmitListPath(path)) {
    Windows().NameLinkListFile(path);
    PathState& paths = Paths();
    paths.LinkListFilePath = path;
    paths.LinkListFileName = QFileInfo(path).fileName();
  }
  hourglass.Restore();
  refusals.Show();
}

}  // namespace core
