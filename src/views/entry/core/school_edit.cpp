/*
 * Keeps the school view's slot and weekday edits as committed copies, the current (shown) copies
 * and pending sets, and hands them to the document in one hint batch. The *Local methods keep the
 * sets consistent. The commands check the view's input, build the record and return a
 * SchoolEditOutcome that tells the view what to redo. Deleting a weekday, lowering the day count
 * or lowering a period count unmarks slots through RemoveTimesliceLocal, so the slot sets follow.
 * Commit folds every pending set into the committed copies and empties it.
 */
#include "views/entry/core/school_edit.h"

#include <algorithm>
#include <utility>

#include "document/course_doc.h"
#include "views/entry/core/entry_rules.h"

namespace {

// FindByTian gives a negative index when the day is absent.
bool Has(const XingqiInfoIndex& t, int tian) { return t.FindByTian(tian) >= 0; }

// Inserts or updates by day number, so a day put twice into the same set keeps one record with the
// latest values.
void Put(XingqiInfoIndex& t, const jgXingqiInfo& day) {
    if (Has(t, day.tian))
        t.Update(day);
    else
        t.Insert(day);
}

// An absent day is skipped, so callers may drop without checking first.
void Drop(XingqiInfoIndex& t, int tian) {
    if (Has(t, tian)) t.Delete(tian);
}

// Copies the records in GetAt order. InvariantHolds compares this order of shownXingqi_ with a
// sorted day list, so it relies on GetAt giving ascending day numbers.
std::vector<jgXingqiInfo> ByTian(const XingqiInfoIndex& t) {
    std::vector<jgXingqiInfo> out;
    for (int i = 0; i < t.GetCount(); ++i) out.push_back(t.GetAt(i));
    return out;
}

const char* const kSelectWeekday = "请在列表中至少选中一个星期!";
const char* const kOnlyOneWeekday = "因为不能同时更改两个以上的星期信息,所以修改信息只能选中一个星期!";

}  // namespace

// The order matches SchoolFields::kejieNum, ApplyKejieNum's field array and Commit's setters, so
// index w names the same period kind everywhere.
std::array<int, 4> KejieNums(const jgSchoolInfo& info) {
    return {info.zaodunum, info.mornum, info.aftnum, info.evenum};
}

// The committed and current copies start equal and every pending set starts empty, so the
// invariant holds from construction. opening_ is kept for Opening().
SchoolEdit::SchoolEdit(const SchoolStructure& opening)
    : opening_(opening),
      edit_(opening),
      committedXingqi_(opening.xingqi),
      shownXingqi_(opening.xingqi),
      committedSlots_(opening.slots),
      currentSlots_(opening.slots) {}

bool SchoolEdit::NothingPending() const {
    return addedSlots_.empty() && deletedSlots_.empty() && addedXingqi_.GetCount() == 0 &&
           deletedXingqi_.GetCount() == 0 && changedXingqi_.GetCount() == 0;
}

// Replays the pending deletions and then the pending additions on the committed slots. A deletion
// of a slot that is not there, or an addition of one already there, fails at once. The result must
// equal currentSlots_.
bool SchoolEdit::InvariantHolds() const {
    TimesliceList expected = committedSlots_;
    for (const Timeslice& ts : deletedSlots_) {
        if (!ContainsTimeslice(expected, ts)) return false;
        DeleteTimesliceSorted(expected, ts);
    }
    for (const Timeslice& ts : addedSlots_) {
        if (ContainsTimeslice(expected, ts)) return false;
        InsertTimesliceSorted(expected, ts);
    }
    if (expected != currentSlots_) return false;

    // The committed days not pending deletion, plus the added days (which must not be committed),
    // are sorted and must match the shown days.
    std::vector<int> days;
    for (const jgXingqiInfo& d : ByTian(committedXingqi_))
        if (!Has(deletedXingqi_, d.tian)) days.push_back(d.tian);
    for (const jgXingqiInfo& d : ByTian(addedXingqi_)) {
        if (Has(committedXingqi_, d.tian)) return false;
        days.push_back(d.tian);
    }
    std::sort(days.begin(), days.end());
    std::vector<int> shown;
    for (const jgXingqiInfo& d : ByTian(shownXingqi_)) shown.push_back(d.tian);
    if (days != shown) return false;
    // Deleted days must be committed and must not also be changed. Changed days must be committed.
    for (const jgXingqiInfo& d : ByTian(deletedXingqi_))
        if (!Has(committedXingqi_, d.tian) || Has(changedXingqi_, d.tian)) return false;
    for (const jgXingqiInfo& d : ByTian(changedXingqi_))
        if (!Has(committedXingqi_, d.tian)) return false;
    return true;
}

