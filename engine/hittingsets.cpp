// The prime search for any processor.
#define LUMBO_HITTING_SETS hitting_sets_plain
#include "engine/hittingsets.h"
#include "engine/hittingsets_impl.h"
