// The effect engine over the demo world: units from the director's pools, squads from the squads' manager and the
// relation table of crews.
#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/game_manager.h"
#include "data/units/container_of_coordinator.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_conditions.h"
#include "rules/effects/effect_params.h"
#include "rules/tables/ability_table.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

constexpr int32_t kDemoSubPilot = static_cast<int32_t>(0x9b900211u);

class EffectWorldDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The caches are reached without an object and so outlast a test; clearing them before and
        // after keeps results for one world's units from reaching the next.
        ClearEffectCaches();
        BuildAbilityIndex();
    }
    void TearDown() override { ClearEffectCaches(); }

    // Puts the unit into a numbered squad on side 0, so that all squads built here are allies. The
    // flags are overwritten whole: with onMap false the squad still has its cell but lacks bit 2,
    // the mark for standing on the map.
    rask::mt::TagDun* OnMap(Coordinator* unit, int32_t number, int16_t x, int16_t y, bool onMap = true) {
        rask::mt::TagDun* tag = world.PutInSquad(unit, 1, number);
        EXPECT_NE(tag, nullptr);
        tag->State().side = 0;
        tag->SetMapXY(x, y);
        tag->State().stateFlags = onMap ? 0x4u : 0u;
        return tag;
    }

    testsupport::World world;
};

TEST_F(EffectWorldDataTest, SquadAuraReachesNeighboursOnTheMapOnly) {
    Coordinator* source = world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
    Coordinator* near = world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
    Coordinator* away = world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
    ASSERT_TRUE(source != nullptr && near != nullptr && away != nullptr);
    ASSERT_NE(source->pilot->data, nullptr);
    rask::mt::TagDun* sourceTag = OnMap(source, 0, 4, 4);
    rask::mt::TagDun* nearTag = OnMap(near, 1, 5, 6);
    rask::mt::TagDun* awayTag = OnMap(away, 2, 4, 5, false);
    // The squad aura skill: +5 to every battle stat of same-side squads 1 to 3 cells away.
    source->pilot->data->effectiveSkills[0] = SkillEntry{119, 0, 1, 0};

    UnitEffectParams* nearContext = GetEffectParams(near, nearTag);
    ASSERT_NE(nearContext, nullptr);
    // The squad at (5, 6) is 1 + 2 = 3 cells from the source at (4, 4), so this also shows that
    // the outer radius is inclusive.
    EXPECT_EQ(nearContext->GetBattlePilotStat1Bonus(), 5);
    EXPECT_EQ(nearContext->GetBattlePilotStat6Bonus(), 5);
    EXPECT_EQ(nearContext->flaggedMarker, 1);  // the records carry flag 2
    EXPECT_EQ(GetEffectParams(source, sourceTag)->GetBattlePilotStat1Bonus(), 0);  // distance 0 is inside radius 1
    // At (4, 5) the squad is 1 cell away and would qualify by distance; only the cleared map bit
    // keeps the bonus at 0.
    EXPECT_EQ(GetEffectParams(away, awayTag)->GetBattlePilotStat1Bonus(), 0);
    EXPECT_EQ(CountAuraSources(), 1);
}

TEST_F(EffectWorldDataTest, AreaCountsTakeTheCrewOfEachSquad) {
    Coordinator* main = world.MakeUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    Coordinator* sub = world.MakeUnit(contentkit::kDemoFixedRobotId, kDemoSubPilot);
    Coordinator* own = world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
    ASSERT_TRUE(main != nullptr && sub != nullptr && own != nullptr);
    rask::mt::TagDun* mainTag = OnMap(main, 0, 2, 2);
    rask::mt::TagDun* ownTag = OnMap(own, 1, 2, 3);
    // The condition's first value follows the main pilot's category, 9 for category 0 and 10
    // otherwise. The assertion after it makes sure the sub pilot shares that category, since a
    // mismatch would keep the later count at 1.
    const EffectCondition category = {main->pilot->definition->category40 == 0 ? 9 : 10, 1, 0, 1, 2};
    ASSERT_EQ(sub->pilot->definition->category40, main->pilot->definition->category40);
    UnitEffectParams context;
    // The count is taken around the own unit at (2, 3), one cell from the main unit.
    context.Reset(EffectSubject{ownTag, own}, EffectSubject{});

    EXPECT_TRUE(EvaluateEffectCondition(context, category));
    EXPECT_EQ(context.countRegister, 1);  // the main unit alone
    // Related units are looked for in the container's main list.
    vela::mt::ContainerOfCoordinator* container = GameManager::Instance().GetDirector()->GetContainer();
    ASSERT_NE(container, nullptr);
    ASSERT_TRUE(container->PlaceInList1(main));
    ASSERT_TRUE(container->PlaceInList1(sub));
    EXPECT_TRUE(EvaluateEffectCondition(context, category));
    // Each evaluation starts the register afresh, or this second one would give 2. Being in the
    // main list is not enough for the sub unit to count.
    EXPECT_EQ(context.countRegister, 1);  // no crew yet
    vela::mt::PilotRelationInfo* crews = vela::mt::PilotRelationInfo::Instance();
    // The main unit's entry is made first, and the sub unit is then attached to it.
    ASSERT_NE(crews->AddEntry(main), nullptr);
    ASSERT_TRUE(crews->AddSubUnit(main, sub));
    EXPECT_TRUE(EvaluateEffectCondition(context, category));
    EXPECT_EQ(context.countRegister, 2);  // and its sub pilot's unit, which holds no squad
    EXPECT_EQ(mainTag->Unit(), main);
}

}  // namespace
