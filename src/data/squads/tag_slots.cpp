/*
 * Resolves units to squads and slots, and moves a squad's selected-slot byte off an empty slot.
 * Position queries go through SlotOf, which compares pointers; the id searches compare pilot and
 * robot ids, some of them widened by the pilot relation table. List searches walk a local copy,
 * because SetCursor and Next work on the list's own cursor. Taking a unit out runs FindTagSlot,
 * RemoveAt and then ValidateTagSubSlot, since the byte can only be checked once the slot is empty.
 */
#include "data/squads/tag_slots.h"

#include "data/crews/pilot_relation.h"
#include "data/squads/linked_units.h"
#include "data/squads/tag_registry.h"

namespace rask::mt {

namespace {

// Group record state bits of the two removal marks (flow removal, event removal).
constexpr uint32_t kRemovalMarks = (1u << 0) | (1u << 25);

int32_t SlotOf(const TagDun* tag, const vela::mt::Coordinator* unit) {
    // Without the null check on the unit, a null would match the first empty slot.
    if (tag == nullptr || unit == nullptr) return -1;
    for (int32_t slot = 0; slot < tag->SlotCount(); ++slot) {
        if (tag->SlotAt(slot) == unit) return slot;
    }
    return -1;
}

// The tag must not be null; ValidateTagSubSlot checks that before calling.
int32_t FirstOccupiedSlot(const TagDun* tag) {
    for (int32_t slot = 0; slot < tag->SlotCount(); ++slot) {
        if (tag->SlotAt(slot) != nullptr) return slot;
    }
    return -1;
}

bool SeatsPilot(const vela::mt::Coordinator* unit, int32_t pilotId) {
    const int32_t robotId = vela::mt::Coordinator::GetRobotId(unit);
    return robotId != -1 && vela::mt::PilotRelationInfo::Instance()->FindByIds(pilotId, robotId) != nullptr;
}

bool UnitMatches(const vela::mt::Coordinator* unit, int32_t pilotId, int32_t robotId) {
    // Refused before the ids are compared, so -1 for both ids matches any unit present but not an
    // empty slot.
    if (unit == nullptr) return false;
    return (pilotId == -1 || vela::mt::Coordinator::GetPilotId(unit) == pilotId) &&
           (robotId == -1 || vela::mt::Coordinator::GetRobotId(unit) == robotId);
}

}  // namespace

int32_t GetUnitTagSlotPosition(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return -1;
    // Any slot found becomes 0, so the result tells membership and is not an index.
    return SlotOf(GetUnitOwningTag(unit), unit) >= 0 ? 0 : -1;
}

bool TagHasSeveralUnits(TagDun* tag) {
    if (tag == nullptr || tag->OccupiedCount() <= 1) return false;
    if (tag->SlotAt(tag->State().selectedSlot) == nullptr) tag->State().selectedSlot = 0;
    return true;
}

TagMapState* SelectTagSubSlot(TagDun* tag, vela::mt::Coordinator* unit) {
    if (tag == nullptr) tag = GetUnitOwningTag(unit);
    // A null tag from the owner lookup also ends as -1 here, which leaves the selected slot
    // unchanged.
    const int32_t slot = SlotOf(tag, unit);
    if (slot < 0) return nullptr;
    tag->State().selectedSlot = static_cast<uint8_t>(slot);
    return &tag->State();
}

void ValidateTagSubSlot(TagDun* tag) {
    if (tag == nullptr || tag->SlotAt(tag->State().selectedSlot) != nullptr) return;
    const int32_t first = FirstOccupiedSlot(tag);
    if (first >= 0) tag->State().selectedSlot = static_cast<uint8_t>(first);
}

bool IsTagUnitActive(const TagDun* tag) {
    const RobotGroupRecord* record = tag != nullptr ? tag->GetLeadGroupRecord() : nullptr;
    // Either mark alone is enough: a state word of 0x02000000 gives false, while 0x4 gives true.
    return record != nullptr && (record->stateWord & kRemovalMarks) == 0;
}

int32_t FindTagSlotOfPilot(const TagDun* tag, int32_t pilotId) {
    const vela::mt::Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr) return -1;
    return vela::mt::Coordinator::GetPilotId(unit) == pilotId || SeatsPilot(unit, pilotId) ? 0 : -1;
}

