/*
 * Condenses the flag words, records and definitions behind a unit or squad into the small codes
 * and yes/no answers that panels, rows and sort keys use. The queries follow the links from the
 * unit to its squad, robot and pilot, and a missing link mostly reads as 0 or false. The spirit
 * functions share a slot layout gated by the learned mask and one pair table that translates
 * codes. Crew questions go to the PilotRelationInfo instance. Nothing is kept between calls, and
 * only the two on-map setters write to a squad.
 */
#include "data/windows/unit_states.h"

#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/squads/tag_dun.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/progress_display.h"
#include "data/records/group_record.h"
#include "data/unit_rules.h"

#include <array>

namespace {

using vela::mt::Coordinator;

// The squad flag that turns the icon state to 5, for carriers and other units alike.
constexpr uint32_t kTagFlagMarked = 0x10000000;
constexpr int32_t kSpiritSlotCount = 6;

// {code, paired code} rows, ended by a row whose first code is 0; the game pairs no spirits.
struct SpiritPair {
    int32_t code;
    int32_t paired;
};
// The only row is the end marker, so both finders return null, the two mapping functions hand
// their key back unchanged and IsKeyInPairTable is false. Real rows must go before the marker, and
// the array size must grow with them.
constexpr std::array<SpiritPair, 1> kSpiritPairTable{{{0, 0}}};

const SpiritPair* FindPairByCode(int32_t key) {
    for (const SpiritPair& row : kSpiritPairTable) {
        // The end marker is tested before the key; otherwise a key of 0 would match the marker
        // row.
        if (row.code == 0) break;
        if (row.code == key) return &row;
    }
    return nullptr;
}

// Searches the second column but still ends on a first code of 0, since the marker's paired code
// is 0 as well and would match a key of 0.
const SpiritPair* FindPairByPaired(int32_t key) {
    for (const SpiritPair& row : kSpiritPairTable) {
        if (row.code == 0) break;
        if (row.paired == key) return &row;
    }
    return nullptr;
}

// This and the two word readers below use the unit without a null test, so the caller must have
// ruled null out. A missing record reads as a word with no bits set.
bool IsCarrierDefinition(const Coordinator* unit) {
    return unit->robot != nullptr && unit->robot->definition != nullptr &&
           (unit->robot->definition->flags & kRobotCarrier) != 0;
}

uint32_t RobotStateWord(const Coordinator* unit) {
    return unit->robot != nullptr && unit->robot->data != nullptr ? unit->robot->data->stateWord : 0;
}
uint32_t PilotStateWord(const Coordinator* unit) {
    const PilotData* pilot = PilotRecordOf(unit);
    return pilot != nullptr ? pilot->lockFlags : 0;
}

// The movement-type index of a unit with a robot object; -1 without.
int32_t MoveTypeOf(const Coordinator* unit) {
    // The four command-state queries leave on a negative result, and that exit is what guarantees
    // them a robot before they call MoveFlag.
    return unit != nullptr && unit->robot != nullptr ? vela::mt::GetMoveTypeIndex(unit) : -1;
}
bool IsSpecialMoveType(int32_t m) { return m >= 81 && m <= 83; }

// The movement flag tests need the robot runtime record.
bool MoveFlag(const Coordinator* unit, bool (*test)(const Coordinator*, const RobotObject*)) {
    // Reads the robot without a test, so it may be called only after MoveTypeOf gave 0 or more.
    // The flag function runs only when the runtime record exists.
    return unit->robot->data != nullptr && test(unit, unit->robot);
}

}  // namespace

bool vela::mt::IsTagLeader(const Coordinator* unit) {
    return unit != nullptr && unit->owner != nullptr && unit->owner->Unit() == unit;
}

