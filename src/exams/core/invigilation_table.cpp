/*
 * Reads the exam plan's working tables (sessions, items, item rooms and room duties) into the
 * on-screen invigilation table, the pickers' entries, the refresh flags of an update hint, and the
 * workbook chart. InvigilationTeacherText is the shared piece: both table rows and chart cells
 * call it to list one room's teachers for one item. The chart is laid out in one pass over the
 * sessions, advancing a running column and tracking the deepest room row. Only after that pass are
 * the gap columns merged and the borders, alignment and shrinking applied to the whole block.
 */
#include "exams/core/invigilation_table.h"

#include <algorithm>

#include "document/course_doc.h"
#include "platform/format.h"

namespace {

// Formats a time range such as "08:00--09:30".
std::string TimeRange(const DateTime& s, const DateTime& e) { return s.Format("%H:%M--") + e.Format("%H:%M"); }

FontSpec Font(double size) {
    FontSpec f;
    f.size = size;
    f.bold = true;
    return f;
}

}  // namespace

std::string InvigilationTeacherText(const CourseDocData& d, const std::string& xiangmu, const std::string& kaochang) {
    const Kaochang_TeacherIndex& duties = d.Kaochang_Teacher.working;
    const TeacherInfoIndex& teachers = d.TeacherInfo.working;
    std::string text;
    const int first = duties.FindFirstByKaochang(kaochang);
    if (first < 0) return text;
    const int last = duties.FindLastByKaochang(kaochang);
    // The room's duties form one run in kaochang order, and those of other items are skipped. Each
    // name is followed by a blank, so two teachers give "A B ", and no matching duty gives an
    // empty text.
    for (int i = first; i <= last; ++i) {
        const jgKaochang_Teacher duty = duties.GetAtByKaochang(i);
        if (duty.xiangmu != xiangmu) continue;
        // A duty whose teacher went shows an empty name rather than failing.
        const int t = teachers.FindById(duty.teacher);
        text += (t >= 0 ? teachers.GetAt(t).quancheng : std::string()) + " ";
    }
    return text;
}

InvigilationTable InvigilationRows(const CourseDocData& d, const std::optional<std::string>& itemId) {
    const XiangmuInfoIndex& items = d.XiangmuInfo.working;
    // An item ID missing from the table is treated as no item, which gives the five-column table
    // of every item.
    const bool one = itemId && items.FindById(*itemId) >= 0;
    InvigilationTable table;
    table.columns = one ? std::vector<std::string>{"考场", "教师", "应有监考人数"}
                        : std::vector<std::string>{"场次", "项目", "考场", "教师", "应有监考人数"};
    std::vector<jgXiangmuInfo> shown;
    if (one) {
        shown.push_back(items.GetById(*itemId));
    } else {
        // In the all-items case, items are taken in changci order through GetAtByChangci.
        for (int i = 0; i < items.GetCount(); ++i) shown.push_back(items.GetAtByChangci(i));
    }
    const Xiangmu_KaochangIndex& rooms = d.Xiangmu_Kaochang.working;
    for (const jgXiangmuInfo& item : shown) {
        const int first = rooms.FindFirstXiangmu(item.ID);
        // An item with no rooms adds no row.
        if (first < 0) continue;
        const int last = rooms.FindLastXiangmu(item.ID);
        for (int i = first; i <= last; ++i) {
            const jgXiangmu_Kaochang r = rooms.GetAt(i);
            std::vector<std::string> row;
            if (!one) {
                row.push_back(d.ChangciInfo.working.GetById(item.changci).name);
                row.push_back(item.name);
            }
            row.push_back(d.KaochangInfo.working.GetById(r.kaochang).name);
            row.push_back(InvigilationTeacherText(d, item.ID, r.kaochang));
            // Shows the required invigilator count followed by the unit character, for example
            // "2人".
            row.push_back(FormatInt(r.teacher_num) + "人");
            table.rows.push_back(std::move(row));
        }
    }
    return table;
}

std::vector<InvigilationEntry> InvigilationSessionEntries(const CourseDocData& d) {
    std::vector<InvigilationEntry> out;
    const ChangciInfoIndex& sessions = d.ChangciInfo.working;
    for (int i = 0; i < sessions.GetCount(); ++i) {
        const jgChangciInfo s = sessions.GetAt(i);
        out.push_back({s.name, s.ID});
    }
    return out;
}

std::vector<InvigilationEntry> InvigilationItemEntries(const CourseDocData& d,
                                                       const std::optional<std::string>& changci) {
    std::vector<InvigilationEntry> out;
    const XiangmuInfoIndex& items = d.XiangmuInfo.working;
    for (int i = 0; i < items.GetCount(); ++i) {
        const jgXiangmuInfo x = items.GetAt(i);
        // When no changci is given, every item is listed.
        if (changci && x.changci != *changci) continue;
        out.push_back({x.name, x.ID});
    }
    return out;
}

