// The operations on a squad's map state: directions and facing, moves at once into the layer the cell offers,
// withdrawals, layer changes through their animations, the script flags, the tag-control table's bounds and its
// watch, and the effect-voice table.
#include "data/providers/tag_map_ops.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"
#include "map/sequence/map_effect_layer.h"
#include "script/map_event_services.h"
#include "script/tagops/script_effects.h"
#include "support/world_fixture.h"

namespace {

class TagMapOpsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMapPhaseContext();
        ResetMapCellGrid(10, 10);
        ReleaseTagCtrlSlot(kTagCtrlAllSlots);
    }
    void TearDown() override {
        ReleaseTagCtrlSlot(kTagCtrlAllSlots);
        WatchTagCtrlSlot(-1);
        ResetMapPhaseContext();
    }
    // A squad in play on the cell in the layer; its unit walks and swims (ground and water, no air).
    rask::mt::TagDun* SquadAt(int16_t x, int16_t y, uint8_t layer = 1) {
        vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        rask::mt::TagDun* tag = world_.PutInSquad(unit, 1, ++squads_);
        unit->robot->data->movementCaps = 0b110;
        TagMapState& state = tag->State();
        state.onMap = 1;
        state.x = x;
        state.y = y;
        state.layer = layer;
        return tag;
    }
    static void Sea(int32_t x, int32_t y) {
        MapCell* cell = GetMapGrid().At(x, y);
        cell->terrainType = 9;
        cell->terrainRow = 5;
    }

    testsupport::World world_;
    int32_t squads_ = 0;
};

TEST(TagDirectionTest, DirectionToCellByTheLongerAxisAndOnDiagonals) {
    struct Case {
        int32_t x1, y1, direction;
    };
    const Case cases[] = {
        {3, 3, 1}, {7, 3, 0}, {3, 7, 2}, {7, 7, 3}, {5, 5, kNoDirection},  // the diagonals and the cell itself
        {5, 1, 0}, {4, 1, 0}, {1, 4, 1}, {5, 9, 2}, {9, 6, 3},            // the longer axis decides
    };
    for (const Case& c : cases) EXPECT_EQ(DirectionToCell(5, 5, c.x1, c.y1), c.direction) << c.x1 << "," << c.y1;
    // Differences are taken as 16-bit values.
    EXPECT_EQ(DirectionToCell(0, 0, 0x10000, 0), kNoDirection);
}

TEST_F(TagMapOpsTest, FacingTurnsOnlyForValidDirectionsAndSquadsOnTheMap) {
    rask::mt::TagDun* a = SquadAt(2, 2);
    rask::mt::TagDun* b = SquadAt(2, 6);
    SetTagFacing(a, 3);
    EXPECT_EQ(a->State().facing, 3);
    SetTagFacing(a, 4);
    EXPECT_EQ(a->State().facing, 3) << "4 is no direction";
    FaceEachOther(a, b);
    EXPECT_EQ(a->State().facing, 2) << "down toward b";
    EXPECT_EQ(b->State().facing, 0) << "up toward a";
    FaceTagToCell(a, 2, 2);
    EXPECT_EQ(a->State().facing, 2) << "its own cell leaves the facing";
    b->State().onMap = 0;
    FaceEachOther(a, b);
    FaceTagToCell(b, 9, 6);
    EXPECT_EQ(b->State().facing, 0) << "off the map: no turn";
    FaceEachOther(a, nullptr);
}

TEST_F(TagMapOpsTest, AMoveAtOnceTakesTheLayerTheCellOffers) {
    // A walker that swims, standing in the water layer, placed on land: it comes out on the ground layer.
    Sea(4, 4);
    rask::mt::TagDun* tag = SquadAt(4, 4, 2);
    EXPECT_FALSE(MoveTagTo(tag, 6, 4, 0, 0, 0, 0));
    EXPECT_EQ(tag->State().x, 6);
    EXPECT_EQ(tag->State().y, 4);
    EXPECT_EQ(tag->State().layer, 1);
    EXPECT_EQ(tag->State().pendingAction, 0) << "nothing to wait for";
    EXPECT_FALSE(MoveTagTo(nullptr, 1, 1, 0, 0, 0, 0));
}

