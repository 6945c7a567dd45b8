#pragma once
// What the head-teacher view shows and checks: the list of pairs, the add and delete
// rules and its reaction to the document's hints. A class has at most one head teacher
// and a teacher heads at most one class. Selections arrive as identifiers, resolved when
// read (a record that has gone counts as not selected).
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "views/assignment/core/grade_xuanke_rules.h"

inline constexpr const char* kBanzhurenNoClass = "请选择班级...";
inline constexpr const char* kBanzhurenNoTeacher = "请选择教师...";
inline constexpr const char* kBanzhurenClassTaken =
    "您选择的班级已经设置了班主任!\r\n如果要重新设置班主任,请先删除后再添加...";
inline constexpr const char* kBanzhurenTeacherTaken =
    "您选择的教师已经是班主任了!\r\n如果要重新设置为别班的班主任,请先删除后再添加...";
inline constexpr const char* kBanzhurenNothingSelected = "请在列表中至少选中一条记录!";

// Columns of the pair list, both centred.
inline constexpr ListColumn kBanzhurenColumns[] = {{"班 级", 150}, {"教 师", 150}};

// A row of the pair list: the pair and the class's and teacher's full names.
struct BanzhurenListRow {
    jgBanzhuren pair;
    std::string banjiName;
    std::string teacherName;
};
// Every pair, in descending class identifier (each row went to the top of the list).
std::vector<BanzhurenListRow> BanzhurenRows(const CourseDocData& data);

// Why an add is refused (no class, no teacher, class taken, teacher taken); empty when it
// may go ahead.
std::string BanzhurenAddRefusal(const CourseDocData& data, const std::string& banji, const std::string& teacher);
// 增加: shows the refusal and adds nothing, or adds the pair with notify 1.
bool AddBanzhurenChecked(CCourseDoc& doc, const std::string& banji, const std::string& teacher);

// 删除, given the classes of the selected rows from the top: none → the message; otherwise,
// without a question, each pair still there deleted with notify 1, then
// HINT_BANZHUREN_DELETE once more. Returns whether a row was selected.
bool DeleteBanzhurenPairs(CCourseDoc& doc, const std::vector<std::string>& classes);

// What the view refills on a hint, in this order.
struct BanzhurenRefresh {
    bool pairs = false;
    bool classes = false;
    bool teachers = false;
};
BanzhurenRefresh BanzhurenRefreshFor(int hint);
