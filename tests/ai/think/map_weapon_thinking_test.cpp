// Map-weapon thinking on small maps built in code: the squads an aim covers counted hostile or not, the acceptance
// rule, the best aim of several weapons, the directions the influence map ranks from a cell, and the aimed weapon's
// cells.
#include "ai/turn/ai_components.h"
#include "ai/records/ai_src_data_manager.h"
#include "ai/turn/ai_turn.h"
#include "ai/think/map_weapon_thinking.h"
#include "data/ai/ai_think_data.h"
#include "data/ai/ai_unit_list.h"
#include "data/squads/tag_registry.h"

#include "ai/ai_units.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using aitest::AiUnits;
using aitest::kTargetSide;
using ns_Mt::MapAttackCandidate;
using vela::mt::Coordinator;

class MapWeaponThinkingTest : public testing::Test {
protected:
    // Each case starts from AI objects made anew: an earlier case's influence map and kept candidates would answer
    // for this one.
    void SetUp() override {
        AiDestroyAll();
        ResetMapCellGrid(12, 12);
        ASSERT_TRUE(AiBeginPhase(0));
        record_.bytes[rask::mt::AiThinkData::kTurnGate] = 1;
        record_.bytes[rask::mt::AiThinkData::kClassRule] = 125;
        CAiSrcDataManager::Instance()->SelectRecord(&record_);
    }
    void TearDown() override {
        rask::mt::ResetGlobalTagListsKeepingNodes();
        AiDestroyAll();
    }

    // A unit in a squad of its own, in play.
    Coordinator* InPlay(int16_t x, int16_t y, uint8_t side) {
        Coordinator* unit = units_.Unit(x, y, side);
        rask::mt::RegisterTagInPlay(unit->owner);
        return unit;
    }
    Coordinator* Thinking(int16_t x, int16_t y) {
        Coordinator* unit = InPlay(x, y, aitest::kAiSide);
        GetAiWork().currentUnit = unit;
        return unit;
    }
    // A map weapon of the kind with ranges 1..maxRange (shape 0: rings around the unit, or a disc of the radius
    // around the aimed cell).
    WeaponRecord* MapWeapon(Coordinator* unit, int32_t slot, uint8_t kind, uint8_t maxRange) {
        WeaponRecord* weapon = units_.Weapon(unit, slot, maxRange);
        weapon->mapWeaponKind = kind;
        return weapon;
    }
    // The influence map of every unit on the map, seen from the acting unit.
    static void BuildInfluence() {
        vela::mt::CListUnit* units = vela::mt::CListUnit::Instance();
        ASSERT_TRUE(units->FillAllMapUnits());
        ASSERT_TRUE(GetCInfluenceMap()->Build(GetAiWork().currentUnit, units));
        units->Clear();
    }

    AiUnits units_;
    rask::mt::AiThinkData record_;
};

TEST_F(MapWeaponThinkingTest, AnAimCountsTheSquadsItCoversHostileOrNot) {
    Coordinator* unit = Thinking(5, 5);
    WeaponRecord* weapon = MapWeapon(unit, 0, kMapWeaponAroundUnit, 2);
    weapon->enemiesOnly = 1;
    InPlay(6, 5, kTargetSide);
    InPlay(5, 3, kTargetSide);
    InPlay(4, 5, aitest::kAiSide);
    InPlay(9, 9, kTargetSide);  // out of the area
    int32_t others = -1;
    int32_t hostile = -1;
    ASSERT_TRUE(CountMapWeaponTargets(unit, unit->robot, weapon, MapAttackAim{}, false, others, hostile));
    EXPECT_EQ(hostile, 2);
    EXPECT_EQ(others, 1) << "the target selection is opened for the count";
    EXPECT_EQ(weapon->enemiesOnly, 1) << "and given back";

    EXPECT_FALSE(CountMapWeaponTargets(unit, unit->robot, nullptr, MapAttackAim{}, false, others, hostile));
    EXPECT_FALSE(CountMapWeaponTargets(nullptr, unit->robot, weapon, MapAttackAim{}, false, others, hostile));
    weapon->maxRange = 1;
    weapon->minRange = 1;
    unit->group->cellX = 0;
    unit->owner->State().x = 0;
    EXPECT_FALSE(CountMapWeaponTargets(unit, unit->robot, weapon, MapAttackAim{}, false, others, hostile))
        << "an area that covers no squad";
}

