/*
 * Folds one effect record at a time into an evaluation context or, for the immediate types,
 * carries it out at once. AccumulateEffect looks up the record's type and hands it to the
 * immediate actions, the distance-based support bonus, the per-weapon accumulators or a single
 * accumulator slot; the last two share MergeEffectInto. The order of records matters: overwriting
 * merges keep the last one, and the ranged weapon selector and the support bonus read what earlier
 * records left in the same context. Immediate actions change units, pilots and robots directly, so
 * evaluating the same record twice performs them twice.
 */
#include "rules/effects/effect_merge.h"

#include <bit>

#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/providers/im_flags.h"
#include "rules/effects/effect_conditions.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/spirits/unit_commands.h"
#include "rules/script_rules/event_services.h"
#include "rules/effects/tag_walk.h"
#include "rules/effects/weapon_selectors.h"

namespace {

using vela::mt::Coordinator;
using rask::mt::TagDun;

// One bit per weapon slot, slot s being bit s; masking with it drops selector bits that have no
// slot.
constexpr uint32_t kAllWeaponSlots = (1u << kWeaponSlotCount) - 1;
constexpr int32_t kSupportBonusSkillGroup = 43;
constexpr int32_t kWeaponPowerSkill = 91;
constexpr int32_t kSupportBonusSlot = 76;   // list 1, type 123
constexpr int32_t kSupportBoostSlot = 92;   // list 1, type 124

// Sums that wrap instead of overflowing (the accumulators are plain 32-bit counters).
int32_t EffectWrapAdd(int32_t a, int32_t b) {
    // Unsigned addition wraps modulo 2^32 where a signed one would be undefined: 2147483647 + 1
    // gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Keeps the low 16 bits and reads them as signed, so 65535 becomes -1 and 40000 becomes -25536.
int16_t EffectKey16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

// Combines one record with what the slot already holds. Merges that accumulate also OR the flags
// together, while Max and the overwriting ones replace them, so there the flags belong to the
// record whose value was kept. The context is only read, for the count register and the subject's
// unit.
void MergeEffectInto(EffectAccumulator& slot, EffectMerge merge, const EffectRecord& record,
                     const UnitEffectParams& context) {
    const int32_t v = record.value;
    const uint8_t f = record.flags;
    switch (merge) {
    case EffectMerge::Add:
        slot.value = EffectWrapAdd(slot.value, v);
        slot.flags |= f;
        break;
    case EffectMerge::ScaledAdd: {
        // Only a param of 1 scales by the count register, and a register of 0 counts as 1: value 5
        // adds 15 at a count of 3, but 5 at a count of 0.
        const int32_t scale = record.param == 1 && context.countRegister != 0 ? context.countRegister : 1;
        const auto scaled = static_cast<int32_t>(static_cast<uint32_t>(v) * static_cast<uint32_t>(scale));
        slot.value = EffectWrapAdd(slot.value, scaled);
        slot.flags |= f;
        break;
    }
    case EffectMerge::PercentFloat:
        // The integer field carries the bit pattern of a float here, so a reader of such a slot
        // has to cast the bits back rather than convert the number. An untouched slot of 0 reads
        // as 0.0f.
        slot.value = std::bit_cast<int32_t>(StackPercentFloat(std::bit_cast<float>(slot.value), v));
        slot.flags |= f;
        break;
    case EffectMerge::PercentInt:
        slot.value = StackPercentInt(slot.value, v);
        slot.flags |= f;
        break;
    case EffectMerge::Max:
        // Strictly greater: on a tie the earlier record's flags stay, and a slot still at 0 never
        // takes a zero or negative value.
        if (v > slot.value) {
            slot.value = v;
            slot.flags = f;
        }
        break;
    case EffectMerge::Overwrite:
        slot.value = v;
        slot.flags = f;
        break;
    case EffectMerge::Or:
        slot.value |= v;
        slot.flags |= f;
        break;
    case EffectMerge::OverwriteLevel:
        slot.value = v;
        slot.flags = f;
        slot.key = EffectKey16(record.param);
        slot.extra = static_cast<uint8_t>(record.weaponSelector & 0xFF);
        break;
    case EffectMerge::OverwriteKey:
        slot.value = v;
        slot.flags = f;
        slot.key = EffectKey16(record.param);
        break;
    case EffectMerge::AddKey:
        slot.value = EffectWrapAdd(slot.value, v);
        slot.flags |= f;
        slot.key = EffectKey16(record.param);
        break;
    case EffectMerge::AddOrSupport:
        if (record.param == 1) {
            // Replaces the sum so far with the support range and leaves the flags alone; the
            // record's own value plays no part. Later records add on top of it.
            slot.value = GetSupportRange(context.subject.unit);
        } else {
            slot.value = EffectWrapAdd(slot.value, v);
            slot.flags |= f;
        }
        break;
    default:
        break;
    }
}

// Type 123: the support bonus by distance between the first subject (the source in the aura pass) and the second.
void ApplySupportBonus(UnitEffectParams& context, const EffectRecord& record) {
    const TagDun* own = context.subject.tag;
    const TagDun* other = context.other.tag;
    if (!IsTagOnMap(own) || !IsTagOnMap(other)) return;
    const int32_t v = record.value;
    const int32_t d = rask::mt::GetTagPairDistance(own, other);
    // The record's value is both the reach and the strength of the bonus: value 3 reaches squads
    // up to distance 3.
    if (d > v) return;
    const Coordinator* unit = context.subject.unit;
    const bool boosted =
        unit != nullptr && GetPilotSkillLevelByGroup(unit->pilot, kSupportBonusSkillGroup) > 0;
    // With value 3 at distance 2 the plain bonus is (6 - 2) * 3 = 12 and fades with distance; the
    // boosted one is 5 * 3 + 10 = 25 anywhere within reach. Past distance 6 the plain bonus turns
    // negative and cannot beat a slot at 0.
    int32_t amount = boosted ? 5 * v + 10 : (6 - d) * v;
    // Read as it stands now, so a boost counts only if its record was applied before this one.
    // ApplyAuraSources zeroes the slot after each source, which keeps one source's boost from
    // leaking into the next. A boost of 20 turns 12 into 12 * 120 / 100 = 14, truncated.
    const int32_t boost = context.lists[1].Slot(kSupportBoostSlot).value;
    if (boost != 0) amount = amount * (boost + 100) / 100;
    EffectAccumulator& slot = context.lists[1].Slot(kSupportBonusSlot);
    // Bonuses from several sources do not add up; the strongest one stays.
    if (amount > slot.value) {
        slot.value = amount;
        slot.flags = 0;
    }
}

// The first spirit slot holding the command; null when none.
SpiritSlot* FindSpiritSlot(PilotData& pilot, int32_t command) {
    // Returns a pointer into the pilot's own data, so callers edit the slot in place. If two slots
    // hold the command, only the first is found.
    for (SpiritSlot& slot : pilot.spirits) {
        if (slot.kind == command) return &slot;
    }
    return nullptr;
}

void ExecuteOnSelf(const EffectSubject& subject, int32_t command) {
    Coordinator* unit = subject.unit;
    if (unit == nullptr) return;
    ExecuteUnitCommandOnSelf(unit, unit->pilot, subject.tag, command);
}

// SP or Will to the unit's pilot, or with param 1 to every crew pilot.
void AddToPilotOrCrew(Coordinator* unit, int32_t value, int32_t param, void (*toPilot)(PilotObject*, int16_t),
                      void (*toCrew)(Coordinator*, int16_t)) {
    // A unit without a main pilot gets nothing, even when the whole crew is meant. The value is
    // narrowed to 16 bits on the way.
    if (unit == nullptr || unit->pilot == nullptr) return;
    if (param == 1) {
        toCrew(unit, static_cast<int16_t>(value));
    } else {
        toPilot(unit->pilot, static_cast<int16_t>(value));
    }
}

void AddSpTo(Coordinator* unit, int32_t value, int32_t param) {
    AddToPilotOrCrew(unit, value, param, [](PilotObject* pilot, int16_t delta) { AddPilotSp(pilot, delta); },
                     &AddCrewSp);
}

void AddWillTo(Coordinator* unit, int32_t value, int32_t param) {
    AddToPilotOrCrew(unit, value, param, &AddPilotWill, &AddCrewWill);
}

void ExecuteOnOtherGroups(const UnitEffectParams& context, int32_t command) {
    // Taken once before the walk, so every squad is compared with the same group whatever the
    // commands change meanwhile.
    const uint16_t ownGroup = GetTagSideGroupMask(context.subject.tag);
    ForEachTagOfSnapshot(rask::mt::InPlayTagList(), [&](TagDun* tag) {
        if (!IsTagOutsideSideGroup(tag, ownGroup)) return false;
        if (Coordinator* unit = tag->Unit()) ExecuteUnitCommandOnSelf(unit, unit->pilot, tag, command);
        return false;
    });
}

// Takes EN from the units of other side groups within the radius around the subject's squad. The
// returned amounts are summed and credited to the subject's unit once, after the walk.
void DrainEn(const UnitEffectParams& context, int32_t amount, int32_t radius) {
    const EffectArea area = MakeEffectArea(context.subject.tag, radius, 1);
    const uint16_t ownGroup = GetTagSideGroupMask(context.subject.tag);
    int32_t total = 0;
    ForEachTagOfSnapshot(rask::mt::InPlayTagList(), [&](TagDun* tag) {
        if (!EffectAreaContains(area, tag) || !IsTagOutsideSideGroup(tag, ownGroup)) return false;
        if (Coordinator* unit = tag->Unit()) total += SubtractUnitEn(unit, amount);
        return false;
    });
    if (total > 0) AddUnitEn(context.subject.unit, total);
}

// Each type gives value and param its own meaning. Types 152, 153 and 154 do what 30, 32 and 33
// do, but to the second subject instead of the first.
void ApplyImmediate(UnitEffectParams& context, const EffectRecord& record) {
    const int32_t v = record.value;
    const int32_t p = record.param;
    Coordinator* unit = context.subject.unit;
    PilotData* pilot = unit != nullptr && unit->pilot != nullptr ? unit->pilot->data : nullptr;
    switch (record.type) {
    case 27:
        if (pilot == nullptr) return;
        // The cost can only go down: with value 30 a cost of 40 becomes 30, while a cost of 20
        // stays.
        if (SpiritSlot* slot = FindSpiritSlot(*pilot, p); slot != nullptr && slot->cost > v) {
            slot->cost = static_cast<uint8_t>(v);
        }
        return;
    case 29:
        if (pilot == nullptr) return;
        // Swaps the command held in the slot, so a later record that looks for the old command no
        // longer finds it here.
        if (SpiritSlot* slot = FindSpiritSlot(*pilot, p)) slot->kind = static_cast<uint8_t>(v & 0xFF);
        return;
    case 30: ExecuteOnSelf(context.subject, v); return;
    case 31: {
        if (unit == nullptr) return;
        const uint8_t list[2] = {static_cast<uint8_t>(v), 0};
        RunSpiritCommandList(unit, list);
        // Set whatever the command did, but not when there is no unit.
        SetImFlag(p);
        return;
    }
    case 32: AddSpTo(unit, v, p); return;
    case 33: AddWillTo(unit, v, p); return;
    case 34:
    case 35:
        if (RobotData* robot = vela::mt::RobotRecordOf(unit)) robot->abilityBits.Set(record.type == 34 ? 24 : 25, true);
        return;
    case 36:
        if (RobotData* robot = vela::mt::RobotRecordOf(unit)) {
            // Clearing comes before setting, so the bit ends up set when value and param name the
            // same one. A negative value clears nothing.
            if (v >= 0) robot->abilityBits.Set(v, false);
            robot->abilityBits.Set(p, true);
        }
        return;
    case 116: ExecuteOnOtherGroups(context, v); return;
    case 117: DrainEn(context, v, p); return;
    case 152: ExecuteOnSelf(context.other, v); return;
    case 153: AddSpTo(context.other.unit, v, p); return;
    case 154: AddWillTo(context.other.unit, v, p); return;
    default: return;
    }
}

}  // namespace

// Percentages compound instead of adding: 20 on top of 10 gives 120 * 110 * 0.01 - 100 = 32. A
// value of 0 changes nothing apart from rounding, and once at -100 the result stays there.
float StackPercentFloat(float old, int32_t value) {
    return static_cast<float>(value + 100) * (old + 100.0f) * 0.01f - 100.0f;
}

// The product is formed in 64 bits because two large 32-bit percentages would overflow. The
// division truncates: 5 on top of 5 gives 105 * 105 / 100 - 100 = 10, not 10.25, so the order of
// stacking can shift the result slightly.
int32_t StackPercentInt(int32_t old, int32_t value) {
    return static_cast<int32_t>((static_cast<int64_t>(value) + 100) * (static_cast<int64_t>(old) + 100) / 100 - 100);
}

// Turns a selector into a slot mask. A non-negative selector already is the mask (5 means slots 0
// and 2); negative ones name all slots or a test run on each weapon. Without a unit or weapon
// table no slot is selected.
uint32_t SelectWeaponSlots(const UnitEffectParams& context, int32_t selector) {
    const Coordinator* unit = context.subject.unit;
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    if (table == nullptr) return 0;
    if (selector >= 0) return static_cast<uint32_t>(selector) & kAllWeaponSlots;
    if (selector == kWeaponSelectAll) return kAllWeaponSlots;
    const bool predicate = (selector >= kWeaponSelectKind1 && selector <= kWeaponSelectByte32) ||
                           (selector >= kWeaponSelectGravity && selector <= kWeaponSelectPlain);
    // A negative selector that names no test is used as a plain bit mask too.
    if (!predicate) return static_cast<uint32_t>(selector) & kAllWeaponSlots;
    uint32_t mask = 0;
    for (int32_t s = 0; s < kWeaponSlotCount; ++s) {
        const WeaponRecord* weapon = table->weapons[s];
        // The tests pass over empty slots, whereas a literal mask or the select-all value can
        // include them.
        if (weapon == nullptr) continue;
        bool take = false;
        switch (selector) {
        case kWeaponSelectByte32: take = WeaponSelectorByte32One(weapon); break;
        case kWeaponSelectNotMap: take = WeaponSelectorNotMapWeapon(weapon); break;
        case kWeaponSelectRanged:
            // Tests the weapon with the range effect gathered so far, so a range record applied
            // later does not change this selection.
            take = WeaponSelectorLongRange(weapon, context.lists[0].weapons[s].slots[kWeaponRange].value);
            break;
        case kWeaponSelectKind0: take = WeaponSelectorKind0(weapon); break;
        case kWeaponSelectKind1: take = WeaponSelectorKind1(weapon); break;
        case kWeaponSelectPlain: take = WeaponSelectorNoFlag40Or2000(weapon); break;
        case kWeaponSelectBeam: take = WeaponSelectorFlag40(weapon); break;
        case kWeaponSelectGravity: take = WeaponSelectorFlag2000(weapon); break;
        default: break;
        }
        if (take) mask |= 1u << s;
    }
    return mask;
}

void ApplyWeaponEffect(UnitEffectParams& context, const EffectRecord& record) {
    const EffectTypeInfo info = GetEffectTypeInfo(record.type);
    if (info.list != kEffectListWeapon) return;
    const uint32_t mask = SelectWeaponSlots(context, record.weaponSelector);
    int32_t level = 0;
    // Type 70 is scaled by the pilot's level in skill 91 and does nothing without it: value 5 at
    // level 3 adds 15 to each selected slot. It is always summed, whatever merge its type lists.
    if (record.type == 70) {
        const Coordinator* unit = context.subject.unit;
        level = unit != nullptr ? PilotHasSkill(unit->pilot, kWeaponPowerSkill) : 0;
        if (level <= 0) return;
    }
    for (int32_t s = 0; s < kWeaponSlotCount; ++s) {
        if ((mask >> s & 1u) == 0) continue;
        EffectAccumulator& slot = context.lists[0].weapons[s].slots[info.slot];
        if (record.type == 70) {
            slot.value = EffectWrapAdd(slot.value, record.value * level);
            slot.flags |= record.flags;
            continue;
        }
        MergeEffectInto(slot, info.merge, record, context);
    }
}

void AccumulateEffect(UnitEffectParams& context, const EffectRecord& record) {
    // Noted before the type is looked up, so even a record whose type merges nothing leaves the
    // mark.
    if ((record.flags & 2u) != 0) context.flaggedMarker = 1;
    const EffectTypeInfo info = GetEffectTypeInfo(record.type);
    // These three kinds must leave before the slot access below, since they do not go through
    // MergeEffectInto, which ignores them.
    switch (info.merge) {
    case EffectMerge::None: return;
    case EffectMerge::Act: ApplyImmediate(context, record); return;
    case EffectMerge::MaxByDistance: ApplySupportBonus(context, record); return;
    default: break;
    }
    if (info.list == kEffectListWeapon) {
        ApplyWeaponEffect(context, record);
        return;
    }
    MergeEffectInto(context.lists[info.list].Slot(info.slot), info.merge, record, context);
}
