// Weapon usability, reach, follow-up and support attacks, the automatic weapon choice, combination formations,
// support defenders and surround levels.
#include "data/coordinator.h"
#include "rules/weapons/weapon_usability.h"

#include <algorithm>
#include <cstdlib>

#include "rules/providers/battle_forecast.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/onmap/map_grid.h"
#include "rules/effects/effect_params.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/ranges/range_cells.h"
#include "rules/robots/part_bonus.h"
#include "rules/robots/robot_values.h"
#include "rules/squad_queries.h"
#include "rules/squads/squad_collectors.h"
#include "rules/squads/squad_tension.h"
#include "rules/status/ailments.h"
#include "rules/unit_container.h"
#include "rules/unit_rule_values.h"
#include "rules/weapons/combo_weapons.h"
#include "rules/weapons/weapon_values.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr int32_t kSkillSupportAttack = 32;
constexpr int32_t kSkillSupportDefence = 36;
constexpr int32_t kSkillGroupSupportDefence = 4;
constexpr int32_t kSecondAttackSlot = 97;  // the accumulator of effect type 112
constexpr uint32_t kSurroundBits = 0x180;
constexpr uint32_t kSurroundShift = 7;

// Shared by all weapon choices and indexed by slot. Each ChooseBestWeapon call refills it, so a
// reference from GetWeaponChoiceTable shows the latest choice only; copy what you need before
// choosing again.
std::array<WeaponChoiceEntry, kWeaponSlotCount> g_weaponChoice{};

// Slots in an order of their own, without allocating.
struct SlotOrder {
    std::array<int32_t, kWeaponSlotCount> slots{};
    size_t count = 0;
    // There is no bounds check. The array holds one entry per weapon slot, so a slot may be pushed
    // only once per order.
    void Push(int32_t slot) { slots[count++] = slot; }
    int32_t* begin() { return slots.data(); }
    int32_t* end() { return slots.data() + count; }
    const int32_t* begin() const { return slots.data(); }
    const int32_t* end() const { return slots.data() + count; }
};

// Only looks the weapon up: null for a slot out of range, a null unit or a missing table.
// Ammunition, EN and the other conditions are tested by CanUseWeapon.
const WeaponRecord* UsableWeapon(const Coordinator* unit, int32_t slot) {
    if (slot < 0 || slot >= kWeaponSlotCount) return nullptr;
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    return table != nullptr ? table->weapons[slot] : nullptr;
}

// The slot is not range-checked here, so it must already be a valid index. A missing table or
// gauge reads as 0.
uint16_t GaugeOf(const Coordinator* unit, int32_t slot) {
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    return table != nullptr && table->gauges[slot] != nullptr ? *table->gauges[slot] : 0;
}

int32_t ShotsLeft(Coordinator* unit, int32_t slot) {
    return GetRemainingShots(unit, UsableWeapon(unit, slot), GaugeOf(unit, slot));
}

bool IsStunned(const Coordinator* unit) {
    return unit != nullptr && GetPilotAilmentLevel(unit->pilot, 8) > 0;
}

// A unit without a pilot record counts as Will 0 and so fails any weapon that requires more than
// that.
int32_t WillOf(const Coordinator* unit) {
    const PilotData* pilot = PilotRecordOf(unit);
    return pilot != nullptr ? pilot->will : 0;
}

// The fixed robot and pilot ids that combination formations leave out.
bool IsOutsideFixedIds(const TagDun* tag) {
    const Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    const int32_t robot = Coordinator::GetRobotId(unit);
    const auto pilot = static_cast<uint32_t>(Coordinator::GetPilotId(unit));
    for (uint32_t id : {0x0820010Eu, 0x0820020Eu, 0x0820040Eu, 0x0820050Eu, 0x0820070Eu, 0x0820080Eu}) {
        if (static_cast<uint32_t>(robot) == id) return false;
    }
    return pilot != 0x8F70000Eu && pilot != 0x8F80000Eu;
}

// Whether every listed member may join the combination weapon at all: the user's own robot allowed to start it,
// each member a unit with a pilot, and a member that requires a pilot carrying that pilot.
bool MembersCanInitiate(const Coordinator* unit, std::span<const ComboMemberRecord> members) {
    for (const ComboMemberRecord& member : members) {
        if (member.robot == unit->robot && member.mayInitiate == 0) return false;
        // A member not found on the map has a null unit, so an incomplete combination already
        // fails here.
        if (member.unit == nullptr || member.unit->pilot == nullptr) return false;
        if (member.requiredPilot != -1 && member.requiredPilot != Coordinator::GetPilotId(member.unit)) return false;
    }
    return true;
}

// Step 1b: every other member found on the map can fire its part.
bool MembersCanFire(const Coordinator* unit, std::span<const ComboMemberRecord> members) {
    for (const ComboMemberRecord& member : members) {
        // The user's own entry is skipped because CanUseWeapon tests that unit's ammunition, EN,
        // Will and stun itself and reports them under their own reason bits.
        if (member.robot == unit->robot || member.status != 0) continue;
        Coordinator* other = member.unit;
        const WeaponRecord* weapon = UsableWeapon(other, member.slotNumber);
        if (WeaponUsesAmmo(weapon) && ShotsLeft(other, member.slotNumber) <= 0) return false;
        if (GetEn(other) < GetWeaponEnCostB(other, weapon, kWeaponSourceAll)) return false;
        if (WillOf(other) < GetWeaponRequiredWill(other, weapon)) return false;
        if (IsStunned(other)) return false;
    }
    return true;
}

// Groups remaining uses into the classes ChooseBestWeapon compares: 1 use is class 0, 2 is class
// 1, 3 or 4 is class 2, 5 to 100 is class 3, more is class 4. With none left the answer is -1 and
// the slot is dropped.
int32_t UsesClass(int32_t uses) {
    if (uses <= 0) return -1;
    if (uses == 1) return 0;
    if (uses == 2) return 1;
    if (uses <= 4) return 2;
    if (uses <= 100) return 3;
    return 4;
}

int32_t SupportAttacksLeft(const Coordinator* unit) {
    const PilotData* pilot = PilotRecordOf(unit);
    return pilot != nullptr ? pilot->supportAttackCount : 0;
}

int32_t SupportDefencesLeft(const Coordinator* unit) {
    const PilotData* pilot = PilotRecordOf(unit);
    return pilot != nullptr ? pilot->supportDefenceCount : 0;
}

