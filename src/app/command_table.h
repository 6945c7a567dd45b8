#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Command ids of the ribbon and the application menu.
enum CommandId : int {
    IDM_SUBJECTINFO = 32771,
    IDM_OPEN = 32773,
    IDM_GRADEINFO = 32774,
    IDM_BANJIINFO = 32777,
    IDM_TEACHERINFO = 32780,
    IDM_JIAOYANZUINFO = 32781,
    IDM_SCHOOLINFO = 32782,
    IDM_GRADEXUANKE = 32784,
    IDM_SET_COURSECTRL_COLOR = 32786,
    IDM_SAVE = 32787,
    IDM_SAVEAS = 32788,
    IDM_TEACHERXUANKE = 32790,
    IDM_HEBANKE = 32791,
    IDM_DANSHUANGKE = 32792,
    IDM_BANZHUREN = 32793,
    IDM_SUBJECTRES = 32795,
    IDM_SUBJECTRESQUANXIAO = 32796,
    IDM_SUBJECTRESDAYHUCHI = 32797,
    IDM_SUBJECTLIANTANG = 32798,
    IDM_TEACHERRES = 32801,
    IDM_TEACHERRESKEJIEHUCHI = 32802,
    IDM_PAIKE = 32804,
    IDM_JIAOSHIINFO = 32807,
    IDM_JIAOSHIBANJIINFO = 32808,
    IDM_TIAOKE = 32812,
    IDM_SETZHUTI = 32815,
    IDM_ZHENGKEZAODU = 32818,
    IDM_PRINTCOURSE = 32819,
    IDM_DAIKE = 32820,
    IDM_QINGJIAXINGZHIINFO = 32821,
    IDM_FANGJIA = 32822,
    IDM_KESHITONGJI = 32823,
    IDM_NEW = 32825,
    IDM_ZUOXISHIJIAN = 32836,
    IDM_CHECKTEACHER = 32843,
    IDM_SUBJECTFENBU = 32844,
    IDM_USERINFO = 32846,
    IDM_CHANGCIINFO = 32847,
    IDM_XIANGMUINFO = 32848,
    IDM_KAOCHANGINFO = 32849,
    IDM_XIANGMUKAOCHANG = 32855,
    IDM_XIANGMUTEACHER = 32856,
    IDM_KAOCHANGBANJI = 32857,
    IDM_KAOCHANGTEACHER = 32858,
    IDM_TEACHERJIANKAOCISHU = 32862,
    IDM_BANZHUREN_GUDING_TIMESLICE = 32865,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_WINDOW_LIST = 131,
};

enum class CommandKind {
    View,        // a working view in a child window, one per window title
    Modal,       // a modal dialog owned by the main window
    File,        // new, open, save, back up
    Exit,        // closes the main window
    About,       // the about box
};

struct CommandInfo {
    int id;
    std::string_view name;         // the IDM_ name, for messages and placeholders
    std::string_view label;        // text on the ribbon or in the application menu
    std::string_view windowTitle;  // child window title (views); dialog title (modals)
    CommandKind kind;
    bool needsTimetable;
};

// Every command of the ribbon and the application menu, in ribbon order.
const std::vector<CommandInfo>& CommandTable();
// The entry of `id`, or nullptr.
const CommandInfo* FindCommand(int id);

// Text of the refusal of a command that needs an open timetable.
inline constexpr std::string_view kNeedsTimetableText = "请打开一个课程再执行此操作!";

enum class DispatchAction {
    Refuse,    // no timetable open: tell the user, do nothing else
    Activate,  // bring the open child window `window` to the front
    Create,    // make a new child window
    Run,       // a modal dialog, file command, about box or exit: run it
};

struct DispatchDecision {
    DispatchAction action;
    std::size_t window = 0;  // index into the open titles for Activate
};

// What a command does given whether a timetable is open and the titles of the open child
// windows in creation order. A view's window is found by exact title.
DispatchDecision DecideDispatch(const CommandInfo& command, bool timetableOpen,
                                const std::vector<std::string>& openTitles);

// Body text of the stand-in for a view or dialog that is not built yet.
std::string PlaceholderText(const CommandInfo& command);
