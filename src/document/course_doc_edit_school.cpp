// Edit operations of the school structure: names, period counts, weekdays, slots.
#include <algorithm>
#include <vector>

#include "document/course_doc.h"
#include "document/course_doc_edit.h"

void CCourseDoc::SetSchoolName(const std::string& name) {
    CCourseDoc& doc = g_pCourseDoc ? *g_pCourseDoc : *this;
    doc.changed_ = 1;
    doc.data_.workingSchool.info.SchoolName = name;
    doc.Hint(HINT_SCHOOLINFO_SCHOOLNAME);
}

void CCourseDoc::SetCourseName(const std::string& name) {
    changed_ = 1;
    data_.workingSchool.info.CourseName = name;
    courseName_ = name;
    host().InvalidateMainWindow();
    Hint(HINT_SCHOOLINFO_COURSENAME);
}

void CCourseDoc::SetZaoduNum(int n) { SetKejieNum(0, n); }
void CCourseDoc::SetMorNum(int n) { SetKejieNum(1, n); }
void CCourseDoc::SetAftNum(int n) { SetKejieNum(2, n); }
void CCourseDoc::SetEveNum(int n) { SetKejieNum(3, n); }

// A period above 9 would give another slot's code, so the count stops at 9. Weekly
// limits of periods beyond the count go; weekly half-day limits only when no period is
// left. Slots, tags and lessons stay: the caller removes the slots it drops.
void CCourseDoc::SetKejieNum(int wubie, int n) {
    n = std::min(n, 9);
    changed_ = 1;
    jgSchoolInfo& info = data_.workingSchool.info;
    int* const fields[] = {&info.zaodunum, &info.mornum, &info.aftnum, &info.evenum};
    *fields[wubie] = n;
    {
        const SubjectResWeekKejieNumIndex& w = data_.SubjectResWeekKejieNum.working;
        for (int i = w.GetCount() - 1; i >= 0; --i) {
            const jgSubjectResWeekKejieNum r = w.GetAt(i);
            if (r.ts.wubie == wubie && r.ts.period > n) DeleteSubjectResWeekKejieNum(r, 0);
        }
    }
    {
        const TeacherResWeekKejieNumIndex& w = data_.TeacherResWeekKejieNum.working;
        for (int i = w.GetCount() - 1; i >= 0; --i) {
            const jgTeacherResWeekKejieNum r = w.GetAt(i);
            if (r.ts.wubie == wubie && r.ts.period > n) DeleteTeacherResWeekKejieNum(r, 0);
        }
    }
    if (n < 1) {
        const SubjectResWeekWubieNumIndex& ws = data_.SubjectResWeekWubieNum.working;
        for (int i = ws.GetCount() - 1; i >= 0; --i) {
            const jgSubjectResWeekWubieNum r = ws.GetAt(i);
            if (r.Wubie == wubie) DeleteSubjectResWeekWubieNum(r, 0);
        }
        const TeacherResWeekWubieNumIndex& wt = data_.TeacherResWeekWubieNum.working;
        for (int i = wt.GetCount() - 1; i >= 0; --i) {
            const jgTeacherResWeekWubieNum r = wt.GetAt(i);
            if (r.Wubie == wubie) DeleteTeacherResWeekWubieNum(r, 0);
        }
    }
    Hint(HINT_SUBJECTRESWEEKKEJIENUM_DELETE);
    Hint(HINT_SUBJECTRESWEEKWUBIENUM_DELETE);
    Hint(HINT_TEACHERRESWEEKKEJIENUM_DELETE);
    Hint(HINT_TEACHERRESWEEKWUBIENUM_DELETE);
    Hint(HINT_SCHOOLINFO_ZAODUNUM + wubie);
}

void CCourseDoc::AddXingqiInfo(const jgXingqiInfo& day, int notify) {
    RecordAdd(data_.XingqiInfo, day);
    data_.workingSchool.xingqi = data_.XingqiInfo.working;
    if (notify) Hint(HINT_XINGQIINFO_ADD);
}

// Takes the subject daily limits of the day; teacher daily limits, slots and lessons stay.
void CCourseDoc::DeleteXingqiInfo(const jgXingqiInfo& dayArg, int notify) {
    // A copy: the argument may be a row of the very table it is deleted from.
    const jgXingqiInfo day = dayArg;
    RecordDelete(data_.XingqiInfo, day);
    data_.workingSchool.xingqi = data_.XingqiInfo.working;
    {
        const SubjectResDayNumIndex copy = data_.SubjectResDayNum.working;
        for (int i = copy.GetCount() - 1; i >= 0; --i) {
            const jgSubjectResDayNum r = copy.GetAt(i);
            if (r.Xingqi == day.tian) DeleteSubjectResDayNum(r, 0);
        }
    }
    Hint(HINT_SUBJECTRESDAYNUM_DELETE);
    if (notify) Hint(HINT_XINGQIINFO_DELETE);
}

void CCourseDoc::UpdateXingqiInfo(const jgXingqiInfo& day, int notify) {
    RecordUpdate(data_.XingqiInfo, day);
    data_.workingSchool.xingqi = data_.XingqiInfo.working;
    if (notify) Hint(HINT_XINGQIINFO_UPDATE);
}

void CCourseDoc::AddTimesliceInfo(const Timeslice& slot) {
    if (!slot.HasCodableFields()) throw InvalidArgException("period or half-day outside 0..9");
    RecordAdd(data_.TimesliceInfo, slot);
    data_.workingSchool.slots = data_.TimesliceInfo.working;
    Hint(HINT_TIMESLICEINFO_ADD);
}

// Takes the slot's subject and teacher tags and the lessons placed in it.
void CCourseDoc::DeleteTimesliceInfo(const Timeslice& slot) {
    // Read first: the argument may be a slot of the very list it is deleted from.
    const int code = slot.GetCode();
    RecordDelete(data_.TimesliceInfo, slot);
    data_.workingSchool.slots = data_.TimesliceInfo.working;
    {
        const SubjectResKepaiIndex& w = data_.SubjectResKepai.working;
        for (int i = w.GetCount() - 1; i >= 0; --i) {
            const jgSubjectResKepai r = w.GetAt(i);
            if (r.ts.GetCode() == code) DeleteSubjectResKepai(r, 0);
        }
    }
    {
        const TeacherResKepaiIndex& w = data_.TeacherResKepai.working;
        for (int i = w.GetCount() - 1; i >= 0; --i) {
            const jgTeacherResKepai r = w.GetAt(i);
            if (r.ts.GetCode() == code) DeleteTeacherResKepai(r, 0);
        }
    }
    {
        const CourseAllIndex& w = data_.CourseAll.working;
        for (int i = w.GetCount() - 1; i >= 0; --i) {
            const jgCourseAll& l = w.GetAtById(i);
            if (l.ts.GetCode() == code) DeleteCourseAll(jgCourseAll(l), 0);
        }
    }
    Hint(HINT_SUBJECTRESKEPAI_DELETE);
    Hint(HINT_TEACHERRESKEPAI_DELETE);
    Hint(HINT_COURSEALL_DELETE);
    Hint(HINT_TIMESLICEINFO_DELETE);
}
