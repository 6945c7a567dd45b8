#pragma once
// What the teacher course-assignment view shows and checks: its subject list, its two
// lists of assignments and their labels, the lesson count, the add and delete checks and
// its reaction to the document's hints.
//
// Every selection reaches these functions as a record identifier that is resolved when
// read: an identifier whose record has gone counts as no selection, so a refill inside
// one of the document's delete cascades never reads a stale position.
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "views/assignment/core/grade_xuanke_rules.h"

inline constexpr const char* kTeacherXuankeNoSelection = "要添加任课必须同时选中教师、班级、科目!";
inline constexpr const char* kTeacherXuankeTooMany = "节数大于了剩余节数";
inline constexpr const char* kTeacherXuankeBadCount = "节数必须大于0";
inline constexpr const char* kTeacherXuankeExists = "您要添加的任课已经存在了..";
inline constexpr const char* kTeacherXuankeNoTeacherRow = "请在教师任课列表中选中至少一门选课..";
inline constexpr const char* kTeacherXuankeNoBanjiRow = "请在班级任课列表中选中至少一门选课..";
inline constexpr const char* kTeacherXuankeDeleteQuestion =
    "当前执行的是删除任课操作!!!!!!!!\r\n\r\n删除教师选课会删除与之相关 总课程表(已经排好的课.\r\n是否继续?";
inline constexpr const char* kTeacherXuankeDeleteAllQuestion =
    "当前执行的是删除全部任课操作!!!!!!!!\r\n\r\n删除教师选课会删除与之相关 总课程表(已经排好的课.\r\n是否继续?";
inline constexpr const char* kTeacherXuankeDeleteCaption = "警告";

// Tooltips of the Excel buttons.
inline constexpr const char* kTeacherXuankeImport1Tip = "此种方式导入,要求在表格中设置教师与节数.";
inline constexpr const char* kTeacherXuankeImport2Tip =
    "此种方式导入,只需要设置教师,不能设置节数.\r\n节数被默认为年级选课中的节数.\r\n";
inline constexpr const char* kTeacherXuankeExport1Tip = "这种导出方式会同时导出教师与节数.";
inline constexpr const char* kTeacherXuankeExport2Tip = "此种方式只导出教师,不会导出节数.";

// Columns of the two assignment lists (all centred).
inline constexpr ListColumn kTeacherXuankeTeacherColumns[] = {
    {"科目", 100}, {"班级", 100}, {"节数", 50}, {"科目类型", 90}};
inline constexpr ListColumn kTeacherXuankeBanjiColumns[] = {
    {"科目", 100}, {"教师", 100}, {"节数", 50}, {"科目类型", 90}};

// The subjects of the class's grade with free lessons, self-study never, in pinyin order:
// full name + " (正课)" / " (早读)" / " (晚自习)". Empty without a class.
std::vector<BoxEntry> TeacherXuankeSubjectEntries(const CourseDocData& data, const std::string& banji);

// The lesson count and its spin range.
struct LessonCount {
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};
// 0..0 and 0 unless a class and a subject are given; then 1..r and r, r the free lessons.
LessonCount RemainingLessonCount(const CourseDocData& data, const std::string& banji, const std::string& subject);

// A row of an assignment list: the assignment (empty for a self-study row) and four texts.
struct TeacherXuankeListRow {
    jgTeacherXuanke record;
    bool selfStudy = false;
    std::vector<std::string> texts;
};
// List 1044: subjects by pinyin (self-study skipped), then the teacher's rows of the
// subject in class order. Empty when the teacher is not in the table.
std::vector<TeacherXuankeListRow> TeacherXuankeRowsOfTeacher(const CourseDocData& data, const std::string& teacher);
// List 1046: subjects by pinyin; a self-study subject of the class's grade gives one row
// (no teacher, the grade's count, "自习"), any other subject a row per assignment in
// teacher order. Empty when the class is not in the table.
std::vector<TeacherXuankeListRow> TeacherXuankeRowsOfBanji(const CourseDocData& data, const std::string& banji);

// "教师:" + full name + two blanks + identifier; "教师:" alone without a teacher or when
// the teacher is gone.
std::string TeacherXuankeTeacherLabel(const CourseDocData& data, const std::string& teacher);
// "班级:" + full name + two blanks + identifier; "班级:" alone as for the teacher.
std::string TeacherXuankeBanjiLabel(const CourseDocData& data, const std::string& banji);
// The full name of a teacher or class, empty when it is gone (what the dialogs select).
std::string TeacherFullName(const CourseDocData& data, const std::string& teacher);
std::string BanjiFullName(const CourseDocData& data, const std::string& banji);

// Why an add is refused, in the order checked (a selection missing, more than the free
// lessons now, a count below 1, the assignment already there); empty when it may go ahead.
// An empty identifier, or one whose record has gone, means nothing selected.
std::string TeacherXuankeAddRefusal(const CourseDocData& data, const jgTeacherXuanke& rec);

// 增加: shows the refusal (OK) and changes nothing, or adds with notify 1. Returns whether
// it was added.
bool AddTeacherXuankeChecked(CCourseDoc& doc, const jgTeacherXuanke& rec);

// The records of the selected rows, top first, as the table holds them now; self-study
// rows and rows whose assignment has gone are left out.
std::vector<jgTeacherXuanke> CollectTeacherXuankeRows(const CourseDocData& data,
                                                      const std::vector<TeacherXuankeListRow>& selected);

// Which list a delete comes from: it picks the message for nothing collected.
enum class TeacherXuankeList { OfTeacher, OfBanji };
// 删除教师任课 / 删除班级任课: nothing collected → the list's message; otherwise the warning,
// and on Yes the records deleted from the last to the first (notify 0), then
// HINT_TEACHERXUANKE_DELETE once. Returns whether anything was deleted.
bool DeleteTeacherXuankeRecords(CCourseDoc& doc, const std::vector<jgTeacherXuanke>& records, TeacherXuankeList list);
// 删除所有任课: asks even when the table is empty; on Yes deletes every row from the last
// to the first and sends the hint when there was one. Returns whether the user confirmed.
bool DeleteAllTeacherXuanke(CCourseDoc& doc);

// What the view does on a hint, each in this order (dialog steps only while the dialog is shown).
enum class TeacherXuankeStep {
    FillTeacherRows,   // list 1044
    FillBanjiRows,     // list 1046
    FillWorkload,      // 教师工作量 FillList
    FillAllKecheng,    // 总任课 FillList
    InitAllKecheng,    // 总任课 InitList
    FillClassBox,
    FillTeacherBox,
    FillSubjectBox,
    FillGroupCombo,
    ShowTotals,
    ShowRemaining,
};
std::vector<TeacherXuankeStep> TeacherXuankeStepsFor(int hint);

// Where the floating dialogs go, in screen coordinates: the workload dialog keeps its
// size, its top 10 px below the view's top and its right edge 20 px left of the view's
// right edge; the total-course dialog takes that size, 50 px left of and below it.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect& o) const {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};
ScreenRect WorkloadDialogPlace(const ScreenRect& view, int dialogWidth, int dialogHeight);
// The total-course dialog: the workload dialog's size, 10 px to the left of it, same top.
ScreenRect AllKechengDialogPlace(const ScreenRect& workload);
