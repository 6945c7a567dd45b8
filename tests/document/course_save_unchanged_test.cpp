// Edits that leave every row as the file holds it: a row written again with its own values, a
// value typed and typed back, a row deleted and added again as it was, a combined lesson put back
// whole, the school record given what it holds, two lessons swapped and swapped back. The save
// has nothing to write and writes nothing; a real change among them is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/change_tracking.h"
#include "document/course_doc.h"
#include "document/course_save_fixtures.h"
#include "support/course_doc_rows.h"
#include "support/file_bytes.h"

namespace course_save_test {
namespace {

// The lessons of the timetable.
std::vector<jgCourseAll> Lessons(const CCourseDoc& doc) {
    std::vector<jgCourseAll> lessons;
    const CourseAllIndex& t = doc.Data().CourseAll.working;
    for (int i = 0; i < t.GetCount(); ++i) lessons.push_back(t.GetAtById(i));
    return lessons;
}

// Runs `remove`, then `putBack`, then adds again every lesson the removal took with it.
template <class Remove, class PutBack>
void RemovedAndPutBack(CCourseDoc& doc, Remove remove, PutBack putBack) {
    const std::vector<jgCourseAll> before = Lessons(doc);
    remove();
    putBack();
    const CourseAllIndex& now = doc.Data().CourseAll.working;
    for (const jgCourseAll& l : before)
        if (now.FindById(l.id) < 0) doc.AddCourseAll(l, 0);
}

TEST_F(CourseSaveTest, EditsThatLeaveEveryRowAsStoredAreNothingToWrite) {
    OpenTemplate();
    CourseDocData& d = doc.D();
    doc.SetSchoolJiancheng("一中");
    doc.SetKaixueRiqi(DateTime::FromFields(2010, 9, 1, 7, 30, 0));
    AddSampleRows(3);
    // A combined lesson of two classes and an odd/even-week lesson with both its week halves.
    const jgHebankeT combined{"H9", "T1", "001", 2, 2, ""};
    const std::vector<jgHebankeB> classes{{"H9", "班甲"}, {"H9", "班乙"}};
    doc.AddHebanke(combined, classes, 1);
    const jgDanshuangKeB oddEven{"D9", "班甲", 2};
    const std::vector<jgDanshuangKeT> weeks{{"D9", "T1", "001", 1, ""}, {"D9", "T2", "002", 2, ""}};
    doc.AddDanshuangke(oddEven, weeks, 1);
    ASSERT_EQ(doc.SaveCourseFile(), 1);

    const auto editsThatChangeNothing = [&] {
        ForEachGroupTable([&]<CourseTable T>() {
            if constexpr (kTracked<T>) {
                auto& g = CourseGroup<T>(d);
                if constexpr (requires { TrackUpdate(g, Sample<T>(0), doc.Sink(), 0, 0); }) {
                    TrackUpdate(g, Sample<T>(0), doc.Sink(), 0, 0);
                    TrackUpdate(g, Changed<T>(Sample<T>(1)), doc.Sink(), 0, 0);
                    TrackUpdate(g, Sample<T>(1), doc.Sink(), 0, 0);
                }
                TrackDelete(g, Sample<T>(2), doc.Sink(), 0, 0);
                TrackAdd(g, Sample<T>(2), doc.Sink(), 0, 0);
            }
        });
        // The combined and the odd/even-week lesson deleted and added again, with their rows.
        RemovedAndPutBack(
            doc, [&] { doc.DeleteHebanke(combined.id, 1); }, [&] { doc.AddHebanke(combined, classes, 1); });
        RemovedAndPutBack(
            doc, [&] { doc.DeleteDanshuangke(oddEven.id); }, [&] { doc.AddDanshuangke(oddEven, weeks, 1); });
        doc.SetSchoolJiancheng(doc.WorkingSchool().info.SchoolJiancheng);
        doc.SetKaixueRiqi(doc.WorkingSchool().info.KaixueRiqi);
        // Two lessons swapped, then swapped back.
        jgCourseAll a = d.CourseAll.working.GetAtById(0), b = d.CourseAll.working.GetAtById(1);
        ASSERT_NE(a.ts.GetCode(), b.ts.GetCode());
        std::swap(a.ts, b.ts);
        doc.UpdateCourseAll(a, 1);
        doc.UpdateCourseAll(b, 1);
        std::swap(a.ts, b.ts);
        doc.UpdateCourseAll(a, 1);
        doc.UpdateCourseAll(b, 1);
    };

    editsThatChangeNothing();
    ASSERT_EQ(doc.IsChanged(), 1);
    EXPECT_FALSE(doc.HasChangesToWrite());
    const std::string saved = ReadFileBytes(file);
    host.Clear();
    EXPECT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(FileHolds(file, saved));
    EXPECT_EQ(doc.IsChanged(), 0);

    // One change among them: written, and the file holds every row as the document does.
    editsThatChangeNothing();
    jgTeacherInfo teacher = d.TeacherInfo.working.GetAt(0);
    teacher.phone = "13912345678";
    doc.UpdateTeacherInfo(teacher, 1);
    EXPECT_TRUE(doc.HasChangesToWrite());
    EXPECT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(VariantToString(Query("SELECT phone FROM TeacherInfo WHERE ID='" + teacher.ID + "'")), "13912345678");

    // A combined lesson put back under its id with another class, and an odd/even-week lesson with
    // another week row, each its head as stored: changes, each written.
    const auto putBackOtherwise = [&](auto remove, auto putBack, const char* query, const char* written) {
        SCOPED_TRACE(query);
        RemovedAndPutBack(doc, remove, putBack);
        EXPECT_TRUE(doc.HasChangesToWrite());
        EXPECT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty());
        ExpectFileHoldsWorkingRows();
        EXPECT_EQ(VariantToString(Query(query)), written);
    };
    putBackOtherwise([&] { doc.DeleteHebanke(combined.id, 1); },
                     [&] { doc.AddHebanke(combined, {{"H9", "班甲"}, {"H9", "班丙"}}, 1); },
                     "SELECT group_concat(banji) FROM (SELECT banji FROM HebankeB WHERE id='H9' ORDER BY banji)",
                     "班丙,班甲");
    putBackOtherwise([&] { doc.DeleteDanshuangke(oddEven.id); },
                     [&] {
                         doc.AddDanshuangke(oddEven, {{"D9", "T1", "001", 1, ""}, {"D9", "T3", "002", 2, ""}}, 1);
                     },
                     "SELECT group_concat(teacher) FROM (SELECT teacher FROM DanshuangkeT WHERE id='D9' ORDER BY "
                     "teacher)",
                     "T1,T3");
}

}  // namespace
}  // namespace course_save_test
