// The unit, pilot and squad queries of the windows. Values are read from the runtime records as they stand, except
// movement, move range and the combat stats, which are the rules' values.
#include "data/window_queries.h"

#include "data/coordinator.h"
#include "data/master/runtime_build.h"
#include "data/squads/tag_dun.h"
#include "data/unit_marks.h"
#include "data/windows/weapon_reads.h"
#include "data/unit_rules.h"
#include "data/providers/sys_text.h"

#include <algorithm>

namespace {

using vela::mt::Coordinator;

// Sort keys handed out when the record that holds the real key cannot be reached, so a list can
// still order units that have no robot or pilot.
constexpr int32_t kRobotOrderKeyMissing = 783;
constexpr int32_t kPilotOrderKeyMissing = 924;
// Stands for a missing record as well as for a terrain index outside 0..3; a caller cannot tell
// the two apart from the result.
constexpr int32_t kTerrainRankMissing = 5;

// A failed text lookup becomes an empty string, so the name queries that fall back on this can be
// used as C strings without a null test.
const char* SysTextOrEmpty(const char* key) {
    const char* text = GetSysText(key, 0);
    return text != nullptr ? text : "";
}

// This and the next three helpers walk from the unit to its robot or pilot and on to one record,
// stopping with null at the first missing link. Callers therefore test one pointer instead of
// three.
const RobotData* QueryRobotData(const Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr ? unit->robot->data : nullptr;
}
const RobotDefinition* QueryRobotDefinition(const Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr ? unit->robot->definition : nullptr;
}
const PilotData* QueryPilotData(const Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr ? unit->pilot->data : nullptr;
}
const PilotDefinition* QueryPilotDefinition(const Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr ? unit->pilot->definition : nullptr;
}

// A pilot record field, or 0.
template <class Read>
int32_t PilotField(const Coordinator* unit, Read read) {
    const PilotData* data = QueryPilotData(unit);
    return data != nullptr ? static_cast<int32_t>(read(*data)) : 0;
}
// The reader runs only when the record exists, so the lambdas passed here and to PilotField may
// use it without a test. A result of 0 can mean a stored 0 or a missing unit, robot or record.
template <class Read>
int32_t RobotField(const Coordinator* unit, Read read) {
    const RobotData* data = QueryRobotData(unit);
    return data != nullptr ? static_cast<int32_t>(read(*data)) : 0;
}

// The unit of slot n, null for a null squad or an absent or empty slot.
const Coordinator* SlotUnit(const rask::mt::TagDun* tag, int32_t slot) {
    return rask::mt::TagDun::GetSlot(tag, slot);
}

// -1 without slot unit, 0 without the pilot runtime record, else the value.
template <class Read>
int32_t TagSlotPilotValue(const rask::mt::TagDun* tag, int32_t slot, Read read) {
    const Coordinator* unit = SlotUnit(tag, slot);
    // This test keeps an empty slot (-1) apart from an occupied one whose value is 0. The reader
    // is a whole unit query passed as a function, which is why it receives the unit and not the
    // record.
    if (unit == nullptr) return -1;
    return QueryPilotData(unit) != nullptr ? read(unit) : 0;
}

}  // namespace

const char* GetPilotName(const PilotObject* pilot) {
    // A gap at any link, down to the first text of the name record, gives the no-pilot label. A
    // pilot object without a runtime record is thus named like an absent pilot.
    if (pilot == nullptr || pilot->data == nullptr || pilot->data->nameRecord == nullptr ||
        pilot->data->nameRecord->texts[0] == nullptr)
        return SysTextOrEmpty("BTKW_DISPNAME_NOPILOT");
    return pilot->data->nameRecord->texts[0];
}

const char* GetUnitPilotName(const Coordinator* unit) { return GetPilotName(unit != nullptr ? unit->pilot : nullptr); }

const char* GetRobotName(const RobotObject* robot) {
    // The name hangs on the definition, not on the runtime record, so a robot without runtime data
    // still shows its own name. A null text ends in the same label as a missing robot.
    const char* text = robot != nullptr && robot->definition != nullptr ? MasterText(robot->definition->name) : nullptr;
    return text != nullptr ? text : SysTextOrEmpty("BTKW_DISPNAME_NOROBOT");
}

