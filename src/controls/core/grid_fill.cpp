/*
 * Builds the fill of a class's or a teacher's timetable grid and, where needed, of its pool of
 * lessons still to place. Filler first copies the lessons the id must place from the working
 * teaching, combined, odd/even and grade tables into its own Remaining tables. It then walks every
 * slot, takes each cell's texts from GetCellTexts and lowers the matching remaining count by one
 * per placed cell. What is left becomes the pool entries. Missing names and rows are recorded as
 * problems in the result while the fill goes on.
 */
#include "controls/core/grid_fill.h"

#include <exception>

#include "controls/core/cell_texts.h"
#include "document/course_doc.h"
#include "model/identifiers.h"

namespace {

// The lessons a week still to place for the class or teacher, lowered by the grid pass.
struct Remaining {
    TeacherXuankeIndex ordinary;
    HebankeIndex combined;
    DanshuangkeIndex oddEven;
    TeacherXuankeIndex selfStudy;  // teacher ""; class mode only
};

class Filler {
public:
    Filler(const CourseDocData& d, GridFillMode mode, const std::string& id, GridFillHost host)
        : d_(d), mode_(mode), id_(id), host_(host) {}

    GridFill Run() {
        // The pool is filled for every class grid, but for teacher grids only in the adjustment
        // host. The tables must be built before the grid pass lowers them, and the pool pass reads
        // only what is left.
        out_.fillsPool = mode_ == GridFillMode::Banji || host_ == GridFillHost::Adjustment;
        if (mode_ == GridFillMode::Banji) BuildForClass();
        else BuildForTeacher();
        GridPass();
        if (out_.fillsPool) PoolPass();
        return std::move(out_);
    }

private:
    bool ClassMode() const { return mode_ == GridFillMode::Banji; }

    void Problem(GridFillProblem::Kind kind, std::string what) {
        out_.problems.push_back(GridFillProblem{kind, std::move(what)});
    }

    // ---- names: empty, and listed, when the table lacks the record ----

    template <class Table>
    const auto* Find(const Table& table, const std::string& key, const char* what) {
        const int i = table.FindById(key);
        if (i >= 0) return &table.GetAt(i);
        Problem(GridFillProblem::MissingName, std::string(what) + " " + key);
        // The null pointer is cast to the pointer type GetAt yields, so both returns deduce the
        // same type for auto.
        return static_cast<decltype(&table.GetAt(0))>(nullptr);
    }
    const jgSubjectInfo* Subject(const std::string& key) {
        return Find(d_.SubjectInfo.working, key, "subject");
    }
    std::string SubjectWithTag(const std::string& key) {
        const jgSubjectInfo* s = Subject(key);
        return s ? s->quancheng + SubjectTypeTag(s->type) : std::string();
    }
    std::string TeacherFull(const std::string& key) {
        const auto* t = Find(d_.TeacherInfo.working, key, "teacher");
        return t ? t->quancheng : std::string();
    }
    std::string ClassFull(const std::string& key) {
        const auto* c = Find(d_.BanjiInfo.working, key, "class");
        return c ? c->quancheng : std::string();
    }
    std::string ClassShortOrFull(const std::string& key) {
        const auto* c = Find(d_.BanjiInfo.working, key, "class");
        if (!c) return {};
        return c->jiancheng.empty() ? c->quancheng : c->jiancheng;
    }
    std::string RoomTypeLabel(const std::string& type) {
        if (type.empty()) return {};
        const auto* t = Find(d_.JiaoshiInfo.working, type, "classroom type");
        if (!t) return {};
        return t->jiancheng.empty() ? t->quancheng : t->jiancheng;
    }
    // The classroom type the grade's course row asks for the subject.
    std::string TypeLabel(const std::string& banji, const std::string& subject) {
        // The grade is the class id's parent. A grade with no course row for the subject gives an
        // empty label and a NoGradeCourse problem.
        const std::string grade = GetParentId(banji);
        const GradeXuankeIndex& gx = d_.GradeXuanke.working;
        const int i = gx.Find(grade, subject);
        if (i < 0) {
            Problem(GridFillProblem::NoGradeCourse, "grade " + grade + " subject " + subject);
            return {};
        }
        return RoomTypeLabel(gx.GetAt(i).jiaoshi);
    }
    // Names a shown lesson refers to; GetCellTexts shows the missing ones empty.
    void CheckNames(const jgCourseAll& l) {
        // Each lookup records its own problem when the record is missing. The teacher and room are
        // checked only when set, because a lesson may lack them.
        Subject(l.subject);
        if (!l.teacher.empty()) Find(d_.TeacherInfo.working, l.teacher, "teacher");
        Find(d_.BanjiInfo.working, l.banji, "class");
        if (!l.JiaoshiBanji.empty()) Find(d_.JiaoshiBanjiInfo.working, l.JiaoshiBanji, "room");
    }

