/*
 * Checks the damage figure's digit layout, the staged counters and the choice of reaction sequence
 * as plain calls, then the casting and step programs of a scene inside a world block. In the
 * casting cases one act goes into the global battle system's list, PrepareAct makes it current and
 * gives its units robot and model slots, and the Queue calls then fill the step queue from it.
 * World, act list, flags and model slot owners are all reached through that one global system, so
 * state left there would carry over from case to case.
 */
#include "battleanim/scene/battle_scene_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battleanim/resources/battle_pools.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/playback/battle_world.h"
#include "battle/providers/playback_input.h"

namespace {

using Telmar::ObjScene;
using Telmar::SceneTargetRecord;

TEST(DamageFigureTest, DigitsAreSplitRightToLeftCentredAndCapped) {
    SceneTargetRecord record;
    SetUpDamageFigure(record, 1234, 1);
    ASSERT_EQ(record.digitCount, 4);
    // Four digits span 320 units centred on 0: the units digit (4) is the rightmost quad.
    EXPECT_EQ(record.digits[0].cell, (std::array<int16_t, 4>{320, 400, 0, 112}));
    // Digit i, counted from the units, starts at 160 - 80 x (i + 1): 80 for the units, -160 for
    // the thousands. The cell's left edge is the digit's value times 80, so 4 gives 320 and 1
    // gives 80.
    EXPECT_EQ(record.digits[0].quad, (std::array<int16_t, 4>{80, 160, -112, 0}));
    EXPECT_EQ(record.digits[3].cell, (std::array<int16_t, 4>{80, 160, 0, 112}));
    EXPECT_EQ(record.digits[3].quad, (std::array<int16_t, 4>{-160, -80, -112, 0}));
    EXPECT_EQ(record.digits[2].texture, 13);

    // Seven digits are over the cap, so the figure becomes six nines: cell 9 x 80 = 720. Six quads
    // span 480 units, which puts the leftmost at -240.
    SetUpDamageFigure(record, 1234567, 0);
    EXPECT_EQ(record.damage, 999999);
    ASSERT_EQ(record.digitCount, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(record.digits[static_cast<size_t>(i)].cell[0], 720) << i;
    EXPECT_EQ(record.digits[5].quad[0], -240);

    // The record still holds the six digits of the call before, so a count of 0 also shows that a
    // damage of zero or less overwrites the old figure.
    for (int damage : {0, -5}) {
        SetUpDamageFigure(record, damage, 0);
        EXPECT_EQ(record.digitCount, 0) << damage;
    }
}

TEST(SceneCountersTest, EachCounterRunsItsStagesAndReturnsToIdle) {
    Telmar::StagedCounter a{1, 0};
    Telmar::StagedCounter b{1, 0};
    int aFrames = 0;
    int bFrames = 0;
    std::vector<int> bStageAt7;
    // Each frame is read before the step, so frame n shows the stage after n steps. Both counters
    // run for 59 frames; the other 41 would raise the totals if a counter left idle again by
    // itself.
    for (int frame = 0; frame < 100; ++frame) {
        if (a.stage != 0) ++aFrames;
        if (b.stage != 0) ++bFrames;
        if (frame == 5 || frame == 6 || frame == 54 || frame == 55 || frame == 58) bStageAt7.push_back(b.stage);
        Telmar::StepCounter(a, Telmar::kCounterAStages);
        Telmar::StepCounter(b, Telmar::kCounterBStages);
    }
    EXPECT_EQ(aFrames, 2 + 8 + 15 + 34);
    EXPECT_EQ(bFrames, 5 + 49 + 4 + 1);
    // Counter B: stages 1..5 one frame each, stage 6 holds 49 frames (frames 5..53), 7 four frames, 8 one.
    EXPECT_EQ(bStageAt7, (std::vector<int>{6, 6, 7, 7, 8}));
    EXPECT_EQ(a.stage, 0);
    EXPECT_EQ(b.stage, 0);
}

struct VariantCase {
    const char* what;
    int resultKind;
    int hpState;
    uint8_t secondDefence;
    uint8_t guard;
    int captionVariant;
    bool destruction;
    bool background;
    int expected;
};

TEST(ReactionVariantTest, CaptionClassResultAndBackgroundPickTheSequence) {
    // A captionVariant of -1 means no caption. The caption rows equal a base plus 5 x the caption
    // number: evaded 2 + 5 = 7, destroyed 4 + 10 = 14 with the destruction variant and 1 + 10 = 11
    // without it. Caption 1 keeps base 1 even with the variant, hence 6. Background code 3 adds
    // 18, but only when there is no caption.
    const VariantCase cases[] = {
        {"caption, evaded", kResultEvaded, 1, 0, 0, 1, false, false, 7},
        {"caption 2, destroyed with the variant", kResultDamaged, 0, 0, 0, 2, true, false, 14},
        {"caption 1, destroyed with the variant", kResultDamaged, 0, 0, 0, 1, true, false, 6},
        {"caption 2, destroyed without the variant", kResultDamaged, 0, 0, 0, 2, false, false, 11},
        {"damaged, destroyed with the variant", kResultDamaged, 0, 0, 0, -1, true, false, 4},
        {"damaged, alive", kResultDamaged, 2, 0, 0, -1, true, false, 1},
        {"no damage, second form", kResultNoDamage, 1, 1, 0, -1, false, false, 3},
        {"evaded with a guard", kResultEvaded, 1, 0, 1, -1, false, false, 5},
        {"evaded, background code 3", kResultEvaded, 1, 0, 0, -1, false, true, 2 + 18},
        {"caption ignores the background", kResultEvaded, 1, 0, 0, 0, false, true, 2},
    };
    for (const VariantCase& c : cases) {
        BattleTargetResult result;
        result.resultKind = c.resultKind;
        result.hpState = c.hpState;
        result.secondDefence = c.secondDefence;
        result.guardShown = c.guard;
        EXPECT_EQ(Telmar::ReactionVariant(result, c.captionVariant, c.destruction, c.background, 3), c.expected)
            << c.what;
    }
}

// A world block of its own, not started, with one act made current by the scene's casting.
class SceneCastingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSystemForPlayback(GetBtlSystem());
        world_ = std::make_unique<Telmar::ObjWorld>();
        world_->system = &GetBtlSystem();
        world_->flags = &GetBtlSystem().flags;
        for (int t = 0; t < 2; ++t)
            for (int s = 0; s < Telmar::kTeamSlots; ++s) world_->teams[t].slots[s].robot.Init(t, s);
        scene().SetUp(0);
        scene().data = world_.get();
        // Each unit's index equals its place in the array, so the numbers passed to OneAct can be
        // compared directly with the slots' unit fields.
        for (int i = 0; i < 10; ++i) units_[i].unitIndex = static_cast<uint8_t>(i);
    }
    void TearDown() override {
        scene().data = nullptr;
        // The global list outlives the fixture and its act points at action_, so it is emptied
        // before that member is destroyed.
        GetBtlSystem().actList.Clear();
    }
    ObjScene& scene() { return world_->scene; }
    Telmar::BtlRobotSlot& Slot(int team, int slot) { return world_->teams[team].slots[slot]; }

