#pragma once
// The band of limit controls under the grid of the subject and teacher restriction views:
// daily limits of a weekday or the whole week, the weekly limit at one period and the
// weekly limit in one half-day. The band shows values and reports user changes; the view
// it sits in resolves its targets and writes.
#include <QWidget>

#include <optional>

#include "model/school_structure.h"
#include "views/restrictions/core/restriction_view_rules.h"
#include "views/restrictions/core/restriction_writes.h"

class CIntegerEdit;
class QComboBox;

class CResLimitBand : public QWidget {
    Q_OBJECT
public:
    explicit CResLimitBand(QWidget* parent = nullptr);

    // "全周" then the weekdays in display order; "全周" selected.
    void FillXingqiCombo(const XingqiInfoIndex& days);
    // Both half-day combos from the school's period counts; nothing selected.
    void FillWubieCombos(const jgSchoolInfo& info);
    // The periods of the half-day chosen for the weekly period limit; nothing selected.
    void FillKejieCombo(const SchoolStructure& school);

    // The weekday shown and the weekdays written (day numbers).
    ListTargets<int> DayTargets() const;
    // The chosen half-day and period of the weekly period limit, the chosen half-day of
    // the weekly half-day limit; nothing when none is chosen.
    std::optional<int> KejieWubie() const;
    std::optional<int> Kejie() const;
    std::optional<int> WeekWubie() const;

    // Showing never reports an edit.
    void ShowDayLimits(const DayLimits& limits);
    void ShowWeekKejieNum(int num);
    void ShowWeekWubieNum(int num);
    // The edits' values; at the first edit without an integer, "请输入一个整数。", the focus
    // back into that edit, and nothing.
    std::optional<DayLimits> ReadDayLimits();
    std::optional<int> ReadWeekKejieNum();
    std::optional<int> ReadWeekWubieNum();

    QComboBox* XingqiCombo() const { return m_xingqi; }
    QComboBox* KejieWubieCombo() const { return m_kejieWubie; }
    QComboBox* KejieCombo() const { return m_kejie; }
    QComboBox* WubieCombo() const { return m_wubie; }
    CIntegerEdit* MorEdit() const { return m_mor; }
    CIntegerEdit* AftEdit() const { return m_aft; }
    CIntegerEdit* EveEdit() const { return m_eve; }
    CIntegerEdit* DayEdit() const { return m_day; }
    CIntegerEdit* WeekKejieEdit() const { return m_weekKejie; }
    CIntegerEdit* WeekWubieEdit() const { return m_weekWubie; }

Q_SIGNALS:
    void xingqiChanged();
    void kejieWubieChanged();
    void kejieChanged();
    void wubieChanged();
    void dayLimitEdited();
    void weekKejieEdited();
    void weekWubieEdited();

private:
    QComboBox* m_xingqi;
    CIntegerEdit* m_mor;
    CIntegerEdit* m_aft;
    CIntegerEdit* m_eve;
    CIntegerEdit* m_day;
    QComboBox* m_kejieWubie;
    QComboBox* m_kejie;
    CIntegerEdit* m_weekKejie;
    QComboBox* m_wubie;
    CIntegerEdit* m_weekWubie;
};
