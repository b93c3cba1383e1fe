// Robots and their shadows in a playback's world: the walk and its animations, placement, the robot package's
// parameters, and the shadow's size and fade.
#include "battleanim/scene/robot_object.h"

#include <gtest/gtest.h>

#include "support/battle_descriptors_fixture.h"
#include "support/data_folder.h"

#include <list>
#include <vector>

#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/resources/anim_resources.h"
#include "battleanim/playback/battle_animation.h"
#include "battleanim/playback/battle_playback.h"
#include "battleanim/resources/battle_pools.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/playback/battle_world.h"
#include "battle/providers/playback_input.h"
#include "battleanim/scene/shadow_object.h"
#include "battleanim/drawing/sprite_layer.h"
#include "contentkit/anim_package_writer.h"
#include "contentkit/startup_content.h"

namespace {

using Telmar::ObjRobot;

// Sequences 0 to count - 1, each one clip of `length` frames.
contentkit::AnimSetLayout SequencesSet(uint8_t count, uint16_t length) {
    contentkit::AnimSetLayout layout = contentkit::MinimalAnimSet(length);
    layout.sequences.clear();
    layout.clipRefs.clear();
    for (uint8_t s = 0; s < count; ++s) {
        layout.sequences.push_back({s, 0});
        layout.clipRefs.push_back({0, 1});
    }
    return layout;
}

// A robot set: sequences 0 to 5, each one clip of 10 frames.
contentkit::AnimSetLayout RobotSet() { return SequencesSet(6, 10); }

// The world of a map battle whose side-0 background has the ground flag, with robot (0, 0)'s set registered.
class RobotInWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::UseDemoBattleDescriptors());
        ReleaseBattleAnimation();
        BattlePlaybackInput* input = BuildBattleScene();
        input->sides[0].backgroundFlag = 1;
        input->options[kOptActionCount] = 1;
        CreateBattleAnimation();
        ASSERT_NE(GetBattleWorld(), nullptr);
        AnimResourceTable& table = GetSpriteLayer().resources;
        MapAnimResource(table, 0, 0, RegisterAnimResource(table, set_, 0));
        robot_ = Telmar::FindBattleRobot(0, 0);
        ASSERT_NE(robot_, nullptr);
    }
    void TearDown() override {
        ReleaseBattleAnimation();
    }

    // From home (x 0) towards x `distance`: the sequence of the robot's animation on each moving frame.
    std::vector<int> Walk(int distance) {
        robot_->baseX = 0.0f;
        Telmar::PlaceRobot(*robot_, 0, 1);
        robot_->target = robot_->base;
        robot_->target.x = static_cast<int16_t>(distance);
        robot_->state = Telmar::kRobotMoving;
        std::vector<int> sequences;
        for (int frame = 0; frame < 100 && robot_->state == Telmar::kRobotMoving; ++frame) {
            Telmar::UpdateRobotFrame(*robot_);
            sequences.push_back(robot_->Animation() != nullptr ? robot_->Animation()->sequenceNumber : -1);
        }
        return sequences;
    }

    // The current act: side 0's actor in robot slot 0 against one target in slot 1 with `result`.
    static void MakeCurrentAct(BtlAct& act, BattleTargetResult& result) {
        act.action = &CurrentPlaybackInput()->actions[0];
        act.side = 0;
        act.actorCount = 1;
        act.actors[0].robotSlot = 0;
        act.targetCount = 1;
        act.targets[0].robotSlot = 1;
        act.targets[0].record = &result;
        GetBtlSystem().actList.current = &act;
    }

    const std::vector<uint8_t> set_ = contentkit::WriteAnimSet(RobotSet());
    ObjRobot* robot_ = nullptr;
};

