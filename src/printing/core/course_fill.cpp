/*
 * Fills a print page with one owner's week, where the owner is a class, a teacher or a classroom.
 * Filler binds the document's data, the owner kind and the owner's ID. For each of the school's
 * slots, FillSlots finds the owner's first and last lesson in the owner's own ordering. Cell then
 * turns that range into cell texts and a layout type by the first lesson's type. Each public
 * function looks up the owner's name, runs a temporary Filler and then sets the subtitle's name,
 * subjects and weekly total. Only the teacher variant collects the subjects taught.
 */
#include "printing/core/course_fill.h"

#include "document/lesson_refs.h"
#include "model/name_tables.h"

namespace {

enum class Owner { Banji, Teacher, Room };

class Filler {
public:
    // Holds references to the document's data, its working lesson index and the caller's `id`, so
    // a Filler must not outlive either one. Each public function below uses it only as a temporary
    // within one statement.
    Filler(const CCourseDoc& doc, Owner owner, const std::string& id)
        : d_(doc.Data()), owner_(owner), id_(id), lessons_(d_.CourseAll.working) {}

    std::string Subject(const jgCourseAll& c) const { return LessonSubject(d_, c).quancheng; }
    std::string Teacher(const jgCourseAll& c) const { return LessonTeacher(d_, c).quancheng; }
    std::string Banji(const jgCourseAll& c) const { return LessonBanji(d_, c).jiancheng; }
    // "[short name]", the full name when the short one is empty; "" without a classroom.
    std::string Room(const jgCourseAll& c) const {
        if (c.JiaoshiBanji.empty()) return {};
        const jgJiaoshiBanjiInfo& r = LessonJiaoshiBanji(d_, c);
        return "[" + (r.jiancheng.empty() ? r.quancheng : r.jiancheng) + "]";
    }

    // Index of the owner's first lesson in the slot, in the owner's ordering, or -1 when the slot
    // has none. Last gives the end of the same range and At reads indices of that ordering, so the
    // three must switch on the owner alike.
    int First(const Timeslice& ts) const {
        switch (owner_) {
        case Owner::Banji: return lessons_.FindFirstBanjiAt(id_, ts);
        case Owner::Teacher: return lessons_.FindFirstTeacherAt(id_, ts);
        case Owner::Room: return lessons_.FindFirstJiaoshiBanjiAt(id_, ts);
        }
        return -1;
    }
    int Last(const Timeslice& ts) const {
        switch (owner_) {
        case Owner::Banji: return lessons_.FindLastBanjiAt(id_, ts);
        case Owner::Teacher: return lessons_.FindLastTeacherAt(id_, ts);
        case Owner::Room: return lessons_.FindLastJiaoshiBanjiAt(id_, ts);
        }
        return -1;
    }
    const jgCourseAll& At(int i) const {
        switch (owner_) {
        case Owner::Banji: return lessons_.GetAtByBanji(i);
        case Owner::Teacher: return lessons_.GetAtByTeacher(i);
        // Room leaves the switch and falls to the classroom index, so every owner gets a lesson.
        case Owner::Room: break;
        }
        return lessons_.GetAtByJiaoshiBanji(i);
    }

    // Short names of the first five classes of the slot, each with a blank, "..." beyond.
    // `last` receives the last lesson read.
    std::string ClassList(int first, int last, const jgCourseAll** lastRead) const {
        std::string s;
        // Stops after five entries. With first = 10 and last = 16 it reads lessons 10 to 14, and
        // since 16 - 10 > 4 the list ends in "...".
        for (int i = first; i <= last && i <= first + 4; ++i) {
            const jgCourseAll& c = At(i);
            s += Banji(c) + " ";
            *lastRead = &c;
        }
        if (last - first > 4) s += "...";
        return s;
    }

