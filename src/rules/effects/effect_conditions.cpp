/*
 * Decides whether an effect clause applies by testing its conditions against a UnitEffectParams
 * context. EvaluateClauseConditions hands the conditions in order to EvaluateEffectCondition,
 * which picks a test by the condition's class. The tests read the context's subject, other
 * subject, battle header and gathered lists, or global state such as the map phase and game flags.
 * Missing units, tags or data usually make a test false instead of raising an error. The context
 * is written in one place, the count register of the area counts, so the order of conditions
 * decides which count remains there.
 */
#include "rules/effects/effect_conditions.h"

#include <algorithm>
#include <cstdlib>

#include "app/progress/game_progress.h"
#include "rules/providers/battle_side.h"
#include "data/game_manager.h"
#include "data/director/director_of_coordinator.h"
#include "data/scenario_record_bytes.h"
#include "data/squads/tag_registry.h"
#include "data/units/container_of_coordinator.h"
#include "rules/providers/im_flags.h"
#include "rules/providers/map_phase.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/robots/robot_ability_bits.h"
#include "rules/robots/robot_values.h"
#include "rules/script_rules/event_services.h"
#include "rules/effects/tag_walk.h"

namespace {

using vela::mt::Coordinator;
using rask::mt::TagDun;

// Four disjoint groups that together cover sides 0 to 15: 0-3, 12-15, 4-7 and 8-11. The first
// entry must stay first, because IsTagPhaseActive compares against index 0 to pick the phase.
constexpr uint16_t kSideGroupMasks[] = {0x000F, 0xF000, 0x00F0, 0x0F00};
constexpr int32_t kCommanderSkill = 87;
constexpr int32_t kCountFamilyKind = 13;  // the count of a family in play, which keeps no count

const RobotData* ConditionRobotData(const Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr ? unit->robot->data : nullptr;
}

const PilotData* ConditionPilotData(const Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr ? unit->pilot->data : nullptr;
}

const PilotDefinition* ConditionPilotDefinition(const Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr ? unit->pilot->definition : nullptr;
}

bool TestRobotHp(const Coordinator* unit, int32_t kind, int32_t value) {
    const RobotData* robot = ConditionRobotData(unit);
    if (robot == nullptr) return false;
    // Widened to 64 bits so that a large HP times the percentage can't overflow. The division
    // drops the fraction: 30 percent of 5555 is 1666, so 1666 HP passes kinds 2 and 5 but fails
    // the strict kinds 3 and 6. Kinds 1 and 4 ignore this threshold and compare with the raw
    // value.
    const int64_t threshold = static_cast<int64_t>(value) * robot->maxHp / 100;
    switch (kind) {
    case 1: return robot->hp >= value;
    case 2: return robot->hp >= threshold;
    case 3: return robot->hp > threshold;
    case 4: return robot->hp <= value;
    case 5: return robot->hp <= threshold;
    case 6: return robot->hp < threshold;
    default: return false;
    }
}

bool TestWill(const UnitEffectParams& context, int32_t threshold) {
    const PilotData* pilot = ConditionPilotData(context.subject.unit);
    // A unit without a pilot is treated as having will 0, so a threshold of 0 or less still holds.
    if (pilot == nullptr) return threshold <= 0;
    return pilot->will >= threshold;
}

// Treats the value as a set of accepted numbers: value 5 has bits 0 and 2, so it accepts 0 and 2
// and rejects 1. The range check comes first because shifting by a negative count or by 32 and
// more is undefined.
bool EffectMaskHasBit(int32_t value, int32_t bit) {
    return bit >= 0 && bit < 32 && (static_cast<uint32_t>(value) >> bit & 1u) != 0;
}

// The slot-0 unit of the tag and the units related to it among the main unit list.
template <class Visit>
void VisitTagCrewUnits(TagDun* tag, Visit&& visit) {
    Coordinator* lead = tag->Unit();
    if (lead == nullptr) return;
    // The lead is visited before the game manager is consulted, so it still counts when there is
    // no manager, director or container.
    visit(lead);
    if (!GameManager::Exists()) return;
    vela::mt::DirectorOfCoordinator* director = GameManager::Instance().GetDirector();
    vela::mt::ContainerOfCoordinator* container = director != nullptr ? director->GetContainer() : nullptr;
    if (container == nullptr) return;
    CoordinatorListMng related;
    if (!Coordinator::CollectRelatedUnits(lead, *container->GetLists(), related)) return;
    related.Begin(nullptr);
    for (Coordinator* unit = related.Next(); unit != nullptr; unit = related.Next()) visit(unit);
}

// Counts pilots, not tags: one tag can add several through its related units. Kinds 9, 10 and 11
// take tags on the map inside the ring, while kind 12 skips both checks and looks at the whole
// in-play list. Kinds 11 and 12 also leave out tags of the subject's own side group.
int32_t CountInArea(UnitEffectParams& context, const EffectCondition& condition) {
    // The radius is the outer bound and wordB the inner one. With radius 3 and wordB 1, tags 1 to
    // 3 cells away qualify and one on the centre cell does not; wordB 0 would let it in.
    const EffectArea area =
        MakeEffectArea(context.subject.tag, condition.radius, static_cast<int32_t>(condition.wordB));
    // Without a subject tag this is 0, which puts every tag outside the group; kind 11 still
    // counts nothing then, as its area has no centre.
    const uint16_t ownGroup = GetTagSideGroupMask(context.subject.tag);
    int32_t count = 0;
    ForEachTagOf(rask::mt::InPlayTagList(), [&](TagDun* tag) {
        if (condition.kind != 12 && (!IsTagOnMap(tag) || !EffectAreaContains(area, tag))) return false;
        if (condition.kind >= 11 && !IsTagOutsideSideGroup(tag, ownGroup)) return false;
        VisitTagCrewUnits(tag, [&](const Coordinator* unit) {
            const PilotDefinition* definition = ConditionPilotDefinition(unit);
            if (definition == nullptr) return;
            if (condition.kind == 9 && definition->category40 == 0) ++count;
            if (condition.kind == 10 && definition->category40 == 1) ++count;
            // Just the low byte of wordA is compared, so its higher bits have no influence on the
            // match.
            if (condition.kind >= 11 && definition->category42 == (condition.wordA & 0xFFu)) ++count;
        });
        return false;
    });
    return count;
}

// Looks at the slot-0 unit of each tag, not at the related units that CountInArea visits, and
// leaves the context's count register alone.
bool CountFamilyInPlay(const EffectCondition& condition) {
    const int32_t family = static_cast<int32_t>(condition.wordB & 0xFFFFu);
    int32_t count = 0;
    ForEachTagOf(rask::mt::InPlayTagList(), [&](TagDun* tag) {
        const Coordinator* unit = tag->Unit();
        if (unit == nullptr) return false;
        // A unit whose robot and pilot both match adds one, not two. The wanted family lies in 0
        // to 65535, so the -1 that IdFamily gives for a missing id can't match.
        if (IdFamily(Coordinator::GetRobotId(unit)) == family || IdFamily(Coordinator::GetPilotId(unit)) == family) {
            ++count;
        }
        return false;
    });
    return count >= condition.value;
}

bool TestOwnState(UnitEffectParams& context, const EffectCondition& condition) {
    const Coordinator* unit = context.subject.unit;
    const TagDun* tag = context.subject.tag;
    switch (condition.kind) {
    case 14: return IsTagOnMap(tag);
    // Either of bits 3 and 4 is enough.
    case 15: return tag != nullptr && (tag->State().stateFlags & 0x18u) != 0;
    // Compared as unsigned on both sides; RunUnitEffectsWithMask16 stores its value with the same
    // cast, so negative numbers match too.
    case 16: return static_cast<uint32_t>(condition.value) == context.compareValue;
    case 17: return GetCurrentScenarioByte12() != 0;
    case 18: return GetCurrentScenarioByte11() != 0;
    case 19: {
        if (unit == nullptr || unit->robot == nullptr || unit->pilot == nullptr) return false;
        if (unit->robot->definition == nullptr || unit->robot->data == nullptr) return false;
        if (unit->pilot->definition == nullptr || unit->pilot->data == nullptr) return false;
        // Having ability 37 is not sufficient: it must also be usable for this robot and pilot
        // pair, which is why both are required above.
        return unit->robot->data->abilityBits.Test(37) && IsRobotAbilityPositionUsable(unit->robot, unit->pilot, 37);
    }
    case 20: {
        if (unit == nullptr || unit->pilot == nullptr || unit->pilot->definition == nullptr) return false;
        if (unit->pilot->data == nullptr) return false;
        const int32_t family = IdFamily(Coordinator::GetPilotId(unit));
        // The check for a negative family keeps a condition value of -1 from matching a unit whose
        // pilot id is -1.
        return family >= 0 && family == condition.value;
    }
    case 21: {
        if (unit == nullptr || unit->robot == nullptr || unit->robot->definition == nullptr) return false;
        if (unit->robot->data == nullptr) return false;
        const int32_t family = IdFamily(Coordinator::GetRobotId(unit));
        return family >= 0 && family == condition.value;
    }
    case 22: {
        if (unit == nullptr || unit->robot == nullptr || unit->robot->definition == nullptr) return false;
        if (unit->robot->data == nullptr) return false;
        return unit->robot->data->abilityBits.Test(41) && GetFirstReadyMotionLevel(kMotionLevelConditionMenuList) > 0;
    }
    // The value is a set of action states: 9 (bits 0 and 3) accepts states 0 and 3.
    case 23: return EffectMaskHasBit(condition.value, GetTagActionState(tag));
    case 24: return EffectMaskHasBit(condition.value, context.selectorIndex);
    case 25: return GetMapPhaseValue() == condition.value;
    case 26: return IsTagPhaseActive(tag);
    // The exact opposite of kind 26, so one of the two holds at any moment, even without a tag.
    case 27: return !IsTagPhaseActive(tag);
    default: return false;
    }
}

int32_t EffectPilotLevel(const Coordinator* unit) {
    const PilotData* pilot = ConditionPilotData(unit);
    return pilot != nullptr ? pilot->level : 0;
}

bool TestTwoSubjects(UnitEffectParams& context, const EffectCondition& condition) {
    const EffectSubject& own = context.subject;
    const EffectSubject& other = context.other;
    // These conditions compare two subjects, so they fail whenever the context was reset with an
    // empty other subject.
    if (other.tag == nullptr || other.unit == nullptr) return false;
    switch (condition.kind) {
    case 28: return own.tag != nullptr && own.tag->State().side == other.tag->State().side;
    case 29: return TestSideRelation(own.tag, other.tag);
    case 30: {
        // A value of 1 replaces the fixed radius by the subject's own support range. If that range
        // is 0 and wordB is 1, outer is below inner and the area contains nothing.
        const int32_t outer = condition.value == 1 ? GetSupportRange(own.unit) : condition.radius;
        return EffectAreaContains(MakeEffectArea(own.tag, outer, static_cast<int32_t>(condition.wordB)), other.tag);
    }
    case 31:
    case 32: {
        const UnitEffectParams* mine = FindCachedEffectParams(own);
        const UnitEffectParams* theirs = FindCachedEffectParams(other);
        // Stats are taken from contexts already cached for both subjects; nothing is gathered
        // here, so a subject without a cached context fails the test.
        if (mine == nullptr || theirs == nullptr) return false;
        const int32_t s = mine->cachedPilotStats[3];
        const int32_t t = theirs->cachedPilotStats[3];
        // The value is a required lead. With a value of 20 and t at 150, kind 31 needs s of at
        // least 170 and kind 32 needs s of at most 130.
        return condition.kind == 31 ? s >= t + condition.value : t - condition.value >= s;
    }
    // A unit without a pilot enters the comparison as level 0 here and in kind 34.
    case 33: return EffectPilotLevel(own.unit) >= EffectPilotLevel(other.unit) + condition.value;
    case 34: return EffectPilotLevel(other.unit) - condition.value >= EffectPilotLevel(own.unit);
    case 35: return own.unit == other.unit;
    case 36: {
        const RobotData* robot = ConditionRobotData(other.unit);
        return robot != nullptr && robot->hp <= static_cast<int64_t>(robot->maxHp) * 50 / 100;
    }
    default: return false;
    }
}

bool TestOther(const UnitEffectParams& context, const EffectCondition& condition) {
    const Coordinator* unit = context.other.unit;
    if (unit == nullptr) return false;
    switch (condition.kind) {
    case 37: {
        const int32_t family = IdFamily(Coordinator::GetRobotId(unit));
        return family >= 0 && family == condition.value;
    }
    case 38: {
        const int32_t family = IdFamily(Coordinator::GetPilotId(unit));
        return family >= 0 && family == condition.value;
    }
    case 39: {
        const PilotDefinition* definition = ConditionPilotDefinition(unit);
        // The category is compared as a signed byte, so a stored 0xFF matches a condition value of
        // -1.
        return definition != nullptr && static_cast<int8_t>(definition->category40) == condition.value;
    }
    default: return false;
    }
}

bool TestBattle(const UnitEffectParams& context, const EffectCondition& condition) {
    const BattleSide* a = context.header.sideA;
    const BattleSide* b = context.header.sideB;
    // Battle conditions need both sides in the header and both indices at 0; contexts gathered
    // outside a battle therefore fail all of them.
    if (a == nullptr || b == nullptr || context.header.indexA != 0 || context.header.indexB != 0) return false;
    switch (condition.kind) {
    case 40: return context.subject.unit != nullptr && context.subject.unit == a->Participant(0);
    case 41: return context.subject.unit != nullptr && context.subject.unit == b->Participant(0);
    case 42: return a->kind == 1;
    case 43: return b->kind == 5;
    case 44: return b->action == 1;
    case 45: return b->action == 2;
    case 46: return a->weapons[0] != nullptr && a->weapons[0]->mapWeaponKind != 0;
    case 47: return a->kind == 3;
    case 48: return EffectMaskHasBit(condition.value, GetTagActionState(b->tag));
    case 49: return a->weaponIndex[0] == static_cast<int32_t>(condition.wordB);
    default: return false;
    }
}

bool TestResult(const UnitEffectParams& context, int32_t kind) {
    // As unsigned, a negative role becomes a huge number and so can't pass the role <= 1 test of
    // kind 50.
    const auto role = static_cast<uint32_t>(context.header.resultRole);
    const int32_t sideKind = context.header.sideKind;
    switch (kind) {
    case 50: return role <= 1;
    case 51: return role == 2 || role == 3;
    case 52: return role == 3;
    case 53: return role == 2;
    case 54: return role == 0;
    case 55: return sideKind == 0;
    case 56: return sideKind == 1;
    case 57: return sideKind == 3;
    case 58: return sideKind == 5;
    default: return false;
    }
}

}  // namespace

