/*
 * Tests the style settings: how RGB packs a colour, the defaults of the three records, and how
 * LoadCourseSysIni and SaveCourseSysIni move the globals g_ZhutiInfo, g_CourseBtnYangshi and
 * g_CourseRBtnYangshi to and from an ini file. SetDistinctValues gives every field a value apart
 * from its default. AllValues flattens all the fields in one fixed order, so a whole save and load
 * can be compared as one vector. The fixture resets the globals to their defaults before and after
 * each test, because every test shares them.
 */
#include <gtest/gtest.h>

#include "document/style_settings.h"

#include <string>
#include <vector>

#include "platform/profile.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

// RGB puts red in the low byte and blue in the third byte: RGB(0, 138, 138) is 138 × 256 + 138 ×
// 65536 = 9079296.
TEST(StyleSettings, ColourIsStoredBlueGreenRed) {
    static_assert(RGB(0, 138, 138) == 9079296u);
    static_assert(RGB(255, 0, 0) == 0x0000FFu);
    static_assert(RGB(0, 0, 255) == 0xFF0000u);
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}

TEST(StyleSettings, DefaultsOfTheThreeRecords) {
    const ZhutiInfo z = DefaultZhutiInfo();
    EXPECT_TRUE(z.main_bk_bmp.empty());
    EXPECT_EQ(z.FormBKColor1, RGB(0, 138, 138));
    EXPECT_EQ(z.FormBKColor2, RGB(64, 64, 64));
    EXPECT_EQ(z.BtnBKColor1, RGB(163, 163, 209));
    EXPECT_EQ(z.BtnBKColor2, RGB(0, 0, 120));
    EXPECT_EQ(z.DlgBKColor1, RGB(0, 128, 128));
    EXPECT_EQ(z.DlgBKColor2, RGB(0, 80, 53));
    EXPECT_EQ(z.text_color, 0u);

    const CourseBtnYangshi c = DefaultCourseBtnYangshi();
    EXPECT_EQ(c.jingtai.c1, RGB(90, 90, 160));
    EXPECT_EQ(c.jingtai.c2, RGB(90, 90, 160));
    EXPECT_EQ(c.ketiao.c1, RGB(5, 240, 5));
    EXPECT_EQ(c.jinyong.c2, RGB(100, 100, 105));
    EXPECT_EQ(c.zhengchang.xianshi_fangshi, 3);
    EXPECT_EQ(c.fangshi, 3);

    const CourseRBtnYangshi r = DefaultCourseRBtnYangshi();
    EXPECT_EQ(r.jinliangbupai.c1, RGB(150, 5, 150));
    EXPECT_EQ(r.bukepai.c1, RGB(150, 5, 5));
    EXPECT_EQ(r.extra.c1, RGB(5, 180, 200));
    EXPECT_EQ(r.fangshi, 3);
}

// Sets every value of the three records apart from its default.
void SetDistinctValues() {
    // Colours count up from 100 and display modes count up from 1. The seven ZhutiInfo colours get
    // 100 to 106, so FormBKColor1 is 100, as the save test checks. The thirteen button records
    // take modes 1 to 13.
    COLORREF c = 100;
    int n = 1;
    auto set = [&](BtnYangshi& y) {
        y.c1 = c++;
        y.c2 = c++;
        y.text_color = c++;
        y.xianshi_fangshi = n++;
    };
    ZhutiInfo& z = g_ZhutiInfo;
    for (COLORREF* f : {&z.FormBKColor1, &z.FormBKColor2, &z.BtnBKColor1, &z.BtnBKColor2, &z.DlgBKColor1,
                        &z.DlgBKColor2, &z.text_color})
        *f = c++;
    z.main_bk_bmp = "/home/教务处/背景 1.bmp";
    CourseBtnYangshi& b = g_CourseBtnYangshi;
    for (BtnYangshi* y : {&b.jingtai, &b.zhengchang, &b.ketiao, &b.buketiao, &b.xuanzhong, &b.jinyong}) set(*y);
    // The two fangshi fields get 1 and 2, away from their default of 3.
    b.fangshi = 1;
    CourseRBtnYangshi& r = g_CourseRBtnYangshi;
    for (BtnYangshi* y : {&r.kepai, &r.jinliangpai, &r.yidingpai, &r.jinliangbupai, &r.bukepai, &r.jingyong, &r.extra})
        set(*y);
    r.fangshi = 2;
}

