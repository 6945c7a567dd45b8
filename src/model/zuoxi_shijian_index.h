#pragma once
// The bell schedule: the items of each half-day in their place order.
#include <string>

#include "model/multi_order_table.h"
#include "model/records.h"

// One array by wubie, xuhao, then the item name in code-unit order, inserting before
// equal keys. An item is identified by (wubie, xuhao); the items of one half-day form
// one run.
class ZuoxiShijianIndex {
public:
    ZuoxiShijianIndex();

    void InsertSorted(const jgZuoxiShijian& rec);
    // Index of the item with the record's wubie and xuhao, or -1.
    int Find(const jgZuoxiShijian& rec) const;
    int FindFirstByWubie(int wubie) const;
    int FindLastByWubie(int wubie) const;

    jgZuoxiShijian GetAt(int i) const;
    int GetCount() const;
    // Removes the item that Find gives; nothing when there is none.
    void Remove(const jgZuoxiShijian& rec);
    // Remove, then InsertSorted: an absent key is simply inserted.
    void Update(const jgZuoxiShijian& rec);
    void RemoveAll();

private:
    MultiOrderTable<jgZuoxiShijian, 1> rows_;
};
