// Stand-in: of the parameter kinds only HP (0) and EN (1) change a unit; the other kinds, spirits, ailments and the
// special-motion links are noted and change nothing. GetUnitParameter reads HP, EN, SP, the kill counters, Will,
// kill rank, level and the squad's slot index from the unit's records; every other number is -1.
#include "script/unit_parameters.h"
#include "script/unit_parameters_standin.h"

#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "data/squads/tag_registry.h"
#include "rules/robots/robot_values.h"

namespace {

std::vector<standin::ParameterCall>& ParameterCallLog() {
    static std::vector<standin::ParameterCall> calls;
    return calls;
}

void NoteParameterCall(int32_t what, int32_t kind, int32_t op, int32_t value) {
    ParameterCallLog().push_back({what, kind, op, value});
}

}  // namespace

namespace standin {
const std::vector<ParameterCall>& ParameterCalls() { return ParameterCallLog(); }
void ResetParameterCalls() { ParameterCallLog().clear(); }
}  // namespace standin

int32_t ChangeUnitParameter(vela::mt::Coordinator* unit, int32_t kind, int32_t op, int32_t value) {
    if (unit == nullptr) return 0;
    if (kind != kParamHp && kind != kParamEn) {
        NoteParameterCall(standin::kCallChange, kind, op, value);
        return 0;
    }
    const bool hp = kind == kParamHp;
    const ParameterDelta change = hp ? ComputeParameterDelta(op, value, GetHp(unit), GetMaxHp(unit))
                                     : ComputeParameterDelta(op, value, GetEn(unit), GetMaxEn(unit));
    if (change.delta < 0) {
        if (hp) SubtractHp(unit, -change.delta);
        else SubtractUnitEn(unit, -change.delta);
    } else {
        if (hp) AddHp(unit, change.delta);
        else AddUnitEn(unit, change.delta);
    }
    return change.ok ? 1 : 0;
}

int32_t GetUnitParameter(vela::mt::Coordinator* unit, int32_t number) {
    const PilotData* pilot = vela::mt::PilotRecordOf(unit);
    switch (number) {
        case 0: return GetHp(unit);
        case 1: return GetEn(unit);
        case 2: return 0;
        default: break;
    }
    if (number == 18) return rask::mt::GetUnitTagSlotIndex(unit);
    if (pilot == nullptr) return -1;
    switch (number) {
        case 3:
        case 15: return pilot->sp;
        case 4: return pilot->killCount;
        case 5: return pilot->killCount2;
        case 7: return pilot->killCount3;
        case 8:
        case 16: return pilot->will;
        case 9: return pilot->killRank > 0 ? 1 : 0;
        case 10: return pilot->level;
        case 19: return pilot->killRank > 1 ? 1 : 0;
        default: return -1;
    }
}

void ApplySpiritCommands(vela::mt::Coordinator* /*unit*/, std::span<const int32_t> spirits) {
    for (int32_t spirit : spirits) NoteParameterCall(standin::kCallApplySpirit, spirit, 0, 0);
}

void ClearSpiritEffects(vela::mt::Coordinator* /*unit*/, std::span<const int32_t> spirits) {
    for (int32_t spirit : spirits) NoteParameterCall(standin::kCallClearSpirit, spirit, 0, 0);
}

bool SetUnitAilment(vela::mt::Coordinator* unit, int32_t ailment, int32_t on, bool wholeCrew) {
    if (unit == nullptr || ailment == 0) return false;
    NoteParameterCall(standin::kCallAilment, ailment, on, wholeCrew ? 1 : 0);
    return true;
}

void TriggerMotionsForUnit(vela::mt::Coordinator* /*unit*/) { NoteParameterCall(standin::kCallMotions, 0, 0, 0); }
