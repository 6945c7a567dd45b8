// Every floating window that the views of the ribbon open (tool windows, pools, mini
// timetables, modeless dialogs, the invigilation dialog), on a screen with room beside the
// main window: it floats for the window that opened it, covers none of that window's
// controls, lies on the screen, shows without taking the focus and, for a mini timetable,
// shows every day without scrolling; it hides while the window it serves is closed or behind
// another view and comes back with it.
#include <gtest/gtest.h>

#include <QScrollBar>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "controls/qor_weekly_grid_wnd.h"
#include "support/qt/window_walker.h"

namespace {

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

    void Away(const QString& name, bool shownWhileAway, bool shownWhenBack) {
        away_.insert(name);
        if (shownWhileAway) Fault(name, "stays up while the window it serves is away");
        if (!shownWhenBack) Fault(name, "does not come back with the window it serves");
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
    walk.servedAway = [&](const QString& name, bool away, bool back) { check.Away(name, away, back); };
    WalkEveryWindow(walk);

    const QString expected[] = {"人工调课/调课参数", "人工调课/查看变动情况", "人工调课/未安排的课程",
                                "人工调课/初一(1)班 的课表", "代课管理/增加代课", "教师选课/总任课",
                                "教师选课/教师工作量", "编排查看监考表/编排监考表"};
    for (const QString& name : expected) EXPECT_TRUE(check.Checked().count(name)) << name.toStdString();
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

}  // namespace
