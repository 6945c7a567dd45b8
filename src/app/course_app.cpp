#include "app/course_app.h"

#include <QEventLoop>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <filesystem>
#include <system_error>

#include "app/about_dlg.h"
#include "app/course_shell_document.h"
#include "controls/exception_guard.h"
#include "app/login_dlg.h"
#include "app/main_frame.h"
#include "controls/modal.h"
#include "controls/modal_minimise.h"
#include "controls/qor_draw.h"
#include "document/course_doc.h"
#include "document/style_settings.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "platform/qt/program_locale.h"

namespace {

// How long the start waits for the window system to show the main window.
constexpr int kPlacementTimeoutMs = 2000;

// Runs the event loop, without user input, until `widget`'s window is exposed (placed by
// the window system and shown) or `timeoutMs` have passed.
void WaitUntilExposed(QWidget& widget, int timeoutMs) {
    const QWindow* window = widget.windowHandle();
    if (!window || window->isExposed()) return;
    QEventLoop loop;
    QTimer poll, deadline;
    deadline.setSingleShot(true);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (window->isExposed()) loop.quit();
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    poll.start(10);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

CCourseApp::CCourseApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("qinghe-course"));
    setWindowIcon(QIcon(ProgramPicture()));
    // Han characters in Simplified Chinese forms wherever the font is installed.
    const QString cjk = QStringLiteral("Noto Sans CJK SC");
    if (QFontDatabase::families().contains(cjk)) {
        QFont font = QApplication::font();
        font.setFamilies({cjk});
        QApplication::setFont(font);
    }
    qor::InstallFontSubstitutions();
    // No modal dialog takes the main window with it when minimised.
    qor::KeepModalWindowsInSight(*this);
    // Qt's words for the user (file types, calendar names) in Chinese whatever the system's locale.
    QLocale::setDefault(ProgramLocale());
    // Qt's own texts (the file dialogs, their questions and columns) in Chinese, where the
    // system has Qt's translations; without them the program starts all the same.
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
    else
        delete qtTexts;
}

CCourseApp::~CCourseApp() {
    ReleaseMainFrame();
    RestoreHost();
}

void CCourseApp::CreateDocument() {
    ReleaseDocument();
    document_ = std::make_unique<CCourseDoc>();
    document_->SetHost(&CurrentHost());
    g_pCourseDoc = document_.get();
    shellDocument_ = std::make_unique<CourseShellDocument>(*document_);
    SetMainDocument(shellDocument_.get());
}

void CCourseApp::ReleaseDocument() {
    if (shellDocument_ && MainDocument() == shellDocument_.get()) SetMainDocument(nullptr);
    if (document_ && g_pCourseDoc == document_.get()) g_pCourseDoc = nullptr;
    shellDocument_.reset();
    document_.reset();
}

void CCourseApp::RestoreHost() {
    // The main document speaks through the installed host and goes with it.
    ReleaseDocument();
    if (!hostInstalled_) return;
    SetCurrentHost(previousHost_);
    hostInstalled_ = false;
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

bool CCourseApp::ClaimSingleInstance() {
    if (instance_ && instance_->IsPrimary()) return true;
    const std::optional<SingleInstance::Key> key = instanceKey_ ? instanceKey_ : SingleInstance::DefaultKey();
    if (!key) {
        // No private folder for the lock: this copy runs on its own.
        qWarning("single instance: no safe folder for the lock");
        return true;
    }
    instance_ = std::make_unique<SingleInstance>(*key);
    if (!instance_->Claim()) {
        SingleInstance::CallRunningCopy(key->serverName);
        instance_.reset();
        return false;
    }
    instance_->SetActivateHandler([this] { return ActivateRunningWindow(); });
    return true;
}

void CCourseApp::InstallHost() {
    if (hostInstalled_) return;
    previousHost_ = SetCurrentHost(startHost_ ? startHost_ : &host_);
    hostInstalled_ = true;
}

bool CCourseApp::InitInstance() {
    // Another copy runs: it comes forward (or the user is told that it does not answer)
    // and this one ends before anything else.
    InstallHost();
    if (!ClaimSingleInstance()) return false;
    // A later start meanwhile hears that this one is starting; once the start is over,
    // either way, it is answered again.
    struct StartingScope {
        SingleInstance* instance;
        explicit StartingScope(SingleInstance* i) : instance(i) {
            if (instance) instance->SetStarting(true);
        }
        ~StartingScope() {
            if (instance) instance->SetStarting(false);
        }
    } const starting(instance_.get());

    ReleaseMainFrame();
    std::error_code ec;
    g_strAppDir = std::filesystem::current_path(ec);

    CreateDocument();
    LoadCourseSysIni();

    if (!LogIn()) return false;

    mainFrame_ = std::make_unique<CMainFrame>();
    host_.SetMainWindow(mainFrame_.get());
    CMainFrame* frame = mainFrame_.get();
    host_.SetUpdateAllViewsHandler(
        [frame](int hint, ViewHandle sender, void* object) { frame->UpdateAllViews(hint, sender, object); });
    host_.SetCloseDocumentViewsHandler([frame] { frame->CloseDocumentViews(); });
    host_.SetInvalidateHandler([frame] { frame->InvalidateBackground(); });
    host_.SetCourseFileHandlers([frame] { return frame->FileCommands().ChooseNewCourseFile(); },
                                [frame](const std::string& path) { frame->FileCommands().CourseFileMoved(path); });

    if (!LoadPinyinTable()) {
        ReleaseMainFrame();
        return false;
    }

    mainFrame_->show();
    // The window system places the main window only once it is shown: a message of the
    // start is centred on the window where it then stands.
    WaitUntilExposed(*mainFrame_, kPlacementTimeoutMs);

    // The timetable open last; a file that no longer opens is forgotten, unless it is
    // only read-only for now.
    mainFrame_->FileCommands().ReopenLastCourse();
    return true;
}

void CCourseApp::ReleaseMainFrame() {
    host_.SetUpdateAllViewsHandler(nullptr);
    host_.SetCloseDocumentViewsHandler(nullptr);
    host_.SetInvalidateHandler(nullptr);
    host_.SetCourseFileHandlers(nullptr, nullptr);
    host_.SetMainWindow(nullptr);
    mainFrame_.reset();
}

bool CCourseApp::LogIn() {
    CUserDengluDlg dialog;
    switch (dialog.Prepare()) {
    case CUserDengluDlg::Start::Failed: return false;
    case CUserDengluDlg::Start::NoUsers: g_CurrentUser = {}; return true;
    case CUserDengluDlg::Start::Ask: break;
    }
    if (RunModal(dialog) != QDialog::Accepted) return false;
    g_CurrentUser = {dialog.Result().name, dialog.Result().type};
    return true;
}

bool CCourseApp::LoadPinyinTable() {
    if (LoadHanziKu(g_strAppDir / "HanziKu.dat")) return true;
    HostMessage("初始化汉字库失败!", "初始化失败", MsgButtons::Ok, MsgIcon::Stop, MsgOwner::MainWindow);
    return false;
}

bool CCourseApp::ActivateRunningWindow() {
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible()) window = mainFrame_.get();
    if (!window) return false;
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();  // a window manager may refuse the focus
    return true;
}
