#pragma once
// The teacher list: its document calls, texts and modes, the add and modify steps with
// the group choice, the column sort, and the teacher workbook (export and import).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/name_tables.h"
#include "platform/workbook/passed_over.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_reader.h"
#include "views/entry/core/entry_flow.h"

class CCourseDoc;

inline constexpr const char* kChooseGroupText = "请选择教研组!";
inline constexpr const char* kTeacherWorkbookName = "教师信息.xlsx";
inline constexpr const char* kTeacherImportCaption = "导入教师信息";
inline constexpr const char* kTeacherImportOkText = "导入";
inline constexpr std::array<std::string_view, 4> kTeacherHeaders{"教师全称", "简称", "教研组", "电话"};

// Teachers: IDs "0000".."0999" free in the working and the stored table, a duplicate full
// name refused, the empty name asked, each delete announced by the document and
// HINT_TEACHERINFO_DELETE sent once more.
EntryOps<TeacherInfoIndex> TeacherOps(CCourseDoc& doc);
// ID, 全称, 简称, 电话, 教研组 (the group's full name; empty without a group or when it is gone).
std::vector<EntryRow> TeacherRows(const TeacherInfoIndex& teachers, const JiaoyanInfoIndex& groups);

// Add: ID, clean-up, then no group (`group` empty) → "请选择教研组!" and `onNoGroup` (the
// view's focus); duplicate refused, empty asked, added. The telephone is kept as typed.
std::optional<jgTeacherInfo> AddTeacher(CCourseDoc& doc, const jgTeacherInfo& draft,
                                        const std::optional<std::string>& group,
                                        const std::function<void()>& onNoGroup = {});
// Modify: selection, empty name as typed, the group, clean-up, a duplicate refused only
// when the name changes.
std::optional<jgTeacherInfo> ModifyTeacher(CCourseDoc& doc, const std::vector<std::string>& selected,
                                           const jgTeacherInfo& draft, const std::optional<std::string>& group);

// The column sort of the teacher lists, one for the whole program run. A click on the
// sort column inverts the direction, on another column makes it descending; descending
// and ascending compare the pinyin forms of the column's texts in UTF-16 order.
struct TeacherColumnSort {
    int column = 1;
    int descending = 1;

    // Records a click on column `c`.
    void Click(int c);
    // Whether a row whose key is `a` goes strictly before one whose key is `b`.
    bool Before(std::string_view a, std::string_view b) const;
    // The key of a cell text: its pinyin form.
    static std::string Key(std::string_view text);
};
TeacherColumnSort& TeacherSort();
// Back to column 1, descending (for tests).
void ResetTeacherSort();

// A1 "教师全称" (width 12), B1 "简称" (6), C1 "教研组" (15), D1 "电话" (15); from row 2 one
// teacher a row in pinyin order, every value as text, C the group's full name (empty when
// there is none). Frozen at B2; A1 to D(last) centred, top-aligned, thin black borders.
Workbook BuildTeacherWorkbook(const TeacherInfoIndex& teachers, const JiaoyanInfoIndex& groups);

struct TeacherImportCounts {
    int added = 0;
    int present = 0;
    PassedOver passed;
};
// Rows 2.. of the sheet, each cell's text without blanks: a name already in the working
// table or added by an earlier row counts as present; otherwise the teacher gets the first
// free ID (working and stored table) and is added with notify 0. Passed over: a row that
// repeats the header, a row without a name (unless blank), without a group or with an
// unknown one, and, once every ID is taken, each row to add, a name the sheet repeats as
// well.
TeacherImportCounts ImportTeacherRows(CCourseDoc& doc, const WorkbookSheet& sheet);
// "共导入成功%d位教师\r\n有%d位教师已有", then the rows passed over.
std::string TeacherImportResultText(const TeacherImportCounts& counts);
// The import of a chosen file: a missing or unreadable file is told and changes nothing;
// otherwise the rows are added, HINT_TEACHERINFO_ADD is sent once when one was, and the
// counts are shown.
void ImportTeacherFile(CCourseDoc& doc, const std::string& path);
