/*
 * Turns a robot's definition into a set of ability positions kept in its record, and answers
 * questions about that set. Tables map definition codes to positions; RecomputeRobotAbilityBits
 * applies them and marks the set as derived, and HasAbility and the refreshing and marking
 * builders derive it first when the mark is missing. Ability numbers, display slots and listed
 * entries are different groupings of the same positions, searched in list order. A list has to be
 * built before its items can be marked as usable or matching. Part ids pass through one shared
 * buffer, so calls that use it must not overlap.
 */
#include "rules/robots/robot_ability_bits.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "data/director/director_of_coordinator.h"
#include "rules/effects/effect_params.h"
#include "rules/tables/ability_texts.h"
#include "data/unit_motion_state.h"

namespace {

using vela::mt::Coordinator;

// A code from the definition and the bit it sets. The pair {-1, -1} ends a table.
struct CodePosition {
    int8_t code;
    int8_t position;
};

// Kind codes cover positions 0 to 22, the two flag tables 23 to 57 and the second kind code 58 to
// 61. No position is used twice, so a position found in the set leads back to one code.
constexpr CodePosition RobotKindAbilityTable[] = {
    {26, 0},  {2, 1},   {3, 2},   {1, 3},   {32, 4},  {33, 5},  {6, 6},   {7, 7},   {8, 8},   {30, 9},
    {9, 10},  {10, 11}, {4, 12},  {13, 13}, {14, 14}, {20, 15}, {31, 16}, {21, 17}, {34, 18}, {35, 19},
    {36, 20}, {37, 21}, {38, 22}, {-1, -1},
};

constexpr CodePosition RobotFlagAbilityTable1[] = {{5, 23}, {7, 24}, {8, 25}, {-1, -1}};
// Positions 43 and 45 have code -1, so no flag sets them. Because they stand in the middle of the
// table, the reading loop ends where both fields are -1, not at the first negative code.
constexpr CodePosition RobotFlagAbilityTable2[] = {
    {13, 26}, {14, 27}, {15, 28}, {16, 29}, {17, 30}, {18, 31}, {10, 32}, {12, 33}, {9, 34},  {19, 35},
    {20, 36}, {23, 37}, {24, 38}, {25, 39}, {50, 40}, {29, 41}, {30, 42}, {-1, 43}, {52, 44}, {-1, 45},
    {55, 46}, {58, 47}, {59, 48}, {60, 49}, {61, 50}, {62, 51}, {45, 52}, {63, 53}, {41, 54}, {46, 55},
    {51, 56}, {32, 57}, {-1, -1},
};

constexpr CodePosition RobotSubKindAbilityTable[] = {{5, 58}, {7, 59}, {1, 60}, {8, 61}, {-1, -1}};

// Higher than the last position, 61, and the derived bit, 62, so it cannot be mistaken for either.
// What follows it in a list are part ids: in {24, 63, 23} the 23 is a part, not position 23.
constexpr int16_t kPartMarker = 63;

// Per ability number: positions, optionally the marker and part ids, ended by -1.
constexpr int16_t kList0[] = {0, 1, 2, -1};
constexpr int16_t kList1[] = {3, 4, -1};
constexpr int16_t kList2[] = {5, -1};
constexpr int16_t kList3[] = {6, -1};
constexpr int16_t kList4[] = {7, -1};
constexpr int16_t kList5[] = {8, 9, -1};
constexpr int16_t kList6[] = {10, 11, -1};
constexpr int16_t kList7[] = {12, -1};
constexpr int16_t kList8[] = {13, 14, -1};
constexpr int16_t kList9[] = {15, 16, 17, -1};
constexpr int16_t kList10[] = {18, -1};
constexpr int16_t kList11[] = {19, 20, 21, -1};
constexpr int16_t kList12[] = {22, -1};
constexpr int16_t kList13[] = {35, -1};
constexpr int16_t kList14[] = {36, -1};
constexpr int16_t kList15[] = {37, -1};
constexpr int16_t kList16[] = {38, -1};
constexpr int16_t kList17[] = {41, -1};
constexpr int16_t kList18[] = {42, -1};
constexpr int16_t kList19[] = {43, -1};
constexpr int16_t kList20[] = {44, -1};
constexpr int16_t kList21[] = {45, -1};
constexpr int16_t kList22[] = {47, -1};
constexpr int16_t kList23[] = {48, -1};
constexpr int16_t kList24[] = {49, -1};
constexpr int16_t kList25[] = {50, -1};
constexpr int16_t kList26[] = {51, -1};
constexpr int16_t kList27[] = {52, -1};
constexpr int16_t kList28[] = {53, -1};
constexpr int16_t kList29[] = {54, -1};
constexpr int16_t kList30[] = {55, -1};
// True for a robot with any kind position, or with part 20 equipped. The first 20 is a position,
// the one after the marker a part id.
constexpr int16_t kList31[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                               13, 14, 15, 16, 17, 18, 19, 20, 21, 22, kPartMarker, 20, -1};
constexpr int16_t kList32[] = {26, 27, 28, -1};
constexpr int16_t kList33[] = {29, 30, 31, -1};
constexpr int16_t kList34[] = {58, 59, 60, 61, -1};
constexpr int16_t kList35[] = {39, 40, -1};
constexpr int16_t kList36[] = {56, -1};
constexpr int16_t kList37[] = {57, -1};
constexpr int16_t kList38[] = {23, -1};
constexpr int16_t kList39[] = {24, kPartMarker, 23, -1};
constexpr int16_t kList40[] = {25, kPartMarker, 23, -1};
constexpr int16_t kList41[] = {32, -1};
constexpr int16_t kList42[] = {33, -1};
constexpr int16_t kList43[] = {34, -1};

// Indexed by ability number, so inserting a list would renumber those after it. Position 46 is in
// none of these lists, though the candidate lists below can show it.
constexpr const int16_t* RobotAbilityPositionLists[kRobotAbilityNumberCount] = {
    kList0,  kList1,  kList2,  kList3,  kList4,  kList5,  kList6,  kList7,  kList8,  kList9,  kList10,
    kList11, kList12, kList13, kList14, kList15, kList16, kList17, kList18, kList19, kList20, kList21,
    kList22, kList23, kList24, kList25, kList26, kList27, kList28, kList29, kList30, kList31, kList32,
    kList33, kList34, kList35, kList36, kList37, kList38, kList39, kList40, kList41, kList42, kList43,
};

// Slot lists, ended by -1; slots 1, 3 and 7 hold none.
constexpr int16_t kSlot0[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, -1};
constexpr int16_t kSlotNone[] = {-1};
constexpr int16_t kSlot2[] = {23, -1};
constexpr int16_t kSlot4[] = {24, -1};
constexpr int16_t kSlot5[] = {25, -1};
constexpr int16_t kSlot6[] = {32, -1};
constexpr int16_t kSlot8[] = {33, -1};
constexpr int16_t kSlot9[] = {34, -1};
constexpr int16_t kSlot10[] = {58, 59, 60, 61, -1};

constexpr const int16_t* RobotAbilitySlotLists[kRobotAbilitySlotCount] = {
    kSlot0, kSlotNone, kSlot2, kSlotNone, kSlot4, kSlot5, kSlot6, kSlotNone, kSlot8, kSlot9, kSlot10,
};

struct CandidateList {
    // Six places just fit the longest group, 42 to 46 with its -1. Shorter groups are padded with
    // zeros after their -1, where the scan does not go.
    int16_t positions[6];  // ended by -1
    int16_t nameRecord;
};

// Table order is priority, since the display keeps the first four matches. The name record equals
// the group's first position, except that 58 to 61 use records 56 to 59, and 56 and 57 use 65 and
// 66. Positions 23 to 25 and 32 to 34 are absent here and show up in the slots alone.
constexpr CandidateList RobotAbilityCandidateLists[] = {
    {{0, 1, 2, -1}, 0},   {{3, 4, -1}, 3},     {{5, -1}, 5},        {{6, -1}, 6},        {{7, -1}, 7},
    {{8, 9, -1}, 8},      {{10, 11, -1}, 10},  {{12, -1}, 12},      {{13, 14, -1}, 13},  {{15, 16, 17, -1}, 15},
    {{18, -1}, 18},       {{19, 20, 21, -1}, 19}, {{22, -1}, 22},   {{26, -1}, 26},      {{27, -1}, 27},
    {{28, -1}, 28},       {{29, -1}, 29},      {{30, -1}, 30},      {{31, -1}, 31},      {{35, -1}, 35},
    {{36, -1}, 36},       {{37, -1}, 37},      {{38, -1}, 38},      {{39, 40, -1}, 39},  {{41, -1}, 41},
    {{42, 43, 44, 45, 46, -1}, 42}, {{47, -1}, 47}, {{48, -1}, 48}, {{49, -1}, 49},     {{50, -1}, 50},
    {{51, -1}, 51},       {{52, -1}, 52},      {{53, -1}, 53},      {{54, -1}, 54},      {{55, -1}, 55},
    {{58, -1}, 56},       {{59, -1}, 57},      {{60, -1}, 58},      {{61, -1}, 59},      {{56, -1}, 65},
    {{57, -1}, 66},
};
static_assert(std::size(RobotAbilityCandidateLists) == 41);

constexpr int32_t kWillPosition = 56;
constexpr int32_t kWillThreshold = 130;
constexpr uint8_t kSlotPresent = 0x01;
// Bit 0x02 means a match in a slot but usable in an entry, where a match is 0x04, so the slot and
// entry constants must not be mixed.
constexpr uint8_t kSlotMatch = 0x02;
constexpr uint8_t kEntryUsable = 0x02;
constexpr uint8_t kEntryMatch = 0x04;

int16_t g_partIdBuffer[32];

bool HasRecord(const RobotObject* robot) { return robot != nullptr && robot->data != nullptr; }

// A first query is more than a read: deriving with refresh also resets the robot-ability number
// and drops the carrying unit's effect parameters. Without a definition the mark stays unset, and
// the next query tries again.
void DeriveWhenNeeded(RobotObject* robot) {
    if (HasRecord(robot) && !robot->data->abilityBits.Test(kRobotAbilityDerivedBit)) {
        RecomputeRobotAbilityBits(robot, true);
    }
}

// The first set position of a -1 ended list (stopping at the marker); -1 when none.
int32_t FirstSetPosition(const RobotObject* robot, const int16_t* list) {
    // List order decides, so an earlier position hides later ones. The record is not checked here;
    // callers must do that first.
    for (; *list != -1 && *list != kPartMarker; ++list) {
        if (robot->data->abilityBits.Test(*list)) return *list;
    }
    return -1;
}

// Compares numbers without looking at the robot, and stops at the marker so that a part id is not
// taken for a position.
bool ListHoldsPosition(const int16_t* list, int32_t position) {
    for (; *list != -1 && *list != kPartMarker; ++list) {
        if (*list == position) return true;
    }
    return false;
}

bool HasPartEquipped(const RobotObject* robot, int32_t partId) {
    return std::any_of(std::begin(robot->data->parts), std::end(robot->data->parts),
                       [partId](const PartSlot& slot) { return slot.kind != 0 && slot.kind == partId; });
}

// The unit of the director's list that carries the robot.
Coordinator* FindUnitOfRobot(const RobotObject* robot, const PilotObject* pilot, bool matchPilot) {
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    if (director == nullptr || robot == nullptr) return nullptr;
    CoordinatorListMng units;
    director->GetCoordinatorList().CopyTo(units);
    units.Begin(nullptr);
    for (Coordinator* unit = units.Next(); unit != nullptr; unit = units.Next()) {
        // Robots and pilots are compared by address and the first match wins. With matchPilot set
        // and a null pilot, this looks for a unit that has no pilot.
        if (unit->robot == robot && (!matchPilot || unit->pilot == pilot)) return unit;
    }
    return nullptr;
}

// A unit that can act: it has a group record that marks it neither absent (bit 0) nor with state bit 20.
bool IsUnitUsable(const Coordinator* unit) {
    return unit != nullptr && unit->group != nullptr && (unit->group->stateWord & 1u) == 0 &&
           (unit->group->stateWord & (1u << 20)) == 0;
}

// The robot is passed on for motions 0, 1, 5 and 6. The others are asked with null, so their
// answer cannot depend on which robot it is.
bool MotionReady(int32_t motion, const RobotObject* robot, bool listed) {
    return IsSpecialMotionReady(motion, listed ? robot : nullptr);
}

}  // namespace

