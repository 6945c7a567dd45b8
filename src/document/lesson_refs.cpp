#include "document/lesson_refs.h"

#include "platform/exception.h"

namespace {

template <class Table>
const auto& Referenced(const Table& table, const jgCourseAll& lesson, const std::string& id, const char* what) {
    const int i = table.FindById(id);
    if (i < 0) throw NamedFaultException("课程表数据有误: 课程 " + lesson.id + " 的" + what + " " + id + " 不存在.");
    return table.GetAt(i);
}

}  // namespace

const jgSubjectInfo& LessonSubject(const CourseDocData& d, const jgCourseAll& lesson) {
    return Referenced(d.SubjectInfo.working, lesson, lesson.subject, "科目");
}

const jgTeacherInfo& LessonTeacher(const CourseDocData& d, const jgCourseAll& lesson) {
    return Referenced(d.TeacherInfo.working, lesson, lesson.teacher, "教师");
}

const jgBanjiInfo& LessonBanji(const CourseDocData& d, const jgCourseAll& lesson) {
    return Referenced(d.BanjiInfo.working, lesson, lesson.banji, "班级");
}

const jgJiaoshiBanjiInfo& LessonJiaoshiBanji(const CourseDocData& d, const jgCourseAll& lesson) {
    return Referenced(d.JiaoshiBanjiInfo.working, lesson, lesson.JiaoshiBanji, "教室");
}
