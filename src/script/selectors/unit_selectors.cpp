/*
 * Tests units and squads (tags) against a script key and collects those that pass. The key is
 * resolved once per call, so names are not looked up again for each candidate. UnitPasses decides
 * for a unit; TagPasses answers the squad-level kinds from the squad's own state and hands the
 * others to UnitPasses with the squad's unit. The select functions count matches and can append
 * them to a list, and the find functions are selections that stop at the first match. Position
 * kinds also read the local work values, so their answer changes when scripts rewrite those.
 */
#include "script/selectors/unit_selectors.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "data/coordinator.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/master/master_lookups.h"
#include "data/squads/tag_dun.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "rules/robots/unit_links.h"
#include "rules/roster/unit_finders.h"
#include "rules/script_rules/name_lookups.h"
#include "script/commands/script_args.h"
#include "script/work/local_work.h"
#include "script/flow/local_flags.h"
#include "script/selectors/battle_context.h"
#include "script/selectors/pilot_groups.h"

using rask::mt::TagDun;
using vela::mt::Coordinator;

namespace {

// A key's kind is compared with these numbers directly, so renumbering them would change what
// existing keys select. A kind outside 0 to 22 matches nothing.
enum SelectorKind : int32_t {
    kByPilot = 0,
    kByPilotGroup = 1,
    kByRobot = 2,
    kByRobotLinkKey = 3,
    kByPilotFlag17 = 4,
    kBySide = 5,
    kBySideMask = 6,
    kBySideZero = 7,
    kByStageSideMask = 8,
    kByEnemyTagNumber = 9,
    kBySideClass = 10,
    kByWorkCell = 11,
    kByWorkRectangle = 12,
    kByWorkDistance = 13,
    kByAboard = 14,
    kByCarrierLink = 15,
    kBySlotIndex = 16,
    kEvery = 17,
    kInBattle = 18,
    kShotDownInBattle = 19,
    kByGroupStateBits = 20,
    kByHpAtMost = 21,
    kByHpPercentAtLeast = 22,
};

constexpr uint64_t kPilotFlag17 = 0x20000;
constexpr int64_t kSideClassFixedPlayer = 0x1000000001ll;  // flag bits 36 and 0
constexpr uint16_t kSide8Bit = 0x100;
constexpr int32_t kEnemyTagKind = 5;
constexpr uint32_t kGroupStateBits0And9 = (1u << 0) | (1u << 9);

// The key with its pilot and robot ids resolved: the key's ids, else those its string names, else its number.
struct ResolvedKey {
    int32_t kind;
    int32_t number;
    int32_t pilotId;
    int32_t robotId;
};

// An id already in the key wins, then the name, then the number. A robot key with id -1, no name
// and number 120 resolves to robot 120. Kinds that use neither id keep theirs unchanged.
ResolvedKey Resolve(const ScriptKey& key) {
    ResolvedKey resolved{key.kind, key.number, key.pilotId, key.robotId};
    if (resolved.pilotId == -1 && (key.kind == kByPilot || key.kind == kByPilotGroup)) {
        resolved.pilotId = key.name != nullptr ? PilotIdFromName(key.name) : key.number;
    }
    if (resolved.robotId == -1 && (key.kind == kByRobot || key.kind == kByRobotLinkKey)) {
        resolved.robotId = key.name != nullptr ? RobotIdFromName(key.name) : key.number;
    }
    return resolved;
}

bool IsInPlay(const TagDun* tag) { return tag != nullptr && rask::mt::IndexOfTag(rask::mt::InPlayTagList(), tag) >= 0; }

// The tag in play that holds the unit in any slot; null when none.
TagDun* HoldingTagInPlay(Coordinator* unit) {
    int32_t slot = 0;
    TagDun* tag = Coordinator::FindTagSlot(unit, slot);
    return IsInPlay(tag) ? tag : nullptr;
}

// The tag in play that holds the unit in slot 0; null when none.
TagDun* SlotZeroTagInPlay(Coordinator* unit) {
    TagDun* tag = rask::mt::FindFirstTagOfUnit(unit);
    return IsInPlay(tag) ? tag : nullptr;
}

// The range test comes first because shifting by a negative amount or by 32 and more is undefined.
// Mask 5 accepts sides 0 and 2.
bool SideBitIn(uint32_t mask, int32_t side) { return side >= 0 && side < 32 && (mask >> side & 1u) != 0; }

// Side 8 is taken out of the stage mask, so its units fail the stage side test even when the stage
// sets that bit.
uint32_t StageSideMaskWithout8() { return GetStageSideMask() & ~uint32_t{kSide8Bit}; }

bool IsWorkIndex(int32_t index) { return index >= 0 && index < kLocalWorkCount; }

// For value 0x0A0C0300, shift 24 gives 10, shift 16 gives 12 and shift 8 gives 3. A signed read
// turns 0xFF into -1.
int32_t WorkByte(uint32_t value, int shift, bool asSigned) {
    const auto byte = static_cast<uint8_t>(value >> shift);
    return asSigned ? static_cast<int8_t>(byte) : byte;
}

// The value holds two signed 16-bit halves, x on top: 0x00050007 is cell (5, 7). The tag must not
// be null, since a null result for an empty cell would then compare equal.
bool TagStandsOnWorkCell(const TagDun* tag, int32_t index) {
    if (!IsWorkIndex(index)) return false;
    const auto value = static_cast<uint32_t>(GetLocalWork(index));
    const int32_t x = static_cast<int16_t>(value >> 16);
    const int32_t y = static_cast<int16_t>(value & 0xFFFFu);
    return rask::mt::FindTagAtPosition(x, y) == tag;
}

// The corners may be stored in any order and the edges count as inside: x1 = 8 and x2 = 3 accept x
// from 3 to 8. A tag that is not on the map fails before its coordinates are read.
bool TagStandsInWorkRectangle(const TagDun* tag, int32_t index) {
    if (!IsWorkIndex(index) || tag->State().onMap == 0) return false;
    const LocalWorkRect r = GetLocalWorkRect(index);
    const int32_t x = tag->State().x;
    const int32_t y = tag->State().y;
    return x >= std::min(r.x1, r.x2) && x <= std::max(r.x1, r.x2) && y >= std::min(r.y1, r.y2) &&
           y <= std::max(r.y1, r.y2);
}

// The value is packed in bytes here, unlike a work cell: centre x, centre y, distance, from the
// top. With 0x0A0C0300 the centre is (10, 12) and the distance 3, so (12, 11) passes with 2 + 1 =
// 3 and (12, 10) fails with 4.
bool TagWithinWorkDistance(TagDun* tag, int32_t index) {
    int16_t x = 0;
    int16_t y = 0;
    if (!IsWorkIndex(index) || !rask::mt::GetTagMapPosition(tag, x, y)) return false;
    const auto value = static_cast<uint32_t>(GetLocalWork(index));
    const int32_t distance = WorkByte(value, 8, false);
    const int32_t centreY = WorkByte(value, 16, false);
    const int32_t centreX = WorkByte(value, 24, false);
    return std::abs(x - centreX) + std::abs(y - centreY) <= distance;
}

bool IsFormOf(int32_t ownRobotId, int32_t robotId) {
    vela::mt::ShapeChangeIdList forms;
    if (ownRobotId == -1 || !vela::mt::FindFormList(ownRobotId, forms)) return false;
    if (forms.first == robotId) return true;
    // The loop is bounded by the array size as well as the count, so a count larger than the array
    // cannot read past its end.
    for (int32_t i = 0; i < forms.count && i < static_cast<int32_t>(forms.ids.size()); ++i) {
        if (forms.ids[static_cast<std::size_t>(i)] == robotId) return true;
    }
    return false;
}

// Whether the unit or one of its linked units passes match(unit).
template <class Match>
bool AnyLinkedUnit(Coordinator* unit, Match match) {
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> linked{};
    const int32_t count = vela::mt::CollectLinkedUnits(unit, linked, kLinkMaskAllWithSelf, 0);
    for (int32_t i = 0; i < count; ++i) {
        if (match(linked[static_cast<std::size_t>(i)].unit)) return true;
    }
    // The unit itself is tested last, so it still counts when no linked unit was collected.
    return match(unit);
}

// A unit without a pilot gets id -1 and so group -1, which would equal a requested group of -1;
// UnitHasPilotGroup therefore refuses that group beforehand.
bool PilotInGroup(const PilotObject* pilot, int32_t group) {
    const int32_t pilotId = pilot != nullptr && pilot->definition != nullptr ? pilot->definition->pilotId : -1;
    return GetPilotGroup(pilotId) == group;
}

// Side and distance kinds accept a unit in any slot of a tag in play, while cell, rectangle,
// aboard, carrier link and slot index kinds need it in slot 0. A unit in another slot can thus
// pass a side key and still fail a work cell key.
bool UnitPasses(const ResolvedKey& key, Coordinator* unit) {
    if (unit == nullptr) return false;
    switch (key.kind) {
        case kByPilot: return UnitHasPilot(unit, key.pilotId);
        // The key names a pilot, not a group: the unit passes when it has a pilot of the same
        // group. A pilot without a group gives -1, which matches nothing.
        case kByPilotGroup: return UnitHasPilotGroup(unit, GetPilotGroup(key.pilotId));
        case kByRobot: return UnitHasRobot(unit, key.robotId);
        // The key's robot only supplies a link key, its carrierKey cut to 16 bits, so robots with
        // other ids can match too. A robot without a master record matches nothing.
        case kByRobotLinkKey: {
            const RobotDefinition* definition = key.robotId == -1 ? nullptr : FindRobotMasterRecord(key.robotId);
            return definition != nullptr && UnitHasRobotLinkKey(unit, static_cast<int16_t>(definition->carrierKey));
        }
        case kByPilotFlag17: {
            const PilotDefinition* definition = unit->pilot != nullptr ? unit->pilot->definition : nullptr;
            return definition != nullptr && (definition->flags & kPilotFlag17) != 0;
        }
        case kBySide: {
            const TagDun* tag = HoldingTagInPlay(unit);
            return tag != nullptr && tag->State().side == key.number;
        }
        case kBySideMask: {
            const TagDun* tag = HoldingTagInPlay(unit);
            return tag != nullptr && SideBitIn(static_cast<uint32_t>(key.number), tag->State().side);
        }
        case kBySideZero: {
            const TagDun* tag = HoldingTagInPlay(unit);
            return tag != nullptr && tag->State().side == 0;
        }
        case kByStageSideMask: {
            const TagDun* tag = HoldingTagInPlay(unit);
            return tag != nullptr && SideBitIn(StageSideMaskWithout8(), tag->State().side);
        }
        case kByEnemyTagNumber: {
            // The number leads to one enemy tag and only the unit that tag returns from Unit()
            // passes, not others it may hold.
            const TagDun* tag = rask::mt::FindTagByKindAndNumber(rask::mt::InPlayTagList(), kEnemyTagKind, key.number);
            return tag != nullptr && tag->Unit() == unit;
        }
        // The whole value is compared, so a unit with further class bits set besides 36 and 0 does
        // not pass.
        case kBySideClass: return GetUnitSideClass(unit) == kSideClassFixedPlayer;
        case kByWorkCell: {
            const TagDun* tag = SlotZeroTagInPlay(unit);
            return tag != nullptr && TagStandsOnWorkCell(tag, key.number);
        }
        case kByWorkRectangle: {
            const TagDun* tag = SlotZeroTagInPlay(unit);
            return tag != nullptr && TagStandsInWorkRectangle(tag, key.number);
        }
        case kByWorkDistance: {
            TagDun* tag = HoldingTagInPlay(unit);
            return tag != nullptr && TagWithinWorkDistance(tag, key.number);
        }
        case kByAboard: {
            TagDun* tag = SlotZeroTagInPlay(unit);
            if (tag == nullptr) return false;
            const bool aboard = rask::mt::GetTagCarrierTag(tag) != nullptr;
            // Number 1 asks for aboard and 0 for not aboard; any other number passes nothing. A
            // unit outside slot 0 has already failed both.
            return (key.number == 1 && aboard) || (key.number == 0 && !aboard);
        }
        case kByCarrierLink: {
            const TagDun* tag = SlotZeroTagInPlay(unit);
            return tag != nullptr && tag->State().carrierLink == key.number;
        }
        case kBySlotIndex: {
            const TagDun* tag = SlotZeroTagInPlay(unit);
            return tag != nullptr && rask::mt::GetTagSlotIndex(tag) == key.number;
        }
        case kEvery: return true;
        case kInBattle: return IsTagInCurrentBattle(HoldingTagInPlay(unit));
        case kShotDownInBattle: return WasUnitShotDownInCurrentBattle(unit);
        case kByGroupStateBits: {
            const RobotGroupRecord* record = unit->GetGroupRecord();
            // Both bits are required: a state word of 0x201 passes, 0x001 alone does not.
            return record != nullptr && (record->stateWord & kGroupStateBits0And9) == kGroupStateBits0And9;
        }
        case kByHpAtMost: {
            const RobotData* robot = vela::mt::RobotRecordOf(unit);
            return robot != nullptr && robot->hp <= key.number;
        }
        // Operator 3 of CompareByOperator is "greater or equal".
        case kByHpPercentAtLeast: return IsUnitHpPercent(unit, 3, key.number);
        default: return false;
    }
}

// The kinds answered here do not ask whether the tag is in play, as UnitPasses does. Apart from
// the enemy number they also accept a tag without a unit; the kinds passed on fail for one,
// because UnitPasses refuses null.
bool TagPasses(const ResolvedKey& key, TagDun* tag) {
    if (tag == nullptr) return false;
    const TagMapState& state = tag->State();
    switch (key.kind) {
        case kBySide: return state.side == key.number;
        case kBySideMask: return SideBitIn(static_cast<uint32_t>(key.number), state.side);
        case kBySideZero: return state.side == 0;
        case kByStageSideMask: return SideBitIn(StageSideMaskWithout8(), state.side);
        case kByEnemyTagNumber: return state.kind == kEnemyTagKind && state.number == key.number && tag->Unit() != nullptr;
        case kByCarrierLink: return state.carrierLink == key.number;
        case kBySlotIndex: return rask::mt::GetTagSlotIndex(tag) == key.number;
        case kEvery: return true;
        default: return UnitPasses(key, tag->Unit());
    }
}

}  // namespace

