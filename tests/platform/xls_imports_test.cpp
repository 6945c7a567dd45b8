// Every import reads an .xls as it reads the .xlsx it was saved from: each import's
// workbook, the program's own export, is imported as .xlsx into one copy of a timetable
// and, saved again as .xls, into another; the two documents come out the same. A damaged
// .xls is told and adds nothing.
#include <gtest/gtest.h>

#include <functional>

#include "exams/core/jiankao_cishu_entry.h"
#include "exams/core/kaochang_banji_entry.h"
#include "exams/core/kaochang_entry.h"
#include "exams/core/xiangmu_kaochang_entry.h"
#include "exams/core/xiangmu_teacher_entry.h"
#include "substitute/core/daike_reports.h"
#include "support/child_process.h"
#include "support/course_doc_rows.h"
#include "support/file_bytes.h"
#include "support/openpyxl_check.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "views/assignment/core/banzhuren_workbook.h"
#include "views/assignment/core/grade_xuanke_workbook.h"
#include "views/assignment/core/teacher_xuanke_workbook.h"
#include "views/entry/core/teacher_entry.h"

namespace {

// A school with something in every table an import fills.
void BuildSchool(SchoolDoc& doc) {
    // Each document in these tests is built by this one function, so two copies differ only by
    // what an import added to them.
    doc.Week(5, 1, 4, 4, 0);
    doc.Group("000", "语文组").Group("001", "数学组");
    doc.Subject("000", 1, "语文").Subject("001", 1, "数学");
    doc.Grade("001", 0, "高一").Class("00101", 40, "高一1班").Class("00102", 40, "高一2班");
    doc.Teacher("0000", "张三", "000").Teacher("0001", "李四", "001").Teacher("0002", "王五", "000");
    // Replaces teacher 0001's working record with one that has more fields filled, so those fields
    // also pass through export and import.
    doc.Mut().TeacherInfo.working.Update(jgTeacherInfo{"0001", "李四", "李", "001", "13800138000"});
    doc.GradeCourse("001", "000", 5).GradeCourse("001", "001", 4);
    doc.Xuanke("0000", "00101", "000", 5).Xuanke("0001", "00101", "001", 4).Xuanke("0002", "00102", "000", 3);
    doc.HeadTeacher("00101", "0000").HeadTeacher("00102", "0001");
    doc.LeaveType("000", "病假").LeaveType("001", "事假");
    doc.Daike("0000", "0002", "高一1班", "语文", DateTime::FromFields(2024, 3, 5), Ts(2, 1, 1), "000");
    doc.Daike("0001", "0000", "高一1班", "数学", DateTime::FromFields(2024, 3, 12), Ts(3, 2, 2), "001");
    doc.Changci("000", "第一场", DateTime::FromFields(2024, 6, 3), 8, 0, 10, 0);
    doc.Xiangmu("000", "000", "000", "语文").Xiangmu("001", "000", "001", "数学", 10, 30, 12, 0);
    doc.Kaochang("000", "一号", 30).Kaochang("001", "二号", 28);
    doc.XiangmuKaochang("000", "000", 2).XiangmuKaochang("001", "001", 1);
    // Item 001 gets two teachers, so the item-teacher sheets hold more than one teacher for an
    // item.
    doc.XiangmuTeacher("000", "0000").XiangmuTeacher("001", "0001").XiangmuTeacher("001", "0002");
    doc.KaochangBanji("000", "00101", 30).KaochangBanji("001", "00102", 28);
    doc.JiankaoCishu("0000", 3, 1).JiankaoCishu("0001", 2);
    // Marking the document saved makes IsChanged start at zero, which the damaged-file check
    // relies on.
    doc.MarkSaved();
}

// Every table's working rows, table by table.
std::vector<std::string> DocumentTexts(const CCourseDoc& doc) {
    // Rows are sorted within each table and prefixed with the table's name, so comparing two
    // documents does not depend on row order and shows which table differs.
    std::vector<std::string> out;
    ForEachGroupTable([&]<CourseTable T>() {
        for (const std::string& row : SortedTexts<T>(CourseGroup<T>(doc.Data()).working))
            out.push_back(std::string(CourseTableDef(T).name) + ": " + row);
    });
    return out;
}

// Replaces the working rows with an empty container of the same type, then marks the document
// saved again so the clearing itself does not count as a change.
template <CourseTable T> void Clear(SchoolDoc& doc) {
    auto& working = CourseGroup<T>(doc.Mut()).working;
    working = std::remove_reference_t<decltype(working)>();
    doc.MarkSaved();
}

template <CourseTable T> int Count(const CCourseDoc& doc) {
    return BlockRowCount<T>(CourseGroup<T>(doc.Data()).working);
}

// An import run as its command runs it: the whole file read first, then the rows added.
using SheetImport = std::function<void(CCourseDoc&, const WorkbookSheet&)>;
// ReadSheetToImport reads the whole file first; when it returns no sheet, the import is never
// called, so an unreadable file adds no rows.
std::function<void(CCourseDoc&, const std::string&)> FromSheet(SheetImport import) {
    return [import](CCourseDoc& doc, const std::string& path) {
        if (const std::optional<WorkbookSheet> sheet = ReadSheetToImport(path)) import(doc, *sheet);
    };
}

// Pairs an export with the import that reads it back, plus how to empty and count the table they
// share.
struct ImportCase {
    const char* name;
    std::function<Workbook(const SchoolDoc&)> exportOf;
    std::function<void(SchoolDoc&)> clear;  // empties the table the import fills
    std::function<int(const CCourseDoc&)> rows;
    std::function<void(CCourseDoc&, const std::string&)> import;
};

// The two teacher-course modes and the two item-teacher layouts are separate cases over the same
// table, each import reading the layout its own export wrote.
std::vector<ImportCase> Imports() {
    return {
        {"teachers",
         [](const SchoolDoc& d) { return BuildTeacherWorkbook(d.GetTeacherInfoList(), d.GetJiaoyanzuInfoList()); },
         Clear<kTeacherInfo>, Count<kTeacherInfo>, ImportTeacherFile},
        {"teacher courses with counts",
         [](const SchoolDoc& d) { return BuildTeacherXuankeGrid(d.Data(), XuankeGridMode::WithCounts); },
         Clear<kTeacherXuanke>, Count<kTeacherXuanke>,
         [](CCourseDoc& doc, const std::string& path) {
             // Imports in the same mode its export used, so the columns it expects are there.
             ImportTeacherXuankeFile(doc, path, XuankeGridMode::WithCounts);
         }},
        {"teacher courses, teachers only",
         [](const SchoolDoc& d) { return BuildTeacherXuankeGrid(d.Data(), XuankeGridMode::TeachersOnly); },
         Clear<kTeacherXuanke>, Count<kTeacherXuanke>,
         [](CCourseDoc& doc, const std::string& path) {
             ImportTeacherXuankeFile(doc, path, XuankeGridMode::TeachersOnly);
         }},
        {"head teachers", [](const SchoolDoc& d) { return BuildBanzhurenWorkbook(d.Data()); }, Clear<kBanzhuren>,
         Count<kBanzhuren>, ImportBanzhurenFile},
        {"grade courses", [](const SchoolDoc& d) { return BuildGradeXuankeWorkbook(d.Data()); }, Clear<kGradeXuanke>,
         Count<kGradeXuanke>, ImportGradeXuankeFile},
        {"substitutes",
         [](const SchoolDoc& d) { return BuildDaikeExchangeSheet(d.Data().Daike.working, d.GetQingjiaXingzhiList()); },
         Clear<kDaike>, Count<kDaike>, FromSheet([](CCourseDoc& doc, const WorkbookSheet& sheet) {
             // Plans the rows against the document's leave types, its existing substitute rows and
             // its school, then adds only the plan's records.
             doc.AddDaikeMany(PlanDaikeImport(sheet, doc.GetQingjiaXingzhiList(), doc.Data().Daike.working, doc.WorkingSchool()).records);
         })},
        {"exam rooms", [](const SchoolDoc& d) { return BuildKaochangWorkbook(d.GetKaochangInfoList()); },
         Clear<kKaochangInfo>, Count<kKaochangInfo>, FromSheet(ImportKaochangRows)},
        {"item rooms", [](const SchoolDoc& d) { return BuildItemRoomWorkbook(d.Data()); }, Clear<kXiangmu_Kaochang>,
         Count<kXiangmu_Kaochang>, FromSheet(ImportItemRoomGrid)},
        {"item teachers, matrix", [](const SchoolDoc& d) { return BuildItemTeacherMatrix(d.Data()); },
         Clear<kXiangmu_Teacher>, Count<kXiangmu_Teacher>, FromSheet(ImportItemTeacherMatrix)},
        {"item teachers, lists", [](const SchoolDoc& d) { return BuildItemTeacherLists(d.Data()); },
         Clear<kXiangmu_Teacher>, Count<kXiangmu_Teacher>, FromSheet(ImportItemTeacherLists)},
        {"room classes", [](const SchoolDoc& d) { return BuildRoomClassWorkbook(d.Data()); }, Clear<kKaochang_Banji>,
         Count<kKaochang_Banji>, FromSheet(ImportRoomClasses)},
        {"invigilation counts", [](const SchoolDoc& d) { return BuildJiankaoCishuWorkbook(d.Data()); },
         Clear<kTeacher_JiankaoCishu>, Count<kTeacher_JiankaoCishu>, FromSheet(ImportJiankaoCishu)},
    };
}

}  // namespace

