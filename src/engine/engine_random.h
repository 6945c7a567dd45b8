#pragma once
// Random choice of the scheduling engine: a private 15-bit generator per engine, the
// candidate records and the exchange sort that orders them.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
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
void ExchangeSort(std::vector<int>& order, const std::function<bool(int, int)>& swapFirst);

// Indices 0..n-1.
std::vector<int> IdentityOrder(int n);

// The list reordered by descending key (the exchange sort on key[i] < key[j]).
void SortByKeyDescending(std::vector<TIMESLICE_INT>& list);

// Join by insertion at the front: every element of `part`, in order, goes to position 0
// of `result` (so the part comes out reversed, in front of what was there).
void InsertAllAtFront(std::vector<TIMESLICE_INT>& result, const std::vector<TIMESLICE_INT>& part);

// Items per batch of a work list of n items at a speed 0..3 (1, n / 10, n / 2, n); at least 1.
int PaikeBatchSize(int speed, int n);
