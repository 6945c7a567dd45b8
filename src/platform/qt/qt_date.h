#pragma once
// Dates between the core's DateTime and Qt's date pickers.
#include <QDate>
#include <QDateEdit>

#include "platform/date_time.h"

// The date part of `d`.
inline QDate ToQDate(const DateTime& d) { return QDate(d.GetYear(), d.GetMonth(), d.GetDay()); }
// The picked day at 00:00.
inline DateTime FromQDate(const QDate& d) { return DateTime::FromFields(d.year(), d.month(), d.day()); }
// A date picker with a calendar popup that shows the date only.
inline void ShowDateOnly(QDateEdit& edit) {
    edit.setCalendarPopup(true);
    edit.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
}