TEST_F(MapWeaponThinkingTest, TheLimitOfOtherSquadsAndTheHostileMinimumDecideAcceptance) {
    struct Case {
        int32_t others;
        int32_t hostile;
        int32_t minimum;
        int32_t limit;
        bool accepted;
    };
    const Case cases[] = {
        {1, 3, 1, 2, true},  {2, 3, 1, 2, false}, {5, 3, 1, 2, false}, {9, 1, 1, 0, true},
        {0, 2, 3, 0, false}, {0, 3, 3, 1, true},  {1, 3, 3, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAcceptableMapAttack(c.others, c.hostile, c.minimum, c.limit), c.accepted)
            << c.others << " others, " << c.hostile << " hostile, minimum " << c.minimum << ", limit " << c.limit;
    }
}

TEST_F(MapWeaponThinkingTest, AWeaponCentredOnTheUnitAddsItsAimWhenAcceptable) {
    Coordinator* unit = Thinking(5, 5);
    WeaponRecord* weapon = MapWeapon(unit, 0, kMapWeaponAroundUnit, 2);
    InPlay(6, 5, kTargetSide);
    InPlay(4, 5, aitest::kAiSide);
    InPlay(5, 4, aitest::kAiSide);
    ns_Mt::CMapAttackThinker* thinker = ns_Mt::GetCMapAttackThinker();
    ns_Mt::CMapAttackResultHolder* holder = ns_Mt::GetCMapAttackResultHolder();

    EXPECT_EQ(thinker->Evaluate(weapon, 1, 2), 3);
    EXPECT_TRUE(thinker->IsEvaluated());
    EXPECT_EQ(holder->Count(), 0) << "two other squads with a limit of 2";
    EXPECT_EQ(thinker->Evaluate(weapon, 1, 0), 3);
    ASSERT_EQ(holder->Count(), 1) << "no limit";
    AiMapWeaponRecord decision;
    MapAttackCandidate chosen;
    ASSERT_TRUE(holder->Take(decision, chosen));
    EXPECT_EQ(decision.weapon, weapon);
    EXPECT_EQ(decision.direction, -1);
    EXPECT_EQ(chosen.hostile, 1);
    EXPECT_EQ(chosen.nonHostile, 2);
    EXPECT_EQ(chosen.unitX, 0) << "a weapon centred on the unit keeps no cell";

    // Refused: an ordinary weapon, a minimum below 1, a negative limit.
    thinker->Reset();
    EXPECT_EQ(thinker->Evaluate(units_.Weapon(unit, 1, 2), 1, 0), 4);
    EXPECT_EQ(thinker->Evaluate(weapon, 0, 0), 4);
    EXPECT_EQ(thinker->Evaluate(weapon, 1, -1), 4);
    EXPECT_EQ(thinker->Evaluate(nullptr, 1, 0), 4);
    EXPECT_FALSE(thinker->IsEvaluated());
}

TEST_F(MapWeaponThinkingTest, OfEqualAimsTheMorePowerfulWeaponIsTaken) {
    Coordinator* unit = Thinking(5, 5);
    WeaponRecord* weak = MapWeapon(unit, 0, kMapWeaponAroundUnit, 2);
    WeaponRecord* strong = MapWeapon(unit, 1, kMapWeaponAroundUnit, 2);
    WeaponRecord* wide = MapWeapon(unit, 2, kMapWeaponAroundUnit, 2);
    weak->basePower = 1200;
    strong->basePower = 3000;
    wide->basePower = 5000;
    auto aim = [&](const WeaponRecord* weapon, uint8_t hostile, uint8_t others) {
        MapAttackCandidate candidate;
        candidate.hostile = hostile;
        candidate.nonHostile = others;
        candidate.weapon = weapon;
        candidate.robot = unit->robot;
        candidate.unit = unit;
        return candidate;
    };
    // Three hostile and one other for both; the most powerful weapon covers one other more.
    std::array<MapAttackCandidate, 4> list{aim(weak, 3, 1), aim(wide, 3, 2), aim(strong, 3, 1), aim(weak, 2, 0)};
    const MapAttackCandidate* best = ns_Mt::PickBestMapAttack(list);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->weapon, strong);
    EXPECT_EQ(ns_Mt::PickBestMapAttack(std::span<MapAttackCandidate>()), nullptr);

    ns_Mt::CMapAttackResultHolder* holder = ns_Mt::GetCMapAttackResultHolder();
    holder->Clear();
    EXPECT_FALSE(holder->Add(aim(nullptr, 9, 0))) << "a candidate without weapon";
    ASSERT_TRUE(holder->Add(aim(weak, 3, 1)));
    ASSERT_TRUE(holder->Add(aim(strong, 3, 1)));
    AiMapWeaponRecord decision;
    MapAttackCandidate chosen;
    ASSERT_TRUE(holder->Take(decision, chosen));
    EXPECT_EQ(decision.weapon, strong);
    holder->Clear();
    EXPECT_FALSE(holder->Take(decision, chosen));
}