TEST_F(RobotInWorldTest, AShortWalkKeepsTheStandingAnimationAndALongOneWalksAndBrakes) {
    Telmar::StartRobotStanding(*robot_);
    ASSERT_NE(robot_->Animation(), nullptr);
    Telmar::SetRobotMove(*robot_, false, false, false, false, false);
    const std::vector<int> shortWalk = Walk(200);
    EXPECT_EQ(shortWalk, std::vector<int>(shortWalk.size(), 1));
    EXPECT_EQ(robot_->state, Telmar::kRobotIdle);
    EXPECT_EQ(robot_->base.x, 200);

    Telmar::SetRobotMove(*robot_, false, false, false, false, false);
    robot_->base.x = 0;
    const std::vector<int> longWalk = Walk(500);
    // Speeds 2, 4, ..., 30 cover 240 in 15 frames; on the 16th 230 are left, below the braking distance 240.
    ASSERT_GE(longWalk.size(), 16u);
    EXPECT_EQ(std::vector<int>(longWalk.begin(), longWalk.begin() + 15), std::vector<int>(15, 4));
    EXPECT_EQ(longWalk[15], 5);
    EXPECT_EQ(robot_->state, Telmar::kRobotIdle);
    EXPECT_EQ(robot_->base.x, 500);
}

TEST_F(RobotInWorldTest, KeepSpeedArrivesAtFullSpeedAndArriveAtOnceJumps) {
    Telmar::StartRobotStanding(*robot_);
    Telmar::SetRobotMove(*robot_, false, true, true, false, false);
    // 240 in 15 frames, then 30 a frame: past 500 on the 24th.
    EXPECT_EQ(Walk(500).size(), 24u);
    EXPECT_EQ(robot_->options.speedIndex, 14);
    EXPECT_EQ(robot_->base.x, 500);

    Telmar::SetRobotMove(*robot_, false, false, false, true, false);
    EXPECT_EQ(Walk(300).size(), 1u);
    EXPECT_EQ(robot_->base.x, 300);
    EXPECT_EQ(robot_->state, Telmar::kRobotIdle);
}

TEST_F(RobotInWorldTest, ATeamOneRobotAtEntryTwoStandsMirrored) {
    Telmar::PlaceRobot(*robot_, 2, -1);
    EXPECT_EQ(robot_->base.x, 64);
    EXPECT_FLOAT_EQ(robot_->base.scaleX, -0.95f);
    EXPECT_FLOAT_EQ(robot_->base.scaleY, 0.95f);
    EXPECT_EQ(robot_->base.y, 64);
    EXPECT_EQ(robot_->base.z, -5);
}

TEST_F(RobotInWorldTest, TheShadowFadesOverAShakeAndAFinish) {
    robot_->shadowWidth = 50;
    robot_->shadowHeight = 30;
    Telmar::StartRobotStanding(*robot_);
    auto* shadow = static_cast<Telmar::ObjShadow*>(robot_->shadowLayer.child);
    ASSERT_NE(shadow, nullptr);
    EXPECT_FLOAT_EQ(shadow->sprite.scaleX, 0.78125f);  // 100 / 128
    EXPECT_EQ(shadow->sprite.z, -32);

    robot_->shakeTotal = 30;
    std::vector<int> alphas;
    for (int c = 30; c >= 0; --c) {
        robot_->shakeCounter = static_cast<uint8_t>(c);
        shadow->Update();
        alphas.push_back(shadow->sprite.colour[3]);
    }
    std::vector<int> expected = {128, 102, 76, 51, 25};
    expected.resize(26, 0);
    for (int a : {25, 51, 76, 102, 128}) expected.push_back(a);
    EXPECT_EQ(alphas, expected);

    // A destruction's finish timer is counted down by the shadow, not while paused, not without ground.
    robot_->finishTimer = 10;
    shadow->Update();
    EXPECT_EQ(robot_->finishTimer, 9);
    EXPECT_EQ(shadow->sprite.colour[3], 38);  // 9 / 30 x 128
    GetBtlSystem().presentationFrozen = 1;
    shadow->Update();
    EXPECT_EQ(robot_->finishTimer, 9);
    GetBtlSystem().presentationFrozen = 0;
    CurrentPlaybackInput()->sides[0].backgroundFlag = 0;
    SpriteLayer& sprites = GetSpriteLayer();
    sprites.Clear();
    const uint32_t free = sprites.pool.freeCount;
    shadow->Update();
    EXPECT_EQ(robot_->finishTimer, 9);
    EXPECT_EQ(sprites.pool.freeCount, free);
}

