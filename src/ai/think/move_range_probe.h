// The hit-chance probe of the think routines: which weapons of the acting unit reach a candidate with a hit chance
// of at least a threshold (80, 60 or 40 %), from where the unit stands and, when it may move, from its move cells.
// The highest threshold any weapon reached in one evaluation of the list is the probe's level.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
class CListWeapon;
struct ListEntry;
}  // namespace vela::mt
class CAiTargetRecord;

// The hit-chance thresholds, highest first.
inline constexpr int32_t kHitThresholdHigh = 80;
inline constexpr int32_t kHitThresholdMiddle = 60;
inline constexpr int32_t kHitThresholdLow = 40;

class AiMoveRangeProbe {
public:
    virtual ~AiMoveRangeProbe() = default;

    // Starts an evaluation for the unit: level 0; active when the unit may move and reaches more than one cell.
    // True (prepared).
    bool Prepare(vela::mt::Coordinator* unit);
    // Marks in the entry the weapons of the context's unit that reach its target with a hit chance of at least t
    // (with `allowLower`, while nothing reached any threshold yet, 60 and 40 are tried next) and its best hit
    // chance; then, when active, the same from the move cells. -1 for an incomplete context or no weapon, else 1
    // when some weapon was marked, 0 otherwise.
    int32_t Evaluate(const CAiTargetRecord& context, vela::mt::ListEntry& entry, int32_t threshold, bool allowLower);
    // The weapons of the list that reach the target from a move cell; whether any did.
    bool EvaluateAfterMove(const CAiTargetRecord& context, vela::mt::ListEntry& entry, int32_t threshold,
                           vela::mt::CListWeapon* weapons);

    bool active = false;
    bool prepared = false;
    int32_t level = 0;
    int32_t reachCount = 0;

private:
    // Tries the thresholds from t for one weapon's hit chance; whether one was reached (the level raised to it).
    bool TryThresholds(int32_t hitChance, int32_t threshold, bool allowLower, bool foundBefore);
};

// The probe while it exists; null otherwise.
AiMoveRangeProbe* FindAiMoveRangeProbe();
