/*
 * Checks the construction values of record types and that copies are independent. The fixture pins
 * the DateTime clock to one instant before each test and restores it afterwards, so records that
 * stamp the current time when built can be compared with exact values.
 */
#include "model/records.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

class RecordsAtFixedTime : public ::testing::Test {
protected:
    // now_ and today_ are built from the local-time fields of the pinned instant, so they hold in
    // whatever time zone the test runs. today_ is given no time fields.
    void SetUp() override {
        DateTime::SetClockForTesting([] { return kMoment; });
        std::time_t t = static_cast<std::time_t>(kMoment);
        std::tm tm{};
        ASSERT_NE(localtime_r(&t, &tm), nullptr);
        now_ = DateTime::FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        today_ = DateTime::FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    }
    void TearDown() override { DateTime::SetClockForTesting(nullptr); }

    static constexpr long long kMoment = 1700000000;
    DateTime now_;
    DateTime today_;
};

TEST_F(RecordsAtFixedTime, DateCarryingConstructionValues) {
    const jgSchoolInfo school;
    // A default school has a fixed name and a fixed opening date that does not come from the
    // clock, and all its counts start at 0.
    EXPECT_EQ(school.SchoolName, "测试学校");
    EXPECT_TRUE(school.SchoolJiancheng.empty());
    EXPECT_TRUE(school.CourseName.empty());
    EXPECT_TRUE(school.KaixueRiqi.IsValid());
    EXPECT_EQ(school.KaixueRiqi.Format("%Y-%m-%d %H:%M:%S"), "2010-03-28 13:28:00");
    EXPECT_EQ(school.WeekDayNum + school.zaodunum + school.mornum + school.aftnum + school.evenum, 0);

    // These records stamp the clock's current time when built, so with the clock pinned they equal
    // now_.
    EXPECT_TRUE(jgDaike{}.riqi == now_);
    EXPECT_EQ(jgDaike{}.leixing, 0);
    EXPECT_TRUE(jgFangjia{}.riqi == now_);
    EXPECT_TRUE(jgZuoxiShijian{}.dt_start == now_);
    EXPECT_TRUE(jgZuoxiShijian{}.dt_end == now_);

    const jgChangciInfo session;
    EXPECT_TRUE(session.riqi.IsValid());
    // riqi holds today's date, while sdt and edt start invalid.
    EXPECT_TRUE(session.riqi == today_);
    EXPECT_EQ(session.sdt.GetStatus(), DateTime::Status::Invalid);
    EXPECT_EQ(session.edt.GetStatus(), DateTime::Status::Invalid);

    const jgXiangmuInfo a, b;
    EXPECT_FALSE(a.sdt.IsValid());
    EXPECT_FALSE(a.edt.IsValid());
    // Two default invalid DateTimes are expected not to compare equal, so == cannot be used to
    // test for an unset date.
    EXPECT_FALSE(a.sdt == b.sdt);
}

TEST(Records, CopiesAreIndependent) {
    jgCourseAll lesson;
    lesson.id = "00001";
    lesson.teacher = "0001";
    lesson.ts.SetCode(322);
    // Changing the copy's teacher and slot leaves the original's values as they were.
    jgCourseAll copy = lesson;
    copy.teacher = "0002";
    copy.ts.SetCode(101);
    EXPECT_EQ(lesson.teacher, "0001");
    EXPECT_EQ(lesson.ts.GetCode(), 322);
    EXPECT_EQ(copy.id, "00001");
    EXPECT_EQ(lesson.type, 0);
    EXPECT_EQ(lesson.lock, 0);
    EXPECT_EQ(jgCourseAll{}.ts.GetCode(), 0);
}

}  // namespace
