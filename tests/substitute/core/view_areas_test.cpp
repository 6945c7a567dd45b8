// Where the three views start to scroll.
#include <gtest/gtest.h>

#include "substitute/core/view_areas.h"

TEST(SubstituteViewAreas, Thresholds) {
    EXPECT_EQ(KeshiTongjiMinimumArea(), (ViewArea{1000, 300}));
    // A small week keeps the floors; a long one widens past them.
    EXPECT_EQ(AvailabilityMinimumArea(500, 20, 5 * 60 + 36, 400), (ViewArea{1024, 600}));
    EXPECT_EQ(AvailabilityMinimumArea(600, 20, 7 * 60 + 36, 700), (ViewArea{600 + 420 + 36, 720}));
    EXPECT_EQ(SubjectFenbuMinimumArea(200, 0, 5, 300), (ViewArea{760, 300}));
    EXPECT_EQ(SubjectFenbuMinimumArea(100, 10, 5, 250), (ViewArea{700, 300}));
    EXPECT_EQ(SubjectFenbuMinimumArea(200, 10, 7, 600), (ViewArea{960, 610}));
}
