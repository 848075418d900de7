// The calendar: its date as the fixed text "YYYY/MM/DD" whatever the locale, the month it
// shows, the "no day selected" look, and the events that only the user raises.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QTableView>

#include "platform/calendar.h"
#include "platform/form.h"

using namespace platform;

namespace {

// Before each test the form is shown and events are processed, so the day grid is laid out and can
// be grabbed and clicked; each of the three signals appends its own word to events.
class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetClientSize(6000, 4500);
    calendar.Move(0, 0, 5000, 3500);
    form.Show();
    QApplication::processEvents();
    QObject::connect(&calendar, &Calendar::Click, [this] { events << "click"; });
    QObject::connect(&calendar, &Calendar::NewMonth, [this] { events << "month"; });
    QObject::connect(&calendar, &Calendar::NewYear, [this] { events << "year"; });
  }
  // Tests change the default locale; putting back C keeps one test's locale from reaching the
  // next.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  // The day grid is taken as the calendar's first QTableView child.
  QTableView* View() { return calendar.findChild<QTableView*>(); }
  // How many pixels of the day grid are painted in the highlight colour.
  int HighlightPixels() {
    QTableView* view = View();
    // Only pixels that exactly match the palette's highlight colour are counted, so any count
    // above zero means a selected day is painted.
    const QImage shot = view->viewport()->grab().toImage();
    const QColor highlight = calendar.palette().color(QPalette::Highlight);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixelColor(x, y) == highlight) ++n;
    return n;
  }

  Form form;
  // Declared after form, so form already exists when it becomes the parent.
  Calendar calendar{&form};
  QStringList events;
};

TEST_F(CalendarTest, DateTextIsFixedWhateverTheLocale) {
  for (const QLocale& locale :
       {QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Japanese, QLocale::Japan)}) {
    QLocale::setDefault(locale);
    // A month and day of one digit are accepted; ValueText pads them to two.
    calendar.SetValue(QStringLiteral("2024/3/7"));
    EXPECT_EQ(calendar.ValueText(), QStringLiteral("2024/03/07")) << locale.name().toStdString();
    // A year below 1000 is padded to four digits: 987 gives "0987".
    EXPECT_EQ(DateText(QDate(987, 12, 31)), QStringLiteral("0987/12/31"));
  }
  EXPECT_FALSE(DateFromText(QStringLiteral("07/03/2024")).isValid());
  EXPECT_FALSE(DateFromText(QStringLiteral("2024/02/30")).isValid());
  // Dashes instead of slashes throw ProgramError, and the next check shows the date set before
  // stays.
  EXPECT_THROW(calendar.SetValue(QStringLiteral("2024-03-07")), ProgramError);
  EXPECT_EQ(calendar.ValueText(), QStringLiteral("2024/03/07")) << "a refused text changes nothing";
}

TEST_F(CalendarTest, ShowsTheMonthOfItsDateAndStepsAMonth) {
  calendar.SetValue(QDate(2024, 12, 31));
  EXPECT_EQ(calendar.monthShown(), 12);
  calendar.NextMonth();
  // From December 31 the step crosses into the next year, and from January 31 the day is cut to 28
  // because February 2025 has no 29th.
  EXPECT_EQ(calendar.Value(), QDate(2025, 1, 31));
  calendar.NextMonth();
  EXPECT_EQ(calendar.Value(), QDate(2025, 2, 28)) << "the month's last day";
  EXPECT_EQ(calendar.yearShown(), 2025);
  EXPECT_TRUE(events.isEmpty()) << "changes from code raise no event";
}

TEST_F(CalendarTest, NoSelectedDayKeepsTheDateButShowsNoHighlight) {
  calendar.SetValue(QDate(2024, 5, 15));
  calendar.SetValueIsNull(false);
  QApplication::processEvents();
  EXPECT_GT(HighlightPixels(), 0);
  calendar.SetValueIsNull(true);
  QApplication::processEvents();
  EXPECT_EQ(HighlightPixels(), 0);
  EXPECT_TRUE(calendar.ValueIsNull());
  EXPECT_EQ(calendar.Value(), QDate(2024, 5, 15));
}

TEST_F(CalendarTest, UserClicksAndPageTurnsRaiseTheirEvents) {
  calendar.SetValue(QDate(2024, 5, 15));
  // A day in the middle of the shown month.
  QTableView* view = View();
  // Row 3, column 3 lies mid-grid, so its day belongs to the shown month rather than to a
  // neighbouring one.
  const QModelIndex cell = view->model()->index(3, 3);
  const QPoint p = view->visualRect(cell).center();
  // A press and then a release at the cell's centre, sent straight to the viewport, stand in for a
  // user's click; the release holds no buttons.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, p, view->viewport()->mapToGlobal(p), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &e);
  }
  EXPECT_EQ(events, QStringList{"click"});
  EXPECT_EQ(calendar.Value().month(), 5);
  EXPECT_EQ(calendar.Value().day(), view->model()->data(cell).toInt());

  events.clear();
  // May to June 2024 changes the month, then June 2024 to June 2026 changes only the year, so each
  // event is raised once.
  calendar.showNextMonth();
  calendar.setCurrentPage(2026, 6);
  EXPECT_EQ(events, (QStringList{"month", "year"}));
}

}  // namespace
