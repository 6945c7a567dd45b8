/*
 * Gives each view's least scroll area as the larger of a fixed floor and the grid's origin plus
 * its needed size.
 */
#include "substitute/core/view_areas.h"

#include <algorithm>

ViewArea KeshiTongjiMinimumArea() { return {1000, 300}; }

ViewArea AvailabilityMinimumArea(int gridLeft, int gridTop, int gridLeastWidth, int gridHeight40) {
    return {std::max(1024, gridLeft + gridLeastWidth), std::max(600, gridTop + gridHeight40)};
}

ViewArea SubjectFenbuMinimumArea(int gridLeft, int gridTop, int weekdays, int gridLeastHeight) {
    // For example, 5 weekdays at grid left 20 give max(700, 20 + 500 + 60) = 700.
    return {std::max(700, gridLeft + 100 * weekdays + 60), std::max(300, gridTop + gridLeastHeight)};
}