const char* GetUnitRobotName(const Coordinator* unit) { return GetRobotName(unit != nullptr ? unit->robot : nullptr); }

// Without a robot record these four answer 0, so an HP of 0 alone does not prove that a robot is
// there and destroyed.
int32_t GetUnitHp(const Coordinator* unit) { return RobotField(unit, [](const RobotData& d) { return d.hp; }); }
int32_t GetUnitMaxHp(const Coordinator* unit) { return RobotField(unit, [](const RobotData& d) { return d.maxHp; }); }
int32_t GetUnitEn(const Coordinator* unit) { return RobotField(unit, [](const RobotData& d) { return d.en; }); }
int32_t GetUnitMaxEn(const Coordinator* unit) { return RobotField(unit, [](const RobotData& d) { return d.maxEn; }); }
// The rules' values (effects, Will systems, ailments), as the status panels show them.
int32_t GetUnitMovement(const Coordinator* unit) { return static_cast<int16_t>(GetMovement(unit)); }
// The cast keeps the low 16 bits and reads them as signed, so 40000 would come back as -25536. The
// unit is handed to the rule function without a null test here.
int32_t GetUnitCombatStat1(const Coordinator* unit) { return static_cast<int16_t>(GetCombatStat1(unit)); }
int32_t GetUnitCombatStat2(const Coordinator* unit) { return static_cast<int16_t>(GetCombatStat2(unit)); }
int32_t GetUnitCombatStat3(const Coordinator* unit) { return static_cast<int16_t>(GetCombatStat3(unit)); }

int32_t GetUnitPilotId(const Coordinator* unit) { return Coordinator::GetPilotId(unit); }
int32_t GetUnitRobotId(const Coordinator* unit) { return Coordinator::GetRobotId(unit); }

int32_t GetUnitRobotUpgradeLevel(const Coordinator* unit, int32_t kind) {
    return GetUnitUpgradeLevel(unit, kind);
}

int32_t GetUnitRobotDataByte45(const Coordinator* unit) {
    return RobotField(unit, [](const RobotData& d) { return d.weaponUpgradeLevel; });
}
// Only the low four bits of the fourth upgrade entry count: 0x35 gives 5.
int32_t GetUnitRobotNibble132(const Coordinator* unit) {
    return RobotField(unit, [](const RobotData& d) { return d.upgrades[3] & 0x0F; });
}
// The mask drops everything above bit 5, so 0xC5 gives 5.
int32_t GetUnitRobotClassBits(const Coordinator* unit) {
    return RobotField(unit, [](const RobotData& d) { return d.kindSummary & 0x3F; });
}
// The field packs two values that this query and the next take apart: bits 0-2 here, bits 3-6
// there. A stored 0x5D gives 5 here and 11 there.
int32_t GetUnitRobotField134Low3(const Coordinator* unit) {
    return RobotField(unit, [](const RobotData& d) { return d.subKindSummary & 0x07; });
}
int32_t GetUnitRobotField134Bits(const Coordinator* unit) {
    return RobotField(unit, [](const RobotData& d) { return (d.subKindSummary >> 3) & 0x0F; });
}
// The shift binds tighter than the mask, so the byte is shifted first and its lowest bit kept:
// 0x80 gives 1, 0x7F gives 0. The other single-bit queries below rely on the same precedence.
int32_t GetUnitRobotFlag102Bit7(const Coordinator* unit) {
    return RobotField(unit, [](const RobotData& d) { return d.abilityBits.bytes[2] >> 7 & 1; });
}
int32_t GetUnitRobotFlag107Bit7(const Coordinator* unit) {
    return RobotField(unit, [](const RobotData& d) { return d.abilityBits.bytes[7] >> 7 & 1; });
}
// Counting bits from byte 0 of the set, bit 0 of byte 3 is bit 24, and bit 1, read by the next
// query, is bit 25.
int32_t IsRobotRuntimeFlag103Bit0(const Coordinator* unit) {
    return RobotField(unit, [](const RobotData& d) { return d.abilityBits.bytes[3] & 1; });
}
int32_t IsRobotRuntimeFlag103Bit1(const Coordinator* unit) {
    return RobotField(unit, [](const RobotData& d) { return d.abilityBits.bytes[3] >> 1 & 1; });
}

