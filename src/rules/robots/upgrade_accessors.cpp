/*
 * Reads and writes a robot's upgrade levels and answers small questions about its ability, HP,
 * parts and effects. The levels are packed as nibbles in the robot record, and one table of byte
 * and shift serves both the getter and the setter. The full-upgrade functions build on that
 * getter: they test the five stat levels, then clear or re-check the stored ability over a unit
 * and its linked units. The HP comparisons share one reader that fails when the robot has no data.
 * The part functions turn a temporary part into a permanent one, unequipping it first and putting
 * it back into the same slot.
 */
#include "rules/robots/upgrade_accessors.h"

#include "app/progress/game_progress.h"
#include "data/director/director_of_coordinator.h"
#include "data/units/container_of_coordinator.h"
#include "data/squads/linked_units.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_conditions.h"
#include "rules/effects/effect_front_ends.h"
#include "rules/effects/effect_unit_helpers.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/custom_bonus.h"
#include "rules/robots/robot_ability_bits.h"
#include "rules/robots/robot_values.h"
#include "rules/roster/unit_finders.h"
#include "rules/roster/unit_masks.h"
#include "rules/tables/ability_texts.h"
#include "rules/parts/part_equip.h"
#include "unitdev/rules/tac_customise.h"

namespace {

// Effect slots of types 38 and 39.
constexpr int32_t kMaxWillSlots[2] = {13, 14};
// The level the five stats must reach before the robot ability is granted or reported as pending.
constexpr int32_t kFullUpgradeLevel = 5;
// Compared with IdFamily of the robot id, not with the id itself.
constexpr int32_t kDoubledAbilityFamilies[2] = {0x32A0, 0x0C20};
constexpr uint8_t kAbilityEntryUsableByUnit = 0x08;
constexpr int32_t kCanAttackAgainType = 112;
// Bits 0, 1, 3, 5 and 39 of the unit masks: listed, not fixed, with a robot, not a linked crew seat, a first form.
constexpr uint64_t kPartHolderMask = 0x800000002Bull;

// Where the five stat levels live in the upgrade bytes (129..131 of the record): HP the high nibble of 129, EN the
// low and sight the high nibble of 130, mobility the low and armour the high nibble of 131. The low nibble of 129
// is no level.
struct UpgradeNibble {
    int8_t byte;
    int8_t shift;
};
// Indexed by upgrade kind, and the order is not that of the bytes: kind 2 is armour, kind 3
// mobility and kind 4 sight. Reordering the rows would change which stat each kind reads and
// writes.
constexpr UpgradeNibble kUpgradeNibbles[5] = {{0, 4}, {1, 0}, {2, 4}, {2, 0}, {1, 4}};

const RobotData* UpgradeDataOf(const RobotObject* robot) { return robot != nullptr ? robot->data : nullptr; }

// The outputs are set only when true is returned. Because a robot without data fails here, the HP
// tests below are false for it in both directions, so a false "at least" does not prove "below".
bool ComparesHp(const RobotObject* robot, int32_t& hp, int64_t& maxHp) {
    const RobotData* data = UpgradeDataOf(robot);
    if (data == nullptr) return false;
    hp = data->hp;
    maxHp = data->maxHp;
    return true;
}

// The 64-bit maximum makes the product 64-bit, so it cannot overflow before the division. The
// result is cut: 10 percent of 3333 is 333, so 333 HP passes the "at most" test and fails the
// "below" one.
int64_t PercentOfMaxHp(int64_t maxHp, int32_t value) { return value * maxHp / 100; }

}  // namespace

int32_t GetMaxWillBonus(const EffectSubject& subject) {
    int32_t total = 0;
    if (subject.unit != nullptr) {
        // The lookup works on a copy, so the caller's subject stays as it was.
        EffectSubject lookup = subject;
        if (const UnitEffectParams* context = lookup.GetEffectParams(); context != nullptr) {
            for (int32_t slot : kMaxWillSlots) {
                for (const UnitParamList& list : context->lists) total += list.Slot(slot).value;
            }
        }
    }
    // Added even without a unit, since it depends on the squad alone.
    return total + GetTacMaxWillBonus(subject.tag);
}

