/*
 * Wraps a Qt time editor that shows only hours and minutes but holds a full date, so GetDateTime
 * rebuilds a date-time from the held date and the picked time.
 */
#include "printing/zuoxi_time_edit.h"

CZuoxiTimeEdit::CZuoxiTimeEdit(QWidget* parent) : QTimeEdit(parent), m_date(DateTime::Now()) {
    setDisplayFormat(QStringLiteral("HH:mm"));
    setAlignment(Qt::AlignRight);
    SetDateTime(m_date);
}

void CZuoxiTimeEdit::SetDateTime(const DateTime& value) {
    // A damaged value keeps the date held so far and shows midnight.
    if (value.IsValid()) m_date = value;
    setTime(value.IsValid() ? QTime(value.GetHour(), value.GetMinute()) : QTime(0, 0));
}

DateTime CZuoxiTimeEdit::GetDateTime() const {
    const QTime t = time();
    // Today's date stands in when no valid date is held.
    const DateTime d = m_date.IsValid() ? m_date : DateTime::Now();
    return DateTime::FromFields(d.GetYear(), d.GetMonth(), d.GetDay(), t.hour(), t.minute());
}
