// The search for minimal covers for any processor, and the choice of copy.
#define LUMBO_COVER_SEARCH cover_search_plain
#include "engine/coversearch_impl.h"

#include "engine/hittingsets.h"

CoverSearchResult cheapest_covers(const CoverProblem& problem, const CoverBudget& budget) {
    return hitting_sets_fast() ? cover_search_popcnt::cheapest_covers(problem, budget)
                               : cover_search_plain::cheapest_covers(problem, budget);
}
