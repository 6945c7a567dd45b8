// Edit operations of subjects, grades and classes, teachers, teaching-research groups
// and leave types.
#include <algorithm>
#include <vector>

#include "document/course_doc.h"
#include "document/course_doc_edit.h"
#include "model/identifiers.h"
#include "platform/format.h"

namespace {

// Class n of a grade: the grade's ID and names with the class number.
jgBanjiInfo MakeClass(const jgGradeInfo& grade, int n) {
    jgBanjiInfo c;
    c.ID = grade.ID + FormatSerial(n);
    c.quancheng = grade.quancheng + "(" + FormatInt(n) + ")班";
    c.jiancheng = grade.jiancheng + "(" + FormatInt(n) + ")";
    return c;
}

bool InGroup(const std::string& id, const std::string& parent) { return GetParentId(id) == parent; }

}  // namespace

// ---- subjects ----

void CCourseDoc::AddSubjectInfo(const jgSubjectInfo& subject, int notify) {
    RecordAdd(data_.SubjectInfo, subject);
    if (notify) Hint(HINT_SUBJECTINFO_ADD);
}

void CCourseDoc::UpdateSubjectInfo(const jgSubjectInfo& subject, int notify) {
    RecordUpdate(data_.SubjectInfo, subject);
    if (notify) Hint(HINT_SUBJECTINFO_UPDATE);
}

void CCourseDoc::DeleteSubjectInfo(const jgSubjectInfo& subjectArg, int notify) {
    // A copy: the argument may be a row of the very table it is deleted from.
    const jgSubjectInfo subject = subjectArg;
    RecordDelete(data_.SubjectInfo, subject);
    const std::string s = subject.ID;
    {
        const GradeXuankeIndex copy = data_.GradeXuanke.working;
        const int first = copy.FindFirstBySubject(s);
        if (first >= 0)
            for (int i = copy.FindLastBySubject(s); i >= first; --i) DeleteGradeXuanke(copy.GetAtBySubject(i), 0);
    }
    {
        const SubjectResQuanxiaoIndex& w = data_.SubjectResQuanxiao.working;
        const int i = w.Find(s);
        if (i >= 0) DeleteSubjectResQuanxiao(w.GetAt(i), 0);
    }
    // Every link naming the subject, as regular or as morning-reading subject.
    {
        const ZhengkeZaoduIndex& w = data_.ZhengkeZaodu.working;
        for (int i = w.FindByZhengke(s); i >= 0; i = w.FindByZhengke(s)) DeleteZhengkeZaodu(w.GetAtByZhengke(i), 0);
        for (int i = w.FindByZaodu(s); i >= 0; i = w.FindByZaodu(s)) DeleteZhengkeZaodu(w.GetAtByZaodu(i), 0);
    }
    {
        const XiangmuInfoIndex& w = data_.XiangmuInfo.working;
        for (int i = w.GetCount() - 1; i >= 0; --i) {
            const jgXiangmuInfo item = w.GetAt(i);
            if (item.subject == s) DeleteXiangmuInfo(item, 0);
        }
    }
    if (notify) Hint(HINT_SUBJECTINFO_DELETE);
    Hint(HINT_GRADEXUANKE_DELETE);
    Hint(HINT_SUBJECTRESQUANXIAO_DELETE);
    Hint(HINT_ZHENGKEZAODU_DELETE);
    Hint(HINT_XIANGMUINFO_DELETE);
}

// ---- grades ----

void CCourseDoc::AddGradeInfo(const jgGradeInfo& grade, int notify) {
    RecordAdd(data_.GradeInfo, grade);
    for (int n = 1; n <= grade.banjinum; ++n) AddBanjiInfo(MakeClass(grade, n), 0);
    Hint(HINT_BANJIINFO_ADD);
    if (notify) Hint(HINT_GRADEINFO_ADD);
}

void CCourseDoc::UpdateGradeInfo(const jgGradeInfo& grade, int notify) {
    const int oldCount = data_.GradeInfo.working.GetById(grade.ID).banjinum;  // raises when absent
    RecordUpdate(data_.GradeInfo, grade);
    const int newCount = grade.banjinum;
    if (oldCount > newCount) {
        const BanjiInfoIndex copy = data_.BanjiInfo.working;
        for (int i = copy.GetCount() - 1; i >= 0; --i) {
            const jgBanjiInfo& c = copy.GetAt(i);
            if (InGroup(c.ID, grade.ID) && GetIdSerial(c.ID) > newCount) DeleteBanjiInfo(c, 0);
        }
        Hint(HINT_BANJIINFO_DELETE);
    } else if (oldCount < newCount) {
        for (int n = std::max(oldCount, 0) + 1; n <= newCount; ++n) {
            const jgBanjiInfo c = MakeClass(grade, n);
            if (data_.BanjiInfo.working.FindById(c.ID) < 0) AddBanjiInfo(c, 0);  // an existing class stays as it is
        }
        Hint(HINT_BANJIINFO_ADD);
    }
    if (notify) Hint(HINT_GRADEINFO_UPDATE);
}