TEST(XlsImports, EachImportReadsTheXlsAsTheXlsx) {
    TempDir dir;
    // The .xls copy is written by a Python script using xlwt, so without that module there is
    // nothing to compare.
    if (!HaveXlwt(dir.path())) GTEST_SKIP() << "python3-xlwt is missing (scripts/common.sh installs it)";
    ScriptedHost host;
    host.Install();
    for (const ImportCase& c : Imports()) {
        SCOPED_TRACE(c.name);
        SchoolDoc source;
        BuildSchool(source);
        const std::string xlsx = (dir / (std::string(c.name) + ".xlsx")).string();
        const std::string xls = (dir / (std::string(c.name) + ".xls")).string();
        ASSERT_FALSE(c.exportOf(source).save(xlsx));
        // The .xls is made from the .xlsx the export saved, so both files hold the same workbook;
        // a failing run shows the script's output.
        const PythonRun run = ConvertXlsxToXls(dir.path(), xlsx, xls);
        ASSERT_EQ(run.rc, 0) << run.output;

        std::vector<std::string> said[2];
        std::vector<std::string> rows[2];
        // Kind 0 imports the .xlsx, kind 1 the .xls, each into a freshly built document whose
        // target table was emptied and checked empty, so any rows afterwards came from the import.
        for (int kind = 0; kind < 2; ++kind) {
            SchoolDoc doc;
            BuildSchool(doc);
            doc.SetHost(&host);
            c.clear(doc);
            ASSERT_EQ(c.rows(doc), 0);
            // Clearing here makes each kind's messages only those its own import showed.
            host.Clear();
            c.import(doc, kind == 0 ? xlsx : xls);
            for (const auto& m : host.messages) said[kind].push_back(m.text);
            // The import must add rows; two imports that both added nothing would otherwise
            // compare equal.
            EXPECT_GT(c.rows(doc), 0) << (kind == 0 ? "xlsx" : "xls");
            rows[kind] = DocumentTexts(doc);
        }
        // Both the messages shown and the resulting rows must match between the two formats.
        EXPECT_EQ(said[1], said[0]);
        EXPECT_EQ(rows[1], rows[0]);

        // The .xls cut short: told, and nothing added.
        WriteFileBytes(xls, ReadFileBytes(xls).substr(0, 3000));
        SchoolDoc doc;
        BuildSchool(doc);
        doc.SetHost(&host);
        c.clear(doc);
        host.Clear();
        c.import(doc, xls);
        ASSERT_EQ(host.messages.size(), 1u);
        // rfind with a start of 0 returns 0 only when the message begins with the prefix, the path
        // and a newline.
        EXPECT_EQ(host.messages[0].text.rfind("ADO访问出错:读取工作簿 文件内容无效:" + xls + "\n", 0), 0u)
            << host.messages[0].text;
        EXPECT_EQ(c.rows(doc), 0);
        // IsChanged stays zero only because BuildSchool and Clear marked the document saved and
        // the damaged import changed nothing.
        EXPECT_EQ(doc.IsChanged(), 0);
    }
}

