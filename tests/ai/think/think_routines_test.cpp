// The think routines on small maps built in code: the turn gate of the setup, the candidates kept within strike
// reach, the preferences of a record, the narrowing by hit chance, the focus group, the target robot choice, the
// random picks, and the map-weapon routines stepping through the weapon list.
#include "ai/turn/ai_components.h"
#include "ai/turn/ai_routines.h"
#include "data/ai/ai_save_data_manager.h"
#include "ai/records/ai_src_data_manager.h"
#include "ai/turn/ai_turn.h"
#include "ai/think/candidate_list_ops.h"
#include "ai/think/think_routines.h"
#include "data/ai/ai_think_data.h"
#include "data/ai/ai_unit_list.h"
#include "data/ai/ai_weapon_list.h"
#include "data/squads/tag_registry.h"
#include "platform/os/random.h"

#include "ai/ai_units.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using aitest::AiUnits;
using aitest::kTargetSide;
using rask::mt::AiThinkData;
using vela::mt::CListUnit;
using vela::mt::Coordinator;

class ThinkRoutinesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AiBeginPhase(0));
        record_.bytes[AiThinkData::kTurnGate] = 1;
        record_.bytes[AiThinkData::kClassRule] = 125;  // no unit here has class 12-15
        CAiSrcDataManager::Instance()->SelectRecord(&record_);
        candidates_ = CListUnit::Instance();
    }
    void TearDown() override {
        plat::os::GameRandom().Seed(1);
        rask::mt::ResetGlobalTagListsKeepingNodes();
    }

    Coordinator* Thinking(int16_t x, int16_t y) {
        Coordinator* unit = units_.Unit(x, y);
        AiUnits::StartThinking(unit);
        return unit;
    }
    // The unit reaches these cells this turn (two or more: it may move): they and its own cell are the only land
    // of the map, the rest sea, and it walks far.
    static void Reaches(Coordinator* unit, std::initializer_list<std::pair<int32_t, int32_t>> cells) {
        AiUnits::FloodMap();
        AiUnits::Pave(unit->owner->State().x, unit->owner->State().y);
        for (const auto& [x, y] : cells) AiUnits::Pave(x, y);
        AiUnits::Walks(unit, 20);
    }
    std::vector<Coordinator*> Listed() const {
        std::vector<Coordinator*> units;
        for (int32_t i = 0; i < candidates_->GetCount(); ++i) units.push_back(candidates_->GetUnit(i));
        return units;
    }

    AiUnits units_;
    AiThinkData record_;
    CListUnit* candidates_ = nullptr;
};

