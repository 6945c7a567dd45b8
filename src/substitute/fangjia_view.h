#pragma once
// 放假管理: holidays of the ticked classes at the picked periods, mapped onto the school
// cycle of the picked date; the list of the holiday table with add and delete.
#include <vector>

#include "model/daike_tables.h"
#include "model/school_structure.h"
#include "views/entry_list_view.h"

class CAddDaikeCourseCtrl;
class CCheckTree;
class QDateEdit;
class QPlainTextEdit;
class QTimer;

class CFangjiaView : public CEntryListView {
    Q_OBJECT
public:
    explicit CFangjiaView(QWidget* parent = nullptr);
    ~CFangjiaView() override;

    void FillTree();
    void RebuildPicker();
    // 增加
    void OnBnClickedAdd();
    // 删除
    void OnBnClickedDelete();

    CCheckTree* Tree() const { return m_tree; }
    CAddDaikeCourseCtrl* Picker() const { return m_picker; }
    QPlainTextEdit* ReasonEdit() const { return m_yuanyin; }
    QLineEdit* RemarkEdit() const { return m_beizhu; }
    QDateEdit* DateEdit() const { return m_riqi; }

protected:
    std::vector<EntryRow> ListRows() const override;
    void InitialUpdateHook() override;

private:
    TimesliceList PickedSlots(const SchoolStructure& school) const;

    CCheckTree* m_tree;
    QPlainTextEdit* m_yuanyin;
    QLineEdit* m_beizhu;
    QDateEdit* m_riqi;
    CAddDaikeCourseCtrl* m_picker;
    QTimer* m_pickerTimer;
    // The keys of the shown rows; a row's ID is its place here.
    mutable std::vector<jgFangjia> m_shownKeys;
};
