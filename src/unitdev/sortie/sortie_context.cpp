/*
 * Turns a stage's start positions into unit slots and keeps the squads that may fill them. The
 * constructor resolves the positions to free cells and then collects the candidates, whose units
 * form the leader list. Taking off replaces each slot's squad pointer with a slot index and
 * releases the candidates; putting back rebuilds the candidates and resolves those indices against
 * them. Storing and restoring use the same indices, so an assignment can be kept in the event view
 * record. The takenOff flag tells which half of the take-off and put-back pair ran last.
 */
#include "unitdev/sortie/sortie_context.h"

#include <algorithm>

#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_list_ops.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_slots.h"
#include "script/commands/value_commands.h"
#include "script/entry/placement_records.h"
#include "script/entry/squad_placement.h"
#include "data/providers/placement_search.h"
#include "rules/providers/unit_utilities.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr int32_t kEventSortieSquadKind = 2;
constexpr uint32_t kEventSortieResetFlags = 73;
constexpr int32_t kAlwaysMetFlag = -1;
constexpr int32_t kLastGameFlag = 1158;
constexpr uint32_t kDeployedBit = 1u << 2;
constexpr uint32_t kSpecialBit = 1u << 28;
constexpr uint32_t kStandbyBit = 1u << 29;
constexpr uint32_t kPerStageBit = 1u << 30;
constexpr uint8_t kPlayerSide = 0;
constexpr int32_t kStandbyMode = 1;

// Flag -1 and flags above 1158 pass without a lookup. Flag 1158 itself is still read and has to
// equal the position's condition value.
bool PositionPasses(const SortiePosition& position) {
    const int32_t flag = position.conditionFlag;
    return flag == kAlwaysMetFlag || flag > kLastGameFlag || GetGameFlagChecked(flag) == position.conditionValue;
}

}  // namespace

SortieStateTable& GetSortieStateTable() { return GetEventViewRecord().sortieState; }

bool IsSortieCandidateSquad(const TagDun* squad) {
    if (squad == nullptr) return false;
    const uint32_t flags = squad->State().stateFlags;
    if ((flags & kSpecialBit) != 0) return false;
    // State flags 0x4 alone fail here, while 0x20000004 pass, so a squad already on standby stays
    // a candidate when the list is rebuilt.
    if ((flags & kDeployedBit) != 0 && (flags & kStandbyBit) == 0) return false;
    const Coordinator* unit = squad->Unit();
    if (unit == nullptr || rask::mt::IsTagEmptyOrSub(squad)) return false;
    return !vela::mt::PilotRelationInfo::Instance()->IsLinkedToReserved(unit);
}

SortieContext::SortieContext(const SortieSetup& setup, int32_t mode) {
    // Comes before the candidates are collected at the end of the constructor, so they are chosen
    // after this reset.
    rask::mt::ResetTagsOfKind(kEventSortieSquadKind, kEventSortieResetFlags);
    flowMode = mode;
    // The kind, the placement value and p2 to p5 are read by BuildCandidates, so they have to be
    // set before it is called below.
    candidateKind = mode == kRobotSortieFlow ? kPlayerSquadKind : kCarrierSquadKind;
    operationValue = setup.placementValue;
    p1 = setup.layerMode;
    p2 = setup.willOp;
    p3 = setup.willValue;
    p4 = setup.spOp;
    p5 = setup.spValue;
    takenOff = 0;
    // The count comes from the script: never past the positions the table holds.
    const int32_t count = std::clamp(setup.positionCount, 0, kSortiePositionCount);
    BuildBlockedCellBitmap();
    int32_t passed = 0;
    for (int32_t i = 0; i < count && passed < kUnitSlotCapacity; ++i) {
        const SortiePosition& position = setup.positions[i];
        if (!PositionPasses(position)) continue;
        int32_t x = position.x;
        int32_t y = position.y;
        FindNearestFreeCell(x, y);
        // Reserving the cell found keeps a later position with the same coordinates from landing
        // on it.
        AddEmptySearchCell(x, y);
        // Slots are filled without gaps: if position 1 of 0, 1 and 2 fails its condition, slot 0
        // takes position 0 and slot 1 takes position 2.
        UnitSlot& slot = slots.slots[passed++];
        slot = UnitSlot{};
        slot.x = static_cast<int16_t>(x);
        slot.y = static_cast<int16_t>(y);
        slot.extra = static_cast<int16_t>(position.mapMode);
    }
    slots.count = passed;
    candidates.ResetCursor();
    leaders.ResetCursor();
    BuildCandidates();
}

void SortieContext::BuildCandidates() {
    rask::mt::RebuildPartyLists();
    candidates.Clear();
    leaders.Clear();
    TagListMng ofKind;
    rask::mt::CollectTagsOfKind(ofKind, candidateKind);
    ofKind.ForEachInPlace([this](TagDun* squad) {
        if (IsSortieCandidateSquad(squad)) candidates.Append(squad);
        return false;
    });
    candidates.ForEachInPlace([this](TagDun* squad) {
        Coordinator* leader = squad->Unit();
        // A negative status keeps the unit out of the leaders, so it gets no crew reset and no
        // Will or SP adjustment, though its squad remains a candidate.
        if (leader != nullptr && GetUnitStatusBit20(leader) >= 0) leaders.Append(leader);
        return false;
    });
    candidates.ForEachInPlace([this](TagDun* squad) {
        const TagMapState& state = squad->State();
        // Squads already on standby are not placed again, so a rebuild leaves their placement
        // alone.
        if ((state.stateFlags & kStandbyBit) == 0) {
            PlaceTagOnMap(squad, state.x, state.y, kPlayerSide, operationValue, kStandbyMode);
        }
        return false;
    });
    leaders.ForEachInPlace([this](Coordinator* leader) {
        // Status 1 marks a leader already prepared. Skipping it keeps a rebuild without a release
        // in between from applying the Will and SP adjustments twice.
        if (GetUnitStatusBit20(leader) != 1) {
            PrepareUnitForPlacement(leader, 1);
            ResetCrewPilots(leader);
            ApplyCrewWillOp(leader, p2, p3);
            ApplyCrewSpOp(leader, p4, p5);
        }
        return false;
    });
    candidates.ForEachInPlace([](TagDun* squad) {
        squad->State().stateFlags &= ~kPerStageBit;
        return false;
    });
    vela::mt::MarkUnitListsDirty();
}