// Per slot: -1 for an empty slot (reasons 0), else 1 when test(slot, reasons) holds and 0 otherwise; the number of
// slots at 1.
template <class Test>
int32_t FillSlotStates(const Coordinator* unit, int32_t* states, uint32_t* reasons, Test&& test) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        // Cleared before the presence test so that an empty slot does not keep the reasons of an
        // earlier call.
        reasons[slot] = 0;
        if (!IsWeaponPresent(const_cast<Coordinator*>(unit), UsableWeapon(unit, slot))) {
            states[slot] = -1;
            continue;
        }
        states[slot] = test(slot, reasons[slot]) ? 1 : 0;
        count += states[slot];
    }
    return count;
}

// The mask covers the two-bit action counter in bits 3 and 4, so any count from 1 to 3 passes.
bool HasActionLeft(const TagDun* tag) { return (tag->State().stateFlags & 0x18u) != 0; }
bool IsAiControlled(const TagDun* tag) { return (tag->State().aiBits & 1) != 0; }

void SetSurround(TagDun* tag, int32_t level) {
    uint32_t& flags = tag->State().stateFlags;
    // Replaces only the two-bit level in bits 7 and 8 and keeps the other flags. Level 1 is stored
    // as 0x80 and level 2 as 0x100; the final mask keeps a larger value from spilling into higher
    // bits.
    flags = (flags & ~kSurroundBits) | (static_cast<uint32_t>(level) << kSurroundShift & kSurroundBits);
}

// Both update functions run this first. Without it, squads that are not part of the new
// calculation would keep the level of an earlier one.
void ClearAllSurround() {
    std::array<TagDun*, kMaxCollectedSquads> tags{};
    const int32_t n = CollectSquads(true, tags);
    for (int32_t i = 0; i < n; ++i) SetSurround(tags[static_cast<size_t>(i)], 0);
}

int32_t SurroundLevelOf(int32_t neighbours) { return neighbours >= 4 ? 2 : neighbours >= 2 ? 1 : 0; }

// Squads of `side` (but `skip`) orthogonally next to the squad, at most 4.
int32_t CountAdjacentOfSide(const TagDun* around, int32_t side, const TagDun* skip) {
    std::array<TagDun*, kMaxCollectedSquads> tags{};
    const int32_t n = CollectSquads(false, tags);
    int32_t count = 0;
    // Counting stops at 4 because SurroundLevelOf gives its highest level from there on.
    for (int32_t i = 0; i < n && count < 4; ++i) {
        const TagDun* other = tags[static_cast<size_t>(i)];
        if (other == skip || other == around || other->State().side != side) continue;
        if (GetTagPairDistance(other, around) == 1) ++count;
    }
    return count;
}

}  // namespace

// Returns -1 for a slot without a present weapon, -2 when a combination cannot be formed or
// started, 0 when something else stands in the way and 1 when usable. The tests do not stop at the
// first failure, so the reason word collects every obstacle found. That word is overwritten, not
// added to, so reach tests that add bits must run afterwards.
int32_t CanUseWeapon(TagDun* tag, Coordinator* unit, int32_t slot, int32_t moved, int32_t useKind, int32_t firstSlot,
                     uint32_t* reasons) {
    if (reasons != nullptr) *reasons = 0;
    const WeaponRecord* weapon = UsableWeapon(unit, slot);
    if (!IsWeaponPresent(unit, weapon)) return -1;
    bool notReady = false;
    bool memberFailed = false;
    if (IsComboWeapon(weapon)) {
        const int32_t row = GetComboWeaponRow(Coordinator::GetRobotId(unit), slot);
        ComboMemberRecord members[kComboMembersMax]{};
        // Members are listed only after the formation holds. A missing row or a broken formation
        // leaves the count at 0, which is handled as not ready.
        const int32_t count = row >= 0 && CheckComboFormation(row, tag, unit) ? ListComboMembersOnMap(row, members) : 0;
        if (count < 1 || count > kComboMembersMax) {
            notReady = true;
        } else {
            const std::span<const ComboMemberRecord> listed(members, static_cast<size_t>(count));
            if (!MembersCanInitiate(unit, listed)) {
                notReady = true;
            } else if (!MembersCanFire(unit, listed)) {
                // A member short of ammunition, EN or Will, or stunned, raises the same reason bit
                // as a missing formation, but the result is then 0 instead of -2. Callers can so
                // tell a combination that stands but cannot fire from one that does not stand.
                memberFailed = true;
            }
        }
    }
    uint32_t bits = notReady || memberFailed ? kWeaponComboNotReady : 0;
    if (moved != 0 && !IsWeaponUsableAfterMove(unit, weapon, kWeaponSourceAll)) bits |= kWeaponMoved;
    const bool ammo = WeaponUsesAmmo(weapon);
    const int32_t shots = ammo ? ShotsLeft(unit, slot) : 0;
    if (ammo && shots <= 0) bits |= kWeaponNoAmmo;
    const int32_t cost = GetWeaponEnCostB(unit, weapon, kWeaponSourceAll);
    if (GetEn(unit) < cost) bits |= kWeaponNoEn;
    if (WillOf(unit) < GetWeaponRequiredWill(unit, weapon)) bits |= kWeaponNoWill;
    if (IsStunned(unit)) bits |= kWeaponStunned;
    const bool comboOrMap = IsComboWeapon(weapon) || IsMapWeapon(weapon);
    switch (useKind) {
        case kUseSupport:
            if (comboOrMap) bits |= kWeaponNotForSupport;
            break;
        case kUseFollowUp:
            if (comboOrMap) bits |= kWeaponNotForFollowUp;
            if (firstSlot >= 0) {
                // The first attack uses up one shot of the same slot, so a follow-up from it needs
                // two. With one shot left the weapon passes the plain ammunition test above and
                // fails here.
                if (firstSlot == slot && ammo && shots < 2) bits |= kWeaponNoAmmo;
                const WeaponRecord* first = UsableWeapon(unit, firstSlot);
                // The EN has to pay for both attacks. With EN 50, a first weapon costing 30 and
                // this one costing 25, the single cost passes but the sum of 55 does not. Weapons
                // of kind 2 are spared the combined test and answer only for their own cost.
                if (GetWeaponKind(unit, weapon) != 2 &&
                    GetEn(unit) < GetWeaponEnCostB(unit, first, kWeaponSourceAll) + cost) {
                    bits |= kWeaponNoEn;
                }
            }
            break;
        case kUseCounter:
            if (IsMapWeapon(weapon)) bits |= kWeaponNotForCounter;
            break;
        default: break;
    }
    WeaponSkillCheck skill{};
    CheckPilotSkillRequirement(weapon, unit->pilot, skill);
    if (skill.ok == 0) bits |= kWeaponNoSkill;
    // An answer of -1 means that the slot is not reserved, so any pilot passes.
    const int32_t reserved = GetWeaponRequiredPilot(Coordinator::GetRobotId(unit), slot);
    if (reserved != -1 && reserved != Coordinator::GetPilotId(unit)) bits |= kWeaponOtherPilot;
    if (reasons != nullptr) *reasons = bits;
    // Checked after the reason word is written, so a -2 result still comes with the complete set
    // of bits.
    if (notReady) return -2;
    return bits != 0 ? 0 : 1;
}

