/*
 * Converts dates to and from the "yyyy/mm/dd" text form and wraps a calendar widget whose user
 * actions raise Click, NewYear or NewMonth through Raise. Changes made by the code itself stay
 * silent because fromCode_ is set around them. shownYear_ follows the year on show, so a page
 * change can be told apart as a new year or only a new month. A null value is shown by painting
 * the selected day in the ordinary colours of the inner table view.
 */
#include "platform/calendar.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTableView>

namespace platform {

QString DateText(const QDate& date) {
  // An invalid date gives an empty string; the fields are zero-padded, so 5 March 2024 becomes
  // "2024/03/05".
  if (!date.isValid()) return {};
  return QStringLiteral("%1/%2/%3")
      .arg(date.year(), 4, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate DateFromText(const QString& text) {
  // Surrounding blanks and one-digit months and days are accepted: " 2024/3/5 " gives 5 March
  // 2024. Text that does not match, or numbers out of range such as "2024/13/40", give an invalid
  // QDate.
  static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{4})/(\d{1,2})/(\d{1,2})\s*$)"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return {};
  return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

Calendar::Calendar(QWidget* parent) : ControlBase(parent) {
  setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setGridVisible(true);
  // Null when the inner view is not found; ShowSelection then does nothing.
  view_ = findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  shownYear_ = yearShown();
  connect(this, &QCalendarWidget::clicked, this, [this](QDate) {
    if (!fromCode_) Raise(this, "Click", [this] { emit Click(); });
  });
  connect(this, &QCalendarWidget::currentPageChanged, this, [this](int year, int) {
    // Compared before shownYear_ is updated. It is updated even for code-made changes, so the next
    // user change is compared with the page really shown.
    const bool newYear = year != shownYear_;
    shownYear_ = year;
    if (fromCode_) return;
    if (newYear)
      Raise(this, "NewYear", [this] { emit NewYear(); });
    else
      Raise(this, "NewMonth", [this] { emit NewMonth(); });
  });
}

QString Calendar::ValueText() const { return DateText(Value()); }

void Calendar::SetValue(const QDate& date) {
  // Text that DateFromText cannot read also arrives here as an invalid date, so it throws too.
  if (!date.isValid()) throw ProgramError(kErrInvalidPropertyValue, "Value");
  fromCode_ = true;
  setSelectedDate(date);
  setCurrentPage(date.year(), date.month());
  fromCode_ = false;
  shownYear_ = yearShown();
}

void Calendar::SetValue(const QString& text) { SetValue(DateFromText(text)); }

void Calendar::SetValueIsNull(bool none) {
  valueIsNull_ = none;
  ShowSelection();
}

// When the day is missing from the next month, QDate::addMonths takes that month's last day: 31
// January gives the end of February.
void Calendar::NextMonth() { SetValue(Value().addMonths(1)); }

void Calendar::ShowSelection() {
  if (!view_) return;
  // The view paints the selected day in the highlight colours: with no day selected they
  // are those of every other day.
  QPalette p = palette();
  // When a value exists, the widget's own highlight colours are left unchanged.
  if (valueIsNull_) {
    p.setColor(QPalette::Highlight, p.color(QPalette::Base));
    p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
  }
  view_->setPalette(p);
  view_->viewport()->update();
}

}  // namespace platform
