/*
 * Opens every window the program can show and hands each one to the caller's callbacks, first at
 * its default size and then held at its minimum. WalkedProgram builds its Parts in declaration
 * order: a WalkScreen installed as the program's screen source, a filter that moves maximise
 * requests onto that screen, a StackWatch that tracks stacking, and last the ProgramFixture.
 * Because of that order the program is destroyed before the screen is given back. Walker goes
 * through the command table. A view command opens an MDI child whose dialogs and floating windows
 * are opened through the opener tables. A modal command is caught by a modal runner that shows,
 * visits and rejects the dialog instead of running it.
 */
#include "support/qt/window_walker.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "app/command_table.h"
#include "app/mdi_area.h"
#include "controls/add_daike_course_ctrl.h"
#include "controls/floating_window.h"
#include "controls/guanli_xiaokebiao.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_button.h"
#include "controls/modal.h"
#include "controls/screen_source.h"
#include "document/course_doc.h"
#include "platform/qt/qt_text.h"
#include "scheduling/tiaoke_view.h"
#include "substitute/add_daike_dlg.h"
#include "substitute/check_teacher_view.h"
#include "substitute/daike_view.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"

namespace {

// Three rounds let a layout that triggers another layout, and events posted while others are
// handled, finish before a window is measured.
void SettleEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// The visible button of `window` (its own, not a child dialog's) with exactly this text.
QAbstractButton* ButtonOf(QWidget& window, const QString& text) {
    // findChildren also finds buttons of child dialogs parented to the window. isAncestorOf does
    // not cross window boundaries, so those buttons are skipped.
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (window.isAncestorOf(b) && b->text() == text) return b;
    return nullptr;
}

// What opens one dialog or floating window of a view or dialog, as the user does it.
struct Opener {
    // Names the opener in the failure message: a button's text, or "combo/entry" for a combo
    // choice.
    QString what;
    std::function<bool(QWidget& owner)> open;  // false: the control to do it was not found
};

Opener ClickButton(const QString& text) {
    return {text, [text](QWidget& owner) {
                QAbstractButton* b = ButtonOf(owner, text);
                if (!b) return false;
                b->click();
                return true;
            }};
}

Opener ChooseEntry(const QString& combo, QComboBox* (*find)(QWidget&), const QString& entry,
              void (*chosen)(QWidget&)) {
    // Sets the index and emits activated by hand, because setCurrentIndex alone does not emit
    // activated. It then runs `chosen` for views that react through a handler called directly. A
    // missing combo or entry returns false.
    return {combo + "/" + entry, [find, entry, chosen](QWidget& owner) {
                QComboBox* box = find(owner);
                const int i = box ? box->findText(entry) : -1;
                if (i < 0) return false;
                box->setCurrentIndex(i);
                Q_EMIT box->activated(i);
                chosen(owner);
                return true;
            }};
}

// The dialogs and floating windows each view opens, by command; and those each dialog
// opens in turn, by its caption.
const std::map<int, std::vector<Opener>>& ViewOpeners() {
    // Keyed by the view's command id. A view whose id has no entry gets no openers, so only the
    // view itself is visited.
    static const std::map<int, std::vector<Opener>> openers = {
        {IDM_PRINTCOURSE, {ClickButton("设置表参数"), ClickButton("页面设置")}},
        {IDM_KESHITONGJI, {ClickButton("设置统计参数")}},
        {IDM_DAIKE,
         {ClickButton("增加"),
          {"增加代课/代课教师",
           [](QWidget& v) {
               // The substitute's mini timetable.
               QListWidget* list = static_cast<CDaikeView&>(v).AddDialog()->DaikeTeacherList();
               // With no substitute teacher in the list there is nothing to select, and the opener
               // reports that as a failure.
               if (list->count() == 0) return false;
               list->setCurrentRow(0);
               return true;
           }},
          ClickButton("统计参数"), ClickButton("页面设置"),
          ChooseEntry(
              "请假性质", [](QWidget& v) { return static_cast<CDaikeView&>(v).XingzhiCombo(); }, "自定义...",
              [](QWidget& v) { static_cast<CDaikeView&>(v).OnCbnSelchangeXingzhi(); })}},
        {IDM_TIAOKE,
         {ChooseEntry(
              "班级", [](QWidget& v) { return static_cast<CTiaokeView&>(v).BanjiChooser(); }, "初一(1)班",
              [](QWidget&) {}),
          ClickButton("取舍限制"), ClickButton("查看变动"),
          {"查看班级课表", [](QWidget& v) {
               CGuanliXiaokebiao& minis = static_cast<CTiaokeView&>(v).Xiaokebiao();
               minis.ShowBanjiXiaokebiao("00101");
               // Succeeds only when exactly one mini timetable is open after asking for class
               // 00101.
               return minis.banjis.size() == 1;
           }}}},
        {IDM_TEACHERXUANKE, {ClickButton("显示工作量"), ClickButton("显示总任课")}},
        {IDM_KAOCHANGTEACHER, {ClickButton("编排监考表")}},
        {IDM_CHECKTEACHER,
         {{"检  测", [](QWidget& v) {
               // The teachers busy and free at the first morning period.
               auto& view = static_cast<CCheckTeacherView&>(v);
               // The slot (1, 1, 1) in the picker; a missing slot is a failure. The slot is marked
               // selected directly and then the check button is clicked.
               const int i = view.Picker()->FindButton(1, 1, 1);
               if (i < 0) return false;
               view.Picker()->buttons[static_cast<std::size_t>(i)]->selected = 1;
               view.CheckButton()->click();
               return true;
           }},
          {"空闲教师", [](QWidget& v) {
               // A free teacher's mini timetable.
               CQorListCtrl* list = static_cast<CCheckTeacherView&>(v).WukeList();
               if (list->GetItemCount() == 0) return false;
               list->SelectRow(0);
               return true;
           }}}},
    };
    return openers;
}

const std::map<QString, std::vector<Opener>>& DialogOpeners() {
    // Keyed by the dialog's title, so a dialog is found by its caption and not by its class.
    static const std::map<QString, std::vector<Opener>> openers = {
        {QStringLiteral("电脑自动排课"), {ClickButton("查看排课结果")}},
    };
    return openers;
}

template <class Key>
const std::vector<Opener>& OpenersOf(const std::map<Key, std::vector<Opener>>& table, const Key& key) {
    // An empty static vector, so a key with no entry still gets a reference that stays valid.
    static const std::vector<Opener> none;
    const auto it = table.find(key);
    return it == table.end() ? none : it->second;
}

// An empty owner gives the title alone; "A" and "B" give "A/B", so nested windows get path-like
// names.
QString Joined(const QString& owner, const QString& title) { return owner.isEmpty() ? title : owner + "/" + title; }

std::set<QWidget*> VisibleWindows() {
    std::set<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        // Tooltips and popups are left out, so a hovered tooltip or an open menu does not count as
        // a window that the view opened.
        if (w->isVisible() && type != Qt::ToolTip && type != Qt::Popup) out.insert(w);
    }
    return out;
}

}  // namespace

