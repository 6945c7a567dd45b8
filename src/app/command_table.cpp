#include "app/command_table.h"

#include "platform/format.h"

namespace {

using K = CommandKind;

// Static storage: the string_views in each entry point at literals, so the entries and the
// pointers FindCommand returns stay valid for the whole run. Only the file, exit and about
// commands and the three system modals skip the timetable check; the file entries have no window
// title, since only View entries are matched by title.
const std::vector<CommandInfo> kCommands = {
    // Application menu.
    {IDM_NEW, "IDM_NEW", "新建课程表(&N)", "", K::File, false},
    {IDM_OPEN, "IDM_OPEN", "打开课程表(&O)...", "", K::File, false},
    {IDM_SAVE, "IDM_SAVE", "保存课程表(&S)", "", K::File, false},
    {IDM_SAVEAS, "IDM_SAVEAS", "备份课程表(&A)...", "", K::File, false},
    {ID_APP_EXIT, "ID_APP_EXIT", "退出(&X)", "", K::Exit, false},
    // 信息录入
    {IDM_SCHOOLINFO, "IDM_SCHOOLINFO", "学校/学期/课节", "学校/课节/学期", K::View, true},
    {IDM_SUBJECTINFO, "IDM_SUBJECTINFO", "科目信息", "科目信息", K::View, true},
    {IDM_GRADEINFO, "IDM_GRADEINFO", "年级信息", "年级信息", K::View, true},
    {IDM_BANJIINFO, "IDM_BANJIINFO", "班级信息", "班级信息", K::View, true},
    {IDM_JIAOYANZUINFO, "IDM_JIAOYANZUINFO", "教研组信息", "教研组信息", K::View, true},
    {IDM_TEACHERINFO, "IDM_TEACHERINFO", "教师信息", "教师信息", K::View, true},
    {IDM_JIAOSHIINFO, "IDM_JIAOSHIINFO", "教室类别", "教室(类别)", K::View, true},
    {IDM_JIAOSHIBANJIINFO, "IDM_JIAOSHIBANJIINFO", "教室班级", "教室班级", K::View, true},
    // 选课
    {IDM_GRADEXUANKE, "IDM_GRADEXUANKE", "年级选课", "年级选课", K::View, true},
    {IDM_TEACHERXUANKE, "IDM_TEACHERXUANKE", "教师选课", "教师选课", K::View, true},
    {IDM_HEBANKE, "IDM_HEBANKE", "合 班 课", "合班课", K::View, true},
    {IDM_DANSHUANGKE, "IDM_DANSHUANGKE", "单双周课", "单双周课", K::View, true},
    {IDM_BANZHUREN, "IDM_BANZHUREN", "班主任设置", "班主任设置", K::View, true},
    // 限制设置
    {IDM_SUBJECTRES, "IDM_SUBJECTRES", "科目常规限制", "科目限制", K::View, true},
    {IDM_SUBJECTRESQUANXIAO, "IDM_SUBJECTRESQUANXIAO", "科目全校限制", "科目全校限制", K::View, true},
    {IDM_SUBJECTRESDAYHUCHI, "IDM_SUBJECTRESDAYHUCHI", "科目每天互斥", "科目每天互斥", K::View, true},
    {IDM_SUBJECTLIANTANG, "IDM_SUBJECTLIANTANG", "科目连堂", "科目连堂设置", K::View, true},
    {IDM_ZHENGKEZAODU, "IDM_ZHENGKEZAODU", "关联正课早读", "关联正课与早读", K::View, true},
    {IDM_TEACHERRES, "IDM_TEACHERRES", "教师常规限制", "教师限制", K::View, true},
    {IDM_TEACHERRESKEJIEHUCHI, "IDM_TEACHERRESKEJIEHUCHI", "教师课节互斥", "教师课节互斥", K::View, true},
    {IDM_BANZHUREN_GUDING_TIMESLICE, "IDM_BANZHUREN_GUDING_TIMESLICE", "班主任固定课节有课",
     "设置班主任规定课节必须有课", K::View, true},
    // 排课调课
    {IDM_PAIKE, "IDM_PAIKE", "电脑自动排课", "电脑自动排课", K::Modal, true},
    {IDM_TIAOKE, "IDM_TIAOKE", "人工调课/排课", "人工调课", K::View, true},
    // 打印
    {IDM_PRINTCOURSE, "IDM_PRINTCOURSE", "打印/导出课程表", "打印课程表", K::View, true},
    {IDM_ZUOXISHIJIAN, "IDM_ZUOXISHIJIAN", "作息时间", "作息时间", K::View, true},
    // 代课/放假/课时统计
    {IDM_DAIKE, "IDM_DAIKE", "代课管理", "代课管理", K::View, true},
    {IDM_QINGJIAXINGZHIINFO, "IDM_QINGJIAXINGZHIINFO", "请假性质", "请假性质", K::View, true},
    {IDM_FANGJIA, "IDM_FANGJIA", "放假管理", "放假管理", K::View, true},
    {IDM_KESHITONGJI, "IDM_KESHITONGJI", "统计实际课时", "课时统计", K::View, true},
    {IDM_CHECKTEACHER, "IDM_CHECKTEACHER", "检测某课节有课的教师", "检测课节有课的教师", K::View, true},
    {IDM_SUBJECTFENBU, "IDM_SUBJECTFENBU", "统计科目分布", "统计科目分布", K::View, true},
    // 监考表
    {IDM_CHANGCIINFO, "IDM_CHANGCIINFO", "录入场次信息", "场次信息", K::View, true},
    {IDM_XIANGMUINFO, "IDM_XIANGMUINFO", "录入项目信息", "项目信息", K::View, true},
    {IDM_KAOCHANGINFO, "IDM_KAOCHANGINFO", "录入考场信息", "考场信息", K::View, true},
    {IDM_XIANGMUKAOCHANG, "IDM_XIANGMUKAOCHANG", "为项目分配考场", "分配项目考场", K::View, true},
    {IDM_XIANGMUTEACHER, "IDM_XIANGMUTEACHER", "为项目分配教师", "分配项目教师", K::View, true},
    {IDM_KAOCHANGBANJI, "IDM_KAOCHANGBANJI", "为考场分配班级", "分配考场班级", K::View, true},
    {IDM_TEACHERJIANKAOCISHU, "IDM_TEACHERJIANKAOCISHU", "设置教师监考次数", "设置教师监考次数", K::View, true},
    {IDM_KAOCHANGTEACHER, "IDM_KAOCHANGTEACHER", "编排/查看监考表", "编排查看监考表", K::View, true},
    // 系统
    {IDM_SETZHUTI, "IDM_SETZHUTI", "设置系统颜色", "设置系统颜色", K::Modal, false},
    {IDM_SET_COURSECTRL_COLOR, "IDM_SET_COURSECTRL_COLOR", "课程表控件颜色", "课程表控件颜色", K::Modal, false},
    {IDM_USERINFO, "IDM_USERINFO", "登陆用户管理", "登陆用户管理", K::Modal, false},
    {ID_APP_ABOUT, "ID_APP_ABOUT", "关于本软件", "关于 青禾智编2.0", K::About, false},
};

}  // namespace

