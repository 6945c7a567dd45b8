#pragma once
#include "controls/qor_form_view.h"

class CCourseDoc;
class CRestrictedCtrl;
struct CellEvent;

// 设置班主任规定课节必须有课: the periods at which every head teacher teaches their class,
// marked on the two-state restriction grid. Each click writes at once: the whole grid is
// compared with the document's list and the slots that differ are added or deleted.
class CBanzhuren_guding_timeslice_View : public CQorFormView {
    Q_OBJECT
public:
    explicit CBanzhuren_guding_timeslice_View(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    CRestrictedCtrl* Grid() const { return m_grid; }
    // Shows the stored marks on the cells of the scheduled slots; writes nothing.
    void ShowGudingTimeslice();
    // Writes the cells that differ from the stored marks.
    void SaveGudingTimeslice();

private:
    // Builds the grid from the school as it is now, in two-state mode, and sizes the form.
    void RebuildGrid();
    void OnCellEvent(const CellEvent& event);

    CCourseDoc* m_pDoc = nullptr;
    CRestrictedCtrl* m_grid;
};
