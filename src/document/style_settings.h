#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

// Colour as stored in the settings file: 0x00BBGGRR, red in the low byte.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>(r & 0xFF) | (static_cast<COLORREF>(g & 0xFF) << 8) |
           (static_cast<COLORREF>(b & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

// The theme: backgrounds of form views, dialogs and buttons, and their text colour.
struct ZhutiInfo {
    std::string main_bk_bmp;  // path of the main window's background bitmap; empty for none
    COLORREF FormBKColor1 = RGB(0, 138, 138);
    COLORREF FormBKColor2 = RGB(64, 64, 64);
    COLORREF BtnBKColor1 = RGB(163, 163, 209);
    COLORREF BtnBKColor2 = RGB(0, 0, 120);
    COLORREF DlgBKColor1 = RGB(0, 128, 128);
    COLORREF DlgBKColor2 = RGB(0, 80, 53);
    COLORREF text_color = 0;
};

// Look of one grid cell state.
struct BtnYangshi {
    COLORREF c1 = 0;
    COLORREF c2 = 0;
    COLORREF text_color = 0;
    int xianshi_fangshi = 3;  // display mode, read by the grid controls
};

// Fill styles of the grid cells (fangshi).
enum : int {
    kFangshiTopToBottom = 1,  // 上下渐变
    kFangshiFromMiddle = 2,   // 中间渐变
    kFangshiTriangle = 3,     // 三角形渐变
};

// Cells of the timetable grids.
struct CourseBtnYangshi {
    BtnYangshi jingtai;     // header cells
    BtnYangshi zhengchang;  // lesson, normal
    BtnYangshi ketiao;      // lesson that may be moved
    BtnYangshi buketiao;    // lesson that may not be moved
    BtnYangshi xuanzhong;   // selected lesson
    BtnYangshi jinyong;     // disabled lesson
    int fangshi = kFangshiTriangle;
};

// Cells of the restriction grid.
struct CourseRBtnYangshi {
    BtnYangshi kepai;          // allowed (tag 0)
    BtnYangshi jinliangpai;    // preferred (tag 1)
    BtnYangshi yidingpai;      // fixed (tag 2)
    BtnYangshi jinliangbupai;  // to be avoided (tag 3)
    BtnYangshi bukepai;        // forbidden (tag 4)
    BtnYangshi jingyong;       // disabled cell
    BtnYangshi extra;          // copied into every restriction cell; never kept in the file
    int fangshi = kFangshiTriangle;
};

ZhutiInfo DefaultZhutiInfo();
CourseBtnYangshi DefaultCourseBtnYangshi();
CourseRBtnYangshi DefaultCourseRBtnYangshi();

// Process-wide style records, read by every owner-drawn window when it paints.
// User-interface thread only.
extern ZhutiInfo g_ZhutiInfo;
extern CourseBtnYangshi g_CourseBtnYangshi;
extern CourseRBtnYangshi g_CourseRBtnYangshi;

// "CourseSys.ini" in the program directory keeps the three records between runs: 15
// sections, every value "%d" except the bitmap path. Loading keeps the current value of
// every missing integer key and empties main_bk_bmp when its key is missing (cut to 259
// characters); saving writes every key even when nothing changed and ignores failed
// writes. The seventh restriction entry (`extra`) is neither written nor read.
void LoadCourseSysIni();
void SaveCourseSysIni();
// The same on a given file (tests).
void LoadCourseSysIni(const std::filesystem::path& file);
void SaveCourseSysIni(const std::filesystem::path& file);
