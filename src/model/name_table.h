#pragma once
// Tables of records that begin with ID, full name (quancheng) and short name.
//
// NameOrderedRows keeps every row once and orders it by full name and by the pinyin
// of the full name; NameTable adds the order by ID. A new row goes behind the rows
// with an equal key in every order. Texts compare with utf16_compare; the pinyin key
// is StringToYinjie of the full name, computed once when the row is inserted (the
// pinyin table is loaded at start-up and does not change while tables live).
//
// Accessors return references that die at the next change of the table.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/table_common.h"
#include "platform/exception.h"
#include "platform/hanziku.h"
#include "platform/text.h"

template <class Record>
class NameOrderedRows {
public:
    int GetCount() const { return static_cast<int>(byQuancheng_.size()); }

    const Record& GetAtByQuancheng(int i) const { return Row(CheckedAt(byQuancheng_, i)); }
    const Record& GetAtByPinyin(int i) const { return Row(CheckedAt(byPinyin_, i)); }

    // First / last index of the full name in the full-name order, or -1.
    int FindFirstByQuancheng(std::string_view name) const { return BisectFirst(NameCount(), NameCmp(name)); }
    int FindLastByQuancheng(std::string_view name) const { return BisectLast(NameCount(), NameCmp(name)); }
    // First / last index, in the pinyin order, of the rows whose pinyin equals the
    // pinyin of `name`, or -1.
    int FindFirstByPinyin(std::string_view name) const {
        const std::string key = StringToYinjie(name);
        return BisectFirst(NameCount(), PinyinCmp(key));
    }
    int FindLastByPinyin(std::string_view name) const {
        const std::string key = StringToYinjie(name);
        return BisectLast(NameCount(), PinyinCmp(key));
    }

protected:
    struct NamePlaces {
        int name;
        int pinyin;
    };

    const Record& Row(int h) const { return rows_[static_cast<std::size_t>(h)]; }

    // Stores a copy of the row in a free handle, with its pinyin, in no order yet; returns
    // its handle.
    int StoreRow(const Record& row) {
        int h;
        if (!free_.empty()) {
            h = free_.back();
            rows_[static_cast<std::size_t>(h)] = row;
            free_.pop_back();
        } else {
            h = static_cast<int>(rows_.size());
            rows_.push_back(row);
            pinyin_.emplace_back();
        }
        pinyin_[static_cast<std::size_t>(h)] = StringToYinjie(Row(h).quancheng);
        return h;
    }

    // Stores a copy of the row and places it in the name and pinyin orders; returns its handle.
    int AddRow(const Record& row) {
        const int h = StoreRow(row);
        const std::string& name = Row(h).quancheng;
        const std::string& pinyin = pinyin_[static_cast<std::size_t>(h)];
        const int n = NameCount();
        const int namePlace = InsertPlaceAfterEqual(n, NameCmp(name));
        const int pinyinPlace = InsertPlaceAfterEqual(n, PinyinCmp(pinyin));
        byQuancheng_.insert(byQuancheng_.begin() + namePlace, h);
        byPinyin_.insert(byPinyin_.begin() + pinyinPlace, h);
        return h;
    }

    // Stores copies of the rows and places them in the name and pinyin orders as AddRow on
    // each in turn does, with one sort and merge per order; returns their handles in order.
    std::vector<int> AddRows(const std::vector<Record>& rows) {
        std::vector<int> added;
        added.reserve(rows.size());
        for (const Record& row : rows) added.push_back(StoreRow(row));
        InsertAllLikeOneByOne(
            byQuancheng_, added, [this](int a, int b) { return utf16_compare(Row(a).quancheng, Row(b).quancheng) < 0; },
            false);
        InsertAllLikeOneByOne(
            byPinyin_, added, [this](int a, int b) { return utf16_compare(PinyinOf(a), PinyinOf(b)) < 0; }, false);
        return added;
    }

    // Removes the rows whose handles `gone` marks from the name and pinyin orders, in one
    // pass over each, and frees them.
    void RemoveMarked(const std::vector<char>& gone) {
        const auto marked = [&gone](int h) { return gone[static_cast<std::size_t>(h)] != 0; };
        std::erase_if(byQuancheng_, marked);
        std::erase_if(byPinyin_, marked);
        for (std::size_t h = 0; h < gone.size(); ++h) {
            if (!gone[h]) continue;
            rows_[h] = Record{};
            pinyin_[h].clear();
            free_.push_back(static_cast<int>(h));
        }
    }
    // One mark per handle, none set.
    std::vector<char> NoMarks() const { return std::vector<char>(rows_.size(), 0); }

    // Where row h stands in the two orders, searched inside the runs of its name and
    // its pinyin. Throws InvalidArgException when either run lacks it.
    NamePlaces LocateNames(int h) const {
        const std::string& name = Row(h).quancheng;
        const std::string& pinyin = pinyin_[static_cast<std::size_t>(h)];
        const int n = NameCount();
        const NamePlaces places{FindInRun(byQuancheng_, BisectFirst(n, NameCmp(name)), NameCmp(name), h),
                                FindInRun(byPinyin_, BisectFirst(n, PinyinCmp(pinyin)), PinyinCmp(pinyin), h)};
        if (places.name < 0 || places.pinyin < 0) throw InvalidArgException("table orders out of step");
        return places;
    }

