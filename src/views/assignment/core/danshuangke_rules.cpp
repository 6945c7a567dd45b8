/*
 * Implements the odd/even-week view's rules. Subject entries and count ranges come from the shared
 * free-lesson count. A DanshuangkeSetting is filled one half at a time by SetDanshuangkeHalf, then
 * checked and stored as one lesson by AddDanshuangkeChecked. List rows are built from the lesson
 * (B) and half (T) records. The setting only holds identifiers, so SetDanshuangkeHalf,
 * DanshuangkeLinshiRows and AddDanshuangkeChecked all run DropMissingHalves first, and a half
 * whose records have gone is treated as unset. DanshuangkeStepsFor maps each document hint to the
 * refills the view performs.
 */
#include "views/assignment/core/danshuangke_rules.h"

#include <algorithm>
#include <set>

#include "document/course_doc_hint.h"
#include "document/subject_type_text.h"
#include "platform/format.h"
#include "platform/host.h"
#include "views/assignment/core/course_assignment_rules.h"
#include "views/entry/core/entry_rules.h"

namespace {

// An empty identifier is never known, and no lookup is made for it.
template <class Table>
bool Known(const Table& t, const std::string& id) {
    return !id.empty() && t.FindById(id) >= 0;
}

// Returns an empty name both for an empty identifier and for one that names no record.
template <class Table>
std::string NameOf(const Table& t, const std::string& id) {
    if (id.empty()) return {};
    const int i = t.FindById(id);
    return i < 0 ? std::string() : t.GetAt(i).quancheng;
}

// Returns 0 for an empty or unknown subject, a value no type comparison below treats as self-study
// (4).
int TypeOf(const CourseDocData& d, const std::string& subject) {
    const int i = subject.empty() ? -1 : d.SubjectInfo.working.FindById(subject);
    return i < 0 ? 0 : d.SubjectInfo.working.GetAt(i).type;
}

// "提示" without owner window.
void Notice(const char* text) { HostMessage(text, kDanshuangkeCaption, MsgButtons::Ok, MsgIcon::None, MsgOwner::None); }

// Returns the subject's full name with its bracketed type text, or an empty string when the
// subject is unknown.
std::string SubjectWithType(const CourseDocData& d, const std::string& subject) {
    const int i = subject.empty() ? -1 : d.SubjectInfo.working.FindById(subject);
    if (i < 0) return {};
    const jgSubjectInfo& s = d.SubjectInfo.working.GetAt(i);
    return s.quancheng + SubjectTypeText(s.type, SubjectTypeStyle::Bracket);
}

}  // namespace

std::vector<BoxEntry> DanshuangkeSubjectEntries(const CourseDocData& d, const std::string& banji, int type) {
    std::vector<BoxEntry> entries;
    if (!Known(d.BanjiInfo.working, banji)) return entries;
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    // SubjectsOfType keeps self-study, unlike the teacher-assignment form's filter.
    for (const std::string& id : OfferedSubjects(banji, subjects, WorkingLessonTables(d), SubjectsOfType(type))) {
        // Each identifier came from iterating this same table, so GetById finds it.
        const jgSubjectInfo& s = subjects.GetById(id);
        entries.push_back({id, s.quancheng + SubjectTypeText(s.type, SubjectTypeStyle::Parenthesis)});
    }
    return entries;
}

LessonCount DanshuangkeLessonCount(const CourseDocData& d, const std::string& banji, const std::string& subject,
                                   int current) {
    // Without a known class or subject, the range is 0..0 and the caller's current value is kept.
    if (!Known(d.BanjiInfo.working, banji) || !Known(d.SubjectInfo.working, subject)) return {0, 0, current};
    // The free count is capped at 32767; 40000 free lessons give the range 1..32767.
    const int n = std::min(RemainingLessons(WorkingLessonTables(d), banji, subject), 32767);
    // When nothing is free, including a negative count, the default LessonCount is returned.
    if (n < 1) return {};
    return {1, n, n};
}

std::string DanshuangkeBanjiCaption(const CourseDocData& d, const std::string& banji) {
    return "班级:" + NameOf(d.BanjiInfo.working, banji);
}

