/*
 * Selects, counts and modifies squads and units by walking linked lists, mostly the shared list of
 * squads in play. Nearly all walks go through one node visitor that leaves the list's cursor
 * alone; CollectTagUnits is the one that moves it. A squad contributes its slot-0 unit, and a unit
 * leads back to its squad through its owner. The predicates near the end match the
 * function-pointer parameters of the builders or wrap tests on a unit's squad. Counts of added
 * elements rise only when Append succeeds, apart from the starting 1 in
 * CollectUnitAndRelatedPiloted.
 */
#include "data/windows/window_lists.h"

#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/party_queries.h"
#include "data/units/container_of_coordinator.h"
#include "data/window_queries.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/windows/unit_filters.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// Calls `visit` with every element of a list from its first; the list's cursor is untouched.
template <class T, class List, class Visit>
void ForEachElement(const List& list, Visit visit) {
    // The next pointer is read after the visit returns, so a visitor must not unlink or free the
    // node it is on. The payload cast is unchecked: T has to be the list's real element type. The
    // tail is a sentinel without an element of its own, so an empty list visits nothing.
    for (const ListNode* node = list.head.next; node != &list.tail; node = node->next) visit(static_cast<T*>(node->payload));
}

// The bound comes first because shifting a 32-bit value by 32 or more is undefined. Side 5 with
// mask 0x20 passes: 0x20 >> 5 is 1.
bool SideInMask(const TagDun* tag, uint32_t mask) {
    return tag->State().side < 32 && (mask >> tag->State().side & 1u) != 0;
}

bool IsDisabled(const TagDun* tag) { return (tag->State().aiBits & 1u) != 0; }

void ResetVariant(Coordinator* unit) {
    if (PilotData* pilot = PilotRecordOf(unit)) pilot->variant = 0;
}
// Multiples of three count as no variant: 0, 3 and 6 fail, while 4 leaves 1 and passes.
bool HasVariant(const Coordinator* unit) {
    const PilotData* pilot = PilotRecordOf(unit);
    return pilot != nullptr && pilot->variant % 3 != 0;
}

// Only bit 0x20 changes, the other state flags are kept. The null test serves units that have no
// owning squad.
void SetFlag20(TagDun* tag, bool on) {
    if (tag == nullptr) return;
    uint32_t& flags = tag->State().stateFlags;
    flags = on ? flags | 0x20u : flags & ~0x20u;
}

}  // namespace

int32_t CollectTagsBySideMask(TagListMng& out, uint32_t mask) {
    out.Clear();
    int32_t added = 0;
    ForEachElement<TagDun>(rask::mt::InPlayTagList(), [&](TagDun* tag) {
        if (SideInMask(tag, mask) && out.Append(tag)) ++added;
    });
    return added;
}

// The predicate runs before Append and gets `data` unchanged, so the caller decides what it points
// to.
int32_t CollectTagsIf(TagListMng& out, bool (*predicate)(TagDun*, void*), void* data, bool append) {
    if (!append) out.Clear();
    int32_t added = 0;
    ForEachElement<TagDun>(rask::mt::InPlayTagList(), [&](TagDun* tag) {
        if ((predicate == nullptr || predicate(tag, data)) && out.Append(tag)) ++added;
    });
    return added;
}

int32_t CollectTagsOfUnits(TagListMng& out, CoordinatorListMng* units) {
    out.Clear();
    if (units == nullptr) return 0;
    int32_t added = 0;
    ForEachElement<Coordinator>(*units, [&](Coordinator* unit) {
        // A unit without a squad adds nothing.
        if (unit->owner == nullptr || out.FindNode(unit->owner) != nullptr) return;
        // The lookup above keeps squads unique: two units of one owner add it once and count 1.
        if (out.Append(unit->owner)) ++added;
    });
    return added;
}

// A null unit is refused first, since it would otherwise match a squad whose slot 0 is empty.
TagDun* FindTagHoldingUnit(TagListMng& tags, const Coordinator* unit) {
    if (unit == nullptr) return nullptr;
    TagDun* found = nullptr;
    ForEachElement<TagDun>(tags, [&](TagDun* tag) {
        // The visitor cannot stop the walk, so the null test on `found` is what keeps the first
        // match instead of the last.
        if (found == nullptr && tag->Unit() == unit) found = tag;
    });
    return found;
}

// Uses its own loop because it needs the node, not the payload, and can return at the first match.
ListNode* FindNodeHoldingUnit(TagListMng& tags, const Coordinator* unit) {
    if (unit == nullptr) return nullptr;
    for (ListNode* node = tags.head.next; node != &tags.tail; node = node->next) {
        if (static_cast<TagDun*>(node->payload)->Unit() == unit) return node;
    }
    return nullptr;
}

