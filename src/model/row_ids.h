#pragma once
// Row numbers of the tables whose rows carry one (RowId in model/records.h).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/records.h"

// Whether a row numbered `row` is one that a record numbered `rec` stands for: the row of
// that number, or, for a record without one, any row of its key.
inline bool StandsFor(const RowId& rec, const RowId& row) { return !rec || rec == row; }

// The least and greatest numbers that the rows of a table have had since it was emptied.
class RowIdRange {
public:
    void Note(const RowId& id);
    // `count` numbers that no row noted in `a` or `b` has had: upward from one past the
    // greatest, or, where that leaves too few, downward from one below the least.
    // InvalidArgException when neither side has room.
    static std::vector<std::int64_t> Fresh(const RowIdRange& a, const RowIdRange& b, std::size_t count);

private:
    RowId least_;
    RowId greatest_;
};