// What WalkedProgram::Parts holds. Named rather than file-local: a member of a class that
// other files name should hold no file-local type (-Wsubobject-linkage).
namespace walked_program {

// The stacking of the shown windows as a window system keeps it: each window shown or raised
// (through the walk's screen) goes on top.
class StackWatch : public QObject {
public:
    // Watches the events of every object in the application and makes itself the current watch;
    // the destructor clears that slot again.
    StackWatch() {
        qApp->installEventFilter(this);
        Current() = this;
    }
    ~StackWatch() override { Current() = nullptr; }

    static StackWatch*& Current() {
        static StackWatch* current = nullptr;
        return current;
    }

    std::vector<QWidget*> Stacked() const {
        std::vector<QWidget*> out;
        // QPointer turns null for destroyed windows, and hidden windows are skipped. The result is
        // the visible windows from bottom to top.
        for (const QPointer<QWidget>& w : order_)
            if (w && w->isVisible()) out.push_back(w);
        return out;
    }

    void OnTop(QWidget& w) {
        // Removing before appending keeps one entry per window, with the latest one on top.
        order_.erase(std::remove(order_.begin(), order_.end(), &w), order_.end());
        order_.emplace_back(&w);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only Show events of windows count, because showing a child widget does not change the
        // stacking. Returning false lets every event through.
        auto* w = event->type() == QEvent::Show ? qobject_cast<QWidget*>(watched) : nullptr;
        if (w && w->isWindow()) OnTop(*w);
        return false;
    }

private:
    std::vector<QPointer<QWidget>> order_;
};

class WalkScreen : public qor::ScreenSource {
public:
    WalkScreen(QRect area, QMargins frame) : area_(area), frame_(frame) {}
    QPoint CursorPos() const override { return QCursor::pos(); }
    QSize ScreenSize() const override { return area_.size(); }
    QRect WorkArea(QPoint) const override { return area_; }
    // A maximised window keeps its title bar only.
    QMargins FrameMargins(const QWidget& w) const override {
        if (!w.isWindow()) return {};
        // A maximised window with margins (8, 30, 8, 8) reports (0, 30, 0, 0). A child widget has
        // no frame.
        return IsMaximised(w) ? QMargins(0, frame_.top(), 0, 0) : frame_;
    }
    void Raise(QWidget& w) const override {
        w.raise();
        // A raise() sends no Show event, so the watch is told directly to keep its order right.
        if (StackWatch* stacking = StackWatch::Current()) stacking->OnTop(w);
    }
    // Maximises `w` as a window system on this screen does: it fills the work area under its
    // title bar.
    void Maximise(QWidget& w) {
        // Entries whose widgets were destroyed are null and are dropped first, so the list does
        // not keep dead windows.
        maximised_.erase(std::remove(maximised_.begin(), maximised_.end(), nullptr), maximised_.end());
        if (!IsMaximised(w)) maximised_.emplace_back(&w);
        // The area without the title bar: an area of (0, 0, 800×800) and a top frame of 30 give
        // (0, 30, 800×770).
        w.setGeometry(area_.adjusted(0, frame_.top(), 0, 0));
    }

private:
    bool IsMaximised(const QWidget& w) const {
        return std::any_of(maximised_.begin(), maximised_.end(), [&](const QPointer<QWidget>& m) { return m == &w; });
    }

