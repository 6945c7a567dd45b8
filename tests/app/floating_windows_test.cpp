// Every floating window that the views of the ribbon open (tool windows, pools, mini
// timetables, modeless dialogs, the invigilation dialog), on a screen with room beside the
// main window: it floats for the window that opened it, covers none of that window's
// controls, lies on the screen, shows without taking the focus and, for a mini timetable,
// shows every day without scrolling; it hides while the window it serves is closed or behind
// another view and comes back as it was. On a screen that a maximised main window fills, each
// lies whole on the screen, frame included, over none of the others, and keeps the main
// window's title bar and ribbon, the views' tab strip, the choosers and buttons and the list
// boxes of the window it serves in sight; a pool stays above the window it serves. On a
// laptop's screen they are made smaller where they must, but keep the bars, the tab strip,
// the choosers and the buttons in sight (one floating for a dialog: the dialog's own), and a
// mini timetable every day. Minimised or asked
// to close, a pool, and minimised any floating window, shrinks to the strip of its title at
// its corner and comes back whole at a click; a pool given back stands on top, over no other
// floating window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/course_app.h"
#include "app/main_frame.h"
#include "app/mdi_area.h"
#include "app/ribbon_bar.h"
#include "controls/add_daike_course_ctrl.h"
#include "controls/display_course_button.h"
#include "controls/display_course_ctrl.h"
#include "controls/display_min_biao_ctrl.h"
#include "controls/display_no_course_ctrl.h"
#include "controls/floating_scene.h"
#include "controls/floating_window.h"
#include "controls/guanli_xiaokebiao.h"
#include "controls/qor_button.h"
#include "controls/qor_weekly_grid_wnd.h"
#include "controls/screen_source.h"
#include "document/course_doc.h"
#include "scheduling/tiaoke_biandong_dlg.h"
#include "scheduling/tiaoke_canshu_dlg.h"
#include "scheduling/tiaoke_view.h"
#include "substitute/add_daike_dlg.h"
#include "substitute/daike_view.h"
#include "support/qt/window_walker.h"

namespace {

// The windows that both walks check, by name.
const QString kFloatingNames[] = {"人工调课/调课参数",     "人工调课/查看变动情况", "人工调课/未安排的课程",
                                  "人工调课/初一(1)班 的课表", "代课管理/增加代课",     "教师选课/总任课",
                                  "教师选课/教师工作量",   "编排查看监考表/编排监考表"};

// A screen with room right of and below the walk's 1600 x 1000 main window.
const QRect kRoomyScreen(0, 0, 2600, 1600);

struct ShownControl {
    const QWidget* widget;
    QRect shown;  // in screen coordinates
};

// What the user sees of `w`'s controls: its shown widgets without shown widgets inside, each
// cut to what the widgets around it show.
void CollectShownControls(const QWidget& w, const QRect& shown, std::vector<ShownControl>& out) {
    bool inner = false;
    for (const QWidget* c : w.findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isWindow() || !c->isVisibleTo(&w)) continue;
        inner = true;
        const QRect part = shown & QRect(c->mapToGlobal(QPoint(0, 0)), c->size());
        if (!part.isEmpty()) CollectShownControls(*c, part, out);
    }
    if (!inner && &w != w.window()) out.push_back({&w, shown});
}

std::vector<ShownControl> ShownControls(const QWidget& served) {
    std::vector<ShownControl> out;
    CollectShownControls(served, QRect(served.mapToGlobal(QPoint(0, 0)), served.size()), out);
    return out;
}

QString DescribeWidget(const QWidget& w) {
    QString text = w.metaObject()->className();
    if (!w.objectName().isEmpty()) text += " " + w.objectName();
    if (!w.windowTitle().isEmpty()) text += " \"" + w.windowTitle() + "\"";
    return text;
}

class FloatingCheck {
public:
    void Check(const QString& name, QWidget& window) {
        checked_.insert(name);
        // It serves the window that owns it.
        const QWidget* served = window.parentWidget();
        if (!served) return Fault(name, "has no owner");
        const QRect frame = window.frameGeometry();
        for (const ShownControl& c : ShownControls(*served))
            if (frame.intersects(c.shown))
                Fault(name, QStringLiteral("covers %1 of %2").arg(DescribeWidget(*c.widget), DescribeWidget(*served)));
        if (!kRoomyScreen.contains(frame)) Fault(name, "runs off the screen");
        if (!window.isModal() && !window.testAttribute(Qt::WA_ShowWithoutActivating))
            Fault(name, "takes the focus when it shows");
        if (auto* grid = qobject_cast<QorWeeklyGridWnd*>(&window); grid && grid->horizontalScrollBar()->maximum() > 0)
            Fault(name, "scrolls sideways over the days");
    }

    void Away(const FollowedWindow& w) {
        away_.insert(w.name);
        if (w.shownWhileAway) Fault(w.name, "stays up while the window it serves is away");
        if (!w.shownWhenBack) Fault(w.name, "does not come back with the window it serves");
        if (w.stripWhenBack != w.stripBefore)
            Fault(w.name, w.stripBefore ? "comes back whole though it was a strip" : "comes back a strip though it was whole");
    }

