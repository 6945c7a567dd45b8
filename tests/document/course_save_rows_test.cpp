// Rows the save finds by their date or by their row number: substitute records and holidays
// as other programs write them, keys held more than once, deletes that take every row naming
// a record, and a table without a rowid.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "document/course_rows.h"
#include "document/course_save_fixtures.h"
#include "document/values.h"
#include "platform/format.h"
#include "support/course_doc_rows.h"
#include "support/course_file_builder.h"
#include "support/school_file.h"

namespace course_save_test {
namespace {

// The working substitute record whose substitute is `who`, the holiday whose reason is.
jgDaike LessonOf(const CCourseDoc& doc, std::string_view who) { return WorkingRow<kDaike, &jgDaike::DTeacher>(doc, who); }
jgFangjia HolidayOf(const CCourseDoc& doc, std::string_view who) {
    return WorkingRow<kFangjia, &jgFangjia::yuanyin>(doc, who);
}

// Dates as other programs write them: each row is the record the list shows for it, and
// goes or changes with that record; the row of the second beside it and the rows without
// a date stay.
TEST_F(CourseSaveTest, SubstituteAndHolidayRowsGoAndChangeWithTheRecordsTheListShows) {
    const double midnight = DateTime::FromFields(2024, 3, 4).GetDays();
    const auto at = [&](double base, double seconds) { return CellValue(base + seconds / 86400.0); };
    // 1899-12-28 06:00 is -2.25: before day 0 the time counts forward from the day's number.
    struct Case {
        const char* name;
        CellValue stored;
        CellValue beside;  // the next second
    } const cases[] = {
        {"a whole second", at(midnight, 0), at(midnight, 1)},
        {"0.3 s past a midnight", at(midnight, 0.3), at(midnight, 1.3)},
        {"0.3 s before a midnight", at(midnight, -0.3), at(midnight, 0.7)},
        {"00:00:01.3", at(midnight, 1.3), at(midnight, 2.3)},
        {"text", CellValue("2024-03-04 08:00:00"), CellValue("2024-03-04 08:00:01")},
        {"text of day 0", CellValue("1899-12-30 00:00:00"), CellValue("1899-12-30 00:00:01")},
        {"0.3 s past 06:00 of 1899-12-28", at(-2.25, -0.3), at(-2.25, -1.3)},
    };
    const int count = static_cast<int>(std::size(cases));
    const auto slot = [](int k) { return Timeslice{1, k + 1, 1}; };
    // Rows named by their rowid, and rows named by nothing: found by key and date.
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "rows named by their rowid" : "rows named by nothing");
        file = dir / (named ? "named.qh" : "unnamed.qh");
        {
            CourseFileBuilder b(file);
            if (!named) b.TakeRowIdNames(kDaike).TakeRowIdNames(kFangjia);
            for (int k = 0; k < count; ++k) {
                const CellValue ts(slot(k).GetCode());
                for (const auto& [who, riqi] : {std::pair<const char*, CellValue>{"甲", cases[k].stored},
                                                {"甲", cases[k].beside},
                                                {"甲", CellValue()},
                                                {"乙", cases[k].stored}}) {
                    b.RowByName(kDaike, {{"qteacher", who}, {"dteacher", "丁"}, {"beizhu", ""}, {"ts", ts}, {"riqi", riqi}});
                    b.RowByName(kFangjia,
                                {{"banji", who == std::string("甲") ? "00101" : "00102"}, {"beizhu", ""}, {"ts", ts},
                                 {"riqi", riqi}});
                }
            }
        }
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(cases[k].name);
            const DateTime date = VariantToDate(cases[k].stored);
            ASSERT_TRUE(date.IsValid());
            const DaikeIndex& lessons = doc.Data().Daike.working;
            const int gone = lessons.Find("甲", date, slot(k));
            const int kept = lessons.Find("乙", date, slot(k));
            ASSERT_GE(gone, 0);
            ASSERT_GE(kept, 0);
            const jgDaike lesson = lessons.GetAt(kept);
            doc.DeleteDaike(lessons.GetAt(gone), 0);
            jgDaike changedLesson = lesson;
            changedLesson.beizhu = "改";
            doc.DeleteDaike(lesson, 0);
            doc.AddDaike(changedLesson, 0);