// Both tests run on one squad before the next is looked at, so with relation 1 an earlier squad
// matched through the relation table wins over a later one whose own pilot has the id.
TagDun* FindTagByPilotId(const TagListMng& list, int32_t pilotId, int32_t relation) {
    TagListMng copy;
    list.CopyTo(copy);
    copy.SetCursor(-1);
    while (TagDun* tag = copy.Next()) {
        const vela::mt::Coordinator* unit = tag->Unit();
        if (unit == nullptr) continue;
        if (vela::mt::Coordinator::GetPilotId(unit) == pilotId) return tag;
        if (relation == 1 && SeatsPilot(unit, pilotId)) return tag;
    }
    return nullptr;
}

bool IsTagEmptyOrSub(const TagDun* tag) {
    if (tag == nullptr) return true;
    const vela::mt::Coordinator* unit = tag->Unit();
    if (unit == nullptr) return false;
    return unit->pilot == nullptr || vela::mt::PilotRelationInfo::Instance()->HasLinkedEntry(unit);
}

int32_t TagListHasUnitIds(const TagListMng& list, int32_t pilotId, int32_t robotId) {
    TagListMng copy;
    list.CopyTo(copy);
    copy.SetCursor(-1);
    while (TagDun* tag = copy.Next()) {
        // Looks through every slot, whereas TagListHasFirstUnitIds tests only what Unit() returns.
        for (int32_t slot = 0; slot < tag->SlotCount(); ++slot) {
            if (UnitMatches(tag->SlotAt(slot), pilotId, robotId)) return 1;
        }
    }
    return 0;
}

int32_t TagListHasFirstUnitIds(const TagListMng& list, int32_t pilotId, int32_t robotId) {
    TagListMng copy;
    list.CopyTo(copy);
    copy.SetCursor(-1);
    while (TagDun* tag = copy.Next()) {
        if (UnitMatches(tag->Unit(), pilotId, robotId)) return 1;
    }
    return 0;
}

}  // namespace rask::mt

namespace vela::mt {

// Tries the unit's own owner first, then the owners of its linked units, then all squads for one
// whose unit is among the linked ones. The position is written only on success, so callers set it
// beforehand.
rask::mt::TagDun* Coordinator::FindTagSlot(Coordinator* unit, int32_t& position) {
    if (unit == nullptr) return nullptr;
    // The owner pointer counts only if that squad really holds the unit; a stale link falls
    // through to the wider searches.
    if (const int32_t slot = rask::mt::SlotOf(unit->owner, unit); slot >= 0) {
        position = slot;
        return unit->owner;
    }
    CoordinatorListMng linked;
    CollectLinkedUnits(unit, linked, 0);
    linked.SetCursor(-1);
    while (Coordinator* other = linked.Next()) {
        if (const int32_t slot = rask::mt::SlotOf(other->owner, other); slot >= 0) {
            position = slot;
            return other->owner;
        }
    }
    TagListMng tags;
    rask::mt::AllTagList().CopyTo(tags);
    tags.SetCursor(-1);
    while (rask::mt::TagDun* tag = tags.Next()) {
        // Begin moves the cursor of the linked list, and the comparison with Current accepts the
        // hit only if it stands on exactly this unit.
        if (tag->Unit() != nullptr && linked.Begin(tag->Unit()) != nullptr && linked.Current() == tag->Unit()) {
            position = 0;
            return tag;
        }
    }
    return nullptr;
}

bool Coordinator::LeaveTag(Coordinator* unit) {
    rask::mt::TagDun* tag = rask::mt::GetUnitOwningTag(unit);
    const int32_t slot = rask::mt::SlotOf(tag, unit);
    // The slot test comes first and also guards against a null tag. Linked units are not
    // considered, unlike in TakeFromTagSlot.
    return slot >= 0 && tag->RemoveAt(slot);
}

Coordinator* Coordinator::TakeFromTagSlot(Coordinator* unit, int32_t) {
    int32_t position = -1;
    rask::mt::TagDun* tag = FindTagSlot(unit, position);
    if (tag == nullptr) return nullptr;
    // Read before RemoveAt empties the slot. This can be a linked unit rather than the one passed
    // in.
    Coordinator* taken = tag->SlotAt(position);
    if (!tag->RemoveAt(position)) return nullptr;
    rask::mt::ValidateTagSubSlot(tag);
    return taken;
}

}  // namespace vela::mt
