/*
 * Gives the rest of the game simple calls into the unit effect system, hiding the UnitEffectParams
 * context. One group gathers a fresh context on the stack under a mask, either to run effects at a
 * turn or battle moment or to read one accumulated value. The other group, including the weapon
 * queries, reads the plain context from GetEffectParams and doesn't gather anything itself. In
 * both, a missing unit leads to a neutral answer, but what counts as neutral differs between
 * functions.
 */
#include "rules/effects/effect_front_ends.h"

#include "rules/providers/battle_side.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/effects/tag_walk.h"
#include "rules/squads/squad_tension.h"

namespace {

using vela::mt::Coordinator;
using rask::mt::TagDun;

constexpr int32_t kTensionEffectType = 57;

// A context on the caller's stack for {tag, unit} alone with an evaluation mask, gathered once.
void GatherFresh(UnitEffectParams& context, TagDun* tag, Coordinator* unit, uint32_t mask, uint32_t compareValue = 0) {
    context.Reset(EffectSubject{tag, unit}, EffectSubject{});
    // Mask and compare value must be in place before the gather, since conditions of kinds 59 and
    // 16 read them.
    context.mask = mask;
    context.compareValue = compareValue;
    GatherUnitEffects(context);
}

int32_t AccumulatedValue(const UnitEffectParams& context, int32_t type) {
    // An effect type is not a slot number; its info names the list and slot where its values add
    // up. A type whose list is out of range reads as 0, which also keeps the array access within
    // bounds.
    const EffectTypeInfo info = GetEffectTypeInfo(type);
    if (info.list < 0 || info.list >= kEffectListCount) return 0;
    return context.lists[info.list].Slot(info.slot).value;
}

void RunTagsInPlay(uint32_t mask) {
    ForEachTagOfSnapshot(rask::mt::InPlayTagList(), [mask](TagDun* tag) {
        if (tag->Unit() != nullptr) RunTagEffectsWithMask(tag, tag->Unit(), mask);
        return false;
    });
}

const UnitEffectParams* PlainContext(Coordinator* unit) { return unit != nullptr ? GetEffectParams(unit, nullptr) : nullptr; }

// The plain context and the weapon's slot; false without either.
bool WeaponContext(Coordinator* unit, const WeaponRecord* weapon, const UnitEffectParams*& context, int32_t& slot) {
    // Nothing is written on this early exit, so callers initialise context and slot first. When
    // the plain context is missing instead, context becomes null and the result is false as well.
    if (unit == nullptr || weapon == nullptr) return false;
    context = PlainContext(unit);
    slot = weapon->slotNumber;
    return context != nullptr;
}

}  // namespace

void RunUnitEffectsWithMask16(TagDun* tag, Coordinator* unit, PilotObject*, int32_t value) {
    UnitEffectParams context;
    // The value becomes the compare value for conditions of kind 16. The context is dropped
    // afterwards, so what matters is what the gather does, not what it accumulates.
    GatherFresh(context, tag, unit, kEffectMaskSpiritCommand, static_cast<uint32_t>(value));
}

void RunTagEffectsWithMask(TagDun* tag, Coordinator* unit, uint32_t mask) {
    UnitEffectParams context;
    GatherFresh(context, tag, unit, mask);
}

void RunTagsInPlayEffectsMask64() { RunTagsInPlay(kEffectMaskBeforeTagTurn); }

void RunTagsInPlayEffectsMask32() { RunTagsInPlay(kEffectMaskTagTurn); }

void RunTagListEffectsMask32(const TagListMng& tags) {
    ForEachTagOfSnapshot(tags, [](TagDun* tag) {
        if (tag->Unit() == nullptr) return false;
        UnitEffectParams context;
        GatherFresh(context, tag, tag->Unit(), kEffectMaskTagTurn);
        // The context is kept here, rather than going through RunTagEffectsWithMask, so that the
        // accumulated tension can be read and added to the tag. RunTagsInPlayEffectsMask32 uses
        // the same mask but doesn't read this value.
        const int32_t tension = AccumulatedValue(context, kTensionEffectType);
        if (tension != 0) AddTagTension(tag, tension);
        return false;
    });
}

