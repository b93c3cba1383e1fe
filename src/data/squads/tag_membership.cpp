/*
 * Moves units into and out of squads while keeping squad map state, group records and the on-map
 * unit lists in step. Boarding stores the carrier's robot key in carrierLink, and the position of
 * a squad aboard is then read through that link. Detaching a unit takes it out of its slot, puts a
 * removal mark on its record, resets the squad once empty and marks the lists dirty.
 * RebuildTagsAndUnits repairs the slots against the main and enemy lists, and DissolveMapTags
 * finishes with that pass after emptying the squads.
 */
#include "data/squads/tag_membership.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/lists/coordinator_finder.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/data_model_state.h"
#include "data/services/enemy_unit_list.h"
#include "data/services/unit_robots.h"
#include "data/squads/tag_list_ops.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/unit_rules.h"

namespace rask::mt {

namespace {

using vela::mt::Coordinator;

// Action ids of a layer change, [from][to].
constexpr int8_t kLayerTransitions[4][4] = {
    {-1, 25, 27, 31},
    {23, -1, 42, 35},
    {29, 40, -1, 46},
    {33, 37, 44, -1},
};

// The flow, deployed and event bits belong to a group record's stateWord, the launch bit to its
// flagsWord and the carrier order bit to a squad's modeWord, so they must not be mixed in one
// mask.
constexpr uint32_t kFlowRemovalBit = 1u << 0;
constexpr uint32_t kDeployedBit = 1u << 3;
constexpr uint32_t kEventRemovalBit = 1u << 25;
constexpr uint32_t kLaunchBit = 1u << 21;
constexpr uint32_t kCarrierOrderBit = 1u << 12;
// Bits 35 and 36, and a carrier needs both. The 64-bit literal matters, since shifting a 32-bit
// value by 35 is undefined.
constexpr uint64_t kCarrierFlags = uint64_t{3} << 35;
// Flags of the crew reset when a squad leaves play: locks and spirit flags cleared, Will 100, counters cleared.
constexpr uint32_t kCrewResetFlags = 47;
constexpr int32_t kRosterTagCount = 90;  // roster squads of kind 1, before the event and carrier squads
constexpr int32_t kCarrierTagCount = 10;

bool IsRosterKind(int32_t kind) { return kind >= 1 && kind <= 3; }

bool HasCarrierFlags(const Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr && unit->robot->definition != nullptr &&
           (unit->robot->definition->flags & kCarrierFlags) == kCarrierFlags;
}

// A carrier of the player's side.
bool IsCarrier(Coordinator* unit) {
    if (!HasCarrierFlags(unit)) return false;
    const TagDun* tag = GetUnitOwningTag(unit);
    return tag == nullptr || tag->State().side == 0;
}

// The -1 for a missing definition is also what carrierLink holds when a squad is aboard nothing.
// The cast keeps 16 bits: a key of 40000 reads as -25536 here and in FindUnitOnMapByRobotKey, so
// the two still match.
int16_t RobotKey(const Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->definition == nullptr) return -1;
    return static_cast<int16_t>(unit->robot->definition->carrierKey);
}

void CopyTagPosition(const TagDun& from, TagDun& to) {
    to.State().x = from.State().x;
    to.State().y = from.State().y;
}

bool IsInList(const TagListMng& list, const TagDun* tag) { return IndexOfTag(list, tag) >= 0; }

// Copies the pointers out first, so callers can change the list inside their loop without
// disturbing the walk.
std::vector<Coordinator*> UnitsInList(const CoordinatorListMng& list) {
    std::vector<Coordinator*> units;
    vela::mt::ListCoordIterator walk(list);
    for (Coordinator* unit = walk.Current(); unit != nullptr; unit = walk.Next()) units.push_back(unit);
    return units;
}

void MarkDirtyAndRefreshOnMap() {
    vela::mt::MarkUnitListsDirty();
    vela::mt::GetUnitListOnMap();
}

// The tag's pilot and every pilot linked to it refreshed from their definitions.
void ResetCrewOf(Coordinator* unit) {
    if (unit == nullptr) return;
    std::vector<PilotObject*> crew;
    // When CollectCrew answers false, the unit's own pilot is still reset, if it has one.
    if (!vela::mt::PilotRelationInfo::Instance()->CollectCrew(unit, crew) && unit->pilot != nullptr) {
        crew.push_back(unit->pilot);
    }
    for (PilotObject* pilot : crew) ResetPilotForNewGame(pilot, kCrewResetFlags);
}

// Flag 16: carrier squads 0..9 keep their units in number order with no gap before a used one.
void CompactCarrierTags() {
    std::array<TagDun*, kCarrierTagCount> tags{};
    std::array<Coordinator*, kCarrierTagCount> units{};
    std::array<bool, kCarrierTagCount> orderBits{};
    int32_t firstEmpty = -1;
    bool gapBeforeUsed = false;
    for (int32_t n = 0; n < kCarrierTagCount; ++n) {
        tags[n] = FindTagInUse(3, n);
        units[n] = tags[n] != nullptr ? tags[n]->Unit() : nullptr;
        orderBits[n] = tags[n] != nullptr && (tags[n]->State().modeWord & kCarrierOrderBit) != 0;
        if (units[n] == nullptr && firstEmpty < 0) firstEmpty = n;
        // A gap is a used squad right after an existing empty one; empty squads at the end do not
        // count. With units in squads 0, 2 and 3, firstEmpty is 1 and the gap shows at n = 2, so
        // the units of 2 and 3 move to 1 and 2.
        if (n > 0 && units[n] != nullptr && units[n - 1] == nullptr && tags[n - 1] != nullptr) gapBeforeUsed = true;
    }
    if (firstEmpty < 0 || !gapBeforeUsed) return;
    // The slots from the first empty one on are cleared before the refill. The arrays hold what
    // stood there, so the order bit travels with its unit and not with the squad number.
    for (int32_t n = firstEmpty; n < kCarrierTagCount; ++n) {
        if (tags[n] == nullptr) continue;
        if (tags[n]->Unit() != nullptr) tags[n]->RemoveAt(0);
        tags[n]->State().modeWord &= ~kCarrierOrderBit;
    }
    int32_t next = firstEmpty;
    for (int32_t n = firstEmpty; n < kCarrierTagCount; ++n) {
        if (units[n] == nullptr) continue;
        while (next < kCarrierTagCount && tags[next] == nullptr) ++next;
        if (next == kCarrierTagCount) break;
        tags[next]->AddUnit(units[n]);
        if (orderBits[n]) tags[next]->State().modeWord |= kCarrierOrderBit;
        ++next;
    }
}

// Flag 8: the main list's units that may stand in a squad and stand in none go into the roster.
void PlaceUnplacedUnits() {
    CoordinatorListMng* main = vela::mt::FindMainUnitList();
    if (main == nullptr) return;
    CoordinatorListMng candidates;
    CollectUnitsByMask(*main, candidates, kTagUnitMask, nullptr);
    std::vector<Coordinator*> held;
    for (TagDun* tag : TagsInList(AllTagList())) {
        if (tag->Unit() != nullptr) held.push_back(tag->Unit());
    }
    for (Coordinator* unit : UnitsInList(candidates)) {
        if (std::find(held.begin(), held.end(), unit) != held.end()) continue;
        if (unit->GetGroupRecord() != nullptr || unit->robot == nullptr) continue;
        int32_t position = -1;
        if (Coordinator::FindTagSlot(unit, position) != nullptr) continue;
        if (!HasCarrierFlags(unit)) {
            PlaceUnitInFreePlayerTag(unit);
            continue;
        }
        // A unit with the carrier flags looks for the first empty squad of kind 3 behind the
        // normal roster squads and tries that one alone. With none empty it stays unplaced.
        const TagSnapshot roster = TagsInList(PlayerTagList());
        for (std::size_t i = kRosterTagCount + 1; i < roster.size(); ++i) {
            TagDun* tag = roster[i];
            if (tag->State().kind != 3 || tag->Unit() != nullptr) continue;
            if (tag->AddUnit(unit)) {
                GetDataModelState().unitListRefresh = 0xFF;
                ResetTagDisplayName(tag);
            }
            break;
        }
    }
}

}  // namespace

