#pragma once
#include <optional>
#include <string>

#include "views/entry_list_view.h"

class QComboBox;
class QListWidget;
class QStackedWidget;

// 分配考场班级: the classes seated in each exam room. With no room selected the room
// classes show as a report of every row; with a room selected as icons of its classes.
class CKaochangBanjiView : public CEntryListView {
    Q_OBJECT
public:
    explicit CKaochangBanjiView(QWidget* parent = nullptr);

    QListWidget* RoomBox() const { return m_room; }
    QComboBox* GradeCombo() const { return m_grade; }
    QListWidget* ClassBox() const { return m_banji; }
    // The icon list of a selected room's classes; the report list is List().
    QListWidget* IconList() const { return m_icons; }
    // Whether the icon list is the one shown.
    bool ShowsIcons() const;

    void OnBnClickedAdd();
    void OnBnClickedDelete();
    void OnBnClickedImport();
    void OnBnClickedExport();
    void FillGradeCombo();
    void FillBanjiList();
    void FillKaochangList();
    void FillKaochangBanjiList();

protected:
    std::vector<EntryRow> ListRows() const override;
    void InitialUpdateHook() override;

private:
    void OnHintRefresh(int hint);
    // The room the room list names, when it names one that still exists.
    std::optional<std::string> SelectedRoom() const;

    QListWidget* m_room;
    QComboBox* m_grade;
    QListWidget* m_banji;
    QListWidget* m_icons;
    QStackedWidget* m_stack;
};
