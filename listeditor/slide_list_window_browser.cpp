// The slide list window's file browser and adding one slide: the drive, folder and file
// lists and the 30000-row limit.
#include <QItemSelectionModel>
#include <algorithm>

#include "core/list_names.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "platform/listname.h"

namespace listeditor {

namespace {

// The record of a slide without a schedule.
const QString kBlankRecord(30, QLatin1Char(' '));

QString JoinFolderAndName(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace

bool SlideListWindow::ListIsFull() const { return slideList.ListCount() > SlideListLimit - 1; }

void SlideListWindow::ShowLimitMessage() {
  platform::MsgBox(QStringLiteral("これ以上登録できません"), platform::kButtonsOkOnly,
                   QStringLiteral("ｽﾗｲﾄﾞｼｮｰ"));
}

void SlideListWindow::AddSlidePath(const QString& path) {
  // The gate before the two lists, so that a path and its record never part.
  if (!core::AdmitListPath(path)) return;
  const int k = insertModeCheck.Value() == 1 ? OnlySelectedRow() : -1;
  if (k >= 0) {
    // In front of the selected row, which stays the selected one.
    slideList.AddItem(path, k);
    scheduleList.AddItem(kBlankRecord, k);
    slideList.SetListIndex(k + 1);
  } else {
    slideList.AddItem(path);
    scheduleList.AddItem(kBlankRecord);
  }
  countLabel.SetCaption(QString::number(slideList.ListCount()));
}

void SlideListWindow::AddSlidePaths(const QStringList& given) {
  // The gate before the two lists, so that a path and its record never part.
  const QStringList paths = core::AdmitListPaths(given);
  if (paths.isEmpty()) return;
  const int n = static_cast<int>(paths.size());
  const QStringList records(n, kBlankRecord);
  const int k = insertModeCheck.Value() == 1 ? OnlySelectedRow() : -1;
  if (k >= 0) {
    slideList.AddItems(paths, k);
    scheduleList.AddItems(records, k);
    slideList.SetListIndex(k + n);
  } else {
    slideList.AddItems(paths);
    scheduleList.AddItems(records);
  }
  countLabel.SetCaption(QString::number(slideList.ListCount()));
}

int SlideListWindow::OnlySelectedRow() const {
  if (slideList.SelCount() != 1) return -1;
  const QModelIndexList rows = slideList.selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

// ---- the browser ------------------------------------------------------------------------

void SlideListWindow::onFileListClicked() {
  FlushSearchFinds();
  if (ListIsFull()) {
    ShowLimitMessage();
    return;
  }
  const QString name = fileList.FileName();
  if (name.isEmpty()) return;
  const QString path = JoinFolderAndName(fileList.Path(), name);
  if (const platform::ListNameFault fault = platform::ListPathFault(path);
      fault != platform::ListNameFault::kNone) {
    platform::ShowRefusedFiles({platform::RefusedFileLine(platform::PathForMessage(path), fault)});
    return;
  }
  AddSlidePath(path);
  if (ListIsFull()) {
    ShowLimitMessage();
  } else if (slideList.ListCount() > 1) {
    // The new row comes into view.
    slideList.SetTopIndex(std::min(slideList.TopIndex() + 1, slideList.ListCount() - 1));
  }
}

void SlideListWindow::onFolderListChanged() {
  platform::TryStep([this] {
    fileList.SetPath(folderList.Path());
    fileList.SetPattern(kSlidePatterns);
  });
}

void SlideListWindow::onDriveListChanged() {
  // The folder list stays where it is when that already is on the chosen drive.
  const bool moved = platform::TryStep([this] {
    if (platform::DriveOfPath(folderList.Path()) != driveList.Drive())
      folderList.SetPath(driveList.Drive());
  });
  if (!moved) platform::TryStep([this] { driveList.SetDrive(folderList.Path()); });
}

}  // namespace listeditor
