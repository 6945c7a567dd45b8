// Edit operations of the restriction tables: single rows, no cascades.
#include "document/course_doc.h"
#include "document/course_doc_edit.h"

// Every method here follows one pattern: it changes one row of one table through RecordAdd,
// RecordDelete or RecordUpdate, then sends that table's hint only when notify is nonzero. The row
// is recorded before the hint goes out, so anything reacting to the hint reads the table already
// changed.
void CCourseDoc::AddSubjectResKepai(const jgSubjectResKepai& row, int notify) {
    RecordAdd(data_.SubjectResKepai, row);
    if (notify) Hint(HINT_SUBJECTRESKEPAI_ADD);
}

// DeleteTimesliceInfo calls this with notify 0 for each tag whose slot code matches the deleted
// slot. It then sends HINT_SUBJECTRESKEPAI_DELETE once itself after the loop, so views get one
// hint however many rows go.
void CCourseDoc::DeleteSubjectResKepai(const jgSubjectResKepai& row, int notify) {
    RecordDelete(data_.SubjectResKepai, row);
    if (notify) Hint(HINT_SUBJECTRESKEPAI_DELETE);
}

void CCourseDoc::UpdateSubjectResKepai(const jgSubjectResKepai& row, int notify) {
    RecordUpdate(data_.SubjectResKepai, row);
    if (notify) Hint(HINT_SUBJECTRESKEPAI_UPDATE);
}

void CCourseDoc::AddSubjectResDayNum(const jgSubjectResDayNum& row, int notify) {
    RecordAdd(data_.SubjectResDayNum, row);
    if (notify) Hint(HINT_SUBJECTRESDAYNUM_ADD);
}

// DeleteXingqiInfo passes notify 0 for each limit row whose Xingqi equals the deleted day's tian.
// It then sends HINT_SUBJECTRESDAYNUM_DELETE once, even when no row matched.
void CCourseDoc::DeleteSubjectResDayNum(const jgSubjectResDayNum& row, int notify) {
    RecordDelete(data_.SubjectResDayNum, row);
    if (notify) Hint(HINT_SUBJECTRESDAYNUM_DELETE);
}

void CCourseDoc::UpdateSubjectResDayNum(const jgSubjectResDayNum& row, int notify) {
    RecordUpdate(data_.SubjectResDayNum, row);
    if (notify) Hint(HINT_SUBJECTRESDAYNUM_UPDATE);
}

void CCourseDoc::AddSubjectResWeekKejieNum(const jgSubjectResWeekKejieNum& row, int notify) {
    RecordAdd(data_.SubjectResWeekKejieNum, row);
    if (notify) Hint(HINT_SUBJECTRESWEEKKEJIENUM_ADD);
}

// SetKejieNum calls this with notify 0, walking the table from its last row down. For example, a
// count on wubie 1 lowered from 4 to 2 removes the rows of that half-day with period 3 or 4 and
// keeps periods 1 and 2; the delete hint is sent once afterwards.
void CCourseDoc::DeleteSubjectResWeekKejieNum(const jgSubjectResWeekKejieNum& row, int notify) {
    RecordDelete(data_.SubjectResWeekKejieNum, row);
    if (notify) Hint(HINT_SUBJECTRESWEEKKEJIENUM_DELETE);
}

void CCourseDoc::UpdateSubjectResWeekKejieNum(const jgSubjectResWeekKejieNum& row, int notify) {
    RecordUpdate(data_.SubjectResWeekKejieNum, row);
    if (notify) Hint(HINT_SUBJECTRESWEEKKEJIENUM_UPDATE);
}

void CCourseDoc::AddSubjectResWeekWubieNum(const jgSubjectResWeekWubieNum& row, int notify) {
    RecordAdd(data_.SubjectResWeekWubieNum, row);
    if (notify) Hint(HINT_SUBJECTRESWEEKWUBIENUM_ADD);
}

