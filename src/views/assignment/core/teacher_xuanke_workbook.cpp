/*
 * Writes the class-by-subject assignment grid and the teacher workload sheet, and reads a grid
 * back into assignments to add. Planning an import is kept apart from applying it:
 * PlanTeacherXuankeImport only reads the document and a working copy of the assignment table,
 * recording adds, cells naming existing assignments and places passed over.
 * ImportTeacherXuankeFile then applies the adds in one batch and sends a single hint. The grid
 * mode decides which columns hold teachers and which hold counts, so an import must use the mode
 * its sheet was laid out in.
 */
#include "views/assignment/core/teacher_xuanke_workbook.h"

#include <algorithm>
#include <filesystem>

#include "document/course_doc_hint.h"
#include "document/record_lookup.h"
#include "document/subject_type_text.h"
#include "document/values.h"
#include "model/identifiers.h"
#include "platform/format.h"
#include "platform/host.h"
#include "platform/text.h"
#include "views/assignment/core/course_assignment_rules.h"

namespace {

// Subjects that get a column: every type but self-study, in pinyin order.
std::vector<const jgSubjectInfo*> GridSubjects(const SubjectInfoIndex& subjects) {
    std::vector<const jgSubjectInfo*> out;
    for (int i = 0; i < subjects.GetCount(); ++i) {
        const jgSubjectInfo& s = subjects.GetAtByPinyin(i);
        if (s.type != 4) out.push_back(&s);
    }
    return out;
}

// A cell whose class's grade has no course of the subject.
PassCause NoGradeCourseCause(const CourseDocData& d, const std::string& grade, const std::string& subject) {
    // When the grade or subject record is missing, the raw identifier is quoted instead of a full
    // name.
    const int g = d.GradeInfo.working.FindById(grade);
    const int s = d.SubjectInfo.working.FindById(subject);
    return {"年级选课中\"" + CauseQuote(g >= 0 ? d.GradeInfo.working.GetAt(g).quancheng : grade) + "\"没有\"" +
            CauseQuote(s >= 0 ? d.SubjectInfo.working.GetAt(s).quancheng : subject) + "\""};
}

constexpr long kBlack = 0;
constexpr long kDarkBlue = 170L * 65536L;  // RGB(0, 0, 170) as Excel's BGR long

}  // namespace

Workbook BuildTeacherXuankeGrid(const CourseDocData& d, XuankeGridMode mode) {
    const bool counts = mode == XuankeGridMode::WithCounts;
    const std::vector<const jgSubjectInfo*> subjects = GridSubjects(d.SubjectInfo.working);
    const BanjiInfoIndex& classes = d.BanjiInfo.working;
    const TeacherXuankeIndex& tx = d.TeacherXuanke.working;
    // With counts each subject takes two columns, so subject k sits at 2k+2 (k=0 → B, k=1 → D with
    // its count in E); without counts it is k+2.
    auto column = [counts](std::size_t k) { return counts ? 2 * static_cast<int>(k) + 2 : static_cast<int>(k) + 2; };

    Workbook wb = Workbook::create();
    wb.freezeAt(2, 2);
    for (std::size_t k = 0; k < subjects.size(); ++k) {
        const jgSubjectInfo& s = *subjects[k];
        const int c = column(k);
        wb.setColumnWidth(c, 8);
        wb.setHorizontalAlignment(CellRange(1, c), HAlign::Center);
        wb.setVerticalAlignment(CellRange(1, c), VAlign::Top);
        wb.setText(1, c,
                   s.quancheng + "\r\n" + SubjectTypeText(s.type, SubjectTypeStyle::Parenthesis) + "\r\n" + s.ID);
        if (counts) {
            wb.setColumnWidth(c + 1, 5);
            wb.setHorizontalAlignment(CellRange(1, c + 1), HAlign::Center);
            wb.setText(1, c + 1, "节数");
        }
    }
    // Row 1 is set to 15 here and to 33 at the end, so the header row finishes at 33.
    wb.setRowHeight(1, 15);
    wb.setColumnWidth(1, 12);
    for (int j = 0; j < classes.GetCount(); ++j) {
        const jgBanjiInfo& b = classes.GetAt(j);
        wb.setRowHeight(j + 2, 15);
        wb.setHorizontalAlignment(CellRange(j + 2, 1), HAlign::Center);
        wb.setVerticalAlignment(CellRange(j + 2, 1), VAlign::Top);
        wb.setText(j + 2, 1, b.quancheng + "\r\n" + b.ID);
    }
    for (int j = 0; j < classes.GetCount(); ++j) {
        const std::string& banji = classes.GetAt(j).ID;
        for (std::size_t k = 0; k < subjects.size(); ++k) {
            // Only the first assignment found for the class and subject fills the cell; other
            // teachers of the same pair are not written.
            const int first = tx.FindFirstByBanjiSubject(banji, subjects[k]->ID);
            if (first < 0) continue;
            const jgTeacherXuanke x = tx.GetAtByBanji(first);
            const int t = d.TeacherInfo.working.FindById(x.teacher);
            const int c = column(k);
            const CellRange cells(j + 2, c, j + 2, counts ? c + 1 : c);
            wb.setHorizontalAlignment(cells, HAlign::Center);
            wb.setVerticalAlignment(cells, VAlign::Center);
            // A teacher whose record is gone leaves the name cell empty, while the count is still
            // written.
            wb.setText(j + 2, c, t >= 0 ? d.TeacherInfo.working.GetAt(t).quancheng : std::string());
            if (counts) wb.setNumber(j + 2, c + 1, x.num);
        }
    }
    // Example: three subjects with counts end at column(2)+1 = 7 (G); with no subjects the border
    // covers column A only.
    const int lastColumn = subjects.empty() ? 1 : column(subjects.size() - 1) + (counts ? 1 : 0);
    wb.setBorders(CellRange(1, 1, classes.GetCount() + 1, lastColumn), XlColor::FromExcel(kBlack));
    wb.setRowHeight(1, 33);
    return wb;
}

