// Edit operations of the substitute, holiday, bell-schedule and exam tables.
#include "document/course_doc.h"
#include "document/course_doc_cascade.h"
#include "document/course_doc_edit.h"
#include "document/daike_change.h"

// Returns the row as RecordAdd gives it back, not the argument, and that returned row is what
// reaches the views in a DaikeChange passed with HINT_DAIKE_ADD through UpdateAllViews. With
// notify 0 no change object is built, but the row is still returned.
jgDaike CCourseDoc::AddDaike(const jgDaike& row, int notify) {
    jgDaike held = RecordAdd(data_.Daike, row);
    if (!notify) return held;
    DaikeChange change{{held}};
    UpdateAllViews(HINT_DAIKE_ADD, nullptr, &change);
    return held;
}

// The DaikeChange carries the argument row itself, since RecordDelete gives nothing back. With
// notify 0 the function returns right after the delete.
void CCourseDoc::DeleteDaike(const jgDaike& row, int notify) {
    RecordDelete(data_.Daike, row);
    if (!notify) return;
    DaikeChange change{{row}};
    UpdateAllViews(HINT_DAIKE_DELETE, nullptr, &change);
}

// The batch forms take no notify flag. The whole vector goes to TrackAddMany or TrackDeleteMany
// together with the document's Sink(), and this body sends no hint of its own.
void CCourseDoc::AddDaikeMany(const std::vector<jgDaike>& rows) { TrackAddMany(data_.Daike, rows, Sink()); }

void CCourseDoc::DeleteDaikeMany(const std::vector<jgDaike>& rows) { TrackDeleteMany(data_.Daike, rows, Sink()); }

// Fangjia, ZuoxiShijian and the exam link tables follow the single-row pattern: one record call,
// then a hint only when notify is nonzero.
void CCourseDoc::AddFangjia(const jgFangjia& row, int notify) {
    RecordAdd(data_.Fangjia, row);
    if (notify) Hint(HINT_FANGJIA_ADD);
}

void CCourseDoc::DeleteFangjia(const jgFangjia& row, int notify) {
    RecordDelete(data_.Fangjia, row);
    if (notify) Hint(HINT_FANGJIA_DELETE);
}

void CCourseDoc::AddZuoxiShijian(const jgZuoxiShijian& row, int notify) {
    RecordAdd(data_.ZuoxiShijian, row);
    if (notify) Hint(HINT_ZUOXISHIJIAN_ADD);
}

void CCourseDoc::DeleteZuoxiShijian(const jgZuoxiShijian& row, int notify) {
    RecordDelete(data_.ZuoxiShijian, row);
    if (notify) Hint(HINT_ZUOXISHIJIAN_DELETE);
}

void CCourseDoc::UpdateZuoxiShijian(const jgZuoxiShijian& row, int notify) {
    RecordUpdate(data_.ZuoxiShijian, row);
    if (notify) Hint(HINT_ZUOXISHIJIAN_UPDATE);
}

void CCourseDoc::AddXiangmu_Kaochang(const jgXiangmu_Kaochang& row, int notify) {
    RecordAdd(data_.Xiangmu_Kaochang, row);
    if (notify) Hint(HINT_XIANGMU_KAOCHANG_ADD);
}

// Deleting an item-room row this way takes nothing else with it. Only DeleteChangciInfo,
// DeleteXiangmuInfo and DeleteKaochangInfo gather dependants.
void CCourseDoc::DeleteXiangmu_Kaochang(const jgXiangmu_Kaochang& row, int notify) {
    RecordDelete(data_.Xiangmu_Kaochang, row);
    if (notify) Hint(HINT_XIANGMU_KAOCHANG_DELETE);
}

void CCourseDoc::AddXiangmu_Teacher(const jgXiangmu_Teacher& row, int notify) {
    RecordAdd(data_.Xiangmu_Teacher, row);
    if (notify) Hint(HINT_XIANGMU_TEACHER_ADD);
}

void CCourseDoc::DeleteXiangmu_Teacher(const jgXiangmu_Teacher& row, int notify) {
    RecordDelete(data_.Xiangmu_Teacher, row);
    if (notify) Hint(HINT_XIANGMU_TEACHER_DELETE);
}

void CCourseDoc::AddKaochang_Banji(const jgKaochang_Banji& row, int notify) {
    RecordAdd(data_.Kaochang_Banji, row);
    if (notify) Hint(HINT_KAOCHANG_BANJI_ADD);
}

void CCourseDoc::DeleteKaochang_Banji(const jgKaochang_Banji& row, int notify) {
    RecordDelete(data_.Kaochang_Banji, row);
    if (notify) Hint(HINT_KAOCHANG_BANJI_DELETE);
}

void CCourseDoc::AddKaochang_Teacher(const jgKaochang_Teacher& row, int notify) {
    RecordAdd(data_.Kaochang_Teacher, row);
    if (notify) Hint(HINT_KAOCHANG_TEACHER_ADD);
}

void CCourseDoc::DeleteKaochang_Teacher(const jgKaochang_Teacher& row, int notify) {
    RecordDelete(data_.Kaochang_Teacher, row);
    if (notify) Hint(HINT_KAOCHANG_TEACHER_DELETE);
}