void SortieContext::TakeOffSquads() {
    for (int32_t i = 0; i < slots.count; ++i) {
        UnitSlot& slot = slots.slots[i];
        // The index has to be read before the pointer is cleared, and -1 records an empty slot. A
        // second take-off without a put-back would overwrite the remembered indices with -1.
        slot.storedSlot = slot.squad != nullptr ? rask::mt::GetTagSlotIndex(slot.squad) : -1;
        slot.squad = nullptr;
    }
    takenOff = 1;
    ReleaseCandidates();
}

void SortieContext::ReleaseCandidates() {
    TagListMng released;
    // Unregistering walks a copy of the list. The member lists are not emptied here; the next
    // BuildCandidates does that.
    candidates.CopyTo(released);
    released.ForEachInPlace([](TagDun* squad) {
        UnregisterTagAndClearFlags(squad);
        return false;
    });
    leaders.ForEachInPlace([](Coordinator* leader) {
        ReattachGroupSharers(leader);
        return false;
    });
    // A second pass, so all leaders have reattached their group sharers before the first one loses
    // its prepared state.
    leaders.ForEachInPlace([](Coordinator* leader) {
        PrepareUnitForPlacement(leader, 0);
        return false;
    });
    vela::mt::MarkUnitListsDirty();
}

TagDun* SortieContext::FindCandidate(int32_t slotIndex) const {
    int32_t kind = 0;
    int32_t number = 0;
    if (slotIndex == -1) return nullptr;
    rask::mt::SplitTagSlotIndex(slotIndex, kind, number);
    // Only the current candidates are searched, so a squad that no longer qualifies yields null
    // even if it still exists.
    return rask::mt::FindTagByKindAndNumber(candidates, kind, number);
}

void SortieContext::PutBackSquads() {
    // Has to come first, because FindCandidate searches the list rebuilt here.
    BuildCandidates();
    for (int32_t i = 0; i < slots.count; ++i) {
        if (TagDun* squad = FindCandidate(slots.slots[i].storedSlot)) {
            slots.Assign(i, squad);
        } else if (slots.GetAt(i) != nullptr) {
            slots.Clear(i);
        }
    }
    takenOff = 0;
}

void SortieContext::PutBackIfTakenOff() {
    if (takenOff != 0) PutBackSquads();
}

void SortieContext::Refit() {
    // Both branches release and rebuild once and end with takenOff as it was. Starting with the
    // put-back when squads are off keeps the remembered indices from being overwritten.
    if (takenOff != 0) {
        PutBackSquads();
        TakeOffSquads();
    } else {
        TakeOffSquads();
        PutBackSquads();
    }
}

// Reads the live squad pointers, not storedSlot, so it has to run while the squads are in their
// slots; after a take-off every entry would get -1.
void SortieContext::StoreAssignment(SortieStateTable& table) const {
    table.count = slots.count;
    for (int32_t i = 0; i < slots.count; ++i) {
        const UnitSlot& slot = slots.slots[i];
        table.entries[i] = SortieStateEntry{slot.x, slot.y, slot.extra, 0,
                                            slot.squad != nullptr ? rask::mt::GetTagSlotIndex(slot.squad) : -1};
    }
}

void SortieContext::RestoreAssignment(const SortieStateTable& table) {
    // The stored count comes from save data: never past the entries the table holds.
    const int32_t stored = std::clamp(table.count, 0, kUnitSlotCapacity);
    for (int32_t i = 0; i < stored; ++i) {
        const SortieStateEntry& entry = table.entries[i];
        TagDun* squad = FindCandidate(entry.slotIndex);
        // With 5 stored entries and 3 slots, entries 3 and 4 have no slot and only clear their
        // squads' onMap.
        if (i >= slots.count) {
            if (squad != nullptr) squad->State().onMap = 0;
            continue;
        }
        UnitSlot& slot = slots.slots[i];
        // The stored cell replaces the one the constructor found; slots past the stored count keep
        // theirs.
        slot.x = entry.x;
        slot.y = entry.y;
        slot.extra = entry.extra;
        if (squad != nullptr) {
            slots.Assign(i, squad);
        } else if (slots.GetAt(i) != nullptr) {
            slots.Clear(i);
        }
    }
    takenOff = 0;
}

void SortieContext::AveragePosition(int32_t& x, int32_t& y) const {
    x = 0;
    y = 0;
    if (slots.count <= 0) return;
    int32_t sumX = 0;
    int32_t sumY = 0;
    for (int32_t i = 0; i < slots.count; ++i) {
        sumX += slots.slots[i].x;
        sumY += slots.slots[i].y;
    }
    // The division drops the fraction: x values 3, 4 and 4 give 11 / 3 = 3.
    x = sumX / slots.count;
    y = sumY / slots.count;
}
