/*
 * Lists, adds, deletes, exports and imports per-teacher invigilation limits held in
 * Teacher_JiankaoCishu, one record per teacher with zuiduo_num and zhishao_num. The list and the
 * export name teachers by quancheng. The view adds a limit with the fewest count fixed at 0. The
 * import reads both counts from a sheet in the export's column order and reports rows added, rows
 * already present, and the places passed over.
 */
#include "exams/core/jiankao_cishu_entry.h"

#include "document/course_doc_hint.h"
#include "document/record_lookup.h"
#include "document/values.h"
#include "platform/format.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/text.h"

namespace {

std::string TeacherNameOrId(const TeacherInfoIndex& teachers, const std::string& id) {
    const int i = teachers.FindById(id);
    // A limit whose teacher is gone shows the bare ID instead of a name.
    return i < 0 ? id : teachers.GetAt(i).quancheng;
}

}  // namespace

std::vector<EntryRow> JiankaoCishuRows(const CourseDocData& d) {
    const TeacherJiankaoCishuIndex& limits = d.Teacher_JiankaoCishu.working;
    std::vector<EntryRow> rows;
    for (int i = 0; i < limits.GetCount(); ++i) {
        const jgTeacherJiankaoCishu r = limits.GetAt(i);
        rows.push_back({r.teacher, {TeacherNameOrId(d.TeacherInfo.working, r.teacher), FormatInt(r.zuiduo_num)}});
    }
    return rows;
}

bool AddJiankaoCishu(CCourseDoc& doc, const std::string& teacher, int most) {
    const CourseDocData& d = doc.Data();
    if (teacher.empty() || d.TeacherInfo.working.FindById(teacher) < 0) {
        Tell("请选中一位教师!");
        return false;
    }
    const int fewest = 0;  // the fewest count is not entered in the view
    // Because fewest is always 0 here, this test reduces to most < 1.
    if (most < 1 && fewest < 1) {
        Tell("最多节数必须大于0...");
        return false;
    }
    // Each teacher may have only one limit, so a second add for the same teacher is refused.
    if (d.Teacher_JiankaoCishu.working.Contains(teacher)) {
        Tell("你要添加的项目已经存在...");
        return false;
    }
    doc.AddTeacher_JiankaoCishu({teacher, most, fewest}, 1);
    return true;
}

bool DeleteJiankaoCishu(CCourseDoc& doc, const std::vector<std::string>& teachers) {
    if (teachers.empty()) {
        Tell("请在列表中至少选中一条记录!");
        return false;
    }
    std::vector<jgTeacherJiankaoCishu> rows;
    const TeacherJiankaoCishuIndex& limits = doc.Data().Teacher_JiankaoCishu.working;
    for (const std::string& t : teachers) {
        // Teachers without a limit are passed over. The delete and its hint still go out, and the
        // function returns true even when nothing matched.
        const int i = limits.Find(t);
        if (i >= 0) rows.push_back(limits.GetAt(i));
    }
    doc.DeleteMany(rows);
    doc.UpdateAllViews(HINT_TEACHER_JIANKAOCISHU_DELETE);
    return true;
}

Workbook BuildJiankaoCishuWorkbook(const CourseDocData& d) {
    const TeacherInfoIndex& teachers = d.TeacherInfo.working;
    const TeacherJiankaoCishuIndex& limits = d.Teacher_JiankaoCishu.working;
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 2);
    for (int c = 1; c <= 3; ++c) {
        wb.setColumnWidth(c, 12);
        wb.setText(1, c, std::string(kJiankaoCishuHeaders[c - 1]));
    }
    // Every teacher gets a row, in pinyin order, at row i + 2. Counts are written only for
    // teachers that have a limit; the other rows are left blank.
    for (int i = 0; i < teachers.GetCount(); ++i) {
        const jgTeacherInfo& t = teachers.GetAtByPinyin(i);
        const int r = i + 2;
        wb.setText(r, 1, t.quancheng);
        wb.setRowHeight(r, 15);
        const int l = limits.Find(t.ID);
        if (l < 0) continue;
        const jgTeacherJiankaoCishu row = limits.GetAt(l);
        wb.setNumber(r, 2, row.zuiduo_num);
        wb.setNumber(r, 3, row.zhishao_num);
    }
    // The block covers the heading row and every teacher row, across columns 1 and 2.
    const CellRange block(1, 1, teachers.GetCount() + 1, 2);
    wb.setHorizontalAlignment(block, HAlign::Center);
    wb.setVerticalAlignment(block, VAlign::Top);
    wb.setBorders(block, XlColor::FromExcel(0xAA0000));
    return wb;
}

ExamImportCounts ImportJiankaoCishu(CCourseDoc& doc, const WorkbookSheet& sheet) {
    ExamImportCounts counts{.passed = PassedOver(sheet)};
    const RecordLookup teacherOf(doc.Data().TeacherInfo.working, {.what = "教师", .alsoIdeographic = false});
    ListHeader header(sheet, {kJiankaoCishuHeaders.begin(), kJiankaoCishuHeaders.end()}, counts.passed);
    // Rows are read from row 2 on, so the heading row in row 1 is not read as data.
    for (int r = sheet.nextRow(2); r <= sheet.rowCount(); r = sheet.nextRow(r + 1)) {
        if (header.Passes(r)) continue;
        const CellValue mostCell = sheet.at(r, 2);
        // A teacher without counts, as the export writes one, names nothing to import.
        if (CountSaysNone(mostCell) && CountSaysNone(sheet.at(r, 3))) continue;
        // A name that does not resolve to a teacher records the lookup's reason for the row and
        // skips it.
        NamedRecord named = teacherOf.Find(sheet.at(r, 1));
        if (named.id.empty()) {
            counts.passed.Row(r, std::move(named.why));
            continue;
        }
        const std::string& teacher = named.id;
        const int most = VariantToInt(mostCell);
        // The fewest count is stored as read, without a range check.
        const int fewest = VariantToInt(sheet.at(r, 3));
        // A blank most cell is reported as empty. Any other value below 1, such as 0, is reported
        // as not positive, quoting the cell text.
        if (most < 1) {
            counts.passed.Row(r, CellIsBlank(mostCell) ? EmptyCause("最多场次数")
                                                       : NotPositiveCause("最多场次数", VariantToString(mostCell)));
            continue;
        }
        // The check runs against the working table as it stands at this row, so a teacher listed
        // twice in one sheet is imported once and counted as already present once.
        if (doc.Data().Teacher_JiankaoCishu.working.Contains(teacher)) {
            ++counts.already;
            continue;
        }
        doc.AddTeacher_JiankaoCishu({teacher, most, fewest}, 0);
        ++counts.imported;
    }
    return counts;
}

std::string JiankaoCishuCountText(const ExamImportCounts& c) {
    // Builds the count message with teachers as the unit, followed by the places passed over.
    return c.passed.After("共导入成功" + FormatInt(c.imported) + "位教师\r\n有" + FormatInt(c.already) + "位教师已有");
}