// The row is the old layer and the column the new one: 0 to 1 gives 25, 1 to 0 gives 23. The range
// test comes first because both values index the table.
int32_t GetLayerTransition(int32_t from, int32_t to) {
    if (from < 0 || from > 3 || to < 0 || to > 3) return -1;
    return kLayerTransitions[from][to];
}

int32_t GetTagActionResult(const TagDun* tag, int32_t layer) {
    return tag != nullptr ? GetLayerTransition(tag->State().layer, layer) : -1;
}

void SetTagByte57(TagDun* tag, uint8_t value) {
    if (tag != nullptr) tag->State().facing = value;
}

TagMapState* SetTagByte11(TagDun* tag, uint8_t value) {
    if (tag == nullptr) return nullptr;
    if (value != 0xFF) tag->State().stageFlagByte = value;
    return &tag->State();
}

bool IsTagSideZero(const TagDun* tag) { return tag != nullptr && tag->State().side == 0; }

// Layer, facing, carrier link, pending action, mode word and switch byte keep their values.
// ResetRosterTags and ResetTagsOfKind therefore write the switch byte themselves.
void ResetTagMapState(TagDun* tag) {
    if (tag == nullptr) return;
    TagMapState& state = tag->State();
    state.stateFlags = 0;
    state.placeValue = 0xFFFFFFFFu;
    state.x = 0;
    state.y = 0;
    state.onMap = 0;
    state.stageFlag100 = 0;
    state.selectedSlot = 0;
    state.byte77 = 0;
    if (IsActivePlayerTag(tag)) {
        state.tensionValues[0] = 0;
        state.tensionGauge = 0;
        state.exActionFlags = 0;
    }
}

