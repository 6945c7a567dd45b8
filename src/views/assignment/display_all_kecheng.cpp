/*
 * Shows the class by subject grid of teachers that AllKechengGrid computes from the working
 * tables. InitList rebuilds the headers and rows and remembers the grid's subject and class
 * identifiers. FillList recomputes the grid and compares those identifiers: when they match it
 * only rewrites the cells in place, otherwise it rebuilds everything. Column 0 of each row is its
 * item text; the other cells are written by WriteCells.
 */
#include "views/assignment/display_all_kecheng.h"

#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "platform/qt/qt_text.h"
#include "views/assignment/core/all_kecheng_grid.h"

namespace {

AllKechengGridData GridOf(const CCourseDoc& doc) {
    const CourseDocData& d = doc.Data();
    return AllKechengGrid(d.SubjectInfo.working, d.BanjiInfo.working, d.TeacherXuanke.working,
                          d.TeacherInfo.working);
}

// Core texts break lines with "\r\n"; Qt wants "\n".
QString WidgetText(const std::string& s) { return ToQString(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

void WriteCells(CQorListCtrl& list, const AllKechengGridData& grid) {
    for (int k = 0; k < static_cast<int>(grid.rows.size()); ++k) {
        const auto& row = grid.rows[static_cast<std::size_t>(k)];
        // Writing starts at column 1 because column 0 is already set by InsertItem as the row's
        // item text.
        for (int j = 1; j < static_cast<int>(row.size()); ++j)
            list.SetItemText(k, j, ToQString(row[static_cast<std::size_t>(j)]));
    }
}

}  // namespace

CDisplayAllKecheng::CDisplayAllKecheng(CCourseDoc* doc, QWidget* parent)
    : CFloatingListDialog(doc, parent, QStringLiteral("总任课")) {
    m_list->Header()->SetFactor(2);
}

CDisplayAllKecheng::~CDisplayAllKecheng() = default;

void CDisplayAllKecheng::InitList() {
    const AllKechengGridData grid = GridOf(*m_pDoc);
    m_list->SetRedraw(false);
    m_list->DeleteAllItems();
    // Dropping every column first makes AddColumn build the header from scratch, so a grid with
    // fewer subjects leaves no stale columns.
    m_list->setColumnCount(0);
    for (const std::string& header : grid.headers) m_list->AddColumn(WidgetText(header), 100, Qt::AlignCenter);
    for (int k = 0; k < static_cast<int>(grid.rows.size()); ++k)
        m_list->InsertItem(k, ToQString(grid.rows[static_cast<std::size_t>(k)].front()));
    WriteCells(*m_list, grid);
    // These are the identifiers FillList compares against the next grid.
    m_subjectIds = grid.subjectIds;
    m_banjiIds = grid.banjiIds;
    m_list->SetRedraw(true);
}

void CDisplayAllKecheng::FillList() {
    const AllKechengGridData grid = GridOf(*m_pDoc);
    // If a subject is added, the identifier lists differ in length and the whole list is rebuilt;
    // with the same identifiers in the same order only the texts are rewritten.
    if (grid.subjectIds != m_subjectIds || grid.banjiIds != m_banjiIds) {
        InitList();
        return;
    }
    m_list->SetRedraw(false);
    WriteCells(*m_list, grid);
    m_list->SetRedraw(true);
}

void CDisplayAllKecheng::SelectBanji(const std::string& name) { SelectRowByName(ToQString(name)); }
