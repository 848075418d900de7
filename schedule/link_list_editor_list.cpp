// The link-list editor's list editing: adding files from the browser, the whole folder
// or a drop, moving and removing entries, clearing the list.
#include "core/list_names.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/program_error.h"
#include "schedule/link_list_editor.h"

namespace schedule {

using platform::TryStep;

namespace {

// SayListFull shows this with only an OK button, under the title the caller passes.
const QString kFullText = QStringLiteral("これ以上登録できません");

void SayListFull(const QString& title) {
  platform::MsgBox(kFullText, platform::kButtonsOkOnly, title);
}

// Adds a slash only when one is missing: "/a" gives "/a/", and "/a/" stays as it is.
QString WithSeparator(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

void LinkListEditor::RefreshCount() {
  // The label shows the entry count itself, so it must be refreshed after every add and every
  // removal.
  countLabel.SetCaption(QString::number(linkList.ListCount()));
}

int LinkListEditor::SingleSelectedRow() const {
  // Gives -1 unless exactly one entry is selected; otherwise the row scan returns that entry's
  // index.
  if (linkList.SelCount() != 1) return -1;
  for (int i = 0; i < linkList.ListCount(); ++i)
    if (linkList.Selected(i)) return i;
  return -1;
}

void LinkListEditor::AddLinkEntry(const QString& path) {
  // A name no list file can hold is named and refused before the selection moves.
  if (!core::AdmitListPath(path)) return;
  // Insert mode takes effect only with a single selection. With no selection, or with several, the
  // path is appended.
  const int selected = insertModeCheck.Value() == 1 ? SingleSelectedRow() : -1;
  if (selected >= 0) {
    // In front of the selected entry, which stays selected and current.
    linkList.AddItem(path, selected);
    // Example: with entry 2 selected, the new path becomes entry 2 and the old entry moves to 3.
    // The current index is set to 3 so that it follows the old entry.
    if (linkList.ListIndex() != selected + 1) linkList.SetListIndex(selected + 1);
  } else {
    linkList.AddItem(path);
  }
  RefreshCount();
}

void LinkListEditor::ScrollListBy(int lines) {
  TryStep([this, lines] {
    const int top = linkList.TopIndex() + lines;
    // The new top row is capped at the last index: with 5 entries and a top row of 4, scrolling by
    // 1 keeps 4.
    linkList.SetTopIndex(qMin(top, linkList.ListCount() - 1));
  });
}

void LinkListEditor::onFileListClicked() {
  const QString title = QStringLiteral("ＫＶＺリンク");
  const QString name = fileList.FileName();
  if (name.isEmpty()) return;  // the choice was taken back
  // Fullness is checked before the add and again after it. The message therefore comes both when
  // nothing fits and when this entry took the last place.
  if (ListFull()) {
    SayListFull(title);
    return;
  }
  AddLinkEntry(WithSeparator(fileList.Path()) + name);
  if (ListFull()) {
    SayListFull(title);
  } else if (linkList.ListCount() > 1) {
    ScrollListBy(1);
  }
}

void LinkListEditor::onAddAllClicked() {
  const QString title = QStringLiteral("ＫＶＺリンク");
  platform::ProcessPendingEvents();
  if (ListFull()) {
    SayListFull(title);
    return;
  }
  const QString folder = WithSeparator(folderList.Path());
  const int names = fileList.ListCount();
  QStringList paths;
  // Each name in the file list is joined to the folder list's path, not to the file list's own
  // path.
  for (int i = 0; i < names; ++i) paths << folder + fileList.List(i);
  // One message names every refused file; the others go in.
  for (const QString& path : core::AdmitListPaths(paths)) {
    AddLinkEntry(path);
    // The first add that fills the list stops the loop, and the admitted paths left over are not
    // added.
    if (ListFull()) {
      SayListFull(title);
      return;
    }
  }
  // The scroll gets the count of every name in the folder, refused ones included.
  TryStep([this, names] { linkList.ScrollAfterAdding(names); });
  RefreshCount();
}

void LinkListEditor::onLinkListDropped(const QStringList& paths) {
  const QString title = QStringLiteral("ＫＶＺリンクリスト");
  if (ListFull()) {
    SayListFull(title);
    return;
  }
  QStringList slideshows;
  for (const QString& path : paths)
    if (path.right(3).toUpper() == QLatin1String("KVZ")) slideshows << path;
  // One message names every refused file; the others go in.
  for (const QString& path : core::AdmitListPaths(slideshows)) {
    AddLinkEntry(path);
    if (ListFull()) {
      SayListFull(title);
      return;
    }
  }
  // The scroll count covers every dropped path, not only the kept ones.
  const int dropped = static_cast<int>(paths.size());
  TryStep([this, dropped] { linkList.ScrollAfterAdding(dropped); });
  RefreshCount();
}

void LinkListEditor::onLinkListKeyDown(int& keyCode, int shift) {
  (void)shift;
  // Insert flips the insert-mode box between 1 and 0, and Delete acts as the remove button. The
  // key code is left unchanged.
  if (keyCode == platform::kKeyInsert) {
    insertModeCheck.SetValue(insertModeCheck.Value() == 1 ? 0 : 1);
  } else if (keyCode == platform::kKeyDelete) {
    onRemoveSelectedClicked();
  }
}

void LinkListEditor::onUpClicked() {
  const int i = SingleSelectedRow();
  if (i < 0) {
    platform::MsgBox(QStringLiteral("リストから１項目だけ選んで行ってください。"),
                     platform::kIconExclamation, QStringLiteral("↑移動不可"));
    return;
  }
  // The first entry cannot move up, and nothing is said.
  if (i == 0) return;
  // The two texts change places and the selection moves with the moved entry, so exactly one entry
  // stays selected.
  TryStep([this, i] {
    const QString above = linkList.List(i - 1);
    linkList.SetList(i - 1, linkList.List(i));
    linkList.SetList(i, above);
    linkList.SetSelected(i, false);
    linkList.SetListIndex(i - 1);
    linkList.SetSelected(i - 1, true);
  });
}

void LinkListEditor::onDownClicked() {
  const int i = SingleSelectedRow();
  if (i < 0) {
    platform::MsgBox(QStringLiteral("リストから１項目だけ選んで行ってください。"),
                     platform::kIconExclamation, QStringLiteral("↓移動不可"));
    return;
  }
  // The last entry cannot move down, and nothing is said.
  if (i == linkList.ListCount() - 1) return;
  TryStep([this, i] {
    const QString below = linkList.List(i + 1);
    linkList.SetList(i + 1, linkList.List(i));
    linkList.SetList(i, below);
    linkList.SetSelected(i, false);
    linkList.SetListIndex(i + 1);
    linkList.SetSelected(i + 1, true);
  });
}

void LinkListEditor::onRemoveSelectedClicked() {
  // Every selected row goes in one call, and the count follows.
  linkList.RemoveItems(linkList.SelectedRows());
  RefreshCount();
}

void LinkListEditor::onClearAllClicked() {
  // An empty list is cleared without a question being asked.
  if (linkList.ListCount() == 0) return;
  if (platform::MsgBox(QStringLiteral("ＫＶＺリンクリストをすべて消去しますか ?"),
                       platform::kIconQuestion | platform::kButtonsYesNo,
                       QStringLiteral("一括取消")) != platform::kAnswerYes) {
    return;
  }
  linkList.Clear();
  countLabel.SetCaption(QStringLiteral("0"));
  SetCaption(LinkEditorCaptionNoFile());
  // Clearing the file's path and name makes the next save offer "*.usl" again.
  core::Paths().LinkListFilePath.clear();
  core::Paths().LinkListFileName.clear();
}

}  // namespace schedule
