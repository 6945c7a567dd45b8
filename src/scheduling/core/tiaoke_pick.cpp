/*
 * Decides how the manual adjustment view answers a press, and which cell-menu commands are offered
 * for a lesson. PickTransition maps a stage, mode and event to the next stage and an action for
 * the view to carry out. The view passes the returned stage back in on the next press, so a swap
 * or a placing takes two left presses. MenuCommandApplies reads only the command, where the menu
 * came from, the lesson's type, teacher, lock and JiaoshiBanji, and the cell's layout kind.
 */
#include "scheduling/core/tiaoke_pick.h"

namespace tiaoke {

PickStep PickTransition(int stage, int mode, PickEvent event) {
    // Any other mode, kModeNone included, keeps the stage and does nothing, whatever the press.
    if (mode != kModeBanji && mode != kModeTeacher) return {stage, PickAction::None};
    const bool banji = mode == kModeBanji;
    switch (event) {
        case PickEvent::LeftCell:
            if (stage == kStageNone)
                return {kStageCell, banji ? PickAction::PickSwapBanji : PickAction::PickSwapTeacher};
            if (stage == kStageCell) return {kStageNone, banji ? PickAction::SwapBanji : PickAction::SwapTeacher};
            // In class mode with a pool lesson picked (stage 2), a left press on a cell gives
            // Place and stage 0. In teacher mode the same press falls through to Cancel.
            if (stage == kStagePool && banji) return {kStageNone, PickAction::Place};
            return {kStageNone, PickAction::Cancel};
        case PickEvent::LeftPool:
            if (stage != kStageNone) return {kStageNone, PickAction::Cancel};
            return banji ? PickStep{kStagePool, PickAction::PickPlace} : PickStep{kStageNone, PickAction::SelectOnly};
        case PickEvent::RightCell:
        case PickEvent::RightPool:
            if (stage == kStageNone) return {kStageNone, PickAction::SelectAndMenu};
            // A right press keeps the stage, so the next left press still completes the pending
            // move.
            return {stage, PickAction::Menu};
    }
    return {stage, PickAction::None};
}

bool MenuCommandApplies(int command, int menuSource, const jgCourseAll& lesson, int layoutKind) {
    const bool fromCell = menuSource == kSourceCell;
    switch (command) {
        case kCmdGotoBanji:
            return layoutKind == 1;
        case kCmdGotoTeacher:
            return layoutKind == 1 || layoutKind == 2 || layoutKind == 3;
        case kCmdViewBanji:
            return true;
        case kCmdViewTeacher:
            return !lesson.teacher.empty();
        case kCmdViewJiaoshiBanji:
            return fromCell && !lesson.JiaoshiBanji.empty();
        case kCmdDeleteFromTeacherMenu:
        case kCmdDeleteFromBanjiMenu:
            return fromCell && lesson.type != 0;
        case kCmdLock:
            return fromCell && lesson.type != 0 && lesson.lock == 0;
        case kCmdUnlock:
            return fromCell && lesson.type != 0 && lesson.lock != 0;
        default:
            return false;
    }
}

}  // namespace tiaoke