namespace {

// The terrain test shared by both reach tests: 1 reachable, 0 not (0x10). `rankOn(terrain)` is the weapon's rank
// on a terrain 0..3.
template <class RankOn>
int32_t TerrainReach(const TagDun* target, bool underUnreachable, uint32_t* reason, RankOn&& rankOn) {
    int32_t terrain = 0;
    // The cell's terrain value comes before the squad's layer: value 2 selects terrain 3 whatever
    // the layer is.
    if (GetTagCellTerrainValue(target) == 2) {
        terrain = 3;
    } else {
        const int32_t layer = target->State().layer;
        if (layer == 3) {
            // Layer 3 has no weapon rank, so the caller decides. The distance test in
            // IsTargetInReach accepts it, while the marked-cell test refuses it with the terrain
            // reason.
            if (!underUnreachable) return 1;
            if (reason != nullptr) *reason |= kWeaponTerrain;
            return 0;
        }
        terrain = layer <= 2 ? layer : 0;
    }
    // Rank 4 is the one rank that rules the target out; any other rank reaches it.
    if (rankOn(terrain) == 4) {
        if (reason != nullptr) *reason |= kWeaponTerrain;
        return 0;
    }
    return 1;
}

}  // namespace

// Measures the distance between the two squads against the weapon's minimum and maximum range,
// both ends included, so no range cells need to be built first. Bits are added to the reason word
// without clearing it. A null squad or an empty slot gives 0 and adds no reason.
int32_t IsTargetInReach(TagDun* tag, Coordinator* unit, int32_t slot, TagDun* target, uint32_t* reason) {
    const WeaponRecord* weapon = UsableWeapon(unit, slot);
    if (tag == nullptr || target == nullptr || weapon == nullptr) return 0;
    const int32_t distance = GetTagPairDistance(tag, target);
    if (!IsRelatedUnit(tag, target) || distance < GetWeaponMinRange(unit, weapon, kWeaponSourceAll) ||
        distance > GetWeaponMaxRange(unit, weapon, kWeaponSourceAll)) {
        if (reason != nullptr) *reason |= kWeaponNoTarget;
        return 0;
    }
    return TerrainReach(target, false, reason,
                        [&](int32_t terrain) { return GetWeaponTerrainRank(unit, weapon, terrain, kWeaponSourceAll); });
}

// Ranks of -1 mean not known yet; each one is looked up when a target on that terrain first needs
// it.
MarkedReachTest::MarkedReachTest(TagDun* tag, Coordinator* unit, int32_t slot)
    : MarkedReachTest(tag, unit, UsableWeapon(unit, slot), {-1, -1, -1, -1}) {}

// Lets a caller hand in ranks it already has, with a negative value for each unknown one. A map
// weapon whose enemiesOnly is 0 sets everyone_, which switches off the relation test in Test.
// Because everyone_ is computed from weapon_, weapon_ must stay declared before it in the class.
MarkedReachTest::MarkedReachTest(TagDun* tag, Coordinator* unit, const WeaponRecord* weapon,
                                 const std::array<int8_t, 4>& knownRanks)
    : tag_(tag), unit_(unit), weapon_(weapon), everyone_(IsMapWeapon(weapon_) && weapon_->enemiesOnly == 0),
      terrainRanks_(knownRanks) {}

// The three tests form a chain, each doing one check and passing on: relation here, the cell mark
// in TestHostile, the terrain in TestHostileOnMarkedCell. A caller that has already settled a
// check can enter further down. Each adds its own reason bit and clears none.
int32_t MarkedReachTest::Test(TagDun* target, uint32_t* reason) {
    if (tag_ == nullptr || target == nullptr || weapon_ == nullptr) return 0;
    if (!everyone_ && !IsRelatedUnit(tag_, target)) {
        if (reason != nullptr) *reason |= kWeaponNoTarget;
        return 0;
    }
    return TestHostile(target, reason);
}

int32_t MarkedReachTest::TestHostile(TagDun* target, uint32_t* reason) {
    if (tag_ == nullptr || target == nullptr || weapon_ == nullptr) return 0;
    // Reads the attack marks on the map, so the cells must have been built for this same weapon
    // and squad beforehand.
    if (!IsCellAttackMarked(target->State().x, target->State().y)) {
        if (reason != nullptr) *reason |= kWeaponNoTarget;
        return 0;
    }
    return TestHostileOnMarkedCell(target, reason);
}

int32_t MarkedReachTest::TestHostileOnMarkedCell(TagDun* target, uint32_t* reason) {
    if (tag_ == nullptr || target == nullptr || weapon_ == nullptr) return 0;
    return TerrainReach(target, true, reason, [this](int32_t terrain) {
        int8_t& rank = terrainRanks_[static_cast<size_t>(terrain)];
        // The looked-up rank is kept, so later targets on the same terrain skip the query. The
        // object therefore fits one unit and weapon, and goes stale if that weapon's ranks change.
        if (rank < 0) rank = static_cast<int8_t>(GetWeaponTerrainRank(unit_, weapon_, terrain, kWeaponSourceAll));
        return rank;
    });
}

// Builds a new test per call and so looks the rank up again each time. For many targets, keep one
// MarkedReachTest as CanUseWeaponOnAnyTarget does.
int32_t IsTargetInMarkedRange(TagDun* tag, Coordinator* unit, int32_t slot, TagDun* target, uint32_t* reason) {
    return MarkedReachTest(tag, unit, slot).Test(target, reason);
}

