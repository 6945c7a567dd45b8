// The actual-lesson count, its parameters file and its workbook.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/profile.h"
#include "printing/core/print_math.h"
#include "substitute/core/keshi_tongji.h"
#include "substitute/core/statistics_coefficient.h"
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
