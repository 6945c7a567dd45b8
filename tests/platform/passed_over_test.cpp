// What every import passed over is told in one more line after its counts: each import
// with a workbook holding a row, column or cell of each of its causes, and its own export
// read back, which passes over nothing and says the two lines alone.
#include "platform/workbook/passed_over.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>

#include "document/values.h"
#include "exams/core/exam_pairs.h"
#include "exams/core/jiankao_cishu_entry.h"
#include "exams/core/kaochang_banji_entry.h"
#include "exams/core/kaochang_entry.h"
#include "exams/core/xiangmu_kaochang_entry.h"
#include "exams/core/xiangmu_teacher_entry.h"
#include "platform/format.h"
#include "substitute/core/daike_reports.h"
#include "support/child_process.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "support/test_sheets.h"
#include "views/assignment/core/banzhuren_workbook.h"
#include "views/assignment/core/grade_xuanke_workbook.h"
#include "views/assignment/core/teacher_xuanke_workbook.h"
#include "views/entry/core/teacher_entry.h"

namespace {

using Grid = std::vector<std::vector<CellValue>>;

TEST(PassedOver, NamesPlacesAsTheSheetShowsThemAndListsTheFirstFew) {
    TempDir dir;
    // A used range from C3: its row 2 is the sheet's row 4, its column 2 the sheet's D.
    const WorkbookSheet sheet = SaveAndRead(SheetOf({{3, 3, "x"}, {30, 30, "y"}}), dir, "origin.xlsx");
    ASSERT_EQ(sheet.originRow(), 3);
    ASSERT_EQ(sheet.originCol(), 3);
    const std::string longValue = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四";

    const struct {
        const char* name;
        std::function<void(PassedOver&)> tell;
        std::string line;
    } cases[] = {
        {"nothing", [](PassedOver&) {}, ""},
        {"rows", [](PassedOver& p) { p.Row(2, EmptyCause("教研组")); p.Row(3, UnknownCause("教研组", "数学", false)); },
         "有2行未导入:第4行 没有教研组;第5行 教研组\"数学\"不存在"},
        {"columns", [](PassedOver& p) { p.Column(2, EmptyCause("科目")); }, "有1列未导入:D列 没有科目"},
        {"cells", [](PassedOver& p) { p.Cell(2, 25, NotPositiveCause("节数", "两")); },
         "有1格未导入:第4行AA列 节数\"两\"不是正整数"},
        {"rows and cells", [](PassedOver& p) { p.Row(2, EmptyCause("班级")); p.Cell(3, 2, EmptyCause("教师")); },
         "有2处未导入:第4行 没有班级;第5行D列 没有教师"},
        {"a long value cut, line breaks as blanks",
         [&](PassedOver& p) { p.Row(2, UnknownCause("班级", "高一\r\n1班\n" + longValue, false)); },
         "有1行未导入:第4行 班级\"高一 1班 一二三四五六七八九十一二三四五六七八九十一二三四五…\"不存在"},
        {"what the timetable lacks, said once ahead of the rows",
         [](PassedOver& p) {
             p.Row(2, UnknownCause("教研组", "数学", true));
             p.Row(3, EmptyCause("教师全称"));
             p.Row(4, UnknownCause("教研组", "语文", true));
             p.Row(5, WholeTimetableCause("教师编号0000-0999已用完"));
         },
         "有4行未导入:课程表中还没有教研组,请先录入教研组;教师编号0000-0999已用完;第5行 没有教师全称"},
        {"past the first few",
         [](PassedOver& p) {
             for (int r = 2; r <= 13; ++r) p.Row(r, EmptyCause("教师"));
         },
         "有12行未导入:第4行 没有教师;第5行 没有教师;第6行 没有教师;第7行 没有教师;第8行 没有教师;第9行 没有教师;"
         "第10行 没有教师;第11行 没有教师;第12行 没有教师;第13行 没有教师;…"},
    };
    for (const auto& c : cases) {
        PassedOver passed(sheet);
        c.tell(passed);
        EXPECT_EQ(passed.Line(), c.line) << c.name;
        EXPECT_EQ(passed.After("共导入成功0门任课\r\n有0门任课已有"),
                  c.line.empty() ? "共导入成功0门任课\r\n有0门任课已有" : "共导入成功0门任课\r\n有0门任课已有\r\n" + c.line)
            << c.name;
    }
}

TEST(PassedOver, BlankCellsRowsAndCounts) {
    TempDir dir;
    const Grid grid = {{"h", "h", "h"}, {" ", "\xE3\x80\x80", ""}, {"", 0.0, ""}, {"", "", "0"}};
    const WorkbookSheet sheet = SaveAndRead(GridOf(grid), dir, "blank.xlsx");
    EXPECT_TRUE(RowIsBlank(sheet, 2, 1, 3));
    EXPECT_FALSE(RowIsBlank(sheet, 3, 1, 3));
    EXPECT_EQ(ColumnsNotBlank(sheet, 2), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(ColumnsNotBlank(sheet, 4), (std::vector<bool>{false, false, false, true}));
    const struct {
        CellValue value;
        bool blank;
        bool none;
    } cells[] = {
        {CellValue(), true, true},        {CellValue(" \r\n"), true, true}, {CellValue(0.0), false, true},
        {CellValue(" 0 "), false, true},  {CellValue(std::int64_t{0}), false, true},
        {CellValue(-1.0), false, false},  {CellValue("两"), false, false},  {CellValue("00"), false, false},
        {CellValue(false), false, false},  {CellValue("\xEF\xBC\x90"), false, true},  // full-width 0
    };
    for (const auto& c : cells) {
        EXPECT_EQ(CellIsBlank(c.value), c.blank) << VariantToString(c.value);
        EXPECT_EQ(CountSaysNone(c.value), c.none) << VariantToString(c.value);
    }
}

// Something in every table an import fills or looks in.
void BuildSchool(SchoolDoc& doc) {
    doc.Week(5, 1, 4, 4, 0);
    doc.Group("000", "语文组");
    doc.Subject("000", 1, "语文").Subject("001", 1, "数学").Subject("002", 1, "英语");
    doc.Grade("001", 2, "高一").Class("00101", 40, "高一1班").Class("00102", 40, "高一2班");
    doc.Teacher("0000", "张三", "000").Teacher("0001", "李四", "000").Teacher("0002", "王五", "000");
    doc.GradeCourse("001", "000", 4).GradeCourse("001", "001", 3);
    doc.Xuanke("0000", "00102", "001", 3);  // 高一2班 has no 数学 lesson left
    doc.HeadTeacher("00101", "0000");
    doc.LeaveType("000", "病假");
    doc.Daike("0000", "0001", "高一1班", "语文", DateTime::FromFields(2024, 3, 5), Ts(2, 1, 1), "000");
    doc.Changci("000", "第一场", DateTime::FromFields(2024, 6, 3));
    doc.Xiangmu("000", "000", "000", "语文");
    doc.Kaochang("000", "一号").Kaochang("001", "二号");
    doc.XiangmuKaochang("000", "000", 2);
    doc.XiangmuTeacher("000", "0000");
    doc.KaochangBanji("000", "00101");
    doc.JiankaoCishu("0000", 3, 1);
    doc.MarkSaved();
}

// An import's whole run on a sheet, as its command runs it: the rows taken in, the text shown.
using SheetImport = std::function<std::string(SchoolDoc&, const WorkbookSheet&)>;

std::string TeacherXuankeText(SchoolDoc& doc, const WorkbookSheet& sheet, XuankeGridMode mode) {
    const TeacherXuankeImportPlan plan = PlanTeacherXuankeImport(sheet, doc.Data(), mode);
    doc.AddMany(plan.adds);
    return TeacherXuankeImportResultText(plan);
}

template <auto Import, auto Text>
std::string ExamText(SchoolDoc& doc, const WorkbookSheet& sheet) {
    return Text(Import(doc, sheet));
}

struct ImportCase {
    const char* name;
    SheetImport import;
    std::function<Workbook(const SchoolDoc&)> exportOf;
    std::string exportedText;  // the two lines of reading the export back
};

std::vector<ImportCase> Imports() {
    return {
        {"教师信息",
         [](SchoolDoc& doc, const WorkbookSheet& sheet) {
             return TeacherImportResultText(ImportTeacherRows(doc, sheet));
         },
         [](const SchoolDoc& d) { return BuildTeacherWorkbook(d.GetTeacherInfoList(), d.GetJiaoyanzuInfoList()); },
         "共导入成功0位教师\r\n有3位教师已有"},
        {"导入选课1",
         [](SchoolDoc& doc, const WorkbookSheet& sheet) {
             return TeacherXuankeText(doc, sheet, XuankeGridMode::WithCounts);
         },
         [](const SchoolDoc& d) { return BuildTeacherXuankeGrid(d.Data(), XuankeGridMode::WithCounts); },
         "共导入成功0门任课\r\n有1门任课已有"},
        {"导入选课2",
         [](SchoolDoc& doc, const WorkbookSheet& sheet) {
             return TeacherXuankeText(doc, sheet, XuankeGridMode::TeachersOnly);
         },
         [](const SchoolDoc& d) { return BuildTeacherXuankeGrid(d.Data(), XuankeGridMode::TeachersOnly); },
         "共导入成功0门任课\r\n有1门任课已有"},
        {"年级选课",
         [](SchoolDoc& doc, const WorkbookSheet& sheet) {
             const CourseDocData& d = doc.Data();
             const GradeXuankeImportPlan plan =
                 PlanGradeXuankeImport(sheet, d.GradeInfo.working, d.SubjectInfo.working, d.GradeXuanke.working);
             doc.AddMany(plan.adds);
             return GradeXuankeImportResultText(plan);
         },
         [](const SchoolDoc& d) { return BuildGradeXuankeWorkbook(d.Data()); }, "共导入成功0门任课\r\n有2门任课已有"},
        {"班主任",
         [](SchoolDoc& doc, const WorkbookSheet& sheet) {
             const BanzhurenImportPlan plan = PlanBanzhurenImport(sheet, doc.Data());
             doc.AddMany(plan.adds);
             return BanzhurenImportResultText(plan);
         },
         [](const SchoolDoc& d) { return BuildBanzhurenWorkbook(d.Data()); }, "共导入成功0位教师\r\n有1位教师已有"},
        {"代课",
         [](SchoolDoc& doc, const WorkbookSheet& sheet) {
             const DaikeImportPlan plan =
                 PlanDaikeImport(sheet, doc.GetQingjiaXingzhiList(), doc.Data().Daike.working, doc.WorkingSchool());
             doc.AddDaikeMany(plan.records);
             return DaikeImportSummary(plan);
         },
         [](const SchoolDoc& d) { return BuildDaikeExchangeSheet(d.Data().Daike.working, d.GetQingjiaXingzhiList()); },
         "共导入成功0门代课\r\n有1门代课已有"},
        {"考场", ExamText<ImportKaochangRows, KaochangImportText>,
         [](const SchoolDoc& d) { return BuildKaochangWorkbook(d.GetKaochangInfoList()); },
         "共导入成功0位考场\r\n有2位考场已有"},
        {"考场--班级", ExamText<ImportRoomClasses, ExamRowsCountText>,
         [](const SchoolDoc& d) { return BuildRoomClassWorkbook(d.Data()); }, "共导入成功0 条,\r\n有1条已有"},
        {"项目--考场", ExamText<ImportItemRoomGrid, ExamRowsCountText>,
         [](const SchoolDoc& d) { return BuildItemRoomWorkbook(d.Data()); }, "共导入成功0 条,\r\n有1条已有"},
        {"项目--教师(方式1)", ExamText<ImportItemTeacherMatrix, ExamRowsCountText>,
         [](const SchoolDoc& d) { return BuildItemTeacherMatrix(d.Data()); }, "共导入成功0 条,\r\n有1条已有"},
        {"项目--教师(方式2)", ExamText<ImportItemTeacherLists, ExamRowsCountText>,
         [](const SchoolDoc& d) { return BuildItemTeacherLists(d.Data()); }, "共导入成功0 条,\r\n有1条已有"},
        {"监考次数", ExamText<ImportJiankaoCishu, JiankaoCishuCountText>,
         [](const SchoolDoc& d) { return BuildJiankaoCishuWorkbook(d.Data()); }, "共导入成功0位教师\r\n有1位教师已有"},
    };
}

const ImportCase& ImportNamed(const std::vector<ImportCase>& imports, const std::string& name) {
    for (const ImportCase& c : imports)
        if (c.name == name) return c;
    throw std::invalid_argument(name);
}

// What the import of that name says of `sheet`, on the school above changed by `prepare`;
// `after` looks at the school the import left.
std::string SaidOf(const std::string& import, const WorkbookSheet& sheet,
                   const std::function<void(SchoolDoc&)>& prepare,
                   const std::function<void(const SchoolDoc&)>& after = {}) {
    ScriptedHost host;
    host.Install();
    SchoolDoc doc;
    doc.SetHost(&host);
    BuildSchool(doc);
    if (prepare) prepare(doc);
    std::string said = ImportNamed(Imports(), import).import(doc, sheet);
    if (after) after(doc);
    return said;
}

// As SaidOf, of a sheet given row by row.
std::string ImportSays(const std::string& import, const Grid& grid, const std::function<void(SchoolDoc&)>& prepare,
                       const std::function<void(const SchoolDoc&)>& after = {}) {
    TempDir dir;
    return SaidOf(import, SaveAndRead(GridOf(grid), dir, "sheet.xlsx"), prepare, after);
}

// `wb` with `block` merged.
Workbook Merged(Workbook wb, const CellRange& block) {
    wb.merge(block);
    return wb;
}

TEST(PassedOver, EveryImportTellsWhatItPassedOverAndWhy) {
    const std::string forty = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
    const std::string cut = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二…";
    const struct {
        const char* import;
        const char* what;
        std::function<void(SchoolDoc&)> prepare;
        Grid grid;
        std::string said;
    } cases[] = {
        {"教师信息", "an unknown group, an empty group or name; a blank row", {},
         {{"教师全称", "简称", "教研组", "电话"},
          {"孙九", "孙", "语文组"},
          {"张三", "", "语文组"},
          {"赵六", "", " 没有 这个组"},
          {"钱七", "", "", "123"},
          {"", "孙", "语文组"},
          {},
          {"周八", "", forty}},
         "共导入成功1位教师\r\n有1位教师已有\r\n有4行未导入:第4行 教研组\"没有 这个组\"不存在;第5行 没有教研组;"
         "第6行 没有教师全称;第8行 教研组\"" + cut + "\"不存在"},
        {"教师信息", "no group at all",
         [](SchoolDoc& doc) {
             doc.Mut().JiaoyanzuInfo.working = JiaoyanInfoIndex();
             doc.MarkSaved();
         },
         {{"教师全称", "简称", "教研组"}, {"孙九", "", "语文组"}, {"赵六", "", "数学组"}},
         "共导入成功0位教师\r\n有0位教师已有\r\n有2行未导入:课程表中还没有教研组,请先录入教研组"},
        {"导入选课1", "every cause of a grid with counts",
         {},
         {{"", "语文\r\n(正课)\r\n000", "节数", "英语\r\n002", "节数", "物理\r\n009", "节数", "数学 001", "节数"},
          {"高一1班\r\n00101", "张三", 2.0, "李四", 1.0, "张三", 1.0},
          {"00101", "王八", 1.0},
          {"00101", "李四", 5.0},
          {"00101", "李四", ""},
          {"00101", "", 3.0},
          {"00101", "李四", "两"},
          {"一班\r\n00199", "张三", 1.0},
          {"", "张三", 1.0},
          {"00102", "", "", "", "", "", "", "张三", 3.0}},
         "共导入成功1门任课\r\n有1门任课已有\r\n有9处未导入:F列 科目\"物理 009\"不存在;"
         "第2行D列 年级选课中\"高一\"没有\"英语\";第3行B列 教师\"王八\"不存在;第4行C列 节数5多于空余的2节;"
         "第5行C列 没有节数;第6行B列 没有教师;第7行C列 节数\"两\"不是正整数;第8行 班级\"一班 00199\"不存在;"
         "第9行 没有班级"},
        {"导入选课2", "every cause of a grid of teachers",
         {},
         {{"", "语文 000", "英语 002", "", "数学 001"},
          {"00101", "张三", "李四", "王五"},
          {"00101", "李四"},
          {"00102", "", "", "", "张三"},
          {"00101", "无名"},
          {"00199", "张三"}},
         "共导入成功1门任课\r\n有1门任课已有\r\n有5处未导入:D列 没有科目;第2行C列 年级选课中\"高一\"没有\"英语\";"
         "第3行B列 没有空余的节数;第5行B列 教师\"无名\"不存在;第6行 班级\"00199\"不存在"},
        {"年级选课", "unknown and unnamed subjects and grades, counts that are no lessons",
         {},
         {{"", "语文\r\n000", "英语 002", "历史 777", ""},
          {"高一\r\n001", 4.0, 2.0, 3.0, 5.0},
          {"高二 002", 2.0},
          {"", 3.0},
          {"001", 0.0, -2.0},
          {"001", "", "abc"}},
         "共导入成功1门任课\r\n有1门任课已有\r\n有6处未导入:D列 科目\"历史 777\"不存在;E列 没有科目;"
         "第3行 年级\"高二 002\"不存在;第4行 没有年级;第5行C列 节数\"-2\"不是正整数;第6行C列 节数\"abc\"不是正整数"},
        {"班主任", "a teacher without a class, an unknown class or teacher; a class without a teacher",
         {},
         {{"班级", "教师"},
          {"高一2班\r\n00102", "李四"},
          {"高一1班\r\n00101", "张三"},
          {"00102", ""},
          {"", "李四"},
          {"高三\r\n00301", "李四"},
          {"00101", "无名"}},
         "共导入成功1位教师\r\n有1位教师已有\r\n有3行未导入:第5行 没有班级;第6行 班级\"高三 00301\"不存在;"
         "第7行 教师\"无名\"不存在"},
        {"代课", "leave type, class and date; a blank row; a date typed in a full-width input mode",
         {},
         {{"代课教师", "请假教师", "班级", "课节", "科目", "原因", "代课日期", "代课性质", "周次", "备注"},
          {"李四", "张三", "高一1班", 211.0, "语文", "病", "2024年10月15日", "病假", 3.0},
          {"李四", "张三", "高一1班", 212.0, "语文", "", "2024.10.15", "事假"},
          {"李四", "张三", "高一1班", 213.0, "语文", "", "2024.10.15", ""},
          {"李四", "张三", "", 214.0, "语文", "", "2024.10.15", "病假"},
          {"李四", "张三", "高一1班", 215.0, "语文", "", "", "病假"},
          {"李四", "张三", "高一1班", 216.0, "语文", "", "3/1/2025", "病假"},
          {"李四", "张三", "高一1班", 217.0, "语文", "", "明天", "病假"},
          {"李四", "张三", "高一1班", 218.0, "语文", "", "1899-12-30", "病假"},
          {},
          {"李四", "张三", "高一1班", 211.0, "语文", "", "2024-10-15", "病假"},
          {"李四", "张三", "高一1班", "\u3000\uFF12\uFF12\uFF11", "语文", "",
           "\uFF12\uFF10\uFF12\uFF14\uFF0D\uFF11\uFF10\uFF0D\uFF11\uFF15\u3000\uFF18\uFF1A\uFF10\uFF10", "病假"}},
         "共导入成功2门代课\r\n有1门代课已有\r\n有7行未导入:第3行 请假性质\"事假\"不存在;第4行 没有请假性质;"
         "第5行 没有班级;第6行 没有代课日期;第7行 代课日期\"3/1/2025\"不是有效日期;第8行 代课日期\"明天\"不是有效日期;"
         "第9行 代课日期\"1899-12-30\"不是有效日期"},
        {"代课", "slot codes of no period of this week; a leave type typed with a blank", {},
         {{"代课教师", "请假教师", "班级", "课节", "科目", "原因", "代课日期", "代课性质", "周次", "备注"},
          {"李四", "张三", "高一1班", "周二第2节", "语文", "", "2024-10-15", "病假"},
          {"李四", "张三", "高一1班", 0.0, "语文", "", "2024-10-15", "病假"},
          {"李四", "张三", "高一1班", 612.0, "语文", "", "2024-10-15", "病假"},  // the week has 5 days
          {"李四", "张三", "高一1班", 215.0, "语文", "", "2024-10-15", "病假"},  // the morning 4 periods
          {"李四", "张三", "高一1班", 231.0, "语文", "", "2024-10-15", "病假"},  // no evening
          {"李四", "张三", "高一1班", 241.0, "语文", "", "2024-10-15", "病假"},
          {"李四", "张三", "高一1班", "312节", "语文", "", "2024-10-15", "病假"},
          {"李四", "张三", "高一1班", "", "语文", "", "2024-10-15", "病假"},
          {"李四", "张三", "高一1班", "\xEF\xBC\x92\xEF\xBC\x91\xEF\xBC\x92", "语文", "", "2024-10-15", "病假"},
          {"李四", "张三", "高一1班", 201.0, "语文", "", "2024-10-15", "病假"},
          {"李四", "张三", "高一1班", 524.0, "语文", "", "2024-10-15", "病假 "}},
         "共导入成功3门代课\r\n有0门代课已有\r\n有8行未导入:第2行 课节\"周二第2节\"不是有效课节;"
         "第3行 课节\"0\"不是有效课节;第4行 课节\"612\"不是有效课节;第5行 课节\"215\"不是有效课节;"
         "第6行 课节\"231\"不是有效课节;第7行 课节\"241\"不是有效课节;第8行 课节\"312节\"不是有效课节;第9行 没有课节"},
        {"代课", "no leave type at all",
         [](SchoolDoc& doc) {
             doc.Mut().QingjiaXingzhi.working = QingjiaXingzhiIndex();
             doc.MarkSaved();
         },
         {{"代课教师"}, {"李四", "张三", "高一1班", 211.0, "语文", "", "2024-10-15", "病假"}},
         "共导入成功0门代课\r\n有0门代课已有\r\n有1行未导入:课程表中还没有请假性质,请先录入请假性质"},
        {"考场", "no ID left, some held by a room deleted since the save",
         [](SchoolDoc& doc) {
             for (int n = 2; n <= 999; ++n) doc.Kaochang(FormatZeroPadded(n, 3), "考场" + FormatInt(n));
             doc.MarkSaved();
             doc.DeleteKaochangInfo(doc.GetKaochangInfoList().GetById("999"), 0);
         },
         {{"考场名称"}, {"一号"}, {"新考场"}, {}, {"另一个"}},
         "共导入成功0位考场\r\n有1位考场已有\r\n有2行未导入:考场编号000-999已用完,已删除考场的编号在保存课程表后才能再用"},
        {"考场--班级", "an unknown class; a room unknown or not named",
         {},
         {{"考场", "班级"},
          {"一号\r\n000", "高一1班", "高一2班", "高九班"},
          {"", "高一2班"},
          {"五号\r\n005", "高一2班"},
          {"五号\r\n005"}},
         "共导入成功1 条,\r\n有1条已有\r\n有3处未导入:第2行D列 班级\"高九班\"不存在;第3行 没有考场;第4行 考场\"五号 005\"不存在"},
        {"项目--考场", "an unknown item and room, numbers that are no invigilators",
         {},
         {{"", "语文\r\n000", "数学\r\n009"},
          {"一号\r\n000", 2.0, 1.0},
          {"二号\r\n001", 1.0},
          {"二号\r\n001", -1.0},
          {"二号\r\n001", 0.0},
          {"九号\r\n009", 1.0},
          {"二号 001", "x"}},
         "共导入成功1 条,\r\n有1条已有\r\n有4处未导入:C列 项目\"数学 009\"不存在;第4行B列 监考人数\"-1\"不是正整数;"
         "第6行 考场\"九号 009\"不存在;第7行B列 监考人数\"x\"不是正整数"},
        {"项目--教师(方式1)", "an unknown item, an unknown or unnamed teacher, a mark that is no number",
         {},
         {{"", "语文\r\n000", "英语\r\n008"},
          {"张三", 1.0},
          {"李四", 1.0, 1.0},
          {"无名", 1.0},
          {"", 1.0},
          {"王五", "√"}},
         "共导入成功1 条,\r\n有1条已有\r\n有4处未导入:C列 项目\"英语 008\"不存在;第4行 教师\"无名\"不存在;"
         "第5行 没有教师;第6行B列 标记\"√\"不是正整数"},
        {"项目--教师(方式2)", "unknown and unnamed items, an unknown teacher",
         {},
         {{"语文\r\n000", "英语\r\n008", ""}, {"张三", "李四", "王五"}, {"李四"}, {"无名"}},
         "共导入成功1 条,\r\n有1条已有\r\n有3处未导入:B列 项目\"英语 008\"不存在;C列 没有项目;"
         "第4行A列 教师\"无名\"不存在"},
        {"监考次数", "an unknown or unnamed teacher, a most count missing or below 1; a teacher without counts",
         {},
         {{"教师", "最多场次数", "最少场次数"},
          {"张三", 3.0, 1.0},
          {"李四", 2.0, 0.0},
          {"无名", 2.0},
          {"", 2.0},
          {"王五", "", 1.0},
          {"王五", -1.0},
          {"王五"}},
         "共导入成功1位教师\r\n有1位教师已有\r\n有4行未导入:第4行 教师\"无名\"不存在;第5行 没有教师;"
         "第6行 没有最多场次数;第7行 最多场次数\"-1\"不是正整数"},
    };
    for (const auto& c : cases) EXPECT_EQ(ImportSays(c.import, c.grid, c.prepare), c.said) << c.import << ": " << c.what;
}

// Sheets as colleagues type them name a subject, grade, class, exam item or room by its name
// alone; the export writes the name and, after a line break, the ID. Either finds the one
// record; a name no record has, or several share, is told as such.
TEST(PassedOver, EveryImportFindsARecordByItsNameOrByTheIdAfterIt) {
    const std::string twice = "有多个,请在名称后写上编号";
    const auto twins = [](SchoolDoc& doc) {
        doc.Subject("003", 1, "英语");  // a second 英语
        doc.Grade("002", 0, "高二").Grade("003", 0, "高二").Grade("004", 0, "高三");
        doc.Class("00103", 40, "高一1班");  // a second 高一1班
        doc.Xiangmu("001", "000", "000", "语文").Xiangmu("002", "000", "001", "数学");  // a second 语文
        doc.Kaochang("002", "一号");  // a second 一号
        doc.MarkSaved();
    };
    const struct {
        const char* import;
        Grid grid;
        std::string said;
    } cases[] = {
        {"年级选课",
         {{"", "语文", "数学\r\n001", "物理", "英语"},
          {"高三", 4.0, 3.0, 2.0, 1.0},
          {"高三\r\n004", 4.0, 3.0},
          {"高四", 1.0},
          {"高二", 1.0}},
         "共导入成功2门任课\r\n有2门任课已有\r\n有4处未导入:D列 科目\"物理\"不存在;E列 科目\"英语\"" + twice +
             ";第4行 年级\"高四\"不存在;第5行 年级\"高二\"" + twice},
        {"班主任",
         {{"班级", "教师"}, {"高一2班", "李四"}, {"高一1班\r\n00101", "张三"}, {"高一9班", "王五"}, {"高一1班", "王五"}},
         "共导入成功1位教师\r\n有1位教师已有\r\n有2行未导入:第4行 班级\"高一9班\"不存在;第5行 班级\"高一1班\"" + twice},
        {"导入选课1",
         {{"", "语文", "节数", "英语", "节数"}, {"高一2班", "王五", 2.0, "王五", 1.0}, {"高一1班", "王五", 1.0}},
         "共导入成功1门任课\r\n有0门任课已有\r\n有2处未导入:D列 科目\"英语\"" + twice + ";第3行 班级\"高一1班\"" + twice},
        {"导入选课2",
         {{"", "语文", "数学\r\n001", "物理", "英语"},
          {"高一1班\r\n00101", "张三", "李四", "王五", "王五"},
          {"高一2班", "张三"},
          {"高一9班", "张三"},
          {"高一1班", "张三"}},
         "共导入成功3门任课\r\n有0门任课已有\r\n有4处未导入:D列 科目\"物理\"不存在;E列 科目\"英语\"" + twice +
             ";第4行 班级\"高一9班\"不存在;第5行 班级\"高一1班\"" + twice},
        {"考场--班级",
         {{"考场", "班级"}, {"二号", "高一2班"}, {"一号\r\n000", "高一2班"}, {"三号", "高一2班"}, {"一号", "高一2班"}},
         "共导入成功2 条,\r\n有0条已有\r\n有2行未导入:第4行 考场\"三号\"不存在;第5行 考场\"一号\"" + twice},
        {"项目--考场",
         {{"", "数学", "语文\r\n000", "物理", "语文"},
          {"二号", 1.0, "", 1.0, 1.0},
          {"一号\r\n000", "", 2.0},
          {"三号", 1.0},
          {"一号", 1.0}},
         "共导入成功1 条,\r\n有1条已有\r\n有4处未导入:D列 项目\"物理\"不存在;E列 项目\"语文\"" + twice +
             ";第4行 考场\"三号\"不存在;第5行 考场\"一号\"" + twice},
        {"项目--教师(方式1)",
         {{"", "数学", "语文\r\n000", "物理", "语文"}, {"李四", 1.0, 1.0, 1.0, 1.0}},
         "共导入成功2 条,\r\n有0条已有\r\n有2列未导入:D列 项目\"物理\"不存在;E列 项目\"语文\"" + twice},
        {"项目--教师(方式2)",
         {{"数学", "语文\r\n000", "物理", "语文"}, {"李四", "李四", "李四", "李四"}},
         "共导入成功2 条,\r\n有0条已有\r\n有2列未导入:C列 项目\"物理\"不存在;D列 项目\"语文\"" + twice},
    };
    for (const auto& c : cases) EXPECT_EQ(ImportSays(c.import, c.grid, twins), c.said) << c.import;
}

// Two teachers share a name (张三 0000 and 张三 0003). Every teacher column tells the shared
// name and assigns it to neither; the name with the ID after it, on its line or the next, or
// the ID alone, names that teacher.
TEST(PassedOver, EveryTeacherColumnNamesOneOfTwoTeachersOfANameByItsId) {
    const auto twin = [](SchoolDoc& doc) {
        doc.Teacher("0003", "张三", "000");
        doc.Xiangmu("001", "000", "001", "数学");  // an item without teachers
        doc.MarkSaved();
    };
    // The teacher a column's cell was given to, or empty: 高一1班's 语文, 高一2班's head
    // teacher, item 数学's teachers, a count of a teacher besides 张三 0000's own.
    const auto xuanke = [](const SchoolDoc& doc) {
        const TeacherXuankeIndex& tx = doc.Data().TeacherXuanke.working;
        const int i = tx.FindFirstByBanjiSubject("00101", "000");
        return i < 0 ? std::string() : tx.GetAtByBanji(i).teacher;
    };
    const auto head = [](const SchoolDoc& doc) {
        const BanzhurenIndex& pairs = doc.Data().Banzhuren.working;
        const int i = pairs.FindByBanji("00102");
        return i < 0 ? std::string() : pairs.GetAt(i).teacher;
    };
    const auto item = [](const SchoolDoc& doc) {
        const Xiangmu_TeacherIndex& pairs = doc.Data().Xiangmu_Teacher.working;
        std::string teachers;
        for (int i = 0; i < pairs.GetCount(); ++i)
            if (pairs.GetAt(i).xiangmu == "001") teachers += pairs.GetAt(i).teacher;
        return teachers;
    };
    const auto count = [](const SchoolDoc& doc) {
        const TeacherJiankaoCishuIndex& limits = doc.Data().Teacher_JiankaoCishu.working;
        std::string teachers;
        for (int i = 0; i < limits.GetCount(); ++i)
            if (limits.GetAt(i).teacher != "0000") teachers += limits.GetAt(i).teacher;
        return teachers;
    };
    const struct {
        const char* import;
        std::function<Grid(const CellValue&)> grid;
        std::function<std::string(const SchoolDoc&)> given;
        const char* place;  // where the shared name is told
    } imports[] = {
        {"导入选课1",
         [](const CellValue& t) { return Grid{{"", "语文\r\n000", "节数"}, {"高一1班\r\n00101", t, 1.0}}; }, xuanke,
         "第2行B列"},
        {"导入选课2", [](const CellValue& t) { return Grid{{"", "语文\r\n000"}, {"高一1班\r\n00101", t}}; }, xuanke,
         "第2行B列"},
        {"班主任", [](const CellValue& t) { return Grid{{"班级", "教师"}, {"高一2班\r\n00102", t}}; }, head, "第2行"},
        {"项目--教师(方式1)", [](const CellValue& t) { return Grid{{"", "数学\r\n001"}, {t, 1.0}}; }, item, "第2行"},
        {"项目--教师(方式2)", [](const CellValue& t) { return Grid{{"数学\r\n001"}, {t}}; }, item, "第2行A列"},
        {"监考次数", [](const CellValue& t) { return Grid{{"教师", "最多场次数", "最少场次数"}, {t, 2.0}}; }, count,
         "第2行"},
    };
    const struct {
        CellValue cell;
        const char* teacher;  // given to; empty: told, given to neither
    } ways[] = {{"张三", ""}, {"张 三", ""}, {"张三 0003", "0003"}, {"张三\n0003", "0003"}, {"张三\r\n0003", "0003"},
                {"0003", "0003"}, {"张三0003", "0003"}};
    for (const auto& import : imports)
        for (const auto& way : ways) {
            std::string given = "-";
            const std::string said = ImportSays(import.import, import.grid(way.cell), twin,
                                                [&](const SchoolDoc& doc) { given = import.given(doc); });
            const std::string what = std::string(import.import) + ": " + VariantToString(way.cell);
            EXPECT_EQ(given, way.teacher) << what;
            if (*way.teacher)
                EXPECT_EQ(said.find("未导入"), std::string::npos) << what << "\n" << said;
            else
                EXPECT_NE(said.find(std::string(import.place) + " 教师\"" + VariantToString(way.cell) +
                                    "\"有多个,请在名称后写上编号"),
                          std::string::npos)
                    << what << "\n" << said;
        }
}

// A copied row whose name line was retyped keeps the ID line of the record it was copied from.
// Where a name stands before the ID, it must be one that record goes by: else the place is
// told, and left out, for every kind of record an import finds (a name line left empty takes
// the ID alone).
TEST(PassedOver, EveryKindTellsAnIdAfterTheNameOfAnotherRecord) {
    const struct {
        const char* import;
        const char* kinds;
        Grid grid;
        std::string said;
    } cases[] = {
        {"班主任", "班级, 教师",
         {{"班级", "教师"},
          {"高一2班\r\n00101", "王五"},
          {"高一2班\r\n00102", "张三\n0001"},
          {"\r\n00102", "\n0001"}},
         "共导入成功1位教师\r\n有0位教师已有\r\n有2行未导入:第2行 班级\"高一2班\"与编号\"00101\"不符;"
         "第3行 教师\"张三\"与编号\"0001\"不符"},
        {"年级选课", "科目, 年级",
         {{"", "数学\r\n000", "语文 (正课)\r\n000"}, {"高二\r\n001", 5.0, 4.0}, {"高一\r\n001", 5.0, 4.0}},
         "共导入成功0门任课\r\n有1门任课已有\r\n有2处未导入:B列 科目\"数学\"与编号\"000\"不符;"
         "第2行 年级\"高二\"与编号\"001\"不符"},
        {"代课", "请假性质",
         {{"代课教师", "请假教师", "班级", "课节", "科目", "原因", "代课日期", "代课性质", "周次", "备注"},
          {"李四", "张三", "高一1班", 212.0, "语文", "", "2024-10-15", "事假\n000"},
          {"李四", "张三", "高一1班", 213.0, "语文", "", "2024-10-15", "病假\n000"}},
         "共导入成功1门代课\r\n有0门代课已有\r\n有1行未导入:第2行 请假性质\"事假\"与编号\"000\"不符"},
        {"考场--班级", "考场, 班级",
         {{"考场", "班级"}, {"二号\r\n000", "高一2班"}, {"二号\r\n001", "高一1班\r\n00102", "高一2班\r\n00102"}},
         "共导入成功1 条,\r\n有0条已有\r\n有2处未导入:第2行 考场\"二号\"与编号\"000\"不符;"
         "第3行B列 班级\"高一1班\"与编号\"00102\"不符"},
        {"项目--考场", "项目",
         {{"", "数学\r\n000", "语文\r\n000"}, {"二号\r\n001", 1.0, 1.0}},
         "共导入成功1 条,\r\n有0条已有\r\n有1列未导入:B列 项目\"数学\"与编号\"000\"不符"},
    };
    for (const auto& c : cases) EXPECT_EQ(ImportSays(c.import, c.grid, {}), c.said) << c.import << ": " << c.kinds;
}

// A row that repeats the header an export writes is that header, not data; where a title
// stands above it, the line says that the first row must be that header.
TEST(PassedOver, AHeaderBelowATitleIsNoDataAndTheLineSaysWhereItBelongs) {
    const struct {
        const char* import;
        const char* what;
        Grid grid;
        std::string said;
    } cases[] = {
        {"考场", "a title, a blank row, the header, rooms and a footer (a name like any other)",
         {{"2025年秋季期中考试考场安排"}, {}, {"考场 名称"}, {"三号"}, {"四号"}, {"制表:教务处"}},
         "共导入成功3位考场\r\n有0位考场已有\r\n有2行未导入:第1行不是导出所写的表头,没有导入;请在数据上面加上表头;第3行 是表头"},
        {"教师信息", "a title, then a header of other words in some columns",
         {{"教师名单"}, {"姓名", "简称", "教研组", "电话"}, {"孙九", "孙", "语文组"}},
         "共导入成功1位教师\r\n有0位教师已有\r\n有2行未导入:第1行不是导出所写的表头,没有导入;请在数据上面加上表头;第2行 是表头"},
        {"年级选课", "a title over the whole width, a blank row, a header of names",
         {{"高一年级选课"}, {}, {"年级", "语文", "数学", "英语"}, {"高一", 6.0, 5.0, 4.0}},
         "共导入成功0门任课\r\n有0门任课已有\r\n有4处未导入:第1行不是导出所写的表头,没有导入;请在数据上面加上表头;第3行 是表头"},
        {"导入选课2", "the export's header repeated further down",
         {{"", "语文\r\n(正课)\r\n000", "数学\r\n(正课)\r\n001"},
          {"高一1班\r\n00101", "张三"},
          {"", "语文\r\n(正课)\r\n000", "数学\r\n(正课)\r\n001"},
          {"高一2班\r\n00102", "张三"}},
         "共导入成功2门任课\r\n有0门任课已有\r\n有1行未导入:第3行 是表头"},
        {"班主任", "the header repeated under its first row",
         {{"班级", "教师"}, {"高一2班\r\n00102", "李四"}, {"班级", "教师"}},
         "共导入成功1位教师\r\n有0位教师已有\r\n有1行未导入:第3行 是表头"},
        {"代课", "a title above the header",
         {{"代课记录"},
          {"代课教师", "请假教师", "班级", "课节", "科目", "原因", "代课日期", "代课性质", "周次", "备注"},
          {"李四", "张三", "高一1班", 212.0, "语文", "", "2024-10-15", "病假"}},
         "共导入成功1门代课\r\n有0门代课已有\r\n有2行未导入:第1行不是导出所写的表头,没有导入;请在数据上面加上表头;第2行 是表头"},
    };
    for (const auto& c : cases) EXPECT_EQ(ImportSays(c.import, c.grid, {}), c.said) << c.import << ": " << c.what;
}

// A list typed without its header: row 1 is not read, as the export's header stands there, and
// the line says so once, whether or not a header follows. A grid tells a first row that names
// no record as a title where its one value stands left of the heading columns or in a merged
// cell over them, or where its header follows; else it tells each heading that names nothing
// by its name.
TEST(PassedOver, EveryImportTellsAFirstRowThatIsNotItsHeader) {
    const std::string title = "第1行不是导出所写的表头,没有导入;请在数据上面加上表头";
    const struct {
        const char* import;
        const char* what;
        Workbook sheet;
        std::string said;
    } cases[] = {
        {"考场", "rooms typed as numbers", GridOf({{201.0}, {202.0}, {203.0}}),
         "共导入成功2位考场\r\n有0位考场已有\r\n有1行未导入:" + title},
        {"教师信息", "teachers", GridOf({{"孙九", "孙", "语文组"}, {"周八", "", "语文组"}}),
         "共导入成功1位教师\r\n有0位教师已有\r\n有1行未导入:" + title},
        {"代课", "records",
         GridOf({{"李四", "张三", "高一1班", 212.0, "语文", "", "2024-10-15", "病假"},
                 {"李四", "张三", "高一1班", 213.0, "语文", "", "2024-10-15", "病假"}}),
         "共导入成功1门代课\r\n有0门代课已有\r\n有1行未导入:" + title},
        {"监考次数", "counts", GridOf({{"李四", 2.0}, {"王五", 1.0}}),
         "共导入成功1位教师\r\n有0位教师已有\r\n有1行未导入:" + title},
        {"班主任", "classes and teachers", GridOf({{"高一1班", "王五"}, {"高一2班", "李四"}}),
         "共导入成功1位教师\r\n有0位教师已有\r\n有1行未导入:" + title},
        {"考场--班级", "rooms and classes", GridOf({{"二号", "高一2班"}, {"二号", "高一1班"}}),
         "共导入成功1 条,\r\n有0条已有\r\n有1行未导入:" + title},
        {"考场", "a blank cell in row 1 is nothing", GridOf({{" "}, {"三号"}}), "共导入成功1位考场\r\n有0位考场已有"},
        {"年级选课", "a grade and its counts", GridOf({{"高一", 4.0, 3.0}, {"高一", 5.0}}),
         "共导入成功0门任课\r\n有0门任课已有\r\n有1列未导入:B列 科目\"4\"不存在"},
        {"导入选课1", "a class, its teacher and count", GridOf({{"高一1班", "张三", 1.0}, {"高一2班", "李四", 1.0}}),
         "共导入成功0门任课\r\n有0门任课已有\r\n有1列未导入:B列 科目\"张三\"不存在"},
        {"导入选课2", "a class and its teachers", GridOf({{"高一1班", "张三", "李四"}, {"高一2班", "王五"}}),
         "共导入成功0门任课\r\n有0门任课已有\r\n有1列未导入:B列 科目\"张三\"不存在"},
        {"项目--考场", "a room and its invigilators", GridOf({{"一号", 1.0}, {"二号", 2.0}}),
         "共导入成功0 条,\r\n有0条已有\r\n有1列未导入:B列 项目\"1\"不存在"},
        {"项目--教师(方式1)", "a teacher and a mark", GridOf({{"张三", 1.0}, {"李四", 1.0}}),
         "共导入成功0 条,\r\n有0条已有\r\n有1列未导入:B列 项目\"1\"不存在"},
        {"年级选课", "a title in column A", GridOf({{"高一年级选课"}, {"高一", 5.0}}),
         "共导入成功0门任课\r\n有0门任课已有\r\n有1列未导入:" + title},
        {"项目--教师(方式2)", "teachers under no heading", GridOf({{"张三", "李四"}, {"王五", "李四"}}),
         "共导入成功0 条,\r\n有0条已有\r\n有2列未导入:A列 项目\"张三\"不存在;B列 项目\"李四\"不存在"},
        {"项目--教师(方式1)", "the one heading mistyped", GridOf({{"", "语文x"}, {"张三", 1.0}}),
         "共导入成功0 条,\r\n有0条已有\r\n有1列未导入:B列 项目\"语文x\"不存在"},
        {"项目--教师(方式2)", "the one heading mistyped", GridOf({{"语文x"}, {"张三"}}),
         "共导入成功0 条,\r\n有0条已有\r\n有1列未导入:A列 项目\"语文x\"不存在"},
        {"项目--教师(方式2)", "a title over the heading columns, merged",
         Merged(GridOf({{"监考安排"}, {"张三", "李四"}}), CellRange(1, 1, 1, 2)),
         "共导入成功0 条,\r\n有0条已有\r\n有2列未导入:" + title},
        {"导入选课1", "the one heading mistyped, merged over its count column",
         Merged(GridOf({{"", "语文x"}, {"高一1班", "张三", 1.0}}), CellRange(1, 2, 1, 3)),
         "共导入成功0门任课\r\n有0门任课已有\r\n有1列未导入:B列 科目\"语文x\"不存在"},
        {"项目--教师(方式2)", "a title above the header", GridOf({{"监考安排"}, {"语文\r\n000"}, {"张三"}}),
         "共导入成功0 条,\r\n有0条已有\r\n有2处未导入:" + title + ";第2行 是表头"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        EXPECT_EQ(SaidOf(c.import, SaveAndRead(c.sheet, dir, "sheet.xlsx"), {}), c.said) << c.import << ": " << c.what;
    }
}

// A sheet narrower than the list its import reads (a teacher list without its 电话 column, an
// exchange sheet without 备注) with a row that holds only a cell cleared by typing a blank: the
// import ends, with the rows it holds imported. Each runs in a bounded child, so that a walk
// that never ends fails instead of hanging.
TEST(PassedOver, ASheetNarrowerThanItsListWithABlankCellEnds) {
    const std::vector<CellValue> daikeHeader = {"代课教师", "请假教师", "班级", "课节", "科目",
                                                "原因",     "代课日期", "代课性质", "周次"};
    const struct {
        const char* import;
        Grid grid;
        std::string said;
    } cases[] = {
        {"教师信息",
         {{"教师全称", "简称", "教研组"}, {"孙九", "孙", "语文组"}, {" ", " "}, {"周八", "", "语文组"}},
         "共导入成功2位教师\r\n有0位教师已有"},
        {"教师信息",
         {{"教师全称", "简称", "教研组", "电话", "", "", "", "", "备注"},
          {"孙九", "孙", "语文组", "", "", "", "", "", "新"},
          {" ", "", "", "", "", "", "", "", " "}},
         "共导入成功1位教师\r\n有0位教师已有"},
        {"代课",
         {daikeHeader,
          {"李四", "张三", "高一1班", 212.0, "语文", "", "2024-10-15", "病假", 3.0},
          {"", " "},
          {"李四", "张三", "高一1班", 213.0, "语文", "", "2024-10-15", "病假"}},
         "共导入成功2门代课\r\n有0门代课已有"},
        {"代课",
         {{"代课教师", "请假教师", "班级"}, {"李四", "张三", "高一1班"}, {" "}},
         "共导入成功0门代课\r\n有0门代课已有\r\n有1行未导入:第2行 没有请假性质"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const WorkbookSheet sheet = SaveAndRead(GridOf(c.grid), dir, "sheet.xlsx");
        EXPECT_EQ(RunInChild([&] {
                      const std::string said = SaidOf(c.import, sheet, {});
                      return said == c.said ? std::string() : said;
                  }),
                  "")
            << c.import << " of " << c.grid.front().size() << " columns";
    }
}

TEST(PassedOver, AnImportOfItsOwnExportSaysTheTwoLinesAlone) {
    TempDir dir;
    ScriptedHost host;
    host.Install();
    for (const ImportCase& c : Imports()) {
        SchoolDoc doc;
        doc.SetHost(&host);
        BuildSchool(doc);
        const WorkbookSheet sheet = SaveAndRead(c.exportOf(doc), dir, "export.xlsx");
        EXPECT_EQ(c.import(doc, sheet), c.exportedText) << c.name;
    }
}

}  // namespace
