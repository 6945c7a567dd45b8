/*
 * Tabulates the reason texts built by GetSwapYuanyinText and GetPlaceYuanyinText from a code and
 * an indicator. The fixture lessons a (math, teacher "001", room "00101", Monday period 1) and b
 * (Chinese, teacher "002", Monday period 3) fill every name and slot. Swap texts name a lesson
 * with its slot before the other's slot; place texts drop the first slot. Indicator 0 names b, or
 * for some codes leaves only the reason line. Codes 19 and -1 give an empty text.
 */
#include <gtest/gtest.h>

#include "engine/tiaoke_checks.h"
#include "tiaoke_fixture.h"

namespace {

enum Builder { kSwap, kPlace };

// One row of the table: which builder, which indicator and code, and the full text expected for a
// and b.
struct TextCase {
    Builder builder;
    int indicator;
    int code;
    const char* expected;
};

class TiaokeTexts : public ::testing::Test {
protected:
    TiaokeSchool school;
    jgCourseAll a = Lesson("00001", "00101", "001", "001", TsWubie(1, 1, 1), 1, "00101");
    jgCourseAll b = Lesson("00002", "00101", "002", "002", TsWubie(1, 1, 3));

    // Both builders take the same arguments, so one table can drive either of them.
    std::string Build(Builder builder, int indicator, int code, const jgCourseAll& x, const jgCourseAll& y) {
        return builder == kSwap ? GetSwapYuanyinText(indicator, code, school.ctx, x, y)
                                : GetPlaceYuanyinText(indicator, code, school.ctx, x, y);
    }
};

TEST_F(TiaokeTexts, EveryFormOfBothBuilders) {
    // Code 18 is the lock text: the place builder ignores the indicator for it, and code 9 gives
    // the same text in both builders. Codes 0, 7 and 14 show the place builder with one space
    // fewer, or only the reason line for indicator 0.
    const TextCase cases[] = {
        {kSwap, 1, 18, "高一1班 数学 星期一上午第1节 不满足  星期一上午第3节\r\n原因:  课程被锁定"},
        {kSwap, 0, 18, "高一1班 语文 星期一上午第3节 不满足  星期一上午第1节\r\n原因:  课程被锁定"},
        {kPlace, 1, 18, "当前课程被锁定"},
        {kPlace, 0, 18, "当前课程被锁定"},
        {kSwap, 1, 9, " 都是空课!"},
        {kPlace, 0, 9, " 都是空课!"},
        {kSwap, 1, 17, "\r\n原因: 当前课节找不到合适的教室班级"},
        {kSwap, 0, 0, "高一1班 语文   星期一上午第3节\r\n原因: 固定课不能调整"},
        {kSwap, 1, 0, "高一1班 数学   星期一上午第1节\r\n原因: 固定课不能调整"},
        {kPlace, 0, 0, "高一1班 语文  星期一上午第3节\r\n原因: 固定课不能调整"},
        {kPlace, 1, 0, "高一1班 数学  星期一上午第1节\r\n原因: 固定课不能调整"},
        {kPlace, 0, 7, "\r\n原因: 教师不可排"},
        {kPlace, 1, 7, "张三 不满足  星期一上午第3节\r\n原因: 教师不可排"},
        {kSwap, 1, 6, "高一1班 星期一上午第1节 不满足  星期一上午第3节\r\n原因: 班级已排"},
        {kSwap, 0, 10, "李四 星期一上午第3节 不满足  星期一上午第1节\r\n原因: 教师已排"},
        {kSwap, 1, 13, "物理实验室 星期一上午第1节 不满足  星期一上午第3节\r\n原因: 教室有课"},
        {kPlace, 1, 14, "物理实验室 不满足  星期一上午第3节\r\n原因: 教室人数不满足"},
        {kPlace, 0, 14, "\r\n原因: 教室人数不满足"},
        {kSwap, 1, 1, "高一1班 数学 星期一上午第1节 不满足  星期一上午第3节\r\n原因: 科目不可排"},
        {kSwap, 1, 2, "高一1班 数学 星期一上午第1节 不满足  星期一上午第3节\r\n原因: 科目不满足每天节数限制"},
        {kSwap, 1, 3, "高一1班 数学 星期一上午第1节 不满足  星期一上午第3节\r\n原因: 科目不满足同时上课节数"},
        {kSwap, 1, 4, "高一1班 数学 星期一上午第1节 不满足  星期一上午第3节\r\n原因: 科目课节全周最多节数不满足"},
        {kSwap, 1, 5, "高一1班 数学 星期一上午第1节 不满足  星期一上午第3节\r\n原因:  科目午别全周最多节数不满足"},
        {kPlace, 1, 16, "高一1班 数学 不满足  星期一上午第3节\r\n原因:  科目每天互斥不满足"},
        {kPlace, 0, 16, "\r\n原因:  科目每天互斥不满足"},
        {kPlace, 1, 8, "张三 不满足  星期一上午第3节\r\n原因: 教师每天节数限制不满足"},
        {kSwap, 1, 11, "张三 星期一上午第1节 不满足  星期一上午第3节\r\n原因: 教师全周课节最多节数不满足"},
        {kSwap, 1, 12, "张三 星期一上午第1节 不满足  星期一上午第3节\r\n原因: 教师全周午别最多节数不满足"},
        {kSwap, 1, 15, "张三 星期一上午第1节 不满足  星期一上午第3节\r\n原因: 与当前教师互斥的教师有课"},
        {kSwap, 1, 19, ""},
        {kSwap, 1, -1, ""},
        {kPlace, 1, 19, ""},
        {kPlace, 0, -1, ""},
    };
    // The streamed builder, indicator and code identify a failing row, since the literals repeat.
    for (const TextCase& t : cases)
        EXPECT_EQ(Build(t.builder, t.indicator, t.code, a, b), t.expected)
            << (t.builder == kSwap ? "swap" : "place") << " indicator " << t.indicator << " code " << t.code;
}

TEST_F(TiaokeTexts, PlaceCodeSixNamesTheClassAndTheTargetSlotOnly) {
    b.ts = TsWubie(2, 2, 2);
    // Place code 6 names only the class, with a doubled space, followed by b's slot.
    EXPECT_EQ(GetPlaceYuanyinText(1, 6, school.ctx, a, b), "高一1班  不满足  星期二下午第2节\r\n原因: 班级已排");
    EXPECT_EQ(GetPlaceYuanyinText(0, 6, school.ctx, a, b), "\r\n原因: 班级已排");
}

TEST_F(TiaokeTexts, PlaceCodeSeventeenNamesTheClassroomTypeSought) {
    jgCourseAll physics = Lesson("", "00101", "003", "001", TsWubie(1, 1, 1), 1, "00102");
    const std::string lab = "当前课节找不到合适的教室班级\r\n教室类别:实验室";
    // Code 17 of the place builder names the room type of physics's room, and is the same for both
    // indicators.
    EXPECT_EQ(GetPlaceYuanyinText(1, 17, school.ctx, physics, b), lab);
    EXPECT_EQ(GetPlaceYuanyinText(0, 17, school.ctx, physics, b), lab);
    // A type without rooms: no room was ever tried, the type still has its name.
    jgCourseAll chemistry = Lesson("", "00101", "009", "001", TsWubie(1, 1, 1));
    EXPECT_EQ(GetPlaceYuanyinText(1, 17, school.ctx, chemistry, b), "当前课节找不到合适的教室班级\r\n教室类别:多媒体");
    // A combined-class lesson takes its type from its head row.
    school.D().Hebanke.working.InsertT({"001", "001", "001", 2, 2, "002"});
    // With a head row for group "001" inserted, the combined lesson is a kind-2 row whose room
    // type comes from that row.
    jgCourseAll heban = Lesson("", "00101", "001", "001", TsWubie(1, 1, 1), 2);
    heban.hebanid = "001";
    EXPECT_EQ(GetPlaceYuanyinText(1, 17, school.ctx, heban, b), "当前课节找不到合适的教室班级\r\n教室类别:多媒体");
}

TEST_F(TiaokeTexts, MissingNamesAndWeekdaysNeverThrow) {
    jgCourseAll stranger = Lesson("", "09901", "099", "099", TsWubie(7, 1, 2), 1, "09901");
    // Unknown class, subject and teacher ids give empty names, and day 7 is written as "第7天" in
    // place of a weekday. Code 10 drops one of the two leading spaces of code 1.
    EXPECT_EQ(GetSwapYuanyinText(1, 1, school.ctx, stranger, b), "  第7天上午第2节 不满足  星期一上午第3节\r\n原因: 科目不可排");
    EXPECT_EQ(GetSwapYuanyinText(1, 10, school.ctx, stranger, b), " 第7天上午第2节 不满足  星期一上午第3节\r\n原因: 教师已排");
    // The place builder with unknown ids gives a blank room name, and code 17 gives an empty type.
    EXPECT_EQ(GetPlaceYuanyinText(1, 13, school.ctx, stranger, b), " 不满足  星期一上午第3节\r\n原因: 教室有课");
    EXPECT_EQ(GetPlaceYuanyinText(1, 17, school.ctx, stranger, b), "当前课节找不到合适的教室班级\r\n教室类别:");
}

}  // namespace
