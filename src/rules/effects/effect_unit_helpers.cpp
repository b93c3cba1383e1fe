/*
 * Answers the questions the effect engine asks about squads and units: which tags lie in an area
 * or on given sides, how many units match a key, where a pilot sits, whether a unit is free.
 * Nothing is kept between calls; results go into lists and subjects the caller owns. The counting
 * functions share one path: a walk over the tags hands each tag's unit to a test, which may widen
 * to the unit's related units. The full-upgrade check at the end is the part that changes game
 * data, and it drops the unit's cached effect context afterwards.
 */
#include "rules/effects/effect_unit_helpers.h"
#include "data/roster/roster_tables.h"

#include <algorithm>
#include <cstdlib>

#include "data/director/director_of_coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/effects/effect_front_ends.h"
#include "rules/effects/tag_walk.h"
#include "rules/tables/ability_texts.h"

namespace {

using vela::mt::Coordinator;
using rask::mt::TagDun;

// The position in this array is the group index that GetSideGroupIndex returns, so the order
// matters: 0xF000 is group 1, 0x00F0 group 2.
constexpr uint16_t kGroupMasksInOrder[] = {0x000F, 0xF000, 0x00F0, 0x0F00};

// Mask 0 accepts every side. Otherwise bit s stands for side s: mask 0x5 accepts sides 0 and 2.
// The test against 32 comes first because shifting a 32-bit value by 32 or more is undefined.
bool SideInMask(const TagDun* tag, uint32_t mask) {
    return mask == 0 || (tag->State().side < 32 && (mask >> tag->State().side & 1u) != 0);
}

// Visits units until `visit` returns true. The walk runs over a private copy, so the caller's
// const list is not the one being stepped through.
template <class Visit>
void ForEachUnitOf(const CoordinatorListMng& list, Visit&& visit) {
    CoordinatorListMng copy;
    list.CopyTo(copy);
    copy.Begin(nullptr);
    for (Coordinator* unit = copy.Next(); unit != nullptr; unit = copy.Next()) {
        if (visit(unit)) return;
    }
}

// The unit alone, or its related units among the director's units.
template <class Test>
int32_t CountUnitOrRelated(Coordinator* unit, bool related, Test&& test) {
    if (!related) return test(unit) ? 1 : 0;
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    if (director == nullptr) return 0;
    CoordinatorListMng out;
    // A failed collection counts as 0, even if the unit itself would pass the test.
    if (!Coordinator::CollectRelatedUnits(unit, director->GetCoordinatorList(), out)) return 0;
    int32_t count = 0;
    ForEachUnitOf(out, [&](Coordinator* other) {
        count += test(other) ? 1 : 0;
        return false;
    });
    return count;
}

// Adds up whatever number the test returns, so one tag can contribute more than 1 when related
// units are counted. Tags without a unit are skipped.
template <class Test>
int32_t CountOverTags(const TagListMng& tags, Test&& test) {
    int32_t count = 0;
    ForEachTagOf(tags, [&](TagDun* tag) {
        if (tag->Unit() != nullptr) count += test(tag->Unit());
        return false;
    });
    return count;
}

const PilotDefinition* DefinitionOf(const Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr ? unit->pilot->definition : nullptr;
}

// `pilotForm` matters only for a unit without an owner: it is then available if its pilot is
// missing, or its robot in the other form. With an owner, any one of four things rules it out: on
// the map, bit 6, bit 28, or kind 2. Flags 0x20000004 with kind 0 are available, since bit 29
// cancels bit 2.
bool IsAvailable(const Coordinator* unit, bool pilotForm) {
    if (unit == nullptr) return false;
    if (unit->group != nullptr && (unit->group->flagByte & 1u) != 0) return false;
    const TagDun* tag = unit->owner;
    if (tag == nullptr) return pilotForm ? unit->pilot == nullptr : unit->robot == nullptr;
    const TagMapState& state = tag->State();
    const bool onMap = (state.stateFlags & 0x4u) != 0 && (state.stateFlags & 0x20000000u) == 0;
    return !onMap && (state.stateFlags & 0x40u) == 0 && (state.stateFlags & 0x10000000u) == 0 && state.kind != 2;
}

}  // namespace

void SetEffectSubject(EffectSubject& subject, TagDun* tag, Coordinator* unit) {
    subject.tag = tag;
    subject.unit = unit;
}

bool EffectSubjectBothSet(const EffectSubject& subject) { return subject.tag != nullptr && subject.unit != nullptr; }

// Adds to what `out` already holds and counts just the tags that Append accepted.
int32_t EffectAreaCollectTags(const EffectArea& area, TagListMng& out) {
    if (area.centre == nullptr) return 0;
    int32_t count = 0;
    ForEachTagOf(rask::mt::InPlayTagList(), [&](TagDun* tag) {
        if (IsTagOnMap(tag) && EffectAreaContains(area, tag) && out.Append(tag)) ++count;
        return false;
    });
    return count;
}

