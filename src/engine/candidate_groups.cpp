/*
 * Builds candidate lists: it orders positions with the engine's exchange sort, and it joins the
 * three slot groups into one list with no repeated codes.
 */
#include "engine/candidate_groups.h"

#include <algorithm>

std::vector<int> SortedOrder(int n, const std::function<bool(int, int)>& swapFirst) {
    std::vector<int> order = IdentityOrder(n);
    ExchangeSort(order, swapFirst);
    return order;
}

std::vector<TIMESLICE_INT> JoinCandidateGroups(std::vector<TIMESLICE_INT> preferred,
                                               std::vector<TIMESLICE_INT> unmarked,
                                               std::vector<TIMESLICE_INT> avoided) {
    SortByKeyDescending(preferred);
    SortByKeyDescending(unmarked);
    SortByKeyDescending(avoided);
    std::vector<TIMESLICE_INT> list = std::move(preferred);
    for (const std::vector<TIMESLICE_INT>* group : {&unmarked, &avoided})
        for (const TIMESLICE_INT& e : *group) {
            const int code = e.ts.GetCode();
            const bool listed = std::any_of(list.begin(), list.end(),
                                            [code](const TIMESLICE_INT& x) { return x.ts.GetCode() == code; });
            // Codes are checked against the list as it grows, so a repeat inside the unmarked or
            // avoided group is also dropped: preferred A, B with unmarked D, D gives D, A, B.
            if (!listed) list.insert(list.begin(), e);
        }
    return list;
}
