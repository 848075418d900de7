// The slide list window's adding and arranging: "一括選択", drops from a file manager,
// "一括取消", "選択取消", "↑" and "↓", the Insert and Delete keys, and the test of which
// dropped files are slides. Every change is made at the same index in both lists, so each
// row keeps its own schedule record.
#include <QItemSelectionModel>
#include <algorithm>
#include <vector>

#include "core/main_window.h"
#include "core/state.h"
#include "engine/show_state.h"
#include "listeditor/picture_tools.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/form.h"
#include "platform/listname.h"

namespace listeditor {

namespace {

// The screen pointer values onClearAllClicked sets around the clearing: the hourglass while both
// lists empty, then the default again.
constexpr int kPointerDefault = 0;
constexpr int kPointerHourglass = 11;

// The slide file types by their endings, as the file list's normal pattern names them.
const QStringList& SlideEndings() {
  // Built once, on first use, from kSlidePatterns: the patterns are split at ';' and each loses
  // its leading '*', so IsTargetFile can compare a path's ending directly against the list.
  static const QStringList endings = [] {
    QStringList e;
    for (const QString& p : kSlidePatterns.split(QLatin1Char(';')))
      e << p.mid(1);  // "*.png" -> ".png"
    return e;
  }();
  return endings;
}

// Adds '/' only when it is missing, e.g. "/home/a" becomes "/home/a/" and "/home/a/" stays, so
// base + name never doubles the separator.
QString WithSeparator(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

// Dropped files are accepted only once FilesDropped has a handler to receive them.
void SlideListWindow::ConnectArrangeHandlers() {
  using platform::CommandButton;
  connect(&addAllButton, &CommandButton::Click, this, &SlideListWindow::onAddAllClicked);
  connect(&clearAllButton, &CommandButton::Click, this, &SlideListWindow::onClearAllClicked);
  connect(&removeSelectedButton, &CommandButton::Click, this,
          &SlideListWindow::onRemoveSelectedClicked);
  connect(&searchButton, &CommandButton::Click, this, &SlideListWindow::onSearchClicked);
  connect(&upButton, &CommandButton::Click, this, &SlideListWindow::onUpClicked);
  connect(&downButton, &CommandButton::Click, this, &SlideListWindow::onDownClicked);
  connect(&slideList, &platform::ListBox::KeyDown, this, &SlideListWindow::onSlideListKeyDown);
  connect(&slideList, &platform::ListBox::FilesDropped, this, &SlideListWindow::onSlideListDropped);
  slideList.SetAcceptsFileDrops(true);
}

bool SlideListWindow::IsTargetFile(const QString& path) const {
  // The ending is taken from the last '.' of the whole path and lower-cased, e.g. "/x/Photo.JPG"
  // gives ".jpg". A path with no dot is refused. A dot only in a folder name, as in "/a.b/c",
  // gives ".b/c", which matches no ending.
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return false;
  return SlideEndings().contains(path.mid(dot).toLower());
}

// ---- adding -------------------------------------------------------------------------------

void SlideListWindow::onAddAllClicked() {
  // Search rows still waiting go in first, so they stay ahead of these.
  FlushSearchFinds();
  QStringList names;
  platform::TryStep([&] {
    // The names are taken in the file list's own order, and that is the order they are added in.
    for (int i = 0; i < fileList.ListCount(); ++i) names << fileList.List(i);
  });
  AddFolderFiles(folderList.Path(), names);
}

void SlideListWindow::AddFolderFiles(const QString& folder, const QStringList& names) {
  platform::ProcessPendingEvents();
  // Reset here and set only when this batch meets the limit, so the flag speaks for this batch
  // alone.
  ListFullStop = false;
  if (ListIsFull()) {
    ShowLimitMessage();
    ListFullStop = true;
    return;
  }
  const QString base = WithSeparator(folder);
  // The free rows, never below zero. For example, with a limit of 30000 and 29998 rows, room is 2:
  // the first two acceptable names are taken, and the loop stops before looking at the rest.
  // Refused names take no room.
  const qsizetype room = std::max(0, SlideListLimit - slideList.ListCount());
  QStringList paths;
  QStringList refused;
  paths.reserve(std::min(room, names.size()));
  for (qsizetype i = 0; i < names.size() && paths.size() < room; ++i) {
    const QString path = base + names.at(i);
    if (const platform::ListNameFault fault = platform::ListPathFault(path);
        fault != platform::ListNameFault::kNone) {
      // Faulty paths are gathered rather than reported one by one, so they all appear in one
      // message after the adding.
      refused << platform::RefusedFileLine(platform::PathForMessage(path), fault);
      continue;
    }
    paths << path;
  }
  platform::TryStep([&] { AddSlidePaths(paths); });
  platform::ShowRefusedFiles(refused);
  // The return skips the scroll and the count update; AddSlidePaths has already set the count.
  // Clearing SearchRunning ends a search that is handing over folders.
  if (!paths.isEmpty() && ListIsFull()) {
    // The row that filled the list was the last one; the count already shows the limit.
    ShowLimitMessage();
    ListFullStop = true;
    SearchRunning = false;
    return;
  }
  platform::TryStep([&] { slideList.ScrollAfterAdding(static_cast<int>(names.size())); });
  countLabel.SetCaption(QString::number(slideList.ListCount()));
}

void SlideListWindow::onSlideListDropped(const QStringList& paths) {
  FlushSearchFinds();
  // Unlike AddFolderFiles, this adds one path at a time and checks the limit after each one, so
  // the drop stops exactly at the limit.
  ListFullStop = false;
  if (ListIsFull()) {
    ShowLimitMessage();
    ListFullStop = true;
    return;
  }
  QStringList refused;
  for (const QString& path : paths) {
    // Files that are not slides are skipped without a word. Only slide files with a faulty path
    // are listed as refused.
    if (!IsTargetFile(path)) continue;
    if (const platform::ListNameFault fault = platform::ListPathFault(path);
        fault != platform::ListNameFault::kNone) {
      refused << platform::RefusedFileLine(platform::PathForMessage(path), fault);
      continue;
    }
    platform::TryStep([&] { AddSlidePath(path); });
    if (ListIsFull()) {
      // The files refused so far are shown before the limit message, because the return skips the
      // report at the end.
      platform::ShowRefusedFiles(refused);
      ShowLimitMessage();
      ListFullStop = true;
      return;
    }
  }
  platform::ShowRefusedFiles(refused);
  platform::TryStep([&] { slideList.ScrollAfterAdding(static_cast<int>(paths.size())); });
  countLabel.SetCaption(QString::number(slideList.ListCount()));
}

// ---- removing -----------------------------------------------------------------------------

void SlideListWindow::onClearAllClicked() {
  // While a search runs, the click only ends it. An empty list gets no question.
  if (StopSearchInstead()) return;
  if (slideList.ListCount() == 0) return;
  if (platform::MsgBox(QStringLiteral("スライドリストをすべて消去しますか ?"),
                       platform::kButtonsYesNo | platform::kIconQuestion,
                       QStringLiteral("一括取消")) != platform::kAnswerYes)
    return;
  platform::SetScreenMousePointer(kPointerHourglass);
  ClearLists();
  PreviewedPath.clear();
  countLabel.SetCaption(QStringLiteral("0"));
  // The list no longer is the file's: the file is forgotten.
  platform::TryStep([] { core::mainWindow().SetCaption(core::ProgramTitle()); });
  core::PathState& p = core::Paths();
  p.SlideshowFileName.clear();
  p.SlideshowFilePath.clear();
  core::SetOpenedFileFolder(QString());
  engine::ForgetSlideshowFileTime();
  engine::ForgetLastShownSlide();
  DisableRowButtons();
  ClearPreview();
  platform::SetScreenMousePointer(kPointerDefault);
}

void SlideListWindow::onRemoveSelectedClicked() {
  if (StopSearchInstead()) return;
  // The same indices are removed from both lists, so each remaining row keeps its record. The
  // count, the row buttons and the preview are reset even when nothing was selected.
  const std::vector<int> selected = slideList.SelectedRows();
  if (!selected.empty()) {
    slideList.RemoveItems(selected);
    scheduleList.RemoveItems(selected);
    engine::ForgetLastShownSlide();
  }
  countLabel.SetCaption(QString::number(slideList.ListCount()));
  DisableRowButtons();
  PreviewedPath.clear();
  ClearPreview();
}

// ---- moving -------------------------------------------------------------------------------

void SlideListWindow::onUpClicked() {
  if (StopSearchInstead()) return;
  MoveSelectedRow(-1, QStringLiteral("↑移動不可"));
}

void SlideListWindow::onDownClicked() {
  if (StopSearchInstead()) return;
  MoveSelectedRow(1, QStringLiteral("↓移動不可"));
}

void SlideListWindow::MoveSelectedRow(int step, const QString& title) {
  // Anything other than exactly one selected row gets the message, under the "↑" or "↓" title the
  // caller passed.
  if (slideList.SelCount() != 1) {
    platform::MsgBox(QStringLiteral("リストから１項目だけ選んで行ってください。"),
                     platform::kIconExclamation, title);
    return;
  }
  const int k = OnlySelectedRow();
  const int other = k + step;
  // Moving the top row up or the bottom row down does nothing, silently. For example, with 5 rows,
  // k = 4 and step +1 give other = 5, which is not below 5.
  if (k < 0 || other < 0 || other >= slideList.ListCount()) return;
  // The path and its schedule record are swapped as a pair, so the row and its record move
  // together.
  platform::RunStepsIgnoringErrors({
      [&] {
        const QString path = slideList.List(k);
        slideList.SetList(k, slideList.List(other));
        slideList.SetList(other, path);
      },
      [&] {
        const QString record = scheduleList.List(k);
        scheduleList.SetList(k, scheduleList.List(other));
        scheduleList.SetList(other, record);
      },
      // The selection follows the moved row without a preview on the way.
      [&] { showPictureCheck.SetValue(0); },
      [&] { slideList.SetSelected(k, false); },
      [&] { slideList.SetSelected(other, true); },
      [&] { slideList.SetListIndex(other); },
      [&] { scheduleList.SetListIndex(other); },
      [&] { showPictureCheck.SetValue(1); },
  });
}

// ---- keys and the conversion copy -------------------------------------------------------------

void SlideListWindow::onSlideListKeyDown(int& keyCode, int shift) {
  (void)shift;
  FlushSearchFinds();
  if (keyCode == platform::kKeyInsert) {
    // The value toggles between 1 and 0; any value other than 1 becomes 1.
    insertModeCheck.SetValue(insertModeCheck.Value() == 1 ? 0 : 1);
  } else if (keyCode == platform::kKeyDelete) {
    // Delete behaves like "選択取消", so during a search it too only ends the search.
    onRemoveSelectedClicked();
  }
}

void SlideListWindow::onConversionCopyClicked() {
  // While a search runs, the click only ends the search.
  if (StopSearchInstead()) return;
  platform::TryStep([] { OpenConversionCopy(); });
}

}  // namespace listeditor