Workbook BuildWorkloadWorkbook(const CourseDocData& d, int* unsupported) {
    const TeacherInfoIndex& teachers = d.TeacherInfo.working;
    const TeacherXuankeIndex& tx = d.TeacherXuanke.working;
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 2);
    auto format = [&wb](int r, int c) {
        wb.setColumnWidth(c, 12);
        wb.setHorizontalAlignment(CellRange(r, c), HAlign::Center);
        wb.setVerticalAlignment(CellRange(r, c), VAlign::Top);
    };
    const char* headers[] = {"姓名", "正课节数", "晚自习节数", "早读节数", "总节数"};
    for (int c = 1; c <= 5; ++c) {
        format(1, c);
        wb.setText(1, c, headers[c - 1]);
    }
    int others = 0;
    for (int i = 0; i < teachers.GetCount(); ++i) {
        const jgTeacherInfo& t = teachers.GetAtByPinyin(i);
        int regular = 0, evening = 0, morning = 0;
        const int first = tx.FindFirstByTeacher(t.ID);
        if (first >= 0) {
            // A teacher's assignments are read as the contiguous range from the first to the last
            // match in table order.
            for (int k = first, last = tx.FindLastByTeacher(t.ID); k <= last; ++k) {
                const jgTeacherXuanke x = tx.GetAt(k);
                const int s = subjects.FindById(x.subject);
                // A subject whose record is gone reads as type 0 and so counts as unsupported.
                const int type = s >= 0 ? subjects.GetAt(s).type : 0;
                // The columns go regular, evening, morning (types 1, 3, 2); any other type adds to
                // no column, the total included.
                if (type == 1) regular += x.num;
                else if (type == 2) morning += x.num;
                else if (type == 3) evening += x.num;
                else ++others;
            }
        }
        const int r = i + 2;
        for (int c = 1; c <= 5; ++c) format(r, c);
        wb.setText(r, 1, t.quancheng);
        wb.setNumber(r, 2, regular);
        wb.setNumber(r, 3, evening);
        wb.setNumber(r, 4, morning);
        wb.setNumber(r, 5, regular + evening + morning);
    }
    wb.setBorders(CellRange(1, 1, teachers.GetCount() + 1, 5), XlColor::FromExcel(kDarkBlue));
    // The count is only written when the caller passed a pointer.
    if (unsupported) *unsupported = others;
    return wb;
}

Workbook BuildWorkloadWorkbookReporting(const CourseDocData& d) {
    int unsupported = 0;
    Workbook wb = BuildWorkloadWorkbook(d, &unsupported);
    // One message per unsupported assignment: three such assignments show the same message three
    // times.
    for (int i = 0; i < unsupported; ++i) HostMessage(kUnsupportedSubjectTypeText);
    return wb;
}