    // One act of side 0: the leader (unit `leader`) attacks unit `target` (-1: no target).
    BtlAct& OneAct(int leader, int target) {
        BtlActList& list = GetBtlSystem().actList;
        // Emptying the list first lets a test call this once per table row and still have exactly
        // one act. The returned reference is to the list's own entry, so it is good only until the
        // next call.
        list.Clear();
        action_ = PlaybackAction{};
        action_.actors[0].unit = &units_[leader];
        BtlAct& act = list.Push();
        act = BtlAct{};
        act.action = &action_;
        act.kind = 1;
        act.actorCount = 1;
        act.sceneCount = 1;
        if (target >= 0) {
            action_.targets[0].unit = &units_[target];
            act.targetCount = 1;
        }
        return act;
    }

    std::unique_ptr<Telmar::ObjWorld> world_;
    std::array<BattleUnitEntry, 10> units_{};
    PlaybackAction action_;
};

TEST_F(SceneCastingTest, UnitsKeepTheSlotThatShowsThemAndNewOnesTakeAFreeSlotAndModel) {
    Slot(0, 1).unit = 0;  // unit 0 already stands in team 0's slot 1
    BtlAct& act = OneAct(0, 5);
    scene().PrepareAct();

    EXPECT_EQ(GetBtlSystem().actList.current, &act);
    EXPECT_EQ(world_->sceneCount, 1);
    EXPECT_EQ(Slot(0, 1).castIndex, 0);
    EXPECT_EQ(Slot(0, 1).show, 1);
    EXPECT_EQ(act.actors[0].robotSlot, 1);
    EXPECT_EQ(Slot(1, 0).unit, 5);  // the target takes the defending team's first free slot
    // The first target has cast index 2 although the act has a single actor, so the index is not a
    // running count of the units present.
    EXPECT_EQ(Slot(1, 0).castIndex, 2);
    EXPECT_EQ(act.targets[0].robotSlot, 0);
    // Both shown units take the free model slots in casting order and ask for their load.
    EXPECT_EQ(Slot(0, 1).modelSlot, 0);
    // Model slots are numbered apart from robot slots: the leader stands in robot slot 1 with
    // model slot 0, the target in robot slot 0 with model slot 1.
    EXPECT_EQ(Slot(1, 0).modelSlot, 1);
    EXPECT_EQ(Slot(0, 1).loadRequested, 1);
    EXPECT_EQ(GetBtlSystem().modelSlotOwners[1].unit, 5);
    EXPECT_EQ(GetBtlSystem().modelSlotOwners[1].team, 1);
    EXPECT_EQ(GetBtlSystem().modelSlotOwners[2].unit, -1);
}

