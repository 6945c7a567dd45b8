/*
 * Holds the ribbon's fixed content as a static table: categories in tab order, each with panels of
 * command buttons, separators and the one look menu. The ribbon bar reads this table once when it
 * builds its pages. The application menu's command list is kept here too.
 */
#include "app/ribbon_layout.h"

#include "app/command_table.h"

namespace {

// A shorthand for a button item carrying its command id.
RibbonItem B(int id) { return {RibbonItemKind::Button, id}; }

const std::vector<RibbonCategory>& Build() {
    // The function-local static is built once, on first call (the language makes that first
    // initialisation thread-safe), and every caller then gets a reference to the same vector.
    static const std::vector<RibbonCategory> categories = {
        {"信息录入",
         {{"课节", {B(IDM_SCHOOLINFO)}},
          {"科目", {B(IDM_SUBJECTINFO)}},
          {"年级", {B(IDM_GRADEINFO), B(IDM_BANJIINFO)}},
          {"教师", {B(IDM_JIAOYANZUINFO), B(IDM_TEACHERINFO)}},
          {"教室", {B(IDM_JIAOSHIINFO), B(IDM_JIAOSHIBANJIINFO)}}}},
        {"选课",
         {{"一般任课", {B(IDM_GRADEXUANKE), B(IDM_TEACHERXUANKE)}},
          {"特殊任课", {B(IDM_HEBANKE), B(IDM_DANSHUANGKE)}},
          {"班主任", {B(IDM_BANZHUREN)}}}},
        {"限制设置",
         {{"科目限制",
           {B(IDM_SUBJECTRES), B(IDM_SUBJECTRESQUANXIAO), {RibbonItemKind::Separator}, B(IDM_SUBJECTRESDAYHUCHI),
            B(IDM_SUBJECTLIANTANG), B(IDM_ZHENGKEZAODU)}},
          {"教师限制", {B(IDM_TEACHERRES), B(IDM_TEACHERRESKEJIEHUCHI)}},
          {"班主任", {B(IDM_BANZHUREN_GUDING_TIMESLICE)}}}},
        {"排课调课", {{"排课", {B(IDM_PAIKE)}}, {"调课", {B(IDM_TIAOKE)}}}},
        {"打印", {{"课程表", {B(IDM_PRINTCOURSE)}}, {"作息时间", {B(IDM_ZUOXISHIJIAN)}}}},
        {"代课/放假/课时统计",
         {{"代课", {B(IDM_DAIKE), B(IDM_QINGJIAXINGZHIINFO)}},
          {"校历记事", {B(IDM_FANGJIA)}},
          {"", {B(IDM_KESHITONGJI)}},
          {"", {B(IDM_CHECKTEACHER)}},
          {"", {B(IDM_SUBJECTFENBU)}}}},
        {"监考表",
         {{"", {B(IDM_CHANGCIINFO)}},
          {"", {B(IDM_XIANGMUINFO)}},
          {"", {B(IDM_KAOCHANGINFO)}},
          {"", {B(IDM_XIANGMUKAOCHANG)}},
          {"", {B(IDM_XIANGMUTEACHER)}},
          {"", {B(IDM_KAOCHANGBANJI)}},
          {"", {B(IDM_TEACHERJIANKAOCISHU)}},
          {"", {B(IDM_KAOCHANGTEACHER)}}}},
        {"系统",
         {{"主题", {B(IDM_SETZHUTI), B(IDM_SET_COURSECTRL_COLOR), {RibbonItemKind::LookMenu}}},
          {"用户", {B(IDM_USERINFO)}},
          {"关于", {B(ID_APP_ABOUT)}}}},
    };
    // Panels with an empty name get an empty caption label.
    return categories;
}

}  // namespace

const std::vector<RibbonCategory>& RibbonCategories() { return Build(); }

const std::vector<int>& ApplicationMenuCommands() {
    // Exit is left out on purpose, because the ribbon bar appends it below a separator.
    static const std::vector<int> ids = {IDM_NEW, IDM_OPEN, IDM_SAVE, IDM_SAVEAS};
    return ids;
}
