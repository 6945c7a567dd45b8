#include "app/course_app.h"

#include <QFont>
#include <QFontDatabase>

#include <filesystem>
#include <system_error>

#include "app/exception_guard.h"
#include "app/main_frame.h"
#include "platform/globals.h"
#include "platform/hanziku.h"

CCourseApp::CCourseApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("qinghe-course"));
    // Han characters in Simplified Chinese forms wherever the font is installed.
    const QString cjk = QStringLiteral("Noto Sans CJK SC");
    if (QFontDatabase::families().contains(cjk)) {
        QFont font = QApplication::font();
        font.setFamilies({cjk});
        QApplication::setFont(font);
    }
}

CCourseApp::~CCourseApp() {
    if (hostInstalled_) SetCurrentHost(previousHost_);
    mainFrame_.reset();
}

bool CCourseApp::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportException(e);
    } catch (...) {
        ReportUnknownException();
    }
    return false;
}

bool CCourseApp::InitInstance() {
    std::error_code ec;
    g_strAppDir = std::filesystem::current_path(ec);
    previousHost_ = SetCurrentHost(&host_);
    hostInstalled_ = true;

    mainFrame_ = std::make_unique<CMainFrame>();
    host_.SetMainWindow(mainFrame_.get());

    if (!LoadPinyinTable()) return false;

    mainFrame_->show();
    return true;
}

bool CCourseApp::LoadPinyinTable() {
    if (LoadHanziKu(g_strAppDir / "HanziKu.dat")) return true;
    HostMessage("初始化汉字库失败!", "初始化失败", MsgButtons::Ok, MsgIcon::Stop, MsgOwner::MainWindow);
    return false;
}
