/*
 * Moves the printing settings records between their structs and an INI profile, key by key, and
 * maps paper kinds and millimetre margins to sheet sizes and device rectangles. Each Load function
 * passes the field's current value as the default, so only keys present in the file change it;
 * each Save function writes every field as a decimal string. The four fonts go through parallel
 * sections whose order in kFontSections must match the member order in FontAt. Ratios travel as
 * integer hundredths in both directions, and page geometry uses the saturating conversions of
 * print_math.h.
 */
#include "printing/core/print_settings.h"

#include "platform/format.h"
#include "platform/globals.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "printing/core/print_math.h"

namespace {

using Path = std::filesystem::path;

// The field is both the default and the destination, so a missing key leaves it as it was.
void ReadInt(const Path& ini, std::string_view section, std::string_view key, int& v) {
    v = GetProfileInt(ini, section, key, v);
}
// Keeps only the low eight bits of what is read: 300 gives 44 and -1 gives 255.
void ReadByte(const Path& ini, std::string_view section, std::string_view key, std::uint8_t& v) {
    v = static_cast<std::uint8_t>(static_cast<unsigned>(GetProfileInt(ini, section, key, v)) & 0xFFu);
}
// Every ratio lives in section coursebiao_bili; the current value in hundredths is the default, so
// with the key absent 0.29 goes out as 29 and comes back as 29 / 100.0 = 0.29.
void ReadRatio(const Path& ini, std::string_view key, double& v) {
    v = GetProfileInt(ini, "coursebiao_bili", key, RatioToHundredths(v)) / 100.0;
}
void WriteInt(const Path& ini, std::string_view section, std::string_view key, int v) {
    WriteProfileString(ini, section, key, FormatInt(v));
}

// Walks the string with Utf8Next and returns false at the first sequence it flags as invalid; an
// empty string counts as valid.
bool IsValidUtf8(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        bool valid = true;
        Utf8Next(s, pos, &valid);
        if (!valid) return false;
    }
    return true;
}

// Index i here pairs with the member that FontAt(f, i) returns, so the two orders must stay in
// step.
constexpr const char* kFontSections[4] = {"biao_font_zhulf", "biao_font_kejiezhu", "biao_font_kejiefu",
                                          "biao_font_kejiefu2"};

// i must be 0 to 3; no bounds check is made.
LogFont& FontAt(COURSEBIAOFONT& f, int i) {
    LogFont* all[4] = {&f.zhulf, &f.kejiezhu, &f.kejiefu, &f.kejiefu2};
    return *all[i];
}
const LogFont& FontAt(const COURSEBIAOFONT& f, int i) {
    const LogFont* all[4] = {&f.zhulf, &f.kejiezhu, &f.kejiefu, &f.kejiefu2};
    return *all[i];
}

}  // namespace

Path CourseIniPath() { return g_strAppDir / "Course.ini"; }

void LoadYemian(const Path& ini, COURSEBIAOYEMIAN& y) {
    const char* s = "yemian";
    ReadInt(ini, s, "width", y.width);
    ReadInt(ini, s, "height", y.height);
    ReadInt(ini, s, "left", y.left);
    ReadInt(ini, s, "right", y.right);
    ReadInt(ini, s, "top", y.top);
    ReadInt(ini, s, "bottom", y.bottom);
    ReadInt(ini, s, "direction", y.direction);
}

void SaveYemian(const Path& ini, const COURSEBIAOYEMIAN& y) {
    const char* s = "yemian";
    WriteInt(ini, s, "width", y.width);
    WriteInt(ini, s, "height", y.height);
    WriteInt(ini, s, "left", y.left);
    WriteInt(ini, s, "right", y.right);
    WriteInt(ini, s, "top", y.top);
    WriteInt(ini, s, "bottom", y.bottom);
    WriteInt(ini, s, "direction", y.direction);
}

