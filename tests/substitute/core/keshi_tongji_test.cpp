// The actual-lesson count, its parameters file and its workbook.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/format.h"
#include "platform/profile.h"
#include "printing/core/print_math.h"
#include "substitute/core/keshi_tongji.h"
#include "substitute/core/statistics_coefficient.h"
#include "support/keshi_tongji_walk.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"

namespace {

DateTime D(int m, int d) { return DateTime::FromFields(2024, m, d); }

// Term from 2024-09-02, a cycle of 5 days, periods 1 + 4 + 4 + 1. 张三 (T01) teaches
// 00101 on day 1 morning 1, day 2 reading 1 and day 3 evening 1, a combined lesson of
// 00101..00103 on day 4 afternoon 2 and an odd-week lesson of 00102 on day 5 morning 1.
class KeshiTongjiTest : public ::testing::Test {
protected:
    KeshiTongjiTest() {
        doc.Week(5, 1, 4, 4, 1).Grade("001");
        for (const char* c : {"00101", "00102", "00103"}) doc.Class(c);
        doc.Subject("01").Teacher("T01", "张三");
        doc.Mut().workingSchool.info.KaixueRiqi = D(9, 2);
        doc.Lesson("00001", "00101", "01", "T01", Ts(1, 1, 1));
        doc.Lesson("00002", "00101", "01", "T01", Ts(2, 1, 0));
        doc.Lesson("00003", "00101", "01", "T01", Ts(3, 1, 3));
        int id = 4;
        for (const char* c : {"00101", "00102", "00103"})
            doc.Lesson("0000" + std::to_string(id++), c, "01", "T01", Ts(4, 2, 2), 2);
        canshu.qishi_riqi = D(9, 2);
        canshu.jieshu_riqi = D(9, 11);
        canshu.heban_xishu = 0.5;
        chosen.Insert(doc.Mut().TeacherInfo.working.GetAt(0));
    }
    void OddEven(const std::string& id, const std::string& banji, int ds, const Timeslice& ts = Ts(5, 1, 1)) {
        jgCourseAll l;
        l.id = id;
        l.banji = banji;
        l.subject = "01";
        l.teacher = "T01";
        l.ts = ts;
        l.type = 3;
        l.ds = ds;
        doc.Lesson(l);
    }
    void Holiday(const DateTime& date, const Timeslice& ts, const std::string& banji) {
        jgFangjia f;
        f.riqi = date;
        f.ts = ts;
        f.banji = banji;
        doc.Mut().Fangjia.working.Insert(f);
    }
    void Substitute(const DateTime& date, const Timeslice& ts) {
        jgDaike d;
        d.qTeacher = "张三";
        d.DTeacher = "李四";
        d.riqi = date;
        d.ts = ts;
        doc.Mut().Daike.working.Insert(d);
    }
    jgKejieTongji Count() {
        const auto rows = TongjiKeshi(doc.Mut().CourseAll.working, doc.Mut().Fangjia.working,
                                      doc.Mut().Daike.working, doc.GetSchoolInfo(), canshu, chosen);
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? jgKejieTongji{} : rows[0];
    }
    SchoolDoc doc;
    KeshiTongjiCanshu canshu;
    TeacherInfoIndex chosen;
};

TEST_F(KeshiTongjiTest, FormulasOverTwoCycles) {
    OddEven("00007", "00102", 1);
    struct Case {
        int formula;
        double zhengke;
    } cases[] = {{kHebanMinusOne, 7}, {kHebanPlusOne, 8}, {kHebanPlain, 6}, {2099, 3}};
    for (const Case& c : cases) {
        canshu.heban_fangshi = c.formula;
        const jgKejieTongji row = Count();
        EXPECT_EQ(row.teacher, "张三");
        EXPECT_DOUBLE_EQ(row.zhengke, c.zhengke) << c.formula;
        EXPECT_DOUBLE_EQ(row.zaodu, 2);
        EXPECT_DOUBLE_EQ(row.wanzixi, 2);
        EXPECT_DOUBLE_EQ(row.zongjieshu, c.zhengke + 4);
    }
}

TEST_F(KeshiTongjiTest, HolidaysAndSubstitutesAreLeftOutOnRequest) {
    OddEven("00007", "00102", 1);
    Holiday(D(9, 2), Ts(1, 1, 1), "00101");
    EXPECT_DOUBLE_EQ(Count().zhengke, 6);
    canshu.fangjia = 0;
    EXPECT_DOUBLE_EQ(Count().zhengke, 7);
    canshu.fangjia = 1;
    Holiday(D(9, 5), Ts(4, 2, 2), "00102");
    EXPECT_EQ(FormatTongjiValue(Count().zhengke), "5.50");
    Substitute(D(9, 3), Ts(2, 1, 0));
    EXPECT_DOUBLE_EQ(Count().zaodu, 1);
    canshu.daike = 0;
    EXPECT_DOUBLE_EQ(Count().zaodu, 2);
}

TEST_F(KeshiTongjiTest, OneCombinedClassOnHoliday) {
    OddEven("00007", "00102", 1);
    Holiday(D(9, 5), Ts(4, 2, 2), "00102");
    EXPECT_EQ(FormatTongjiValue(Count().zhengke), "6.50");
}

TEST_F(KeshiTongjiTest, CombinedLessonWithEveryClassOnHolidayStillWeighs) {
    for (const char* c : {"00101", "00102", "00103"}) Holiday(D(9, 5), Ts(4, 2, 2), c);
    canshu.jieshu_riqi = canshu.qishi_riqi = D(9, 5);
    const std::pair<int, double> cases[] = {{kHebanMinusOne, 0.5}, {kHebanPlusOne, 1.0}, {kHebanPlain, 0.0}};
    for (const auto& [formula, weight] : cases) {
        canshu.heban_fangshi = formula;
        EXPECT_DOUBLE_EQ(Count().zhengke, weight) << formula;
    }
}

TEST_F(KeshiTongjiTest, OddAndEvenWeeks) {
    // Week 1 is 09-02..09-06, week 2 09-07..09-11, week 3 from 09-12. From 09-06 to 09-16
    // the other lessons give 正课 6 (day 1 twice, the combined lesson twice).
    canshu.qishi_riqi = D(9, 6);
    canshu.jieshu_riqi = D(9, 16);
    OddEven("00007", "00102", 2);
    EXPECT_DOUBLE_EQ(Count().zhengke, 6 + 1);  // only 09-11 lies in an even week
    // An odd/even pair in one slot: one lesson every week, the holiday that counts being
    // the one of the class of the week's parity.
    OddEven("00008", "00103", 1);
    EXPECT_DOUBLE_EQ(Count().zhengke, 6 + 3);
    Holiday(D(9, 11), Ts(5, 1, 1), "00103");  // week 2 is even: 00102's lesson
    EXPECT_DOUBLE_EQ(Count().zhengke, 6 + 3);
    Holiday(D(9, 11), Ts(5, 1, 1), "00102");
    EXPECT_DOUBLE_EQ(Count().zhengke, 6 + 2);
    canshu.fangjia = 0;
    EXPECT_DOUBLE_EQ(Count().zhengke, 6 + 3);
}

TEST_F(KeshiTongjiTest, DateRanges) {
    canshu.jieshu_riqi = D(9, 1);
    jgKejieTongji row = Count();
    EXPECT_EQ(row.teacher, "张三");
    EXPECT_DOUBLE_EQ(row.zongjieshu, 0);
    // One day, with the times of day dropped.
    canshu.qishi_riqi = DateTime::FromFields(2024, 9, 2, 18, 0, 0);
    canshu.jieshu_riqi = DateTime::FromFields(2024, 9, 2, 8, 0, 0);
    EXPECT_DOUBLE_EQ(Count().zongjieshu, 1);
    // Days before the term count nothing.
    canshu.qishi_riqi = D(8, 20);
    canshu.jieshu_riqi = D(9, 6);
    EXPECT_DOUBLE_EQ(Count().zongjieshu, 5);
}

// Four teachers over a cycle of 5 days (periods 1 + 4 + 4 + 2) from 2024-09-02. 张三 has
// ordinary lessons in every half-day, a lesson combined over three classes, an odd-week and
// an even-week lesson and an odd/even pair in one slot; 李四 ordinary lessons and one
// combined over two classes; 赵六 a "combined" lesson of a single class and one lesson a
// day; 王五 none. Holidays of one class and of the whole school, of one period and of whole
// days, two a fraction of a second from a midnight, and substitute records, some of them on
// holidays, before the term or off midnight.
class KeshiTongjiWeeksTest : public ::testing::Test {
protected:
    KeshiTongjiWeeksTest() {
        doc.Week(5, 1, 4, 4, 2).Grade("001");
        for (const char* c : kClasses) doc.Class(c);
        doc.Subject("01").Teacher("T01", "张三").Teacher("T02", "李四").Teacher("T03", "王五");
        doc.Teacher("T04", "赵六");
        doc.Mut().workingSchool.info.KaixueRiqi = D(2024, 9, 2);
        int id = 0;
        const auto lesson = [&](const char* banji, const char* teacher, Timeslice ts, int type = 1, int ds = 0) {
            jgCourseAll l;
            l.id = FormatZeroPadded(++id, 5), l.banji = banji, l.subject = "01", l.teacher = teacher;
            l.ts = ts, l.type = type, l.ds = ds;
            doc.Lesson(l);
        };
        lesson("00101", "T01", Ts(1, 1, 1));
        lesson("00101", "T01", Ts(2, 1, 0));
        lesson("00102", "T01", Ts(3, 2, 3));
        for (const char* c : {"00101", "00102", "00103"}) lesson(c, "T01", Ts(4, 2, 2), 2);
        lesson("00102", "T01", Ts(5, 1, 1), 3, 1);
        lesson("00103", "T01", Ts(5, 2, 1), 3, 2);
        lesson("00101", "T01", Ts(1, 3, 2), 3, 1);
        lesson("00104", "T01", Ts(1, 3, 2), 3, 2);
        lesson("00103", "T02", Ts(1, 1, 1));
        lesson("00104", "T02", Ts(2, 4, 2));
        for (const char* c : {"00103", "00104"}) lesson(c, "T02", Ts(3, 1, 1), 2);
        lesson("00104", "T02", Ts(4, 1, 0));
        lesson("00102", "T04", Ts(2, 2, 1), 2);
        for (int d = 1; d <= 5; ++d) lesson("00104", "T04", Ts(d, 3, 1));

        HolidaySlot(On(1, 1), 1, 1, "00101");                                 // one class, one period
        for (const char* c : kClasses) HolidaySlot(On(3, 4), 2, 2, c);        // whole school, one period
        HolidayDay(On(4, 1), "00104");                                        // one class, a whole day
        for (int k = 0; k < 7; ++k)
            for (const char* c : kClasses) HolidayDay(On(7, 3).AddDays(k), c);  // whole school, 7 days
        HolidaySlot(On(2, 1), 3, 2, "00104");  // the even half of the pair, in an even week
        HolidaySlot(On(5, 1), 3, 2, "00101");  // the odd half, in an odd week
        doc.Holiday(On(1, 2), Ts(1, 1, 1), "00101");  // another day's slot: none
        doc.Holiday(DateTime::FromFields(2024, 9, 3, 10, 0, 0), Ts(2, 1, 0), "00101");  // off midnight: none
        // Two classes of the combined lesson, 0.3 s after and before a midnight: both on holiday.
        for (const auto& [seconds, banji] : {std::pair{0.3, "00101"}, std::pair{-0.3, "00102"}})
            doc.Holiday(DateTime::FromDays(On(12, 4).GetDays() + seconds / 86400), Ts(4, 2, 2), banji);

        const auto away = [&](const char* teacher, const DateTime& riqi, Timeslice ts) {
            doc.Daike(teacher, "代课", "", "", riqi, ts, "");
        };
        away("张三", On(1, 2), Ts(2, 1, 0));
        away("张三", On(3, 4), Ts(4, 2, 2));  // on the whole-school holiday
        away("张三", On(2, 1), Ts(1, 3, 2));
        away("张三", D(2024, 8, 28), Ts(3, 2, 3));  // before the term
        away("张三", DateTime::FromFields(2024, 9, 20, 8, 0, 0), Ts(4, 2, 2));  // off midnight
        away("李四", On(1, 3), Ts(3, 1, 1));
        away("李四", On(10, 4), Ts(4, 1, 0));
        away("赵六", On(7, 4), Ts(4, 3, 1));  // inside the holiday days
        away("赵六", On(40, 2), Ts(2, 2, 1));
        away("钱七", On(1, 2), Ts(2, 1, 0));
        for (int i = 0; i < doc.Mut().TeacherInfo.working.GetCount(); ++i)
            chosen.Insert(doc.Mut().TeacherInfo.working.GetAt(i));
    }
    static DateTime D(int y, int m, int d) { return DateTime::FromFields(y, m, d); }
    // Day `day` of week `week` of the term.
    static DateTime On(int week, int day) { return D(2024, 9, 2).AddDays((week - 1) * 5 + day - 1); }
    // A holiday in the slot of the date's own cycle day.
    void HolidaySlot(const DateTime& date, int period, int wubie, const char* banji) {
        doc.Holiday(date, Ts(doc.GetSchoolInfo().GetDayOfCycle(date), period, wubie), banji);
    }
    void HolidayDay(const DateTime& date, const char* banji) {
        for (int h = 0; h < 4; ++h)
            for (int p = 1; p <= doc.GetSchoolInfo().GetKejieNum(h); ++p) HolidaySlot(date, p, h, banji);
    }
    std::vector<jgKejieTongji> Count(const KeshiTongjiCanshu& c) {
        return TongjiKeshi(doc.Mut().CourseAll.working, doc.Mut().Fangjia.working, doc.Mut().Daike.working,
                           doc.GetSchoolInfo(), c, chosen);
    }
    std::vector<jgKejieTongji> Walk(const KeshiTongjiCanshu& c) {
        return TongjiKeshiDayByDay(doc.Mut().CourseAll.working, doc.Mut().Fangjia.working, doc.Mut().Daike.working,
                                   doc.GetSchoolInfo(), c, chosen);
    }

