/*
 * Fills a unit command record for one unit helping another: a supply stores the target's missing
 * EN, any other kind an HP repair, while the shared state keeps the record and kind for later
 * reading.
 */
#include "battle/support_command.h"

#include "battle/battle_reward_rules.h"
#include "data/squads/tag_dun.h"
#include "data/window_queries.h"
#include "rules/effects/effect_front_ends.h"
#include "rules/spirits/unit_commands.h"

namespace {

int32_t MainPilotLevel(const vela::mt::Coordinator* unit) {
    const PilotData* data = unit != nullptr && unit->pilot != nullptr ? unit->pilot->data : nullptr;
    return data != nullptr ? data->level : 0;
}

}  // namespace

SupportCommandState& GetSupportCommandState() {
    static SupportCommandState state;
    return state;
}

int32_t SetupSupportCommand(UnitCommandRecord* record, rask::mt::TagDun* supporterSquad,
                            vela::mt::Coordinator* supporter, rask::mt::TagDun* targetSquad,
                            vela::mt::Coordinator* targetUnit, int32_t kind) {
    SupportCommandState& state = GetSupportCommandState();
    // Replaced before the null check, so a call that returns -1 still overwrites the previous
    // command's state.
    state = SupportCommandState{record, kind, 0};
    if (record == nullptr) return -1;
    record->Reset();
    record->userTag = supporterSquad;
    record->userUnit = supporter;
    if (kind == kSupportSupply) {
        state.memberIndex = targetSquad != nullptr ? targetSquad->GetUnitSlot(targetUnit) : -1;
        // Stops with the user fields already written but the target and EN not yet set.
        if (state.memberIndex < 0) return -1;
        record->targetTag = targetSquad;
        record->en = GetUnitMaxEn(targetUnit) - GetUnitEn(targetUnit);
        return 0;
    }
    record->targetTag = targetSquad;
    // Repair measures the unit the squad returns here, not targetUnit; without one, it still
    // returns 0 and leaves hp as reset.
    vela::mt::Coordinator* unit = targetSquad != nullptr ? targetSquad->Unit() : nullptr;
    if (unit == nullptr) return 0;
    record->hp = RepairAmount(MainPilotLevel(supporter), GetUnitRepairPercent(supporter, supporterSquad),
                              GetUnitMaxHp(unit), GetUnitHp(unit));
    return 0;
}