// The order is fixed and the tests index into it: entry 0 is FormBKColor1, and the last five
// entries are extra's four values followed by r.fangshi. Values are widened to long long so that
// colours and ints share one vector of 7 + 6 × 4 + 1 + 7 × 4 + 1 = 61 entries.
std::vector<long long> AllValues() {
    std::vector<long long> v;
    auto add = [&](const BtnYangshi& y) { v.insert(v.end(), {y.c1, y.c2, y.text_color, y.xianshi_fangshi}); };
    const ZhutiInfo& z = g_ZhutiInfo;
    v.insert(v.end(), {z.FormBKColor1, z.FormBKColor2, z.BtnBKColor1, z.BtnBKColor2, z.DlgBKColor1, z.DlgBKColor2,
                       z.text_color});
    const CourseBtnYangshi& b = g_CourseBtnYangshi;
    for (const BtnYangshi* y : {&b.jingtai, &b.zhengchang, &b.ketiao, &b.buketiao, &b.xuanzhong, &b.jinyong}) add(*y);
    v.push_back(b.fangshi);
    const CourseRBtnYangshi& r = g_CourseRBtnYangshi;
    for (const BtnYangshi* y : {&r.kepai, &r.jinliangpai, &r.yidingpai, &r.jinliangbupai, &r.bukepai, &r.jingyong,
                                &r.extra})
        add(*y);
    v.push_back(r.fangshi);
    return v;
}

class CourseSysIniTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        g_ZhutiInfo = DefaultZhutiInfo();
        g_CourseBtnYangshi = DefaultCourseBtnYangshi();
        g_CourseRBtnYangshi = DefaultCourseRBtnYangshi();
    }
    // Each test gets a fresh folder, so its CourseSys.ini starts absent.
    TempDir dir;
};

TEST_F(CourseSysIniTest, MissingFileKeepsTheDefaultsAndEmptiesTheBitmap) {
    const std::vector<long long> defaults = AllValues();
    g_ZhutiInfo.main_bk_bmp = "old.bmp";
    LoadCourseSysIni(dir / "CourseSys.ini");
    EXPECT_EQ(AllValues(), defaults);
    EXPECT_EQ(g_ZhutiInfo.main_bk_bmp, "");
}

TEST_F(CourseSysIniTest, OneKeyChangesOneValue) {
    std::vector<long long> expected = AllValues();
    // The key holds 255, which equals RGB(255, 0, 0) because red is the low byte; only entry 0
    // should change.
    expected[0] = RGB(255, 0, 0);
    WriteFileBytes(dir / "CourseSys.ini", "[Zhuti]\r\nFormBKColor1=255\r\n");
    LoadCourseSysIni(dir / "CourseSys.ini");
    EXPECT_EQ(g_ZhutiInfo.FormBKColor1, RGB(255, 0, 0));
    EXPECT_EQ(AllValues(), expected);
}

TEST_F(CourseSysIniTest, SaveWritesEverySectionAndLoadReproducesEveryValue) {
    const auto file = dir / "CourseSys.ini";
    SetDistinctValues();
    const std::vector<long long> saved = AllValues();
    const std::string bmp = g_ZhutiInfo.main_bk_bmp;
    SaveCourseSysIni(file);

    const std::string text = ReadFileBytes(file);
    std::vector<std::string> sections;
    // Collects each name between a '[' and the next ']'; no value written here contains '[', so
    // only section headers match.
    for (std::size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1))
        sections.push_back(text.substr(at + 1, text.find(']', at) - at - 1));
    EXPECT_EQ(sections, (std::vector<std::string>{
                            "Zhuti", "course_jingtai_yangshi", "course_btn_yangshi_zhengchang",
                            "course_btn_yangshi_ketiao", "course_btn_yangshi_buketiao",
                            "course_btn_yangshi_xuanzhong", "course_btn_yangshi_jinyong", "course_btn_yangshi",
                            "course_rbtn_yangshi_kepai", "course_rbtn_yangshi_jinliangpai",
                            "course_rbtn_yangshi_yidingpai", "course_rbtn_yangshi_jinliangbupai",
                            "course_rbtn_yangshi_bukepai", "course_rbtn_yangshi_jingyong", "course_rbtn_yangshi"}));
    EXPECT_EQ(GetProfileString(file, "Zhuti", "FormBKColor1", ""), "100");
    EXPECT_EQ(GetProfileString(file, "Zhuti", "main_bk_bmp", ""), bmp);

    Reset();
    LoadCourseSysIni(file);
    std::vector<long long> expected = saved;
    // The seventh restriction entry is not kept in the file.
    const BtnYangshi extra = DefaultCourseRBtnYangshi().extra;
    // Entries 56 to 59 of the 61 are extra's four values; entry 60, r.fangshi, keeps its saved 2.
    std::copy_n(std::vector<long long>{extra.c1, extra.c2, extra.text_color, extra.xianshi_fangshi}.begin(), 4,
                expected.end() - 5);
    EXPECT_EQ(AllValues(), expected);
    EXPECT_EQ(g_ZhutiInfo.main_bk_bmp, bmp);
    EXPECT_EQ(g_CourseRBtnYangshi.extra.c1, RGB(5, 180, 200));
}

TEST_F(CourseSysIniTest, BitmapPathIsCutTo259Characters) {
    const auto file = dir / "CourseSys.ini";
    std::string path;
    for (int i = 0; i < 300; ++i) path += "图";
    WriteFileBytes(file, "[Zhuti]\nmain_bk_bmp=" + path + "\n");
    LoadCourseSysIni(file);
    // The test counts three bytes per 图, so 259 characters are 777 bytes.
    EXPECT_EQ(g_ZhutiInfo.main_bk_bmp, path.substr(0, 259 * 3));
}

}  // namespace