// Re-marking a committed slot only withdraws its pending deletion. Example: committed {A}; remove
// A, then add A. Current is {A} again and no slot set is pending.
void SchoolEdit::AddTimesliceLocal(const Timeslice& ts) {
    if (ContainsTimeslice(currentSlots_, ts)) return;
    InsertTimesliceSorted(currentSlots_, ts);
    if (ContainsTimeslice(committedSlots_, ts)) {
        if (ContainsTimeslice(deletedSlots_, ts)) DeleteTimesliceSorted(deletedSlots_, ts);
    } else {
        InsertTimesliceSorted(addedSlots_, ts);
    }
}

// Unmarking a new slot withdraws its pending addition, so adding and then removing an uncommitted
// slot leaves nothing pending.
void SchoolEdit::RemoveTimesliceLocal(const Timeslice& ts) {
    if (!ContainsTimeslice(currentSlots_, ts)) return;
    DeleteTimesliceSorted(currentSlots_, ts);
    if (ContainsTimeslice(committedSlots_, ts)) {
        InsertTimesliceSorted(deletedSlots_, ts);
    } else if (ContainsTimeslice(addedSlots_, ts)) {
        DeleteTimesliceSorted(addedSlots_, ts);
    }
}

// SyncEdit runs after each change to the shown table, so that edit_.xingqi, which the grid is
// built from, stays equal to it.
void SchoolEdit::AddXingqiLocal(const jgXingqiInfo& day) {
    Put(shownXingqi_, day);
    SyncEdit();
    if (Has(committedXingqi_, day.tian)) {
        Put(changedXingqi_, day);  // deleted and added again: a change
        Drop(deletedXingqi_, day.tian);
    } else {
        Put(addedXingqi_, day);
    }
}

// The record is copied before it is deleted because its day number drives the slot sweep below.
// The pending deletion stores the committed record, not the edited one. Any pending change is
// dropped, so deleted and changed stay disjoint.
void SchoolEdit::DeleteXingqiLocal(int tian) {
    const int i = shownXingqi_.FindByTian(tian);
    if (i < 0) return;
    const jgXingqiInfo day = shownXingqi_.GetAt(i);
    shownXingqi_.Delete(tian);
    SyncEdit();
    if (Has(committedXingqi_, tian)) {
        Put(deletedXingqi_, committedXingqi_.GetAt(committedXingqi_.FindByTian(tian)));
        Drop(changedXingqi_, tian);
    } else {
        Drop(addedXingqi_, tian);
    }
    // The loop walks from the end because RemoveTimesliceLocal erases from currentSlots_. ts is a
    // copy, so it does not refer into the vector while the element is erased.
    for (int k = static_cast<int>(currentSlots_.size()) - 1; k >= 0; --k) {
        const Timeslice ts = currentSlots_[static_cast<std::size_t>(k)];
        if (ts.day == day.tian) RemoveTimesliceLocal(ts);
    }
}

// A day that is not committed is still a pending addition, so its record there is replaced. A
// committed day goes to the changes.
void SchoolEdit::UpdateXingqiLocal(const jgXingqiInfo& day) {
    if (!Has(shownXingqi_, day.tian)) return;
    shownXingqi_.Update(day);
    SyncEdit();
    if (!Has(committedXingqi_, day.tian))
        Put(addedXingqi_, day);
    else
        Put(changedXingqi_, day);
}

void SchoolEdit::CellChanged(const Timeslice& ts, bool marked) {
    if (marked)
        AddTimesliceLocal(ts);
    else
        RemoveTimesliceLocal(ts);
}