// Sets at most one kind position, a position for each listed flag that is on, and at most one
// second-kind position. The summaries are read back from the finished set, so they have to come
// after it.
void RecomputeRobotAbilityBits(RobotObject* robot, bool refresh) {
    if (!HasRecord(robot) || robot->definition == nullptr) return;
    RobotData& data = *robot->data;
    RobotAbilityBits& bits = data.abilityBits;
    bits = RobotAbilityBits{};
    const RobotDefinition& definition = *robot->definition;
    const auto kind = static_cast<int8_t>(definition.kindCode);
    for (const CodePosition& pair : RobotKindAbilityTable) {
        if (pair.code == kind) {
            // A kind of -1 matches the end pair, whose position -1 must not reach Set.
            if (pair.position >= 0) bits.Set(pair.position, true);
            break;
        }
    }
    const std::bitset<64> flags(definition.flags);
    for (const auto* table : {std::begin(RobotFlagAbilityTable1), std::begin(RobotFlagAbilityTable2)}) {
        for (const CodePosition* pair = table; !(pair->code == -1 && pair->position == -1); ++pair) {
            // The sign test comes first because -1 cast to size_t lies far outside the 64 flags,
            // and bitset::test throws on that.
            if (pair->code >= 0 && pair->position >= 0 && flags.test(static_cast<size_t>(pair->code))) {
                bits.Set(pair->position, true);
            }
        }
    }
    const auto subKind = static_cast<int8_t>(definition.subKindCode);
    for (const CodePosition& pair : RobotSubKindAbilityTable) {
        if (pair.code == subKind) {
            if (pair.position >= 0) bits.Set(pair.position, true);
            break;
        }
    }
    // The number is cleared even when no unit carries the robot; a new one is assigned when a unit
    // does and the robot is fully upgraded. The unit's effect parameters are dropped afterwards,
    // whether or not one was assigned.
    if (refresh) {
        data.robotAbility = 0;
        Coordinator* unit = FindUnitOfRobot(robot, nullptr, false);
        if (unit != nullptr) {
            if (IsRobotFullyUpgraded(&data)) AssignRobotAbility(robot);
            DropEffectParams(EffectSubject{unit->owner, unit});
        }
    }
    // Clears the code fields but keeps the top two bits of kindSummary and the top bit of
    // subKindSummary. Kind code 26 is then stored as 26, while second kind code 8, found through
    // position 61, is stored as 8 << 3 = 0x40.
    data.kindSummary = static_cast<uint8_t>(data.kindSummary & ~0x3Fu);
    data.subKindSummary = static_cast<uint8_t>(data.subKindSummary & ~0x7Fu);
    data.lastByte = static_cast<uint8_t>(data.lastByte & ~0x07u);
    for (const CodePosition& pair : RobotKindAbilityTable) {
        if (pair.code == -1) break;
        if (bits.Test(pair.position)) {
            data.kindSummary = static_cast<uint8_t>(data.kindSummary | (pair.code & 0x3F));
            break;
        }
    }
    for (const CodePosition& pair : RobotSubKindAbilityTable) {
        if (pair.code == -1) break;
        if (bits.Test(pair.position)) {
            data.subKindSummary = static_cast<uint8_t>(data.subKindSummary | ((pair.code & 0xF) << 3));
            break;
        }
    }
    // The reset at the top cleared this bit too. Once it is set, queries use the stored set and do
    // not derive again.
    bits.Set(kRobotAbilityDerivedBit, true);
}