    // ---- remaining-lesson tables ----

    void BuildForClass() {
        const TeacherXuankeIndex& tx = d_.TeacherXuanke.working;
        const int lastX = tx.FindLastByBanji(id_);
        for (int k = tx.FindFirstByBanji(id_); k >= 0 && k <= lastX; ++k) rest_.ordinary.Insert(tx.GetAtByBanji(k));

        const HebankeIndex& hb = d_.Hebanke.working;
        const int lastB = hb.FindLastBByBanji(id_);
        for (int k = hb.FindFirstBByBanji(id_); k >= 0 && k <= lastB; ++k) {
            const std::string hid = hb.GetBAtByBanji(k).id;
            // Each combined lesson is copied once with all its class rows, and later class rows
            // carrying the same id are skipped.
            if (rest_.combined.FindTById(hid) >= 0) continue;
            const int t = hb.FindTById(hid);
            // A class row whose combined lesson has no head row is reported and left out of the
            // remaining lessons.
            if (t < 0) {
                Problem(GridFillProblem::MissingCombined, "combined lesson " + hid);
                continue;
            }
            rest_.combined.InsertT(hb.GetTAt(t));
            const int last = hb.FindLastBById(hid);
            for (int m = hb.FindFirstBById(hid); m >= 0 && m <= last; ++m) rest_.combined.InsertB(hb.GetBAt(m));
        }

        const DanshuangkeIndex& ds = d_.Danshuangke.working;
        const int lastD = ds.FindLastBByBanji(id_);
        for (int k = ds.FindFirstBByBanji(id_); k >= 0 && k <= lastD; ++k) {
            const jgDanshuangKeB b = ds.GetBAtByBanji(k);
            rest_.oddEven.InsertB(b);
            const int last = ds.FindLastTById(b.id);
            for (int m = ds.FindFirstTById(b.id); m >= 0 && m <= last; ++m) rest_.oddEven.InsertT(ds.GetTAt(m));
        }

        const GradeXuankeIndex& gx = d_.GradeXuanke.working;
        const std::string grade = GetParentId(id_);
        const int lastG = gx.FindLastByGrade(grade);
        for (int k = gx.FindFirstByGrade(grade); k >= 0 && k <= lastG; ++k) {
            const jgGradeXuanke g = gx.GetAt(k);
            const int s = d_.SubjectInfo.working.FindById(g.subject);
            // Only grade rows whose subject has type 4 become self-study rows, with an empty
            // teacher and the grade's count; a subject the table lacks is skipped.
            if (s < 0 || d_.SubjectInfo.working.GetAt(s).type != 4) continue;
            rest_.selfStudy.Insert(jgTeacherXuanke{"", id_, g.subject, g.num});
        }
    }

    void BuildForTeacher() {
        const TeacherXuankeIndex& tx = d_.TeacherXuanke.working;
        const int lastX = tx.FindLastByTeacher(id_);
        for (int k = tx.FindFirstByTeacher(id_); k >= 0 && k <= lastX; ++k) rest_.ordinary.Insert(tx.GetAt(k));

        const HebankeIndex& hb = d_.Hebanke.working;
        const int lastT = hb.FindLastTByTeacher(id_);
        for (int k = hb.FindFirstTByTeacher(id_); k >= 0 && k <= lastT; ++k) {
            const jgHebankeT h = hb.GetTAtByTeacher(k);
            rest_.combined.InsertT(h);
            const int last = hb.FindLastBById(h.id);
            for (int m = hb.FindFirstBById(h.id); m >= 0 && m <= last; ++m) rest_.combined.InsertB(hb.GetBAt(m));
        }

        const DanshuangkeIndex& ds = d_.Danshuangke.working;
        const int lastW = ds.FindLastTByTeacher(id_);
        for (int k = ds.FindFirstTByTeacher(id_); k >= 0 && k <= lastW; ++k) {
            const jgDanshuangKeT t = ds.GetTAtByTeacher(k);
            rest_.oddEven.InsertT(t);
            // Every one of the teacher's odd/even rows is inserted, but the class row of a pair
            // only once per id.
            if (rest_.oddEven.FindBById(t.id) >= 0) continue;
            const int b = ds.FindBById(t.id);
            if (b >= 0) rest_.oddEven.InsertB(ds.GetBAt(b));
        }
    }

    // ---- grid pass ----

