#pragma once
// 科目限制: the period tags of a subject in one grade or in every grade that teaches it
// ("全校"), and its daily and weekly limits in the band under the grid. Every change is
// written to the document at once.
#include <optional>
#include <string>

#include "views/restrictions/res_limit_view.h"

class QComboBox;
class QListWidget;

class CSubjectResView : public CResLimitView {
    Q_OBJECT
public:
    explicit CSubjectResView(QWidget* parent = nullptr);

    void FillSubjectTypeCombo();
    void FillSubjectList();
    void FillGradeList();

    QComboBox* TypeCombo() const { return m_type; }
    QListWidget* SubjectList() const { return m_subjects; }
    QListWidget* GradeList() const { return m_grades; }

private:
    // A grade and subject shown together.
    struct Shown {
        std::string grade;
        std::string subject;
    };
    // The selected subject's ID while the subject table holds it.
    std::optional<std::string> SelectedSubject() const;
    // The grade shown and the grades written; grades gone from the grade table are left out.
    ListTargets<std::string> GradeTargets() const;
    std::optional<Shown> ShownRecord() const;
    void OnSubjectSelected();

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

    QListWidget* m_subjects;
    QListWidget* m_grades;
    QComboBox* m_type;
};
