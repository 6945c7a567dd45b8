/*
 * Keeps the three process-wide style records (theme, timetable grid cells, restriction grid cells)
 * and carries their values to and from CourseSys.ini. IntKeys builds one list of section, key and
 * pointer into those globals, and loading and saving walk that same list in the same order, so a
 * key added there is both read and written. The theme's bitmap path is the one text value, handled
 * right after the seventh key, the last theme colour. The globals start from the Default
 * functions, and a load replaces only the fields whose keys the file holds, apart from the path.
 */
#include "document/style_settings.h"

#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/format.h"
#include "platform/globals.h"
#include "platform/profile.h"

namespace {

// A cell state in one flat colour: both colours c, black text and display mode 3, the same mode
// BtnYangshi starts with.
BtnYangshi Plain(COLORREF c) { return BtnYangshi{c, c, 0, 3}; }

// One integer value of the file: a colour or an int field of a global record.
struct IntKey {
    std::string_view section;
    std::string_view key;
    std::variant<COLORREF*, int*> field;
};

// Each cell state is four keys of its section, named as its fields and in their order; the section
// says which state of which grid it is.
void AddYangshi(std::vector<IntKey>& keys, std::string_view section, BtnYangshi& y) {
    keys.push_back({section, "c1", &y.c1});
    keys.push_back({section, "c2", &y.c2});
    keys.push_back({section, "text_color", &y.text_color});
    keys.push_back({section, "xianshi_fangshi", &y.xianshi_fangshi});
}

// The integer keys in the order they are written; main_bk_bmp follows the seven of Zhuti.
std::vector<IntKey> IntKeys() {
    // The list points into the globals themselves, so a read key sets the live field and a write
    // reads it: 7 theme keys, then for each grid 6 states of 4 keys and a fangshi, 57 keys over 15
    // sections.
    std::vector<IntKey> k;
    ZhutiInfo& z = g_ZhutiInfo;
    for (auto [key, field] : {std::pair<std::string_view, COLORREF*>{"FormBKColor1", &z.FormBKColor1},
                              {"FormBKColor2", &z.FormBKColor2},
                              {"DlgBKColor1", &z.DlgBKColor1},
                              {"DlgBKColor2", &z.DlgBKColor2},
                              {"BtnBKColor1", &z.BtnBKColor1},
                              {"BtnBKColor2", &z.BtnBKColor2},
                              {"text_color", &z.text_color}})
        k.push_back({"Zhuti", key, field});
    CourseBtnYangshi& c = g_CourseBtnYangshi;
    AddYangshi(k, "course_jingtai_yangshi", c.jingtai);
    AddYangshi(k, "course_btn_yangshi_zhengchang", c.zhengchang);
    AddYangshi(k, "course_btn_yangshi_ketiao", c.ketiao);
    AddYangshi(k, "course_btn_yangshi_buketiao", c.buketiao);
    AddYangshi(k, "course_btn_yangshi_xuanzhong", c.xuanzhong);
    AddYangshi(k, "course_btn_yangshi_jinyong", c.jinyong);
    k.push_back({"course_btn_yangshi", "fangshi", &c.fangshi});
    CourseRBtnYangshi& r = g_CourseRBtnYangshi;
    AddYangshi(k, "course_rbtn_yangshi_kepai", r.kepai);
    AddYangshi(k, "course_rbtn_yangshi_jinliangpai", r.jinliangpai);
    AddYangshi(k, "course_rbtn_yangshi_yidingpai", r.yidingpai);
    AddYangshi(k, "course_rbtn_yangshi_jinliangbupai", r.jinliangbupai);
    AddYangshi(k, "course_rbtn_yangshi_bukepai", r.bukepai);
    AddYangshi(k, "course_rbtn_yangshi_jingyong", r.jingyong);
    k.push_back({"course_rbtn_yangshi", "fangshi", &r.fangshi});
    return k;
}

// How many keys of IntKeys come before the bitmap path; it has to match the theme pairs listed
// there.
constexpr std::size_t kZhutiColourKeys = 7;
constexpr std::size_t kBitmapPathSize = 260;  // 259 characters and the terminator

// RGB keeps each channel to 8 bits, so a colour is at most 0x00FFFFFF and fits an int: RGB(5, 240,
// 5) is 5 + 240·256 + 5·65536 = 389125.
int FieldValue(const IntKey& k) {
    if (auto* c = std::get_if<COLORREF*>(&k.field)) return static_cast<int>(**c);
    return *std::get<int*>(k.field);
}

void SetField(const IntKey& k, int v) {
    if (auto* c = std::get_if<COLORREF*>(&k.field)) **c = static_cast<COLORREF>(v);
    else *std::get<int*>(k.field) = v;
}

std::filesystem::path CourseSysIniPath() { return g_strAppDir / "CourseSys.ini"; }

}  // namespace

void LoadCourseSysIni() { LoadCourseSysIni(CourseSysIniPath()); }
void SaveCourseSysIni() { SaveCourseSysIni(CourseSysIniPath()); }

void LoadCourseSysIni(const std::filesystem::path& file) {
    const std::vector<IntKey> keys = IntKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const IntKey& k = keys[i];
        // The field's current value is the default, so a key missing from the file leaves it
        // unchanged; the path's default is empty, so a missing path clears it.
        SetField(k, GetProfileInt(file, k.section, k.key, FieldValue(k)));
        if (i + 1 == kZhutiColourKeys)
            g_ZhutiInfo.main_bk_bmp = GetProfileString(file, "Zhuti", "main_bk_bmp", "", kBitmapPathSize);
    }
}

void SaveCourseSysIni(const std::filesystem::path& file) {
    const std::vector<IntKey> keys = IntKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const IntKey& k = keys[i];
        WriteProfileString(file, k.section, k.key, FormatInt(FieldValue(k)));
        if (i + 1 == kZhutiColourKeys) WriteProfileString(file, "Zhuti", "main_bk_bmp", g_ZhutiInfo.main_bk_bmp);
    }
}

ZhutiInfo DefaultZhutiInfo() { return ZhutiInfo{}; }

CourseBtnYangshi DefaultCourseBtnYangshi() {
    CourseBtnYangshi s;
    s.jingtai = Plain(RGB(90, 90, 160));
    s.zhengchang = Plain(RGB(190, 190, 200));
    s.ketiao = Plain(RGB(5, 240, 5));
    s.buketiao = Plain(RGB(150, 5, 5));
    s.xuanzhong = Plain(RGB(5, 180, 200));
    s.jinyong = Plain(RGB(100, 100, 105));
    s.fangshi = kFangshiTriangle;
    return s;
}

CourseRBtnYangshi DefaultCourseRBtnYangshi() {
    CourseRBtnYangshi s;
    s.kepai = Plain(RGB(190, 190, 200));
    s.jinliangpai = Plain(RGB(5, 240, 5));
    s.yidingpai = Plain(RGB(5, 180, 200));
    s.jinliangbupai = Plain(RGB(150, 5, 150));
    s.bukepai = Plain(RGB(150, 5, 5));
    s.jingyong = Plain(RGB(100, 100, 105));
    // No key of IntKeys names extra, so loading and saving leave it at this colour.
    s.extra = Plain(RGB(5, 180, 200));
    s.fangshi = kFangshiTriangle;
    return s;
}

ZhutiInfo g_ZhutiInfo = DefaultZhutiInfo();
CourseBtnYangshi g_CourseBtnYangshi = DefaultCourseBtnYangshi();
CourseRBtnYangshi g_CourseRBtnYangshi = DefaultCourseRBtnYangshi();
