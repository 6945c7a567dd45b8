// Every grid of periods (the school's, the restriction grids, the timetable grids, the period
// pickers, a mini timetable) in every view and dialog that shows one, for schools of many
// shapes, in a main window maximised on a laptop's screen: each window lies on that screen, and
// with every scroll bar of the window and of the grid at its end, the bottom-right cell lies
// whole in sight and a click at its centre lands on it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/main_frame.h"
#include "app/mdi_area.h"
#include "controls/display_min_biao_ctrl.h"
#include "controls/floating_scene.h"
#include "controls/guanli_xiaokebiao.h"
#include "controls/modal.h"
#include "controls/qor_weekly_grid_wnd.h"
#include "platform/qt/qt_text.h"
#include "scheduling/tiaoke_view.h"
#include "substitute/add_daike_dlg.h"
#include "substitute/daike_view.h"
#include "support/qt/program_fixture.h"
#include "support/qt/window_walker.h"
#include "support/school_builder.h"

namespace {

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Days, then the periods of morning reading, morning, afternoon and evening.
struct Shape {
    int days, z, m, a, e;
};

std::string NameOf(const Shape& s) {
    return std::to_string(s.days) + " days " + std::to_string(s.z) + "/" + std::to_string(s.m) + "/" +
           std::to_string(s.a) + "/" + std::to_string(s.e);
}

// A school of that shape with one class, its teacher and a lesson, so that every view has a
// class, a teacher and a timetable to show.
void BuildShapedSchool(SchoolDoc& doc, const Shape& s) {
    doc.Week(s.days, s.z, s.m, s.a, s.e);
    doc.Grade("001", 1, "初一").Class("00101", 45, "初一(1)班");
    doc.Subject("001", 1, "语文").Group("001", "语文组").Teacher("0001", "张伟", "001");
    doc.GradeCourse("001", "001", 5).Xuanke("0001", "00101", "001", 5);
    doc.Lesson("00001", "00101", "001", "0001", Ts(1, 1, 1));
    doc.MarkSaved();
}

QAbstractButton* ButtonOf(QWidget& window, const QString& text) {
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->text() == text && b->isVisible()) return b;
    return nullptr;
}

QRect OnScreen(const QWidget& w) { return {w.mapToGlobal(QPoint(0, 0)), w.size()}; }

class Reach {
public:
    explicit Reach(QRect screen) : screen_(screen) {}

    // The grids of periods shown in `window`, each looked at; false when there is none.
    bool Check(const QString& where, QWidget& window) {
        bool any = false;
        for (QorWeeklyGridWnd* grid : window.findChildren<QorWeeklyGridWnd*>())
            if (grid->isVisible() && grid->window() == window.window()) {
                CheckGrid(where, *grid);
                any = true;
            }
        if (auto* grid = qobject_cast<QorWeeklyGridWnd*>(&window)) {
            CheckGrid(where, *grid);
            any = true;
        }
        return any;
    }

