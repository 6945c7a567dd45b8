/*
 * Keeps the one-to-one links between a zhengke and a zaodu in two sorted arrays of one table, one
 * array per key. Insert puts each record into both arrays. Delete finds the stored link through
 * its zhengke, then searches the run of equal zaodu in the other array for that same link, so both
 * arrays lose the same row. Lookups build a probe record that has only the searched field set.
 * Positional reads turn any out-of-range index, including the -1 of a failed find, into an empty
 * record.
 */
#include "model/zhengke_zaodu_index.h"

namespace {

using ZZ = jgZhengkeZaodu;
constexpr int kByZhengke = 0;
constexpr int kByZaodu = 1;

// Negating the comparison reverses the key order, which makes both arrays descending.
int DescendingZhengke(const ZZ& row, const ZZ& key) { return -CompareKey(row.zhengke, key.zhengke); }
int DescendingZaodu(const ZZ& row, const ZZ& key) { return -CompareKey(row.zaodu, key.zaodu); }

const OrderKeys<ZZ, 2> kKeys{{
    {{DescendingZhengke}, InsertRule::BeforeEqual},
    {{DescendingZaodu}, InsertRule::BeforeEqual},
}};

// Each order has a single comparer on its own field, so the field that is not searched can stay
// empty.
ZZ Probe(const std::string& zhengke, const std::string& zaodu) {
    ZZ p;
    p.zhengke = zhengke;
    p.zaodu = zaodu;
    return p;
}

// Both bounds are checked, so GetByZaodu can pass the -1 of a failed find straight through.
ZZ AtOrEmpty(const MultiOrderTable<ZZ, 2>& rows, int order, int i) {
    if (i < 0 || i >= rows.Count(order)) return ZZ{};
    return rows.At(order, i);
}

}  // namespace

ZhengkeZaoduIndex::ZhengkeZaoduIndex() : rows_(kKeys) {}

// The byZhengke position is dropped; only the byZaodu position is returned.
int ZhengkeZaoduIndex::Insert(const jgZhengkeZaodu& rec) {
    rows_.InsertInto(kByZhengke, rec);
    return rows_.InsertInto(kByZaodu, rec);
}

void ZhengkeZaoduIndex::Delete(const jgZhengkeZaodu& rec) {
    const int i = FindByZhengke(rec.zhengke);
    if (i < 0) return;
    // The twin in byZaodu is the stored link, not the pair the caller names: the two
    // arrays stay in step even when the caller's zaodu is not the stored partner.
    const ZZ stored = rows_.At(kByZhengke, i);
    // Finds can land on any one of several equal keys, so the whole run of equal zaodu is bounded
    // and then searched for the stored zhengke.
    const int first = rows_.FindFirst(kByZaodu, stored);
    const int last = rows_.FindLast(kByZaodu, stored);
    const int j = FindInRange(rows_.Rows(kByZaodu), first, last,
                              [&](const ZZ& r) { return r.zhengke == stored.zhengke; });
    // This throws before any removal, so neither array is left shortened.
    if (j < 0) throw InvalidArgException("link missing from the morning-reading order");
    // The arrays are separate, so removing row i here does not shift position j in the other
    // array.
    rows_.RemoveAt(kByZhengke, i);
    rows_.RemoveAt(kByZaodu, j);
}

int ZhengkeZaoduIndex::FindByZhengke(const std::string& zhengke) const {
    return rows_.Find(kByZhengke, Probe(zhengke, {}));
}

int ZhengkeZaoduIndex::FindByZaodu(const std::string& zaodu) const { return rows_.Find(kByZaodu, Probe({}, zaodu)); }

jgZhengkeZaodu ZhengkeZaoduIndex::GetAtByZhengke(int i) const { return AtOrEmpty(rows_, kByZhengke, i); }
jgZhengkeZaodu ZhengkeZaoduIndex::GetAtByZaodu(int i) const { return AtOrEmpty(rows_, kByZaodu, i); }

jgZhengkeZaodu ZhengkeZaoduIndex::GetByZaodu(const std::string& zaodu) const {
    return GetAtByZaodu(FindByZaodu(zaodu));
}

int ZhengkeZaoduIndex::ContainsZhengke(const jgZhengkeZaodu& rec) const {
    return FindByZhengke(rec.zhengke) >= 0 ? 1 : 0;
}

int ZhengkeZaoduIndex::GetCount() const { return rows_.Count(); }
void ZhengkeZaoduIndex::RemoveAll() { rows_.RemoveAll(); }
