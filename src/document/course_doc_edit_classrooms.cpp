// Edit operations of classroom types and classrooms.
#include <algorithm>

#include "document/course_doc.h"
#include "document/course_doc_cascade.h"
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
    // Rooms 1 to type.num are made with notify 0, so one room-add hint covers them all; a num of
    // zero or less adds no room, yet the room-add hint below is still sent.
    for (int n = 1; n <= type.num; ++n) AddJiaoshiBanjiInfo(MakeRoom(type, n), 0);
    Hint(HINT_JIAOSHIBANJIINFO_ADD);
    if (notify) Hint(HINT_JIAOSHIINFO_ADD);
}

void CCourseDoc::UpdateJiaoshiInfo(const jgJiaoshiInfo& type, int notify) {
    // The old count must be read before RecordUpdate, because afterwards the working row already
    // holds the new num.
    const int oldCount = data_.JiaoshiInfo.working.GetById(type.ID).num;  // raises when absent
    RecordUpdate(data_.JiaoshiInfo, type);
    const int newCount = type.num;
    // Example: num going from 5 to 3 drops the rooms whose serial is 4 or 5; going from 3 to 5
    // makes rooms 4 and 5; an equal count touches no room and sends no room hint.
    if (oldCount > newCount) {
        // The rooms numbered past the new count, each once, as UpdateGradeInfo drops classes.
        Gathered<JiaoshiBanjiInfoIndex> dropped;
        const JiaoshiBanjiInfoIndex& w = data_.JiaoshiBanjiInfo.working;
        // The type's rooms lie in one run of the index, from FindFirstOfJiaoshi to
        // FindLastOfJiaoshi; a negative first means the type has no rooms and nothing is gathered.
        const int first = w.FindFirstOfJiaoshi(type.ID);
        if (first >= 0)
            for (int i = w.FindLastOfJiaoshi(type.ID); i >= first; --i)
                if (GetIdSerial(w.GetAt(i).ID) > newCount) dropped.Take(w.GetAt(i));
        // The dropped rooms go through the same gathering as a single room delete, so the lessons
        // held in them are removed too; the room-delete hint below is sent even when no room
        // qualified.
        DeleteGathered<kJiaoshiBanjiInfo>(dropped.Rows(), &CCourseDoc::GatherJiaoshiBanjiInfo, 0, false);
        Hint(HINT_JIAOSHIBANJIINFO_DELETE);
    } else if (oldCount < newCount) {
        // The max with 0 makes a negative stored count start from room 1: old -2 and new 2 make
        // rooms 1 and 2.
        for (int n = std::max(oldCount, 0) + 1; n <= newCount; ++n) {
            const jgJiaoshiBanjiInfo r = MakeRoom(type, n);
            if (data_.JiaoshiBanjiInfo.working.FindById(r.ID) < 0) AddJiaoshiBanjiInfo(r, 0);  // an existing room stays
        }
        Hint(HINT_JIAOSHIBANJIINFO_ADD);
    }
    if (notify) Hint(HINT_JIAOSHIINFO_UPDATE);
}

void CCourseDoc::DeleteJiaoshiInfo(const jgJiaoshiInfo& type, int notify) {
    // {&type, 1} views the one argument as a one-row range, so a single delete shares the path of
    // DeleteJiaoshiInfoMany and differs only in the last flag.
    DeleteGathered<kJiaoshiInfo>({&type, 1}, &CCourseDoc::GatherJiaoshiInfo, notify, false);
}

void CCourseDoc::DeleteJiaoshiInfoMany(const std::vector<jgJiaoshiInfo>& types, int notify) {
    DeleteGathered<kJiaoshiInfo>(types, &CCourseDoc::GatherJiaoshiInfo, notify, true);
}

// Takes the type's rooms (with their lessons) and the grade courses that need the type.
void CCourseDoc::GatherJiaoshiInfo(CascadeSet& s, const jgJiaoshiInfo& type, int notify) {
    const jgJiaoshiInfo row = data_.JiaoshiInfo.working.GetById(type.ID);  // only the ID of the argument counts
    s.Take<kJiaoshiInfo>(row);
    if (notify) s.Hint(HINT_JIAOSHIINFO_DELETE);
    {
        const JiaoshiBanjiInfoIndex& w = data_.JiaoshiBanjiInfo.working;
        const int first = w.FindFirstOfJiaoshi(row.ID);
        if (first >= 0)
            for (int i = w.FindLastOfJiaoshi(row.ID); i >= first; --i)
                if (!s.Gone<kJiaoshiBanjiInfo>(w.GetAt(i))) GatherJiaoshiBanjiInfo(s, w.GetAt(i), 0);
    }
    {
        const GradeXuankeIndex& w = data_.GradeXuanke.working;
        // Grade courses are checked one by one over the whole index, matching their jiaoshi field
        // against the type's ID.
        for (int i = w.GetCount() - 1; i >= 0; --i) {
            const jgGradeXuanke r = w.GetAt(i);
            if (r.jiaoshi == row.ID && !s.Gone<kGradeXuanke>(r)) GatherGradeXuanke(s, r, 0);
        }
    }
    // These three hints go out whether or not any room or grade course was found.
    s.Hint(HINT_HEBANKE_DELETE);
    s.Hint(HINT_GRADEXUANKE_DELETE);
    s.Hint(HINT_JIAOSHIBANJIINFO_DELETE);
}

void CCourseDoc::AddJiaoshiBanjiInfo(const jgJiaoshiBanjiInfo& room, int notify) {
    RecordAdd(data_.JiaoshiBanjiInfo, room);
    if (notify) Hint(HINT_JIAOSHIBANJIINFO_ADD);
}

void CCourseDoc::UpdateJiaoshiBanjiInfo(const jgJiaoshiBanjiInfo& room, int notify) {
    RecordUpdate(data_.JiaoshiBanjiInfo, room);
    if (notify) Hint(HINT_JIAOSHIBANJIINFO_UPDATE);
}

void CCourseDoc::DeleteJiaoshiBanjiInfo(const jgJiaoshiBanjiInfo& room, int notify) {
    DeleteGathered<kJiaoshiBanjiInfo>({&room, 1}, &CCourseDoc::GatherJiaoshiBanjiInfo, notify, false);
}

// Each lesson held in the room goes with its own hint.
void CCourseDoc::GatherJiaoshiBanjiInfo(CascadeSet& s, const jgJiaoshiBanjiInfo& room, int notify) {
    s.Take<kJiaoshiBanjiInfo>(room);
    const CourseAllIndex& w = data_.CourseAll.working;
    // A room's lessons lie in one run of the index ordered by room; a negative first means the
    // room holds none.
    const int first = w.FindFirstJiaoshiBanji(room.ID);
    if (first >= 0)
        for (int i = w.FindLastJiaoshiBanji(room.ID); i >= first; --i)
            if (s.Take<kCourseAll>(w.GetAtByJiaoshiBanji(i))) s.Hint(HINT_COURSEALL_DELETE);
    if (notify) s.Hint(HINT_JIAOSHIBANJIINFO_DELETE);
    // A final lesson-delete hint is added even when the room held no lesson.
    s.Hint(HINT_COURSEALL_DELETE);
}
