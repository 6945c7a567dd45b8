/*
 * Tests the invigilation views built from a SchoolDoc exam plan: the row table for all items or
 * for one selected item, the session and item picker entries, the refresh flags for each hint
 * code, and the hand-out workbook with its merges, widths and styles. PQPlan builds the shared
 * plan for the first three tests. The last two tests build smaller documents to cover sessions
 * without items, items without rooms, and the refusal when no session or item exists. Text reads a
 * cell as a string so that layouts compare as plain text.
 */
#include "exams/core/invigilation_table.h"

#include <gtest/gtest.h>

#include "platform/workbook/workbook_reader.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"

namespace {

// Any cell that does not hold a string reads as the empty string, so an empty or numeric cell
// compares equal to "".
std::string Text(const Workbook& wb, int row, int col) {
    const CellValue v = wb.value(row, col);
    return v.Is<std::string>() ? std::get<std::string>(v.value) : std::string();
}

// Sessions P (items X with rooms r1 and r2, then Y with r3) and Q (item Z with r1).
void PQPlan(SchoolDoc& doc) {
    doc.Teacher("T1", "张三").Teacher("T2", "李四").Teacher("T3", "王五");
    // The four trailing numbers are the start and end hour and minute; the sheet test below shows
    // them as "08:00--10:00".
    doc.Changci("01", "P", DateTime::FromFields(2024, 6, 1), 8, 0, 10, 0);
    doc.Changci("02", "Q", DateTime::FromFields(2024, 6, 2), 14, 30, 16, 0);
    // Items of one session stand in reverse load order: Y is loaded first.
    doc.Xiangmu("Y", "01", "", "Y", 9, 0, 10, 0).Xiangmu("X", "01", "", "X", 8, 0, 9, 30);
    doc.Xiangmu("Z", "02", "", "Z", 14, 30, 16, 0);
    doc.Kaochang("K1", "r1").Kaochang("K2", "r2").Kaochang("K3", "r3");
    // The third argument is how many invigilators the room needs, shown in the table as "2人".
    doc.XiangmuKaochang("X", "K1", 2).XiangmuKaochang("X", "K2", 1).XiangmuKaochang("Y", "K3", 1);
    doc.XiangmuKaochang("Z", "K1", 1);
    // T2 is added before T1, yet the expected cell reads "张三 李四 ", with T1's name first and every
    // name followed by a space.
    doc.KaochangTeacher("X", "K1", "T2").KaochangTeacher("X", "K1", "T1").KaochangTeacher("Z", "K1", "T3");
}

}  // namespace

TEST(InvigilationRows, AllItemsAndOneItem) {
    SchoolDoc doc;
    PQPlan(doc);
    // With no item selected, the table has five columns, starting with the session and the item.
    const InvigilationTable all = InvigilationRows(doc.Data(), std::nullopt);
    EXPECT_EQ(all.columns, (std::vector<std::string>{"场次", "项目", "考场", "教师", "应有监考人数"}));
    // Rows run by session and then by item, so X comes before Y even though Y was loaded first. A
    // room with no teachers gets an empty teacher cell.
    const std::vector<std::vector<std::string>> expected = {
        {"P", "X", "r1", "张三 李四 ", "2人"},
        {"P", "X", "r2", "", "1人"},
        {"P", "Y", "r3", "", "1人"},
        {"Q", "Z", "r1", "王五 ", "1人"},  // the same room shows each item's own teachers
    };
    EXPECT_EQ(all.rows, expected);

    // Selecting one item drops the session and item columns and leaves three columns.
    const InvigilationTable one = InvigilationRows(doc.Data(), std::string("Z"));
    EXPECT_EQ(one.columns, (std::vector<std::string>{"考场", "教师", "应有监考人数"}));
    EXPECT_EQ(one.rows, (std::vector<std::vector<std::string>>{{"r1", "王五 ", "1人"}}));

    // An item deleted while selected: every item, five columns, no exception.
    doc.DeleteXiangmuInfo(doc.Data().XiangmuInfo.working.GetById("Z"), 1);
    // Z no longer exists, so the selection falls back to every item. That leaves P's three rooms
    // in five columns.
    const InvigilationTable gone = InvigilationRows(doc.Data(), std::string("Z"));
    EXPECT_EQ(gone.columns.size(), 5u);
    EXPECT_EQ(gone.rows.size(), 3u);
}

