/*
 * Tests GetCellTexts, which turns the lessons at one slot of a class, teacher or room into a
 * layout kind from 0 to 4 and up to two blocks of three text lines. The fixture builds a small
 * school through SchoolDoc. Texts first asks FindLessonRun for the run of lessons at the slot,
 * then hands the run's first and last positions to GetCellTexts, so each case exercises both
 * functions together. Cases check the lines, the kind, the lesson the cell keeps and which lessons
 * were visited.
 */
#include "controls/core/cell_texts.h"

#include <gtest/gtest.h>

#include "support/school_builder.h"

namespace {

// Builds one placed lesson. Types 2 and 3 also get a combined or odd/even group id, so group
// fields are set only on those types. ds 1 shows as (单) and ds 2 as (双) in the expected texts.
jgCourseAll L(std::string id, std::string banji, std::string subject, std::string teacher, Timeslice ts, int type,
              std::string room = {}, int ds = 0) {
    jgCourseAll l;
    l.id = std::move(id);
    l.banji = std::move(banji);
    l.subject = std::move(subject);
    l.teacher = std::move(teacher);
    l.ts = ts;
    l.type = type;
    l.JiaoshiBanji = std::move(room);
    l.ds = ds;
    if (type == 2) l.hebanid = "H1";
    if (type == 3) l.DanshuangID = "D1";
    return l;
}

class CellTextsTest : public ::testing::Test {
protected:
    // R1 and R2 carry the labels 101 and 大礼堂, shown in brackets in the class and teacher views.
    // TX, SX and RX appear in no table.
    void SetUp() override {
        doc.Week(5, 0, 4, 4, 0).Subject("S1", 1, "语文").Subject("S2", 1, "数学").Subject("S4", 4, "自习");
        doc.Teacher("T1", "张老师").Teacher("T2", "李老师").Room("R1", 50, "101");
        // R2 is inserted into the working room table directly, rather than through Room.
        doc.Mut().JiaoshiBanjiInfo.working.Insert(jgJiaoshiBanjiInfo{"R2", "大礼堂", "", 300});
        for (int i = 1; i <= 7; ++i) doc.Class("C" + std::to_string(i), 40, std::to_string(i) + "班");
        // C1 on Monday morning: ordinary, combined, odd/even pair, self-study.
        doc.Lesson(L("00001", "C1", "S1", "T1", Ts(1, 1, 1), 1, "R1"));
        doc.Lesson(L("00002", "C1", "S2", "T2", Ts(1, 2, 1), 2, "R1"));
        doc.Lesson(L("00003", "C1", "S1", "T1", Ts(1, 3, 1), 3, "R1", 1));
        doc.Lesson(L("00004", "C1", "S2", "T2", Ts(1, 3, 1), 3, "", 2));
        doc.Lesson(L("00005", "C1", "S4", "", Ts(1, 4, 1), 4, "R2"));
        // T1 on Tuesday: a combined lesson of five classes, then of six; Wednesday two
        // even-week lessons at one slot, the second without a room.
        for (int i = 1; i <= 5; ++i) doc.Lesson(L("0010" + std::to_string(i), "C" + std::to_string(i), "S1", "T1", Ts(2, 1, 1), 2, "R2"));
        for (int i = 1; i <= 6; ++i) doc.Lesson(L("0020" + std::to_string(i), "C" + std::to_string(i), "S1", "T1", Ts(2, 2, 1), 2, "R1"));
        doc.Lesson(L("00301", "C6", "S1", "T1", Ts(3, 1, 1), 3, "R1", 2));
        doc.Lesson(L("00302", "C7", "S1", "T1", Ts(3, 1, 1), 3, "", 2));
        // A lesson naming a teacher and a subject the tables lack.
        doc.Lesson(L("00401", "C7", "SX", "TX", Ts(4, 1, 1), 1, "RX"));
    }
    // Finds the run of lessons at ts for the key, then formats it. The default rule takes a
    // block's room from the last lesson in it that names one.
    CellTexts Texts(CellKind kind, const std::string& key, Timeslice ts, OddEvenRoom rule = OddEvenRoom::LastWithRoom) {
        const LessonRun run = FindLessonRun(doc.Data(), kind, key, ts);
        return GetCellTexts(doc.Data(), kind, rule, run.first, run.last, ts);
    }
    // Copies one block's three strings so a whole block compares in one assertion.
    static std::vector<std::string> Lines(const CellTexts& t, int block) {
        return {t.text[block].str[0], t.text[block].str[1], t.text[block].str[2]};
    }
    using V = std::vector<std::string>;