void DropMissingHalves(const CourseDocData& d, DanshuangkeSetting& s) {
    // An empty subject is never gone. A half without a teacher, as self-study halves are stored,
    // needs only its subject to exist.
    auto gone = [&](const std::string& subject, const std::string& teacher) {
        return !subject.empty() &&
               (!Known(d.SubjectInfo.working, subject) || (!teacher.empty() && !Known(d.TeacherInfo.working, teacher)));
    };
    if (gone(s.oddSubject, s.oddTeacher)) s.oddSubject.clear(), s.oddTeacher.clear();
    if (gone(s.evenSubject, s.evenTeacher)) s.evenSubject.clear(), s.evenTeacher.clear();
    // With both halves cleared the shared count is reset, so the next half may set any count.
    if (s.oddSubject.empty() && s.evenSubject.empty()) s.count = 0;
}

bool SetDanshuangkeHalf(const CourseDocData& d, DanshuangkeSetting& s, WeekHalf half, const std::string& banji,
                        const std::string& subject, const std::string& teacher, int count) {
    // Stale halves are cleared first, so a vanished other half cannot force a count match or a
    // sameness refusal.
    DropMissingHalves(d, s);
    if (!Known(d.BanjiInfo.working, banji)) {
        Tell(kDanshuangkeNoClass);
        return false;
    }
    if (!Known(d.SubjectInfo.working, subject)) {
        Tell(kDanshuangkeNoSubject);
        return false;
    }
    const int type = TypeOf(d, subject);
    // A self-study subject stores no teacher, and the teacher check is skipped for it.
    const std::string chosenTeacher = type == 4 ? std::string() : teacher;
    if (type != 4 && !Known(d.TeacherInfo.working, teacher)) {
        Tell(kDanshuangkeNoTeacher);
        return false;
    }
    if (count < 1) {
        Notice(kDanshuangkeBadCount);
        return false;
    }
    const bool odd = half == WeekHalf::Odd;
    const std::string& otherSubject = odd ? s.evenSubject : s.oddSubject;
    const std::string& otherTeacher = odd ? s.evenTeacher : s.oddTeacher;
    if (!otherSubject.empty()) {
        // Both halves share one count, fixed by whichever half was set first. An odd half at 2
        // refuses an even half at 3.
        if (count != s.count) {
            Notice(odd ? kDanshuangkeOddCountDiffers : kDanshuangkeEvenCountDiffers);
            return false;
        }
        const int otherType = TypeOf(d, otherSubject);
        // Two self-study halves are the same when their subjects match, and two other halves when
        // subject and teacher match. A self-study half never equals a non-self-study one.
        const bool same = (type == 4 && otherType == 4 && subject == otherSubject) ||
                          (type != 4 && otherType != 4 && subject == otherSubject && chosenTeacher == otherTeacher);
        if (same) {
            HostMessage(odd ? kDanshuangkeOddSame : kDanshuangkeEvenSame, kDanshuangkeCaption);
            return false;
        }
    }
    // The setting is written only after every check has passed.
    s.count = count;
    (odd ? s.oddSubject : s.evenSubject) = subject;
    (odd ? s.oddTeacher : s.evenTeacher) = chosenTeacher;
    return true;
}

std::vector<std::vector<std::string>> DanshuangkeLinshiRows(const CourseDocData& d, const std::string& banji,
                                                            const DanshuangkeSetting& setting) {
    std::vector<std::vector<std::string>> rows;
    if (!Known(d.BanjiInfo.working, banji)) return rows;
    // A copy is cleaned, so the caller's setting is not changed by reading the rows.
    DanshuangkeSetting s = setting;
    DropMissingHalves(d, s);
    const std::string name = NameOf(d.BanjiInfo.working, banji);
    auto row = [&](const char* week, const std::string& subject, const std::string& teacher) {
        // An unset half still gives five columns, with only the class and the week filled.
        if (subject.empty()) return std::vector<std::string>{name, week, "", "", ""};
        return std::vector<std::string>{name, week, SubjectWithType(d, subject), NameOf(d.TeacherInfo.working, teacher),
                                        FormatInt(s.count)};
    };
    rows.push_back(row("单", s.oddSubject, s.oddTeacher));
    rows.push_back(row("双", s.evenSubject, s.evenTeacher));
    return rows;
}