// On false, x and y are left untouched, so the caller must test the result before using them.
bool GetTagMapPosition(TagDun* tag, int16_t& x, int16_t& y) {
    if (tag == nullptr || !IsInList(InPlayTagList(), tag)) return false;
    const TagDun* carrier = GetTagCarrierTag(tag);
    const TagDun& from = carrier != nullptr ? *carrier : *tag;
    x = from.State().x;
    y = from.State().y;
    return true;
}

// Goes from the link to a unit by key, then to that unit's squad. A carrier that is not on the map
// gives null although the link is still set. The test for -1 keeps a squad that is not aboard from
// being looked up at all.
TagDun* GetTagCarrierTag(TagDun* tag) {
    if (tag == nullptr || IsTagCarrier(tag) || tag->State().carrierLink == -1) return nullptr;
    Coordinator* carrier = vela::mt::FindUnitOnMapByRobotKey(tag->State().carrierLink);
    return carrier != nullptr ? GetUnitOwningTag(carrier) : nullptr;
}

bool IsTagCarrier(const TagDun* tag) { return tag != nullptr && IsCarrier(tag->Unit()); }

// A squad aboard a different carrier passes here, but BoardCarrier accepts just a link of -1, so
// changing carriers needs DisembarkTag in between. Bit 12 here is in stateFlags and has nothing to
// do with kCarrierOrderBit, which is bit 12 of modeWord.
bool CanBoardCarrierTag(TagDun* tag, TagDun* carrierTag) {
    if (tag == nullptr || carrierTag == nullptr) return false;
    constexpr uint32_t kNoBoarding = 1u << 14;
    constexpr uint32_t kCarrierClosed = 1u << 12;
    return !IsTagCarrier(tag) && IsTagCarrier(carrierTag) && GetTagCarrierTag(tag) != carrierTag &&
           tag->State().side == carrierTag->State().side && (tag->State().stateFlags & kNoBoarding) == 0 &&
           (carrierTag->State().stateFlags & kNoBoarding) == 0 &&
           (carrierTag->State().stateFlags & kCarrierClosed) == 0;
}

bool BoardCarrier(TagDun* tag, TagDun* carrierTag) {
    if (tag == nullptr || carrierTag == nullptr || IsTagCarrier(tag) || tag->State().carrierLink != -1) return false;
    Coordinator* carrier = carrierTag->Unit();
    if (carrier == nullptr) return false;
    tag->State().carrierLink = RobotKey(carrier);
    tag->State().onMap = 0;
    vela::mt::MarkUnitListsDirty();
    return true;
}

