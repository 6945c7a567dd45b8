/*
 * Connects the teacher list to the document. TeacherOps feeds the shared entry steps, with the
 * group taken in a hook. TeacherRows and the workbook export turn group IDs into full names. The
 * import walks a sheet, picks free four-digit IDs and adds all new teachers in one AddMany call.
 * The column sort is a single function-static object shared by every caller.
 */
#include "views/entry/core/teacher_entry.h"

#include <set>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "document/values.h"
#include "platform/format.h"
#include "platform/hanziku.h"
#include "platform/host.h"
#include "platform/text.h"
#include "views/assignment/core/banzhuren_workbook.h"

EntryOps<TeacherInfoIndex> TeacherOps(CCourseDoc& doc) {
    EntryOps<TeacherInfoIndex> ops;
    ops.noun = entry_nouns::kTeacher;
    ops.idWidth = 4;
    ops.duplicate = NameCheck::Refuse;
    ops.duplicateRefusal = {"此教师名称已存!!!\n教师名称不能重复,否则无法识别.", "提示", MsgIcon::Exclamation};
    ops.working = [&doc] { return doc.GetTeacherInfoList(); };
    ops.stored = [&doc] { return doc.GetStoredTeacherInfoList(); };
    ops.add = [&doc](const jgTeacherInfo& r, int notify) { doc.AddTeacherInfo(r, notify); };
    ops.update = [&doc](const jgTeacherInfo& r, int notify) { doc.UpdateTeacherInfo(r, notify); };
    ops.batch = HintBatchOf(doc);
    ops.remove = [&doc](const std::vector<jgTeacherInfo>& rows, int notify) {
        doc.DeleteTeacherInfoMany(rows, notify);
    };
    ops.deleteHint = HINT_TEACHERINFO_DELETE;
    ops.sendHint = [&doc](int hint) { doc.UpdateAllViews(hint); };
    return ops;
}

namespace {

std::string GroupName(const JiaoyanInfoIndex& groups, const std::string& id) {
    // An empty ID and an ID missing from the table both give an empty name.
    if (id.empty()) return {};
    const int g = groups.FindById(id);
    return g >= 0 ? groups.GetAt(g).quancheng : std::string();
}

// Takes the chosen group into the record, or tells that none is chosen.
bool TakeGroup(jgTeacherInfo& r, const std::optional<std::string>& group) {
    // The add calls this from afterClean and the modify from beforeClean, so the group is checked
    // at different points in the two flows.
    if (!group) {
        Notice{kChooseGroupText, "提示"}.Show();
        return false;
    }
    r.jiaoyanzu = *group;
    return true;
}

}  // namespace

std::vector<EntryRow> TeacherRows(const TeacherInfoIndex& teachers, const JiaoyanInfoIndex& groups) {
    std::vector<EntryRow> rows;
    rows.reserve(static_cast<std::size_t>(teachers.GetCount()));
    for (int i = 0; i < teachers.GetCount(); ++i) {
        const jgTeacherInfo& t = teachers.GetAt(i);
        rows.push_back({t.ID, {t.ID, t.quancheng, t.jiancheng, t.phone, GroupName(groups, t.jiaoyanzu)}});
    }
    return rows;
}

std::optional<jgTeacherInfo> AddTeacher(CCourseDoc& doc, const jgTeacherInfo& draft,
                                        const std::optional<std::string>& group,
                                        const std::function<void()>& onNoGroup) {
    EntryHooks<jgTeacherInfo> hooks;
    hooks.afterClean = [&](jgTeacherInfo& r) {
        if (TakeGroup(r, group)) return true;
        // onNoGroup runs only on failure, after the notice.
        if (onNoGroup) onNoGroup();
        return false;
    };
    return AddEntry(TeacherOps(doc), draft, hooks);
}

std::optional<jgTeacherInfo> ModifyTeacher(CCourseDoc& doc, const std::vector<std::string>& selected,
                                           const jgTeacherInfo& draft, const std::optional<std::string>& group) {
    EntryHooks<jgTeacherInfo> hooks;
    hooks.beforeClean = [&](jgTeacherInfo& r) { return TakeGroup(r, group); };
    return ModifyEntry(TeacherOps(doc), selected, draft, hooks);
}

void TeacherColumnSort::Click(int c) {
    // Example: column 1 descending; a click on 1 makes it ascending, then a click on 3 gives
    // column 3 descending.
    descending = c == column ? !descending : 1;
    column = c;
}

bool TeacherColumnSort::Before(std::string_view a, std::string_view b) const {
    const int cmp = utf16_compare(a, b);
    // Equal keys give false in both directions, so this stays a strict ordering.
    return descending ? cmp > 0 : cmp < 0;
}

std::string TeacherColumnSort::Key(std::string_view text) { return StringToYinjie(text); }

TeacherColumnSort& TeacherSort() {
    // Created on first call and shared for the rest of the run.
    static TeacherColumnSort sort;
    return sort;
}

// Resets by assigning a default-built object.
void ResetTeacherSort() { TeacherSort() = TeacherColumnSort{}; }

