#pragma once
#include "views/entry/headcount_info_view.h"

// 教室班级: every classroom in ascending ID order, one row at a time; a room is renamed
// and its capacity set here (rooms come and go with the classroom types' room counts).
class CJiaoshiBanjiInfoView : public CHeadcountInfoView {
    Q_OBJECT
public:
    explicit CJiaoshiBanjiInfoView(QWidget* parent = nullptr);

    CIntegerEdit* CapacityEdit() const { return HeadcountEdit(); }

    void OnBnClickedModify() override;

protected:
    std::vector<EntryRow> ListRows() const override;
    int HeadcountOf(const std::string& id) const override;
};