void CCourseDoc::AddTeacher_JiankaoCishu(const jgTeacherJiankaoCishu& row, int notify) {
    RecordAdd(data_.Teacher_JiankaoCishu, row);
    if (notify) Hint(HINT_TEACHER_JIANKAOCISHU_ADD);
}

void CCourseDoc::DeleteTeacher_JiankaoCishu(const jgTeacherJiankaoCishu& row, int notify) {
    RecordDelete(data_.Teacher_JiankaoCishu, row);
    if (notify) Hint(HINT_TEACHER_JIANKAOCISHU_DELETE);
}

void CCourseDoc::AddChangciInfo(const jgChangciInfo& row, int notify) {
    RecordAdd(data_.ChangciInfo, row);
    if (notify) Hint(HINT_CHANGCIINFO_ADD);
}

// A single session is deleted through the same gathering path as a batch, with the row wrapped as
// a one-element span. Only the last argument, false here and true in DeleteChangciInfoMany, tells
// the two calls apart.
void CCourseDoc::DeleteChangciInfo(const jgChangciInfo& row, int notify) {
    DeleteGathered<kChangciInfo>({&row, 1}, &CCourseDoc::GatherChangciInfo, notify, false);
}

void CCourseDoc::DeleteChangciInfoMany(const std::vector<jgChangciInfo>& rows, int notify) {
    DeleteGathered<kChangciInfo>(rows, &CCourseDoc::GatherChangciInfo, notify, true);
}

// The session's items go with notify 1, each sending its own hints.
void CCourseDoc::GatherChangciInfo(CascadeSet& s, const jgChangciInfo& row, int notify) {
    s.Take<kChangciInfo>(row);
    const XiangmuInfoIndex& items = data_.XiangmuInfo.working;
    // A negative first position means the session has no items. FindLastChangci is then never
    // called, and only the hints below go into the set.
    const int first = items.FindFirstChangci(row.ID);
    if (first >= 0)
        for (int i = items.FindLastChangci(row.ID); i >= first; --i) {
            const jgXiangmuInfo item = items.GetAtByChangci(i);
            if (!s.Gone<kXiangmuInfo>(item)) GatherXiangmuInfo(s, item, 1);
        }
    // This hint is added whatever the notify flag, even when the session had no items. Only the
    // session's own hint below depends on notify.
    s.Hint(HINT_XIANGMUINFO_DELETE);
    if (notify) s.Hint(HINT_CHANGCIINFO_DELETE);
}

void CCourseDoc::AddXiangmuInfo(const jgXiangmuInfo& row, int notify) {
    RecordAdd(data_.XiangmuInfo, row);
    if (notify) Hint(HINT_XIANGMUINFO_ADD);
}

void CCourseDoc::DeleteXiangmuInfo(const jgXiangmuInfo& row, int notify) {
    DeleteGathered<kXiangmuInfo>({&row, 1}, &CCourseDoc::GatherXiangmuInfo, notify, false);
}

void CCourseDoc::DeleteXiangmuInfoMany(const std::vector<jgXiangmuInfo>& rows, int notify) {
    DeleteGathered<kXiangmuInfo>(rows, &CCourseDoc::GatherXiangmuInfo, notify, true);
}

// The item's rooms, teachers and invigilation duties go with it.
void CCourseDoc::GatherXiangmuInfo(CascadeSet& s, const jgXiangmuInfo& row, int notify) {
    s.Take<kXiangmuInfo>(row);
    const std::string& id = row.ID;
    const Xiangmu_KaochangIndex& rooms = data_.Xiangmu_Kaochang.working;
    // Each TakeRun gets a first and a last position from one search, plus a lambda that reads
    // position i in the order that search used. Rooms found by item are read with GetAt, while
    // duties found by item are read with GetAtByXiangmu.
    s.TakeRun<kXiangmu_Kaochang>(rooms.FindFirstXiangmu(id), rooms.FindLastXiangmu(id),
                                 [&](int i) { return rooms.GetAt(i); });
    const Xiangmu_TeacherIndex& teachers = data_.Xiangmu_Teacher.working;
    s.TakeRun<kXiangmu_Teacher>(teachers.FindFirstXiangmu(id), teachers.FindLastXiangmu(id),
                                [&](int i) { return teachers.GetAt(i); });
    const Kaochang_TeacherIndex& duties = data_.Kaochang_Teacher.working;
    s.TakeRun<kKaochang_Teacher>(duties.FindFirstByXiangmu(id), duties.FindLastByXiangmu(id),
                                 [&](int i) { return duties.GetAtByXiangmu(i); });
    // The child-table hints go into the set on every call. The item's own hint goes in only with
    // notify, which GatherChangciInfo always passes as 1.
    s.Hint(HINT_XIANGMU_KAOCHANG_DELETE);
    s.Hint(HINT_XIANGMU_TEACHER_DELETE);
    s.Hint(HINT_KAOCHANG_TEACHER_DELETE);
    if (notify) s.Hint(HINT_XIANGMUINFO_DELETE);
}

