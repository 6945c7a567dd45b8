/*
 * Keeps the exam room table of a CCourseDoc: it turns rooms into list rows, adds, renames and
 * deletes rooms on request, imports room names from a sheet and builds the room list workbook. The
 * interactive calls show each refusal through Tell and return an empty, false or zero result. Add
 * and rename check names against a copy taken from GetKaochangInfoList, while delete and import
 * read the working table in place. Interactive adds pass 1 as the last argument of
 * AddKaochangInfo, and imports pass 0.
 */
#include "exams/core/kaochang_entry.h"

#include <set>
#include <vector>

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "document/values.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/workbook/workbook_reader.h"

namespace {
constexpr const char* kEnterName = "请输入考场名称!";
constexpr const char* kNameTaken = "您输入的考场名称已经存在!";
}  // namespace

// Each row is keyed by the room ID and carries the ID and name as its two texts, in GetAt order.
std::vector<EntryRow> KaochangRows(const KaochangInfoIndex& rooms) {
    std::vector<EntryRow> rows;
    rows.reserve(static_cast<std::size_t>(rooms.GetCount()));
    for (int i = 0; i < rooms.GetCount(); ++i) {
        const jgKaochangInfo k = rooms.GetAt(i);
        rows.push_back({k.ID, {k.ID, k.name}});
    }
    return rows;
}

std::string AddKaochang(CCourseDoc& doc, const std::string& name) {
    if (name.empty()) {
        Tell(kEnterName);
        return {};
    }
    const KaochangInfoIndex rooms = doc.GetKaochangInfoList();
    // A taken name is refused before any ID is sought, so a refusal consumes nothing.
    if (rooms.FindFirstName(name) >= 0) {
        Tell(kNameTaken);
        return {};
    }
    // A nullopt from FirstFreeId(3, rooms) means no ID is free, and the room is not added.
    const std::optional<std::string> id = FirstFreeId(3, rooms);
    if (!id) {
        Tell("ID达到上限!");
        return {};
    }
    doc.AddKaochangInfo(jgKaochangInfo{*id, name, 0}, 1);
    return *id;
}

bool RenameKaochang(CCourseDoc& doc, const std::vector<std::string>& selected, const std::string& name) {
    const KaochangInfoIndex rooms = doc.GetKaochangInfoList();
    // The checks run in a fixed order: a selection whose first ID is still in the table, exactly
    // one selected, a non-empty name, and then a name no room holds.
    if (selected.empty() || rooms.FindById(selected.front()) < 0) {
        Tell("请在列表中选中一个考场!");
        return false;
    }
    if (selected.size() > 1) {
        Tell("因为不能同时更改两个以上的考场信息,所以修改信息只能选中一个考场!");
        return false;
    }
    // The record is fetched whole so that the update keeps every field but the name.
    jgKaochangInfo room = rooms.GetById(selected.front());
    if (name.empty()) {
        Tell(kEnterName);
        return false;
    }
    // The room being renamed is among those searched, so renaming it to its current name is
    // refused as taken.
    if (rooms.FindFirstName(name) >= 0) {
        Tell(kNameTaken);
        return false;
    }
    room.name = name;
    doc.UpdateKaochangInfo(room, 1);
    return true;
}

int DeleteKaochangs(CCourseDoc& doc, const std::vector<std::string>& ids) {
    if (ids.empty()) {
        Tell("请在列表中至少选中一条记录!");
        return 0;
    }
    if (!WarnYesNo("删除考场会删除与之相关的项目--考场、 排好的监考表等!\n是否继续?")) return 0;
    // An ID gone meanwhile, or selected twice, is passed over.
    const KaochangInfoIndex& held = doc.Data().KaochangInfo.working;
    // seen keeps only the first occurrence of each ID, so ids {A, A, gone} yield one row and a
    // return of 1.
    std::set<std::string> seen;
    std::vector<jgKaochangInfo> rows;
    for (const std::string& id : ids)
        if (held.FindById(id) >= 0 && seen.insert(id).second) rows.push_back(held.GetById(id));
    // The rows were copied out beforehand, so the delete does not walk the table it changes; the
    // delete and its hint share one batch.
    doc.InHintBatch([&] {
        doc.DeleteKaochangInfoMany(rows, 0);
        doc.UpdateAllViews(HINT_KAOCHANGINFO_DELETE);
    });
    return static_cast<int>(rows.size());
}

ExamImportCounts ImportKaochangRows(CCourseDoc& doc, const WorkbookSheet& sheet) {
    ExamImportCounts counts{.passed = PassedOver(sheet)};
    const KaochangInfoIndex& working = doc.Data().KaochangInfo.working;
    const KaochangInfoIndex& stored = doc.Data().KaochangInfo.stored;
    std::optional<PassCause> noFreeId;  // once every ID is taken
    ListHeader header(sheet, {kKaochangHeader}, counts.passed);
    // Names come from column 1, starting at row 2, visiting only the rows that nextRow yields.
    for (int r = sheet.nextRow(2); r <= sheet.rowCount(); r = sheet.nextRow(r + 1)) {
        if (header.Passes(r)) continue;
        const std::string name = RemoveBlanks(VariantToString(sheet.at(r, 1)));
        if (name.empty()) continue;
        // The working table already holds rooms added earlier in this loop, so a name repeated in
        // the sheet counts once as imported and then as already there.
        if (working.FindFirstName(name) >= 0) {
            ++counts.already;
            continue;
        }
        // An ID must be free in both the working and stored tables. After the first failure the
        // search is not repeated, and the cause computed once is reused for every later row.
        const std::optional<std::string> id = noFreeId ? std::nullopt : FirstFreeId(3, working, stored);
        if (!id) {
            if (!noFreeId) noFreeId = NoFreeIdCause("考场", 3, working, stored);
            counts.passed.Row(r, *noFreeId);
            continue;
        }
        doc.AddKaochangInfo(jgKaochangInfo{*id, name, 0}, 0);
        ++counts.imported;
    }
    return counts;
}

std::string KaochangImportText(const ExamImportCounts& counts) {
    return counts.passed.After("共导入成功" + FormatInt(counts.imported) + "位考场\r\n有" + FormatInt(counts.already) +
                               "位考场已有");
}

Workbook BuildKaochangWorkbook(const KaochangInfoIndex& rooms) {
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 2);
    wb.setColumnWidth(1, 12);
    wb.setText(1, 1, kKaochangHeader);
    for (int i = 0; i < rooms.GetCount(); ++i) wb.setText(i + 2, 1, rooms.GetAt(i).name);
    // The block spans the header row plus one row per room; with no rooms it is just A1.
    const CellRange block(1, 1, rooms.GetCount() + 1, 1);
    wb.setHorizontalAlignment(block, HAlign::Center);
    wb.setVerticalAlignment(block, VAlign::Top);
    wb.setBorders(block, XlColor::FromExcel(0));
    return wb;
}