InvigilationRefresh InvigilationRefreshFor(int hint) {
    InvigilationRefresh r;
    // The three flags are independent, so one hint can set more than one. For example, 202 sets
    // table and combo, 205 sets table and items, and 17 sets only table.
    r.table = hint == 17 || hint == 202 || hint == 205 || hint == 208 || hint == 218 || hint == 219 || hint == 220;
    r.combo = hint >= 200 && hint <= 202;
    r.items = hint >= 203 && hint <= 205;
    return r;
}

std::variant<Workbook, InvigilationRefusal> BuildInvigilationSheet(const CourseDocData& d) {
    const ChangciInfoIndex& sessions = d.ChangciInfo.working;
    const XiangmuInfoIndex& items = d.XiangmuInfo.working;
    // The chart needs at least one session and at least one item; otherwise the refusal is
    // returned.
    if (sessions.GetCount() == 0 || items.GetCount() == 0) return InvigilationRefusal{"请至少要设置好场次 项目等信息!"};
    const Xiangmu_KaochangIndex& rooms = d.Xiangmu_Kaochang.working;

    Workbook wb = Workbook::create();
    int col = 0;
    // lastRow starts at 3 so the label row stays inside the bordered block even when no item has a
    // room.
    int lastRow = 3;
    std::vector<int> itemGaps;
    std::vector<int> sessionGaps;
    for (int s = 0; s < sessions.GetCount(); ++s) {
        const jgChangciInfo session = sessions.GetAt(s);
        std::vector<jgXiangmuInfo> own;
        const int firstItem = items.FindFirstChangci(session.ID);
        if (firstItem >= 0)
            for (int i = firstItem; i <= items.FindLastChangci(session.ID); ++i) own.push_back(items.GetAtByChangci(i));
        const int n = static_cast<int>(own.size());
        if (n >= 1) {
            // The session heading spans the session's 2n item columns plus its n − 1 gaps, which
            // is 3n − 1 columns. For example, with col at 0 and two items, it merges columns 1 to
            // 5.
            const CellRange header(1, col + 1, 1, col + 3 * n - 1);
            wb.merge(header);
            wb.setFont(header, Font(14));
            wb.setRowHeight(1, 60);
            wb.setText(1, col + 1,
                       session.name + "\r\n" + session.riqi.Format("%Y-%m-%d\r\n") + TimeRange(session.sdt, session.edt));
        }
        // Each item takes two columns: the room column c and the teacher column c + 1. A width-4
        // gap follows every item except the session's last, and after the session a width-8 gap is
        // added. With two items from col 0, the columns are 1–2, gap 3, 4–5, and session gap 6.
        for (int j = 0; j < n; ++j) {
            const jgXiangmuInfo& item = own[static_cast<std::size_t>(j)];
            const int c = ++col;
            int k = 0;
            const int firstRoom = rooms.FindFirstXiangmu(item.ID);
            if (firstRoom >= 0) {
                for (int i = firstRoom; i <= rooms.FindLastXiangmu(item.ID); ++i) {
                    const jgXiangmu_Kaochang r = rooms.GetAt(i);
                    // Room rows start at row 4, below the session, item and label rows.
                    ++k;
                    wb.setText(3 + k, c, d.KaochangInfo.working.GetById(r.kaochang).name);
                    wb.setText(3 + k, c + 1, InvigilationTeacherText(d, item.ID, r.kaochang));
                }
            }
            // lastRow becomes the deepest room row of any item, so the gap merges and borders
            // reach the longest column.
            lastRow = std::max(lastRow, 3 + k);
            wb.setColumnWidth(c, 12);
            wb.setFont(CellRange(3, c), Font(12));
            wb.setText(3, c, "考场");
            ++col;
            wb.setColumnWidth(c + 1, 12);
            wb.setFont(CellRange(3, c + 1), Font(12));
            wb.setText(3, c + 1, "教师");
            if (j < n - 1) {
                itemGaps.push_back(++col);
                wb.setColumnWidth(col, 4);
            }
            const CellRange header(2, c, 2, c + 1);
            wb.merge(header);
            wb.setFont(header, Font(12));
            wb.setRowHeight(2, 30);
            wb.setText(2, c, item.name + "\r\n" + TimeRange(item.sdt, item.edt));
        }
        // A session with no items still gets its gap column, but it gets no heading.
        sessionGaps.push_back(++col);
        wb.setColumnWidth(col, 8);
    }
    const int lastCol = col;
    // The merges wait until after the loop because lastRow is only known then. Item gaps start at
    // row 2, under the session heading, while session gaps run from row 1.
    for (int g : itemGaps) wb.merge(CellRange(2, g, lastRow, g));
    for (int g : sessionGaps) wb.merge(CellRange(1, g, lastRow, g));
    const CellRange all(1, 1, lastRow, lastCol);
    wb.setBorders(all);
    wb.setHorizontalAlignment(all, HAlign::Center);
    wb.setVerticalAlignment(all, VAlign::Top);
    // Shrinking applies only to the room rows, not to the heading rows.
    wb.setShrinkToFit(CellRange(4, 1, lastRow, lastCol), true);
    return wb;
}
