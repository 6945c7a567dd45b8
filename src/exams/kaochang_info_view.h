#pragma once
#include "views/entry_list_view.h"

class QLineEdit;

// 考场信息: the exam rooms in ID order; add, rename and delete by the name in the form,
// import room names from a workbook and export the list.
class CKaochangInfoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CKaochangInfoView(QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }

    void OnBnClickedAdd();
    void OnBnClickedModify();
    void OnBnClickedDelete();
    void OnBnClickedImport();
    void OnBnClickedExport();

protected:
    std::vector<EntryRow> ListRows() const override;

private:
    QLineEdit* m_name;
};