// Joins the usability of the weapon with a search for at least one squad it can hit. A usability
// result other than 1 is returned unchanged; 1 becomes 0 when no target is found. No first slot is
// passed on, so a follow-up is not charged for the attack before it.
int32_t CanUseWeaponOnAnyTarget(TagDun* tag, Coordinator* unit, int32_t slot, int32_t moved, int32_t useKind,
                                uint32_t* reasons) {
    uint32_t bits = 0;
    const int32_t usable = CanUseWeapon(tag, unit, slot, moved, useKind, -1, &bits);
    // Without a reason word the target search could not change an unusable result, so it is left
    // out. With one, the search still runs so that the word also tells about targets.
    if (usable != 1 && reasons == nullptr) return usable;
    // The marks have to be laid before the loop, because the reach test reads them for every
    // target.
    BuildWeaponRangeCells(tag, unit, slot, nullptr, false);
    std::array<TagDun*, kMaxCollectedSquads> targets{};
    const int32_t n = CollectRelatedSearchableSquads(tag, targets);
    MarkedReachTest reaches(tag, unit, slot);
    bool found = false;
    bool terrainFailed = false;
    for (int32_t i = 0; i < n && !found; ++i) {
        uint32_t reason = 0;
        found = reaches.Test(targets[static_cast<size_t>(i)], &reason) == 1;
        // Remembers whether some target failed on terrain alone. If nothing is reachable, the
        // reason then names the terrain instead of claiming that no target is there.
        terrainFailed = terrainFailed || (reason & kWeaponTerrain) != 0;
    }
    if (!found) bits |= terrainFailed ? kWeaponTerrain : kWeaponNoTarget;
    if (reasons != nullptr) *reasons = bits;
    if (usable == 1) return found ? 1 : 0;
    return usable;
}

int32_t ListAttackWeapons(TagDun* tag, Coordinator* unit, int32_t moved, WeaponStates& states,
                          WeaponReasons& reasons) {
    // The reason word is always passed, so the range cells are built and the targets searched for
    // every present weapon, even one already found unusable.
    return FillSlotStates(unit, states.data(), reasons.data(), [&](int32_t slot, uint32_t& reason) {
        return CanUseWeaponOnAnyTarget(tag, unit, slot, moved, kUseOwnAttack, &reason) == 1;
    });
}

const std::array<WeaponChoiceEntry, kWeaponSlotCount>& GetWeaponChoiceTable() { return g_weaponChoice; }

// Picks a slot among those with state 1 and returns -1 when none qualifies. The callers here pass
// kind 0 for a support attack, 1 for a second attack and 2 for a counter. It forecasts each slot's
// damage, classes its remaining uses, then prefers a kill by a weapon with uses to spare over raw
// damage. The details stay in the shared choice table.
int32_t ChooseBestWeapon(TagDun* attackerTag, Coordinator* attacker, TagDun* targetTag, Coordinator* target,
                         int32_t choiceKind, const WeaponStates& states, int32_t* expectedDamage, TagDun* mainTag,
                         int32_t firstSlot) {
    g_weaponChoice.fill(WeaponChoiceEntry{0, 0, -1, 0, 0, 0});
    if (expectedDamage != nullptr) *expectedDamage = 0;
    RobotObject* targetRobot = target != nullptr ? target->robot : nullptr;
    auto forecast = [&](TagDun* tag, Coordinator* unit, int32_t slot, int32_t kind) {
        if (unit == nullptr) return 0;
        return ForecastDamage(tag, unit, unit->robot, UsableWeapon(unit, slot), targetTag, target, targetRobot, kind,
                              0);
    };
    // Damage expected from the attack that comes first: the main squad's for a support attack, the
    // unit's own for a second attack, 0 for a counter. It counts only towards the kill test. With
    // target HP 5000 and a base of 3200, a weapon forecast at 1900 is marked as killing.
    int32_t base = 0;
    if (choiceKind == 0 && mainTag != nullptr) base = forecast(mainTag, mainTag->Unit(), firstSlot, 0);
    if (choiceKind == 1) base = forecast(attackerTag, attacker, firstSlot, 1);
    const int32_t targetHp = GetHp(target);
    SlotOrder order;
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        if (states[static_cast<size_t>(slot)] != 1) continue;
        const WeaponRecord* weapon = UsableWeapon(attacker, slot);
        int32_t uses = 0;
        if (WeaponUsesAmmo(weapon)) {
            uses = ShotsLeft(attacker, slot);
        } else {
            const int32_t cost = GetWeaponEnCostB(attacker, weapon, kWeaponSourceAll);
            // A weapon without EN cost would divide by zero, so it gets 999 uses and falls into
            // the highest class. Otherwise EN 100 at cost 30 gives 3 uses.
            uses = cost == 0 ? 999 : GetEn(attacker) / cost;
        }
        // The first attack takes one use of this slot. If that was the last one, the class becomes
        // -1 and the slot drops out.
        if (choiceKind == 1 && slot == firstSlot) --uses;
        const int32_t usesClass = UsesClass(uses);
        if (usesClass < 0) continue;
        const int32_t damage = forecast(attackerTag, attacker, slot, choiceKind);
        g_weaponChoice[static_cast<size_t>(slot)] = WeaponChoiceEntry{
            1, static_cast<int16_t>(base + damage >= targetHp ? 1 : 0), damage, usesClass, 0,
            static_cast<int16_t>(IsCounterWeapon(attacker, weapon) ? 1 : 0)};
        order.Push(slot);
    }
    const auto entry = [](int32_t slot) -> const WeaponChoiceEntry& { return g_weaponChoice[static_cast<size_t>(slot)]; };
    // Falling damage, the lower slot first among equals.
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return entry(a).expectedDamage > entry(b).expectedDamage; });
    int32_t chosen = -1;
    // A single candidate is taken as it is, even with one use left and no kill.
    if (order.count == 1) chosen = order.slots[0];
    if (order.count > 1) {
        // Rising damage: the lower slot first among equals here too.
        SlotOrder rising = order;
        std::stable_sort(rising.begin(), rising.end(), [&](int32_t a, int32_t b) {
            return entry(a).expectedDamage < entry(b).expectedDamage ||
                   (entry(a).expectedDamage == entry(b).expectedDamage && a < b);
        });
        const auto first = [&](const SlotOrder& slots, auto&& test) {
            const auto it = std::find_if(slots.begin(), slots.end(), test);
            return it != slots.end() ? *it : -1;
        };
        // With a kill in reach, the weakest sufficient weapon is wanted, so these searches go
        // through rising damage.
        if (std::any_of(order.begin(), order.end(), [&](int32_t s) { return entry(s).kills != 0; })) {
            // A counter first looks for a killing weapon that is marked as a counter weapon and
            // has at least two uses left.
            if (choiceKind == 2) {
                chosen = first(rising, [&](int32_t s) {
                    return entry(s).kills != 0 && entry(s).usesClass >= 1 && entry(s).counter != 0;
                });
            }
            // Plentiful weapons come first. A kill for 6000 with 2 uses left (class 1) loses to
            // one for 7000 with 10 uses (class 3), because class 1 is tried only after this loop.
            // A killing weapon on its last use is not picked here and leaves the choice to the
            // damage search below.
            for (int32_t atLeast : {4, 3, 2}) {
                if (chosen >= 0) break;
                chosen = first(rising, [&](int32_t s) { return entry(s).kills != 0 && entry(s).usesClass >= atLeast; });
            }
            if (chosen < 0) chosen = first(rising, [&](int32_t s) { return entry(s).kills != 0 && entry(s).usesClass == 1; });
        }
        // Nothing chosen yet, so take the highest damage: first among weapons with at least five
        // uses, then three, then exactly two.
        for (int32_t atLeast : {3, 2}) {
            if (chosen >= 0) break;
            chosen = first(order, [&](int32_t s) { return entry(s).usesClass >= atLeast; });
        }
        if (chosen < 0) chosen = first(order, [&](int32_t s) { return entry(s).usesClass == 1; });
        // Only weapons on their last use remain at this point, and the strongest of them is taken.
        if (chosen < 0) chosen = order.slots[0];
    }
    // Reports the chosen weapon's own damage without the base from the first attack. With nothing
    // chosen it stays at the 0 set on entry.
    if (chosen >= 0 && expectedDamage != nullptr) *expectedDamage = entry(chosen).expectedDamage;
    return chosen;
}