// The weapon level is not asked, only the five stats, and the lowest decides: levels 5, 5, 5, 5, 4
// fail for n = 5.
bool AreUpgradesAtLeast(const RobotObject* robot, int32_t n) {
    const RobotData* data = UpgradeDataOf(robot);
    if (data == nullptr) return false;
    for (int32_t kind = 0; kind < 5; ++kind) {
        if (GetUpgradeLevelOfKind(robot, kind) < n) return false;
    }
    return true;
}

// Falling below the full level takes the ability away at once. At the full level the check runs
// before the recompute, so that the parameters are worked out from the ability it leaves behind.
void RefreshFullUpgradeAbilityOf(vela::mt::Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->data == nullptr) return;
    if (!AreUpgradesAtLeast(unit->robot, kFullUpgradeLevel)) {
        unit->robot->data->robotAbility = 0;
        return;
    }
    ForwardFullUpgradeBonusCheckOne(unit);
    RecomputeParameters(unit, kRecomputeAll);
}

void RefreshFullUpgradeAbility(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return;
    CoordinatorListMng linked;
    CollectLinkedUnits(unit, linked, 1);
    // If the collection comes back empty, the unit is put in by hand so that it is refreshed in
    // any case.
    if (linked.Count() == 0) linked.Append(unit);
    linked.Begin(nullptr);
    for (vela::mt::Coordinator* each = linked.Next(); each != nullptr; each = linked.Next()) {
        RefreshFullUpgradeAbilityOf(each);
    }
}

bool IsFullUpgradeAbilityPending(const vela::mt::Coordinator* unit) {
    if (unit == nullptr || UpgradeDataOf(unit->robot) == nullptr) return false;
    return unit->robot->data->robotAbility == 0 && AreUpgradesAtLeast(unit->robot, kFullUpgradeLevel);
}

int32_t GetUpgradeLevelOfKind(const RobotObject* robot, int32_t kind) {
    const RobotData* data = UpgradeDataOf(robot);
    return data != nullptr ? GetUpgradeLevelOfKind(*data, kind) : 0;
}

int32_t GetUpgradeLevelOfKind(const RobotData& data, int32_t kind) {
    // An unknown kind reads as 0, the same as a stat without upgrades, and never reaches the
    // five-row table.
    if (kind < 0 || kind > kUpgradeWeaponKind) return 0;
    if (kind == kUpgradeWeaponKind) return data.weaponUpgradeLevel;
    const UpgradeNibble& field = kUpgradeNibbles[kind];
    // The shift binds before the mask. With 0x53 in byte 2, kind 2 reads 5 and kind 3 reads 3.
    return data.upgrades[field.byte] >> field.shift & 0x0F;
}

void SetUpgradeLevelOfKind(RobotData& data, int32_t kind, int32_t level) {
    if (kind < 0 || kind > kUpgradeWeaponKind) return;
    if (kind == kUpgradeWeaponKind) {
        data.weaponUpgradeLevel = static_cast<uint8_t>(level);
        return;
    }
    // A stat level has four bits and wraps beyond 15, so 16 would be stored as 0.
    const auto value = static_cast<uint8_t>(level & 0x0F);
    const UpgradeNibble& field = kUpgradeNibbles[kind];
    uint8_t& byte = data.upgrades[field.byte];
    // Clears only the nibble of this kind, because the other half of the byte belongs to another
    // stat. Setting kind 3 to 7 in 0x53 gives 0x57, and kind 2 keeps its 5.
    byte = static_cast<uint8_t>((byte & ~(0x0F << field.shift)) | value << field.shift);
}

int32_t GetUnitCustomBonusKind(const vela::mt::Coordinator* unit) {
    return unit != nullptr ? GetCustomBonusKind(unit->robot) : 0;
}

int32_t GetRobotBaseValue(const RobotObject* robot) {
    if (robot == nullptr || robot->definition == nullptr) return 0;
    const int32_t base = robot->definition->rewardBase;
    const uint8_t mode = GetGameProgress().gameMode;
    if (mode != 0 && mode != 2) return base;
    // Game modes 0 and 2 raise the base by a fifth, with the fraction cut: 1004 becomes 1204.
    return static_cast<int32_t>(static_cast<float>(base) * 1.2f);
}

int32_t GetUnitRobotByte85(const vela::mt::Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr) return -1;
    return GetRobotDefinitionByte85(unit->robot);
}

