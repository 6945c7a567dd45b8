#pragma once
#include <QApplication>

#include <memory>
#include <optional>

#include "app/single_instance.h"
#include "platform/qt/qt_host.h"

class CCourseDoc;
class CMainFrame;
class CourseShellDocument;

// The application object. Every event passes through notify(), which reports an exception
// that an event handler let escape and goes on.
class CCourseApp : public QApplication {
    Q_OBJECT
public:
    CCourseApp(int& argc, char** argv);
    ~CCourseApp() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Start-up: makes sure only one copy runs, fixes the program directory, installs the
    // host, creates the main document, loads the colour settings, logs the user in,
    // creates the main window, loads the pinyin table, shows the window, waits until the
    // window system has placed it and reopens the last timetable. False ends the program.
    bool InitInstance();
    // Nothing to release beyond what the objects release themselves.
    int ExitInstance() { return 0; }

    // The single-instance key (tests give their own before InitInstance); a lock taken
    // under another key is given up.
    void SetInstanceKey(SingleInstance::Key key) {
        instance_.reset();
        instanceKey_ = std::move(key);
    }

    // The host that start-up installs: the Qt host unless a test gives its own.
    void SetStartHost(Host* host) { startHost_ = host; }
    // Puts back the host that was current before start-up; the main document, which
    // speaks through that host, is released with it.
    void RestoreHost();

    // The log-in against "User.dat": false when it fails or is cancelled. Its user (name
    // and type) goes to g_CurrentUser; an empty users table logs in nobody without asking.
    static bool LogIn();

    // Loads "HanziKu.dat" from the program directory; tells the user when it fails.
    static bool LoadPinyinTable();

    // Brings the visible top-level window forward: the main window, or a modal dialog
    // (the log-in) while one is up. False when there is no window to bring forward.
    bool ActivateRunningWindow();

    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    // The main document (g_pCourseDoc), made by start-up.
    CCourseDoc* Document() const { return document_.get(); }
    QtHost& AppHost() { return host_; }
    SingleInstance* Instance() const { return instance_.get(); }

private:
    bool ClaimSingleInstance();
    void InstallHost();
    void ReleaseMainFrame();
    void CreateDocument();
    void ReleaseDocument();

    QtHost host_;
    Host* previousHost_ = nullptr;
    bool hostInstalled_ = false;
    Host* startHost_ = nullptr;
    std::optional<SingleInstance::Key> instanceKey_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<CCourseDoc> document_;
    std::unique_ptr<CourseShellDocument> shellDocument_;
    std::unique_ptr<CMainFrame> mainFrame_;
};