// Distance is the sum of the x and y steps, and both radii are inclusive. From centre (5, 5) a tag
// at (7, 4) is 2 + 1 = 3 away: inside with radii 1 to 3, outside with 1 to 2. An inner radius of 0
// takes in the centre. Being on the map is not checked here.
int32_t CollectTagsInArea(TagListMng& out, const TagListMng& source, int32_t x, int32_t y, int32_t outer,
                          int32_t inner) {
    int32_t count = 0;
    ForEachTagOf(source, [&](TagDun* tag) {
        const int32_t distance = std::abs(tag->State().x - x) + std::abs(tag->State().y - y);
        if (distance >= inner && distance <= outer && out.Append(tag)) ++count;
        return false;
    });
    return count;
}

// The result is the size of the whole list, including tags that were in `out` before the call;
// AddTagUnitsBySideMask returns the newly added number instead.
int32_t FilterTagsBySideMask(TagListMng& out, const TagListMng& source, uint32_t mask) {
    ForEachTagOf(source, [&](TagDun* tag) {
        if (SideInMask(tag, mask)) out.Append(tag);
        return false;
    });
    return out.Count();
}

int32_t AddTagUnitsBySideMask(CoordinatorListMng& out, const TagListMng& tags, uint32_t mask) {
    int32_t added = 0;
    ForEachTagOf(tags, [&](TagDun* tag) {
        if (tag->Unit() != nullptr && SideInMask(tag, mask) && out.Append(tag->Unit())) ++added;
        return false;
    });
    return added;
}

// Here `related` counts the related units on top of the unit's own match, while the two counters
// below replace it. A matching unit with two matches in its related list gives 1 + 2 = 3 here and
// 2 there. The byte is compared as signed, so 0xFF matches key -1, not 255.
int32_t CountUnitsByPilotByte40(const TagListMng& tags, int32_t key, bool related) {
    const auto test = [key](const Coordinator* unit) {
        const PilotDefinition* definition = DefinitionOf(unit);
        return definition != nullptr && static_cast<int8_t>(definition->category40) == key;
    };
    return CountOverTags(tags, [&](Coordinator* unit) {
        return (test(unit) ? 1 : 0) + (related ? CountUnitOrRelated(unit, true, test) : 0);
    });
}

int32_t CountUnitsByPilotByte42(const TagListMng& tags, int32_t key, bool related) {
    const auto test = [key](const Coordinator* unit) {
        const PilotDefinition* definition = DefinitionOf(unit);
        return definition != nullptr && static_cast<int8_t>(definition->category42) == key;
    };
    return CountOverTags(tags, [&](Coordinator* unit) { return CountUnitOrRelated(unit, related, test); });
}

// A unit whose robot and pilot both belong to the family counts once.
int32_t CountUnitsByIdFamily(const TagListMng& tags, int32_t key, bool related) {
    const auto test = [key](const Coordinator* unit) {
        return IdFamily(Coordinator::GetRobotId(unit)) == key || IdFamily(Coordinator::GetPilotId(unit)) == key;
    };
    return CountOverTags(tags, [&](Coordinator* unit) { return CountUnitOrRelated(unit, related, test); });
}

// A missing tag gives -1, which passes a plain "at most n" test, so callers must rule it out
// first.
int32_t GetTagDistance(const TagDun* a, const TagDun* b) {
    if (a == nullptr || b == nullptr) return -1;
    return std::abs(a->State().x - b->State().x) + std::abs(a->State().y - b->State().y);
}

// The state becomes a bit position for testing against a mask: state 3 gives 8.
int32_t GetTagActionStateBit(const TagDun* tag) { return 1 << GetTagActionState(tag); }

// The mask must equal a group's mask exactly. An empty mask or one spanning groups, such as
// 0x00FF, gives 4.
int32_t GetSideGroupIndex(const TagDun* tag) {
    const uint16_t mask = GetTagSideGroupMask(tag);
    for (int32_t group = 0; group < 4; ++group) {
        if (mask != 0 && kGroupMasksInOrder[group] == mask) return group;
    }
    return 4;
}

// Index 4, no single group, also counts as outside.
bool IsTagOutsideSideGroup0(const TagDun* tag) { return GetSideGroupIndex(tag) != 0; }

bool HasTagMapFlags18(const TagDun* tag) { return tag != nullptr && (tag->State().stateFlags & 0x18u) != 0; }

bool IsTagKind2OrFlaggedKind3(const TagDun* tag) {
    if (tag == nullptr) return false;
    const TagMapState& state = tag->State();
    return state.kind == 2 || (state.kind == 3 && (state.modeWord & 0x1000u) != 0);
}

bool IsUnitAvailable(const Coordinator* unit) { return IsAvailable(unit, false); }

bool IsUnitAvailableB(const Coordinator* unit) { return IsAvailable(unit, true); }

bool PilotDefinitionByte40Equals(const PilotObject* pilot, int32_t value) {
    return pilot != nullptr && pilot->definition != nullptr && static_cast<int8_t>(pilot->definition->category40) == value;
}

