/*
 * Builds the head-teacher workbook from the document's working class and pair tables, and turns a
 * read sheet back into class–teacher pairs to add. PlanBanzhurenImport only reads the sheet and
 * the document. It decides row by row what to add, what counts as already present and what is
 * passed over. ImportBanzhurenFile reads the file, plans it, adds the planned pairs and then shows
 * the counts. The two result-text overloads share one wording, so the counts and the passed-over
 * rows read alike.
 */
#include "views/assignment/core/banzhuren_workbook.h"

#include <filesystem>
#include <set>

#include "document/course_doc_hint.h"
#include "document/record_lookup.h"
#include "document/values.h"
#include "platform/format.h"
#include "platform/host.h"
#include "platform/text.h"
#include "views/assignment/core/teacher_xuanke_rules.h"

Workbook BuildBanzhurenWorkbook(const CourseDocData& d) {
    const BanjiInfoIndex& classes = d.BanjiInfo.working;
    const BanzhurenIndex& pairs = d.Banzhuren.working;
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 2);
    for (int c = 1; c <= 2; ++c) {
        wb.setColumnWidth(c, 12);
        wb.setText(1, c, std::string(kBanzhurenHeaders[c - 1]));
    }
    for (int i = 0; i < classes.GetCount(); ++i) {
        const jgBanjiInfo& b = classes.GetAt(i);
        // Row 1 holds the headers, so class i lands on row i + 2; the first class is on row 2.
        const int r = i + 2;
        wb.setRowHeight(r, 15);
        wb.setText(r, 1, b.quancheng + "\r\n" + b.ID);
        const int p = pairs.FindByBanji(b.ID);
        // Column B stays empty for a class that has no pair in the table.
        if (p >= 0) wb.setText(r, 2, TeacherFullName(d, pairs.GetAt(p).teacher));
    }
    // The styled block covers the header and one row per class; with 3 classes that is rows 1..4,
    // columns 1..2.
    const CellRange block(1, 1, classes.GetCount() + 1, 2);
    wb.setHorizontalAlignment(block, HAlign::Center);
    wb.setVerticalAlignment(block, VAlign::Top);
    wb.setBorders(block);
    return wb;
}

BanzhurenImportPlan PlanBanzhurenImport(const WorkbookSheet& sheet, const CourseDocData& d) {
    BanzhurenImportPlan plan{.passed = PassedOver(sheet)};
    const BanjiInfoIndex& classes = d.BanjiInfo.working;
    const BanzhurenIndex& pairs = d.Banzhuren.working;
    const RecordLookup classOf(classes, {.what = "班级", .alsoIdeographic = false});
    const RecordLookup teacherOf(d.TeacherInfo.working, {.what = "教师", .alsoIdeographic = false});
    ListHeader header(sheet, {kBanzhurenHeaders.begin(), kBanzhurenHeaders.end()}, plan.passed);
    std::set<std::string> plannedClasses;
    std::set<std::string> plannedTeachers;
    // Rows are visited through sheet.nextRow, starting at row 2 so the header row itself is
    // skipped.
    for (int r = sheet.nextRow(2); r <= sheet.rowCount(); r = sheet.nextRow(r + 1)) {
        if (header.Passes(r)) continue;
        // A class without a teacher names no pair: nothing of it is passed over.
        if (CellIsBlank(sheet.at(r, 2))) continue;
        // The class is resolved before the teacher, so a row where both are unknown is passed over
        // for the class's reason.
        NamedRecord named = classOf.Find(sheet.at(r, 1));
        if (named.id.empty()) {
            plan.passed.Row(r, std::move(named.why));
            continue;
        }
        const std::string& banji = named.id;
        NamedRecord namedTeacher = teacherOf.Find(sheet.at(r, 2));
        if (namedTeacher.id.empty()) {
            plan.passed.Row(r, std::move(namedTeacher.why));
            continue;
        }
        const std::string& teacher = namedTeacher.id;
        // A pair is one-to-one. A class or teacher already paired in the table, or planned by an
        // earlier row, makes the row count as present rather than added. For example, two rows
        // naming the same teacher give one add and one present.
        if (pairs.FindByBanji(banji) >= 0 || pairs.FindByTeacher(teacher) >= 0 || plannedClasses.count(banji) ||
            plannedTeachers.count(teacher)) {
            ++plan.present;
            continue;
        }
        // The sets grow only here, so every later row is checked against all pairs planned before
        // it.
        plannedClasses.insert(banji);
        plannedTeachers.insert(teacher);
        plan.adds.push_back({banji, teacher});
    }
    return plan;
}

std::string BanzhurenImportResultText(int added, int present) {
    return "共导入成功" + FormatInt(added) + "位教师\r\n有" + FormatInt(present) + "位教师已有";
}

std::string BanzhurenImportResultText(const BanzhurenImportPlan& plan) {
    return plan.passed.After(BanzhurenImportResultText(static_cast<int>(plan.adds.size()), plan.present));
}

void ImportBanzhurenFile(CCourseDoc& doc, const std::string& path) {
    const std::optional<WorkbookSheet> sheet = ReadSheetToImport(path);
    if (!sheet) return;
    const BanzhurenImportPlan plan = PlanBanzhurenImport(*sheet, doc.Data());
    // AddMany is called even for an empty plan, but the hint is sent only when something was
    // added.
    doc.AddMany(plan.adds);
    if (!plan.adds.empty()) doc.UpdateAllViews(HINT_BANZHUREN_ADD);
    // The message is shown on every path that got as far as planning, including when nothing was
    // added.
    HostMessage(BanzhurenImportResultText(plan));
}
