// Routes: the walk back from the destination, direct routes, the water effects, the samples and the playback.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "data/squads/tag_registry.h"
#include "map/movement/move_range.h"
#include "map/movement/movement_world.h"
#include "map/movement/unit_route.h"
#include "map/sequence/map_effect_layer.h"

namespace {

using rask::mt::TagDun;

struct StartedEffect {
    int id;
    float x;
    float height;
    float z;
};

std::vector<StartedEffect>& StartedEffects() {
    static std::vector<StartedEffect> effects;
    return effects;
}

constexpr MapEffectLayer kRecordingEffects = {
    [](int id, float x, float y, float z, bool) {
        StartedEffects().push_back({id, x, y, z});
        return static_cast<int>(StartedEffects().size()) - 1;
    },
    [](int) { return 0; }, [](int, int) {}, [](int) { return 0; }, [](int) { return 0; }, [](int) {},
    [](int) { return 0; }};

class UnitRouteTest : public movetest::MovementWorld {
protected:
    void SetUp() override {
        movetest::MovementWorld::SetUp();
        StartedEffects().clear();
        SetMapEffectLayer(&kRecordingEffects);
    }
    void TearDown() override {
        SetMapEffectLayer(nullptr);
        movetest::MovementWorld::TearDown();
    }

    static RoutePoint Point(int16_t kind, int16_t x, int16_t y, int32_t facing, int32_t effect = -1,
                            int16_t height = -1) {
        return RoutePoint{kind, x, y, height, effect, facing};
    }
};

TEST_F(UnitRouteTest, TheRouteWalksBackFromTheDestination) {
    // From (0, 0) to (2, 1) on open land: right-right-down, right-down-right and down-right-right cost the same; the
    // later paths win the ties, so the route goes down first, then right twice.
    TagDun* tag = Mover(0, 0, 0);
    RoutePoint points[8] = {};
    ASSERT_EQ(BuildRouteTo(tag, 2, 1, 0, points), 4);
    const int16_t expected[4][4] = {{kRoutePointStart, 0, 0, kMoveNone},
                                    {kRoutePointMiddle, 0, 1, kMoveDown},
                                    {kRoutePointMiddle, 1, 1, kMoveRight},
                                    {kRoutePointEnd, 2, 1, kMoveRight}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(points[i].kind, expected[i][0]) << i;
        EXPECT_EQ(points[i].x, expected[i][1]) << i;
        EXPECT_EQ(points[i].y, expected[i][2]) << i;
        EXPECT_EQ(points[i].facing, expected[i][3]) << i;
        EXPECT_EQ(points[i].effectId, -1) << i;
        EXPECT_EQ(points[i].heightOverride, -1) << i;
    }

    EXPECT_EQ(BuildRouteTo(tag, 0, 0, 0, points), 0) << "the destination is the start";
    EXPECT_EQ(BuildRouteTo(tag, 2, 1, 0, std::span<RoutePoint>(points, 3)), -1) << "no room for the points";
    EXPECT_EQ(BuildRouteTo(tag, 30, 1, 0, points), -1) << "off the map";
}

TEST_F(UnitRouteTest, NoRouteToACellWalledOffByEnemiesUnlessTheRouteMayCrossThem) {
    ResetMapCellGrid(5, 1);
    TagDun* tag = Mover(0, 0, 0);
    Mover(4, 2, 0);
    EXPECT_FALSE(BuildUnitRoute(tag, 4, 0, 32, 0));
    EXPECT_EQ(tag->State().movementJob, nullptr);
    EXPECT_TRUE(BuildUnitRoute(tag, 4, 0, 32, kRouteCrossAll));
    EXPECT_NE(GetMovementJob(tag), nullptr);
}

TEST_F(UnitRouteTest, ARouteInTheLastRangeKeepsToIt) {
    // A reserved cell is crossed by the range but is no stop, so it is not in the range: the straight route to
    // (2, 0) goes through it, the route kept within the range goes round it.
    ResetMapCellGrid(3, 2);
    TagDun* tag = Mover(0, 0, 0, 4);
    ClearForbiddenCells(1);
    AddForbiddenCell(1, 0);
    ComputeMoveRange(tag, nullptr, 1, 1);
    ASSERT_EQ(GetMapGrid().At(1, 0)->moveInRange, 0);
    RoutePoint points[8] = {};
    EXPECT_EQ(BuildRouteTo(tag, 2, 0, 0, points), 3);
    ASSERT_EQ(BuildRouteTo(tag, 2, 0, kRouteInLastRange, points), 5);
    EXPECT_EQ(points[1].y, 1);
    EXPECT_EQ(points[3].y, 1);
}

TEST_F(UnitRouteTest, ARouteWeighsACarriersCellAgainstASquadsAndTheCellsBesideCarriers) {
    // On plain land a route pays for each cell it enters: 100 for the terrain, 15 more on a carrier's cell, 10 on
    // another squad's, 2 for each carrier beside the cell and 1 for each one diagonal to it. From (1, 0) to (2, 1)
    // two routes of two steps cross one squad each: right over the carrier at (2, 0), or down over the friendly squad
    // at (1, 1). Both pay the same for the last cell; the first cell costs the carrier route 15 and the other 10, 1
    // for the carrier diagonal to it and what the carriers placed around (1, 1) add:
    //
    //      x: 0 1 2 3
    //   y 0:  d M C .      M the mover, C the carrier, F the friendly squad, d a carrier diagonal to (1, 1),
    //     1:  b F . .      b a carrier beside it; none of them is beside or diagonal to (2, 0)
    //     2:  . b . .
    struct Case {
        const char* name;
        std::vector<std::pair<int16_t, int16_t>> carriers;  // placed around (1, 1)
        int16_t firstX, firstY;                              // the route's first cell
    };
    const Case cases[] = {
        {"14 against 15: over the squad", {{0, 1}, {0, 0}}, 1, 1},
        {"15 against 15: the later path, over the squad", {{0, 1}, {1, 2}}, 1, 1},
        {"16 against 15: over the carrier", {{0, 1}, {1, 2}, {0, 0}}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMapCellGrid(4, 3);
        rask::mt::ResetGlobalTagListsKeepingNodes();
        TagDun* tag = Mover(0, 1, 0);
        Mover(0, 2, 0, 5, movetest::kCapsGround, movetest::kCarrierFlags);
        Mover(2, 1, 1);
        for (const auto& [x, y] : c.carriers) Mover(0, x, y, 5, movetest::kCapsGround, movetest::kCarrierFlags);
        RoutePoint points[4] = {};
        ASSERT_EQ(BuildRouteTo(tag, 2, 1, 0, points), 3);
        EXPECT_EQ(points[1].x, c.firstX);
        EXPECT_EQ(points[1].y, c.firstY);
    }
}

TEST_F(UnitRouteTest, WaterEffectsWhereTheRouteGoesOntoOrOffWater) {
    struct Case {
        const char* name;
        const char* terrain;
        uint8_t caps;
        uint8_t layer;
        int32_t effects[5];
    };
    const Case cases[] = {
        {"onto water the point itself, off water the point before", "..ss.", movetest::kCapsAir, 2,
         {-1, -1, 3, 3, -1}},
        {"under water: none", "..ss.", movetest::kCapsWater, 0, {-1, -1, -1, -1, -1}},
        {"under water: from space onto water", "*.s*s", movetest::kCapsWater, 0, {-1, -1, -1, -1, 3}},
        {"space and land: none", ".**..", movetest::kCapsAir, 2, {-1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMapCellGrid(5, 1);
        rask::mt::ResetGlobalTagListsKeepingNodes();
        SetRow(0, c.terrain);
        TagDun* tag = Mover(0, 0, 0, 5, c.caps);
        tag->State().layer = c.layer;
        RoutePoint points[8] = {};
        ASSERT_EQ(BuildRouteTo(tag, 4, 0, 0, points), 5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(points[i].effectId, c.effects[i]) << i;
    }
}

TEST_F(UnitRouteTest, SamplesEvery2Point4UnitsAlongTheHalfSegments) {
    // One step right in 2D: pieces of 32 and 32 pixels through the border at x = 64, samples at 0, 2.4, ... 62.4
    // (27) and the destination.
    const RoutePoint step[2] = {Point(kRoutePointStart, 0, 0, kMoveNone, 3), Point(kRoutePointEnd, 1, 0, kMoveRight)};
    RoutePlayer route;
    route.Build(step, false, 1, 0);
    ASSERT_EQ(route.Samples().size(), 28u);
    EXPECT_EQ(route.Capacity(), 29);
    EXPECT_EQ(route.Speed(), 32);
    const RouteSample& middle = route.Samples()[14];
    EXPECT_FLOAT_EQ(middle.position[0], 65.6f);
    EXPECT_FLOAT_EQ(middle.position[1], 32.0f);
    EXPECT_FLOAT_EQ(middle.position[2], 1.0f);
    EXPECT_EQ(middle.facing, kMoveRight);
    EXPECT_EQ(route.Samples()[0].effectId, 3) << "the first half carries the point's effect";
    EXPECT_EQ(route.Samples()[1].effectId, -1) << "once";
    EXPECT_EQ(middle.effectId, -1);
    const RouteSample& last = route.Samples().back();
    EXPECT_FLOAT_EQ(last.position[0], 96.0f);
    EXPECT_FLOAT_EQ(last.position[1], 32.0f);
    EXPECT_EQ(last.facing, kMoveRight);

    // In 3D the height rides along: (0, 0) at height 4 (1.0), (1, 0) at 0 and the midpoint at the greater height;
    // the height override of a point replaces its cell's height.
    GetMapGrid().At(0, 0)->height = 4;
    route.Build(step, true, 1, 0);
    ASSERT_EQ(route.Samples().size(), 28u);
    EXPECT_FLOAT_EQ(route.Samples()[0].position[1], 1.0f);
    EXPECT_FLOAT_EQ(route.Samples()[0].position[2], 32.0f);
    EXPECT_FLOAT_EQ(route.Samples()[10].position[1], 1.0f);
    EXPECT_FLOAT_EQ(route.Samples().back().position[1], 0.0f);
    const RoutePoint raised[2] = {Point(kRoutePointStart, 0, 0, kMoveNone), Point(kRoutePointEnd, 1, 0, kMoveRight, -1, 8)};
    route.Build(raised, true, 1, 0);
    EXPECT_FLOAT_EQ(route.Samples().back().position[1], 2.0f);

    // A route to its own cell is the destination alone.
    const RoutePoint still[1] = {Point(kRoutePointEnd, 2, 2, kMoveDown)};
    route.Build(still, false, 1, 0);
    EXPECT_EQ(route.Samples().size(), 1u);
    EXPECT_EQ(route.Capacity(), 3);
}

TEST_F(UnitRouteTest, SampleLayersFollowTheTerrainClassAndTheMoveState) {
    SetRow(0, "s.*");
    const RoutePoint line[3] = {Point(kRoutePointStart, 0, 0, kMoveNone), Point(kRoutePointMiddle, 1, 0, kMoveRight),
                                Point(kRoutePointEnd, 2, 0, kMoveRight)};
    RoutePlayer route;
    for (const int32_t moveState : {0, 1}) {
        route.Build(line, false, moveState, 0);
        EXPECT_EQ(route.Samples()[0].layer, moveState != 0 ? 2 : 0) << "water";
        EXPECT_EQ(route.Samples()[20].layer, moveState != 0 ? 1 : 0) << "land";
        EXPECT_EQ(route.Samples().back().layer, 1) << "space";
    }
}

TEST_F(UnitRouteTest, SteppingBySpeedTurboAndTheEndCell) {
    const RoutePoint step[2] = {Point(kRoutePointStart, 0, 0, kMoveNone, 3), Point(kRoutePointEnd, 1, 0, kMoveRight)};
    RoutePlayer route;
    route.Build(step, false, 1, 32);
    EXPECT_TRUE(route.Step(1));
    EXPECT_EQ(route.Index(), 1);
    ASSERT_EQ(StartedEffects().size(), 1u) << "the first sample's effect starts once";
    EXPECT_EQ(StartedEffects()[0].id, 3);
    EXPECT_EQ(route.Samples()[0].effectSlot, 0);
    EXPECT_TRUE(route.Step(1));
    EXPECT_EQ(StartedEffects().size(), 1u);

    route.Build(step, false, 1, 96);
    EXPECT_TRUE(route.Step(1));
    EXPECT_EQ(route.Index(), 3) << "three times as fast";
    EXPECT_TRUE(route.Step(7));
    EXPECT_EQ(route.Index(), 24);
    EXPECT_FALSE(route.Step(1)) << "at the last sample the route is done";
    EXPECT_EQ(route.Index(), 27);
    EXPECT_FALSE(route.Step(1)) << "past the end it stays on the last sample";
    EXPECT_EQ(route.Index(), 27);
    EXPECT_TRUE(route.Done());

    route.Build(step, false, 1, 32);
    EXPECT_FALSE(route.Step(-1)) << "turbo: straight to the end";
    EXPECT_EQ(route.Index(), 27);
}

TEST_F(UnitRouteTest, ASquadPlaysItsRouteAndStandsOnTheEndCell) {
    TagDun* tag = Mover(0, 2, 2);
    tag->State().facing = kMoveUp;
    ASSERT_TRUE(BuildUnitRoute(tag, 5, 3, 0, kRouteDirect));
    MovementJob* job = GetMovementJob(tag);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(tag->State().movementJob, job);
    EXPECT_EQ(job->route.Samples()[0].facing, kMoveRight) << "a direct route faces from one end to the other";

    EXPECT_TRUE(StepUnitRoute(tag, 1));
    float position[3] = {};
    std::memcpy(position, tag->State().displayPosition, sizeof position);
    EXPECT_FLOAT_EQ(position[0], job->route.Current().position[0]);
    EXPECT_FLOAT_EQ(position[2], job->route.Current().position[2]);
    EXPECT_EQ(tag->State().facing, kMoveRight);
    EXPECT_EQ(tag->State().x, 2) << "the cell changes at the end";

    EXPECT_FALSE(StepUnitRoute(tag, -1));
    EXPECT_EQ(tag->State().x, 5);
    EXPECT_EQ(tag->State().y, 3);
    EXPECT_EQ(tag->State().movementJob, nullptr);
    std::memcpy(position, tag->State().displayPosition, sizeof position);
    EXPECT_FLOAT_EQ(position[0], 5 * 64 + 32);
    EXPECT_FLOAT_EQ(position[2], 3 * 64 + 32);
    EXPECT_FALSE(StepUnitRoute(tag, 1)) << "no route left";

    // In the air (move state 2) over land the samples take layer 1 with its heights.
    tag->State().facing = kMoveUp;
    tag->State().layer = 2;
    tag->State().layerHeight = 46;
    tag->State().layerOffset2 = -20;
    ASSERT_TRUE(BuildUnitRoute(tag, 5, 6, 0, kRouteDirect | kRouteKeepFacing));
    EXPECT_EQ(GetMovementJob(tag)->route.Samples()[0].facing, kMoveKeepFacing);
    EXPECT_TRUE(StepUnitRoute(tag, 1));
    EXPECT_EQ(tag->State().facing, kMoveUp) << "kept";
    EXPECT_EQ(tag->State().layer, 1);
    EXPECT_EQ(tag->State().layerHeight, 0);
    EXPECT_EQ(tag->State().layerOffset2, 18);
    FreeUnitRoute(tag);
    EXPECT_EQ(tag->State().movementJob, nullptr);
    EXPECT_EQ(tag->State().x, 5);
}

TEST_F(UnitRouteTest, AJobPointerThatIsNotTheSquadsOwnIsNeverFollowed) {
    TagDun* tag = Mover(0, 2, 2);
    TagDun* other = Mover(0, 4, 4);
    ASSERT_TRUE(BuildUnitRoute(other, 6, 4, 0, kRouteDirect));
    // As a forged or stale save image would leave it: an address that means nothing, or another squad's job.
    alignas(8) static unsigned char garbage[64];
    for (void* pointer : {static_cast<void*>(garbage), other->State().movementJob}) {
        tag->State().movementJob = pointer;
        EXPECT_EQ(GetMovementJob(tag), nullptr);
        EXPECT_FALSE(StepUnitRoute(tag, 1));
        EXPECT_EQ(tag->State().x, 2);
        FreeUnitRoute(tag);
        EXPECT_EQ(tag->State().movementJob, nullptr);
    }
    EXPECT_NE(GetMovementJob(other), nullptr) << "the other squad's job is untouched";
    ClearUnitRoute(other);
    EXPECT_EQ(GetMovementJob(other), nullptr);
}

TEST(RouteDirectionsTest, DirectionBetweenCells) {
    struct Case {
        int32_t x2;
        int32_t y2;
        int32_t direction;
    };
    // From (5, 5): the vertical direction wins ties.
    const Case cases[] = {{5, 5, kMoveNone}, {5, 2, kMoveUp}, {5, 9, kMoveDown}, {1, 5, kMoveLeft},
                          {8, 5, kMoveRight}, {7, 3, kMoveUp},  {3, 7, kMoveDown}, {9, 6, kMoveRight}};
    for (const Case& c : cases) {
        EXPECT_EQ(DirectionBetween(5, 5, c.x2, c.y2), c.direction) << c.x2 << "," << c.y2;
    }
}

TEST_F(UnitRouteTest, DirectionToCellFacesTheCellOrKeepsTheFacingOnItsOwn) {
    TagDun* tag = Mover(0, 3, 3);
    tag->State().facing = kMoveLeft;
    EXPECT_EQ(DirectionToCell(tag, 3, 3), kMoveLeft);
    EXPECT_EQ(DirectionToCell(tag, 3, 0), kMoveUp);
    EXPECT_EQ(DirectionToCell(nullptr, 3, 0), kMoveNone);
}

}  // namespace
