// The schedule editor's file commands: save and distribution save through the slide list
// editor's lists and its own save, open through the slideshow file reader, and close.
#include "core/common.h"
#include "core/core_values.h"
#include "core/main_window.h"
#include "core/slideshow_file.h"
#include "core/state.h"
#include "engine/show_state.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "schedule/schedule_editor.h"

namespace schedule {

namespace {

const QString kSlideshowFilter = QStringLiteral("ｽﾗｲﾄﾞFiles (*.kvz)|*.kvz|すべてのﾌｧｲﾙ(*.*)|*.*");

// The folder of a path with its last separator; "" when it has none.
QString FolderWithSeparator(const QString& path) {
  return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

// The grid becomes the slide list editor's two lists and the editor saves them. A save that
// wrote no file (cancelled, refused, failed) puts the editor's lists back and leaves the
// committed list and the edits as they were, so nothing counts as saved that was not. An
// empty grid has nothing to write: the editor says so, and the empty list is committed
// (the show buttons go off) as the grid shows it.
void ScheduleEditor::SaveThroughEditor(bool distribution) {
  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  const QStringList formerPaths = editor.slideList.Items();
  const QStringList formerRecords = editor.scheduleList.Items();
  const QString formerCount = editor.countLabel.Caption();

  platform::Grid& g = scheduleGrid;
  QStringList paths, records;
  for (int i = 1; i < g.Rows(); ++i) {
    paths << g.TextMatrix(i, kColPath);
    records << ScheduleRecordOf(g.TextMatrix(i, kColAddDate), g.TextMatrix(i, kColAddTime),
                                g.TextMatrix(i, kColDelDate), g.TextMatrix(i, kColDelTime));
  }
  editor.slideList.SetItems(paths);
  editor.scheduleList.SetItems(records);
  editor.countLabel.SetCaption(QString::number(editor.slideList.ListCount()));

  const int savedBefore = core::SlideshowFilesSaved();
  platform::TryStep([&editor, distribution] {
    if (distribution)
      editor.onDistributionSaveClicked();
    else
      editor.onSaveClicked();
  });
  if (core::SlideshowFilesSaved() == savedBefore && !paths.isEmpty()) {
    editor.slideList.SetItems(formerPaths);
    editor.scheduleList.SetItems(formerRecords);
    editor.countLabel.SetCaption(formerCount);
    return;
  }
  CommitEditorLists();
  ScheduleChanged = false;
}

void ScheduleEditor::onSaveClicked() { SaveThroughEditor(false); }

void ScheduleEditor::onDistributionSaveClicked() { SaveThroughEditor(true); }

void ScheduleEditor::onOpenClicked() {
  // Opening replaces the grid: edits not saved yet are given up only when the user says so.
  if (ScheduleChanged &&
      platform::MsgBox(QStringLiteral("スライド・スケジュールは保存されていません。\r\n"
                                      "保存せずにファイルを開きますか ?"),
                       platform::kButtonsYesNo | platform::kIconQuestion,
                       QStringLiteral("開く")) != platform::kAnswerYes) {
    return;
  }
  const std::optional<QString> chosen = platform::OpenFileDialog(
      QStringLiteral("スライドショー　ファイルを開く"), kSlideshowFilter, QStringLiteral("*.kvz"));
  if (!chosen || *chosen == QLatin1String("*.kvz") || chosen->isEmpty()) return;
  const QString path = *chosen;

  core::PathState& paths = core::Paths();
  const QString formerFolder = paths.OpenedFileFolder;
  core::SetOpenedFileFolder(FolderWithSeparator(path));
  bool loaded = false;
  platform::TryStep([&path, &loaded] { loaded = core::LoadSlideshowFile(path); });
  if (!loaded) {
    // The reader told the user; the grid and the lists keep what they held.
    core::SetOpenedFileFolder(formerFolder);
    return;
  }

  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  editor.countLabel.SetCaption(QString::number(editor.slideList.ListCount()));
  // The reader committed the file's slides with their schedules; a new start begins with them.
  engine::RewindShow();
  FillGridFromEditorLists();
  core::MainWindow& main = core::mainWindow();
  if (core::Lists().SlidePaths[1].isEmpty()) {
    main.startButton.SetEnabled(false);
    main.pauseButton.SetEnabled(false);
    main.stopButton.SetEnabled(false);
    main.fullScreenButton.SetEnabled(false);
    editor.Hide();
  } else {
    main.startButton.SetEnabled(true);
    main.fullScreenButton.SetEnabled(true);
    editor.Hide();
    core::SetFourUpViewOpen(false);
  }
  engine::NoteSlideListEditorClosed();
  // The grid now holds the file as it is: nothing is left to save.
  ScheduleChanged = false;
  platform::Grid& g = scheduleGrid;
  if (g.Rows() > 1) {
    platform::RunStepsIgnoringErrors({
        [&g] { g.SetCol(kColPath); },
        [&g] { g.SetRow(1); },
        [this, &g] { ShowSchedulePreview(g.TextMatrix(1, kColPath)); },
    });
  }
  platform::TryStep([this] { ShowRowOnCalendars(); });
}

void ScheduleEditor::onCloseClicked() {
  if (ScheduleChanged) {
    if (platform::MsgBox(QStringLiteral("スライド・スケジュールを保存せずに終了しますか ?"),
                         platform::kButtonsYesNo | platform::kIconQuestion,
                         QStringLiteral("終了確認")) != platform::kAnswerYes)
      return;
    ScheduleChanged = false;
  }
  Unload();
}

}  // namespace schedule
