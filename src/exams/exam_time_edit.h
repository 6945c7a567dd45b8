#pragma once
// The date and time pickers of the exam forms: the date in the short local format with a
// calendar, the time as "HH:mm" with arrows, read as an exam time of day.
#include <QDateEdit>
#include <QLocale>
#include <QTimeEdit>

#include "exams/core/exam_common.h"
#include "platform/date_time.h"
#include "platform/qt/qt_date.h"

// A date picker showing the date of `d`.
inline QDateEdit* MakeExamDateEdit(const DateTime& d) {
    auto* edit = new QDateEdit(ToQDate(d));
    edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    edit->setCalendarPopup(true);
    return edit;
}

// A picker showing the hour and minute of `t` (00:00 for an invalid time).
inline QTimeEdit* MakeExamTimeEdit(const DateTime& t) {
    auto* edit = new QTimeEdit(t.IsValid() ? QTime(t.GetHour(), t.GetMinute()) : QTime(0, 0));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setCalendarPopup(false);
    return edit;
}

// Shows the hour and minute of `t` (00:00 for an invalid time).
inline void ShowExamTime(QTimeEdit& edit, const DateTime& t) {
    edit.setTime(t.IsValid() ? QTime(t.GetHour(), t.GetMinute()) : QTime(0, 0));
}

// The picked time as the exam tables hold it; seconds are dropped.
inline DateTime ExamTimeOf(const QTimeEdit& edit) { return ExamTimeOfDay(edit.time().hour(), edit.time().minute()); }
