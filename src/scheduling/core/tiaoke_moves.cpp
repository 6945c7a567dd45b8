/*
 * Plans manual timetable adjustments as deletions and additions on a MoveEdits sink, then applies
 * one plan to the document as a single guarded change. Each plan reads the timetable through
 * edits.Timetable(), so a lookup made after an earlier edit sees that edit. ApplyTiaokeMove
 * commits only when the plan neither runs out of lesson IDs nor throws InvalidArgException.
 * LinkedLessons gathers the rows a lesson is tied to, and LinkedLessonsFault reports the first
 * reference fault among them.
 */
#include "scheduling/core/tiaoke_moves.h"

#include "document/course_doc.h"
#include "document/lesson_refs.h"
#include "engine/paike_checks.h"
#include "engine/tiaoke_checks.h"
#include "platform/exception.h"

namespace {

// Self-study moves as an ordinary lesson in a class swap.
int SwapKind(int type) { return type == 4 ? 1 : type; }

void AddAt(MoveEdits& edits, jgCourseAll lesson, const Timeslice& slot) {
    lesson.ts = slot;
    // newId is false, so the moved lesson is added back under the same id it was deleted with.
    edits.Add(lesson, false);
}

// The first lesson of the class at the slot in the timetable as it stands; false when none.
bool FirstBanjiAt(const CourseAllIndex& timetable, const std::string& banji, const Timeslice& slot,
                  jgCourseAll& out) {
    const int i = timetable.FindFirstBanjiAt(banji, slot);
    if (i < 0) return false;
    out = timetable.GetAtByBanji(i);
    return true;
}

// Moves the combined-class lesson c from sc to sd in every member class; a member's
// ordinary or self-study lesson at sd goes to sc.
void CombinedMove(const CourseDocData& data, MoveEdits& edits, const jgCourseAll& c, const Timeslice& sc,
                  const Timeslice& sd) {
    edits.DeleteLinked(c);
    const HebankeIndex& heban = data.Hebanke.working;
    const int first = heban.FindFirstBById(c.hebanid);
    if (first < 0) return;
    // Walks the member list from its end, deleting all of c's rows first. A member with no lesson
    // at sd gets a new-ID copy of c. A member whose first lesson at sd is of type 1 or 4 has that
    // lesson moved to sc before getting the copy. A member holding any other type at sd gets no
    // copy.
    for (int i = heban.FindLastBById(c.hebanid); i >= first; --i) {
        const std::string member = heban.GetBAt(i).banji;
        jgCourseAll copy = c;
        copy.banji = member;
        copy.ts = sd;
        jgCourseAll m;
        if (!FirstBanjiAt(edits.Timetable(), member, sd, m)) {
            edits.Add(copy, true);
        } else if (m.type == 1 || m.type == 4) {
            edits.DeleteLinked(m);
            AddAt(edits, m, sc);
            edits.Add(copy, true);
        }
    }
}

// The rows of an odd/even-week cell as they stand before the move, so that every
// re-created week half keeps the classroom of its own half.
std::vector<jgCourseAll> CellRows(const CourseAllIndex& timetable, const jgCourseAll& d) {
    std::vector<jgCourseAll> rows;
    // Collects every row of the class at the lesson's slot, in by-class index order.
    const int first = timetable.FindFirstBanjiAt(d.banji, d.ts);
    if (first < 0) return rows;
    for (int i = first, last = timetable.FindLastBanjiAt(d.banji, d.ts); i <= last; ++i)
        rows.push_back(timetable.GetAtByBanji(i));
    return rows;
}

// Re-creates the odd/even-week lesson d at slot s, one row per week half (from the last).
void Halves(const CourseDocData& data, MoveEdits& edits, const jgCourseAll& d, const std::vector<jgCourseAll>& oldRows,
            const Timeslice& s) {
    const DanshuangkeIndex& ds = data.Danshuangke.working;
    const int first = ds.FindFirstTById(d.DanshuangID);
    if (first < 0) return;
    // Each week-half row of the odd/even entry becomes one new-ID lesson at s, with that half's
    // teacher, subject and week flag.
    for (int i = ds.FindLastTById(d.DanshuangID); i >= first; --i) {
        const jgDanshuangKeT week = ds.GetTAt(i);
        jgCourseAll half = d;
        half.teacher = week.teacher;
        half.subject = week.subject;
        half.ds = week.ds;
        half.ts = s;
        for (const jgCourseAll& row : oldRows)
            if (row.type == 3 && row.ds == week.ds && row.subject == week.subject && row.teacher == week.teacher) {
                half.JiaoshiBanji = row.JiaoshiBanji;
                break;
            }
        edits.Add(half, true);
    }
}

// The classroom type the grade needs for the subject; "" when it needs none or has no row.
std::string RoomTypeOf(const CourseDocData& data, const std::string& banji, const std::string& subject) {
    const GradeXuankeIndex& gx = data.GradeXuanke.working;
    // The grade key is the first three characters of the class ID.
    const std::string grade = banji.substr(0, 3);
    if (gx.Find(grade, subject) < 0) return {};
    // Even after Find succeeds, an InvalidArgException from Get still yields an empty type.
    try {
        return gx.Get(grade, subject).jiaoshi;
    } catch (const InvalidArgException&) {
        return {};
    }
}

}  // namespace

