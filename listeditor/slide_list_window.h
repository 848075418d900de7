#pragma once
// The slide list window "スライドリスト": a file browser, the list of slides, a preview and
// the buttons that add, arrange, open, save and start. Its two list boxes are the master
// copy of the slide list and of the per-slide schedule records until OK commits them.
#include <QSize>
#include <memory>

#include "core/lists.h"
#include "platform/controls.h"
#include "platform/filelists.h"
#include "platform/folderwalk.h"
#include "platform/form.h"

namespace engine {
struct BoxedPicture;
}
namespace platform {
class BackgroundJob;
class ImagingControl;
}  // namespace platform

namespace listeditor {

// The picture and movie files a slide can be, as the file list's pattern.
extern const QString kSlidePatterns;

class SlideListWindow : public platform::Form {
  Q_OBJECT

 public:
  SlideListWindow();

  // ---- controls (design positions in twips) ---------------------------------------------
  // The browser.
  platform::DirListBox folderList{this};   // folder list, starts at "/home"
  platform::DriveListBox driveList{this};  // the mounted file systems
  platform::FileListBox fileList{this};    // the folder's slide files; a click adds one
  // The preview.
  platform::Frame previewFrame{this, QStringLiteral("画像・動画（クリック全画面）")};
  platform::ImageBox previewImage{&previewFrame};
  platform::PictureBox previewPicture{this};  // hidden picture holder of the preview
  platform::Label searchingLabel{this, QStringLiteral("検索中")};  // shown while a search runs
  platform::Label dropHintLabel{
      this, QStringLiteral("↓画像・動画ファイルをドラッグ＆ドロップして下さい")};
  // The slide list and its schedule records.
  // Slide paths in show order (row i - 1 is slide i).
  platform::ListBox slideList{this, core::SlideListPaths(), 2};
  // Hidden: the schedule record of each row.
  platform::ListBox scheduleList{this, core::SlideListSchedules()};
  // Picture-linked files and launchers.
  platform::CommandButton editTextButton{this, QStringLiteral("ﾃｷｽﾄ編集")};    // edit macro text
  platform::CommandButton deleteTextButton{this, QStringLiteral("ﾃｷｽﾄ削除")};  // delete macro text
  // The text settings window.
  platform::CommandButton textSettingsButton{this, QStringLiteral("ﾃｷｽﾄ設定")};
  platform::CommandButton cutoutMacroButton{this, QStringLiteral("切取ﾏｸﾛ生成")};  // cut-out macros
  platform::CommandButton recordLinkedWavButton{this, QStringLiteral("連動録音")};
  platform::CommandButton deleteLinkedSoundButton{this, QStringLiteral("連動音削除")};
  platform::CommandButton linkedSoundButton{this, QStringLiteral("連動音設定")};  // the dialog
  platform::CommandButton bgmButton{this, QStringLiteral("BGM")};  // sound list editor
  // File commands.
  platform::CommandButton openButton{this, QStringLiteral("開く")};
  platform::CommandButton saveButton{this, QStringLiteral("保存")};
  platform::CommandButton distributionSaveButton{this, QStringLiteral("配布保存")};
  platform::CommandButton okButton{this, QStringLiteral("OK")};
  platform::CommandButton cancelButton{this, QStringLiteral("ｷｬﾝｾﾙ")};
  // Double-click options (only "WAV録音" is shown).
  platform::Label doubleClickLabel{this, QStringLiteral("ﾀﾞﾌﾞﾙｸﾘｯｸ機能")};
  platform::CheckBox showPictureCheck{this, QStringLiteral("画像表示")};
  platform::CheckBox recordWavCheck{this, QStringLiteral("WAV録音")};
  platform::CheckBox wallpaperCheck{this, QStringLiteral("壁紙変更")};
  platform::CheckBox textCheck{this, QStringLiteral("テキスト")};
  platform::CheckBox slideshowCheck{this, QStringLiteral("ｽﾗｲﾄﾞｼｮｰ")};
  // Show starts at the chosen row.
  platform::Frame startFrame{this, QStringLiteral("ｽﾗｲﾄﾞショー実行(選択位置より)")};
  platform::CommandButton fullScreenButton{&startFrame, QStringLiteral("画面全体")};
  platform::CommandButton startButton{&startFrame, QStringLiteral("START")};
  // Bottom row.
  platform::CommandButton addAllButton{this, QStringLiteral("一括選択")};  // add the whole folder
  platform::CommandButton searchButton{this, QStringLiteral("検索")};      // folder search
  platform::CommandButton newButton{this, QStringLiteral("新規作成")};
  platform::CommandButton clearAllButton{this, QStringLiteral("一括取消")};  // empty the list
  platform::CommandButton removeSelectedButton{this, QStringLiteral("選択取消")};
  platform::CommandButton upButton{this, QStringLiteral("↑")};
  platform::CommandButton downButton{this, QStringLiteral("↓")};
  platform::CommandButton conversionCopyButton{this, QStringLiteral("縮小変換コピー")};
  platform::CheckBox insertModeCheck{this, QStringLiteral("挿入")};  // insert mode
  platform::Label countTitleLabel{this, QStringLiteral("個数")};
  platform::Label countLabel{this};  // number of slides
  platform::Label titleLabel{this, QStringLiteral("ｽﾗｲﾄﾞﾘｽﾄ")};
  platform::Timer clickGuardTimer{this, 500, false};  // one-shot click guard after a movie

