#pragma once
// The link-list editor: its list box is the master copy of the link list.
#include "core/lists.h"
#include "platform/controls.h"
#include "platform/filelists.h"
#include "platform/form.h"

namespace schedule {

class LinkListEditor : public platform::Form {
  Q_OBJECT

 public:
  LinkListEditor();

  // Browser of slideshow files.
  platform::DirListBox folderList{this};
  platform::DriveListBox driveList{this};
  platform::FileListBox fileList{this};  // "*.kvz"; a click adds the file
  platform::Label titleLabel{this, QStringLiteral("ＫＶＺリンクリスト ↓ﾄﾞﾗｯｸﾞ＆ﾄﾞﾛｯﾌﾟ可 ")};
  // Inserts in front of the selection.
  platform::CheckBox insertModeCheck{this, QStringLiteral("挿入")};
  platform::Label countTitleLabel{this, QStringLiteral("個数")};
  platform::Label countLabel{this};  // number of entries
  platform::ListBox linkList{this, core::LinkEditorList(),
                             2};  // slideshow files in play order (row i - 1 is entry i)
  platform::CommandButton startButton{this, QStringLiteral("START")};  // link run
  platform::CommandButton closeButton{this, QStringLiteral("終了")};   // commit and close
  platform::CommandButton openButton{this, QStringLiteral("開く")};    // open a link-list file
  platform::CommandButton saveButton{this, QStringLiteral("保存")};    // save
  // Saves bare names.
  platform::CommandButton distributionSaveButton{this, QStringLiteral("配布保存")};
  platform::CheckBox repeatCheck{this, QStringLiteral("繰り返し")};    // LinkRepeat
  platform::CheckBox autoStartCheck{this, QStringLiteral("ｵｰﾄｽﾀｰﾄ")};  // LinkAutoStart
  // LinkKeepAtEnd, never shown.
  platform::CheckBox keepAtEndCheck{this, QStringLiteral("終了保持")};
  platform::CommandButton addAllButton{this, QStringLiteral("一括選択")};    // add the whole folder
  platform::CommandButton clearAllButton{this, QStringLiteral("一括取消")};  // clear the list
  // Removes the selection.
  platform::CommandButton removeSelectedButton{this, QStringLiteral("選択取消")};
  platform::CommandButton upButton{this, QStringLiteral("↑")};
  platform::CommandButton downButton{this, QStringLiteral("↓")};
  platform::CommandButton runSelectedButton{this, QStringLiteral("選択実行")};  // run one file

  // ---- list editing (link_list_editor.cpp, link_list_editor_list.cpp) ----
  void onFileListClicked();
  void onAddAllClicked();
  void onLinkListDropped(const QStringList& paths);
  void onLinkListKeyDown(int& keyCode, int shift);
  void onUpClicked();
  void onDownClicked();
  void onRemoveSelectedClicked();
  // "一括取消": empties the list after asking.
  void onClearAllClicked();
  void onAutoStartCheckClicked();
  void onRepeatCheckClicked();
  void onKeepAtEndCheckClicked();
  void onDriveListChanged();
  void onFolderListChanged();
  void onLoad() override;
  void onActivate() override;
  void onPaint() override;
  // Hidden or minimised: the window no longer counts as shown.
  void onLostFocus();
  void onQueryUnload(int& cancel, int unloadMode) override;
  void onUnload(int& cancel) override;
  void onResize() override;

  // ---- runs (link_list_editor_commands.cpp) ----
  // "START": commits the list and, when asked, plays it full screen file after file.
  void onStartClicked();
  // "選択実行": the selected entry alone, as a double-click.
  void onRunSelectedClicked();
  // Plays the entry at the current position alone; the editor comes back after it.
  void onLinkListDoubleClicked();
  // "終了": commits the list into the link table and goes back to the main window.
  void onCloseClicked();

  // ---- link-list files (link_list_editor_files.cpp) ----
  // "開く": reads a link-list file into the list.
  void onOpenClicked();
  // "保存": saves the link list to a link-list file.
  void onSaveClicked();
  // "配布保存": after a question, saves the list with bare file names.
  void onDistributionSaveClicked();

  int LinkEntryLimit = 0;  // most entries the list admits

 protected:
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // Adds one path: in front of the single selected entry in insert mode, else at the end.
  void AddLinkEntry(const QString& path);
  void RefreshCount();
  // The option boxes follow their settings when a file is read (link_list_editor_mirrors.cpp).
  void JoinSettingMirrors();
  bool ListFull() const { return linkList.ListCount() >= LinkEntryLimit; }
  // Scrolls the list by `lines` (the view's top entry moves down).
  void ScrollListBy(int lines);
  // The one selected row, or -1 when none or several are selected.
  int SingleSelectedRow() const;
};

// The caption while no link-list file is current.
QString LinkEditorCaptionNoFile();
// "ＫＶＺリンク - " followed by the link list's path.
QString LinkEditorCaption(const QString& linkListPath);

LinkListEditor& linkListEditor();
LinkListEditor* LinkListEditorIfLoaded();

}  // namespace schedule