void CCourseDoc::DeleteGradeInfo(const jgGradeInfo& grade, int notify) {
    const jgGradeInfo row = data_.GradeInfo.working.GetById(grade.ID);  // raises when absent
    RecordDelete(data_.GradeInfo, row);
    if (notify) Hint(HINT_GRADEINFO_DELETE);
    {
        const BanjiInfoIndex copy = data_.BanjiInfo.working;
        for (int i = copy.GetCount() - 1; i >= 0; --i) {
            const jgBanjiInfo& c = copy.GetAt(i);
            if (InGroup(c.ID, row.ID)) DeleteBanjiInfo(c, 1);
        }
    }
    {
        const GradeXuankeIndex& w = data_.GradeXuanke.working;
        for (int i = w.FindLastByGrade(row.ID); i >= 0; i = w.FindLastByGrade(row.ID)) DeleteGradeXuanke(w.GetAt(i), 0);
    }
    Hint(HINT_GRADEXUANKE_DELETE);
    Hint(HINT_BANJIINFO_DELETE);
    if (notify) Hint(HINT_GRADEINFO_DELETE);
}

// ---- classes ----

void CCourseDoc::AddBanjiInfo(const jgBanjiInfo& banji, int notify) {
    RecordAdd(data_.BanjiInfo, banji);
    if (notify) Hint(HINT_BANJIINFO_ADD);
}

void CCourseDoc::UpdateBanjiInfo(const jgBanjiInfo& banji, int notify) {
    RecordUpdate(data_.BanjiInfo, banji);
    if (notify) Hint(HINT_BANJIINFO_UPDATE);
}

// Takes with the class everything that names it: assignments, combined-class and
// odd/even-week lessons (whole), placed lessons, head teacher, holidays, exam seats.
void CCourseDoc::DeleteBanjiInfo(const jgBanjiInfo& banjiArg, int notify) {
    // A copy: the argument may be a row of the very table it is deleted from.
    const jgBanjiInfo banji = banjiArg;
    RecordDelete(data_.BanjiInfo, banji);
    const std::string k = banji.ID;
    {
        const TeacherXuankeIndex copy = data_.TeacherXuanke.working;
        const int first = copy.FindFirstByBanji(k);
        if (first >= 0)
            for (int i = copy.FindLastByBanji(k); i >= first; --i) DeleteTeacherXuanke(copy.GetAtByBanji(i), 0);
    }
    {
        const HebankeIndex copy = data_.Hebanke.working;
        const int first = copy.FindFirstBByBanji(k);
        if (first >= 0)
            for (int i = copy.FindLastBByBanji(k); i >= first; --i) {
                const std::string id = copy.GetBAtByBanji(i).id;
                if (data_.Hebanke.working.FindTById(id) >= 0) DeleteHebanke(id, 0);
            }
    }
    {
        const DanshuangkeIndex copy = data_.Danshuangke.working;
        const int first = copy.FindFirstBByBanji(k);
        if (first >= 0)
            for (int i = copy.FindLastBByBanji(k); i >= first; --i) {
                const std::string id = copy.GetBAtByBanji(i).id;
                if (data_.Danshuangke.working.FindBById(id) >= 0) DeleteDanshuangke(id);
            }
    }
    {
        const CourseAllIndex& w = data_.CourseAll.working;
        const int first = w.FindFirstBanji(k);
        if (first >= 0)
            for (int i = w.FindLastBanji(k); i >= first; --i) DeleteCourseAll(jgCourseAll(w.GetAtByBanji(i)), 0);
    }
    {
        const int i = data_.Banzhuren.working.FindByBanji(k);
        if (i >= 0) DeleteBanzhuren(data_.Banzhuren.working.GetAt(i), 0);
    }
    {
        const FangjiaIndex& w = data_.Fangjia.working;
        const int first = w.FindFirstByBanji(k);
        if (first >= 0)
            for (int i = w.FindLastByBanji(k); i >= first; --i) DeleteFangjia(w.GetAtByBanji(i), 0);
    }
    {
        const Kaochang_BanjiIndex& w = data_.Kaochang_Banji.working;
        for (int i = w.GetCount() - 1; i >= 0; --i) {
            const jgKaochang_Banji r = w.GetAtByBanji(i);
            if (r.banji == k) DeleteKaochang_Banji(r, 0);
        }
    }
    if (notify) Hint(HINT_BANJIINFO_DELETE);
    for (int h : {HINT_FANGJIA_DELETE, HINT_BANZHUREN_DELETE, HINT_TEACHERXUANKE_DELETE, HINT_HEBANKE_DELETE,
                  HINT_DANSHUANGKE_DELETE, HINT_COURSEALL_DELETE, HINT_KAOCHANG_BANJI_DELETE})
        Hint(h);
    if (notify) Hint(HINT_BANJIINFO_DELETE);
}

