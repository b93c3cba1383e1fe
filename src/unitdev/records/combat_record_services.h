// What the combat record window takes from outside: the summary it shows (filled before it opens).
#pragma once
#include <cstdint>

struct CombatRecordSummary {
    int32_t valid = 0;
    int32_t counters[6] = {-1, -1, -1, -1, -1, -1};  // negative: not available
    int32_t gauge = -1;                              // negative: not available
    const char* secondName = "";
    const char* platoonName = "";
};

// Fills the summary the window draws.
void BuildCombatRecordSummary(CombatRecordSummary& summary);
