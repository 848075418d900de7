// The sound-list file: its reader and writer.
#include "core/soundlist_file.h"

#include <QStringList>
#include <algorithm>

#include "core/list_file.h"
#include "core/list_names.h"
#include "core/lists.h"
#include "core/services.h"
#include "core/state.h"
#include "platform/ending.h"
#include "platform/textfile.h"

namespace core {

QString SoundListFilePath() { return AppDataFolder() + QLatin1String(kSoundListFileName); }

void LoadSoundListFile() {
  const QString appFolder = AppDataFolder();
  QStringList entries;
  HourglassPointer hourglass;
  const QString path = SoundListFilePath();
  bool opened = false;
  try {
    platform::TextFile file(path, platform::FileMode::Input);
    opened = true;
    if (file.LineInput().left(6) != QLatin1String(kSoundListFileTag))
      throw platform::ProgramError(platform::kErrTypeMismatch, QStringLiteral("not a sound list"));
    // The count is what the file holds: entries past the array's bound, and a count that
    // promises more lines than there are, do not count.
    const int stored = std::min<int>(file.InputInteger(), kSoundArrayUpper);
    for (int i = 0; i < stored && !file.Eof(); ++i)
      entries.append(ResolveStoredPath(file.EntryLineInput(), appFolder));
  } catch (const std::exception& e) {
    if (opened) {
      platform::LogSwallowed(platform::SwallowLabel{"read"}, "sound list read", e);
      KeepDamagedBeforeNextSave(path);
    }
    platform::MarkReadWhole(path);
    return;
  }

  // A path that could not be saved again stays out, named in a message once the rest is in.
  RefusalsAfterCommit refusals;
  entries = AdmitListPaths(entries);
  ListState& lists = Lists();
  Windows().LoadSoundList();
  SoundEditorList().Reset(entries);
  lists.SoundListEntries.Erase();
  for (int i = 0; i < entries.size(); ++i) lists.SoundListEntries[i + 1] = entries[i];
  lists.SoundListCount = static_cast<short>(entries.size());
  platform::MarkReadWhole(path);
  hourglass.Restore();
  refusals.Show();
}

void SaveSoundListFile() {
  const ListState& lists = Lists();
  const int count = std::clamp<int>(lists.SoundListCount, 0, kSoundArrayUpper);
  SaveListFile(SoundListFilePath(), [&](platform::TextFile& file) {
    file.PrintLine(QLatin1String(kSoundListFileTag));
    file.PrintNumber(count);
    for (int i = 1; i <= count; ++i) file.PrintLine(lists.SoundListEntries[i]);
  });
}

}  // namespace core
