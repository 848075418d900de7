// The schedule editor's window: its layout, the grid built from the slide list editor's
// lists, the file drop, the close question and the commit of the paths.
#include "schedule/schedule_editor.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/core_values.h"
#include "core/list_names.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/services.h"
#include "core/state.h"
#include "engine/show_state.h"
#include "listeditor/slide_list_window.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "schedule/date_dialog.h"

namespace schedule {

namespace {

// The smallest window size. onResize grows the window back to it, and the constructor lays the
// controls out for it.
constexpr int kMinWidth = 14865;
constexpr int kMinHeight = 9600;
// The buttons sit this far above the bottom edge: 9600 - 1160 = 8440 at the smallest height.
constexpr int kButtonTopFromBottom = 1160;

const QString kCloseQuestion = QStringLiteral("スライド・スケジュールを保存せずに終了しますか ?");
const QString kCloseTitle = QStringLiteral("終了確認");

// The extensions the grid takes from a drop (its last three letters, upper case).
bool DroppableFile(const QString& path) {
  // Only the last three letters are compared, so no dot is required, and "a.jpeg", which ends in
  // "PEG", is not taken.
  static const QStringList kinds = {
      QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("PNG"), QStringLiteral("MP4"),
      QStringLiteral("WMV"), QStringLiteral("MOV"), QStringLiteral("AVI")};
  return kinds.contains(path.right(3).toUpper());
}

// Hours ":" minutes (":" seconds), one or two digits each.
std::optional<QTime> ReadTimeOfDay(const QString& text) {
  // One or two digits per part, optional seconds and surrounding blanks are allowed: "7:5" and "
  // 07:05:30 " both match, and "0705" does not.
  static const QRegularExpression form(
      QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const int h = m.captured(1).toInt();
  const int n = m.captured(2).toInt();
  const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  // The ranges are checked after the match, so "24:00" and "12:60" give no time.
  if (h > 23 || n > 59 || s > 59) return std::nullopt;
  return QTime(h, n, s);
}

QString TimeText(const QTime& t) {
  // Seconds are dropped: 7:05:30 becomes "07:05".
  return QStringLiteral("%1:%2")
      .arg(t.hour(), 2, 10, QLatin1Char('0'))
      .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

}  // namespace

// ---- rules of the grid's texts ---------------------------------------------------------------

int CalcGridIndex(const platform::Grid& grid, int col, int row) { return row * grid.Cols() + col; }

QString MOJI_SP(const QString& text, int width) {
  // Padding first and cutting after covers both cases: ("ab", 5) gives "ab   ", and ("abcdef", 3)
  // gives "abc".
  return (text + QString(width, QLatin1Char(' '))).left(width);
}

bool CellEmpty(const QString& text) { return text.trimmed().isEmpty(); }

QString FormatTimeCell(const QString& text) {
  const std::optional<QTime> t = ReadTimeOfDay(text);
  // A blank time part such as "     " does not match, so it stays blank instead of turning into a
  // time.
  return t ? TimeText(*t) : text;
}

QStringList ScheduleCells(const QString& record) {
  // The record is padded to 30 characters, so a short or empty record still yields four cells. The
  // add date is characters 0 to 9, the add time 10 to 14, the delete date 15 to 24 and the delete
  // time 25 to 29. Date cells keep their trailing blanks, and only the time parts are reformatted.
  const QString r = MOJI_SP(record, 30);
  return {r.mid(0, 10), FormatTimeCell(r.mid(10, 5)), r.mid(15, 10), FormatTimeCell(r.mid(25, 5))};
}

QString ScheduleRecordOf(const QString& addDate, const QString& addTime, const QString& delDate,
                         const QString& delTime) {
  // This is the layout of ScheduleCells in reverse: each cell is padded or cut to its width. The
  // time "9:30" is stored as "9:30 " and is read back as "09:30".
  return MOJI_SP(addDate, 10) + MOJI_SP(addTime, 5) + MOJI_SP(delDate, 10) + MOJI_SP(delTime, 5);
}

std::optional<QString> TypedTime(const QString& answer) {
  // Digits and the colon typed in full width read as their plain forms.
  QString a = answer.normalized(QString::NormalizationForm_KC);
  // Four characters with no colon read as hhnn, so "0930" becomes "09:30". The length is counted
  // before trimming.
  if (!a.contains(QLatin1Char(':')) && a.size() == 4) a = a.left(2) + QLatin1Char(':') + a.mid(2);
  // Blanks alone give the empty text, which callers write into the cell as a cleared time.
  if (a.trimmed().isEmpty()) return QString();
  const std::optional<QTime> t = ReadTimeOfDay(a);
  // Any other text that is no time of day, such as "12" or "2400", gives nullopt.
  if (!t) return std::nullopt;
  return TimeText(*t);
}

// ---- window ----------------------------------------------------------------------------------

ScheduleEditor::ScheduleEditor() {
  SetCaption(QStringLiteral("スライド・スケジュール"));
  // The client area and the control places are set for the smallest size. onResize moves the
  // right-hand column and the buttons when the window is larger.
  SetClientSize(kMinWidth - 120, kMinHeight - 420);
  const int w = kMinWidth;
  const int h = kMinHeight;
  // The grid leaves 4530 on the right for the preview column, which starts 4305 from the right
  // edge; at width 14865 that column's left is 10560.
  scheduleGrid.Move(120, 120, w - 4530, h - 1400);
  previewFrame.Move(w - 4305, 60, 3950, 2535);
  previewImage.SetStretch(true);
  previewImage.Move(0, 0, 0, 0);
  fileNameLabel.Move(w - 4185, 2640, 3830, 255);
  previewCheck.Move(w - 4305, 2925, 1935, 270);
  hintLabel.Move(w - 4305, 3240, 3950, 255);
  thisMonthCalendar.Move(w - 4305, 3540, 3950, 2400);
  nextMonthCalendar.Move(w - 4305, 6000, 3950, 2400);
  const int top = h - kButtonTopFromBottom;
  tidyButton.Move(120, top, 1215, 495);
  sortButton.Move(1440, top, 1215, 495);
  removeSelectedButton.Move(2760, top, 1215, 495);
  upButton.Move(4080, top, 615, 495);
  downButton.Move(4800, top, 615, 495);
  insertModeCheck.Move(5640, top + 112, 1095, 270);
  openButton.Move(6960, top, 1215, 495);
  saveButton.Move(8280, top, 1215, 495);
  distributionSaveButton.Move(9600, top, 1215, 495);
  closeButton.Move(10920, top, 1215, 495);
  previewPicture.SetBorderStyle(0);
  previewPicture.SetVisible(false);
  // The preview starts switched on.
  previewCheck.SetValue(1);

  connect(&scheduleGrid, &platform::Grid::EnterCell, this,
          &ScheduleEditor::onScheduleGridEnterCell);
  connect(&scheduleGrid, &platform::Grid::GotFocus, this, &ScheduleEditor::onScheduleGridGotFocus);
  connect(&scheduleGrid, &platform::Grid::DblClick, this,
          &ScheduleEditor::onScheduleGridDoubleClicked);
  connect(&scheduleGrid, &platform::Grid::KeyDown, this, &ScheduleEditor::onScheduleGridKeyDown);
  connect(&scheduleGrid, &platform::Grid::FilesDropped, this,
          &ScheduleEditor::onScheduleGridDropped);
  connect(&thisMonthCalendar, &platform::Calendar::Click, this,
          &ScheduleEditor::onThisMonthCalendarClicked);
  connect(&nextMonthCalendar, &platform::Calendar::Click, this,
          &ScheduleEditor::onNextMonthCalendarClicked);
  // A new month and a new year both just clear CalendarsReset, so the next move to a cell without
  // a date resets the calendars again.
  for (platform::Calendar* c : {&thisMonthCalendar, &nextMonthCalendar}) {
    connect(c, &platform::Calendar::NewMonth, this, &ScheduleEditor::onCalendarNewMonth);
    connect(c, &platform::Calendar::NewYear, this, &ScheduleEditor::onCalendarNewMonth);
  }
  connect(&previewCheck, &platform::CheckBox::Click, this, &ScheduleEditor::onPreviewCheckClicked);
  connect(&saveButton, &platform::CommandButton::Click, this, &ScheduleEditor::onSaveClicked);
  connect(&closeButton, &platform::CommandButton::Click, this, &ScheduleEditor::onCloseClicked);
  connect(&openButton, &platform::CommandButton::Click, this, &ScheduleEditor::onOpenClicked);
  connect(&distributionSaveButton, &platform::CommandButton::Click, this,
          &ScheduleEditor::onDistributionSaveClicked);
  connect(&upButton, &platform::CommandButton::Click, this, &ScheduleEditor::onUpClicked);
  connect(&downButton, &platform::CommandButton::Click, this, &ScheduleEditor::onDownClicked);
  connect(&removeSelectedButton, &platform::CommandButton::Click, this,
          &ScheduleEditor::onRemoveSelectedClicked);
  connect(&tidyButton, &platform::CommandButton::Click, this, &ScheduleEditor::onTidyClicked);
  connect(&sortButton, &platform::CommandButton::Click, this, &ScheduleEditor::onSortClicked);
}

void ScheduleEditor::onLoad() {
  platform::TryStep([this] {
    // At load the window is centred on the whole screen; onActivate later centres it on the main
    // monitor every time it is activated.
    Move((platform::ScreenWidth() - Width()) / 2.0, (platform::ScreenHeight() - Height()) / 2.0);
  });
  // A fresh load counts as unedited, so closing at once asks nothing.
  ScheduleChanged = false;
  platform::Grid& g = scheduleGrid;
  g.SetCols(kGridCols);
  // The header row plus one row exist while the headers are written; FillGridFromEditorLists then
  // sets the real row count.
  g.SetRows(2);
  // The six widths add up to 9900. onResize later sets the path column to Width() - 9865, which is
  // 5000 at the smallest width.
  const int widths[kGridCols] = {600, 5000, 1200, 950, 1200, 950};
  for (int c = 0; c < kGridCols; ++c) g.SetColWidth(c, widths[c]);
  // Column 0, which holds the row numbers, gets no header text.
  g.SetTextMatrix(0, kColPath, QStringLiteral("画像ファイル"));
  g.SetTextMatrix(0, kColAddDate, QStringLiteral("追加日"));
  g.SetTextMatrix(0, kColAddTime, QStringLiteral("追加時間"));
  g.SetTextMatrix(0, kColDelDate, QStringLiteral("削除日"));
  g.SetTextMatrix(0, kColDelTime, QStringLiteral("削除時間"));
  FillGridFromEditorLists();
  PreviewedPath.clear();
  ResetCalendars();
}

void ScheduleEditor::ResetCalendars() {
  const QDate today = platform::Date();
  // Both calendars start on today, and the second one moves on by a month. Both are then set to
  // null so that neither shows a chosen day.
  thisMonthCalendar.SetValue(today);
  nextMonthCalendar.SetValue(today);
  nextMonthCalendar.NextMonth();
  thisMonthCalendar.SetValueIsNull(true);
  nextMonthCalendar.SetValueIsNull(true);
}

// The grid shows the master copy of the slide list: the editor's path list with its schedule
// list item for item, so a path and its schedule never part.
void ScheduleEditor::FillGridFromEditorLists() {
  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  // Path i-1 and record i-1 fill row i, because row 0 is the header.
  const QStringList& paths = editor.slideList.Items();
  const QStringList& records = editor.scheduleList.Items();
  const int n = static_cast<int>(paths.size());
  platform::Grid& g = scheduleGrid;
  // Repaints are held off while every cell is written and are allowed again at the end.
  g.setUpdatesEnabled(false);
  g.SetRows(n + 1);
  for (int i = 1; i <= n; ++i) {
    g.SetTextMatrix(i, kColNumber, QString::number(i));
    g.SetTextMatrix(i, kColPath, paths[i - 1]);
    // When the schedule list is shorter than the path list, the missing records read as blanks.
    const QStringList cells = ScheduleCells(i - 1 < records.size() ? records[i - 1] : QString());
    for (int c = 0; c < 4; ++c) g.SetTextMatrix(i, kColAddDate + c, cells[c]);
  }
  g.setUpdatesEnabled(true);
}

void ScheduleEditor::onActivate() {
  platform::TryStep([this] {
    const QPoint p = core::CentredOnMainMonitor(Width(), Height());
    Move(p.x(), p.y());
  });
}

void ScheduleEditor::onResize() {
  platform::RunStepsIgnoringErrors({
      [this] {
        // The size limits come first so that the later steps read the clamped width and height.
        if (Height() < kMinHeight) SetHeight(kMinHeight);
        if (Width() < kMinWidth) SetWidth(kMinWidth);
      },
      [this] {
        // All nine buttons share one top, and the insert box sits 112 lower, as in the
        // constructor.
        const int top = Height() - kButtonTopFromBottom;
        for (platform::CommandButton* b :
             {&saveButton, &closeButton, &openButton, &distributionSaveButton, &upButton,
              &downButton, &removeSelectedButton, &tidyButton, &sortButton})
          b->SetTop(top);
        insertModeCheck.SetTop(top + 112);
      },
      [this] {
        // The grid keeps the constructor's margins: 1400 of the height and 4530 of the width go to
        // the buttons and to the right-hand column.
        scheduleGrid.SetHeight(Height() - 1400);
        scheduleGrid.SetWidth(Width() - 4530);
        // Example: at width 16000 the path column becomes 6135, so it takes the whole widening.
        scheduleGrid.SetColWidth(kColPath, std::round(Width() - 9865.0));
      },
      [this] {
        // This is the same offset from the right edge that the constructor uses.
        const int left = Width() - 4305;
        previewFrame.SetLeft(left);
        previewCheck.SetLeft(left);
        thisMonthCalendar.SetLeft(left);
        nextMonthCalendar.SetLeft(left);
        fileNameLabel.SetLeft(Width() - 4185);
        // The hint moves with its column, so a wider window does not leave it over the grid.
        hintLabel.SetLeft(left);
      },
  });
}

void ScheduleEditor::onQueryUnload(int& cancel, int /*unloadMode*/) {
  // An unedited grid closes without a question.
  if (!ScheduleChanged) return;
  if (platform::MsgBox(kCloseQuestion, platform::kButtonsYesNo | platform::kIconQuestion,
                       kCloseTitle) == platform::kAnswerYes) {
    // Yes allows the close and clears the edited flag.
    ScheduleChanged = false;
  } else {
    // No keeps the window open.
    cancel = 1;
  }
}

void ScheduleEditor::onUnload(int& cancel) {
  // This handler never refuses the unload itself.
  cancel = 0;
  // An open date dialog is unloaded together with this window.
  if (DateDialog* dialog = DateDialogIfLoaded()) platform::TryStep([dialog] { dialog->Unload(); });
  core::MainWindow* main = core::MainWindowIfLoaded();
  // The main window comes back unless it is shutting down itself.
  if (main && !main->ShuttingDown()) main->Show();
}

// ---- commit ----------------------------------------------------------------------------------

void ScheduleEditor::CommitEditorLists() {
  const core::ListState& lists = core::Lists();
  // The show is rewound before its slide arrays are rewritten.
  engine::RewindShow();
  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  // This commit leaves the arrays' last element free.
  engine::CopySlideListToSlidePaths(core::kSlideArrayUpper - 1);
  const QStringList& records = editor.scheduleList.Items();
  const int m = core::Lists().SlideEndIndex - 1;
  // The schedules go with their paths, so that a show finds each slide's own.
  engine::EraseSlideSchedules();
  // Slides are numbered from 1, so slide i takes record i - 1, and a missing record gives an empty
  // schedule.
  for (int i = 1; i <= m; ++i)
    engine::SetSlideSchedule(i, i - 1 < records.size() ? records[i - 1] : QString());
  core::MainWindow& main = core::mainWindow();
  // A non-empty first slide path enables start and full screen. Otherwise start, pause, stop and
  // full screen are all disabled. The slide list editor is hidden in both cases.
  if (!lists.SlidePaths[1].isEmpty()) {
    main.startButton.SetEnabled(true);
    main.fullScreenButton.SetEnabled(true);
    editor.Hide();
    // The four-up view is marked closed only when there are slides.
    core::SetFourUpViewOpen(false);
  } else {
    main.startButton.SetEnabled(false);
    main.pauseButton.SetEnabled(false);
    main.stopButton.SetEnabled(false);
    main.fullScreenButton.SetEnabled(false);
    editor.Hide();
  }
}

// ---- rows ------------------------------------------------------------------------------------

std::pair<int, int> ScheduleEditor::SelectedRows() const {
  // Row and RowSel come in either order when the selection was dragged upward; min and max give
  // the top row first and the bottom row second.
  const int a = scheduleGrid.Row();
  const int b = scheduleGrid.RowSel();
  return {std::min(a, b), std::max(a, b)};
}

void ScheduleEditor::NumberRows() {
  platform::Grid& g = scheduleGrid;
  // Row 0 is the header, so numbering starts at 1. Callers renumber after rows are inserted, moved
  // or removed.
  for (int i = 1; i < g.Rows(); ++i) g.SetTextMatrix(i, kColNumber, QString::number(i));
}

void ScheduleEditor::onScheduleGridDropped(bool hasFiles, const QStringList& paths) {
  platform::Grid& g = scheduleGrid;
  if (hasFiles) {
    // With no data row there is nothing to insert before: the files are appended.
    const bool insert = insertModeCheck.Value() == 1 && g.Rows() > 1;
    // Insert mode puts the first file at the current row. With row 3 current, two files go to rows
    // 3 and 4, and the old row 3 moves to 5. Otherwise the files go after the last row.
    int base = insert ? g.Row() : g.Rows();
    int k = 0;
    bool refused = false;
    QStringList droppable;
    for (const QString& path : paths)
      if (DroppableFile(path)) droppable << path;
    // One message names every file no list file can hold; the others go in.
    for (const QString& path : core::AdmitListPaths(droppable)) {
      // A grid whose only data row has an empty path takes the first file into that row instead of
      // adding a new one.
      const bool fillsEmptyRow =
          !insert && k == 0 && g.Rows() == 2 && CellEmpty(g.TextMatrix(1, kColPath));
      // At 30000 data rows the loop stops, the remaining files are not added, and the message
      // comes once.
      if (!fillsEmptyRow && g.Rows() - 1 >= kScheduleRowLimit) {
        refused = true;
        break;
      }
      ++k;
      if (insert) {
        g.AddItem(QString(), base + k - 1);
      } else if (fillsEmptyRow) {
        // base becomes 1, and each file lands at row base + k - 1, so the next files go to rows 2,
        // 3 and so on.
        base = 1;
      } else {
        g.AddItem(QString());
      }
      g.SetTextMatrix(base + k - 1, kColPath, path);
    }
    if (refused)
      platform::MsgBox(QStringLiteral("これ以上登録できません"), platform::kButtonsOkOnly,
                       QStringLiteral("ファイルの追加"));
  }
  // Numbering, the preview, the calendars and the edited flag all follow even when the drop held
  // no files.
  NumberRows();
  if (g.Rows() > 1) ShowSchedulePreview(g.TextMatrix(g.Row(), kColPath));
  ShowRowOnCalendars();
  ScheduleChanged = true;
  PreviewedPath.clear();
}

// ---- accessor and service --------------------------------------------------------------------

namespace {
platform::FormSlot<ScheduleEditor>& ScheduleEditorSlot() {
  static platform::FormSlot<ScheduleEditor> slot;
  return slot;
}
}  // namespace

// Every call goes through the same static slot, so the whole program shares one editor.
ScheduleEditor& scheduleEditor() { return ScheduleEditorSlot().Get(); }
ScheduleEditor* ScheduleEditorIfLoaded() { return ScheduleEditorSlot().IfLoaded(); }

void RegisterServices() {
  core::TheServices().ShowScheduleEditor = [] {
    ScheduleEditor& editor = scheduleEditor();
    editor.Show();
    // The service reports whether the editor is still loaded and open after Show.
    return editor.Loaded() && !editor.IsClosed();
  };
}

}  // namespace schedule
