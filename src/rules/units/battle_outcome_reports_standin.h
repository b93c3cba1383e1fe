// Test observation of the battle-outcome reports stand-in.
#pragma once
#include <cstdint>
#include <vector>

namespace standin {

struct BattleOutcomeReport {
    const void* subject;  // the squad or the unit
    bool squad;
    int32_t kind;
};

// The reports since the last reset, in order (at most 256).
std::vector<BattleOutcomeReport> BattleOutcomeReports();
void ResetBattleOutcomeReports();

}  // namespace standin