    void LowerOrdinary(TeacherXuankeIndex& table, const jgCourseAll& l) {
        // A placed lesson without a matching remaining row is reported and lowers nothing.
        if (table.Find(l.teacher, l.banji, l.subject) < 0) {
            Problem(GridFillProblem::NoRemainingRow, "lesson " + l.id);
            return;
        }
        table.DecreaseNum(l.teacher, l.banji, l.subject, 1);
    }
    void LowerCombined(const jgCourseAll& l) {
        if (rest_.combined.FindTById(l.hebanid) < 0) {
            Problem(GridFillProblem::NoRemainingRow, "lesson " + l.id);
            return;
        }
        rest_.combined.DecreaseNum(l.hebanid, 1);
    }
    // A placed odd/even lesson without a row lowers nothing and is no fault.
    void LowerOddEven(const std::string& danshuangId) {
        if (rest_.oddEven.FindBById(danshuangId) >= 0) rest_.oddEven.DecreaseNum(danshuangId, 1);
    }

    // The table is chosen by the cell's layout kind. Kinds 1 and 4 lower teaching rows keyed by
    // teacher, class and subject, kind 2 lowers the combined head, and kind 3 lowers the odd/even
    // pair.
    void Lower(const CellTexts& texts, const LessonRun& run) {
        const jgCourseAll& l = texts.lesson;
        switch (texts.kind) {
        case 1: LowerOrdinary(rest_.ordinary, l); break;
        case 2: LowerCombined(l); break;
        case 3: {
            LowerOddEven(l.DanshuangID);
            // In teacher mode one cell may hold lessons of two different odd/even pairs, while the
            // kept lesson is only the last one visited. The first lesson of the run therefore
            // lowers its own pair as well: with the first lesson in pair A and the last in pair B,
            // B is lowered and then A.
            if (!ClassMode() && run.last > run.first) {
                const std::string& other = d_.CourseAll.working.GetAtByTeacher(run.first).DanshuangID;
                if (other != l.DanshuangID) LowerOddEven(other);
            }
            break;
        }
        case 4: LowerOrdinary(rest_.selfStudy, l); break;
        default: break;
        }
    }

    void GridPass() {
        const CourseAllIndex& index = d_.CourseAll.working;
        const CellKind kind = ClassMode() ? CellKind::Banji : CellKind::Teacher;
        const TimesliceList& slots = d_.workingSchool.slots;
        // One cell is produced per slot, empty slots included.
        out_.cells.reserve(slots.size());
        // Slots are walked from last to first, so cells come out in reverse slot order.
        for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
            const Timeslice& ts = *it;
            const LessonRun run = FindLessonRun(d_, kind, id_, ts);
            CellTexts texts = GetCellTexts(d_, kind, OddEvenRoom::LastWritten, run.first, run.last, ts);
            GridCellFill cell;
            cell.ts = ts;
            cell.apply = texts.apply;
            if (!texts.apply) {
                // A type the mode does not show: the cell stays, nothing is counted.
                cell.lesson = ClassMode() ? index.GetAtByBanji(run.first) : index.GetAtByTeacher(run.first);
                cell.kind = cell.lesson.type;
                out_.cells.push_back(std::move(cell));
                continue;
            }
            for (int i : texts.visited)
                CheckNames(ClassMode() ? index.GetAtByBanji(i) : index.GetAtByTeacher(i));
            // Any std::exception raised while lowering becomes a problem, and the cell is still
            // filled.
            try {
                Lower(texts, run);
            } catch (const std::exception& e) {
                Problem(GridFillProblem::NoRemainingRow, "lesson " + texts.lesson.id + ": " + e.what());
            }
            cell.text[0] = std::move(texts.text[0]);
            cell.text[1] = std::move(texts.text[1]);
            cell.kind = texts.kind;
            cell.lesson = std::move(texts.lesson);
            out_.cells.push_back(std::move(cell));
        }
    }

    // ---- pool pass: ordinary, combined, odd/even, self-study, each from its last row ----