    const std::set<QString>& Checked() const { return checked_; }
    const std::set<QString>& Followed() const { return away_; }
    const std::vector<std::string>& Faults() const { return faults_; }

private:
    void Fault(const QString& name, const QString& what) { faults_.push_back((name + ": " + what).toStdString()); }

    std::set<QString> checked_, away_;
    std::vector<std::string> faults_;
};

TEST(FloatingWindows, StandBesideWhatTheyServeAndFollowIt) {
    FloatingCheck check;
    WindowWalk walk;
    walk.screen = kRoomyScreen;
    walk.floating = [&](const QString& view, const std::vector<QWidget*>& shown) {
        for (QWidget* w : shown) check.Check(view + "/" + w->windowTitle(), *w);
    };
    // The modal dialogs that stand beside the view whose table they fill.
    walk.visit = [&](const WalkedWindow& w) {
        if (w.dialog && !w.minimumSize && w.widget->windowTitle() == QStringLiteral("编排监考表"))
            check.Check(w.name, *w.widget);
    };
    walk.servedAway = [&](const FollowedWindow& w) { check.Away(w); };
    WalkEveryWindow(walk);

    for (const QString& name : kFloatingNames) EXPECT_TRUE(check.Checked().count(name)) << name.toStdString();
    const auto minis = [](const std::set<QString>& names, const QString& view) {
        return std::count_if(names.begin(), names.end(), [&](const QString& n) {
            return n.startsWith(view + "/") && n.endsWith(QStringLiteral(" 的课表"));
        });
    };
    // The substitute's and the free teacher's mini timetables.
    EXPECT_EQ(minis(check.Checked(), QStringLiteral("代课管理")), 1);
    EXPECT_EQ(minis(check.Checked(), QStringLiteral("检测课节有课的教师")), 1);
    EXPECT_EQ(minis(check.Followed(), QStringLiteral("代课管理")), 1);
    EXPECT_GE(check.Followed().size(), 8u);
    std::string all;
    for (const std::string& f : check.Faults()) all += f + "\n";
    EXPECT_TRUE(check.Faults().empty()) << check.Faults().size() << " faults:\n" << all;
}

// A maximised main window on a screen it fills, under a window system that draws a 30 px
// title bar and 4 px borders round every window.
const QRect kFullScreen(0, 0, 1600, 1000);
const QMargins kFrame(4, 30, 4, 4);

class FullScreenCheck {
public:
    // How much each keeps in sight: on a screen too small to keep everything in sight, only
    // that each lies whole on it; on a low one, the bars, the tab strip, the choosers and the
    // buttons besides; on a large one, the list boxes too, over no other floating window.
    enum class Keep { OnScreen, Controls, ListsAndApart };
    FullScreenCheck(QRect screen, Keep keep) : screen_(screen), keep_(keep) {}

    // The floating windows one view shows together.
    void Check(const QString& view, const std::vector<QWidget*>& windows) {
        for (QWidget* w : windows) {
            const QString name = view + "/" + w->windowTitle();
            CheckOne(name, *w);
            if (keep_ != Keep::ListsAndApart) continue;
            for (QWidget* other : windows)
                if (other != w && qor::FrameOf(*w).intersects(qor::FrameOf(*other)))
                    Fault(name, "covers " + other->windowTitle());
        }
    }

    // The window system raises `top` as the user activates it: `window` goes back above it.
    static bool KeptAbove(QWidget& window, QWidget& top) {
        QWindow* handle = top.windowHandle();
        if (!handle) return false;
        qor::CurrentScreenSource().Raise(top);
        QFocusEvent activated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(handle, &activated);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        const std::vector<QWidget*> stacked = StackedWindows();
        const auto at = [&](const QWidget* w) { return std::find(stacked.begin(), stacked.end(), w); };
        return at(&window) != stacked.end() && at(&top) < at(&window);
    }