void RunBattleSideEffectsMask4(const BattleSide& participantSide, const BattleSide& otherSide, bool sideAFirst) {
    UnitEffectParams context;
    context.Reset(EffectSubject{participantSide.tag, participantSide.units[0]}, EffectSubject{});
    context.mask = kEffectMaskAfterBattle;
    // The flag says whether the participant is side A. Sides A and B keep their places whoever the
    // subject is, so kinds 40 and 41 can tell which of them the subject belongs to. Both must be
    // set before the gather, as battle conditions fail without them.
    context.header.sideA = sideAFirst ? &participantSide : &otherSide;
    context.header.sideB = sideAFirst ? &otherSide : &participantSide;
    GatherUnitEffects(context);
}

void RunBattleResultEffects(const BattleSide& attacker, const BattleSide& defender,
                            const BattleSupportSubject& supportAttack, const BattleSupportSubject& supportDefence,
                            bool scripted) {
    // A scripted battle runs none of these effects, for the supporters either.
    if (scripted) return;
    if (attacker.units[0] != nullptr) RunBattleSideEffectsMask4(attacker, defender, true);
    // The arguments are swapped and the flag is false, so the attacker is still side A while the
    // defender is the subject.
    if (defender.units[0] != nullptr) RunBattleSideEffectsMask4(defender, attacker, false);
    for (const BattleSupportSubject* support : {&supportAttack, &supportDefence}) {
        const EffectSubject& supporter = support->supporter;
        if (supporter.tag == nullptr || supporter.unit == nullptr) continue;
        // The supporter's own effects run first, with no other subject and no battle sides put in
        // the context.
        RunTagEffectsWithMask(supporter.tag, supporter.unit, kEffectMaskAfterBattle);
        UnitEffectParams context;
        // A second context pairs the supporter with the unit it supported, which gives conditions
        // on two subjects something to compare. It has to be a separate one, because the run above
        // had an empty other subject.
        context.Reset(supporter, support->supported);
        context.mask = kEffectMaskAfterBattle;
        GatherAuraEffects(context, false);
    }
}

bool QueryUnitEffectValue(Coordinator* unit, int32_t& out) {
    if (unit == nullptr) return false;
    UnitEffectParams context;
    // Mask 0 means that conditions of kind 59 fail, so effects tied to a particular moment by such
    // a condition stay out. With no tag, area conditions have no centre.
    GatherFresh(context, nullptr, unit, 0);
    const int32_t value = context.GetMotionWillThreshold();
    // Zero is taken as no value: out keeps whatever the caller had in it, so the return value must
    // be checked first.
    if (value == 0) return false;
    out = value;
    return true;
}

int32_t GetUnitSupplyRangeBonus(Coordinator* unit, TagDun* tag) {
    if (unit == nullptr) return 0;
    UnitEffectParams context;
    GatherFresh(context, tag, unit, 0);
    return context.GetSupplyRangeBonus();
}

int32_t GetUnitWillEffectValue(Coordinator* unit, TagDun* tag) {
    if (unit == nullptr) return 0;
    UnitEffectParams context;
    GatherFresh(context, tag, unit, 0);
    // The accumulated value is returned relative to 10: 13 gives 3, and 10 gives 0, the same
    // answer as for a missing unit.
    return context.GetWillEffectValue() - 10;
}

int32_t GetUnitRepairRangeBonus(Coordinator* unit, TagDun* tag) {
    if (unit == nullptr) return 0;
    UnitEffectParams context;
    // The tag is passed along so that conditions on position, side or area can be judged; with a
    // null tag those that need one fail.
    GatherFresh(context, tag, unit, 0);
    return context.GetRepairRangeBonus();
}

int32_t GetUnitRepairPercent(Coordinator* unit, TagDun* tag) {
    if (unit == nullptr) return 0;
    UnitEffectParams context;
    GatherFresh(context, tag, unit, 0);
    return context.GetRepairPercent();
}

