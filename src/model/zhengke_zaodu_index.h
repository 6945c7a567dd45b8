#pragma once
// The links of a regular subject to its morning-reading subject, one to one and
// school-wide.
#include <string>

#include "model/multi_order_table.h"
#include "model/records.h"

// Two arrays of the same links, byZhengke and byZaodu, each in DESCENDING order of its
// key and inserting before equal keys. The finds meet one of several equal keys, not
// necessarily the first. Out-of-range positions give an empty record, never an exception.
class ZhengkeZaoduIndex {
public:
    ZhengkeZaoduIndex();

    // Returns the position of the new link in byZaodu.
    int Insert(const jgZhengkeZaodu& rec);
    void InsertMany(std::vector<jgZhengkeZaodu> recs) { rows_.InsertMany(std::move(recs)); }
    // Delete on each record in turn, in one pass.
    int DeleteMany(const std::vector<jgZhengkeZaodu>& recs) { return rows_.DeleteMany(recs); }
    // Removes the link stored for the record's zhengke from both arrays, whatever zaodu
    // the record names; nothing changes when the zhengke has no link.
    void Delete(const jgZhengkeZaodu& rec);

    int FindByZhengke(const std::string& zhengke) const;
    int FindByZaodu(const std::string& zaodu) const;
    jgZhengkeZaodu GetAtByZhengke(int i) const;
    jgZhengkeZaodu GetAtByZaodu(int i) const;
    // The link of a morning-reading subject; an empty record when it has none.
    jgZhengkeZaodu GetByZaodu(const std::string& zaodu) const;
    // Whether the record's zhengke has a link; its zaodu is not looked at.
    int ContainsZhengke(const jgZhengkeZaodu& rec) const;

    int GetCount() const;
    void RemoveAll();

private:
    MultiOrderTable<jgZhengkeZaodu, 2> rows_;
};
