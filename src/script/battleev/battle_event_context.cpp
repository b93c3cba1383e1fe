/*
 * Answers questions about one fight from two records: the preparation, which says who takes part,
 * and the result, which lists the exchanges. Questions about participants go through
 * CollectBattleTags and those about outcomes through AnyTargetEntry. A missing record gives a
 * negative answer in most queries instead of a failure. The selected source and the unit and squad
 * being destroyed are module-wide pointers, so whoever sets them must keep the targets alive and
 * replace them when they no longer apply.
 */
#include "script/battleev/battle_event_context.h"

#include <algorithm>
#include <array>

#include "battle/calc/battle_apply_steps.h"
#include "battle/calc/battle_calc.h"
#include "battle/prep/battle_prep.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "rules/weapons/weapon_usability.h"
#include "script/commands/script_args.h"
#include "script/selectors/battle_context.h"
#include "script/selectors/unit_selectors.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// Overrides the live battle as soon as one of its two pointers is set.
BattleEventSource g_selectedSource;
TagDun* g_bomBeforeSquad = nullptr;
Coordinator* g_bomBeforeUnit = nullptr;

// Indexed by the surround grade 0, 1 or 2.
constexpr int32_t kPlacementGradeValue[] = {0, 5, 10};

// Null tags and tags beyond the end of out are dropped silently, so callers can use the collected
// entries without a null check. Duplicates are kept.
void AppendTag(TagDun* tag, std::span<TagDun*> out, int32_t& count) {
    if (tag != nullptr && count < static_cast<int32_t>(out.size())) out[static_cast<size_t>(count++)] = tag;
}

// The selected support of another squad: its side record, or null.
const BattleSide* SelectedSupport(const BattleSide* sides, int32_t selected, int32_t role) {
    if (selected < 0 || selected >= kBattleSupportSlots) return nullptr;
    const BattleSide& side = sides[selected];
    // The index alone is not enough: a selected side of another kind, such as support from within
    // the own squad, is not reported as a separate squad.
    return side.kind == role ? &side : nullptr;
}

// Calls visit(actor, target, resultWord) for every target entry of every exchange, in battle order, until it
// answers true; whether one did.
template <class Visit>
bool AnyTargetEntry(const BattleEventSource& source, Visit visit) {
    if (source.result == nullptr) return false;
    const BattleResultRecord& r = *source.result;
    for (int32_t e = 0; e < ExchangeCountOf(r); ++e) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(e)];
        const BattleActor* actor = ActorOf(r, entry);
        if (entry.target == nullptr) continue;
        for (int32_t k = 0; k < entry.targetCount; ++k) {
            if (visit(actor, entry.target[k], ResultWordOf(entry, k))) return true;
        }
    }
    return false;
}

// Both ids must match on the same unit, and -1 matches any id. A squad with the pilot in slot 0
// and the robot in slot 1 does not count.
bool TagHoldsIds(const TagDun* tag, int32_t pilotId, int32_t robotId, bool slot0Only) {
    // Taking the smaller of the slot count and 1 keeps a squad without slots at zero rounds.
    const int32_t slots = slot0Only ? std::min(tag->SlotCount(), 1) : tag->SlotCount();
    for (int32_t s = 0; s < slots; ++s) {
        const Coordinator* unit = tag->SlotAt(s);
        if (unit == nullptr) continue;
        if ((pilotId == -1 || Coordinator::GetPilotId(unit) == pilotId) &&
            (robotId == -1 || Coordinator::GetRobotId(unit) == robotId)) {
            return true;
        }
    }
    return false;
}

// Looks at the side's first participant only; a weapon slot of -1 accepts any weapon.
bool SideUsesWeapon(const BattleSide& side, const ScriptKey& key, int32_t weaponSlot) {
    const Coordinator* unit = side.Participant(0);
    return unit != nullptr && KeySelectsUnit(key, unit) && (weaponSlot == -1 || side.WeaponSlot(0) == weaponSlot);
}

// Which flag of the after-battle weapon check allows an actor's role.
uint32_t UsedWeaponFlagOfRole(int32_t role) {
    switch (role) {
    case kRoleAttacker: return 1;
    case kRoleSupportAttackerOther:
    case kRoleSupportAttackerOwn: return 8;
    case kRoleDefender: return 2;
    // Roles not listed get no flag, so their actions are passed over whatever flags the script
    // gives.
    default: return 0;
    }
}