int32_t GetUnitIconState(const Coordinator* unit) {
    if (unit == nullptr) return 0;
    const rask::mt::TagDun* tag = unit->owner;
    // Carriers are settled first and know two states only: 5 when the squad, robot or pilot is
    // marked, otherwise 2. They never show the leader state or 4.
    if (IsCarrierDefinition(unit)) {
        const bool marked = (tag != nullptr && (tag->State().stateFlags & kTagFlagMarked) != 0) ||
                            (RobotStateWord(unit) & (1u << 16)) != 0 || (PilotStateWord(unit) & (1u << 18)) != 0;
        return marked ? 5 : 2;
    }
    // Each later test overwrites the earlier ones, so the last match wins and not the highest
    // number. The leader of a marked squad goes from 1 to 5, but if its pilot word then has bit 8
    // without bit 18 it ends at 4. Reordering these tests changes the icons.
    int32_t state = 0;
    if (tag != nullptr) {
        if (tag->Unit() == unit) state = 1;
        if (tag->State().kind == 2) state = 4;
        if ((tag->State().stateFlags & kTagFlagMarked) != 0) state = 5;
    }
    const uint32_t robotWord = RobotStateWord(unit);
    if ((robotWord & (1u << 12)) != 0) state = 4;
    if ((robotWord & (1u << 16)) != 0) state = 5;
    const uint32_t pilotWord = PilotStateWord(unit);
    if ((pilotWord & (1u << 8)) != 0) state = 4;
    if ((pilotWord & (1u << 18)) != 0) state = 5;
    return state;
}

int32_t GetUnitRelationState(const Coordinator* unit, const PilotObject* pilot) {
    // The pilot only selects this branch; the relation entry itself is looked up by unit.
    if (pilot != nullptr || unit == nullptr) {
        if (unit == nullptr) return 0;
        vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
        if (!relations->HasEntry(unit)) return 0;
        return relations->HasLinkedEntry(unit) ? 2 : 1;
    }
    if (unit->robot == nullptr || unit->robot->definition == nullptr) return 0;
    const RobotDefinition& definition = *unit->robot->definition;
    if (definition.reserved98[0] != 0) return 3;  // byte 98
    if (definition.reserved98[3] != 0) return 4;  // byte 101
    return 0;
}

// The special types are answered before any movement flag is read, so type 81 gives 2 whatever
// flag 0 says. Without a robot the index is -1 and the state 0.
int32_t GetUnitSpecialCommandState2(const Coordinator* unit) {
    const int32_t m = MoveTypeOf(unit);
    if (m < 0) return 0;
    if (m == 81) return 2;
    if (m == 82) return 3;
    if (m == 83) return 0;
    return MoveFlag(unit, IsRobotMoveFlag0) ? 1 : 0;
}

// The counterpart of state 2 with the roles of 81 and 83 exchanged; 82 gives 3 in both.
int32_t GetUnitSpecialCommandState3(const Coordinator* unit) {
    const int32_t m = MoveTypeOf(unit);
    if (m < 0) return 0;
    if (m == 81) return 0;
    if (m == 82) return 3;
    if (m == 83) return 2;
    return MoveFlag(unit, IsRobotMoveFlag2) ? 1 : 0;
}

// Special types give 0 here and in state 0; they show up only through states 2 and 3.
int32_t GetUnitSpecialCommandState1(const Coordinator* unit) {
    const int32_t m = MoveTypeOf(unit);
    return m >= 0 && !IsSpecialMoveType(m) && MoveFlag(unit, IsRobotMoveFlag1) ? 1 : 0;
}

int32_t GetUnitSpecialCommandState0(const Coordinator* unit) {
    const int32_t m = MoveTypeOf(unit);
    return m >= 0 && !IsSpecialMoveType(m) && MoveFlag(unit, IsRobotMoveFlag3) ? 1 : 0;
}

int32_t FindPilotSpiritSlot(const PilotObject* pilot, int32_t code) {
    if (pilot == nullptr || pilot->data == nullptr) return -1;
    for (int32_t slot = 0; slot < kSpiritSlotCount; ++slot) {
        // Bit n of the mask opens slot n. With a mask of 5, slots 0 and 2 are searched, and a code
        // held in slot 1 is passed over. If two open slots hold the code, the lower one is
        // returned.
        if ((pilot->data->learnedSpiritMask >> slot & 1) != 0 && pilot->data->spirits[slot].kind == code) return slot;
    }
    return -1;
}

int32_t FindUnitPilotSpiritSlot(const Coordinator* unit, int32_t code) {
    return FindPilotSpiritSlot(unit != nullptr ? unit->pilot : nullptr, code);
}

bool PilotCanUseSpirit(const PilotObject* pilot, int32_t code, bool force) {
    const int32_t slot = FindPilotSpiritSlot(pilot, code);
    if (slot < 0) return false;
    // A slot of 0 or more proves that the pilot and its record exist, since the search answers -1
    // without them. Force skips the SP comparison but not the need for a learned slot.
    return force || pilot->data->sp >= pilot->data->spirits[slot].cost;
}