bool HasUnitType96(Coordinator* unit) {
    if (unit == nullptr) return false;
    UnitEffectParams context;
    // Gathered without a tag, unlike HasUnitType94, so the result can't depend on where the unit
    // stands.
    GatherFresh(context, nullptr, unit, 0);
    return context.HasType96();
}

bool HasUnitType94(Coordinator* unit, TagDun* tag) {
    if (unit == nullptr) return false;
    UnitEffectParams context;
    GatherFresh(context, tag, unit, 0);
    return context.HasType94();
}

int32_t GetUnitKeyedEffectValue(Coordinator* unit, int32_t key) {
    const UnitEffectParams* context = PlainContext(unit);
    return context != nullptr ? context->GetKeyedValue(key) : 0;
}

bool HasUnitType99Bit0(Coordinator* unit) {
    const UnitEffectParams* context = PlainContext(unit);
    // The argument is a bit mask, so 1 tests bit 0.
    return context != nullptr && context->TestType99Bits(1);
}

bool HasFlaggedEffect(const EffectSubject& subject) {
    UnitEffectParams context;
    context.Reset(subject, EffectSubject{});
    // Just the aura sources are applied to this subject, with no full gather of the unit's own
    // effects, and the marker they leave is read.
    ApplyAuraSources(context);
    return context.flaggedMarker != 0;
}

int32_t GetWeaponAmmoEffect(Coordinator* unit, const WeaponRecord* weapon, int32_t& outPercent) {
    const UnitEffectParams* context = nullptr;
    int32_t slot = 0;
    // Cleared before the lookup, so a failed one gives 0 for both percent and bonus.
    // GetWeaponEnCostEffect differs, using 100 as its neutral percent.
    outPercent = 0;
    if (!WeaponContext(unit, weapon, context, slot)) return 0;
    outPercent = context->GetWeaponAmmoPercent(slot);
    return context->GetWeaponAmmoBonus(slot);
}

int32_t GetWeaponCriticalEffect(Coordinator* unit, const WeaponRecord* weapon) {
    const UnitEffectParams* context = nullptr;
    int32_t slot = 0;
    // The slot comes from the weapon's slot number, so the bonus belongs to that weapon and not to
    // the unit as a whole.
    return WeaponContext(unit, weapon, context, slot) ? context->GetWeaponCriticalBonus(slot) : 0;
}

int32_t GetWeaponHitEffect(Coordinator* unit, const WeaponRecord* weapon) {
    const UnitEffectParams* context = nullptr;
    int32_t slot = 0;
    return WeaponContext(unit, weapon, context, slot) ? context->GetWeaponHitBonus(slot) : 0;
}

int32_t GetWeaponPowerEffect(Coordinator* unit, const WeaponRecord* weapon) {
    const UnitEffectParams* context = nullptr;
    int32_t slot = 0;
    return WeaponContext(unit, weapon, context, slot) ? context->GetWeaponPowerBonus(slot) : 0;
}

int32_t GetWeaponRangeEffect(Coordinator* unit, const WeaponRecord* weapon) {
    const UnitEffectParams* context = nullptr;
    int32_t slot = 0;
    return WeaponContext(unit, weapon, context, slot) ? context->GetWeaponRangeBonus(slot) : 0;
}

int32_t GetWeaponAilmentOverride(Coordinator* unit, const WeaponRecord* weapon) {
    const UnitEffectParams* context = nullptr;
    int32_t slot = 0;
    // Without a context the answer is 0, not the weapon's own ailment.
    if (!WeaponContext(unit, weapon, context, slot)) return 0;
    const auto flags = static_cast<uint32_t>(context->GetWeaponFlagBits(slot));
    if ((flags & 1022u) != 0) {
        for (int32_t bit = 0; bit <= 8; ++bit) {
            if ((flags >> bit & 1u) != 0) return bit;
        }
    }
    return weapon->ailmentKind;
}

