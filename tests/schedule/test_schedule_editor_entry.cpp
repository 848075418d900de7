// Date and time entry in the schedule grid: typed times, the time box over a selection,
// Delete, the date dialog, the calendars' days, ShowRowOnCalendars and the hint, whatever the
// locale.
#include <QLocale>

#include "schedule_editor_fixture.h"

namespace {

using namespace schedule_test;
using schedule::ScheduleEditor;

// Each case pairs a typed answer with what TypedTime must return. An empty QString means the time
// is cleared, and nullopt means the answer is refused and nothing is written.
struct TimeCase {
  const char* typed;
  std::optional<QString> result;  // nullopt: no time, nothing written
};

// Accepted forms are four digits, or hours and minutes around a colon with one or two digits each,
// for example "9:5" gives "09:05". Seconds are dropped, surrounding spaces are trimmed, and
// full-width digits and colons count. Three bare digits, hours of 24 or more, minutes of 60 or
// more, three-digit minutes and signs are refused.
TEST(TypedTime, ReadsHoursAndMinutesAndRefusesTheRest) {
  const TimeCase cases[] = {
      {"0930", "09:30"},        {"9:30", "09:30"},
      {"9:5", "09:05"},         {"23:59", "23:59"},
      {"0000", "00:00"},        {" 7:45 ", "07:45"},
      {"12:30:15", "12:30"},    {"０９３０", "09:30"},
      {"９：３０", "09:30"},                         // typed in full width
      {"", QString()},          {"   ", QString()},  // an empty answer (and Cancel) clears
      {"2400", std::nullopt},   {"2360", std::nullopt},
      {"abcd", std::nullopt},   {"930", std::nullopt},
      {"24:00", std::nullopt},  {"12:60", std::nullopt},
      {"12:345", std::nullopt}, {"noon", std::nullopt},
      {"-1:00", std::nullopt},
  };
  // The literals are read as UTF-8 so the full-width cases reach TypedTime as those characters.
  // The typed text is streamed out to name a failing case.
  for (const TimeCase& c : cases)
    EXPECT_EQ(schedule::TypedTime(QString::fromUtf8(c.typed)), c.result) << c.typed;
}

// Five picture rows, where only row 1 carries a date and time. Grid row r is Rows()[r-1]. Columns
// 2 and 4 hold dates and columns 3 and 5 hold times. Empty cells show as ten or five spaces.
class ScheduleEntryTest : public ScheduleEditorTest {
 public:
  void SetUp() override {
    ScheduleEditorTest::SetUp();
    p = Pictures({"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"});
    SetSlides(p, {Rec("2024/05/01", "08:00"), Rec(""), Rec(""), Rec(""), Rec("")});
    Open();
  }
  static ScheduleEditor& E() { return schedule::scheduleEditor(); }
  static QString Cell(int r, int c) { return E().scheduleGrid.TextMatrix(r, c); }
  // The second argument is the shift state, always 0 here. The codes used are 13 for Enter, 46 for
  // Delete and 16 for Shift, as the test names show.
  static void Key(int code) { E().onScheduleGridKeyDown(code, 0); }
  // Used to build the expected serialized rows as path plus "|"-joined cells.
  QStringList p;  // the rows' pictures
};

// The selection covers rows 2 to 4 and columns 3 to 5. One answer fills both time columns, column
// 4 between them and row 5 outside keep their padding, and the current row stays at the anchor.
TEST_F(ScheduleEntryTest, EnterWritesTheTimeIntoEveryTimeColumnOfTheSelection) {
  Select(2, 3, 4, 5);
  dialogs->AnswerText(QStringLiteral("0930"));
  Key(13);
  ASSERT_EQ(dialogs->Calls().size(), 1u);
  EXPECT_EQ(dialogs->Calls()[0].kind, platform::DialogKind::kInputBox);
  EXPECT_EQ(dialogs->Calls()[0].title, QStringLiteral("追加時間入力"));
  EXPECT_EQ(dialogs->Calls()[0].text, QStringLiteral("追加時間を入力してください。(0000～2359)"));
  for (int r = 2; r <= 4; ++r) {
    EXPECT_EQ(Cell(r, 3), QStringLiteral("09:30")) << r;
    EXPECT_EQ(Cell(r, 5), QStringLiteral("09:30")) << r;
    EXPECT_EQ(Cell(r, 4), QStringLiteral("          ")) << "date columns untouched";
  }
  EXPECT_EQ(Cell(5, 3), QStringLiteral("     "));
  EXPECT_EQ(E().scheduleGrid.Row(), 2) << "a range keeps its row";
  EXPECT_TRUE(E().ScheduleChanged);
}

// The title depends on the current column: column 5 asks for "削除時間入力" and column 3 for "追加時間入力".
// The dialog opens with the cell's current text.
TEST_F(ScheduleEntryTest, EnterOnOneRowMovesDownAndAnUnreadableTimeChangesNothing) {
  Select(1, 5, 1, 5);
  dialogs->AnswerText(QStringLiteral("18:00"));
  Key(13);
  EXPECT_EQ(dialogs->Calls()[0].title, QStringLiteral("削除時間入力"));
  EXPECT_EQ(dialogs->Calls()[0].defaultText, QStringLiteral("     "));
  EXPECT_EQ(Cell(1, 5), QStringLiteral("18:00"));
  EXPECT_EQ(E().scheduleGrid.Row(), 2);

  E().ScheduleChanged = false;
  // "2400" is refused by TypedTime. The cell, the row and ScheduleChanged all stay as they were,
  // and no message box appears.
  dialogs->AnswerText(QStringLiteral("2400"));
  Key(13);
  EXPECT_EQ(Cell(2, 5), QStringLiteral("     "));
  EXPECT_EQ(E().scheduleGrid.Row(), 2);
  EXPECT_FALSE(E().ScheduleChanged);
  EXPECT_EQ(dialogs->CallsOf(platform::DialogKind::kMsgBox).size(), 0u) << "no message";

  // On the last row the row stays.
  Select(5, 3, 5, 3);
  dialogs->AnswerText(QStringLiteral("7:15"));
  Key(13);
  EXPECT_EQ(Cell(5, 3), QStringLiteral("07:15"));
  EXPECT_EQ(E().scheduleGrid.Row(), 5);
}

// Cancel gives an empty cell rather than the five-space padding, and it still marks the schedule
// changed.
TEST_F(ScheduleEntryTest, CancelOrAnEmptyAnswerRemovesTheTime) {
  Select(1, 3, 1, 3);
  dialogs->AnswerCancel();
  Key(13);
  EXPECT_EQ(Cell(1, 3), QString());
  EXPECT_TRUE(E().ScheduleChanged);
}

// Select takes the anchor row and column first. Here the anchor is row 4 in column 3, so a
// double-click writes column 3 only in rows 2 to 4, and the row stays at 4.
TEST_F(ScheduleEntryTest, DoubleClickOnATimeWritesOnlyTheCurrentColumnAlsoUpwards) {
  Select(4, 3, 2, 5);  // drawn upwards over both time columns
  dialogs->AnswerText(QStringLiteral("1200"));
  E().onScheduleGridDoubleClicked();
  for (int r = 2; r <= 4; ++r) {
    EXPECT_EQ(Cell(r, 3), QStringLiteral("12:00")) << r;
    EXPECT_EQ(Cell(r, 5), QStringLiteral("     ")) << r;
  }
  EXPECT_EQ(E().scheduleGrid.Row(), 4);
}

// Selecting columns 1 to 5 empties the four date and time cells, leaving the path column alone.
TEST_F(ScheduleEntryTest, DeleteEmptiesDatesAndTimesButNeverThePath) {
  Select(1, 1, 1, 5);
  Key(46);
  EXPECT_EQ(Rows()[0], p[0] + "||||");

  // Inside columns 0 and 1 nothing is emptied, but the grid counts as edited.
  E().ScheduleChanged = false;
  // Columns 0 and 1 hold no date or time, so the rows keep their padding, yet the key still sets
  // ScheduleChanged.
  Select(2, 0, 3, 1);
  Key(46);
  EXPECT_EQ(Rows()[1], p[1] + "|          |     |          |     ");
  EXPECT_TRUE(E().ScheduleChanged);
}

// Shift opens nothing. In column 2, Enter, 40 and 65 each open the date dialog, and
// ScheduleChanged is set even when the dialog is cancelled.
TEST_F(ScheduleEntryTest, ShiftDoesNothingAndOtherKeysInADateColumnOpenTheDialog) {
  Select(1, 2, 1, 2);
  Key(16);
  EXPECT_EQ(schedule::DateDialogIfLoaded(), nullptr);
  for (int code : {13, 40, 65}) {
    E().ScheduleChanged = false;
    bool shown = false;
    WhenShown([&shown] {
      shown = schedule::dateDialog().Visible();
      schedule::dateDialog().cancelButton.DoClick();
    });
    Key(code);
    EXPECT_TRUE(shown) << code;
    EXPECT_TRUE(E().ScheduleChanged) << "whichever button closed it";
  }
  EXPECT_EQ(Cell(1, 2), QStringLiteral("2024/05/01")) << "キャンセル writes nothing";
}

// OK writes the chosen day into column 4 of all three rows. The dialog is then hidden but stays
// loaded, which is why its next opening starts at the kept day.
TEST_F(ScheduleEntryTest, DateDialogOkWritesItsDayIntoTheSelectionAndKeepsIt) {
  Select(4, 4, 2, 4);  // drawn upwards: all three rows are written
  WhenShown([] {
    schedule::DateDialog& d = schedule::dateDialog();
    EXPECT_EQ(d.Caption(), QStringLiteral("日付入力"));
    EXPECT_EQ(d.calendar.Value(), QDate(2024, 5, 10)) << "today at its first showing";
    EXPECT_FALSE(d.deleteButton.Enabled()) << "削除 on an empty cell";
    d.calendar.SetValue(QDate(2024, 7, 20));
    d.okButton.DoClick();
  });
  E().onScheduleGridDoubleClicked();
  for (int r = 2; r <= 4; ++r) EXPECT_EQ(Cell(r, 4), QStringLiteral("2024/07/20")) << r;
  EXPECT_EQ(Cell(5, 4), QStringLiteral("          "));
  ASSERT_NE(schedule::DateDialogIfLoaded(), nullptr);
  EXPECT_FALSE(schedule::dateDialog().Visible());

  // The next showing starts at the kept day; 削除 empties and forgets it.
  Select(2, 4, 2, 4);
  // On this opening the dialog is already loaded. 削除 empties only the single selected cell, row 2,
  // and leaves row 3's date in place.
  WhenActivated([] {
    schedule::DateDialog& d = schedule::dateDialog();
    EXPECT_EQ(d.calendar.Value(), QDate(2024, 7, 20));
    EXPECT_TRUE(d.deleteButton.Enabled());
    d.deleteButton.DoClick();
  });
  E().onScheduleGridDoubleClicked();
  EXPECT_EQ(Cell(2, 4), QString());
  EXPECT_EQ(Cell(3, 4), QStringLiteral("2024/07/20"));
  // Running the pending destruction shows that 削除 unloads the dialog.
  platform::DestroyPendingNow();
  EXPECT_EQ(schedule::DateDialogIfLoaded(), nullptr);
}

// A calendar click writes into date columns only, so the time columns of rows 3 to 5 keep their
// padding. The clicked calendar keeps its day, and CalendarsReset stays false.
TEST_F(ScheduleEntryTest, ACalendarDayGoesIntoTheDateColumnsOfTheSelection) {
  Select(5, 1, 3, 5);  // whole rows, drawn upwards
  E().nextMonthCalendar.SetValue(QDate(2024, 6, 3));
  E().onNextMonthCalendarClicked();
  for (int r = 3; r <= 5; ++r) {
    EXPECT_EQ(Cell(r, 2), QStringLiteral("2024/06/03")) << r;
    EXPECT_EQ(Cell(r, 4), QStringLiteral("2024/06/03")) << r;
    EXPECT_EQ(Cell(r, 3), QStringLiteral("     ")) << r;
  }
  EXPECT_FALSE(E().nextMonthCalendar.ValueIsNull());
  EXPECT_TRUE(E().ScheduleChanged);
  EXPECT_FALSE(E().CalendarsReset);

  // Only time columns selected: nothing written, nothing marked.
  E().ScheduleChanged = false;
  Select(2, 3, 2, 3);
  E().thisMonthCalendar.SetValue(QDate(2024, 5, 20));
  E().onThisMonthCalendarClicked();
  EXPECT_EQ(Cell(2, 2), QStringLiteral("          "));
  EXPECT_FALSE(E().ScheduleChanged);
}

struct CalCase {
  const char* name;
  QString cellDate;  // date in column 2 of the current row
  int col;
  bool thisMonth, nextMonth;  // which calendar shows a selected day
  QDate nextMonthDate;        // the next-month calendar's date afterwards (invalid: not checked)
};

// With "now" fixed at 2024-12-15, only dates in December 2024 or January 2025 select a day. In
// every other case both calendars are left without a selected day. The column-3 case shows that
// the date is read from column 2 whichever column is current.
TEST_F(ScheduleEntryTest, ShowRowOnCalendarsPutsTheRowsDateOnTheCalendarOfItsMonth) {
  platform::SetTestNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
  const CalCase cases[] = {
      {"this month", "2024/12/24", 3, true, false, QDate(2025, 1, 15)},
      {"next January", "2025/01/05", 2, false, true, QDate(2025, 1, 5)},
      {"two months ahead", "2025/02/01", 2, false, false, QDate()},
      {"a year later, same month", "2025/12/24", 2, false, false, QDate()},
      {"not a date", "24.12.2024", 2, false, false, QDate()},
      {"impossible day", "2024/12/32", 2, false, false, QDate()},
  };
  for (const CalCase& c : cases) {
    E().thisMonthCalendar.SetValue(QDate(2024, 12, 15));
    E().nextMonthCalendar.SetValue(QDate(2025, 1, 15));
    E().scheduleGrid.SetTextMatrix(3, 2, c.cellDate);
    Select(3, c.col, 3, c.col);
    E().ShowRowOnCalendars();
    EXPECT_EQ(!E().thisMonthCalendar.ValueIsNull(), c.thisMonth) << c.name;
    EXPECT_EQ(!E().nextMonthCalendar.ValueIsNull(), c.nextMonth) << c.name;
    // In the "this month" case, the next-month calendar has no selected day but still reports
    // 2025-01-15.
    if (c.nextMonthDate.isValid())
      EXPECT_EQ(E().nextMonthCalendar.Value(), c.nextMonthDate) << c.name;
    EXPECT_FALSE(E().CalendarsReset) << c.name;
  }
}

// A dateless cell resets the calendars to today and the month after, here 2024-05-10 and
// 2024-06-10. CalendarsReset then blocks a repeat reset until onCalendarNewMonth clears it.
TEST_F(ScheduleEntryTest, CellsWithoutDateResetTheCalendarsOnlyAfterSomethingHappened) {
  Select(2, 2, 2, 2);  // no date: the calendars are reset
  E().ShowRowOnCalendars();
  EXPECT_TRUE(E().CalendarsReset);
  EXPECT_EQ(E().thisMonthCalendar.Value(), QDate(2024, 5, 10));
  EXPECT_EQ(E().nextMonthCalendar.Value(), QDate(2024, 6, 10));

  // The user turns a month: an untouched state is not put back until a cell asks again.
  E().thisMonthCalendar.SetValue(QDate(2024, 9, 1));
  E().onCalendarNewMonth();
  EXPECT_FALSE(E().CalendarsReset);
  Select(3, 2, 3, 2);
  E().ShowRowOnCalendars();
  EXPECT_EQ(E().thisMonthCalendar.Value(), QDate(2024, 5, 10));
  EXPECT_TRUE(E().CalendarsReset);
  // Setting the value without onCalendarNewMonth leaves CalendarsReset true, so the next dateless
  // cell leaves September in place.
  E().thisMonthCalendar.SetValue(QDate(2024, 9, 1));  // changed from code only: left alone
  Select(4, 2, 4, 2);
  E().ShowRowOnCalendars();
  EXPECT_EQ(E().thisMonthCalendar.Value(), QDate(2024, 9, 1));
}

// The date columns point to the calendars, the time columns to Enter, and columns 0 and 1 show no
// hint. Setting the column alone updates the label.
TEST_F(ScheduleEntryTest, TheHintFollowsTheColumn) {
  const std::pair<int, QString> cases[] = {{0, ""},
                                           {1, ""},
                                           {2, "↓日付をクリックしてください"},
                                           {3, "Enterキーを押してください"},
                                           {4, "↓日付をクリックしてください"},
                                           {5, "Enterキーを押してください"}};
  for (const auto& [col, hint] : cases) {
    E().scheduleGrid.SetCol(col);
    EXPECT_EQ(E().hintLabel.Caption(), hint) << col;
  }
}

// Under a US English default locale, dates are still written yyyy/MM/dd and times HH:mm.
TEST_F(ScheduleEntryTest, DatesAndTimesKeepTheirFormUnderAnotherLocale) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  Select(2, 2, 2, 4);
  E().thisMonthCalendar.SetValue(QDate(2024, 5, 9));
  E().onThisMonthCalendarClicked();
  EXPECT_EQ(E().thisMonthCalendar.ValueText(), QStringLiteral("2024/05/09"));
  Select(2, 3, 2, 3);
  dialogs->AnswerText(QStringLiteral("7:05"));
  Key(13);
  // The default locale is restored before the check, so that later tests run under the C locale.
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(Rows()[1], p[1] + "|2024/05/09|07:05|2024/05/09|     ");
}

}  // namespace
