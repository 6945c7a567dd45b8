/*
 * Hosts one mini timetable grid. Its cells are not kept in a list and report straight to
 * OnCellEvent, which handles only right presses. A right press builds a menu from MiniMenuCommands
 * for this window's kind and the lesson's type and remembers the cell in m_clicked. The chosen
 * command goes to OnMenuCommand, which asks the manager to show the lesson's class, teacher or
 * classroom timetable.
 */
#include "controls/display_min_biao_ctrl.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenu>

#include "controls/control_geometry.h"
#include "controls/core/mini_timetable.h"
#include "controls/guanli_xiaokebiao.h"
#include "controls/menu_exec.h"
#include "controls/screen_source.h"

CDisplayMinBiaoCtrl::CDisplayMinBiaoCtrl(QWidget* parent) : QorWeeklyGridWnd(GridMinimum{80, 45}, parent) {
    SetThemeBackground(true);
}

void CDisplayMinBiaoCtrl::ChushiHuaCtrl(const SchoolStructure& school) {
    BuildGrid(school, [this](const Timeslice& ts, bool scheduled, QWidget* parent) {
        auto* b = new CDisplayCourseButton;
        b->CreateKejie(ts.day, ts.period, ts.wubie, parent, cellid::kLessonCell);
        if (!scheduled) b->setEnabled(false);
        connect(b, &QorGridCell::cellEvent, this, &CDisplayMinBiaoCtrl::OnCellEvent, Qt::DirectConnection);
        return b;
    });
}

void CDisplayMinBiaoCtrl::OnCellEvent(const CellEvent& e) {
    if (e.code != cellcode::kRButtonDown || e.controlId != cellid::kLessonCell) return;
    auto* cell = qobject_cast<CDisplayCourseButton*>(e.cell);
    if (!cell) return;
    const std::vector<int> commands = MiniMenuCommands(kind, cell->GetCourseAll().type);
    // When there are no commands, no menu is shown and no cell is remembered.
    if (commands.empty()) return;
    // m_clicked is a QPointer, so a cell deleted while the menu is open reads as null afterwards.
    m_clicked = cell;
    QMenu menu(this);
    for (int command : commands) menu.addAction(QString::fromStdString(MiniMenuText(command)))->setData(command);
    const int chosen = qor::ExecCellMenu(menu, qor::CurrentScreenSource().CursorPos());
    // A result of 0 means the menu was dismissed, and the clicked cell is then forgotten.
    if (chosen != 0) OnMenuCommand(chosen);
    else m_clicked = nullptr;
}

void CDisplayMinBiaoCtrl::OnMenuCommand(int command) {
    const int target = MiniMenuTargetKind(command);
    CDisplayCourseButton* cell = m_clicked;
    // Cleared before use so each menu acts on its cell only once.
    m_clicked = nullptr;
    if (target == 0 || !cell) return;
    const jgCourseAll lesson = cell->GetCourseAll();
    // Target 1 reads the class, 2 the teacher, and any other value the classroom. An empty key or
    // a missing manager opens nothing.
    const std::string& key = target == 1 ? lesson.banji : target == 2 ? lesson.teacher : lesson.JiaoshiBanji;
    if (!key.empty() && manager) manager->ShowXiaokebiao(key, target);
}

void CDisplayMinBiaoCtrl::closeEvent(QCloseEvent* e) { e->accept(); }

void CDisplayMinBiaoCtrl::changeEvent(QEvent* e) {
    QorWeeklyGridWnd::changeEvent(e);
    if (e->type() != QEvent::WindowTitleChange) return;
    const QFontMetrics fm(font());
    // The minimum width follows the caption width each time the title changes.
    setMinimumWidth(qor::CaptionWidth(fm.horizontalAdvance(windowTitle()), fm.height()));
}