// The zidong flag comes from biao_canshu, then each of the four fonts from its own section; a face
// name that is not valid UTF-8 becomes an empty string, which ExcelFont treats as no face name.
void LoadBiaoFont(const Path& ini, COURSEBIAOFONT& f) {
    ReadInt(ini, "biao_canshu", "zidong", f.zidong);
    for (int i = 0; i < 4; ++i) {
        const char* s = kFontSections[i];
        LogFont& lf = FontAt(f, i);
        ReadByte(ini, s, "lfCharSet", lf.lfCharSet);
        ReadByte(ini, s, "lfClipPrecision", lf.lfClipPrecision);
        ReadInt(ini, s, "lfEscapement", lf.lfEscapement);
        // At most 31 UTF-16 units, as the face-name field holds; another encoding reads as empty.
        std::string face = GetProfileString(ini, s, "lfFaceName", lf.lfFaceName, 32);
        lf.lfFaceName = IsValidUtf8(face) ? face : std::string();
        ReadInt(ini, s, "lfHeight", lf.lfHeight);
        ReadByte(ini, s, "lfItalic", lf.lfItalic);
        ReadInt(ini, s, "lfOrientation", lf.lfOrientation);
        ReadByte(ini, s, "lfOutPrecision", lf.lfOutPrecision);
        ReadByte(ini, s, "lfQuality", lf.lfQuality);
        ReadByte(ini, s, "lfStrikeOut", lf.lfStrikeOut);
        ReadByte(ini, s, "lfUnderline", lf.lfUnderline);
        ReadInt(ini, s, "lfWeight", lf.lfWeight);
        ReadInt(ini, s, "lfWidth", lf.lfWidth);
        ReadByte(ini, s, "lfPitchAndFamily", lf.lfPitchAndFamily);
    }
}

// Writes the same keys LoadBiaoFont reads, in another order; byte fields are widened to int, so an
// lfItalic of 1 is stored as "1".
void SaveBiaoFont(const Path& ini, const COURSEBIAOFONT& f) {
    WriteInt(ini, "biao_canshu", "zidong", f.zidong);
    for (int i = 0; i < 4; ++i) {
        const char* s = kFontSections[i];
        const LogFont& lf = FontAt(f, i);
        WriteInt(ini, s, "lfHeight", lf.lfHeight);
        WriteInt(ini, s, "lfWidth", lf.lfWidth);
        WriteInt(ini, s, "lfCharSet", lf.lfCharSet);
        WriteInt(ini, s, "lfClipPrecision", lf.lfClipPrecision);
        WriteInt(ini, s, "lfEscapement", lf.lfEscapement);
        WriteProfileString(ini, s, "lfFaceName", lf.lfFaceName);
        WriteInt(ini, s, "lfItalic", lf.lfItalic);
        WriteInt(ini, s, "lfOrientation", lf.lfOrientation);
        WriteInt(ini, s, "lfOutPrecision", lf.lfOutPrecision);
        WriteInt(ini, s, "lfPitchAndFamily", lf.lfPitchAndFamily);
        WriteInt(ini, s, "lfQuality", lf.lfQuality);
        WriteInt(ini, s, "lfStrikeOut", lf.lfStrikeOut);
        WriteInt(ini, s, "lfUnderline", lf.lfUnderline);
        WriteInt(ini, s, "lfWeight", lf.lfWeight);
    }
}

void LoadPrintCanshu(const Path& ini, PRINTCANSHU& c) {
    const char* s = "print_canshu";
    ReadInt(ini, s, "onlysubject", c.onlysubject);
    ReadInt(ini, s, "renjiaoxueke", c.renjiaoxueke);
    ReadInt(ini, s, "wanzixiteacher", c.wanzixiteacher);
    ReadInt(ini, s, "zongjieshu", c.zongjieshu);
}

void SavePrintCanshu(const Path& ini, const PRINTCANSHU& c) {
    const char* s = "Print_canshu";
    WriteInt(ini, s, "onlysubject", c.onlysubject);
    WriteInt(ini, s, "renjiaoxueke", c.renjiaoxueke);
    WriteInt(ini, s, "wanzixiteacher", c.wanzixiteacher);
    WriteInt(ini, s, "zongjieshu", c.zongjieshu);
}

