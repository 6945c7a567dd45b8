/*
 * Lays out whole-school timetables on a worksheet, one class per column or per pair of rows. Both
 * writers first write the class headers, then stop if the week has no days or no periods;
 * otherwise they walk the days, the four half-days and their periods, merging label blocks and
 * writing the two texts SchoolCellTextsFor builds for each class and slot. The row or column
 * arithmetic in both writers rests on the period counts from WeekOf. Finish borders, centres and
 * shrinks the covered area last.
 */
#include "printing/core/school_workbooks.h"

#include <algorithm>

#include "document/lesson_refs.h"
#include "platform/format.h"

namespace {

struct Part {
    std::string subject;
    std::string teacher;
    std::string room;
};

// Empty when the lesson names no room; otherwise the room's short name, or its full name when the
// short one is empty, in square brackets.
std::string RoomText(const CourseDocData& d, const jgCourseAll& l) {
    if (l.JiaoshiBanji.empty()) return {};
    const jgJiaoshiBanjiInfo& r = LessonJiaoshiBanji(d, l);
    return "[" + (r.jiancheng.empty() ? r.quancheng : r.jiancheng) + "]";
}

void CentreBoth(Workbook& wb, const CellRange& r) {
    wb.setHorizontalAlignment(r, HAlign::Center);
    wb.setVerticalAlignment(r, VAlign::Center);
}

// n holds the period counts of the four half-days, clamped at 0; P is their sum and D the number
// of days.
struct Week {
    int n[4] = {0, 0, 0, 0};
    int P = 0;
    int D = 0;
};

Week WeekOf(const CCourseDoc& doc) {
    Week w;
    const jgSchoolInfo& info = doc.WorkingSchool().info;
    const int n[4] = {info.zaodunum, info.mornum, info.aftnum, info.evenum};
    for (int k = 0; k < 4; ++k) {
        w.n[k] = std::max(0, n[k]);
        w.P += w.n[k];
    }
    w.D = doc.WorkingSchool().xingqi.GetCount();
    return w;
}

std::string PeriodLabel(int k) { return "第" + FormatInt(k) + "节"; }

constexpr const char* kStackedLabels[4] = {"早\r\n读", "上\r\n\r\n午", "下\r\n\r\n午", "晚\r\n\r\n上"};
constexpr const char* kLineLabels[4] = {"早 读", "上 午", "下 午", "晚 上"};
constexpr const char* kOneZaodu = "早 读";

// Covers rows 1 to lastRow and columns 1 to lastCol, with border colour index 0.
void Finish(Workbook& wb, int lastRow, int lastCol) {
    const CellRange all(1, 1, lastRow, lastCol);
    wb.setBorders(all, XlColor::FromExcel(0));
    wb.setHorizontalAlignment(all, HAlign::Center);
    wb.setShrinkToFit(all, true);
}

}  // namespace

// The first lesson's type decides the layout: 1 and 2 give one lesson, 2 tagging the teacher with
// 合班; 3 walks every lesson from first to last, ds 1 filling the first part and any other value the
// second; 4 gives subject and room without a teacher; other types leave both parts empty. The
// parts are always joined by a space, so a lesson with only a first part gives "Math[A1] ".
std::optional<SchoolCellTexts> SchoolCellTextsFor(const CCourseDoc& doc, const std::string& banjiId,
                                                  const Timeslice& ts) {
    const CourseDocData& d = doc.Data();
    const CourseAllIndex& lessons = d.CourseAll.working;
    const int first = lessons.FindFirstBanjiAt(banjiId, ts);
    const int last = lessons.FindLastBanjiAt(banjiId, ts);
    if (first < 0 || last < 0) return std::nullopt;
    const auto subject = [&](const jgCourseAll& l) { return LessonSubject(d, l).quancheng; };
    const auto teacher = [&](const jgCourseAll& l) { return LessonTeacher(d, l).quancheng; };
    Part odd;
    Part even;
    const jgCourseAll lesson = lessons.GetAtByBanji(first);
    switch (lesson.type) {
    case 1:
    case 2:
        odd.subject = subject(lesson);
        odd.teacher = teacher(lesson) + (lesson.type == 2 ? "(合班)" : "");
        odd.room = RoomText(d, lesson);
        break;
    case 3:
        for (int i = first; i <= last; ++i) {
            const jgCourseAll l = lessons.GetAtByBanji(i);
            if (l.ds == 1) {
                odd.subject = subject(l);
                odd.teacher = teacher(l) + "(单)";
                odd.room += RoomText(d, l);
            } else {
                even.subject = subject(l);
                even.teacher = teacher(l) + "(双)";
                even.room = RoomText(d, l);
            }
        }
        break;
    case 4:
        odd.subject = subject(lesson);
        odd.room = RoomText(d, lesson);
        break;
    default: break;
    }
    return SchoolCellTexts{odd.subject + odd.room + " " + even.subject + even.room, odd.teacher + " " + even.teacher};
}

