/*
 * Turns the add-substitute dialog's input into 代课 records, lists the teachers who could cover
 * them, checks a chosen substitute and stores the records. Prepare finds the absent teacher and
 * calls BuildDaikeRecords, collecting its messages; FilterSubstitutes and CheckAddDaike both start
 * from it. CheckAddDaike's records are what AddDaikeRecords later stamps with leave type, reason,
 * remark and substitute before adding them to the document and broadcasting HINT_DAIKE_ADD. Every
 * table is read from its working copy. A record is either typed by hand (leixing 0) or built from
 * a marked grid cell (leixing 1, 2 or 3, after the lesson's type).
 */
#include "substitute/core/daike_add.h"

#include <algorithm>

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "document/daike_change.h"
#include "document/lesson_refs.h"
#include "document/timeslice_text.h"
#include "platform/host.h"

namespace {

// The returned pointer points into the table; it is null when FindById answers below zero.
template <class Table>
const auto* FindRow(const Table& table, const std::string& id) {
    const int i = table.FindById(id);
    return i < 0 ? nullptr : &table.GetAt(i);
}

template <class Table>
std::string FullName(const Table& table, const std::string& id) {
    const auto* r = FindRow(table, id);
    return r ? r->quancheng : std::string();
}

// The member classes of a combined lesson, in the table's member order, joined by ",".
std::string HebankeClasses(const CourseDocData& d, const std::string& hebanid) {
    // A combined lesson with no member rows gives ""; a member whose class is missing from the
    // table adds an empty name, e.g. "A,".
    const HebankeIndex& h = d.Hebanke.working;
    const int first = h.FindFirstBById(hebanid);
    const int last = h.FindLastBById(hebanid);
    std::string out;
    if (first < 0) return out;
    for (int j = first; j <= last; ++j) {
        if (j > first) out += ",";
        out += FullName(d.BanjiInfo.working, h.GetBAt(j).banji);
    }
    return out;
}

std::string SlotText(const CourseDocData& d, const Timeslice& ts) { return GetTimesliceText(ts, d.workingSchool); }

// CountBanji on the stored text gives the class count, e.g. 2 for "A,B"; zhouci is the week of the
// record's own date.
void Finish(jgDaike& r, const SchoolStructure& school) {
    r.banjiNum = CountBanji(r.banji);
    r.zhouci = school.GetZhouci(r.riqi);
}

// The record of one marked cell in grid mode, or nothing. A lesson whose class or subject
// is missing from its table raises NamedFaultException (lesson_refs.h).
std::optional<jgDaike> GridRecord(const CourseDocData& d, const jgCourseAll& x, const DateTime& riqi,
                                  const DateTime& chosen) {
    // Types 1 and 2 copy the marked lesson itself. Type 3 looks again at all of the teacher's
    // lessons at that slot for the one of the right week. Any other type gives nothing.
    jgDaike r;
    r.riqi = riqi;
    switch (x.type) {
    case 1:
    case 2:
        r.leixing = x.type;
        r.banji = x.type == 1 ? LessonBanji(d, x).quancheng : HebankeClasses(d, x.hebanid);
        r.subject = LessonSubject(d, x).quancheng;
        r.ts = x.ts;
        return r;
    case 3: {
        // The week comes from the picked date, not from the record's moved date: week 7 is odd and
        // wants ds 1, week 8 wants ds 2.
        const int wanted = d.workingSchool.GetZhouci(chosen) % 2 == 0 ? 2 : 1;
        const CourseAllIndex& all = d.CourseAll.working;
        const int first = all.FindFirstTeacherAt(x.teacher, x.ts);
        const int last = all.FindLastTeacherAt(x.teacher, x.ts);
        // When the teacher has no lesson at the slot, or none with the wanted ds, nothing is
        // returned and that cell adds no record.
        if (first < 0) return std::nullopt;
        for (int i = first; i <= last; ++i) {
            const jgCourseAll& l = all.GetAtByTeacher(i);
            if (l.ds != wanted) continue;
            r.leixing = 3;
            r.banji = LessonBanji(d, l).quancheng;
            r.subject = LessonSubject(d, l).quancheng;
            r.ts = l.ts;
            return r;
        }
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

// T's lessons at the slot allow an odd/even record of week `zhouci`: none there, or one
// odd/even lesson that falls in the other week.
bool FreeForOddEven(const CourseAllIndex& all, const std::string& teacher, const jgDaike& rec) {
    // Two or more lessons at the slot, or one that is not odd/even, block the teacher. Example:
    // week 4 is even, so a lesson with ds 1 leaves the teacher free and one with ds 2 blocks.
    const int first = all.FindFirstTeacherAt(teacher, rec.ts);
    const int last = all.FindLastTeacherAt(teacher, rec.ts);
    if (first < 0) return true;
    const jgCourseAll& l = all.GetAtByTeacher(first);
    if (l.type != 3 || last > first) return false;
    const bool even = rec.zhouci % 2 == 0;
    return !((even && l.ds == 2) || (!even && l.ds == 1));
}

// Full names of the classes the teacher teaches: assignments, odd/even heads, combined members.
std::vector<std::string> TaughtClasses(const CourseDocData& d, const std::string& teacher) {
    // The list may hold a class more than once, and an empty name for a class missing from the
    // table; the only use shown is a membership test.
    std::vector<std::string> out;
    const BanjiInfoIndex& classes = d.BanjiInfo.working;
    const TeacherXuankeIndex& xk = d.TeacherXuanke.working;
    const int xf = xk.FindFirstByTeacher(teacher);
    if (xf >= 0)
        for (int i = xf; i <= xk.FindLastByTeacher(teacher); ++i) out.push_back(FullName(classes, xk.GetAt(i).banji));
    const DanshuangkeIndex& ds = d.Danshuangke.working;
    const int df = ds.FindFirstTByTeacher(teacher);
    if (df >= 0)
        for (int i = df; i <= ds.FindLastTByTeacher(teacher); ++i) {
            // Each odd/even teacher entry reaches its class through the B entry with the same id;
            // an entry without one is skipped.
            const int b = ds.FindBById(ds.GetTAtByTeacher(i).id);
            if (b >= 0) out.push_back(FullName(classes, ds.GetBAt(b).banji));
        }
    const HebankeIndex& hb = d.Hebanke.working;
    const int hf = hb.FindFirstTByTeacher(teacher);
    if (hf >= 0)
        for (int i = hf; i <= hb.FindLastTByTeacher(teacher); ++i) {
            const std::string id = hb.GetTAtByTeacher(i).id;
            const int bf = hb.FindFirstBById(id);
            if (bf < 0) continue;
            for (int j = bf; j <= hb.FindLastBById(id); ++j) out.push_back(FullName(classes, hb.GetBAt(j).banji));
        }
    return out;
}

bool Forbidden(const CourseDocData& d, const std::string& teacher, const Timeslice& ts) {
    // Tag 4 counts only when Find confirms an entry for that teacher and slot; both the filter and
    // the check reject a teacher on it.
    return d.TeacherResKepai.working.Get(teacher, ts).tag == 4 && d.TeacherResKepai.working.Find(teacher, ts) >= 0;
}

// Tests one candidate against every record, switch by switch, and rejects at the first record that
// fails. An odd/even record (leixing 3) only needs FreeForOddEven, so a teacher whose odd/even
// lesson falls in the other week can still cover it.
bool PassesFilter(const CourseDocData& d, const jgTeacherInfo& t, const jgTeacherInfo& absent,
                  const DaikeIndex& records, const DaikeFlags& flags) {
    const int n = records.GetCount();
    if (flags.schedulable)
        for (int i = 0; i < n; ++i)
            if (Forbidden(d, t.ID, records.GetAt(i).ts)) return false;
    if (flags.sameGroup && t.jiaoyanzu != absent.jiaoyanzu) return false;
    if (!flags.ignoreLessons)
        for (int i = 0; i < n; ++i) {
            const jgDaike r = records.GetAt(i);
            if (r.leixing == 3) {
                if (!FreeForOddEven(d.CourseAll.working, t.ID, r)) return false;
            } else if (d.CourseAll.working.IsTeacherBusy(t.ID, r.ts)) {
                return false;
            }
        }
    if (!flags.merge)
        for (int i = 0; i < n; ++i) {
            const jgDaike r = records.GetAt(i);
            // With merge off, a teacher already named as substitute at that date and slot is
            // dropped; the match is by full name.
            if (d.Daike.working.HasDTeacherAt(t.quancheng, r.riqi, r.ts)) return false;
        }
    if (flags.sameClass) {
        const std::vector<std::string> taught = TaughtClasses(d, t.ID);
        for (int i = 0; i < n; ++i) {
            const std::string banji = records.GetAt(i).banji;
            // With sameClass on, every record's class text must equal one of the taught classes'
            // full names.
            if (std::find(taught.begin(), taught.end(), banji) == taught.end()) return false;
        }
    }
    return true;
}

// The absent teacher's record, the build and its messages; nothing when the caller stops.
struct Prepared {
    std::vector<std::string> messages;
    DaikeBuild build;
    const jgTeacherInfo* absent = nullptr;
};
// Stops at a missing absent teacher with only that message. Otherwise both a build message and
// kNoContent may be added, so a weekday mismatch gives two messages.
Prepared Prepare(const DaikeInput& input, const CCourseDoc& doc) {
    Prepared p;
    const CourseDocData& d = doc.Data();
    if (input.absentTeacherId) p.absent = FindRow(d.TeacherInfo.working, *input.absentTeacherId);
    if (!p.absent) {
        p.messages.push_back(daike_text::kNoAbsentTeacher);
        return p;
    }
    p.build = BuildDaikeRecords(input, doc);
    if (!p.build.message.empty()) p.messages.push_back(p.build.message);
    if (p.build.records.GetCount() == 0) p.messages.push_back(daike_text::kNoContent);
    return p;
}

}  // namespace

// Counts comma-separated names: "" gives 0, "A,B,C" gives 3.
int CountBanji(const std::string& banji) {
    if (banji.empty()) return 0;
    return 1 + static_cast<int>(std::count(banji.begin(), banji.end(), ','));
}

// One cell per school slot, in slot order and whether or not there is a lesson, holding the texts
// of the teacher's lesson run at that slot.
std::vector<AbsentTeacherCell> AbsentTeacherCells(const CCourseDoc& doc, const std::string& teacherId) {
    const CourseDocData& d = doc.Data();
    std::vector<AbsentTeacherCell> out;
    for (const Timeslice& ts : d.workingSchool.slots) {
        const LessonRun run = FindLessonRun(d, CellKind::Teacher, teacherId, ts);
        out.push_back({ts, GetCellTexts(d, CellKind::Teacher, OddEvenRoom::LastWritten, run.first, run.last, ts)});
    }
    return out;
}

// Returns no records and no message when the absent teacher is missing or manual input lacks a
// text or a combo choice; Prepare then reports it. Only the weekday mismatch and an out-of-term
// date bring their own message.
DaikeBuild BuildDaikeRecords(const DaikeInput& input, const CCourseDoc& doc) {
    DaikeBuild out;
    const CourseDocData& d = doc.Data();
    const SchoolStructure& school = d.workingSchool;
    const jgTeacherInfo* absent = input.absentTeacherId ? FindRow(d.TeacherInfo.working, *input.absentTeacherId)
                                                        : nullptr;
    if (!absent) return out;
    if (input.manual) {
        if (input.banjiText.empty() || input.subjectText.empty()) return out;
        if (!input.day || !input.wubie || !input.period) return out;
        // The chosen weekday must be the date's day in the cycle; a date falling on day 3 with day
        // 2 chosen is refused.
        if (*input.day != school.GetDayOfCycle(input.date)) {
            out.message = daike_text::kWeekdayMismatch;
            return out;
        }
        jgDaike r;
        r.qTeacher = absent->quancheng;
        r.banji = input.banjiText;
        r.subject = input.subjectText;
        r.ts = Timeslice{*input.day, *input.period, *input.wubie};
        r.riqi = input.date;
        r.leixing = 0;
        Finish(r, school);
        out.records.Insert(r);
        return out;
    }
    // Linear search over the marked pairs; the first pair for a slot wins.
    const auto markOf = [&](const Timeslice& ts) -> const jgCourseAll* {
        for (const auto& m : input.marked)
            if (m.first == ts) return &m.second;
        return nullptr;
    };
    bool anyMark = false;
    // Only marks for the school's own slots count; with none of them, the date is not checked and
    // no record is built.
    for (const Timeslice& ts : school.slots) anyMark = anyMark || markOf(ts) != nullptr;
    // A date outside the cycle would move every record to an unrelated day of week 0.
    if (anyMark && school.GetDayOfCycle(input.date) == 0) {
        out.message = daike_text::kOutsideTerm;
        return out;
    }
    for (const Timeslice& ts : school.slots) {
        const jgCourseAll* x = markOf(ts);
        if (!x) continue;
        DateTime riqi = input.date;
        // Each record is dated on its slot's day by moving the picked date, while GridRecord still
        // receives the picked date for the week parity.
        school.MoveToDayOfCycle(ts.day, riqi);
        std::optional<jgDaike> r = GridRecord(d, *x, riqi, input.date);
        if (!r) continue;
        r->qTeacher = absent->quancheng;
        Finish(*r, school);
        out.records.Insert(*r);
    }
    return out;
}

// Teachers come out in pinyin order. When Prepare finds no absent teacher or no records, only its
// messages are returned.
SubstituteSearch FilterSubstitutes(const DaikeInput& input, const DaikeFlags& flags, const CCourseDoc& doc) {
    SubstituteSearch out;
    Prepared p = Prepare(input, doc);
    out.messages = std::move(p.messages);
    if (!p.absent || p.build.records.GetCount() == 0) return out;
    const CourseDocData& d = doc.Data();
    const TeacherInfoIndex& teachers = d.TeacherInfo.working;
    for (int i = 0; i < teachers.GetCount(); ++i) {
        const jgTeacherInfo& t = teachers.GetAtByPinyin(i);
        if (PassesFilter(d, t, *p.absent, p.build.records, flags)) out.teacherIds.push_back(t.ID);
    }
    return out;
}

// Checks run in this order: Prepare's messages, the substitute, the leave type, duplicates, then
// each enabled switch. The first failure returns with one message naming the slot.
DaikeCheck CheckAddDaike(const DaikeInput& input, const DaikeFlags& flags,
                         const std::optional<std::string>& substituteId,
                         const std::optional<std::string>& leaveTypeId, const CCourseDoc& doc) {
    DaikeCheck out;
    Prepared p = Prepare(input, doc);
    out.messages = std::move(p.messages);
    if (!out.messages.empty()) return out;
    const CourseDocData& d = doc.Data();
    const jgTeacherInfo* s = substituteId ? FindRow(d.TeacherInfo.working, *substituteId) : nullptr;
    if (!s) {
        out.messages.push_back(daike_text::kNoSubstitute);
        return out;
    }
    const QingjiaXingzhiIndex leaveTypes = doc.GetQingjiaXingzhiList();
    if (!leaveTypeId || leaveTypes.FindById(*leaveTypeId) < 0) {
        out.messages.push_back(daike_text::kNoLeaveType);
        return out;
    }
    const DaikeIndex& records = p.build.records;
    const int n = records.GetCount();
    // Pushes the message and returns a copy of out, so a failure leaves no records in the result.
    const auto fail = [&](const std::string& text) {
        out.messages.push_back(text);
        return out;
    };
    for (int i = 0; i < n; ++i) {
        const jgDaike r = records.GetAt(i);
        // A record that still has no substitute, leave type, reason or remark is compared against
        // the stored ones by Contains.
        if (d.Daike.working.Contains(r))
            return fail("您选择的代课项目已经存在\r\n" + r.qTeacher + " " + r.riqi.Format("%Y-%m-%d") + " " +
                        SlotText(d, r.ts));
    }
    if (flags.schedulable)
        for (int i = 0; i < n; ++i) {
            const jgDaike r = records.GetAt(i);
            if (Forbidden(d, s->ID, r.ts)) return fail("您选择的代课教师不可排\r\n" + SlotText(d, r.ts));
        }
    if (!flags.ignoreLessons)
        for (int i = 0; i < n; ++i) {
            const jgDaike r = records.GetAt(i);
            if (d.CourseAll.working.IsTeacherBusy(s->ID, r.ts))
                return fail("您选择的代课教师有课\r\n" + SlotText(d, r.ts));
        }
    if (!flags.merge)
        for (int i = 0; i < n; ++i) {
            const jgDaike r = records.GetAt(i);
            if (d.Daike.working.HasDTeacherAt(s->quancheng, r.riqi, r.ts))
                return fail("您选择的代课教师已经有代课\r\n" + r.riqi.Format("%Y-%m-%d") + " " + SlotText(d, r.ts));
        }
    out.records = records;
    out.substituteName = s->quancheng;
    out.leaveTypeId = *leaveTypeId;
    return out;
}

// Every record gets the same leave type, reason, remark and substitute. One HINT_DAIKE_ADD goes
// out after all the adds, carrying each AddDaike result and the source pointer.
void AddDaikeRecords(CCourseDoc& doc, const DaikeIndex& records, const std::string& leaveTypeId,
                     const std::string& reason, const std::string& remark, const std::string& substituteName,
                     const void* source) {
    DaikeChange change;
    change.source = source;
    for (int i = 0; i < records.GetCount(); ++i) {
        jgDaike r = records.GetAt(i);
        r.xingzhi = leaveTypeId;
        r.yuanyin = reason;
        r.beizhu = remark;
        r.DTeacher = substituteName;
        change.records.push_back(doc.AddDaike(r, 0));
    }
    doc.UpdateAllViews(HINT_DAIKE_ADD, nullptr, &change);
}

// Shows one host message per entry, in order; an empty list shows nothing.
void ShowDaikeMessages(const std::vector<std::string>& messages) {
    for (const std::string& m : messages) HostMessage(m);
}
