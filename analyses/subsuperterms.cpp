#include "analyses/subsuperterms.h"

#include "engine/solution.h"
#include "truthtable/truthtable.h"

#include <algorithm>

void sub_super_terms(TruthTable& tt, Solution& solution) {
    solution.terms.clear();
    std::vector<std::size_t> current;
    sub_super(tt, solution, tt.condition_names, 0, current);
    std::stable_sort(solution.terms.begin(), solution.terms.end(), gt_term);
}
