/*
 * Checks how PrintCourseB, PrintCourseT and PrintCourseJ fill a laid-out page's cells and subtitle
 * for one class, teacher or classroom. SetUp builds a two-day school with single lessons, a
 * seven-class shared lesson, odd/even pairs and a lesson at a dropped slot, then lays the page out
 * once. Each test fills that page and reads cells back by timeslice through Lines and Type.
 * TearDown clears the pinyin table loaded in SetUp.
 */
#include <gtest/gtest.h>

#include "platform/exception.h"
#include "platform/hanziku.h"
#include "printing/core/course_fill.h"
#include "printing/core/page_fixture.h"
#include "support/hanziku_fixture.h"
#include "support/temp_dir.h"

namespace {

// Room and ds default to none and 0; ds 1 prints as (单) and ds 0 as (双), as lessons 00020 and
// 00021 show on the class page.
jgCourseAll L(const std::string& id, const std::string& banji, const std::string& subject, const std::string& teacher,
              Timeslice ts, int type, const std::string& room = {}, int ds = 0) {
    jgCourseAll l;
    l.id = id;
    l.banji = banji;
    l.subject = subject;
    l.teacher = teacher;
    l.ts = ts;
    l.type = type;
    l.JiaoshiBanji = room;
    l.ds = ds;
    return l;
}

class CourseFill : public ::testing::Test {
protected:
    void SetUp() override {
        // Pinyin first: the tables key their rows by it when they are filled.
        TempDir dir;
        // Only 语文, 数学 and 英语 get pinyin, which is enough to sort T01's 数学 (shu) before 语文 (yu).
        WriteBinaryFile(dir / "HanziKu.dat", HanziKuBytes({{u'语', u"yu"}, {u'文', u"wen"}, {u'数', u"shu"},
                                                           {u'学', u"xue"}, {u'英', u"ying"}}));
        ASSERT_TRUE(LoadHanziKu(dir / "HanziKu.dat"));

        // Lesson 00060 sits at this dropped slot; its cell comes out type 0 with empty lines.
        doc.Week(2, 1, 2, 1, 0).DropSlot(Ts(2, 1, 2));
        doc.Subject("S01", 1, "语文").Subject("S02", 1, "数学").Subject("S03", 1, "英语");
        doc.Subject("S04", 2, "早读").Subject("S05", 4, "自习").Subject("S06", 1, "物理");
        doc.Teacher("T01", "张三").Teacher("T02", "李四").Teacher("T03", "王五").Teacher("T04", "赵六");
        for (int i = 1; i <= 7; ++i) doc.Class("1010" + std::to_string(i), 40, std::to_string(i) + "班");
        doc.Room("R0101", 50, "实验室");
        doc.Room("R0102", 50, "音乐室");
        // R0101 has the short name 实1 and R0102 has none, so cells show [实1] for the first and
        // fall back to [音乐室] for the second.
        doc.Mut().JiaoshiBanjiInfo.working.Update(jgJiaoshiBanjiInfo{"R0101", "实验室", "实1", 50});
        doc.Mut().JiaoshiBanjiInfo.working.Update(jgJiaoshiBanjiInfo{"R0102", "音乐室", "", 50});

        doc.Lesson(L("00001", "10101", "S01", "T01", Ts(1, 1, 1), 1, "R0101"));
        doc.Lesson(L("00002", "10101", "S02", "T02", Ts(1, 2, 1), 1));
        // Seven classes share English at one slot with type 2; the teacher and classroom pages
        // list five classes and then "...".
        for (int i = 1; i <= 7; ++i)
            doc.Lesson(L("0001" + std::to_string(i), "1010" + std::to_string(i), "S03", "T03", Ts(2, 1, 1), 2, "R0102"));
        doc.Lesson(L("00020", "10101", "S01", "T01", Ts(2, 2, 1), 3, "", 1));
        doc.Lesson(L("00021", "10101", "S02", "T02", Ts(2, 2, 1), 3, "", 0));
        doc.Lesson(L("00030", "10102", "S03", "T03", Ts(1, 2, 1), 3, "", 1));
        doc.Lesson(L("00031", "10102", "S06", "T03", Ts(1, 2, 1), 3, "", 0));
        doc.Lesson(L("00032", "10102", "S02", "T01", Ts(1, 2, 1), 1));
        doc.Lesson(L("00040", "10101", "S05", "", Ts(1, 1, 2), 4, "R0101"));
        doc.Lesson(L("00050", "10102", "S04", "T04", Ts(1, 1, 0), 1));
        doc.Lesson(L("00060", "10101", "S01", "T01", Ts(2, 1, 2), 1));  // at a slot the school dropped

        page.ChushiHuaBiao(doc.WorkingSchool(), 0, 0, 1000, 700);
    }
    void TearDown() override { g_HanziKu.clear(); }

    // Reads the three lines of one block; the type 3 cells keep the pair's second lesson in block
    // 1.
    std::vector<std::string> Lines(const Timeslice& ts, int block = 0) const {
        const COURSEBIAOKEJIE c = page.GetKejie(ts);
        return {c.text[block].str[0], c.text[block].str[1], c.text[block].str[2]};
    }
    int Type(const Timeslice& ts) const { return page.GetKejie(ts).type; }

