/*
 * Orders lists of units and of squads through two tables whose rows combine a comparator with,
 * where needed, a key getter and a pre-pass. A comparator answers whether its first element
 * belongs after its second, so false in both directions is a tie. Some values are computed once
 * per element by a pre-pass, which parks them in the sortScratch word of the robot or pilot record
 * for the cached comparators to read. Several rows share that word, so a row's own pre-pass has to
 * run right before its sort. Other input arrives through the void argument, whose real type
 * depends on the row, and through the current sort index.
 */
#include "data/windows/sort_rows.h"

#include "data/coordinator.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/unit_marks.h"
#include "data/window_queries.h"
#include "data/windows/pilot_skill_slots.h"
#include "data/windows/unit_states.h"
#include "data/windows/weapon_reads.h"
#include "music/slots/bgm_display.h"
#include "data/providers/unit_bgm_title.h"
#include "data/unit_rules.h"

#include <algorithm>

namespace {

using vela::mt::Coordinator;
using rask::mt::TagDun;

// Set through SetCurrentSortIndex and read by CompareByPilotCategoryMatch; it has to stay the same
// for the whole of a sort, or the comparisons contradict each other.
int32_t g_currentSortIndex = 0;

// Weight per sub-order kind, larger first: kind 1 weighs 4 and leads, then 2, 3 and 4, while 0 and
// 5 to 7 share the end. Eight entries cover each value of the 3-bit kind, so the lookup needs no
// range check.
constexpr uint8_t kCategoryOrder[8] = {0, 4, 3, 2, 1, 0, 0, 0};
constexpr int32_t kMissingCrewSlot = 999;
// Bit 28 of a squad's state flags; GetTagKindOrder turns it into rank 1 instead of 0.
constexpr uint32_t kTagMarkedFlag = 0x10000000;

// ---- key adaptors: the sort's getter types over the const queries ----

template <int32_t (*F)(const Coordinator*)>
int32_t UnitKey(Coordinator* unit) {
    // F is a template argument, so each instantiation is a plain function whose address fits a
    // table row. The unit needs no null test here, because KeyOrZero and PrepassCachePilotKey make
    // theirs before calling a key.
    return F(unit);
}
template <int32_t (*F)(const Coordinator*, int32_t), int32_t N>
int32_t UnitKeyOf(Coordinator* unit) {
    // N is bound at compile time, since a unit key getter receives nothing but the unit.
    return F(unit, N);
}
template <int32_t (*F)(const TagDun*, int32_t)>
int32_t TagKey(TagDun* tag, int32_t parameter) {
    // The parameter is passed on at run time, so one getter can serve two slots: squad rows 4 and
    // 7 share theirs and differ in parameter 0 and 1.
    return F(tag, parameter);
}

// The pilot's runtime record, where sortScratch lives, or null as soon as one link of the chain is
// missing. Callers then skip the store or read 0.
PilotData* ScratchPilot(Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr ? unit->pilot->data : nullptr;
}
// The robot's counterpart of ScratchPilot. The two records have separate scratch words, so a robot
// pre-pass does not overwrite a pilot key.
RobotData* ScratchRobot(Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr ? unit->robot->data : nullptr;
}
const PilotDefinition* SortPilotDefinition(const Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr ? unit->pilot->definition : nullptr;
}
// A unit without pilot or definition gives false here, so the comparators that push greyed pilots
// back still rank it by its ordinary key.
bool IsByte45Zero(const Coordinator* unit) {
    const PilotDefinition* definition = SortPilotDefinition(unit);
    return definition != nullptr && definition->baseStats[0] == 0;
}

// An absent unit, or a row without getter, counts 0 and so ties with units whose key really is 0.
// That puts it behind positive keys when larger comes first, and ahead of them when smaller does.
int32_t KeyOrZero(Coordinator* unit, UnitKeyGetter key) { return unit != nullptr && key != nullptr ? key(unit) : 0; }

// a comes after b: larger first / smaller first.
bool LargerFirst(int32_t a, int32_t b) { return a < b; }
// For example, SmallerFirst(7, 3) is true and moves 7 behind 3. Equal values give false both ways;
// using <= here would place each of two equal elements behind the other and break the sort.
bool SmallerFirst(int32_t a, int32_t b) { return b < a; }
// Byte-wise ascending; a missing text is empty.
bool TextAfter(const char* a, const char* b) {
    // Read as unsigned bytes, so values from 0x80 up, as in multi-byte text, sort after ASCII
    // whether or not plain char is signed.
    const auto* x = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
    // Stops at the first difference or at the end of x. If y ends first, its zero byte differs
    // from x and stops the loop too, so neither text is read past its end.
    while (*x != 0 && *x == *y) {
        ++x;
        ++y;
    }
    // A text that is the beginning of another comes first: for "AB" and "ABC" the loop ends on 0
    // against 'C', which is not greater.
    return *x > *y;
}

// ---- unit comparators ----

bool NoSortCompare(Coordinator*, Coordinator*, void*, UnitKeyGetter) { return false; }

// The common case for numeric columns: the row's getter supplies the key and the larger one leads.
bool CompareByIntKey(Coordinator* a, Coordinator* b, void*, UnitKeyGetter key) {
    return LargerFirst(KeyOrZero(a, key), KeyOrZero(b, key));
}
// Nothing is negated: this gives the same larger-first order as CompareByIntKey, so rows can
// switch between the two without changing their result.
bool CompareByIntKeyNeg(Coordinator* a, Coordinator* b, void* argument, UnitKeyGetter key) {
    return CompareByIntKey(a, b, argument, key);
}

// Looks only at zero or non-zero, so keys 1 and 4 tie and both go ahead of 0. Row 10 needs this
// because its key is a set of bits whose size carries no rank.
bool CompareByBoolKey(Coordinator* a, Coordinator* b, void*, UnitKeyGetter key) {
    return KeyOrZero(a, key) == 0 && KeyOrZero(b, key) != 0;
}

// Units for which IsUnitNotFixedPilot holds count 0 whatever their key is, so they gather behind
// the positive keys of the others.
bool CompareByKeyFixedPilotsOnly(Coordinator* a, Coordinator* b, void*, UnitKeyGetter key) {
    auto fixedKey = [key](Coordinator* unit) { return IsUnitNotFixedPilot(unit) ? 0 : KeyOrZero(unit, key); };
    return LargerFirst(fixedKey(a), fixedKey(b));
}

// A pilot whose base stat 0 is zero gets -1, one below the smallest ordinary key. A unit with a
// true key of 0 therefore still precedes it, which holds as long as the getter returns no negative
// values.
bool CompareByKeyGreyedLast(Coordinator* a, Coordinator* b, void*, UnitKeyGetter key) {
    auto greyedKey = [key](Coordinator* unit) { return IsByte45Zero(unit) ? -1 : KeyOrZero(unit, key); };
    return LargerFirst(greyedKey(a), greyedKey(b));
}
bool CompareByKeyGreyedLastB(Coordinator* a, Coordinator* b, void* argument, UnitKeyGetter key) {
    return CompareByKeyGreyedLast(a, b, argument, key);
}

// Returns what the last robot pre-pass wrote, and 0 without a robot record. Squad rows 35 and 36
// reuse it through CompareByIndexedCachedKey.
int32_t CachedRobotKey(Coordinator* unit) {
    const RobotData* data = ScratchRobot(unit);
    return data != nullptr ? data->sortScratch : 0;
}
int32_t CachedPilotKey(Coordinator* unit) {
    const PilotData* data = ScratchPilot(unit);
    return data != nullptr ? data->sortScratch : 0;
}
// Ignores the getter it is handed: the value was computed in the pre-pass, so a row with this
// comparator needs one that writes the robot scratch word.
bool CompareByCachedRobotKey(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return LargerFirst(CachedRobotKey(a), CachedRobotKey(b));
}
// Needs a pre-pass that fills the pilot scratch word; rows 40 to 45 use PrepassCachePilotKey for
// it, each with its own stat getter.
bool CompareByCachedPilotKey(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return LargerFirst(CachedPilotKey(a), CachedPilotKey(b));
}

// A unit without robot sorts by the empty text (first), not by the shown no-robot text.
const char* SortRobotName(const Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr ? GetRobotName(unit->robot) : "";
}
bool CompareByRobotName(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return TextAfter(SortRobotName(a), SortRobotName(b));
}
// The name is compared as GetUnitPilotName supplies it, without the special case that
// SortRobotName makes for a missing robot.
bool CompareByPilotNameC(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return TextAfter(GetUnitPilotName(a), GetUnitPilotName(b));
}
// The units' theme titles, compared as the lists keep them: at most 254 bytes each.
bool CompareByListText(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    // Titles that agree in their first 254 bytes tie, because both are cut before TextAfter sees
    // them.
    char first[255];
    char second[255];
    CopyTextBounded(first, GetUnitBgmTitle(a), sizeof first);
    CopyTextBounded(second, GetUnitBgmTitle(b), sizeof second);
    return TextAfter(first, second);
}

// The smallest order key leads, the reverse of the plain numeric rows.
bool CompareByRobotKey74(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return SmallerFirst(GetUnitRobotOrderKey(a), GetUnitRobotOrderKey(b));
}
bool CompareByPilotKey48(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return SmallerFirst(GetUnitPilotOrderKey(a), GetUnitPilotOrderKey(b));
}

// The terrain index is a template argument, since a comparator has no parameter to carry it; rows
// 22 to 25 use indices 0 to 3. The smaller rank comes first.
template <int32_t Index>
bool CompareByRobotTerrain(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return SmallerFirst(GetUnitRobotTerrainRank(a, Index), GetUnitRobotTerrainRank(b, Index));
}
template <int32_t Index>
int32_t PilotTerrainKey(const Coordinator* unit) {
    // The terrain order puts small ranks first, so 5 moves a greyed pilot behind ranks 0 to 4. Its
    // real rank is not looked at.
    return IsByte45Zero(unit) ? 5 : GetUnitPilotTerrainRank(unit, Index);
}
template <int32_t Index>
bool CompareByPilotTerrain(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return SmallerFirst(PilotTerrainKey<Index>(a), PilotTerrainKey<Index>(b));
}

bool CompareByPilotSkill87(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return LargerFirst(GetUnitPilotSkill(a, 87), GetUnitPilotSkill(b, 87));
}

// Without squad (or for an absent entry) 2.
int32_t UnitTagKindOrder(const Coordinator* unit) {
    // GetTagKindOrder reads through its squad pointer, so a missing squad has to be caught here.
    // The value 2 places such a unit level with squads of kind class 2.
    return unit != nullptr && unit->owner != nullptr ? GetTagKindOrder(unit->owner) : 2;
}
bool CompareByTagKindOrder(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return SmallerFirst(UnitTagKindOrder(a), UnitTagKindOrder(b));
}
bool CompareByTagKindOrderB(Coordinator* a, Coordinator* b, void* argument, UnitKeyGetter key) {
    return CompareByTagKindOrder(a, b, argument, key);
}

// The pilot is passed next to its unit, and reading it needs a unit, hence the null tests inside
// the calls.
bool CompareByRelationState(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return LargerFirst(GetUnitRelationState(a, a != nullptr ? a->pilot : nullptr),
                       GetUnitRelationState(b, b != nullptr ? b->pilot : nullptr));
}

// The cheaper spirit comes first. The argument has to point to an int32_t spirit code that
// outlives the sort.
bool CompareBySpiritCost(Coordinator* a, Coordinator* b, void* argument, UnitKeyGetter) {
    // Without a code no element goes after another, so the whole list counts as tied.
    if (argument == nullptr) return false;
    const int32_t code = *static_cast<const int32_t*>(argument);
    auto cost = [code](const Coordinator* unit) {
        return unit != nullptr ? GetPilotSpiritCost(unit->pilot, code, true) : -1;
    };
    // A null b is treated as cost 0: a unit with cost 20 goes behind it, one with cost 0 does not.
    if (b == nullptr) return cost(a) > 0;
    return cost(b) < cost(a);
}

// The argument points to a skill id that stands for its whole group. Each pilot may hold a
// different id of that group, so the held id is looked up per unit first and its value is compared
// afterwards. A pilot without one passes id 0 on.
bool CompareByPilotSkillOfKey(Coordinator* a, Coordinator* b, void* argument, UnitKeyGetter) {
    if (argument == nullptr) return false;
    const int32_t key = *static_cast<const int32_t*>(argument);
    auto skill = [key](const Coordinator* unit) { return GetUnitPilotSkill(unit, GetPilotSlotSkillId(unit, key)); };
    return LargerFirst(skill(a), skill(b));
}

// The upgrade percent decides, larger first; at equal percent a unit with a non-zero nibble
// precedes one with zero. So 40 percent with nibble 3 leads 40 percent with 0, but nibbles 3 and 5
// tie.
bool CompareByUpgradePercentAndNibble(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    auto percent = [](const Coordinator* unit) { return unit != nullptr ? GetUpgradePercent(unit->robot) : 0; };
    const int32_t percentA = percent(a);
    const int32_t percentB = percent(b);
    if (percentA != percentB) return percentA < percentB;
    return GetUnitRobotNibble132(b) != 0 && GetUnitRobotNibble132(a) == 0;
}

// Units for which IsUnitPilotKind4 holds get -1 instead of their robot's byte, which puts them
// behind units whose byte is 0.
bool CompareByRobotByte45(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    auto level = [](const Coordinator* unit) { return IsUnitPilotKind4(unit) ? -1 : GetUnitRobotDataByte45(unit); };
    return LargerFirst(level(a), level(b));
}

// More filled slots come first, and at equal filling more slots in total. A robot with 3 of 3
// filled leads one with 2 of 4, which in turn leads one with 2 of 3.
bool CompareByFilledSlots(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    auto filled = [](const Coordinator* unit) {
        int32_t count = 0;
        const int32_t slots = GetPartSlotCount(unit);
        for (int32_t slot = 0; slot < slots; ++slot) count += GetUnitRobotSlotByte(unit, slot) != 0 ? 1 : 0;
        return count;
    };
    const int32_t filledA = filled(a);
    const int32_t filledB = filled(b);
    return filledA < filledB || (filledA == filledB && GetPartSlotCount(a) < GetPartSlotCount(b));
}

// The pilot's sub-order kind (bits 0-2 of its sub-order byte, 0 none); a unit without pilot record counts 0.
int32_t PilotCategory(const Coordinator* unit) {
    const PilotData* pilot = PilotRecordOf(unit);
    return pilot != nullptr ? pilot->subOrder & 7 : 0;
}
// Kinds start at 1 because 0 means none, so sort index 0 asks for kind 1. Pilots of the wanted
// kind move to the front, and the rest tie among themselves.
bool CompareByPilotCategoryMatch(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    const int32_t wanted = g_currentSortIndex + 1;
    return PilotCategory(b) == wanted && PilotCategory(a) != wanted;
}
// Compares weights rather than kinds, so the order follows kCategoryOrder; kinds 0, 5, 6 and 7
// tie.
bool CompareByPilotCategoryOrder(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return kCategoryOrder[PilotCategory(a)] < kCategoryOrder[PilotCategory(b)];
}

bool CompareByPilotExpAsc(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return SmallerFirst(GetUnitPilotExp(a), GetUnitPilotExp(b));
}
bool CompareByPilotExpAscB(Coordinator* a, Coordinator* b, void* argument, UnitKeyGetter key) {
    return CompareByPilotExpAsc(a, b, argument, key);
}
// Ascending by whatever getter the row supplies; an absent unit counts 0 and so leads the positive
// keys.
bool CompareByZeroAsc(Coordinator* a, Coordinator* b, void*, UnitKeyGetter key) {
    return SmallerFirst(KeyOrZero(a, key), KeyOrZero(b, key));
}
bool CompareByKillCountAsc(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return SmallerFirst(GetUnitPilotKillCount(a), GetUnitPilotKillCount(b));
}

// A unit without pilot record counts 0.
bool CompareByExpInLevel(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    auto inLevel = [](const Coordinator* unit) {
        if (unit == nullptr || unit->pilot == nullptr || unit->pilot->data == nullptr) return 0;
        // Ranks by progress inside the current level, taking 500 experience as one level: 1990
        // gives 490 and goes ahead of 2260, which gives 260. From level 99 on the value is -100,
        // so those pilots sink below units at 0, including those without a record.
        return GetUnitPilotLevel(unit) >= 99 ? -100 : GetUnitPilotExp(unit) % 500;
    };
    return LargerFirst(inLevel(a), inLevel(b));
}

// Holders of the spirit code come first. Two holders tie, as do two units without it, and a null
// argument makes all tie.
bool CompareByPilotPairedSpirit(Coordinator* a, Coordinator* b, void* argument, UnitKeyGetter) {
    if (argument == nullptr) return false;
    const int32_t code = *static_cast<const int32_t*>(argument);
    auto holds = [code](const Coordinator* unit) {
        return unit != nullptr && PilotHasPairedSpirit(unit->pilot, code);
    };
    return holds(b) && !holds(a);
}

// A negative crew slot counts 999.
bool CrewSlotAfter(int32_t slotA, int32_t slotB, bool bAbsent) {
    // With slots -1 and 2, the first becomes 999 and goes behind the second; two negative slots
    // become equal and tie.
    if (slotA < 0) slotA = kMissingCrewSlot;
    if (slotB < 0) slotB = kMissingCrewSlot;
    // With b absent, its slot argument is not used: a goes behind it for slots above 0, the
    // substituted 999 included, and ties at slot 0.
    if (bAbsent) return slotA > 0;
    return slotB < slotA;
}
bool CompareByTagCrewSlotA(Coordinator* a, Coordinator* b, void* argument, UnitKeyGetter) {
    // This row expects the unit list itself as argument, while rows 52, 54 and 71 read an int32_t.
    // The cast from void* checks nothing, so passing the wrong kind would misread memory.
    auto* list = static_cast<CoordinatorListMng*>(argument);
    auto slot = [list](Coordinator* unit) {
        return unit != nullptr ? rask::mt::FindTagCrewSlotWithRelation(unit->owner, unit, list) : -1;
    };
    // The 0 for a null b only fills the parameter; the last argument tells CrewSlotAfter to ignore
    // it.
    return CrewSlotAfter(slot(a), b != nullptr ? slot(b) : 0, b == nullptr);
}
// Finds the slot from the unit and its squad alone, so unlike the A variant it needs no list
// argument.
bool CompareByTagCrewSlotB(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    auto slot = [](Coordinator* unit) {
        return unit != nullptr ? rask::mt::FindTagCrewSlotByShapeChange(unit->owner, unit) : -1;
    };
    return CrewSlotAfter(slot(a), b != nullptr ? slot(b) : 0, b == nullptr);
}

// Leaders move to the front, and units that are alike in this respect tie.
bool CompareByTagLeader(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return vela::mt::IsTagLeader(b) && !vela::mt::IsTagLeader(a);
}

// Scratch byte 1 * 256 + byte 0; an absent element counts 0.
int32_t ScratchPair(const int32_t* scratch) {
    // An absent record yields the same 0 as a leader in crew slot 0, so the two tie.
    if (scratch == nullptr) return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(scratch);
    // Built byte by byte to mirror StoreScratchPair, so the result does not depend on the
    // machine's byte order. In slot 2 a leader gives 2 * 256 + 0 = 512 and another member 513, so
    // slots stay grouped with the leader in front.
    return bytes[1] * 256 + bytes[0];
}
// Smaller pairs come first, so the crew slot decides and the leader byte only breaks ties. The
// word must hold a pair from PrepassCacheRobotPair, not a plain number.
bool CompareByCachedRobotPair(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    RobotData* x = ScratchRobot(a);
    RobotData* y = ScratchRobot(b);
    return SmallerFirst(ScratchPair(x != nullptr ? &x->sortScratch : nullptr),
                        ScratchPair(y != nullptr ? &y->sortScratch : nullptr));
}
// Same pair order from the pilot record's word, as PrepassCachePilotPair fills it.
bool CompareByCachedPilotPair(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    PilotData* x = ScratchPilot(a);
    PilotData* y = ScratchPilot(b);
    return SmallerFirst(ScratchPair(x != nullptr ? &x->sortScratch : nullptr),
                        ScratchPair(y != nullptr ? &y->sortScratch : nullptr));
}

bool CompareByPilotVariant(Coordinator* a, Coordinator* b, void*, UnitKeyGetter) {
    return LargerFirst(GetUnitPilotVariant(a), GetUnitPilotVariant(b));
}

// ---- unit pre-passes ----

// Calls `visit` for each unit of the list from its first element; the list's cursor is kept.
template <class Visit>
void ForEachSortUnit(CoordinatorListMng& list, Visit visit) {
    // Steps with a local node pointer up to the tail sentinel, which carries no unit. The next
    // link is read after the visit, so a visit must not unlink its node.
    for (ListNode* node = list.head.next; node != &list.tail; node = node->next) {
        visit(static_cast<Coordinator*>(node->payload));
    }
}

// A unit without robot record is skipped silently; CachedRobotKey later reads it as 0.
void StoreRobotScratch(Coordinator* unit, int32_t value) {
    if (RobotData* data = ScratchRobot(unit)) data->sortScratch = value;
}

// Needs a unit with a weapon table, which HasWeaponTableAndScratch establishes before the call.
// Empty slots and combo weapons are passed over; when nothing else is left the result is 0.
int32_t MaxWeaponPowerForCache(const Coordinator* unit) {
    int32_t best = 0;
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        if (unit->GetWeaponTable()->weapons[slot] == nullptr || IsComboWeapon(unit, slot)) continue;
        // The power is taken as an unsigned 16-bit number before it is widened, so it ranges from
        // 0 to 65535 and cannot fall below the starting 0.
        best = std::max(best, static_cast<int32_t>(static_cast<uint16_t>(GetWeaponPower(unit, slot, 63))));
    }
    return best;
}

