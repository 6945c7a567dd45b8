#include <gtest/gtest.h>

#include "document/style_settings.h"

namespace {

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

}  // namespace