    std::vector<std::string> faults;
    int grids = 0;

private:
    void CheckGrid(const QString& where, QorWeeklyGridWnd& grid) {
        ++grids;
        // Its window, framed as the walk's screen frames it, stands on that screen; otherwise its
        // cells would be judged against a screen it is not on.
        QWidget* top = grid.window();
        if (const QRect frame = qor::FrameOf(*top); !screen_.contains(frame)) {
            faults.push_back(QStringLiteral("%1: window \"%2\" %3 x %4 at (%5,%6) off the screen")
                                 .arg(where, top->windowTitle())
                                 .arg(frame.width())
                                 .arg(frame.height())
                                 .arg(frame.x())
                                 .arg(frame.y())
                                 .toStdString());
            return;
        }
        for (QWidget* w = &grid; w; w = w->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
                for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
                    bar->setValue(bar->maximum());
        Settle();
        const std::vector<QWidget*>& cells = grid.Grid().Cells();
        if (cells.empty()) return Fault(where, "no cell");
        QWidget& cell = *cells.back();
        const QRect whole = OnScreen(cell);
        QRect seen = whole & screen_;
        for (const QWidget* p = cell.parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
            seen &= OnScreen(*p);
        if (seen != whole)
            Fault(where, QStringLiteral("%1 x %2 at (%3,%4), %5 x %6 in sight")
                             .arg(whole.width())
                             .arg(whole.height())
                             .arg(whole.x())
                             .arg(whole.y())
                             .arg(std::max(0, seen.width()))
                             .arg(std::max(0, seen.height())));
        QWidget* hit = top->childAt(top->mapFromGlobal(whole.center()));
        if (hit != &cell && !cell.isAncestorOf(hit))
            Fault(where, QStringLiteral("a click at its centre lands on %1")
                             .arg(hit ? hit->metaObject()->className() : "nothing"));
        const std::vector<QWidget*> stacked = StackedWindows();
        const auto at = std::find(stacked.begin(), stacked.end(), top);
        if (at != stacked.end())
            for (auto above = at + 1; above != stacked.end(); ++above)
                if ((*above)->frameGeometry().contains(whole.center()))
                    Fault(where, "under \"" + (*above)->windowTitle() + "\"");
    }

    void Fault(const QString& where, const QString& what) {
        faults.push_back((where + ": bottom-right cell " + what).toStdString());
    }

    QRect screen_;
};

// The school of every shape, in the main window maximised on `screen`, in one program: each
// view of the ribbon (after the first school, those that showed a grid), 增加代课 of 代课管理,
// 查看排课结果 of 电脑自动排课 and the mini timetable of 人工调课.
std::vector<std::string> CellsOutOfReach(QRect screen) {
    // Nine periods a half-day at most, as the spins allow.
    const Shape shapes[] = {{5, 1, 4, 4, 1}, {5, 0, 4, 4, 1}, {5, 1, 1, 1, 1},  {5, 1, 4, 4, 2},
                            {5, 2, 5, 5, 3}, {5, 0, 4, 1, 0}, {5, 0, 9, 9, 9}, {7, 1, 4, 4, 1},
                            {7, 0, 4, 4, 1}, {7, 1, 1, 1, 1}, {7, 1, 4, 4, 2},  {7, 2, 5, 5, 3},
                            {7, 0, 4, 1, 0}, {7, 0, 9, 9, 9}};
    WindowWalk walk;
    walk.screen = screen;
    walk.frame = QMargins(4, 30, 4, 4);
    walk.maximised = true;
    WalkedProgram program(walk);
    Reach reach(screen);
    std::set<int> withGrids;
    bool first = true;
    for (const Shape& shape : shapes) {
        const int gridsBefore = reach.grids;
        SchoolDoc school;
        BuildShapedSchool(school, shape);
        const std::string name = NameOf(shape);
        if (first) {
            EXPECT_TRUE(program.Start(school));
        } else {
            EXPECT_TRUE(program.Program().Open(school, "shape" + std::to_string(&shape - shapes) + ".qh")) << name;
        }
        Settle();
        CMainFrame& frame = program.Frame();
        for (const CommandInfo& c : CommandTable()) {
            if (c.kind != CommandKind::View || (!first && !withGrids.count(c.id))) continue;
            const QString where = QString::fromStdString(name) + " " + ToQString(c.windowTitle);
            frame.OnCommand(c.id);
            QMdiSubWindow* sub = frame.MdiArea()->activeSubWindow();
            if (!sub || !sub->widget()) {
                ADD_FAILURE() << "no view for " << c.name;
                continue;
            }
            QWidget& view = *sub->widget();
            Settle();
            bool grids = reach.Check(where, view);
            if (c.id == IDM_DAIKE) {
                QAbstractButton* add = ButtonOf(view, QStringLiteral("增加"));
                EXPECT_TRUE(add) << "no 增加 in 代课管理";
                if (add) add->click();
                Settle();
                QWidget* dialog = static_cast<CDaikeView&>(view).AddDialog();
                grids = dialog && dialog->isVisible() && reach.Check(where + "/增加代课", *dialog);
                EXPECT_TRUE(grids) << "no grid in 增加代课";
                if (dialog) dialog->close();
            }
            if (c.id == IDM_TIAOKE) {
                CGuanliXiaokebiao& minis = static_cast<CTiaokeView&>(view).Xiaokebiao();
                minis.ShowBanjiXiaokebiao("00101");
                Settle();
                EXPECT_EQ(minis.banjis.size(), 1u);
                if (!minis.banjis.empty()) {
                    EXPECT_TRUE(reach.Check(where + "/mini", *minis.banjis[0].window));
                }
            }
            if (grids) withGrids.insert(c.id);
            sub->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Settle();
        }
        // The result viewer of 电脑自动排课, both dialogs shown without a modal loop.
        SetModalRunner([&](QDialog& d) {
            d.show();
            Settle();
            const QString where = QString::fromStdString(name) + " " + d.windowTitle();
            if (QAbstractButton* view = ButtonOf(d, QStringLiteral("查看排课结果"))) {
                view->click();
            } else {
                EXPECT_TRUE(reach.Check(where, d)) << where.toStdString();
            }
            d.hide();
            return int(QDialog::Rejected);
        });
        const int before = reach.grids;
        frame.OnCommand(IDM_PAIKE);
        SetModalRunner(nullptr);
        EXPECT_GT(reach.grids, before) << "no result viewer";
        // The views', 增加代课's, the mini timetable's and the result viewer's.
        EXPECT_GE(reach.grids - gridsBefore, 11) << name;
        first = false;
    }
    // 学校/课节/学期, 科目常规限制, 教师常规限制, 班主任固定课节有课, 人工调课, 代课管理 (its
    // 增加代课), 放假管理, 检测某课节有课的教师 and 统计科目分布.
    EXPECT_EQ(withGrids.size(), 9u);
    return reach.faults;
}

std::string Listed(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
}

TEST(PeriodGridsReach, BottomRightCellInSightOnA1366x768Screen) {
    const std::vector<std::string> faults = CellsOutOfReach(QRect(0, 0, 1366, 768));
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << Listed(faults);
}

TEST(PeriodGridsReach, BottomRightCellInSightOnA1024x768Screen) {
    const std::vector<std::string> faults = CellsOutOfReach(QRect(0, 0, 1024, 768));
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << Listed(faults);
}

}  // namespace
