/*
 * Computes how many lessons of a subject a class still has free, and builds the shared lists and
 * total texts on that count. The first RemainingLessons holds the arithmetic, and the
 * FreeLessonTables overload only forwards to it. OfferedSubjects, ClassesWithFreeLessons and
 * SmallestRemaining call it once for each candidate, against whatever tables they are handed. The
 * totals texts read the document's working tables directly and fold in self-study lessons from the
 * grade courses.
 */
#include "views/assignment/core/course_assignment_rules.h"

#include "model/identifiers.h"
#include "platform/format.h"
#include "platform/text.h"

FreeLessonTables WorkingLessonTables(const CourseDocData& data) {
    return {data.GradeXuanke.working, data.TeacherXuanke.working, data.Hebanke.working, data.Danshuangke.working};
}

int RemainingLessons(const std::string& banji, const std::string& subject, const GradeXuankeIndex& gradeXuanke,
                     const TeacherXuankeIndex& teacherXuanke, const HebankeIndex& hebanke,
                     const DanshuangkeIndex& danshuangke) {
    // The grade-course row is looked up under the class's parent identifier, that is its grade.
    const int row = gradeXuanke.Find(GetParentId(banji), subject);
    const int asked = row >= 0 ? gradeXuanke.GetAt(row).num : 0;
    // For example, a grade asking 5 lessons, less 2 assigned to teachers, 1 combined-class lesson
    // and 1 odd/even lesson, leaves 1. Over-assignment drives the result below 0.
    return asked - teacherXuanke.SumNumByBanjiSubject(banji, subject) - hebanke.CountBanjiSubjectNum(banji, subject) -
           danshuangke.CountBanjiSubjectNum(banji, subject);
}

int RemainingLessons(const FreeLessonTables& t, const std::string& banji, const std::string& subject) {
    return RemainingLessons(banji, subject, t.gradeXuanke, t.teacherXuanke, t.hebanke, t.danshuangke);
}

std::vector<std::string> OfferedSubjects(const std::string& banji, const SubjectInfoIndex& subjects,
                                         const FreeLessonTables& tables, SubjectFilter filter) {
    std::vector<std::string> ids;
    for (int i = 0; i < subjects.GetCount(); ++i) {
        const jgSubjectInfo& s = subjects.GetAtByPinyin(i);
        if (!filter.withSelfStudy && s.type == 4) continue;
        if (filter.type != kAllSubjectTypes && s.type != filter.type) continue;
        // Only a strictly positive count is offered; subjects at 0 or below are skipped.
        if (RemainingLessons(tables, banji, s.ID) > 0) ids.push_back(s.ID);
    }
    return ids;
}

std::vector<std::string> ClassesWithFreeLessons(const std::string& subject, const BanjiInfoIndex& classes,
                                                const FreeLessonTables& tables) {
    std::vector<std::string> ids;
    for (int i = 0; i < classes.GetCount(); ++i) {
        const jgBanjiInfo& b = classes.GetAt(i);
        if (RemainingLessons(tables, b.ID, subject) > 0) ids.push_back(b.ID);
    }
    return ids;
}

int SmallestRemaining(const std::vector<std::string>& classes, const std::string& subject,
                      const FreeLessonTables& tables) {
    if (classes.empty()) return 0;
    // The first class gives the start value, so a negative count can be the result; remaining 3,
    // -1 and 2 give -1.
    int smallest = RemainingLessons(tables, classes.front(), subject);
    for (std::size_t i = 1; i < classes.size(); ++i) {
        const int r = RemainingLessons(tables, classes[i], subject);
        if (r < smallest) smallest = r;
    }
    return smallest;
}

namespace {

int SubjectType(const SubjectInfoIndex& subjects, const std::string& id) {
    const int i = subjects.FindById(id);
    return i >= 0 ? subjects.GetAt(i).type : 0;
}

// Lessons of the grade's self-study subjects.
int GradeSelfStudy(const CourseDocData& d, const std::string& grade) {
    const GradeXuankeIndex& gx = d.GradeXuanke.working;
    const int first = gx.FindFirstByGrade(grade);
    if (first < 0) return 0;
    int sum = 0;
    // The grade's rows are treated as one contiguous run between its first and last index.
    for (int i = first, last = gx.FindLastByGrade(grade); i <= last; ++i) {
        const jgGradeXuanke r = gx.GetAt(i);
        if (SubjectType(d.SubjectInfo.working, r.subject) == 4) sum += r.num;
    }
    return sum;
}

}  // namespace

