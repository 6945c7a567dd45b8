// The lists of the print window, their filters by record ID, the change-log restriction and
// the entries a print-all covers.
#include <gtest/gtest.h>

#include "platform/hanziku.h"
#include "printing/core/print_lists.h"
#include "printing/core/page_fixture.h"
#include "support/fake_measurer.h"
#include "support/hanziku_fixture.h"
#include "support/temp_dir.h"

namespace {

// Reduces entries to their ids so list order can be compared directly.
std::vector<std::string> Ids(const std::vector<PrintListEntry>& entries) {
    std::vector<std::string> ids;
    for (const auto& e : entries) ids.push_back(e.id);
    return ids;
}
using V = std::vector<std::string>;

class PrintLists : public ::testing::Test {
protected:
    // Names sort by pinyin only through g_HanziKu, so SetUp loads a three-character dictionary
    // into it, and TearDown clears it so other tests do not inherit the table.
    void SetUp() override {
        TempDir dir;
        WriteBinaryFile(dir / "HanziKu.dat", HanziKuBytes({{u'张', u"zhang"}, {u'李', u"li"}, {u'王', u"wang"}}));
        ASSERT_TRUE(LoadHanziKu(dir / "HanziKu.dat"));
        // Class ids start with their grade's id (00201 under 002), and teachers name their group's
        // id, which is what the filters below select on.
        doc.Week(2, 0, 2, 0, 0).Grade("002", 0, "高一").Grade("003", 0, "高二");
        doc.Class("00201", 40, "高一1班").Class("00202", 40, "高一2班").Class("00301", 40, "高二1班");
        doc.Group("02", "语文组").Group("03", "数学组");
        doc.Teacher("T1", "张三", "02").Teacher("T2", "李四", "03").Teacher("T3", "王五", "03");
        doc.Subject("S1", 1, "语文");
        doc.RoomType("R02", "实验室").RoomType("R03", "机房");
        doc.Room("R0201", 50, "实验一").Room("R0301", 50, "机房一");
        doc.Lesson("00001", "00201", "S1", "T1", Ts(1, 1, 1));
        doc.Lesson("00002", "00301", "S1", "T2", Ts(1, 2, 1));
    }
    void TearDown() override { g_HanziKu.clear(); }
    const CourseDocData& D() { return doc.Data(); }

