#pragma once
#include "controls/qor_date_time_edit.h"
#include "views/entry_list_view.h"

class QLineEdit;

// 场次信息: the exam sessions in date order; name, date, start and end entered in the
// form; add and delete.
class CChangciInfoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CChangciInfoView(QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    CQorDateEdit* DateEdit() const { return m_riqi; }
    CQorTimeEdit* StartEdit() const { return m_sdt; }
    CQorTimeEdit* EndEdit() const { return m_edt; }

    void OnBnClickedAdd();
    void OnBnClickedDelete();

protected:
    std::vector<EntryRow> ListRows() const override;

private:
    QLineEdit* m_name;
    CQorDateEdit* m_riqi;
    CQorTimeEdit* m_sdt;
    CQorTimeEdit* m_edt;
};
