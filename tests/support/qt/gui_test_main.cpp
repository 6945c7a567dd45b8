// Entry of the widget tests: the program's application object on the offscreen platform,
// with the per-user settings in a temporary folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/course_app.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", config.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    CCourseApp app(argc, argv);
    return RUN_ALL_TESTS();
}
