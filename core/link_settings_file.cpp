// The link settings file: its writer and reader.
#include "core/link_settings_file.h"

#include <QStringList>

#include "core/list_file.h"
#include "core/list_names.h"
#include "core/lists.h"
#include "core/mirrors.h"
#include "core/services.h"
#include "core/state.h"
#include "platform/ending.h"
#include "platform/textfile.h"

namespace core {

using platform::ProgramError;

namespace {

// Collects everything a read gets before any of it is applied, so a read that fails partway
// changes no setting.
struct LinkSettings {
  OnOff autoStart = false;
  OnOff repeat = false;
  OnOff keepAtEnd = false;
  QString listFilePath;
  QStringList entries;
};

}  // namespace

QString LinkSettingsFilePath() { return AppDataFolder() + QLatin1String(kLinkSettingsFileName); }

void SaveLinkSettingsFile() {
  const ShowSettings& s = Settings();
  // Called before the editor's list is taken, so the list written is that of a loaded link-list
  // editor.
  Windows().LoadLinkList();
  const QStringList& entries = LinkEditorList().Items();
  // Line order: the tag, the three flags as numbers, the link-list path, the entry count, then one
  // line per entry. LoadLinkSettingsFile reads them in the same order.
  SaveListFile(LinkSettingsFilePath(), [&](platform::TextFile& file) {
    file.PrintLine(QLatin1String(kLinkSettingsFileTag));
    file.PrintNumber(OnOffNumber(s.LinkAutoStart));
    file.PrintNumber(OnOffNumber(s.LinkRepeat));
    file.PrintNumber(OnOffNumber(s.LinkKeepAtEnd));
    file.PrintLine(Paths().LinkListFilePath);
    file.PrintNumber(entries.size());
    for (const QString& entry : entries) file.PrintLine(entry);
  });
}

void LoadLinkSettingsFile() {
  const QString appFolder = AppDataFolder();
  LinkSettings read;
  HourglassPointer hourglass;
  const QString path = LinkSettingsFilePath();
  bool opened = false;
  try {
    platform::TextFile file(path, platform::FileMode::Input);
    opened = true;
    if (file.LineInput() != QLatin1String(kLinkSettingsFileTag))
      throw ProgramError(platform::kErrTypeMismatch, QStringLiteral("not a link settings file"));
    read.autoStart = OnOffOfNumber(file.InputInteger());
    read.repeat = OnOffOfNumber(file.InputInteger());
    read.keepAtEnd = OnOffOfNumber(file.InputInteger());
    read.listFilePath = file.LineInput();
    // Only the upper bound is checked. A negative count makes the loop read no entries.
    const short count = file.InputInteger();
    if (count > kLinkArrayUpper)
      throw ProgramError(platform::kErrSubscript, QStringLiteral("Subscript out of range"));
    for (int i = 0; i < count; ++i)
      read.entries.append(ResolveStoredPath(file.EntryLineInput(), appFolder));
  } catch (const std::exception& e) {
    // A file that opened but then failed is logged and marked so that a copy is kept before the
    // next save overwrites it. A file that never opened, such as a missing one, is not marked.
    // Either way it is marked as read whole.
    if (opened) {
      platform::LogSwallowed(platform::SwallowLabel{"read"}, "link settings file read", e);
      KeepDamagedBeforeNextSave(path);
    }
    platform::MarkReadWhole(path);
    return;
  }

  // A path that could not be saved again stays out, named in a message once the rest is in.
  RefusalsAfterCommit refusals;
  // Each value is stored before its box is set, so the box's reaction finds them equal.
  ShowSettings& s = Settings();
  WindowCalls& editors = Windows();
  // The link-list editor is loaded before its boxes and list are touched below.
  editors.LoadLinkList();
  s.LinkAutoStart = read.autoStart;
  RefreshMirror(&s.LinkAutoStart);
  s.LinkRepeat = read.repeat;
  RefreshMirror(&s.LinkRepeat);
  s.LinkKeepAtEnd = read.keepAtEnd;
  RefreshMirror(&s.LinkKeepAtEnd);
  PathState& paths = Paths();
  paths.LinkListFileName = read.listFilePath;
  paths.LinkListFilePath = read.listFilePath;

  ListState& lists = Lists();
  const QStringList entries = AdmitListPaths(read.entries);
  QStringList items = LinkEditorList().Items();
  // Admitted entries are appended to what the editor's list already holds, while LinkListEntries
  // receives only these entries from index 1. For example, two items already listed and three read
  // give five items in the list but slots 1..3 in the table.
  items += entries;
  LinkEditorList().Reset(items);
  for (int i = 0; i < entries.size(); ++i) lists.LinkListEntries[i + 1] = entries[i];
  // The editor is named only when the file gave a path.
  if (!paths.LinkListFilePath.isEmpty()) editors.NameLinkListFile(paths.LinkListFilePath);
  platform::MarkReadWhole(path);
  // The pointer is restored before the refusal message, so the message is never shown under the
  // hourglass.
  hourglass.Restore();
  refusals.Show();
}

}  // namespace core
