// Edit operations of the substitute, holiday, bell-schedule and exam tables.
#include "document/course_doc.h"
#include "document/course_doc_edit.h"
#include "document/daike_change.h"

jgDaike CCourseDoc::AddDaike(const jgDaike& row, int notify) {
    jgDaike held = RecordAdd(data_.Daike, row);
    if (!notify) return held;
    DaikeChange change{{held}};
    UpdateAllViews(HINT_DAIKE_ADD, nullptr, &change);
    return held;
}

void CCourseDoc::DeleteDaike(const jgDaike& row, int notify) {
    RecordDelete(data_.Daike, row);
    if (!notify) return;
    DaikeChange change{{row}};
    UpdateAllViews(HINT_DAIKE_DELETE, nullptr, &change);
}

void CCourseDoc::AddDaikeMany(const std::vector<jgDaike>& rows) { TrackAddMany(data_.Daike, rows, Sink()); }

void CCourseDoc::DeleteDaikeMany(const std::vector<jgDaike>& rows) { TrackDeleteMany(data_.Daike, rows, Sink()); }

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

// The session's items go with notify 1, each sending its own hints.
void CCourseDoc::DeleteChangciInfo(const jgChangciInfo& rowArg, int notify) {
    // A copy: the argument may be a row of the very table it is deleted from.
    const jgChangciInfo row = rowArg;
    RecordDelete(data_.ChangciInfo, row);
    const XiangmuInfoIndex& items = data_.XiangmuInfo.working;
    const int first = items.FindFirstChangci(row.ID);
    if (first >= 0)
        for (int i = items.FindLastChangci(row.ID); i >= first; --i) DeleteXiangmuInfo(items.GetAtByChangci(i), 1);
    Hint(HINT_XIANGMUINFO_DELETE);
    if (notify) Hint(HINT_CHANGCIINFO_DELETE);
}

void CCourseDoc::AddXiangmuInfo(const jgXiangmuInfo& row, int notify) {
    RecordAdd(data_.XiangmuInfo, row);
    if (notify) Hint(HINT_XIANGMUINFO_ADD);
}

void CCourseDoc::DeleteXiangmuInfo(const jgXiangmuInfo& rowArg, int notify) {
    // A copy: the argument may be a row of the very table it is deleted from.
    const jgXiangmuInfo row = rowArg;
    RecordDelete(data_.XiangmuInfo, row);
    const std::string& id = row.ID;
    {
        const Xiangmu_KaochangIndex& w = data_.Xiangmu_Kaochang.working;
        const int first = w.FindFirstXiangmu(id);
        if (first >= 0)
            for (int i = w.FindLastXiangmu(id); i >= first; --i) DeleteXiangmu_Kaochang(w.GetAt(i), 0);
    }
    {
        const Xiangmu_TeacherIndex& w = data_.Xiangmu_Teacher.working;
        const int first = w.FindFirstXiangmu(id);
        if (first >= 0)
            for (int i = w.FindLastXiangmu(id); i >= first; --i) DeleteXiangmu_Teacher(w.GetAt(i), 0);
    }
    {
        const Kaochang_TeacherIndex& w = data_.Kaochang_Teacher.working;
        const int first = w.FindFirstByXiangmu(id);
        if (first >= 0)
            for (int i = w.FindLastByXiangmu(id); i >= first; --i) DeleteKaochang_Teacher(w.GetAtByXiangmu(i), 0);
    }
    Hint(HINT_XIANGMU_KAOCHANG_DELETE);
    Hint(HINT_XIANGMU_TEACHER_DELETE);
    Hint(HINT_KAOCHANG_TEACHER_DELETE);
    if (notify) Hint(HINT_XIANGMUINFO_DELETE);
}

void CCourseDoc::AddKaochangInfo(const jgKaochangInfo& row, int notify) {
    RecordAdd(data_.KaochangInfo, row);
    if (notify) Hint(HINT_KAOCHANGINFO_ADD);
}

void CCourseDoc::DeleteKaochangInfo(const jgKaochangInfo& rowArg, int notify) {
    // A copy: the argument may be a row of the very table it is deleted from.
    const jgKaochangInfo row = rowArg;
    RecordDelete(data_.KaochangInfo, row);
    const std::string& id = row.ID;
    {
        const Xiangmu_KaochangIndex& w = data_.Xiangmu_Kaochang.working;
        const int first = w.FindFirstKaochang(id);
        if (first >= 0)
            for (int i = w.FindLastKaochang(id); i >= first; --i) DeleteXiangmu_Kaochang(w.GetAtByKaochang(i), 0);
    }
    {
        const Kaochang_BanjiIndex& w = data_.Kaochang_Banji.working;
        const int first = w.FindFirstByKaochang(id);
        if (first >= 0)
            for (int i = w.FindLastByKaochang(id); i >= first; --i) DeleteKaochang_Banji(w.GetAt(i), 0);
    }
    {
        const Kaochang_TeacherIndex& w = data_.Kaochang_Teacher.working;
        const int first = w.FindFirstByKaochang(id);
        if (first >= 0)
            for (int i = w.FindLastByKaochang(id); i >= first; --i) DeleteKaochang_Teacher(w.GetAtByKaochang(i), 0);
    }
    Hint(HINT_XIANGMU_KAOCHANG_DELETE);
    Hint(HINT_KAOCHANG_BANJI_DELETE);
    Hint(HINT_KAOCHANG_TEACHER_DELETE);
    if (notify) Hint(HINT_KAOCHANGINFO_DELETE);
}

void CCourseDoc::UpdateKaochangInfo(const jgKaochangInfo& row, int notify) {
    RecordUpdate(data_.KaochangInfo, row);
    if (notify) Hint(HINT_KAOCHANGINFO_UPDATE);
}
