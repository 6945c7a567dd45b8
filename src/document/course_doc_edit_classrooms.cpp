// Edit operations of classroom types and classrooms.
#include <algorithm>

#include "document/course_doc.h"
#include "document/course_doc_edit.h"
#include "model/identifiers.h"
#include "platform/format.h"

namespace {

// Room n of a classroom type: the type's ID and names with the room number, no seats.
jgJiaoshiBanjiInfo MakeRoom(const jgJiaoshiInfo& type, int n) {
    jgJiaoshiBanjiInfo r;
    r.ID = type.ID + FormatSerial(n);
    r.quancheng = type.quancheng + "(" + FormatInt(n) + ")";
    r.jiancheng = type.jiancheng + "(" + FormatInt(n) + ")";
    return r;
}

}  // namespace

void CCourseDoc::AddJiaoshiInfo(const jgJiaoshiInfo& type, int notify) {
    RecordAdd(data_.JiaoshiInfo, type);
    for (int n = 1; n <= type.num; ++n) AddJiaoshiBanjiInfo(MakeRoom(type, n), 0);
    Hint(HINT_JIAOSHIBANJIINFO_ADD);
    if (notify) Hint(HINT_JIAOSHIINFO_ADD);
}

void CCourseDoc::UpdateJiaoshiInfo(const jgJiaoshiInfo& type, int notify) {
    const int oldCount = data_.JiaoshiInfo.working.GetById(type.ID).num;  // raises when absent
    RecordUpdate(data_.JiaoshiInfo, type);
    const int newCount = type.num;
    if (oldCount > newCount) {
        const JiaoshiBanjiInfoIndex copy = data_.JiaoshiBanjiInfo.working;
        for (int i = copy.GetCount() - 1; i >= 0; --i) {
            const jgJiaoshiBanjiInfo& r = copy.GetAt(i);
            if (GetParentId(r.ID) == type.ID && GetIdSerial(r.ID) > newCount) DeleteJiaoshiBanjiInfo(r, 0);
        }
        Hint(HINT_JIAOSHIBANJIINFO_DELETE);
    } else if (oldCount < newCount) {
        for (int n = std::max(oldCount, 0) + 1; n <= newCount; ++n) {
            const jgJiaoshiBanjiInfo r = MakeRoom(type, n);
            if (data_.JiaoshiBanjiInfo.working.FindById(r.ID) < 0) AddJiaoshiBanjiInfo(r, 0);  // an existing room stays
        }
        Hint(HINT_JIAOSHIBANJIINFO_ADD);
    }
    if (notify) Hint(HINT_JIAOSHIINFO_UPDATE);
}

// Takes the type's rooms (with their lessons) and the grade courses that need the type.
void CCourseDoc::DeleteJiaoshiInfo(const jgJiaoshiInfo& type, int notify) {
    const jgJiaoshiInfo row = data_.JiaoshiInfo.working.GetById(type.ID);  // raises when absent
    RecordDelete(data_.JiaoshiInfo, row);
    if (notify) Hint(HINT_JIAOSHIINFO_DELETE);
    {
        const JiaoshiBanjiInfoIndex copy = data_.JiaoshiBanjiInfo.working;
        for (int i = copy.GetCount() - 1; i >= 0; --i) {
            const jgJiaoshiBanjiInfo& r = copy.GetAt(i);
            if (GetParentId(r.ID) == row.ID) DeleteJiaoshiBanjiInfo(r, 0);
        }
    }
    {
        const GradeXuankeIndex copy = data_.GradeXuanke.working;
        for (int i = copy.GetCount() - 1; i >= 0; --i) {
            const jgGradeXuanke r = copy.GetAt(i);
            if (r.jiaoshi == row.ID) DeleteGradeXuanke(r, 0);
        }
    }
    Hint(HINT_HEBANKE_DELETE);
    Hint(HINT_GRADEXUANKE_DELETE);
    Hint(HINT_JIAOSHIBANJIINFO_DELETE);
}

void CCourseDoc::AddJiaoshiBanjiInfo(const jgJiaoshiBanjiInfo& room, int notify) {
    RecordAdd(data_.JiaoshiBanjiInfo, room);
    if (notify) Hint(HINT_JIAOSHIBANJIINFO_ADD);
}

void CCourseDoc::UpdateJiaoshiBanjiInfo(const jgJiaoshiBanjiInfo& room, int notify) {
    RecordUpdate(data_.JiaoshiBanjiInfo, room);
    if (notify) Hint(HINT_JIAOSHIBANJIINFO_UPDATE);
}

// Each lesson held in the room goes with its own hint.
void CCourseDoc::DeleteJiaoshiBanjiInfo(const jgJiaoshiBanjiInfo& roomArg, int notify) {
    // A copy: the argument may be a row of the very table it is deleted from.
    const jgJiaoshiBanjiInfo room = roomArg;
    RecordDelete(data_.JiaoshiBanjiInfo, room);
    const CourseAllIndex& w = data_.CourseAll.working;
    for (int i = w.GetCount() - 1; i >= 0; --i) {
        const jgCourseAll& l = w.GetAtByTeacher(i);
        if (l.JiaoshiBanji == room.ID) DeleteCourseAll(jgCourseAll(l), 1);
    }
    if (notify) Hint(HINT_JIAOSHIBANJIINFO_DELETE);
    Hint(HINT_COURSEALL_DELETE);
}
