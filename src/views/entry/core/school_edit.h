#pragma once
// The pending weekday and period edits of the school view, and their commit.
//
// The view edits a copy of the school frame; nothing reaches the document before Commit.
// Weekdays are keyed by day number, slots by their code. The rule every operation keeps:
// current = committed - pending deletions + pending additions, for slots and for weekdays;
// a committed weekday changed in the view stands in the pending changes, a pending
// addition carries its latest values itself. Commit hands over slots, then weekdays, then
// the school record's fields that differ from the document's.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/date_time.h"
#include "model/school_structure.h"
#include "views/entry/core/entry_rules.h"

class CCourseDoc;

// What an editing command leaves for the view to do.
struct SchoolEditOutcome {
    std::string message;    // to show (title, OK); empty: none
    bool rebuild = false;   // rebuild the grid from Edit(), set its marks, refill the weekday list
    int selectDay = -1;     // the weekday to select after the refill; -1: none
    bool refillDays = false;  // refill the day selector with 1..Edit().info.WeekDayNum
};

// The school record's fields as read from the form at the commit.
struct SchoolFields {
    std::string schoolName;
    std::string schoolJiancheng;
    std::string courseName;
    DateTime kaixueRiqi;
    std::array<int, 4> kejieNum{};  // morning reading, morning, afternoon, evening
    int weekDayNum = 0;
};

class SchoolEdit {
public:
    // Opens on the document's working school frame; nothing is pending.
    explicit SchoolEdit(const SchoolStructure& opening);

    const SchoolStructure& Opening() const { return opening_; }
    // Weekdays, days per cycle and period counts as edited: the grid is built from it.
    const SchoolStructure& Edit() const { return edit_; }
    const XingqiInfoIndex& ShownXingqi() const { return shownXingqi_; }
    const XingqiInfoIndex& CommittedXingqi() const { return committedXingqi_; }
    const XingqiInfoIndex& AddedXingqi() const { return addedXingqi_; }
    const XingqiInfoIndex& DeletedXingqi() const { return deletedXingqi_; }
    const XingqiInfoIndex& ChangedXingqi() const { return changedXingqi_; }
    const TimesliceList& CommittedSlots() const { return committedSlots_; }
    // The slots marked 要排.
    const TimesliceList& CurrentSlots() const { return currentSlots_; }
    const TimesliceList& AddedSlots() const { return addedSlots_; }
    const TimesliceList& DeletedSlots() const { return deletedSlots_; }
    // Nothing waits for the commit.
    bool NothingPending() const;
    // The rule above holds for slots and weekdays.
    bool InvariantHolds() const;

    // ---- slot and weekday rules ----
    // Marks a slot 要排 (nothing when it is marked already).
    void AddTimesliceLocal(const Timeslice& ts);
    // Marks a slot 不排 (nothing when it is not marked).
    void RemoveTimesliceLocal(const Timeslice& ts);
    void AddXingqiLocal(const jgXingqiInfo& day);
    // Removes the shown weekday of `tian` and unmarks its slots; nothing when it is not shown.
    void DeleteXingqiLocal(int tian);
    void UpdateXingqiLocal(const jgXingqiInfo& day);

    // ---- commands ----
    // A grid cell clicked to 要排 (true) or 不排.
    void CellChanged(const Timeslice& ts, bool marked);
    // 增加: a new weekday of the chosen day number (nothing chosen: nullopt), names as typed.
    SchoolEditOutcome AddWeekday(std::optional<int> day, const std::string& name, const std::string& shortName);
    // 修改: new names for the one selected weekday (selection as day numbers, top first).
    SchoolEditOutcome ModifyWeekday(const std::vector<int>& selected, const std::string& name,
                                    const std::string& shortName);
    // 删除: deletes the selected weekdays after the warning through the host.
    SchoolEditOutcome DeleteWeekdays(const std::vector<int>& selected);
    // 上移 / 下移: swaps the display orders of the selected weekday and its neighbour.
    SchoolEditOutcome MoveWeekday(const std::vector<int>& selected, bool up);
    // 设置天数: a lower number deletes the weekdays above it and their slots.
    SchoolEditOutcome SetDays(int days);
    // New period counts: a lower count unmarks the periods it drops.
    SchoolEditOutcome ApplyKejieNum(const std::array<int, 4>& counts);

    // 确认更改: hands the pending slots and weekdays, then the fields that differ from the
    // document's working record, to the document; nothing is asked or shown.
    void Commit(CCourseDoc& doc, const SchoolFields& fields);

private:
    void SyncEdit() { edit_.xingqi = shownXingqi_; }

    SchoolStructure opening_;
    SchoolStructure edit_;
    XingqiInfoIndex committedXingqi_, shownXingqi_, addedXingqi_, deletedXingqi_, changedXingqi_;
    TimesliceList committedSlots_, currentSlots_, addedSlots_, deletedSlots_;
};

// The period counts of a school record, morning reading first.
std::array<int, 4> KejieNums(const jgSchoolInfo& info);

// The term start the date picker shows: the stored value when valid, otherwise now (the
// commit then writes it, as a valid and a non-valid value differ).
DateTime TermStartToShow(const DateTime& stored);
// The picked date joined to the time of day of the value shown, so that an untouched
// picker gives back exactly what it was given.
DateTime TermStartFromPicker(const DateTime& shown, int year, int month, int day);

// Rows of the weekday list in display order: "第%d天", full name, short name; the row's
// item data is the day number (as text in EntryRow::id).
std::vector<EntryRow> WeekdayRows(const XingqiInfoIndex& shown);
// The day selector's entries 1..days (text and item data the number).
std::vector<int> DaySelectorEntries(int days);
