#pragma once
// Random choice of the scheduling engine: a private 15-bit generator per engine, the
// candidate records and the exchange sort that orders them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/timeslice.h"

// The numbers of std::mt19937, with seeding paid as the numbers are drawn: the state words
// are filled from the seed and twisted one at a time, only as far as the draws need. A seed
// followed by a few draws (the engine reseeds before each room choice) costs about 400
// steps instead of 1248; the sequence is the same for any seed and any number of draws.
class LazyMt19937 {
public:
    explicit LazyMt19937(std::uint32_t s = 5489u) { seed(s); }
    void seed(std::uint32_t s) {
        x_[0] = s;
        filled_ = 1;
        twisted_ = 0;
        next_ = 0;
    }
    std::uint32_t operator()() {
        if (next_ == kN) {  // a new generation
            twisted_ = 0;
            next_ = 0;
        }
        while (twisted_ <= next_) Twist(twisted_++);
        std::uint32_t y = x_[next_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

private:
    static constexpr std::size_t kN = 624, kM = 397;
    void Fill(std::size_t i) {
        for (; filled_ <= i; ++filled_) {
            const std::uint32_t p = x_[filled_ - 1];
            x_[filled_] = 1812433253u * (p ^ (p >> 30)) + static_cast<std::uint32_t>(filled_);
        }
    }
    // Word k of the next generation, in the order std::mt19937 makes them (words before k
    // already new, words after it still old).
    void Twist(std::size_t k) {
        const std::size_t after = k + 1 < kN ? k + 1 : 0;
        const std::size_t from = k + kM < kN ? k + kM : k + kM - kN;
        Fill(k + 1 < kN ? k + 1 : k);
        Fill(from);
        const std::uint32_t y = (x_[k] & 0x80000000u) | (x_[after] & 0x7fffffffu);
        x_[k] = x_[from] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
    }
    std::uint32_t x_[kN];
    std::size_t filled_ = 0, twisted_ = 0, next_ = 0;
};

// 0..32767 per draw. The default draws from a Mersenne twister; tests replace it.
class EngineRandom {
public:
    virtual ~EngineRandom() = default;
    virtual void seed(std::uint32_t s) { gen_.seed(s); }
    virtual int next() { return static_cast<int>(gen_() >> 17); }

private:
    LazyMt19937 gen_{1};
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