    void PoolPass() {
        // Each table is read from its last row to its first, so the entries of one group come out
        // in reverse row order; ordinary rows are read in class order.
        for (int k = rest_.ordinary.GetCount() - 1; k >= 0; --k) {
            const jgTeacherXuanke r = rest_.ordinary.GetAtByBanji(k);
            PoolFillEntry e = Entry(1, r.num);
            e.lesson.banji = r.banji;
            e.lesson.teacher = r.teacher;
            e.lesson.subject = r.subject;
            e.text[0].str[0] = SubjectWithTag(r.subject);
            e.text[0].str[1] = ClassMode() ? TeacherFull(r.teacher) : ClassFull(r.banji);
            // Ordinary entries show the tagged subject, then the teacher in class mode or the
            // class in teacher mode, then the room type the grade asks for.
            e.text[0].str[2] = TypeLabel(r.banji, r.subject);
            out_.pool.push_back(std::move(e));
        }

        for (int k = rest_.combined.GetTCount() - 1; k >= 0; --k) {
            const jgHebankeT h = rest_.combined.GetTAt(k);
            PoolFillEntry e = Entry(2, h.num);
            e.lesson.hebanid = h.id;
            e.lesson.teacher = h.teacher;
            e.lesson.subject = h.subject;
            e.text[0].str[0] = SubjectWithTag(h.subject);
            if (ClassMode()) {
                e.lesson.banji = id_;
                e.text[0].str[1] = TeacherFull(h.teacher) + "(合班)";
            } else {
                // In teacher mode the line lists at most five classes, short names preferred, with
                // "..." for more; the lesson keeps the last class listed.
                const int first = rest_.combined.FindFirstBById(h.id);
                const int last = rest_.combined.FindLastBById(h.id);
                for (int m = first; m >= 0 && m <= last && m < first + 5; ++m) {
                    const std::string banji = rest_.combined.GetBAt(m).banji;
                    e.text[0].str[1] += ClassShortOrFull(banji) + " ";
                    e.lesson.banji = banji;
                }
                if (first >= 0 && last - first + 1 > 5) e.text[0].str[1] += "...";
            }
            // The adjustment host shows the room type stored on the combined row; other hosts look
            // it up through the grade course row for the grid's own id.
            e.text[0].str[2] = host_ == GridFillHost::Adjustment ? RoomTypeLabel(h.jiaoshi)
                                                                  : TypeLabel(id_, h.subject);
            out_.pool.push_back(std::move(e));
        }

        for (int k = rest_.oddEven.GetBCount() - 1; k >= 0; --k) {
            const jgDanshuangKeB b = rest_.oddEven.GetBAt(k);
            // Each odd/even pair gives one entry, with odd rows in block 0 and even rows in block
            // 1.
            PoolFillEntry e = Entry(3, b.num);
            e.lesson.banji = b.banji;
            e.lesson.DanshuangID = b.id;
            const int first = rest_.oddEven.FindFirstTById(b.id);
            const int last = rest_.oddEven.FindLastTById(b.id);
            for (int m = first; m >= 0 && m <= last; ++m) {
                const jgDanshuangKeT t = rest_.oddEven.GetTAt(m);
                // In teacher mode only the teacher's own half of a pair is shown. The lesson keeps
                // the teacher and subject of the last row shown.
                if (!ClassMode() && t.teacher != id_) continue;
                const bool odd = t.ds == 1;
                NoCourseButtonText& block = e.text[odd ? 0 : 1];
                block.str[0] = SubjectWithTag(t.subject);
                block.str[1] = (ClassMode() ? TeacherFull(t.teacher) : ClassFull(b.banji)) + (odd ? "(单)" : "(双)");
                block.str[2] = TypeLabel(b.banji, t.subject);
                e.lesson.teacher = t.teacher;
                e.lesson.subject = t.subject;
            }
            out_.pool.push_back(std::move(e));
        }

        for (int k = rest_.selfStudy.GetCount() - 1; k >= 0; --k) {
            const jgTeacherXuanke r = rest_.selfStudy.GetAtByBanji(k);
            PoolFillEntry e = Entry(4, r.num);
            e.lesson.banji = r.banji;
            e.lesson.subject = r.subject;
            e.text[0].str[0] = SubjectWithTag(r.subject);
            e.text[0].str[2] = TypeLabel(r.banji, r.subject);
            out_.pool.push_back(std::move(e));
        }
    }

    // The entry's kind doubles as its lesson's type, and count is the number still to place taken
    // from the remaining row.
    static PoolFillEntry Entry(int kind, int count) {
        PoolFillEntry e;
        e.kind = kind;
        e.count = count;
        e.lesson.type = kind;
        return e;
    }

    const CourseDocData& d_;
    const GridFillMode mode_;
    const std::string id_;
    const GridFillHost host_;
    Remaining rest_;
    GridFill out_;
};

}  // namespace

// Suffix shown after a subject name in pool entries, chosen by subject type; other types get none.
std::string SubjectTypeTag(int type) {
    switch (type) {
    case 1: return "(正课)";
    case 2: return "(早读)";
    case 3: return "(晚自习)";
    case 4: return "(自习)";
    default: return {};
    }
}

GridFill BuildGridFill(const CourseDocData& doc, GridFillMode mode, const std::string& id, GridFillHost host) {
    // An empty id yields an empty fill, with no cells, pool or problems.
    if (id.empty()) return {};
    return Filler(doc, mode, id, host).Run();
}
