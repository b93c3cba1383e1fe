// The next acting squad, the computer's jump under "Enemy_Move_Turbo", and the states StartMapAttack chooses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "battle/prep/battle_prep.h"
#include "data/records/master_rows.h"
#include "data/providers/map_effect_state.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/computer_turns.h"
#include "map/sequence/map_effect_layer.h"
#include "map/sequence/map_sequence.h"
#include "map/map_world.h"
#include "support/running_event.h"

namespace {

// Checks three steps of the computer's turn on a small map world: which squad acts next, where a
// turbo move puts a squad and on which layer, and which state an attack leads to. A stub effect
// layer stands in for the real one. Its start function notes its arguments in g_takeOff, which the
// fixture clears before each test and the move test clears again before each case, so an id of -1
// there means that no effect was started. The tests share the global sequence context, so each
// sets the acting side or squad before its call.
struct TakeOff {
    int id = -1;
    float x = 0, y = 0, z = 0;
    bool atWorld = false;
};
TakeOff g_takeOff;
int StartTakeOff(int id, float x, float y, float z, bool atWorld) {
    // Overwrites the last record, so only the latest start can be checked. The returned 17 is the
    // handle that the move test later expects in the squad's effect slot.
    g_takeOff = {id, x, y, z, atWorld};
    return 17;
}
int NeverInUse(int) { return 0; }
void IgnoreStep(int, int) {}
int Playing(int) { return 1; }
int NoneCounted(int) { return 0; }
void NoMute(int) {}
int FirstFrame(int) { return 0; }
// The entries are matched by position, so their order must follow the members of MapEffectLayer.
// The object is static because its address is handed over and must stay valid until TearDown takes
// it out.
constexpr MapEffectLayer kTakeOffLayer = {StartTakeOff, NeverInUse, IgnoreStep, Playing,
                                          NoneCounted,  NoMute,     FirstFrame};

class ComputerTurnsTest : public maptest::MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();
        g_takeOff = TakeOff{};
        SetMapEffectLayer(&kTakeOffLayer);
        GetInputManager().held = 0;
        GetInputManager().SetEnabled(true);
    }
    void TearDown() override {
        // Takes the stub out and releases the held actions, so that neither reaches a later test.
        SetMapEffectLayer(nullptr);
        GetInputManager().held = 0;
        MapWorld::TearDown();
    }
};

TEST_F(ComputerTurnsTest, TheNextActingSquadBySideMaskAndOrderValue) {
    rask::mt::TagDun* player = Squad(0, 1, 1, false, 1);
    // The player's squad has an action bit and order 1, lower than the friendly 40, yet it must
    // not be picked while side 1 acts.
    player->State().stateFlags |= 0x08;
    rask::mt::TagDun* friendlyA = Squad(2, 2, 1, true, 40);
    rask::mt::TagDun* friendlyB = Squad(3, 3, 1, true, 40);  // a tie: the earlier squad acts first
    rask::mt::TagDun* enemyLow = Squad(20, 4, 1, true, 5);   // side 20 is an enemy side too
    rask::mt::TagDun* enemyNever = Squad(4, 5, 1, true, 10000);
    rask::mt::TagDun* enemyDone = Squad(5, 6, 1, true, 1);  // no actions left
    // enemyDone is left out on purpose: its order 1 would beat enemyLow's 5 if the pick ignored
    // the action bits.
    for (rask::mt::TagDun* tag : {friendlyA, friendlyB, enemyLow, enemyNever}) tag->State().stateFlags |= 0x10;

    GetMapSequenceContext().actingSide = 1;
    EXPECT_EQ(PickNextActingUnit(), friendlyA);
    // Clearing both bits of 0x18 uses up the squad's actions, which leaves the other squad of the
    // tie.
    friendlyA->State().stateFlags &= ~0x18u;
    EXPECT_EQ(PickNextActingUnit(), friendlyB);
    friendlyB->State().aiBits = 0;  // under the player's control
    EXPECT_EQ(PickNextActingUnit(), nullptr);

    GetMapSequenceContext().actingSide = 2;
    EXPECT_EQ(PickNextActingUnit(), enemyLow);
    enemyLow->State().stateFlags &= ~0x18u;
    // The squad of order 10000 never acts, though it has actions; the one without actions neither.
    EXPECT_EQ(PickNextActingUnit(), nullptr);
    EXPECT_EQ(enemyDone->State().stateFlags & 0x18u, 0u);
}

