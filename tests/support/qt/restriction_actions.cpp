/*
 * Acts as a user on the restriction views. It finds a slot's cell in a grid and either sets its
 * tag through the cell's own menu command or clicks it. It also types into integer edits or steps
 * them, and picks list rows and combo entries. RunWholeSchool runs a whole scheduling pass on a
 * document.
 */
#include "support/qt/restriction_actions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "controls/core/restricted_cells.h"
#include "controls/integer_edit.h"
#include "controls/restricted_button.h"
#include "controls/restricted_ctrl.h"
#include "document/course_doc.h"
#include "engine/course_paike.h"
#include "support/generated_school.h"

CRestrictedButton* GridCell(CRestrictedCtrl& grid, const Timeslice& ts) {
    const int i = grid.FindButton(ts.day, ts.period, ts.wubie);
    // The index from FindButton is also checked against the buttons array, so a negative or
    // out-of-range result gives nullptr rather than a bad read.
    if (i < 0 || i >= static_cast<int>(grid.buttons.size())) return nullptr;
    return grid.buttons[static_cast<std::size_t>(i)];
}

bool SetGridTag(CRestrictedCtrl& grid, const Timeslice& ts, int tag) {
    CRestrictedButton* cell = GridCell(grid, ts);
    if (!cell) return false;
    // Walks the menu commands in kOrder and runs the first one whose tag matches. A tag that no
    // command maps to returns false and leaves the cell unchanged.
    for (int command : restrictmenu::kOrder) {
        if (RestrictionMenuTag(command) == tag) {
            cell->OnMenuCommand(command);
            return true;
        }
    }
    return false;
}

bool ClickGridCell(CRestrictedCtrl& grid, const Timeslice& ts) {
    CRestrictedButton* cell = GridCell(grid, ts);
    if (!cell) return false;
    QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
    return true;
}

void TypeInto(CIntegerEdit& edit, const QString& text) {
    // Selecting everything first makes the first typed key replace the old value rather than add
    // to it.
    edit.Edit()->selectAll();
    QTest::keyClicks(edit.Edit(), text);
}

void PressArrows(CIntegerEdit& edit, int steps) {
    // Steps one at a time: steps = -3 makes three stepBy(-1) calls, like three presses of the down
    // arrow.
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) edit.stepBy(steps < 0 ? -1 : 1);
}

bool PickRow(QListWidget& list, const QString& text) {
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i)->text() == text) {
            // setCurrentRow here and setCurrentIndex below emit the widgets' change signals, as a
            // user's choice does.
            list.setCurrentRow(i);
            return true;
        }
    }
    return false;
}

bool PickEntry(QComboBox& combo, const QString& text) {
    const int i = combo.findText(text, Qt::MatchExactly);
    if (i < 0) return false;
    combo.setCurrentIndex(i);
    return true;
}

QStringList RowTexts(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
    return texts;
}

QStringList EntryTexts(const QComboBox& combo) {
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i) texts << combo.itemText(i);
    return texts;
}

std::unique_ptr<CoursePaike> RunWholeSchool(CCourseDoc& doc) {
    auto engine = std::make_unique<CoursePaike>(&doc);
    const BanjiInfoIndex classes = doc.Data().BanjiInfo.working;
    // Every class of the working index is ticked in the engine before the run.
    for (int b = 0; b < classes.GetCount(); ++b) engine->m_Banji.Insert(classes.GetAt(b));
    // The generator is replaced before Reset and Run, so both of them use it.
    engine->SetRandom(std::make_unique<CountingRandom>());
    engine->Reset();
    engine->Run();
    return engine;
}