            const FangjiaIndex& holidays = doc.Data().Fangjia.working;
            jgFangjia probe;
            probe.riqi = date;
            probe.ts = slot(k);
            probe.banji = "00101";
            ASSERT_GE(holidays.Find(probe), 0);
            doc.DeleteFangjia(holidays.GetAt(holidays.Find(probe)), 0);
            probe.banji = "00102";
            ASSERT_GE(holidays.Find(probe), 0);
            const jgFangjia holiday = holidays.GetAt(holidays.Find(probe));
            jgFangjia changedHoliday = holiday;
            changedHoliday.beizhu = "改";
            doc.DeleteFangjia(holiday, 0);
            doc.AddFangjia(changedHoliday, 0);
        }
        // A date the document itself leaves empty is found by the rows without one, as ever.
        jgDaike undated;
        undated.qTeacher = "丙";
        undated.riqi = DateTime::MakeNull();
        undated.ts = slot(0);
        doc.AddDaike(undated, 0);
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(Count("Daike WHERE qteacher='丙' AND riqi IS NULL"), 1);
        doc.DeleteDaike(undated, 0);
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_EQ(Count("Daike WHERE qteacher='丙'"), 0);

        CCourseDoc back;
        Reload(back);
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(cases[k].name);
            const DateTime date = VariantToDate(cases[k].stored);
            const std::string ts = FormatInt(slot(k).GetCode());
            // Of the first teacher's and class's rows, the one beside and the undated one stay.
            EXPECT_EQ(Count("Daike WHERE qteacher='甲' AND ts=" + ts), 2);
            EXPECT_EQ(Count("Daike WHERE qteacher='甲' AND riqi IS NULL AND ts=" + ts), 1);
            EXPECT_EQ(Count("Fangjia WHERE banji='00101' AND ts=" + ts), 2);
            EXPECT_EQ(Count("Fangjia WHERE banji='00101' AND riqi IS NULL AND ts=" + ts), 1);
            const DaikeIndex& lessons = back.Data().Daike.stored;
            EXPECT_LT(lessons.Find("甲", date, slot(k)), 0);
            EXPECT_GE(lessons.Find("甲", VariantToDate(cases[k].beside), slot(k)), 0);
            // The second teacher's and class's row changed, its date as it was written.
            EXPECT_EQ(Count("Daike WHERE qteacher='乙' AND ts=" + ts), 1);
            EXPECT_EQ(Count("Daike WHERE qteacher='乙' AND beizhu='改' AND ts=" + ts), 1);
            EXPECT_EQ(Count("Fangjia WHERE banji='00102' AND beizhu='改' AND ts=" + ts), 1);
            const int changed = lessons.Find("乙", date, slot(k));
            ASSERT_GE(changed, 0);
            EXPECT_EQ(lessons.GetAt(changed).beizhu, "改");
        }
        EXPECT_EQ(Count("Daike WHERE qteacher='乙' AND typeof(riqi)='text'"), 2);  // the two cases of text
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

