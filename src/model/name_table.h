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

    // Stores a copy of the row and places it in the name and pinyin orders; returns its handle.
    int AddRow(const Record& row) {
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
        const std::string& name = Row(h).quancheng;
        const std::string& pinyin = pinyin_[static_cast<std::size_t>(h)];
        const int n = NameCount();
        const int namePlace = InsertPlaceAfterEqual(n, NameCmp(name));
        const int pinyinPlace = InsertPlaceAfterEqual(n, PinyinCmp(pinyin));
        byQuancheng_.insert(byQuancheng_.begin() + namePlace, h);
        byPinyin_.insert(byPinyin_.begin() + pinyinPlace, h);
        return h;
    }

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