    void CheckOne(const QString& name, QWidget& window) {
        checked_.insert(name);
        const QWidget* served = qor::ServedWindow(window);
        if (!served) return Fault(name, "floats for no window");
        const QRect frame = qor::FrameOf(window);
        if (!screen_.contains(frame)) Fault(name, QStringLiteral("runs off the screen: %1").arg(Describe(frame)));
        if (!window.isModal() && !KeptAbove(window, *served->window()))
            Fault(name, "is not kept above the window it serves");
        if (keep_ == Keep::OnScreen) return;
        if (auto* grid = qobject_cast<QorWeeklyGridWnd*>(&window); grid && grid->horizontalScrollBar()->maximum() > 0)
            Fault(name, "scrolls sideways over the days");
        // The main window's title bar and ribbon, but where a maximised dialog hides them, and on
        // a low screen where a floating window of a dialog stands over them rather than over the
        // dialog's controls and lessons: they are not in use while the user works in the dialog.
        const CMainFrame& main = *qobject_cast<CCourseApp*>(QCoreApplication::instance())->MainFrame();
        const QRect top = main.geometry();
        const QRect servedFrame = served->window() == &main ? QRect() : qor::FrameOf(*served->window());
        const auto covers = [&](const QRect& r) { return frame.intersects(r) && !servedFrame.contains(r); };
        if (served->window() == &main || keep_ == Keep::ListsAndApart) {
            if (covers(QRect(top.left(), top.top() - kFrame.top(), top.width(), kFrame.top())))
                Fault(name, "covers the main window's title bar");
            if (covers(OnScreen(*main.Ribbon()))) Fault(name, "covers the ribbon");
            if (const QTabBar* tabs = main.MdiArea()->TabBar(); tabs && tabs->isVisible() && covers(OnScreen(*tabs)))
                Fault(name, "covers the views' tab strip");
        }
        for (const QWidget* c : served->findChildren<const QWidget*>()) {
            if (c->window() != served->window() || !c->isVisible()) continue;
            if ((qobject_cast<const QComboBox*>(c) || qobject_cast<const QAbstractButton*>(c)) &&
                frame.intersects(OnScreen(*c)))
                Fault(name, QStringLiteral("covers %1 \"%2\"").arg(c->metaObject()->className(), Text(*c)));
            if (const auto* list = qobject_cast<const QListView*>(c); list && keep_ == Keep::ListsAndApart &&
                list->viewMode() == QListView::ListMode && frame.intersects(OnScreen(*c)))
                Fault(name, QStringLiteral("covers the list box %1").arg(c->objectName()));
        }
    }

    void Away(const FollowedWindow& w) {
        if (!w.shownWhenBack || w.stripWhenBack != w.stripBefore) Fault(w.name, "does not come back as it was");
    }