    QRect area_;
    QMargins frame_;
    std::vector<QPointer<QWidget>> maximised_;
};

// A window that asks to be maximised is maximised on the walk's screen, not on the platform's
// own: the platform would put it on its own screen and hold it there, so the walk's screen
// takes the request over and the window stays an ordinary one that it frames as maximised.
class WalkMaximise : public QObject {
public:
    explicit WalkMaximise(WalkScreen& screen) : screen_(screen) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = event->type() == QEvent::WindowStateChange ? qobject_cast<QWidget*>(watched) : nullptr;
        // A minimised window is left alone. The flag is cleared before the screen sizes the
        // window. The second state change carries no maximised flag, so the filter does not act on
        // it again.
        if (w && w->isWindow() && (w->windowState() & Qt::WindowMaximized) && !w->isMinimized()) {
            w->setWindowState(w->windowState() & ~Qt::WindowMaximized);
            screen_.Maximise(*w);
        }
        return false;
    }

private:
    WalkScreen& screen_;
};

// The walk's screen answers for the screen while it lives.
class InstalledScreen {
public:
    // The walk's screen is shared with qor while it is installed, and the destructor sets the
    // source back to null.
    explicit InstalledScreen(const WindowWalk& walk) : screen_(std::make_shared<WalkScreen>(walk.screen, walk.frame)) {
        qor::SetScreenSource(screen_);
    }
    ~InstalledScreen() { qor::SetScreenSource(nullptr); }
    InstalledScreen(const InstalledScreen&) = delete;
    InstalledScreen& operator=(const InstalledScreen&) = delete;
    WalkScreen& operator*() const { return *screen_; }

private:
    std::shared_ptr<WalkScreen> screen_;
};

}  // namespace walked_program

// The screen is set first and given back last; the program lives in between.
struct WalkedProgram::Parts {
    // The declaration order decides construction, not this list. maximise takes *screen, so screen
    // must be declared first, and program comes last so it is destroyed first.
    explicit Parts(const WindowWalk& walk) : walk(walk), screen(walk), maximise(*screen) {}

