#pragma once
// The printing settings kept in "Course.ini" and the paper kinds of the page setup.
//
// Every key is read with the record's current value as default, so a missing file,
// section or key changes nothing; ratios are kept as hundredths (RatioToHundredths).
// Every key is written on its own; a failed write is ignored and the record stays as it is.
#include <filesystem>
#include <optional>
#include <string>

#include "printing/core/print_course_doc.h"

// g_strAppDir / "Course.ini".
std::filesystem::path CourseIniPath();

void LoadYemian(const std::filesystem::path& ini, COURSEBIAOYEMIAN& y);  // paper kind untouched
void LoadBiaoFont(const std::filesystem::path& ini, COURSEBIAOFONT& f);
void LoadPrintCanshu(const std::filesystem::path& ini, PRINTCANSHU& c);
void LoadBiaoBili(const std::filesystem::path& ini, COURSEBIAOBILI& b);
void SaveYemian(const std::filesystem::path& ini, const COURSEBIAOYEMIAN& y);
void SaveBiaoFont(const std::filesystem::path& ini, const COURSEBIAOFONT& f);
void SavePrintCanshu(const std::filesystem::path& ini, const PRINTCANSHU& c);
void SaveBiaoBili(const std::filesystem::path& ini, const COURSEBIAOBILI& b);

// A sheet in millimetres as laid out.
struct PaperSize {
    int width = 0;
    int height = 0;
    bool operator==(const PaperSize&) const = default;
};
// The sheet of paper kind 9 (A4), 8 (A3) or 13 (16K): landscape when direction is 2.
std::optional<PaperSize> PaperSizeFor(int paper, int direction);
// "21cm×29.7cm" and the like; nothing for other kinds.
std::optional<std::string> PaperSizeText(int paper);

// The paper in device units and the page rectangle: the paper less its margins, the
// paper's corner as origin.
struct PageGeometry {
    int W = 0;
    int H = 0;
    Rect page;
};
PageGeometry PageRectFor(const COURSEBIAOYEMIAN& y, int dpiX, int dpiY);
