/*
 * Checks that GetTimesliceText names a day by its quancheng when the weekday table has that tian,
 * uses 第N天 otherwise, and adds a segment word chosen by the third argument or by wubie.
 */
#include "document/timeslice_text.h"

#include <gtest/gtest.h>

namespace {

TEST(GetTimesliceText, NamesTheDayByTheWeekdayTable) {
    SchoolStructure school;
    jgXingqiInfo wednesday;
    wednesday.tian = 3;
    wednesday.quancheng = "星期三";
    school.xingqi.Insert(wednesday);
    EXPECT_EQ(GetTimesliceText(9, 1, 2, school.xingqi), "第9天下午第1节");
    EXPECT_EQ(GetTimesliceText(3, 2, 1, school.xingqi), "星期三上午第2节");
    EXPECT_EQ(GetTimesliceText(3, 1, 0, school.xingqi), "星期三早读第1节");
    EXPECT_EQ(GetTimesliceText(3, 10, 5, school.xingqi), "星期三第10节");
    Timeslice ts;
    ts.day = 3;
    ts.period = 4;
    ts.wubie = 3;
    EXPECT_EQ(GetTimesliceText(ts, school), "星期三晚上第4节");
}

}  // namespace