bool DisembarkTag(TagDun* tag) {
    // Looked up before the link is cleared, because the link is the way to the carrier and its
    // position is still needed below.
    TagDun* carrierTag = GetTagCarrierTag(tag);
    if (carrierTag == nullptr) return false;
    tag->State().carrierLink = -1;
    tag->State().onMap = 1;
    if (Coordinator* unit = tag->Unit(); unit != nullptr && unit->GetGroupRecord() != nullptr) {
        unit->GetGroupRecord()->flagsWord |= kLaunchBit;
    }
    CopyTagPosition(*carrierTag, *tag);
    vela::mt::MarkUnitListsDirty();
    return true;
}

void MoveTagToCarrierPosition(TagDun* tag) {
    if (const TagDun* carrierTag = GetTagCarrierTag(tag)) CopyTagPosition(*carrierTag, *tag);
}

int32_t CollectTagsAboard(TagDun* carrierTag, TagListMng& target) {
    int32_t count = 0;
    int16_t key = -1;
    if (carrierTag != nullptr) {
        if (!IsTagCarrier(carrierTag)) return 0;
        key = RobotKey(carrierTag->Unit());
    }
    for (TagDun* tag : TagsInList(InPlayTagList())) {
        const int16_t link = tag->State().carrierLink;
        // For a carrier with key 7, squads whose link is 7 are taken; for a null carrierTag, those
        // whose link is not -1.
        if (carrierTag != nullptr ? link == key : link != -1) {
            target.Append(tag);
            ++count;
        }
    }
    return count;
}

bool ReleaseSharedGroupRecord(Coordinator* unit) {
    if (unit == nullptr) return false;
    RobotGroupRecord* record = unit->GetGroupRecord();
    if (record == nullptr) return false;
    // The sharers are found by comparing record pointers over the main list, and the given unit is
    // released in the same pass when it stands there. The answer is true once a record was found,
    // even if there is no main list.
    if (CoordinatorListMng* main = vela::mt::FindMainUnitList()) {
        for (Coordinator* other : UnitsInList(*main)) {
            if (other->GetGroupRecord() == record) other->ReleaseGroupRecord();
        }
    }
    return true;
}

// On the player's side, modes 0 and 1 keep the two removal marks exclusive: setting one clears the
// other and the deployed bit. A stateWord of 0x02000008 becomes 0x00000001 in mode 0, and
// 0x00000009 becomes 0x02000000 in mode 1. For other sides the mode has no effect.
bool SetUnitGroupStateBits(Coordinator* unit, bool playerSide, int32_t mode) {
    if (unit == nullptr) return false;
    if (!playerSide) return vela::mt::RemoveEnemyUnitAndZeroRecords(unit);
    RobotGroupRecord* record = unit->GetGroupRecord();
    switch (mode) {
    case 0:
        if (record == nullptr) return false;
        record->flagsWord &= ~kLaunchBit;
        record->stateWord = (record->stateWord & ~(kDeployedBit | kEventRemovalBit)) | kFlowRemovalBit;
        RefreshCrew(unit);
        return true;
    case 1:
        if (record == nullptr) return false;
        record->flagsWord &= ~kLaunchBit;
        record->stateWord = (record->stateWord & ~(kFlowRemovalBit | kDeployedBit)) | kEventRemovalBit;
        return true;
    case 2:
        return ReleaseSharedGroupRecord(unit);
    default:
        // An unlisted mode still releases the record but answers false, so a caller that tests the
        // result stops here.
        ReleaseSharedGroupRecord(unit);
        return false;
    }
}

namespace {
// A step runs when the one before it answered true, and a false does not undo earlier steps: a
// player unit without group record has already left its slot by then. The side is read before
// ResetTagIfEmpty, which can hand the squad back to the manager.
bool DetachUnitFromTag(TagDun* tag, Coordinator* unit, int32_t mode) {
    if (tag == nullptr || unit == nullptr) return false;
    if (!Coordinator::LeaveTag(unit)) return false;
    if (!SetUnitGroupStateBits(unit, tag->State().side == 0, mode)) return false;
    if (!ResetTagIfEmpty(tag)) return false;
    MarkDirtyAndRefreshOnMap();
    return true;
}
}  // namespace

