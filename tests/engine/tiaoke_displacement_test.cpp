#include <gtest/gtest.h>

#include "document/course_doc.h"
#include "engine/course_paike.h"
#include "engine_fixture.h"

namespace {

// One day of two morning periods. Class G0101 holds C (S02, T02) at period 1; T01, the
// teacher of the lesson to place, is busy at period 2 in G0102. Only moving C to period 2
// makes room for L at period 1.
struct OneMoveSchool {
    OneMoveSchool() {
        doc.Week(1, 0, 2, 0, 0).Grade("G01").Class("G0101").Class("G0102");
        doc.Subject("S01", 1).Subject("S02", 1).Subject("S03", 4).Subject("S04", 2);
        doc.Teacher("T01").Teacher("T02").Teacher("T03");
        for (const char* s : {"S01", "S02", "S03", "S04"}) doc.GradeCourse("G01", s, 2);
        doc.Lesson("99998", "G0102", "S01", "T01", Ts(1, 2, 1));
    }
    std::unique_ptr<CoursePaike> Engine() {
        auto e = std::make_unique<CoursePaike>(&doc);
        e->m_Banji.Insert(doc.Data().BanjiInfo.working.GetById("G0101"));
        e->m_bKeepExisting = 0;
        e->Reset();
        e->m_Xuanke.Insert(jgTeacherXuanke{"T01", "G0101", "S01", 1});
        return e;
    }
    static jgCourseAll L() {
        jgCourseAll l;
        l.banji = "G0101";
        l.subject = "S01";
        l.teacher = "T01";
        l.type = 1;
        return l;
    }
    SchoolDoc doc;
};

const jgCourseAll* Find(const CoursePaike& e, const std::string& id) {
    const CourseAllIndex& w = e.m_pWorkDoc->Data().CourseAll.working;
    const int i = w.FindById(id);
    return i < 0 ? nullptr : &w.GetAtById(i);
}

const jgCourseAll* FindAt(const CoursePaike& e, const std::string& banji, const Timeslice& ts) {
    const CourseAllIndex& w = e.m_pWorkDoc->Data().CourseAll.working;
    const int i = w.FindFirstBanjiAt(banji, ts);
    return i < 0 ? nullptr : &w.GetAtByBanji(i);
}

TEST(Displacement, IsTheDefaultAndMovesOneLessonToMakeRoom) {
    OneMoveSchool s;
    s.doc.Lesson("99999", "G0101", "S02", "T02", Ts(1, 1, 1));
    auto e = s.Engine();
    EXPECT_EQ(e->PlaceByTiaoke(OneMoveSchool::L()), 1);
    const jgCourseAll* c = Find(*e, "99999");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ts, Ts(1, 2, 1));  // C kept its id and moved to the free slot
    EXPECT_EQ(c->teacher, "T02");
    const jgCourseAll* l = FindAt(*e, "G0101", Ts(1, 1, 1));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->subject, "S01");
    EXPECT_EQ(l->id.size(), 5u);
    EXPECT_EQ(e->m_Progress.placed.load(), 1);
    EXPECT_EQ(e->m_Xuanke.GetCount(), 0);  // selection lowered to nothing
    EXPECT_EQ(e->m_pWorkDoc->Data().CourseAll.working.GetCount(), 3);
}

TEST(Displacement, RaiseSuccessRateOffOrStopDoesNothing) {
    for (int which : {0, 1}) {
        OneMoveSchool s;
        s.doc.Lesson("99999", "G0101", "S02", "T02", Ts(1, 1, 1));
        auto e = s.Engine();
        if (which == 0) e->m_bRaiseSuccessRate = 0;
        else e->m_Progress.stop = 1;
        EXPECT_EQ(e->PlaceByTiaoke(OneMoveSchool::L()), 0);
        e->PlaceRemainingByTiaoke();
        EXPECT_EQ(Find(*e, "99999")->ts, Ts(1, 1, 1));
        EXPECT_EQ(e->m_pWorkDoc->Data().CourseAll.working.GetCount(), 2);
        EXPECT_EQ(e->m_Progress.placed.load(), 0);
        EXPECT_EQ(e->m_Xuanke.GetAt(0).num, 1);
    }
}