// Refusals return only a message and change nothing. Success returns an empty message with rebuild
// set.
SchoolEditOutcome SchoolEdit::AddWeekday(std::optional<int> day, const std::string& name,
                                         const std::string& shortName) {
    if (!day) return {"请选择某一天"};
    if (Has(shownXingqi_, *day)) return {"选择的星期已经存在!"};
    jgXingqiInfo rec;
    const int n = shownXingqi_.GetCount();
    // The new day goes last in display order. Example: xuhao 1, 2, 5 gives 6; an empty list gives
    // 1.
    rec.xuhao = n == 0 ? 1 : shownXingqi_.GetAtByXuhao(n - 1).xuhao + 1;
    rec.tian = *day;
    rec.quancheng = name;
    rec.jiancheng = shortName;
    AddXingqiLocal(rec);
    return {"", true};
}

SchoolEditOutcome SchoolEdit::ModifyWeekday(const std::vector<int>& selected, const std::string& name,
                                            const std::string& shortName) {
    // Only the first selected day is looked up, and the single-selection check comes after it.
    if (selected.empty() || !Has(shownXingqi_, selected.front())) return {kSelectWeekday};
    if (selected.size() > 1) return {kOnlyOneWeekday};
    // The copy keeps the day number and xuhao; only the two names change.
    jgXingqiInfo rec = shownXingqi_.GetAt(shownXingqi_.FindByTian(selected.front()));
    rec.quancheng = name;
    rec.jiancheng = shortName;
    UpdateXingqiLocal(rec);
    return {"", true};
}

SchoolEditOutcome SchoolEdit::DeleteWeekdays(const std::vector<int>& selected) {
    if (selected.empty()) return {kSelectWeekday};
    // A declined warning returns a default outcome, so the view shows nothing and rebuilds
    // nothing.
    if (!WarnYesNo("删除星期会删除与之相关时间片!\n是否继续?")) return {};
    for (int tian : selected) DeleteXingqiLocal(tian);
    return {"", true};
}

SchoolEditOutcome SchoolEdit::MoveWeekday(const std::vector<int>& selected, bool up) {
    if (selected.empty() || !Has(shownXingqi_, selected.front())) return {kSelectWeekday};
    if (selected.size() > 1) return {kOnlyOneWeekday};
    const int n = shownXingqi_.GetCount();
    int row = -1;
    for (int i = 0; i < n; ++i)
        if (shownXingqi_.GetAtByXuhao(i).tian == selected.front()) row = i;
    if (up && row == 0) return {"已经到顶了..."};
    if (!up && row == n - 1) return {"已经到底了..."};
    jgXingqiInfo moved = shownXingqi_.GetAtByXuhao(row);
    jgXingqiInfo neighbour = shownXingqi_.GetAtByXuhao(up ? row - 1 : row + 1);
    // Example: day 2 at xuhao 1 and day 5 at xuhao 2; moving day 5 up gives day 5 xuhao 1 and day
    // 2 xuhao 2. selectDay lets the view reselect the moved day after the rebuild.
    std::swap(moved.xuhao, neighbour.xuhao);
    UpdateXingqiLocal(neighbour);
    UpdateXingqiLocal(moved);
    return {"", true, moved.tian};
}

SchoolEditOutcome SchoolEdit::SetDays(int days) {
    const int old = edit_.info.WeekDayNum;
    // Raising the count only refills the selector.
    if (days == old) return {};
    edit_.info.WeekDayNum = days;
    SchoolEditOutcome out;
    out.refillDays = true;
    if (days < old) {
        // Example: 7 → 5 deletes days 6 and 7 and their slots. The loop walks backwards because
        // DeleteXingqiLocal removes from shownXingqi_.
        for (int i = shownXingqi_.GetCount() - 1; i >= 0; --i) {
            const int tian = shownXingqi_.GetAt(i).tian;
            if (tian > days) DeleteXingqiLocal(tian);
        }
        out.rebuild = true;
    }
    return out;
}

SchoolEditOutcome SchoolEdit::ApplyKejieNum(const std::array<int, 4>& counts) {
    int* const fields[] = {&edit_.info.zaodunum, &edit_.info.mornum, &edit_.info.aftnum, &edit_.info.evenum};
    for (int w = 0; w < 4; ++w) {
        const int old = *fields[w];
        const int now = counts[static_cast<std::size_t>(w)];
        if (now == old) continue;
        // For each kind whose count drops, the marked slots of that kind with periods above the
        // new count are unmarked. Example: mornum 5 → 3 unmarks periods 4 and 5 of wubie 1 on
        // every day. A raised count unmarks nothing.
        for (int p = now + 1; p <= old; ++p)
            for (int k = static_cast<int>(currentSlots_.size()) - 1; k >= 0; --k) {
                const Timeslice ts = currentSlots_[static_cast<std::size_t>(k)];
                if (ts.wubie == w && ts.period == p) RemoveTimesliceLocal(ts);
            }
        *fields[w] = now;
    }
    return {"", true};
}