// A unit layer of the target (member 0) of an act of side 0: its robot is team 1's robot of the target's slot 1.
TEST_F(RobotInWorldTest, AUnitLayerShakesItsGuardingTargetStartsItsDestructionAndMakesItsShadow) {
    BattleTargetResult result;
    result.guardShown = 1;
    BtlAct act;
    MakeCurrentAct(act, result);

    contentkit::AnimSetLayout layout = contentkit::MinimalAnimSet(4);
    contentkit::AnimTrackLayout unit = contentkit::SimpleTrack(129, {1, 0, 0, 0, 10, 0, 0xF6, 0xFF});
    unit.keys[0].events = {contentkit::AnimEventLayout{11, 0, 0, {}},
                           contentkit::AnimEventLayout{1, kResourceExplosion, 0, {0x00010000}}};
    unit.keys.push_back(contentkit::AnimKeyLayout{3, {}, {}, {}});
    layout.clips[0].layers.push_back(unit);
    layout.clips[0].layers.push_back(contentkit::SimpleTrack(130, {1, 0, 0, 0}));
    const std::vector<uint8_t> set = contentkit::WriteAnimSet(layout);
    const std::vector<uint8_t> explosion = contentkit::WriteAnimSet(contentkit::MinimalAnimSet(5));
    AnimResourceTable& table = GetSpriteLayer().resources;
    MapAnimResource(table, kResourceCutIn, 0, RegisterAnimResource(table, set, 0));
    MapAnimResource(table, kResourceExplosion, 1, RegisterAnimResource(table, explosion, 0));

    Telmar::AnmLayer owner;
    Telmar::StartLayerAnimation(owner, {0, 0, kResourceCutIn, 0, 0, 0, 1, 0}, nullptr, 0);
    auto* anim = static_cast<Telmar::ObjAnm*>(owner.child);
    ASSERT_NE(anim, nullptr);
    ObjRobot& target = *Telmar::FindBattleRobot(1, 1);
    EXPECT_EQ(target.target.x, -10);  // kind 129's move target, mirrored for team 1
    EXPECT_EQ(target.target.y, -10);
    auto* shadow = static_cast<Telmar::ObjShadow*>(anim->Layer(2)->child);
    ASSERT_NE(shadow, nullptr);  // kind 130: twice the robot's 50 x 30 shadow, at depth 0
    EXPECT_EQ(shadow->width, 100);
    EXPECT_EQ(shadow->height, 60);
    EXPECT_EQ(shadow->depth, 0);

    anim->Update();
    EXPECT_EQ(target.shakeTotal, 30);  // 0 in the event means 30 frames with a ramp of 14
    EXPECT_EQ(target.shakeRamp, 14);
    EXPECT_EQ(target.shakeCounter, 29);  // the first frame of the shake has run
    EXPECT_EQ(target.displayed.x, -1);   // the shake's first step: base 1, even counter, to the left
    // The destruction started on a robot destroyed (hpState 0, damaged) sets 30 frames, and the shadow of layer 2
    // has counted this frame.
    EXPECT_EQ(target.finishTimer, 29);
    EXPECT_NE(anim->Layer(1)->child, nullptr);
    EXPECT_EQ(anim->Layer(1)->kind8StartDone, 1);

    anim->End();
    EXPECT_FALSE(shadow->IsStarted());
    GetBtlSystem().actList.current = nullptr;
}