// Which lessons at period 1 may make room: locked, kept (with keep-existing on),
// combined-class and odd/even-week lessons stay where they are.
TEST(Displacement, LessonsThatNeverMove) {
    struct Case {
        int type, lock, keepExisting, placed;
    };
    const Case cases[] = {
        {1, 0, 0, 1}, {4, 0, 0, 1},  // ordinary and self-study lessons move
        {1, 1, 0, 0},                // locked
        {1, 0, 1, 0},                // kept from before the run
        {2, 0, 0, 0}, {3, 0, 0, 0},  // combined-class, odd/even-week
    };
    for (const Case& k : cases) {
        OneMoveSchool s;
        jgCourseAll c;
        c.id = "99999";
        c.banji = "G0101";
        c.subject = k.type == 4 ? "S03" : "S02";
        c.teacher = k.type == 4 ? "" : "T02";
        c.ts = Ts(1, 1, 1);
        c.type = k.type;
        c.lock = k.lock;
        if (k.type == 2) c.hebanid = "H001";
        if (k.type == 3) c.DanshuangID = "D001", c.ds = 1;
        s.doc.Lesson(c);
        auto e = s.Engine();
        e->m_bKeepExisting = k.keepExisting;
        EXPECT_EQ(e->PlaceByTiaoke(OneMoveSchool::L()), k.placed) << k.type << k.lock << k.keepExisting;
        EXPECT_EQ(Find(*e, "99999")->ts, k.placed ? Ts(1, 2, 1) : Ts(1, 1, 1));
        EXPECT_EQ(e->m_Progress.placed.load(), k.placed);
    }
}

// The room of the placed lesson is the one the place check accepted.
TEST(Displacement, PlacedLessonTakesTheCheckedRoom) {
    OneMoveSchool s;
    s.doc.RoomType("R01").Room("R0101", 30).Room("R0102", 50);
    s.doc.Mut().GradeXuanke.working.Update(jgGradeXuanke{"G01", "S01", 2, "R01"});
    auto e = s.Engine();
    EXPECT_EQ(e->PlaceByTiaoke(OneMoveSchool::L()), 1);
    const jgCourseAll* l = FindAt(*e, "G0101", Ts(1, 1, 1));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->JiaoshiBanji, "R0102");  // the only room seating 40
}

// Records the repair pass's requests and refuses them all.
class RefusingDisplacement : public TiaokeDisplacement {
public:
    int PlaceByTiaoke(CoursePaike&, const jgCourseAll& l) override {
        asked.push_back(l.subject);
        return 0;
    }
    std::vector<std::string> asked;
};

TEST(RepairPass, RowsTakingPartAndFirstFailureEndsARow) {
    for (int zaodu : {1, 0}) {
        OneMoveSchool s;
        auto e = s.Engine();
        e->m_Xuanke.Insert(jgTeacherXuanke{"T02", "G0101", "S02", 3});  // three tries at most
        e->m_Xuanke.Insert(jgTeacherXuanke{"T02", "G0101", "S04", 2});  // morning reading
        e->m_Xuanke.Insert(jgTeacherXuanke{"T03", "G0101", "S03", 2});  // self-study: never
        e->m_nZaodu = zaodu;
        auto d = std::make_unique<RefusingDisplacement>();
        RefusingDisplacement* rec = d.get();
        e->SetDisplacement(std::move(d));
        e->PlaceRemainingByTiaoke();
        std::vector<std::string> want = {"S01", "S02"};
        if (zaodu == 0) want.push_back("S04");
        EXPECT_EQ(rec->asked, want) << zaodu;
    }
}

TEST(RepairPass, PlacesWhatOneMoveAllows) {
    OneMoveSchool s;
    s.doc.Lesson("99999", "G0101", "S02", "T02", Ts(1, 1, 1));
    auto e = s.Engine();
    auto d = std::make_unique<TiaokeDisplacement>();
    TiaokeDisplacement* rec = d.get();
    e->SetDisplacement(std::move(d));
    e->PlaceRemainingByTiaoke();
    EXPECT_EQ(rec->placedCount, 1);
    EXPECT_EQ(rec->movedCount, 1);
    EXPECT_EQ(e->m_Progress.placed.load(), 1);
    EXPECT_EQ(e->m_Xuanke.GetCount(), 0);
}

// No id left: the move made for the lesson is undone and nothing is counted or lowered.
TEST(Displacement, IdsRunningOutUndoTheMoveAndCountNothing) {
    OneMoveSchool s;
    s.doc.Lesson("99999", "G0101", "S02", "T02", Ts(1, 1, 1));
    FillLessonIds(s.doc, 99998);  // with the two lessons above: every id taken
    auto e = s.Engine();
    const int before = e->m_pWorkDoc->Data().CourseAll.working.GetCount();
    auto d = std::make_unique<TiaokeDisplacement>();
    TiaokeDisplacement* rec = d.get();
    e->SetDisplacement(std::move(d));
    e->PlaceRemainingByTiaoke();
    EXPECT_EQ(rec->placedCount, 0);
    EXPECT_EQ(e->m_Progress.placed.load(), 0);
    EXPECT_EQ(e->m_Xuanke.GetAt(0).num, 1);
    EXPECT_EQ(e->m_pWorkDoc->Data().CourseAll.working.GetCount(), before);
    const jgCourseAll* c = FindAt(*e, "G0101", Ts(1, 1, 1));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->subject, "S02");  // C is back where it was
    EXPECT_EQ(FindAt(*e, "G0101", Ts(1, 2, 1)), nullptr);
    EXPECT_EQ(e->m_Progress.GetLog(), "\r\n写入课程失败:ID资源不够,请保存数据后再试试.");
    EXPECT_EQ(e->m_Progress.stop.load(), 1);
}

}  // namespace