void PlanSwapBanji(const CourseDocData& data, const TiaokeMove& move, MoveEdits& edits) {
    const jgCourseAll& a = move.a;
    const jgCourseAll& b = move.b;
    // Types go through SwapKind, so a self-study lesson takes the type 1 branches. A pair with no
    // branch, such as two combined lessons, leaves edits untouched.
    const int ta = SwapKind(a.type);
    const int tb = SwapKind(b.type);
    // The cell rows are read before any deletion, because Halves needs the classrooms the halves
    // had.
    const std::vector<jgCourseAll> rowsA = ta == 3 ? CellRows(edits.Timetable(), a) : std::vector<jgCourseAll>{};
    const std::vector<jgCourseAll> rowsB = tb == 3 ? CellRows(edits.Timetable(), b) : std::vector<jgCourseAll>{};
    // The type 1 lesson moves to the other slot; nothing is deleted or added on the type 0 side.
    if (ta == 1 && tb == 0) {
        edits.DeleteLinked(a);
        AddAt(edits, a, move.sb);
    } else if (ta == 0 && tb == 1) {
        edits.DeleteLinked(b);
        AddAt(edits, b, move.sa);
    } else if (ta == 1 && tb == 1) {
        edits.DeleteLinked(a);
        edits.DeleteLinked(b);
        AddAt(edits, a, move.sb);
        AddAt(edits, b, move.sa);
    } else if ((ta == 0 || ta == 1) && tb == 2) {
        // The combined lesson moves into the other side's slot, and the member lessons of type 1
        // or 4 found there move back to the combined lesson's slot.
        CombinedMove(data, edits, b, move.sb, move.sa);
    } else if (ta == 2 && (tb == 0 || tb == 1)) {
        CombinedMove(data, edits, a, move.sa, move.sb);
    } else if (ta == 1 && tb == 3) {
        edits.DeleteLinked(a);
        edits.DeleteLinked(b);
        AddAt(edits, a, move.sb);
        Halves(data, edits, b, rowsB, move.sa);
    } else if (ta == 3 && tb == 1) {
        edits.DeleteLinked(a);
        edits.DeleteLinked(b);
        AddAt(edits, b, move.sa);
        Halves(data, edits, a, rowsA, move.sb);
    } else if (ta == 0 && tb == 3) {
        edits.DeleteLinked(b);
        Halves(data, edits, b, rowsB, move.sa);
    } else if (ta == 3 && tb == 0) {
        edits.DeleteLinked(a);
        Halves(data, edits, a, rowsA, move.sb);
    } else if (ta == 3 && tb == 3) {
        edits.DeleteLinked(a);
        edits.DeleteLinked(b);
        Halves(data, edits, a, rowsA, move.sb);
        Halves(data, edits, b, rowsB, move.sa);
    }
}

