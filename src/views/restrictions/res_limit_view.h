#pragma once
// Base of the subject and teacher restriction views: the tag grid over the limit band,
// their wiring, the hints both answer, and the show and save steps of the grid and the
// band. A derived view adds its list columns, says which records it shows and writes, and
// reads and writes its own tables.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "controls/qor_form_view.h"
#include "views/restrictions/core/restriction_view_rules.h"

class CCourseDoc;
class CResLimitBand;
class CRestrictedCtrl;
class QLayout;
class QListWidget;
struct DayLimits;
struct ResListItem;

class CResLimitView : public CQorFormView {
    Q_OBJECT
public:
    void OnInitialUpdate() override;
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    void ShowKepaiTags();
    void SaveKepaiTags();
    void ShowDayNum();
    void ShowWeekKejieNum();
    void ShowWeekWubieNum();
    void SaveDayNum();
    void SaveWeekKejieNum();
    void SaveWeekWubieNum();

    CRestrictedCtrl* Grid() const { return m_grid; }
    CResLimitBand* Band() const { return m_band; }

protected:
    // The hint ranges of the view's tag, daily, weekly period and weekly half-day tables.
    struct LimitTables {
        HintRange kepai;
        HintRange dayNum;
        HintRange weekKejieNum;
        HintRange weekWubieNum;
    };

    // `gridLeft`: the grid's left offset in the working size.
    CResLimitView(QWidget* parent, LimitTables tables, int gridLeft);

    // Creates the band, lays out the list columns left of the grid over the band and
    // connects the grid and the band.
    void SetUpGridAndBand(std::initializer_list<QLayout*> columns);
    // Refills a list of records after an all-entry or none: each row's text, and as its data
    // the record's ID or the all-entry mark.
    static void FillResList(QListWidget& list, const std::vector<ResListItem>& items);
    // The entries of a list with an all-entry, resolved at its selection.
    static ListTargets<std::string> ListEntryTargets(const QListWidget& list);
    void ShowAll();
    void RebuildGrid();
    // The view as the shell knows it: the sender and hint object of its writes.
    void* Self() { return static_cast<QWidget*>(this); }

    // Fills the list columns when the view opens.
    virtual void FillLists() = 0;
    // Answers the hints of the tables behind the list columns.
    virtual void OnListHint(int hint) = 0;
    // The stored values of the record shown; nothing when none is shown.
    virtual std::optional<std::vector<SlotTag>> StoredTags(const TimesliceList& slots) const = 0;
    virtual std::optional<DayLimits> StoredDayLimits(int day) const = 0;
    virtual std::optional<int> StoredWeekKejieNum(int wubie, int period) const = 0;
    virtual std::optional<int> StoredWeekWubieNum(int wubie) const = 0;
    // Whether a write reaches any record; the writes run only then.
    virtual bool HasWriteTargets() const = 0;
    virtual void WriteTags(const std::vector<SlotTag>& tags) = 0;
    virtual void WriteDayNum(const std::vector<int>& days, const DayLimits& limits) = 0;
    virtual void WriteWeekKejieNum(int wubie, int period, int num) = 0;
    virtual void WriteWeekWubieNum(int wubie, int num) = 0;

    CCourseDoc* m_pDoc = nullptr;

private:
    LimitTables m_tables;
    int m_gridLeft;
    int m_active = 0;
    bool m_writing = false;  // a write (and its message) is under way
    CRestrictedCtrl* m_grid;
    CResLimitBand* m_band = nullptr;
};
