// Teachers busy at every chosen period and free at all of them.
#include <gtest/gtest.h>

#include <set>

#include "substitute/core/check_teacher.h"
#include "support/school_builder.h"

namespace {

std::vector<std::string> Names(const std::vector<AvailabilityRow>& rows) {
    std::vector<std::string> out;
    for (const AvailabilityRow& r : rows) out.push_back(r.name);
    return out;
}

// Ann teaches Mon 1 and Mon 2, Bob only Mon 1, Cid an odd-week lesson at Mon 1, Dee a
// combined lesson of two classes at Mon 1; Eve teaches nothing and her group is gone.
class CheckTeacherCore : public ::testing::Test {
protected:
    void SetUp() override {
        doc.Week(5, 0, 4, 4, 0);
        doc.Group("000", "语文组").Group("001", "数学组");
        doc.Teacher("0000", "Ann", "000").Teacher("0001", "Bob", "001").Teacher("0002", "Cid", "000");
        doc.Teacher("0003", "Dee", "001").Teacher("0004", "Eve", "009");
        doc.Class("00101", 40, "一班").Class("00102", 40, "二班").Subject("001", 1, "语文");
        doc.Lesson("00001", "00101", "001", "0000", Ts(1, 1, 1));
        doc.Lesson("00002", "00101", "001", "0000", Ts(1, 2, 1));
        doc.Lesson("00003", "00102", "001", "0001", Ts(1, 1, 1));
        jgCourseAll odd;
        odd.id = "00004", odd.banji = "00101", odd.subject = "001", odd.teacher = "0002", odd.ts = Ts(1, 1, 1);
        odd.type = 3, odd.ds = 1, odd.DanshuangID = "001";
        doc.Lesson(odd);
        for (const char* c : {"00101", "00102"}) {
            jgCourseAll h;
            h.id = c[4] == '1' ? "00005" : "00006", h.banji = c, h.subject = "001", h.teacher = "0003";
            h.ts = Ts(1, 1, 1), h.type = 2, h.hebanid = "001";
            doc.Lesson(h);
        }
    }
    TeacherAvailability Check(const TimesliceList& slots) {
        return CheckTeachers(doc.GetTeacherInfoList(), doc.Data().CourseAll.working, slots);
    }
    std::vector<std::string> All(const TeacherInfoIndex& t) {
        return Names(AvailabilityRows(t, std::nullopt, doc.GetJiaoyanzuInfoList()));
    }
    SchoolDoc doc;
};

TEST_F(CheckTeacherCore, OnePeriodSplitsEveryTeacher) {
    const TeacherAvailability r = Check({Ts(1, 1, 1)});
    // The odd-week and the combined lesson make their teachers busy; Dee once.
    EXPECT_EQ(All(r.busy), (std::vector<std::string>{"Ann", "Bob", "Cid", "Dee"}));
    EXPECT_EQ(All(r.free), std::vector<std::string>{"Eve"});
}

TEST_F(CheckTeacherCore, SomeButNotAllPeriodsIsInNeitherList) {
    const TeacherAvailability r = Check({Ts(1, 1, 1), Ts(1, 2, 1)});
    EXPECT_EQ(All(r.busy), std::vector<std::string>{"Ann"});
    EXPECT_EQ(All(r.free), std::vector<std::string>{"Eve"});
    const TeacherAvailability none = Check({});
    EXPECT_EQ(none.busy.GetCount() + none.free.GetCount(), 0);
}

TEST_F(CheckTeacherCore, RowsFilteredByGroupWithGroupNameAndId) {
    const TeacherAvailability r = Check({Ts(1, 1, 1)});
    const JiaoyanInfoIndex groups = doc.GetJiaoyanzuInfoList();
    const std::vector<AvailabilityRow> maths = AvailabilityRows(r.busy, std::string("001"), groups);
    EXPECT_EQ(Names(maths), (std::vector<std::string>{"Bob", "Dee"}));
    EXPECT_EQ(maths[0].group, "数学组");
    EXPECT_EQ(maths[0].id, "0001");
    const std::vector<AvailabilityRow> free = AvailabilityRows(r.free, std::nullopt, groups);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(free[0].group, "");  // group 009 does not exist
    EXPECT_TRUE(AvailabilityRows(r.free, std::string("000"), groups).empty());
}

TEST_F(CheckTeacherCore, MarkedSlotsAscendingAndSlotsWithoutCellSkipped) {
    SchoolStructure school = doc.GetSchoolInfo();
    school.slots.push_back(Ts(6, 1, 1));  // a slot the picker has no cell for
    const std::set<int> marked = {212, 111, 611};
    const TimesliceList got = CollectKejie(school, [&](const Timeslice& ts) {
        if (ts.day == 6) return false;  // no cell: never marked
        return marked.count(ts.GetCode()) > 0;
    });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].GetCode(), 111);
    EXPECT_EQ(got[1].GetCode(), 212);
    // A marked code the school does not hold is ignored.
    EXPECT_TRUE(CollectKejie(doc.GetSchoolInfo(), [](const Timeslice& ts) { return ts.GetCode() == 199; }).empty());
}

}  // namespace
