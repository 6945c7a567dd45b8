#pragma once
#include "views/entry_list_view.h"

class QListWidget;

// 关联正课与早读: one-to-one links of a regular subject to a morning-reading subject,
// added from the two boxes and deleted from the link list.
class CZhengkeZaoduView : public CEntryListView {
    Q_OBJECT
public:
    explicit CZhengkeZaoduView(QWidget* parent = nullptr);

    QListWidget* ZhengkeBox() const { return m_zhengke; }
    QListWidget* ZaoduBox() const { return m_zaodu; }

    void OnBnClickedAdd();
    void OnBnClickedDelete();
    void FillBoxes();

protected:
    std::vector<EntryRow> ListRows() const override;
    void InitialUpdateHook() override;

private:
    QListWidget* m_zhengke;
    QListWidget* m_zaodu;
};
