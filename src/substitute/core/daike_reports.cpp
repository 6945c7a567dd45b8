/*
 * Turns the shown substitute records into workbooks and reads such a sheet back in. The detail and
 * totals reports read the table in absent-teacher or substitute order, as byAbsent selects, group
 * consecutive rows of one teacher, and weight lesson counts with the statistic parameters. The
 * exchange sheet writes each record's raw fields under kDaikeExchangeHeaders. PlanDaikeImport
 * reads a sheet with those headers back into new records, gives a cause for each row it cannot
 * use, and counts records already held. DaikeImportSummary turns the plan into the message text.
 */
#include "substitute/core/daike_reports.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <tuple>

#include "document/record_lookup.h"
#include "document/timeslice_text.h"
#include "document/values.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/workbook/workbook_reader.h"

namespace {

struct Header {
    const char* text;
    double width;
};

// Centred, then the width, then the text.
void WriteHeader(Workbook& wb, int col, const std::string& text, double width) {
    wb.setHorizontalAlignment(CellRange(1, col), HAlign::Center);
    wb.setColumnWidth(col, width);
    wb.setText(1, col, text);
}

void CenteredText(Workbook& wb, int row, int col, const std::string& text) {
    wb.setHorizontalAlignment(CellRange(row, col), HAlign::Center);
    wb.setText(row, col, text);
}

void CenteredNumber(Workbook& wb, int row, int col, double value) {
    wb.setHorizontalAlignment(CellRange(row, col), HAlign::Center);
    wb.setNumber(row, col, value);
}

// The slot code a 课节 cell holds: a number, or a text of digits alone (full-width ones too).
std::optional<int> SlotCode(const CellValue& v) {
    if (v.Is<double>() || v.Is<std::int64_t>()) return VariantToInt(v);
    if (!v.Is<std::string>()) return std::nullopt;
    // Full-width digits become ASCII and blanks are trimmed first; more than nine digits is
    // refused, so stoi cannot overflow an int.
    const std::string digits = TrimBlanks(HalfWidthAscii(v.Get<std::string>()));
    if (digits.empty() || digits.size() > 9 || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(digits);
}

// Which order is read here decides the groups, since the reports group consecutive rows of the
// same teacher.
jgDaike RecordAt(const DaikeIndex& shown, bool byAbsent, int i) {
    return byAbsent ? shown.GetAt(i) : shown.GetAtByDTeacher(i);
}
const std::string& KeyOf(const jgDaike& r, bool byAbsent) { return byAbsent ? r.qTeacher : r.DTeacher; }

// The reports pass an empty xingzhi for their total columns.
double Weighted(const DaikeIndex& shown, bool byAbsent, const std::string& teacher, const std::string& xingzhi,
                const DaikeTongjiCanshu& p) {
    return byAbsent ? shown.CountQingjiaJieshu(teacher, xingzhi, p.xishu, p.fangshi)
                    : shown.CountDaikeJieshu(teacher, xingzhi, p.xishu, p.fangshi);
}

}  // namespace

Workbook BuildDaikeDetailReport(const DaikeIndex& shown, bool byAbsent, const QingjiaXingzhiIndex& leaveTypes,
                                const SchoolStructure& school, const DaikeTongjiCanshu& params) {
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 1);
    const Header headers[] = {{byAbsent ? "请假教师" : "代课教师", 8},
                              {byAbsent ? "代课教师" : "请假教师", 8},
                              {"课程内容", 35},
                              {"原因", 35},
                              {"代课日期", 12},
                              {"代课性质", 8},
                              {"周次", 8},
                              {"备注", 8},
                              {byAbsent ? "合计" : "合计(节数)", 12}};
    // Columns 1 to 9; the first two swap, so the grouping teacher always stands in column 1.
    for (int c = 0; c < 9; ++c) WriteHeader(wb, c + 1, headers[c].text, headers[c].width);

    // Merges column 9 over one teacher's rows and writes that teacher's weighted total in the top
    // cell; once any group is closed, column 9 is narrowed to 6, in place of the header's 12.
    const auto closeGroup = [&](int first, int last, const std::string& teacher) {
        const CellRange range(first, 9, last, 9);
        wb.merge(range);
        wb.setColumnWidth(9, 6);
        wb.setHorizontalAlignment(range, HAlign::Center);
        wb.setVerticalAlignment(range, VAlign::Center);
        wb.setNumber(first, 9, Weighted(shown, byAbsent, teacher, {}, params));
    };

