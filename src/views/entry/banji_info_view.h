#pragma once
#include "views/entry/headcount_info_view.h"

// 班级信息: every class in ascending ID order, one row at a time; a class is renamed and
// its pupils set here (classes come and go with the grades' class counts). 导出 writes the
// class list workbook.
class CBanjiInfoView : public CHeadcountInfoView {
    Q_OBJECT
public:
    explicit CBanjiInfoView(QWidget* parent = nullptr);

    CIntegerEdit* PupilsEdit() const { return HeadcountEdit(); }

    void OnBnClickedModify() override;
    void OnBnClickedExport();

protected:
    std::vector<EntryRow> ListRows() const override;
    int HeadcountOf(const std::string& id) const override;
};
