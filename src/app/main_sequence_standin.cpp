// Stand-in until the main sequence exists: the state is always the start state.
#include "app/main_sequence.h"

uint32_t GetMainSequence() { return 0; }
