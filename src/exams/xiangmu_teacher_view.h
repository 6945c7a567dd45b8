#pragma once
#include <optional>
#include <string>

#include "views/entry_list_view.h"

class QComboBox;
class QListWidget;

// 分配项目教师: the teachers who may invigilate each exam item. Items follow the session
// filter, teachers the group filter; the pair list shows the selected item's teachers as
// icons, or every pair when no item is selected. Two workbook layouts export and import.
class CXiangmuTeacherView : public CEntryListView {
    Q_OBJECT
public:
    explicit CXiangmuTeacherView(QWidget* parent = nullptr);

    QComboBox* ChangciCombo() const { return m_changci; }
    QComboBox* GroupCombo() const { return m_group; }
    QListWidget* XiangmuBox() const { return m_xiangmu; }
    QListWidget* TeacherBox() const { return m_teacher; }
    QListWidget* PairList() const { return m_pairs; }

    void OnBnClickedAdd();
    void OnBnClickedDelete();
    void OnBnClickedImport1();
    void OnBnClickedImport2();
    void OnBnClickedExport1();
    void OnBnClickedExport2();
    void FillChangciCombo();
    void FillJiaoyanzuCombo();
    void FillTeacherList();
    // The chosen session's items, then the pair list.
    void FillXiangmuList();
    void FillXiangmuTeacherList();

protected:
    // The pairs show in the icon list; the report list stays empty and hidden.
    std::vector<EntryRow> ListRows() const override { return {}; }
    void InitialUpdateHook() override;

private:
    void OnHintRefresh(int hint);
    void Import(bool matrix);
    // The item the item list names, when it names one that still exists.
    std::optional<std::string> SelectedItem() const;

    QComboBox* m_changci;
    QComboBox* m_group;
    QListWidget* m_xiangmu;
    QListWidget* m_teacher;
    QListWidget* m_pairs;
};
