#pragma once
// What the combined-class lesson view shows and checks: its subject and class boxes, the
// lesson count, its two lists of lessons, the add and delete and its reaction to the
// document's hints.
//
// Selections reach these functions as record identifiers resolved when read: an
// identifier whose record has gone counts as no selection, so a refill inside one of the
// document's delete cascades never reads a stale position.
#include <optional>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "views/assignment/core/grade_xuanke_rules.h"
#include "views/assignment/core/teacher_xuanke_rules.h"

inline constexpr const char* kHebankeNoSubject = "请选择科目..";
inline constexpr const char* kHebankeNoTeacher = "请选择教师..";
inline constexpr const char* kHebankeTooFewClasses = "请同时选择至少2个班级..";
inline constexpr const char* kHebankeNoFreeId = "支持的合班课已经到达上限,请保存后再试试..";
inline constexpr const char* kHebankeBadCount = "节数不能小于1";
inline constexpr const char* kHebankeNothingSelected = "请在总表中(右边的那个列表)选中至少一门合班课..";

// Columns of the teacher's list and of the school list (all centred).
inline constexpr ListColumn kHebankeTeacherColumns[] = {
    {"ID", 60}, {"科目", 90}, {"班级", 200}, {"教室(类别)", 100}, {"节数", 50}};
inline constexpr ListColumn kHebankeSchoolColumns[] = {
    {"ID", 60}, {"教师", 100}, {"科目", 100}, {"班级", 200}, {"教室(类别)", 100}, {"节数", 50}};

// The fixed subject-type filter of the special-lesson views: "全部", "早读", "正课",
// "晚自习", "自习" carrying -100, 2, 1, 3, 4.
struct SubjectTypeEntry {
    const char* text;
    int type;
};
inline constexpr SubjectTypeEntry kSubjectTypeFilter[] = {
    {"全部", -100}, {"早读", 2}, {"正课", 1}, {"晚自习", 3}, {"自习", 4}};

// Subjects in pinyin order, of the type or of every type (-100): full name + " (正课)" ...
std::vector<BoxEntry> SubjectEntriesOfType(const SubjectInfoIndex& subjects, int type);

// Classes in identifier order with at least one free lesson of the subject, across
// grades; empty without a subject or when it has gone.
std::vector<BoxEntry> HebankeClassEntries(const CourseDocData& data, const std::string& subject);

// Range 0..0 and 0 without a subject or class; else the smallest free count r of the
// classes (those still in the table), range 0..r (at most 32767).
LessonCount HebankeLessonCount(const CourseDocData& data, const std::vector<std::string>& classes,
                               const std::string& subject);

// A row of a lesson list: the lesson id (the row's item data) and its texts.
struct HebankeListRow {
    std::string id;
    std::vector<std::string> texts;
};
// The teacher's lessons in the teacher order: ID, 科目, 班级, 教室(类别), 节数. Empty when
// the teacher is not given or gone.
std::vector<HebankeListRow> HebankeRowsOfTeacher(const CourseDocData& data, const std::string& teacher);
// Every lesson in the teacher order: ID, 教师, 科目, 班级, 教室(类别), 节数.
std::vector<HebankeListRow> HebankeSchoolRows(const CourseDocData& data);

// "教师: " + the teacher's full name ("教师: " alone without one).
std::string HebankeTeacherCaption(const CourseDocData& data, const std::string& teacher);

// The first of "000".."999" that neither the working nor the stored head rows hold.
std::optional<std::string> FirstFreeHebankeId(const HebankeIndex& working, const HebankeIndex& stored);

// The picks of the view, as identifiers (empty: nothing selected). Classes in class order.
struct HebankeChoice {
    std::string teacher;
    std::string subject;
    std::vector<std::string> classes;
    std::string jiaoshi;
};
// 增加: each refusal an OK message that changes nothing (no subject, no teacher, fewer
// than two classes, no free id, a count below 1); otherwise AddHebanke with notify 1.
// Returns whether it was added.
bool AddHebankeChecked(CCourseDoc& doc, const HebankeChoice& choice, int count);

// 删除: the lessons of the school list's selected rows, top first (gone ones skipped);
// none → the message; else deleted last first with notify 0, then HINT_HEBANKE_DELETE
// once. Returns whether anything was deleted.
bool DeleteHebankeRows(CCourseDoc& doc, const std::vector<std::string>& ids);

// What the view refills on a hint, in this order.
enum class HebankeStep {
    FillTeacherRows,  // list 1047
    FillSchoolRows,   // list 1046
    FillClassBox,
    ShowRemaining,
    FillTeacherBox,
    FillSubjectBox,  // and with it the class box
    FillGroupCombo,
    FillJiaoshiBox,
};
std::vector<HebankeStep> HebankeStepsFor(int hint);