TEST_F(TagMapOpsTest, WithdrawalsAnimateOrRemoveAtOnceAndSetTheWatch) {
    rask::mt::TagDun* first = SquadAt(1, 1);
    rask::mt::TagDun* second = SquadAt(2, 2);
    rask::mt::TagDun* third = SquadAt(3, 3);
    const int32_t slotA = AssignTagCtrlSlot(first->Unit());
    const int32_t slotB = AssignTagCtrlSlot(second->Unit());
    const int32_t slotC = AssignTagCtrlSlotForTag(third);
    ASSERT_EQ(slotA, 0);
    ASSERT_EQ(slotB, 1);
    ASSERT_EQ(slotC, 2);

    EXPECT_EQ(StartTagWithdraw(slotA, 0, 1, 0), 1);
    EXPECT_EQ(first->State().pendingAction, kWithdrawAnimation0);
    EXPECT_EQ(GetTagCtrlWatch().slot, slotA);
    EXPECT_EQ(GetTagCtrlWatch().removalMode, 1);
    EXPECT_TRUE(IsWatchedTagCtrlBusy());
    EXPECT_TRUE(FinishWatchedWithdraw()) << "still animating";
    EXPECT_NE(first->Unit(), nullptr);
    first->State().pendingAction = 0;  // the map played the animation to its end
    EXPECT_FALSE(FinishWatchedWithdraw());
    EXPECT_EQ(first->Unit(), nullptr) << "the unit left its squad in removal mode 1";

    EXPECT_EQ(StartTagWithdraw(slotB, 1, 1, 0), 1);
    EXPECT_EQ(second->State().pendingAction, kWithdrawAnimation1);
    second->State().pendingAction = 0;

    // Kind 2 removes before returning: nothing to wait for.
    EXPECT_EQ(StartTagWithdraw(slotC, 2, 1, 0), 0);
    EXPECT_EQ(third->Unit(), nullptr);
    EXPECT_EQ(GetTagCtrlWatch().slot, slotC);

    // Free and invalid slots do nothing.
    EXPECT_EQ(StartTagWithdraw(5, 0, 1, 0), 0);
    EXPECT_EQ(StartTagWithdraw(16, 0, 1, 0), 0);
    EXPECT_EQ(StartTagWithdraw(-2, 0, 1, 0), 0);
}

TEST_F(TagMapOpsTest, LayerChangesUseTheTableOrSetTheLayerAtOnce) {
    rask::mt::TagDun* tag = SquadAt(5, 5, 1);
    const int32_t slot = AssignTagCtrlSlot(tag->Unit());
    ASSERT_EQ(slot, 0);
    // The table by (target, current), read at a few corners and against its diagonal.
    EXPECT_EQ(LayerChangeAnimation(0, 1), 23);
    EXPECT_EQ(LayerChangeAnimation(1, 0), 25);
    EXPECT_EQ(LayerChangeAnimation(2, 3), 44);
    EXPECT_EQ(LayerChangeAnimation(3, 2), 46);
    EXPECT_EQ(LayerChangeAnimation(2, 2), -1);

    // To the air (kind 1) from the ground: animation 23.
    EXPECT_TRUE(WouldChangeLayer(tag, 1));
    EXPECT_EQ(ChangeTagCtrlLayer(slot, 1, 1), 1);
    EXPECT_EQ(tag->State().pendingAction, 23);
    EXPECT_EQ(tag->State().layer, 1) << "the map changes the layer as it plays the animation";
    tag->State().pendingAction = 0;
    // Under (kind 4) at once.
    EXPECT_EQ(ChangeTagCtrlLayer(slot, 4, 0), 0);
    EXPECT_EQ(tag->State().layer, 3);
    // The same layer (kind 4 again) and kind 5 change nothing.
    EXPECT_FALSE(WouldChangeLayer(tag, 4));
    EXPECT_EQ(ChangeTagCtrlLayer(slot, 4, 1), 0);
    EXPECT_EQ(tag->State().pendingAction, 0);
    EXPECT_EQ(GetLayerChangeTarget(tag, 5), -1);
    // An unknown kind counts as kind 2: the ground layer on land.
    EXPECT_EQ(GetLayerChangeTarget(tag, 9), 1);
    EXPECT_EQ(ChangeTagCtrlLayer(3, 1, 1), 0) << "a free slot";
    EXPECT_EQ(GetLayerChangeTarget(nullptr, 1), -1);
}