void WriteClassesAcross(Workbook& wb, const CCourseDoc& doc, int rowsPerPeriod, int classWidth) {
    // At least two rows per period, one for subjects and one for teachers; any extra rows stay
    // empty.
    const int R = std::max(2, rowsPerPeriod);
    const BanjiInfoIndex& classes = doc.Data().BanjiInfo.working;
    const int N = classes.GetCount();
    // L is the last column: three label columns plus one per class.
    const int L = 3 + N;
    const Week w = WeekOf(doc);
    wb.freezeAt(2, 4);
    for (int i = 0; i < N; ++i) {
        wb.setColumnWidth(4 + i, classWidth);
        wb.setHorizontalAlignment(CellRange(1, 4 + i), HAlign::Center);
        wb.setText(1, 4 + i, classes.GetAt(i).jiancheng);
    }
    // With no days or no periods only the class headers are written and Finish is not called, so
    // there are no borders.
    if (w.D == 0 || w.P == 0) return;

    int lastRow = 1;
    for (int j = 0; j < w.D; ++j) {
        const jgXingqiInfo& day = doc.WorkingSchool().xingqi.GetAtByXuhao(j);
        // Each day takes R * P rows plus one separator row: with R = 2 and P = 8 the first day
        // spans rows 2 to 17, row 18 is merged across all columns, and the next day starts at row
        // 19.
        const int S = 2 + j * (R * w.P + 1);
        const int E = S + R * w.P - 1;
        const CellRange dayRange(S, 1, E, 1);
        wb.merge(dayRange);
        wb.setColumnWidth(1, 6);
        CentreBoth(wb, dayRange);
        wb.setText(S, 1, day.quancheng);
        wb.merge(CellRange(E + 1, 1, E + 1, L));
        // Finish stops at the last day's final period row, leaving out the separator after it.
        lastRow = E;

        int r = S;
        for (int h = 0; h < 4; ++h) {
            const int n = w.n[h];
            if (n == 0) continue;
            // A half-day with a single morning-reading period merges columns B and C into one
            // label and gets no period label.
            const bool oneZaodu = h == 0 && n == 1;
            if (oneZaodu) {
                const CellRange block(r, 2, r + R - 1, 3);
                wb.merge(block);
                wb.setColumnWidth(block, 6);
                CentreBoth(wb, block);
                wb.setText(r, 2, kOneZaodu);
            } else {
                const CellRange block(r, 2, r + R * n - 1, 2);
                wb.merge(block);
                wb.setColumnWidth(2, 6);
                CentreBoth(wb, block);
                wb.setText(r, 2, kStackedLabels[h]);
            }
            for (int k = 1; k <= n; ++k) {
                const int row = r + R * (k - 1);
                if (!oneZaodu) {
                    const CellRange label(row, 3, row + R - 1, 3);
                    wb.merge(label);
                    wb.setColumnWidth(3, 10);
                    CentreBoth(wb, label);
                    wb.setText(row, 3, PeriodLabel(k));
                }
                for (int i = 0; i < N; ++i)
                    if (const auto texts = SchoolCellTextsFor(doc, classes.GetAt(i).ID, Timeslice{day.tian, k, h})) {
                        wb.setText(row, 4 + i, texts->subjects);
                        wb.setText(row + 1, 4 + i, texts->teachers);
                    }
            }
            // Moves past this half-day's R * n rows so the next half-day starts below it.
            r += R * n;
        }
    }
    Finish(wb, lastRow, L);
}

void WriteClassesDown(Workbook& wb, const CCourseDoc& doc) {
    const BanjiInfoIndex& classes = doc.Data().BanjiInfo.working;
    const int N = classes.GetCount();
    // M is the last row: three header rows plus two per class.
    const int M = 3 + 2 * N;
    const Week w = WeekOf(doc);
    wb.freezeAt(4, 2);
    for (int i = 0; i < N; ++i) {
        const CellRange label(4 + 2 * i, 1, 5 + 2 * i, 1);
        wb.merge(label);
        wb.setColumnWidth(1, 12);
        wb.setHorizontalAlignment(label, HAlign::Center);
        wb.setText(4 + 2 * i, 1, classes.GetAt(i).jiancheng);
    }
    // As in WriteClassesAcross, an empty week stops after the class labels, without borders.
    if (w.D == 0 || w.P == 0) return;

    int lastCol = 1;
    for (int j = 0; j < w.D; ++j) {
        const jgXingqiInfo& day = doc.WorkingSchool().xingqi.GetAtByXuhao(j);
        // Each day takes P columns plus a narrow separator column merged over all rows: with P = 8
        // the first day spans columns 2 to 9, column 10 separates it, and the next day starts at
        // column 11.
        const int C0 = 2 + j * (w.P + 1);
        const int C1 = C0 + w.P - 1;
        const CellRange dayRange(1, C0, 1, C1);
        wb.merge(dayRange);
        CentreBoth(wb, dayRange);
        wb.setText(1, C0, day.quancheng);
        wb.merge(CellRange(1, C1 + 1, M, C1 + 1));
        wb.setColumnWidth(C1 + 1, 2);
        lastCol = C1;

        int c = C0;
        for (int h = 0; h < 4; ++h) {
            const int n = w.n[h];
            if (n == 0) continue;
            const bool oneZaodu = h == 0 && n == 1;
            // A single morning-reading period merges rows 2 and 3 of its one column; otherwise the
            // half-day label spans its n columns in row 2 and row 3 holds the period labels.
            const CellRange block = oneZaodu ? CellRange(2, c, 3, c) : CellRange(2, c, 2, c + n - 1);
            wb.merge(block);
            CentreBoth(wb, block);
            wb.setText(2, c, oneZaodu ? kOneZaodu : kLineLabels[h]);
            for (int k = 1; k <= n; ++k) {
                const int col = c + k - 1;
                if (!oneZaodu) {
                    CentreBoth(wb, CellRange(3, col));
                    wb.setText(3, col, PeriodLabel(k));
                }
                for (int i = 0; i < N; ++i)
                    if (const auto texts = SchoolCellTextsFor(doc, classes.GetAt(i).ID, Timeslice{day.tian, k, h})) {
                        wb.setText(4 + 2 * i, col, texts->subjects);
                        wb.setText(5 + 2 * i, col, texts->teachers);
                    }
            }
            c += n;
        }
    }
    Finish(wb, M, lastCol);
}
