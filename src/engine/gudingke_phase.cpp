// Fixed lessons: every period a grade's subject is marked 一定排 becomes a lesson of
// each ticked class of the grade, tested only against class, teacher, the teacher's
// 不可排 marks and the classroom.
#include <deque>

#include "document/course_doc.h"
#include "engine/course_paike.h"
#include "model/identifiers.h"

namespace {

// Returns the record's quancheng for an id, or an empty string when the table has no such id, so
// the log text can still be built.
template <class Table>
std::string FullName(const Table& t, const std::string& id) {
    const int i = t.FindById(id);
    return i < 0 ? std::string() : t.GetAt(i).quancheng;
}

}  // namespace

// Builds the log text for a fixed lesson. Kind 1 gives class and subject, kind 2 adds the teacher,
// and kind 3 adds the teacher and the room type. The slot text always ends it.
std::string CoursePaike::GudingkeText(int kind, const std::string& banji, const std::string& subject,
                                      const Timeslice& ts, const std::string& teacher,
                                      const std::string& roomType) const {
    const CourseDocData& d = m_pWorkDoc->Data();
    std::string s = FullName(d.BanjiInfo.working, banji) + "  " + FullName(d.SubjectInfo.working, subject) + "  ";
    if (kind == 2) s += FullName(d.TeacherInfo.working, teacher);
    if (kind == 3) s += FullName(d.TeacherInfo.working, teacher) + "  " + FullName(d.JiaoshiInfo.working, roomType) + "  ";
    return s + ts.GetText();
}

std::string CoursePaike::ChooseGudingkeRoom(const std::string& roomType, const std::string& banji,
                                            const Timeslice& ts, bool& ok) {
    // Reseeds from the elapsed clock on each call, so every room choice starts a fresh sequence.
    m_pRandom->seed(static_cast<std::uint32_t>(static_cast<std::int64_t>(m_SeedClock.GetElapsedNsReal())));
    ok = true;
    // An empty room type means the lesson takes no room: ok stays true and the returned room is
    // empty.
    if (roomType.empty()) return {};
    const JiaoshiBanjiInfoIndex& rooms = m_pWorkDoc->Data().JiaoshiBanjiInfo.working;
    const int n = rooms.GetCount();
    std::deque<std::string> list;
    for (int i = 0; i < n; ++i) {
        const std::string& id = rooms.GetAt(i).ID;
        if (GetParentId(id) != roomType) continue;
        // With a single room in the school there is nothing to shuffle.
        if (n - 1 < 1) {
            list.push_back(id);
            continue;
        }
        // Each room of the type draws r in 0..n-2. An r above n/2 goes to the back and any other
        // goes to the front. For example, with n = 5, r = 3 goes back and r = 0..2 go front.
        const int r = Rand() % (n - 1);
        if (r > n / 2) list.push_back(id);
        else list.push_front(id);
    }
    // The first room in the deque that is free at ts and large enough for the class is returned.
    // If there is none, ok is false.
    for (const std::string& room : list)
        if (!IsJiaoshiBanjiBusy(m_Context, room, ts) && IsJiaoshiBanjiBigEnough(m_Context, room, banji)) return room;
    ok = false;
    return {};
}

int CoursePaike::PlaceGudingkeTeacher(const std::string& subject, const std::string& banji, const Timeslice& ts,
                                      const std::string& roomType) {
    const int first = m_Xuanke.FindFirstByBanjiSubject(banji, subject);
    if (first < 0) {
        AddLog("\r\n科目固定课设置有误!\r\n在教师选课中没有找到相关的选课,可能是没有选或者节数太少!错误课程:" +
               GudingkeText(1, banji, subject, ts));
        return 0;
    }
    const int last = m_Xuanke.FindLastByBanjiSubject(banji, subject);
    const TeacherResKepaiIndex& marks = m_pWorkDoc->Data().TeacherResKepai.working;
    std::deque<std::string> candidates;
    // Teachers are pushed to the front in tag order 2, 1, 0, 3. Read from the back below, tag 2
    // teachers come first, then 1, 0 and 3, each in selection order. A teacher whose mark has any
    // other tag is never a candidate.
    for (int tag : {2, 1, 0, 3})
        for (int i = first; i <= last; ++i) {
            const std::string t = m_Xuanke.GetAtByBanji(i).teacher;
            if (marks.Get(t, ts).tag == tag) candidates.push_front(t);
        }
    if (candidates.empty()) {
        AddLog("\r\n科目固定课设置有误!\r\n可能是相关教师此节课为不可排!错误课程:" + GudingkeText(1, banji, subject, ts));
        return 0;
    }
    const CourseAllIndex& lessons = m_pWorkDoc->Data().CourseAll.working;
    // A busy teacher or a busy class only moves on to the next candidate. No free room ends the
    // attempt with 0. A placed lesson ends the loop.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const std::string& t = *it;
        if (lessons.IsTeacherBusy(t, ts)) {
            AddLog("\r\n编排科目固定课失败!\r\n教师冲突,此教师已经有课!错误课程:" + GudingkeText(2, banji, subject, ts, t));
            continue;
        }
        if (lessons.IsBanjiBusy(banji, ts)) {
            AddLog("\r\n编排科目固定课失败!\r\n此班级这节课已经有课!错误课程:" + GudingkeText(2, banji, subject, ts, t));
            continue;
        }
        bool ok = false;
        const std::string room = ChooseGudingkeRoom(roomType, banji, ts, ok);
        if (!ok) {
            AddLog("\r\n编排科目固定课失败!\r\n找不到可用的教室了!错误课程:" +
                   GudingkeText(3, banji, subject, ts, t, roomType));
            return 0;
        }
        // Type 1 marks a teacher lesson. It goes to PlaceOne with a one-lesson selection for the
        // same teacher, class and subject.
        jgCourseAll l;
        l.banji = banji;
        l.subject = subject;
        l.teacher = t;
        l.ts = ts;
        l.JiaoshiBanji = room;
        l.type = 1;
        jgTeacherXuanke sel{t, banji, subject, 1};
        PlaceOne(l, sel);
        break;
    }
    return 1;
}