// Describes one weapon, the strongest outside combo weapons, as a bit set that also works as a
// rank. It needs the same checked unit as MaxWeaponPowerForCache.
int32_t StrongestWeaponTraits(const Coordinator* unit) {
    int32_t bestSlot = -1;
    int32_t bestPower = 0;
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        if (unit->GetWeaponTable()->weapons[slot] == nullptr || IsComboWeapon(unit, slot)) continue;
        const int32_t power = static_cast<uint16_t>(GetWeaponPower(unit, slot, 63));
        // Strictly greater, so among equally strong weapons the lowest slot wins. A weapon with
        // power 0 is never chosen, and a unit with nothing stronger gets 0.
        if (power > bestPower) {
            bestPower = power;
            bestSlot = slot;
        }
    }
    if (bestSlot < 0) return 0;
    int32_t traits = 0;
    // The bits are weighted by importance, since larger values sort first: a map weapon alone
    // gives 32 and beats the other three together, which reach 4 + 2 + 1 = 7. Moving a bit changes
    // the order of row 21.
    if (IsMapWeapon(unit, bestSlot)) traits |= 0x20;
    if (GetWeaponSpecialEffect(unit, bestSlot) != 0) traits |= 0x04;
    if (IsWeaponFlag20(unit, bestSlot, 63)) traits |= 0x02;
    if (IsWeaponFlag40(unit, bestSlot, 63)) traits |= 0x01;
    return traits;
}

