// Entry of the widget tests: the program's application object on the offscreen platform,
// with the per-user settings in a temporary folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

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

// The pass with the faces of Arial's widths hidden from fontconfig names them, comma-separated,
// in this argument: there Arial must fall to a face of other widths, or the pass would check
// nothing the first one does not.
constexpr char kArialTwinsHidden[] = "--arial-twins-hidden=";

// Takes the argument out of argv; its value, or an empty one where it is not given.
QString TakeArialTwinsHidden(int& argc, char** argv) {
    QString twins;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], kArialTwinsHidden, sizeof kArialTwinsHidden - 1) == 0)
            twins = QString::fromUtf8(argv[i] + sizeof kArialTwinsHidden - 1);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[kept] = nullptr;
    return twins;
}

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
    const QString twins = TakeArialTwinsHidden(argc, argv);
    CCourseApp app(argc, argv);
    if (!twins.isEmpty()) {
        const QString face = QFontInfo(QFont(QStringLiteral("Arial"))).family();
        // Qt names the foundry of a family that several give: "Nimbus Sans [urw]".
        if (twins.split(QLatin1Char(',')).contains(face.section(QStringLiteral(" ["), 0, 0), Qt::CaseInsensitive)) {
            fprintf(stderr, "Arial resolves to %s, a face of Arial's widths that this pass hides (FONTCONFIG_FILE=%s)\n",
                    qPrintable(face), qgetenv("FONTCONFIG_FILE").constData());
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}