bool KeySelectsUnit(const ScriptKey& key, const Coordinator* unit) {
    // The tests only read the unit; the data model's lookups they go through take it without const.
    return UnitPasses(Resolve(key), const_cast<Coordinator*>(unit));
}

bool KeyKeepsTag(const ScriptKey& key, TagDun* tag) { return TagPasses(Resolve(key), tag); }

// Matches are appended behind whatever the output list already holds, and a null list only counts.
// With kSelectFirstOnly the result is at most 1.
int32_t SelectUnitsByKey(const CoordinatorListMng& units, const ScriptKey& key, CoordinatorListMng* out,
                         uint32_t flags) {
    const ResolvedKey resolved = Resolve(key);
    int32_t count = 0;
    units.ForEachInPlace([&](Coordinator* unit) {
        if (!UnitPasses(resolved, unit)) return false;
        ++count;
        if (out != nullptr) out->Append(unit);
        return (flags & kSelectFirstOnly) != 0;
    });
    return count;
}

// The unit is tested, not the tag, so a tag without a unit is skipped even for kEvery, and side
// kinds require a tag in play. SelectTagsByKey can therefore return more for the same key.
int32_t SelectTagUnitsByKey(const TagListMng& tags, const ScriptKey& key, CoordinatorListMng* out, uint32_t flags) {
    const ResolvedKey resolved = Resolve(key);
    int32_t count = 0;
    for (TagDun* tag : rask::mt::TagsInList(tags)) {
        Coordinator* unit = tag->Unit();
        if (unit == nullptr || !UnitPasses(resolved, unit)) continue;
        ++count;
        if (out != nullptr) out->Append(unit);
        if ((flags & kSelectFirstOnly) != 0) break;
    }
    return count;
}