bool HasRobotAbilityPosition(const RobotObject* robot, int32_t position) {
    return HasRecord(robot) && position != -1 && robot->data->abilityBits.Test(position);
}

bool HasAbility(RobotObject* robot, int32_t n) {
    if (!HasRecord(robot) || n < 0 || n >= kRobotAbilityNumberCount) return false;
    DeriveWhenNeeded(robot);
    // Positions are tried before parts. For n = 39 that means position 24, then part 23 in any
    // slot; an ability without part ids gets an empty id list and ends as false.
    if (FirstSetPosition(robot, RobotAbilityPositionLists[n]) >= 0) return true;
    for (const int16_t* id = GetRobotAbilityPartIds(n); *id != -1; ++id) {
        if (HasPartEquipped(robot, *id)) return true;
    }
    return false;
}

const int16_t* GetRobotAbilityPartIds(int32_t n) {
    size_t out = 0;
    if (n >= 0 && n < kRobotAbilityNumberCount) {
        const int16_t* list = RobotAbilityPositionLists[n];
        while (*list != -1 && *list != kPartMarker) ++list;
        if (*list == kPartMarker) {
            // Stops one short of the buffer's end so that the closing -1 still fits, which allows
            // 31 ids. An n out of range leaves just the -1.
            for (++list; *list != -1 && out + 1 < std::size(g_partIdBuffer); ++list) g_partIdBuffer[out++] = *list;
        }
    }
    g_partIdBuffer[out] = -1;
    return g_partIdBuffer;
}