// Rows of one key that another program wrote two or three times are records of their own:
// deleting or changing one through the document takes or rewrites that row alone, and the
// reopened file holds exactly the records the list showed.
TEST_F(CourseSaveTest, OneRowOfAKeyHeldMoreThanOnceGoesAndChangesAlone) {
    const double midnight = DateTime::FromFields(2024, 3, 4).GetDays();
    struct Case {
        const char* name;
        std::vector<double> seconds;       // each row's date: seconds past the midnight
        std::vector<std::string> others;   // each row's substitute (a holiday's reason)
        std::vector<std::string> notes;
    } const cases[] = {
        {"exact duplicates", {0, 0}, {"丁", "丁"}, {"", ""}},
        {"exact duplicates, three", {0, 0, 0}, {"丁", "丁", "丁"}, {"", "", ""}},
        {"0.3 s apart", {0, 0.3}, {"丁", "丁"}, {"", ""}},
        {"0.3 s apart, three", {0, 0.3, 0.6}, {"丁", "丁", "丁"}, {"", "", ""}},
        {"another substitute", {0, 0}, {"丁", "戊"}, {"", ""}},
        {"another substitute, three", {0, 0, 0}, {"丁", "戊", "己"}, {"", "", ""}},
        {"another note", {0, 0}, {"丁", "丁"}, {"甲", "乙"}},
        {"another note, three", {0, 0, 0}, {"丁", "丁", "丁"}, {"甲", "乙", "丙"}},
    };
    const CellValue ts(Timeslice{1, 1, 1}.GetCode());
    int round = 0;
    for (const Case& c : cases) {
        for (std::size_t chosen = 0; chosen < c.seconds.size(); ++chosen) {
            for (const bool change : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (change ? ", changed " : ", deleted ") + std::to_string(chosen));
                file = dir / ("held" + std::to_string(round++) + ".qh");
                {
                    CourseFileBuilder b(file);
                    for (std::size_t k = 0; k < c.seconds.size(); ++k) {
                        const CellValue riqi(midnight + c.seconds[k] / 86400.0);
                        b.RowByName(kDaike, {{"qteacher", "甲"}, {"dteacher", c.others[k]}, {"beizhu", c.notes[k]},
                                             {"ts", ts}, {"riqi", riqi}});
                        b.RowByName(kFangjia, {{"banji", "00101"}, {"yuanyin", c.others[k]}, {"beizhu", c.notes[k]},
                                               {"ts", ts}, {"riqi", riqi}});
                    }
                    // A row of another key, which stays as it is.
                    b.RowByName(kDaike, {{"qteacher", "乙"}, {"dteacher", "丁"}, {"ts", ts}, {"riqi", midnight}});
                    b.RowByName(kFangjia, {{"banji", "00102"}, {"ts", ts}, {"riqi", midnight}});
                }
                CCourseDoc one;
                one.SetHost(&host);
                g_pCourseDoc = &one;
                ASSERT_EQ(one.OpenCourseFile(file.string()), 1);

                // The chosen row of the key, in the list's order, and what the list shows after.
                const DaikeIndex& lessons = one.Data().Daike.working;
                const int first = lessons.Find("甲", DateTime::FromDays(midnight), Timeslice{1, 1, 1});
                ASSERT_GE(first, 0);
                const jgDaike lesson = lessons.GetAt(first + static_cast<int>(chosen));
                std::vector<std::string> lessonsShown;
                for (int i = 0; i < lessons.GetCount(); ++i)
                    if (i != first + static_cast<int>(chosen)) lessonsShown.push_back(RowText(lessons.GetAt(i)));
                const FangjiaIndex& holidays = one.Data().Fangjia.working;
                std::vector<int> ofKey;
                for (int i = 0; i < holidays.GetCount(); ++i)
                    if (holidays.GetAt(i).banji == "00101") ofKey.push_back(i);
                ASSERT_EQ(ofKey.size(), c.seconds.size());
                const jgFangjia holiday = holidays.GetAt(ofKey[chosen]);
                std::vector<std::string> holidaysShown;
                for (int i = 0; i < holidays.GetCount(); ++i)
                    if (i != ofKey[chosen]) holidaysShown.push_back(RowText(holidays.GetAt(i)));

                one.DeleteDaike(lesson, 0);
                one.DeleteFangjia(holiday, 0);
                if (change) {
                    jgDaike changedLesson = lesson;
                    changedLesson.DTeacher = "改";
                    changedLesson.beizhu = "改";
                    one.AddDaike(changedLesson, 0);
                    lessonsShown.push_back(RowText(changedLesson));
                    jgFangjia changedHoliday = holiday;
                    changedHoliday.yuanyin = "改";
                    changedHoliday.beizhu = "改";
                    one.AddFangjia(changedHoliday, 0);
                    holidaysShown.push_back(RowText(changedHoliday));
                }
                std::sort(lessonsShown.begin(), lessonsShown.end());
                std::sort(holidaysShown.begin(), holidaysShown.end());
                EXPECT_EQ(SortedTexts<kDaike>(one.Data().Daike.working), lessonsShown);
                EXPECT_EQ(SortedTexts<kFangjia>(one.Data().Fangjia.working), holidaysShown);

                ASSERT_EQ(one.SaveCourseFile(), 1);
                EXPECT_TRUE(host.messages.empty());
                CCourseDoc back;
                Reload(back);
                EXPECT_EQ(SortedTexts<kDaike>(back.Data().Daike.stored), lessonsShown);
                EXPECT_EQ(SortedTexts<kFangjia>(back.Data().Fangjia.stored), holidaysShown);
                g_pCourseDoc = &doc;
            }
        }
    }
}

