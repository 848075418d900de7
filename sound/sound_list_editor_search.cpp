// The sound list editor's folder search: the type chooser, then the folder walk below the
// highlighted folder, each folder's files added by "一括選択".
#include <QItemSelectionModel>

#include "core/state.h"
#include "platform/folderwalk.h"
#include "platform/program_error.h"
#include "sound/sound_list_editor.h"
#include "sound/sound_search_type_chooser.h"

namespace sound {

namespace {

// The system component store (WinSxS) holds nothing of the user's: the walk does not go below it.
const QStringList kNoDescent{QStringLiteral("/WINDOWS/WINSXS")};

}  // namespace

void SoundListEditor::AddSearchFolderFiles(const QString& folder, const QStringList& names) {
  platform::AddListSearchFinds(
      searchFinds_, folder, names, [this] { return kSoundListLimit - soundList.ListCount(); },
      SoundSearchRunning, SoundListFullStop, [this] { FlushSearchFinds(); },
      [this] { ListFullMessage(QStringLiteral("ｽﾗｲﾄﾞｼｮｰ")); });
}

void SoundListEditor::FlushSearchFinds() {
  if (searchFinds_.Empty()) return;
  int n = 0;
  const QStringList paths = searchFinds_.Take(&n);
  platform::TryStep([&] {
    if (insertModeCheck.Value() == 1 && soundList.SelCount() == 1)
      soundList.AddItems(paths, soundList.selectionModel()->selectedRows().front().row());
    else
      soundList.AddItems(paths);
  });
  ShowCount();
  if (soundList.ListCount() < kSoundListLimit) ScrollAfterAdding(n);
}

void SoundListEditor::onSearchClicked() {
  platform::RunListSearch(*this, {folderList, fileList, searchButton, searchingLabel}, searchFinds_,
                          SoundSearchRunning, true, SoundListFullStop,
                          {kNoDescent, kSoundFilePattern, "sound search"}, [] {
                            soundSearchTypeChooser().ShowModal();
                            return core::Paths().SearchPattern;
                          });
}

}  // namespace sound
