/*
 * Links exam items to rooms, each with an invigilator count, in the Xiangmu_Kaochang table, which
 * is keyed by (changci, kaochang) so a room is used once per session. It builds the entries for
 * the item and room pickers and the rows of the link list, adds and deletes links from the form,
 * and exports and imports a rooms-by-items grid. The key's session always comes from the item
 * record. Deleting a link also removes the Kaochang_Teacher duties of that item in that room. The
 * interactive paths tell refusals and send view hints, while the grid import adds with notify 0.
 */
#include "exams/core/xiangmu_kaochang_entry.h"

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "document/record_lookup.h"
#include "document/values.h"
#include "platform/format.h"
#include "platform/host.h"
#include "platform/workbook/workbook_reader.h"

namespace {

template <class Table>
std::string NameOf(const Table& table, const std::string& id) {
    // An ID missing from the table gives empty text, so a link whose record is gone still lists.
    const int i = table.FindById(id);
    return i < 0 ? std::string() : table.GetAt(i).name;
}

constexpr const char* kChooseBoth = "必须同时选中一个项目 与一个考场,并设置监考人数.";

}  // namespace

std::vector<EntryRow> ItemEntries(const XiangmuInfoIndex& items, const std::optional<std::string>& changci) {
    std::vector<EntryRow> out;
    for (int i = 0; i < items.GetCount(); ++i) {
        const jgXiangmuInfo x = items.GetAt(i);
        // With a changci, only items of that session are kept, so a changci no item uses yields an
        // empty list.
        if (changci && x.changci != *changci) continue;
        out.push_back({x.ID, {x.name}});
    }
    return out;
}

std::vector<EntryRow> RoomEntries(const KaochangInfoIndex& rooms) {
    std::vector<EntryRow> out;
    for (int i = 0; i < rooms.GetCount(); ++i) {
        const jgKaochangInfo k = rooms.GetAt(i);
        out.push_back({k.ID, {k.name}});
    }
    return out;
}

std::vector<ItemRoomRow> ItemRoomRows(const CourseDocData& data, const std::optional<std::string>& xiangmu) {
    const Xiangmu_KaochangIndex& table = data.Xiangmu_Kaochang.working;
    const XiangmuInfoIndex& items = data.XiangmuInfo.working;
    int first = 0;
    int last = table.GetCount() - 1;
    // An item ID that is not in the items table falls back to every row, as when none is given. An
    // existing item with no rows gives first −1 and an empty result.
    if (xiangmu && items.FindById(*xiangmu) >= 0) {
        first = table.FindFirstXiangmu(*xiangmu);
        last = first < 0 ? -1 : table.FindLastXiangmu(*xiangmu);
    }
    std::vector<ItemRoomRow> rows;
    // Positions from first to last are read with GetAt. The i >= 0 test ends the loop at once when
    // first is −1.
    for (int i = first; i >= 0 && i <= last; ++i) {
        const jgXiangmu_Kaochang r = table.GetAt(i);
        rows.push_back({{r.changci, r.kaochang},
                        {NameOf(items, r.xiangmu), NameOf(data.KaochangInfo.working, r.kaochang),
                         NameOf(data.ChangciInfo.working, r.changci), FormatInt(r.teacher_num) + " 人"}});
    }
    return rows;
}

int AddItemRooms(CCourseDoc& doc, const std::string& xiangmu, const std::vector<std::string>& kaochang, int number,
                 void* hintObject) {
    const XiangmuInfoIndex items = doc.GetXiangmuInfoList();
    if (xiangmu.empty() || items.FindById(xiangmu) < 0) {
        Tell(std::string("请选择一个项目.\r\n") + kChooseBoth);
        return 0;
    }
    const KaochangInfoIndex rooms = doc.GetKaochangInfoList();
    std::vector<std::string> chosen;
    for (const std::string& id : kaochang)
        if (rooms.FindById(id) >= 0) chosen.push_back(id);
    if (chosen.empty()) {
        Tell(std::string("请选择一个考场.\r\n") + kChooseBoth);
        return 0;
    }
    if (number < 1) {
        Tell("监考教师人数必须大于等于1人!");
        return 0;
    }
    // The key's session is taken from the item, not from the caller.
    const std::string changci = items.GetById(xiangmu).changci;
    const Xiangmu_KaochangIndex before = doc.Data().Xiangmu_Kaochang.working;
    int added = 0;
    for (const std::string& room : chosen) {
        // An existing (session, room) key means some item of this session already holds the room;
        // that room is skipped and not counted. For example, 3 chosen rooms with 1 in use return
        // 2.
        if (before.Find(changci, room) >= 0) continue;
        doc.AddXiangmu_Kaochang(jgXiangmu_Kaochang{changci, xiangmu, room, number}, 0);
        ++added;
    }
    if (added == 0) {
        Tell("没增加一个考场,\r\n\r\n可能您选中的考场都被当前项目所属的场次添加过了.\r\n\r\n同一考场只能在同一场次里被添加一次.");
        return 0;
    }
    // Sent only when something was added, and it carries hintObject through.
    doc.UpdateAllViews(HINT_XIANGMU_KAOCHANG_ADD, nullptr, hintObject);
    return added;
}

