#pragma once
#include "model/records.h"
#include "views/entry_list_view.h"

class CIntegerEdit;
class QLineEdit;

// 教室班级: every classroom in ascending ID order, one row at a time; a room is renamed
// and its capacity set here (rooms come and go with the classroom types' room counts).
class CJiaoshiBanjiInfoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CJiaoshiBanjiInfoView(QWidget* parent = nullptr);

    QLineEdit* FullNameEdit() const { return m_quancheng; }
    QLineEdit* ShortNameEdit() const { return m_jiancheng; }
    CIntegerEdit* CapacityEdit() const { return m_num; }

    void OnBnClickedModify();

protected:
    std::vector<EntryRow> ListRows() const override;
    void ShowRow(int row) override;

private:
    QLineEdit* m_quancheng;
    QLineEdit* m_jiancheng;
    CIntegerEdit* m_num;
};
