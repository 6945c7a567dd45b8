/*
 * Manages the Xiangmu_Teacher pairs of item and teacher IDs. It lists an item's pairs under
 * PairKey keys and adds and deletes pairs from the form; deleting a pair also drops that teacher's
 * Kaochang_Teacher duties in the item. It exports and imports two workbook layouts: a
 * teachers-by-items matrix of 1 marks, and one column of teacher names per item. Both imports go
 * through CountOrAdd, which counts a pair already in the working table as already there and
 * otherwise adds it with notify 0.
 */
#include "exams/core/xiangmu_teacher_entry.h"

#include <algorithm>

#include "document/course_doc_hint.h"
#include "document/record_lookup.h"
#include "document/values.h"
#include "exams/core/exam_pairs.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/text.h"

namespace {

std::string TeacherNameOrId(const TeacherInfoIndex& teachers, const std::string& id) {
    const int i = teachers.FindById(id);
    // A missing teacher shows its raw ID, so an orphan pair still has text.
    return i < 0 ? id : teachers.GetAt(i).quancheng;
}

// The pair is already there, or added with notify 0.
void CountOrAdd(CCourseDoc& doc, const std::string& item, const std::string& teacher, ExamImportCounts& counts) {
    // The check reads the live working table, so a pair repeated in one sheet counts once as
    // imported and then as already there.
    if (doc.Data().Xiangmu_Teacher.working.Find(item, teacher) >= 0) {
        ++counts.already;
        return;
    }
    doc.AddXiangmu_Teacher({item, teacher}, 0);
    ++counts.imported;
}

}  // namespace

std::vector<EntryRow> ItemTeacherRows(const CourseDocData& d, const std::optional<std::string>& item) {
    const Xiangmu_TeacherIndex& pairs = d.Xiangmu_Teacher.working;
    int first = 0;
    int last = pairs.GetCount() - 1;
    // An item that has no pairs, or is unknown, gives first −1 and an empty list.
    if (item) {
        first = pairs.FindFirstXiangmu(*item);
        last = first < 0 ? -1 : pairs.FindLastXiangmu(*item);
    }
    std::vector<EntryRow> rows;
    // std::max keeps the start index non-negative, while the first >= 0 test ends the loop at once
    // when there is no range.
    for (int i = std::max(first, 0); first >= 0 && i <= last; ++i) {
        const jgXiangmu_Teacher p = pairs.GetAt(i);
        // The key joins item and teacher with PairKey, and DeleteItemTeachers splits it back with
        // SplitPairKey.
        rows.push_back({PairKey(p.xiangmu, p.teacher), {TeacherNameOrId(d.TeacherInfo.working, p.teacher)}});
    }
    return rows;
}

bool AddItemTeachers(CCourseDoc& doc, const std::string& item, std::vector<std::string> teachers) {
    const CourseDocData& d = doc.Data();
    if (item.empty() || d.XiangmuInfo.working.FindById(item) < 0) {
        Tell(kXiangmuTeacherNoItem);
        return false;
    }
    // Unknown teacher IDs are dropped, then sort and unique remove repeats. For example, {T2, T1,
    // T2, gone} becomes {T1, T2}, so each pair is added at most once.
    std::erase_if(teachers, [&](const std::string& t) { return d.TeacherInfo.working.FindById(t) < 0; });
    if (teachers.empty()) {
        Tell(kXiangmuTeacherNoTeacher);
        return false;
    }
    std::sort(teachers.begin(), teachers.end());
    teachers.erase(std::unique(teachers.begin(), teachers.end()), teachers.end());
    const Xiangmu_TeacherIndex before = d.Xiangmu_Teacher.working;
    for (const std::string& t : teachers)
        if (before.Find(item, t) < 0) doc.AddXiangmu_Teacher({item, t}, 0);
    // The hint is sent and true returned even when every pair already existed.
    doc.UpdateAllViews(HINT_XIANGMU_TEACHER_ADD);
    return true;
}

