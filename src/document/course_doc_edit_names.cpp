// Edit operations of subjects, grades and classes, teachers, teaching-research groups
// and leave types.
#include <algorithm>
#include <vector>

#include "document/course_doc.h"
#include "document/course_doc_cascade.h"
#include "document/course_doc_edit.h"
#include "model/identifiers.h"
#include "platform/format.h"

namespace {

// Class n of a grade: the grade's ID and names with the class number.
jgBanjiInfo MakeClass(const jgGradeInfo& grade, int n) {
    // The class ID is the grade's ID followed by FormatSerial(n), which UpdateGradeInfo reads back
    // through GetIdSerial; a grade whose full name is "G" gives class 2 the full name "G(2)班", and
    // its short name gets "(2)".
    jgBanjiInfo c;
    c.ID = grade.ID + FormatSerial(n);
    c.quancheng = grade.quancheng + "(" + FormatInt(n) + ")班";
    c.jiancheng = grade.jiancheng + "(" + FormatInt(n) + ")";
    return c;
}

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

void CCourseDoc::DeleteSubjectInfo(const jgSubjectInfo& subject, int notify) {
    // The single row is passed as a one-row range, so single and many deletes share DeleteGathered
    // and differ only in the last flag.
    DeleteGathered<kSubjectInfo>({&subject, 1}, &CCourseDoc::GatherSubjectInfo, notify, false);
}

void CCourseDoc::DeleteSubjectInfoMany(const std::vector<jgSubjectInfo>& subjects, int notify) {
    DeleteGathered<kSubjectInfo>(subjects, &CCourseDoc::GatherSubjectInfo, notify, true);
}

// Takes the subject's grade courses (with what hangs on them), its whole-school limit,
// every link naming it and its exam items.
void CCourseDoc::GatherSubjectInfo(CascadeSet& s, const jgSubjectInfo& subject, int notify) {
    // Unlike a grade or classroom type, the subject is taken as passed, not reread from the
    // working set.
    s.Take<kSubjectInfo>(subject);
    const std::string& id = subject.ID;
    {
        const GradeXuankeIndex& w = data_.GradeXuanke.working;
        // The subject's grade courses lie in one run ordered by subject; each is gathered with
        // what hangs on it, and Gone skips those already taken.
        const int first = w.FindFirstBySubject(id);
        if (first >= 0)
            for (int i = w.FindLastBySubject(id); i >= first; --i) {
                const jgGradeXuanke r = w.GetAtBySubject(i);
                if (!s.Gone<kGradeXuanke>(r)) GatherGradeXuanke(s, r, 0);
            }
    }
    {
        const SubjectResQuanxiaoIndex& w = data_.SubjectResQuanxiao.working;
        // Find yields at most one whole-school limit row for the subject.
        const int i = w.Find(id);
        if (i >= 0) s.Take<kSubjectResQuanxiao>(w.GetAt(i));
    }
    // Every link naming the subject, as regular or as morning-reading subject.
    {
        const ZhengkeZaoduIndex& w = data_.ZhengkeZaodu.working;
        // The whole link index is scanned, because a link may name the subject on either side.
        for (int i = 0; i < w.GetCount(); ++i) {
            const jgZhengkeZaodu link = w.GetAtByZhengke(i);
            if (link.zhengke == id || link.zaodu == id) s.Take<kZhengkeZaodu>(link);
        }
    }
    {
        const XiangmuInfoIndex& w = data_.XiangmuInfo.working;
        // Exam items are checked over the whole index on their subject field, and each goes
        // through GatherXiangmuInfo so its own dependants follow.
        for (int i = w.GetCount() - 1; i >= 0; --i) {
            const jgXiangmuInfo item = w.GetAt(i);
            if (item.subject == id && !s.Gone<kXiangmuInfo>(item)) GatherXiangmuInfo(s, item, 0);
        }
    }
    if (notify) s.Hint(HINT_SUBJECTINFO_DELETE);
    // These four delete hints are sent whether or not anything was taken.
    for (int h : {HINT_GRADEXUANKE_DELETE, HINT_SUBJECTRESQUANXIAO_DELETE, HINT_ZHENGKEZAODU_DELETE,
                  HINT_XIANGMUINFO_DELETE})
        s.Hint(h);
}

// ---- grades ----

void CCourseDoc::AddGradeInfo(const jgGradeInfo& grade, int notify) {
    RecordAdd(data_.GradeInfo, grade);
    // Classes 1 to banjinum are added with notify 0; the class-add hint below is sent once, even
    // when banjinum is zero or less.
    for (int n = 1; n <= grade.banjinum; ++n) AddBanjiInfo(MakeClass(grade, n), 0);
    Hint(HINT_BANJIINFO_ADD);
    if (notify) Hint(HINT_GRADEINFO_ADD);
}

void CCourseDoc::UpdateGradeInfo(const jgGradeInfo& grade, int notify) {
    // The old count is read before RecordUpdate, because afterwards the working row holds the new
    // banjinum.
    const int oldCount = data_.GradeInfo.working.GetById(grade.ID).banjinum;  // raises when absent
    RecordUpdate(data_.GradeInfo, grade);
    const int newCount = grade.banjinum;
    // Example: banjinum going from 6 to 4 drops the classes with serial 5 and 6; from 4 to 6 adds
    // classes 5 and 6; equal counts leave the classes alone and send no class hint.
    if (oldCount > newCount) {
        // The classes numbered past the new count, each once (a file may hold a row twice),
        // deleted as a delete of many would.
        Gathered<BanjiInfoIndex> dropped;
        const BanjiInfoIndex& w = data_.BanjiInfo.working;
        // A grade's classes form one run of the index, read from its last row back to its first; a
        // negative first means the grade has none.
        const int first = w.FindFirstOfGrade(grade.ID);
        if (first >= 0)
            for (int i = w.FindLastOfGrade(grade.ID); i >= first; --i)
                if (GetIdSerial(w.GetAt(i).ID) > newCount) dropped.Take(w.GetAt(i));
        // Each dropped class goes through GatherBanjiInfo, so its lessons, assignments, head
        // teacher and other dependants are removed with it; the class-delete hint follows even
        // when nothing was dropped.
        DeleteGathered<kBanjiInfo>(dropped.Rows(), &CCourseDoc::GatherBanjiInfo, 0, false);
        Hint(HINT_BANJIINFO_DELETE);
    } else if (oldCount < newCount) {
        // The max with 0 makes a negative old count start at class 1.
        for (int n = std::max(oldCount, 0) + 1; n <= newCount; ++n) {
            const jgBanjiInfo c = MakeClass(grade, n);
            if (data_.BanjiInfo.working.FindById(c.ID) < 0) AddBanjiInfo(c, 0);  // an existing class stays as it is
        }
        Hint(HINT_BANJIINFO_ADD);
    }
    if (notify) Hint(HINT_GRADEINFO_UPDATE);
}

void CCourseDoc::DeleteGradeInfo(const jgGradeInfo& grade, int notify) {
    DeleteGathered<kGradeInfo>({&grade, 1}, &CCourseDoc::GatherGradeInfo, notify, false);
}

void CCourseDoc::DeleteGradeInfoMany(const std::vector<jgGradeInfo>& grades, int notify) {
    DeleteGathered<kGradeInfo>(grades, &CCourseDoc::GatherGradeInfo, notify, true);
}

// The grade's own row (only the ID of the argument counts), its classes (each with notify 1)
// and its grade courses.
void CCourseDoc::GatherGradeInfo(CascadeSet& s, const jgGradeInfo& grade, int notify) {
    // Every later lookup keys on row.ID, and the full working row, not the argument, is what gets
    // taken.
    const jgGradeInfo row = data_.GradeInfo.working.GetById(grade.ID);
    s.Take<kGradeInfo>(row);
    if (notify) s.Hint(HINT_GRADEINFO_DELETE);
    {
        const BanjiInfoIndex& w = data_.BanjiInfo.working;
        const int first = w.FindFirstOfGrade(row.ID);
        if (first >= 0)
            for (int i = w.FindLastOfGrade(row.ID); i >= first; --i)
                if (!s.Gone<kBanjiInfo>(w.GetAt(i))) GatherBanjiInfo(s, w.GetAt(i), 1);
    }
    {
        const GradeXuankeIndex& w = data_.GradeXuanke.working;
        const int first = w.FindFirstByGrade(row.ID);
        if (first >= 0)
            for (int i = w.FindLastByGrade(row.ID); i >= first; --i)
                if (!s.Gone<kGradeXuanke>(w.GetAt(i))) GatherGradeXuanke(s, w.GetAt(i), 0);
    }
    // Grade-course and class delete hints go out in any case; with notify the grade-delete hint is
    // added once more after them.
    s.Hint(HINT_GRADEXUANKE_DELETE);
    s.Hint(HINT_BANJIINFO_DELETE);
    if (notify) s.Hint(HINT_GRADEINFO_DELETE);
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

void CCourseDoc::DeleteBanjiInfo(const jgBanjiInfo& banji, int notify) {
    DeleteGathered<kBanjiInfo>({&banji, 1}, &CCourseDoc::GatherBanjiInfo, notify, false);
}

// Takes with the class everything that names it: assignments, combined-class and
// odd/even-week lessons (whole), placed lessons, head teacher, holidays, exam seats.
void CCourseDoc::GatherBanjiInfo(CascadeSet& s, const jgBanjiInfo& banji, int notify) {
    // The class is taken as passed; k, its ID, keys each lookup below.
    s.Take<kBanjiInfo>(banji);
    const std::string& k = banji.ID;
    {
        const TeacherXuankeIndex& w = data_.TeacherXuanke.working;
        const int first = w.FindFirstByBanji(k);
        if (first >= 0)
            for (int i = w.FindLastByBanji(k); i >= first; --i) {
                const jgTeacherXuanke r = w.GetAtByBanji(i);
                // Each teaching assignment of the class is gathered with its dependants, once.
                if (!s.Gone<kTeacherXuanke>(r)) GatherTeacherXuanke(s, r, 0);
            }
    }
    {
        const HebankeIndex& w = data_.Hebanke.working;
        // Combined-class lessons are reached through their class-side rows and gathered whole by
        // id, only when a teacher-side row with that id exists and the id is not yet in s.hebanke,
        // so a lesson linking several classes is gathered once.
        const int first = w.FindFirstBByBanji(k);
        if (first >= 0)
            for (int i = w.FindLastBByBanji(k); i >= first; --i) {
                const std::string id = w.GetBAtByBanji(i).id;
                if (w.FindTById(id) >= 0 && !s.hebanke.Has(id)) GatherHebanke(s, id, 0);
            }
    }
    {
        const DanshuangkeIndex& w = data_.Danshuangke.working;
        const int first = w.FindFirstBByBanji(k);
        if (first >= 0)
            for (int i = w.FindLastBByBanji(k); i >= first; --i) {
                // Odd/even-week lessons are found the same way, through class-side rows, and each
                // id is gathered whole once.
                const std::string id = w.GetBAtByBanji(i).id;
                if (w.FindBById(id) >= 0 && !s.danshuangke.Has(id)) GatherDanshuangke(s, id);
            }
    }
    {
        const CourseAllIndex& w = data_.CourseAll.working;
        const int first = w.FindFirstBanji(k);
        if (first >= 0)
            for (int i = w.FindLastBanji(k); i >= first; --i) s.Take<kCourseAll>(w.GetAtByBanji(i));
    }
    {
        // At most one head-teacher row is found for the class.
        const int i = data_.Banzhuren.working.FindByBanji(k);
        if (i >= 0) s.Take<kBanzhuren>(data_.Banzhuren.working.GetAt(i));
    }
    {
        const FangjiaIndex& w = data_.Fangjia.working;
        const int first = w.FindFirstByBanji(k);
        if (first >= 0)
            for (int i = w.FindLastByBanji(k); i >= first; --i) s.Take<kFangjia>(w.GetAtByBanji(i));
    }
    {
        const Kaochang_BanjiIndex& w = data_.Kaochang_Banji.working;
        const int first = w.FindFirstByBanji(k);
        if (first >= 0)
            for (int i = w.FindLastByBanji(k); i >= first; --i) s.Take<kKaochang_Banji>(w.GetAtByBanji(i));
    }
    // With notify, the class-delete hint is sent both before and after the dependant hints, which
    // go out in any case.
    if (notify) s.Hint(HINT_BANJIINFO_DELETE);
    for (int h : {HINT_FANGJIA_DELETE, HINT_BANZHUREN_DELETE, HINT_TEACHERXUANKE_DELETE, HINT_HEBANKE_DELETE,
                  HINT_DANSHUANGKE_DELETE, HINT_COURSEALL_DELETE, HINT_KAOCHANG_BANJI_DELETE})
        s.Hint(h);
    if (notify) s.Hint(HINT_BANJIINFO_DELETE);
}

// ---- teachers ----

void CCourseDoc::AddTeacherInfo(const jgTeacherInfo& teacher, int notify) {
    RecordAdd(data_.TeacherInfo, teacher);
    if (notify) Hint(HINT_TEACHERINFO_ADD);
}

// The bulk teacher add goes through TrackAddMany with Sink() and sends no hint of its own.
void CCourseDoc::AddMany(const std::vector<jgTeacherInfo>& rows) { TrackAddMany(data_.TeacherInfo, rows, Sink()); }

void CCourseDoc::UpdateTeacherInfo(const jgTeacherInfo& teacher, int notify) {
    RecordUpdate(data_.TeacherInfo, teacher);
    if (notify) Hint(HINT_TEACHERINFO_UPDATE);
}

void CCourseDoc::DeleteTeacherInfo(const jgTeacherInfo& teacher, int notify) {
    DeleteGathered<kTeacherInfo>({&teacher, 1}, &CCourseDoc::GatherTeacherInfo, notify, false);
}

void CCourseDoc::DeleteTeacherInfoMany(const std::vector<jgTeacherInfo>& teachers, int notify) {
    DeleteGathered<kTeacherInfo>(teachers, &CCourseDoc::GatherTeacherInfo, notify, true);
}

// Takes with the teacher every assignment, restriction and exam duty that names them;
// substitute records keep the teacher's ID.
void CCourseDoc::GatherTeacherInfo(CascadeSet& s, const jgTeacherInfo& teacher, int notify) {
    // The teacher is taken as passed; t, its ID, keys each lookup below.
    s.Take<kTeacherInfo>(teacher);
    const std::string& t = teacher.ID;
    {
        const TeacherXuankeIndex& w = data_.TeacherXuanke.working;
        const int first = w.FindFirstByTeacher(t);
        if (first >= 0)
            for (int i = w.FindLastByTeacher(t); i >= first; --i) {
                const jgTeacherXuanke r = w.GetAt(i);
                // Each assignment naming the teacher is gathered with its dependants, and Gone
                // skips those already taken.
                if (!s.Gone<kTeacherXuanke>(r)) GatherTeacherXuanke(s, r, 0);
            }
    }
    {
        const HebankeIndex& w = data_.Hebanke.working;
        const int first = w.FindFirstTByTeacher(t);
        if (first >= 0)
            for (int i = w.FindLastTByTeacher(t); i >= first; --i) {
                const std::string id = w.GetTAtByTeacher(i).id;
                // A combined-class lesson the teacher takes part in is gathered whole by id, once
                // per set.
                if (!s.hebanke.Has(id)) GatherHebanke(s, id, 0);
            }
    }
    {
        // A lesson whose two week halves are both the teacher's is met twice: gathered once.
        const DanshuangkeIndex& w = data_.Danshuangke.working;
        const int first = w.FindFirstTByTeacher(t);
        if (first >= 0)
            for (int i = w.FindLastTByTeacher(t); i >= first; --i) {
                const std::string id = w.GetTAtByTeacher(i).id;
                if (!s.danshuangke.Has(id)) GatherDanshuangke(s, id);
            }
    }
    const TeacherResKepaiIndex& kepai = data_.TeacherResKepai.working;
    // Each restriction table is taken as the run from the first to the last row naming the
    // teacher; the lambda reads a row by its position in that index.
    s.TakeRun<kTeacherResKepai>(kepai.FindFirstByTeacher(t), kepai.FindLastByTeacher(t),
                                                  [&](int i) { return kepai.GetAt(i); });
    const TeacherResDayNumIndex& dayNum = data_.TeacherResDayNum.working;
    s.TakeRun<kTeacherResDayNum>(dayNum.FindFirstByTeacher(t), dayNum.FindLastByTeacher(t),
                                                   [&](int i) { return dayNum.GetAt(i); });
    const TeacherResWeekKejieNumIndex& weekKejie = data_.TeacherResWeekKejieNum.working;
    s.TakeRun<kTeacherResWeekKejieNum>(
        weekKejie.FindFirstByTeacher(t), weekKejie.FindLastByTeacher(t), [&](int i) { return weekKejie.GetAt(i); });
    const TeacherResKejieHuchiIndex& huchi = data_.TeacherResKejieHuchi.working;
    // A mutual-exclusion rule names two teachers, so the runs by first teacher and by second
    // teacher are both taken.
    s.TakeRun<kTeacherResKejieHuchi>(huchi.FindFirstByTeacher1(t), huchi.FindLastByTeacher1(t),
                                                       [&](int i) { return huchi.GetAt(i); });
    s.TakeRun<kTeacherResKejieHuchi>(huchi.FindFirstByTeacher2(t), huchi.FindLastByTeacher2(t),
                                                       [&](int i) { return huchi.GetAtByTeacher2(i); });
    const TeacherResWeekWubieNumIndex& weekWubie = data_.TeacherResWeekWubieNum.working;
    s.TakeRun<kTeacherResWeekWubieNum>(
        weekWubie.FindFirstByTeacher(t), weekWubie.FindLastByTeacher(t), [&](int i) { return weekWubie.GetAt(i); });
    const Xiangmu_TeacherIndex& itemTeachers = data_.Xiangmu_Teacher.working;
    s.TakeRun<kXiangmu_Teacher>(itemTeachers.FindFirstTeacher(t), itemTeachers.FindLastTeacher(t),
                                                  [&](int i) { return itemTeachers.GetAtByTeacher(i); });
    {
        const TeacherJiankaoCishuIndex& w = data_.Teacher_JiankaoCishu.working;
        // At most one exam-duty count row is found for the teacher.
        const int i = w.Find(t);
        if (i >= 0) s.Take<kTeacher_JiankaoCishu>(w.GetAt(i));
    }
    const Kaochang_TeacherIndex& duties = data_.Kaochang_Teacher.working;
    s.TakeRun<kKaochang_Teacher>(duties.FindFirstByTeacher(t), duties.FindLastByTeacher(t),
                                                   [&](int i) { return duties.GetAtByTeacher(i); });
    // With notify, the teacher-delete hint comes first; the dependant hints are sent in any case.
    if (notify) s.Hint(HINT_TEACHERINFO_DELETE);
    for (int h : {HINT_TEACHERRESKEPAI_DELETE, HINT_TEACHERRESDAYNUM_DELETE, HINT_TEACHERRESWEEKKEJIENUM_DELETE,
                  HINT_TEACHERRESKEJIEHUCHI_DELETE, HINT_TEACHERRESWEEKWUBIENUM_DELETE, HINT_DANSHUANGKE_DELETE,
                  HINT_HEBANKE_DELETE, HINT_TEACHERXUANKE_DELETE, HINT_XIANGMU_TEACHER_DELETE,
                  HINT_TEACHER_JIANKAOCISHU_DELETE, HINT_KAOCHANG_TEACHER_DELETE})
        s.Hint(h);
    // Every class the teacher heads: a file may have a teacher head several.
    const BanzhurenIndex& heads = data_.Banzhuren.working;
    s.TakeRun<kBanzhuren>(heads.FindFirstByTeacher(t), heads.FindLastByTeacher(t),
                          [&](int i) { return heads.GetAtByTeacher(i); });
    // The head-teacher delete hint is sent even when the teacher heads no class.
    s.Hint(HINT_BANZHUREN_DELETE);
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

void CCourseDoc::DeleteJiaoyanzuInfo(const jgJiaoyanInfo& group, int notify) {
    DeleteGathered<kJiaoyanzuInfo>({&group, 1}, &CCourseDoc::GatherJiaoyanzuInfo, notify, false);
}

void CCourseDoc::DeleteJiaoyanzuInfoMany(const std::vector<jgJiaoyanInfo>& groups, int notify) {
    DeleteGathered<kJiaoyanzuInfo>(groups, &CCourseDoc::GatherJiaoyanzuInfo, notify, true);
}

// Deletes the group's teachers with it.
void CCourseDoc::GatherJiaoyanzuInfo(CascadeSet& s, const jgJiaoyanInfo& group, int notify) {
    s.Take<kJiaoyanzuInfo>(group);
    // deleted counts the teachers gathered here, so the teacher-delete hint is sent only when at
    // least one teacher went with the group.
    int deleted = 0;
    const TeacherInfoIndex& w = data_.TeacherInfo.working;
    // A teacher's group is held in jiaoyanzu, so every teacher is checked, and those already gone
    // from the set are skipped.
    for (int i = w.GetCount() - 1; i >= 0; --i) {
        const jgTeacherInfo& teacher = w.GetAt(i);
        if (teacher.jiaoyanzu != group.ID || s.Gone<kTeacherInfo>(teacher)) continue;
        GatherTeacherInfo(s, teacher, 0);
        ++deleted;
    }
    if (notify) s.Hint(HINT_JIAOYANZUINFO_DELETE);
    if (deleted > 0) s.Hint(HINT_TEACHERINFO_DELETE);
}

// ---- leave types ----

namespace {

// Substitute records whose leave type is `id`, last to first in the substitute order.
std::vector<jgDaike> DaikeOfType(const DaikeIndex& w, const std::string& id) {
    // The whole index is walked from its last position back in substitute-teacher order, copying
    // each record whose xingzhi equals id.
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
    // After the type is recorded, any substitute records already carrying its ID are deleted as
    // many; the substitute-delete hint is sent even when none matched.
    RecordAdd(data_.QingjiaXingzhi, type);
    DeleteDaikeMany(DaikeOfType(data_.Daike.working, type.ID));
    Hint(HINT_DAIKE_DELETE);
    if (notify) Hint(HINT_QINGJIAXINGZHI_ADD);
}

void CCourseDoc::UpdateQingjiaXingzhi(const jgQingjiaXingzhi& type, int notify) {
    // An update leaves the substitute records as they are.
    RecordUpdate(data_.QingjiaXingzhi, type);
    if (notify) Hint(HINT_QINGJIAXINGZHI_UPDATE);
}

void CCourseDoc::DeleteQingjiaXingzhi(const jgQingjiaXingzhi& type, int notify) {
    // One-row range, as in the other single deletes.
    DeleteGathered<kQingjiaXingzhi>({&type, 1}, &CCourseDoc::GatherQingjiaXingzhi, notify, false);
}

void CCourseDoc::DeleteQingjiaXingzhiMany(const std::vector<jgQingjiaXingzhi>& types, int notify) {
    DeleteGathered<kQingjiaXingzhi>(types, &CCourseDoc::GatherQingjiaXingzhi, notify, true);
}

// Takes the substitute records of the type with it.
void CCourseDoc::GatherQingjiaXingzhi(CascadeSet& s, const jgQingjiaXingzhi& type, int notify) {
    s.Take<kQingjiaXingzhi>(type);
    if (notify) s.Hint(HINT_QINGJIAXINGZHI_DELETE);
    // Each substitute record of the type is taken into the set; the substitute-delete hint follows
    // in any case.
    for (const jgDaike& r : DaikeOfType(data_.Daike.working, type.ID)) s.Take<kDaike>(r);
    s.Hint(HINT_DAIKE_DELETE);
}
