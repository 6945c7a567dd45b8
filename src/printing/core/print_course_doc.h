#pragma once
// One printable timetable page: the weekly table of a class, a teacher or a classroom
// under a title and a subtitle line, with the weekdays across and the periods down.
//
// Calling order: ChushiHuaBiao for the school and the page rectangle; the filler gives
// the subtitle and every cell its texts (SetKejieText); RecalcKejieLayout; FitFonts on
// the screen's measurer; DrawCourseBiao. Printing lays a copy out again in printer pixels
// (RecalcLayout, RecalcKejieLayout with the least line in printer pixels) and draws it
// with a font scale.
//
// Rectangles are in the device units of the last layout, counted from the paper's corner.
#include <string>
#include <vector>

#include "controls/core/text_records.h"
#include "platform/date_time.h"
#include "model/school_structure.h"
#include "model/timeslice.h"
#include "platform/drawing.h"

// One text placed on the page.
struct STR_RCT {
    std::string str;
    Rect rct;
    LogFont lf;
};

// The subtitle line.
struct COURSEBIAOFUTITLE {
    std::string name;      // owner line: "  班级: " and the like, with the name
    std::string subjects;  // a teacher's subjects
    DateTime date = DateTime::Now();
    std::string dateText;  // the date as the table-settings dialog wrote it; not drawn
    double total = 0.0;    // lessons of the week, may have a fraction
    LogFont lf[4];         // name, subjects, date, total
    Rect rct;
};

// The label column of one half-day.
struct COURSEBIAOWUBIE {
    int tag = -1;
    std::string str;  // "早 读" in a morning-reading column, else empty
    LogFont lf;
    std::vector<STR_RCT> rows;  // one label per period
    Rect rct;
};

// One cell of the table. Its slot code is day * 100 + wubie * 10 + period.
struct COURSEBIAOKEJIE {
    STR3_RCT text[2];  // block 0 the lesson shown, block 1 the even week of a pair
    int day = 0;
    int period = 0;
    int wubie = 0;
    Rect rct;
    int type = 0;  // 0 nothing, 1 ordinary, 2 combined class, 3 odd/even pair, 4 self-study

    int Code() const { return day * 100 + wubie * 10 + period; }
};

// Size ratios of the table in horizontal or vertical units.
struct COURSEBIAOBILI {
    double zhutitleHeight = 1.2;
    double futitleHeight = 0.6;
    double headHeight = 0.8;
    double headWidth = 0.9;
    double wubieWidth = 0.35;
    double fengeHeight = 0.6;
    double kejieHeight = 1.0;
    double xingqiWidth = 1.0;
};

// Display flags.
struct PRINTCANSHU {
    int onlysubject = 0;     // cells show the main line (and the third) only
    int zongjieshu = 1;      // the subtitle shows the total
    int renjiaoxueke = 1;    // the subtitle shows a teacher's subjects
    int wanzixiteacher = 0;  // evening cells show the second line instead of the main one
};

// Font settings: automatic, or the user's fonts for the title and the cell lines.
struct COURSEBIAOFONT {
    static LogFont DefaultFont() {
        LogFont lf;
        lf.lfCharSet = 1;
        return lf;
    }
    int zidong = 1;
    LogFont zhulf = DefaultFont();
    LogFont kejiezhu = DefaultFont();
    LogFont kejiefu = DefaultFont();
    LogFont kejiefu2 = DefaultFont();
};

// Page settings in millimetres; direction 1 portrait, 2 landscape; paper 9 A4, 8 A3, 13 16K.
struct COURSEBIAOYEMIAN {
    int width = 297;
    int height = 210;
    int top = 20;
    int bottom = 20;
    int left = 20;
    int right = 20;
    int paper = 9;
    int direction = 2;
};

class CPrintCourseDoc {
public:
    // Copies the school, stores the page rectangle, builds the rows, columns, cells and
    // label texts, then lays the page out. A school without weekdays stops after `built`.
    void ChushiHuaBiao(const SchoolStructure& s, int left, int top, int right, int bottom);
    // Stores the page rectangle and computes every rectangle but the cells' text lines.
    void RecalcLayout(int left, int top, int right, int bottom);
    // Places the text lines inside every cell of type 1 to 4. A line under the subject is
    // at least `leastLine` device units high (LeastCellLine) where the cell holds such lines
    // under a subject line no lower than they are; 0 keeps the lines' plain shares.
    void RecalcKejieLayout(int leastLine);
    // Chooses every font of the page whose text is not empty.
    void FitFonts(const TextMeasurer& m);

    // The first cell of the slot gets both blocks and the type; none: no change.
    void SetKejieText(const Timeslice& ts, const STR3_RCT texts[2], int type);
    // Index of the first cell with that code, or -1.
    int FindKejie(int day, int period, int wubie) const;
    // A copy of that cell, or an empty cell.
    COURSEBIAOKEJIE GetKejie(const Timeslice& ts) const;

    SchoolStructure school;
    Rect page;
    int built = 0;
    STR_RCT zhutitle;
    COURSEBIAOFUTITLE futitle;
    STR_RCT head;
    std::vector<STR_RCT> xingqi;
    COURSEBIAOWUBIE wubieCol[4];
    STR_RCT wujian;
    STR_RCT kewai;
    COURSEBIAOBILI bili;
    PRINTCANSHU canshu;
    COURSEBIAOFONT font;
    COURSEBIAOYEMIAN yemian;
    std::vector<COURSEBIAOKEJIE> kejie;

private:
    int Count(int wubie) const { return static_cast<int>(wubieCol[wubie].rows.size()); }
    void LayoutBlock(STR3_RCT& block, const Rect& box, int K, int wubie, int leastLine) const;
};

// The height, in device units of `dpiY`, of a cell line for which FitFonts chooses a
// heading font of at least 6 pt, measured on the screen whose fonts FitFonts uses.
int LeastCellLine(const TextMeasurer& screen, int dpiY);

// Draws the page. `flags` decide the subtitle's total and subjects; `scale` multiplies
// every font height (the printer's vertical DPI over the screen's when printing).
void DrawCourseBiao(Canvas& canvas, const CPrintCourseDoc& page, const PRINTCANSHU& flags, double scale);
