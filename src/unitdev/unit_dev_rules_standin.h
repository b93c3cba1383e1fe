// Test control and observation of the unit-development rules stand-in.
#pragma once
#include <cstdint>
#include <vector>

#include "data/coordinator.h"

namespace standin {

enum class UnlockNotice {
    LevelUp,
    SpChange,
    WillChange,
    KillChange,
    SupportAttack,
    ActingUnit,
    TensionChange,  // subject the squad; a old, b new tension
    ExAction,       // subject the squad; a the action, b the EX-action flags
    ExOrder,        // subject the squad; a the order, b the value
    SpiritUsed,     // subject the squad; a the kind
    PartObtained,   // no subject; a the part kind
};

struct UnlockNoticeCall {
    UnlockNotice kind;
    const void* subject;  // the pilot, the unit for ActingUnit, or the squad
    int32_t a;            // old Will, or reached rank 1
    int32_t b;            // new Will, or reached rank 2
};

// Notices recorded since the last reset (at most 256).
std::vector<UnlockNoticeCall> UnlockNotices();
int32_t CountUnlockNotices(UnlockNotice kind);
// Clears the notices and sets every tactical bonus to 0.
void ResetUnitDevRules();
void SetTacBonuses(int32_t sp, int32_t will, int32_t recovery, int32_t tensionMove);
// The map-entry tension bonus (0 after a reset).
void SetTacTensionBonus(int32_t tension);

}  // namespace standin