TEST_F(SceneCastingTest, ModelSlotsHeldByShownRobotsStayWhereTheyAre) {
    // Three shown robots of the other team hold all three model slots, and each holding is written
    // on both sides, in the robot's slot and in the owner table.
    for (int s = 0; s < 3; ++s) {
        Slot(1, s).unit = 7 + s;
        Slot(1, s).show = 1;
        Slot(1, s).modelSlot = s;
        GetBtlSystem().modelSlotOwners[s] = RobotModelSlotOwner{7 + s, 1};
    }
    OneAct(0, -1);
    scene().PrepareAct();
    EXPECT_EQ(Slot(0, 0).castIndex, 0);
    // The leader is still cast, but with no model slot to take it keeps -1 and asks for no load.
    EXPECT_EQ(Slot(0, 0).modelSlot, -1);
    EXPECT_EQ(Slot(0, 0).loadRequested, 0);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(GetBtlSystem().modelSlotOwners[s].unit, 7 + s) << s;
        EXPECT_EQ(Slot(1, s).replaceModel, 0) << s;
    }

    // Once the robot of model slot 1 is no longer shown, that slot is the one given up.
    Slot(1, 1).show = 0;
    scene().PrepareAct();
    EXPECT_EQ(Slot(0, 0).modelSlot, 1);
    EXPECT_EQ(Slot(0, 0).loadRequested, 1);
    // The handover changes both sides: the former holder loses its slot number and is marked for
    // replacement, while the owner table names unit 0 of team 0.
    EXPECT_EQ(Slot(1, 1).modelSlot, -1);
    EXPECT_EQ(Slot(1, 1).replaceModel, 1);
    EXPECT_EQ(GetBtlSystem().modelSlotOwners[1].unit, 0);
    EXPECT_EQ(GetBtlSystem().modelSlotOwners[1].team, 0);
}