std::string DanshuangkeHalfText(const CourseDocData& d, const jgDanshuangKeT& half) {
    const std::string teacher = NameOf(d.TeacherInfo.working, half.teacher);
    // The teacher part and its space are left out when the half has no known teacher.
    return (teacher.empty() ? std::string() : teacher + " ") + SubjectWithType(d, half.subject);
}

namespace {

DanshuangkeListRow MakeRow(const CourseDocData& d, const jgDanshuangKeB& b, bool withBanji) {
    const DanshuangkeIndex& t = d.Danshuangke.working;
    std::string odd, even;
    // A lesson's halves are read as the run of T records between its first and last index. A ds of
    // 1 fills the odd text, and any other value fills the even text.
    const int first = t.FindFirstTById(b.id);
    if (first >= 0)
        for (int i = first, last = t.FindLastTById(b.id); i <= last; ++i) {
            const jgDanshuangKeT half = t.GetTAt(i);
            (half.ds == 1 ? odd : even) = DanshuangkeHalfText(d, half);
        }
    // The lesson id serves as the row's item data and as its first text.
    DanshuangkeListRow row{b.id, {b.id}};
    if (withBanji) row.texts.push_back(NameOf(d.BanjiInfo.working, b.banji));
    // In the school list the class name sits between the ID and the two halves.
    row.texts.insert(row.texts.end(), {odd, even, FormatInt(b.num)});
    return row;
}

}  // namespace

std::vector<DanshuangkeListRow> DanshuangkeRowsOfBanji(const CourseDocData& d, const std::string& banji) {
    std::vector<DanshuangkeListRow> rows;
    if (!Known(d.BanjiInfo.working, banji)) return rows;
    const DanshuangkeIndex& t = d.Danshuangke.working;
    const int first = t.FindFirstBByBanji(banji);
    if (first < 0) return rows;
    // The class's lessons are read as one run in the by-class order.
    for (int i = first, last = t.FindLastBByBanji(banji); i <= last; ++i)
        rows.push_back(MakeRow(d, t.GetBAtByBanji(i), false));
    return rows;
}

std::vector<DanshuangkeListRow> DanshuangkeSchoolRows(const CourseDocData& d) {
    std::vector<DanshuangkeListRow> rows;
    const DanshuangkeIndex& t = d.Danshuangke.working;
    // Every lesson is listed, in the same by-class order as the class list.
    for (int i = 0; i < t.GetBCount(); ++i) rows.push_back(MakeRow(d, t.GetBAtByBanji(i), true));
    return rows;
}

bool AddDanshuangkeChecked(CCourseDoc& doc, const std::string& banji, DanshuangkeSetting& s) {
    const CourseDocData& d = doc.Data();
    DropMissingHalves(d, s);
    // Both halves must be set after stale ones are cleared; a class alone is not enough.
    if (!Known(d.BanjiInfo.working, banji) || s.oddSubject.empty() || s.evenSubject.empty()) {
        Tell(kDanshuangkeIncomplete);
        return false;
    }
    const int odd = TypeOf(d, s.oddSubject);
    const int even = TypeOf(d, s.evenSubject);
    const char* mismatch = nullptr;
    // An odd regular, evening or reading half needs an even half of the same type or self-study.
    // An odd self-study half, or one of another type, accepts any even half. At most one of these
    // checks can match, since odd holds one value.
    if (odd == 1 && even != 1 && even != 4) mismatch = kDanshuangkeRegularPair;
    if (odd == 3 && even != 3 && even != 4) mismatch = kDanshuangkeEveningPair;
    if (odd == 2 && even != 2 && even != 4) mismatch = kDanshuangkeReadingPair;
    if (mismatch) {
        Tell(mismatch);
        return false;
    }
    // Another view may have handed the lessons out since the halves were set.
    const FreeLessonTables tables = WorkingLessonTables(d);
    // The count must still be free in both subjects against the tables as they are now.
    if (s.count > RemainingLessons(tables, banji, s.oddSubject) ||
        s.count > RemainingLessons(tables, banji, s.evenSubject)) {
        Tell(kDanshuangkeTooMany);
        return false;
    }
    const DanshuangkeIndex working = doc.GetDanshuangkeList();
    const DanshuangkeIndex stored = doc.GetStoredDanshuangkeList();
    // A candidate id in use in either the working list or the stored list is skipped.
    const std::optional<std::string> id = FirstFreeIdWhere(
        3, [&](const std::string& c) { return working.FindBById(c) >= 0 || stored.FindBById(c) >= 0; });
    // When no id is free the add fails without a message, and the setting is kept.
    if (!id) return false;
    const DanshuangkeSetting taken = s;
    // The odd half is stored with ds 1 and the even half with ds 2, and the add uses notify 1.
    doc.AddDanshuangke(jgDanshuangKeB{*id, banji, taken.count},
                       {jgDanshuangKeT{*id, taken.oddTeacher, taken.oddSubject, 1, {}},
                        jgDanshuangKeT{*id, taken.evenTeacher, taken.evenSubject, 2, {}}},
                       1);
    // The setting is reset only after a successful add.
    s = DanshuangkeSetting{};
    return true;
}

