#pragma once
// 选择请假性质: the leave types with a check box each; OK keeps exactly the ticked ones.
#include "controls/qor_dialog.h"
#include "model/name_tables.h"

class CCourseDoc;
class QTableWidget;

class CSelectQingjiaXingzhiDlg : public CQorDialog {
    Q_OBJECT
public:
    explicit CSelectQingjiaXingzhiDlg(QWidget* parent = nullptr);

    // The caller fills the selection and sets the document, then calls Fill (or runs the
    // dialog, which fills itself when shown).
    QingjiaXingzhiIndex selection;
    CCourseDoc* doc = nullptr;

    // Rows in descending ID order, item data the ID, ticked when the selection holds it.
    void Fill();
    QTableWidget* List() const { return m_list; }

protected:
    void OnOK() override;
    void showEvent(QShowEvent* e) override;

private:
    QTableWidget* m_list;
    bool m_filled = false;
};