// Tests the table before the robot's record, relying on a non-null weapon table to mean that a
// robot exists.
bool HasWeaponTableAndScratch(const Coordinator* unit) {
    return unit != nullptr && unit->GetWeaponTable() != nullptr && unit->robot->data != nullptr;
}

// Units that fail the check are left as they are; the list may hold null entries, which the check
// also filters out.
void CacheMaxWeaponPowerOf(Coordinator* unit) {
    if (HasWeaponTableAndScratch(unit)) unit->robot->data->sortScratch = MaxWeaponPowerForCache(unit);
}
// Writes the same word as CacheMaxWeaponPowerOf, so rows 2 and 21 cannot share one pre-pass run.
void CacheStrongestWeaponTraitsOf(Coordinator* unit) {
    if (HasWeaponTableAndScratch(unit)) unit->robot->data->sortScratch = StrongestWeaponTraits(unit);
}

void PrepassCacheMaxWeaponPower(CoordinatorListMng& list, UnitKeyGetter) { ForEachSortUnit(list, CacheMaxWeaponPowerOf); }
void PrepassCacheStrongestWeaponTraits(CoordinatorListMng& list, UnitKeyGetter) {
    ForEachSortUnit(list, CacheStrongestWeaponTraitsOf);
}

// Evaluates F once per unit instead of twice per comparison. F runs before StoreRobotScratch looks
// for a robot, so it must cope with each entry the list can hold.
template <int32_t (*F)(const Coordinator*)>
void PrepassCacheRobotValue(CoordinatorListMng& list, UnitKeyGetter) {
    ForEachSortUnit(list, [](Coordinator* unit) { StoreRobotScratch(unit, F(unit)); });
}
void PrepassCacheMovement(CoordinatorListMng& list, UnitKeyGetter key) { PrepassCacheRobotValue<GetUnitMovement>(list, key); }
void PrepassCacheCombatStat1(CoordinatorListMng& list, UnitKeyGetter key) {
    PrepassCacheRobotValue<GetUnitCombatStat1>(list, key);
}
void PrepassCacheCombatStat2(CoordinatorListMng& list, UnitKeyGetter key) {
    PrepassCacheRobotValue<GetUnitCombatStat2>(list, key);
}
void PrepassCacheCombatStat3(CoordinatorListMng& list, UnitKeyGetter key) {
    PrepassCacheRobotValue<GetUnitCombatStat3>(list, key);
}