void PlanPlaceCourse(const PaikeCheckContext& ctx, const TiaokeMove& move, MoveEdits& edits) {
    const CourseDocData& data = ctx.doc->Data();
    jgCourseAll e = move.a;
    const jgCourseAll& b = move.b;
    e.ts = move.sb;
    std::vector<std::string> rooms;
    // Besides checking the placement, CheckPlaceCourse fills rooms, which only the odd/even case
    // uses.
    CheckPlaceCourse(ctx, e, b, rooms);
    switch (e.type) {
        case 1:
        case 4:
            // Unless b is of type 0, it is removed together with its linked rows. The placed
            // lesson always gets a new ID.
            if (b.type != 0) edits.DeleteLinked(b);
            edits.Add(e, true);
            break;
        case 2: {
            const HebankeIndex& heban = data.Hebanke.working;
            const int first = heban.FindFirstBById(e.hebanid);
            if (first < 0) break;
            // Each member class of the combined lesson gets a new-ID copy at sb, after its first
            // lesson there, if any, is removed together with its linked rows.
            for (int i = first, last = heban.FindLastBById(e.hebanid); i <= last; ++i) {
                e.banji = heban.GetBAt(i).banji;
                jgCourseAll m;
                if (FirstBanjiAt(edits.Timetable(), e.banji, move.sb, m)) edits.DeleteLinked(m);
                edits.Add(e, true);
            }
            break;
        }
        case 3: {
            if (b.type != 0) edits.DeleteLinked(b);
            const DanshuangkeIndex& ds = data.Danshuangke.working;
            const int first = ds.FindFirstTById(e.DanshuangID);
            if (first < 0) break;
            std::size_t nextRoom = 0;
            for (int i = ds.FindLastTById(e.DanshuangID); i >= first; --i) {
                const jgDanshuangKeT week = ds.GetTAt(i);
                e.teacher = week.teacher;
                e.subject = week.subject;
                e.ds = week.ds;
                // A half whose subject needs no room (or has no grade row) carries none.
                if (RoomTypeOf(data, e.banji, e.subject).empty()) e.JiaoshiBanji.clear();
                else e.JiaoshiBanji = nextRoom < rooms.size() ? rooms[nextRoom++] : std::string();
                edits.Add(e, true);
            }
            break;
        }
        default:
            break;
    }
}

void PlanSwapTeacher(const CourseDocData& /*data*/, const TiaokeMove& move, MoveEdits& edits) {
    const jgCourseAll& a = move.a;
    const jgCourseAll& b = move.b;
    const CourseAllIndex& t = edits.Timetable();
    // Only pairs of types 1 and 0 are handled here; type 4 is not mapped, and any other pair
    // leaves edits untouched.
    if (a.type == 1 && b.type == 1) {
        // Two lessons of the same class simply trade slots.
        if (a.banji == b.banji) {
            edits.DeleteLinked(a);
            edits.DeleteLinked(b);
            AddAt(edits, b, move.sa);
            AddAt(edits, a, move.sb);
            return;
        }
        // For different classes, both lookups run before any deletion. Each class's lesson at the
        // slot the other lesson moves into is sent the other way, so no class ends up with two
        // lessons in one slot.
        jgCourseAll p, q;
        const bool hasP = FirstBanjiAt(t, b.banji, move.sa, p);
        const bool hasQ = FirstBanjiAt(t, a.banji, move.sb, q);
        edits.DeleteLinked(a);
        edits.DeleteLinked(b);
        if (hasP) edits.DeleteLinked(p);
        if (hasQ) edits.DeleteLinked(q);
        AddAt(edits, b, move.sa);
        if (hasP) AddAt(edits, p, move.sb);
        AddAt(edits, a, move.sb);
        if (hasQ) AddAt(edits, q, move.sa);
    } else if (a.type == 1 && b.type == 0) {
        jgCourseAll m;
        // a moves to sb, and its class's lesson already at sb, if any, goes to sa.
        const bool hasM = FirstBanjiAt(t, a.banji, move.sb, m);
        if (hasM) edits.DeleteLinked(m);
        edits.DeleteLinked(a);
        AddAt(edits, a, move.sb);
        if (hasM) AddAt(edits, m, move.sa);
    } else if (a.type == 0 && b.type == 1) {
        jgCourseAll m;
        const bool hasM = FirstBanjiAt(t, b.banji, move.sa, m);
        if (hasM) edits.DeleteLinked(m);
        edits.DeleteLinked(b);
        AddAt(edits, b, move.sa);
        if (hasM) AddAt(edits, m, move.sb);
    }
}