int CoursePaike::PlaceGudingkeZixi(const Timeslice& ts, const std::string& roomType, const jgTeacherXuanke& key) {
    // These lessons have no teacher. They need a remaining selection of the class and subject in
    // m_ZixiXuanke.
    if (m_ZixiXuanke.FindFirstByBanjiSubject(key.banji, key.subject) < 0) {
        AddLog("\r\n科目固定课设置有误!\r\n找不到相关的选课,选课是否已经用完?错误课程:" +
               GudingkeText(1, key.banji, key.subject, ts));
        return 0;
    }
    if (m_pWorkDoc->Data().CourseAll.working.IsBanjiBusy(key.banji, ts)) {
        AddLog("\r\n固定课设置有冲突!!\r\n" + GudingkeText(1, key.banji, key.subject, ts));
        return 0;
    }
    bool ok = false;
    const std::string room = ChooseGudingkeRoom(roomType, key.banji, ts, ok);
    if (!ok) {
        AddLog("\r\n编排科目固定课失败!\r\n找不到可用的教室了!错误课程:" +
               GudingkeText(3, key.banji, key.subject, ts, "", roomType));
        return 0;
    }
    jgCourseAll l;
    l.banji = key.banji;
    l.subject = key.subject;
    l.ts = ts;
    l.JiaoshiBanji = room;
    l.type = 4;
    // An empty id from AddCourse means the lesson was not stored. Only a stored lesson uses up one
    // selection and counts in the progress.
    if (AddCourse(l).id.empty()) return 0;
    m_ZixiXuanke.DecreaseNum("", key.banji, key.subject, 1);
    m_Progress.placed.fetch_add(1);
    m_Progress.logChanged.store(1);
    return 1;
}

void CoursePaike::PlaceKemuGudingke() {
    const CourseDocData& d = m_pWorkDoc->Data();
    const GradeInfoIndex& grades = d.GradeInfo.working;
    const SubjectResKepaiIndex& marks = d.SubjectResKepai.working;
    const BanjiInfoIndex& classes = d.BanjiInfo.working;
    const CourseAllIndex& lessons = d.CourseAll.working;
    // Lessons are collected first and placed afterwards. Each tag 2 mark of a grade gives one
    // lesson per class of that grade that is in m_Banji and lacks that subject at the slot.
    std::vector<jgCourseAll> found;
    for (int g = 0; g < grades.GetCount(); ++g) {
        const std::string grade = grades.GetAt(g).ID;
        const int first = marks.FindFirstByGrade(grade);
        if (first < 0) continue;
        const int last = marks.FindLastByGrade(grade);
        for (int i = first; i <= last; ++i) {
            const jgSubjectResKepai r = marks.GetAt(i);
            if (r.tag != 2) continue;
            for (int c = 0; c < classes.GetCount(); ++c) {
                const std::string& banji = classes.GetAt(c).ID;
                if (m_Banji.FindById(banji) < 0 || GetParentId(banji) != grade ||
                    lessons.HasBanjiSubjectAt(banji, r.subject, r.ts))
                    continue;
                jgCourseAll l;
                l.banji = banji;
                l.subject = r.subject;
                l.ts = r.ts;
                found.push_back(l);
            }
        }
    }
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    // found is walked backwards, so the last collected lesson is placed first.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const jgCourseAll& c = *it;
        const int s = subjects.FindById(c.subject);
        if (s < 0) continue;  // a subject the document lacks is placed by no phase
        const int type = subjects.GetAt(s).type;
        const int gx = d.GradeXuanke.working.Find(GetParentId(c.banji), c.subject);
        const std::string roomType = gx >= 0 ? d.GradeXuanke.working.GetAt(gx).jiaoshi : std::string();
        // Type 4 subjects go to PlaceGudingkeZixi. Other subjects must match the half-day: wubie 3
        // needs type 3, wubie 0 needs type 2, and wubie 1 or 2 needs type 1. A mismatch is logged
        // and skipped.
        if (type == 4) {
            PlaceGudingkeZixi(c.ts, roomType, jgTeacherXuanke{"", c.banji, c.subject, 0});
        } else {
            const char* wrong = nullptr;
            if (c.ts.wubie == 3 && type != 3) wrong = "只有晚自习才能安排在晚上!";
            else if (c.ts.wubie == 0 && type != 2) wrong = "只有早读科目才能安排在早读时间!";
            else if ((c.ts.wubie == 1 || c.ts.wubie == 2) && type != 1) wrong = "只有正课才能安排在上午或下午!";
            if (wrong) {
                AddLog(std::string("\r\n科目固定课设置有误!\r\n") + wrong + "错误课程:" + GudingkeText(1, c.banji, c.subject, c.ts));
                continue;
            }
            PlaceGudingkeTeacher(c.subject, c.banji, c.ts, roomType);
        }
        // A stop request is honoured between lessons, never in the middle of one.
        if (Stopped()) return;
    }
}
