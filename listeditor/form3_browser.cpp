// The slide list window's file browser and adding one slide: the drive, folder and file
// lists and the 30000-row limit.
#include <QItemSelectionModel>
#include <algorithm>

#include "listeditor/form3.h"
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

bool Form3::ListIsFull() const { return List1.ListCount() > SlideListLimit - 1; }

void Form3::ShowLimitMessage() {
  platform::MsgBox(QStringLiteral("これ以上登録できません"), platform::vbOKOnly,
                   QStringLiteral("ｽﾗｲﾄﾞｼｮｰ"));
}

void Form3::AddSlidePath(const QString& path) {
  const int k = Check6.Value() == 1 ? OnlySelectedRow() : -1;
  if (k >= 0) {
    // In front of the selected row, which stays the selected one.
    List1.AddItem(path, k);
    List2.AddItem(kBlankRecord, k);
    List1.SetListIndex(k + 1);
  } else {
    List1.AddItem(path);
    List2.AddItem(kBlankRecord);
  }
  Label4.SetCaption(QString::number(List1.ListCount()));
}

void Form3::AddSlidePaths(const QStringList& paths) {
  if (paths.isEmpty()) return;
  const int n = static_cast<int>(paths.size());
  const QStringList records(n, kBlankRecord);
  const int k = Check6.Value() == 1 ? OnlySelectedRow() : -1;
  if (k >= 0) {
    List1.AddItems(paths, k);
    List2.AddItems(records, k);
    List1.SetListIndex(k + n);
  } else {
    List1.AddItems(paths);
    List2.AddItems(records);
  }
  Label4.SetCaption(QString::number(List1.ListCount()));
}

int Form3::OnlySelectedRow() const {
  if (List1.SelCount() != 1) return -1;
  const QModelIndexList rows = List1.selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

// ---- the browser ------------------------------------------------------------------------

void Form3::File1_Click() {
  FlushSearchFinds();
  if (ListIsFull()) {
    ShowLimitMessage();
    return;
  }
  const QString name = File1.FileName();
  if (name.isEmpty()) return;
  const QString path = JoinFolderAndName(File1.Path(), name);
  if (const platform::ListNameFault fault = platform::ListPathFault(path);
      fault != platform::ListNameFault::kNone) {
    platform::ShowRefusedFiles({platform::RefusedFileLine(platform::PathForMessage(path), fault)});
    return;
  }
  AddSlidePath(path);
  if (ListIsFull()) {
    ShowLimitMessage();
  } else if (List1.ListCount() > 1) {
    // The new row comes into view.
    List1.SetTopIndex(std::min(List1.TopIndex() + 1, List1.ListCount() - 1));
  }
}

void Form3::Dir1_Change() {
  platform::TryStep([this] {
    File1.SetPath(Dir1.Path());
    File1.SetPattern(kSlidePatterns);
  });
}

void Form3::Drive1_Change() {
  // The folder list stays where it is when that already is on the chosen drive.
  const bool moved = platform::TryStep([this] {
    if (platform::DriveOfPath(Dir1.Path()) != Drive1.Drive()) Dir1.SetPath(Drive1.Drive());
  });
  if (!moved) platform::TryStep([this] { Drive1.SetDrive(Dir1.Path()); });
}

}  // namespace listeditor
