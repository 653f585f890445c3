// The search for minimal covers with the population count instruction: the
// build gives this file the instruction on x86-64 (CMakeLists.txt), and the
// search is only called where the processor has it (hitting_sets_fast()).
#define LUMBO_COVER_SEARCH cover_search_popcnt
#include "engine/coversearch_impl.h"