// The action of the first target entry that shot the unit down.
const BattleActor* FindShotDownAction(const BattleEventSource& source, const Coordinator* destroyed) {
    // Without this test an entry whose unit is null would compare equal to a null argument.
    if (destroyed == nullptr) return nullptr;
    const BattleActor* found = nullptr;
    AnyTargetEntry(source, [&](const BattleActor* actor, const BattleTarget& target, uint32_t) {
        if (target.unit != destroyed || (target.outcome & kOutcomeDestroyed) == 0) return false;
        found = actor;
        return true;
    });
    return found;
}

}  // namespace

BattleEventSource CurrentBattleEventSource() {
    // A selection with just one record is returned as it is; the other stays null and is not
    // filled from the live battle. Selecting two nulls brings the live battle back.
    if (g_selectedSource.prep != nullptr || g_selectedSource.result != nullptr) return g_selectedSource;
    return BattleEventSource{&GetBattlePrepState().Data(), &GetBattleCalc().Result()};
}

void SelectBattleEventSource(const BattlePrepData* prep, const BattleResultRecord* result) {
    g_selectedSource = BattleEventSource{prep, result};
}

bool IsMapWeaponBattle(const BattleEventSource& source) {
    return source.prep != nullptr && BattleKindOf(source.prep->kindWord) == kBattleKindMapWeapon;
}

bool IsMaxBreakBattle(const BattleEventSource& source) {
    return source.result != nullptr && source.result->maxBreak != 0;
}

// The order is fixed: attacker, defender or map targets, support attacker, support defender.
// Callers that take the first match or the first entry depend on it. Without a preparation record
// the count is 0.
int32_t CollectBattleTags(const BattleEventSource& source, uint32_t flags, std::span<TagDun*> out) {
    int32_t count = 0;
    if (source.prep == nullptr) return 0;
    const BattlePrepData& d = *source.prep;
    if ((flags & kJoinAttacker) != 0) AppendTag(d.attacker.tag, out, count);
    if ((flags & kJoinDefender) != 0) {
        // A map weapon has a target list in place of one defender, so the defender's tag is not
        // used then. kJoinNoMapTargets leaves those targets out.
        if (!IsMapWeaponBattle(source)) {
            AppendTag(d.defender.tag, out, count);
        } else if ((flags & kJoinNoMapTargets) == 0) {
            // The stored count is limited to the array's size before it is used as a loop bound.
            const int32_t targets = std::clamp(d.mapTargetCount, 0, kMapWeaponTargetMax);
            for (int32_t i = 0; i < targets; ++i) AppendTag(d.mapTargets[i].tag, out, count);
        }
    }
    if ((flags & kJoinSupportAttacker) != 0) {
        const BattleSide* side = SelectedSupport(d.supportAttackers, d.selectedSupportAttacker, kRoleSupportAttackerOther);
        if (side != nullptr) AppendTag(side->tag, out, count);
    }
    if ((flags & kJoinSupportDefender) != 0) {
        const BattleSide* side =
            SelectedSupport(d.supportDefenders, d.selectedSupportDefender, kRoleSupportDefenderOther);
        if (side != nullptr) AppendTag(side->tag, out, count);
    }
    return count;
}

TagDun* GetBattleOpponentTag(const BattleEventSource& source, const TagDun* tag) {
    if (source.prep == nullptr || tag == nullptr) return nullptr;
    std::array<TagDun*, kBattleTagCapacity> tags{};
    const int32_t attackers = CollectBattleTags(source, kJoinAttacker | kJoinSupportAttacker, tags);
    // Has to be worked out before the next call, which writes the defending side into the same
    // array.
    const bool attackingSide = std::find(tags.begin(), tags.begin() + attackers, tag) != tags.begin() + attackers;
    const int32_t defenders = CollectBattleTags(source, kJoinDefender | kJoinSupportDefender, tags);
    const bool defendingSide = std::find(tags.begin(), tags.begin() + defenders, tag) != tags.begin() + defenders;
    if (attackingSide) {
        if (!IsMapWeaponBattle(source)) return source.prep->defender.tag;
        // The array now holds the defending side, so the first entry stands for the opponents of a
        // map attack, normally the first target. A squad found on both sides is treated as
        // attacking.
        return defenders > 0 ? tags[0] : nullptr;
    }
    return defendingSide ? source.prep->attacker.tag : nullptr;
}

