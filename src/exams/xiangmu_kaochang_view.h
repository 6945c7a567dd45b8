#pragma once
// 分配项目考场: the rooms of each exam item with their number of invigilators; rooms are
// given to the item chosen on the left, at most once per session; the rooms x items grid
// is exported and imported.
#include <optional>
#include <string>

#include "controls/qor_form_view.h"

class CCourseDoc;
class CIntegerEdit;
class CQorButton;
class CQorListCtrl;
class QComboBox;
class QListWidget;
struct ItemRoomKey;

class CXiangmuKaochangView : public CQorFormView {
    Q_OBJECT
public:
    explicit CXiangmuKaochangView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    void OnBnClickedAdd();
    void OnBnClickedDelete();
    void OnBnClickedImport();
    void OnBnClickedExport();

    QComboBox* ChangciCombo() const { return m_changci; }
    QListWidget* XiangmuList() const { return m_xiangmu; }
    QListWidget* KaochangList() const { return m_kaochang; }
    CQorListCtrl* List() const { return m_list; }
    CIntegerEdit* NumberEdit() const { return m_number; }

private:
    void FillChangciCombo();
    void FillXiangmuList();
    void FillKaochangList();
    void FillList();
    // The session the combo names, when it names one that still exists.
    std::optional<std::string> SelectedChangci() const;
    // The item the list names (its ID may be gone), or nothing.
    std::optional<std::string> SelectedXiangmu() const;

    CCourseDoc* m_pDoc = nullptr;
    QComboBox* m_changci;
    QListWidget* m_xiangmu;
    QListWidget* m_kaochang;
    CQorListCtrl* m_list;
    CIntegerEdit* m_number;
};