namespace rask::mt {

int32_t ListCounterWeapons(TagDun* tag, int32_t unitSlot, TagDun* attacker, WeaponStates& states, int32_t& chosen,
                           WeaponReasons& reasons) {
    chosen = -1;
    Coordinator* unit = tag != nullptr ? tag->SlotAt(unitSlot) : nullptr;
    const bool locked = IsCounterBlocked(tag) != 0;
    const int32_t count = FillSlotStates(unit, states.data(), reasons.data(), [&](int32_t slot, uint32_t& reason) {
        // The lock is tested last, so a blocked squad gets state 0 for all its weapons while their
        // reasons are still worked out. The reach is tested only for a weapon that is otherwise
        // usable, so its bits never join other reasons.
        return CanUseWeapon(tag, unit, slot, 0, kUseCounter, -1, &reason) == 1 &&
               IsTargetInReach(tag, unit, slot, attacker, &reason) == 1 && !locked;
    });
    chosen = ChooseBestWeapon(tag, unit, attacker, attacker != nullptr ? attacker->Unit() : nullptr, 2, states,
                              nullptr, nullptr, -1);
    return count;
}

}  // namespace rask::mt

namespace {

void ClearRecord(FollowUpRecord& record) {
    record = FollowUpRecord{};
    // Slot 0 is a real weapon slot, so no slot has to be written as -1.
    record.chosenSlot = -1;
    record.firstSlot = -1;
    record.expectedDamage = 0;
}

// Tries every slot of the candidate's unit for the use kind against the target; true when one is usable.
bool FillStates(TagDun* tag, Coordinator* unit, int32_t useKind, int32_t firstSlot, TagDun* target,
                FollowUpRecord& out) {
    return FillSlotStates(unit, out.states, out.reasons, [&](int32_t slot, uint32_t& reason) {
        return CanUseWeapon(tag, unit, slot, 0, useKind, firstSlot, &reason) == 1 &&
               IsTargetInReach(tag, unit, slot, target, &reason) == 1;
    }) > 0;
}

// Expects the record's tag, unit and states to be filled already. The states are copied because
// the record keeps a plain array while ChooseBestWeapon takes a WeaponStates.
int32_t ChooseFor(FollowUpRecord& out, TagDun* target, int32_t kind, TagDun* mainTag, int32_t firstSlot) {
    WeaponStates states{};
    std::copy(std::begin(out.states), std::end(out.states), states.begin());
    int32_t damage = 0;
    const int32_t slot = ChooseBestWeapon(out.tag, out.unit, target, target != nullptr ? target->Unit() : nullptr, kind,
                                          states, &damage, mainTag, firstSlot);
    out.chosenSlot = static_cast<int16_t>(slot);
    out.expectedDamage = damage;
    return slot;
}

}  // namespace

// Tests whether the squad's first unit may attack the same target again after firing firstSlot. It
// needs a present first weapon that is no map weapon, a non-zero second-attack effect against this
// target, and at least one weapon that can follow.
int32_t EvaluateSecondAttack(TagDun* tag, int32_t firstSlot, TagDun* target, FollowUpRecord& out) {
    ClearRecord(out);
    Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    const WeaponRecord* first = UsableWeapon(unit, firstSlot);
    if (!IsWeaponPresent(unit, first) || IsMapWeapon(first) || target == nullptr) return 0;
    EffectSubject subject{tag, unit};
    const UnitEffectParams* context = subject.GetEffectParamsAgainst(EffectSubject{target, target->Unit()});
    if (context == nullptr) return 0;
    int32_t total = 0;
    // The effect may come from any of the lists, so their values are added up; a total of 0 means
    // no second attack.
    for (const auto& list : context->lists) total += list.Slot(kSecondAttackSlot).value;
    if (total == 0) return 0;
    // From here on the record is partly filled even when the weapon search fails, so callers must
    // go by the return value.
    out.tag = tag;
    out.unit = unit;
    if (!FillStates(tag, unit, kUseFollowUp, firstSlot, target, out)) return 0;
    out.valid = 1;
    out.ownFollowUp = 1;
    ChooseFor(out, target, 1, nullptr, firstSlot);
    out.firstSlot = firstSlot;
    out.ailmentKind = first->ailmentKind;
    return 1;
}