// ---- teachers ----

void CCourseDoc::AddTeacherInfo(const jgTeacherInfo& teacher, int notify) {
    RecordAdd(data_.TeacherInfo, teacher);
    if (notify) Hint(HINT_TEACHERINFO_ADD);
}

void CCourseDoc::UpdateTeacherInfo(const jgTeacherInfo& teacher, int notify) {
    RecordUpdate(data_.TeacherInfo, teacher);
    if (notify) Hint(HINT_TEACHERINFO_UPDATE);
}

// Takes with the teacher every assignment, restriction and exam duty that names them;
// substitute records keep the teacher's ID.
void CCourseDoc::DeleteTeacherInfo(const jgTeacherInfo& teacherArg, int notify) {
    // A copy: the argument may be a row of the very table it is deleted from.
    const jgTeacherInfo teacher = teacherArg;
    RecordDelete(data_.TeacherInfo, teacher);
    const std::string t = teacher.ID;
    {
        const TeacherXuankeIndex copy = data_.TeacherXuanke.working;
        const int first = copy.FindFirstByTeacher(t);
        if (first >= 0)
            for (int i = copy.FindLastByTeacher(t); i >= first; --i) DeleteTeacherXuanke(copy.GetAt(i), 0);
    }
    {
        const HebankeIndex copy = data_.Hebanke.working;
        const int first = copy.FindFirstTByTeacher(t);
        if (first >= 0)
            for (int i = copy.FindLastTByTeacher(t); i >= first; --i) DeleteHebanke(copy.GetTAtByTeacher(i).id, 0);
    }
    {
        // A lesson whose two week halves are both the teacher's is met twice: delete it once.
        const DanshuangkeIndex copy = data_.Danshuangke.working;
        std::vector<std::string> ids;
        const int first = copy.FindFirstTByTeacher(t);
        if (first >= 0)
            for (int i = copy.FindLastTByTeacher(t); i >= first; --i) {
                const std::string id = copy.GetTAtByTeacher(i).id;
                if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
            }
        for (const std::string& id : ids) DeleteDanshuangke(id);
    }
    {
        const TeacherResKepaiIndex& w = data_.TeacherResKepai.working;
        const int first = w.FindFirstByTeacher(t);
        if (first >= 0)
            for (int i = w.FindLastByTeacher(t); i >= first; --i) DeleteTeacherResKepai(w.GetAt(i), 0);
    }
    {
        const TeacherResDayNumIndex& w = data_.TeacherResDayNum.working;
        const int first = w.FindFirstByTeacher(t);
        if (first >= 0)
            for (int i = w.FindLastByTeacher(t); i >= first; --i) DeleteTeacherResDayNum(w.GetAt(i), 0);
    }
    {
        const TeacherResWeekKejieNumIndex& w = data_.TeacherResWeekKejieNum.working;
        const int first = w.FindFirstByTeacher(t);
        if (first >= 0)
            for (int i = w.FindLastByTeacher(t); i >= first; --i) DeleteTeacherResWeekKejieNum(w.GetAt(i), 0);
    }
    {
        const TeacherResKejieHuchiIndex& w = data_.TeacherResKejieHuchi.working;
        int first = w.FindFirstByTeacher1(t);
        if (first >= 0)
            for (int i = w.FindLastByTeacher1(t); i >= first; --i) DeleteTeacherResKejieHuchi(w.GetAt(i), 0);
        first = w.FindFirstByTeacher2(t);
        if (first >= 0)
            for (int i = w.FindLastByTeacher2(t); i >= first; --i) DeleteTeacherResKejieHuchi(w.GetAtByTeacher2(i), 0);
    }
    {
        const TeacherResWeekWubieNumIndex& w = data_.TeacherResWeekWubieNum.working;
        const int first = w.FindFirstByTeacher(t);
        if (first >= 0)
            for (int i = w.FindLastByTeacher(t); i >= first; --i) DeleteTeacherResWeekWubieNum(w.GetAt(i), 0);
    }
    {
        const Xiangmu_TeacherIndex& w = data_.Xiangmu_Teacher.working;
        const int first = w.FindFirstTeacher(t);
        if (first >= 0)
            for (int i = w.FindLastTeacher(t); i >= first; --i) DeleteXiangmu_Teacher(w.GetAtByTeacher(i), 0);
    }
    {
        const TeacherJiankaoCishuIndex& w = data_.Teacher_JiankaoCishu.working;
        const int i = w.Find(t);
        if (i >= 0) DeleteTeacher_JiankaoCishu(w.GetAt(i), 0);
    }
    {
        const Kaochang_TeacherIndex& w = data_.Kaochang_Teacher.working;
        const int first = w.FindFirstByTeacher(t);
        if (first >= 0)
            for (int i = w.FindLastByTeacher(t); i >= first; --i) DeleteKaochang_Teacher(w.GetAtByTeacher(i), 0);
    }
    if (notify) Hint(HINT_TEACHERINFO_DELETE);
    for (int h : {HINT_TEACHERRESKEPAI_DELETE, HINT_TEACHERRESDAYNUM_DELETE, HINT_TEACHERRESWEEKKEJIENUM_DELETE,
                  HINT_TEACHERRESKEJIEHUCHI_DELETE, HINT_TEACHERRESWEEKWUBIENUM_DELETE, HINT_DANSHUANGKE_DELETE,
                  HINT_HEBANKE_DELETE, HINT_TEACHERXUANKE_DELETE, HINT_XIANGMU_TEACHER_DELETE,
                  HINT_TEACHER_JIANKAOCISHU_DELETE, HINT_KAOCHANG_TEACHER_DELETE})
        Hint(h);
    {
        const int i = data_.Banzhuren.working.FindByTeacher(t);
        if (i >= 0) DeleteBanzhuren(data_.Banzhuren.working.GetAtByTeacher(i), 0);
    }
    Hint(HINT_BANZHUREN_DELETE);
}