uint8_t GetRobotDefinitionByte108(const RobotObject* robot) {
    return robot != nullptr && robot->definition != nullptr ? robot->definition->byte108 : 0;
}

// Returns a factor, so 1 means no change, also for a missing unit or ability. Only an ability
// robot of one of the two listed families gives 2.
int32_t GetRobotAbilityMultiplier(const vela::mt::Coordinator* unit) {
    if (unit == nullptr || !HasRobotAbility(unit->robot) || unit->robot->definition == nullptr) return 1;
    const int32_t family = IdFamily(unit->robot->definition->robotId);
    for (int32_t doubled : kDoubledAbilityFamilies) {
        if (family == doubled) return 2;
    }
    return 1;
}

int32_t BuildAbilityListWithUsability(RobotObject* robot, RobotAbilityList& list) {
    vela::mt::Coordinator* unit = FindUnitOfRobotObject(robot);
    // The list is refreshed first, since the loop relies on bit 0 and the position of its entries.
    const int32_t count = RefreshRobotAbilityFlags(robot, list);
    for (RobotAbilityListEntry& entry : list.entries) {
        if ((entry.flags & 1) == 0) continue;
        const bool usable = IsUnitRobotAbilityUsable(unit, entry.position);
        // The bit is cleared as well as set, so no old answer survives: flags 0x01 become 0x09
        // when usable, and 0x09 falls back to 0x01 when not. The returned count does not depend on
        // it.
        entry.flags = static_cast<uint8_t>(usable ? entry.flags | kAbilityEntryUsableByUnit
                                                  : entry.flags & ~kAbilityEntryUsableByUnit);
    }
    return count;
}

bool HasMarkedEntry(const RobotAbilityList& list) {
    // A list whose first entry lacks bit 0 counts as empty, whatever the later entries hold.
    if ((list.entries[0].flags & 1) == 0) return false;
    for (const RobotAbilityListEntry& entry : list.entries) {
        if ((entry.flags & 1) != 0 && (entry.flags & 2) != 0) return true;
    }
    return false;
}

bool IsHpAtLeast(const RobotObject* robot, int32_t value) {
    int32_t hp = 0;
    int64_t maxHp = 0;
    return ComparesHp(robot, hp, maxHp) && hp >= value;
}

bool IsHpAtMost(const RobotObject* robot, int32_t value) {
    int32_t hp = 0;
    int64_t maxHp = 0;
    return ComparesHp(robot, hp, maxHp) && hp <= value;
}

bool IsHpAtLeastPercent(const RobotObject* robot, int32_t value) {
    int32_t hp = 0;
    int64_t maxHp = 0;
    return ComparesHp(robot, hp, maxHp) && hp >= PercentOfMaxHp(maxHp, value);
}

bool IsHpAtMostPercent(const RobotObject* robot, int32_t value) {
    int32_t hp = 0;
    int64_t maxHp = 0;
    return ComparesHp(robot, hp, maxHp) && hp <= PercentOfMaxHp(maxHp, value);
}

bool IsHpAbovePercent(const RobotObject* robot, int32_t value) {
    int32_t hp = 0;
    int64_t maxHp = 0;
    return ComparesHp(robot, hp, maxHp) && hp > PercentOfMaxHp(maxHp, value);
}

bool IsHpBelowPercent(const RobotObject* robot, int32_t value) {
    int32_t hp = 0;
    int64_t maxHp = 0;
    return ComparesHp(robot, hp, maxHp) && hp < PercentOfMaxHp(maxHp, value);
}