int32_t GetUnitRobotSlotByte(const Coordinator* unit, int32_t slot) {
    // The range is tested before the lambda indexes the parts, and a bad slot gives the same 0 as
    // a missing robot record.
    if (slot < 0 || slot >= 4) return 0;
    return RobotField(unit, [slot](const RobotData& d) { return d.parts[slot].kind; });
}

int32_t GetUnitRobotTerrainRank(const Coordinator* unit, int32_t index) {
    const RobotData* data = QueryRobotData(unit);
    return data != nullptr && index >= 0 && index < 4 ? data->terrainRanks[index] : kTerrainRankMissing;
}

int32_t GetUnitRobotDefinitionField58(const Coordinator* unit) {
    const RobotDefinition* definition = QueryRobotDefinition(unit);
    return definition != nullptr ? definition->value58 : 0;
}

// The key belongs to the definition, so a robot without runtime data still sorts in its normal
// place.
int32_t GetUnitRobotOrderKey(const Coordinator* unit) {
    const RobotDefinition* definition = QueryRobotDefinition(unit);
    return definition != nullptr ? definition->orderKey : kRobotOrderKeyMissing;
}

// Scans the weapon slots for the strongest ordinary weapon, leaving out empty slots, combo weapons
// and map weapons. The result is -1 when nothing qualifies, which stays distinct from a weapon of
// power 0; GetTagPairWeaponPowerSum depends on that sign.
int32_t GetUnitMaxWeaponPower(const Coordinator* unit) {
    if (unit == nullptr || unit->GetWeaponTable() == nullptr) return -1;
    int32_t best = -1;
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        if (unit->GetWeaponTable()->weapons[slot] == nullptr || IsComboWeapon(unit, slot) || IsMapWeapon(unit, slot))
            continue;
        // Going through an unsigned 16-bit value keeps a power with its top bit set positive.
        // 40000 stays 40000, where a signed reading would be -25536 and lose even to the starting
        // -1.
        best = std::max(best, static_cast<int32_t>(static_cast<uint16_t>(GetWeaponPower(unit, slot, 63))));
    }
    return best;
}

int32_t GetUnitPilotLevel(const Coordinator* unit) { return PilotField(unit, [](const PilotData& d) { return d.level; }); }
int32_t GetUnitPilotExp(const Coordinator* unit) {
    return PilotField(unit, [](const PilotData& d) { return d.experience; });
}
int32_t GetUnitPilotExpToNextLevel(const Coordinator* unit) {
    // Each step takes 500 points, and the remainder is the progress made in the current one: 1230
    // leaves 230, so 270 are still needed. An exact multiple such as 1000 asks for the full 500,
    // not 0. Level 99 and above answer 0.
    return PilotField(unit, [](const PilotData& d) { return d.level >= 99 ? 0 : 500 - d.experience % 500; });
}
int32_t GetUnitPilotSp(const Coordinator* unit) { return PilotField(unit, [](const PilotData& d) { return d.sp; }); }
int32_t GetUnitPilotMaxSp(const Coordinator* unit) { return PilotField(unit, [](const PilotData& d) { return d.maxSp; }); }
int32_t GetUnitPilotWill(const Coordinator* unit) { return PilotField(unit, [](const PilotData& d) { return d.will; }); }
int32_t GetUnitPilotKillCount(const Coordinator* unit) {
    return PilotField(unit, [](const PilotData& d) { return d.killCount; });
}
// Reads killCount2, a separate field from the killCount behind GetUnitPilotKillCount.
int32_t GetUnitPilotTotalScore(const Coordinator* unit) {
    return PilotField(unit, [](const PilotData& d) { return d.killCount2; });
}
int32_t GetUnitPilotByte102(const Coordinator* unit) {
    return PilotField(unit, [](const PilotData& d) { return d.supportAttackCount; });
}
// The support defence count comes back whole; no flag bits are picked out of it.
int32_t GetUnitPilotFlags103(const Coordinator* unit) {
    return PilotField(unit, [](const PilotData& d) { return d.supportDefenceCount; });
}
// The argument is ignored, so even a null unit gives 0. The signature matches the other pilot
// queries, so it fits wherever one of them is expected.
int32_t GetUnitPilotZeroValue(const Coordinator*) { return 0; }
// Skill queries go through GetUnitPilotSkill, which answers 0 for a null unit but passes the pilot
// on to PilotHasSkill even when it is null.
int32_t GetUnitPilotSkill32(const Coordinator* unit) { return GetUnitPilotSkill(unit, 32); }
int32_t GetUnitPilotSkill36(const Coordinator* unit) { return GetUnitPilotSkill(unit, 36); }