// ReadRatio fixes the section, so none is named here.
void LoadBiaoBili(const Path& ini, COURSEBIAOBILI& b) {
    ReadRatio(ini, "fengeHeight", b.fengeHeight);
    ReadRatio(ini, "futitleHeight", b.futitleHeight);
    ReadRatio(ini, "headHeight", b.headHeight);
    ReadRatio(ini, "headWidth", b.headWidth);
    ReadRatio(ini, "kejieHeight", b.kejieHeight);
    ReadRatio(ini, "wubieWidth", b.wubieWidth);
    ReadRatio(ini, "xingqiWidth", b.xingqiWidth);
    ReadRatio(ini, "zhutitleHeight", b.zhutitleHeight);
}

// Stores each ratio through RatioToHundredths, e.g. 0.29 as 29, which ReadRatio turns back into
// 0.29.
void SaveBiaoBili(const Path& ini, const COURSEBIAOBILI& b) {
    const char* s = "coursebiao_bili";
    WriteInt(ini, s, "fengeHeight", RatioToHundredths(b.fengeHeight));
    WriteInt(ini, s, "futitleHeight", RatioToHundredths(b.futitleHeight));
    WriteInt(ini, s, "headHeight", RatioToHundredths(b.headHeight));
    WriteInt(ini, s, "headWidth", RatioToHundredths(b.headWidth));
    WriteInt(ini, s, "kejieHeight", RatioToHundredths(b.kejieHeight));
    WriteInt(ini, s, "wubieWidth", RatioToHundredths(b.wubieWidth));
    WriteInt(ini, s, "xingqiWidth", RatioToHundredths(b.xingqiWidth));
    WriteInt(ini, s, "zhutitleHeight", RatioToHundredths(b.zhutitleHeight));
}

namespace {

// paper is the kind number, landscape the sheet in millimetres with the longer side as width,
// sizeText the label shown in the page setup.
struct PaperKind {
    int paper;
    PaperSize landscape;
    const char* sizeText;
};
// "19.5cm×270cm" is the text the page setup has always shown for 16K.
constexpr PaperKind kPapers[] = {
    {9, {297, 210}, "21cm×29.7cm"},
    {8, {420, 297}, "29.7cm×42cm"},
    {13, {270, 195}, "19.5cm×270cm"},
};

// Linear search of kPapers; an unknown kind gives nullptr.
const PaperKind* FindPaper(int paper) {
    for (const PaperKind& k : kPapers)
        if (k.paper == paper) return &k;
    return nullptr;
}

}  // namespace

// Direction 2 returns the landscape entry and any other direction swaps it, so kind 9 gives {297,
// 210} for 2 and {210, 297} otherwise; unknown kinds give nothing.
std::optional<PaperSize> PaperSizeFor(int paper, int direction) {
    const PaperKind* k = FindPaper(paper);
    if (k == nullptr) return std::nullopt;
    if (direction == 2) return k->landscape;
    return PaperSize{k->landscape.height, k->landscape.width};
}

std::optional<std::string> PaperSizeText(int paper) {
    const PaperKind* k = FindPaper(paper);
    if (k == nullptr) return std::nullopt;
    return std::string(k->sizeText);
}

// Each size goes through MmToDevice on its own axis: 210 mm at 300 dpi is 2480.3, truncated to
// 2480. The rectangle starts at the left and top margins and ends at the paper size less the right
// and bottom margins, subtracted with saturation.
PageGeometry PageRectFor(const COURSEBIAOYEMIAN& y, int dpiX, int dpiY) {
    using printmath::Add;
    using printmath::MmToDevice;
    PageGeometry g;
    g.W = MmToDevice(y.width, dpiX);
    g.H = MmToDevice(y.height, dpiY);
    g.page = Rect{MmToDevice(y.left, dpiX), MmToDevice(y.top, dpiY),
                  Add(g.W, -static_cast<long long>(MmToDevice(y.right, dpiX))),
                  Add(g.H, -static_cast<long long>(MmToDevice(y.bottom, dpiY)))};
    return g;
}