int32_t GetTagActionState(const TagDun* tag) {
    if (tag == nullptr) return 3;
    const TagMapState& state = tag->State();
    // The terrain is checked before the layer, so a tag on a cell of class 2 reports 3 whatever
    // its layer. The results serve as bit positions for kinds 23 and 48.
    if (GetMapCellTerrainClass(state.x, state.y) == 2) return 3;
    if (state.layer == 0) return 0;
    if (state.layer == 2) return 2;
    return 1;
}

bool IsTagPhaseActive(const TagDun* tag) {
    // A missing tag or a side of 16 and above has mask 0, which is not group 0, so such a tag
    // counts as active in phase 2.
    const bool groupZero = GetTagSideGroupMask(tag) == kSideGroupMasks[0];
    return GetMapPhaseValue() == (groupZero ? 0 : 2);
}

int32_t IdFamily(int32_t id) {
    if (id == -1) return -1;
    // The shift is done unsigned so that an id with its top bit set gives a positive family:
    // 0x80010000 gives 32769, and 0x00120003 gives 18.
    return static_cast<int32_t>(static_cast<uint32_t>(id) >> 16);
}

uint16_t GetTagSideGroupMask(const TagDun* tag) {
    if (tag == nullptr) return 0;
    const int32_t side = tag->State().side;
    if (side >= 16) return 0;
    for (uint16_t mask : kSideGroupMasks) {
        // For side 5, 0x000F and 0xF000 have bit 5 clear and 0x00F0 has it set, so 0x00F0 is
        // returned. The groups don't overlap, so the order of the search doesn't change the
        // result.
        if ((mask >> side & 1) != 0) return mask;
    }
    return 0;
}

