/*
 * Declares the school settings page. The owned SchoolEdit holds its pending changes until 确认更改.
 * The accessors expose each control and the edit, and the command handlers are public beside them.
 */
#pragma once
#include <memory>

#include "platform/date_time.h"
#include "views/entry_list_view.h"

class CIntegerEdit;
class CSchoolTSCtrl;
class QComboBox;
class QDateEdit;
class SchoolEdit;
struct SchoolEditOutcome;
struct CellEvent;

// 学校/课节/学期: school and term fields, period counts, days per cycle, the weekday list and
// the period grid. Weekday and period edits stay pending in SchoolEdit until 确认更改; the
// view never reloads on hints while it is open.
class CSchoolInfoView : public CEntryListView {
    Q_OBJECT
public:
    explicit CSchoolInfoView(QWidget* parent = nullptr);
    // Declared here and defaulted in the source, where SchoolEdit is a complete type, as
    // std::unique_ptr's deleter requires.
    ~CSchoolInfoView() override;

    void OnInitialUpdate() override;

    // Null until OnInitialUpdate finds a document.
    const SchoolEdit* Edit() const { return m_edit.get(); }
    CSchoolTSCtrl* Grid() const { return m_grid; }
    QLineEdit* SchoolNameEdit() const { return m_schoolName; }
    QLineEdit* JianchengEdit() const { return m_jiancheng; }
    QLineEdit* CourseNameEdit() const { return m_courseName; }
    QDateEdit* TermStartEdit() const { return m_kaixue; }
    // wubie must be 0..3, in the order 早读, 上午, 下午, 晚上.
    CIntegerEdit* KejieEdit(int wubie) const { return m_kejie[wubie]; }
    CIntegerEdit* DaysEdit() const { return m_days; }
    QComboBox* DaySelector() const { return m_daySelector; }
    QLineEdit* XingqiNameEdit() const { return m_xingqiName; }
    QLineEdit* XingqiJianchengEdit() const { return m_xingqiJiancheng; }

    void OnBnClickedAddXingqi();
    void OnBnClickedModifyXingqi();
    void OnBnClickedDeleteXingqi();
    void OnBnClickedXingqiUp();
    void OnBnClickedXingqiDown();
    void OnBnClickedSetDays();
    void OnBnClickedConfirm();

protected:
    std::vector<EntryRow> ListRows() const override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void OnSchoolTSButton(const CellEvent& event);
    void OnEnChangeKejieNum();
    void Apply(const SchoolEditOutcome& outcome);
    void RebuildGrid();
    void RefreshTSMarks();
    void FillDaySelector();
    void ShowValues();
    std::vector<int> SelectedDays() const;
    void UpdateMinimumSize();

    // Owned by the view; null without a document, in which case every handler does nothing.
    std::unique_ptr<SchoolEdit> m_edit;
    // The term start as last shown or committed, fed to TermStartFromPicker on confirm.
    DateTime m_termShown;
    // True only while ShowValues writes into the edits.
    bool m_showing = false;
    QLineEdit* m_schoolName;
    QLineEdit* m_jiancheng;
    QLineEdit* m_courseName;
    QDateEdit* m_kaixue;
    // Indexed like the four counts from KejieNums.
    CIntegerEdit* m_kejie[4];
    CIntegerEdit* m_days;
    QComboBox* m_daySelector;
    QLineEdit* m_xingqiName;
    QLineEdit* m_xingqiJiancheng;
    CSchoolTSCtrl* m_grid;
};
