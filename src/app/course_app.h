#pragma once
#include <QApplication>

#include <memory>

#include "platform/qt/qt_host.h"

class CMainFrame;

// The application object. Every event passes through notify(), which reports an exception
// that an event handler let escape and goes on.
class CCourseApp : public QApplication {
    Q_OBJECT
public:
    CCourseApp(int& argc, char** argv);
    ~CCourseApp() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Start-up: fixes the program directory, installs the host, creates the main window,
    // loads the pinyin table and shows the window. False ends the program.
    bool InitInstance();

    // Loads "HanziKu.dat" from the program directory; tells the user when it fails.
    static bool LoadPinyinTable();

    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    QtHost& AppHost() { return host_; }

private:
    QtHost host_;
    Host* previousHost_ = nullptr;
    bool hostInstalled_ = false;
    std::unique_ptr<CMainFrame> mainFrame_;
};
