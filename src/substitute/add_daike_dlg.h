#pragma once
// 增加代课: the modeless dialog of the substitute view. The user picks the absent teacher,
// marks the lessons to cover in the period picker (or names one by hand), chooses date,
// leave type, reason, remark and substitute, and adds the records. Cancel only hides it.
#include <memory>
#include <optional>
#include <string>

#include "controls/qor_dialog.h"
#include "substitute/core/daike_add.h"

class CAddDaikeCourseCtrl;
class CAddDaikeCourseButton;
class CCourseDoc;
class CGuanliXiaokebiao;
class CQorButton;
class CQorCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QWidget;

class CAddDaikeDlg : public CQorDialog {
    Q_OBJECT
public:
    explicit CAddDaikeDlg(QWidget* parent = nullptr);
    ~CAddDaikeDlg() override;

    // Set by the owner view before Create.
    CCourseDoc* doc = nullptr;
    // Builds the grid from the school and fills every control (once).
    void Create();

    void FillJiaoyanzuCombos();
    void FillQingjiaTeacherList();
    void FillDaikeTeacherList();
    void FillXingzhiCombo();
    void FillXingqiCombo();
    void FillWubieCombo();
    void FillJieciCombo();
    void FillBanjiCombo();
    void FillSubjectCombo();
    // Shows the selected absent teacher's lessons in the grid, every mark cleared.
    void GengxinCtrlY();
    void ApplyShoudongShuru();
    void ShowDaikeTeacherKebiao();
    void RefreshByHint(int hint);
    // 过滤教师 and 增加代课.
    void FilterDaikeTeachers();
    void OnAddDaike();

    // The current input and switches, as the records are built from them.
    DaikeInput Input() const;
    DaikeFlags Flags() const;

    QComboBox* QingjiaGroupCombo() const { return m_qGroup; }
    QComboBox* DaikeGroupCombo() const { return m_dGroup; }
    QListWidget* QingjiaTeacherList() const { return m_qTeachers; }
    QListWidget* DaikeTeacherList() const { return m_dTeachers; }
    CAddDaikeCourseCtrl* Grid() const { return m_grid; }
    // The grid cell of a slot, or null.
    CAddDaikeCourseButton* Cell(const Timeslice& ts) const;
    QComboBox* XingzhiCombo() const { return m_xingzhi; }
    QDateEdit* DateEdit() const { return m_date; }
    QPlainTextEdit* ReasonEdit() const { return m_reason; }
    QLineEdit* RemarkEdit() const { return m_remark; }
    QComboBox* BanjiCombo() const { return m_banji; }
    QComboBox* SubjectCombo() const { return m_subject; }
    QComboBox* XingqiCombo() const { return m_xingqi; }
    QComboBox* WubieCombo() const { return m_wubie; }
    QComboBox* JieciCombo() const { return m_jieci; }
    CQorCheckBox* ManualCheck() const { return m_manual; }
    CQorCheckBox* MergeCheck() const { return m_merge; }
    CQorCheckBox* IgnoreCheck() const { return m_ignore; }
    CQorCheckBox* SameGroupCheck() const { return m_sameGroup; }
    CQorCheckBox* SameClassCheck() const { return m_sameClass; }
    CQorCheckBox* SchedulableCheck() const { return m_schedulable; }
    CQorButton* FilterButton() const { return m_filter; }
    CQorButton* AddButton() const { return m_add; }
    QWidget* ManualRow() const { return m_manualRow; }
    CGuanliXiaokebiao& Xiaokebiao() { return *m_xiaokebiao; }

protected:
    void OnCancel() override;

private:
    void FillTeacherList(QListWidget& list, const QComboBox& group);
    std::optional<std::string> SelectedTeacher(const QListWidget& list) const;

    std::unique_ptr<CGuanliXiaokebiao> m_xiaokebiao;
    QComboBox* m_qGroup;
    QListWidget* m_qTeachers;
    QComboBox* m_dGroup;
    QListWidget* m_dTeachers;
    CAddDaikeCourseCtrl* m_grid;
    QComboBox* m_xingzhi;
    QDateEdit* m_date;
    QPlainTextEdit* m_reason;
    QLineEdit* m_remark;
    QWidget* m_manualRow;
    QComboBox* m_banji;
    QComboBox* m_subject;
    QComboBox* m_xingqi;
    QComboBox* m_wubie;
    QComboBox* m_jieci;
    CQorCheckBox* m_manual;
    CQorCheckBox* m_merge;
    CQorCheckBox* m_ignore;
    CQorCheckBox* m_sameGroup;
    CQorCheckBox* m_sameClass;
    CQorCheckBox* m_schedulable;
    CQorButton* m_filter;
    CQorButton* m_add;
    bool m_showKebiao = true;  // the hidden 显示课程表 flag
    bool m_created = false;
};