namespace {

// The rank a context's terrain bonus gives (5 without a context: no rank is that high).
int32_t TerrainRankEffectOf(const UnitEffectParams* context, int32_t slot, int32_t terrain) {
    // A higher bonus gives a lower number: bonus 2 gives 3, and bonus 0 gives 5, the same as
    // having no context.
    return context != nullptr ? 5 - context->GetWeaponTerrainBonus(slot, terrain) : 5;
}

}  // namespace

int32_t GetWeaponTerrainRankEffect(Coordinator* unit, const WeaponRecord* weapon, int32_t terrain) {
    const UnitEffectParams* context = nullptr;
    int32_t slot = 0;
    // A failed lookup doesn't end the function; it goes on with a null context so that the result
    // is 5.
    if (!WeaponContext(unit, weapon, context, slot)) context = nullptr;
    return TerrainRankEffectOf(context, slot, terrain);
}

WeaponReachEffects GetWeaponReachEffects(Coordinator* unit, const WeaponRecord* weapon) {
    const UnitEffectParams* context = nullptr;
    int32_t slot = 0;
    if (!WeaponContext(unit, weapon, context, slot)) context = nullptr;
    // One context lookup serves the range bonus and all four terrain ranks, with the same results
    // as GetWeaponRangeEffect and GetWeaponTerrainRankEffect called one by one. Without a context
    // the range bonus is 0 and the ranks are 5.
    WeaponReachEffects effects{context != nullptr ? context->GetWeaponRangeBonus(slot) : 0, {}};
    for (int32_t terrain = 0; terrain < 4; ++terrain) {
        effects.terrainRanks[static_cast<size_t>(terrain)] = TerrainRankEffectOf(context, slot, terrain);
    }
    return effects;
}

bool IsWeaponFlag1024Granted(Coordinator* unit, const WeaponRecord* weapon) {
    const UnitEffectParams* context = nullptr;
    int32_t slot = 0;
    // The left side must come first: context is null when it fails, and the short circuit keeps it
    // from being used. The same holds for the two flag tests below.
    return WeaponContext(unit, weapon, context, slot) && context->HasWeaponFlag(slot, 1024);
}

bool IsWeaponFlag65536Granted(Coordinator* unit, const WeaponRecord* weapon) {
    const UnitEffectParams* context = nullptr;
    int32_t slot = 0;
    return WeaponContext(unit, weapon, context, slot) && context->HasWeaponFlag(slot, 65536);
}

bool IsWeaponFlag2048Granted(Coordinator* unit, const WeaponRecord* weapon) {
    const UnitEffectParams* context = nullptr;
    int32_t slot = 0;
    return WeaponContext(unit, weapon, context, slot) && context->HasWeaponFlag(slot, 2048);
}

bool GetWeaponEnCostEffect(Coordinator* unit, const WeaponRecord* weapon, int32_t& outPercent, int32_t& outBonus) {
    const UnitEffectParams* context = nullptr;
    int32_t slot = 0;
    // Neutral values are written first, so the caller can apply both outputs even when the result
    // is false.
    outPercent = 100;
    outBonus = 0;
    if (!WeaponContext(unit, weapon, context, slot)) return false;
    outPercent = context->GetWeaponEnPercent(slot);
    outBonus = context->GetWeaponEnBonus(slot);
    // True means that the cost really changes: 80 percent with bonus 0 is true, 100 percent with
    // bonus 0 is false.
    return outPercent != 100 || outBonus != 0;
}

bool GetWeaponWillEffect(Coordinator* unit, const WeaponRecord* weapon, int32_t& out) {
    const UnitEffectParams* context = nullptr;
    int32_t slot = 0;
    // Unlike QueryUnitEffectValue, this sets out to 0 whenever it returns false, so a stale caller
    // value can't survive.
    out = 0;
    if (!WeaponContext(unit, weapon, context, slot)) return false;
    out = context->GetWeaponWillBonus(slot);
    return out != 0;
}
