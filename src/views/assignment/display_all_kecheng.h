#pragma once
#include <string>
#include <vector>

#include "views/assignment/floating_list_dialog.h"

// 总任课: the class x subject grid of teachers.
class CDisplayAllKecheng : public CFloatingListDialog {
    Q_OBJECT
public:
    CDisplayAllKecheng(CCourseDoc* doc, QWidget* parent);
    ~CDisplayAllKecheng() override;

    // Rebuilds the columns and rows, then the cells.
    void InitList();
    // Rewrites the cells; rebuilds instead when the classes or subjects no longer match
    // the grid's rows and columns.
    void FillList();
    // Selects the first row of the class's full name (also while hidden).
    void SelectBanji(const std::string& name);

private:
    std::vector<std::string> m_subjectIds;  // per column from 1
    std::vector<std::string> m_banjiIds;    // per row
};