// `outSubject` is always written and becomes the null subject when nothing is found. The two
// tag-based searches below leave it untouched on a miss.
Coordinator* FindUnitOfPilotInList(const PilotObject* pilot, const CoordinatorListMng& list, EffectSubject& outSubject) {
    Coordinator* found = nullptr;
    ForEachUnitOf(list, [&](Coordinator* unit) {
        if (unit->pilot != pilot) return false;
        found = unit;
        return true;
    });
    outSubject = EffectSubject{found != nullptr ? found->owner : nullptr, found};
    return found;
}

Coordinator* FindUnitOfPilotInTag(const PilotObject* pilot, TagDun* tag, EffectSubject& outSubject) {
    Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr || pilot == nullptr || unit->pilot != pilot) return nullptr;
    outSubject = EffectSubject{tag, unit};
    return unit;
}

Coordinator* FindUnitOfPilotInTags(const PilotObject* pilot, const TagListMng& tags, EffectSubject& outSubject) {
    Coordinator* found = nullptr;
    ForEachTagOf(tags, [&](TagDun* tag) {
        found = FindUnitOfPilotInTag(pilot, tag, outSubject);
        return found != nullptr;
    });
    return found;
}

// The subject starts with the unit alone and Resolve looks up its tag. Its result is ignored, so
// the unit is returned even if no tag could be found.
Coordinator* FindUnitByPilotIdForSubject(int32_t id, const CoordinatorListMng& list, EffectSubject& outSubject) {
    Coordinator* found = nullptr;
    ForEachUnitOf(list, [&](Coordinator* unit) {
        if (Coordinator::GetPilotId(unit) != id) return false;
        found = unit;
        return true;
    });
    outSubject = EffectSubject{nullptr, found};
    if (found != nullptr) outSubject.Resolve();
    return found;
}

Coordinator* FindUnitByRobotIdForSubject(int32_t id, const CoordinatorListMng& list, EffectSubject& outSubject) {
    Coordinator* found = nullptr;
    ForEachUnitOf(list, [&](Coordinator* unit) {
        if (Coordinator::GetRobotId(unit) != id) return false;
        found = unit;
        return true;
    });
    outSubject = EffectSubject{nullptr, found};
    if (found != nullptr) outSubject.Resolve();
    return found;
}

// The null check keeps a null unit from matching a tag that has no unit.
TagDun* FindTagOfUnit(Coordinator* unit, const TagListMng& tags, EffectSubject& outSubject) {
    TagDun* found = nullptr;
    ForEachTagOf(tags, [&](TagDun* tag) {
        if (unit == nullptr || tag->Unit() != unit) return false;
        found = tag;
        return true;
    });
    if (found != nullptr) outSubject = EffectSubject{found, unit};
    return found;
}

// Replaces the contents of `out`, unlike the collectors above that append; without a director it
// ends up empty.
int32_t CollectDirectorUnits(CoordinatorListMng& out) {
    out.Clear();
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    if (director == nullptr) return 0;
    director->GetCoordinatorList().CopyTo(out);
    return out.Count();
}

// The order matters: the ability is assigned before the tag effects run, and the cached plain
// context is dropped last, so the next lookup builds one that includes the new ability.
void ForwardFullUpgradeBonusCheckOne(Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr || !IsRobotFullyUpgraded(unit->robot->data)) return;
    AssignRobotAbility(unit->robot);
    RunTagEffectsWithMask(unit->owner, unit, kEffectMaskFullUpgrade);
    DropEffectParams(EffectSubject{unit->owner, unit});
}

// A null array does nothing, and null entries are skipped by the single-unit check.
void ForwardFullUpgradeBonusCheck(Coordinator* const* units, int32_t count) {
    for (int32_t i = 0; units != nullptr && i < count; ++i) ForwardFullUpgradeBonusCheckOne(units[i]);
}

// Being off both lists is not enough: CollectPilotCandidates must also return non-zero. A listed
// robot or pilot returns before that call, leaving `out` as it was. Ids are compared unsigned
// because the pilot constants do not fit a positive int32.
bool IsUnitOutsideFixedIdLists(vela::mt::Coordinator* unit, CoordinatorListMng& list, CoordinatorListMng& out) {
    constexpr uint32_t kFixedRobotIds[] = {0x0820010E, 0x0820020E, 0x0820040E, 0x0820050E, 0x0820070E, 0x0820080E};
    constexpr uint32_t kFixedPilotIds[] = {0x8F70000E, 0x8F80000E};
    const auto robotId = static_cast<uint32_t>(vela::mt::Coordinator::GetRobotId(unit));
    const auto pilotId = static_cast<uint32_t>(vela::mt::Coordinator::GetPilotId(unit));
    if (std::find(std::begin(kFixedRobotIds), std::end(kFixedRobotIds), robotId) != std::end(kFixedRobotIds)) return false;
    if (std::find(std::begin(kFixedPilotIds), std::end(kFixedPilotIds), pilotId) != std::end(kFixedPilotIds)) return false;
    return vela::mt::CollectPilotCandidates(unit, list, out) != 0;
}
