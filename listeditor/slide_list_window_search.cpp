// The slide list window's folder search: the type chooser, then the folder walk below the
// highlighted folder, each folder's files added by "一括選択". The window stays live: a
// click on "中止" or on most other buttons ends the search at the next folder.
#include <algorithm>

#include "core/state.h"
#include "listeditor/search_type_chooser.h"
#include "listeditor/slide_list_window.h"
#include "platform/folderwalk.h"
#include "platform/program_error.h"

namespace listeditor {

namespace {

// The system component store (WinSxS) and an old system copy are long and hold nothing of the
// user's: the walk does not go below them.
const QStringList kNoDescent{QStringLiteral("/WINDOWS/WINSXS"), QStringLiteral("/WINDOWS.OLD")};

}  // namespace

void SlideListWindow::AddSearchFolderFiles(const QString& folder, const QStringList& names) {
  platform::AddListSearchFinds(
      searchFinds_, folder, names, [this] { return SlideListLimit - slideList.ListCount(); },
      SearchRunning, ListFullStop, [this] { FlushSearchFinds(); }, [this] { ShowLimitMessage(); });
}

void SlideListWindow::FlushSearchFinds() {
  if (searchFinds_.Empty()) return;
  int n = 0;
  const QStringList paths = searchFinds_.Take(&n);
  platform::TryStep([&] { AddSlidePaths(paths); });
  platform::TryStep([&] {
    if (!ListIsFull()) slideList.ScrollAfterAdding(n);
  });
  countLabel.SetCaption(QString::number(slideList.ListCount()));
}

void SlideListWindow::onSearchClicked() {
  platform::RunListSearch(*this, {folderList, fileList, searchButton, searchingLabel}, searchFinds_,
                          SearchRunning, true, ListFullStop,
                          {kNoDescent, kSlidePatterns, "picture search"}, [] {
                            searchTypeChooser().ShowModal();
                            return core::Paths().SearchPattern;
                          });
}

}  // namespace listeditor
