// Date and time entry in the schedule grid: the two calendars, the date dialog, the time
// input box, the Delete key, and ShowRowOnCalendars, which keeps the calendars on the
// current row's date.
#include <QPointer>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "schedule/date_dialog.h"
#include "schedule/schedule_editor.h"

namespace schedule {

namespace {

// The date columns are 2 and 4, and the time columns are 3 and 5.
bool IsDateCol(int col) { return col == kColAddDate || col == kColDelDate; }
bool IsTimeCol(int col) { return col == kColAddTime || col == kColDelTime; }

constexpr int kKeyEnter = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyDelete = 46;

}  // namespace

// ---- the calendars follow the current cell ----------------------------------------------------

void ScheduleEditor::ShowRowOnCalendars() {
  platform::Grid& g = scheduleGrid;
  const int col = g.Col();
  // Columns up to 3 read the add date, and later columns read the delete date. Current column 3
  // reads column 2, and column 5 reads column 4.
  const int dateCol = col <= kColAddTime ? kColAddDate : kColDelDate;
  // With no data row, or with the header current, the text is empty and the calendars fall to the
  // reset branch.
  const QString t = g.Rows() > 1 && g.Row() >= 1 ? g.TextMatrix(g.Row(), dateCol) : QString();
  // Only columns 2 to 5 with a non-blank date move the calendars.
  if (col >= kColAddDate && col <= kColDelTime && !CellEmpty(t)) {
    // A text that is no date ("YYYY/MM/DD") is shown on neither calendar.
    const QDate date = platform::DateFromText(t);
    const QDate today = platform::Date();
    // The first calendar shows the date only when it falls in today's month and year.
    if (date.isValid() && date.year() == today.year() && date.month() == today.month()) {
      thisMonthCalendar.SetValue(date);
      thisMonthCalendar.SetValueIsNull(false);
      nextMonthCalendar.SetValueIsNull(true);
    } else {
      thisMonthCalendar.SetValueIsNull(true);
      // The month after December is January, and its year is taken from the second calendar's own
      // value.
      const int nextMonth = today.month() == 12 ? 1 : today.month() + 1;
      if (date.isValid() && date.month() == nextMonth &&
          date.year() == nextMonthCalendar.Value().year()) {
        nextMonthCalendar.SetValue(date);
        nextMonthCalendar.SetValueIsNull(false);
      } else {
        nextMonthCalendar.SetValueIsNull(true);
      }
    }
    // Any date that is shown marks the calendars as moved, so the next row without a date resets
    // them.
    CalendarsReset = false;
  } else if (!CalendarsReset) {
    ResetCalendars();
    CalendarsReset = true;
  }
  // The grid takes the keys again; a hidden window has nothing to focus.
  if (g.isVisible() && g.isEnabled() && !g.hasFocus()) g.SetFocus();
}

void ScheduleEditor::ShowHint() {
  const int col = scheduleGrid.Col();
  if (IsDateCol(col))
    hintLabel.SetCaption(QStringLiteral("↓日付をクリックしてください"));
  else if (IsTimeCol(col))
    hintLabel.SetCaption(QStringLiteral("Enterキーを押してください"));
  else
    hintLabel.SetCaption(QString());
}

void ScheduleEditor::onScheduleGridEnterCell() {
  platform::Grid& g = scheduleGrid;
  if (g.Rows() > 1 && g.Row() >= 1) ShowSchedulePreview(g.TextMatrix(g.Row(), kColPath));
  ShowRowOnCalendars();
  ShowHint();
}

void ScheduleEditor::onScheduleGridGotFocus() { onScheduleGridEnterCell(); }

// ---- a day clicked -----------------------------------------------------------------------------

void ScheduleEditor::CalendarClicked(platform::Calendar& calendar) {
  platform::Grid& g = scheduleGrid;
  // The first column is never below 2, so the number and path columns never get a date. A
  // selection over columns 1 to 4 writes columns 2 and 4.
  const int firstCol = std::max(kColAddDate, std::min(g.Col(), g.ColSel()));
  const int lastCol = std::max(g.Col(), g.ColSel());
  const auto [top, bottom] = SelectedRows();
  const QString day = calendar.ValueText();
  for (int c = firstCol; c <= lastCol; ++c) {
    // Time columns are skipped, and every column is skipped when the top row is the header.
    if (!IsDateCol(c) || top < 1) continue;
    // The clicked day stays shown once it has been written into the grid.
    calendar.SetValueIsNull(false);
    for (int r = top; r <= bottom; ++r) g.SetTextMatrix(r, c, day);
    ScheduleChanged = true;
  }
  if (g.isVisible() && g.isEnabled()) g.SetFocus();
  // After a click the calendars no longer stand on their reset state.
  CalendarsReset = false;
}

void ScheduleEditor::onThisMonthCalendarClicked() { CalendarClicked(thisMonthCalendar); }
void ScheduleEditor::onNextMonthCalendarClicked() { CalendarClicked(nextMonthCalendar); }
void ScheduleEditor::onCalendarNewMonth() { CalendarsReset = false; }

// ---- the date dialog and the time box ----------------------------------------------------------

void ScheduleEditor::ShowDateDialog() {
  // The editor can be destroyed while the modal dialog runs. The guard is then null, and the flag
  // is left alone.
  QPointer<ScheduleEditor> self(this);
  dateDialog().ShowModal();
  if (self) ScheduleChanged = true;
}

bool ScheduleEditor::EnterTime(const std::vector<int>& cols, int top, int bottom) {
  platform::Grid& g = scheduleGrid;
  const bool addTime = g.Col() == kColAddTime;
  // The box starts with the current cell's text, and its question names the add time or the delete
  // time by the current column.
  const QString answer = platform::InputBox(
      addTime ? QStringLiteral("追加時間を入力してください。(0000～2359)")
              : QStringLiteral("削除時間を入力してください。(0000～2359)"),
      addTime ? QStringLiteral("追加時間入力") : QStringLiteral("削除時間入力"), g.Text());
  // An empty answer, and Cancel, remove the time.
  const std::optional<QString> time = TypedTime(answer);
  if (!time) return false;
  // When the top row is the header, the answer is accepted but nothing is written.
  if (top < 1) return true;
  for (int r = top; r <= bottom; ++r)
    for (int c : cols) g.SetTextMatrix(r, c, *time);
  return true;
}

void ScheduleEditor::onScheduleGridDoubleClicked() {
  platform::Grid& g = scheduleGrid;
  // A grid with only the header row takes no entry.
  if (g.Rows() < 2) return;
  if (IsDateCol(g.Col())) {
    ShowDateDialog();
  } else if (IsTimeCol(g.Col())) {
    const auto [top, bottom] = SelectedRows();
    // A double click writes only the current column, even when the selection covers both time
    // columns.
    if (EnterTime({g.Col()}, top, bottom)) ScheduleChanged = true;
  }
}

void ScheduleEditor::onScheduleGridKeyDown(int& keyCode, int /*shift*/) {
  platform::Grid& g = scheduleGrid;
  // Shift alone is ignored, so extending a selection with it does not start an entry.
  if (keyCode == kKeyShift) return;
  if (g.Rows() < 2) return;
  const int firstCol = std::max(kColAddDate, std::min(g.Col(), g.ColSel()));
  const int lastCol = std::max(g.Col(), g.ColSel());
  const auto [top, bottom] = SelectedRows();
  if (keyCode == kKeyDelete) {
    // Delete clears every selected cell from column 2 onward, dates and times alike.
    for (int r = top; r <= bottom; ++r)
      for (int c = firstCol; c <= lastCol; ++c) g.SetTextMatrix(r, c, QString());
    ScheduleChanged = true;
    return;
  }
  // In a date column, any other key opens the date dialog.
  if (IsDateCol(g.Col())) {
    ShowDateDialog();
    return;
  }
  if (IsTimeCol(g.Col()) && keyCode == kKeyEnter) {
    std::vector<int> cols;
    for (int c = firstCol; c <= lastCol; ++c)
      if (IsTimeCol(c)) cols.push_back(c);
    if (!EnterTime(cols, top, bottom)) return;
    ScheduleChanged = true;
    // After a single-row entry the current row moves down by one unless it is the last row. With
    // rows 1 to 9 and row 4 current, the next entry goes to row 5.
    if (top == bottom && g.Row() < g.Rows() - 1) g.SetRow(g.Row() + 1);
  }
}

}  // namespace schedule
