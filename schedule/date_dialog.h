#pragma once
// The date dialog of the schedule editor: one calendar whose day goes into the grid's
// date cells, or "削除" to empty them.
#include "platform/calendar.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace schedule {

class DateDialog : public platform::Form {
  Q_OBJECT

 public:
  DateDialog();

  platform::Calendar calendar{this};
  platform::CommandButton okButton{this, QStringLiteral("OK")};
  platform::CommandButton cancelButton{this, QStringLiteral("キャンセル")};
  platform::CommandButton deleteButton{this, QStringLiteral("削除")};

  void onLoad() override;
  void onActivate() override;
  // "OK": the calendar's day into the selected rows of the grid's current column.
  void onOkClicked();
  // "キャンセル": hides the dialog.
  void onCancelClicked();
  // "削除": empties the selected rows of the current column; the next showing starts at
  // today again.
  void onDeleteClicked();

 private:
  void EnableDelete();
};

DateDialog& dateDialog();
DateDialog* DateDialogIfLoaded();

}  // namespace schedule
