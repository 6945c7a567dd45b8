#pragma once
// 教师限制: the period tags of a teacher, or of every teacher the group filter shows
// ("全部"), and the teacher's daily and weekly limits in the band under the grid. Every
// change is written to the document at once.
#include <optional>
#include <string>

#include "views/restrictions/res_limit_view.h"

class QComboBox;
class QListWidget;

class CTeacherResView : public CResLimitView {
    Q_OBJECT
public:
    explicit CTeacherResView(QWidget* parent = nullptr);

    void FillJiaoyanzuCombo();
    void FillTeacherList();

    QComboBox* GroupCombo() const { return m_groups; }
    QListWidget* TeacherList() const { return m_teachers; }

private:
    // The teacher shown and the teachers written; teachers gone from the table are left out.
    ListTargets<std::string> TeacherTargets() const;

    void FillLists() override;
    void OnListHint(int hint) override;
    std::optional<std::vector<SlotTag>> StoredTags(const TimesliceList& slots) const override;
    std::optional<DayLimits> StoredDayLimits(int day) const override;
    std::optional<int> StoredWeekKejieNum(int wubie, int period) const override;
    std::optional<int> StoredWeekWubieNum(int wubie) const override;
    bool HasWriteTargets() const override;
    void WriteTags(const std::vector<SlotTag>& tags) override;
    void WriteDayNum(const std::vector<int>& days, const DayLimits& limits) override;
    void WriteWeekKejieNum(int wubie, int period, int num) override;
    void WriteWeekWubieNum(int wubie, int num) override;

    QComboBox* m_groups;
    QListWidget* m_teachers;
};