TEST(InvigilationRows, PickerEntriesAndHints) {
    SchoolDoc doc;
    PQPlan(doc);
    // Each session entry carries the session name as its text and the session ID as its id.
    const auto sessions = InvigilationSessionEntries(doc.Data());
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[1].text, "Q");
    EXPECT_EQ(sessions[1].id, "02");
    const auto all = InvigilationItemEntries(doc.Data(), std::nullopt);  // ID order
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].id, "X");
    EXPECT_EQ(all[2].id, "Z");
    // Filtering by session "01" leaves only P's items, X and then Y.
    const auto ofP = InvigilationItemEntries(doc.Data(), std::string("01"));
    ASSERT_EQ(ofP.size(), 2u);
    EXPECT_EQ(ofP[1].text, "Y");

    struct Case {
        int hint;
        bool combo, items, table;
    };
    // For each hint code, the table gives the expected refresh of the session combo, the item list
    // and the table. Hint 221 refreshes nothing.
    const Case cases[] = {{17, false, false, true},  {200, true, false, false}, {202, true, false, true},
                          {204, false, true, false}, {205, false, true, true},  {208, false, false, true},
                          {218, false, false, true}, {219, false, false, true}, {221, false, false, false}};
    for (const Case& c : cases) {
        const InvigilationRefresh r = InvigilationRefreshFor(c.hint);
        // Streaming the hint into the assertion tags any failure with the code that caused it.
        EXPECT_EQ(r.combo, c.combo) << c.hint;
        EXPECT_EQ(r.items, c.items) << c.hint;
        EXPECT_EQ(r.table, c.table) << c.hint;
    }
}

TEST(InvigilationSheet, HandOutChartOfTwoSessions) {
    SchoolDoc doc;
    PQPlan(doc);
    auto built = BuildInvigilationSheet(doc.Data());
    ASSERT_TRUE(std::holds_alternative<Workbook>(built));
    const Workbook& wb = std::get<Workbook>(built);

    // Each item takes a room column and a teacher column. Items of one session are split by a gap
    // column (col 3), and each session is followed by a wider gap (cols 6 and 9). Row 1 merges P
    // over cols 1..5 and Q over 7..8. Row 2 merges each item over its two columns. The gaps merge
    // down to row 5, which is row 3 plus the two rooms of X.
    const std::vector<CellRange> merges = {
        {1, 1, 1, 5}, {2, 1, 2, 2}, {2, 4, 2, 5}, {1, 7, 1, 8}, {2, 7, 2, 8}, {2, 3, 5, 3}, {1, 6, 5, 6}, {1, 9, 5, 9},
    };
    EXPECT_EQ(wb.merges().size(), merges.size());
    for (const CellRange& m : merges)
        EXPECT_NE(std::find(wb.merges().begin(), wb.merges().end(), m), wb.merges().end())
            << m.first.row << "," << m.first.col << ":" << m.last.row << "," << m.last.col;

    // A session header is the name, the date and the start--end time, joined by "\r\n".
    EXPECT_EQ(Text(wb, 1, 1), "P\r\n2024-06-01\r\n08:00--10:00");
    EXPECT_EQ(Text(wb, 1, 7), "Q\r\n2024-06-02\r\n14:30--16:00");
    // An item header is just the name and the time span.
    EXPECT_EQ(Text(wb, 2, 1), "X\r\n08:00--09:30");
    EXPECT_EQ(Text(wb, 2, 4), "Y\r\n09:00--10:00");
    for (int c : {1, 4, 7}) EXPECT_EQ(Text(wb, 3, c), "考场");
    for (int c : {2, 5, 8}) EXPECT_EQ(Text(wb, 3, c), "教师");
    // Rooms run down from row 4 under 考场, each with its teachers in the column to its right.
    EXPECT_EQ(Text(wb, 4, 1), "r1");
    EXPECT_EQ(Text(wb, 4, 2), "张三 李四 ");
    EXPECT_EQ(Text(wb, 5, 1), "r2");
    EXPECT_EQ(Text(wb, 5, 2), "");
    EXPECT_EQ(Text(wb, 4, 4), "r3");
    EXPECT_EQ(Text(wb, 4, 7), "r1");
    EXPECT_EQ(Text(wb, 4, 8), "王五 ");

    // Data columns are 12 wide, the gap between items is 4 and the gap after a session is 8.
    for (int c : {1, 2, 4, 5, 7, 8}) EXPECT_EQ(wb.columnWidth(c), 12.0);
    EXPECT_EQ(wb.columnWidth(3), 4.0);
    EXPECT_EQ(wb.columnWidth(6), 8.0);
    EXPECT_EQ(wb.columnWidth(9), 8.0);
    EXPECT_EQ(wb.rowHeight(1), 60.0);
    EXPECT_EQ(wb.rowHeight(2), 30.0);

    EXPECT_EQ(wb.style(1, 1).font.size, 14.0);
    EXPECT_EQ(wb.style(2, 1).font.size, 12.0);
    EXPECT_EQ(wb.style(3, 2).font.bold, true);
    // Cell (5,9) is the last row of the last gap column. Borders stop there, so row 6 and column
    // 10 have none. Row 3 headers do not shrink to fit, but data rows do.
    const CellStyle corner = wb.style(5, 9);
    EXPECT_TRUE(corner.border);
    EXPECT_EQ(corner.hAlign, HAlign::Center);
    EXPECT_EQ(corner.vAlign, VAlign::Top);
    EXPECT_TRUE(corner.shrink);
    EXPECT_FALSE(wb.style(3, 1).shrink);
    EXPECT_TRUE(wb.style(4, 1).shrink);
    EXPECT_FALSE(wb.style(6, 1).border);
    EXPECT_FALSE(wb.style(1, 10).border);

    // The layout survives a save and a read back.
    TempDir dir;
    const std::string path = (dir / kInvigilationExportName).string();
    // save returns a falsy value on success, hence ASSERT_FALSE.
    ASSERT_FALSE(wb.save(path));
    WorkbookError error;
    const auto sheet = ReadFirstSheet(path, &error);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(std::get<std::string>(sheet->at(1, 1).value), "P\r\n2024-06-01\r\n08:00--10:00");
    EXPECT_EQ(std::get<std::string>(sheet->at(4, 8).value), "王五 ");
}

