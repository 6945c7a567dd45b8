/*
 * Builds the subject distribution view. CountFenbu walks every school slot and collects, for each
 * slot, the classes of the chosen grades that have a lesson of the subject. The cell, tooltip and
 * export helpers then look those rows up by slot code. The list helpers fill the subject and grade
 * pickers that supply CountFenbu with its subject ID and grade IDs. Each helper returns new values
 * and keeps no state between calls.
 */
#include "substitute/core/subject_fenbu.h"

#include <algorithm>

#include "document/lesson_refs.h"
#include "model/identifiers.h"
#include "platform/format.h"

namespace {

// A linear scan that returns the first row whose slot code matches, or null; later rows with the
// same code are never seen.
const jgSubjectFenbu* FindRow(const std::vector<jgSubjectFenbu>& fenbuList, int code) {
    for (const jgSubjectFenbu& row : fenbuList)
        if (row.ts.GetCode() == code) return &row;
    return nullptr;
}

const char* TypeTag(int type) {
    switch (type) {
    case 1: return "[正课]";
    case 2: return "[早读]";
    case 3: return "[晚自习]";
    case 4: return "[自习]";
    default: return "";
    }
}

}  // namespace

std::vector<jgSubjectFenbu> CountFenbu(const CourseAllIndex& courses, const SchoolStructure& school,
                                       const BanjiInfoIndex& classes, const std::string& subjectId,
                                       const std::vector<std::string>& gradeIds) {
    std::vector<jgSubjectFenbu> rows;
    rows.reserve(school.slots.size());
    for (const Timeslice& ts : school.slots) {
        jgSubjectFenbu row;
        row.ts = ts;
        // The subject-ordered index holds the subject's lessons at a slot as the contiguous range
        // first..last. A negative first means there are none, and the row is still pushed empty.
        const int first = courses.FindFirstSubjectAt(subjectId, ts);
        if (first >= 0) {
            const int last = courses.FindLastSubjectAt(subjectId, ts);
            for (int i = first; i <= last; ++i) {
                const jgCourseAll& lesson = courses.GetAtBySubject(i);
                // Skips a class already collected, so two lessons of one class in a slot count it
                // once.
                if (row.banjiInfo.FindById(lesson.banji) >= 0) continue;
                // Keeps only classes whose parent (grade) ID is in gradeIds; an empty gradeIds
                // therefore keeps nothing.
                if (std::find(gradeIds.begin(), gradeIds.end(), GetParentId(lesson.banji)) == gradeIds.end()) continue;
                row.banjiInfo.Insert(LessonBanji(classes, lesson));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::array<std::string, 3> FenbuCellLines(const jgSubjectFenbu& row) {
    std::array<std::string, 3> lines;
    const int n = row.banjiInfo.GetCount();
    for (int i = 0; i < n; ++i) {
        if (i == 10) {
            lines[1] += "..";
            break;
        }
        lines[i < 5 ? 0 : 1] += row.banjiInfo.GetAt(i).jiancheng + " ";
        lines[2] = "共" + FormatInt(n) + "班";
    }
    return lines;
}

std::string FenbuTooltipText(const std::vector<jgSubjectFenbu>& fenbuList, const Timeslice& ts) {
    const jgSubjectFenbu* row = FindRow(fenbuList, ts.GetCode());
    std::string text;
    if (!row) return text;
    // Counting j from 1 puts the line break after the 10th, 20th and later names.
    for (int j = 1; j <= row->banjiInfo.GetCount(); ++j) {
        text += row->banjiInfo.GetAt(j - 1).jiancheng + " ";
        if (j % 10 == 0) text += "\r\n";
    }
    return text;
}

std::vector<FenbuListEntry> FenbuSubjectEntries(const SubjectInfoIndex& subjects, int typeFilter) {
    std::vector<FenbuListEntry> entries;
    for (int i = 0; i < subjects.GetCount(); ++i) {
        const jgSubjectInfo& s = subjects.GetAtByPinyin(i);
        if (typeFilter != kFenbuAllTypes && typeFilter != s.type) continue;
        entries.push_back({s.quancheng + TypeTag(s.type), s.ID, false});
    }
    return entries;
}

std::vector<FenbuListEntry> FenbuGradeEntries(const GradeXuankeIndex& assignments, const GradeInfoIndex& grades,
                                              const std::string& subjectId) {
    std::vector<FenbuListEntry> entries;
    const int first = assignments.FindFirstBySubject(subjectId);
    if (first < 0) return entries;
    const int last = assignments.FindLastBySubject(subjectId);
    for (int i = first; i <= last; ++i) {
        const int g = grades.FindById(assignments.GetAtBySubject(i).grade);
        if (g < 0) continue;
        const jgGradeInfo& grade = grades.GetAt(g);
        // Inserting at the front reverses the order of the assignment range. Because 全校 is
        // inserted last, it ends up on top.
        entries.insert(entries.begin(), {grade.quancheng, grade.ID, false});
    }
    entries.insert(entries.begin(), {"全校", {}, true});
    return entries;
}

Workbook BuildSubjectFenbuWorkbook(const SchoolStructure& school, const std::vector<jgSubjectFenbu>& fenbuList) {
    // Periods per half-day: early reading (0), morning (1), afternoon (2) and evening (3). The
    // same numbers are the half-day digit of the slot codes used below.
    const int z = school.GetKejieNum(0);
    const int m = school.GetKejieNum(1);
    const int a = school.GetKejieNum(2);
    const int e = school.GetKejieNum(3);
    const int days = school.xingqi.GetCount();
    const int lastCol = days + 2;
    // A noon-break row appears only when there are periods both before and after noon. The
    // after-school row needs morning-side periods plus any afternoon or evening ones.
    const bool noon = z + m > 0 && a > 0;
    const bool afterSchool = z + m > 0 && a + e > 0;
    // Example: z=1, m=4, a=3, e=2 with both break rows gives lastRow 3+10+2 = 15. That is early
    // reading on row 4, morning 5–8, noon 9, afternoon 10–12, activities 13 and evening 14–15.
    const int lastRow = 3 + z + m + a + e + (noon ? 1 : 0) + (afterSchool ? 1 : 0);

    const FontSpec label{std::string("仿宋"), 12.0, {}};
    const FontSpec content{std::string("仿宋"), 8.0, {}};

    // The half-day blocks top to bottom: first row, number of periods, labels.
    struct Block {
        int wubie;
        int first;
        int count;
        const char* name;  // column A over several periods
    };
    std::vector<Block> blocks;
    int noonRow = 0;
    int afterSchoolRow = 0;
    // Rows 1 and 2 are the merged title rows and row 3 is the weekday header, so periods start at
    // row 4; the break rows are claimed with r++ in between.
    int r = 4;
    blocks.push_back({0, r, z, "早\r\n\r\n读"});
    r += z;
    blocks.push_back({1, r, m, "上\r\n\r\n午"});
    r += m;
    if (noon) noonRow = r++;
    blocks.push_back({2, r, a, "下\r\n\r\n午"});
    r += a;
    if (afterSchool) afterSchoolRow = r++;
    blocks.push_back({3, r, e, "晚\r\n\r\n上"});

    Workbook wb = Workbook::create();
    // Column widths.
    for (int c = 3; c <= lastCol; ++c) wb.setColumnWidth(c, 20);
    wb.setColumnWidth(1, 5);
    wb.setColumnWidth(2, 15);
    // Row formats.
    wb.setHorizontalAlignment(CellRange(1, 1, 1, lastCol), HAlign::Center);
    wb.setRowHeight(1, 20);
    wb.setRowHeight(2, 20);
    wb.setHorizontalAlignment(CellRange(3, 1, 3, 2), HAlign::Center);
    wb.setRowHeight(3, 30);
    for (const Block& b : blocks) {
        // Morning periods get the shorter 30 height only when there is no early reading; every
        // other period gets 50.
        const double height = b.wubie == 1 && z == 0 ? 30 : 50;
        for (int k = 0; k < b.count; ++k) {
            wb.setRowHeight(b.first + k, height);
            wb.setHorizontalAlignment(CellRange(b.first + k, 2), HAlign::Center);
        }
    }
    // A break row number of 0 means the row is absent; real rows start at 4, so 0 cannot collide
    // with one.
    for (int breakRow : {noonRow, afterSchoolRow}) {
        if (!breakRow) continue;
        wb.setRowHeight(breakRow, 20);
        wb.setHorizontalAlignment(CellRange(breakRow, 2), HAlign::Center);
    }
    // Merges.
    wb.merge(CellRange(1, 1, 1, lastCol));
    wb.merge(CellRange(2, 1, 2, lastCol));
    wb.merge(CellRange(3, 1, 3, 2));
    for (const Block& b : blocks) {
        if (b.count == 0) continue;
        // A lone early-reading period merges A:B and is labelled 早读 without a period number. Any
        // other block merges column A down its periods.
        if (b.wubie == 0 && b.count == 1) wb.merge(CellRange(b.first, 1, b.first, 2));
        else wb.merge(CellRange(b.first, 1, b.first + b.count - 1, 1));
    }
    for (int breakRow : {noonRow, afterSchoolRow})
        if (breakRow) wb.merge(CellRange(breakRow, 1, breakRow, lastCol));
    // The table, then the diagonal of the corner.
    const CellRange table(3, 1, lastRow, lastCol);
    wb.setBorders(table, XlColor::Automatic());
    wb.setHorizontalAlignment(table, HAlign::Center);
    wb.setDiagonalDown(CellRange(3, 1, 3, 2));
    // Texts.
    wb.setText(1, 1, "");
    wb.setCharactersFont(1, 1, FontSpec{std::string("黑体"), 20.0, {}});
    wb.setText(3, 1, "           星期\r\n课节");
    wb.setFont(CellRange(3, 1), label);
    wb.setHorizontalAlignment(CellRange(3, 1), HAlign::Left);
    for (int i = 0; i < days; ++i) {
        wb.setText(3, 3 + i, school.xingqi.GetAtByXuhao(i).quancheng);
        wb.setFont(CellRange(3, 3 + i), label);
    }
    auto labelText = [&](int row, int col, const std::string& text) {
        wb.setText(row, col, text);
        wb.setFont(CellRange(row, col), label);
    };
    for (const Block& b : blocks) {
        if (b.count == 0) continue;
        if (b.wubie == 0 && b.count == 1) {
            labelText(b.first, 1, "早读");
        } else {
            labelText(b.first, 1, b.name);
            for (int k = 1; k <= b.count; ++k) labelText(b.first + k - 1, 2, "第" + FormatInt(k) + "节");
        }
    }
    // Into column B of the merged row, as the sheet has always had them.
    if (noonRow) labelText(noonRow, 2, "午 间 休 息");
    if (afterSchoolRow) labelText(afterSchoolRow, 2, "课 外 活 动");
    // Contents.
    for (const Block& b : blocks)
        for (int k = 1; k <= b.count; ++k)
            for (int i = 0; i < days; ++i) {
                const int day = school.xingqi.GetAtByXuhao(i).tian;
                // Rebuilds the slot code as day*100 + half-day*10 + period. For example, day 3,
                // afternoon (2), period 4 gives 324. A slot missing from fenbuList leaves its cell
                // blank.
                const jgSubjectFenbu* row = FindRow(fenbuList, day * 100 + b.wubie * 10 + k);
                if (!row) continue;
                std::string text;
                for (int j = 1; j <= row->banjiInfo.GetCount(); ++j) {
                    text += row->banjiInfo.GetAt(j - 1).jiancheng + " ";
                    // Five names per line here, against ten in the tooltip.
                    if (j % 5 == 0) text += "\r\n";
                }
                const int rr = b.first + k - 1;
                wb.setFont(CellRange(rr, 3 + i), content);
                wb.setText(rr, 3 + i, text);
            }
    // Zero height hides the row just below the table.
    wb.setRowHeight(lastRow + 1, 0);
    return wb;
}