int32_t BuildRobotAbilityList(const RobotObject* robot, RobotAbilityList& list) {
    list = RobotAbilityList{};
    if (!HasRecord(robot)) return 0;
    // Slots and entries are filled independently, so a robot whose one position is 0 gets slot 0
    // and one entry, and the result is 2. A slot keeps its index, so unfilled ones stay as gaps.
    for (int32_t i = 0; i < kRobotAbilitySlotCount; ++i) {
        const int32_t position = FirstSetPosition(robot, RobotAbilitySlotLists[i]);
        if (position < 0) continue;
        list.slots[i] = {kSlotPresent, position};
        ++list.presentCount;
    }
    for (const CandidateList& candidate : RobotAbilityCandidateLists) {
        // From the fifth match on, candidates are left out, and the result does not show it.
        if (list.listedCount >= kRobotAbilityListedMax) break;
        const int32_t position = FirstSetPosition(robot, candidate.positions);
        if (position < 0) continue;
        list.entries[list.listedCount++] = {kSlotPresent, position, candidate.nameRecord};
    }
    return list.presentCount + list.listedCount;
}

int32_t RefreshRobotAbilityFlags(RobotObject* robot, RobotAbilityList& list) {
    DeriveWhenNeeded(robot);
    const int32_t result = BuildRobotAbilityList(robot, list);
    if (result == 0) return 0;
    const Coordinator* unit = FindUnitOfRobot(robot, nullptr, false);
    // Returns the build's total, not the number usable. Without a usable unit and pilot the
    // entries simply stay unmarked.
    if (!IsUnitUsable(unit) || unit->pilot == nullptr) return result;
    for (int32_t i = 0; i < list.listedCount; ++i) {
        RobotAbilityListEntry& entry = list.entries[i];
        const bool usable = IsRobotAbilityPositionUsable(robot, unit->pilot, entry.position);
        entry.flags = static_cast<uint8_t>(usable ? entry.flags | kEntryUsable : entry.flags & ~kEntryUsable);
    }
    return result;
}

