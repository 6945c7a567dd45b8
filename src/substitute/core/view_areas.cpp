#include "substitute/core/view_areas.h"

#include <algorithm>

ViewArea KeshiTongjiMinimumArea() { return {1000, 300}; }

ViewArea FangjiaMinimumArea(int gridLeft, int gridTop, int gridWidth, int gridHeight40) {
    return {std::max(1024, gridLeft + gridWidth), std::max(600, gridTop + gridHeight40)};
}

ViewArea SubjectFenbuMinimumArea(int gridLeft, int gridTop, int weekdays, int gridLeastHeight) {
    return {std::max(700, gridLeft + 100 * weekdays + 60), std::max(300, gridTop + gridLeastHeight)};
}