int32_t CollectTagUnits(CoordinatorListMng* out, TagListMng* tags) {
    if (out == nullptr || tags == nullptr) return 0;
    out->Clear();
    int32_t added = 0;
    // This walk uses the list's own cursor, so a caller in the middle of iterating the same list
    // loses its place.
    tags->Begin(tags->First());
    for (TagDun* tag = tags->Current(); tag != nullptr; tag = tags->Next()) {
        if (tag->Unit() != nullptr && out->Append(tag->Unit())) ++added;
    }
    return added;
}

int32_t AddTagFirstUnit(CoordinatorListMng* out, TagDun* tag, bool append) {
    if (out == nullptr || tag == nullptr) return 0;
    if (!append) out->Clear();
    // The condition of the ?: is the whole && expression: 1 needs both a unit in slot 0 and a
    // successful Append.
    return tag->Unit() != nullptr && out->Append(tag->Unit()) ? 1 : 0;
}

int32_t CollectTagUnitsIf(CoordinatorListMng& out, bool (*tagPredicate)(TagDun*, void*), void* tagData,
                          bool (*unitPredicate)(TagDun*, Coordinator*, void*), void* unitData) {
    // The walk runs over a local copy, so a predicate that changes the in-play list does not
    // disturb it. A failed copy or an empty list ends with 0 and `out` untouched.
    TagListMng tags;
    if (rask::mt::InPlayTagList().CopyTo(tags) == nullptr || tags.First() == nullptr) return 0;
    int32_t added = 0;
    ForEachElement<TagDun>(tags, [&](TagDun* tag) {
        if (tagPredicate != nullptr && !tagPredicate(tag, tagData)) return;
        Coordinator* unit = tag->Unit();
        // Squads with an empty slot 0 stop here, so the unit predicate is not called with a null
        // unit.
        if (unit == nullptr) return;
        if ((unitPredicate == nullptr || unitPredicate(tag, unit, unitData)) && out.Append(unit)) ++added;
    });
    return added;
}

int32_t CollectUnitsBySideMask(CoordinatorListMng& out, uint32_t mask, bool flag) {
    auto firstUnit = [](TagDun* tag, Coordinator* unit, void*) { return IsTagFirstUnit(tag, unit); };
    auto pairPresent = [](TagDun* tag, Coordinator* unit, void*) { return IsPairPresent(tag, unit); };
    // The address of the local mask is enough because the predicate runs only during this call.
    // The unary + turns each lambda into a plain function pointer, giving both branches of the ?:
    // the same type.
    return CollectTagUnitsIf(out, IsTagSideInMask, &mask, flag ? +firstUnit : +pairPresent, nullptr);
}

// The copy supplies the order while the list itself is emptied and refilled: A, B, A, C becomes A,
// B, C. If the copy fails, the list is left as it was, so the clearing must stay after that test.
void RemoveDuplicates(CoordinatorListMng& list) {
    CoordinatorListMng copy;
    if (list.CopyTo(copy) == nullptr) return;
    list.Clear();
    ForEachElement<Coordinator>(copy, [&](Coordinator* unit) {
        if (list.FindNode(unit) == nullptr) list.Append(unit);
    });
}

int32_t CollectUnitAndRelatedPiloted(Coordinator* unit, CoordinatorListMng& out) {
    if (unit == nullptr) return 0;
    out.Append(unit);
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    vela::mt::ContainerOfCoordinator* container = director != nullptr ? director->GetContainer() : nullptr;
    if (container == nullptr) return 1;
    CoordinatorListMng related;
    Coordinator::CollectRelatedUnits(unit, *container->GetLists(), related);
    // The count starts at 1 for the unit itself, whose Append result is not checked. With two
    // related units appended the result is 3.
    int32_t added = 1;
    ForEachElement<Coordinator>(related, [&](Coordinator* other) {
        if (GetUnitPilotRuntime(other) != nullptr && out.Append(other)) ++added;
    });
    return added;
}

// The rebuild also runs for an empty list, with an empty vector; only a null list skips it.
void BuildTagVectorAndRefresh(TagListMng* tags) {
    if (tags == nullptr) return;
    std::vector<TagDun*> vector;
    vector.reserve(static_cast<size_t>(tags->Count()));
    ForEachElement<TagDun>(*tags, [&](TagDun* tag) { vector.push_back(tag); });
    rask::mt::RebuildPartyLayer(vector);
}

void BuildAllTagsVectorAndRefresh() { BuildTagVectorAndRefresh(&rask::mt::InPlayTagList()); }