int32_t SelectTagsByKey(const TagListMng& tags, const ScriptKey& key, TagListMng* out, uint32_t flags) {
    const ResolvedKey resolved = Resolve(key);
    // An enemy number is treated as naming a single tag, so the search ends at its first match
    // whatever the flags say.
    const bool firstOnly = (flags & kSelectFirstOnly) != 0 || resolved.kind == kByEnemyTagNumber;
    int32_t count = 0;
    for (TagDun* tag : rask::mt::TagsInList(tags)) {
        if (!TagPasses(resolved, tag)) continue;
        ++count;
        if (out != nullptr) out->Append(tag);
        if (firstOnly) break;
    }
    return count;
}

// The list is only a local holder for the one match; the caller gets the unit's pointer, or null
// when nothing passed.
Coordinator* FindUnitByKey(const TagListMng& tags, const ScriptKey& key) {
    CoordinatorListMng found;
    return SelectTagUnitsByKey(tags, key, &found, kSelectFirstOnly) > 0 ? found.First() : nullptr;
}

TagDun* FindTagByKey(const TagListMng& tags, const ScriptKey& key) {
    TagListMng found;
    return SelectTagsByKey(tags, key, &found, kSelectFirstOnly) > 0 ? found.First() : nullptr;
}

Coordinator* FindUnitByKeyInList(const CoordinatorListMng& units, const ScriptKey& key) {
    CoordinatorListMng found;
    return SelectUnitsByKey(units, key, &found, kSelectFirstOnly) > 0 ? found.First() : nullptr;
}