std::string XuankeTotalsText(const CourseDocData& d, const std::string& teacherId, const std::string& banjiId) {
    const TeacherXuankeIndex& tx = d.TeacherXuanke.working;

    std::string teacherPart;
    // An empty identifier skips the lookup and is handled like one that names no teacher.
    const int t = teacherId.empty() ? -1 : d.TeacherInfo.working.FindById(teacherId);
    if (t >= 0)
        teacherPart = d.TeacherInfo.working.GetAt(t).quancheng + " 老师已选课:" +
                      FormatInt(tx.SumNumByTeacher(teacherId)) + " 节.";

    std::string classPart;
    const int b = banjiId.empty() ? -1 : d.BanjiInfo.working.FindById(banjiId);
    // The class part is written only when the class's full name has some character besides ASCII
    // blanks.
    if (b >= 0 && !RemoveAsciiBlanks(d.BanjiInfo.working.GetAt(b).quancheng).empty()) {
        // The class total adds the grade's self-study lessons on top of the class's teacher
        // assignments.
        const int self = GradeSelfStudy(d, GetParentId(banjiId));
        classPart = "    " + d.BanjiInfo.working.GetAt(b).quancheng + " 已选课 " +
                    FormatInt(tx.SumNumByBanji(banjiId) + self) + " 节  包括自习课:" + FormatInt(self) + " 节";
    }

    // Every class of a grade has the grade's self-study lessons.
    long long selfAll = 0;
    const GradeXuankeIndex& gx = d.GradeXuanke.working;
    for (int i = 0; i < gx.GetCount(); ++i) {
        const jgGradeXuanke r = gx.GetAt(i);
        if (SubjectType(d.SubjectInfo.working, r.subject) != 4) continue;
        const int g = d.GradeInfo.working.FindById(r.grade);
        // Each class of the grade gets the self-study lessons, so 2 lessons in a grade of 6
        // classes add 12. The product is taken in long long.
        if (g >= 0) selfAll += static_cast<long long>(r.num) * d.GradeInfo.working.GetAt(g).banjinum;
    }
    long long sumAll = 0;
    // Every teacher assignment in the school is summed, with no filter on subject type.
    for (int i = 0; i < tx.GetCount(); ++i) sumAll += tx.GetAt(i).num;

    return teacherPart + classPart + "\r\n" + "全校已选课总计:" + FormatInt(sumAll + selfAll) + " 节.其中自习课 " +
           FormatInt(selfAll) + " 节.";
}

std::string GradeXuankeSummary(const CourseDocData& d, const std::string& gradeId) {
    // Index 0 stays unused. An unknown subject (type 0), or any type outside 1..4, adds to no sum.
    int sums[5] = {0, 0, 0, 0, 0};  // by subject type 1..4
    const GradeXuankeIndex& gx = d.GradeXuanke.working;
    const int first = gx.FindFirstByGrade(gradeId);
    if (first >= 0) {
        for (int i = first, last = gx.FindLastByGrade(gradeId); i <= last; ++i) {
            const jgGradeXuanke r = gx.GetAt(i);
            const int type = SubjectType(d.SubjectInfo.working, r.subject);
            if (type >= 1 && type <= 4) sums[type] += r.num;
        }
    }
    const int g = d.GradeInfo.working.FindById(gradeId);
    // An unknown grade gives an empty name, and the text then starts at "已选课总节数".
    const std::string name = g >= 0 ? d.GradeInfo.working.GetAt(g).quancheng : std::string();
    return name + "已选课总节数:" + FormatInt(sums[1] + sums[2] + sums[3] + sums[4]) + " 节,其中正课 " +
           FormatInt(sums[1]) + "节,早读 " + FormatInt(sums[2]) + "节,晚自习 " + FormatInt(sums[3]) + "节,自习 " +
           FormatInt(sums[4]) + "节.";
}