Workbook BuildTeacherWorkbook(const TeacherInfoIndex& teachers, const JiaoyanInfoIndex& groups) {
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 2);
    const double widths[] = {12, 6, 15, 15};
    for (int c = 0; c < 4; ++c) {
        wb.setColumnWidth(c + 1, widths[c]);
        wb.setText(1, c + 1, std::string(kTeacherHeaders[static_cast<std::size_t>(c)]));
    }
    for (int i = 0; i < teachers.GetCount(); ++i) {
        const jgTeacherInfo& t = teachers.GetAtByPinyin(i);
        const int r = i + 2;
        wb.setText(r, 1, t.quancheng);
        wb.setText(r, 2, t.jiancheng);
        wb.setText(r, 3, GroupName(groups, t.jiaoyanzu));
        wb.setText(r, 4, t.phone);
    }
    // The block runs from the header row through the last teacher row; with no teachers only row 1
    // is formatted.
    const CellRange block(1, 1, teachers.GetCount() + 1, 4);
    wb.setHorizontalAlignment(block, HAlign::Center);
    wb.setVerticalAlignment(block, VAlign::Top);
    wb.setBorders(block, XlColor::FromExcel(0));
    return wb;
}

TeacherImportCounts ImportTeacherRows(CCourseDoc& doc, const WorkbookSheet& sheet) {
    TeacherImportCounts counts{.passed = PassedOver(sheet)};
    const JiaoyanInfoIndex groups = doc.GetJiaoyanzuInfoList();
    const TeacherInfoIndex& working = doc.Data().TeacherInfo.working;
    const TeacherInfoIndex& stored = doc.Data().TeacherInfo.stored;
    // The rows to add, in sheet order; each later row sees them as the working table would.
    std::vector<jgTeacherInfo> adds;
    std::set<std::string> namesAdded;
    std::set<std::string> addedIds;
    // An ID is taken if it is in the working table, in the stored table, or already handed to an
    // earlier row of this sheet.
    const auto taken = [&](const std::string& id) {
        return working.FindById(id) >= 0 || stored.FindById(id) >= 0 || addedIds.contains(id);
    };
    int from = 0;  // IDs below it are taken: each row takes the first free one
    std::optional<PassCause> noFreeId;  // once every ID is taken
    ListHeader header(sheet, {kTeacherHeaders.begin(), kTeacherHeaders.end()}, counts.passed);
    for (int r = sheet.nextRow(2); r <= sheet.rowCount(); r = sheet.nextRow(r + 1)) {
        if (header.Passes(r)) continue;
        const auto cell = [&](int c) { return RemoveBlanks(VariantToString(sheet.at(r, c))); };
        const std::string name = cell(1);
        if (name.empty()) {
            if (!RowIsBlank(sheet, r, 1, 4)) counts.passed.Row(r, EmptyCause("教师全称"));
            continue;
        }
        // Names are checked against the working table and the rows already accepted, not against
        // the stored table.
        if (working.FindFirstByQuancheng(name) >= 0 || namesAdded.contains(name)) {
            ++counts.present;
            continue;
        }
        const std::string groupName = cell(3);
        // An empty group text skips the lookup and is reported as empty; the last argument below
        // tells UnknownCause whether the group table is empty.
        const int g = groupName.empty() ? -1 : groups.FindFirstByQuancheng(groupName);
        if (g < 0) {
            counts.passed.Row(r, groupName.empty() ? EmptyCause("教研组")
                                                   : UnknownCause("教研组", VariantToString(sheet.at(r, 3)),
                                                                  groups.GetCount() == 0));
            continue;
        }
        // After the first failed search, later rows reuse the same cause without searching again.
        const std::optional<std::string> id = noFreeId ? std::nullopt : FirstFreeIdWhere(4, taken, from);
        if (!id) {
            if (!noFreeId) noFreeId = NoFreeIdCause("教师", 4, working, stored);
            counts.passed.Row(r, *noFreeId);
            continue;
        }
        // The next search starts after this ID. Example: 0000 to 0002 taken, so 0003 is handed out
        // and from becomes 4.
        from = std::stoi(*id) + 1;
        // g is a position from FindFirstByQuancheng, so it is read back with GetAtByQuancheng. The
        // record stores the group's ID, not its name.
        adds.push_back(jgTeacherInfo{*id, name, cell(2), groups.GetAtByQuancheng(g).ID, cell(4)});
        addedIds.insert(*id);
        namesAdded.insert(name);
        ++counts.added;
    }
    // One call after the loop, made even when no row was accepted.
    doc.AddMany(adds);
    return counts;
}

std::string TeacherImportResultText(const TeacherImportCounts& counts) {
    return counts.passed.After(BanzhurenImportResultText(counts.added, counts.present));
}

void ImportTeacherFile(CCourseDoc& doc, const std::string& path) {
    const std::optional<WorkbookSheet> sheet = ReadSheetToImport(path);
    if (!sheet) return;
    const TeacherImportCounts counts = ImportTeacherRows(doc, *sheet);
    // The view hint goes out only when something was added; the result text is shown either way.
    if (counts.added > 0) doc.UpdateAllViews(HINT_TEACHERINFO_ADD);
    HostMessage(TeacherImportResultText(counts));
}