    const WindowWalk& walk;
    walked_program::InstalledScreen screen;
    walked_program::WalkMaximise maximise;
    walked_program::StackWatch stacking;
    ProgramFixture program;
};

WalkedProgram::WalkedProgram(const WindowWalk& walk) : parts_(std::make_unique<Parts>(walk)) {}

WalkedProgram::~WalkedProgram() = default;

bool WalkedProgram::Start(const CCourseDoc& school) {
    if (!parts_->program.Start(school)) return false;
    const WindowWalk& walk = parts_->walk;
    CMainFrame& frame = Frame();
    if (walk.maximised) {
        // Asks for maximised through the window state, which WalkMaximise turns into the walk
        // screen's maximise; otherwise the window gets a fixed 1600 by 1000 size.
        frame.setWindowState(frame.windowState() | Qt::WindowMaximized);
    } else {
        frame.resize(1600, 1000);
    }
    frame.show();
    SettleEvents();
    return true;
}

ProgramFixture& WalkedProgram::Program() { return parts_->program; }

CMainFrame& WalkedProgram::Frame() { return *parts_->program.Frame(); }

namespace {

class Walker {
public:
    explicit Walker(const WindowWalk& walk) : walk_(walk) {}

    void Run() {
        WalkedProgram program(walk_);
        SchoolDoc school;
        BuildNamedSchool(school);
        ASSERT_TRUE(program.Start(school));
        CMainFrame* frame = &program.Frame();
        // While the walk runs, each modal dialog the program would run goes to VisitModal, which
        // returns Rejected, so no dialog blocks the walk.
        SetModalRunner([this](QDialog& d) { return VisitModal(d); });
        const auto walked = [this](const CommandInfo& c) {
            const std::vector<QString>& only = walk_.onlyViews;
            // With onlyViews empty every view is walked; otherwise only the views whose title is
            // in the list. Modal and About commands run only when onlyViews is empty.
            return only.empty() || std::count(only.begin(), only.end(), ToQString(c.windowTitle));
        };
        for (const CommandInfo& c : CommandTable()) {
            if (c.kind == CommandKind::View) {
                if (walked(c)) WalkView(*frame, c);
            } else if (walk_.onlyViews.empty() && (c.kind == CommandKind::Modal || c.kind == CommandKind::About)) {
                // A cleared owner_ makes a dialog opened straight from the frame carry its own
                // title alone.
                owner_.clear();
                const std::size_t before = visited_;
                frame->OnCommand(c.id);
                // Every Modal or About command must reach at least one Visit, or the test fails
                // for that command.
                EXPECT_GT(visited_, before) << "no dialog for " << c.name;
            }
        }
        SetModalRunner(nullptr);
    }

    void Visit(const QString& name, QWidget& w, bool dialog, bool minimum) {
        ++visited_;
        // visited_ grows even when no visit callback is set, because the check in Run depends on
        // it.
        if (walk_.visit) walk_.visit({name, &w, dialog, minimum});
    }

    void Open(QWidget& owner, const std::vector<Opener>& openers, const QString& ownerName) {
        for (const Opener& o : openers) {
            const QString saved = owner_;
            // owner_ holds this name while the opener runs, so any modal it opens is named below
            // this owner. The saved value is restored afterwards for the outer level.
            owner_ = ownerName;
            EXPECT_TRUE(o.open(owner)) << ownerName.toStdString() << ": nothing to open " << o.what.toStdString();
            owner_ = saved;
            SettleEvents();
        }
    }

    // A window of its own at its default size, then held at its minimum.
    void VisitWindow(const QString& name, QWidget& w) {
        Visit(name, w, true, false);
        const QRect saved = w.geometry();
        // resize is held to the widget's minimum size, so (1, 1) leaves the window at its minimum.
        // The saved geometry is put back afterwards.
        w.resize(1, 1);
        SettleEvents();
        Visit(name, w, true, true);
        w.setGeometry(saved);
        SettleEvents();
    }

