/*
 * Builds the print window's lists and the pages of a print-all. Each list walks its table, drops
 * records outside the filter in force or absent from the change log, and keeps ID and full name. A
 * print-all takes the listed IDs that still exist and have a lesson. Each one is filled into one
 * working copy of the shown page, laid out, fitted and copied out.
 */
#include "printing/core/print_lists.h"

#include <algorithm>

#include "printing/core/course_fill.h"
#include "model/identifiers.h"

namespace {

// The filter in force: nothing when none is chosen or its record is gone.
template <class Table>
std::optional<std::string> FilterInForce(const Table& filters, const std::string& id) {
    // A filter whose record was deleted counts as no filter, so the list falls back to all
    // records.
    if (id.empty() || filters.FindById(id) < 0) return std::nullopt;
    return id;
}

template <class Table>
bool Listed(const Table* changed, const std::string& id) {
    // A null change log means no restriction.
    return changed == nullptr || changed->FindById(id) >= 0;
}

}  // namespace

std::vector<PrintListEntry> BanjiListEntries(const BanjiInfoIndex& classes, const GradeInfoIndex& grades,
                                             const std::string& filterId, const BanjiInfoIndex* changed) {
    const auto grade = FilterInForce(grades, filterId);
    std::vector<PrintListEntry> out;
    for (int i = 0; i < classes.GetCount(); ++i) {
        const jgBanjiInfo& c = classes.GetAt(i);
        // A class belongs to a grade through the parent part of its ID.
        if (grade && GetParentId(c.ID) != *grade) continue;
        if (!Listed(changed, c.ID)) continue;
        out.push_back({c.ID, c.quancheng});
    }
    return out;
}

std::vector<PrintListEntry> TeacherListEntries(const TeacherInfoIndex& teachers, const JiaoyanInfoIndex& groups,
                                               const std::string& filterId, const TeacherInfoIndex* changed) {
    const auto group = FilterInForce(groups, filterId);
    std::vector<PrintListEntry> out;
    for (int i = 0; i < teachers.GetCount(); ++i) {
        // Teachers are listed in pinyin order, not table order.
        const jgTeacherInfo& t = teachers.GetAtByPinyin(i);
        if (group && t.jiaoyanzu != *group) continue;
        if (!Listed(changed, t.ID)) continue;
        out.push_back({t.ID, t.quancheng});
    }
    return out;
}

std::vector<PrintListEntry> JiaoshiBanjiListEntries(const JiaoshiBanjiInfoIndex& rooms, const JiaoshiInfoIndex& types,
                                                    const std::string& filterId,
                                                    const JiaoshiBanjiInfoIndex* changed) {
    const auto type = FilterInForce(types, filterId);
    std::vector<PrintListEntry> out;
    for (int i = 0; i < rooms.GetCount(); ++i) {
        const jgJiaoshiBanjiInfo& r = rooms.GetAt(i);
        // Rooms match their type through the parent part of their ID.
        if (type && GetParentId(r.ID) != *type) continue;
        if (!Listed(changed, r.ID)) continue;
        out.push_back({r.ID, r.quancheng});
    }
    return out;
}

std::vector<std::string> PrintAllIds(const CCourseDoc& doc, int kind, const std::vector<std::string>& listIds) {
    std::vector<std::string> out;
    const CourseAllIndex& lessons = doc.Data().CourseAll.working;
    for (const std::string& id : listIds) {
        // Entries deleted since the list was built are skipped. An unknown kind also fails here,
        // so it never reaches the lesson lookup.
        if (!PrintEntryExists(doc, kind, id)) continue;
        const int last = kind == kPrintBanji     ? lessons.FindLastBanji(id)
                         : kind == kPrintTeacher ? lessons.FindLastTeacher(id)
                                                 : lessons.FindLastJiaoshiBanji(id);
        if (last >= 0) out.push_back(id);
    }
    return out;
}

std::string PrintAllJobName(int kind) {
    switch (kind) {
    case kPrintBanji: return "所有班级课表";
    case kPrintTeacher: return "所有教师课表";
    case kPrintJiaoshiBanji: return "所有教室课表";
    default: return {};
    }
}

bool PrintEntryExists(const CCourseDoc& doc, int kind, const std::string& id) {
    switch (kind) {
    case kPrintBanji: return doc.Data().BanjiInfo.working.FindById(id) >= 0;
    case kPrintTeacher: return doc.Data().TeacherInfo.working.FindById(id) >= 0;
    case kPrintJiaoshiBanji: return doc.Data().JiaoshiBanjiInfo.working.FindById(id) >= 0;
    default: return false;
    }
}

void FillPageFor(const CCourseDoc& doc, int kind, const std::string& id, CPrintCourseDoc& page) {
    switch (kind) {
    case kPrintBanji: PrintCourseB(doc, id, page); break;
    case kPrintTeacher: PrintCourseT(doc, id, page); break;
    case kPrintJiaoshiBanji: PrintCourseJ(doc, id, page); break;
    default: break;
    }
}

std::vector<CPrintCourseDoc> CollectPages(const CCourseDoc& doc, const CPrintCourseDoc& shown, bool all, int kind,
                                          const std::vector<std::string>& listIds, const TextMeasurer& screen) {
    std::vector<CPrintCourseDoc> pages;
    if (!all) {
        pages.push_back(shown);
        return pages;
    }
    // The working copy starts from the shown page, so its layout, flags, fonts and page settings
    // carry over. It is refilled for each entry, and each push stores a snapshot taken after
    // fitting.
    CPrintCourseDoc work = shown;
    // The least cell line is computed once, at the screen's DPI, because the pages here are fitted
    // on the screen's measurer.
    const int leastLine = LeastCellLine(screen, screen.DpiY());
    for (const std::string& id : PrintAllIds(doc, kind, listIds)) {
        FillPageFor(doc, kind, id, work);
        work.RecalcKejieLayout(leastLine);
        work.FitFonts(screen);
        pages.push_back(work);
    }
    return pages;
}
