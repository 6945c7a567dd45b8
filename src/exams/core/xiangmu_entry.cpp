/*
 * Validates, lists, adds and deletes exam items against the session, subject and item tables of a
 * CCourseDoc. CheckItemAdd holds every rule for a new item and returns the text of the first one
 * broken. AddItem runs it on fresh copies of the tables, tells any refusal, and only then takes an
 * ID, which the check has already shown to exist. ItemRows and RegularSubjectEntries build rows
 * for the form, and DeleteItems warns before removing the selected items in one hint batch.
 */
#include "exams/core/xiangmu_entry.h"

#include <algorithm>
#include <set>
#include <vector>

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/core/exam_common.h"
#include "platform/host.h"
#include "platform/text.h"

std::optional<std::string> CheckItemAdd(const ItemDraft& draft, const ChangciInfoIndex& sessions,
                                        const XiangmuInfoIndex& items) {
    // The session is checked first because the time checks below read its record by ID.
    if (draft.changci.empty() || sessions.FindById(draft.changci) < 0) return std::string("请选择一个场次!");
    if (draft.name.empty()) return std::string("项目名称不能为空!");
    if (items.FindFirstName(draft.name) >= 0) return std::string("项目名称已经存在!");
    // Start must be strictly before end; equal times are refused.
    if (!(draft.sdt < draft.edt)) return std::string("结束时间必须大于开始时间!");
    const jgChangciInfo session = sessions.GetById(draft.changci);
    // Start must equal the session start, and end may be at or before the session end. For
    // example, a session from 08:00 to 10:00 accepts 08:00–09:30 but refuses 08:30–10:00.
    if (draft.sdt != session.sdt) return std::string("项目的开始时间必须等于所属场次的开始时间!");
    if (draft.edt > session.edt) return std::string("项目的结束时间必须小于等于所属场次的结束时间!");
    if (draft.subject.empty()) return std::string("请选择一门科目.");
    // This search only confirms that an ID is free; AddItem repeats it on the same copy to get the
    // value.
    if (!FirstFreeId(3, items)) return std::string("ID达到上限!");
    return std::nullopt;
}

std::vector<EntryRow> ItemRows(const XiangmuInfoIndex& items, const ChangciInfoIndex& sessions,
                               const SubjectInfoIndex& subjects) {
    std::vector<EntryRow> rows;
    for (int i = 0; i < items.GetCount(); ++i) {
        const jgXiangmuInfo x = items.GetAt(i);
        const jgChangciInfo s = sessions.GetById(x.changci);
        std::string subject;
        // An empty or unknown subject ID leaves the subject text empty; otherwise it shows
        // quancheng.
        if (!x.subject.empty()) {
            const int k = subjects.FindById(x.subject);
            if (k >= 0) subject = subjects.GetAt(k).quancheng;
        }
        rows.push_back({x.ID,
                        {x.ID, x.name, s.name, subject, s.riqi.Format("%Y-%m-%d"), x.sdt.Format("%H:%M"),
                         x.edt.Format("%H:%M"), SpanMinutesText(x.sdt, x.edt)}});
    }
    return rows;
}

std::vector<EntryRow> RegularSubjectEntries(const SubjectInfoIndex& subjects) {
    std::vector<EntryRow> out;
    for (int i = 0; i < subjects.GetCount(); ++i) {
        const jgSubjectInfo s = subjects.GetAt(i);
        // Only type 1 subjects are offered. stable_sort with utf16_compare keeps table order among
        // equal texts.
        if (s.type == 1) out.push_back({s.ID, {s.quancheng + " (正课)"}});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const EntryRow& a, const EntryRow& b) { return utf16_compare(a.texts[0], b.texts[0]) < 0; });
    return out;
}

std::optional<jgXiangmuInfo> AddItem(CCourseDoc& doc, const ItemDraft& draft) {
    const XiangmuInfoIndex items = doc.GetXiangmuInfoList();
    if (const auto refusal = CheckItemAdd(draft, doc.GetChangciInfoList(), items)) {
        Tell(*refusal);
        return std::nullopt;
    }
    jgXiangmuInfo rec;
    // CheckItemAdd passed only after FirstFreeId(3, items) succeeded on this same copy, so the
    // optional holds a value.
    rec.ID = *FirstFreeId(3, items);
    rec.name = draft.name;
    rec.changci = draft.changci;
    rec.sdt = draft.sdt;
    rec.edt = draft.edt;
    rec.subject = draft.subject;
    doc.AddXiangmuInfo(rec, 1);
    return rec;
}

int DeleteItems(CCourseDoc& doc, const std::vector<std::string>& ids) {
    if (ids.empty()) {
        Tell("请在列表中至少选中一条记录!");
        return 0;
    }
    // Any answer other than Yes returns 0 with nothing deleted.
    if (HostMessage("删除项目会删除与之相关的项目--考场、项目--教师 、 排好的监考表等!\n是否继续?", "警告",
                    MsgButtons::YesNo, MsgIcon::Warning) != MsgResult::Yes)
        return 0;
    // An ID gone meanwhile, or selected twice, is passed over.
    const XiangmuInfoIndex& held = doc.Data().XiangmuInfo.working;
    std::set<std::string> seen;
    std::vector<jgXiangmuInfo> rows;
    for (const std::string& id : ids)
        if (held.FindById(id) >= 0 && seen.insert(id).second) rows.push_back(held.GetById(id));
    doc.InHintBatch([&] {
        doc.DeleteXiangmuInfoMany(rows, 0);
        doc.UpdateAllViews(HINT_XIANGMUINFO_DELETE);
    });
    return static_cast<int>(rows.size());
}
