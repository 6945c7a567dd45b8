/*
 * Builds the text that explains why a lesson swap or a placement was refused, from a numeric
 * reason code and the two lessons involved. FormOf sorts each code into the kind of first line,
 * which decides whether the Banji, subject, teacher or room name leads. ReasonOf supplies the
 * trailing reason line. Names turns the lessons' IDs into full names and slot text through the
 * working tables of the document taken from the check context. The swap and place builders share
 * these pieces but differ in which lesson leads, in how they treat codes 17 and 18, and in the
 * first line they write.
 */
#include "engine/tiaoke_checks.h"

#include "document/timeslice_text.h"
#include "engine/tiaoke_steps.h"
#include "model/identifiers.h"

namespace {

// Kinds of first line, by reason code.
enum class LineForm { None, Fixed, Subject, Class, Teacher, Room };

// Code 9, code 17 and any code above 18 map to None. Both builders return early for these, so the
// switch on the form only ever sees the listed codes.
LineForm FormOf(int code) {
    switch (code) {
        case 0: return LineForm::Fixed;
        case 1: case 2: case 3: case 4: case 5: case 16: case 18: return LineForm::Subject;
        case 6: return LineForm::Class;
        case 7: case 8: case 10: case 11: case 12: case 15: return LineForm::Teacher;
        case 13: case 14: return LineForm::Room;
        default: return LineForm::None;
    }
}

// The reason line of the codes shared by both builders (0 to 16 without 9).
const char* ReasonOf(int code) {
    // Codes 9, 17 and 18 give an empty string here because each builder handles them itself. For
    // code 18 the swap builder appends a reason line of its own.
    switch (code) {
        case 0: return "\r\n原因: 固定课不能调整";
        case 1: return "\r\n原因: 科目不可排";
        case 2: return "\r\n原因: 科目不满足每天节数限制";
        case 3: return "\r\n原因: 科目不满足同时上课节数";
        case 4: return "\r\n原因: 科目课节全周最多节数不满足";
        case 5: return "\r\n原因:  科目午别全周最多节数不满足";
        case 6: return "\r\n原因: 班级已排";
        case 7: return "\r\n原因: 教师不可排";
        case 8: return "\r\n原因: 教师每天节数限制不满足";
        case 10: return "\r\n原因: 教师已排";
        case 11: return "\r\n原因: 教师全周课节最多节数不满足";
        case 12: return "\r\n原因: 教师全周午别最多节数不满足";
        case 13: return "\r\n原因: 教室有课";
        case 14: return "\r\n原因: 教室人数不满足";
        case 15: return "\r\n原因: 与当前教师互斥的教师有课";
        case 16: return "\r\n原因:  科目每天互斥不满足";
        default: return "";
    }
}

// Both builders return this alone for code 9, with no first line and no reason line.
constexpr const char* kBothEmpty = " 都是空课!";
constexpr const char* kNotMet = " 不满足  ";

// Full names by ID; an ID the table lacks names nothing.
template <class Table>
std::string NameIn(const Table& table, const std::string& id) {
    // FindById gives a negative index for an ID the table lacks, and that yields an empty name
    // rather than a failed lookup.
    const int i = table.FindById(id);
    return i < 0 ? std::string() : table.GetAt(i).quancheng;
}

// Names holds references into the document, so a Names value only lives within the builder call
// that made it. Each accessor maps one field of a lesson to display text, and an unknown ID gives
// empty text.
struct Names {
    const CourseDocData& d;
    const SchoolStructure& school;

    std::string Banji(const jgCourseAll& c) const { return NameIn(d.BanjiInfo.working, c.banji); }
    std::string Subject(const jgCourseAll& c) const { return NameIn(d.SubjectInfo.working, c.subject); }
    std::string Teacher(const jgCourseAll& c) const { return NameIn(d.TeacherInfo.working, c.teacher); }
    std::string Room(const jgCourseAll& c) const { return NameIn(d.JiaoshiBanjiInfo.working, c.JiaoshiBanji); }
    std::string Slot(const jgCourseAll& c) const { return GetTimesliceText(c.ts, school); }
};

// The classroom type the room step of a place validator was looking for: the head row's
// for a combined-class lesson, else the grade course assignment's; when neither row
// exists, the type of the room the lesson carries.
std::string PlacedRoomType(const CourseDocData& d, const jgCourseAll& a) {
    if (a.type == 2) {
        const int i = d.Hebanke.working.FindTById(a.hebanid);
        if (i >= 0) return d.Hebanke.working.GetTAt(i).jiaoshi;
    } else {
        const int i = d.GradeXuanke.working.Find(GetParentId(a.banji), a.subject);
        if (i >= 0) return d.GradeXuanke.working.GetAt(i).jiaoshi;
    }
    return GetParentId(a.JiaoshiBanji);
}

}  // namespace

