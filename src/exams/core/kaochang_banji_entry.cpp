/*
 * Builds the room-class list rows, adds and deletes room-class pairs, and writes and reads the
 * room-class workbook. Each function reads the working Kaochang_Banji table, where one room's
 * pairs lie in the index range between FindFirstByKaochang and FindLastByKaochang. A class is
 * shown by its full name, or by its ID when the class is gone.
 */
#include "exams/core/kaochang_banji_entry.h"

#include <algorithm>

#include "document/course_doc_hint.h"
#include "document/record_lookup.h"
#include "document/values.h"
#include "exams/core/exam_pairs.h"
#include "platform/workbook/workbook_reader.h"

namespace {

std::string ClassNameOrId(const BanjiInfoIndex& classes, const std::string& id) {
    const int i = classes.FindById(id);
    return i < 0 ? id : classes.GetAt(i).quancheng;
}

}  // namespace

std::vector<EntryRow> RoomClassRows(const CourseDocData& d, const std::optional<std::string>& room) {
    const Kaochang_BanjiIndex& pairs = d.Kaochang_Banji.working;
    const BanjiInfoIndex& classes = d.BanjiInfo.working;
    std::vector<EntryRow> rows;
    int first = 0;
    int last = pairs.GetCount() - 1;
    if (room) {
        first = pairs.FindFirstByKaochang(*room);
        last = first < 0 ? -1 : pairs.FindLastByKaochang(*room);
    }
    // With a room, a negative first means the room has no pairs, and the first >= 0 test skips the
    // loop. Without a room the range is the whole table, so an empty table gives no rows.
    for (int i = std::max(first, 0); first >= 0 && i <= last; ++i) {
        const jgKaochang_Banji p = pairs.GetAt(i);
        const std::string key = PairKey(p.kaochang, p.banji);
        if (room) {
            rows.push_back({key, {ClassNameOrId(classes, p.banji)}});
        } else {
            // A pair whose room is gone keeps its row, with an empty room name.
            const int k = d.KaochangInfo.working.FindById(p.kaochang);
            const std::string roomName = k < 0 ? std::string() : d.KaochangInfo.working.GetAt(k).name;
            rows.push_back({key, {roomName, ClassNameOrId(classes, p.banji)}});
        }
    }
    return rows;
}

bool AddRoomClasses(CCourseDoc& doc, const std::string& room, std::vector<std::string> classes) {
    const CourseDocData& d = doc.Data();
    if (room.empty() || d.KaochangInfo.working.FindById(room) < 0) {
        Tell(kKaochangBanjiNoRoom);
        return false;
    }
    // Gone classes are dropped before the empty check, so a selection made only of gone classes is
    // reported as no class.
    std::erase_if(classes, [&](const std::string& b) { return d.BanjiInfo.working.FindById(b) < 0; });
    if (classes.empty()) {
        Tell(kKaochangBanjiNoClass);
        return false;
    }
    // Sorting with std::unique adds a class selected twice only once, in ID order.
    std::sort(classes.begin(), classes.end());
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    // Each pair is checked against the table as it stood before this loop's adds.
    const Kaochang_BanjiIndex before = d.Kaochang_Banji.working;
    for (const std::string& b : classes)
        if (before.Find(room, b) < 0) doc.AddKaochang_Banji({room, b, 0}, 0);
    // Sent once, even when every class was already in the room.
    doc.UpdateAllViews(HINT_KAOCHANG_BANJI_ADD);
    return true;
}

bool DeleteRoomClasses(CCourseDoc& doc, const std::vector<std::string>& keys) {
    if (keys.empty()) {
        Tell("请在列表中至少选中一条记录!");
        return false;
    }
    std::vector<jgKaochang_Banji> rows;
    const Kaochang_BanjiIndex& pairs = doc.Data().Kaochang_Banji.working;
    // Keys whose pair is gone are skipped; the rest are gathered before DeleteMany runs.
    for (const std::string& key : keys) {
        const auto [room, banji] = SplitPairKey(key);
        const int i = pairs.Find(room, banji);
        if (i >= 0) rows.push_back(pairs.GetAt(i));
    }
    doc.InHintBatch([&] {
        doc.DeleteMany(rows);
        doc.UpdateAllViews(HINT_KAOCHANG_BANJI_DELETE);
    });
    return true;
}

