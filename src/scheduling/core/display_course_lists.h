#pragma once
// Contents and layout of the scheduling result viewer: its group and grade filters, its
// class and teacher lists, and where the lists and the grid go when it is resized.
#include <string>
#include <vector>

#include "platform/drawing.h"

struct CourseDocData;

// One entry of a filter or list: the text shown and the record's ID; `all` marks "全部".
struct ViewerEntry {
    std::string text;
    std::string id;
    bool all = false;
};

// "全部" on top, then the groups (grades) by full name in descending pinyin order.
std::vector<ViewerEntry> ViewerGroupFilter(const CourseDocData& d);
std::vector<ViewerEntry> ViewerGradeFilter(const CourseDocData& d);
// The classes by full name in ID order, only those of the grade unless `gradeId` is empty.
std::vector<ViewerEntry> ViewerClassList(const CourseDocData& d, const std::string& gradeId);
// The teachers by full name in pinyin order, only those of the group unless `groupId` is
// empty.
std::vector<ViewerEntry> ViewerTeacherList(const CourseDocData& d, const std::string& groupId);

struct ViewerRects {
    Rect teacherList;
    Rect classList;
    Rect grid;
};
// The smallest client area laid out; a smaller one clips.
inline constexpr int kViewerMinWidth = 480;
inline constexpr int kViewerMinHeight = 350;
// Lists and grid end 10 px above the bottom, the grid 10 px short of the right edge; each
// keeps its left, top (and the lists their width).
ViewerRects LayoutDisplayCourseDlg(const ViewerRects& from, int clientWidth, int clientHeight);