TeacherXuankeImportPlan PlanTeacherXuankeImport(const WorkbookSheet& sheet, const CourseDocData& d,
                                                XuankeGridMode mode) {
    const bool counts = mode == XuankeGridMode::WithCounts;
    const int step = counts ? 2 : 1;
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    TeacherXuankeImportPlan plan{.passed = PassedOver(sheet)};
    const RecordLookup subjectOf(subjects, {.what = "科目"});
    const RecordLookup classOf(d.BanjiInfo.working, {.what = "班级"});
    const RecordLookup teacherOf(d.TeacherInfo.working, {.what = "教师"});
    HeadingColumns columns(sheet, 2, step, subjectOf, plan.passed);
    // One growing copy: the rows planned so far take free lessons from later cells.
    TeacherXuankeIndex planned = d.TeacherXuanke.working;
    const FreeLessonTables tables{d.GradeXuanke.working, planned, d.Hebanke.working, d.Danshuangke.working};
    // Rows are visited from row 2, each advance asking the sheet for the next row from r + 1.
    for (int r = sheet.nextRow(2); r <= sheet.rowCount(); r = sheet.nextRow(r + 1)) {
        if (columns.PassesHeaderRow(r)) continue;
        const std::string banji = RowRecord(sheet, r, classOf, plan.passed);
        // An empty class identifier skips the whole row.
        if (banji.empty()) continue;
        // The subject columns whose name or count cell holds a value, each once.
        int last = 0;
        for (int held = sheet.nextCol(r, 2); held <= sheet.colCount(); held = sheet.nextCol(r, held + 1)) {
            // Snaps any filled column to its subject's first column: with counts, held 3 (a count
            // cell) → 3 − 1 % 2 = 2, and held 4 → 4; without counts step is 1 and c equals held.
            // Because columns arrive in ascending order, last keeps a subject whose teacher and
            // count cells are both filled from being handled twice.
            const int c = held - (held - 2) % step;
            if (c == last) continue;
            last = c;
            const std::string& subject = columns.At(c);
            if (subject.empty()) continue;
            const CellValue teacherCell = sheet.at(r, c);
            const CellValue countCell = counts ? sheet.at(r, c + 1) : CellValue();
            if (CellIsBlank(teacherCell)) {
                // A blank teacher with a count that does not say none is reported; a blank teacher
                // with no count is skipped silently.
                if (!CountSaysNone(countCell)) plan.passed.Cell(r, c, EmptyCause("教师"));
                continue;
            }
            NamedRecord teacher = teacherOf.Find(teacherCell);
            if (teacher.id.empty()) {
                plan.passed.Cell(r, c, std::move(teacher.why));
                continue;
            }
            // In mode 2, n stays 0 until it is set from the free lessons.
            int n = 0;
            if (counts) {
                n = VariantToInt(countCell);
                if (n <= 0) {
                    // The cause is placed on the count cell, not the teacher cell.
                    plan.passed.Cell(r, c + 1, CellIsBlank(countCell)
                                                   ? EmptyCause("节数")
                                                   : NotPositiveCause("节数", VariantToString(countCell)));
                    continue;
                }
            }
            jgTeacherXuanke rec{std::move(teacher.id), banji, subject, n};
            // An assignment already there counts as such, whatever lessons are left.
            if (planned.Contains(rec)) {
                ++plan.present;
                continue;
            }
            // The grade is the class's parent identifier; a grade without a course of the subject
            // is passed over before any lessons are counted.
            const std::string grade = GetParentId(banji);
            if (d.GradeXuanke.working.Find(grade, subject) < 0) {
                plan.passed.Cell(r, c, NoGradeCourseCause(d, grade, subject));
                continue;
            }
            // Free lessons already exclude assignments planned by earlier cells, because tables
            // reads planned.
            const int free = RemainingLessons(tables, banji, subject);
            // Mode 1 needs n ≤ free, and mode 2 only needs free > 0. Example: n = 5 with free = −1
            // reports "节数5多于空余的0节", the negative value clamped to 0.
            if (counts ? n > free : free <= 0) {
                if (counts)
                    plan.passed.Cell(r, c + 1, {"节数" + FormatInt(n) + "多于空余的" + FormatInt(std::max(free, 0)) + "节"});
                else
                    plan.passed.Cell(r, c, {"没有空余的节数"});
                continue;
            }
            // Mode 2 gives the teacher every free lesson, so free = 4 gives num = 4, and a later
            // cell for the same class and subject then finds none free.
            if (!counts) rec.num = free;
            // Inserting into planned before the next cell lets Contains and RemainingLessons see
            // this add.
            planned.Insert(rec);
            plan.adds.push_back(rec);
        }
    }
    return plan;
}

std::string TeacherXuankeImportResultText(const TeacherXuankeImportPlan& plan) {
    return plan.passed.After("共导入成功" + FormatInt(static_cast<int>(plan.adds.size())) + "门任课\r\n有" +
                             FormatInt(plan.present) + "门任课已有");
}

void ImportTeacherXuankeFile(CCourseDoc& doc, const std::string& path, XuankeGridMode mode) {
    std::error_code ec;
    // With the error_code overload, a failure to check counts as a missing file instead of
    // throwing.
    if (!std::filesystem::exists(std::filesystem::path(path), ec)) {
        HostMessage(path + " 不存在!");
        return;
    }
    TeacherXuankeImportPlan plan;
    WorkbookError error;
    bool read = false;
    {
        // The wait cursor covers reading, planning and adding only; the messages below are shown
        // after the guard's scope ends.
        WaitCursorGuard wait;
        const std::optional<WorkbookSheet> sheet = ReadFirstSheet(path, &error);
        if (sheet) {
            read = true;
            plan = PlanTeacherXuankeImport(*sheet, doc.Data(), mode);
            // All planned adds go in one batch, and the views are notified once below rather than
            // once per record.
            doc.AddMany(plan.adds);
        }
    }
    // read separates an unreadable file from a read sheet that yields no adds; only the unreadable
    // file shows the workbook error.
    if (!read) {
        ShowWorkbookError(error);
        return;
    }
    // The counts message is shown even when nothing was added.
    if (!plan.adds.empty()) doc.UpdateAllViews(HINT_TEACHERXUANKE_ADD);
    HostMessage(TeacherXuankeImportResultText(plan));
}