    const int n = shown.GetCount();
    int groupStart = 2;
    std::string groupTeacher;
    for (int i = 0; i < n; ++i) {
        const jgDaike r = RecordAt(shown, byAbsent, i);
        // Row 1 holds the headers, so record i goes on row i + 2.
        const int row = i + 2;
        if (i == 0) {
            groupTeacher = KeyOf(r, byAbsent);
        } else if (KeyOf(r, byAbsent) != groupTeacher) {
            closeGroup(groupStart, row - 1, groupTeacher);
            groupStart = row;
            groupTeacher = KeyOf(r, byAbsent);
        }
        CenteredText(wb, row, 1, byAbsent ? r.qTeacher : r.DTeacher);
        CenteredText(wb, row, 2, byAbsent ? r.DTeacher : r.qTeacher);
        wb.setText(row, 3, GetTimesliceText(r.ts, school) + " " + r.banji + " " + r.subject);
        wb.setText(row, 4, r.yuanyin);
        wb.setNumberFormat(CellRange(row, 5), "yyyy-mm-dd");
        // The date goes in as a day number formatted yyyy-mm-dd, so the cell keeps a date value.
        CenteredNumber(wb, row, 5, r.riqi.GetDays());
        CenteredText(wb, row, 6, leaveTypes.GetById(r.xingzhi).quancheng);
        CenteredText(wb, row, 7, "第" + FormatInt(r.zhouci) + "周");
        CenteredText(wb, row, 8, r.beizhu);
    }
    // The last group is closed after the loop; row n + 1 is the last record row.
    if (n > 0) closeGroup(groupStart, n + 1, groupTeacher);

    // The frame covers the header and every record row; with no records it covers row 1 alone.
    const CellRange all(1, 1, n + 1, 9);
    wb.setBorders(all, XlColor::FromExcel(0));
    wb.setShrinkToFit(all, true);
    return wb;
}

Workbook BuildDaikeTotalsReport(const DaikeIndex& shown, bool byAbsent, const QingjiaXingzhiIndex& leaveTypes,
                                const DaikeTongjiCanshu& params) {
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 1);
    // One column per leave type in table order, then the total: k types fill columns 2 to k + 1,
    // and the total goes in column k + 2.
    const int k = leaveTypes.GetCount();
    WriteHeader(wb, 1, byAbsent ? "请假教师" : "代课教师", 12);
    for (int j = 0; j < k; ++j) WriteHeader(wb, j + 2, leaveTypes.GetAt(j).quancheng, 8);
    WriteHeader(wb, k + 2, "总节数", 8);

    std::vector<std::string> teachers;
    for (int i = 0; i < shown.GetCount(); ++i) {
        const jgDaike r = RecordAt(shown, byAbsent, i);
        // One entry per run of consecutive rows with the same teacher, in the grouping order.
        if (teachers.empty() || teachers.back() != KeyOf(r, byAbsent)) teachers.push_back(KeyOf(r, byAbsent));
    }
    int row = 1;
    for (const std::string& t : teachers) {
        const int first = byAbsent ? shown.FindFirstByQTeacher(t) : shown.FindFirstByDTeacher(t);
        const int last = byAbsent ? shown.FindLastByQTeacher(t) : shown.FindLastByDTeacher(t);
        // A teacher the index cannot find by name takes no row.
        if (first < 0 || last < 0) continue;
        ++row;
        CenteredText(wb, row, 1, t);
        for (int j = 0; j < k; ++j)
            CenteredNumber(wb, row, j + 2, Weighted(shown, byAbsent, t, leaveTypes.GetAt(j).ID, params));
        CenteredNumber(wb, row, k + 2, Weighted(shown, byAbsent, t, {}, params));
    }
    // row ends at the last teacher row written, or at 1 when none was, so the frame fits exactly
    // the rows written.
    wb.setBorders(CellRange(1, 1, row, k + 2), XlColor::FromExcel(0));
    return wb;
}

Workbook BuildDaikeExchangeSheet(const DaikeIndex& shown, const QingjiaXingzhiIndex& leaveTypes) {
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 1);
    // One width per header column, in header order.
    static constexpr double kWidths[] = {8, 8, 12, 8, 12, 35, 12, 8, 8, 8};
    for (std::size_t c = 0; c < kDaikeExchangeHeaders.size(); ++c)
        WriteHeader(wb, static_cast<int>(c) + 1, std::string(kDaikeExchangeHeaders[c]), kWidths[c]);
    const int n = shown.GetCount();
    for (int i = 0; i < n; ++i) {
        const jgDaike r = shown.GetAtByDTeacher(i);
        const int row = i + 2;
        CenteredText(wb, row, 1, r.DTeacher);
        CenteredText(wb, row, 2, r.qTeacher);
        wb.setText(row, 3, r.banji);
        // The slot goes out as its numeric code, which SlotCode reads back on import.
        wb.setNumber(row, 4, r.ts.GetCode());
        wb.setText(row, 5, r.subject);
        wb.setText(row, 6, r.yuanyin);
        wb.setNumberFormat(CellRange(row, 7), "yyyy-mm-dd");
        CenteredNumber(wb, row, 7, r.riqi.GetDays());
        wb.setHorizontalAlignment(CellRange(row, 8), HAlign::Center);
        // Column 8 is given text format, so the leave-type name is kept as text and not read as a
        // number or date.
        wb.setNumberFormat(CellRange(row, 8), "@");
        wb.setText(row, 8, leaveTypes.GetById(r.xingzhi).quancheng);
        CenteredNumber(wb, row, 9, r.zhouci);
        CenteredText(wb, row, 10, r.beizhu);
    }
    wb.setBorders(CellRange(1, 1, n + 1, 10), XlColor::FromExcel(11141120));
    return wb;
}