std::string GetSwapYuanyinText(int indicator, int code, const PaikeCheckContext& ctx, jgCourseAll a,
                               jgCourseAll b) {
    // Any code outside 0 to 18 gives an empty text.
    if (code < 0 || code > 18) return {};
    if (code == 9) return kBothEmpty;
    if (code == 17) return "\r\n原因: 当前课节找不到合适的教室班级";
    const CCourseDoc& doc = tiaoke::Doc(ctx);
    const Names n{doc.Data(), doc.WorkingSchool()};
    // A nonzero indicator makes a the lesson whose names lead and b the other slot, and zero swaps
    // the roles. For example, code 7 with indicator 1 gives a's teacher name, a's slot, kNotMet,
    // b's slot, and then the teacher reason line.
    const jgCourseAll& x = indicator != 0 ? a : b;
    const jgCourseAll& y = indicator != 0 ? b : a;
    std::string text;
    switch (FormOf(code)) {
        case LineForm::Fixed: text = n.Banji(x) + " " + n.Subject(x) + "   " + n.Slot(x); break;
        case LineForm::Subject:
            text = n.Banji(x) + " " + n.Subject(x) + " " + n.Slot(x) + kNotMet + n.Slot(y);
            break;
        case LineForm::Class: text = n.Banji(x) + " " + n.Slot(x) + kNotMet + n.Slot(y); break;
        case LineForm::Teacher: text = n.Teacher(x) + " " + n.Slot(x) + kNotMet + n.Slot(y); break;
        case LineForm::Room: text = n.Room(x) + " " + n.Slot(x) + kNotMet + n.Slot(y); break;
        case LineForm::None: break;
    }
    // Code 18 gets the Subject first line through FormOf, followed by a reason line that only this
    // builder has.
    text += code == 18 ? "\r\n原因:  课程被锁定" : ReasonOf(code);
    return text;
}

std::string GetPlaceYuanyinText(int indicator, int code, const PaikeCheckContext& ctx, jgCourseAll a,
                                jgCourseAll b) {
    if (code < 0 || code > 18) return {};
    if (code == 9) return kBothEmpty;
    // Unlike the swap builder, this builder returns code 18 as a single line with no names.
    if (code == 18) return "当前课程被锁定";
    const CCourseDoc& doc = tiaoke::Doc(ctx);
    const Names n{doc.Data(), doc.WorkingSchool()};
    if (code == 17) {
        // The room-type ID found for lesson a is shown by its quancheng in JiaoshiInfo. The name
        // is empty when the type is not in that table.
        const std::string type = PlacedRoomType(doc.Data(), a);
        return "当前课节找不到合适的教室班级\r\n教室类别:" + NameIn(doc.Data().JiaoshiInfo.working, type);
    }
    std::string text;
    const LineForm form = FormOf(code);
    // The Fixed line is built for either indicator and picks its lesson the same way the swap
    // builder does.
    if (form == LineForm::Fixed) {
        const jgCourseAll& x = indicator != 0 ? a : b;
        text = n.Banji(x) + " " + n.Subject(x) + "  " + n.Slot(x);
    } else if (indicator != 0) {
        switch (form) {
            case LineForm::Subject: text = n.Banji(a) + " " + n.Subject(a) + kNotMet + n.Slot(b); break;
            case LineForm::Class: text = n.Banji(a) + " " + kNotMet + n.Slot(b); break;
            case LineForm::Teacher: text = n.Teacher(a) + kNotMet + n.Slot(b); break;
            case LineForm::Room: text = n.Room(a) + kNotMet + n.Slot(b); break;
            default: break;
        }
    }
    text += ReasonOf(code);
    return text;
}