TEST(InvigilationSheet, SessionsAndItemsWithoutRooms) {
    // A session without items still takes its gap; all items without rooms: last row 3.
    SchoolDoc doc;
    // No times are given here. The Q header further down shows 08:00--10:00.
    doc.Changci("01", "P", DateTime::FromFields(2024, 6, 1)).Changci("02", "Q", DateTime::FromFields(2024, 6, 2));
    doc.Xiangmu("X", "02", "", "X");
    auto built = BuildInvigilationSheet(doc.Data());
    ASSERT_TRUE(std::holds_alternative<Workbook>(built));
    const Workbook& wb = std::get<Workbook>(built);
    // P has no items, so its only column is the width-8 gap. Q's item X then starts at column 2.
    EXPECT_EQ(wb.columnWidth(1), 8.0);  // P's gap
    EXPECT_EQ(Text(wb, 1, 2), "Q\r\n2024-06-02\r\n08:00--10:00");
    EXPECT_EQ(Text(wb, 3, 2), "考场");
    EXPECT_EQ(Text(wb, 3, 3), "教师");
    EXPECT_EQ(wb.columnWidth(4), 8.0);  // Q's gap, the last column
    EXPECT_TRUE(wb.style(3, 4).border);
    EXPECT_FALSE(wb.style(4, 1).border);
    EXPECT_TRUE(wb.style(3, 1).shrink);  // rows 4..3 taken as 3..4
    EXPECT_TRUE(wb.style(4, 4).shrink);
    EXPECT_EQ(wb.merges().size(), 4u);  // two gaps and the headers of Q and X; no item gap
}

TEST(InvigilationSheet, RefusedWithoutSessionOrItem) {
    SchoolDoc doc;
    // An empty document is refused with this text, and adding a session alone is still refused.
    auto built = BuildInvigilationSheet(doc.Data());
    ASSERT_TRUE(std::holds_alternative<InvigilationRefusal>(built));
    EXPECT_EQ(std::get<InvigilationRefusal>(built).text, "请至少要设置好场次 项目等信息!");
    doc.Changci("01", "P", DateTime::FromFields(2024, 6, 1));
    EXPECT_TRUE(std::holds_alternative<InvigilationRefusal>(BuildInvigilationSheet(doc.Data())));
}
