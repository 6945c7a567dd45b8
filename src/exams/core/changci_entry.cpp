/*
 * Checks, lists, adds and deletes exam sessions in the document. CheckSessionAdd returns the first
 * refusal in a fixed order: empty name, duplicate name, end not after start, overlap with a
 * session on the same date, then no free ID. AddSession shows a refusal through Tell or adds the
 * record under the first free ID. DeleteSessions asks for confirmation first, then deletes the
 * distinct, still-present selected sessions.
 */
#include "exams/core/changci_entry.h"

#include <set>
#include <vector>

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/core/exam_common.h"
#include "platform/host.h"

std::optional<std::string> CheckSessionAdd(const std::string& name, const DateTime& riqi, const DateTime& sdt,
                                           const DateTime& edt, const ChangciInfoIndex& sessions) {
    if (name.empty()) return std::string("场次名称不能为空!");
    if (sessions.FindFirstByName(name) >= 0) return std::string("场次名称已经存在!");
    if (!(sdt < edt)) return std::string("结束时间必须大于开始时间!");
    // Only sessions on the same date are compared, walking the date index from the first position
    // of that date to the last.
    const int first = sessions.FindFirstByDate(riqi);
    if (first >= 0) {
        const int last = sessions.FindLastByDate(riqi);
        for (int i = first; i <= last; ++i) {
            const jgChangciInfo other = sessions.GetAtByDate(i);
            // Both bounds are inclusive. A new 09:00–10:00 session is therefore refused next to an
            // existing 10:00–11:00 one, because 10:00 >= 10:00.
            if (sdt <= other.edt && edt >= other.sdt)
                return std::string(
                    "您要添加的场次的考试时间与当天的其它场次的考试时间有重叠,请重新设置开始时间与结束时间!");
        }
    }
    if (!FirstFreeId(3, sessions)) return std::string("ID达到上限!");
    return std::nullopt;
}

std::vector<EntryRow> SessionRows(const ChangciInfoIndex& sessions) {
    std::vector<EntryRow> rows;
    for (int i = 0; i < sessions.GetCount(); ++i) {
        const jgChangciInfo s = sessions.GetAtByDate(i);
        rows.push_back({s.ID,
                        {s.ID, s.name, s.riqi.Format("%Y-%m-%d"), s.sdt.Format("%H:%M"), s.edt.Format("%H:%M"),
                         SpanMinutesText(s.sdt, s.edt)}});
    }
    return rows;
}

std::optional<jgChangciInfo> AddSession(CCourseDoc& doc, const std::string& name, const DateTime& riqi,
                                        const DateTime& sdt, const DateTime& edt) {
    const ChangciInfoIndex sessions = doc.GetChangciInfoList();
    if (const auto refusal = CheckSessionAdd(name, riqi, sdt, edt, sessions)) {
        Tell(*refusal);
        return std::nullopt;
    }
    jgChangciInfo rec;
    // CheckSessionAdd already confirmed over the same sessions that FirstFreeId gives a value, so
    // dereferencing it here holds.
    rec.ID = *FirstFreeId(3, sessions);
    rec.name = name;
    rec.riqi = riqi;
    rec.sdt = sdt;
    rec.edt = edt;
    doc.AddChangciInfo(rec, 1);
    return rec;
}

int DeleteSessions(CCourseDoc& doc, const std::vector<std::string>& ids) {
    if (ids.empty()) {
        Tell("请在列表中至少选中一条记录!");
        return 0;
    }
    if (HostMessage("删除场次会删除与之相关的项目、 排好的监考表等!\n是否继续?", "警告", MsgButtons::YesNo,
                    MsgIcon::Warning) != MsgResult::Yes)
        return 0;
    // An ID gone meanwhile, or selected twice, is passed over.
    const ChangciInfoIndex& held = doc.Data().ChangciInfo.working;
    std::set<std::string> seen;
    std::vector<jgChangciInfo> rows;
    for (const std::string& id : ids)
        if (held.FindById(id) >= 0 && seen.insert(id).second) rows.push_back(held.GetById(id));
    doc.InHintBatch([&] {
        doc.DeleteChangciInfoMany(rows, 0);
        doc.UpdateAllViews(HINT_CHANGCIINFO_DELETE);
    });
    // The count is of distinct present IDs, which can be fewer than the IDs passed in.
    return static_cast<int>(rows.size());
}