const std::vector<CommandInfo>& CommandTable() { return kCommands; }

// Linear scan that returns the first entry with `id`; ids absent from the table, such as
// ID_WINDOW_LIST, give nullptr, so callers must check before dereferencing.
const CommandInfo* FindCommand(int id) {
    for (const CommandInfo& c : kCommands)
        if (c.id == id) return &c;
    return nullptr;
}

DispatchDecision DecideDispatch(const CommandInfo& command, bool timetableOpen,
                                const std::vector<std::string>& openTitles) {
    // The timetable check comes first, so even a Modal such as IDM_PAIKE is refused when no
    // timetable is open.
    if (command.needsTimetable && !timetableOpen) return {DispatchAction::Refuse};
    if (command.kind != CommandKind::View) return {DispatchAction::Run};
    // Matching is on windowTitle, not label (IDM_SCHOOLINFO's differ), and the first match wins:
    // with titles {"科目信息", "年级信息"}, IDM_GRADEINFO gives Activate with window 1.
    for (std::size_t i = 0; i < openTitles.size(); ++i)
        if (openTitles[i] == command.windowTitle) return {DispatchAction::Activate, i};
    return {DispatchAction::Create};
}

// Joins the quoted label, FormatInt's form of the id and the word for a window (View) or a dialog
// (every other kind); for example IDM_PAIKE, a Modal, gets the dialog wording.
std::string PlaceholderText(const CommandInfo& command) {
    std::string text = "“";
    text += command.label;
    text += "”(命令 ";
    text += FormatInt(command.id);
    text += ")的";
    text += command.kind == CommandKind::View ? "窗口" : "对话框";
    text += "尚未完成。";
    return text;
}
