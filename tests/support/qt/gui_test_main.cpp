// Entry of the widget tests: the program's application object on the offscreen platform.
#include <gtest/gtest.h>

#include "app/course_app.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    CCourseApp app(argc, argv);
    return RUN_ALL_TESTS();
}
