// The map's two support commands, repair and supply: the amounts are fixed in the command's record before the map
// animation, from the HP or EN the target has then, and applied with the supporter's growth when it ends.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}
struct UnitCommandRecord;
struct BattleResultSummary;
struct BattleRewardConditions;
struct BattleRewardRecord;

inline constexpr int32_t kSupportRepair = 0;
inline constexpr int32_t kSupportSupply = 1;

// The support command being executed, kept between its set-up and its application.
struct SupportCommandState {
    UnitCommandRecord* record = nullptr;
    int32_t kind = kSupportRepair;
    int32_t memberIndex = 0;  // the supplied unit's slot in its squad
};

SupportCommandState& GetSupportCommandState();

// Resets `record`, records the supporter and the target squad and fixes the amount: a repair restores
// 1500 + 40 x the supporter's main pilot level (raised by its repair rate above 100 percent) of the HP the target
// squad's first unit lacks; a supply restores the EN the target unit lacks. 0, or -1 for a supply whose unit is
// not in the target squad (and without a record).
int32_t SetupSupportCommand(UnitCommandRecord* record, rask::mt::TagDun* supporterSquad,
                            vela::mt::Coordinator* supporter, rask::mt::TagDun* targetSquad,
                            vela::mt::Coordinator* targetUnit, int32_t kind);

// Applies the command set up last: the supporter's crew gains its experience (none while rewards are withheld), the
// supplied unit its EN, ammunition and Will or the repaired unit its HP, the supporter's squad its battle counter for
// the levels gained; then `record` is built from `summary`. A supply that found no unit restores nothing.
void ApplySupportCommandResults(BattleResultSummary& summary, BattleRewardRecord& record,
                                const BattleRewardConditions& conditions);