void CCourseDoc::AddKaochangInfo(const jgKaochangInfo& row, int notify) {
    RecordAdd(data_.KaochangInfo, row);
    if (notify) Hint(HINT_KAOCHANGINFO_ADD);
}

void CCourseDoc::DeleteKaochangInfo(const jgKaochangInfo& row, int notify) {
    DeleteGathered<kKaochangInfo>({&row, 1}, &CCourseDoc::GatherKaochangInfo, notify, false);
}

void CCourseDoc::DeleteKaochangInfoMany(const std::vector<jgKaochangInfo>& rows, int notify) {
    DeleteGathered<kKaochangInfo>(rows, &CCourseDoc::GatherKaochangInfo, notify, true);
}

// The room's item assignments, seated classes and invigilation duties go with it.
void CCourseDoc::GatherKaochangInfo(CascadeSet& s, const jgKaochangInfo& row, int notify) {
    s.Take<kKaochangInfo>(row);
    const std::string& id = row.ID;
    const Xiangmu_KaochangIndex& items = data_.Xiangmu_Kaochang.working;
    // Assignments found by room are read back with GetAtByKaochang. The seated classes below,
    // found with FindFirstByKaochang, are read with plain GetAt.
    s.TakeRun<kXiangmu_Kaochang>(items.FindFirstKaochang(id), items.FindLastKaochang(id),
                                 [&](int i) { return items.GetAtByKaochang(i); });
    const Kaochang_BanjiIndex& classes = data_.Kaochang_Banji.working;
    s.TakeRun<kKaochang_Banji>(classes.FindFirstByKaochang(id), classes.FindLastByKaochang(id),
                               [&](int i) { return classes.GetAt(i); });
    const Kaochang_TeacherIndex& duties = data_.Kaochang_Teacher.working;
    s.TakeRun<kKaochang_Teacher>(duties.FindFirstByKaochang(id), duties.FindLastByKaochang(id),
                                 [&](int i) { return duties.GetAtByKaochang(i); });
    // The three child hints are added even when a room has no assignments, classes or duties.
    // HINT_KAOCHANGINFO_DELETE depends on notify alone.
    s.Hint(HINT_XIANGMU_KAOCHANG_DELETE);
    s.Hint(HINT_KAOCHANG_BANJI_DELETE);
    s.Hint(HINT_KAOCHANG_TEACHER_DELETE);
    if (notify) s.Hint(HINT_KAOCHANGINFO_DELETE);
}

void CCourseDoc::UpdateKaochangInfo(const jgKaochangInfo& row, int notify) {
    RecordUpdate(data_.KaochangInfo, row);
    if (notify) Hint(HINT_KAOCHANGINFO_UPDATE);
}

// ---- many rows at once ----

void CCourseDoc::AddMany(const std::vector<jgKaochang_Banji>& rows) {
    // These overloads are chosen by the vector's element type, and each hands the whole batch to
    // TrackAddMany or TrackDeleteMany with Sink(). A batch delete here runs no gathering, so
    // removing item-room or room-teacher rows this way leaves the rows they point to in place.
    TrackAddMany(data_.Kaochang_Banji, rows, Sink());
}
void CCourseDoc::DeleteMany(const std::vector<jgKaochang_Banji>& rows) {
    TrackDeleteMany(data_.Kaochang_Banji, rows, Sink());
}
void CCourseDoc::AddMany(const std::vector<jgKaochang_Teacher>& rows) {
    TrackAddMany(data_.Kaochang_Teacher, rows, Sink());
}
void CCourseDoc::DeleteMany(const std::vector<jgKaochang_Teacher>& rows) {
    TrackDeleteMany(data_.Kaochang_Teacher, rows, Sink());
}
void CCourseDoc::AddMany(const std::vector<jgXiangmu_Kaochang>& rows) {
    TrackAddMany(data_.Xiangmu_Kaochang, rows, Sink());
}
void CCourseDoc::DeleteMany(const std::vector<jgXiangmu_Kaochang>& rows) {
    TrackDeleteMany(data_.Xiangmu_Kaochang, rows, Sink());
}
void CCourseDoc::AddMany(const std::vector<jgXiangmu_Teacher>& rows) {
    TrackAddMany(data_.Xiangmu_Teacher, rows, Sink());
}
void CCourseDoc::DeleteMany(const std::vector<jgXiangmu_Teacher>& rows) {
    TrackDeleteMany(data_.Xiangmu_Teacher, rows, Sink());
}
// Teacher_JiankaoCishu rows are taken by none of the gathering functions above. GatherXiangmuInfo
// and GatherKaochangInfo take Kaochang_Teacher rows, not these, so these rows change only through
// their own add and delete calls.
void CCourseDoc::AddMany(const std::vector<jgTeacherJiankaoCishu>& rows) {
    TrackAddMany(data_.Teacher_JiankaoCishu, rows, Sink());
}
void CCourseDoc::DeleteMany(const std::vector<jgTeacherJiankaoCishu>& rows) {
    TrackDeleteMany(data_.Teacher_JiankaoCishu, rows, Sink());
}
