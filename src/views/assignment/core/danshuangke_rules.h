#pragma once
// What the odd/even-week lesson view shows and checks: its subject box, the lesson count,
// the temporary setting of the two week halves with its list, its two lists of lessons,
// the add and delete and its reaction to the document's hints.
//
// Selections and the setting hold record identifiers that are resolved when read: an
// identifier whose record has gone counts as no selection.
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "views/assignment/core/grade_xuanke_rules.h"
#include "views/assignment/core/teacher_xuanke_rules.h"

inline constexpr const char* kDanshuangkeNoClass = "请选择班级!";
inline constexpr const char* kDanshuangkeNoSubject = "请选择科目!";
inline constexpr const char* kDanshuangkeNoTeacher = "请选择教师!";
inline constexpr const char* kDanshuangkeBadCount = "节数不能小于1";
inline constexpr const char* kDanshuangkeOddCountDiffers = "节数与双周课的节数不相等!";
inline constexpr const char* kDanshuangkeEvenCountDiffers = "节数与单周课的节数不相等!";
inline constexpr const char* kDanshuangkeOddSame =
    "设置单周课失败!\n您选择的科目与教师在双周课中已存在!单周课与双周课的科目、教师不能都相同...";
inline constexpr const char* kDanshuangkeEvenSame =
    "设置双周课失败!\n您选择的科目与教师在单周课中已存在!单周课与双周课的科目、教师不能都相同...";
inline constexpr const char* kDanshuangkeIncomplete = "请现在单双课临时区设置好单周与双周的课程...";
inline constexpr const char* kDanshuangkeRegularPair = "单周科目为正课,双周科目只能是正课或自习!";
inline constexpr const char* kDanshuangkeEveningPair = "单周科目为晚自习,双周科目只能是晚自习或自习!";
inline constexpr const char* kDanshuangkeReadingPair = "单周科目为早读,双周科目只能是早读或自习!";
inline constexpr const char* kDanshuangkeTooMany = "节数大于了剩余节数";
inline constexpr const char* kDanshuangkeNothingSelected = "请在总表中(右边的那个列表)选中至少一门单双周课..";
inline constexpr const char* kDanshuangkeCaption = "提示";

// Columns of the temporary list, the class's list and the school list (all centred).
inline constexpr ListColumn kDanshuangkeLinshiColumns[] = {
    {"班级", 100}, {"单/双", 100}, {"科目", 200}, {"教师", 120}, {"节数", 60}};
inline constexpr ListColumn kDanshuangkeBanjiColumns[] = {
    {"ID", 40}, {"单周科目教师", 150}, {"双周科目教师", 150}, {"节数", 60}};
inline constexpr ListColumn kDanshuangkeSchoolColumns[] = {
    {"ID", 40}, {"班级", 100}, {"单周科目教师", 150}, {"双周科目教师", 150}, {"节数", 60}};

// The subjects of the class with at least one free lesson, self-study included, of the
// type or every type (-100), in pinyin order: full name + " (正课)" ... Empty without a
// class or when it has gone.
std::vector<BoxEntry> DanshuangkeSubjectEntries(const CourseDocData& data, const std::string& banji, int type);

// Range 0..0 and the count unchanged (`current`) without a class or subject; else the free
// count n, range 1..n (at most 32767; 0..0 and 0 when nothing is free).
LessonCount DanshuangkeLessonCount(const CourseDocData& data, const std::string& banji, const std::string& subject,
                                   int current);

// "班级:" + the class's full name.
std::string DanshuangkeBanjiCaption(const CourseDocData& data, const std::string& banji);

// The temporary setting of the view: both halves' identifiers and the shared count.
struct DanshuangkeSetting {
    std::string oddTeacher;
    std::string evenTeacher;
    std::string oddSubject;
    std::string evenSubject;
    int count = 0;
    bool operator==(const DanshuangkeSetting&) const = default;
};
enum class WeekHalf { Odd, Even };

// Clears a half whose subject, or whose teacher (when it has one), has gone.
void DropMissingHalves(const CourseDocData& data, DanshuangkeSetting& setting);

// 设置单周课 / 设置双周课: each refusal a message that leaves the setting as it was;
// otherwise the half is stored (a self-study half without teacher). Returns whether stored.
bool SetDanshuangkeHalf(const CourseDocData& data, DanshuangkeSetting& setting, WeekHalf half,
                        const std::string& banji, const std::string& subject, const std::string& teacher, int count);

// The two rows of the temporary list ("单", "双"): 班级, 单/双, 科目, 教师, 节数. Empty
// without a class or when it has gone; a half that is unset, or whose records have gone,
// shows only the class and its week.
std::vector<std::vector<std::string>> DanshuangkeLinshiRows(const CourseDocData& data, const std::string& banji,
                                                            const DanshuangkeSetting& setting);

// A half in the lesson lists: teacher full name + " " (with a teacher) + subject full name
// + "[正课]" ...
std::string DanshuangkeHalfText(const CourseDocData& data, const jgDanshuangKeT& half);

// A row of a lesson list: the lesson id (the row's item data) and its texts.
struct DanshuangkeListRow {
    std::string id;
    std::vector<std::string> texts;
};
// The class's lessons in the class order: ID, 单周科目教师, 双周科目教师, 节数. Empty
// without a class or when it has gone.
std::vector<DanshuangkeListRow> DanshuangkeRowsOfBanji(const CourseDocData& data, const std::string& banji);
// Every lesson in the class order: ID, 班级, 单周科目教师, 双周科目教师, 节数.
std::vector<DanshuangkeListRow> DanshuangkeSchoolRows(const CourseDocData& data);

// 增加: refused with a message unless a class is given and both halves are set, their
// types agree and the count is still free in both subjects; silent when no id is free.
// On success AddDanshuangke with notify 1 and the setting cleared. Returns whether added.
bool AddDanshuangkeChecked(CCourseDoc& doc, const std::string& banji, DanshuangkeSetting& setting);

// 删除: the lessons of the school list's selected rows, top first (gone ones skipped);
// none → the message; else deleted last first, then HINT_DANSHUANGKE_DELETE once.
bool DeleteDanshuangkeRows(CCourseDoc& doc, const std::vector<std::string>& ids);

// What the view refills on a hint, in this order.
enum class DanshuangkeStep {
    FillBanjiRows,   // list 1062
    FillSchoolRows,  // list 1065
    FillSubjectBox,
    ShowRemaining,
    FillLinshiRows,  // list 1010
    FillClassBox,    // clears the setting
    FillTeacherBox,
    FillGroupCombo,
    DropMissingHalves,
};
std::vector<DanshuangkeStep> DanshuangkeStepsFor(int hint);