std::vector<uint16_t> Program(const StepQueue& steps) {
    std::vector<uint16_t> out;
    for (int i = 0; i < steps.count; ++i) out.push_back(steps.entries[static_cast<size_t>(i)].step);
    return out;
}

TEST_F(SceneCastingTest, ThePreparationLoadsTheWeaponAndCutInOnlyForAnAttackingLeader) {
    struct Case {
        const char* what;
        uint8_t actionCode;
        int16_t cutIn;
        int16_t pilotCutIn;
        std::vector<uint16_t> program;
        uint8_t source;
        int16_t entry;
    };
    // A cutIn of 0 or more picks the weapon's entry with source 1, -1 falls back to the pilot's
    // entry with source 0, and -2 rules out both. Step 2 is queued only where an entry was picked,
    // step 1 only for action code 0.
    const Case cases[] = {
        {"not attacking", 2, 4, 3, {10, 7}, 0, -1},
        {"weapon cut-in", 0, 4, 3, {1, 2, 10, 10, 7}, 1, 4},
        {"pilot cut-in", 0, -1, 3, {1, 2, 10, 10, 7}, 0, 3},
        {"pilot without a cut-in", 0, -1, -1, {1, 10, 10, 7}, 0, -1},
        {"no cut-in", 0, -2, 3, {1, 10, 10, 7}, 0, -1},
    };
    for (const Case& c : cases) {
        OneAct(0, 5);
        action_.actors[0].actionCode = c.actionCode;
        action_.actors[0].cutIn = c.cutIn;
        action_.actors[0].weaponAnimation = 9;
        units_[0].pilotCutIn = c.pilotCutIn;
        // Reset for each row, since rows that pick no cut-in expect these very values and would
        // otherwise see the previous row's choice.
        scene().cutInSource = 0;
        scene().cutInEntry = -1;
        scene().PrepareAct();
        scene().QueuePreparation();
        EXPECT_EQ(Program(scene().steps), c.program) << c.what;
        EXPECT_EQ(scene().cutInSource, c.source) << c.what;
        EXPECT_EQ(scene().cutInEntry, c.entry) << c.what;
        EXPECT_EQ(scene().leaderActionCode, c.actionCode) << c.what;
        // Both target records' gauges are reached through the defending side's panel.
        EXPECT_EQ(scene().targets[0].panelSide, 1) << c.what;
    }
}

TEST_F(SceneCastingTest, WithTheSkipFlagTheProgramRunsOneStepAFrameUpToItsEnd) {
    OneAct(0, 5);
    scene().PrepareAct();
    scene().leaderActionCode = 0;
    scene().QueueActProgram();
    EXPECT_EQ(Program(scene().steps), (std::vector<uint16_t>{15, 8, 9, 16, 14, 11, 12}));
    GetBtlSystem().flags.Set(kFlagSkipAct, true);
    // Seven steps over nine frames: the step is read before QueueDrawables moves the queue on, and
    // the last one, 12, stays current once reached.
    std::vector<uint16_t> seen;
    for (int frame = 0; frame < 9; ++frame) {
        seen.push_back(scene().CurrentStep());
        scene().QueueDrawables();
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{15, 8, 9, 16, 14, 11, 12, 12, 12}));

    // Without the flag the exchange and the act program stop at their waits.
    GetBtlSystem().flags.Set(kFlagSkipAct, false);
    scene().leaderActionCode = 2;
    scene().QueueExchange();  // nothing for a leader that does not attack
    EXPECT_EQ(scene().CurrentStep(), Telmar::kSceneStepDone);
    scene().QueueActProgram();
    // Compared with the attacking leader's program, action code 2 leaves out steps 14 and 11.
    EXPECT_EQ(Program(scene().steps), (std::vector<uint16_t>{15, 8, 9, 16, 12}));
}

}  // namespace
