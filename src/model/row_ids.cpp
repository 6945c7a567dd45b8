/*
 * Tracks the least and greatest row numbers a table has used and hands out new numbers outside
 * that span: above the greatest when there is room, otherwise below the least.
 */
#include "model/row_ids.h"

#include <algorithm>
#include <limits>

#include "platform/exception.h"

void RowIdRange::Note(const RowId& id) {
    // A record without a number leaves the range unchanged.
    if (!id) return;
    least_ = least_ ? std::min(*least_, *id) : *id;
    greatest_ = greatest_ ? std::max(*greatest_, *id) : *id;
}

std::vector<std::int64_t> RowIdRange::Fresh(const RowIdRange& a, const RowIdRange& b, std::size_t count) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    RowIdRange both = a;
    both.Note(b.least_);
    both.Note(b.greatest_);
    std::vector<std::int64_t> out;
    out.reserve(count);
    // Note sets both ends together, so no greatest means neither range holds a number, and the
    // numbers start at 1.
    if (!both.greatest_) {
        for (std::size_t k = 0; k < count; ++k) out.push_back(static_cast<std::int64_t>(k) + 1);
        return out;
    }
    // The room above and below, in unsigned arithmetic, which holds every distance.
    const auto room = [](std::int64_t high, std::int64_t low) {
        return static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    };
    const auto n = static_cast<std::uint64_t>(count);
    // Example: greatest = kMost - 2 with count 3 leaves room 2, so the numbers go below the least
    // instead. Unsigned subtraction keeps kMost minus a negative greatest from overflowing.
    if (room(kMost, *both.greatest_) >= n) {
        for (std::size_t k = 1; k <= count; ++k) out.push_back(*both.greatest_ + static_cast<std::int64_t>(k));
    } else if (room(*both.least_, kLeast) >= n) {
        for (std::size_t k = 1; k <= count; ++k) out.push_back(*both.least_ - static_cast<std::int64_t>(k));
    } else {
        throw InvalidArgException("no row number left");
    }
    return out;
}