    // The blocks and type of one slot's cell; false when the lesson type stores nothing.
    bool Cell(int first, int last, STR3_RCT blocks[2], int& type) const {
        const jgCourseAll& c = At(first);
        switch (c.type) {
        case 1:
            blocks[0].str[0] = Subject(c);
            blocks[0].str[1] = owner_ == Owner::Banji ? Teacher(c) : Banji(c);
            blocks[0].str[2] = owner_ == Owner::Room ? Teacher(c) : Room(c);
            type = 1;
            return true;
        case 2:
            blocks[0].str[0] = Subject(c);
            if (owner_ == Owner::Banji) {
                blocks[0].str[1] = Teacher(c) + "(合班)";
                blocks[0].str[2] = Room(c);
            } else {
                const jgCourseAll* lastRead = &c;
                blocks[0].str[1] = ClassList(first, last, &lastRead);
                blocks[0].str[2] = owner_ == Owner::Room ? Teacher(*lastRead) : Room(*lastRead);
            }
            type = 2;
            return true;
        // For odd- and even-week lessons, each lesson of the range goes to block 0 when ds is 1
        // and to block 1 otherwise. A later lesson of the same parity overwrites an earlier one.
        case 3:
            for (int i = first; i <= last; ++i) {
                const jgCourseAll& l = At(i);
                const bool odd = l.ds == 1;
                STR3_RCT& b = blocks[odd ? 0 : 1];
                const std::string mark = odd ? "(单)" : "(双)";
                b.str[0] = Subject(l);
                b.str[1] = (owner_ == Owner::Banji ? Teacher(l) : Banji(l)) + mark;
                b.str[2] = owner_ == Owner::Room ? Teacher(l) : Room(l);
            }
            type = 3;
            return true;
        case 4:
            if (owner_ == Owner::Teacher) return false;
            blocks[0].str[0] = Subject(c);
            if (owner_ == Owner::Banji) {
                blocks[0].str[2] = Room(c);
            } else {
                blocks[0].str[1] = Banji(c);
            }
            type = 4;
            return true;
        default:
            return false;
        }
    }

    // Fills every slot of the school; a teacher's regular subjects go into `taught`.
    void FillSlots(CPrintCourseDoc& page, SubjectInfoIndex* taught) const {
        const TimesliceList& slots = d_.workingSchool.slots;
        for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
            const Timeslice& ts = *it;
            STR3_RCT blocks[2];
            const int first = First(ts);
            // A slot without the owner's lessons is still handed to the page, with blank blocks
            // and type 0.
            if (first < 0) {
                page.SetKejieText(ts, blocks, 0);
                continue;
            }
            // Only the first lesson's subject counts, and only when its type is 1. FindById keeps
            // each subject from being inserted twice.
            if (taught != nullptr) {
                const jgSubjectInfo& s = LessonSubject(d_, At(first));
                if (s.type == 1 && taught->FindById(s.ID) < 0) taught->Insert(s);
            }
            int type = 0;
            // When Cell stores nothing, the page is not called for this slot at all.
            if (Cell(first, Last(ts), blocks, type)) page.SetKejieText(ts, blocks, type);
        }
    }

private:
    const CourseDocData& d_;
    Owner owner_;
    const std::string& id_;
    const CourseAllIndex& lessons_;
};

}  // namespace

void PrintCourseB(const CCourseDoc& doc, const std::string& banjiId, CPrintCourseDoc& page) {
    // The name lookup comes before filling, so an unknown ID raises before any cell is stored.
    const jgBanjiInfo& b = doc.Data().BanjiInfo.working.GetById(banjiId);
    const std::string name = b.quancheng;
    Filler(doc, Owner::Banji, banjiId).FillSlots(page, nullptr);
    page.futitle.name = "  班级: " + name;
    page.futitle.subjects.clear();
    page.futitle.total = doc.Data().CourseAll.working.CountBanjiWeekLessons(banjiId);
}

void PrintCourseT(const CCourseDoc& doc, const std::string& teacherId, CPrintCourseDoc& page) {
    const std::string name = doc.Data().TeacherInfo.working.GetById(teacherId).quancheng;
    SubjectInfoIndex taught;
    Filler(doc, Owner::Teacher, teacherId).FillSlots(page, &taught);
    std::string subjects = " 任教科目:";
    // Subjects are listed in pinyin order, each followed by a space, e.g. " 任教科目:数学 物理 ".
    for (int i = 0; i < taught.GetCount(); ++i) subjects += taught.GetAtByPinyin(i).quancheng + " ";
    page.futitle.name = "  教师: " + name;
    page.futitle.subjects = subjects;
    page.futitle.total = doc.Data().CourseAll.working.CountTeacherWeekLessons(teacherId);
}

void PrintCourseJ(const CCourseDoc& doc, const std::string& roomId, CPrintCourseDoc& page) {
    const std::string name = doc.Data().JiaoshiBanjiInfo.working.GetById(roomId).quancheng;
    Filler(doc, Owner::Room, roomId).FillSlots(page, nullptr);
    page.futitle.name = "  教室: " + name;
    page.futitle.subjects.clear();
    page.futitle.total = doc.Data().CourseAll.working.CountJiaoshiBanjiWeekLessons(roomId);
}
