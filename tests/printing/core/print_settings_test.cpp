/*
 * Checks how the four print setting groups (page, fonts, print options and table ratios) are
 * loaded from and saved to Course.ini under g_strAppDir. It covers defaults when no file exists, a
 * full round trip with the written key order, file, section and key names matched without regard
 * to case, hand-edited values, and the paper size table. The fixture redirects g_strAppDir to a
 * temporary directory and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/globals.h"
#include "platform/text.h"
#include "printing/core/print_settings.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

class PrintSettings : public ::testing::Test {
protected:
    // CourseIniPath is built from g_strAppDir, so redirecting it keeps every test's file in its
    // own directory; TearDown restores the old value for later tests.
    void SetUp() override {
        saved_ = g_strAppDir;
        g_strAppDir = dir_.path();
    }
    void TearDown() override { g_strAppDir = saved_; }

    TempDir dir_;
    std::filesystem::path saved_;
};

TEST_F(PrintSettings, NoFileGivesTheDefaultsAndCreatesNothing) {
    COURSEBIAOYEMIAN y;
    COURSEBIAOFONT f;
    PRINTCANSHU c;
    COURSEBIAOBILI b;
    LoadYemian(CourseIniPath(), y);
    LoadBiaoFont(CourseIniPath(), f);
    LoadPrintCanshu(CourseIniPath(), c);
    LoadBiaoBili(CourseIniPath(), b);
    EXPECT_EQ(y.width, 297);
    EXPECT_EQ(y.height, 210);
    EXPECT_EQ(y.direction, 2);
    EXPECT_EQ(f.zidong, 1);
    EXPECT_EQ(f.kejiefu2.lfCharSet, 1);
    EXPECT_EQ(c.zongjieshu, 1);
    EXPECT_DOUBLE_EQ(b.wubieWidth, 0.35);
    EXPECT_DOUBLE_EQ(b.zhutitleHeight, 1.2);
    // Loading with no file fills defaults only; it must not create the file.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Course.ini"));
}

TEST_F(PrintSettings, RoundTripOfAllFourGroups) {
    COURSEBIAOYEMIAN y;
    y.width = 420;  // A3 landscape
    y.height = 297;
    // The paper kind is not saved, so this 8 comes back as the default 9 below.
    y.paper = 8;
    y.left = 15;
    COURSEBIAOFONT f;
    f.zidong = 0;
    f.zhulf.lfHeight = -16;
    f.zhulf.lfWeight = 700;
    f.zhulf.lfItalic = 1;
    f.zhulf.lfFaceName = "楷体";
    f.kejiefu.lfCharSet = 134;
    // The members in order are onlysubject, zongjieshu, renjiaoxueke and wanzixiteacher, as the
    // checks after loading show.
    PRINTCANSHU c{1, 0, 0, 1};
    COURSEBIAOBILI b;
    // Ratios are written as hundredths: 0.29 becomes wubieWidth=29 and reads back as 0.29 exactly.
    b.wubieWidth = 0.29;
    b.kejieHeight = 1.13;
    SaveYemian(CourseIniPath(), y);
    SaveBiaoFont(CourseIniPath(), f);
    SavePrintCanshu(CourseIniPath(), c);
    SaveBiaoBili(CourseIniPath(), b);

    // The file is "Course.ini"; a reader naming "course.ini" finds it.
    ASSERT_TRUE(std::filesystem::exists(dir_ / "Course.ini"));
    const std::filesystem::path lower = dir_ / "course.ini";
    COURSEBIAOYEMIAN y2;
    COURSEBIAOFONT f2;
    PRINTCANSHU c2;
    COURSEBIAOBILI b2;
    LoadYemian(lower, y2);
    LoadBiaoFont(lower, f2);
    LoadPrintCanshu(lower, c2);  // written as Print_canshu, read as print_canshu
    LoadBiaoBili(lower, b2);

    EXPECT_EQ(y2.width, 420);
    EXPECT_EQ(y2.height, 297);
    EXPECT_EQ(y2.left, 15);
    EXPECT_EQ(y2.paper, 9);  // the kind has no key
    EXPECT_EQ(f2.zidong, 0);
    EXPECT_EQ(f2.zhulf, f.zhulf);
    EXPECT_EQ(f2.kejiefu, f.kejiefu);
    EXPECT_EQ(c2.onlysubject, 1);
    EXPECT_EQ(c2.zongjieshu, 0);
    EXPECT_EQ(c2.renjiaoxueke, 0);
    EXPECT_EQ(c2.wanzixiteacher, 1);
    EXPECT_DOUBLE_EQ(b2.wubieWidth, 0.29);
    EXPECT_DOUBLE_EQ(b2.kejieHeight, 1.13);
    // headWidth was never set, so the default 0.9 must survive the round trip.
    EXPECT_DOUBLE_EQ(b2.headWidth, 0.9);

    const std::string text = ReadFileBytes(dir_ / "Course.ini");
    EXPECT_NE(text.find("lfHeight=-16"), std::string::npos);
    EXPECT_NE(text.find("[Print_canshu]"), std::string::npos);
    EXPECT_NE(text.find("wubieWidth=29"), std::string::npos);
    // A new section receives the keys in the writer's order.
    const char* order[] = {"[yemian]", "width=", "height=", "left=", "right=", "top=", "bottom=", "direction=",
                           "[biao_canshu]", "zidong=", "[biao_font_zhulf]", "lfHeight=", "lfWidth=", "lfCharSet=",
                           "lfClipPrecision=", "lfEscapement=", "lfFaceName=", "lfItalic=", "lfOrientation=",
                           "lfOutPrecision=", "lfPitchAndFamily=", "lfQuality=", "lfStrikeOut=", "lfUnderline=",
                           "lfWeight=", "[Print_canshu]", "onlysubject=", "renjiaoxueke=", "wanzixiteacher=",
                           "zongjieshu=", "[coursebiao_bili]", "fengeHeight=", "futitleHeight=", "headHeight=",
                           "headWidth=", "kejieHeight=", "wubieWidth=", "xingqiWidth=", "zhutitleHeight="};
    // Each key is searched from where the previous one was found, so the test fails unless the
    // keys appear in this order. Page keys follow the struct order; font, option and ratio keys
    // come alphabetically.
    std::size_t at = 0;
    for (const char* key : order) {
        const std::size_t next = text.find(key, at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next;
    }
}

TEST_F(PrintSettings, HandEditedValues) {
    // The file is named in upper case and one section and key are upper case, so these loads only
    // pass if names match without regard to case.
    WriteFileBytes(dir_ / "COURSE.INI",
                   "[biao_font_zhulf]\n"
                   "lfFaceName=一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十\n"
                   "lfItalic=257\n"
                   "[BIAO_FONT_KEJIEZHU]\n"
                   "LFFACENAME=\xCB\xCE\xCC\xE5\n"  // GBK, carried over from another system
                   "[yemian]\nwidth=2000000000\n"
                   "[coursebiao_bili]\nkejieHeight=abc\nxingqiWidth=-50\n");
    COURSEBIAOFONT f;
    f.kejiezhu.lfFaceName = "黑体";
    LoadBiaoFont(CourseIniPath(), f);
    // A forty-character face name is cut to 31 UTF-16 units, and lfItalic=257 reads back as 1.
    EXPECT_EQ(Utf16Length(f.zhulf.lfFaceName), 31u);
    EXPECT_EQ(f.zhulf.lfItalic, 1);
    // The face name given in the non-UTF-8 bytes above replaces the preset 黑体 with an empty name
    // instead of leaving it.
    EXPECT_EQ(f.kejiezhu.lfFaceName, "");
    COURSEBIAOYEMIAN y;
    LoadYemian(CourseIniPath(), y);
    // Page sizes are not clamped on load.
    EXPECT_EQ(y.width, 2000000000);
    COURSEBIAOBILI b;
    LoadBiaoBili(CourseIniPath(), b);
    // A non-numeric ratio reads as 0, and -50 hundredths as -0.5.
    EXPECT_DOUBLE_EQ(b.kejieHeight, 0.0);
    EXPECT_DOUBLE_EQ(b.xingqiWidth, -0.5);
}

TEST(PaperKinds, SizesAndTexts) {
    // The second argument picks the orientation: 2 puts the long side first, 1 the short side. An
    // unknown kind gives no size.
    EXPECT_EQ(PaperSizeFor(9, 2), (PaperSize{297, 210}));
    EXPECT_EQ(PaperSizeFor(9, 1), (PaperSize{210, 297}));
    EXPECT_EQ(PaperSizeFor(8, 2), (PaperSize{420, 297}));
    EXPECT_EQ(PaperSizeFor(13, 1), (PaperSize{195, 270}));
    EXPECT_FALSE(PaperSizeFor(256, 2).has_value());
    EXPECT_EQ(PaperSizeText(9), "21cm×29.7cm");
    EXPECT_EQ(PaperSizeText(8), "29.7cm×42cm");
    EXPECT_EQ(PaperSizeText(13), "19.5cm×270cm");
    // Kind 1 has no size text.
    EXPECT_FALSE(PaperSizeText(1).has_value());
}

}  // namespace