bool DeleteItemTeachers(CCourseDoc& doc, const std::vector<std::string>& keys) {
    if (keys.empty()) {
        Tell("请在列表中至少选中一条记录!");
        return false;
    }
    // The warning comes before any lookup, and the call returns true once confirmed, even if no
    // key matches.
    if (!WarnYesNo(kXiangmuTeacherDeleteWarning)) return false;
    // Each pair is kept with the duties it takes along, all gathered before the first delete.
    struct Doomed {
        jgXiangmu_Teacher pair;
        std::vector<jgKaochang_Teacher> duties;
    };
    std::vector<Doomed> doomed;
    {
        const Xiangmu_TeacherIndex& pairs = doc.Data().Xiangmu_Teacher.working;
        const Kaochang_TeacherIndex& duties = doc.Data().Kaochang_Teacher.working;
        for (const std::string& key : keys) {
            const auto [item, teacher] = SplitPairKey(key);
            const int p = pairs.Find(item, teacher);
            if (p < 0) continue;
            Doomed d{pairs.GetAt(p), {}};
            const int first = duties.FindFirstByXiangmu(item);
            // The item's duties are walked from the last position to the first, keeping this
            // teacher's. A first of −1 skips the loop.
            for (int i = first < 0 ? -1 : duties.FindLastByXiangmu(item); first >= 0 && i >= first; --i) {
                const jgKaochang_Teacher duty = duties.GetAtByXiangmu(i);
                if (duty.teacher == teacher) d.duties.push_back(duty);
            }
            doomed.push_back(std::move(d));
        }
    }
    std::vector<jgXiangmu_Teacher> pairs;
    std::vector<jgKaochang_Teacher> duties;
    // The pairs and duties are flattened into two lists so that each is deleted with one
    // DeleteMany.
    for (const Doomed& d : doomed) {
        pairs.push_back(d.pair);
        duties.insert(duties.end(), d.duties.begin(), d.duties.end());
    }
    doc.InHintBatch([&] {
        doc.DeleteMany(pairs);
        doc.DeleteMany(duties);
        doc.UpdateAllViews(HINT_XIANGMU_TEACHER_DELETE);
        doc.UpdateAllViews(HINT_KAOCHANG_TEACHER_DELETE);
    });
    return true;
}

namespace {

// Row 1 of both layouts: one narrow column per item from `firstColumn` on, headed by its
// name and ID; column 1 wide.
void WriteItemHeaders(Workbook& wb, const XiangmuInfoIndex& items, int firstColumn) {
    // firstColumn 2 leaves column 1 for teacher names in the matrix; firstColumn 1 puts item k in
    // column k+1 for the lists.
    for (int k = 0; k < items.GetCount(); ++k) {
        const jgXiangmuInfo item = items.GetAt(k);
        const int c = k + firstColumn;
        wb.setText(1, c, ExamHeaderText(item.name, item.ID));
        wb.setColumnWidth(c, 6);
        wb.setHorizontalAlignment(CellRange(1, c), HAlign::Center);
        wb.setVerticalAlignment(CellRange(1, c), VAlign::Top);
    }
    wb.setRowHeight(1, 15);
    wb.setColumnWidth(1, 12);
}

}  // namespace

Workbook BuildItemTeacherMatrix(const CourseDocData& d) {
    const XiangmuInfoIndex& items = d.XiangmuInfo.working;
    const TeacherInfoIndex& teachers = d.TeacherInfo.working;
    const Xiangmu_TeacherIndex& pairs = d.Xiangmu_Teacher.working;
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 2);
    WriteItemHeaders(wb, items, 2);
    for (int j = 0; j < teachers.GetCount(); ++j) {
        // Teachers run down in GetAtByPinyin order, teacher j on row j+2; a 1 marks each existing
        // pair.
        const jgTeacherInfo& t = teachers.GetAtByPinyin(j);
        const int r = j + 2;
        wb.setText(r, 1, t.quancheng);
        wb.setRowHeight(r, 15);
        wb.setHorizontalAlignment(CellRange(r, 1), HAlign::Center);
        wb.setVerticalAlignment(CellRange(r, 1), VAlign::Top);
        for (int k = 0; k < items.GetCount(); ++k)
            if (pairs.Find(items.GetAt(k).ID, t.ID) >= 0) wb.setNumber(r, k + 2, 1);
    }
    wb.setBorders(CellRange(1, 1, teachers.GetCount() + 1, items.GetCount() + 1));
    return wb;
}

