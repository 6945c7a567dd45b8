/*
 * Gives the menu commands, their texts and target kinds for the mini timetable windows, and where
 * and how large the next such window opens.
 */
#include "controls/core/mini_timetable.h"

// An empty slot (type 0) offers nothing, and so does an unknown window kind.
std::vector<int> MiniMenuCommands(int windowKind, int lessonType) {
    if (lessonType == 0) return {};
    switch (windowKind) {
    case 1: return {minimenu::kTeacher, minimenu::kJiaoshiBanji};
    case 2: return {minimenu::kBanji, minimenu::kJiaoshiBanji};
    case 3: return {minimenu::kTeacher, minimenu::kJiaoshiBanji};
    default: return {};
    }
}

std::string MiniMenuText(int command) {
    switch (command) {
    case minimenu::kBanji: return "查看班级课表";
    case minimenu::kTeacher: return "查看教师课表";
    case minimenu::kJiaoshiBanji: return "查看教室班级课表";
    default: return {};
    }
}

int MiniMenuTargetKind(int command) {
    switch (command) {
    case minimenu::kBanji: return 1;
    case minimenu::kTeacher: return 2;
    case minimenu::kJiaoshiBanji: return 3;
    default: return 0;
    }
}

// Each new window opens 30 right and 50 down; from (190, 400) in an owner 800 high, it moves to
// (10, 10).
CascadePos NextCascade(CascadePos p, int ownerClientHeight) {
    p.y += 50;
    p.x += 30;
    if (p.x > 200) p.x = 10;
    if (p.y + 450 > ownerClientHeight) p.y = 10;
    return p;
}

// For example, 5 days in kind 1 give 48 + 400 + 25 = 473 wide.
MiniSize MiniWindowSize(int windowKind, int days, int ctrlHeight) {
    const int allowance = windowKind == 2 ? 30 : 25;
    return MiniSize{static_cast<int>(80 * 0.6) + 80 * days + allowance, ctrlHeight + 30};
}