TEST_F(TagMapOpsTest, TheTableHoldsSixteenSlotsAndRefusesTheSeventeenth) {
    rask::mt::TagDun* tag = SquadAt(1, 1);
    for (int32_t i = 0; i < kTagCtrlSlotCount; ++i) ASSERT_EQ(AssignTagCtrlSlot(tag->Unit()), i);
    EXPECT_EQ(AssignTagCtrlSlot(tag->Unit()), -1);
    for (int32_t i = 0; i < kTagCtrlSlotCount; ++i) EXPECT_EQ(GetTagCtrlTag(i), tag) << "unchanged " << i;
    EXPECT_EQ(AssignTagCtrlSlot(nullptr), -1);
    EXPECT_EQ(GetTagCtrlTag(16), nullptr);
    EXPECT_EQ(GetTagCtrlTag(-1), nullptr);

    ReleaseTagCtrlSlot(7);
    ReleaseTagCtrlSlot(16);  // ignored
    EXPECT_EQ(GetTagCtrlTag(7), nullptr);
    EXPECT_EQ(AssignTagCtrlSlot(tag->Unit()), 7) << "the lowest free slot";

    // Watching every slot: busy while any slot's squad animates.
    WatchTagCtrlSlot(kTagCtrlAllSlots);
    EXPECT_FALSE(IsWatchedTagCtrlBusy());
    tag->State().pendingAction = 2;
    EXPECT_TRUE(IsWatchedTagCtrlBusy());
    tag->State().pendingAction = 0;
    ReleaseTagCtrlSlot(kTagCtrlAllSlots);
    for (int32_t i = 0; i < kTagCtrlSlotCount; ++i) EXPECT_EQ(GetTagCtrlTag(i), nullptr);
}

TEST_F(TagMapOpsTest, TagFlagsMapTheMaskOntoTheirBits) {
    rask::mt::TagDun* tag = SquadAt(1, 1);
    TagMapState& state = tag->State();
    state.stateFlags = 0;
    state.modeWord = 0;
    SetTagFlags(tag, 0x001 | 0x040 | 0x080 | 0x200, 5);
    EXPECT_EQ(state.stateFlags, (1u << 12) | (1u << 18));
    EXPECT_EQ(state.modeWord, (1u << 11) | (1u << 28));
    SetTagFlags(tag, 0x100, 0);
    EXPECT_EQ(state.onMap, 0);
    SetTagFlags(tag, 0x100, 7);
    EXPECT_EQ(state.onMap, 1) << "any value other than 0 counts as 1";
    SetTagFlags(tag, 0x07F | 0x080 | 0x200, 0);
    EXPECT_EQ(state.stateFlags, 0u);
    EXPECT_EQ(state.modeWord, 0u);
    SetTagFlags(nullptr, 0x7FF, 1);
}

TEST(ScriptEffectsTest, EffectVoicesAreTakenModulo29) {
    EXPECT_EQ(EffectVoiceCue(0), 6216);
    EXPECT_EQ(EffectVoiceCue(1), 6217);
    EXPECT_EQ(EffectVoiceCue(13), 3357);
    EXPECT_EQ(EffectVoiceCue(29 + 13), 3357);
    EXPECT_EQ(EffectVoiceCue(2), -1);
    EXPECT_EQ(EffectVoiceCue(28), -1);
    EXPECT_EQ(EffectVoiceCue(-1), -1);
}

}  // namespace