    using V = std::vector<std::string>;
    SchoolDoc doc;
    CPrintCourseDoc page;
};

// Total 6 for seven lessons: 00001, 00002, 00011, 00040 and 00060 count one each, and the pair
// 00020/00021 counts one in all.
TEST_F(CourseFill, ClassPage) {
    PrintCourseB(doc, "10101", page);
    EXPECT_EQ(page.futitle.name, "  班级: 1班");
    EXPECT_EQ(page.futitle.subjects, "");
    EXPECT_EQ(page.futitle.total, 6.0);  // the dropped slot counts
    EXPECT_EQ(Lines(Ts(1, 1, 1)), (V{"语文", "张三", "[实1]"}));
    EXPECT_EQ(Lines(Ts(1, 2, 1)), (V{"数学", "李四", ""}));
    EXPECT_EQ(Type(Ts(2, 1, 1)), 2);
    EXPECT_EQ(Lines(Ts(2, 1, 1)), (V{"英语", "王五(合班)", "[音乐室]"}));
    EXPECT_EQ(Type(Ts(2, 2, 1)), 3);
    EXPECT_EQ(Lines(Ts(2, 2, 1), 0), (V{"语文", "张三(单)", ""}));
    EXPECT_EQ(Lines(Ts(2, 2, 1), 1), (V{"数学", "李四(双)", ""}));
    EXPECT_EQ(Type(Ts(1, 1, 2)), 4);
    EXPECT_EQ(Lines(Ts(1, 1, 2)), (V{"自习", "", "[实1]"}));
    EXPECT_EQ(Type(Ts(1, 1, 0)), 0);
    EXPECT_EQ(Type(Ts(2, 1, 2)), 0);
    EXPECT_EQ(Lines(Ts(2, 1, 2)), (V{"", "", ""}));
}

TEST_F(CourseFill, TeacherPages) {
    PrintCourseT(doc, "T03", page);
    EXPECT_EQ(page.futitle.name, "  教师: 王五");
    EXPECT_EQ(Type(Ts(2, 1, 1)), 2);
    EXPECT_EQ(Lines(Ts(2, 1, 1)), (V{"英语", "1班 2班 3班 4班 5班 ...", "[音乐室]"}));
    EXPECT_EQ(Lines(Ts(1, 2, 1), 0), (V{"英语", "2班(单)", ""}));
    EXPECT_EQ(Lines(Ts(1, 2, 1), 1), (V{"物理", "2班(双)", ""}));
    // The even-week subject is not its slot's first lesson: not listed.
    EXPECT_EQ(page.futitle.subjects, " 任教科目:英语 ");
    EXPECT_EQ(page.futitle.total, 2.0);

    // Refilling the same page clears T03's cells, so T01's empty Ts(2,1,1) ends type 0.
    PrintCourseT(doc, "T01", page);
    EXPECT_EQ(page.futitle.subjects, " 任教科目:数学 语文 ");  // pinyin order
    EXPECT_EQ(Lines(Ts(1, 1, 1)), (V{"语文", "1班", "[实1]"}));
    EXPECT_EQ(Type(Ts(2, 1, 1)), 0);

    PrintCourseT(doc, "T02", page);
    // T02 teaches only the even-week half of the pair, so block 0 stays empty and the lesson keeps
    // block 1.
    EXPECT_EQ(Lines(Ts(2, 2, 1), 0), (V{"", "", ""}));
    EXPECT_EQ(Lines(Ts(2, 2, 1), 1), (V{"数学", "1班(双)", ""}));

    PrintCourseT(doc, "T04", page);
    // T04 teaches only 早读, which is not listed, leaving the bare prefix.
    EXPECT_EQ(page.futitle.subjects, " 任教科目:");
    EXPECT_EQ(Lines(Ts(1, 1, 0)), (V{"早读", "2班", ""}));
}

TEST_F(CourseFill, ClassroomPage) {
    PrintCourseJ(doc, "R0102", page);
    EXPECT_EQ(page.futitle.name, "  教室: 音乐室");
    // A classroom's lessons of one slot stand newest first.
    EXPECT_EQ(Lines(Ts(2, 1, 1)), (V{"英语", "7班 6班 5班 4班 3班 ...", "王五"}));
    EXPECT_EQ(page.futitle.total, 1.0);

    PrintCourseJ(doc, "R0101", page);
    // On classroom pages the third line holds the teacher instead of the room; the teacherless 自习
    // leaves it empty.
    EXPECT_EQ(Lines(Ts(1, 1, 1)), (V{"语文", "1班", "张三"}));
    EXPECT_EQ(Lines(Ts(1, 1, 2)), (V{"自习", "1班", ""}));
    EXPECT_EQ(page.futitle.total, 2.0);
}

TEST_F(CourseFill, MissingIdRaises) {
    EXPECT_THROW(PrintCourseB(doc, "99999", page), InvalidArgException);
    EXPECT_THROW(PrintCourseT(doc, "T99", page), InvalidArgException);
    EXPECT_THROW(PrintCourseJ(doc, "R9999", page), InvalidArgException);
}

}  // namespace
