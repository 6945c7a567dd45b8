// Entry of the widget tests: the program's application object on the offscreen platform,
// with the per-user settings in a temporary folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "app/course_app.h"

namespace {

// The offscreen platform's default screen, with no frame drawn round the windows: otherwise the
// platform moves a window put at a screen's left or top edge in by the width of that frame, and
// a window maximised on a test's screen no longer fills it.
constexpr char kOffscreenConfiguration[] = R"({
    "windowFrameMargins": false,
    "screens": [{"name": "", "x": 0, "y": 0, "width": 800, "height": 800,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]
})";

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir config;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString path = config.filePath(QStringLiteral("offscreen.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(kOffscreenConfiguration) < 0) {
            fprintf(stderr, "cannot write the offscreen platform's configuration to %s\n", qPrintable(path));
            return 1;
        }
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toUtf8());
    }
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", config.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    CCourseApp app(argc, argv);
    return RUN_ALL_TESTS();
}