int DeleteItemRooms(CCourseDoc& doc, const std::vector<ItemRoomKey>& keys) {
    std::vector<jgXiangmu_Kaochang> rows;
    std::vector<jgKaochang_Teacher> duties;
    {
        const Xiangmu_KaochangIndex& table = doc.Data().Xiangmu_Kaochang.working;
        const Kaochang_TeacherIndex& duty = doc.Data().Kaochang_Teacher.working;
        for (const ItemRoomKey& key : keys) {
            const int i = table.Find(key.changci, key.kaochang);
            if (i < 0) continue;
            const jgXiangmu_Kaochang row = table.GetAtByChangci(i);
            rows.push_back(row);
            const int first = duty.FindFirstByKaochang(row.kaochang);
            if (first < 0) continue;
            // A room can hold links in several sessions, so only the room's duties of this link's
            // item are kept.
            for (int k = first; k <= duty.FindLastByKaochang(row.kaochang); ++k) {
                const jgKaochang_Teacher d = duty.GetAtByKaochang(k);
                if (d.xiangmu == row.xiangmu && d.kaochang == row.kaochang) duties.push_back(d);
            }
        }
    }
    if (rows.empty()) {
        Tell("请在列表中至少选中一条记录!");
        return 0;
    }
    if (HostMessage("删除项目--考场会删除与之相关的排好的监考表!\n是否继续?", "警告", MsgButtons::YesNo,
                    MsgIcon::Warning) != MsgResult::Yes)
        return 0;
    // Both deletes and both hints run in one batch. The rows are copies, so deleting the links
    // first does not disturb the collected duties.
    doc.InHintBatch([&] {
        doc.DeleteMany(rows);
        doc.DeleteMany(duties);
        doc.UpdateAllViews(HINT_XIANGMU_KAOCHANG_DELETE);
        doc.UpdateAllViews(HINT_KAOCHANG_TEACHER_DELETE);
    });
    return static_cast<int>(rows.size());
}

Workbook BuildItemRoomWorkbook(const CourseDocData& data) {
    const XiangmuInfoIndex& items = data.XiangmuInfo.working;
    const KaochangInfoIndex& rooms = data.KaochangInfo.working;
    const Xiangmu_KaochangIndex& table = data.Xiangmu_Kaochang.working;
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 2);
    wb.setRowHeight(1, 15);
    wb.setColumnWidth(1, 12);
    // Column c+2 belongs to item c, and below, row r+2 belongs to room r.
    for (int c = 0; c < items.GetCount(); ++c) {
        const jgXiangmuInfo x = items.GetAt(c);
        wb.setText(1, c + 2, ExamHeaderText(x.name, x.ID));
        wb.setColumnWidth(c + 2, 6);
        wb.setHorizontalAlignment(CellRange(1, c + 2), HAlign::Center);
        wb.setVerticalAlignment(CellRange(1, c + 2), VAlign::Top);
    }
    for (int r = 0; r < rooms.GetCount(); ++r) {
        const jgKaochangInfo k = rooms.GetAt(r);
        wb.setText(r + 2, 1, ExamHeaderText(k.name, k.ID));
        wb.setRowHeight(r + 2, 15);
        wb.setHorizontalAlignment(CellRange(r + 2, 1), HAlign::Center);
        wb.setVerticalAlignment(CellRange(r + 2, 1), VAlign::Top);
        for (int c = 0; c < items.GetCount(); ++c) {
            const jgXiangmuInfo x = items.GetAt(c);
            // The session's link for this room may belong to another item of that session, so the
            // cell is filled only when the link's item is this one.
            const int i = table.Find(x.changci, k.ID);
            if (i < 0) continue;
            const jgXiangmu_Kaochang row = table.GetAtByChangci(i);
            if (row.xiangmu == x.ID) wb.setNumber(r + 2, c + 2, row.teacher_num);
        }
    }
    // The border covers the headings and the full grid, blank cells included.
    wb.setBorders(CellRange(1, 1, rooms.GetCount() + 1, items.GetCount() + 1), XlColor::FromExcel(0));
    return wb;
}

ExamImportCounts ImportItemRoomGrid(CCourseDoc& doc, const WorkbookSheet& sheet) {
    ExamImportCounts counts{.passed = PassedOver(sheet)};
    const KaochangInfoIndex rooms = doc.GetKaochangInfoList();
    const XiangmuInfoIndex items = doc.GetXiangmuInfoList();
    const RecordLookup roomOf(rooms, {.what = "考场", .alsoIdeographic = false});
    const RecordLookup itemOf(items, {.what = "项目", .alsoIdeographic = false});
    // columns maps grid columns to item IDs, and RowRecord maps each row heading to a room. A
    // heading that is not found is recorded in counts.passed and yields an empty ID, which is
    // skipped.
    HeadingColumns columns(sheet, 2, 1, itemOf, counts.passed);
    for (int r = sheet.nextRow(2); r <= sheet.rowCount(); r = sheet.nextRow(r + 1)) {
        if (columns.PassesHeaderRow(r)) continue;
        const std::string room = RowRecord(sheet, r, roomOf, counts.passed);
        if (room.empty()) continue;
        for (int c = sheet.nextCol(r, 2); c <= sheet.colCount(); c = sheet.nextCol(r, c + 1)) {
            const std::string& item = columns.At(c);
            if (item.empty()) continue;
            const CellValue cell = sheet.at(r, c);
            // Values below 1 add nothing. They are recorded against the cell unless CountSaysNone
            // accepts the cell as meaning none.
            const int number = VariantToInt(cell);
            if (number < 1) {
                if (!CountSaysNone(cell)) counts.passed.Cell(r, c, NotPositiveCause("监考人数", VariantToString(cell)));
                continue;
            }
            const std::string changci = items.GetById(item).changci;
            // This checks the live table, so when two items of one session are both marked for the
            // same room, the first is added and the second counts as already there.
            if (doc.Data().Xiangmu_Kaochang.working.Find(changci, room) >= 0) {
                ++counts.already;
                continue;
            }
            doc.AddXiangmu_Kaochang(jgXiangmu_Kaochang{changci, item, room, number}, 0);
            ++counts.imported;
        }
    }
    return counts;
}