int32_t GetPilotSpiritCost(const PilotObject* pilot, int32_t code, bool pairing) {
    if (pilot == nullptr || pilot->data == nullptr) return -1;
    // Without pairing, or without a matching row, this equals the code, and the second comparison
    // in the loop adds nothing.
    const int32_t other = pairing ? MapIdThroughPairTableB(code) : code;
    for (int32_t slot = 0; slot < kSpiritSlotCount; ++slot) {
        const SpiritSlot& entry = pilot->data->spirits[slot];
        // Slot order decides, not the closer match: a partner code in slot 1 supplies the cost
        // even when the code itself is in slot 3.
        if ((pilot->data->learnedSpiritMask >> slot & 1) != 0 && (entry.kind == code || entry.kind == other))
            return entry.cost;
    }
    return -1;
}

bool PilotHasPairedSpirit(const PilotObject* pilot, int32_t code) {
    const SpiritPair* row = FindPairByPaired(code);
    // A row that pairs a code with itself does not count as a pairing.
    if (row == nullptr || row->code == code) return false;
    return FindPilotSpiritSlot(pilot, row->code) >= 0;
}

int32_t MapIdThroughPairTable(int32_t key) {
    const SpiritPair* row = FindPairByCode(key);
    return row != nullptr ? row->paired : key;
}

int32_t MapIdThroughPairTableB(int32_t key) {
    const SpiritPair* row = FindPairByPaired(key);
    return row != nullptr ? row->code : key;
}

bool IsKeyInPairTable(int32_t key) { return FindPairByCode(key) != nullptr; }

#include "data/window_queries.h"
#include "data/windows/weapon_reads.h"

int32_t GetUnitPanelFlags(const Coordinator* unit, int32_t weaponSlot) {
    // The bits are independent and add up: a map weapon with a special effect gives 0x102.
    int32_t flags = IsMapWeapon(unit, weaponSlot) ? 0x100 : 0;
    if (GetWeaponSpecialEffect(unit, weaponSlot) != 0) flags |= 0x02;
    if (IsWeaponFlag20(unit, weaponSlot, 63)) flags |= 0x04;
    if (IsWeaponFlag40(unit, weaponSlot, 63)) flags |= 0x08;
    if (IsWeaponFlag2000(unit, weaponSlot, 63)) flags |= 0x10;
    if (IsWeaponFlag1000(unit, weaponSlot, 63)) flags |= 0x20;
    return flags;
}

void GetUnitFormIconBytes(const rask::mt::TagDun* tag, uint8_t (&out)[3]) {
    // Cleared before any return, so every path leaves three defined bytes.
    out[0] = out[1] = out[2] = 0;
    if (tag == nullptr) return;
    out[0] = static_cast<uint8_t>(GetTagMoveRange(tag));
    const uint16_t value = rask::mt::GetCellMoveValue(tag);
    // The range is already written at this point, so a squad without a first unit keeps it while
    // the form bytes stay 0.
    if (tag->Unit() == nullptr) return;
    // The upper byte is the movement code; the lower byte holds two bits for each of four layers,
    // which the loop below reads.
    const int32_t code = value >> 8;
    switch (code) {
        case 81: out[1] = 1; out[2] = 1; return;
        case 82: out[1] = 5; out[2] = 1; return;
        case 83: out[1] = 4; out[2] = 1; return;
        default: break;
    }
    if (code >= 84) return;
    for (int32_t layer = 0; layer < 4; ++layer) {
        // Any nonzero pair sets that layer's bit. A low byte of 0x24 has pairs 0, 1, 2, 0 from
        // layer 0 up, which gives 6.
        if ((value >> (layer * 2) & 3) != 0) out[1] = static_cast<uint8_t>(out[1] | 1 << layer);
    }
}

bool TestUnitRobotAbilityKind(const rask::mt::TagDun* tag, int32_t kind) {
    switch (kind) {
        case 1: return HasRobotAbility25(rask::mt::TagDun::GetSlot(tag, 0));
        case 2: return HasRobotAbility24(rask::mt::TagDun::GetSlot(tag, 0));
        case 3: return HasRobotAbility34(rask::mt::TagDun::GetSlot(tag, 0));
        default: return false;
    }
}

