/*
 * Resolves each reference a lesson holds (subject, teacher, class, classroom) against the
 * document's working tables. The accessors throw a NamedFaultException built by MissingText when a
 * reference is absent, while LessonRefsFault runs the same lookups without throwing and returns
 * the first fault's text.
 */
#include "document/lesson_refs.h"

#include "platform/exception.h"

namespace {

std::string MissingText(const jgCourseAll& lesson, const char* what, const std::string& id) {
    return "课程表数据有误: 课程 " + lesson.id + " 的" + what + " " + id + " 不存在.";
}

// FindById gives a negative index for an absent ID; the throw comes before GetAt, so GetAt is
// never handed that index.
template <class Table>
const auto& Referenced(const Table& table, const jgCourseAll& lesson, const std::string& id, const char* what) {
    const int i = table.FindById(id);
    if (i < 0) throw NamedFaultException(MissingText(lesson, what, id));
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
    // Delegates to the index overload so a class looked up either way fails with the same message.
    return LessonBanji(d.BanjiInfo.working, lesson);
}

const jgBanjiInfo& LessonBanji(const BanjiInfoIndex& classes, const jgCourseAll& lesson) {
    return Referenced(classes, lesson, lesson.banji, "班级");
}

const jgJiaoshiBanjiInfo& LessonJiaoshiBanji(const CourseDocData& d, const jgCourseAll& lesson) {
    return Referenced(d.JiaoshiBanjiInfo.working, lesson, lesson.JiaoshiBanji, "教室");
}

std::string LessonRefsFault(const CourseDocData& d, const jgCourseAll& lesson) {
    // An empty cell references nothing, so none of its IDs are checked.
    if (lesson.type == 0) return {};
    // Subject and class are checked even when their ID is empty, unlike teacher and classroom,
    // which an empty ID leaves out.
    if (d.SubjectInfo.working.FindById(lesson.subject) < 0) return MissingText(lesson, "科目", lesson.subject);
    if (!lesson.teacher.empty() && d.TeacherInfo.working.FindById(lesson.teacher) < 0)
        return MissingText(lesson, "教师", lesson.teacher);
    if (d.BanjiInfo.working.FindById(lesson.banji) < 0) return MissingText(lesson, "班级", lesson.banji);
    if (!lesson.JiaoshiBanji.empty() && d.JiaoshiBanjiInfo.working.FindById(lesson.JiaoshiBanji) < 0)
        return MissingText(lesson, "教室", lesson.JiaoshiBanji);
    return {};
}