namespace {

// A recording effect layer: starts take slots 0, 1, ...; a slot plays while the test says so.
struct FakeEffects {
    std::vector<std::array<float, 4>> started;  // id, x, height, z
    std::vector<bool> atWorld;
    std::array<bool, 64> playing{};
};
FakeEffects g_fake;

int FakeStart(int id, float x, float y, float z, bool world) {
    g_fake.started.push_back({static_cast<float>(id), x, y, z});
    g_fake.atWorld.push_back(world);
    const auto slot = static_cast<int>(g_fake.started.size() - 1);
    g_fake.playing[static_cast<std::size_t>(slot)] = true;
    return slot;
}
int FakeInUse(int slot) { return slot >= 0 && slot < 64 && g_fake.playing[static_cast<std::size_t>(slot)] ? 1 : 0; }
void FakeSetFrameStep(int, int) {}
int FakeState(int slot) { return FakeInUse(slot); }
int FakeCountPlaying(int id) {
    int count = 0;
    for (std::size_t i = 0; i < g_fake.started.size(); ++i) {
        if (g_fake.playing[i] && static_cast<int>(g_fake.started[i][0]) == id) ++count;
    }
    return count;
}
void FakeMute(int) {}
int FakeFrame(int) { return 0; }
constexpr MapEffectLayer kFakeLayer{FakeStart, FakeInUse, FakeSetFrameStep, FakeState, FakeCountPlaying, FakeMute,
                                    FakeFrame};

class ScriptEffectsWatchTest : public TagMapOpsTest {
protected:
    void SetUp() override {
        TagMapOpsTest::SetUp();
        g_fake = FakeEffects{};
        SetMapEffectLayer(&kFakeLayer);
    }
    void TearDown() override {
        SetMapEffectLayer(nullptr);
        TagMapOpsTest::TearDown();
    }
};

TEST_F(ScriptEffectsWatchTest, EffectsStartAtTheCellsWorldPositionAndTheWatchEndsWithThem) {
    GetMapGrid().At(6, 4)->height = 8;  // world height 2
    const int32_t first = StartMapEffectAtCell(40, 6, 4, 0);
    ASSERT_EQ(first, 0);
    EXPECT_TRUE(g_fake.atWorld[0]);
    EXPECT_FLOAT_EQ(g_fake.started[0][1], 3.0f);
    EXPECT_FLOAT_EQ(g_fake.started[0][2], 2.0f);
    EXPECT_FLOAT_EQ(g_fake.started[0][3], 2.0f);
    rask::mt::TagDun* tag = SquadAt(2, 8);
    EXPECT_EQ(StartMapEffectAtTagCell(40, tag, 0), 1);
    EXPECT_FLOAT_EQ(g_fake.started[1][1], 1.0f);
    EXPECT_FLOAT_EQ(g_fake.started[1][3], 4.0f);
    tag->State().onMap = 0;
    EXPECT_EQ(StartMapEffectAtTagCell(40, tag, 0), -1) << "not on the map";

    // Watching the id: playing while any slot plays it.
    WatchEffectId(40);
    EXPECT_TRUE(IsWatchedEffectPlaying());
    g_fake.playing[0] = false;
    EXPECT_TRUE(IsWatchedEffectPlaying());
    g_fake.playing[1] = false;
    EXPECT_FALSE(IsWatchedEffectPlaying());
    // Watching one slot, as the map sequence does with the slot it started.
    const int32_t slot = StartMapEffectAtCell(41, 1, 1, 0);
    WatchMapEffect(slot);
    EXPECT_TRUE(IsWatchedMapEffectPlaying());
    g_fake.playing[static_cast<std::size_t>(slot)] = false;
    EXPECT_FALSE(IsWatchedMapEffectPlaying());
    g_fake.playing[static_cast<std::size_t>(slot)] = true;
    EXPECT_FALSE(IsWatchedEffectPlaying()) << "the watch was dropped once the effect ended";
    WatchMapEffect(-1);  // a start refused while skipping
    EXPECT_FALSE(IsWatchedMapEffectPlaying());
}

}  // namespace