TEST_F(RobotInWorldTest, AGroupLayerStartsItsChildByItsConditionAndTheEventsResultTest) {
    BattlePlaybackInput& input = *CurrentPlaybackInput();
    BattleTargetResult result;
    BtlAct act;
    act.action = &input.actions[0];
    act.actorCount = 1;
    act.targetCount = 1;
    act.targets[0].record = &result;
    GetBtlSystem().actList.current = &act;
    const std::vector<uint8_t> child = contentkit::WriteAnimSet(contentkit::MinimalAnimSet(3));
    AnimResourceTable& table = GetSpriteLayer().resources;
    MapAnimResource(table, kResourceCutIn, 0, RegisterAnimResource(table, child, 0));

    struct Case {
        uint8_t condition;   // 1 only with the viewed side's ground, 2 only without
        uint8_t ground;      // the viewed side's background flag
        uint8_t eventFlags;  // bit 2: not when the member's target evaded
        int32_t resultKind;
        bool starts;
    };
    const Case cases[] = {
        {0, 0, 0, kResultDamaged, true},  {1, 0, 0, kResultDamaged, false}, {1, 1, 0, kResultDamaged, true},
        {2, 1, 0, kResultDamaged, false}, {2, 0, 0, kResultDamaged, true},  {0, 1, 4, kResultEvaded, false},
        {0, 1, 4, kResultNoDamage, true},
    };
    std::list<std::vector<uint8_t>> sets;
    for (const Case& c : cases) {
        contentkit::AnimSetLayout layout = contentkit::MinimalAnimSet(4);
        contentkit::AnimTrackLayout group = contentkit::SimpleTrack(1, {0, 0, c.condition, 0});
        group.keys[0].events = {contentkit::AnimEventLayout{2, 0, 0, {uint32_t{c.eventFlags} << 24}}};
        group.keys.push_back(contentkit::AnimKeyLayout{3, {}, {}, {}});
        layout.clips[0].layers.push_back(group);
        MapAnimResource(table, 0, 2, RegisterAnimResource(table, sets.emplace_back(contentkit::WriteAnimSet(layout)), 0));
        input.sides[0].backgroundFlag = c.ground;
        result.resultKind = c.resultKind;

        Telmar::AnmLayer owner;
        owner.identity[5] = kResourceCutIn;
        Telmar::StartLayerAnimation(owner, {0, 0, 0, 2, 0, 0, 1, 0}, nullptr, 0);
        auto* anim = static_cast<Telmar::ObjAnm*>(owner.child);
        ASSERT_NE(anim, nullptr);
        anim->Update();
        EXPECT_EQ(anim->Layer(1)->child != nullptr, c.starts)
            << int(c.condition) << " " << int(c.ground) << " " << int(c.eventFlags) << " " << c.resultKind;
        anim->End();
        ReleaseAnimResource(table, 0, 2);
    }
    GetBtlSystem().actList.current = nullptr;
}

// A unit layer of the actor (member 0) of an act of side 0 starts the opposing robot's animation (resource kind 1)
// with sequence 9, which asks for the target result's mark C. While the view is on the actors of an act with a
// secondary target, the opposing list is the secondary targets: their record is a unit entry, with no result to ask.
TEST_F(RobotInWorldTest, AnOpposingStartAsksTheTargetsResultAndASecondaryTargetStartsWithoutOne) {
    BattleTargetResult result;
    BattleUnitEntry beside{};  // all zero: read as a result it would say "mark C clear"
    BtlAct act;
    MakeCurrentAct(act, result);
    act.secondaryTargets[0].robotSlot = 2;
    act.secondaryTargets[0].record = &beside;
    GetBtlSystem().targetView = 0;

    contentkit::AnimSetLayout layout = contentkit::MinimalAnimSet(4);
    contentkit::AnimTrackLayout unit = contentkit::SimpleTrack(128, {0, 0, 0, 0});
    constexpr uint8_t kSequenceMarkC = 9;
    unit.keys[0].events = {contentkit::AnimEventLayout{1, 1, 0, {uint32_t{kSequenceMarkC}}}};
    unit.keys.push_back(contentkit::AnimKeyLayout{3, {}, {}, {}});
    layout.clips[0].layers.push_back(unit);
    const std::vector<uint8_t> set = contentkit::WriteAnimSet(layout);
    const std::vector<uint8_t> reaction = contentkit::WriteAnimSet(SequencesSet(static_cast<uint8_t>(kSequenceMarkC + 1), 5));
    AnimResourceTable& table = GetSpriteLayer().resources;
    MapAnimResource(table, kResourceCutIn, 0, RegisterAnimResource(table, set, 0));
    MapAnimResource(table, 1, 1, RegisterAnimResource(table, reaction, 0));
    MapAnimResource(table, 1, 2, RegisterAnimResource(table, reaction, 0));

    struct Case {
        int32_t secondaryTargets;
        uint8_t markC;
        bool starts;
    };
    const Case cases[] = {{0, 0, false}, {0, 1, true}, {1, 1, true}, {1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.secondaryTargets << " secondary, mark C " << int{c.markC});
        act.secondaryTargetCount = c.secondaryTargets;
        result.markC = c.markC;
        Telmar::AnmLayer owner;
        Telmar::StartLayerAnimation(owner, {0, 0, kResourceCutIn, 0, 0, 0, 1, 0}, nullptr, 0);
        auto* anim = static_cast<Telmar::ObjAnm*>(owner.child);
        ASSERT_NE(anim, nullptr);
        anim->Update();
        EXPECT_EQ(anim->Layer(1)->child != nullptr, c.starts);
        anim->End();
    }
    GetBtlSystem().actList.current = nullptr;
}

