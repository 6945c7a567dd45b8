// A whole run over a school with every kind of lesson: the shapes of the shared lessons
// hold, nobody is in two places, and the counts match what is left to place.
#include <map>
#include <set>

#include "phases2_fixture.h"

namespace {

// Five classes of 40 seats in two grades, with two 45-seat rooms of type R01 so any class fits the
// combined H01; T07 and T08 serve in all four odd/even items, so those items compete for the same
// two teachers.
class WholeRunTest : public Phases2Test {
protected:
    void Base() override {
        doc().Week(5, 1, 4, 3, 2).Grade("G01").Grade("G02");
        for (const char* c : {"G0101", "G0102", "G0103", "G0201", "G0202"}) doc().Class(c, 40);
        doc().Subject("S01", 1).Subject("S02", 1).Subject("S03", 1).Subject("S04", 1);
        // Subject types as the final check reads them: 1 regular, 2 morning reading, 3 evening, 4
        // self-study.
        doc().Subject("M01", 2).Subject("M02", 2).Subject("E01", 3).Subject("E02", 3).Subject("Z01", 4);
        for (const char* t : {"T01", "T02", "T03", "T04", "T05", "T06", "T07", "T08"}) doc().Teacher(t);
        doc().RoomType("R01").Room("R0101", 45).Room("R0102", 45);
        doc().GradeCourse("G01", "S03", 2, "R01").GradeCourse("G01", "Z01", 2).GradeCourse("G02", "Z01", 3);
        // Links M01 to S01 for the linked morning-reading placement that m_nZaodu 1 selects.
        doc().ZhengkeZaodu("S01", "M01");
        for (const char* c : {"G0101", "G0102", "G0103", "G0201", "G0202"}) {
            // T01 carries 20 S01 lessons and T02 15 S02 lessons across the five classes.
            doc().Xuanke("T01", c, "S01", 4).Xuanke("T02", c, "S02", 3);
        }
        Combined("H01", "T03", "S03", 2, {"G0101", "G0102"}, "R01");
        Combined("H02", "T04", "S04", 3, {"G0103", "G0201", "G0202"});
        Combined("H03", "T05", "M02", 2, {"G0101", "G0102"});
        Combined("H04", "T06", "E01", 3, {"G0201", "G0202"});
        // Arguments are item, class, count, then subject and teacher of each week half; D03 uses
        // evening subjects and D04 morning-reading ones, so odd/even items reach every half-day
        // kind.
        OddEven("D01", "G0101", 2, "S03", "T07", "S04", "T08");
        OddEven("D02", "G0102", 1, "S03", "T08", "S04", "T07");
        OddEven("D03", "G0103", 2, "E01", "T07", "E02", "T08");
        OddEven("D04", "G0201", 2, "M01", "T07", "M02", "T08");
    }
    // Rows sharing a class or a teacher at one slot must be one combined lesson or the two
    // halves of one odd/even lesson.
    static std::string DoubleBookings(const CCourseDoc& doc) {
        // Keys are (class or teacher, slot code); rows without a teacher, such as self-study, stay
        // out of the teacher map.
        std::map<std::pair<std::string, int>, std::vector<jgCourseAll>> byClass, byTeacher;
        const CourseAllIndex& w = doc.Data().CourseAll.working;
        for (int i = 0; i < w.GetCount(); ++i) {
            const jgCourseAll& l = w.GetAtById(i);
            byClass[{l.banji, l.ts.GetCode()}].push_back(l);
            if (!l.teacher.empty()) byTeacher[{l.teacher, l.ts.GetCode()}].push_back(l);
        }
        for (const auto& [key, rows] : byClass) {
            // Several rows for one class at one slot pass only as halves of a single odd/even item
            // with distinct ds values: ds 1 and 2 pass, while two rows with ds 1 give a set of
            // size 1 against 2 rows and fail.
            if (rows.size() == 1) continue;
            std::set<int> ds;
            for (const jgCourseAll& r : rows) {
                if (r.type != 3 || r.DanshuangID != rows[0].DanshuangID) return "class " + key.first;
                ds.insert(r.ds);
            }
            if (ds.size() != rows.size()) return "class " + key.first;
        }
        for (const auto& [key, rows] : byTeacher) {
            if (rows.size() == 1) continue;
            // A teacher may hold several rows at one slot only if all are type 2 rows of one
            // hebanid, or exactly two type 3 rows where one has ds 1 and the other does not.
            bool combined = true, halves = rows.size() == 2;
            for (const jgCourseAll& r : rows) combined = combined && r.type == 2 && r.hebanid == rows[0].hebanid;
            halves = halves && rows[0].type == 3 && rows[1].type == 3 && (rows[0].ds == 1) != (rows[1].ds == 1);
            if (!combined && !halves) return "teacher " + key.first + " at " + std::to_string(key.second);
        }
        return {};
    }
    // Sum of num still open in the regular, self-study, combined-head and odd/even pools, so
    // Total() - Placed() should equal it after a run.
    int Left() const {
        int n = 0;
        for (int i = 0; i < engine->m_Xuanke.GetCount(); ++i) n += engine->m_Xuanke.GetAt(i).num;
        for (int i = 0; i < engine->m_ZixiXuanke.GetCount(); ++i) n += engine->m_ZixiXuanke.GetAt(i).num;
        for (int i = 0; i < engine->m_Hebanke.GetTCount(); ++i) n += engine->m_Hebanke.GetTAt(i).num;
        for (int i = 0; i < engine->m_Danshuangke.GetBCount(); ++i) n += engine->m_Danshuangke.GetBAt(i).num;
        return n;
    }
};

TEST_F(WholeRunTest, EveryOptionKeepsTheTimetableSound) {
    // Each of the eight option combinations calls Start on all five classes before its run.
    for (int zaodu : {0, 1})
        for (int wanzixi : {0, 1})
            for (int speed : {0, 3}) {
                const std::string where = "zaodu " + std::to_string(zaodu) + " wanzixi " + std::to_string(wanzixi) +
                                          " speed " + std::to_string(speed);
                Start({"G0101", "G0102", "G0103", "G0201", "G0202"});
                engine->m_nZaodu = zaodu;
                engine->m_nWanzixi = wanzixi;
                engine->m_nSpeed = speed;
                engine->Run();
                EXPECT_EQ(engine->m_Progress.GetLog().find("出错"), std::string::npos) << where;
                EXPECT_EQ(SharedLessonFaults(Work()), "") << where;
                EXPECT_EQ(DoubleBookings(Work()), "") << where;
                EXPECT_EQ(Total() - Placed(), Left()) << where;
                EXPECT_GT(Placed(), Total() / 2) << where;
                for (const jgCourseAll& l : Added()) {
                    const int type = Work().Data().SubjectInfo.working.GetById(l.subject).type;
                    // Allowed wubie range by subject type: type 2 only 0, type 3 only 3, type 1
                    // from 1 to 2, any other type 0 to 3; an E01 row at wubie 1 would fail.
                    const int expectedLo = type == 2 ? 0 : type == 3 ? 3 : type == 1 ? 1 : 0;
                    const int expectedHi = type == 2 ? 0 : type == 3 ? 3 : type == 1 ? 2 : 3;
                    EXPECT_GE(l.ts.wubie, expectedLo) << where;
                    EXPECT_LE(l.ts.wubie, expectedHi) << where;
                }
            }
}

}  // namespace
