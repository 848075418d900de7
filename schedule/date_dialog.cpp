// The date dialog: its calendar's day or an empty text goes into the selected rows of the
// schedule grid's current column.
#include "schedule/date_dialog.h"

#include "core/monitors.h"
#include "platform/clock.h"
#include "schedule/schedule_editor.h"

namespace schedule {

DateDialog::DateDialog() {
  SetCaption(QStringLiteral("日付入力"));
  SetClientSize(4290, 3480);
  calendar.Move(120, 120, 4050, 2640);
  okButton.Move(120, 2880, 1215, 435);
  cancelButton.Move(1538, 2880, 1215, 435);
  deleteButton.Move(2955, 2880, 1215, 435);
  connect(&okButton, &platform::CommandButton::Click, this, &DateDialog::onOkClicked);
  connect(&cancelButton, &platform::CommandButton::Click, this, &DateDialog::onCancelClicked);
  connect(&deleteButton, &platform::CommandButton::Click, this, &DateDialog::onDeleteClicked);
}

// Delete is available only when the schedule editor is loaded and its grid's current cell is not
// empty by CellEmpty.
void DateDialog::EnableDelete() {
  const ScheduleEditor* editor = ScheduleEditorIfLoaded();
  deleteButton.SetEnabled(editor && !CellEmpty(editor->scheduleGrid.Text()));
}

// Centring on the whole screen runs inside TryStep; the calendar then starts at platform::Date().
void DateDialog::onLoad() {
  platform::TryStep([this] {
    Move((platform::ScreenWidth() - Width()) / 2.0, (platform::ScreenHeight() - Height()) / 2.0);
  });
  EnableDelete();
  calendar.SetValue(platform::Date());
}

// Each activation checks the delete button again, since the grid's current cell may have changed
// while the dialog was hidden. It then centres the dialog on the main monitor.
void DateDialog::onActivate() {
  EnableDelete();
  platform::TryStep([this] {
    const QPoint p = core::CentredOnMainMonitor(Width(), Height());
    Move(p.x(), p.y());
  });
}

// Writes the calendar's text into the current column of every selected row from top to bottom. A
// top below 1 writes nothing. The dialog is hidden, not unloaded.
void DateDialog::onOkClicked() {
  if (ScheduleEditor* editor = ScheduleEditorIfLoaded()) {
    platform::Grid& g = editor->scheduleGrid;
    const auto [top, bottom] = editor->SelectedRows();
    if (top >= 1)
      for (int r = top; r <= bottom; ++r) g.SetTextMatrix(r, g.Col(), calendar.ValueText());
  }
  Hide();
}

void DateDialog::onCancelClicked() { Hide(); }

// Empties the same cells as OK fills, but unloads the dialog instead of hiding it.
void DateDialog::onDeleteClicked() {
  if (ScheduleEditor* editor = ScheduleEditorIfLoaded()) {
    platform::Grid& g = editor->scheduleGrid;
    const auto [top, bottom] = editor->SelectedRows();
    if (top >= 1)
      for (int r = top; r <= bottom; ++r) g.SetTextMatrix(r, g.Col(), QString());
  }
  Unload();
}

namespace {
// A single slot shared by dateDialog() and DateDialogIfLoaded().
platform::FormSlot<DateDialog>& DateDialogSlot() {
  static platform::FormSlot<DateDialog> slot;
  return slot;
}
}  // namespace

DateDialog& dateDialog() { return DateDialogSlot().Get(); }
DateDialog* DateDialogIfLoaded() { return DateDialogSlot().IfLoaded(); }

}  // namespace schedule