// Takes its getter from the row, so one function serves all six pilot stats. The getter runs only
// for units with a pilot record, and a null getter stores 0.
void PrepassCachePilotKey(CoordinatorListMng& list, UnitKeyGetter key) {
    ForEachSortUnit(list, [key](Coordinator* unit) {
        if (PilotData* data = ScratchPilot(unit)) data->sortScratch = key != nullptr ? key(unit) : 0;
    });
}

// Byte 0: 1 for a unit that is not its squad's leader; byte 1: the crew slot as an unsigned byte. Bytes 2-3 stay.
void StoreScratchPair(int32_t& scratch, const Coordinator* unit, int32_t crewSlot) {
    auto* bytes = reinterpret_cast<uint8_t*>(&scratch);
    // Leaders get the smaller byte, because the pair is sorted ascending.
    bytes[0] = vela::mt::IsTagLeader(unit) ? 0 : 1;
    // A missing slot of -1 becomes 255 and so lands behind slots 0 to 254.
    bytes[1] = static_cast<uint8_t>(crewSlot);
}

void PrepassCachePilotPair(CoordinatorListMng& list, UnitKeyGetter) {
    ForEachSortUnit(list, [&list](Coordinator* unit) {
        PilotData* data = ScratchPilot(unit);
        if (data == nullptr) return;
        // The search works on the very list being walked, so the cursor is saved before it and put
        // back after it. The caller finds the cursor where it left it.
        ListNode* const cursor = list.cursor;
        const int32_t slot = rask::mt::FindTagCrewSlotWithRelation(nullptr, unit, &list);
        list.cursor = cursor;
        StoreScratchPair(data->sortScratch, unit, slot);
    });
}

