// Target candidate lists over the marked cells.
#include "rules/ranges/target_lists.h"

#include <algorithm>
#include <array>

#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/onmap/map_grid.h"
#include "rules/effects/tag_walk.h"
#include "rules/robots/robot_values.h"
#include "rules/squad_queries.h"
#include "rules/squads/squad_collectors.h"
#include "rules/weapons/weapon_usability.h"
#include "rules/weapons/weapon_values.h"
#include "rules/providers/persuasion.h"
#include "rules/providers/side_relations.h"

namespace {

using rask::mt::TagDun;
using Squads = std::array<TagDun*, kMaxCollectedSquads>;

bool OnMarkedCell(const TagDun* tag) {
    return IsCellAttackMarked(tag->State().x, tag->State().y);
}

void Unmark(TagDun* tag) { tag->State().stateFlags &= ~kTargetCandidateMark; }

// Marks and appends while there is room; the new count.
int32_t Take(TagDun* tag, std::span<TagDun*> out, int32_t count) {
    if (static_cast<size_t>(count) >= out.size()) return count;
    tag->State().stateFlags |= kTargetCandidateMark;
    out[static_cast<size_t>(count)] = tag;
    return count + 1;
}

const WeaponRecord* SlotWeapon(const vela::mt::Coordinator* unit, int32_t slot) {
    const WeaponTable* table = unit != nullptr && slot >= 0 && slot < kWeaponSlotCount ? unit->GetWeaponTable() : nullptr;
    return table != nullptr ? table->weapons[slot] : nullptr;
}

// The squads in play that a collector takes (`wanted`, `collect`) and that are in the weapon's marked reach, in list
// order, each marked as a candidate; the candidate marks of the list before are cleared first (ClearTargetMarks).
// `hostileOnly`: the collector takes only squads hostile to `tag`, so the reach test need not ask again. `sides`:
// bit n set for each side n whose squads the collector takes (bit kSideCount: the sides past the relation table);
// `wanted` tests the rest of what it asks of a squad. `weapon` is the unit's weapon in the slot and `reach` its
// values (GetWeaponReach), which the marking used.
// Off a marked cell the reach test answers 0 whatever else holds, and most squads are off one, so one walk over the
// squads in play clears their marks and picks those of the sides wanted on marked cells (it only touches their marks
// and reads their side; the cell only of a side wanted), and the other tests run over those few. Only with more
// squads in play than a collector (and ClearTargetMarks) takes could that differ, so then the clear and the collector
// run as they are.
template <class Wanted, class Collect>
int32_t ListInMarkedReach(TagDun* tag, vela::mt::Coordinator* unit, const WeaponRecord* weapon,
                          const WeaponReach& reach, bool hostileOnly, uint32_t sides, Wanted&& wanted,
                          Collect&& collect, std::span<TagDun*> out) {
    Squads squads;  // only the picked ones, squads[first..first + n - 1], are read
    size_t first = 0;
    size_t n = 0;
    const bool collectorBounded = rask::mt::InPlayTagList().Count() > kMaxCollectedSquads;
    if (collectorBounded) {
        ClearTargetMarks();
        n = static_cast<size_t>(collect(std::span<TagDun*>(squads)));
    } else {
        // A squad is picked by a branch: a weapon's area is mostly a small part of the map, so most squads stand
        // off it and the branch is mostly right, and a squad not picked costs no store (a long reach picks most, which
        // is as well predicted). The marks are read from their rows of bits (the grid's bytes of the cells just
        // marked), which stay in the cache; the reach test below reads the grid for the few squads they pick.
        // Each squad's state is two cache lines, and a full map's do not fit the first-level cache: walked in the
        // same direction every time, the walk would find none of them still there, so every other walk goes from
        // the end of the list (the lines the walk before read last come first), filling the picks from the back.
        // A squad's side shares the first line with its flags; its cell lies in the second, read only for the
        // sides wanted. Nothing is fetched ahead: the loads of the next squads do not wait on this one's, so they
        // are under way already, and fetching every squad's second line ahead would bring in the lines of the sides
        // not wanted as well (a walk with such fetches ran a tenth slower on a busy machine).
        const auto marks = AttackMarkRows();
        const auto picked = [&marks, sides](const TagDun* squad) {
            const TagMapState& state = squad->State();
            const uint32_t side = std::min<uint32_t>(state.side, kSideCount);
            return (sides >> side & 1u) != 0 && IsAttackMarkRowBitSet(marks, state.x, state.y);
        };
        const std::span<TagDun* const> inPlay = rask::mt::InPlaySquadTags();
        static bool s_fromTheEnd = false;
        s_fromTheEnd = !s_fromTheEnd;
        if (s_fromTheEnd) {
            size_t at = squads.size();
            for (size_t i = inPlay.size(); i-- > 0;) {
                TagDun* squad = inPlay[i];
                Unmark(squad);
                if (picked(squad)) squads[--at] = squad;
            }
            first = at;
            n = squads.size() - at;
        } else {
            for (size_t i = 0; i < inPlay.size(); ++i) {
                TagDun* squad = inPlay[i];
                Unmark(squad);
                if (picked(squad)) squads[n++] = squad;
            }
        }
    }
    MarkedReachTest reaches(tag, unit, weapon, reach.terrainRanks);
    int32_t count = 0;
    for (TagDun* squad : std::span(squads).subspan(first, n)) {
        // The walk took only squads of the sides wanted on marked cells; a collector's squads are tested here.
        if (!(collectorBounded ? OnMarkedCell(squad) : wanted(squad))) continue;
        const int32_t reached =
            hostileOnly ? reaches.TestHostileOnMarkedCell(squad, nullptr) : reaches.Test(squad, nullptr);
        if (reached == 1) count = Take(squad, out, count);
    }
    return count;
}

int32_t ListRelatedSearchableInMarkedReach(TagDun* tag, vela::mt::Coordinator* unit, const WeaponRecord* weapon,
                                           const WeaponReach& reach, std::span<TagDun*> out) {
    // The sides the squad's side attacks (IsRelatedSearchableSquad's relation test); a side outside the relation
    // table attacks none and is attacked by none.
    const uint32_t sides = tag != nullptr ? SideRelationBits(tag->State().side) : 0u;
    return ListInMarkedReach(
        tag, unit, weapon, reach, true, sides, [](const TagDun* squad) { return IsSearchableSquad(squad); },
        [&](std::span<TagDun*> all) { return CollectRelatedSearchableSquads(tag, all); }, out);
}

int32_t ListCareTargets(TagDun* tag, int32_t flag, std::span<TagDun*> out, bool highlight) {
    ClearTargetMarks();
    if (tag == nullptr) return 0;
    vela::mt::Coordinator* acting = tag->Unit();
    if (flag == 1) {
        MarkSupplyRange(acting, tag, highlight);
    } else {
        MarkRepairRange(acting, tag, highlight);
    }
    Squads squads{};
    const int32_t n = CollectFriendlySquads(tag, true, squads);
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        TagDun* squad = squads[static_cast<size_t>(i)];
        vela::mt::Coordinator* unit = squad->Unit();
        if (unit == nullptr || !OnMarkedCell(squad)) continue;
        const bool wanted = flag == 1 ? unit != acting && (GetEn(unit) < GetMaxEn(unit) || NeedsAmmoRefill(unit))
                                      : GetHp(unit) < GetMaxHp(unit);
        if (wanted) count = Take(squad, out, count);
    }
    return count;
}