bool DetachUnitFromTagA(TagDun* tag, Coordinator* unit) { return DetachUnitFromTag(tag, unit, 0); }
bool DetachUnitFromTagB(TagDun* tag, Coordinator* unit) { return DetachUnitFromTag(tag, unit, 1); }

bool DetachTag(TagDun* tag, int32_t mode) {
    if (tag == nullptr) return false;
    if (Coordinator* unit = tag->Unit()) {
        if (mode == 1) {
            // The slot is emptied through the owner link. A missing link, or one to a squad that
            // does not hold the unit, ends the call before a record is changed.
            TagDun* owner = GetUnitOwningTag(unit);
            if (owner == nullptr || owner->Unit() != unit || !owner->RemoveAt(0)) return false;
        }
        // Maps the detach mode to the mark mode: 1 gives (1 ^ 1) + 1 = 1, the event mark, and 0
        // gives (0 ^ 1) + 1 = 2, the release of the shared record.
        if (!SetUnitGroupStateBits(unit, tag->State().side == 0, (mode ^ 1) + 1)) return false;
    }
    if (mode == 1) {
        if (!ResetTagIfEmpty(tag)) return false;
    } else {
        ResetTagMapState(tag);
        // The unit was not taken out in this branch, so its crew can still be reached through the
        // slot.
        ResetCrewOf(tag->Unit());
        if (IsRosterKind(tag->State().kind)) {
            UnregisterTag(tag);
        } else {
            RemoveTagFromPlay(tag);
        }
    }
    MarkDirtyAndRefreshOnMap();
    return true;
}

bool ResetTagIfEmpty(TagDun* tag) {
    if (tag == nullptr) return false;
    // A squad that still holds a unit is a success, not a failure, so the detach functions can
    // call this without testing the slot first.
    if (tag->Unit() != nullptr) {
        tag->State().selectedSlot = 0;
        return true;
    }
    ResetTagMapState(tag);
    if (IsRosterKind(tag->State().kind)) {
        UnregisterTag(tag);
    } else {
        DropTagFromLists(tag);
        if (TagManagerDun::Exists()) TagManagerDun::Instance()->Release(tag);
    }
    return true;
}

void PurgeEmptyTags() {
    for (TagDun* tag : TagsInList(InPlayTagList())) {
        if (tag->Unit() != nullptr) continue;
        UnregisterTag(tag);
        // Roster squads just leave play, while the others are released too. The kind is read
        // before the release, which is the last use of the pointer.
        if (!IsRosterKind(tag->State().kind)) ReleaseTag(tag);
    }
    vela::mt::MarkUnitListsDirty();
}

void ClearTagsByte103() {
    for (TagDun* tag : TagsInList(InPlayTagList())) tag->State().selectedSlot = 0;
}

void ClearAllTagsByte60() {
    for (TagDun* tag : TagsInList(AllTagList())) tag->State().pendingAction = 0;
}

void RefreshTagsGroupFlags() {
    bool handled = false;
    for (TagDun* tag : TagsInList(InPlayTagList())) {
        Coordinator* unit = tag->Unit();
        RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
        if (record == nullptr || (record->stateWord & (kFlowRemovalBit | kEventRemovalBit)) == 0) continue;
        handled = true;
        const bool playerSide = tag->State().side == 0;
        // With both marks set, the event branch wins. It keeps the event mark on a player's record
        // and clears the flow mark; the flow branch goes through SetUnitGroupStateBits, which also
        // refreshes the crew.
        if ((record->stateWord & kEventRemovalBit) != 0) {
            if (!Coordinator::LeaveTag(unit)) continue;
            if (playerSide) {
                record->flagsWord &= ~kLaunchBit;
                record->stateWord = (record->stateWord & ~(kFlowRemovalBit | kDeployedBit)) | kEventRemovalBit;
            } else {
                vela::mt::RemoveEnemyUnitAndZeroRecords(unit);
            }
        } else {
            if (!Coordinator::LeaveTag(unit)) continue;
            if (!SetUnitGroupStateBits(unit, playerSide, 0)) continue;
        }
        if (ResetTagIfEmpty(tag)) MarkDirtyAndRefreshOnMap();
    }
    // Set as soon as a mark is found, so the lists are marked dirty even when a later step failed
    // and the squad was skipped.
    if (handled) vela::mt::MarkUnitListsDirty();
}