// The pair goes to the robot's word here. This search takes no list, so there is no cursor to
// protect.
void PrepassCacheRobotPair(CoordinatorListMng& list, UnitKeyGetter) {
    ForEachSortUnit(list, [](Coordinator* unit) {
        if (RobotData* data = ScratchRobot(unit))
            StoreScratchPair(data->sortScratch, unit, rask::mt::FindTagCrewSlotByShapeChange(nullptr, unit));
    });
}

// ---- tag comparators ----

bool CompareNone(TagDun*, TagDun*, int32_t, void*, TagKeyGetter) { return false; }

// The squad version of KeyOrZero: an absent squad or a row without getter counts 0.
int32_t TagKeyOrZero(TagDun* tag, int32_t parameter, TagKeyGetter key) {
    return tag != nullptr && key != nullptr ? key(tag, parameter) : 0;
}

// Smaller ranks lead. Unlike the unit version there is no fallback value for a missing squad, so
// both pointers must be valid.
bool CompareByTagKindOrderDirect(TagDun* a, TagDun* b, int32_t, void*, TagKeyGetter) {
    return SmallerFirst(GetTagKindOrder(a), GetTagKindOrder(b));
}

// The parameter reaches the getter unchanged, which lets one comparator serve the first and the
// second slot of a squad.
bool CompareByKeyWithArg(TagDun* a, TagDun* b, int32_t parameter, void*, TagKeyGetter key) {
    return LargerFirst(TagKeyOrZero(a, parameter, key), TagKeyOrZero(b, parameter, key));
}

// Orders exactly as CompareByKeyWithArg does; what is measured depends on the getter in the row.
bool CompareByPairValue(TagDun* a, TagDun* b, int32_t parameter, void*, TagKeyGetter key) {
    return LargerFirst(TagKeyOrZero(a, parameter, key), TagKeyOrZero(b, parameter, key));
}

// The highest weapon power of the slot's unit, whether or not the other slot holds one; -1 for an empty slot.
template <int32_t Slot>
int32_t SlotUnitMaxPower(const TagDun* tag) {
    return GetUnitMaxWeaponPower(TagDun::GetSlot(tag, Slot));
}
// Slot 0 decides here and slot 1 in the B variant. An empty slot counts -1, which puts its squad
// behind one whose unit has power 0.
bool CompareByPairMaxWeaponPower(TagDun* a, TagDun* b, int32_t, void*, TagKeyGetter) {
    return LargerFirst(SlotUnitMaxPower<0>(a), SlotUnitMaxPower<0>(b));
}
bool CompareByPairMaxWeaponPowerB(TagDun* a, TagDun* b, int32_t, void*, TagKeyGetter) {
    return LargerFirst(SlotUnitMaxPower<1>(a), SlotUnitMaxPower<1>(b));
}
bool CompareByPairWeaponValue(TagDun* a, TagDun* b, int32_t parameter, void*, TagKeyGetter key) {
    return LargerFirst(TagKeyOrZero(a, parameter, key), TagKeyOrZero(b, parameter, key));
}

bool CompareByMoveRange(TagDun* a, TagDun* b, int32_t, void*, TagKeyGetter) {
    return LargerFirst(GetTagMoveRange(a), GetTagMoveRange(b));
}

// Squads whose first unit satisfies F come first; the second slot is not looked at, and two that
// satisfy it tie.
template <bool (*F)(const Coordinator*)>
bool CompareByFirstUnitFlag(TagDun* a, TagDun* b, int32_t, void*, TagKeyGetter) {
    return F(TagDun::GetSlot(b, 0)) && !F(TagDun::GetSlot(a, 0));
}

// Larger values of skill Key lead, taken from the unit in slot 0 alone.
template <int32_t Key>
bool CompareByFirstUnitSkill(TagDun* a, TagDun* b, int32_t, void*, TagKeyGetter) {
    return LargerFirst(GetUnitPilotSkill(TagDun::GetSlot(a, 0), Key), GetUnitPilotSkill(TagDun::GetSlot(b, 0), Key));
}