// The working rows of every table (the stored ones with `stored`) that hold one of `ids` in
// a column, as "table: row".
std::vector<std::string> RowsNaming(const CourseDocData& d, const std::vector<std::string>& ids, bool stored = false) {
    std::vector<std::string> out;
    ForEachGroupTable([&]<CourseTable T>() {
        const auto& g = CourseGroup<T>(d);
        for (const auto& r : BlockRows<T>(stored ? g.stored : g.working))
            for (const CellValue& v : CourseRowValues(r))
                if (std::find(ids.begin(), ids.end(), VariantToString(v)) != ids.end()) {
                    out.push_back(std::string(CourseTableDef(T).name) + ": " + RowText(r));
                    break;
                }
    });
    return out;
}

// A file another program wrote may hold a row twice (the tables have no unique key), and a
// teacher may head two classes. A delete of a record, alone or among many, takes every row
// that names it, and every row of a key it takes (the save deletes the stored rows of a
// key by the key): the document and the reopened file hold the same rows, none naming it.
TEST_F(CourseSaveTest, ADeleteTakesEveryRowThatNamesTheRecord) {
    const auto lesson = [](const char* id, const char* banji, const char* subject, const char* teacher) {
        jgCourseAll l;
        l.id = id, l.banji = banji, l.subject = subject, l.teacher = teacher, l.ts = Timeslice{1, 1, 1}, l.type = 1;
        return l;
    };
    // Teacher 0004 and subject 104 are named only by their assignment and grade course.
    const auto write = [&] {
        CourseFileBuilder b(file);
        for (const char* id : {"101", "102", "103"}) b.Add<kSubjectInfo>({id, id, id, 1});
        b.Add<kGradeInfo>({"007", "高一", "高一", 3});
        for (const char* id : {"00701", "00702", "00703"}) b.Add<kBanjiInfo>({id, id, id, "", 40});
        for (const char* id : {"0001", "0002", "0003"}) b.Add<kTeacherInfo>({id, id, id, "", ""});
        for (int num : {5, 4}) {
            b.Add<kTeacherXuanke>({"0001", "00701", "101", num});
            b.Add<kTeacherXuanke>({"0002", "00702", "102", num});
            b.Add<kTeacherXuanke>({"0004", "00701", "103", num});
            b.Add<kGradeXuanke>({"007", "102", num, ""});
            b.Add<kGradeXuanke>({"007", "104", num, ""});
            b.Add<kTeacherResKepai>({"0001", Timeslice{3, 2, 1}, num});
            b.Add<kTeacherResKepai>({"0002", Timeslice{3, 2, 1}, num});
            b.Add<kBanzhuren>({"00703", "0003"});
            b.Add<kKaochang_Banji>({"K1", "00702", 40});
        }
        b.Add<kTeacherXuanke>({"0003", "00703", "103", 3});
        b.Add<kGradeXuanke>({"007", "101", 5, ""});
        b.Add<kGradeXuanke>({"007", "103", 3, ""});
        b.Add<kBanzhuren>({"00701", "0001"}).Add<kBanzhuren>({"00702", "0001"});
        // Two lessons of one id, the other teacher's first: the delete of 0001 must not
        // take that one alone.
        b.Add<kCourseAll>(lesson("90000", "00703", "103", "0003"));
        b.Add<kCourseAll>(lesson("90000", "00701", "101", "0001"));
        b.Add<kCourseAll>(lesson("90001", "00702", "102", "0002"));
        b.Add<kCourseAll>(lesson("90002", "00701", "103", "0004"));
    };
    const auto teacher = [&](const char* id) { return doc.Data().TeacherInfo.working.GetById(id); };
    const auto subject = [&](const char* id) { return doc.Data().SubjectInfo.working.GetById(id); };
    const jgTeacherXuanke assignment{"0004", "00701", "103", 0};
    const jgGradeXuanke course{"007", "104", 0, ""};
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> gone;  // what no row may name after
    } const cases[] = {
        {"a teacher", [&] { doc.DeleteTeacherInfo(teacher("0001"), 0); }, {"0001"}},
        {"teachers", [&] { doc.DeleteTeacherInfoMany({teacher("0001"), teacher("0002")}, 0); }, {"0001", "0002"}},
        {"a class", [&] { doc.DeleteBanjiInfo(doc.Data().BanjiInfo.working.GetById("00702"), 0); }, {"00702"}},
        {"classes", [&] { doc.UpdateGradeInfo({"007", "高一", "高一", 1}, 0); }, {"00702", "00703"}},
        {"a subject", [&] { doc.DeleteSubjectInfo(subject("102"), 0); }, {"102"}},
        {"subjects", [&] { doc.DeleteSubjectInfoMany({subject("102"), subject("103")}, 0); }, {"102", "103"}},
        {"an assignment", [&] { doc.DeleteTeacherXuanke(assignment, 0); }, {"0004"}},
        {"assignments", [&] { doc.DeleteTeacherXuankeMany({{"0002", "00702", "102", 0}, assignment}, 0); },
         {"0004"}},
        {"a grade course", [&] { doc.DeleteGradeXuanke(course, 0); }, {"104"}},
        {"grade courses", [&] { doc.DeleteGradeXuankeMany({{"007", "101", 0, ""}, course}, 0); }, {"104"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file = dir / ("twice" + std::to_string(round++) + ".qh");
        write();
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        ASSERT_EQ(RowsNaming(doc.Data(), c.gone).empty(), false);
        c.change();
        EXPECT_EQ(RowsNaming(doc.Data(), c.gone), std::vector<std::string>{});
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty());
        ExpectFileHoldsWorkingRows();
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

// A lowered class or room count drops a class or room that the file holds twice as the
// delete of that class or room alone does: the same hints (each once, and the count's own
// at the end), and no row naming it, in the document or in the saved file.
TEST_F(CourseSaveTest, ALoweredCountDropsARowHeldTwiceAsItsOwnDeleteDoes) {
    const auto write = [&] {
        CourseFileBuilder b(file);
        b.Add<kSubjectInfo>({"101", "语文", "语文", 1});
        b.Add<kGradeInfo>({"007", "高一", "高一", 3});
        b.Add<kJiaoshiInfo>({"005", "机房", "机房", 3});
        b.Add<kTeacherInfo>({"0001", "张三", "张三", "", ""});
        for (const char* id : {"00701", "00702", "00703", "00703"}) b.Add<kBanjiInfo>({id, id, id, "", 40});
        for (const char* id : {"00501", "00502", "00503", "00503"}) b.Add<kJiaoshiBanjiInfo>({id, id, id, 50});
        b.Add<kGradeXuanke>({"007", "101", 4, ""});
        b.Add<kTeacherXuanke>({"0001", "00703", "101", 4});
        b.Add<kBanzhuren>({"00703", "0001"});
        for (int day : {1, 2}) {
            jgCourseAll l;
            l.id = "9000" + std::to_string(day), l.banji = "00703", l.subject = "101", l.teacher = "0001";
            l.ts = Timeslice{day, 1, 1}, l.type = 1, l.JiaoshiBanji = "00503";
            b.Add<kCourseAll>(l);
        }
    };
    struct Case {
        const char* name;
        std::function<void()> single, lowered;
        int countHint;
        const char* gone;
    } const cases[] = {
        {"a class", [&] { doc.DeleteBanjiInfo(doc.Data().BanjiInfo.working.GetById("00703"), 0); },
         [&] { doc.UpdateGradeInfo({"007", "高一", "高一", 2}, 0); }, HINT_BANJIINFO_DELETE, "00703"},
        {"a room", [&] { doc.DeleteJiaoshiBanjiInfo(doc.Data().JiaoshiBanjiInfo.working.GetById("00503"), 0); },
         [&] { doc.UpdateJiaoshiInfo({"005", "机房", "机房", 2}, 0); }, HINT_JIAOSHIBANJIINFO_DELETE, "00503"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> hints;
        for (const bool lowered : {false, true}) {
            file = dir / ("held" + std::to_string(round++) + ".qh");
            write();
            ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
            host.Clear();
            (lowered ? c.lowered : c.single)();
            if (!lowered) {
                hints = host.HintCodes();
                hints.push_back(c.countHint);
            } else {
                EXPECT_EQ(host.HintCodes(), hints);
            }
            EXPECT_TRUE(host.messages.empty());
            EXPECT_EQ(RowsNaming(doc.Data(), {c.gone}), std::vector<std::string>{});
            ASSERT_EQ(doc.SaveCourseFile(), 1);
            ExpectFileHoldsWorkingRows();
            ASSERT_EQ(doc.CloseCourseFile(), 1);
        }
    }
}

// Each change the document makes to substitute records and holidays reaches the row that
// its record's number names, whichever way it comes: the file then holds what the lists show.
TEST_F(CourseSaveTest, EachChangeReachesTheRowItsNumberNames) {
    const DateTime date = DateTime::FromFields(2024, 3, 4);
    // A record of the key 甲 in period `period`, its substitute (a holiday: its reason) `who`.
    const auto lesson = [&](int period, const char* who) {
        jgDaike r;
        r.qTeacher = "甲", r.DTeacher = who, r.riqi = date, r.ts = Timeslice{1, period, 1};
        return r;
    };
    const auto holiday = [&](int period, const char* who) {
        jgFangjia r;
        r.banji = "00101", r.yuanyin = who, r.riqi = date, r.ts = Timeslice{1, period, 1};
        return r;
    };
    // The first row of the key held twice, as a record of its key alone.
    const jgDaike firstLesson = lesson(1, "");
    const jgFangjia firstHoliday = holiday(1, "");
    const auto save = [&] { ASSERT_EQ(doc.SaveCourseFile(), 1); };
    struct Case {
        const char* name;
        std::function<void()> change;
    } const cases[] = {
        {"a record added after the last row went",
         [&] {
             doc.DeleteDaike(LessonOf(doc, "乙"), 0);
             doc.DeleteFangjia(HolidayOf(doc, "乙"), 0);
             save();
             doc.AddDaike(lesson(3, "戊"), 0);
             doc.AddFangjia(holiday(3, "戊"), 0);
             save();
             doc.DeleteDaike(LessonOf(doc, "戊"), 0);
             doc.DeleteFangjia(HolidayOf(doc, "戊"), 0);
         }},
        {"a record without its number deleted",
         [&] {
             doc.DeleteDaike(firstLesson, 0);
             doc.DeleteFangjia(firstHoliday, 0);
         }},
        {"a record without its number deleted in bulk", [&] { doc.DeleteDaikeMany({firstLesson}); }},
        {"both rows of a key deleted in bulk",
         [&] { doc.DeleteDaikeMany({LessonOf(doc, "丁"), LessonOf(doc, "丙")}); }},
        {"both rows of a key deleted and taken back in bulk",
         [&] {
             doc.DeleteDaikeMany({LessonOf(doc, "丁"), LessonOf(doc, "丙")});
             jgDaike back = firstLesson;
             back.beizhu = "回";
             doc.AddDaikeMany({back, back});
             save();
             doc.DeleteDaike(LessonOf(doc, ""), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file = dir / (std::string(c.name) + ".qh");
        {
            CourseFileBuilder b(file);
            b.Add<kDaike>(lesson(1, "丁")).Add<kDaike>(lesson(1, "丙")).Add<kDaike>(lesson(2, "乙"));
            b.Add<kFangjia>(holiday(1, "丁")).Add<kFangjia>(holiday(1, "丙")).Add<kFangjia>(holiday(2, "乙"));
        }
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        host.Clear();
        c.change();
        // Every record the document holds carries its number.
        const DaikeIndex& lessons = doc.Data().Daike.working;
        for (int i = 0; i < lessons.GetCount(); ++i) EXPECT_TRUE(lessons.GetAt(i).rowId) << i;
        const FangjiaIndex& holidays = doc.Data().Fangjia.working;
        for (int i = 0; i < holidays.GetCount(); ++i) EXPECT_TRUE(holidays.GetAt(i).rowId) << i;
        save();
        EXPECT_TRUE(host.messages.empty());
        ExpectFileHoldsWorkingRows();
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

// Records whose stored date is no date (NULL, '', other text) are listed like the others:
// each goes or changes by its row number (where nothing names the rows, as the rows of its
// key that hold no date), and the file then holds what the list shows.
TEST_F(CourseSaveTest, RecordsWhoseStoredDateIsNoDateGoAndChange) {
    const double midnight = DateTime::FromFields(2024, 3, 4).GetDays();
    const CellValue noDates[] = {CellValue(), CellValue(""), CellValue("abc")};
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "rows named by their rowid" : "rows named by nothing");
        file = dir / (named ? "named.qh" : "unnamed.qh");
        {
            CourseFileBuilder b(file);
            if (!named) b.TakeRowIdNames(kDaike).TakeRowIdNames(kFangjia);
            // Of each kind of no date the record in period 1 goes, the one in period 2 changes;
            // the dated one stays.
            for (int day = 1; day <= 3; ++day) {
                for (int period = 1; period <= 2; ++period) {
                    const CellValue ts(Timeslice{day, period, 1}.GetCode());
                    const CellValue& riqi = noDates[day - 1];
                    b.RowByName(kDaike, {{"qteacher", "甲"}, {"dteacher", "丁"}, {"ts", ts}, {"riqi", riqi}});
                    b.RowByName(kFangjia, {{"banji", "00101"}, {"ts", ts}, {"riqi", riqi}});
                }
            }
            const CellValue ts(Timeslice{5, 1, 1}.GetCode());
            b.RowByName(kDaike, {{"qteacher", "甲"}, {"dteacher", "丁"}, {"ts", ts}, {"riqi", midnight}});
            b.RowByName(kFangjia, {{"banji", "00101"}, {"ts", ts}, {"riqi", midnight}});
        }
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        const DaikeIndex lessons = doc.Data().Daike.working;
        for (int i = 0; i < lessons.GetCount(); ++i) {
            jgDaike r = lessons.GetAt(i);
            if (r.riqi.IsValid()) continue;
            doc.DeleteDaike(r, 0);
            r.beizhu = "改";
            if (r.ts.period == 2) doc.AddDaike(r, 0);
        }
        const FangjiaIndex holidays = doc.Data().Fangjia.working;
        for (int i = 0; i < holidays.GetCount(); ++i) {
            jgFangjia r = holidays.GetAt(i);
            if (r.riqi.IsValid()) continue;
            doc.DeleteFangjia(r, 0);
            r.beizhu = "改";
            if (r.ts.period == 2) doc.AddFangjia(r, 0);
        }
        EXPECT_EQ(doc.Data().Daike.working.GetCount(), 4);
        EXPECT_EQ(doc.Data().Fangjia.working.GetCount(), 4);
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty());
        ExpectFileHoldsWorkingRows();
        for (const std::string table : {"Daike", "Fangjia"}) {
            EXPECT_EQ(Count(table + " WHERE beizhu='改'"), 3);
            // Each changed row keeps its stored value.
            EXPECT_EQ(Count(table + " WHERE riqi IS NULL"), 1);
            EXPECT_EQ(Count(table + " WHERE riqi=''"), 1);
            EXPECT_EQ(Count(table + " WHERE riqi='abc'"), 1);
        }
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

// A table without a rowid (WITHOUT ROWID) names its rows by its primary key: one record of
// a key held twice goes or changes alone, also where the change rewrites key columns, and
// a record added there goes again by the key its row was given.
TEST_F(CourseSaveTest, ATableWithoutRowidFindsItsRowsByItsPrimaryKey) {
    const double midnight = DateTime::FromFields(2024, 3, 4).GetDays();
    const DateTime date = DateTime::FromDays(midnight);
    const Timeslice slot{1, 1, 1};
    file = dir / "without_rowid.qh";
    {
        CourseFileBuilder b(file);
        b.DropTable(kDaike).Exec(
            "CREATE TABLE Daike (qTeacher TEXT, DTeacher TEXT, banji TEXT, subject TEXT, yuanyin TEXT, beizhu TEXT, "
            "xingzhi TEXT, ts INTEGER, riqi REAL, banjiNum INTEGER, zhouci INTEGER, "
            "PRIMARY KEY (qTeacher, riqi, ts, DTeacher)) WITHOUT ROWID");
        b.DropTable(kFangjia).Exec(
            "CREATE TABLE Fangjia (banji TEXT, yuanyin TEXT, beizhu TEXT, riqi REAL, ts INTEGER, "
            "PRIMARY KEY (yuanyin, banji)) WITHOUT ROWID");
        for (const char* other : {"丁", "戊"}) {
            b.RowByName(kDaike, {{"qteacher", "甲"}, {"dteacher", other}, {"ts", 111}, {"riqi", midnight}});
            b.RowByName(kFangjia, {{"banji", "00101"}, {"yuanyin", other}, {"ts", 111}, {"riqi", midnight}});
        }
    }
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    ASSERT_EQ(doc.Data().Daike.working.GetCount(), 2);
    ASSERT_EQ(doc.Data().Fangjia.working.GetCount(), 2);

    // The second of each key changed, key columns included.
    jgDaike lesson = LessonOf(doc, "戊");
    doc.DeleteDaike(lesson, 0);
    lesson.DTeacher = "己";
    lesson.beizhu = "改";
    doc.AddDaike(lesson, 0);
    jgFangjia holiday = HolidayOf(doc, "戊");
    doc.DeleteFangjia(holiday, 0);
    holiday.yuanyin = "己";
    doc.AddFangjia(holiday, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(Count("Daike WHERE dteacher='己' AND beizhu='改'"), 1);
    EXPECT_EQ(Count("Fangjia WHERE yuanyin='己'"), 1);

    // Then deleted, by the key its change gave it.
    doc.DeleteDaike(LessonOf(doc, "己"), 0);
    doc.DeleteFangjia(HolidayOf(doc, "己"), 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);

    // A record added and deleted again, each in a save of its own.
    jgDaike added;
    added.qTeacher = "乙", added.DTeacher = "庚", added.riqi = date, added.ts = slot;
    doc.AddDaike(added, 0);
    jgFangjia addedHoliday;
    addedHoliday.banji = "00102", addedHoliday.yuanyin = "庚", addedHoliday.riqi = date, addedHoliday.ts = slot;
    doc.AddFangjia(addedHoliday, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(Count("Daike"), 2);
    doc.DeleteDaike(LessonOf(doc, "庚"), 0);
    doc.DeleteFangjia(HolidayOf(doc, "庚"), 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());

    CCourseDoc back;
    Reload(back);
    ASSERT_EQ(back.Data().Daike.stored.GetCount(), 1);
    EXPECT_EQ(back.Data().Daike.stored.GetAt(0).DTeacher, "丁");
    ASSERT_EQ(back.Data().Fangjia.stored.GetCount(), 1);
    EXPECT_EQ(back.Data().Fangjia.stored.GetAt(0).yuanyin, "丁");
    ExpectFileHoldsWorkingRows();
}

}  // namespace
}  // namespace course_save_test
