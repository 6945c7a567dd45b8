#pragma once
// Random choice of the scheduling engine: a private 15-bit generator per engine, the
// candidate records and the exchange sort that orders them.
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/timeslice.h"

// 0..32767 per draw. The default draws from a Mersenne twister; tests replace it.
class EngineRandom {
public:
    virtual ~EngineRandom() = default;
    virtual void seed(std::uint32_t s) { gen_.seed(s); }
    virtual int next() { return static_cast<int>(gen_() >> 17); }

private:
    std::mt19937 gen_{1};
};

// One candidate slot with its random key.
struct TIMESLICE_INT {
    Timeslice ts;
    int key = 0;
};

// One work item (an id, a classroom ID...) with an ordering value.
struct STRING_INT {
    std::string key;
    int value = 0;
};

// The engine's exchange sort over an index permutation: for i from first to last, for j
// from i + 1 to last, swap positions i and j when swapFirst(order[i], order[j]) holds.
// Equal elements may change places through a third one, unlike std::stable_sort.
template <class SwapFirst>
void ExchangeSort(std::vector<int>& order, const SwapFirst& swapFirst) {
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (swapFirst(order[i], order[j])) std::swap(order[i], order[j]);
}

// The same sort run pass by pass: after pass i, position i holds its final element (later
// passes never touch it) and is handed to `take`; stops at the first position taken, so a
// search for the first fitting element costs a pass per element looked at.
template <class SwapFirst, class Take>
bool ExchangeSortUntil(std::vector<int>& order, const SwapFirst& swapFirst, const Take& take) {
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j)
            if (swapFirst(order[i], order[j])) std::swap(order[i], order[j]);
        if (take(order[i])) return true;
    }
    return false;
}

// Indices 0..n-1.
std::vector<int> IdentityOrder(int n);

// The list reordered by descending key (the exchange sort on key[i] < key[j]).
void SortByKeyDescending(std::vector<TIMESLICE_INT>& list);

// Join by insertion at the front: every element of `part`, in order, goes to position 0
// of `result` (so the part comes out reversed, in front of what was there).
void InsertAllAtFront(std::vector<TIMESLICE_INT>& result, const std::vector<TIMESLICE_INT>& part);

// Items per batch of a work list of n items at a speed 0..3 (1, n / 10, n / 2, n); at least 1.
int PaikeBatchSize(int speed, int n);