    SchoolDoc doc;
};

TEST_F(PrintLists, FiltersByRecordIdAndAGoneFilterListsAll) {
    // An empty filter lists every record, here in id order.
    EXPECT_EQ(Ids(BanjiListEntries(D().BanjiInfo.working, D().GradeInfo.working, "", nullptr)),
              (V{"00201", "00202", "00301"}));
    EXPECT_EQ(Ids(BanjiListEntries(D().BanjiInfo.working, D().GradeInfo.working, "003", nullptr)), (V{"00301"}));
    // Teachers in pinyin order: li, wang, zhang.
    EXPECT_EQ(Ids(TeacherListEntries(D().TeacherInfo.working, D().JiaoyanzuInfo.working, "", nullptr)),
              (V{"T2", "T3", "T1"}));
    EXPECT_EQ(Ids(TeacherListEntries(D().TeacherInfo.working, D().JiaoyanzuInfo.working, "03", nullptr)),
              (V{"T2", "T3"}));
    EXPECT_EQ(Ids(JiaoshiBanjiListEntries(D().JiaoshiBanjiInfo.working, D().JiaoshiInfo.working, "R03", nullptr)),
              (V{"R0301"}));
    const auto names = BanjiListEntries(D().BanjiInfo.working, D().GradeInfo.working, "002", nullptr);
    EXPECT_EQ(names.front().text, "高一1班");

    // Records added before the chosen ones do not move the filter.
    doc.Grade("001", 0, "初三").Group("01", "英语组").Class("00101", 40, "初三1班");
    // Grade 001 and group 01 now come before the chosen records, yet the filters for 003 and 03
    // still select the same entries.
    EXPECT_EQ(Ids(BanjiListEntries(D().BanjiInfo.working, D().GradeInfo.working, "003", nullptr)), (V{"00301"}));
    EXPECT_EQ(Ids(TeacherListEntries(D().TeacherInfo.working, D().JiaoyanzuInfo.working, "03", nullptr)),
              (V{"T2", "T3"}));
    // A filter whose record is gone lists everything.
    doc.Mut().JiaoyanzuInfo.working.Delete("03");
    EXPECT_EQ(Ids(TeacherListEntries(D().TeacherInfo.working, D().JiaoyanzuInfo.working, "03", nullptr)),
              (V{"T2", "T3", "T1"}));
}

TEST_F(PrintLists, ChangedTablesRestrictEveryFilter) {
    BanjiInfoIndex changed;
    changed.Insert(jgBanjiInfo{"00202", "高一2班", "", "", 40});
    changed.Insert(jgBanjiInfo{"00301", "高二1班", "", "", 40});
    // With a changed table, only records present in it are listed, and the record filter still
    // applies on top, so grade 002 leaves just 00202.
    EXPECT_EQ(Ids(BanjiListEntries(D().BanjiInfo.working, D().GradeInfo.working, "", &changed)),
              (V{"00202", "00301"}));
    EXPECT_EQ(Ids(BanjiListEntries(D().BanjiInfo.working, D().GradeInfo.working, "002", &changed)), (V{"00202"}));
    const TeacherInfoIndex none;
    // An empty changed table lists nothing, rather than falling back to all.
    EXPECT_TRUE(TeacherListEntries(D().TeacherInfo.working, D().JiaoyanzuInfo.working, "", &none).empty());
}

TEST_F(PrintLists, PrintAllCoversListedEntriesWithLessons) {
    // PrintAllIds keeps the given order and drops ids without lessons (00202) as well as ids with
    // no record (09999). No lesson uses a room, so the room list is empty, and kPrintNone yields
    // nothing.
    EXPECT_EQ(PrintAllIds(doc, kPrintBanji, {"00301", "00202", "00201", "09999"}), (V{"00301", "00201"}));
    EXPECT_EQ(PrintAllIds(doc, kPrintTeacher, {"T2", "T3", "T1"}), (V{"T2", "T1"}));
    EXPECT_TRUE(PrintAllIds(doc, kPrintJiaoshiBanji, {"R0201", "R0301"}).empty());
    EXPECT_TRUE(PrintAllIds(doc, kPrintNone, {"00201"}).empty());
    EXPECT_EQ(PrintAllJobName(kPrintTeacher), "所有教师课表");
    EXPECT_EQ(PrintAllJobName(kPrintBanji), "所有班级课表");
    EXPECT_EQ(PrintAllJobName(kPrintJiaoshiBanji), "所有教室课表");

    CPrintCourseDoc shown = BuiltPage(2, 0, 2, 0, 0);
    shown.futitle.name = "shown";
    const FakeMeasurer m;
    // Not printing all returns the shown page as it is, its subtitle included.
    const auto one = CollectPages(doc, shown, false, kPrintBanji, {"00201"}, m);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].futitle.name, "shown");
    // Printing all builds one page per id that has lessons, each with its own subtitle. T3 has
    // none and gets no page.
    const auto pages = CollectPages(doc, shown, true, kPrintTeacher, {"T2", "T3", "T1"}, m);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].futitle.name, "  教师: 李四");
    EXPECT_EQ(pages[1].futitle.name, "  教师: 张三");
    // The first teacher's lesson does not stay on the second page.
    EXPECT_EQ(pages[1].GetKejie(Ts(1, 2, 1)).type, 0);
    EXPECT_EQ(pages[1].GetKejie(Ts(1, 1, 1)).text[0].str[0], "语文");
    // Cells on collected pages carry fonts with a positive height, not a zeroed LogFont.
    EXPECT_GT(pages[1].GetKejie(Ts(1, 1, 1)).text[0].lf[0].lfHeight, 0);
    EXPECT_TRUE(CollectPages(doc, shown, true, kPrintNone, {"T1"}, m).empty());
}

}  // namespace