bool IsTagOutsideSideGroup(const TagDun* tag, uint16_t groupMask) {
    if (tag == nullptr) return false;
    const int32_t side = tag->State().side;
    return side >= 16 || (groupMask >> side & 1) == 0;
}

void AreaRecordInit(AreaRecord* area, int32_t x, int32_t y, int32_t a, int32_t b) {
    if (area == nullptr) return;
    *area = AreaRecord{x, y, std::max(a, b), std::min(a, b)};
}

bool AreaRingContains(const AreaRecord*, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t outer,
                      int32_t inner) {
    // Cells (2,3) and (5,1) are 3 + 2 = 5 apart. An inner radius of 0 admits the centre cell
    // itself.
    const int32_t distance = std::abs(x1 - x2) + std::abs(y1 - y2);
    return distance >= inner && distance <= outer;
}

EffectArea MakeEffectArea(const TagDun* centre, int32_t outer, int32_t inner) {
    // Outer and inner are kept as given, unlike in AreaRecordInit, which sorts them. Swapped radii
    // therefore yield an empty area. The centre's position is copied now, so a later move of the
    // centre tag doesn't shift the ring.
    EffectArea area{{0, 0, outer, inner}, centre};
    if (centre != nullptr) {
        area.ring.x = centre->State().x;
        area.ring.y = centre->State().y;
    }
    return area;
}