bool IsUnitOnMap(const Coordinator* unit) { return unit != nullptr && unit->owner != nullptr && unit->owner->State().onMap != 0; }
bool IsTagMapStateFlag40000000(const rask::mt::TagDun* tag) {
    return tag != nullptr && (tag->State().stateFlags & 0x40000000u) != 0;
}
bool IsUnitTagMapFlag40000000(const Coordinator* unit) {
    return unit != nullptr && IsTagMapStateFlag40000000(unit->owner);
}
bool IsTagMapFlag143Bit0(const rask::mt::TagDun* tag) { return tag != nullptr && (tag->State().aiBits & 1u) != 0; }
bool IsTagActionCounterZero(const rask::mt::TagDun* tag) {
    // The counter is two bits wide, so it runs from 0 to 3: flags of 0x18 hold 3, and flags of
    // 0x07 hold 0.
    return tag != nullptr && (tag->State().stateFlags >> 3 & 3u) == 0;
}
bool IsUnitTagActionCounterZero(const Coordinator* unit) {
    return unit != nullptr && (unit->owner == nullptr || IsTagActionCounterZero(unit->owner));
}
bool IsTagMapFlag400000(const rask::mt::TagDun* tag) { return tag != nullptr && (tag->State().stateFlags & 0x400000u) != 0; }
void SetUnitTagOnMapFlag(Coordinator* unit, int32_t value) {
    if (unit != nullptr) SetTagOnMapFlag(unit->owner, value);
}
void SetTagOnMapFlag(rask::mt::TagDun* tag, int32_t value) {
    // Only the low eight bits are stored, so 256 writes 0 and the squad reads as off the map.
    if (tag != nullptr) tag->State().onMap = static_cast<uint8_t>(value);
}

namespace {
constexpr int32_t kAilmentLevelCount = 10;
constexpr uint32_t kSideGroup0Mask = 0x000F;
// Either end flag makes IsTagNotDone false, while IsWindowUnitTagFlag1000 looks at this one alone.
constexpr uint32_t kTagFlagEndA = 0x1000;
constexpr uint32_t kTagFlagEndB = 0x2000;
}  // namespace

bool vela::mt::IsTagNotDone(const Coordinator* unit) {
    // A nonzero progress byte answers false for every unit, whatever its squad's flags say.
    if (GetProgressBlockByte() != 0 || unit == nullptr || unit->owner == nullptr) return false;
    return (unit->owner->State().stateFlags & (kTagFlagEndA | kTagFlagEndB)) == 0;
}

bool UnitPilotHasAilment(const Coordinator* unit) {
    if (unit == nullptr || unit->pilot == nullptr) return false;
    // A flagged definition counts as an ailment by itself, before any level is read.
    if (IsFlaggedDefinition(unit->pilot)) return true;
    for (int32_t kind = 0; kind < kAilmentLevelCount; ++kind) {
        if (GetPilotAilmentLevel(unit->pilot, kind) != 0) return true;
    }
    return false;
}

bool UnitRobotHasAilment(const Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr) return false;
    for (int32_t kind = 0; kind < kAilmentLevelCount; ++kind) {
        if (GetRobotAilmentLevel(unit->robot, kind) != 0) return true;
    }
    return false;
}

bool IsUnitSideInMask(const Coordinator* unit, uint32_t mask) {
    const RobotGroupRecord* group = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    // The limit of 32 guards the shift, because shifting a 32-bit value by 32 or more is undefined
    // in C++. With mask 0x000F, side 2 passes and side 4 does not.
    return group != nullptr && group->side < 32 && (mask >> group->side & 1u) != 0;
}

bool IsUnitOutsideSideGroup0(const Coordinator* unit) {
    if (unit == nullptr) return false;
    const Coordinator* main =
        vela::mt::PilotRelationInfo::Instance()->FindRelatedCoordinator(unit, vela::mt::GetUnitListOnMap());
    // A unit without a related one on the map is judged by its own side.
    if (main == nullptr) main = unit;
    if (main->GetGroupRecord() == nullptr) return true;
    return !IsUnitSideInMask(main, kSideGroup0Mask);
}

bool IsTagUnitOutsideSideGroup0(const rask::mt::TagDun* tag) {
    const Coordinator* unit = rask::mt::TagDun::GetSlot(tag, 0);
    return unit != nullptr && IsUnitOutsideSideGroup0(unit);
}

bool IsWindowUnitTagFlag1000(const Coordinator* unit) {
    return unit != nullptr && unit->owner != nullptr && (unit->owner->State().stateFlags & kTagFlagEndA) != 0;
}
