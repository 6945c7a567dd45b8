/*
 * Unit tests for the engine's small helpers, each standing alone: exchange sorts on keyed slots
 * and on index orders, insertion at the front, batch size by speed, the fifteen-bit generator, the
 * progress record with its log and clock, and the lazily seeded twister. The sorting tests pin the
 * exact order that comes out, including where equal keys land, because that order is not stable.
 * The generator tests use fixed seeds, so each draw can be compared with a second generator or
 * with std::mt19937 one by one.
 */
#include "engine/engine_random.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "engine/paike_progress.h"

namespace {

TEST(ExchangeSort, DescendingKeysReorderEqualOnesThroughAThird) {
    // Keys (2, 2, 3): the 3 swaps with the first 2, which then sits behind the second.
    std::vector<TIMESLICE_INT> list{{Timeslice{1, 1, 1}, 2}, {Timeslice{2, 1, 1}, 2}, {Timeslice{3, 1, 1}, 3}};
    SortByKeyDescending(list);
    ASSERT_EQ(list.size(), 3u);
    // Day 2 comes before day 1, so the two equal keys come out reversed and callers cannot count
    // on input order among ties.
    EXPECT_EQ(list[0].ts.day, 3);
    EXPECT_EQ(list[1].ts.day, 2);
    EXPECT_EQ(list[2].ts.day, 1);
}

TEST(ExchangeSort, PermutesIndicesOnly) {
    const std::vector<int> num{3, 1, 2};
    std::vector<int> order = IdentityOrder(3);
    // With this predicate the order ends up by rising num: indices 1, 2, 0 carry 1, 2, 3. A true
    // answer for (a, b) therefore puts b ahead of a. Only the index vector is permuted, and num is
    // left as it was.
    ExchangeSort(order, [&num](int a, int b) { return num[a] > num[b]; });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
}

// Stopping at any position takes the element the whole sort puts there, ties included.
TEST(ExchangeSort, UntilVisitsTheSortedOrderAndStops) {
    // The values 5 and 9 each occur three times, so stopping in the middle of a tie is exercised.
    const std::vector<int> value{5, 9, 5, 1, 9, 5, 3, 9};
    auto less = [&value](int a, int b) { return value[static_cast<std::size_t>(a)] < value[static_cast<std::size_t>(b)]; };
    std::vector<int> sorted = IdentityOrder(8);
    ExchangeSort(sorted, less);
    // The stop position runs from 0 to the full size. At 0 the callback never returns true,
    // because seen already holds one element at its first check, so the whole order is visited and
    // nothing is taken.
    for (std::size_t stop = 0; stop <= sorted.size(); ++stop) {
        std::vector<int> order = IdentityOrder(8), seen;
        const bool taken = ExchangeSortUntil(order, less, [&](int i) {
            seen.push_back(i);
            return seen.size() == stop;
        });
        EXPECT_EQ(taken, stop >= 1 && stop <= sorted.size());
        // When nothing stops the walk, every sorted element must have been visited, in sorted
        // order.
        const std::size_t n = stop == 0 ? sorted.size() : stop;
        EXPECT_EQ(seen, std::vector<int>(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n))) << stop;
    }
}

TEST(ExchangeSort, InsertAtFrontReversesEachPart) {
    std::vector<TIMESLICE_INT> v;
    // Each call puts its part at the front in reverse: the first leaves {1,2,1} ahead of {1,1,1},
    // and the second then puts {2,1,1} ahead of both.
    InsertAllAtFront(v, {{Timeslice{1, 1, 1}, 0}, {Timeslice{1, 2, 1}, 0}});
    InsertAllAtFront(v, {{Timeslice{2, 1, 1}, 0}});
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].ts.GetCode(), 211);
    EXPECT_EQ(v[1].ts.GetCode(), 112);
    EXPECT_EQ(v[2].ts.GetCode(), 111);
}

TEST(BatchSize, BySpeed) {
    struct Case {
        int speed, n, want;
    };
    // The result is never below 1, even for zero lessons. Speed 3 takes all 25 lessons at once,
    // speed 2 takes 12 of 25, speed 1 takes 2 of 25 and 1 of 9, and speed 0 takes one at a time.
    for (const Case& c : {Case{1, 9, 1}, Case{1, 25, 2}, Case{2, 25, 12}, Case{0, 25, 1}, Case{3, 25, 25},
                          Case{3, 0, 1}, Case{2, 1, 1}})
        EXPECT_EQ(PaikeBatchSize(c.speed, c.n), c.want) << c.speed << " " << c.n;
}

TEST(EngineRandom, FifteenBitsAndReproducible) {
    EngineRandom a, b;
    a.seed(42);
    b.seed(42);
    for (int i = 0; i < 1000; ++i) {
        const int x = a.next();
        EXPECT_GE(x, 0);
        // 32767 is the largest fifteen-bit value.
        EXPECT_LE(x, 32767);
        EXPECT_EQ(x, b.next());
    }
}

TEST(Progress, LogAppendsAndFlags) {
    PaikeProgress p;
    EXPECT_EQ(p.total.load() + p.placed.load() + p.stop.load() + p.running.load() + p.logChanged.load(), 0);
    EXPECT_EQ(p.GetLog(), "");
    p.AddLog("a\r\n");
    p.AddLog("b");
    EXPECT_EQ(p.GetLog(), "a\r\nb");
    // Two appends still leave logChanged at 1, so it works as a flag rather than a count.
    EXPECT_EQ(p.logChanged.load(), 1);
    p.ClearLog();
    EXPECT_EQ(p.GetLog(), "");
}

TEST(Progress, ClockReadableFromAnotherThread) {
    PaikeProgress p;
    p.clock.Restart();
    std::atomic<bool> done{false};
    std::int64_t last = 0;
    // The reader polls the clock without a lock while the main thread writes the log.
    std::thread reader([&] {
        while (!done.load()) last = p.clock.GetElapsedNs();
    });
    for (int i = 0; i < 100; ++i) p.AddLog("x");
    done.store(true);
    reader.join();
    // A later real reading is never below a reading taken from the other thread.
    EXPECT_GE(p.clock.GetElapsedNsReal(), last);
    EXPECT_EQ(p.GetLog().size(), 100u);
}

}  // namespace

// The lazily seeded generator draws exactly what std::mt19937 draws: from any seed, across
// generation boundaries, and when reseeded part-way through a generation.
TEST(LazyMt19937, DrawsTheNumbersOfTheStandardTwister) {
    // 5489 is std::mt19937's default seed. 2000 draws run past the first 624-word generation into
    // later ones.
    for (const std::uint32_t s : {0u, 1u, 5489u, 0x7fffffffu, 0xffffffffu, 2654435761u}) {
        LazyMt19937 lazy(s);
        std::mt19937 standard(s);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(lazy(), standard()) << s << " draw " << i;
    }
    // Both generators start default-constructed and are then reseeded together in every round.
    LazyMt19937 lazy;
    std::mt19937 standard;
    std::mt19937 draws(7);
    for (int round = 0; round < 200; ++round) {
        const std::uint32_t s = draws();
        lazy.seed(s);
        standard.seed(s);
        // Every tenth round draws up to 1399 numbers, crossing generations. The other rounds draw
        // fewer than 12, so the reseed lands early in a generation.
        const int n = static_cast<int>(draws() % (round % 10 == 0 ? 1400 : 12));
        for (int i = 0; i < n; ++i) ASSERT_EQ(lazy(), standard()) << round << " draw " << i;
    }
}