bool IsBattleJoinId(const BattleEventSource& source, int32_t pilotId, int32_t robotId, bool slot0Only) {
    // With both ids open there is nothing to test, so the answer is true even without a battle.
    if (pilotId == -1 && robotId == -1) return true;
    std::array<TagDun*, kBattleTagCapacity> tags{};
    // slot0Only narrows twice: here to the main pair and in TagHoldsIds to each squad's first
    // slot.
    const int32_t n = CollectBattleTags(source, slot0Only ? kJoinMainPair : kJoinAll, tags);
    return std::any_of(tags.begin(), tags.begin() + n,
                       [&](const TagDun* tag) { return TagHoldsIds(tag, pilotId, robotId, slot0Only); });
}

Coordinator* FindShotDownBy(const BattleEventSource& source, const Coordinator* destroyed, bool credit) {
    const BattleActor* actor = FindShotDownAction(source, destroyed);
    if (actor == nullptr) return nullptr;
    // The credit moves to the first partner only outside map-weapon battles and when that partner
    // has a unit; in the other cases the acting unit keeps it.
    if (credit && !IsMapWeaponBattle(source) && actor->partnerCount > 0 && actor->partners[0].unit != nullptr) {
        return actor->partners[0].unit;
    }
    return actor->unit;
}

TagDun* FindShotDownSquad(const BattleEventSource& source, const Coordinator* destroyed) {
    const BattleActor* actor = FindShotDownAction(source, destroyed);
    return actor != nullptr ? actor->squad : nullptr;
}

// True when one entry for this unit has at least one of the bits. The bits may come from different
// entries in different calls, as nothing is combined across entries.
bool HasTargetOutcome(const BattleEventSource& source, const Coordinator* unit, uint16_t bits) {
    if (unit == nullptr) return false;
    return AnyTargetEntry(source, [&](const BattleActor*, const BattleTarget& target, uint32_t) {
        return target.unit == unit && (target.outcome & bits) != 0;
    });
}

bool HasBattleTakeOverFlag(const Coordinator* unit) {
    return HasTargetOutcome(CurrentBattleEventSource(), unit, kOutcomeLinkedReplaced);
}

bool HasBattleSurviveFlag(const Coordinator* unit) {
    return HasTargetOutcome(CurrentBattleEventSource(), unit, kOutcomeHookA);
}

bool WasUnitShotDownInBattle(const BattleEventSource& source, const Coordinator* unit) {
    return HasTargetOutcome(source, unit, kOutcomeDestroyed);
}

// Flag 1 checks the attacker, 2 the defender, 4 each available support attacker and 8 just the
// selected one. Flags 2 + 8 = 10 thus skip the attacker and the supports not chosen. The first
// match ends the check.
bool UsesWeaponBeforeBattle(const BattleEventSource& source, const ScriptKey& key, int32_t weaponSlot,
                            uint32_t flags) {
    if (source.prep == nullptr) return false;
    const BattlePrepData& d = *source.prep;
    if ((flags & 1) != 0 && SideUsesWeapon(d.attacker, key, weaponSlot)) return true;
    if ((flags & 2) != 0 && SideUsesWeapon(d.defender, key, weaponSlot)) return true;
    if ((flags & 4) != 0) {
        const int32_t slots = std::clamp(d.supportAttackerSlots, 0, kBattleSupportSlots);
        for (int32_t i = 0; i < slots; ++i) {
            if (SideUsesWeapon(d.supportAttackers[i], key, weaponSlot)) return true;
        }
    }
    if ((flags & 8) != 0) {
        const int32_t selected = d.selectedSupportAttacker;
        if (selected >= 0 && selected < kBattleSupportSlots &&
            SideUsesWeapon(d.supportAttackers[selected], key, weaponSlot)) {
            return true;
        }
    }
    return false;
}

