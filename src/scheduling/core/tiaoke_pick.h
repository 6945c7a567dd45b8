#pragma once
// The two-press protocol of the manual adjustment view: which press picks a lesson, which
// names the target of a move, which cancels; and which cell-menu commands apply.
#include "model/records.h"

namespace tiaoke {

// Timetable modes of the view.
constexpr int kModeNone = 0;
constexpr int kModeBanji = 1;
constexpr int kModeTeacher = 2;

// Pick stages: nothing pending, a cell picked for a swap, a pool lesson picked for placing.
constexpr int kStageNone = 0;
constexpr int kStageCell = 1;
constexpr int kStagePool = 2;

// Sources of the picked or right-clicked button.
constexpr int kSourceCell = 1;
constexpr int kSourcePool = 2;

enum class PickEvent { LeftCell, LeftPool, RightCell, RightPool };

enum class PickAction {
    None,            // nothing happens
    PickSwapBanji,   // pick the cell, mark every cell for a class swap
    PickSwapTeacher, // pick the cell, mark every cell for a teacher swap
    PickPlace,       // pick the pool button, mark every cell for placing it
    SelectOnly,      // pick the button without marking
    SwapBanji,       // the pressed cell is the target of a class swap
    SwapTeacher,     // the pressed cell is the target of a teacher swap
    Place,           // the pressed cell is the target of placing the pool lesson
    Cancel,          // clear the marks and the pick
    SelectAndMenu,   // pick without marking, then the menu of the button
    Menu,            // the menu of the pressed button; the pending pick stays
};

struct PickStep {
    int stage = kStageNone;
    PickAction action = PickAction::None;
};

// The next stage and what the view does for a press in the given stage and mode.
PickStep PickTransition(int stage, int mode, PickEvent event);

// Cell-menu commands.
constexpr int kCmdDeleteFromTeacherMenu = 9066;  // 删除此课程 of the class-side menu
constexpr int kCmdViewBanji = 9067;
constexpr int kCmdGotoBanji = 9068;
constexpr int kCmdGotoTeacher = 9069;
constexpr int kCmdViewTeacher = 9070;
constexpr int kCmdDeleteFromBanjiMenu = 9071;    // 删除此课程 of the teacher-side menu
constexpr int kCmdViewJiaoshiBanji = 9074;
constexpr int kCmdLock = 9075;
constexpr int kCmdUnlock = 9076;

// Whether a menu command acts on the lesson of the right-clicked button (source cell or
// pool button, with the cell's layout kind).
bool MenuCommandApplies(int command, int menuSource, const jgCourseAll& lesson, int layoutKind);

}  // namespace tiaoke