void ResetRosterTags() {
    for (TagDun* tag : TagsInList(PlayerTagList())) {
        switch (tag->State().kind) {
        case 1:
            tag->State().stageFlagByte = 1;
            break;
        case 2:
            tag->State().stageFlagByte = 0;
            break;
        case 3:
            tag->State().stageFlagByte = 0;
            ResetTagDisplayName(tag);
            break;
        default:
            // Continues the for loop, so squads of other kinds skip the map state reset below as
            // well.
            continue;
        }
        ResetTagMapState(tag);
    }
}

// Flags 0x45 reset the empty squads of the kind with their names and set the switch byte to 1.
// Flags 0x4D do the same but set it to 0, as 8 is tested before 4. With neither 4 nor 8 the byte
// stays as it is.
void ResetTagsOfKind(int32_t kind, uint32_t flags) {
    for (TagDun* tag : TagsInList(AllTagList())) {
        if (tag->State().kind != kind) continue;
        if ((flags & 0x40) != 0 && tag->Unit() != nullptr) continue;
        ResetTagMapState(tag);
        if ((flags & 1) != 0) ResetTagDisplayName(tag);
        if ((flags & 8) != 0) {
            tag->State().stageFlagByte = 0;
        } else if ((flags & 4) != 0) {
            tag->State().stageFlagByte = 1;
        }
    }
}

TagDun* PlaceUnitInFreePlayerTag(Coordinator* unit) {
    if (unit == nullptr) return nullptr;
    const TagSnapshot roster = TagsInList(PlayerTagList());
    std::vector<TagDun*> order;
    for (std::size_t i = 45; i < roster.size() && GetTagSlotIndex(roster[i]) < kRosterTagCount; ++i) {
        order.push_back(roster[i]);
    }
    // The index is lowered right after the test, so 45 gives 44 down to 0. With just 30 squads in
    // the roster the first loop adds none and this one runs from 29 to 0.
    for (std::size_t i = std::min<std::size_t>(45, roster.size()); i-- > 0;) order.push_back(roster[i]);
    for (TagDun* tag : order) {
        if (IsInList(InPlayTagList(), tag) || tag->Unit() != nullptr) continue;
        // A squad that refuses the unit is passed over and the search goes on; null comes back
        // when no squad took it.
        if (!tag->AddUnit(unit)) continue;
        GetDataModelState().unitListRefresh = 0xFF;
        return tag;
    }
    return nullptr;
}

void RebuildTagsAndUnits(uint32_t flags) {
    CoordinatorListMng mainCopy;
    if (CoordinatorListMng* main = vela::mt::FindMainUnitList()) main->CopyTo(mainCopy);
    vela::mt::CoordinatorFinder inMain(&mainCopy);
    // The units made for the opposing sides stand in the enemy list as well as the main one: the stray-unit repair
    // keeps a unit of either list in its squad.
    vela::mt::CoordinatorFinder inEnemies(&vela::mt::EnemyUnitList::Instance()->GetList());
    for (TagDun* tag : TagsInList(AllTagList())) {
        Coordinator* unit = tag->Unit();
        if (unit == nullptr) continue;
        // Once a repair has emptied the slot, the rest is skipped, because the unit read above no
        // longer belongs to this squad. When RemoveAt fails, the later checks still run.
        if ((flags & 1) != 0 && unit->robot == nullptr && unit->pilot == nullptr && tag->RemoveAt(0)) continue;
        const bool stray = !inMain.Contains(unit) && !inEnemies.Contains(unit);
        if ((flags & 2) != 0 && stray && tag->RemoveAt(0)) continue;
        if ((flags & 4) != 0) {
            const int32_t robotId = Coordinator::GetRobotId(unit);
            if (robotId != -1 && !CheckLinkedIdsFlag(robotId)) {
                // The linked form is searched before the slot is emptied, so a unit without one in
                // the main list keeps its place.
                Coordinator* linked = FindLinkedUnitByMask(mainCopy, unit);
                if (linked != nullptr && tag->RemoveAt(0)) tag->AddUnit(linked);
            }
        }
    }
    // The order counts: placing fills free slots after the drops above, compacting then closes
    // gaps among the carrier squads, and the names are reset last, on the final layout.
    if ((flags & 8) != 0) PlaceUnplacedUnits();
    if ((flags & 16) != 0) CompactCarrierTags();
    if ((flags & 32) != 0) {
        for (int32_t n = 0; n < kCarrierTagCount; ++n) ResetTagDisplayName(FindTagInUse(3, n));
    }
}