bool DeleteDanshuangkeRows(CCourseDoc& doc, const std::vector<std::string>& ids) {
    // Bottom row first; an id selected twice counts once.
    std::vector<std::string> present;
    std::set<std::string> seen;
    const DanshuangkeIndex& held = doc.Data().Danshuangke.working;
    // The ids are walked from the end, so the last selected row is deleted first; unknown ids are
    // skipped and repeats dropped. For example, {A, B, A} gives {A, B}.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (held.FindBById(*it) >= 0 && seen.insert(*it).second) present.push_back(*it);
    if (present.empty()) {
        Tell(kDanshuangkeNothingSelected);
        return false;
    }
    // The deletes and the single delete hint are run inside one hint batch.
    doc.InHintBatch([&] {
        doc.DeleteDanshuangkeMany(present);
        doc.UpdateAllViews(HINT_DANSHUANGKE_DELETE);
    });
    return true;
}

// Steps are appended in the order of the checks below, and a hint can match several groups.
// HINT_BANJIINFO_UPDATE gives FillBanjiRows, FillSchoolRows, FillLinshiRows, FillClassBox,
// FillLinshiRows, keeping the repeat.
std::vector<DanshuangkeStep> DanshuangkeStepsFor(int hint) {
    using S = DanshuangkeStep;
    std::vector<DanshuangkeStep> steps;
    auto add = [&](std::initializer_list<DanshuangkeStep> s) { steps.insert(steps.end(), s); };
    auto in = [hint](std::initializer_list<int> codes) { return std::find(codes.begin(), codes.end(), hint) != codes.end(); };
    if (in({HINT_HEBANKE_ADD, HINT_HEBANKE_DELETE, HINT_TEACHERXUANKE_ADD, HINT_TEACHERXUANKE_DELETE}))
        add({S::FillSubjectBox, S::ShowRemaining});
    if (in({HINT_DANSHUANGKE_ADD, HINT_DANSHUANGKE_DELETE}))
        add({S::FillBanjiRows, S::FillSchoolRows, S::FillSubjectBox, S::ShowRemaining});
    if (in({HINT_SUBJECTINFO_UPDATE, HINT_BANJIINFO_UPDATE, HINT_TEACHERINFO_UPDATE}))
        add({S::FillBanjiRows, S::FillSchoolRows, S::FillLinshiRows});
    if (in({HINT_BANJIINFO_ADD, HINT_BANJIINFO_DELETE, HINT_BANJIINFO_UPDATE})) add({S::FillClassBox, S::FillLinshiRows});
    if (in({HINT_TEACHERINFO_ADD, HINT_TEACHERINFO_DELETE, HINT_TEACHERINFO_UPDATE})) add({S::FillTeacherBox});
    if (in({HINT_SUBJECTINFO_ADD, HINT_SUBJECTINFO_DELETE, HINT_SUBJECTINFO_UPDATE})) add({S::FillSubjectBox});
    if (in({HINT_JIAOYANZUINFO_ADD, HINT_JIAOYANZUINFO_DELETE, HINT_JIAOYANZUINFO_UPDATE})) add({S::FillGroupCombo});
    if (in({HINT_GRADEXUANKE_ADD, HINT_GRADEXUANKE_DELETE, HINT_GRADEXUANKE_UPDATE}))
        add({S::FillSubjectBox, S::ShowRemaining});
    // A half whose subject or teacher has gone is cleared.
    if (in({HINT_SUBJECTINFO_DELETE, HINT_TEACHERINFO_DELETE})) add({S::DropMissingHalves, S::FillLinshiRows});
    return steps;
}