// Movement classes from the squad's cell move value: four 2-bit layer levels in the low byte, a move-type code in
// the high byte.
int32_t MoveClass(const TagDun* tag, int32_t layer) {
    const uint16_t value = rask::mt::GetCellMoveValue(tag);
    const int32_t code = value >> 8;
    // Codes 81 to 83 override the stored level for layers 0 and 2 and yield 3 or 4. Since two bits
    // end at 3, a 4 ranks above each stored level; layers 1 and 3 ignore the code.
    if (layer == 0 && code == 82) return 4;
    if (layer == 0 && code == 81) return 3;
    if (layer == 2 && code == 82) return 4;
    if (layer == 2 && code == 83) return 3;
    // The shift binds tighter than the mask, so this picks the layer's own two bits. A low byte of
    // 0xE4 gives 0, 1, 2 and 3 for layers 0 to 3.
    return value >> (layer * 2) & 3;
}
template <int32_t Layer>
bool CompareByFormClass(TagDun* a, TagDun* b, int32_t, void*, TagKeyGetter) {
    // Agrees with counting a null b as class 0, as a null a is below, because no class is smaller
    // than 0. The early exit also keeps MoveClass from receiving null.
    if (b == nullptr) return false;
    return LargerFirst(a != nullptr ? MoveClass(a, Layer) : 0, MoveClass(b, Layer));
}

// Slot picks which of the squad's pilots gives the name; rows 30 and 31 use slots 0 and 1.
template <int32_t Slot>
bool CompareByTagPilotName(TagDun* a, TagDun* b, int32_t, void*, TagKeyGetter) {
    return TextAfter(GetUnitPilotName(TagDun::GetSlot(a, Slot)), GetUnitPilotName(TagDun::GetSlot(b, Slot)));
}

}  // namespace

// Searches from the front, so with duplicates the first position wins. When nothing is found, the
// index is left untouched and the result is null; CompareByWindowValue depends on that to keep its
// preset value.
TagDun* const* FindOrderedSelectionIndex(const SortWindowElements* window, const TagDun* element, int32_t* index) {
    if (window == nullptr || index == nullptr) return nullptr;
    // At most 32 elements are examined, even if the window reports more.
    const int32_t count = std::min<int32_t>(window->count, 32);
    for (int32_t i = 0; i < count; ++i) {
        if (window->elements[i] != element) continue;
        *index = i;
        // Points into the window's own array, so it is valid only as long as the window is.
        return &window->elements[i];
    }
    return nullptr;
}

namespace {

// Sorts squads in the order in which the window lists them, with unlisted ones behind.
bool CompareByWindowValue(TagDun* a, TagDun* b, int32_t, void* argument, TagKeyGetter) {
    if (argument == nullptr) return false;
    const auto* window = static_cast<const SortWindowElements*>(argument);
    auto position = [window](const TagDun* tag) {
        // Stands for not listed: it lies one past the last position the search can report.
        int32_t index = 32;
        FindOrderedSelectionIndex(window, tag, &index);
        return index;
    };
    const int32_t positionB = position(b);
    // With the window holding X and Y, Y goes behind X since 0 < 1, and an unlisted Z behind both
    // since its position is 32. Nothing goes behind Z, because no position is greater than 32, so
    // unlisted squads tie.
    return positionB < window->count && positionB < position(a);
}

// The parameter picks the slot whose robot supplies the key, and the smaller key leads.
bool CompareByIndexedKey783(TagDun* a, TagDun* b, int32_t parameter, void*, TagKeyGetter) {
    return SmallerFirst(GetTagSlotRobotOrderKey(a, parameter), GetTagSlotRobotOrderKey(b, parameter));
}
bool CompareByIndexedKey924(TagDun* a, TagDun* b, int32_t parameter, void*, TagKeyGetter) {
    return SmallerFirst(GetTagSlotPilotOrderKey(a, parameter), GetTagSlotPilotOrderKey(b, parameter));
}

// The squad pre-pass fills the scratch word for slot 0 alone, so the parameter has to be 0, as in
// rows 35 and 36, for a freshly cached value to be read.
bool CompareByIndexedCachedKey(TagDun* a, TagDun* b, int32_t parameter, void*, TagKeyGetter) {
    return LargerFirst(CachedRobotKey(TagDun::GetSlot(a, parameter)), CachedRobotKey(TagDun::GetSlot(b, parameter)));
}

// An absent squad counts 924, before every present one.
bool CompareByIndexedPilotVariant(TagDun* a, TagDun* b, int32_t, void*, TagKeyGetter) {
    auto variant = [](const TagDun* tag) {
        return tag != nullptr ? GetUnitPilotVariant(TagDun::GetSlot(tag, 0)) : 924;
    };
    return LargerFirst(variant(a), variant(b));
}

// ---- tag pre-passes ----

template <void (*Cache)(Coordinator*)>
void PrepassTags(TagListMng& list, void*) {
    // Squad lists use the same head and tail sentinels as unit lists. Just the unit in slot 0 is
    // cached; a missing one is harmless, as both Cache functions test for null first.
    for (ListNode* node = list.head.next; node != &list.tail; node = node->next) {
        Cache(TagDun::GetSlot(static_cast<TagDun*>(node->payload), 0));
    }
}
void PrepassTagsMethodA(TagListMng& list, void* argument) { PrepassTags<CacheMaxWeaponPowerOf>(list, argument); }
void PrepassTagsMethodB(TagListMng& list, void* argument) { PrepassTags<CacheStrongestWeaponTraitsOf>(list, argument); }

}  // namespace

// Has to be called before a sort by row 64 starts, and not again until it ends.
void SetCurrentSortIndex(int32_t value) { g_currentSortIndex = value; }

// Ranks a squad for the ascending kind sorts; the squad must not be null. Classes 1 to 3 are their
// own rank. Class 4 ranks 4 unless its first unit's icon state is 2, in which case it falls
// through with the remaining classes to rank 1 when marked and 0 otherwise. Unmarked squads of
// that last group therefore lead the list.
int32_t GetTagKindOrder(const TagDun* tag) {
    const int32_t kindClass = GetTagKindClass(tag);
    if (kindClass >= 1 && kindClass <= 3) return kindClass;
    if (kindClass == 4 && GetUnitIconState(TagDun::GetSlot(tag, 0)) != 2) return 4;
    return (tag->State().stateFlags & kTagMarkedFlag) != 0 ? 1 : 0;
}

// How each row's sort runs (list_sort.h). Every comparator above compares one key of each element (or two keys in a
// fixed order) with < or >, the key read from the element alone and from what stays fixed through a sort (the
// caller's argument, the current sort index, the window's elements, the scratch words the pre-pass wrote): each is
// a strict weak order. Rows 52, 72 and 73 give a null element one value as the first element and another as the
// second (52: cost -1 and 0, so null ties with elements that do not tie; 72, 73: slot 999 and 0, so null comes
// after null either way): they are strict weak orders only over lists without a null element.
constexpr SortOrder kKeyOrder = SortOrder::kStrictWeak;
// An example for row 52: costs -1 and 0 each tie with a null element, yet 0 goes behind -1. Ties
// that do not carry over like this break a strict weak order.
constexpr SortOrder kKeyOrderWithoutNull = SortOrder::kStrictWeakWithoutNull;