  // ---- the window (slide_list_window.cpp)
  // -----------------------------------------------------------
  void onLoad() override;
  void onActivate() override;
  void onPaint() override;
  void onLostFocus();
  void onResize() override;
  void onUnload(int& cancel) override;
  // "OK": commits the lists into the slide arrays, shows the main window, hides this one.
  void onOkClicked();
  // "ｷｬﾝｾﾙ": the lists again from the slide arrays, schedules included.
  void onCancelClicked();
  void onShowPictureCheckClicked();
  void onRecordWavCheckClicked();
  void onWallpaperCheckClicked();
  void onTextCheckClicked();
  void onSlideshowCheckClicked();
  void onTick();

  // ---- file commands (slide_list_window_files.cpp); the main window's file menu runs them too
  // ------- "新規作成": after a question, empties the lists and resets every setting.
  void onNewClicked();
  // "開く": an open dialog, then the slideshow file is read into the lists.
  void onOpenClicked();
  // "保存": saves the slide list to a slideshow file.
  void onSaveClicked();
  // "配布保存": after a question, saves a slideshow file without folder names.
  void onDistributionSaveClicked();

  // ---- show starts and launchers (slide_list_window_start.cpp)
  // ---------------------------------------
  void onFullScreenClicked();    // 画面全体: full screen from the chosen row
  void onStartClicked();         // START: in the main window from the chosen row
  void onBgmClicked();           // BGM
  void onTextSettingsClicked();  // ﾃｷｽﾄ設定
  void onCutoutMacroClicked();   // 切取ﾏｸﾛ生成

  // ---- browser and adding (slide_list_window_browser.cpp)
  // --------------------------------------------
  void onFileListClicked();
  void onFolderListChanged();
  void onDriveListChanged();

  // ---- adding and arranging (slide_list_window_arrange.cpp)
  // --------------------------------------------
  void onAddAllClicked();          // 一括選択: every file the file list shows
  void onClearAllClicked();        // 一括取消: empties the list after a question
  void onRemoveSelectedClicked();  // 選択取消 (and Delete): removes the selected rows
  void onConversionCopyClicked();  // 縮小変換コピー
  void onUpClicked();              // ↑: the one selected row up
  void onDownClicked();            // ↓: the one selected row down
  // Insert toggles "挿入", Delete removes the selected rows.
  void onSlideListKeyDown(int& keyCode, int shift);
  // Files dropped from a file manager: the picture and movie files among them.
  void onSlideListDropped(const QStringList& paths);
  // Whether a path names one of the 23 slide file types, by its name alone.
  bool IsTargetFile(const QString& path) const;
  // 一括選択's work on any folder's files (names in the folder `folder`), as the folder
  // search hands them over; at the limit it ends a running search.
  void AddFolderFiles(const QString& folder, const QStringList& names);

  // ---- folder search (slide_list_window_search.cpp)
  // ------------------------------------------------------ "検索": the type chooser, then the walk
  // below the highlighted folder; "中止" ends it.
  void onSearchClicked();
  // 一括選択 of one folder the search walked. The rows go into the list together a few times
  // a second (the first folder's at once): each change of a long list costs the view a
  // pass over every row, which per folder would make a search of many folders crawl.
  void AddSearchFolderFiles(const QString& folder, const QStringList& names);
  // Puts the found rows that are still waiting into the list; the operations that add rows
  // themselves run it first, so that the rows keep the order in which they came.
  void FlushSearchFinds();