// Tests one squad as support for the attacker's shot. The candidate must be directly next to the
// attacker, on the same side, not aboard, with an action and a support attack left, and under the
// same kind of control, AI or not. The record is cleared first, so a refusal on any of these
// conditions leaves it empty.
int32_t EvaluateSupportAttacker(TagDun* attacker, int32_t slot, TagDun* target, TagDun* candidate,
                                FollowUpRecord& out) {
    ClearRecord(out);
    if (attacker == nullptr || candidate == nullptr || candidate == attacker) return 0;
    Coordinator* unit = candidate->Unit();
    if (unit == nullptr || GetTagPairDistance(attacker, candidate) != 1 || !HasActionLeft(candidate)) return 0;
    if (PilotHasSkill(unit->pilot, kSkillSupportAttack) == 0 || SupportAttacksLeft(unit) == 0) return 0;
    if (rask::mt::IsTagAboard(candidate) || candidate->State().side != attacker->State().side) return 0;
    if (rask::mt::IsSupportAttackBlocked(candidate) != 0 || IsAiControlled(candidate) != IsAiControlled(attacker)) {
        return 0;
    }
    if (!CanStandOnLayerOf(candidate, attacker)) return 0;
    Coordinator* attackerUnit = attacker->Unit();
    const WeaponRecord* weapon = UsableWeapon(attackerUnit, slot);
    if (IsMapWeapon(weapon)) return 0;
    if (IsComboWeapon(weapon)) {
        ComboWeaponMembers members{};
        GetComboWeaponMembers(attackerUnit, slot, members);
        for (int32_t i = 0; i < members.count; ++i) {
            // A robot that takes part in the combination attack cannot also support it. The match
            // is by robot id, not by squad.
            if (members.robotIds[i] == Coordinator::GetRobotId(unit)) return 0;
        }
    }
    out.tag = candidate;
    out.unit = unit;
    if (!FillStates(candidate, unit, kUseSupport, -1, target, out)) return 0;
    out.valid = 1;
    // The attacker and its slot go along so that the kill test counts the main attack's damage as
    // well.
    ChooseFor(out, target, 0, attacker, slot);
    return 1;
}

int32_t EvaluateSupportAttacks(TagDun* tag, int32_t firstSlot, TagDun* target, int32_t,
                               std::span<FollowUpRecord, kFollowUpRecords> out) {
    for (FollowUpRecord& record : out) ClearRecord(record);
    Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (!IsWeaponPresent(unit, UsableWeapon(unit, firstSlot))) return 0;
    std::array<TagDun*, kMaxCollectedSquads> squads{};
    const int32_t n = CollectSameSideSquads(tag, true, squads);
    int32_t count = 0;
    // One record stays reserved for the unit's own second attack, which is added after the
    // supporters.
    for (int32_t i = 0; i < n && count < kFollowUpRecords - 1; ++i) {
        // A refused candidate does not advance the count, so the next one reuses its record.
        // Entries at or beyond the returned count may hold leftovers and must be ignored.
        if (EvaluateSupportAttacker(tag, firstSlot, target, squads[static_cast<size_t>(i)], out[static_cast<size_t>(count)]) != 0) {
            ++count;
        }
    }
    // Evaluated in a local record so that a failed second attack writes nothing into the output.
    FollowUpRecord second{};
    if (EvaluateSecondAttack(tag, firstSlot, target, second) != 0) out[static_cast<size_t>(count++)] = second;
    return count;
}

// The unit's own second attack always wins. Otherwise the supporter with the most support attacks
// left is taken if no other has as many, and a tie is settled by expected damage. An empty list
// gives -1.
int32_t PickFollowUpAttack(std::span<const FollowUpRecord> records) {
    if (records.empty()) return -1;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].ownFollowUp != 0) return static_cast<int32_t>(i);
    }
    int32_t best = -1;
    int32_t most = -1;
    bool unique = false;
    for (size_t i = 0; i < records.size(); ++i) {
        const int32_t left = SupportAttacksLeft(records[i].unit);
        if (left > most) {
            most = left;
            best = static_cast<int32_t>(i);
            unique = true;
        } else if (left == most) {
            // Only a tie with the current maximum counts: 1, 2 ends unique, 1, 2, 2 does not, and
            // a later 3 makes it unique again.
            unique = false;
        }
    }
    if (unique) return best;
    // The damage comparison runs over all records, not just the tied ones, and the earlier record
    // wins among equals.
    best = 0;
    for (size_t i = 1; i < records.size(); ++i) {
        if (records[i].expectedDamage > records[static_cast<size_t>(best)].expectedDamage) best = static_cast<int32_t>(i);
    }
    return best;
}

// True when all members of the row are on the map, on the user's side, not aboard another squad,
// free of the fixed ids and standing in one connected group. This has to hold before members are
// tested for starting or firing the weapon.
bool CheckComboFormation(int32_t row, TagDun* user, Coordinator* userUnit) {
    // A unit outside a squad (the intermission's) stands in no formation.
    if (user == nullptr || !IsOutsideFixedIds(user)) return false;
    ComboMemberRecord members[kComboMembersMax]{};
    const int32_t count = ListComboMembersOnMap(row, members);
    if (count <= 0) return false;
    const std::span<const ComboMemberRecord> listed(members, static_cast<size_t>(count));
    for (const ComboMemberRecord& member : listed) {
        // These checks also guarantee a tag for every member, which the position search below
        // relies on.
        if (member.status != 0 || member.tag == nullptr || !IsOutsideFixedIds(member.tag)) return false;
        if (rask::mt::IsTagAboard(member.tag) || member.tag->State().side != user->State().side) return false;
    }
    for (const ComboMemberRecord& member : listed) {
        // Only the entry of the user's own unit decides this. Its anywhere mark lifts the need to
        // stand together, but not the checks above.
        if (member.unit == userUnit && member.anywhere != 0) return true;
    }
    // Neighbours stand in the eight surrounding cells; grow the reached set from the first member.
    std::array<bool, kComboMembersMax> reached{};
    std::array<bool, kComboMembersMax> expanded{};
    reached[0] = true;
    // Each pass spreads from one reached member, so as many passes as members are enough. Members
    // at (3,3), (4,4) and (5,5) form a group: the first reaches the second and the second reaches
    // the third, though the outer two are not neighbours.
    for (int32_t pass = 0; pass < count; ++pass) {
        int32_t next = -1;
        for (int32_t i = 0; i < count && next < 0; ++i) {
            if (reached[static_cast<size_t>(i)] && !expanded[static_cast<size_t>(i)]) next = i;
        }
        if (next < 0) break;
        expanded[static_cast<size_t>(next)] = true;
        const TagMapState& from = listed[static_cast<size_t>(next)].tag->State();
        for (int32_t i = 0; i < count; ++i) {
            const TagMapState& to = listed[static_cast<size_t>(i)].tag->State();
            if (std::abs(from.x - to.x) <= 1 && std::abs(from.y - to.y) <= 1) reached[static_cast<size_t>(i)] = true;
        }
    }
    // Only the first count entries matter; in a row of two members the third one stays false.
    return std::all_of(reached.begin(), reached.begin() + count, [](bool r) { return r; });
}