TEST_F(MapWeaponThinkingTest, ADirectionIsSampledOverFourCellsAndFailsWhereTheInfluenceRisesAboveZero) {
    Thinking(11, 11);  // far from the cells sampled
    // Toward larger x from (1, 1): a friendly unit on the first cell, 1, 0.8, 0.64, 0.512.
    InPlay(2, 1, aitest::kAiSide);
    // Toward larger x from (1, 8): a hostile unit on the first cell and a friendly one on the fourth:
    // -1 + 0.512, -0.8 + 0.64, -0.64 + 0.8.
    InPlay(2, 8, kTargetSide);
    InPlay(5, 8, aitest::kAiSide);
    RankedDirection sampled;
    EXPECT_FALSE(SampleInfluenceDirection(1, 1, 2, sampled)) << "no map built";
    BuildInfluence();

    ASSERT_TRUE(SampleInfluenceDirection(1, 1, 2, sampled)) << "falling positive values";
    EXPECT_EQ(sampled.direction, 2);
    EXPECT_FLOAT_EQ(sampled.value, 0.512f);
    EXPECT_EQ(sampled.room, 10);
    EXPECT_FALSE(SampleInfluenceDirection(1, 8, 2, sampled)) << "rises from negative to positive";
    ASSERT_TRUE(SampleInfluenceDirection(3, 8, 0, sampled)) << "rising values that stay below zero";
    EXPECT_FLOAT_EQ(sampled.value, -0.64f + 0.32768f);  // (0, 8)
    EXPECT_EQ(sampled.room, 3);
    ASSERT_TRUE(SampleInfluenceDirection(1, 8, 0, sampled)) << "a single negative sample";
    EXPECT_EQ(sampled.room, 1);
    EXPECT_FALSE(SampleInfluenceDirection(1, 1, 0, sampled)) << "a single positive sample";
    EXPECT_FALSE(SampleInfluenceDirection(0, 8, 0, sampled)) << "the left edge";
    EXPECT_FALSE(SampleInfluenceDirection(3, 11, 1, sampled)) << "the bottom edge";
    EXPECT_FALSE(SampleInfluenceDirection(8, 1, 2, sampled)) << "nothing but zero on the way";
}

TEST_F(MapWeaponThinkingTest, DirectionsAreRankedMostHostileFirstAndByRoomOnEqualValues) {
    Coordinator* unit = Thinking(5, 5);
    InPlay(5, 8, kTargetSide);  // three cells toward larger y
    InPlay(2, 5, kTargetSide);  // three cells toward smaller x
    BuildInfluence();
    // Toward larger y: 0.8 - 0.64 - 0.4096, 0.64 - 0.8 - 0.32768, 0.512 - 1, 0.4096 - 0.8 (rising, but negative);
    // toward smaller x the same values by symmetry, with room 5 instead of 6; the other two rise above zero.
    std::array<RankedDirection, kMapAttackDirections> ranked{};
    ASSERT_EQ(RankMapWeaponDirections(5, 5, ranked), 2);
    EXPECT_EQ(ranked[0].direction, 1);
    EXPECT_EQ(ranked[1].direction, 0);
    EXPECT_FLOAT_EQ(ranked[0].value, 0.4096f - 0.8f);
    EXPECT_EQ(ranked[0].room, 6);
    EXPECT_EQ(ranked[1].room, 5);

    // A third hostile unit on the left makes that way the more hostile one.
    InPlay(1, 5, kTargetSide);
    BuildInfluence();
    ASSERT_EQ(RankMapWeaponDirections(5, 5, ranked), 2);
    EXPECT_EQ(ranked[0].direction, 0);
    EXPECT_EQ(ranked[1].direction, 1);

    // From the left edge direction 0 is never sampled; the hostile units beside it still rank the others.
    const int32_t n = RankMapWeaponDirections(0, 5, ranked);
    EXPECT_GT(n, 0);
    for (int32_t i = 0; i < n; ++i) EXPECT_NE(ranked[static_cast<std::size_t>(i)].direction, 0);
    (void)unit;
}

