#pragma once
// The substitute records in workbooks: the detail lists and weighted totals of the
// shown records, and the exchange sheet written and read back.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/daike_tables.h"
#include "model/name_tables.h"
#include "model/school_structure.h"
#include "platform/workbook/passed_over.h"
#include "platform/workbook/workbook.h"
#include "substitute/core/daike_tongji_canshu.h"

class WorkbookSheet;

// Commands of the export menu, in menu order, with their texts and file names.
enum DaikeReportCommand {
    kQingjiaJiaoshiQingkuang = 4044,
    kDaikeJiaoshiQingkuang = 4043,
    kKeDaoruShuju = 4045,
    kTongjiQingjiaJieshu = 4042,
    kTongjiDaikeJieshu = 4049,
};
struct DaikeReportMenuItem {
    int id;
    const char* text;
    const char* fileName;
};
inline constexpr DaikeReportMenuItem kDaikeReportMenu[] = {
    {kQingjiaJiaoshiQingkuang, "请假教师情况", "请假教师情况.xlsx"},
    {kDaikeJiaoshiQingkuang, "代课教师情况", "代课教师情况.xlsx"},
    {kKeDaoruShuju, "可导入数据", "代课数据.xlsx"},
    {kTongjiQingjiaJieshu, "统计请假节数", "统计请假节数.xlsx"},
    {kTongjiDaikeJieshu, "统计代课节数", "统计代课节数.xlsx"},
};

// One row per shown record, grouped by absent teacher (absent-teacher order) or by
// substitute teacher (substitute order), each group's weighted total merged in column I.
// A record whose leave type is not in `leaveTypes` raises InvalidArgException.
Workbook BuildDaikeDetailReport(const DaikeIndex& shown, bool byAbsent, const QingjiaXingzhiIndex& leaveTypes,
                                const SchoolStructure& school, const DaikeTongjiCanshu& params);

// One row per absent (or substitute) teacher, one column of weighted lessons per leave
// type in ID order, then the teacher's total.
Workbook BuildDaikeTotalsReport(const DaikeIndex& shown, bool byAbsent, const QingjiaXingzhiIndex& leaveTypes,
                                const DaikeTongjiCanshu& params);

// The exchange sheet: ten columns under these headers, one row per record in substitute
// order. A record whose leave type is unknown raises InvalidArgException.
inline constexpr std::array<std::string_view, 10> kDaikeExchangeHeaders{
    "代课教师", "请假教师", "班级", "课节", "科目", "原因", "代课日期", "代课性质", "周次", "备注"};
Workbook BuildDaikeExchangeSheet(const DaikeIndex& shown, const QingjiaXingzhiIndex& leaveTypes);

struct DaikeImportPlan {
    std::vector<jgDaike> records{};  // to add, in row order
    int added = 0;
    int present = 0;  // rows whose record is in `existing` or planned before
    PassedOver passed;
};

// The records of an exchange sheet (rows 2.. of the used range). A row with an unknown
// (or no) leave type, an empty class text, no valid date or a 课节 that is no slot code of a
// period `school`'s timetable has (SchoolStructure::HasPeriod) is passed over, and so is a
// row that repeats the header; a blank row is left alone. Leave types are found as
// record_lookup.h says.
DaikeImportPlan PlanDaikeImport(const WorkbookSheet& sheet, const QingjiaXingzhiIndex& leaveTypes,
                                const DaikeIndex& existing, const SchoolStructure& school);

// "共导入成功%d门代课\r\n有%d门代课已有", then the rows passed over.
std::string DaikeImportSummary(const DaikeImportPlan& plan);
