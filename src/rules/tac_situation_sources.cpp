#include "rules/tac_situation_sources.h"

#include <algorithm>
#include <cstring>

#include "app/progress/game_progress.h"
#include "rules/parts/parts_stock.h"
#include "save/stage/stage_state.h"

namespace {

// The owned count of the kind in the repeat point's copy of the progress record's rule entries: the first byte of
// the kind's 24-byte entry, negative for a kind never obtained.
int32_t RepeatPointPartCount(int32_t kind) {
    const StageState& point = GetStageState();
    int8_t owned = 0;
    std::memcpy(&owned, point.ruleEntries + static_cast<std::size_t>(kind) * sizeof(ProgressRuleEntry), 1);
    return std::max<int32_t>(owned, 0);
}

}  // namespace

int32_t CountPartsGainedOnStage(int32_t kind) {
    if (kind < 0 || kind >= kPartStockKinds) return 0;
    return std::max(GetPartStockCount(kind) - RepeatPointPartCount(kind), 0);
}