// The numbers 0 to 4 stand for <, <=, ==, >= and >; any other number makes the comparison false.
bool CompareByOperator(int32_t kind, int64_t a, int64_t b) {
    switch (kind) {
        case 0: return a < b;
        case 1: return a <= b;
        case 2: return a == b;
        case 3: return a >= b;
        case 4: return a > b;
        default: return false;
    }
}

// Both sides are multiplied out instead of divided, so nothing is rounded: 1 of 3 HP against "at
// least 33" compares 100 with 99 and passes, against 34 it compares 100 with 102 and fails. The
// 64-bit values keep the products from overflowing. Without a robot record the unit counts as 0 of
// 100, and negative HP fails for every operator.
bool IsUnitHpPercent(const Coordinator* unit, int32_t kind, int32_t percent) {
    const RobotData* robot = vela::mt::RobotRecordOf(unit);
    const int64_t hp = robot != nullptr ? robot->hp : 0;
    const int64_t maxHp = robot != nullptr ? robot->maxHp : 100;
    if (hp < 0) return false;
    return CompareByOperator(kind, hp * 100, int64_t{percent} * maxHp);
}

bool UnitHasPilot(Coordinator* unit, int32_t pilotId) { return UnitHasPilotInChain(unit, pilotId); }

bool UnitHasPilotGroup(Coordinator* unit, int32_t group) {
    return group != -1 && UnitChainHasPilotWhere(unit, PilotInGroup, group);
}

bool UnitHasRobot(Coordinator* unit, int32_t robotId) {
    if (unit == nullptr || robotId == -1) return false;
    const int32_t own = Coordinator::GetRobotId(unit);
    if (own == robotId) return true;
    // When the wanted robot is merely another form of the unit's own, the answer is no before the
    // links are searched. If 10 and 11 are forms of each other, a unit now in form 10 fails for 11
    // even if a linked unit carries 11.
    if (IsFormOf(own, robotId)) return false;
    return AnyLinkedUnit(unit, [&](const Coordinator* linked) { return Coordinator::GetRobotId(linked) == robotId; });
}

bool UnitHasRobotLinkKey(Coordinator* unit, int32_t linkKey) {
    if (unit == nullptr) return false;
    return AnyLinkedUnit(unit, [&](const Coordinator* linked) {
        // The robot and its definition are checked before the key is read, so a linked unit
        // lacking either is passed over.
        return linked->robot != nullptr && linked->robot->definition != nullptr && GetRobotDefinitionKey(linked) == linkKey;
    });
}

// A null tag and a tag without a unit both count as absent, so callers need not test for them
// first.
bool IsTagUnitAbsent(const TagDun* tag) {
    const Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    return unit == nullptr || IsUnitAbsent(unit);
}
