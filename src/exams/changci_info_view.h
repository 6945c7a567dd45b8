#pragma once
#include "views/entry_list_view.h"

class QDateEdit;
class QLineEdit;
class QTimeEdit;

// 场次信息: the exam sessions in date order; name, date, start and end entered in the
// form; add and delete.
class CChangciInfoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CChangciInfoView(QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    QDateEdit* DateEdit() const { return m_riqi; }
    QTimeEdit* StartEdit() const { return m_sdt; }
    QTimeEdit* EndEdit() const { return m_edt; }

    void OnBnClickedAdd();
    void OnBnClickedDelete();

protected:
    std::vector<EntryRow> ListRows() const override;

private:
    QLineEdit* m_name;
    QDateEdit* m_riqi;
    QTimeEdit* m_sdt;
    QTimeEdit* m_edt;
};