// A list form appended to a squad list.
template <class List>
int32_t AppendFound(TagListMng& list, List&& fill) {
    std::array<TagDun*, kAdjacentTargetCapacity> found{};
    const int32_t count = fill(std::span<TagDun*>(found));
    for (int32_t i = 0; i < count; ++i) list.Append(found[static_cast<size_t>(i)]);
    return count;
}

}  // namespace

void ClearTargetMarks() {
    // In place, over as many squads in play as a collector takes.
    int32_t left = kMaxCollectedSquads;
    ForEachTagOf(rask::mt::InPlayTagList(), [&](TagDun* tag) {
        Unmark(tag);
        return --left == 0;
    });
}

int32_t ListWeaponTargets(TagDun* tag, vela::mt::Coordinator* unit, int32_t slot, std::span<TagDun*> out,
                          bool highlight) {
    std::fill(out.begin(), out.end(), nullptr);
    const WeaponRecord* weapon = SlotWeapon(unit, slot);
    if (tag == nullptr || !IsWeaponPresent(unit, weapon)) {
        ClearTargetMarks();
        return 0;
    }
    // The ranges and terrain ranks at once: the marking and the reach tests share one look at parts and effects.
    const WeaponReach reach = GetWeaponReach(unit, weapon, kWeaponSourceAll);
    MarkWeaponRangeCells(tag, weapon, reach.minRange, reach.maxRange, nullptr, highlight);
    return ListRelatedSearchableInMarkedReach(tag, unit, weapon, reach, out);  // clears the candidate marks as it walks
}

