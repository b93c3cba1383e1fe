// Spirit commands (unit commands): whether a kind would do anything for a unit, and its application to one unit, a
// squad or a list of squads. Kinds that heal or restore write amounts into a UnitCommandRecord, which the caller
// applies (so a confirmation window can preview them); every other kind takes effect at once.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "rules/squads/squad_collectors.h"

namespace rask::mt {
class TagDun;
}

// Result codes of the applications.
inline constexpr int32_t kCommandDone = 0;
inline constexpr int32_t kCommandNoKind = -1;         // kind 0, or a kind with no valid target class
inline constexpr int32_t kCommandNoTargetUnit = -3;
inline constexpr int32_t kCommandNoTargetSquad = -4;
inline constexpr int32_t kCommandNoCandidate = -5;
inline constexpr int32_t kCommandNotSlotZero = -6;
inline constexpr int32_t kCommandNoEffect = -7;

inline constexpr int32_t kCommandCrewEntries = 6;

// What a command produced for its target. Amounts start at -1 and count only when positive.
struct UnitCommandRecord {
    struct Listed {
        rask::mt::TagDun* tag;
        int32_t hp;
    };

    rask::mt::TagDun* userTag = nullptr;
    vela::mt::Coordinator* userUnit = nullptr;
    rask::mt::TagDun* targetTag = nullptr;
    int32_t hp = -1;
    int32_t en = -1;
    int32_t sp[kCommandCrewEntries] = {-1, -1, -1, -1, -1, -1};
    int32_t listedCount = 0;
    Listed listed[kMaxCollectedSquads] = {};

    void Reset();
    // Adds the positive amounts to the target squad's unit and crew and to each listed squad's unit, refreshing
    // their linked units; -1 without user squad and unit, or with neither a target squad nor a listed one.
    int32_t Apply();
};

// Whether applying the kind to the unit would change anything; false for kinds outside 1..35 or no unit.
bool SpiritWouldHaveEffect(int32_t kind, rask::mt::TagDun* tag, vela::mt::Coordinator* unit);
// The part of that test about the effects a kind puts on the squad's main pilot (for the other units of the user's
// squad in the spirit list).
bool SpiritWouldHaveSquadEffect(int32_t kind, rask::mt::TagDun* tag, vela::mt::Coordinator* unit);

// The kind on one unit (which must be in slot 0 of the target squad). The target pilot receives the flags; with
// `recordOnly` only the amounts are recorded and nothing changes.
int32_t ApplySpiritToUnit(vela::mt::Coordinator* userUnit, PilotObject* userPilot, int32_t kind,
                          UnitCommandRecord& record, rask::mt::TagDun* targetTag, vela::mt::Coordinator* targetUnit,
                          PilotObject* targetPilot, bool recordOnly);
// The kind on the squad's first unit and its pilot; -7 when there is none or the unit refuses.
int32_t ApplySpiritToSquad(vela::mt::Coordinator* userUnit, PilotObject* userPilot, int32_t kind,
                           UnitCommandRecord& record, rask::mt::TagDun* targetTag, bool recordOnly);
// The kind on every listed squad that has a unit; 0 when one accepted it, -5 for an empty list, -7 otherwise.
int32_t ApplySpiritToSquadList(vela::mt::Coordinator* userUnit, PilotObject* userPilot, int32_t kind,
                               UnitCommandRecord& record, rask::mt::TagDun* const* tags, int32_t count,
                               bool recordOnly);

// A command use: resets the record, then dispatches by the kind's target class (the target squad and unit are read
// only for classes 3, 4, 6 and 7; the area and all-units classes find their own squads). 0 or a negative code.
int32_t ExecuteUnitCommandOnTarget(rask::mt::TagDun* userTag, vela::mt::Coordinator* userUnit, PilotObject* userPilot,
                                   int32_t kind, UnitCommandRecord& record, rask::mt::TagDun* targetTag,
                                   vela::mt::Coordinator* targetUnit, bool recordOnly);
// The same with the unit, its pilot and its squad as user and target, and a scratch record (amounts not applied).
int32_t ExecuteUnitCommandOnSelf(vela::mt::Coordinator* unit, PilotObject* pilot, rask::mt::TagDun* tag,
                                 int32_t kind);
