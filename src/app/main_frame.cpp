#include "app/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QShortcut>
#include <QTabBar>
#include <QThread>

#include <algorithm>
#include <exception>

#include "app/child_frame.h"
#include "app/command_factories.h"
#include "app/command_table.h"
#include "controls/child_window.h"
#include "controls/exception_guard.h"
#include "app/mdi_area.h"
#include "controls/modal.h"
#include "app/ribbon_bar.h"
#include "app/shell_document.h"
#include "app/window_list_dlg.h"
#include "document/style_settings.h"
#include "platform/exception.h"
#include "platform/globals.h"
#include "platform/qt/qt_text.h"
#include "printing/print_course_view.h"
#include "scheduling/tiaoke_biandong_dlg.h"

namespace {
// Height below the ribbon for the timetable's name, its path and the contact block.
constexpr int kMinimumBackgroundHeight = 160;
}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) { Init(); }

CMainFrame::CMainFrame(SettingsStore settings, QWidget* parent)
    : QMainWindow(parent), settings_(std::move(settings)), fileCommands_(settings_) {
    Init();
}

CMainFrame::~CMainFrame() {
    // Frames leave the list while the area deletes them.
    for (auto& f : frames_)
        if (f) disconnect(f, nullptr, this, nullptr);
}

void CMainFrame::Init() {
    setWindowTitle(ToQString(kMainFrameTitle));
    setContextMenuPolicy(Qt::NoContextMenu);
    themeId_ = NormalizeLookId(settings_.ApplicationLook());

    ribbon_ = new CQorRibbonBar(this);
    setMenuWidget(ribbon_);
    mdi_ = new CQorMdiArea(this);
    setCentralWidget(mdi_);
    // The colour settings, read at each paint so that a change shows at the next repaint.
    mdi_->SetThemeSource([] {
        return BackgroundTheme{g_ZhutiInfo.main_bk_bmp, g_ZhutiInfo.FormBKColor1, g_ZhutiInfo.FormBKColor2};
    });

    // Windows that views open themselves (the change-log print window) come in here.
    SetChildWindowOpener([self = QPointer<CMainFrame>(this)](const QString& title, QWidget* view) {
        if (!self) {
            delete view;
            return;
        }
        auto* frame = new CChildFrame;
        frame->setWidget(view);
        frame->setWindowTitle(title);
        self->AddChildFrame(frame);
    });
    // The change log of manual adjustment prints through the print window.
    SetChangedTimetablePrint(
        {[]() -> QWidget* { return OpenChangedTimetablePrint(); },
         [](QWidget* view, const BanjiInfoIndex& banji, const TeacherInfoIndex& teachers,
            const JiaoshiBanjiInfoIndex& rooms) {
             if (auto* print = qobject_cast<CPrintCourseView*>(view)) print->SetChangedTables(banji, teachers, rooms);
         },
         [self = QPointer<CMainFrame>(this)](QWidget* view) {
             if (!self || !view) return;
             for (CChildFrame* frame : self->ChildFrames())
                 if (frame->widget() == view) self->MdiArea()->setActiveSubWindow(frame);
         }});

    connect(ribbon_, &CQorRibbonBar::commandTriggered, this, [this](int id) { OnCommand(id); });
    connect(ribbon_, &CQorRibbonBar::lookTriggered, this, GuardSlot([this](int id) { OnSetTheme(id); }));
    connect(ribbon_, &CQorRibbonBar::foldChanged, this, [this] { InvalidateBackground(); });
    connect(mdi_, &CQorMdiArea::windowsDialogRequested, this, GuardSlot([this] { ShowWindowsDialog(); }));

    // Accelerators of the whole window. Copy, cut, paste and undo stay with the focused widget.
    const std::pair<QKeySequence, int> keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_N), IDM_NEW},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_O), IDM_OPEN},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_S), IDM_SAVE}};
    for (const auto& [key, id] : keys) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        const int command = id;
        connect(shortcut, &QShortcut::activated, this, [this, command] { OnCommand(command); });
    }

    resize(1024, 720);
    OnSetTheme(themeId_);
    // Smaller, the ribbon's buttons and labels and the background's texts would overlap:
    // the ribbon at its natural width, below it room for the two text lines and the
    // contact block.
    setMinimumSize(ribbon_->sizeHint().width(), ribbon_->sizeHint().height() + kMinimumBackgroundHeight);
}

