/*
 * Keeps bell-schedule items in one order keyed by wubie, then xuhao, then item name. Find passes
 * 2, so only the first two fields are compared; the wubie finds pass 1 and give the bounds of one
 * half-day's run. Update is Remove followed by InsertSorted, so an item whose fields changed is
 * placed again at its new position.
 */
#include "model/zuoxi_shijian_index.h"

namespace {

using ZX = jgZuoxiShijian;
const OrderKeys<ZX, 1> kKeys{{
    {{ByField<&ZX::wubie>, ByField<&ZX::xuhao>, ByField<&ZX::xiangmu>}, InsertRule::BeforeEqual},
}};

// Only wubie is set, because the comparison in the wubie finds stops at the first key field.
ZX WubieProbe(int wubie) {
    ZX p;
    p.wubie = wubie;
    return p;
}

}  // namespace

ZuoxiShijianIndex::ZuoxiShijianIndex() : rows_(kKeys) {}

void ZuoxiShijianIndex::InsertSorted(const jgZuoxiShijian& rec) { rows_.InsertInto(0, rec); }
int ZuoxiShijianIndex::Find(const jgZuoxiShijian& rec) const { return rows_.Find(0, rec, 2); }
int ZuoxiShijianIndex::FindFirstByWubie(int wubie) const { return rows_.FindFirst(0, WubieProbe(wubie), 1); }
int ZuoxiShijianIndex::FindLastByWubie(int wubie) const { return rows_.FindLast(0, WubieProbe(wubie), 1); }
jgZuoxiShijian ZuoxiShijianIndex::GetAt(int i) const { return rows_.At(0, i); }
int ZuoxiShijianIndex::GetCount() const { return rows_.Count(); }

void ZuoxiShijianIndex::Remove(const jgZuoxiShijian& rec) {
    const int i = Find(rec);
    if (i >= 0) rows_.RemoveAt(0, i);
}

void ZuoxiShijianIndex::Update(const jgZuoxiShijian& rec) {
    Remove(rec);
    InsertSorted(rec);
}

void ZuoxiShijianIndex::RemoveAll() { rows_.RemoveAll(); }