// The adjusted stats (effect bonuses and the halving ailment applied), as the battle sees them.
namespace {
// Needs only a pilot object, unlike PilotField, which also requires the runtime record. A pilot
// whose data is null still reaches GetPilotStat. Stat numbers start at 1.
int32_t AdjustedPilotStat(const Coordinator* unit, int32_t n) {
    return unit != nullptr && unit->pilot != nullptr ? GetPilotStat(unit->pilot, n) : 0;
}
}  // namespace
int32_t GetUnitPilotStat1(const Coordinator* unit) { return AdjustedPilotStat(unit, 1); }
int32_t GetUnitPilotStat2(const Coordinator* unit) { return AdjustedPilotStat(unit, 2); }
int32_t GetUnitPilotStat3(const Coordinator* unit) { return AdjustedPilotStat(unit, 3); }
int32_t GetUnitPilotStat4(const Coordinator* unit) { return AdjustedPilotStat(unit, 4); }
int32_t GetUnitPilotStat5(const Coordinator* unit) { return AdjustedPilotStat(unit, 5); }
int32_t GetUnitPilotStat6(const Coordinator* unit) { return AdjustedPilotStat(unit, 6); }

// Computes the six stats in one pass. The unit serves only as a condition: the numbers come from
// the pilot argument, which is not checked to be the unit's own.
void GetUnitPilotStats(const Coordinator* unit, PilotObject* pilot, int32_t (&out)[6]) {
    // Clearing first means that the early return for a null unit or pilot leaves six zeros and not
    // whatever the caller's array held.
    std::fill(std::begin(out), std::end(out), 0);
    if (unit == nullptr || pilot == nullptr) return;
    PilotStats stats{};
    ComputePilotStats(pilot, stats, nullptr);
    // The copy is bounded by the source alone, so the stats array must not grow beyond the six
    // entries of the output.
    std::copy(std::begin(stats.stats), std::end(stats.stats), std::begin(out));
}

namespace {
// A cached set wins without a look at the pilot, even a null one, so the caller must pass the set
// that was computed for this pilot. Stat n sits at index n - 1: stat 1 is entry 0, stat 6 is entry
// 5. Without a set the single stat is worked out by GetPilotStat.
int32_t PilotStatOrCached(PilotObject* pilot, const PilotStats* cached, int32_t n) {
    if (cached != nullptr) return cached->stats[n - 1];
    return pilot != nullptr ? GetPilotStat(pilot, n) : 0;
}
}  // namespace