int32_t BuildMarkedRobotAbilityList(RobotObject* robot, int32_t n, RobotAbilityList& list) {
    DeriveWhenNeeded(robot);
    BuildRobotAbilityList(robot, list);
    return MarkRobotAbilityInList(robot, n, list);
}

int32_t MarkRobotAbilityInList(const RobotObject* robot, int32_t n, RobotAbilityList& list) {
    if (!HasRecord(robot) || n < 0 || n >= kRobotAbilityNumberCount) return 0;
    const int16_t* positions = RobotAbilityPositionLists[n];
    int32_t marked = 0;
    if (list.presentCount >= 1) {
        for (RobotAbilityListSlot& slot : list.slots) {
            // An unfilled slot holds position 0, which is a real position, so the present bit has
            // to be tested before comparing.
            if ((slot.flags & kSlotPresent) == 0) continue;
            const bool match = ListHoldsPosition(positions, slot.position);
            slot.flags = static_cast<uint8_t>(match ? slot.flags | kSlotMatch : slot.flags & ~kSlotMatch);
            marked += match;
        }
    }
    for (int32_t i = 0; i < list.listedCount; ++i) {
        RobotAbilityListEntry& entry = list.entries[i];
        const bool match = ListHoldsPosition(positions, entry.position);
        // A miss clears the bit, so the same list can be marked again for another ability. Slots
        // and entries count separately: ability 0 on a robot with position 0 gives 2.
        entry.flags = static_cast<uint8_t>(match ? entry.flags | kEntryMatch : entry.flags & ~kEntryMatch);
        marked += match;
    }
    for (const int16_t* id = GetRobotAbilityPartIds(n); *id != -1; ++id) {
        if (HasPartEquipped(robot, *id)) {
            // A matching part does not add to the count. When none is equipped the field keeps its
            // value, which is 0 right after a build.
            list.matchedPartId = *id;
            break;
        }
    }
    return marked;
}

