/*
 * Helpers for the engine's random ordering: an identity permutation, a descending sort of keyed
 * slots built on the exchange sort, a front-insertion join, and a batch size per speed.
 */
#include "engine/engine_random.h"

#include <utility>

std::vector<int> IdentityOrder(int n) {
    std::vector<int> v(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i;
    return v;
}

void SortByKeyDescending(std::vector<TIMESLICE_INT>& list) {
    std::vector<int> order = IdentityOrder(static_cast<int>(list.size()));
    // The sort works on indices, so the exchange sort's swap pattern is kept. Here key[a] < key[b]
    // swaps, moving larger keys forward; for example, keys 3,7 become 7,3.
    ExchangeSort(order, [&list](int a, int b) { return list[static_cast<std::size_t>(a)].key < list[static_cast<std::size_t>(b)].key; });
    std::vector<TIMESLICE_INT> out;
    out.reserve(list.size());
    for (int i : order) out.push_back(list[static_cast<std::size_t>(i)]);
    list = std::move(out);
}

void InsertAllAtFront(std::vector<TIMESLICE_INT>& result, const std::vector<TIMESLICE_INT>& part) {
    std::vector<TIMESLICE_INT> joined(part.rbegin(), part.rend());
    joined.insert(joined.end(), result.begin(), result.end());
    result = std::move(joined);
}

int PaikeBatchSize(int speed, int n) {
    int b;
    switch (speed) {
    case 0: b = 1; break;
    case 1: b = n / 10; break;
    case 2: b = n / 2; break;
    default: b = n; break;
    }
    // For example, speed 1 with n = 25 gives 2, while n = 5 gives 0, which is raised to 1. Any
    // speed outside 0..2 takes the whole list.
    return b < 1 ? 1 : b;
}
