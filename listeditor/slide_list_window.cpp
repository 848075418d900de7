// The slide list window: its controls, loading, placement, resizing and closing, the
// commit and the cancel, the double-click options and the click guard.
#include "listeditor/slide_list_window.h"

#include <QFocusEvent>

#include "core/common.h"
#include "core/core_values.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/state.h"
#include "engine/show_state.h"
#include "listeditor/picture_tools.h"
#include "platform/dialogs.h"

namespace listeditor {

// The file list's filter, set in onLoad. It covers the same 23 types as the search type chooser,
// in lower case and another order.
const QString kSlidePatterns = QStringLiteral(
    "*.png;*.psd;*.bmp;*.jpg;*.jff;*.jtf;*.tif;*.tga;*.pcx;*.cal;*.mac;*.img;*.msp;*.wpg;"
    "*.ras;*.pct;*.eps;*.pcd;*.cmp;*.mp4;*.wmv;*.mov;*.avi");

namespace {

// The design's client area and the outer size it had with its frame: the layout rules
// count in outer twips, so the frame is taken as designed whatever the desktop draws.
constexpr int kClientWidth = 11940;
// The frame adds 12030-11940 = 90 twips across and 8745-8340 = 405 down. The minimum outer size is
// the designed one, so the client never shrinks below 11940 by 8340.
constexpr int kClientHeight = 8340;
constexpr int kFrameWidth = 12030 - kClientWidth;
constexpr int kFrameHeight = 8745 - kClientHeight;
constexpr int kMinOuterWidth = 12030;
constexpr int kMinOuterHeight = 8745;

// The folder list starts where the users' folders are.
const QString kStartFolder = QStringLiteral("/home");

// A double-click option: the explanation only while the editor is on screen.
void OptionClicked(const platform::CheckBox& box, core::OnOff& value, const QString& title,
                   const QString& text) {
  // A value of 1 turns the option on. Any other value turns it off. The explanation appears only
  // while SlideListEditorShown is set, which onPaint sets and losing focus or unloading clears.
  if (box.Value() == 1) {
    if (core::Flags().SlideListEditorShown) platform::MsgBox(text, platform::kButtonsOkOnly, title);
    value = true;
  } else {
    value = false;
  }
}

// Shared by the close box and the commit of an empty list, which both leave the main window unable
// to start a show.
void SetShowButtonsDisabled(core::MainWindow& main) {
  main.startButton.SetEnabled(false);
  main.pauseButton.SetEnabled(false);
  main.stopButton.SetEnabled(false);
  main.fullScreenButton.SetEnabled(false);
}

}  // namespace

SlideListWindow::SlideListWindow() {
  SetCaption(QStringLiteral("スライドリスト"));
  SetClientSize(kClientWidth, kClientHeight);
  // The same client size as the minimum, in pixels, so the window is held at its design size by
  // both the minimum and onResize.
  setMinimumSize(platform::TwipsToPixelsX(kClientWidth), platform::TwipsToPixelsY(kClientHeight));

  folderList.Move(120, 120, 2415, 2610);
  driveList.Move(120, 2760, 2415, 300);
  fileList.Move(120, 3120, 2415, 4392);
  previewFrame.Move(2640, 120, 3735, 3015);
  previewImage.Move(360, 480, 2295, 1815);
  previewImage.SetStretch(true);
  previewPicture.Move(7200, 8400, 495, 495);
  previewPicture.SetVisible(false);
  searchingLabel.Move(6600, 2520, 1935, 255);
  searchingLabel.SetForeColor(Qt::red);
  searchingLabel.SetVisible(false);
  dropHintLabel.Move(6700, 2880, 5415, 375);
  slideList.Move(2640, 3240, 9135, 4188);
  scheduleList.SetVisible(false);

  editTextButton.Move(6480, 120, 1215, 495);
  deleteTextButton.Move(6480, 720, 1215, 495);
  textSettingsButton.Move(6480, 1320, 1215, 495);
  cutoutMacroButton.Move(6480, 1920, 1215, 495);
  recordLinkedWavButton.Move(7800, 120, 1215, 495);
  deleteLinkedSoundButton.Move(7800, 720, 1215, 495);
  linkedSoundButton.Move(7800, 1320, 1215, 495);
  bgmButton.Move(7920, 1920, 855, 495);
  openButton.Move(9120, 120, 1215, 495);
  saveButton.Move(9120, 720, 1215, 495);
  distributionSaveButton.Move(9120, 1320, 1215, 495);
  okButton.Move(10440, 120, 1215, 495);
  cancelButton.Move(10440, 720, 1215, 495);
  // These per-row buttons start disabled until a row is selected. textSettingsButton is not among
  // them and starts enabled.
  for (platform::CommandButton* b :
       {&editTextButton, &deleteTextButton, &cutoutMacroButton, &recordLinkedWavButton,
        &deleteLinkedSoundButton, &linkedSoundButton})
    b->SetEnabled(false);

  doubleClickLabel.Move(10500, 1320, 1335, 375);
  recordWavCheck.Move(10560, 1560, 1095, 270);
  // Ticked by the constructor, then overwritten from the settings in onLoad.
  recordWavCheck.SetValue(1);
  for (platform::CheckBox* hidden :
       {&showPictureCheck, &wallpaperCheck, &textCheck, &slideshowCheck})
    hidden->SetVisible(false);
  titleLabel.SetVisible(false);

  startFrame.Move(9000, 1920, 2775, 855);
  fullScreenButton.Move(120, 240, 1215, 495);
  startButton.Move(1440, 240, 1215, 495);

  addAllButton.Move(120, 7680, 1215, 495);
  searchButton.Move(1440, 7680, 975, 495);
  newButton.Move(2640, 7680, 1335, 495);
  newButton.SetFontBold(true);
  clearAllButton.Move(4080, 7680, 1095, 495);
  removeSelectedButton.Move(5280, 7680, 1095, 495);
  upButton.Move(6480, 7680, 495, 495);
  downButton.Move(7080, 7680, 495, 495);
  conversionCopyButton.Move(8760, 7680, 1455, 495);
  insertModeCheck.Move(7800, 7800, 735, 255);
  countTitleLabel.Move(10560, 7800, 495, 255);
  countLabel.Move(11160, 7800, 735, 255);

  using platform::CommandButton;
  connect(&okButton, &CommandButton::Click, this, &SlideListWindow::onOkClicked);
  connect(&cancelButton, &CommandButton::Click, this, &SlideListWindow::onCancelClicked);
  connect(&openButton, &CommandButton::Click, this, &SlideListWindow::onOpenClicked);
  connect(&saveButton, &CommandButton::Click, this, &SlideListWindow::onSaveClicked);
  connect(&distributionSaveButton, &CommandButton::Click, this,
          &SlideListWindow::onDistributionSaveClicked);
  connect(&newButton, &CommandButton::Click, this, &SlideListWindow::onNewClicked);
  connect(&conversionCopyButton, &CommandButton::Click, this,
          &SlideListWindow::onConversionCopyClicked);
  connect(&fullScreenButton, &CommandButton::Click, this, &SlideListWindow::onFullScreenClicked);
  connect(&startButton, &CommandButton::Click, this, &SlideListWindow::onStartClicked);
  connect(&bgmButton, &CommandButton::Click, this, &SlideListWindow::onBgmClicked);
  connect(&textSettingsButton, &CommandButton::Click, this,
          &SlideListWindow::onTextSettingsClicked);
  connect(&cutoutMacroButton, &CommandButton::Click, this, &SlideListWindow::onCutoutMacroClicked);
  connect(&showPictureCheck, &platform::CheckBox::Click, this,
          &SlideListWindow::onShowPictureCheckClicked);
  connect(&recordWavCheck, &platform::CheckBox::Click, this,
          &SlideListWindow::onRecordWavCheckClicked);
  connect(&wallpaperCheck, &platform::CheckBox::Click, this,
          &SlideListWindow::onWallpaperCheckClicked);
  connect(&textCheck, &platform::CheckBox::Click, this, &SlideListWindow::onTextCheckClicked);
  connect(&slideshowCheck, &platform::CheckBox::Click, this,
          &SlideListWindow::onSlideshowCheckClicked);
  // The guard timer turns itself off on its first tick.
  connect(&clickGuardTimer, &platform::Timer::Tick, this, &SlideListWindow::onTick);
  connect(&fileList, &platform::FileListBox::Click, this, &SlideListWindow::onFileListClicked);
  connect(&folderList, &platform::DirListBox::Change, this, &SlideListWindow::onFolderListChanged);
  connect(&driveList, &platform::DriveListBox::Change, this, &SlideListWindow::onDriveListChanged);
  connect(&slideList, &platform::ListBox::Click, this, &SlideListWindow::onSlideListClicked);
  // However the selection changes (a click below the last row, keys, removals, a list read
  // anew, the moves), the preview and the per-row buttons follow it.
  connect(&slideList, &platform::ListBox::SelectionChanged, this,
          &SlideListWindow::FollowSelection);
  ConnectLinkedFileControls();
  ConnectArrangeHandlers();
  JoinSettingMirrors();
}

// ---- loading, activation, paint, resize ---------------------------------------------------

void SlideListWindow::onLoad() {
  // Centres on the whole screen first; onActivate later centres on the main monitor.
  Move((platform::ScreenWidth() - Width()) / 2.0, (platform::ScreenHeight() - Height()) / 2.0);
  const core::ShowSettings& s = core::Settings();
  // Each step runs on its own, so one that fails does not skip the ones after it.
  platform::RunStepsIgnoringErrors({
      [this] { fileList.SetPattern(kSlidePatterns); },
      [this] { SlideListLimit = 30000; },
      [this, &s] { showPictureCheck.SetValue(core::OnOffNumber(s.DblClickPicture)); },
      [this, &s] { recordWavCheck.SetValue(core::OnOffNumber(s.DblClickRecord)); },
      [this, &s] { wallpaperCheck.SetValue(core::OnOffNumber(s.DblClickWallpaper)); },
      [this, &s] { textCheck.SetValue(core::OnOffNumber(s.DblClickText)); },
      [this, &s] { slideshowCheck.SetValue(core::OnOffNumber(s.DblClickSlideshow)); },
      [this] { folderList.SetPath(kStartFolder); },
      [this] { driveList.SetDrive(folderList.Path()); },
      // Without "/home" the folder list stays at the root: the file list follows it.
      [this] {
        // If the start folder is missing and the folder list stays at the root, the file list is
        // pointed to where the folder list actually is.
        if (fileList.Path() != folderList.Path()) onFolderListChanged();
      },
  });
  // A window made afresh after its close box starts from the committed list, so that
  // nothing (the settings file at exit among others) takes an empty list for the user's.
  RebuildListsFromCommitted();
}

void SlideListWindow::onActivate() {
  platform::RunStepsIgnoringErrors({
      [this] { fileList.Refresh(); },
      [this] {
        // When a slide row was clicked before, the click handling is run again at activation so
        // the preview matches the list.
        if (ListClicked) onSlideListClicked();
      },
      [this] { core::CentreOnMainMonitor(this); },
  });
}

void SlideListWindow::onPaint() {
  // Refreshes the slide count and sets SlideListEditorShown on every paint. onUnload and
  // OptionClicked both read that flag.
  countLabel.SetCaption(QString::number(slideList.ListCount()));
  core::Flags().SlideListEditorShown = true;
}

// Only when the window itself held the focus, as none of its controls do.
void SlideListWindow::onLostFocus() { core::Flags().SlideListEditorShown = false; }

void SlideListWindow::focusOutEvent(QFocusEvent* e) {
  platform::Form::focusOutEvent(e);
  onLostFocus();
}

void SlideListWindow::onResize() {
  // The macro text being edited stays open: resizing is no reason to close it.
  platform::TryStep([] { core::ForgetSoundRecorder(); });
  // With WindowState 1, neither the minimum size nor the layout is applied.
  if (WindowState() == 1) return;
  // For example, a client of 11000 by 8000 twips gives an outer size of 11090 by 8405, below both
  // minimums. The client is reset to 11940 by 8340, and the resize that follows reaches
  // PlaceControls.
  const int outerWidth = ScaleWidth() + kFrameWidth;
  const int outerHeight = ScaleHeight() + kFrameHeight;
  if (outerWidth < kMinOuterWidth || outerHeight < kMinOuterHeight) {
    // The resize this causes places the controls.
    SetClientSize(std::max(outerWidth, kMinOuterWidth) - kFrameWidth,
                  std::max(outerHeight, kMinOuterHeight) - kFrameHeight);
    return;
  }
  PlaceControls();
}

void SlideListWindow::PlaceControls() {
  // Positions follow the outer size. At the minimum of 12030 by 8745, the bottom buttons sit at
  // 7525, the slide list is 9030 by 4045, and the file list is 4245 high.
  const int width = ScaleWidth() + kFrameWidth;
  const int height = ScaleHeight() + kFrameHeight;
  for (platform::CommandButton* b :
       {&clearAllButton, &removeSelectedButton, &conversionCopyButton, &upButton, &downButton,
        &newButton, &addAllButton, &searchButton})
    b->SetTop(height - 1220);
  countLabel.SetTop(height - 1190);
  countTitleLabel.SetTop(height - 1190);
  insertModeCheck.SetTop(height - 1190);
  slideList.Move(slideList.Left(), slideList.Top(), width - 3000, height - 4700);
  fileList.Move(fileList.Left(), fileList.Top(), fileList.Width(), height - 4500);
}

// ---- closing ----------------------------------------------------------------------------

void SlideListWindow::onUnload(int& cancel) {
  // Starts at 0 and becomes 1 only when the user chose to save and the save was cancelled or
  // failed. In that case nothing below runs.
  cancel = 0;
  core::RunFlags& flags = core::Flags();
  platform::TryStep([] { core::ForgetSoundRecorder(); });
  platform::TryStep([] { core::CloseTextViewer(); });
  // The prompt and the reset of the main window happen only when the window was shown with at
  // least one slide. Answering No still resets the main window.
  if (flags.SlideListEditorShown && slideList.ListCount() >= 1) {
    if (platform::MsgBox(QStringLiteral("スライドリストを保存しますか ?"),
                         platform::kIconQuestion | platform::kButtonsYesNo,
                         QStringLiteral("ファイル選択")) == platform::kAnswerYes) {
      // A save the user cancelled, or one that failed, keeps the window with its list.
      const SaveOutcome saved = SaveList(false);
      if (saved == SaveOutcome::kCancelled || saved == SaveOutcome::kFailed) {
        cancel = 1;
        return;
      }
    }
    // The main window loses its show buttons and its caption goes back to the program title. The
    // slideshow file's name, path and time are forgotten.
    core::MainWindow& main = core::mainWindow();
    SetShowButtonsDisabled(main);
    main.SetCaption(core::ProgramTitle());
    core::PathState& paths = core::Paths();
    paths.SlideshowFileName.clear();
    paths.SlideshowFilePath.clear();
    engine::ForgetSlideshowFileTime();
  }
  // A row's picture still to come has no window to go to.
  DropPendingPreview();
  // These run on every close that is not cancelled, whatever the list held.
  flags.StartedFromListEditor = false;
  engine::NoteSlideListEditorClosed();
  flags.SlideListEditorShown = false;
  // At program exit the main window is the one unloading.
  core::MainWindow* main = core::MainWindowIfLoaded();
  if (main && !main->ShuttingDown()) main->Show();
}

// ---- commit and cancel ------------------------------------------------------------------

void SlideListWindow::onOkClicked() {
  // While a search runs, the first OK only stops it; a later OK commits.
  if (StopSearchInstead()) return;
  core::RunFlags& flags = core::Flags();
  core::ListState& lists = core::Lists();
  flags.StartedFromListEditor = false;
  engine::RewindShow();
  // Schedule records pair with rows by position, with slides counted from 1. For example, 3 slides
  // with 2 records give slide 3 an empty record.
  engine::CopySlideListToSlidePaths();
  const QStringList& records = scheduleList.Items();
  const int n = static_cast<int>(slideList.Items().size());
  for (int r = 0; r < n; ++r)
    engine::SetSlideSchedule(r + 1, r < records.size() ? records[r] : QString());
  core::MainWindow& main = core::mainWindow();
  main.Show();
  // SlidePaths is 1-based, so index 1 is the first committed slide. When it is empty, the show
  // buttons are disabled.
  if (!lists.SlidePaths[1].isEmpty()) {
    main.startButton.SetEnabled(true);
    main.fullScreenButton.SetEnabled(true);
    Hide();
    core::SetFourUpViewOpen(false);
  } else {
    SetShowButtonsDisabled(main);
    Hide();
  }
  engine::NoteSlideListEditorClosed();
}

void SlideListWindow::onCancelClicked() {
  // As with OK, a running search is stopped instead of cancelling.
  if (StopSearchInstead()) return;
  core::Flags().StartedFromListEditor = false;
  platform::TryStep([] { core::ForgetSoundRecorder(); });
  platform::TryStep([] { core::CloseTextViewer(); });
  // Throws away the edits by rebuilding both lists from the last commit.
  RebuildListsFromCommitted();
  core::mainWindow().Show();
  Hide();
  core::SetFourUpViewOpen(false);
  engine::NoteSlideListEditorClosed();
  DisableRowButtons();
}

void SlideListWindow::RebuildListsFromCommitted() {
  const core::ListState& lists = core::Lists();
  QStringList paths, records;
  // SlideEndIndex is one past the last slide and is also capped by kSlideArrayUpper. For example,
  // SlideEndIndex 4 reads entries 1 to 3. A value of 1 or less gives empty lists.
  for (int i = 1; i <= lists.SlideEndIndex - 1 && i <= core::kSlideArrayUpper; ++i) {
    paths << lists.SlidePaths[i];
    records << core::JoinScheduleRecord(lists.SlideAddDateTimes[i], lists.SlideDeleteDateTimes[i]);
  }
  // Clears before filling, so no old rows stay behind. ListFullStop is reset with them.
  ClearLists();
  slideList.SetItems(paths);
  scheduleList.SetItems(records);
}

void SlideListWindow::ClearLists() {
  slideList.Clear();
  scheduleList.Clear();
  ListFullStop = false;
}

void SlideListWindow::DisableRowButtons() {
  for (platform::CommandButton* b :
       {&editTextButton, &deleteTextButton, &recordLinkedWavButton, &deleteLinkedSoundButton,
        &linkedSoundButton, &cutoutMacroButton})
    b->SetEnabled(false);
}

void SlideListWindow::FollowSelection() {
  // An index below 0 means no row is chosen.
  if (slideList.ListIndex() < 0) {
    // No row chosen: nothing previewed, and no row for the per-row buttons to act on.
    ClearPreview();
    DisableRowButtons();
    return;
  }
  // A failed preview still leaves SetRowButtons to run.
  platform::RunStepsIgnoringErrors({
      [&] { ShowSelectedPreview(); },
  });
  SetRowButtons();
}

void SlideListWindow::ClearPreview() {
  // The pending picture is dropped first, so it cannot land after the preview is cleared.
  DropPendingPreview();
  previewPicture.ClearPicture();
  previewImage.SetPicture(QImage());
  PreviewedPath.clear();
}

bool SlideListWindow::StopSearchInstead() {
  // Returns true once and clears the flag, so the caller skips its own work only that one time.
  if (!SearchRunning) return false;
  SearchRunning = false;
  return true;
}

// ---- double-click options and the click guard -------------------------------------------

void SlideListWindow::onShowPictureCheckClicked() {}

void SlideListWindow::onRecordWavCheckClicked() {
  OptionClicked(
      recordWavCheck, core::Settings().DblClickRecord, QStringLiteral("効果音録音あり"),
      QStringLiteral("スライドリストをダブルクリックすると画像連動効果音が録音できます。"));
}

void SlideListWindow::onWallpaperCheckClicked() {
  OptionClicked(wallpaperCheck, core::Settings().DblClickWallpaper, QStringLiteral("壁紙変更あり"),
                QStringLiteral("スライドリストをダブルクリックすると壁紙の変更ができます。"));
}

void SlideListWindow::onTextCheckClicked() {
  OptionClicked(
      textCheck, core::Settings().DblClickText, QStringLiteral("テキスト作成あり"),
      QStringLiteral("スライドリストをダブルクリックすると画像連動テキストが作成できます。"));
}

void SlideListWindow::onSlideshowCheckClicked() {
  OptionClicked(
      slideshowCheck, core::Settings().DblClickSlideshow, QStringLiteral("スライドショー"),
      QStringLiteral(
          "スライドリストをダブルクリックするとスライドショーの指定画面スタートができます。"));
}

// One tick and the guard is off until something enables the timer again.
void SlideListWindow::onTick() { clickGuardTimer.SetEnabled(false); }

// ---- the one window -----------------------------------------------------------------------

namespace {
// One slot backs both slideListWindow() and SlideListWindowIfLoaded(), so they always refer to the
// same window.
platform::FormSlot<SlideListWindow>& SlideListWindowSlot() {
  static platform::FormSlot<SlideListWindow> slot;
  return slot;
}
}  // namespace

SlideListWindow& slideListWindow() { return SlideListWindowSlot().Get(); }
SlideListWindow* SlideListWindowIfLoaded() { return SlideListWindowSlot().IfLoaded(); }

}  // namespace listeditor