TEST_F(ThinkRoutinesTest, TheTurnGateKeepsTheUnitInPlaceUntilItOpens) {
    Coordinator* unit = Thinking(4, 4);
    Reaches(unit, {{4, 5}, {5, 4}, {6, 4}});
    struct Case {
        const char* what;
        uint8_t gate;
        uint8_t thinkCount;
        bool engaged;
        bool stays;
        bool opensForGood;
    };
    const Case cases[] = {
        {"gate 3 at count 0", 3, 0, false, true, false},
        {"gate 3 at count 1", 3, 1, false, true, false},
        {"gate 3 at count 2", 3, 2, false, false, true},
        {"gate 15 before a battle", 15, 7, false, true, false},
        {"gate 15 once engaged", 15, 7, true, false, false},
        {"gate 1", 1, 0, false, false, false},
        {"gate 0", 0, 9, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unit->group->aiValue0 = c.engaged ? static_cast<int32_t>(kAiEngaged) : 0;
        unit->group->aiCounter = c.thinkCount;
        record_.bytes[AiThinkData::kTurnGate] = c.gate;
        SetAiWorkFlag(kAiStayThisTurn, true);
        EXPECT_EQ(ThinkSetup(candidates_), kRoutineDone);
        EXPECT_EQ(HasAiWorkFlag(kAiStayThisTurn), c.stays);
        EXPECT_EQ(CAiSaveDataManager::Instance()->IsGateOpen(unit), c.opensForGood);
    }

    // Once open the gate stays open, whatever the count.
    record_.bytes[AiThinkData::kTurnGate] = 3;
    unit->group->aiCounter = 2;
    ThinkSetup(candidates_);
    unit->group->aiCounter = 0;
    ThinkSetup(candidates_);
    EXPECT_FALSE(HasAiWorkFlag(kAiStayThisTurn));

    // A unit that reaches a single cell stays whatever its gate.
    Reaches(unit, {{4, 5}});
    GetCAiMoveMapManager()->ClearCache();
    ThinkSetup(candidates_);
    EXPECT_TRUE(HasAiWorkFlag(kAiStayThisTurn));
}

TEST_F(ThinkRoutinesTest, UnderTheBuiltInRecordAUnitWhoseGateIsClosedStaysEveryTurn) {
    Coordinator* unit = Thinking(4, 4);
    Reaches(unit, {{4, 5}, {5, 4}});
    ASSERT_TRUE(CAiSrcDataManager::Instance()->Load(0, 4242));  // no Lua data: the built-in record
    ASSERT_EQ(CAiSrcDataManager::Instance()->GetTurnGate(), 0);
    for (uint8_t count = 0; count < 5; ++count) {
        unit->group->aiCounter = count;
        ThinkSetup(candidates_);
        EXPECT_TRUE(HasAiWorkFlag(kAiStayThisTurn)) << int{count};
        EXPECT_FALSE(CAiSaveDataManager::Instance()->IsGateOpen(unit));
    }
}

TEST_F(ThinkRoutinesTest, TheCandidatesAreKeptWithinStrikeReachUnlessTheUnitMovesFreely) {
    Coordinator* unit = Thinking(2, 2);
    units_.Weapon(unit, 0, 3);
    Coordinator* near = units_.Unit(4, 2, kTargetSide);      // 2 away
    Coordinator* middle = units_.Unit(2, 7, kTargetSide);    // 5 away
    Coordinator* far = units_.Unit(12, 12, kTargetSide);     // 20 away
    Reaches(unit, {{3, 2}, {3, 3}, {4, 3}});                 // the farthest move: 3

    // Flag bit 3 clear and moving allowed: every hostile unit stays a candidate.
    BuildTargetsInReach(candidates_);
    EXPECT_EQ(Listed(), (std::vector<Coordinator*>{near, middle, far}));

    // Within reach only: the longest range 3 plus the farthest move 3 (the weapon is usable after moving).
    record_.first = kThinkWithinReachOnly;
    units_.Weapon(unit, 0, 3)->attributes = 0x20;
    EXPECT_EQ(AiStrikeReach(unit, unit->robot), 6);
    BuildTargetsInReach(candidates_);
    EXPECT_EQ(Listed(), (std::vector<Coordinator*>{near, middle}));

    // A unit that stays reaches only its range: the nearest remain when none is within it.
    SetAiWorkFlag(kAiStayThisTurn, true);
    EXPECT_EQ(AiStrikeReach(unit, unit->robot), 3);
    near->group->cellX = 9;
    near->owner->State().x = 9;  // 7 away, as far as the middle one (5 + 2)
    middle->group->cellY = 9;
    BuildTargetsInReach(candidates_);
    EXPECT_EQ(Listed(), (std::vector<Coordinator*>{near, middle}));
}

TEST_F(ThinkRoutinesTest, KeepByHitChanceLowersTheThresholdOnceAndDropsTheCandidatesBelowIt) {
    Coordinator* unit = Thinking(2, 2);
    WeaponRecord* weapon = units_.Weapon(unit, 0, 3);
    weapon->baseHit = 65;  // the whole hit chance against a robot of class 2 without stats
    Coordinator* sure = units_.Unit(3, 2, kTargetSide);
    Coordinator* unsure = units_.Unit(2, 4, kTargetSide);
    Coordinator* outOfReach = units_.Unit(9, 9, kTargetSide);
    sure->robot->definition->sizeClass = 2;
    unsure->robot->definition->sizeClass = 3;  // 65 x 120 % = 78
    outOfReach->robot->definition->sizeClass = 2;
    unsure->pilot->data->stats[2] = 20;  // stat 5: (65 - 20) x 120 % = 54
    record_.bytes[AiThinkData::kReachLevel] = 3;
    SetAiWorkFlag(kAiStayThisTurn, true);  // no move: only where it stands

    ASSERT_TRUE(candidates_->FillFromMap(unit, nullptr));
    KeepByHitChance(candidates_);
    // 80 fails, 60 succeeds for the first; the probe's level is then 60 and the one at 54 is dropped.
    EXPECT_EQ(FindAiMoveRangeProbe()->level, 60);
    EXPECT_EQ(Listed(), (std::vector<Coordinator*>{sure}));
    EXPECT_EQ(GetCandidateWeaponMask(*candidates_->GetEntry(0)), 1u);
    EXPECT_EQ(GetCandidateBestHitChance(*candidates_->GetEntry(0)), 65);

    // No candidate reached with any threshold: the list is left whole.
    weapon->baseHit = 30;
    ASSERT_TRUE(candidates_->FillFromMap(unit, nullptr));
    KeepByHitChance(candidates_);
    EXPECT_EQ(candidates_->GetCount(), 3);
}

TEST_F(ThinkRoutinesTest, ThePreferenceModesNarrowToOneCandidate) {
    Coordinator* unit = Thinking(2, 2);
    units_.Weapon(unit, 0, 3);
    Coordinator* weakFar = units_.Unit(8, 2, kTargetSide, 300);
    Coordinator* weakNear = units_.Unit(4, 2, kTargetSide, 300);
    Coordinator* strong = units_.Unit(3, 2, kTargetSide, 900);
    Coordinator* plain = units_.Unit(2, 3, kTargetSide, 100);
    for (Coordinator* carrier : {weakFar, weakNear, strong}) carrier->robot->definition->flags |= uint64_t{1} << 35;
    weakNear->robot->data->movement = 3;
    weakFar->robot->data->movement = 3;
    strong->robot->data->movement = 5;
    plain->robot->data->movement = 6;

    // Mode 1: the carriers, the weakest of them, the nearest of those.
    record_.bytes[AiThinkData::kPreferMode] = 1;
    EXPECT_EQ(ThinkBuildTargets(candidates_), kRoutineDone);
    EXPECT_EQ(Listed(), (std::vector<Coordinator*>{weakNear}));

    // Mode 2: the slowest, both kept, one moved to the front at random.
    record_.bytes[AiThinkData::kPreferMode] = 2;
    plat::os::GameRandom().Seed(1);  // first draw 41: 41 mod 2 = 1 moves the second to the front
    ThinkBuildTargets(candidates_);
    EXPECT_EQ(Listed(), (std::vector<Coordinator*>{weakNear, weakFar}));

    // Mode 4: one at random out of the four.
    record_.bytes[AiThinkData::kPreferMode] = 4;
    plat::os::GameRandom().Seed(1);  // 41 mod 4 = 1
    ThinkBuildTargets(candidates_);
    EXPECT_EQ(Listed(), (std::vector<Coordinator*>{weakNear}));

    // Mode 3 when no candidate has the status: the list stays whole.
    record_.bytes[AiThinkData::kPreferMode] = 3;
    ThinkBuildTargets(candidates_);
    EXPECT_EQ(candidates_->GetCount(), 4);
}

TEST_F(ThinkRoutinesTest, TheRandomPicksFollowTheSeededGenerator) {
    Thinking(2, 2);
    Coordinator* a = units_.Unit(3, 2, kTargetSide);
    Coordinator* b = units_.Unit(4, 2, kTargetSide);
    Coordinator* c = units_.Unit(5, 2, kTargetSide);
    // Seed 1: the draws are 41, 18467, 6334 (state x 214013 + 2531011, bits 16-30).
    const struct {
        int32_t draws;
        Coordinator* picked;
    } cases[] = {{0, c}, {1, c}, {2, b}};  // 41 mod 3 = 2; 18467 mod 3 = 2; 6334 mod 3 = 1
    for (const auto& t : cases) {
        plat::os::GameRandom().Seed(1);
        for (int32_t i = 0; i < t.draws; ++i) plat::os::GameRandom().Next();
        ASSERT_TRUE(candidates_->FillFromMap(GetAiWork().currentUnit, nullptr));
        EXPECT_EQ(ThinkPickRandom(candidates_), kRoutineDone);
        EXPECT_EQ(Listed(), (std::vector<Coordinator*>{t.picked})) << t.draws;
    }
    // One candidate draws nothing; none is no pick.
    plat::os::GameRandom().Seed(1);
    candidates_->SetSingle(a);
    EXPECT_TRUE(PickRandomCandidate(candidates_));
    EXPECT_EQ(plat::os::GameRandom().State(), 1u);
    candidates_->Clear();
    EXPECT_FALSE(PickRandomCandidate(candidates_));
}

TEST_F(ThinkRoutinesTest, TheWeakestNearestAndLowestHpRoutinesKeepTies) {
    Thinking(2, 2);
    Coordinator* weakFar = units_.Unit(9, 2, kTargetSide, 200);
    Coordinator* weakNear = units_.Unit(2, 5, kTargetSide, 200);
    Coordinator* strongNear = units_.Unit(3, 2, kTargetSide, 800);
    ASSERT_TRUE(candidates_->FillFromMap(GetAiWork().currentUnit, nullptr));
    ThinkPreferWeakestNearest(candidates_);
    EXPECT_EQ(Listed(), (std::vector<Coordinator*>{weakNear}));

    ASSERT_TRUE(candidates_->FillFromMap(GetAiWork().currentUnit, nullptr));
    ThinkPreferLowestHp(candidates_);
    EXPECT_EQ(Listed(), (std::vector<Coordinator*>{weakFar, weakNear}));
    ThinkPreferNearest(candidates_);
    EXPECT_EQ(Listed(), (std::vector<Coordinator*>{weakNear}));

    // The destroyable ones are kept only when there are any.
    ASSERT_TRUE(candidates_->FillFromMap(GetAiWork().currentUnit, nullptr));
    ThinkPreferDestroyable(candidates_);
    EXPECT_EQ(candidates_->GetCount(), 3) << "no weapon destroys any of them";
    EXPECT_EQ(ThinkKeepStrikableHere(candidates_), kRoutineDone);
    EXPECT_EQ(candidates_->GetCount(), 3);
    (void)strongNear;
}

TEST_F(ThinkRoutinesTest, TheFocusGroupPrefersTheTargetOfTheMemberWithTheLowestRobotValue) {
    Coordinator* unit = Thinking(2, 2);
    Coordinator* first = units_.Unit(6, 2, kTargetSide);
    Coordinator* second = units_.Unit(2, 6, kTargetSide);
    Coordinator* third = units_.Unit(7, 7, kTargetSide);
    // Two members of group 5 attacked: the one of robot value 20 chose `second`, the one of 40 `first`.
    auto member = [&](int16_t x, int16_t value, Coordinator* target) {
        Coordinator* m = units_.Unit(x, 0);
        m->group->aiControl = 1;
        m->group->aiValue1 = 5;
        m->group->aiResult = 1;
        m->robot->data->value16 = value;
        m->group->targetRobotId = Coordinator::GetRobotId(target);
        m->group->targetPilotId = Coordinator::GetPilotId(target);
        target->group->aiMarker = 5;
    };
    member(10, 40, first);
    member(11, 20, second);
    ASSERT_TRUE(candidates_->FillFromMap(unit, nullptr));
    PreferFocusGroup(candidates_, 5);
    EXPECT_EQ(Listed(), (std::vector<Coordinator*>{second, first}));

    // Another group's marks, or a group past 15, change nothing.
    ASSERT_TRUE(candidates_->FillFromMap(unit, nullptr));
    PreferFocusGroup(candidates_, 6);
    EXPECT_EQ(candidates_->GetCount(), 3);
    PreferFocusGroup(candidates_, 16);
    EXPECT_EQ(candidates_->GetCount(), 3);
    (void)third;
}

TEST_F(ThinkRoutinesTest, TheTargetRobotFollowsTheRecordsRobotChoice) {
    Coordinator* unit = Thinking(2, 2);
    WeaponRecord* weapon = units_.Weapon(unit, 0, 3);
    Coordinator* target = units_.Unit(3, 2, kTargetSide, 800);
    units_.Unit(3, 3, kTargetSide, 100);  // a weaker unit beside it, of another squad
    vela::mt::ListEntry entry;
    entry.element = target;

    // The attack may be directed at the target alone: the one member and the weakest member are the target.
    struct Case {
        const char* what;
        uint8_t choice;
        bool chosen;
        RobotObject* robot;
    };
    const std::vector<Case> cases = {
        {"own robot", 0, true, target->robot},
        {"the one choosable member", 1, true, target->robot},
        {"the weakest member", 2, true, target->robot},
        {"an unknown choice", 3, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record_.bytes[AiThinkData::kRobotChoice] = c.choice;
        entry.second = nullptr;
        EXPECT_EQ(ChooseTargetRobot(&entry, weapon), c.chosen);
        EXPECT_EQ(entry.second, c.robot);
    }
    // A special weapon always takes the unit's own robot.
    record_.bytes[AiThinkData::kRobotChoice] = 1;
    weapon->attributes = 0x2;
    EXPECT_TRUE(ChooseTargetRobot(&entry, weapon));
    EXPECT_EQ(entry.second, target->robot);
    EXPECT_FALSE(ChooseTargetRobot(&entry, nullptr));
}

TEST_F(ThinkRoutinesTest, ThreeMapWeaponsAreEvaluatedOnePerStepUntilOneIsLeft) {
    Coordinator* unit = Thinking(5, 5);
    for (int32_t slot : {0, 1, 2}) units_.Weapon(unit, slot, 2)->mapWeaponKind = 1;
    rask::mt::RegisterTagInPlay(units_.Unit(6, 5, kTargetSide)->owner);
    rask::mt::RegisterTagInPlay(unit->owner);
    record_.first = kThinkMapWeapons;
    record_.bytes[AiThinkData::kMapWeaponMinHostile] = 1;
    Reaches(unit, {{5, 6}, {6, 6}});

    EXPECT_EQ(ThinkPrepareMapWeapon(candidates_), kRoutineDone);
    ASSERT_TRUE(IsMapWeaponReady());
    EXPECT_EQ(candidates_->GetCount(), 0) << "emptied for the next routine";
    EXPECT_TRUE(GetCInfluenceMap()->IsBuilt());
    vela::mt::CListWeapon* weapons = vela::mt::CListWeapon::Instance();
    ASSERT_EQ(weapons->GetCount(), 3);
    EXPECT_EQ(ThinkDecideMapWeapon(candidates_), kRoutineAgain);
    EXPECT_EQ(weapons->GetCount(), 2);
    EXPECT_EQ(ThinkDecideMapWeapon(candidates_), kRoutineAgain);
    EXPECT_EQ(weapons->GetCount(), 1);
    EXPECT_EQ(ThinkDecideMapWeapon(candidates_), kRoutineDone);
    EXPECT_EQ(ns_Mt::GetCMapAttackResultHolder()->Count(), 3);
    EXPECT_TRUE(HasAiWorkFlag(kAiMapWeaponReady));
    EXPECT_NE(GetAiWork().mapWeaponRecord.weapon, nullptr);
    EXPECT_EQ(GetAiWork().mapWeaponRecord.direction, -1);
}

TEST_F(ThinkRoutinesTest, MapWeaponsAreNotReadyWithoutMapWeaponsOrRecord) {
    Coordinator* unit = Thinking(5, 5);
    units_.Weapon(unit, 0, 2);  // an ordinary weapon
    units_.Unit(6, 5, kTargetSide);
    Reaches(unit, {{5, 6}, {6, 6}});
    EXPECT_EQ(ThinkPrepareMapWeapon(candidates_), kRoutineDone);
    EXPECT_FALSE(IsMapWeaponReady());
    EXPECT_EQ(ThinkDecideMapWeapon(candidates_), kRoutineDone);
    EXPECT_FALSE(HasAiWorkFlag(kAiMapWeaponReady));

    // A map weapon under a unit that may move but reaches no cell is not ready either.
    units_.Weapon(unit, 1, 2)->mapWeaponKind = 1;
    Reaches(unit, {});
    GetCAiMoveMapManager()->ClearCache();
    ThinkPrepareMapWeapon(candidates_);
    EXPECT_FALSE(IsMapWeaponReady());
    // Once the unit stays, it is.
    SetAiWorkFlag(kAiStayThisTurn, true);
    ThinkPrepareMapWeapon(candidates_);
    EXPECT_TRUE(IsMapWeaponReady());
}

}  // namespace