// A check without map positions: the unit must be allowed to start the combination, and every
// member robot must be found by id. A present weapon that is no combination weapon counts as
// ready. Formation, ammunition, EN and Will play no part.
bool IsComboWeaponReady(Coordinator* unit, int32_t slot) {
    const WeaponRecord* weapon = UsableWeapon(unit, slot);
    if (!IsWeaponPresent(unit, weapon)) return false;
    if (!IsComboWeapon(weapon)) return true;
    const int32_t row = GetComboWeaponRow(Coordinator::GetRobotId(unit), slot);
    if (row < 0) return false;
    const ComboWeaponRow& entries = ComboWeaponTable[row];
    for (int32_t i = 0; i < kComboMembersMax; ++i) {
        const ComboWeaponEntry& entry = entries.entries[i];
        if (entry.robotId == -1) break;
        if (entry.robotId == Coordinator::GetRobotId(unit) && entry.mayInitiate == 0) return false;
        if (FindUnitByRobotId(entry.robotId) == nullptr) return false;
    }
    return true;
}

// Unlike IsComboWeaponReady, this requires the members to stand in formation and to have their
// required pilots. It does not look at ammunition, EN or Will, so a slot marked 1 can still fail
// CanUseWeapon.
void ListComboReadiness(TagDun* tag, Coordinator* unit, std::span<uint8_t, kWeaponSlotCount> out) {
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WeaponRecord* weapon = UsableWeapon(unit, slot);
        bool ready = IsWeaponPresent(unit, weapon);
        if (ready && IsComboWeapon(weapon)) {
            const int32_t row = GetComboWeaponRow(Coordinator::GetRobotId(unit), slot);
            ComboMemberRecord members[kComboMembersMax]{};
            const int32_t count = row >= 0 && CheckComboFormation(row, tag, unit) ? ListComboMembersOnMap(row, members) : 0;
            ready = count >= 1 && count <= kComboMembersMax &&
                    MembersCanInitiate(unit, std::span<const ComboMemberRecord>(members, static_cast<size_t>(count)));
        }
        out[static_cast<size_t>(slot)] = ready ? 1 : 0;
    }
}

bool CanStandOnLayerOf(const TagDun* tag, const TagDun* other) {
    if (tag == nullptr || other == nullptr) return false;
    // Tested before the layers, so a cell of terrain value 2 under the other squad admits any
    // squad, even one on layer 3.
    if (GetTagCellTerrainValue(other) == 2) return true;
    const int32_t layer = other->State().layer;
    if (layer == 3 || tag->State().layer == 3) return false;
    // Sharing the layer is enough unless the squad's own cell has terrain value 2; then its way of
    // moving decides.
    if (GetTagCellTerrainValue(tag) != 2 && tag->State().layer == layer) return true;
    const Coordinator* unit = tag->Unit();
    // The remaining cases go by move type. Types 81 to 83 admit only the layers named. Any other
    // type may join layers 1 and 2, and layer 0 only with the robot's move flag 0.
    switch (vela::mt::GetMoveTypeIndex(unit)) {
        case 81: return layer == 0;
        case 82: return layer == 0 || layer == 2;
        case 83: return layer == 2;
        default:
            if (layer == 1 || layer == 2) return true;
            return layer == 0 && unit != nullptr && IsRobotMoveFlag0(unit, unit->robot);
    }
}

// Collects neighbouring squads of the defended side whose first unit has a skill of the support
// defence group and a use left. A non-zero flag or the attacker's active ex action 1 rules all of
// them out. The list stops when the output is full.
int32_t ListSupportDefenders(TagDun* attacker, int32_t flag, TagDun* defended, std::span<SupportDefenderEntry> out) {
    if (flag != 0 || defended == nullptr) return 0;
    if (IsTagExActionActive(attacker, 1)) return 0;
    std::array<TagDun*, kMaxCollectedSquads> squads{};
    const int32_t n = CollectSameSideSquads(defended, false, squads);
    int32_t count = 0;
    for (int32_t i = 0; i < n && static_cast<size_t>(count) < out.size(); ++i) {
        TagDun* candidate = squads[static_cast<size_t>(i)];
        Coordinator* unit = candidate->Unit();
        if (candidate == defended || unit == nullptr || GetTagPairDistance(candidate, defended) != 1) continue;
        if (IsTagExcludedFromSearch(candidate)) continue;
        if (!PilotHasSkillGroup(unit->pilot, kSkillGroupSupportDefence) || SupportDefencesLeft(unit) == 0) continue;
        if (rask::mt::IsSupportDefenceBlocked(candidate) != 0 || !CanStandOnLayerOf(candidate, defended)) continue;
        out[static_cast<size_t>(count++)] = {candidate, unit, 0};
    }
    return count;
}

int32_t ListDefenceCandidates(TagDun* attacker, int32_t flag, TagDun* defended, Coordinator* defendedUnit,
                              std::span<SupportDefenderEntry, kSupportDefenders> out) {
    if (defended == nullptr) return 0;
    int32_t count = 0;
    Coordinator* own = defended->Unit();
    const bool exActionOne = IsTagExActionActive(attacker, 1);
    // When the attacked unit is not its squad's first unit, that first unit may step in. It needs
    // skill 36 itself, where neighbouring squads pass with any skill of the group.
    if (flag == 0 && own != nullptr && own != defendedUnit && PilotHasSkill(own->pilot, kSkillSupportDefence) != 0 &&
        SupportDefencesLeft(own) != 0 && rask::mt::IsSupportDefenceBlocked(defended) == 0 && !exActionOne) {
        out[static_cast<size_t>(count++)] = {defended, own, 1};
    }
    // Neighbours are written behind the own unit, so that one stays at index 0 and the total still
    // fits the output.
    return count + ListSupportDefenders(attacker, flag, defended, std::span(out).subspan(static_cast<size_t>(count)));
}

