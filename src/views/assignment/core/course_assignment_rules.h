#pragma once
// Lessons still free, and the totals, that every course-assignment view shares.
//
// The free (remaining) lessons of a subject in a class are the grade's lessons a week
// of the subject (its GradeXuanke row, 0 without one), less the class's teacher
// assignments of the subject, less its combined-class lessons of the subject, less the
// larger of its odd-week and even-week sums. The count is negative when more lessons
// are handed out than the grade asks for. Every function reads the tables it is given
// (the document's working tables, or a copy an import is growing) and never throws for
// a missing record.
#include <string>
#include <string_view>
#include <vector>

#include "document/course_doc.h"
#include "model/hebanke_tables.h"
#include "model/name_tables.h"
#include "model/xuanke_tables.h"

// The four tables a remaining count reads.
struct FreeLessonTables {
    const GradeXuankeIndex& gradeXuanke;
    const TeacherXuankeIndex& teacherXuanke;
    const HebankeIndex& hebanke;
    const DanshuangkeIndex& danshuangke;
};

// The working tables of a document.
FreeLessonTables WorkingLessonTables(const CourseDocData& data);

int RemainingLessons(const std::string& banji, const std::string& subject, const GradeXuankeIndex& gradeXuanke,
                     const TeacherXuankeIndex& teacherXuanke, const HebankeIndex& hebanke,
                     const DanshuangkeIndex& danshuangke);
int RemainingLessons(const FreeLessonTables& tables, const std::string& banji, const std::string& subject);

// "全部" of a subject-type filter.
inline constexpr int kAllSubjectTypes = -100;

// Which subjects a list may offer.
struct SubjectFilter {
    int type = kAllSubjectTypes;  // one subject type, or every type
    bool withSelfStudy = true;    // false: type 4 is never offered
};
// The teacher-assignment form: every type but self-study.
inline SubjectFilter TeachableSubjects() { return {kAllSubjectTypes, false}; }
// The odd/even-week form: the type filter's choice, self-study included.
inline SubjectFilter SubjectsOfType(int type) { return {type, true}; }

// Identifiers of the subjects, in pinyin order of their full names, that the filter
// lets through and that still have at least one free lesson in the class (so the
// class's grade has a GradeXuanke row of them).
std::vector<std::string> OfferedSubjects(const std::string& banji, const SubjectInfoIndex& subjects,
                                         const FreeLessonTables& tables, SubjectFilter filter);

// Identifiers of the classes, in identifier order, with at least one free lesson of the subject.
std::vector<std::string> ClassesWithFreeLessons(const std::string& subject, const BanjiInfoIndex& classes,
                                                const FreeLessonTables& tables);

// The smallest remaining count of the subject over the classes (the first class gives the
// start value); 0 for no class.
int SmallestRemaining(const std::vector<std::string>& classes, const std::string& subject,
                      const FreeLessonTables& tables);

// The totals below the teacher-assignment lists: the teacher part (empty without a
// teacher), the class part (empty without a class, or when the class's name has no
// character but ASCII blanks), "\r\n", then the whole school. Self-study lessons come
// from the grade courses, everything else from the teacher assignments; combined-class
// and odd/even-week lessons count nowhere. An identifier that names no record counts as
// not given.
std::string XuankeTotalsText(const CourseDocData& data, const std::string& teacherId, const std::string& banjiId);

// The grade's lessons by subject type:
// "<grade>已选课总节数:N 节,其中正课 a节,早读 b节,晚自习 c节,自习 d节."
std::string GradeXuankeSummary(const CourseDocData& data, const std::string& gradeId);
