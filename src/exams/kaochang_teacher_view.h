#pragma once
// 编排查看监考表: the invigilation table over the exam plan, narrowed by a session combo
// and an item list, with the arrangement dialog and the hand-out chart export.
#include <optional>
#include <string>

#include "controls/qor_form_view.h"

class CCourseDoc;
class CQorButton;
class CQorListCtrl;
class QComboBox;
class QListWidget;

class CKaochangTeacherView : public CQorFormView {
    Q_OBJECT
public:
    explicit CKaochangTeacherView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    // 编排监考表: the arrangement dialog, modal; the table is rebuilt whatever its outcome.
    void OnBnClickedPaiJiankao();
    // 导出: the whole plan as a workbook, whatever the view shows.
    void OnBnClickedExport();

    QComboBox* ChangciCombo() const { return m_changci; }
    QListWidget* XiangmuList() const { return m_xiangmu; }
    CQorListCtrl* Table() const { return m_table; }
    CQorButton* ArrangeButton() const { return m_arrange; }
    CQorButton* ExportButton() const { return m_export; }

private:
    void FillChangciCombo();
    void FillXiangmuList();
    void FillJiankaoList();
    // The session the combo names, when it names one that still exists.
    std::optional<std::string> SelectedChangci() const;
    // The item the list names, when it names one that still exists.
    std::optional<std::string> SelectedXiangmu() const;

    CCourseDoc* m_pDoc = nullptr;
    QComboBox* m_changci;
    QListWidget* m_xiangmu;
    CQorListCtrl* m_table;
    CQorButton* m_arrange;
    CQorButton* m_export;
};