    const std::set<QString>& Checked() const { return checked_; }
    const std::vector<std::string>& Faults() const { return faults_; }

private:
    static QRect OnScreen(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }
    static QString Describe(const QRect& r) {
        return QStringLiteral("(%1,%2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    static QString Text(const QWidget& w) {
        if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text();
        if (const auto* c = qobject_cast<const QComboBox*>(&w)) return c->currentText();
        return {};
    }
    void Fault(const QString& name, const QString& what) { faults_.push_back((name + ": " + what).toStdString()); }

    const QRect screen_;
    const Keep keep_;
    std::set<QString> checked_;
    std::vector<std::string> faults_;
};

// Walks every window with the main window maximised on `screen`.
void WalkMaximised(QRect screen, FullScreenCheck& check) {
    WindowWalk walk;
    walk.screen = screen;
    walk.frame = kFrame;
    walk.maximised = true;
    walk.floating = [&](const QString& view, const std::vector<QWidget*>& shown) { check.Check(view, shown); };
    walk.visit = [&](const WalkedWindow& w) {
        if (!w.dialog || w.minimumSize) return;
        if (w.widget->windowTitle() == QStringLiteral("编排监考表")) check.CheckOne(w.name, *w.widget);
        // The pool of the scheduling result's viewer.
        for (QWidget* pool : w.widget->findChildren<CDisplayNoCourseCtrl*>())
            if (pool->isWindow() && pool->isVisible()) check.CheckOne(w.name + "/" + pool->windowTitle(), *pool);
    };
    walk.servedAway = [&](const FollowedWindow& w) { check.Away(w); };
    WalkEveryWindow(walk);

    for (const QString& name : kFloatingNames) EXPECT_TRUE(check.Checked().count(name)) << name.toStdString();
    EXPECT_TRUE(check.Checked().count(QStringLiteral("电脑自动排课/查看课程表/未排课课程")));
    std::string all;
    for (const std::string& f : check.Faults()) all += f + "\n";
    EXPECT_TRUE(check.Faults().empty()) << check.Faults().size() << " faults:\n" << all;
}

TEST(FloatingWindows, OnAFullScreenLieWholeOnItAndKeepTheBarsAndChoosersInSight) {
    FullScreenCheck check(kFullScreen, FullScreenCheck::Keep::ListsAndApart);
    WalkMaximised(kFullScreen, check);
}

// A laptop's screen, too low for a whole mini timetable below the views' tab strip: the
// floating windows are made smaller (their content scrolls) rather than cover the bars, the
// tabs or a chooser; one floating for a dialog covers the main window's bars and tabs rather
// than the dialog's controls.
TEST(FloatingWindows, OnALaptopScreenKeepTheBarsTabsAndChoosersInSight) {
    for (const QRect screen : {QRect(0, 0, 1366, 768), QRect(0, 0, 1024, 768)}) {
        SCOPED_TRACE(screen.width());
        FullScreenCheck check(screen, FullScreenCheck::Keep::Controls);
        WalkMaximised(screen, check);
    }
}

// Too small for a whole mini timetable: it scrolls instead of being cut.
TEST(FloatingWindows, OnASmallScreenLieWholeOnIt) {
    const QRect small(0, 0, 1024, 600);
    FullScreenCheck check(small, FullScreenCheck::Keep::OnScreen);
    WalkMaximised(small, check);
}

// A floating window's frame under the walks' window system.
QRect FramedOf(const QWidget& w) { return w.geometry().marginsAdded(kFrame); }
QRect OnScreenOf(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

// What is wrong with `w` as the strip of its title that it should be shrunk to, lying in
// `area` with its frame; empty when nothing.
QString StripFault(const QWidget& w, const QRect& area) {
    QStringList faults;
    if (!w.isVisible()) faults << "hidden";
    if (w.windowState() & Qt::WindowMinimized) faults << "an icon";
    if (!qor::TitleStripOf(w)) faults << "not a strip";
    if (w.height() > 2 * w.fontMetrics().height()) faults << QStringLiteral("%1 px high").arg(w.height());
    if (!area.contains(FramedOf(w))) faults << "outside its area";
    return faults.join(", ");
}

WindowWalk MaximisedWalk(std::vector<QString> views) {
    WindowWalk walk;
    walk.screen = kFullScreen;
    walk.frame = kFrame;
    walk.maximised = true;
    walk.onlyViews = std::move(views);
    return walk;
}

// Walks 人工调课 on the main window maximised on `screen` and hands `check` the view as its
// floating windows opened, with its pool.
void WalkTiaoke(const std::function<void(const OpenedView&, CDisplayNoCourseCtrl&)>& check,
                QRect screen = kFullScreen) {
    bool walked = false;
    WindowWalk walk = MaximisedWalk({QStringLiteral("人工调课")});
    walk.screen = screen;
    walk.opened = [&](const OpenedView& v) {
        walked = true;
        CDisplayNoCourseCtrl* pool = nullptr;
        for (QWidget* w : v.floating)
            if (auto* p = qobject_cast<CDisplayNoCourseCtrl*>(w)) pool = p;
        ASSERT_NE(pool, nullptr);
        check(v, *pool);
    };
    WalkEveryWindow(walk);
    EXPECT_TRUE(walked);
}

TEST(FloatingWindows, AMinimisedPoolStaysInSightAsTheStripOfItsTitle) {
    WalkTiaoke([](const OpenedView& v, CDisplayNoCourseCtrl& pool) {
        EXPECT_EQ(pool.windowTitle(), QStringLiteral("未安排的课程"));
        const QRect area = OnScreenOf(*v.view);
        // At the view's top right as it opens.
        EXPECT_EQ(StripFault(pool, area), "") << "as it opens";
        EXPECT_EQ(FramedOf(pool).top(), area.top());
        EXPECT_GT(FramedOf(pool).right(), area.center().x());

        ASSERT_TRUE(ClickTitleStrip(pool));
        EXPECT_EQ(qor::TitleStripOf(pool), nullptr);
        const QRect normal = pool.geometry();
        EXPECT_GT(normal.height(), 100);
        const struct {
            const char* how;
            std::function<void()> shrink;
        } shrinks[] = {{"after a close request", [&] { pool.close(); }},
                       {"after minimising", [&] { MinimiseAsTheWindowSystem({&pool}); }}};
        for (const auto& s : shrinks) {
            s.shrink();
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            EXPECT_EQ(StripFault(pool, area), "") << s.how;
            EXPECT_EQ(FramedOf(pool).topLeft(), normal.marginsAdded(kFrame).topLeft()) << s.how;
            ASSERT_TRUE(ClickTitleStrip(pool)) << s.how;
            EXPECT_EQ(pool.geometry(), normal) << s.how;
            EXPECT_TRUE(pool.isVisible()) << s.how;
        }
    });
}

TEST(FloatingWindows, EveryFloatingWindowMinimisesToTheStripOfItsTitle) {
    std::set<QString> checked;
    std::vector<std::string> faults;
    const auto check = [&](const QString& name, QWidget& w) {
        checked.insert(name);
        const QRect normal = w.geometry();
        MinimiseAsTheWindowSystem({&w});
        if (const QString fault = StripFault(w, kFullScreen); !fault.isEmpty())
            faults.push_back((name + ": " + fault).toStdString());
        else if (FramedOf(w).topLeft() != normal.marginsAdded(kFrame).topLeft())
            faults.push_back((name + ": not at its corner").toStdString());
        // Whole again (where it lay over another floating window, placed anew).
        if (!ClickTitleStrip(w) || qor::TitleStripOf(w) || w.size() != normal.size())
            faults.push_back((name + QStringLiteral(": given back %1 x %2, not %3 x %4")
                                         .arg(w.width()).arg(w.height()).arg(normal.width()).arg(normal.height()))
                                 .toStdString());
    };
    WindowWalk walk = MaximisedWalk({});
    walk.floating = [&](const QString& view, const std::vector<QWidget*>& shown) {
        for (QWidget* w : shown) check(view + "/" + w->windowTitle(), *w);
    };
    walk.visit = [&](const WalkedWindow& w) {
        if (!w.dialog || w.minimumSize) return;
        for (QWidget* pool : w.widget->findChildren<CDisplayNoCourseCtrl*>())
            if (pool->isWindow() && pool->isVisible()) check(w.name + "/" + pool->windowTitle(), *pool);
    };
    WalkEveryWindow(walk);

    for (const char* name : {"人工调课/调课参数", "人工调课/查看变动情况", "人工调课/初一(1)班 的课表",
                             "教师选课/总任课", "教师选课/教师工作量", "电脑自动排课/查看课程表/未排课课程"})
        EXPECT_TRUE(checked.count(QString::fromUtf8(name))) << name;
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

TEST(FloatingWindows, ARestoredPoolStandsOnTopOverNoOtherFloatingWindow) {
    WalkTiaoke([](const OpenedView& v, CDisplayNoCourseCtrl& pool) {
        QWidget* changes = nullptr;
        for (QWidget* w : v.floating)
            if (w->windowTitle() == QStringLiteral("查看变动情况")) changes = w;
        ASSERT_NE(changes, nullptr);
        ASSERT_TRUE(ClickTitleStrip(pool));
        const QRect normal = pool.geometry();
        MinimiseAsTheWindowSystem({&pool});
        // The user drags 查看变动情况 to where the pool was.
        changes->move(normal.topLeft());
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        const auto stackedOfView = [&] {
            std::vector<QWidget*> out;
            for (QWidget* w : StackedWindows())
                if (std::count(v.floating.begin(), v.floating.end(), w)) out.push_back(w);
            return out;
        };
        // They come back with the view stacked as they were.
        const std::vector<QWidget*> before = stackedOfView();
        v.awayAndBack();
        EXPECT_EQ(stackedOfView(), before);
        ASSERT_TRUE(ClickTitleStrip(pool));

        const std::vector<QWidget*> stacked = stackedOfView();
        ASSERT_FALSE(stacked.empty());
        EXPECT_EQ(stacked.back(), &pool) << "on top: " << stacked.back()->windowTitle().toStdString();
        for (QWidget* w : v.floating) {
            if (w == &pool || !w->isVisible()) continue;
            EXPECT_FALSE(FramedOf(pool).intersects(FramedOf(*w))) << "covers " << w->windowTitle().toStdString();
        }
    });
}

// Moved by the user and made lower, so that its rows scroll, then minimised: given back, it is
// where and as large as the user left it, and scrolls again. Over the grid of the view it
// serves it is never placed; with its title bar under a panel at the screen's top its strip
// lies lower, on the work area.
TEST(FloatingWindows, AWindowMovedByHandComesBackFromItsStripWhereTheUserPutIt) {
    const QRect underPanel(0, 40, 1600, 960);
    WalkTiaoke(
        [&](const OpenedView& v, CDisplayNoCourseCtrl&) {
            QorWeeklyGridWnd* mini = nullptr;
            for (QWidget* w : v.floating)
                if (auto* grid = qobject_cast<QorWeeklyGridWnd*>(w)) mini = grid;
            ASSERT_NE(mini, nullptr);
            const QPoint overGrid = OnScreenOf(*static_cast<CTiaokeView*>(v.view)->Grid()).topLeft() + QPoint(40, 60);
            const QSize lower(mini->width(), mini->height() / 2);
            const Qt::ScrollBarPolicy across = mini->horizontalScrollBarPolicy();
            const Qt::ScrollBarPolicy down = mini->verticalScrollBarPolicy();
            for (const QPoint at : {overGrid, QPoint(overGrid.x(), underPanel.top() + 10)}) {
                SCOPED_TRACE(at.y());
                const QRect moved(at, lower);
                mini->setGeometry(moved);
                for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
                for (QWidget* w : v.floating)
                    if (w != mini && w->isVisible()) {
                        ASSERT_FALSE(FramedOf(*mini).intersects(FramedOf(*w))) << w->windowTitle().toStdString();
                    }
                ASSERT_TRUE(mini->verticalScrollBar()->isVisible());

                MinimiseAsTheWindowSystem({mini});
                ASSERT_NE(qor::TitleStripOf(*mini), nullptr);
                ASSERT_FALSE(mini->verticalScrollBar()->isVisible());
                ASSERT_TRUE(ClickTitleStrip(*mini));
                EXPECT_EQ(mini->geometry(), moved);
                EXPECT_EQ(mini->horizontalScrollBarPolicy(), across);
                EXPECT_EQ(mini->verticalScrollBarPolicy(), down);
                EXPECT_TRUE(mini->verticalScrollBar()->isVisible());
            }
        },
        underPanel);
}

// The lessons of `teacher` at every period of the school, added to the open timetable.
void FillEverySlot(CCourseDoc& doc, const std::string& teacher) {
    const char* const classes[] = {"00101", "00102", "00103", "00201", "00202"};
    const TimesliceList slots = doc.WorkingSchool().slots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        jgCourseAll l;
        l.id = doc.NewCourseAllId();
        l.banji = classes[i % 5];
        l.subject = "001";
        l.teacher = teacher;
        l.ts = slots[i];
        l.type = 1;
        doc.AddCourseAll(l, i + 1 == slots.size());
    }
}

// The cells of `grid` that show a lesson, as far as its viewport shows them.
std::vector<QRect> FilledCells(const QorWeeklyGridWnd& grid) {
    std::vector<QRect> out;
    const QRect port = OnScreenOf(*grid.viewport());
    for (const CDisplayCourseButton* cell : grid.findChildren<const CDisplayCourseButton*>())
        if (cell->isVisible() && cell->Filled())
            if (const QRect part = OnScreenOf(*cell) & port; !part.isEmpty()) out.push_back(part);
    return out;
}

int CountUnder(const QRect& r, const std::vector<QRect>& rects) {
    return static_cast<int>(std::count_if(rects.begin(), rects.end(), [&](const QRect& o) { return o.intersects(r); }));
}

// The fewest of `cells` that a window of `size` covers where it lies on `screen` over none of
// `keepClear`, tried on a lattice of 10 px; -1 where no place is clear of them.
int FewestCovered(const QRect& screen, QSize size, const std::vector<QRect>& keepClear, const std::vector<QRect>& cells) {
    const auto stops = [](int first, int last) {
        std::vector<int> out;
        for (int v = first; v < last; v += 10) out.push_back(v);
        out.push_back(last);
        return out;
    };
    int fewest = -1;
    for (int y : stops(screen.top(), screen.bottom() + 1 - size.height()))
        for (int x : stops(screen.left(), screen.right() + 1 - size.width())) {
            const QRect r(QPoint(x, y), size);
            if (CountUnder(r, keepClear) > 0) continue;
            const int covered = CountUnder(r, cells);
            if (fewest < 0 || covered < fewest) fewest = covered;
        }
    return fewest;
}

// On a laptop's screen the substitute's mini timetable leaves 增加代课's grid of the absent
// teacher's lessons in sight where the screen has room for it beside that grid; where no place
// keeps it off that grid, it covers the fewest of those lessons. Wherever the user
// leaves 增加代课 (from the screen's left edge to its right, where it opens and lower down, and
// at (203,272) on 1366 x 768, where a mini timetable once covered every day), the mini
// timetable chosen then covers no more of them than the best place on the screen at its least
// size, and none of 增加代课's title bar, choosers and buttons (the main window's and
// 代课管理's it may cover rather than those lessons).
TEST(FloatingWindows, OnALaptopScreenTheSubstitutesMiniTimetableCoversTheFewestLessonsOfTheAbsentTeacher) {
    int roomBesideTheGrid = 0;
    for (const QRect screen : {QRect(0, 0, 1366, 768), QRect(0, 0, 1024, 768)}) {
        SCOPED_TRACE(screen.width());
        std::size_t tried = 0, places = 0;
        WindowWalk walk = MaximisedWalk({QStringLiteral("代课管理")});
        walk.screen = screen;
        walk.opened = [&](const OpenedView& v) {
            auto* daike = qobject_cast<CDaikeView*>(v.view);
            ASSERT_NE(daike, nullptr);
            CAddDaikeDlg& add = *daike->AddDialog();
            CGuanliXiaokebiao& minis = add.Xiaokebiao();
            // As it opened: where the screen has room for its five days beside the grid, it
            // leaves the grid in sight (at 1024 px 增加代课, 908 px wide, leaves none).
            ASSERT_EQ(minis.teachers.size(), 1u);
            const QRect grid = OnScreenOf(*add.Grid());
            const int least = minis.teachers[0].window->LeastFloatingSize().grownBy(kFrame).width() + 10;
            if (grid.left() - screen.left() >= least || screen.right() - grid.right() >= least) {
                ++roomBesideTheGrid;
                EXPECT_FALSE(FramedOf(*minis.teachers[0].window).intersects(grid));
            }
            FillEverySlot(*add.doc, "0002");
            QListWidget& absent = *add.QingjiaTeacherList();
            const QList<QListWidgetItem*> found = absent.findItems(QStringLiteral("王秀英"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            absent.setCurrentItem(found[0]);
            QListWidget& substitutes = *add.DaikeTeacherList();
            const QRect opensAt = FramedOf(add);
            std::vector<QPoint> at = {opensAt.topLeft()};
            if (screen.width() == 1366) at.emplace_back(203, 272);
            for (const int y : {opensAt.top(), opensAt.top() + 100}) {
                for (int x = screen.left(); x < screen.right() + 1 - opensAt.width(); x += 50) at.emplace_back(x, y);
                at.emplace_back(screen.right() + 1 - opensAt.width(), y);
            }
            places = at.size();
            for (const QPoint& frameAt : at) {
                SCOPED_TRACE(QStringLiteral("增加代课 at %1,%2").arg(frameAt.x()).arg(frameAt.y()).toStdString());
                // The substitute chosen anew once 增加代课 stands there: his mini timetable opens.
                substitutes.clearSelection();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                add.setGeometry(QRect(frameAt + QPoint(kFrame.left(), kFrame.top()), add.size()));
                substitutes.setCurrentRow(0);
                for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
                ASSERT_EQ(minis.teachers.size(), 1u);
                const CDisplayMinBiaoCtrl& mini = *minis.teachers[0].window;
                ASSERT_TRUE(mini.isVisible());
                const QRect placed = FramedOf(mini);
                EXPECT_TRUE(screen.contains(placed));
                const qor::FloatingScene scene = qor::SceneOf(mini, add);
                std::vector<QRect> keepClear = scene.keepClear;
                keepClear.insert(keepClear.end(), scene.taken.begin(), scene.taken.end());
                const std::vector<QRect> lessons = FilledCells(*add.Grid());
                ASSERT_FALSE(lessons.empty());
                const int fewest = FewestCovered(screen, mini.LeastFloatingSize().grownBy(kFrame), keepClear, lessons);
                ASSERT_GE(fewest, 0);
                EXPECT_EQ(CountUnder(placed, keepClear), 0);
                EXPECT_LE(CountUnder(placed, lessons), fewest)
                    << "mini timetable at " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                    << placed.height();
                ++tried;
            }
        };
        WalkEveryWindow(walk);
        EXPECT_GT(places, 8u);
        EXPECT_EQ(tried, places);
    }
    EXPECT_EQ(roomBesideTheGrid, 1);
}

// What of `dialog` must stay in sight while the user works in it, on the screen: its title
// bar and its buttons, check boxes, choosers and inputs.
std::vector<QRect> ControlsInUse(const QWidget& dialog) {
    const QRect frame = FramedOf(dialog);
    std::vector<QRect> out = {QRect(frame.left(), frame.top(), frame.width(), kFrame.top())};
    for (const QWidget* c : dialog.findChildren<const QWidget*>())
        if (c->isVisible() && (qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QComboBox*>(c) ||
                               qobject_cast<const QAbstractSpinBox*>(c) || qobject_cast<const QLineEdit*>(c) ||
                               qobject_cast<const QPlainTextEdit*>(c)))
            out.push_back(OnScreenOf(*c));
    return out;
}

// On a laptop's screen, wherever the user leaves 增加代课 (at the screen's left edge, at
// (203,272), centred, at the right edge), the mini timetable of the substitute chosen anew
// covers none of the absent teacher's lessons in sight and none of 增加代课's title bar,
// buttons, choosers and inputs: it covers the main window's ribbon and 代课管理's controls
// rather, and is made smaller where it must, to no less than 300 x 150. Moved, 增加代课 leaves
// an open mini timetable where it is; closed there with its mini timetable open and shown
// again, 增加代课 comes back where it first opened, and the mini timetable placed so against
// it there, as large as it then asks however small it was made where 增加代课 stood before:
// the same each time.
TEST(FloatingWindows, OnALaptopScreenTheSubstitutesMiniTimetableLeavesTheLessonsAndTheDialogInSight) {
    for (const QRect screen : {QRect(0, 0, 1366, 768), QRect(0, 0, 1024, 768)}) {
        SCOPED_TRACE(screen.width());
        std::size_t checked = 0;
        WindowWalk walk = MaximisedWalk({QStringLiteral("代课管理")});
        walk.screen = screen;
        walk.opened = [&](const OpenedView& v) {
            auto* daike = qobject_cast<CDaikeView*>(v.view);
            ASSERT_NE(daike, nullptr);
            CAddDaikeDlg& add = *daike->AddDialog();
            CGuanliXiaokebiao& minis = add.Xiaokebiao();
            FillEverySlot(*add.doc, "0002");
            QListWidget& absent = *add.QingjiaTeacherList();
            const QList<QListWidgetItem*> found = absent.findItems(QStringLiteral("王秀英"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            absent.setCurrentItem(found[0]);
            QListWidget& substitutes = *add.DaikeTeacherList();
            const auto settle = [] {
                for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            };
            const auto check = [&](const char* how) {
                SCOPED_TRACE(how);
                const QRect dialog = FramedOf(add);
                SCOPED_TRACE(QStringLiteral("增加代课 at %1,%2").arg(dialog.x()).arg(dialog.y()).toStdString());
                ASSERT_EQ(minis.teachers.size(), 1u);
                const CDisplayMinBiaoCtrl& mini = *minis.teachers[0].window;
                ASSERT_TRUE(mini.isVisible());
                const QRect placed = FramedOf(mini);
                SCOPED_TRACE(QStringLiteral("mini timetable at %1,%2 %3 x %4")
                                 .arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())
                                 .toStdString());
                // Every cell in sight shows a lesson.
                int cells = 0;
                const QRect port = OnScreenOf(*add.Grid()->viewport()) & screen;
                for (const CDisplayCourseButton* cell : add.Grid()->findChildren<const CDisplayCourseButton*>())
                    if (cell->isVisible() && OnScreenOf(*cell).intersects(port)) ++cells;
                std::vector<QRect> lessons;
                for (const QRect& lesson : FilledCells(*add.Grid()))
                    if (lesson.intersects(screen)) lessons.push_back(lesson & screen);
                ASSERT_GT(cells, 0);
                ASSERT_EQ(static_cast<int>(lessons.size()), cells);
                EXPECT_TRUE(screen.contains(placed));
                EXPECT_EQ(CountUnder(placed, lessons), 0);
                EXPECT_EQ(CountUnder(placed, ControlsInUse(add)), 0);
                EXPECT_GE(placed.width(), 300);
                EXPECT_GE(placed.height(), 150);
                ++checked;
            };
            const QSize framed = FramedOf(add).size();
            const int top = 272;
            const QPoint places[] = {{screen.left(), top},
                                     {203, top},
                                     {screen.left() + (screen.width() - framed.width()) / 2,
                                      screen.top() + (screen.height() - framed.height()) / 2},
                                     {screen.right() + 1 - framed.width(), top}};
            const auto moveTo = [&](QPoint frameAt) {
                add.setGeometry(QRect(frameAt + QPoint(kFrame.left(), kFrame.top()), add.size()));
                settle();
            };
            // Where 增加代课 first opened, and its mini timetable the first time it was shown again.
            const QPoint opened = FramedOf(add).topLeft();
            std::optional<QRect> shownAgain;
            bool first = true;
            for (const QPoint& at : places) {
                SCOPED_TRACE(QStringLiteral("moved to %1,%2").arg(at.x()).arg(at.y()).toStdString());
                if (!first) {
                    // Closed with its mini timetable open (made smaller where 增加代课 stood),
                    // then 代课管理 › 增加: 增加代课 comes back where it first opened, and its mini
                    // timetable placed anew against it there, as large as it then asks, each time
                    // at the same place.
                    add.close();
                    settle();
                    ASSERT_FALSE(add.isVisible());
                    daike->OnBnClickedZengjia();
                    settle();
                    EXPECT_EQ(FramedOf(add).topLeft(), opened) << "增加代课 shown again elsewhere";
                    check("shown again");
                    const QRect mini = FramedOf(*minis.teachers.at(0).window);
                    if (!shownAgain) shownAgain = mini;
                    EXPECT_EQ(mini, *shownAgain) << "mini timetable at " << mini.x() << "," << mini.y() << " "
                                                 << mini.width() << " x " << mini.height() << ", shown again before at "
                                                 << shownAgain->x() << "," << shownAgain->y() << " "
                                                 << shownAgain->width() << " x " << shownAgain->height();
                }
                first = false;
                if (!minis.teachers.empty()) {
                    const QRect before = minis.teachers[0].window->geometry();
                    moveTo(at);
                    EXPECT_EQ(minis.teachers[0].window->geometry(), before) << "moved with 增加代课";
                }
                // The substitute chosen anew: his mini timetable opens.
                substitutes.clearSelection();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                moveTo(at);
                substitutes.setCurrentRow(0);
                settle();
                check("chosen anew");
            }
        };
        WalkEveryWindow(walk);
        EXPECT_EQ(checked, 7u);
    }
}

// On a laptop's screen a floating window is made smaller before it covers another floating
// window of its view: 查看变动情况, opened once 人工调课's pool is back beside 调课参数, stands
// apart from both.
TEST(FloatingWindows, OnALaptopScreenShrinkBeforeCoveringAnotherFloatingWindow) {
    for (const QRect screen : {QRect(0, 0, 1366, 768), QRect(0, 0, 1024, 768)}) {
        SCOPED_TRACE(screen.width());
        bool walked = false;
        WindowWalk walk = MaximisedWalk({QStringLiteral("人工调课")});
        walk.screen = screen;
        walk.opened = [&](const OpenedView& v) {
            walked = true;
            if (auto* tiaoke = qobject_cast<CTiaokeView*>(v.view)) {
                // As the user meets them: 调课参数 open, the pool given back, then 查看变动
                // pressed.
                CDisplayNoCourseCtrl* pool = nullptr;
                for (QWidget* w : v.floating) {
                    if (auto* p = qobject_cast<CDisplayNoCourseCtrl*>(w))
                        pool = p;
                    else if (w != tiaoke->CanshuDlg())
                        w->hide();
                }
                ASSERT_TRUE(tiaoke->CanshuDlg()->isVisible());
                ASSERT_NE(pool, nullptr);
                ASSERT_TRUE(ClickTitleStrip(*pool));
                tiaoke->Button(1016)->click();
                for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
                const CTiaokeBiandongDlg* changes = tiaoke->BiandongDlg();
                ASSERT_TRUE(changes && changes->isVisible());
                // Made lower where it must, its lists are shorter and its print button in sight.
                EXPECT_TRUE(changes->rect().contains(changes->Button(1018)->geometry()));
                EXPECT_LE(changes->List(1010)->geometry().bottom(), changes->Button(1018)->geometry().top());
                EXPECT_TRUE(screen.contains(FramedOf(*changes)));
                EXPECT_TRUE(screen.contains(FramedOf(*pool)));
                EXPECT_FALSE(FramedOf(*changes).intersects(FramedOf(*tiaoke->CanshuDlg())));
                EXPECT_FALSE(FramedOf(*changes).intersects(FramedOf(*pool)))
                    << "查看变动情况 at " << FramedOf(*changes).x() << "," << FramedOf(*changes).y() << " "
                    << FramedOf(*changes).width() << "x" << FramedOf(*changes).height() << ", the pool at "
                    << FramedOf(*pool).x() << "," << FramedOf(*pool).y() << " " << FramedOf(*pool).width() << "x"
                    << FramedOf(*pool).height();
            }
        };
        WalkEveryWindow(walk);
        EXPECT_TRUE(walked);
    }
}

}  // namespace