Workbook BuildItemTeacherLists(const CourseDocData& d) {
    const XiangmuInfoIndex& items = d.XiangmuInfo.working;
    const Xiangmu_TeacherIndex& pairs = d.Xiangmu_Teacher.working;
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 2);
    int deepest = 1;
    WriteItemHeaders(wb, items, 1);
    // Item k's teachers fill column k+1 from row 2. deepest tracks the longest column so the
    // border reaches it; for example, lists of 3 and 5 teachers give deepest 6.
    for (int k = 0; k < items.GetCount(); ++k) {
        const std::string id = items.GetAt(k).ID;
        const int first = pairs.FindFirstXiangmu(id);
        if (first < 0) continue;
        const int last = pairs.FindLastXiangmu(id);
        for (int i = first; i <= last; ++i) {
            const int r = i - first + 2;
            wb.setText(r, k + 1, TeacherNameOrId(d.TeacherInfo.working, pairs.GetAt(i).teacher));
            deepest = std::max(deepest, r);
        }
    }
    // Without items the block would end in column 0, which names no cell.
    if (items.GetCount() > 0) wb.setBorders(CellRange(1, 1, deepest, items.GetCount()));
    return wb;
}

ExamImportCounts ImportItemTeacherMatrix(CCourseDoc& doc, const WorkbookSheet& sheet) {
    ExamImportCounts counts{.passed = PassedOver(sheet)};
    const RecordLookup itemOf(doc.Data().XiangmuInfo.working, {.what = "项目", .alsoIdeographic = false});
    const RecordLookup teacherOf(doc.Data().TeacherInfo.working, {.what = "教师", .alsoIdeographic = false});
    // Item headings map to columns and each row heading to a teacher. Both lookups set
    // alsoIdeographic false, unlike the list import.
    HeadingColumns columns(sheet, 2, 1, itemOf, counts.passed);
    for (int r = sheet.nextRow(2); r <= sheet.rowCount(); r = sheet.nextRow(r + 1)) {
        if (columns.PassesHeaderRow(r)) continue;
        const std::string teacher = RowRecord(sheet, r, teacherOf, counts.passed);
        if (teacher.empty()) continue;
        for (int c = sheet.nextCol(r, 2); c <= sheet.colCount(); c = sheet.nextCol(r, c + 1)) {
            const std::string& item = columns.At(c);
            if (item.empty()) continue;
            const CellValue mark = sheet.at(r, c);
            // A value at or below 0 is not a mark. It is recorded against the cell unless
            // CountSaysNone accepts it as none.
            if (VariantToInt(mark) <= 0) {
                if (!CountSaysNone(mark)) counts.passed.Cell(r, c, NotPositiveCause("标记", VariantToString(mark)));
                continue;
            }
            CountOrAdd(doc, item, teacher, counts);
        }
    }
    return counts;
}

ExamImportCounts ImportItemTeacherLists(CCourseDoc& doc, const WorkbookSheet& sheet) {
    ExamImportCounts counts{.passed = PassedOver(sheet)};
    // These lookups keep the default for alsoIdeographic. Item headings start in column 1, and
    // every non-blank cell below a heading is read as a teacher name.
    const RecordLookup itemOf(doc.Data().XiangmuInfo.working, {.what = "项目"});
    const RecordLookup teacherOf(doc.Data().TeacherInfo.working, {.what = "教师"});
    HeadingColumns columns(sheet, 1, 1, itemOf, counts.passed);
    for (int r = sheet.nextRow(2); r <= sheet.rowCount(); r = sheet.nextRow(r + 1)) {
        if (columns.PassesHeaderRow(r)) continue;
        for (int c = sheet.nextCol(r, 1); c <= sheet.colCount(); c = sheet.nextCol(r, c + 1)) {
            const std::string& item = columns.At(c);
            if (item.empty()) continue;
            const CellValue name = sheet.at(r, c);
            if (CellIsBlank(name)) continue;
            NamedRecord teacher = teacherOf.Find(name);
            // A name that is not found records teacherOf's reason against its cell, and the cell
            // is skipped.
            if (teacher.id.empty()) {
                counts.passed.Cell(r, c, std::move(teacher.why));
                continue;
            }
            CountOrAdd(doc, item, teacher.id, counts);
        }
    }
    return counts;
}
