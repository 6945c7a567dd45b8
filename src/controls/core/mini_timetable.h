#pragma once
// Arithmetic of the mini timetables: their context menu, the cascade of new windows and
// their client size.
#include <string>
#include <vector>

#include "model/school_structure.h"

namespace minimenu {
constexpr int kBanji = 9067;         // 查看班级课表
constexpr int kTeacher = 9070;       // 查看教师课表
constexpr int kJiaoshiBanji = 9074;  // 查看教室班级课表
}  // namespace minimenu

// The commands of a window of the kind (1 class, 2 teacher, 3 classroom) for a lesson of
// the type: none for an empty cell or another kind.
std::vector<int> MiniMenuCommands(int windowKind, int lessonType);
std::string MiniMenuText(int command);
// The window kind a command opens (1, 2, 3), 0 for another command.
int MiniMenuTargetKind(int command);

// The next cascade position: y + 50, x + 30; x over 200 → 10; y + 450 over the owner's
// client height → 10.
struct CascadePos {
    int x = 10;
    int y = 10;
};
CascadePos NextCascade(CascadePos last, int ownerClientHeight);

// Client size of a new mini timetable of the kind: 80 × 0.6 + 80 × days + 25 (class,
// classroom) or 30 (teacher) by the grid height at 45 px rows + 30.
struct MiniSize {
    int width = 0;
    int height = 0;
};
MiniSize MiniWindowSize(int windowKind, int days, int ctrlHeight);