TEST_F(MapWeaponThinkingTest, ADirectionalWeaponKeepsTheFirstRankedOfItsEqualAims) {
    Coordinator* unit = Thinking(5, 5);
    // Rings 1 to 3 in every direction (shape 0): each ranked direction covers both hostile units.
    WeaponRecord* weapon = MapWeapon(unit, 0, kMapWeaponDirectional, 3);
    InPlay(5, 8, kTargetSide);
    InPlay(2, 5, kTargetSide);
    ns_Mt::CMapAttackResultHolder* holder = ns_Mt::GetCMapAttackResultHolder();
    EXPECT_EQ(ns_Mt::GetCMapAttackThinker()->Evaluate(weapon, 2, 1), 3);
    EXPECT_EQ(holder->Count(), 0) << "no influence map built: no direction to try";

    BuildInfluence();
    EXPECT_EQ(ns_Mt::GetCMapAttackThinker()->Evaluate(weapon, 2, 1), 3);
    ASSERT_EQ(holder->Count(), 1) << "one candidate per weapon";
    AiMapWeaponRecord decision;
    MapAttackCandidate chosen;
    ASSERT_TRUE(holder->Take(decision, chosen));
    EXPECT_EQ(decision.direction, 1) << "toward larger y ranks first (more room)";
    EXPECT_EQ(chosen.hostile, 2);
    EXPECT_EQ(chosen.unitX, 5);
    EXPECT_EQ(chosen.unitY, 5);
    EXPECT_EQ(chosen.targetX, 0);

    // Three hostile squads asked for: no direction is acceptable.
    holder->Clear();
    EXPECT_EQ(ns_Mt::GetCMapAttackThinker()->Evaluate(weapon, 3, 1), 3);
    EXPECT_EQ(holder->Count(), 0);
}

TEST_F(MapWeaponThinkingTest, AnAimedWeaponTriesTheMostHostileCellsInItsRange) {
    Coordinator* unit = Thinking(5, 5);
    WeaponRecord* weapon = MapWeapon(unit, 0, kMapWeaponAimed, 3);
    weapon->pointRadius = 1;
    InPlay(4, 5, aitest::kAiSide);
    InPlay(5, 4, aitest::kAiSide);
    ns_Mt::CMapAttackResultHolder* holder = ns_Mt::GetCMapAttackResultHolder();

    // Only friendly influence within range: no aimed candidate.
    EXPECT_FALSE(EvaluateTargetedMapWeapon(unit, unit->robot, weapon, 1, 0));
    EXPECT_EQ(holder->Count(), 0);

    // Two hostile units 2 and 3 cells to the right: the most hostile cell in range is (8, 5)
    // (0.512 + 0.64 + 0.4096 - 0.8 - 1 from the units at distance 3, 4, 4, 1 and 0), whose disc covers both.
    InPlay(7, 5, kTargetSide);
    InPlay(8, 5, kTargetSide);
    GetCInfluenceMap()->ClearBuilt();
    ASSERT_TRUE(EvaluateTargetedMapWeapon(unit, unit->robot, weapon, 1, 0));
    ASSERT_EQ(holder->Count(), 1);
    AiMapWeaponRecord decision;
    MapAttackCandidate chosen;
    ASSERT_TRUE(holder->Take(decision, chosen));
    EXPECT_EQ(decision.targetX, 8);
    EXPECT_EQ(decision.targetY, 5);
    EXPECT_EQ(decision.direction, -1);
    EXPECT_EQ(chosen.hostile, 2);
    EXPECT_EQ(chosen.nonHostile, 0);
    EXPECT_EQ(chosen.unitX, 5);

    EXPECT_FALSE(EvaluateTargetedMapWeapon(unit, unit->robot, weapon, 1, -1)) << "a negative limit";
}

}  // namespace
