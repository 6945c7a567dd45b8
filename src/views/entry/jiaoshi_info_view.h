#pragma once
#include "model/records.h"
#include "views/entry/counted_info_view.h"

// 教室(类别): the classroom types with their room counts; the document creates and deletes
// a type's rooms from its count. The grade view's form.
class CJiaoshiInfoView : public CCountedInfoView {
    Q_OBJECT
public:
    explicit CJiaoshiInfoView(QWidget* parent = nullptr);

    void OnBnClickedAdd() override;
    void OnBnClickedModify() override;
    void OnBnClickedDelete() override;

protected:
    std::vector<EntryRow> ListRows() const override;

private:
    jgJiaoshiInfo Draft() const;
};
