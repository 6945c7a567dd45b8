#pragma once
#include "model/records.h"
#include "views/entry_list_view.h"

class CIntegerEdit;
class QLineEdit;

// 班级信息: every class in ascending ID order, one row at a time; a class is renamed and
// its pupils set here (classes come and go with the grades' class counts). 导出 writes the
// class list workbook.
class CBanjiInfoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CBanjiInfoView(QWidget* parent = nullptr);

    QLineEdit* FullNameEdit() const { return m_quancheng; }
    QLineEdit* ShortNameEdit() const { return m_jiancheng; }
    CIntegerEdit* PupilsEdit() const { return m_num; }

    void OnBnClickedModify();
    void OnBnClickedExport();

protected:
    std::vector<EntryRow> ListRows() const override;
    void ShowRow(int row) override;

private:
    QLineEdit* m_quancheng;
    QLineEdit* m_jiancheng;
    CIntegerEdit* m_num;
};