// ---- teaching-research groups ----

void CCourseDoc::AddJiaoyanzuInfo(const jgJiaoyanInfo& group, int notify) {
    RecordAdd(data_.JiaoyanzuInfo, group);
    if (notify) Hint(HINT_JIAOYANZUINFO_ADD);
}

void CCourseDoc::UpdateJiaoyanzuInfo(const jgJiaoyanInfo& group, int notify) {
    RecordUpdate(data_.JiaoyanzuInfo, group);
    if (notify) Hint(HINT_JIAOYANZUINFO_UPDATE);
}

// Deletes the group's teachers with it.
void CCourseDoc::DeleteJiaoyanzuInfo(const jgJiaoyanInfo& groupArg, int notify) {
    // A copy: the argument may be a row of the very table it is deleted from.
    const jgJiaoyanInfo group = groupArg;
    RecordDelete(data_.JiaoyanzuInfo, group);
    int deleted = 0;
    const TeacherInfoIndex& w = data_.TeacherInfo.working;
    for (int i = w.GetCount() - 1; i >= 0; --i) {
        const jgTeacherInfo teacher = w.GetAt(i);
        if (teacher.jiaoyanzu != group.ID) continue;
        DeleteTeacherInfo(teacher, 0);
        ++deleted;
    }
    if (notify) Hint(HINT_JIAOYANZUINFO_DELETE);
    if (deleted > 0) Hint(HINT_TEACHERINFO_DELETE);
}

// ---- leave types ----

namespace {

// Substitute records whose leave type is `id`, last to first in the substitute order.
std::vector<jgDaike> DaikeOfType(const DaikeIndex& w, const std::string& id) {
    std::vector<jgDaike> rows;
    for (int i = w.GetCount() - 1; i >= 0; --i) {
        jgDaike r = w.GetAtByDTeacher(i);
        if (r.xingzhi == id) rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace

// Also drops substitute records that already carry the new type's ID.
void CCourseDoc::AddQingjiaXingzhi(const jgQingjiaXingzhi& type, int notify) {
    RecordAdd(data_.QingjiaXingzhi, type);
    DeleteDaikeMany(DaikeOfType(data_.Daike.working, type.ID));
    Hint(HINT_DAIKE_DELETE);
    if (notify) Hint(HINT_QINGJIAXINGZHI_ADD);
}

void CCourseDoc::UpdateQingjiaXingzhi(const jgQingjiaXingzhi& type, int notify) {
    RecordUpdate(data_.QingjiaXingzhi, type);
    if (notify) Hint(HINT_QINGJIAXINGZHI_UPDATE);
}

void CCourseDoc::DeleteQingjiaXingzhi(const jgQingjiaXingzhi& typeArg, int notify) {
    // A copy: the argument may be a row of the very table it is deleted from.
    const jgQingjiaXingzhi type = typeArg;
    RecordDelete(data_.QingjiaXingzhi, type);
    if (notify) Hint(HINT_QINGJIAXINGZHI_DELETE);
    DeleteDaikeMany(DaikeOfType(data_.Daike.working, type.ID));
    Hint(HINT_DAIKE_DELETE);
}
