// Stand-in: of the parameter kinds only HP (0) and EN (1) change a unit; the other kinds, spirits, ailments and the
// special-motion links are noted and change nothing.
#include "script/unit_parameters.h"
#include "script/unit_parameters_standin.h"

#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "data/squads/tag_registry.h"
#include "rules/robots/robot_values.h"

namespace {

// The one log behind all notes, built on first use so that it exists before anything is added to
// it.
std::vector<standin::ParameterCall>& ParameterCallLog() {
    static std::vector<standin::ParameterCall> calls;
    return calls;
}

void NoteParameterCall(int32_t what, int32_t kind, int32_t op, int32_t value) {
    ParameterCallLog().push_back({what, kind, op, value});
}

}  // namespace

namespace standin {
// The reference is to the live log: later notes show up in it and ResetParameterCalls empties it.
const std::vector<ParameterCall>& ParameterCalls() { return ParameterCallLog(); }
void ResetParameterCalls() { ParameterCallLog().clear(); }
}  // namespace standin

int32_t ChangeUnitParameter(vela::mt::Coordinator* unit, int32_t kind, int32_t op, int32_t value) {
    if (unit == nullptr) return 0;
    // A null unit leaves no note. Kinds other than HP and EN are noted and answer 0, the same
    // answer as a failed operation.
    if (kind != kParamHp && kind != kParamEn) {
        NoteParameterCall(standin::kCallChange, kind, op, value);
        return 0;
    }
    const bool hp = kind == kParamHp;
    const ParameterDelta change = hp ? ComputeParameterDelta(op, value, GetHp(unit), GetMaxHp(unit))
                                     : ComputeParameterDelta(op, value, GetEn(unit), GetMaxEn(unit));
    // The sign picks the call and the amount is passed as a positive number: HP 3000 set to 1000
    // gives delta -2000, so SubtractHp gets 2000. A failed operation has delta 0 and ends in an
    // add of 0.
    if (change.delta < 0) {
        if (hp) SubtractHp(unit, -change.delta);
        else SubtractUnitEn(unit, -change.delta);
    } else {
        if (hp) AddHp(unit, change.delta);
        else AddUnitEn(unit, change.delta);
    }
    return change.ok ? 1 : 0;
}

void ApplySpiritCommands(vela::mt::Coordinator* /*unit*/, std::span<const int32_t> spirits) {
    for (int32_t spirit : spirits) NoteParameterCall(standin::kCallApplySpirit, spirit, 0, 0);
}

void ClearSpiritEffects(vela::mt::Coordinator* /*unit*/, std::span<const int32_t> spirits) {
    for (int32_t spirit : spirits) NoteParameterCall(standin::kCallClearSpirit, spirit, 0, 0);
}

bool SetUnitAilment(vela::mt::Coordinator* unit, int32_t ailment, int32_t on, bool wholeCrew) {
    if (unit == nullptr || ailment == 0) return false;
    // The ailment goes in the kind field, on in op and wholeCrew in value.
    NoteParameterCall(standin::kCallAilment, ailment, on, wholeCrew ? 1 : 0);
    return true;
}

