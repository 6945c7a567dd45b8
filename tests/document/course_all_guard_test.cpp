// The lesson guard: lesson edits undone as a whole unless committed.
#include <gtest/gtest.h>

#include "support/school_builder.h"
#include "support/scripted_host.h"

namespace {

jgCourseAll Lesson(const std::string& id, Timeslice ts) {
    jgCourseAll l;
    l.id = id;
    l.banji = "00101";
    l.subject = "001";
    l.teacher = "001";
    l.ts = ts;
    l.type = 1;
    return l;
}

// The first guard ends without Commit, so both edits inside it are undone: lesson 00001 is back,
// 00003 is gone, no pending insert or delete is left, the changed flag returns to 0 and the host
// heard no hint. The second guard calls Commit before it ends, so its delete of 00002 stays in
// working and in the pending deletes and leaves the document changed.
TEST(CourseAllGuard, PutsEveryLessonBlockAndTheChangedFlagBack) {
    ScriptedHost host;
    SchoolDoc doc;
    doc.SetHost(&host);
    doc.Lesson(Lesson("00001", Ts(1, 1, 1))).Lesson(Lesson("00002", Ts(1, 2, 1)));
    {
        // Only edits made while a guard is alive are covered; the two lessons added before it stay
        // whatever happens.
        CCourseDoc::CourseAllGuard guard(doc);
        doc.DeleteCourseAll(Lesson("00001", Ts(1, 1, 1)), 0);
        doc.AddCourseAll(Lesson("00003", Ts(2, 1, 1)), 0);
        EXPECT_EQ(doc.IsChanged(), 1);
    }
    const CourseDocData& d = doc.Data();
    EXPECT_EQ(doc.IsChanged(), 0);
    EXPECT_EQ(d.CourseAll.working.GetCount(), 2);
    EXPECT_GE(d.CourseAll.working.FindById("00001"), 0);
    EXPECT_LT(d.CourseAll.working.FindById("00003"), 0);
    EXPECT_EQ(d.CourseAll.inserts.GetCount(), 0);
    EXPECT_EQ(d.CourseAll.deletes.GetCount(), 0);
    EXPECT_TRUE(host.hints.empty());
    {
        CCourseDoc::CourseAllGuard guard(doc);
        doc.DeleteCourseAll(Lesson("00002", Ts(1, 2, 1)), 0);
        guard.Commit();
    }
    EXPECT_LT(d.CourseAll.working.FindById("00002"), 0);
    EXPECT_EQ(d.CourseAll.deletes.GetCount(), 1);
    EXPECT_EQ(doc.IsChanged(), 1);
}

}  // namespace