void CMainFrame::OnCommand(int commandId) {
    Guarded([&] {
        const CommandInfo* command = FindCommand(commandId);
        if (!command) return;
        std::vector<std::string> titles;
        const std::vector<CChildFrame*> frames = ChildFrames();
        for (const CChildFrame* f : frames) titles.push_back(ToStdString(f->windowTitle()));
        const DispatchDecision decision = DecideDispatch(*command, CurrentTimetable().open, titles);
        switch (decision.action) {
        case DispatchAction::Refuse: HostMessage(kNeedsTimetableText, {}, MsgButtons::Ok); return;
        case DispatchAction::Activate: mdi_->setActiveSubWindow(frames[decision.window]); return;
        case DispatchAction::Create: OpenView(*command); return;
        case DispatchAction::Run: break;
        }
        switch (command->kind) {
        case CommandKind::Modal:
        case CommandKind::About: RunDialog(*command); break;
        case CommandKind::File: RunFileCommand(commandId); break;
        case CommandKind::Exit: close(); break;
        case CommandKind::View: break;
        }
    });
}

void CMainFrame::OpenView(const CommandInfo& command) { AddChildFrame(MakeChildFrame(command)); }

void CMainFrame::AddChildFrame(CChildFrame* frame) {
    mdi_->addSubWindow(frame);
    frames_.emplace_back(frame);
    connect(frame, &CChildFrame::leaving, this, [this](CChildFrame* leaving) {
        frames_.erase(std::remove_if(frames_.begin(), frames_.end(),
                                     [leaving](const QPointer<CChildFrame>& f) { return !f || f == leaving; }),
                      frames_.end());
    });
    frame->show();
    mdi_->setActiveSubWindow(frame);
    frame->InitialUpdate();
}

void CMainFrame::RunDialog(const CommandInfo& command) {
    std::unique_ptr<QDialog> dialog = MakeCommandDialog(command, this);
    RunModal(*dialog);
}

void CMainFrame::RunFileCommand(int commandId) {
    switch (commandId) {
    case IDM_NEW: fileCommands_.OnNewCourse(); break;
    case IDM_OPEN: fileCommands_.OnOpenCourse(); break;
    case IDM_SAVE: fileCommands_.OnSaveCourse(); break;
    case IDM_SAVEAS: fileCommands_.OnBackupCourse(); break;
    default: break;
    }
}

std::vector<CChildFrame*> CMainFrame::ChildFrames() const {
    std::vector<CChildFrame*> out;
    for (const auto& f : frames_)
        if (f) out.push_back(f);
    return out;
}

CChildFrame* CMainFrame::FindChildFrame(const QString& title) const {
    for (CChildFrame* f : ChildFrames())
        if (f->windowTitle() == title) return f;
    return nullptr;
}

void CMainFrame::UpdateAllViews(int hint, ViewHandle sender, void* hintObject) {
    const std::vector<QPointer<CChildFrame>> frames = frames_;  // a view may open or close windows
    std::exception_ptr failure;
    for (const auto& f : frames)
        if (f && f->ViewId() != sender) KeepFirstFailure(failure, [&] { f->DeliverUpdate(sender, hint, hintObject); });
    if (failure) std::rethrow_exception(failure);
}

void CMainFrame::CloseDocumentViews() {
    const std::vector<QPointer<CChildFrame>> frames = frames_;
    for (const auto& f : frames)
        if (f) f->close();
}

void CMainFrame::InvalidateBackground() { mdi_->viewport()->update(); }

void CMainFrame::ShowWindowsDialog() {
    CWindowListDlg dialog(mdi_, this);
    RunModal(dialog);
}

void CMainFrame::OnSetTheme(int lookId) {
    WaitCursorGuard wait;
    themeId_ = lookId;
    look_ = lookSelector_.Select(lookId);
    const LookColors colors = ColorsOf(look_.style);
    ribbon_->ApplyColors(colors);
    ribbon_->SetWindows7Look(look_.windows7Ribbon);
    ribbon_->SetCheckedLook(lookId);
    mdi_->ApplyColors(colors);
    for (QWidget* w : findChildren<QWidget*>()) w->update();
    update();
    settings_.SetApplicationLook(lookId);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    bool close = false;
    Guarded([&] { close = fileCommands_.CanClose(); });
    if (!close) {
        event->ignore();
        return;
    }
    event->accept();
    // Leaving: the child windows close, and their views take along every window they
    // float. The program ends with its main window whatever other windows are still up
    // (a minimised one counts as open, and the last-window rule would wait for it). With
    // no event loop running there is nothing to end, and an exit would end the next one.
    CloseDocumentViews();
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}