TEST_F(ComputerTurnsTest, EnemyMoveTurboJumpsAndChangesTheLayerByTerrain) {
    // Column 0 land (plain), column 1 water (sea), column 2 space.
    for (int y = 0; y < 16; ++y) {
        GetMapGrid().At(0, y)->terrainType = 4;  // plain
        GetMapGrid().At(1, y)->terrainType = 9;   // sea
        GetMapGrid().At(2, y)->terrainType = 12;  // space
    }
    // Gives the take-off cell a height of its own, so that the effect's y can be told from that of
    // flat ground.
    GetMapGrid().At(1, 3)->height = 4;
    struct Case {
        const char* what;
        int16_t fromX;
        uint8_t layer;
        int16_t toX;
        int32_t layerAfter;  // -1: unchanged
        bool takesOff;
    };
    const Case cases[] = {
        {"ground onto water takes off", 0, 1, 1, 2, true},
        {"flying onto land lands", 1, 2, 0, 1, false},
        {"onto space: layer 1", 0, 2, 2, 1, false},
        {"flying onto water stays", 0, 2, 1, -1, false},
        {"from space: the move state noted there (1 for its robot)", 2, 2, 1, 1, false},
    };
    // With the action held, the squad must stand on its target cell straight after the one call
    // below; no frame is run in between.
    GetInputManager().held = uint64_t{1} << kActionEnemyMoveTurbo;
    for (const Case& c : cases) {
        g_takeOff = TakeOff{};
        rask::mt::TagDun* tag = Squad(4, c.fromX, 3, true);
        tag->State().layer = c.layer;
        MapSequenceContext& sequence = GetMapSequenceContext();
        // The three pointers must describe the same squad.
        sequence.actingTag = tag;
        sequence.actingUnit = tag->Unit();
        sequence.actingMapState = &tag->State();
        sequence.frameCounter = 1;
        // The decision is filled in by hand, so the target comes from the case and not from the
        // computer's thinking.
        mt::GetAiBridgeState().moveDecided = 1;
        mt::GetAiBridgeState().moveX = static_cast<uint8_t>(c.toX);
        mt::GetAiBridgeState().moveY = 3;
        AiMoveActingUnit();
        EXPECT_EQ(GetMapSequenceState(), kMapSeqComputerMoveWait) << c.what;
        EXPECT_EQ(tag->State().x, c.toX) << c.what;
        EXPECT_EQ(GetUnitGridTag(c.toX, 3), tag) << c.what;
        EXPECT_EQ(tag->State().layer, c.layerAfter < 0 ? c.layer : c.layerAfter) << c.what;
        EXPECT_EQ(g_takeOff.id, c.takesOff ? 3 : -1) << c.what;
        if (c.takesOff) {
            EXPECT_TRUE(g_takeOff.atWorld);
            // The point belongs to the target cell (1, 3), not to the start in column 0: x 1 gives
            // 0.5, z 3 gives 1.5, and the height of 4 gives 1.0.
            EXPECT_FLOAT_EQ(g_takeOff.x, 0.5f);
            EXPECT_FLOAT_EQ(g_takeOff.y, 1.0f);
            EXPECT_FLOAT_EQ(g_takeOff.z, 1.5f);
            EXPECT_EQ(mapfx::EffectSlot(tag->State()), 17) << "the squad's effect sequence watches it";
        }
        // Frees the cell for the next case: the first one ends on (1, 3), where the second starts.
        rask::mt::RemoveTagFromPlay(tag);
    }
}

TEST_F(ComputerTurnsTest, StartMapAttackChoosesTheBattleStateBySideAnimationAndWeapon) {
    rask::mt::TagDun* attacker = Squad(0, 1, 1);
    WeaponRecord animated{};
    // The weapon's own kind stays 1 in every case, so the differences between the rows come from
    // the side, the animation setting and the attack's kind.
    animated.mapWeaponKind = 1;
    struct Case {
        uint8_t side;
        int32_t animation;
        uint8_t mapWeaponKind;
        int32_t state;
        int32_t continueTo;
        bool armsCheck;
    };
    // A non-zero attack kind overrides the animation setting: side 0 with animation 0 gets 13 for
    // kind 0 but 12 for kind 2. Sides 1 and 2 then go to 51 without the event check, even with
    // animation 1 as in the last row.
    const Case cases[] = {
        {0, 1, 0, 12, 12, true}, {0, 0, 0, 13, 13, true}, {0, 0, 2, 12, 12, true},
        {2, 1, 0, 45, 45, true}, {2, 0, 0, 50, 50, true}, {1, 0, 0, 50, 50, true}, {2, 0, 2, 51, 51, false},
        {1, 1, 4, 51, 51, false},
    };
    testsupport::RecordingEventChecks events;
    for (const Case& c : cases) {
        events.Clear();
        GetMapSequenceContext().actingSide = c.side;
        GetMapWeaponAttack() = MapWeaponAttack{};
        GetMapWeaponAttack().kind = c.mapWeaponKind;
        GetMapWeaponAttack().weapon = &animated;
        GetBattlePrepState().SetAttacker(attacker, 0, 0);
        // Starts each case from a state that no row expects; the last two rows both expect 51, so
        // a leftover state could otherwise pass.
        SetMapSequenceState(kMapSeqResume, kMapSeqKeepContinue);
        StartMapAttack(c.animation, nullptr);
        const std::string what = "side " + std::to_string(c.side) + " animation " + std::to_string(c.animation) +
                                 " kind " + std::to_string(c.mapWeaponKind);
        EXPECT_EQ(GetMapSequenceState(), c.state) << what;
        EXPECT_EQ(GetMapSequenceContext().continueTo, c.continueTo) << what;
        // Compares the whole list, so a second check or one with another number fails as well as a
        // missing one.
        EXPECT_EQ(events.Checks(), c.armsCheck ? std::vector<int32_t>{6} : std::vector<int32_t>{}) << what;
    }
}

}  // namespace