bool IsRobotAbilityPositionUsable(const RobotObject* robot, const PilotObject* pilot, int32_t position) {
    // Does not test whether the robot has the position; that has to come from the set. Positions
    // without a case give false even when the robot has them.
    switch (position) {
    case 37: return MotionReady(0, robot, true) || MotionReady(1, robot, true);
    case 38: return MotionReady(2, robot, false);
    case 39: return MotionReady(4, robot, false);
    case 40: return MotionReady(5, robot, true) || MotionReady(6, robot, true);
    case 41: return MotionReady(3, robot, false);
    case 42:
    case 43: return MotionReady(7, robot, false);
    case 44:
    case 45: return MotionReady(8, robot, false);
    case 50: return MotionReady(14, robot, false);
    case 51: return MotionReady(15, robot, false);
    case kWillPosition: return pilot != nullptr && pilot->data != nullptr && pilot->data->will >= kWillThreshold;
    default: return false;
    }
}

bool IsRobotAbilityUsableForPair(const RobotObject* robot, const PilotObject* pilot, int32_t position) {
    // No match gives null, which IsUnitUsable turns into false before the position is tested.
    const Coordinator* unit = FindUnitOfRobot(robot, pilot, true);
    return IsUnitUsable(unit) && IsRobotAbilityPositionUsable(robot, pilot, position);
}

// Takes robot and pilot straight from the unit, so the director's list is not searched.
bool IsUnitRobotAbilityUsable(const Coordinator* unit, int32_t position) {
    return IsUnitUsable(unit) && IsRobotAbilityPositionUsable(unit->robot, unit->pilot, position);
}