// The outputs are reset before any test, so a failure leaves a null unit and slot -1. Success can
// leave them so too: it means that the part was converted without being taken from a unit.
bool ConfirmTemporaryPart(int32_t kind, vela::mt::Coordinator** outUnit, int32_t* outSlot) {
    if (outUnit != nullptr) *outUnit = nullptr;
    if (outSlot != nullptr) *outSlot = -1;
    if (kind < 1 || kind > 86 || GetPartStockCount(kind) <= 0 || GetTemporaryPartCount(kind) <= 0) return false;
    vela::mt::Coordinator* taken = nullptr;
    int32_t takenSlot = -1;
    // An equipped temporary part is preferred even when others lie unequipped. The first matching
    // slot with a nonzero pool is emptied, and the search stops there.
    if (GetEquippedTemporaryPartCount(kind) > 0) {
        CoordinatorListMng candidates;
        CollectPartHolderCandidates(candidates);
        candidates.Begin(nullptr);
        for (vela::mt::Coordinator* unit = candidates.Next(); unit != nullptr && taken == nullptr;
             unit = candidates.Next()) {
            if (unit->robot == nullptr || unit->robot->data == nullptr) continue;
            for (int32_t slot = 0; slot < 4; ++slot) {
                const PartSlot& part = unit->robot->data->parts[slot];
                if (part.kind != kind || part.pool == 0) continue;
                RemovePartFromSlot(unit, slot);
                taken = unit;
                takenSlot = slot;
                break;
            }
        }
    }
    // Goes on only while fewer temporary parts are equipped than exist: 2 with 1 equipped passes,
    // 2 with 2 equipped does not.
    if (GetEquippedTemporaryPartCount(kind) >= GetTemporaryPartCount(kind)) return false;
    // Read before the exchange and written back after it, so that swapping one temporary part for
    // one in stock leaves the mark as it was.
    const bool newMark = HasPartNewMark(kind);
    RemoveTemporaryPart(kind);
    AddPartStock(kind, 1);
    SetPartNewMark(kind, newMark);
    if (taken != nullptr) {
        // Must come after AddPartStock, so that the permanent part is already in stock when it
        // goes into the slot.
        EquipPartInSlot(taken, takenSlot, kind);
        if (outUnit != nullptr) *outUnit = taken;
        if (outSlot != nullptr) *outSlot = takenSlot;
    }
    return true;
}

// Empties the output, then gathers from the main list and the second list with the same mask. A
// missing main list does not stop the second from being searched; without a director or container
// the result is empty.
int32_t CollectPartHolderCandidates(CoordinatorListMng& out) {
    out.Clear();
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    if (director == nullptr || director->GetContainer() == nullptr) return 0;
    if (CoordinatorListMng* main = vela::mt::FindMainUnitList()) {
        CollectUnitsByMask(*main, out, kPartHolderMask, nullptr);
    }
    CollectUnitsByMask(*director->GetContainer()->GetSecondList(), out, kPartHolderMask, nullptr);
    return out.Count();
}

bool CanAttackAgain(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, vela::mt::Coordinator* opponent,
                    rask::mt::TagDun* opponentTag) {
    EffectSubject subject{tag, unit};
    const UnitEffectParams* context = subject.GetEffectParamsAgainst(EffectSubject{opponentTag, opponent});
    if (context == nullptr) return false;
    const EffectTypeInfo info = GetEffectTypeInfo(kCanAttackAgainType);
    // The list index is checked before it is used, since a type without a valid list must read as
    // no effect.
    return info.list >= 0 && info.list < kEffectListCount && context->lists[info.list].Slot(info.slot).value != 0;
}

void GatherForSubjectWithValue(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, int32_t value) {
    UnitEffectParams context;
    context.Reset(EffectSubject{tag, unit}, EffectSubject{});
    // The mask and value are set after Reset so that it cannot overwrite them. A negative value is
    // stored as its unsigned pattern, -1 as 0xFFFFFFFF.
    context.mask = kEffectMaskOwnMoment;
    context.compareValue = static_cast<uint32_t>(value);
    GatherUnitEffects(context);
}

// Drops the parameters of each side alone as well as those of A against B, so that later reads do
// not rest on values from before the call.
void DropPairEffectParams(vela::mt::Coordinator* unitA, rask::mt::TagDun* tagA, vela::mt::Coordinator* unitB,
                          rask::mt::TagDun* tagB) {
    const EffectSubject a{tagA, unitA};
    const EffectSubject b{tagB, unitB};
    DropEffectParams(a);
    DropEffectParams(b);
    DropEffectParamsAgainst(a, b);
}

bool IsSlot0Unit(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, EffectSubject& outSubject) {
    // Filled before the test, so the caller gets the subject even when the answer is false. The
    // squad's own unit is read only once a map state has been found.
    outSubject = EffectSubject{tag, unit};
    return rask::mt::TagDun::GetMapState(tag) != nullptr && unit != nullptr && tag->Unit() == unit;
}