    int VisitModal(QDialog& d) {
        const QString name = Joined(owner_, d.windowTitle());
        // Shown but never exec'd. Openers keyed by its title run with the dialog as owner. It is
        // then hidden and reported as Rejected, so the code that asked for it takes its cancel
        // path.
        d.show();
        SettleEvents();
        Visit(name, d, true, false);
        Open(d, OpenersOf(DialogOpeners(), d.windowTitle()), name);
        const QSize saved = d.size();
        d.resize(1, 1);
        SettleEvents();
        Visit(name, d, true, true);
        d.resize(saved);
        d.hide();
        return QDialog::Rejected;
    }

    void WalkView(CMainFrame& frame, const CommandInfo& c) {
        const QString title = ToQString(c.windowTitle);
        // The windows already visible before the command, so any window that shows up afterwards
        // counts as opened by this view.
        const std::set<QWidget*> before = VisibleWindows();
        frame.OnCommand(c.id);
        QMdiSubWindow* sub = frame.MdiArea()->activeSubWindow();
        // A missing child, a child with another title or one without a widget all mean the command
        // opened no view of its own.
        if (!sub || sub->windowTitle() != title || !sub->widget()) {
            ADD_FAILURE() << "no view for " << c.name;
            return;
        }
        QWidget& view = *sub->widget();
        SettleEvents();
        Visit(title, view, false, false);
        Open(view, OpenersOf(ViewOpeners(), c.id), title);

        std::vector<QWidget*> floating;
        for (QWidget* w : VisibleWindows())
            if (!before.count(w)) floating.push_back(w);
        if (walk_.opened) {
            // The callback can close windows and can call AwayAndBack through its last member. The
            // list is rebuilt from guarded pointers, so only windows still alive go on.
            const std::vector<QPointer<QWidget>> opened(floating.begin(), floating.end());
            walk_.opened({title, &view, floating, [&] { AwayAndBack(frame, c.id, title); }});
            // Without those it closed for good.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            floating.clear();
            for (const QPointer<QWidget>& w : opened)
                if (w) floating.push_back(w);
        }
        // Run before and after the strip clicks and the visits, so served-away behaviour is
        // reported for the windows as first opened and again after they were restored and resized.
        if (walk_.servedAway) SendServedAway(frame, c.id, title, floating);
        // One shrunk to its title strip (the pool of unplaced lessons) as the user gives it back.
        for (QWidget* w : floating) ClickTitleStrip(*w);
        SettleEvents();
        if (walk_.floating) walk_.floating(title, floating);
        for (QWidget* w : floating) VisitWindow(Joined(title, w->windowTitle()), *w);
        if (walk_.servedAway) SendServedAway(frame, c.id, title, floating);
        for (QWidget* w : floating) w->hide();

        // A scroll-area view is visited again with its content at its minimum. Resizing is
        // switched off so the content keeps the size set here: a minimum of 0×0 and a hint of
        // 300×200 give 300×200.
        if (auto* form = qobject_cast<QScrollArea*>(&view); form && form->widget()) {
            QWidget& content = *form->widget();
            form->setWidgetResizable(false);
            content.resize(content.minimumSize().expandedTo(content.minimumSizeHint()));
            SettleEvents();
            Visit(title, view, false, true);
            form->setWidgetResizable(true);
        }
        // The child is closed and its deletion delivered, so the next view starts without this
        // one.
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettleEvents();
    }

