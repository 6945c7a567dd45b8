/*
 * Checks the danshuangke rules: the subject and lesson-count choices for a class, setting each
 * week half of a pending DanshuangkeSetting, the pair and type rules checked on add, list texts,
 * deletion, and the refresh steps for each hint. The fixture attaches a ScriptedHost so refusals
 * and hints can be read back, and builds a grade 001 with six subjects of four types. It keeps one
 * setting that Set edits for class 00101 through SetDanshuangkeHalf. Lessons() flattens every
 * stored record into one string so whole tables compare at once.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "document/course_doc_hint.h"
#include "platform/format.h"
#include "support/scripted_host.h"
#include "views/assignment/core/assignment_fixture.h"
#include "views/assignment/core/danshuangke_rules.h"

namespace {

using Texts = std::vector<std::string>;

// Drops the ids so a box compares by its display texts alone.
Texts TextsOf(const std::vector<BoxEntry>& entries) {
    Texts out;
    for (const BoxEntry& e : entries) out.push_back(e.text);
    return out;
}

// Joins the cells with '|' and no leading separator; for example {"a", "b"} becomes "a|b".
Texts Joined(const std::vector<std::vector<std::string>>& rows) {
    Texts out;
    for (const auto& r : rows) {
        std::string line;
        for (std::size_t c = 0; c < r.size(); ++c) line += (c ? "|" : "") + r[c];
        out.push_back(line);
    }
    return out;
}

// Adapts list rows to the cell-vector overload above.
Texts Joined(const std::vector<DanshuangkeListRow>& rows) {
    std::vector<std::vector<std::string>> texts;
    for (const auto& r : rows) texts.push_back(r.texts);
    return Joined(texts);
}

// Grade 001 (classes 00101, 00102), grade 002 (00201, no grade courses). Subjects Math
// (000, 1, 4 a week), Art (001, 1, 4), Read (002, 2, 2), Eve (003, 3, 2), Self (004, 4, 2),
// Quiet (005, 4, 2). Teachers Ann (0000), Bob (0001).
class Danshuangke : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Grade("001", 2).Grade("002", 1);
        doc.Class("00101", 40, "一(1)").Class("00102", 40, "一(2)").Class("00201", 40, "二(1)");
        doc.Subject("000", 1, "Math").Subject("001", 1, "Art").Subject("002", 2, "Read");
        doc.Subject("003", 3, "Eve").Subject("004", 4, "Self").Subject("005", 4, "Quiet");
        doc.Teacher("0000", "Ann").Teacher("0001", "Bob");
        doc.GradeCourse("001", "000", 4).GradeCourse("001", "001", 4).GradeCourse("001", "002", 2);
        doc.GradeCourse("001", "003", 2).GradeCourse("001", "004", 2).GradeCourse("001", "005", 2);
    }
    const CourseDocData& D() const { return doc.Data(); }
    // Fixes the class to 00101 and writes into the fixture's setting, which persists across calls
    // within a test.
    bool Set(WeekHalf half, const std::string& subject, const std::string& teacher, int count) {
        return SetDanshuangkeHalf(D(), setting, half, "00101", subject, teacher, count);
    }
    // Each line is id|class|num followed by one subject/teacher/ds part per half.
    Texts Lessons() const {
        Texts out;
        const DanshuangkeIndex t = doc.GetDanshuangkeList();
        for (int i = 0; i < t.GetBCount(); ++i) {
            const jgDanshuangKeB b = t.GetBAt(i);
            std::string row = b.id + "|" + b.banji + "|" + FormatInt(b.num);
            // A record's halves sit in the index range from FindFirstTById to FindLastTById. A
            // negative first index yields no halves.
            for (int k = t.FindFirstTById(b.id); k >= 0 && k <= t.FindLastTById(b.id); ++k) {
                const jgDanshuangKeT h = t.GetTAt(k);
                row += "|" + h.subject + "/" + h.teacher + "/" + FormatInt(h.ds);
            }
            out.push_back(row);
        }
        return out;
    }

    ScriptedHost host;
    SchoolDoc doc;
    DanshuangkeSetting setting;
};

TEST_F(Danshuangke, SubjectsAndCountOfTheClass) {
    // A filter of -100 lists every subject of the grade, sorted by name. Filter 4 keeps only the
    // two self-study subjects.
    EXPECT_EQ(TextsOf(DanshuangkeSubjectEntries(D(), "00101", -100)),
              (Texts{"Art (正课)", "Eve (晚自习)", "Math (正课)", "Quiet (自习)", "Read (早读)", "Self (自习)"}));
    EXPECT_EQ(TextsOf(DanshuangkeSubjectEntries(D(), "00101", 4)), (Texts{"Quiet (自习)", "Self (自习)"}));
    EXPECT_TRUE(DanshuangkeSubjectEntries(D(), "00201", -100).empty());  // no grade courses
    EXPECT_TRUE(DanshuangkeSubjectEntries(D(), "", -100).empty());

    // Math is 4 a week and Ann already has 1, so 3 are free. The requested 7 is clamped to a
    // maximum of 3, with a minimum of 1.
    doc.Xuanke("0000", "00101", "000", 1);
    const LessonCount c = DanshuangkeLessonCount(D(), "00101", "000", 7);
    EXPECT_EQ(c.minimum, 1);
    EXPECT_EQ(c.maximum, 3);
    EXPECT_EQ(c.value, 3);
    // With no subject the maximum is 0, and the passed value 7 is kept unchanged.
    const LessonCount keep = DanshuangkeLessonCount(D(), "00101", "", 7);
    EXPECT_EQ(keep.maximum, 0);
    EXPECT_EQ(keep.value, 7);
    EXPECT_EQ(DanshuangkeBanjiCaption(D(), "00101"), "班级:一(1)");
}

TEST_F(Danshuangke, HalfRefusalsInOrder) {
    struct Case {
        std::string banji, subject, teacher;
        int count;
        const char* text;
        const char* caption;
        MsgOwner owner;
    };
    // Checked in order: class, subject, teacher, then count. The first three go to the main window
    // without a caption, while the bad count uses the caption and no owner.
    const Case cases[] = {
        {"", "000", "0000", 1, kDanshuangkeNoClass, "", MsgOwner::MainWindow},
        {"00101", "", "0000", 1, kDanshuangkeNoSubject, "", MsgOwner::MainWindow},
        {"00101", "000", "", 1, kDanshuangkeNoTeacher, "", MsgOwner::MainWindow},
        {"00101", "000", "0000", 0, kDanshuangkeBadCount, kDanshuangkeCaption, MsgOwner::None},
    };
    for (const Case& c : cases) {
        host.Clear();
        EXPECT_FALSE(SetDanshuangkeHalf(D(), setting, WeekHalf::Odd, c.banji, c.subject, c.teacher, c.count));
        ASSERT_EQ(host.messages.size(), 1u) << c.text;
        EXPECT_EQ(host.messages[0].text, c.text);
        EXPECT_EQ(host.messages[0].caption, c.caption);
        EXPECT_EQ(host.messages[0].owner, c.owner);
    }
    // No refused call touches the setting.
    EXPECT_EQ(setting, DanshuangkeSetting{});
    // Self-study ignores the teacher list.
    host.Clear();
    EXPECT_TRUE(Set(WeekHalf::Even, "004", "0001", 2));
    EXPECT_TRUE(host.messages.empty());
    // The fields are odd teacher, even teacher, odd subject, even subject and count, and the even
    // half is stored without Bob.
    EXPECT_EQ(setting, (DanshuangkeSetting{"", "", "", "004", 2}));
}

TEST_F(Danshuangke, PairRulesOfTheTwoHalves) {
    struct Case {
        std::string oddSubject, oddTeacher;
        int oddCount;
        WeekHalf second;
        std::string subject, teacher;
        int count;
        const char* refusal;  // nullptr: accepted
    };
    // The same subject and teacher in both halves is refused, while another teacher is accepted.
    // Two self-study halves on the same subject are refused even when a teacher is given. A count
    // that differs from the set half is refused with the message for the even half.
    const Case cases[] = {
        {"000", "0000", 2, WeekHalf::Even, "000", "0000", 2, kDanshuangkeEvenSame},
        {"000", "0000", 2, WeekHalf::Even, "000", "0001", 2, nullptr},
        {"004", "", 2, WeekHalf::Even, "004", "0000", 2, kDanshuangkeEvenSame},
        {"004", "", 2, WeekHalf::Even, "005", "", 2, nullptr},
        {"004", "", 2, WeekHalf::Even, "000", "0000", 2, nullptr},
        {"000", "0000", 2, WeekHalf::Even, "001", "0001", 1, kDanshuangkeEvenCountDiffers},
    };
    for (const Case& c : cases) {
        setting = {};
        // Each case starts from an empty setting with an accepted odd half, and a refusal must
        // leave that half exactly as it was.
        ASSERT_TRUE(Set(WeekHalf::Odd, c.oddSubject, c.oddTeacher, c.oddCount));
        const DanshuangkeSetting before = setting;
        host.Clear();
        const bool stored = Set(c.second, c.subject, c.teacher, c.count);
        EXPECT_EQ(stored, c.refusal == nullptr) << c.subject;
        if (c.refusal) {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, c.refusal);
            EXPECT_EQ(host.messages[0].caption, kDanshuangkeCaption);
            EXPECT_EQ(setting, before);
        }
    }
    // Button 1016 against a set even half; setting a half again replaces it.
    setting = {};
    ASSERT_TRUE(Set(WeekHalf::Even, "000", "0000", 2));
    host.Clear();
    EXPECT_FALSE(Set(WeekHalf::Odd, "000", "0000", 2));
    EXPECT_EQ(host.messages.at(0).text, kDanshuangkeOddSame);
    host.Clear();
    EXPECT_FALSE(Set(WeekHalf::Odd, "001", "0000", 3));
    EXPECT_EQ(host.messages.at(0).text, kDanshuangkeOddCountDiffers);
    // The odd attempts were refused, so only the even half is set. The last set replaces the even
    // subject, teacher and count.
    ASSERT_TRUE(Set(WeekHalf::Even, "001", "0001", 3));
    EXPECT_EQ(setting, (DanshuangkeSetting{"", "0001", "", "001", 3}));
}

TEST_F(Danshuangke, AddChecksTypesAndFreeLessons) {
    struct Case {
        std::string odd, oddTeacher, even, evenTeacher;
        const char* refusal;
    };
    // Types are written odd/even in the comments. A self-study odd half accepts any even type.
    const Case cases[] = {
        {"000", "0000", "001", "0001", nullptr},            // 1/1
        {"000", "0000", "004", "", nullptr},                // 1/4
        {"000", "0000", "002", "0001", kDanshuangkeRegularPair},  // 1/2
        {"003", "0000", "002", "0001", kDanshuangkeEveningPair},  // 3/2
        {"002", "0000", "003", "0001", kDanshuangkeReadingPair},  // 2/3
        {"004", "", "002", "0001", nullptr},                // 4/anything
        {"005", "", "003", "0001", nullptr},
    };
    for (const Case& c : cases) {
        host.Clear();
        // Count 1 keeps every case within the 4 free lessons of Math and Art.
        setting = {c.oddTeacher, c.evenTeacher, c.odd, c.even, 1};
        const bool added = AddDanshuangkeChecked(doc, "00101", setting);
        EXPECT_EQ(added, c.refusal == nullptr) << c.odd << "/" << c.even;
        if (c.refusal) {
            EXPECT_EQ(host.messages.at(0).text, c.refusal);
            EXPECT_EQ(setting.count, 1);
        } else {
            // A successful add resets the setting and sends exactly one add hint.
            EXPECT_EQ(setting, DanshuangkeSetting{});
            EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_DANSHUANGKE_ADD});
        }
    }
    // Records get ids from 000 upward in the order they are added. The odd half stores ds 1 and
    // the even half ds 2.
    EXPECT_EQ(Lessons().front(), "000|00101|1|000/0000/1|001/0001/2");
    EXPECT_EQ(Lessons()[1], "001|00101|1|000/0000/1|004//2");

    host.Clear();
    // An empty even half is refused as incomplete.
    setting = {"0000", "", "000", "", 1};
    EXPECT_FALSE(AddDanshuangkeChecked(doc, "00101", setting));
    EXPECT_EQ(host.messages.at(0).text, kDanshuangkeIncomplete);
}

TEST_F(Danshuangke, AddRechecksFreeLessonsHandedOutMeanwhile) {
    // Art has 4 free lessons, and the even half claims 3.
    ASSERT_TRUE(Set(WeekHalf::Odd, "000", "0000", 3));
    ASSERT_TRUE(Set(WeekHalf::Even, "001", "0001", 3));
    // Giving Bob 2 Art lessons leaves only 2 free. The add checks again and refuses, keeping the
    // setting and storing nothing.
    doc.AddTeacherXuanke({"0001", "00101", "001", 2}, 1);
    host.Clear();
    EXPECT_FALSE(AddDanshuangkeChecked(doc, "00101", setting));
    EXPECT_EQ(host.messages.at(0).text, kDanshuangkeTooMany);
    EXPECT_EQ(setting.count, 3);
    EXPECT_TRUE(Lessons().empty());
}

TEST_F(Danshuangke, AllIdsTakenAddsNothingSilently) {
    // Takes every three-digit id from 000 to 999 in class 00102.
    for (int n = 0; n <= 999; ++n) {
        const std::string id = FormatZeroPadded(n, 3);
        doc.Danshuangke({id, "00102", 1}, {id, "0000", "000", 1, ""}, {id, "0001", "001", 2, ""});
    }
    setting = {"0000", "0001", "000", "001", 1};
    // With no id left, the add returns false without any message and leaves the setting as it was.
    EXPECT_FALSE(AddDanshuangkeChecked(doc, "00101", setting));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(setting.count, 1);
}

TEST_F(Danshuangke, ListTextsAndMissingHalves) {
    doc.Danshuangke({"001", "00102", 2}, {"001", "0000", "000", 1, ""}, {"001", "", "004", 2, ""});
    doc.Danshuangke({"000", "00101", 1}, {"000", "", "005", 1, ""}, {"000", "0001", "001", 7, ""});
    EXPECT_EQ(Joined(DanshuangkeSchoolRows(D())),
              (Texts{"000|一(1)|Quiet[自习]|Bob Art[正课]|1", "001|一(2)|Ann Math[正课]|Self[自习]|2"}));
    // The rows of one class leave out the class column.
    EXPECT_EQ(Joined(DanshuangkeRowsOfBanji(D(), "00102")), Texts{"001|Ann Math[正课]|Self[自习]|2"});
    EXPECT_TRUE(DanshuangkeRowsOfBanji(D(), "").empty());

    ASSERT_TRUE(Set(WeekHalf::Odd, "000", "0000", 1));
    // The pending setting gives an odd row and an even row, and an unset half shows empty cells.
    EXPECT_EQ(Joined(DanshuangkeLinshiRows(D(), "00101", setting)), (Texts{"一(1)|单|Math[正课]|Ann|1", "一(1)|双|||"}));
    ASSERT_TRUE(Set(WeekHalf::Even, "004", "", 1));
    EXPECT_EQ(Joined(DanshuangkeLinshiRows(D(), "00101", setting))[1], "一(1)|双|Self[自习]||1");
    EXPECT_TRUE(DanshuangkeLinshiRows(D(), "", setting).empty());

    // A half whose teacher or subject has gone is cleared.
    doc.Mut().TeacherInfo.working.Delete("0000");
    // Ann has gone, so the odd half is cleared while the even self-study half, which has no
    // teacher, stays.
    DropMissingHalves(D(), setting);
    EXPECT_EQ(setting, (DanshuangkeSetting{"", "", "", "004", 1}));
    doc.Mut().SubjectInfo.working.Delete("004");
    // With subject 004 gone the even half is cleared too, leaving the default setting.
    DropMissingHalves(D(), setting);
    EXPECT_EQ(setting, DanshuangkeSetting{});
}

TEST_F(Danshuangke, DeleteRemovesLastFirstWithTheirLessonsAndOneHint) {
    doc.Danshuangke({"000", "00101", 1}, {"000", "0000", "000", 1, ""}, {"000", "0001", "001", 2, ""});
    doc.Danshuangke({"001", "00101", 1}, {"001", "0000", "002", 1, ""}, {"001", "", "004", 2, ""});
    doc.Danshuangke({"002", "00102", 1}, {"002", "0000", "000", 1, ""}, {"002", "0001", "001", 2, ""});
    // Gives each record one lesson linked through DanshuangID, with ids 00001 to 00003.
    int n = 0;
    for (const char* id : {"000", "001", "002"}) {
        jgCourseAll l;
        l.id = FormatZeroPadded(++n, 5);
        l.banji = std::string(id) == "002" ? "00102" : "00101";
        l.subject = "000";
        l.teacher = "0000";
        l.DanshuangID = id;
        l.type = 3;
        l.ds = 1;
        l.ts = Ts(1, n, 1);
        doc.Lesson(l);
    }
    // An id with no record counts as nothing selected.
    EXPECT_FALSE(DeleteDanshuangkeRows(doc, {"009"}));
    EXPECT_EQ(host.messages.at(0).text, kDanshuangkeNothingSelected);
    host.Clear();
    // Records 000 and 002 go together with their lessons. Record 001 and its lesson stay, and one
    // delete hint comes last among the hints.
    ASSERT_TRUE(DeleteDanshuangkeRows(doc, {"000", "002"}));
    EXPECT_EQ(Lessons(), Texts{"001|00101|1|002/0000/1|004//2"});
    ASSERT_EQ(D().CourseAll.working.GetCount(), 1);
    EXPECT_EQ(D().CourseAll.working.GetAtById(0).DanshuangID, "001");
    const std::vector<int> codes = host.HintCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_DANSHUANGKE_DELETE), 1);
    EXPECT_EQ(codes.back(), HINT_DANSHUANGKE_DELETE);
}

TEST(DanshuangkeSteps, HintsRefillInTheTablesOrder) {
    using S = DanshuangkeStep;
    EXPECT_EQ(DanshuangkeStepsFor(HINT_DANSHUANGKE_DELETE),
              (std::vector<S>{S::FillBanjiRows, S::FillSchoolRows, S::FillSubjectBox, S::ShowRemaining}));
    // A class update fills the pending rows twice: once with the lists and again after the class
    // box.
    EXPECT_EQ(DanshuangkeStepsFor(HINT_BANJIINFO_UPDATE),
              (std::vector<S>{S::FillBanjiRows, S::FillSchoolRows, S::FillLinshiRows, S::FillClassBox, S::FillLinshiRows}));
    EXPECT_EQ(DanshuangkeStepsFor(HINT_SUBJECTINFO_DELETE),
              (std::vector<S>{S::FillSubjectBox, S::DropMissingHalves, S::FillLinshiRows}));
    EXPECT_EQ(DanshuangkeStepsFor(HINT_TEACHERINFO_DELETE),
              (std::vector<S>{S::FillTeacherBox, S::DropMissingHalves, S::FillLinshiRows}));
    // Deleting lessons triggers no step in this view.
    EXPECT_TRUE(DanshuangkeStepsFor(HINT_COURSEALL_DELETE).empty());
}

}  // namespace
