// The date dialog: its calendar's day or an empty text goes into the selected rows of the
// schedule grid's current column.
#include "schedule/form21.h"

#include "core/monitors.h"
#include "platform/clock.h"
#include "schedule/schedule_editor.h"

namespace schedule {

// Lays the three buttons out in one row under the calendar. With lefts 120, 1538 and 2955 and
// width 1215, the row ends at 4170, the calendar's own right edge (120 + 4050).
Form21::Form21() {
  SetCaption(QStringLiteral("日付入力"));
  SetClientSize(4290, 3480);
  Calendar1.Move(120, 120, 4050, 2640);
  Command1.Move(120, 2880, 1215, 435);
  Command2.Move(1538, 2880, 1215, 435);
  Command3.Move(2955, 2880, 1215, 435);
  connect(&Command1, &platform::CommandButton::Click, this, &Form21::Command1_Click);
  connect(&Command2, &platform::CommandButton::Click, this, &Form21::Command2_Click);
  connect(&Command3, &platform::CommandButton::Click, this, &Form21::Command3_Click);
}

// Command3 is enabled only while the schedule editor is loaded and its grid's current cell is not
// empty by CellEmpty; with no editor loaded it is disabled.
void Form21::EnableDelete() {
  const ScheduleEditor* editor = ScheduleEditorIfLoaded();
  Command3.SetEnabled(editor && !CellEmpty(editor->scheduleGrid.Text()));
}

void Form21::Form_Load() {
  platform::TryStep([this] {
    Move((platform::ScreenWidth() - Width()) / 2.0, (platform::ScreenHeight() - Height()) / 2.0);
  });
  EnableDelete();
  // Only Load sets today's date, and Activate leaves the calendar alone. After a Hide the last day
  // picked shows again; only an Unload brings back today.
  Calendar1.SetValue(platform::Date());
}

void Form21::Form_Activate() {
  EnableDelete();
  platform::TryStep([this] {
    const QPoint p = core::CentredOnMainMonitor(Width(), Height());
    Move(p.x(), p.y());
  });
}

void Form21::Command1_Click() {
  if (ScheduleEditor* editor = ScheduleEditorIfLoaded()) {
    platform::Grid& g = editor->scheduleGrid;
    const auto [top, bottom] = editor->SelectedRows();
    // A top row below 1 writes nothing. Otherwise every row from top to bottom inclusive gets the
    // same text, e.g. rows 3 to 5 all take the calendar's day.
    if (top >= 1)
      for (int r = top; r <= bottom; ++r) g.SetTextMatrix(r, g.Col(), Calendar1.ValueText());
  }
  Hide();
}

void Form21::Command2_Click() { Hide(); }

void Form21::Command3_Click() {
  if (ScheduleEditor* editor = ScheduleEditorIfLoaded()) {
    platform::Grid& g = editor->scheduleGrid;
    const auto [top, bottom] = editor->SelectedRows();
    if (top >= 1)
      for (int r = top; r <= bottom; ++r) g.SetTextMatrix(r, g.Col(), QString());
  }
  // Unloading, unlike Command1's Hide, makes the next showing run Form_Load again.
  Unload();
}

namespace {
platform::FormSlot<Form21>& Form21Slot() {
  static platform::FormSlot<Form21> slot;
  return slot;
}
}  // namespace

Form21& form21() { return Form21Slot().Get(); }
Form21* Form21IfLoaded() { return Form21Slot().IfLoaded(); }

}  // namespace schedule
