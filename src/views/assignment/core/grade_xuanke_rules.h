#pragma once
// What the grade course selection view shows and checks: its list boxes, its two lists
// of grade courses, the add check and its reaction to the document's hints.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/course_doc.h"

inline constexpr const char* kGradeXuankeNoGrade = "请选择一个年级.";
inline constexpr const char* kGradeXuankeNoSubject = "请选择一门科目.";
inline constexpr const char* kGradeXuankeBadCount = "设置的节数必须大于0.";
inline constexpr const char* kGradeXuankeExists = "要添加的选课已经存在.";
inline constexpr const char* kGradeXuankeNothingSelected = "请在列表中至少选中一门选课!";
// Both double blanks belong to the text.
inline constexpr const char* kGradeXuankeDeleteQuestion =
    "删除年级选课会删除与之相关 教师/班级选课  约束限制 已经排好的课程等!\n是否继续?";
inline constexpr const char* kGradeXuankeDeleteCaption = "警告";

// A list-box entry: the record's identifier and the text shown.
struct BoxEntry {
    std::string id;
    std::string text;
};
// Entries in pinyin order of the full names (the box then places them by their texts).
// Grades and classroom types show the full name, subjects the full name + " (正课)" ...
std::vector<BoxEntry> GradeBoxEntries(const GradeInfoIndex& grades);
std::vector<BoxEntry> SubjectBoxEntries(const SubjectInfoIndex& subjects);
std::vector<BoxEntry> JiaoshiBoxEntries(const JiaoshiInfoIndex& types);

// Column headers and widths of the two lists (all centred).
struct ListColumn {
    const char* title;
    int width;
};
inline constexpr ListColumn kGradeListColumns[] = {
    {"年级名称", 120}, {"科目名称", 120}, {"科目类型", 120}, {"节数", 60}, {"教室(类别)", 120}};
inline constexpr ListColumn kSubjectListColumns[] = {
    {"科目名称", 120}, {"年级名称", 120}, {"科目类型", 120}, {"节数", 60}, {"教室(类别)", 120}};

// One row of a list: the grade course's key and the five column texts.
struct GradeXuankeListRow {
    std::string grade;
    std::string subject;
    std::vector<std::string> texts;
};
// The grade list: rows by grade, then subject identifier; only the grade's rows when one
// is given. Texts: grade, subject, type, count, classroom type (empty when none).
std::vector<GradeXuankeListRow> GradeXuankeRowsByGrade(const CourseDocData& data,
                                                       const std::optional<std::string>& grade);
// The subject list: rows by subject, then grade identifier; only the subject's rows when
// one is given. Texts: subject, grade, type, count, classroom type.
std::vector<GradeXuankeListRow> GradeXuankeRowsBySubject(const CourseDocData& data,
                                                         const std::optional<std::string>& subject);

// Why an add is refused, in the order the view checks (no grade, no subject, a count
// below 1, a row of the grade and subject already there whatever its classroom type);
// empty when it may go ahead. An empty identifier means nothing selected.
std::string GradeXuankeAddRefusal(const GradeXuankeIndex& table, const std::string& grade,
                                  const std::string& subject, int count);

// 增加: shows the first refusal (application title, OK) and adds nothing, or adds the
// record with notify 1. Returns whether it was added.
bool AddGradeXuankeChecked(CCourseDoc& doc, const jgGradeXuanke& rec);

// 删除 on the grade list, given the keys (grade, subject) of its selected rows from the
// top: none → the message; otherwise the warning (Yes/No, "警告", exclamation), and on Yes
// every row still there deleted with notify 0 in that order, then
// HINT_GRADEXUANKE_DELETE once. Returns whether the user confirmed.
bool DeleteGradeXuankeRows(CCourseDoc& doc, const std::vector<std::pair<std::string, std::string>>& keys);

// What the view refills on a hint, in this order: both lists (with the summary), then
// the boxes named.
struct GradeXuankeRefresh {
    bool lists = false;
    bool gradeBox = false;
    bool subjectBox = false;
    bool jiaoshiBox = false;
    bool Any() const { return lists || gradeBox || subjectBox || jiaoshiBox; }
};
GradeXuankeRefresh GradeXuankeRefreshFor(int hint);