int32_t GetWindowUnitSideGroup(const Coordinator* unit) { return GetTagSideGroup(GetUnitTag(unit)); }

// The array is zeroed first, so old contents do not matter. Counts of 3, 0, 2, 0 return 2.
int32_t CountTagsPerSideGroup(int32_t (&counts)[4]) {
    for (int32_t& count : counts) count = 0;
    ForEachElement<TagDun>(rask::mt::InPlayTagList(), [&](TagDun* tag) {
        for (int32_t group = 0; group < 4; ++group) {
            if (SideInMask(tag, rask::mt::GetSideGroupMask(group))) ++counts[group];
        }
    });
    int32_t groups = 0;
    for (int32_t count : counts) groups += count != 0 ? 1 : 0;
    return groups;
}

int32_t CountActionableSideZeroTags() {
    int32_t count = 0;
    ForEachElement<TagDun>(rask::mt::InPlayTagList(), [&](TagDun* tag) {
        // The counter sits in bits 3 and 4: flags 0x10 give 2 and count, while flags 0x20 give 0
        // because that bit lies above the field.
        if (tag->State().side == 0 && (tag->State().stateFlags >> 3 & 3u) != 0) ++count;
    });
    return count;
}

int32_t CountUnitsWithPilotVariant(CoordinatorListMng* units) {
    if (units == nullptr) return 0;
    int32_t count = 0;
    ForEachElement<Coordinator>(*units, [&](Coordinator* unit) { count += HasVariant(unit) ? 1 : 0; });
    return count;
}

int32_t CountTagsWithPilotVariant(TagListMng* tags) {
    if (tags == nullptr) return 0;
    int32_t count = 0;
    ForEachElement<TagDun>(*tags, [&](TagDun* tag) { count += HasVariant(tag->Unit()) ? 1 : 0; });
    return count;
}

void SetTagFlag20(TagListMng& tags, bool on) {
    ForEachElement<TagDun>(tags, [on](TagDun* tag) { SetFlag20(tag, on); });
}

// Units sharing a squad write the same bit again, which changes nothing further.
void SetTagFlag20(CoordinatorListMng& units, bool on) {
    ForEachElement<Coordinator>(units, [on](Coordinator* unit) { SetFlag20(unit->owner, on); });
}

void ResetUnitsPilotVariant(CoordinatorListMng* units) {
    if (units != nullptr) ForEachElement<Coordinator>(*units, ResetVariant);
}

void ResetTagsPilotVariant(TagListMng* tags) {
    if (tags != nullptr) ForEachElement<TagDun>(*tags, [](TagDun* tag) { ResetVariant(tag->Unit()); });
}

// The untyped parameter fits the builders' predicate signature; `mask` must point to a uint32_t
// that outlives the walk.
bool IsTagSideInMask(TagDun* tag, void* mask) {
    return tag != nullptr && mask != nullptr && SideInMask(tag, *static_cast<const uint32_t*>(mask));
}

// Not a plain negation of the test above: a null squad or mask is false in both. A side of 32 or
// more is in no mask, so it passes here.
bool IsTagSideNotInMask(TagDun* tag, void* mask) {
    return tag != nullptr && mask != nullptr && !SideInMask(tag, *static_cast<const uint32_t*>(mask));
}

bool IsPairPresent(const void* a, const void* b) { return a != nullptr && b != nullptr; }

bool IsTagFirstUnit(const TagDun* tag, const Coordinator* unit) {
    return tag != nullptr && unit != nullptr && tag->Unit() == unit;
}

// The order matters: the squad is tested for null before its state is read, and the relation
// lookup runs only for units that passed the rest.
bool IsSelectablePlayerUnit(Coordinator* unit) {
    const TagDun* tag = rask::mt::GetUnitOwningTag(unit);
    return tag != nullptr && tag->State().side == 0 && !IsDisabled(tag) &&
           !vela::mt::PilotRelationInfo::Instance()->HasLinkedEntry(unit);
}

bool IsSelectablePlayerUnitOnMap(Coordinator* unit) {
    const TagDun* tag = rask::mt::GetUnitOwningTag(unit);
    // The selectable test must stay on the left, as it is what proves `tag` non-null before its
    // state is read.
    return IsSelectablePlayerUnit(unit) && tag->State().onMap != 0;
}

bool IsDisabledOtherSideUnit(Coordinator* unit) {
    const TagDun* tag = rask::mt::GetUnitOwningTag(unit);
    return tag != nullptr && tag->State().side >= 4 && tag->State().side < 64 && IsDisabled(tag) &&
           !vela::mt::PilotRelationInfo::Instance()->HasLinkedEntry(unit);
}