    SchoolDoc doc;
};

TEST_F(CellTextsTest, EachKindAndType) {
    struct Case {
        CellKind kind;
        std::string key;
        Timeslice ts;
        int layout;
        V block0;
        V block1;
        std::string lessonId;
    };
    // Teacher cells list up to five class names, each followed by a space, and add "..." after the
    // fifth when a sixth shares the slot. The room view lists a combined class with its trailing
    // space too. For C1's odd/even pair the cell keeps 00004, the second lesson.
    const Case cases[] = {
        {CellKind::Banji, "C1", Ts(1, 1, 2), 0, {"", "", ""}, {"", "", ""}, ""},
        {CellKind::Banji, "C1", Ts(1, 1, 1), 1, {"语文", "张老师", "[101]"}, {"", "", ""}, "00001"},
        {CellKind::Banji, "C1", Ts(1, 2, 1), 2, {"数学", "李老师(合班)", "[101]"}, {"", "", ""}, "00002"},
        {CellKind::Banji, "C1", Ts(1, 3, 1), 3, {"语文", "张老师(单)", "[101]"}, {"数学", "李老师(双)", ""}, "00004"},
        {CellKind::Banji, "C1", Ts(1, 4, 1), 4, {"自习", "", "[大礼堂]"}, {"", "", ""}, "00005"},
        {CellKind::Teacher, "T1", Ts(1, 1, 1), 1, {"语文", "1班", "[101]"}, {"", "", ""}, "00001"},
        {CellKind::Teacher, "T1", Ts(2, 1, 1), 2, {"语文", "1班 2班 3班 4班 5班 ", "[大礼堂]"}, {"", "", ""}, "00105"},
        {CellKind::Teacher, "T1", Ts(2, 2, 1), 2, {"语文", "1班 2班 3班 4班 5班 ...", "[101]"}, {"", "", ""}, "00205"},
        {CellKind::Teacher, "T1", Ts(1, 3, 1), 3, {"语文", "1班(单)", "[101]"}, {"", "", ""}, "00003"},
        {CellKind::JiaoshiBanji, "R1", Ts(1, 1, 1), 1, {"语文", "1班", "张老师"}, {"", "", ""}, "00001"},
        {CellKind::JiaoshiBanji, "R1", Ts(1, 2, 1), 2, {"数学", "1班 ", "李老师"}, {"", "", ""}, "00002"},
        {CellKind::JiaoshiBanji, "R1", Ts(1, 3, 1), 3, {"语文", "1班(单)", "张老师"}, {"", "", ""}, "00003"},
        {CellKind::JiaoshiBanji, "R2", Ts(1, 4, 1), 4, {"自习", "", "1班"}, {"", "", ""}, "00005"},
        // Names the tables lack are empty; nothing throws.
        {CellKind::Banji, "C7", Ts(4, 1, 1), 1, {"", "", ""}, {"", "", ""}, "00401"},
    };
    // Every case must apply. Only the empty slot checks ts, because an empty cell still records
    // the slot in its lesson.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + std::to_string(c.ts.day) + std::to_string(c.ts.period));
        const CellTexts t = Texts(c.kind, c.key, c.ts);
        ASSERT_TRUE(t.apply);
        EXPECT_EQ(t.kind, c.layout);
        EXPECT_EQ(Lines(t, 0), c.block0);
        EXPECT_EQ(Lines(t, 1), c.block1);
        EXPECT_EQ(t.lesson.id, c.lessonId);
        if (c.layout == 0) {
            EXPECT_EQ(t.lesson.ts, c.ts);
        }
    }
}

// The six-class run records five visited lessons, matching the five names shown. The odd/even pair
// records both halves, and an empty slot records none.
TEST_F(CellTextsTest, VisitedLessonsAndUnlistedTypes) {
    EXPECT_EQ(Texts(CellKind::Teacher, "T1", Ts(2, 2, 1)).visited.size(), 5u);
    EXPECT_EQ(Texts(CellKind::Banji, "C1", Ts(1, 3, 1)).visited.size(), 2u);
    EXPECT_TRUE(Texts(CellKind::Banji, "C1", Ts(1, 1, 2)).visited.empty());
    // The teacher kind does not show self-study lessons: the cell stays as it is.
    doc.Lesson(L("00501", "C1", "S4", "T2", Ts(5, 1, 1), 4));
    EXPECT_FALSE(Texts(CellKind::Teacher, "T2", Ts(5, 1, 1)).apply);
    doc.Lesson(L("00502", "C2", "S1", "T2", Ts(5, 2, 1), 7));
    EXPECT_FALSE(Texts(CellKind::Banji, "C2", Ts(5, 2, 1)).apply);
}

// At (3,1,1) T1 has two even-week lessons in one block, the second without a room. LastWritten
// shows that empty room, while LastWithRoom falls back to 101. C1's pair puts one lesson in each
// block, so both rules give the same lines.
TEST_F(CellTextsTest, OddEvenRoomRulesDifferOnlyForTwoLessonsInOneBlock) {
    const CellTexts written = Texts(CellKind::Teacher, "T1", Ts(3, 1, 1), OddEvenRoom::LastWritten);
    const CellTexts withRoom = Texts(CellKind::Teacher, "T1", Ts(3, 1, 1), OddEvenRoom::LastWithRoom);
    EXPECT_EQ(Lines(written, 1), (V{"语文", "7班(双)", ""}));
    EXPECT_EQ(Lines(withRoom, 1), (V{"语文", "7班(双)", "[101]"}));
    EXPECT_EQ(Lines(Texts(CellKind::Banji, "C1", Ts(1, 3, 1), OddEvenRoom::LastWritten), 0),
              Lines(Texts(CellKind::Banji, "C1", Ts(1, 3, 1), OddEvenRoom::LastWithRoom), 0));
    // RoomLabel yields an empty label both for an empty id and for an id the room table lacks.
    EXPECT_EQ(RoomLabel(doc.Data(), ""), "");
    EXPECT_EQ(RoomLabel(doc.Data(), "RX"), "");
}

}  // namespace