void SchoolEdit::Commit(CCourseDoc& doc, const SchoolFields& fields) {
    // The views rebuild once for all the slots and days.
    doc.InHintBatch([&] {
        // Each pending item is sent to the document and also folded into the committed copy. Once
        // the sets are emptied, committed equals current and NothingPending holds.
        for (const Timeslice& ts : addedSlots_) {
            doc.AddTimesliceInfo(ts);
            InsertTimesliceSorted(committedSlots_, ts);
        }
        for (const Timeslice& ts : deletedSlots_) {
            doc.DeleteTimesliceInfo(ts);
            DeleteTimesliceSorted(committedSlots_, ts);
        }
        addedSlots_.clear();
        deletedSlots_.clear();
        for (const jgXingqiInfo& d : ByTian(addedXingqi_)) {
            doc.AddXingqiInfo(d, 1);
            committedXingqi_.Insert(d);
        }
        for (const jgXingqiInfo& d : ByTian(deletedXingqi_)) {
            doc.DeleteXingqiInfo(d, 1);
            committedXingqi_.Delete(d.tian);
        }
        for (const jgXingqiInfo& d : ByTian(changedXingqi_)) {
            doc.UpdateXingqiInfo(d, 1);
            committedXingqi_.Update(d);
        }
        addedXingqi_.RemoveAll();
        deletedXingqi_.RemoveAll();
        changedXingqi_.RemoveAll();

        // Each field against the document's record as it is now.
        auto info = [&doc] { return doc.GetSchoolInfo().info; };
        // Only fields that differ get a setter call, so an unchanged form sends none of them.
        if (info().SchoolName != fields.schoolName) doc.SetSchoolName(fields.schoolName);
        if (info().CourseName != fields.courseName) doc.SetCourseName(fields.courseName);
        if (info().SchoolJiancheng != fields.schoolJiancheng) doc.SetSchoolJiancheng(fields.schoolJiancheng);
        if (info().KaixueRiqi != fields.kaixueRiqi) doc.SetKaixueRiqi(fields.kaixueRiqi);
        if (KejieNums(info())[0] != fields.kejieNum[0]) doc.SetZaoduNum(fields.kejieNum[0]);
        if (KejieNums(info())[1] != fields.kejieNum[1]) doc.SetMorNum(fields.kejieNum[1]);
        if (KejieNums(info())[2] != fields.kejieNum[2]) doc.SetAftNum(fields.kejieNum[2]);
        if (KejieNums(info())[3] != fields.kejieNum[3]) doc.SetEveNum(fields.kejieNum[3]);
        if (info().WeekDayNum != fields.weekDayNum) doc.SetWeekDayNum(fields.weekDayNum);
    });
}

DateTime TermStartToShow(const DateTime& stored) { return stored.IsValid() ? stored : DateTime::Now(); }

DateTime TermStartFromPicker(const DateTime& shown, int year, int month, int day) {
    const DateTime date = DateTime::FromFields(year, month, day);
    // If either value is invalid, the picked date is returned as it is.
    if (!shown.IsValid() || !date.IsValid()) return date;
    // The shown value's days minus the days of its date part are its time of day, which is added
    // to the picked date.
    return DateTime::FromDays(date.GetDays() + (shown.GetDays() - shown.DatePart().GetDays()));
}

std::vector<EntryRow> WeekdayRows(const XingqiInfoIndex& shown) {
    std::vector<EntryRow> rows;
    for (int i = 0; i < shown.GetCount(); ++i) {
        const jgXingqiInfo& d = shown.GetAtByXuhao(i);
        // The row id is the day number as text, which the commands receive back as selection
        // values.
        rows.push_back({FormatInt(d.tian), {"第" + FormatInt(d.tian) + "天", d.quancheng, d.jiancheng}});
    }
    return rows;
}

std::vector<int> DaySelectorEntries(int days) {
    std::vector<int> out;
    // Returns an empty list for days below 1.
    for (int d = 1; d <= days; ++d) out.push_back(d);
    return out;
}