// Robots loading their packages from a robot archive written for the test.
class RobotPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseBattleAnimation();
        BuildObjectPools(GetBtlSystem());
        RelinkPools(GetBtlSystem());
        GetSpriteLayer().Build();
        contentkit::ArchiveWriter archive;
        contentkit::AnimPackageLayout plain;
        plain.mask = 1;
        plain.sets = {contentkit::WriteAnimSet(RobotSet())};
        archive.Add("E0", contentkit::WriteAnimPackage(plain));
        contentkit::AnimPackageLayout sized = plain;
        sized.params = {1, 40, 20, 1, 10};
        archive.Add("E1", contentkit::WriteAnimPackage(sized));
        std::string error;
        ASSERT_TRUE(archive.WriteFile(data_.Dir() / contentkit::GamePathToRelative("DATA\\BTLC\\RB00.cpk"), error))
            << error;
        testsupport::DataFolder::RestartFileLayer();
    }
    void TearDown() override {
        robot_.End();
        GetSpriteLayer().resources.Clear();
    }

    // Loads entry `entry` as robot (team 1, slot 2) would.
    bool Load(int16_t entry) {
        entry_ = entry;
        robot_.Init(1, 2);
        robot_.Start(&robot_);
        robot_.packageEntry = &entry_;
        robot_.state = Telmar::kRobotStartLoad;
        for (int frame = 0; frame < 500 && robot_.state != Telmar::kRobotIdle; ++frame) {
            robot_.Update();
            PumpFileLoadOnce();
        }
        return robot_.state == Telmar::kRobotIdle;
    }

    testsupport::DataFolder data_;
    ObjRobot robot_;
    int16_t entry_ = 0;
};

TEST_F(RobotPackageTest, TheHeaderGivesTheShadowAndHomeOrTheDefaults) {
    ASSERT_TRUE(Load(0));
    EXPECT_EQ(robot_.shadowWidth, 50);
    EXPECT_EQ(robot_.shadowHeight, 30);
    EXPECT_FLOAT_EQ(robot_.baseX, 256.0f);
    EXPECT_EQ(robot_.base.x, -256);  // team 1 stands mirrored
    EXPECT_FLOAT_EQ(robot_.base.scaleX, -1.0f);
    EXPECT_EQ(robot_.base.y, 80);
    const AnimResource* resource = FindAnimResource(GetSpriteLayer().resources, 1, 2);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->textureSet, 5);  // team x 3 + slot

    robot_.End();  // its set goes with its bytes
    EXPECT_EQ(FindAnimResource(GetSpriteLayer().resources, 1, 2), nullptr);
    ASSERT_TRUE(Load(1));
    EXPECT_EQ(robot_.shadowWidth, 40);
    EXPECT_EQ(robot_.shadowHeight, 20);
    EXPECT_EQ(robot_.packageFlag, 1);
    EXPECT_FLOAT_EQ(robot_.baseX, 80.0f);
}

}  // namespace