// In these six queries the unit is unused; only the pilot and the cached set decide the result.
int32_t GetPilotStat1OrCached(const Coordinator*, PilotObject* pilot, const PilotStats* cached) {
    return PilotStatOrCached(pilot, cached, 1);
}
int32_t GetPilotStat2OrCached(const Coordinator*, PilotObject* pilot, const PilotStats* cached) {
    return PilotStatOrCached(pilot, cached, 2);
}
int32_t GetPilotStat3OrCached(const Coordinator*, PilotObject* pilot, const PilotStats* cached) {
    return PilotStatOrCached(pilot, cached, 3);
}
int32_t GetPilotStat4OrCached(const Coordinator*, PilotObject* pilot, const PilotStats* cached) {
    return PilotStatOrCached(pilot, cached, 4);
}
int32_t GetPilotStat5OrCached(const Coordinator*, PilotObject* pilot, const PilotStats* cached) {
    return PilotStatOrCached(pilot, cached, 5);
}
int32_t GetPilotStat6OrCached(const Coordinator*, PilotObject* pilot, const PilotStats* cached) {
    return PilotStatOrCached(pilot, cached, 6);
}

int32_t GetUnitPilotTerrainRank(const Coordinator* unit, int32_t index) {
    const PilotData* data = QueryPilotData(unit);
    return data != nullptr && index >= 0 && index < 4 ? data->terrainRanks[index] : kTerrainRankMissing;
}

// The sort value is read as unsigned 16 bits, so one with its top bit set sorts as a large key and
// not as a negative one. Both a missing pilot record and a missing name record give the fallback
// key.
int32_t GetUnitPilotOrderKey(const Coordinator* unit) {
    const PilotData* data = QueryPilotData(unit);
    return data != nullptr && data->nameRecord != nullptr ? static_cast<uint16_t>(data->nameRecord->sortValue)
                                                          : kPilotOrderKeyMissing;
}

int32_t GetUnitPilotVariant(const Coordinator* unit) {
    // Reduced on reading too, so the answer stays within 0..2 whatever the record holds: a stored
    // 7 reads as 1.
    return PilotField(unit, [](const PilotData& d) { return d.variant % 3; });
}

// Answers 1 only when a definition exists and its first base stat is 0. A result of 0 therefore
// covers a nonzero stat and a missing definition alike.
int32_t IsUnitPilotDefinitionByte45Clear(const Coordinator* unit) {
    const PilotDefinition* definition = QueryPilotDefinition(unit);
    return definition != nullptr && definition->baseStats[0] == 0 ? 1 : 0;
}

bool IsUnitPilotKind4(const Coordinator* unit) {
    const PilotDefinition* definition = QueryPilotDefinition(unit);
    return definition != nullptr && definition->kind == 4;
}

// A missing definition counts as not fixed, so a null unit or one without a pilot gives true. That
// is the opposite default to IsUnitPilotKind4.
bool IsUnitNotFixedPilot(const Coordinator* unit) {
    const PilotDefinition* definition = QueryPilotDefinition(unit);
    return definition == nullptr || (definition->flags & kPilotFixed) == 0;
}

// The slot queries from here to GetTagSlotPilotExpToNext reuse the unit queries as readers, so a
// slot shows the same number as its unit does, plus -1 for an empty slot.
int32_t GetTagSlotPilotLevel(const rask::mt::TagDun* tag, int32_t slot) {
    return TagSlotPilotValue(tag, slot, GetUnitPilotLevel);
}
int32_t GetTagSlotPilotSp(const rask::mt::TagDun* tag, int32_t slot) { return TagSlotPilotValue(tag, slot, GetUnitPilotSp); }
int32_t GetTagSlotPilotWill(const rask::mt::TagDun* tag, int32_t slot) {
    return TagSlotPilotValue(tag, slot, GetUnitPilotWill);
}
int32_t GetTagSlotPilotKills(const rask::mt::TagDun* tag, int32_t slot) {
    return TagSlotPilotValue(tag, slot, GetUnitPilotKillCount);
}
int32_t GetTagSlotPilotExpToNext(const rask::mt::TagDun* tag, int32_t slot) {
    return TagSlotPilotValue(tag, slot, GetUnitPilotExpToNextLevel);
}
// Tells only occupied slots (0) from empty ones (-1), the same split that the slot queries above
// make.
int32_t GetTagSlotZeroKey(const rask::mt::TagDun* tag, int32_t slot) { return SlotUnit(tag, slot) != nullptr ? 0 : -1; }