// Reached from SetKejieNum only when the new period count is below 1. It is called with notify 0
// for every row whose Wubie is that half-day.
void CCourseDoc::DeleteSubjectResWeekWubieNum(const jgSubjectResWeekWubieNum& row, int notify) {
    RecordDelete(data_.SubjectResWeekWubieNum, row);
    if (notify) Hint(HINT_SUBJECTRESWEEKWUBIENUM_DELETE);
}

void CCourseDoc::UpdateSubjectResWeekWubieNum(const jgSubjectResWeekWubieNum& row, int notify) {
    RecordUpdate(data_.SubjectResWeekWubieNum, row);
    if (notify) Hint(HINT_SUBJECTRESWEEKWUBIENUM_UPDATE);
}

void CCourseDoc::AddSubjectResQuanxiao(const jgSubjectResQuanxiao& row, int notify) {
    RecordAdd(data_.SubjectResQuanxiao, row);
    if (notify) Hint(HINT_SUBJECTRESQUANXIAO_ADD);
}

void CCourseDoc::DeleteSubjectResQuanxiao(const jgSubjectResQuanxiao& row, int notify) {
    RecordDelete(data_.SubjectResQuanxiao, row);
    if (notify) Hint(HINT_SUBJECTRESQUANXIAO_DELETE);
}

void CCourseDoc::UpdateSubjectResQuanxiao(const jgSubjectResQuanxiao& row, int notify) {
    RecordUpdate(data_.SubjectResQuanxiao, row);
    if (notify) Hint(HINT_SUBJECTRESQUANXIAO_UPDATE);
}

void CCourseDoc::AddSubjectLiantang(const jgSubjectLiantang& row, int notify) {
    RecordAdd(data_.SubjectLiantang, row);
    if (notify) Hint(HINT_SUBJECTLIANTANG_ADD);
}

void CCourseDoc::DeleteSubjectLiantang(const jgSubjectLiantang& row, int notify) {
    RecordDelete(data_.SubjectLiantang, row);
    if (notify) Hint(HINT_SUBJECTLIANTANG_DELETE);
}

void CCourseDoc::AddSubjectResDayHuchi(const jgSubjectResDayHuchi& row, int notify) {
    RecordAdd(data_.SubjectResDayHuchi, row);
    if (notify) Hint(HINT_SUBJECTRESDAYHUCHI_ADD);
}

void CCourseDoc::DeleteSubjectResDayHuchi(const jgSubjectResDayHuchi& row, int notify) {
    RecordDelete(data_.SubjectResDayHuchi, row);
    if (notify) Hint(HINT_SUBJECTRESDAYHUCHI_DELETE);
}

void CCourseDoc::AddTeacherResKepai(const jgTeacherResKepai& row, int notify) {
    RecordAdd(data_.TeacherResKepai, row);
    if (notify) Hint(HINT_TEACHERRESKEPAI_ADD);
}

// DeleteTimesliceInfo removes a deleted slot's teacher tags through this with notify 0, matching
// on the slot code, and hints once itself.
void CCourseDoc::DeleteTeacherResKepai(const jgTeacherResKepai& row, int notify) {
    RecordDelete(data_.TeacherResKepai, row);
    if (notify) Hint(HINT_TEACHERRESKEPAI_DELETE);
}

void CCourseDoc::UpdateTeacherResKepai(const jgTeacherResKepai& row, int notify) {
    RecordUpdate(data_.TeacherResKepai, row);
    if (notify) Hint(HINT_TEACHERRESKEPAI_UPDATE);
}

void CCourseDoc::AddTeacherResDayNum(const jgTeacherResDayNum& row, int notify) {
    RecordAdd(data_.TeacherResDayNum, row);
    if (notify) Hint(HINT_TEACHERRESDAYNUM_ADD);
}

void CCourseDoc::DeleteTeacherResDayNum(const jgTeacherResDayNum& row, int notify) {
    RecordDelete(data_.TeacherResDayNum, row);
    if (notify) Hint(HINT_TEACHERRESDAYNUM_DELETE);
}

