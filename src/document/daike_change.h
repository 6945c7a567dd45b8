#pragma once
// The hint object of a substitute-record hint (added or deleted) that names its records.
// A view may update itself by these records alone; a hint without this object may stand
// for any change of the table.
#include <vector>

#include "model/records.h"

struct DaikeChange {
    std::vector<jgDaike> records;  // in the order the working table took the change
    const void* source = nullptr;  // the window that asked for the change, or none
};