bool EffectAreaContains(const EffectArea& area, const TagDun* tag) {
    if (area.centre == nullptr || tag == nullptr || area.ring.outer < area.ring.inner) return false;
    return AreaRingContains(&area.ring, area.ring.x, area.ring.y, tag->State().x, tag->State().y, area.ring.outer,
                            area.ring.inner);
}

int32_t GetSupportRange(const Coordinator* unit) {
    if (unit == nullptr) return 0;
    const int32_t level = PilotHasSkill(unit->pilot, kCommanderSkill);
    // The part gives a flat 5, and the level cap keeps it from lowering a better range: level 4
    // gives 5 by itself and level 5 gives 6. Without the part, level 2 gives 3.
    if (HasSupportRangePart(unit) && level < 4) return 5;
    return level != 0 ? level + 1 : 0;
}

bool ConditionKeepsCount(int32_t kind) {
    // Kind 13 shares the Count class but has its own counting path, hence the exclusion.
    return GetConditionClass(kind) == ConditionClass::Count && kind != kCountFamilyKind;
}

bool EvaluateEffectCondition(UnitEffectParams& context, const EffectCondition& condition) {
    switch (GetConditionClass(condition.kind)) {
    case ConditionClass::Always: return true;
    case ConditionClass::RobotHp: return TestRobotHp(context.subject.unit, condition.kind, condition.value);
    case ConditionClass::Will: {
        int32_t threshold = condition.value;
        // For kind 8 a non-zero value in slot 95 of list 0 replaces the condition's threshold.
        // Zero means no replacement, so this route can't set a threshold of 0. The slot is read as
        // it stands now, so what has been gathered before matters.
        if (condition.kind == 8 && context.lists[0].Slot(95).value != 0) threshold = context.lists[0].Slot(95).value;
        return TestWill(context, threshold);
    }
    case ConditionClass::Count:
        if (!ConditionKeepsCount(condition.kind)) return CountFamilyInPlay(condition);
        // The count is stored even when the comparison below fails, and a later area count
        // overwrites it.
        context.countRegister = CountInArea(context, condition);
        return context.countRegister >= condition.value;
    case ConditionClass::Own: return TestOwnState(context, condition);
    case ConditionClass::TwoSubject: return TestTwoSubjects(context, condition);
    case ConditionClass::Other: return TestOther(context, condition);
    case ConditionClass::Battle: return TestBattle(context, condition);
    case ConditionClass::Result: return TestResult(context, condition.kind);
    case ConditionClass::Flag:
        // One shared bit between the context's mask and the value is enough; a context gathered
        // with mask 0 never passes.
        if (condition.kind == 59) return (context.mask & static_cast<uint32_t>(condition.value)) != 0;
        // wordA states the wanted state: non-zero asks for the flag to be set, zero for it to be
        // clear. Game flags below work the same way.
        if (condition.kind == 60) return IsImFlagSet(condition.value) == (condition.wordA != 0);
        return (GameFlagGet(condition.value) != 0) == (condition.wordA != 0);
    case ConditionClass::Invalid: return false;
    }
    return false;
}

bool EvaluateClauseConditions(UnitEffectParams& context, const EffectClause& clause) {
    for (int32_t i = 0; i < clause.conditionCount; ++i) {
        // Stopping early means that an area count further along is not taken, so the register
        // keeps its earlier content.
        if (!EvaluateEffectCondition(context, clause.conditions[i])) return false;
    }
    return true;
}