void CCourseDoc::UpdateTeacherResDayNum(const jgTeacherResDayNum& row, int notify) {
    RecordUpdate(data_.TeacherResDayNum, row);
    if (notify) Hint(HINT_TEACHERRESDAYNUM_UPDATE);
}

void CCourseDoc::AddTeacherResWeekKejieNum(const jgTeacherResWeekKejieNum& row, int notify) {
    RecordAdd(data_.TeacherResWeekKejieNum, row);
    if (notify) Hint(HINT_TEACHERRESWEEKKEJIENUM_ADD);
}

// SetKejieNum drops teacher weekly limits beyond the new period count through this with notify 0,
// just as it does for the subject table.
void CCourseDoc::DeleteTeacherResWeekKejieNum(const jgTeacherResWeekKejieNum& row, int notify) {
    RecordDelete(data_.TeacherResWeekKejieNum, row);
    if (notify) Hint(HINT_TEACHERRESWEEKKEJIENUM_DELETE);
}

void CCourseDoc::UpdateTeacherResWeekKejieNum(const jgTeacherResWeekKejieNum& row, int notify) {
    RecordUpdate(data_.TeacherResWeekKejieNum, row);
    if (notify) Hint(HINT_TEACHERRESWEEKKEJIENUM_UPDATE);
}

void CCourseDoc::AddTeacherResWeekWubieNum(const jgTeacherResWeekWubieNum& row, int notify) {
    RecordAdd(data_.TeacherResWeekWubieNum, row);
    if (notify) Hint(HINT_TEACHERRESWEEKWUBIENUM_ADD);
}

void CCourseDoc::DeleteTeacherResWeekWubieNum(const jgTeacherResWeekWubieNum& row, int notify) {
    RecordDelete(data_.TeacherResWeekWubieNum, row);
    if (notify) Hint(HINT_TEACHERRESWEEKWUBIENUM_DELETE);
}

void CCourseDoc::UpdateTeacherResWeekWubieNum(const jgTeacherResWeekWubieNum& row, int notify) {
    RecordUpdate(data_.TeacherResWeekWubieNum, row);
    if (notify) Hint(HINT_TEACHERRESWEEKWUBIENUM_UPDATE);
}

void CCourseDoc::AddTeacherResKejieHuchi(const jgTeacherResKejieHuchi& row, int notify) {
    RecordAdd(data_.TeacherResKejieHuchi, row);
    if (notify) Hint(HINT_TEACHERRESKEJIEHUCHI_ADD);
}

void CCourseDoc::DeleteTeacherResKejieHuchi(const jgTeacherResKejieHuchi& row, int notify) {
    RecordDelete(data_.TeacherResKejieHuchi, row);
    if (notify) Hint(HINT_TEACHERRESKEJIEHUCHI_DELETE);
}

void CCourseDoc::AddZhengkeZaodu(const jgZhengkeZaodu& row, int notify) {
    RecordAdd(data_.ZhengkeZaodu, row);
    if (notify) Hint(HINT_ZHENGKEZAODU_ADD);
}

void CCourseDoc::DeleteZhengkeZaodu(const jgZhengkeZaodu& row, int notify) {
    RecordDelete(data_.ZhengkeZaodu, row);
    if (notify) Hint(HINT_ZHENGKEZAODU_DELETE);
}

// Unlike the other adds here, this one checks its input and sends no hint. A slot that fails
// HasCodableFields throws InvalidArgException before the table is touched, so a rejected slot
// leaves no row. CommitSavedChanges carries this table's pending update list over a save, while
// the other tables start with empty ones.
void CCourseDoc::AddBanzhuren_guding_timeslice(const Timeslice& slot) {
    if (!slot.HasCodableFields()) throw InvalidArgException("period or half-day outside 0..9");
    RecordAdd(data_.Banzhuren_guding_timeslice, slot);
}

// There is no check and no hint: the slot goes straight to RecordDelete.
void CCourseDoc::DeleteBanzhuren_guding_timeslice(const Timeslice& slot) {
    RecordDelete(data_.Banzhuren_guding_timeslice, slot);
}