bool UsedWeaponInBattle(const BattleEventSource& source, const ScriptKey& key, int32_t weaponSlot, uint32_t flags) {
    if (source.result == nullptr) return false;
    std::array<TagDun*, kBattleTagCapacity> tags{};
    // Needs the preparation record too: without it no squad is collected and the test below
    // rejects each action. Support defenders are left out.
    const int32_t n = CollectBattleTags(source, kJoinAttacker | kJoinDefender | kJoinSupportAttacker, tags);
    const BattleResultRecord& r = *source.result;
    for (int32_t e = 0; e < ExchangeCountOf(r); ++e) {
        const BattleActor* actor = ActorOf(r, r.exchanges[static_cast<size_t>(e)]);
        // An action that was prevented does not count as using the weapon.
        if (actor == nullptr || actor->unit == nullptr || actor->reason != kCannotActNone) continue;
        if ((UsedWeaponFlagOfRole(actor->role) & flags) == 0) continue;
        if (weaponSlot != -1 && actor->weaponSlot != weaponSlot) continue;
        if (std::find(tags.begin(), tags.begin() + n, actor->squad) == tags.begin() + n) continue;
        if (KeySelectsUnit(key, actor->unit)) return true;
    }
    return false;
}

// Adds up over the whole battle: hits of 300 and 200 give 500. The separate flag keeps a clean hit
// for 0 damage, which gives 0, apart from no hit at all, which gives -1.
int32_t TotalHitDamage(const BattleEventSource& source, const ScriptKey& keyA, const ScriptKey& keyB) {
    int32_t total = 0;
    bool hit = false;
    AnyTargetEntry(source, [&](const BattleActor* actor, const BattleTarget& target, uint32_t word) {
        if (actor == nullptr || actor->unit == nullptr || target.unit == nullptr || !IsCleanHit(word)) return false;
        if (KeySelectsUnit(keyA, actor->unit) && KeySelectsUnit(keyB, target.unit)) {
            total += target.damage;
            hit = true;
        }
        return false;
    });
    return hit ? total : -1;
}

// If several squads fit the key, the first in the order of CollectBattleTags is taken, so the
// attacker comes before the defender.
TagDun* FindBattleTagByKey(const BattleEventSource& source, const ScriptKey& key) {
    std::array<TagDun*, kBattleTagCapacity> tags{};
    const int32_t n = CollectBattleTags(source, kJoinAll, tags);
    const auto found = std::find_if(tags.begin(), tags.begin() + n, [&](TagDun* tag) { return KeyKeepsTag(key, tag); });
    return found != tags.begin() + n ? *found : nullptr;
}

int32_t GetBattlePlacementValue(const BattleEventSource& source, TagDun* tag) {
    if (tag == nullptr) return -1;
    const int32_t grade = GetSurroundGrade(tag, GetBattleOpponentTag(source, tag));
    // The clamp keeps the index inside the table: grade 1 gives 5, and a grade of 3 would count as
    // 2 and give 10.
    return kPlacementGradeValue[std::clamp(grade, 0, 2)];
}

// Must run before the BOMBEF commands ask about a destroyed unit. Both pointers are replaced
// together, so the squad and the unit stay a pair.
void SetBomBeforeUnits(TagDun* squad, Coordinator* unit) {
    g_bomBeforeSquad = squad;
    g_bomBeforeUnit = unit;
}

Coordinator* GetBomBeforeUnit() { return g_bomBeforeUnit; }
TagDun* GetBomBeforeSquad() { return g_bomBeforeSquad; }

// Empty slots are skipped, and one surviving unit makes the answer false. A squad with no units at
// all is not defeated, which is why any is tracked.
bool IsSquadDefeatedInBattle(const BattleEventSource& source, const TagDun* squad) {
    if (squad == nullptr) return false;
    bool any = false;
    for (int32_t s = 0; s < squad->SlotCount(); ++s) {
        const Coordinator* unit = squad->SlotAt(s);
        if (unit == nullptr) continue;
        if (!WasUnitShotDownInBattle(source, unit)) return false;
        any = true;
    }
    return any;
}

// Compares pointers, so it finds the very same squad object and not one with equal contents.
bool IsTagInCurrentBattle(const TagDun* tag) {
    if (tag == nullptr) return false;
    std::array<TagDun*, kBattleTagCapacity> tags{};
    const int32_t n = CollectBattleTags(CurrentBattleEventSource(), kJoinAll, tags);
    return std::find(tags.begin(), tags.begin() + n, tag) != tags.begin() + n;
}

bool WasUnitShotDownInCurrentBattle(const Coordinator* unit) {
    return WasUnitShotDownInBattle(CurrentBattleEventSource(), unit);
}