// Here and in the next three an empty slot becomes a null unit and takes the unit query's own
// fallback, not -1: 0 for the two flags, 783 for the robot order key and 924 for the pilot order
// key.
int32_t GetTagSlotRobotFlag103Bit0(const rask::mt::TagDun* tag, int32_t slot) {
    return IsRobotRuntimeFlag103Bit0(SlotUnit(tag, slot));
}
int32_t GetTagSlotRobotFlag103Bit1(const rask::mt::TagDun* tag, int32_t slot) {
    return IsRobotRuntimeFlag103Bit1(SlotUnit(tag, slot));
}
int32_t GetTagSlotRobotOrderKey(const rask::mt::TagDun* tag, int32_t slot) {
    return GetUnitRobotOrderKey(SlotUnit(tag, slot));
}
int32_t GetTagSlotPilotOrderKey(const rask::mt::TagDun* tag, int32_t slot) {
    return GetUnitPilotOrderKey(SlotUnit(tag, slot));
}

// The second parameter is ignored in these three: slot 0 is read whatever the caller passes. An
// empty slot gives 0, not -1.
int32_t GetTagFirstUnitHp(const rask::mt::TagDun* tag, int32_t) { return GetUnitHp(SlotUnit(tag, 0)); }
int32_t GetTagFirstUnitEn(const rask::mt::TagDun* tag, int32_t) { return GetUnitEn(SlotUnit(tag, 0)); }
int32_t GetTagFirstUnitMaxHp(const rask::mt::TagDun* tag, int32_t) { return GetUnitMaxHp(SlotUnit(tag, 0)); }

int32_t GetTagPairWeaponPowerSum(const rask::mt::TagDun* tag, int32_t) {
    const Coordinator* first = SlotUnit(tag, 0);
    const Coordinator* second = SlotUnit(tag, 1);
    if (first == nullptr || second == nullptr) return -1;
    const int32_t a = GetUnitMaxWeaponPower(first);
    const int32_t b = GetUnitMaxWeaponPower(second);
    // Either unit without a qualifying weapon voids the sum. Powers of 3000 and 4200 give 7200,
    // while 3000 and -1 give -1 and not a misleading 2999.
    return a < 0 || b < 0 ? -1 : a + b;
}

// No weapon passes the flag test that selects the weapon, so every squad answers -1.
int32_t GetTagSecondUnitFlaggedWeaponPower(const rask::mt::TagDun* tag, int32_t) { return tag != nullptr ? -1 : 0; }
const WeaponRecord* GetTagSecondUnitMapWeapon(const rask::mt::TagDun*) { return nullptr; }

int32_t GetTagMoveRange(const rask::mt::TagDun* tag) { return rask::mt::GetMoveRange(tag); }

bool TestTagRuntimeFlagForward(const rask::mt::TagDun* tag, int32_t n) { return IsTagExActionActive(tag, n); }
// Only the upper end is limited; a tension below kTensionMax passes through unchanged.
int32_t GetTagBattleCounterCapped(const rask::mt::TagDun* tag) { return std::min(GetTagTension(tag), kTensionMax); }

// Shifts a zero-based number to a one-based one: number 0 gives 1, which leaves 0 for a null
// squad.
int32_t GetTagNumberPlusOne(const rask::mt::TagDun* tag) { return tag != nullptr ? tag->State().number + 1 : 0; }

int32_t GetTagSideGroup(const rask::mt::TagDun* tag) {
    return tag != nullptr ? rask::mt::GetSideGroup(tag->State().side) : 0;
}

// The class values do not follow the order of the kinds: 2, 3, 4 and 5 become 1, 0, 3 and 4. Class
// 2 is shared by a null squad and every other kind.
int32_t GetTagKindClass(const rask::mt::TagDun* tag) {
    if (tag == nullptr) return 2;
    switch (tag->State().kind) {
        case 2: return 1;
        case 3: return 0;
        case 4: return 3;
        case 5: return 4;
        default: return 2;
    }
}

