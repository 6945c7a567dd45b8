/*
 * Exports the working grade-course table as a grade-by-subject grid, and plans and applies the
 * import of such a grid. Export and import share one layout: subjects in pinyin order across from
 * column 2, grades down from row 2, and counts where they meet. The import runs in two steps.
 * PlanGradeXuankeImport reads the whole sheet into a plan without touching the document.
 * ImportGradeXuankeFile then applies the plan's adds and reports the counts.
 */
#include "views/assignment/core/grade_xuanke_workbook.h"

#include <filesystem>
#include <set>
#include <utility>

#include "document/course_doc_hint.h"
#include "document/record_lookup.h"
#include "document/subject_type_text.h"
#include "document/values.h"
#include "platform/host.h"
#include "platform/format.h"

// Subject j in pinyin order goes to column j+2, and grade i in GetAt order to row i+2. For
// example, the third subject (j 2) and the first grade (i 0) meet at row 2, column 4. Each cell
// costs one Find on grade and subject; cells without a course stay blank.
Workbook BuildGradeXuankeWorkbook(const CourseDocData& d) {
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    const GradeInfoIndex& grades = d.GradeInfo.working;
    const GradeXuankeIndex& gx = d.GradeXuanke.working;
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 2);
    for (int j = 0; j < subjects.GetCount(); ++j) {
        const jgSubjectInfo& s = subjects.GetAtByPinyin(j);
        const int c = j + 2;
        wb.setColumnWidth(c, 6);
        wb.setHorizontalAlignment(CellRange(1, c), HAlign::Center);
        wb.setVerticalAlignment(CellRange(1, c), VAlign::Top);
        wb.setText(1, c, s.quancheng + SubjectTypeText(s.type, SubjectTypeStyle::Parenthesis) + "\r\n" + s.ID);
    }
    wb.setRowHeight(1, 15);
    wb.setColumnWidth(1, 12);
    for (int i = 0; i < grades.GetCount(); ++i) {
        const jgGradeInfo& g = grades.GetAt(i);
        const int r = i + 2;
        wb.setRowHeight(r, 15);
        wb.setHorizontalAlignment(CellRange(r, 1), HAlign::Center);
        wb.setVerticalAlignment(CellRange(r, 1), VAlign::Top);
        wb.setText(r, 1, g.quancheng + "\r\n" + g.ID);
        for (int j = 0; j < subjects.GetCount(); ++j) {
            const int k = gx.Find(g.ID, subjects.GetAtByPinyin(j).ID);
            if (k >= 0) wb.setNumber(r, j + 2, gx.GetAt(k).num);
        }
    }
    // Borders span the header row and column plus every grade and subject. For example, 3 grades
    // and 5 subjects give rows 1..4 and columns 1..6.
    wb.setBorders(CellRange(1, 1, grades.GetCount() + 1, subjects.GetCount() + 1));
    return wb;
}

GradeXuankeImportPlan PlanGradeXuankeImport(const WorkbookSheet& sheet, const GradeInfoIndex& grades,
                                            const SubjectInfoIndex& subjects, const GradeXuankeIndex& table) {
    GradeXuankeImportPlan plan{.passed = PassedOver(sheet)};
    const RecordLookup subjectOf(subjects, {.what = "科目", .alsoIdeographic = false});
    const RecordLookup gradeOf(grades, {.what = "年级", .alsoIdeographic = false});
    HeadingColumns columns(sheet, 2, 1, subjectOf, plan.passed);
    // Pairs already planned in this run. A second cell for the same grade and subject, such as one
    // from a repeated grade row, counts as present and the first count is kept.
    std::set<std::pair<std::string, std::string>> planned;
    for (int r = sheet.nextRow(2); r <= sheet.rowCount(); r = sheet.nextRow(r + 1)) {
        if (columns.PassesHeaderRow(r)) continue;
        const std::string grade = RowRecord(sheet, r, gradeOf, plan.passed);
        if (grade.empty()) continue;
        for (int c = sheet.nextCol(r, 2); c <= sheet.colCount(); c = sheet.nextCol(r, c + 1)) {
            const std::string& subject = columns.At(c);
            if (subject.empty()) continue;
            const CellValue cell = sheet.at(r, c);
            const int count = VariantToInt(cell);
            // Counts of 0 or less add nothing. Only cells that CountSaysNone rejects are recorded
            // as passed over, with the cell's text in the cause.
            if (count <= 0) {
                if (!CountSaysNone(cell)) plan.passed.Cell(r, c, NotPositiveCause("节数", VariantToString(cell)));
                continue;
            }
            if (table.Find(grade, subject) >= 0 || planned.count({grade, subject})) {
                ++plan.present;
                continue;
            }
            planned.insert({grade, subject});
            plan.adds.push_back(jgGradeXuanke{grade, subject, count, ""});
        }
    }
    return plan;
}

std::string GradeXuankeImportResultText(const GradeXuankeImportPlan& plan) {
    return plan.passed.After("共导入成功" + FormatInt(static_cast<int>(plan.adds.size())) + "门任课\r\n有" +
                             FormatInt(plan.present) + "门任课已有");
}

void ImportGradeXuankeFile(CCourseDoc& doc, const std::string& path) {
    const std::optional<WorkbookSheet> sheet = ReadSheetToImport(path);
    if (!sheet) return;
    const CourseDocData& d = doc.Data();
    const GradeXuankeImportPlan plan =
        PlanGradeXuankeImport(*sheet, d.GradeInfo.working, d.SubjectInfo.working, d.GradeXuanke.working);
    // AddMany runs even with an empty plan. The hint follows only when something was added, while
    // the result message is shown in either case.
    doc.AddMany(plan.adds);
    if (!plan.adds.empty()) doc.UpdateAllViews(HINT_GRADEXUANKE_ADD);
    HostMessage(GradeXuankeImportResultText(plan));
}
