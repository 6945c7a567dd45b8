// The one lookup of every import: a cell names its record by the ID after a line break (the
// name before it, if any, that record's), or by a name alone; a name two records share, or none
// has, or an ID after another record's name, is told as such.
#include "document/record_lookup.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "document/values.h"
#include "model/exam_tables.h"
#include "model/name_tables.h"

namespace {

const char* const kShared = "有多个,请在名称后写上编号";

// Subjects 000 语文, 001 数学, 002 英语 (正课), 003 英语 (早读) and 004 历史 of no type;
// classes 00101 初一(1)班, 001100 初一(100)班 and 001110 初一(110)班 beside 01110 十一(10)班 of
// the eleventh grade; room 000 named 101 beside room 101 named 一〇一, and room 102 named with a
// blank, as the room list keeps a name typed there; teachers 0023 and 0026 王芳 and 0001 李娜.
struct Tables {
    Tables() {
        for (const auto& [id, name, type] : {std::tuple{"000", "语文", 1}, {"001", "数学", 1}, {"002", "英语", 1},
                                             {"003", "英语", 2}, {"004", "历史", 0}})
            subjects.Insert(jgSubjectInfo{id, name, name, type});
        for (const auto& [id, name] : {std::pair{"00101", "初一(1)班"}, {"001100", "初一(100)班"},
                                       {"001110", "初一(110)班"}, {"01110", "十一(10)班"}})
            classes.Insert(jgBanjiInfo{id, name, name, "", 40});
        rooms.Insert(jgKaochangInfo{"000", "101", 30});
        rooms.Insert(jgKaochangInfo{"101", "一〇一", 30});
        rooms.Insert(jgKaochangInfo{"102", "三 号", 30});
        for (const auto& [id, name] : {std::pair{"0023", "王芳"}, {"0026", "王芳"}, {"0001", "李娜"}})
            teachers.Insert(jgTeacherInfo{id, name, name, "", ""});
    }
    SubjectInfoIndex subjects;
    BanjiInfoIndex classes;
    KaochangInfoIndex rooms;
    TeacherInfoIndex teachers;
};

TEST(RecordLookup, ByTheIdAfterALineBreakOrByTheNameAlone) {
    const Tables t;
    const RecordLookup subjectAscii(t.subjects, {.what = "科目", .alsoIdeographic = false});
    const RecordLookup subject(t.subjects, {.what = "科目"});
    const RecordLookup banji(t.classes, {.what = "班级"});
    const RecordLookup room(t.rooms, {.what = "考场", .alsoIdeographic = false});
    const RecordLookup teacher(t.teachers, {.what = "教师"});
    const struct {
        const RecordLookup* lookup;
        CellValue cell;
        std::string id;   // empty: names none
        std::string why;  // the cause when it names none
    } cases[] = {
        {&subjectAscii, CellValue("数学\r\n001"), "001", ""},
        {&subjectAscii, CellValue("数学 (正课)\r\n001"), "001", ""},  // a name the record goes by
        {&subjectAscii, CellValue("数学\r\n(正课)\r\n 0 01"), "001", ""},  // over two lines
        {&subjectAscii, CellValue("\r\n001"), "001", ""},                   // or none
        // Another record's name before the ID: a copied cell whose name line was retyped.
        {&subjectAscii, CellValue("语文\r\n 0 01"), "", "科目\"语文\"与编号\"001\"不符"},
        {&subjectAscii, CellValue("英语 (早读)\r\n002"), "", "科目\"英语 (早读)\"与编号\"002\"不符"},
        {&subjectAscii, CellValue("数 学"), "001", ""},
        {&subjectAscii, CellValue("数学 001"), "001", ""},
        {&subjectAscii, CellValue("001"), "001", ""},
        {&subjectAscii, CellValue("英语 003"), "003", ""},
        {&subjectAscii, CellValue("英语\r\n003"), "003", ""},
        {&subjectAscii, CellValue("英语"), "", std::string("科目\"英语\"") + kShared},
        {&subjectAscii, CellValue("物理"), "", "科目\"物理\"不存在"},
        {&subjectAscii, CellValue("数学\r\n009"), "", "科目\"数学 009\"不存在"},  // an ID names it alone
        {&subjectAscii, CellValue("01"), "", "科目\"01\"不存在"},
        {&subjectAscii, CellValue(1.0), "", "科目\"1\"不存在"},
        {&subjectAscii, CellValue("数学\r\n001\r\n"), "", "科目\"数学 001 \"不存在"},
        {&subjectAscii, CellValue(" "), "", "没有科目"},
        {&subjectAscii, CellValue(), "", "没有科目"},
        {&subjectAscii, CellValue("数学\r\n00\u30001"), "", "科目\"数学 00\u30001\"不存在"},
        {&subjectAscii, CellValue("数\u3000学"), "", "科目\"数\u3000学\"不存在"},
        {&subject, CellValue("数学\r\n00\u30001"), "001", ""},
        {&subject, CellValue("数\u3000学"), "001", ""},
        {&banji, CellValue("初一(1)班\r\n00101"), "00101", ""},
        {&banji, CellValue("初一(1)班"), "00101", ""},
        {&banji, CellValue("初一(100)班"), "001100", ""},
        {&banji, CellValue("初一(100)班\r\n001100"), "001100", ""},  // the whole text after the break
        {&banji, CellValue("初一(110)班\r\n001110"), "001110", ""},  // not class 10 of grade 011
        {&banji, CellValue("十一(10)班\r\n01110"), "01110", ""},
        {&banji, CellValue("001110"), "001110", ""},  // the longest ID it ends with first
        {&banji, CellValue("01110"), "01110", ""},
        {&banji, CellValue("初一(110)班 001110"), "001110", ""},
        {&banji, CellValue("十一(10)班01110"), "01110", ""},
        {&banji, CellValue("初一(1)班 001110"), "", "班级\"初一(1)班 001110\"不存在"},
        {&room, CellValue("101"), "000", ""},     // the name first
        {&room, CellValue(101.0), "000", ""},
        {&room, CellValue("一〇一\r\n101"), "101", ""},
        {&room, CellValue("一号\r\n101"), "", "考场\"一号\"与编号\"101\"不符"},
        {&room, CellValue("三号\r\n102"), "102", ""},
        {&room, CellValue("三 号"), "102", ""},  // blanks go from the record's name as from the cell's
        {&room, CellValue("三号"), "102", ""},
        {&room, CellValue("1101"), "", "考场\"1101\"不存在"},  // no name, and its tail another room's ID
        {&room, CellValue(2000.0), "", "考场\"2000\"不存在"},
        {&subjectAscii, CellValue("语文 001"), "", "科目\"语文 001\"不存在"},  // another subject's ID after a name
        {&subjectAscii, CellValue(" 化 学 "), "", "科目\"化 学\"不存在"},  // quoted as typed, its ends trimmed
        {&subjectAscii, CellValue("英 语"), "", std::string("科目\"英 语\"") + kShared},
        // The type in brackets that the program's lists write after a subject's name.
        {&subjectAscii, CellValue("英语 (正课)"), "002", ""},
        {&subjectAscii, CellValue("英语(早读)"), "003", ""},
        {&subjectAscii, CellValue("英语[早读]"), "003", ""},
        {&subjectAscii, CellValue("英语 (早读) 003"), "003", ""},
        {&subjectAscii, CellValue("英语 (正课) 003"), "", "科目\"英语 (正课) 003\"不存在"},
        {&subjectAscii, CellValue("英语 (晚自习)"), "", "科目\"英语 (晚自习)\"不存在"},
        {&subjectAscii, CellValue("英语-早读"), "", "科目\"英语-早读\"不存在"},
        {&subjectAscii, CellValue("历史"), "004", ""},  // a type outside 1..4 adds no second name
        {&subjectAscii, CellValue("数学 (正课)"), "001", ""},
        // Two teachers of one name: the ID after the name, on its line or the next, or alone.
        {&teacher, CellValue("王芳"), "", std::string("教师\"王芳\"") + kShared},
        {&teacher, CellValue("王芳 0026"), "0026", ""},
        {&teacher, CellValue("王芳\n0026"), "0026", ""},
        {&teacher, CellValue("王芳\r\n0023"), "0023", ""},
        {&teacher, CellValue("李娜\n0026"), "", "教师\"李娜\"与编号\"0026\"不符"},
        {&teacher, CellValue(" 张 三 \r\n0026"), "", "教师\"张 三\"与编号\"0026\"不符"},
        {&teacher, CellValue("0026"), "0026", ""},
        {&teacher, CellValue("王芳0023"), "0023", ""},
        {&teacher, CellValue("李 娜"), "0001", ""},
        {&teacher, CellValue("李娜 0026"), "", "教师\"李娜 0026\"不存在"},
        {&teacher, CellValue("026"), "", "教师\"026\"不存在"},
    };
    for (const auto& c : cases) {
        const NamedRecord found = c.lookup->Find(c.cell);
        EXPECT_EQ(found.id, c.id) << VariantToString(c.cell);
        EXPECT_EQ(found.why.text, c.why) << VariantToString(c.cell);
    }
}

TEST(RecordLookup, AnEmptyTableIsSaidOnce) {
    const SubjectInfoIndex none;
    const NamedRecord found = RecordLookup(none, {.what = "科目"}).FindText("语文");
    EXPECT_EQ(found.id, "");
    EXPECT_EQ(found.why.text, "课程表中还没有科目,请先录入科目");
    EXPECT_TRUE(found.why.once);
}

}  // namespace
