#pragma once
// The time pickers of the exam forms: "HH:mm" with arrows, read as an exam time of day.
#include <QTimeEdit>

#include "exams/core/exam_common.h"
#include "platform/date_time.h"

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