// clang-format off
constexpr std::array<UnitSortRow, kUnitSortRowCount> UnitSortRows{{
    /*  0 */ {NoSortCompare, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  1 */ {CompareByRobotName, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  2 */ {CompareByCachedRobotKey, nullptr, PrepassCacheMaxWeaponPower, nullptr, 0, 0, kKeyOrder},
    /*  3 */ {CompareByIntKeyNeg, UnitKey<GetUnitEn>, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  4 */ {CompareByIntKey, UnitKey<GetUnitHp>, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  5 */ {CompareByIntKey, UnitKey<GetUnitMaxHp>, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  6 */ {CompareByIntKeyNeg, UnitKey<IsRobotRuntimeFlag103Bit1>, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  7 */ {CompareByIntKeyNeg, UnitKey<IsRobotRuntimeFlag103Bit0>, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  8 */ {CompareByIntKeyNeg, UnitKey<GetUnitRobotFlag107Bit7>, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  9 */ {CompareByIntKeyNeg, UnitKey<GetUnitRobotFlag102Bit7>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 10 */ {CompareByBoolKey, UnitKey<GetUnitRobotClassBits>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 11 */ {CompareByIntKey, UnitKey<GetUnitRobotField134Low3>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 12 */ {CompareByIntKey, UnitKey<GetUnitSpecialCommandState2>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 13 */ {CompareByIntKey, UnitKey<GetUnitSpecialCommandState1>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 14 */ {CompareByIntKey, UnitKey<GetUnitSpecialCommandState3>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 15 */ {CompareByIntKey, UnitKey<GetUnitSpecialCommandState0>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 16 */ {CompareByCachedRobotKey, nullptr, PrepassCacheMovement, nullptr, 0, 0, kKeyOrder},
    /* 17 */ {CompareByIntKey, UnitKey<GetUnitRobotDefinitionField58>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 18 */ {CompareByCachedRobotKey, nullptr, PrepassCacheCombatStat1, nullptr, 0, 0, kKeyOrder},
    /* 19 */ {CompareByCachedRobotKey, nullptr, PrepassCacheCombatStat2, nullptr, 0, 0, kKeyOrder},
    /* 20 */ {CompareByCachedRobotKey, nullptr, PrepassCacheCombatStat3, nullptr, 0, 0, kKeyOrder},
    /* 21 */ {CompareByCachedRobotKey, nullptr, PrepassCacheStrongestWeaponTraits, nullptr, 0, 0, kKeyOrder},
    /* 22 */ {CompareByRobotTerrain<0>, UnitKeyOf<GetUnitRobotTerrainRank, 0>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 23 */ {CompareByRobotTerrain<1>, UnitKeyOf<GetUnitRobotTerrainRank, 1>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 24 */ {CompareByRobotTerrain<2>, UnitKeyOf<GetUnitRobotTerrainRank, 2>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 25 */ {CompareByRobotTerrain<3>, UnitKeyOf<GetUnitRobotTerrainRank, 3>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 26 */ {CompareByIntKeyNeg, UnitKey<GetUnitPilotExp>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 27 */ {CompareByKeyFixedPilotsOnly, UnitKey<GetUnitPilotExpToNextLevel>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 28 */ {CompareByKeyGreyedLastB, UnitKey<GetUnitPilotZeroValue>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 29 */ {CompareByIntKeyNeg, UnitKey<GetUnitPilotSp>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 30 */ {CompareByIntKey, UnitKey<GetUnitPilotTotalScore>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 31 */ {CompareByPilotNameC, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 32 */ {CompareByPilotTerrain<0>, UnitKeyOf<GetUnitPilotTerrainRank, 0>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 33 */ {CompareByPilotTerrain<1>, UnitKeyOf<GetUnitPilotTerrainRank, 1>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 34 */ {CompareByPilotTerrain<2>, UnitKeyOf<GetUnitPilotTerrainRank, 2>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 35 */ {CompareByPilotTerrain<3>, UnitKeyOf<GetUnitPilotTerrainRank, 3>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 36 */ {CompareByIntKeyNeg, UnitKey<GetUnitPilotSkill32>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 37 */ {CompareByIntKeyNeg, UnitKey<GetUnitPilotSkill36>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 38 */ {CompareByIntKeyNeg, UnitKey<GetUnitPilotByte102>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 39 */ {CompareByIntKeyNeg, UnitKey<GetUnitPilotFlags103>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 40 */ {CompareByCachedPilotKey, nullptr, PrepassCachePilotKey, UnitKey<GetUnitPilotStat1>, 0, 0, kKeyOrder},
    /* 41 */ {CompareByCachedPilotKey, nullptr, PrepassCachePilotKey, UnitKey<GetUnitPilotStat2>, 0, 0, kKeyOrder},
    /* 42 */ {CompareByCachedPilotKey, nullptr, PrepassCachePilotKey, UnitKey<GetUnitPilotStat4>, 0, 0, kKeyOrder},
    /* 43 */ {CompareByCachedPilotKey, nullptr, PrepassCachePilotKey, UnitKey<GetUnitPilotStat3>, 0, 0, kKeyOrder},
    /* 44 */ {CompareByCachedPilotKey, nullptr, PrepassCachePilotKey, UnitKey<GetUnitPilotStat5>, 0, 0, kKeyOrder},
    /* 45 */ {CompareByCachedPilotKey, nullptr, PrepassCachePilotKey, UnitKey<GetUnitPilotStat6>, 0, 0, kKeyOrder},
    /* 46 */ {CompareByKeyGreyedLast, UnitKey<GetUnitPilotKillCount>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 47 */ {CompareByIntKey, UnitKey<GetUnitPilotWill>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 48 */ {CompareByPilotSkill87, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 49 */ {CompareByTagKindOrder, nullptr, nullptr, nullptr, 75, 0, kKeyOrder},
    /* 50 */ {CompareByRelationState, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 51 */ {NoSortCompare, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 52 */ {CompareBySpiritCost, nullptr, nullptr, nullptr, 0, 0, kKeyOrderWithoutNull},
    /* 53 */ {CompareByIntKey, UnitKey<GetUnitPilotMaxSp>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 54 */ {CompareByPilotSkillOfKey, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 55 */ {CompareByListText, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 56 */ {CompareByUpgradePercentAndNibble, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 57 */ {CompareByRobotByte45, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 58 */ {CompareByFilledSlots, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 59 */ {CompareByRobotKey74, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 60 */ {CompareByPilotKey48, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 61 */ {CompareByIntKeyNeg, UnitKey<GetUnitPilotKillCount>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 62 */ {CompareByTagKindOrder, nullptr, nullptr, nullptr, 76, 0, kKeyOrder},
    /* 63 */ {CompareByTagKindOrder, nullptr, nullptr, nullptr, 75, 0, kKeyOrder},
    /* 64 */ {CompareByPilotCategoryMatch, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 65 */ {CompareByPilotCategoryOrder, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 66 */ {CompareByPilotExpAsc, UnitKey<GetUnitPilotExp>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 67 */ {CompareByZeroAsc, UnitKey<GetUnitPilotZeroValue>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 68 */ {CompareByKillCountAsc, UnitKey<GetUnitPilotKillCount>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 69 */ {CompareByExpInLevel, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 70 */ {CompareByPilotExpAscB, UnitKey<GetUnitPilotExp>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 71 */ {CompareByPilotPairedSpirit, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 72 */ {CompareByTagCrewSlotA, nullptr, nullptr, nullptr, 0, 0, kKeyOrderWithoutNull},
    /* 73 */ {CompareByTagCrewSlotB, nullptr, nullptr, nullptr, 0, 0, kKeyOrderWithoutNull},
    /* 74 */ {CompareByTagLeader, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 75 */ {CompareByCachedRobotPair, nullptr, PrepassCacheRobotPair, nullptr, 0, 0, kKeyOrder},
    /* 76 */ {CompareByCachedPilotPair, nullptr, PrepassCachePilotPair, nullptr, 0, 0, kKeyOrder},
    /* 77 */ {CompareByTagKindOrderB, nullptr, nullptr, nullptr, 75, 0, kKeyOrder},
    /* 78 */ {CompareByPilotVariant, UnitKey<GetUnitPilotVariant>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 79 */ {CompareByIntKeyNeg, UnitKey<GetUnitRobotField134Bits>, nullptr, nullptr, 0, 0, kKeyOrder},
}};

// The numbers in front are array positions, so a row inserted in the middle renumbers those after
// it. Rows 2, 3 and 40 pair -1 with getters that read the first unit, while the slot getters take
// 0 or 1. Rows 35 and 36 are the ones with a pre-pass, since their comparator reads cached values.
constexpr std::array<TagSortRow, kTagSortRowCount> TagSortRows{{
    /*  0 */ {CompareNone, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  1 */ {CompareByTagKindOrderDirect, 0, nullptr, nullptr, nullptr, 33, 0, kKeyOrder},
    /*  2 */ {CompareByKeyWithArg, -1, TagKey<GetTagFirstUnitHp>, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  3 */ {CompareByKeyWithArg, -1, TagKey<GetTagFirstUnitEn>, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  4 */ {CompareByKeyWithArg, 0, TagKey<GetTagSlotPilotLevel>, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  5 */ {CompareByKeyWithArg, 0, TagKey<GetTagSlotPilotSp>, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  6 */ {CompareByKeyWithArg, 0, TagKey<GetTagSlotPilotWill>, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  7 */ {CompareByKeyWithArg, 1, TagKey<GetTagSlotPilotLevel>, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  8 */ {CompareByKeyWithArg, 1, TagKey<GetTagSlotPilotSp>, nullptr, nullptr, 0, 0, kKeyOrder},
    /*  9 */ {CompareByKeyWithArg, 1, TagKey<GetTagSlotPilotWill>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 10 */ {CompareByKeyWithArg, 0, TagKey<GetTagSlotZeroKey>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 11 */ {CompareByKeyWithArg, 0, TagKey<GetTagSlotPilotExpToNext>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 12 */ {CompareByKeyWithArg, 0, TagKey<GetTagSlotPilotKills>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 13 */ {CompareByKeyWithArg, 1, TagKey<GetTagSlotZeroKey>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 14 */ {CompareByKeyWithArg, 1, TagKey<GetTagSlotPilotExpToNext>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 15 */ {CompareByKeyWithArg, 1, TagKey<GetTagSlotPilotKills>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 16 */ {CompareByPairValue, 0, TagKey<GetTagPairWeaponPowerSum>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 17 */ {CompareByPairMaxWeaponPower, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 18 */ {CompareByPairMaxWeaponPowerB, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 19 */ {CompareByPairWeaponValue, 0, TagKey<GetTagSecondUnitFlaggedWeaponPower>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 20 */ {CompareByMoveRange, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 21 */ {CompareByFirstUnitFlag<HasRobotAbility25>, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 22 */ {CompareByFirstUnitFlag<HasRobotAbility24>, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 23 */ {CompareByFirstUnitFlag<HasRobotAbility34>, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 24 */ {CompareByFirstUnitSkill<32>, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 25 */ {CompareByFirstUnitSkill<36>, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 26 */ {CompareByFormClass<0>, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 27 */ {CompareByFormClass<1>, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 28 */ {CompareByFormClass<2>, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 29 */ {CompareByFormClass<3>, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 30 */ {CompareByTagPilotName<0>, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 31 */ {CompareByTagPilotName<1>, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 32 */ {CompareByWindowValue, 0, nullptr, nullptr, nullptr, 33, 0, kKeyOrder},
    /* 33 */ {CompareByIndexedKey783, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 34 */ {CompareByIndexedKey924, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 35 */ {CompareByIndexedCachedKey, 0, nullptr, PrepassTagsMethodA, nullptr, 0, 0, kKeyOrder},
    /* 36 */ {CompareByIndexedCachedKey, 0, nullptr, PrepassTagsMethodB, nullptr, 0, 0, kKeyOrder},
    /* 37 */ {CompareByKeyWithArg, 0, TagKey<GetTagSlotRobotFlag103Bit1>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 38 */ {CompareByKeyWithArg, 0, TagKey<GetTagSlotRobotFlag103Bit0>, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 39 */ {CompareByIndexedPilotVariant, 0, nullptr, nullptr, nullptr, 0, 0, kKeyOrder},
    /* 40 */ {CompareByKeyWithArg, -1, TagKey<GetTagFirstUnitMaxHp>, nullptr, nullptr, 0, 0, kKeyOrder},
}};
// clang-format on
