#pragma once
// Candidate lists of the combined-class and odd/even-week phases, built from the three
// groups of slots (preferred, unmarked, avoided) that the period tags give.
#include <functional>
#include <vector>

#include "engine/engine_random.h"

// Positions 0..n-1 put in order by the engine's exchange sort with `swapFirst`.
std::vector<int> SortedOrder(int n, const std::function<bool(int, int)>& swapFirst);

// Each group ordered by descending key; the list starts as the preferred group, then every
// unmarked and then every avoided slot is inserted at the front unless a slot with the same
// code is already listed. Taken from the end: preferred slots by ascending key, then the
// new unmarked slots by descending key, then the new avoided slots by descending key.
std::vector<TIMESLICE_INT> JoinCandidateGroups(std::vector<TIMESLICE_INT> preferred,
                                               std::vector<TIMESLICE_INT> unmarked,
                                               std::vector<TIMESLICE_INT> avoided);