  // ---- preview (slide_list_window_preview.cpp)
  // ----------------------------------------------------------- The row click (or a move by the
  // keys): the preview and the per-row buttons follow it.
  void onSlideListClicked();
  // The one way the preview and the per-row buttons follow the list's current row: its
  // picture and buttons, or, with no current row, an empty preview and the buttons off.
  void FollowSelection();
  void ShowSelectedPreview();
  // The picture of `path` fitted into the preview frame, or the movie placeholder: begun on
  // the pictures' workers with the hourglass, shown when it comes unless a later row's
  // picture or an emptied preview took its place meanwhile.
  void ShowPreview(const QString& path);
  // True while a row's picture is still to come.
  bool PreviewPending() const;
  // A picture of a type other than JPEG and BMP, through the imaging control, decoded no
  // larger than `box` (pixels) as a show decodes it; the file's own size into `natural`.
  // Runs on any thread.
  // `lead` is the control to load through (one that has read the file's header).
  static QImage LoadPreviewImage(platform::ImagingControl& lead, const QString& path, QSize box,
                                 QSize* natural);

  // ---- picture-linked files (slide_list_window_linked.cpp)
  // ------------------------------------------
  void onEditTextClicked();    // ﾃｷｽﾄ編集: the row's macro text, made after a question
  void onDeleteTextClicked();  // ﾃｷｽﾄ削除
  void onRecordLinkedWavClicked();    // 連動録音: the recorder window
  void onDeleteLinkedSoundClicked();  // 連動音削除: the linked WAV, then the linked MP3
  void onLinkedSoundClicked();        // 連動音設定: the linked-sound dialog
  // "連動音削除" follows whether the selected slide's linked WAV opens (the MP3 is not
  // looked at).
  void UpdateDeleteLinkedSoundButton();
  // The per-row buttons after a row click, while "画像表示" is ticked: the macro text and
  // cut-out buttons for one picture row, the sound buttons for one row of any kind.
  void SetRowButtons();

  // ---- the double-click actions (slide_list_window_dblclick.cpp)
  // -------------------------------------- The action the double-click options choose for the
  // current row: a question to record or to make its macro text, or the slide shown (a movie in the
  // movie window, a picture in the double-click window).
  void onSlideListDoubleClicked();
  // A click on the preview while it shows a picture: the double-click action.
  void onPreviewImageClicked();

  // ---- helpers the window's operations share ----------------------------------------------
  // The list holds as many rows as it admits.
  bool ListIsFull() const;
  // "これ以上登録できません".
  void ShowLimitMessage();
  // Adds one path with a blank schedule record: in front of the one selected row in insert
  // mode, else at the end; the count label follows.
  void AddSlidePath(const QString& path);
  // Several paths the same way, in their order, at once.
  void AddSlidePaths(const QStringList& paths);
  // The row selected when exactly one is; -1 otherwise.
  int OnlySelectedRow() const;
  // Empties both lists; the batch limit flag goes with them.
  void ClearLists();
  // Both lists afresh from the committed slide arrays, schedules included.
  void RebuildListsFromCommitted();
  // A click on a guarded button while a search runs only ends the search: true then.
  bool StopSearchInstead();
  // The preview and its picture holder emptied.
  void ClearPreview();
  // The per-row buttons (linked text, linked sound, cut-out macros) off until a row click.
  void DisableRowButtons();

  // ---- the window's own values --------------------------------------------------------------
  int SlideListLimit = 0;      // most rows the list admits
  bool ListFullStop = false;   // the last batch addition met the limit
  QString PreviewedPath;       // path the preview last showed
  bool SearchRunning = false;  // a folder search is under way
  bool ListClicked = false;    // once a row was clicked: activation repeats the click

 protected:
  void focusOutEvent(QFocusEvent* e) override;

 private:
  // How a save through the window ended.
  enum class SaveOutcome { kSaved, kRefused, kCancelled, kFailed };
  SaveOutcome SaveList(bool distribution);
  void ConnectLinkedFileControls();
  // The handlers of adding, arranging and searching, wired once by the constructor.
  void ConnectArrangeHandlers();
  // Moves the one selected row by `step` (-1 up, +1 down).
  void MoveSelectedRow(int step, const QString& title);
  void PlaceControls();
  platform::SearchFinds searchFinds_;  // found rows not yet in the list
  // The preview's picture on its way: the job making it and the number of the request
  // whose picture may still be shown (a later request or an emptied preview raises it).
  std::shared_ptr<platform::BackgroundJob> previewJob_;
  int previewRequest_ = 0;
  void ShowArrivedPreview(const engine::BoxedPicture& made);
  void EmptyFailedPreview();
  // The picture still to come, if any, is dropped.
  void DropPendingPreview();
  // The double-click boxes follow their settings when a file is read
  // (slide_list_window_mirrors.cpp).
  void JoinSettingMirrors();
};

SlideListWindow& slideListWindow();
SlideListWindow* SlideListWindowIfLoaded();

}  // namespace listeditor