    void RemoveRow(int h, NamePlaces places) {
        byQuancheng_.erase(byQuancheng_.begin() + places.name);
        byPinyin_.erase(byPinyin_.begin() + places.pinyin);
        rows_[static_cast<std::size_t>(h)] = Record{};
        pinyin_[static_cast<std::size_t>(h)].clear();
        free_.push_back(h);
    }

    void ClearRows() {
        rows_.clear();
        pinyin_.clear();
        free_.clear();
        byQuancheng_.clear();
        byPinyin_.clear();
    }

    // Index of handle h inside the run that starts at `first`, or -1.
    template <class CmpAt>
    static int FindInRun(const std::vector<int>& order, int first, CmpAt cmp, int h) {
        if (first < 0) return -1;
        for (int i = first; i < static_cast<int>(order.size()) && cmp(i) == 0; ++i)
            if (order[static_cast<std::size_t>(i)] == h) return i;
        return -1;
    }

private:
    int NameCount() const { return static_cast<int>(byQuancheng_.size()); }
    const std::string& PinyinOf(int h) const { return pinyin_[static_cast<std::size_t>(h)]; }
    auto NameCmp(std::string_view name) const {
        return [this, name](int i) { return utf16_compare(Row(byQuancheng_[static_cast<std::size_t>(i)]).quancheng, name); };
    }
    auto PinyinCmp(std::string_view key) const {
        return [this, key](int i) { return utf16_compare(pinyin_[static_cast<std::size_t>(byPinyin_[static_cast<std::size_t>(i)])], key); };
    }

    std::vector<Record> rows_;         // every row once; free slots are listed in free_
    std::vector<std::string> pinyin_;  // pinyin of each stored row's full name
    std::vector<int> free_;
    std::vector<int> byQuancheng_;
    std::vector<int> byPinyin_;
};

// Three orders: by ID, by full name, by pinyin of the full name.
template <class Record>
class NameTable : public NameOrderedRows<Record> {
    using Base = NameOrderedRows<Record>;

public:
    void Insert(const Record& row) {
        const int h = Base::AddRow(row);
        const std::string& id = Base::Row(h).ID;
        byId_.insert(byId_.begin() + InsertPlaceAfterEqual(IdCount(), IdCmp(id)), h);
    }

    // Removes the row that FindById meets from every order; InvalidArgException,
    // with nothing removed, when no row has the ID.
    void Delete(std::string_view id) {
        const int i = FindById(id);
        if (i < 0) throw InvalidArgException("no row with ID " + std::string(id));
        const int h = byId_[static_cast<std::size_t>(i)];
        const auto places = Base::LocateNames(h);
        byId_.erase(byId_.begin() + i);
        Base::RemoveRow(h, places);
    }

    // The same rows in the same places as Insert on each in turn, in n log n.
    void InsertMany(const std::vector<Record>& rows) {
        const std::vector<int> added = Base::AddRows(rows);
        InsertAllLikeOneByOne(
            byId_, added, [this](int a, int b) { return utf16_compare(Base::Row(a).ID, Base::Row(b).ID) < 0; }, false);
    }
    // The rows of Delete of each record's ID in turn, in one pass over each order, but a
    // record whose ID no row left has is passed over; of rows that share an ID the front
    // ones of its run go. Returns the number removed.
    int DeleteMany(const std::vector<Record>& records) {
        std::vector<const std::string*> ids;
        ids.reserve(records.size());
        for (const Record& r : records) ids.push_back(&r.ID);
        std::stable_sort(ids.begin(), ids.end(),
                         [](const std::string* a, const std::string* b) { return utf16_compare(*a, *b) < 0; });
        std::vector<char> gone = Base::NoMarks();
        int removed = 0;
        std::size_t i = 0;
        for (const std::string* id : ids) {
            while (i < byId_.size() && utf16_compare(IdRow(static_cast<int>(i)).ID, *id) < 0) ++i;
            if (i < byId_.size() && utf16_compare(IdRow(static_cast<int>(i)).ID, *id) == 0) {
                gone[static_cast<std::size_t>(byId_[i++])] = 1;
                ++removed;
            }
        }
        if (removed == 0) return 0;
        std::erase_if(byId_, [&gone](int h) { return gone[static_cast<std::size_t>(h)] != 0; });
        Base::RemoveMarked(gone);
        return removed;
    }

    // Delete of the record's ID, then Insert of the record.
    void Update(const Record& row) {
        const Record copy = row;  // the argument may be a row of this table
        Delete(copy.ID);
        Insert(copy);
    }

    void RemoveAll() {
        byId_.clear();
        Base::ClearRows();
    }

    // Index in the ID order of the row the bisection meets first, or -1.
    int FindById(std::string_view id) const { return BisectFind(static_cast<int>(byId_.size()), IdCmp(id)); }
    const Record& GetById(std::string_view id) const { return GetAt(FindById(id)); }
    const Record& GetAt(int i) const { return Base::Row(CheckedAt(byId_, i)); }

protected:
    int IdCount() const { return static_cast<int>(byId_.size()); }
    const Record& IdRow(int i) const { return Base::Row(byId_[static_cast<std::size_t>(i)]); }

private:
    auto IdCmp(std::string_view id) const {
        return [this, id](int i) { return utf16_compare(IdRow(i).ID, id); };
    }

    std::vector<int> byId_;
};