    // Closes and opens again each floating dialog of the view, then brings another view in
    // front and closes it again, telling whether each floating window followed.
    void SendServedAway(CMainFrame& frame, int viewId, const QString& title, const std::vector<QWidget*>& floating) {
        // Guarded pointers, because closing a dialog may delete the windows that serve it.
        std::vector<QPointer<QWidget>> windows(floating.begin(), floating.end());
        const auto shown = [&] {
            std::vector<bool> out;
            for (const QPointer<QWidget>& w : windows) out.push_back(w && w->isVisible());
            return out;
        };
        const auto strips = [&] {
            std::vector<bool> out;
            for (const QPointer<QWidget>& w : windows) out.push_back(w && qor::TitleStripOf(*w));
            return out;
        };
        // Taken before anything is closed, so each report compares the title-strip state before
        // and after.
        const std::vector<bool> stripBefore = strips();
        const auto report = [&](const std::vector<bool>& away, const std::vector<bool>& back, auto&& which) {
            const std::vector<bool> stripBack = strips();
            for (std::size_t i = 0; i < windows.size(); ++i)
                if (windows[i] && which(*windows[i]))
                    walk_.servedAway(
                        {Joined(title, windows[i]->windowTitle()), away[i], back[i], stripBefore[i], stripBack[i]});
        };
        for (QWidget* dialog : floating) {
            const auto servesDialog = [dialog](const QWidget& w) { return w.parentWidget() == dialog; };
            // Only a floating window that is the parent of another floating window is closed and
            // reopened; the others are skipped.
            if (std::none_of(floating.begin(), floating.end(), [&](QWidget* w) { return servesDialog(*w); })) continue;
            dialog->close();
            SettleEvents();
            const std::vector<bool> away = shown();
            dialog->show();
            SettleEvents();
            // Reports only the windows this dialog parents: whether each one was shown while the
            // dialog was closed, and whether it was shown after the dialog came back.
            report(away, shown(), servesDialog);
        }
        std::vector<bool> away;
        if (AwayAndBack(frame, viewId, title, [&] { away = shown(); }))
            report(away, shown(), [](const QWidget&) { return true; });
    }

    // Brings another view in front of the view `title` and closes it again; `whileAway` runs
    // while it is in front. False when there is no other view.
    bool AwayAndBack(CMainFrame& frame, int viewId, const QString& title, const std::function<void()>& whileAway = {}) {
        const CommandInfo* other = nullptr;
        // Takes the first view command other than this one; with none there is nothing to bring in
        // front, and the result is false.
        for (const CommandInfo& c : CommandTable())
            if (c.kind == CommandKind::View && c.id != viewId && !other) other = &c;
        if (!other) return false;
        frame.OnCommand(other->id);
        SettleEvents();
        if (whileAway) whileAway();
        // The front child is closed only when it is not the walked view. If the other command did
        // not bring a different child forward, the walked view stays open.
        if (QMdiSubWindow* front = frame.MdiArea()->activeSubWindow(); front && front->windowTitle() != title) {
            front->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        SettleEvents();
        return true;
    }

    const WindowWalk& walk_;
    QString owner_;
    // Counts every Visit; Run compares it before and after each modal command.
    std::size_t visited_ = 0;
};

}  // namespace

void WalkEveryWindow(const WindowWalk& walk) { Walker(walk).Run(); }

bool ClickTitleStrip(QWidget& window) {
    QWidget* strip = qor::TitleStripOf(window);
    if (!strip) return false;
    // A real mouse click at the strip's centre, so the strip's own click handling runs.
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->rect().center());
    SettleEvents();
    return true;
}

void MinimiseAsTheWindowSystem(std::initializer_list<QWidget*> windows) {
    // The minimised state is set on the native window, as a window system would set it. Widgets
    // without a native window are skipped.
    for (QWidget* w : windows)
        if (QWindow* handle = w->windowHandle()) handle->setWindowStates(handle->windowStates() | Qt::WindowMinimized);
    SettleEvents();
}

std::vector<QWidget*> StackedWindows() {
    const walked_program::StackWatch* watch = walked_program::StackWatch::Current();
    // Empty when no StackWatch is alive, which is the case outside a walk.
    return watch ? watch->Stacked() : std::vector<QWidget*>{};
}