Workbook BuildRoomClassWorkbook(const CourseDocData& d) {
    const KaochangInfoIndex& rooms = d.KaochangInfo.working;
    const Kaochang_BanjiIndex& pairs = d.Kaochang_Banji.working;
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 2);
    const auto centreTop = [&wb](int r, int c) {
        wb.setHorizontalAlignment(CellRange(r, c), HAlign::Center);
        wb.setVerticalAlignment(CellRange(r, c), VAlign::Top);
    };
    for (int c = 1; c <= 2; ++c) {
        wb.setColumnWidth(c, 12);
        centreTop(1, c);
        wb.setText(1, c, std::string(kKaochangBanjiHeaders[c - 1]));
    }
    // widest is the rightmost column written, used for the border range. A room with three classes
    // writes B to D and raises it to 4.
    int widest = 2;  // the header row at least
    for (int i = 0; i < rooms.GetCount(); ++i) {
        const jgKaochangInfo room = rooms.GetAt(i);
        // Room i of the ID-ordered table goes on sheet row i + 2, below the header.
        const int r = i + 2;
        centreTop(r, 1);
        wb.setRowHeight(r, 15);
        wb.setText(r, 1, ExamHeaderText(room.name, room.ID));
        const int first = pairs.FindFirstByKaochang(room.ID);
        if (first < 0) continue;
        const int last = pairs.FindLastByKaochang(room.ID);
        for (int k = first; k <= last; ++k) {
            const int c = k - first + 2;
            wb.setColumnWidth(c, 12);
            centreTop(r, c);
            wb.setText(r, c, ClassNameOrId(d.BanjiInfo.working, pairs.GetAt(k).banji));
            widest = std::max(widest, c);
        }
    }
    // The borders run from row 1 to the last room's row; with no rooms the range is A1:B1.
    wb.setBorders(CellRange(1, 1, rooms.GetCount() + 1, widest));
    return wb;
}

ExamImportCounts ImportRoomClasses(CCourseDoc& doc, const WorkbookSheet& sheet) {
    ExamImportCounts counts{.passed = PassedOver(sheet)};
    const RecordLookup roomOf(doc.Data().KaochangInfo.working, {.what = "考场", .alsoIdeographic = false});
    const RecordLookup classOf(doc.Data().BanjiInfo.working, {.what = "班级"});
    ListHeader header(sheet, {kKaochangBanjiHeaders.begin(), kKaochangBanjiHeaders.end()}, counts.passed);
    for (int r = sheet.nextRow(2); r <= sheet.rowCount(); r = sheet.nextRow(r + 1)) {
        if (header.Passes(r)) continue;
        const std::string room = RowRecord(sheet, r, roomOf, counts.passed);
        // An empty room passes the whole row over.
        if (room.empty()) continue;
        for (int c = sheet.nextCol(r, 2); c <= sheet.colCount(); c = sheet.nextCol(r, c + 1)) {
            const CellValue cell = sheet.at(r, c);
            if (CellIsBlank(cell)) continue;
            NamedRecord named = classOf.Find(cell);
            if (named.id.empty()) {
                counts.passed.Cell(r, c, std::move(named.why));
                continue;
            }
            const std::string& banji = named.id;
            // The check reads the live table, so a class repeated within one row is added once and
            // then counted as already there. A row with a room and class X twice gives imported 1
            // and already 1.
            if (doc.Data().Kaochang_Banji.working.Find(room, banji) >= 0) {
                ++counts.already;
                continue;
            }
            doc.AddKaochang_Banji({room, banji, 0}, 0);
            ++counts.imported;
        }
    }
    return counts;
}