    static constexpr const char* kClasses[] = {"00101", "00102", "00103", "00104"};
    SchoolDoc doc;
    TeacherInfoIndex chosen;
};

TEST_F(KeshiTongjiWeeksTest, CountsEqualTheDateByDateWalk) {
    const struct {
        DateTime from, to;
    } ranges[] = {
        {D(2024, 8, 28), On(22, 3)},                                    // across the term start
        {On(6, 4), On(9, 2)},                                           // across the holiday days
        {On(7, 5), On(7, 5)},                                           // one holiday
        {DateTime::FromFields(2024, 9, 3, 14, 0, 0), D(2026, 6, 10)},   // long, from an afternoon
        {D(2024, 9, 10), D(2024, 9, 9)},                                // the end before the start
    };
    const struct {
        double xishu;
        int fangshi, fangjia, daike;
    } settings[] = {{0.5, kHebanMinusOne, 1, 1},  {0.57, kHebanMinusOne, 1, 1}, {0.1, kHebanPlusOne, 1, 1},
                    {1.0, kHebanPlain, 1, 0},     {-0.3, kHebanPlain, 0, 1},    {0.57, 2099, 0, 0},
                    {0.1, kHebanMinusOne, 1, 0}};
    for (const auto& r : ranges)
        for (const auto& s : settings) {
            KeshiTongjiCanshu c;
            c.qishi_riqi = r.from, c.jieshu_riqi = r.to;
            c.heban_xishu = s.xishu, c.heban_fangshi = s.fangshi, c.fangjia = s.fangjia, c.daike = s.daike;
            const auto fast = Count(c);
            const auto walk = Walk(c);
            ASSERT_EQ(fast.size(), walk.size());
            for (std::size_t t = 0; t < fast.size(); ++t) {
                const std::string where = r.from.Format("%Y-%m-%d") + ".." + r.to.Format("%Y-%m-%d") + " " +
                                          walk[t].teacher + " x=" + FormatFixed(s.xishu, 2) + " " +
                                          FormatInt(s.fangshi) + " " + FormatInt(s.fangjia) + FormatInt(s.daike);
                EXPECT_EQ(fast[t].teacher, walk[t].teacher) << where;
                EXPECT_EQ(fast[t].zhengke, walk[t].zhengke) << where;
                EXPECT_EQ(fast[t].zaodu, walk[t].zaodu) << where;
                EXPECT_EQ(fast[t].wanzixi, walk[t].wanzixi) << where;
                EXPECT_EQ(fast[t].zongjieshu, walk[t].zongjieshu) << where;
                EXPECT_EQ(TongjiListTexts(fast[t]), TongjiListTexts(walk[t])) << where;
            }
        }
}

TEST_F(KeshiTongjiWeeksTest, HolidaysAndSubstitutesOfTheFixtureCount) {
    // The records above change the counts, so the comparison covers their adjustments.
    KeshiTongjiCanshu c;
    c.qishi_riqi = D(2024, 8, 28), c.jieshu_riqi = On(22, 3), c.heban_xishu = 0.5;
    const auto both = Count(c);
    c.fangjia = 0;
    const auto noHolidays = Count(c);
    c.daike = 0;
    const auto neither = Count(c);
    ASSERT_EQ(both.size(), 4u);
    for (std::size_t t = 0; t < both.size(); ++t) {
        if (both[t].teacher == "王五") {
            EXPECT_EQ(neither[t].zongjieshu, 0);
            continue;
        }
        EXPECT_LT(both[t].zongjieshu, noHolidays[t].zongjieshu) << both[t].teacher;
        EXPECT_LT(noHolidays[t].zongjieshu, neither[t].zongjieshu) << both[t].teacher;
    }
}

TEST(KeshiTongjiCore, CombinedWeightAndShownValues) {
    EXPECT_DOUBLE_EQ(HebanWeight(3, 0.5, kHebanMinusOne), 2.0);
    EXPECT_DOUBLE_EQ(HebanWeight(3, 0.5, kHebanPlusOne), 2.5);
    EXPECT_DOUBLE_EQ(HebanWeight(3, 0.5, kHebanPlain), 1.5);
    EXPECT_DOUBLE_EQ(HebanWeight(0, 0.5, kHebanMinusOne), 0.5);
    EXPECT_DOUBLE_EQ(HebanWeight(1, 0.5, kHebanPlusOne), 1.5);
    EXPECT_DOUBLE_EQ(HebanWeight(3, 0.5, 0), 0.0);
    EXPECT_EQ(FormatTongjiValue(12.0), "12");
    EXPECT_EQ(FormatTongjiValue(12.5), "12.50");
    EXPECT_EQ(FormatTongjiValue(0.0), "0");
    const std::array<std::string, 5> texts{"张三", "7", "2", "2.50", "11.50"};
    EXPECT_EQ(TongjiListTexts(jgKejieTongji{"张三", 7, 2, 2.5, 11.5, 0}), texts);
}

TEST(KeshiTongjiCore, ChosenTeachersByIdSkipTheGoneOnes) {
    TeacherInfoIndex teachers;
    teachers.Insert(jgTeacherInfo{"T02", "Li", "Li", "", ""});
    teachers.Insert(jgTeacherInfo{"T03", "Wang", "Wang", "", ""});
    const TeacherInfoIndex chosen = ResolveTeachers(teachers, {"T03", "T01", "T02", "T03"});
    ASSERT_EQ(chosen.GetCount(), 2);
    EXPECT_EQ(chosen.GetAt(0).quancheng, "Li");
    EXPECT_EQ(chosen.GetAt(1).quancheng, "Wang");
}

TEST(KeshiTongjiCore, CoefficientTexts) {
    for (const char* refused : {"abc", "0,5", "0.5abc", "", "  ", "inf", "-inf", "nan", "1e400", "1e12",
                                "21474836.48", "+-1", "--1", "0x10"})
        EXPECT_FALSE(ParseCoefficientText(refused).has_value()) << refused;
    const std::pair<const char*, double> taken[] = {
        {"-0.5", -0.5}, {"2.5", 2.5}, {" 0.57 ", 0.57}, {"2", 2.0}, {"+1.5", 1.5}, {"-21474836", -21474836.0}};
    for (const auto& [text, value] : taken) {
        const auto v = ParseCoefficientText(text);
        ASSERT_TRUE(v.has_value()) << text;
        EXPECT_DOUBLE_EQ(*v, value);
    }
    const std::pair<double, int> hundredths[] = {{0.57, 57}, {0.29, 29}, {-0.5, -50}, {-0.29, -29},
                                                 {1.234, 123}, {-21474836.0, -2147483600}, {1e12, INT_MAX}};
    for (const auto& [x, h] : hundredths) EXPECT_EQ(RatioToHundredths(x), h) << x;
}

TEST(KeshiTongjiCore, ParametersFile) {
    TempDir dir;
    const auto ini = dir / "Course.ini";
    {
        std::ofstream out(ini);
        out << "[Print_canshu]\r\nleft=15\r\n[keshitongji_canshu]\r\nheban_xishu=-50\r\n";
    }
    // Absent keys keep the held values; stored hundredths read signed.
    KeshiTongjiCanshu c;
    c.fangjia = 0;
    c.heban_fangshi = kHebanPlain;
    LoadKeshiTongjiCanshu(ini, c);
    EXPECT_EQ(c.fangjia, 0);
    EXPECT_EQ(c.daike, 1);
    EXPECT_EQ(c.heban_fangshi, kHebanPlain);
    EXPECT_DOUBLE_EQ(c.heban_xishu, -0.5);
    for (const auto& [stored, value] : {std::pair{"250", 2.5}, std::pair{"56", 0.56}}) {
        WriteProfileString(ini, "keshitongji_canshu", "heban_xishu", stored);
        LoadKeshiTongjiCanshu(ini, c);
        EXPECT_DOUBLE_EQ(c.heban_xishu, value);
    }
    // A typed 0.57 is kept as 57; the other section survives.
    c.heban_xishu = 0.57;
    c.daike = 0;
    c.fangjia = 1;
    c.heban_fangshi = kHebanPlusOne;
    SaveKeshiTongjiCanshu(ini, c);
    EXPECT_EQ(GetProfileInt(ini, "keshitongji_canshu", "heban_xishu", 0), 57);
    EXPECT_EQ(GetProfileInt(ini, "Print_canshu", "left", 0), 15);
    KeshiTongjiCanshu back;
    LoadKeshiTongjiCanshu(ini, back);
    EXPECT_DOUBLE_EQ(back.heban_xishu, 0.57);
    EXPECT_EQ(back.daike, 0);
    EXPECT_EQ(back.fangjia, 1);
    EXPECT_EQ(back.heban_fangshi, kHebanPlusOne);
    // An empty file keeps the held values, the coefficient included.
    const auto fresh = dir / "none.ini";
    KeshiTongjiCanshu held;
    held.heban_xishu = 0.29;
    LoadKeshiTongjiCanshu(fresh, held);
    EXPECT_DOUBLE_EQ(held.heban_xishu, 0.29);
}

TEST(KeshiTongjiCore, Workbook) {
    std::vector<jgKejieTongji> rows(2);
    rows[0] = {"张三", 7, 2, 2.5, 11.5, 0};
    rows[1] = {"李四", 0, 0, 0, 0, 0};
    const Workbook wb = BuildKeshiTongjiWorkbook(rows);
    ASSERT_TRUE(wb.freeze().has_value());
    EXPECT_EQ(wb.freeze()->row, 2);
    EXPECT_EQ(wb.freeze()->col, 1);
    const char* headers[] = {"教师", "正课节数", "早读节数", "晚自习节数", "总节数"};
    for (int col = 1; col <= 5; ++col) {
        EXPECT_EQ(wb.value(1, col).Get<std::string>(), headers[col - 1]);
        EXPECT_EQ(wb.style(1, col).hAlign, HAlign::Center);
        EXPECT_EQ(wb.columnWidth(col), 12.0);
    }
    EXPECT_EQ(wb.value(2, 1).Get<std::string>(), "张三");
    EXPECT_EQ(wb.value(2, 4).Get<double>(), 2.5);
    EXPECT_EQ(wb.value(2, 5).Get<double>(), 11.5);
    for (int col = 1; col <= 5; ++col) {
        const bool centred = col == 1 || col == 2 || col == 5;
        EXPECT_EQ(wb.style(3, col).hAlign == HAlign::Center, centred) << col;
        EXPECT_TRUE(wb.style(3, col).numberFormat.empty());
        EXPECT_TRUE(wb.style(3, col).border);
        EXPECT_TRUE(wb.style(3, col).shrink);
        EXPECT_EQ(wb.style(3, col).borderColor, XlColor::FromExcel(0));
    }
    EXPECT_FALSE(wb.style(4, 1).border);
    // Without rows only the header gets the frame.
    const Workbook empty = BuildKeshiTongjiWorkbook({});
    EXPECT_TRUE(empty.style(1, 5).border);
    EXPECT_FALSE(empty.style(2, 1).border);
}

}  // namespace