// Builds the fixed school that every walk opens, with names long enough to test how texts fit,
// exam data and a substitution, so every view has rows to show.
void BuildNamedSchool(SchoolDoc& doc) {
    doc.Week(5, 1, 4, 4, 2);
    doc.Grade("001", 3, "初一").Grade("002", 2, "初二");
    doc.Class("00101", 45, "初一(1)班").Class("00102", 46, "初一(2)班").Class("00103", 44, "初一(3)班");
    doc.Class("00201", 48, "初二(1)班").Class("00202", 47, "初二(2)实验班");
    doc.Subject("001", 1, "语文").Subject("002", 1, "数学").Subject("003", 1, "英语").Subject("004", 1, "物理");
    doc.Subject("005", 2, "语文早读").Subject("006", 3, "晚自习").Subject("007", 4, "自习");
    doc.Subject("008", 1, "综合实践活动");
    doc.Group("001", "语文组").Group("002", "数学组").Group("003", "外语组");
    doc.Teacher("0001", "张伟", "001").Teacher("0002", "王秀英", "001").Teacher("0003", "欧阳明华", "002");
    doc.Teacher("0004", "司马春燕", "003").Teacher("0005", "李娜", "002").Teacher("0006", "诸葛晓东", "003");
    // Names as long as schools give them: an imported Latin one and a six-character one.
    doc.Teacher("0007", "T-G6-Geography-04", "001").Teacher("0008", "阿卜杜热合曼", "002");
    // Enough teachers that every teacher list scrolls.
    const char* const surnames[] = {"赵", "钱", "孙", "周", "吴", "郑", "冯", "陈", "褚", "卫", "蒋", "沈"};
    const char* const given[] = {"子涵", "雨萱", "浩然", "梓轩"};
    // Codes 0100 to 0123 ("01", plus "0" when i is below 10); i = 13 gives "0113", named 钱 + 浩然,
    // in group "001" because i is odd.
    for (int i = 0; i < 24; ++i)
        doc.Teacher("01" + std::string(i < 10 ? "0" : "") + std::to_string(i), std::string(surnames[i % 12]) + given[i / 6],
                    i % 2 ? "001" : "002");
    doc.RoomType("001", "物理实验室").Room("00101", 50, "物理实验室1").Room("00102", 50, "物理实验室2");
    doc.RoomType("002", "多媒体教室").Room("00201", 120, "多媒体阶梯教室一");
    for (const char* g : {"001", "002"})
        doc.GradeCourse(g, "001", 5).GradeCourse(g, "002", 5).GradeCourse(g, "003", 4).GradeCourse(g, "004", 2, "001");
    const char* const teachers[4] = {"0001", "0003", "0004", "0006"};
    // Each of the five classes gets subjects 001 to 004 from teachers[s]: 5 lessons for the first
    // two subjects and 4 for the others.
    for (const char* b : {"00101", "00102", "00103", "00201", "00202"})
        for (int s = 0; s < 4; ++s) doc.Xuanke(teachers[s], b, "00" + std::to_string(s + 1), s < 2 ? 5 : 4);
    doc.GradeCourse("002", "008", 1, "002").Xuanke("0007", "00201", "008", 1).Xuanke("0008", "00202", "008", 1);
    doc.HeadTeacher("00101", "0001").HeadTeacher("00102", "0003").HeadTeacher("00202", "0008");
    doc.Lesson("00001", "00101", "001", "0001", Ts(1, 1, 1));
    doc.Lesson("00002", "00101", "002", "0003", Ts(1, 2, 1));
    doc.Lesson("00003", "00102", "001", "0001", Ts(1, 2, 1));
    doc.Lesson("00004", "00102", "003", "0004", Ts(2, 1, 2));
    doc.Lesson("00005", "00201", "008", "0007", Ts(1, 1, 1));
    doc.Lesson("00006", "00202", "008", "0008", Ts(1, 1, 1));
    doc.Changci("000", "期中考试第一场", DateTime::FromFields(2026, 12, 13), 8, 0, 10, 0);
    doc.Xiangmu("000", "000", "001", "期中语文");
    doc.Kaochang("000", "第一考场", 40).Kaochang("001", "第二考场", 40);
    doc.XiangmuKaochang("000", "000", 2).XiangmuTeacher("000", "0002").XiangmuTeacher("000", "0005");
    doc.XiangmuTeacher("000", "0007").XiangmuTeacher("000", "0008");
    doc.KaochangBanji("000", "00101", 45).KaochangBanji("001", "00202", 47);
    doc.JiankaoCishu("0007", 3).KaochangTeacher("000", "000", "0007").KaochangTeacher("000", "000", "0008");
    doc.LeaveType("000", "病假").Daike("T-G6-Geography-04", "阿卜杜热合曼", "初二(1)班", "综合实践活动",
                                      DateTime::FromFields(2010, 3, 29), Ts(1, 1, 1), "000");
    // Marked as saved, so the school opens as an unchanged timetable.
    doc.MarkSaved();
}
