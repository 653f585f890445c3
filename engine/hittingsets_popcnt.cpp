// The prime search with the population count instruction: the build gives
// this file the instruction on x86-64 (CMakeLists.txt), and the search is
// only called where the processor has it (hitting_sets_fast()).
#define LUMBO_HITTING_SETS hitting_sets_popcnt
#include "engine/hittingsets.h"
#include "engine/hittingsets_impl.h"
