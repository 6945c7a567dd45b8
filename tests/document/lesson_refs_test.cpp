// A lesson's references looked up in the document's tables: each one present gives its
// record, each one missing is named in Chinese with the lesson's ID, alone or as the fault
// of the whole lesson.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/lesson_refs.h"
#include "platform/exception.h"
#include "support/school_builder.h"

namespace {

jgCourseAll Lesson(const std::string& banji, const std::string& subject, const std::string& teacher,
                   const std::string& room) {
    jgCourseAll l;
    l.id = "00007";
    l.banji = banji;
    l.subject = subject;
    l.teacher = teacher;
    l.JiaoshiBanji = room;
    l.ts = Ts(1, 1, 1);
    l.type = 1;
    return l;
}

TEST(LessonRefs, PresentReferencesGiveTheirRecordsMissingOnesAreNamed) {
    SchoolDoc doc;
    doc.Week(5, 0, 4, 0, 0).Class("00101", 40, "高一(1)班").Subject("001", 1, "语文").Teacher("0001", "张老师");
    doc.RoomType("001", "实验室").Room("00101", 50, "实验楼101");
    const CourseDocData& d = doc.Data();

    const jgCourseAll whole = Lesson("00101", "001", "0001", "00101");
    EXPECT_EQ(LessonSubject(d, whole).quancheng, "语文");
    EXPECT_EQ(LessonTeacher(d, whole).quancheng, "张老师");
    EXPECT_EQ(LessonBanji(d, whole).quancheng, "高一(1)班");
    EXPECT_EQ(LessonJiaoshiBanji(d, whole).quancheng, "实验楼101");
    EXPECT_EQ(LessonRefsFault(d, whole), "");
    // Self-study has no teacher and no classroom to miss; an empty cell names nothing.
    jgCourseAll selfStudy = Lesson("00101", "001", "", "");
    selfStudy.type = 4;
    EXPECT_EQ(LessonRefsFault(d, selfStudy), "");
    EXPECT_EQ(LessonRefsFault(d, jgCourseAll{}), "");

    const struct {
        jgCourseAll lesson;
        std::function<void(const jgCourseAll&)> lookup;
        const char* message;
    } missing[] = {
        {Lesson("00101", "099", "0001", ""), [&](const jgCourseAll& l) { LessonSubject(d, l); },
         "课程表数据有误: 课程 00007 的科目 099 不存在."},
        {Lesson("00101", "001", "0099", ""), [&](const jgCourseAll& l) { LessonTeacher(d, l); },
         "课程表数据有误: 课程 00007 的教师 0099 不存在."},
        {Lesson("00199", "001", "0001", ""), [&](const jgCourseAll& l) { LessonBanji(d, l); },
         "课程表数据有误: 课程 00007 的班级 00199 不存在."},
        {Lesson("00101", "001", "0001", "00199"), [&](const jgCourseAll& l) { LessonJiaoshiBanji(d, l); },
         "课程表数据有误: 课程 00007 的教室 00199 不存在."},
    };
    for (const auto& c : missing) {
        try {
            c.lookup(c.lesson);
            ADD_FAILURE() << "no fault for " << c.message;
        } catch (const NamedFaultException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(LessonRefsFault(d, c.lesson), c.message);
    }
}

}  // namespace
