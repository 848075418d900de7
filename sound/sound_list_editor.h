#pragma once
// The sound list editor "BGMリスト(WAV,MID,MP3)": its list box is the master copy of the
// sound list. Files come in from the drive, folder and file lists, by dropping, or by the
// folder search; entries are moved, removed and test-played; OK commits the list.
#include "core/lists.h"
#include "platform/controls.h"
#include "platform/filelists.h"
#include "platform/folderwalk.h"
#include "platform/form.h"

namespace sound {

constexpr int kSoundListLimit = 30000;  // entries the editor admits
// The file list's pattern while no search runs.
inline const QString kSoundFilePattern = QStringLiteral("*.wav;*.mid;*.mp3");

class SoundListEditor : public platform::Form {
  Q_OBJECT

 public:
  SoundListEditor();

  platform::DirListBox folderList{this};
  platform::DriveListBox driveList{this};
  platform::FileListBox fileList{this};  // the folder's WAV, MIDI and MP3 files
  platform::ListBox soundList{this, core::SoundEditorList(),
                              2};  // WAV, MIDI and MP3 paths in list order
  platform::Label searchingLabel{this, QStringLiteral("検索中")};  // shown while a search runs
  platform::Label dropHintLabel{this, QStringLiteral("↓ﾄﾞﾗｯｸﾞ＆ﾄﾞﾛｯﾌﾟして下さい")};
  platform::Label countTitleLabel{this, QStringLiteral("個数")};
  platform::Label countLabel{this};                              // number of entries
  platform::Label playingLabel{this, QStringLiteral("再生中")};  // shown while a test play runs
  platform::TextBox playingFileBox{this};                        // the file name that plays
  platform::CommandButton okButton{this, QStringLiteral("OK")};
  platform::CommandButton cancelButton{this, QStringLiteral("ｷｬﾝｾﾙ")};
  platform::CommandButton addAllButton{this, QStringLiteral("一括選択")};  // add the file list
  platform::CommandButton clearAllButton{this, QStringLiteral("一括取消")};
  platform::CommandButton removeSelectedButton{this, QStringLiteral("選択取消")};
  platform::CommandButton playButton{this, QStringLiteral("再生")};  // test play
  platform::CommandButton stopButton{this, QStringLiteral("ＳＴＯＰ")};
  platform::CommandButton searchButton{this, QStringLiteral("検索")};  // "中止" while searching
  platform::CommandButton maximizeButton{this, QStringLiteral("最大")};
  platform::CommandButton standardSizeButton{this, QStringLiteral("標準")};
  platform::CommandButton upButton{this, QStringLiteral("↑")};
  platform::CommandButton downButton{this, QStringLiteral("↓")};
  platform::CheckBox saveInSlideshowFileCheck{
      this, QStringLiteral("ＫＶＺに保存あり")};  // SoundListInSlideshowFile
  platform::CheckBox insertModeCheck{this,
                                     QStringLiteral("挿入")};  // add in front of the selection
  platform::CheckBox soundEffectCheck{this,
                                      QStringLiteral("効果音に設定する")};  // the sound list mode
  platform::CheckBox linkedWavSyncCheck{this, QStringLiteral("連動WAV同期あり")};  // WavSync
  platform::CheckBox withLinkedWavCheck{
      this, QStringLiteral("+連動WAV再生あり")};  // SoundListWithLinkedWav
  platform::CheckBox fromSelectionCheck{
      this, QStringLiteral("選択位置より実行")};  // SoundListFromSelection

  // OK: commits the list into the sound list and writes the sound-list file.
  void onOkClicked();
  // "ｷｬﾝｾﾙ": reads the sound-list file again, dropping the edits.
  void onCancelClicked();
  // "一括選択": adds every file of the file list (the folder search adds through it).
  void onAddAllClicked();
  // "一括取消": asks, then empties the list.
  void onClearAllClicked();
  // "選択取消" (and Delete on the list): removes the selected entries.
  void onRemoveSelectedClicked();
  // "再生" (and a double-click on the list): plays the selected entries from the top.
  void onPlayClicked();
  // "ＳＴＯＰ": ends the test play.
  void onStopClicked();
  // "検索": searches a folder tree for sound files; "中止" ends the search.
  void onSearchClicked();
  void onMaximizeClicked();
  void onStandardSizeClicked();
  void onUpClicked();    // move the selected entry up
  void onDownClicked();  // move it down
  void onSaveInSlideshowFileCheckClicked();
  void onSoundEffectCheckClicked();
  void onLinkedWavSyncCheckClicked();
  void onWithLinkedWavCheckClicked();
  void onFromSelectionCheckClicked();
  void onDriveListChanged();
  void onFolderListChanged();
  // Adds the clicked file.
  void onFileListClicked();
  void onSoundListClicked();
  void onSoundListDoubleClicked();
  void onSoundListKeyDown(int& keyCode, int shift);
  // Adds the dropped WAV, MIDI and MP3 files.
  void onSoundListDropped(const QStringList& paths);
  void onLoad() override;
  void onActivate() override;
  void onPaint() override;
  void onResize() override;
  void onQueryUnload(int& cancel, int unloadMode) override;
  void onUnload(int& cancel) override;

  // "一括選択"'s work on any folder's files (names in `folder`), as the folder search hands
  // them over; at the limit it ends a running search.
  void AddFolderFiles(const QString& folder, const QStringList& names);
  // 一括選択 of one folder the search walked: the rows go into the list together a few times
  // a second (the first folder's at once), since each change of a long list costs the view
  // a pass over every entry.
  void AddSearchFolderFiles(const QString& folder, const QStringList& names);
  // Puts the found entries still waiting into the list; what adds entries itself runs it
  // first, so that the entries keep the order in which they came.
  void FlushSearchFinds();

  bool SoundSearchRunning = false;  // while a folder search runs
  bool SoundListFullStop = false;   // after an addition was refused or stopped at the limit
  bool TestPlayRunning() const { return testPlayDepth_ > 0; }

 private:
  // A guarded button clicked during a search only ends the search: true then.
  bool SearchGuard();
  // The option boxes follow their settings when a file is read (sound_list_editor_mirrors.cpp).
  void JoinSettingMirrors();
  // The limit message of the additions.
  void ListFullMessage(const QString& title);
  // Adds one entry, in front of the single selected entry in insert mode.
  void AddEntry(const QString& path);
  void ShowCount();
  // After a whole addition of `added` names: the newest entries come into view.
  void ScrollAfterAdding(int added);
  // The buttons a test play locks, and the end of a test play.
  void SetTestPlayLock(bool locked);
  void EndTestPlay();
  void PlayReadError(const QString& entry);
  // Moves the one selected entry by `step` (-1 up, +1 down).
  void MoveSelected(int step, const QString& title);
  void LayOut();

  int testPlayDepth_ = 0;
  platform::SearchFinds searchFinds_;  // found rows not yet in the list
};

SoundListEditor& soundListEditor();
SoundListEditor* SoundListEditorIfLoaded();

}  // namespace sound