// Lists the candidates, forecasts what each would suffer, then picks in two rounds. The return
// value is the number of candidates, while choice is the index of the pick or -1, so a positive
// count does not mean that someone defends.
int32_t ChooseSupportDefender(TagDun* attacker, int32_t action, int32_t slot, int32_t option, TagDun* defended,
                              int32_t unitSlot, std::span<SupportDefenderEntry, kSupportDefenders> candidates,
                              std::span<SupportDefenderOutcome, kSupportDefenders> forecasts, int32_t& choice) {
    choice = -1;
    const int32_t count = ListDefenceCandidates(attacker, 0, defended, defended != nullptr ? defended->SlotAt(unitSlot) : nullptr,
                                                candidates);
    for (int32_t i = 0; i < count; ++i) {
        const SupportDefenderEntry& candidate = candidates[static_cast<size_t>(i)];
        SupportDefenderOutcome& result = forecasts[static_cast<size_t>(i)];
        result = {0, 0, GetHp(candidate.unit), GetEn(candidate.unit)};
        // Both sequences of the attack are added into one result: damage and EN are summed, and
        // the worse outcome is kept (0 untouched, 1 hit, 2 destroyed).
        for (int32_t sequence : {3, 2}) {
            const SupportDefenceForecast f =
                ForecastSupportDefence(attacker, action, slot, option, defended, unitSlot, candidate.tag, sequence);
            result.outcome = std::max(result.outcome, f.destroyed ? 2 : f.hit ? 1 : 0);
            result.damage += f.damage;
            result.enAfter -= f.enSpent;
        }
        // HP 4000 against 2500 and 2000 damage would end at -500; the clamp makes it 0.
        result.hpAfter = std::clamp(result.hpAfter - result.damage, 0, GetMaxHp(candidate.unit));
    }
    const bool playerGroup = rask::mt::IsSideBelow4(defended);
    auto stateBits = [&](int32_t i) {
        const RobotData* data = candidates[static_cast<size_t>(i)].unit->robot != nullptr
                                    ? candidates[static_cast<size_t>(i)].unit->robot->data
                                    : nullptr;
        return data != nullptr ? data->stateWord & 0xC0000u : 0u;
    };
    int32_t best = -1;
    for (int32_t i = 0; i < count; ++i) {
        const SupportDefenderOutcome& f = forecasts[static_cast<size_t>(i)];
        // The first round accepts only candidates that come through without a hit or damage, and
        // takes the one with the most EN left. On sides outside the group below 4, a robot whose
        // two state bits read 0x80000 is passed over.
        if (f.outcome != 0 || f.damage != 0 || (!playerGroup && stateBits(i) == 0x80000u)) continue;
        if (best < 0 || f.enAfter > forecasts[static_cast<size_t>(best)].enAfter) best = i;
    }
    if (best < 0) {
        for (int32_t i = 0; i < count; ++i) {
            const SupportDefenderOutcome& f = forecasts[static_cast<size_t>(i)];
            // The second round compares remaining HP. For sides below 4, a candidate that would be
            // hit is still refused. Other sides accept a hit or even a loss, except for robots in
            // state 0x80000 and, when they would be hit, those in state 0x40000.
            const bool eligible = playerGroup ? f.outcome == 0
                                              : stateBits(i) != 0x80000u && !(f.outcome != 0 && stateBits(i) == 0x40000u);
            if (!eligible) continue;
            if (best < 0 || f.hpAfter > forecasts[static_cast<size_t>(best)].hpAfter) best = i;
        }
    }
    choice = best;
    return count;
}

int32_t GetTagSurroundLevel(const TagDun* tag) {
    return tag != nullptr ? static_cast<int32_t>((tag->State().stateFlags & kSurroundBits) >> kSurroundShift) : 0;
}

int32_t GetSurroundLevel(TagDun* target, TagDun* attacker) {
    if (target == nullptr || attacker == nullptr) return 0;
    // The attacker itself is not counted. If it and two more squads of its side stand next to the
    // target, the count is 2 and the level 1.
    return SurroundLevelOf(CountAdjacentOfSide(target, attacker->State().side, attacker));
}

int32_t GetSurroundGrade(TagDun* target, TagDun* attacker) {
    if (target == nullptr || HasPartSurroundImmunity(target->Unit())) return 0;
    return GetSurroundLevel(target, attacker);
}

void UpdateSurroundLevels(TagDun* attacker, TagDun* target) {
    ClearAllSurround();
    if (attacker == nullptr || target == nullptr) return;
    // The target's level goes through GetSurroundGrade and so respects immunity from parts; the
    // attacker's is the plain count.
    SetSurround(target, GetSurroundGrade(target, attacker));
    SetSurround(attacker, GetSurroundLevel(attacker, target));
}

// Sets the level of every related squad as if the given squad were attacking. It first counts, per
// map cell, how many other squads of its side are adjacent, then reads each target's level from
// its cell, which avoids measuring every pair.
void UpdateSurroundLevelsForSide(TagDun* tag, int32_t width, int32_t height) {
    ClearAllSurround();
    if (tag == nullptr) return;
    // Keeps every index y * width + x inside the fixed-size count array.
    width = std::clamp(width, 0, kMapMaxWidth);
    height = std::clamp(height, 0, kMapMaxHeight);
    std::array<uint8_t, kMapMaxCells> counts{};
    std::array<TagDun*, kMaxCollectedSquads> squads{};
    int32_t n = CollectSameSideSquads(tag, false, squads);
    for (int32_t i = 0; i < n; ++i) {
        const TagDun* own = squads[static_cast<size_t>(i)];
        // The acting squad is left out, as the attacker is in GetSurroundLevel.
        if (own == tag) continue;
        constexpr int32_t kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : kNeighbours) {
            const int32_t x = own->State().x + d[0];
            const int32_t y = own->State().y + d[1];
            // Without the bounds test a neighbour past the edge would count for another row: at
            // width 20, x 20 in row 4 has index 100, which is the cell x 0 in row 5.
            if (x >= 0 && y >= 0 && x < width && y < height) ++counts[static_cast<size_t>(y * width + x)];
        }
    }
    // Reuses the same array; the own squads are no longer needed once their neighbours are
    // counted.
    n = CollectRelatedSearchableSquads(tag, squads);
    for (int32_t i = 0; i < n; ++i) {
        TagDun* enemy = squads[static_cast<size_t>(i)];
        const int32_t x = enemy->State().x;
        const int32_t y = enemy->State().y;
        if (HasPartSurroundImmunity(enemy->Unit()) || x < 0 || y < 0 || x >= width || y >= height) continue;
        SetSurround(enemy, SurroundLevelOf(counts[static_cast<size_t>(y * width + x)]));
    }
}

// Each first unit of the group whose robot has ability bit 52 adds one point per five units
// present. With 13 units and two such robots the bonus is 2 * (13 / 5) = 4.
int32_t GetSideAuraHitBonus(TagDun* tag) {
    std::array<TagDun*, kMaxCollectedSquads> squads{};
    const int32_t n = CollectSameGroupSquads(tag, false, squads);
    int32_t holding = 0;
    int32_t aura = 0;
    for (int32_t i = 0; i < n; ++i) {
        const Coordinator* unit = squads[static_cast<size_t>(i)]->Unit();
        if (unit == nullptr) continue;
        ++holding;
        if (unit->robot != nullptr && unit->robot->data != nullptr && unit->robot->data->abilityBits.Test(52)) ++aura;
    }
    // The division comes first and drops the remainder, so fewer than five units give no bonus;
    // multiplying first would change the result.
    return aura == 0 ? 0 : aura * (holding / 5);
}
