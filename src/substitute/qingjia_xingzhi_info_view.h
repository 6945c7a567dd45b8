#pragma once
#include "model/records.h"
#include "views/entry_list_view.h"

class QLineEdit;

// 请假性质: the leave types, highest ID first; full and short name edited in the two edits
// and handed to the document at once.
class CQingjiaXingzhiInfoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CQingjiaXingzhiInfoView(QWidget* parent = nullptr);

    QLineEdit* FullNameEdit() const { return m_quancheng; }
    QLineEdit* ShortNameEdit() const { return m_jiancheng; }

    void OnBnClickedAdd();
    void OnBnClickedModify();
    void OnBnClickedDelete();

protected:
    std::vector<EntryRow> ListRows() const override;
    void ShowRow(int row) override;

private:
    jgQingjiaXingzhi Draft() const;
    QLineEdit* m_quancheng;
    QLineEdit* m_jiancheng;
};
