/*
 * Builds the entries for the result viewer's filters and lists from the document's working tables,
 * and recomputes the viewer's control rectangles when it is resized. Each filter starts with an
 * all-entry and then walks the pinyin index backwards. Each list filters by a parent key only when
 * one is given.
 */
#include "scheduling/core/display_course_lists.h"

#include <algorithm>

#include "document/course_doc.h"
#include "model/identifiers.h"

namespace {

template <class Table>
std::vector<ViewerEntry> Filter(const Table& table) {
    std::vector<ViewerEntry> out;
    out.push_back(ViewerEntry{"全部", {}, true});
    for (int i = table.GetCount() - 1; i >= 0; --i) {
        const auto& r = table.GetAtByPinyin(i);
        out.push_back(ViewerEntry{r.quancheng, r.ID});
    }
    return out;
}

}  // namespace

std::vector<ViewerEntry> ViewerGroupFilter(const CourseDocData& d) { return Filter(d.JiaoyanzuInfo.working); }

std::vector<ViewerEntry> ViewerGradeFilter(const CourseDocData& d) { return Filter(d.GradeInfo.working); }

std::vector<ViewerEntry> ViewerClassList(const CourseDocData& d, const std::string& gradeId) {
    std::vector<ViewerEntry> out;
    const auto& classes = d.BanjiInfo.working;
    for (int i = 0; i < classes.GetCount(); ++i) {
        const jgBanjiInfo& c = classes.GetAt(i);
        // An empty gradeId keeps every class. Otherwise the parent ID that GetParentId takes from
        // the class ID must equal gradeId.
        if (!gradeId.empty() && GetParentId(c.ID) != gradeId) continue;
        out.push_back(ViewerEntry{c.quancheng, c.ID});
    }
    return out;
}

std::vector<ViewerEntry> ViewerTeacherList(const CourseDocData& d, const std::string& groupId) {
    std::vector<ViewerEntry> out;
    const auto& teachers = d.TeacherInfo.working;
    for (int i = 0; i < teachers.GetCount(); ++i) {
        const jgTeacherInfo& t = teachers.GetAtByPinyin(i);
        if (!groupId.empty() && t.jiaoyanzu != groupId) continue;
        out.push_back(ViewerEntry{t.quancheng, t.ID});
    }
    return out;
}

ViewerRects LayoutDisplayCourseDlg(const ViewerRects& from, int clientWidth, int clientHeight) {
    // Sizes below the minimum are clamped. For example, a 300 × 200 client area lays out as 480 ×
    // 350, so the grid's bottom lands at 340.
    const int right = std::max(clientWidth, kViewerMinWidth);
    const int bottom = std::max(clientHeight, kViewerMinHeight);
    ViewerRects r = from;
    r.teacherList.bottom = bottom - 10;
    r.classList.bottom = bottom - 10;
    r.grid.right = right - 10;
    r.grid.bottom = bottom - 10;
    return r;
}
