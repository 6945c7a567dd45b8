#pragma once
// The program's date and time fields. Whatever the locale, a date reads "yyyy-MM-dd", a
// time "HH:mm" and the calendar names months and weekdays in Chinese; a click into the
// text selects the section under the pointer (the first one when none is there), so
// digits typed next replace it as in a standard picker.
#include <QDate>
#include <QDateEdit>
#include <QTime>
#include <QTimeEdit>

#include "platform/date_time.h"

// The date part of `d`.
inline QDate ToQDate(const DateTime& d) { return QDate(d.GetYear(), d.GetMonth(), d.GetDay()); }
// The picked day at 00:00.
inline DateTime FromQDate(const QDate& d) { return DateTime::FromFields(d.year(), d.month(), d.day()); }
// The hour and minute of `t`; 00:00 for an invalid value.
inline QTime ToQTime(const DateTime& t) { return t.IsValid() ? QTime(t.GetHour(), t.GetMinute()) : QTime(0, 0); }

// A date field with a calendar popup.
class CQorDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit CQorDateEdit(QWidget* parent = nullptr);
    // Shows the date of `d`.
    void SetDate(const DateTime& d) { setDate(ToQDate(d)); }
    // The shown day at 00:00.
    DateTime GetDate() const { return FromQDate(date()); }
};

// A time field with arrows. It keeps the date of the last value it was given, so that a
// picked time reads back as a full date-time.
class CQorTimeEdit : public QTimeEdit {
    Q_OBJECT
public:
    explicit CQorTimeEdit(QWidget* parent = nullptr);
    // Shows the hour and minute of `value` and keeps its date; an invalid value shows 00:00
    // and keeps the date held so far.
    void SetDateTime(const DateTime& value);
    // The held date with the shown hour and minute.
    DateTime GetDateTime() const;

private:
    DateTime m_date;
};