int32_t ListMapWeaponTargets(TagDun* tag, vela::mt::Coordinator* unit, int32_t slot, const MapWeaponPoint* point,
                             std::span<TagDun*> out, bool highlight) {
    std::fill(out.begin(), out.end(), nullptr);
    const WeaponRecord* weapon = SlotWeapon(unit, slot);
    if (tag == nullptr || !IsWeaponPresent(unit, weapon)) {
        ClearTargetMarks();
        return 0;
    }
    const WeaponReach reach = GetWeaponReach(unit, weapon, kWeaponSourceAll);
    // The candidate marks are cleared by the walk below.
    MarkWeaponRangeCells(tag, weapon, reach.minRange, reach.maxRange, point, highlight);
    if (weapon->enemiesOnly == 1) return ListRelatedSearchableInMarkedReach(tag, unit, weapon, reach, out);
    constexpr uint32_t kEverySide = (2u << kSideCount) - 1u;
    return ListInMarkedReach(
        tag, unit, weapon, reach, false, kEverySide, [](const TagDun* squad) { return IsSearchableSquad(squad); },
        [](std::span<TagDun*> all) { return CollectSearchableSquads(all); }, out);
}

int32_t ListUsableWeaponTargets(TagDun* tag, vela::mt::Coordinator* unit, int32_t slot, int32_t moved,
                                const MapWeaponPoint* point, std::span<TagDun*> out, bool highlight) {
    if (CanUseWeapon(tag, unit, slot, moved, kUseOwnAttack, -1, nullptr) != 1) return 0;
    return IsMapWeapon(SlotWeapon(unit, slot)) ? ListMapWeaponTargets(tag, unit, slot, point, out, highlight)
                                               : ListWeaponTargets(tag, unit, slot, out, highlight);
}

int32_t ListCollectableSquads(TagDun* carrier, std::span<TagDun*> out, bool highlight) {
    ClearTargetMarks();
    if (carrier == nullptr) return 0;
    MarkAdjacentCells(carrier, highlight);
    Squads squads{};
    const int32_t n = CollectSameSideSquads(carrier, false, squads);
    int32_t count = 0;
    for (int32_t i = 0; i < n && count < kAdjacentTargetCapacity; ++i) {
        TagDun* squad = squads[static_cast<size_t>(i)];
        if (!OnMarkedCell(squad) || rask::mt::HasRobotFlag35(squad) || rask::mt::IsTagAboard(squad)) continue;
        if ((squad->State().stateFlags & (0x1000u | 0x4000u | 0x8000u)) != 0) continue;
        count = Take(squad, out, count);
    }
    return count;
}

int32_t ListSupplyTargets(TagDun* tag, int32_t flag, std::span<TagDun*> out, bool highlight) {
    return ListCareTargets(tag, flag, out, highlight);
}

int32_t ListRepairTargets(TagDun* tag, int32_t flag, std::span<TagDun*> out, bool highlight) {
    return ListCareTargets(tag, flag, out, highlight);
}

int32_t ListPersuasionTargets(TagDun* tag, std::span<TagDun*> out, bool highlight) {
    ClearTargetMarks();
    if (tag == nullptr) return 0;
    MarkAdjacentCells(tag, highlight);
    TagListMng persuadable;
    CollectPersuadeTargets(tag->Unit(), persuadable);
    int32_t count = 0;
    for (TagDun* squad : rask::mt::TagsInList(persuadable)) {
        if (count >= kAdjacentTargetCapacity) break;
        if (OnMarkedCell(squad)) count = Take(squad, out, count);
    }
    return count;
}

int32_t AppendCollectableSquads(TagDun* carrier, TagListMng& list, bool highlight) {
    return AppendFound(list, [&](std::span<TagDun*> out) { return ListCollectableSquads(carrier, out, highlight); });
}

int32_t AppendPersuasionTargets(TagDun* tag, TagListMng& list, bool highlight) {
    return AppendFound(list, [&](std::span<TagDun*> out) { return ListPersuasionTargets(tag, out, highlight); });
}

int32_t AppendTacticsAreaTargets(TagDun*, int32_t, int32_t, TagListMng&) { return 0; }