bool HasTagFirstUnit(const rask::mt::TagDun* tag) { return tag != nullptr && tag->Unit() != nullptr; }

namespace {

// Four zeros stand in for a missing rank array, so callers may index 0..3 without a null test. A
// missing record thus reads as rank 0 through the byte queries but as 5 through the two terrain
// rank queries.
constexpr uint8_t kNoTerrainBytes[4] = {0, 0, 0, 0};

}  // namespace

// Gives a writable record even from a const unit; the two setters at the end of the file write
// through it.
PilotData* GetUnitPilotRuntime(const Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr ? unit->pilot->data : nullptr;
}

rask::mt::TagDun* GetUnitTag(const Coordinator* unit) { return unit != nullptr ? unit->owner : nullptr; }

// A null unit or one without a squad reaches GetMapState as a null squad.
TagMapState* GetUnitTagMapState(const Coordinator* unit) { return rask::mt::TagDun::GetMapState(GetUnitTag(unit)); }

const char* GetTagDisplayName(const rask::mt::TagDun* tag) {
    return tag != nullptr ? tag->GetDisplayName() : SysTextOrEmpty("BTKW_DISPNAME_NOROBOT");
}

int32_t GetUnitRobotIdOrNone(const Coordinator* unit) { return GetUnitRobotId(unit); }

// This and the next three serve callers that hold a pilot without its unit; a missing pilot or
// record answers 0.
int32_t GetPilotObjectPilotId(const PilotObject* pilot) {
    return pilot != nullptr && pilot->definition != nullptr ? pilot->definition->pilotId : 0;
}

int32_t GetPilotObjectLevel(const PilotObject* pilot) {
    return pilot != nullptr && pilot->data != nullptr ? pilot->data->level : 0;
}

int32_t GetPilotObjectWill(const PilotObject* pilot) {
    return pilot != nullptr && pilot->data != nullptr ? pilot->data->will : 0;
}

int32_t IsPilotDefinitionByte45Clear(const PilotObject* pilot) {
    return pilot != nullptr && pilot->definition != nullptr && pilot->definition->baseStats[0] == 0 ? 1 : 0;
}

// Keeps two kinds of absence apart: -1 without a robot, 0 for a robot without a definition.
int32_t GetRobotCarrierKey(const RobotObject* robot) {
    if (robot == nullptr) return -1;
    return robot->definition != nullptr ? robot->definition->carrierKey : 0;
}

// Hands out the ranks themselves and not a copy, so the pointer must not be kept longer than the
// robot record, and later changes to the ranks show through it.
const uint8_t* GetUnitRobotTerrainBytes(const Coordinator* unit) {
    const RobotData* data = QueryRobotData(unit);
    return data != nullptr ? data->terrainRanks : kNoTerrainBytes;
}

const uint8_t* GetUnitPilotTerrainBytes(const Coordinator* unit) {
    const PilotData* data = QueryPilotData(unit);
    return data != nullptr ? data->terrainRanks : kNoTerrainBytes;
}

void SetUnitPilotVariant(Coordinator* unit, int32_t value) {
    // The remainder of a negative number is negative in C++, so 3 is added before the second
    // remainder. The value wraps into 0..2 both ways: 4 stores 1, and -1 stores 2.
    if (PilotData* data = GetUnitPilotRuntime(unit)) data->variant = static_cast<uint8_t>(((value % 3) + 3) % 3);
}

// Positions outside 0..5 and units without a pilot record are ignored silently.
void SetUnitPilotNibble(Coordinator* unit, int32_t position, int32_t value) {
    PilotData* data = GetUnitPilotRuntime(unit);
    if (data == nullptr || position < 0 || position >= 6) return;
    uint8_t& byte = data->spiritDisplayStates[position];
    // Only the upper four bits are replaced; the lower four hold other state and must survive.
    // With 0x25 stored, a value of 3 gives 0x35. The mask on the value keeps a larger one such as
    // 0x13 from spilling over, so it also writes 3.
    byte = static_cast<uint8_t>((byte & 0x0F) | (value & 0x0F) << 4);
}
