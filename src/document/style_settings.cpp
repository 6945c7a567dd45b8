#include "document/style_settings.h"

namespace {

BtnYangshi Plain(COLORREF c) { return BtnYangshi{c, c, 0, 3}; }

}  // namespace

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
    s.extra = Plain(RGB(5, 180, 200));
    s.fangshi = kFangshiTriangle;
    return s;
}

ZhutiInfo g_ZhutiInfo = DefaultZhutiInfo();
CourseBtnYangshi g_CourseBtnYangshi = DefaultCourseBtnYangshi();
CourseRBtnYangshi g_CourseRBtnYangshi = DefaultCourseRBtnYangshi();