// A stray value far below and right of a table (at the sheet's last cell) changes no import:
// each reads the table as without it, passing over the empty rows and columns between, and
// at most tells that it passed the far cell over. Run in a bounded child, so that an import
// that walks every empty cell fails instead of hanging.
TEST(XlsImports, AStrayValueAtTheSheetsLastCellChangesNoImport) {
    TempDir dir;
    ScriptedHost host;
    host.Install();
    for (const ImportCase& c : Imports()) {
        SCOPED_TRACE(c.name);
        SchoolDoc source;
        BuildSchool(source);
        const std::string plain = (dir / (std::string(c.name) + ".xlsx")).string();
        const std::string stray = (dir / (std::string(c.name) + " stray.xlsx")).string();
        // The same workbook is saved twice, the second time with one extra text cell at the
        // sheet's largest row and column.
        Workbook wb = c.exportOf(source);
        ASSERT_FALSE(wb.save(plain));
        wb.setText(kWorkbookMaxRow, kWorkbookMaxCol, "备注");
        ASSERT_FALSE(wb.save(stray));
        // Collects the import's messages, each prefixed "said ", then the document's rows, into
        // one text that can be compared whole.
        const auto imported = [&](const std::string& path) {
            SchoolDoc doc;
            BuildSchool(doc);
            doc.SetHost(&host);
            c.clear(doc);
            host.Clear();
            c.import(doc, path);
            std::string out;
            for (const auto& m : host.messages) out += "said " + m.text + "\n";
            for (const std::string& row : DocumentTexts(doc)) out += row + "\n";
            return out;
        };
        // The result without the stray cell is taken in the parent; the child must reproduce it.
        const std::string want = imported(plain);
        // The first line that differs, or nothing.
        EXPECT_EQ(RunInChild([&] {
                      std::string got = imported(stray);
                      // The line telling what was passed over, where it names only the far cell.
                      if (const std::size_t told = got.find("未导入:"); told != std::string::npos) {
                          // The erased span starts at the CRLF before the phrase and stops before
                          // the next newline, so the text before the line and the line ending
                          // after it both stay.
                          const std::size_t start = got.rfind("\r\n", told);
                          const std::size_t end = got.find('\n', told);
                          const std::string line = got.substr(start, end - start);
                          if (line.starts_with("\r\n有2处未导入:XFD列 ") && line.find(";第1048576行 ") != std::string::npos &&
                              line.find(';') == line.rfind(';'))
                              got.erase(start, end - start);
                      }
                      // Walks both texts to the first index where they differ.
                      std::size_t at = 0;
                      while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
                      // Backs up to the start of the line holding that index, so the reported
                      // difference is a whole line rather than a fragment.
                      const std::size_t line = got.rfind('\n', at) == std::string::npos ? 0 : got.rfind('\n', at) + 1;
                      return got == want ? std::string() : got.substr(line, got.find('\n', at) - line);
                  }),
                  "");
    }
}