void ExcludeTwoPilotsAndRebuild(int32_t kind) {
    // The two pilots whose units keep the form they are in.
    constexpr int32_t kKeptPilots[2] = {static_cast<int32_t>(0x9b900311u), static_cast<int32_t>(0x9bb00013u)};
    CoordinatorListMng ofKind;
    if (CoordinatorListMng* main = vela::mt::FindMainUnitList()) CollectByTagKind(*main, kind, ofKind);
    // Despite its name, this list holds the units to be switched; the two excepted pilots are the
    // ones left out of it. Squads are updated afterwards, since RebuildTagsAndUnits(4) puts the
    // linked forms into their slots.
    CoordinatorListMng kept;
    for (Coordinator* unit : UnitsInList(ofKind)) {
        if (unit->GetGroupRecord() != nullptr) continue;
        int32_t position = -1;
        const TagDun* tag = Coordinator::FindTagSlot(unit, position);
        if (tag == nullptr || tag->State().stageFlagByte == 1) continue;
        const int32_t pilotId = Coordinator::GetPilotId(unit);
        if (pilotId == kKeptPilots[0] || pilotId == kKeptPilots[1]) continue;
        kept.Append(unit);
    }
    NormaliseUnitRobots(kept);
    RebuildTagsAndUnits(4);
}

void DissolveMapTags() {
    std::vector<Coordinator*> players;
    std::vector<Coordinator*> enemies;
    // Units are sorted by their squad's side while the squads still exist, because the next loop
    // over the squads in play releases some of them.
    for (TagDun* tag : TagsInList(InPlayTagList())) {
        Coordinator* unit = tag->Unit();
        if (unit == nullptr || !tag->RemoveAt(0)) continue;
        (tag->State().side == 0 ? players : enemies).push_back(unit);
    }
    if (CoordinatorListMng* main = vela::mt::FindMainUnitList()) {
        for (Coordinator* unit : UnitsInList(*main)) {
            // Also catches units that hold a group record but stand in no squad in play, so their
            // records are released as well.
            if (unit->GetGroupRecord() != nullptr) players.push_back(unit);
        }
    }
    for (TagDun* tag : TagsInList(InPlayTagList())) {
        if (tag->State().kind == 4 || tag->State().kind == 5) {
            DropTagFromLists(tag);
            ReleaseTag(tag);
        } else {
            // The slot is normally empty by now, so this comes down to ResetTagIfEmpty; a unit
            // whose removal failed above gets the full detach with the event mark.
            DetachTag(tag, 1);
            UnregisterTag(tag);
        }
    }
    for (Coordinator* unit : enemies) vela::mt::RemoveEnemyUnitAndZeroRecords(unit);
    for (Coordinator* unit : players) ReleaseSharedGroupRecord(unit);
    // Covers squads out of play too, so that the rebuild starts from empty slots. The value 63
    // sets all six of its flags, 1 to 32.
    for (TagDun* tag : TagsInList(AllTagList())) {
        if (tag->Unit() != nullptr) tag->RemoveAt(0);
    }
    RebuildTagsAndUnits(63);
}

}  // namespace rask::mt

namespace vela::mt {

// Both sides are compared as 16-bit values and the first match in list order wins. Units without
// robot or definition are passed over.
Coordinator* FindUnitOnMapByRobotKey(int16_t key) {
    ListCoordIterator walk(GetUnitListOnMap());
    for (Coordinator* unit = walk.Current(); unit != nullptr; unit = walk.Next()) {
        if (unit->robot != nullptr && unit->robot->definition != nullptr &&
            static_cast<int16_t>(unit->robot->definition->carrierKey) == key) {
            return unit;
        }
    }
    return nullptr;
}

}  // namespace vela::mt