DaikeImportPlan PlanDaikeImport(const WorkbookSheet& sheet, const QingjiaXingzhiIndex& leaveTypes,
                                const DaikeIndex& existing, const SchoolStructure& school) {
    DaikeImportPlan plan{.passed = PassedOver(sheet)};
    const RecordLookup leaveTypeOf(leaveTypes, {.what = "请假性质"});
    // Planned records by absent teacher, date in whole seconds and slot code: the reader's
    // dates carry no fraction of a second, so equal seconds are dates within half a second.
    std::set<std::tuple<std::string, std::int64_t, int>> planned;
    // Matches the exchange headers; a row that header.Passes is skipped like a blank row.
    ListHeader header(sheet, {kDaikeExchangeHeaders.begin(), kDaikeExchangeHeaders.end()}, plan.passed);
    for (int r = sheet.nextRow(2); r <= sheet.rowCount(); r = sheet.nextRow(r + 1)) {
        if (RowIsBlank(sheet, r, 1, 10) || header.Passes(r)) continue;
        const auto text = [&](int c) { return VariantToString(sheet.at(r, c)); };
        jgDaike rec;
        rec.DTeacher = text(1);
        rec.qTeacher = text(2);
        rec.banji = text(3);
        const CellValue slot = sheet.at(r, 4);
        const std::optional<int> code = SlotCode(slot);
        // An unreadable slot leaves ts unset and is refused only after the leave type, class and
        // date have been checked, so each row reports only the first cause found in that order.
        if (code) rec.ts.SetCode(*code);
        rec.subject = text(5);
        rec.yuanyin = text(6);
        rec.riqi = CellToDate(sheet.at(r, 7));
        NamedRecord type = leaveTypeOf.Find(sheet.at(r, 8));
        // An empty ID means the lookup failed; with no leave types in the table at all, the cause
        // says none exist yet instead of the lookup's reason.
        if (type.id.empty()) {
            plan.passed.Row(r, leaveTypeOf.TableEmpty() ? NoneYetCause("请假性质") : std::move(type.why));
            continue;
        }
        rec.xingzhi = std::move(type.id);
        rec.zhouci = VariantToInt(sheet.at(r, 9));
        rec.beizhu = text(10);
        // The same count as CountBanji: "a,b,c" gives 3, and only ASCII commas count.
        rec.banjiNum = rec.banji.empty()
                           ? 0
                           : 1 + static_cast<int>(std::count(rec.banji.begin(), rec.banji.end(), ','));
        // banjiNum is below 1 only when the class text is empty.
        if (rec.banjiNum < 1) {
            plan.passed.Row(r, EmptyCause("班级"));
            continue;
        }
        // A blank date cell and a filled but unreadable one get different causes.
        if (!rec.riqi.IsValid()) {
            const CellValue date = sheet.at(r, 7);
            plan.passed.Row(r, CellIsBlank(date) ? EmptyCause("代课日期")
                                                 : PassCause{"代课日期\"" + CauseQuote(VariantToString(date)) +
                                                             "\"不是有效日期"});
            continue;
        }
        // A code missing from the school's periods is refused like one that is not a number.
        if (!code || !school.HasPeriod(rec.ts)) {
            plan.passed.Row(r, CellIsBlank(slot) ? EmptyCause("课节")
                                                 : PassCause{"课节\"" + CauseQuote(VariantToString(slot)) +
                                                             "\"不是有效课节"});
            continue;
        }
        // The date in whole seconds: 45000.5 days gives 3888043200.
        auto key = std::make_tuple(rec.qTeacher, static_cast<std::int64_t>(std::llround(rec.riqi.GetDays() * 86400.0)),
                                   rec.ts.GetCode());
        // A record already held, or one whose key appeared earlier in the sheet, counts as present
        // and is not added.
        if (existing.Contains(rec) || planned.count(key) > 0) {
            ++plan.present;
            continue;
        }
        planned.insert(std::move(key));
        plan.records.push_back(std::move(rec));
        ++plan.added;
    }
    return plan;
}

std::string DaikeImportSummary(const DaikeImportPlan& plan) {
    // Joins the two counts on two lines, e.g. 共导入成功5门代课 and 有2门代课已有.
    return plan.passed.After("共导入成功" + FormatInt(plan.added) + "门代课\r\n有" + FormatInt(plan.present) +
                             "门代课已有");
}