namespace {

// Thrown by Add when the document hands out an empty ID, so that the whole plan unwinds.
struct NoIdLeft {};

class DocumentEdits : public MoveEdits {
public:
    explicit DocumentEdits(CCourseDoc& doc) : doc_(doc) {}
    // Reads go straight to the document, so each lookup sees the earlier edits of the same plan.
    const CourseAllIndex& Timetable() const override { return doc_.Data().CourseAll.working; }
    void DeleteLinked(const jgCourseAll& lesson) override { doc_.DeleteCourseAllLinked(lesson, 0); }
    void Add(jgCourseAll lesson, bool newId) override {
        if (newId) {
            lesson.id = doc_.NewCourseAllId();
            if (lesson.id.empty()) throw NoIdLeft{};
        }
        doc_.AddCourseAll(lesson, 0);
    }

private:
    CCourseDoc& doc_;
};

}  // namespace

bool ApplyTiaokeMove(CCourseDoc& doc, const std::function<void(MoveEdits&)>& plan) {
    // Commit is reached only when the plan returns normally. The two caught exceptions return
    // false before it, and any other exception propagates.
    CCourseDoc::CourseAllGuard guard(doc);
    DocumentEdits edits(doc);
    try {
        plan(edits);
    } catch (const NoIdLeft&) {
        return false;
    } catch (const InvalidArgException&) {
        return false;
    }
    guard.Commit();
    return true;
}

std::vector<jgCourseAll> LinkedLessons(const CourseAllIndex& timetable, const jgCourseAll& lesson) {
    std::vector<jgCourseAll> out;
    // Types 1 and 4 stand alone. A combined lesson links every row of its teacher at that slot,
    // and an odd/even lesson links every row of its class at that slot. Any other type yields
    // nothing.
    switch (lesson.type) {
        case 1:
        case 4:
            out.push_back(lesson);
            break;
        case 2: {
            const int first = timetable.FindFirstTeacherAt(lesson.teacher, lesson.ts);
            if (first >= 0)
                for (int i = timetable.FindLastTeacherAt(lesson.teacher, lesson.ts); i >= first; --i)
                    out.push_back(timetable.GetAtByTeacher(i));
            break;
        }
        case 3: {
            const int first = timetable.FindFirstBanjiAt(lesson.banji, lesson.ts);
            if (first >= 0)
                for (int i = timetable.FindLastBanjiAt(lesson.banji, lesson.ts); i >= first; --i)
                    out.push_back(timetable.GetAtByBanji(i));
            break;
        }
        default:
            break;
    }
    return out;
}

std::string LinkedLessonsFault(const CourseDocData& data, const jgCourseAll& lesson) {
    // Returns the first non-empty fault among the linked rows, in LinkedLessons order. It is empty
    // when every row checks out or there are no rows.
    for (const jgCourseAll& l : LinkedLessons(data.CourseAll.working, lesson)) {
        std::string fault = LessonRefsFault(data, l);
        if (!fault.empty()) return fault;
    }
    return {};
}
