/*
 * Setters of the working school record: each stores its value, marks the document changed, then
 * sends that field's hint, so whatever Send reaches already sees the new value.
 */
#include "document/course_doc.h"
#include "document/course_doc_hint.h"

void CCourseDoc::SetSchoolJiancheng(const std::string& text) {
    data_.workingSchool.info.SchoolJiancheng = text;
    changed_ = 1;
    Sink().Send(HINT_SCHOOLINFO_SCHOOLJIANCHENG);
}

void CCourseDoc::SetKaixueRiqi(const DateTime& date) {
    data_.workingSchool.info.KaixueRiqi = date;
    changed_ = 1;
    Sink().Send(HINT_SCHOOLINFO_KAIXUERIQI);
}

void CCourseDoc::SetWeekDayNum(int days) {
    data_.workingSchool.info.WeekDayNum = days;
    changed_ = 1;
    Sink().Send(HINT_SCHOOLINFO_WEEKDAYNUM);
}
