#pragma once
#include "model/records.h"
#include "views/entry/counted_info_view.h"

// 年级信息: the grades with their class counts; the document creates and deletes a grade's
// classes from its count.
class CGradeInfoView : public CCountedInfoView {
    Q_OBJECT
public:
    explicit CGradeInfoView(QWidget* parent = nullptr);

    void OnBnClickedAdd() override;
    void OnBnClickedModify() override;
    void OnBnClickedDelete() override;

protected:
    std::vector<EntryRow> ListRows() const override;

private:
    jgGradeInfo Draft() const;
};
