#include "battleanim/playback/battle_world.h"

#include <gtest/gtest.h>

#include "support/battle_descriptors_fixture.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/boot/frame_clock.h"
#include "app/files/file_loader.h"
#include "app/input/input_manager.h"
#include "app/movie/movie_playback.h"
#include "app/movie/movie_table.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "base/memory.h"
#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/resources/anim_resources.h"
#include "battleanim/playback/battle_animation.h"
#include "battleanim/playback/battle_demo.h"
#include "battleanim/playback/battle_playback.h"
#include "battleanim/window/battle_quotes.h"
#include "battleanim/window/battle_screen_text.h"
#include "battleanim/resources/battle_system.h"
#include "battle/providers/playback_input.h"
#include "battleanim/drawing/screen_layers.h"
#include "battleanim/scene/sprite_adjusters.h"
#include "battleanim/drawing/sprite_layer.h"
#include "battleanim/drawing/texture_banks.h"
#include "battleanim/demo_battle_fixture.h"
#include "contentkit/anim_package_writer.h"
#include "contentkit/movie_writer.h"
#include "support/worker_wait.h"

namespace {

uint64_t ActionBit(int action) { return uint64_t{1} << action; }

// Unit 0 (side 0) attacks unit 1 (side 1): record 0 opens the battle, record 1 is the attack.
void FillOneAction(BattlePlaybackInput& input, int32_t damage) {
    BattleUnitEntry* attacker = AddUnitEntry(input);
    BattleUnitEntry* defender = AddUnitEntry(input);
    attacker->hp = 3000;
    attacker->en = 100;
    defender->maxHp = 4000;
    defender->hp = 2000;
    defender->en = 80;

    PlaybackAction& opening = input.actions[0];
    opening.side = 0;
    BattleActorEntry* opener = AddActorEntry(opening);
    opener->unit = attacker;
    opener->actionCode = 1;  // the opening only shows its units

    PlaybackAction& attack = input.actions[1];
    attack.side = 0;
    BattleActorEntry* actor = AddActorEntry(attack);
    actor->unit = attacker;
    actor->enCost = 30;
    actor->weaponAnimation = 0;
    BattleTargetResult* result = AddTargetResult(attack);
    result->unit = defender;
    result->damage = damage;
    input.options[kOptActionCount] = 2;
}

// A battle's world with the demo set's battle archives in the data folder.
class BattleWorldTest : public battleanimtest::DemoBattleDataTest {
protected:
    void SetUp() override {
        DemoBattleDataTest::SetUp();
        if (HasFatalFailure()) return;
        Reset();
    }
    void TearDown() override {
        Reset();
        GetInputManager().enabled = 0;
        Draw2DTest::TearDown();
    }
    // The battle's effects and voices queued in the sound manager are dropped with it.
    static void Reset() {
        ReleaseBattleAnimation();
        GetSoundManager().Reset();
        ResetMovieState();
        GetInputManager().enabled = 1;
        GetInputManager().held = 0;
        GetInputManager().triggered = 0;
        SetFrameRate(1);
    }

    // A map battle as the main sequence starts it.
    static Telmar::ObjWorld& StartBattle(int32_t damage = 500) {
        BattlePlaybackInput* input = BuildBattleScene();
        FillOneAction(*input, damage);
        CreateBattleAnimation();
        return *GetBattleWorld();
    }
    static PlaybackFlags& Flags() { return GetBtlSystem().flags; }
    // One frame of the game: the file layer's step, then the playback's.
    static int Frame() {
        PumpFileLoadOnce();
        return AdvancePlayback(BattlePlaybackState());
    }
    // The world's steps, one for each entry of its program it stands on, until it finishes (3000 frames at most).
    static std::vector<uint16_t> TraceSteps(const Telmar::ObjWorld& world) {
        std::vector<uint16_t> steps;
        int entry = -1;
        for (int frames = 0; world.finished == 0 && frames < 3000; ++frames) {
            if (entry != world.steps.currentIndex) {
                steps.push_back(world.steps.Current().step);
                entry = world.steps.currentIndex;
            }
            Frame();
        }
        return steps;
    }
    // Frames until the world stands on `step`; false when it does not within 500 frames.
    static bool RunToStep(uint16_t step) {
        for (int i = 0; i < 500; ++i) {
            if (GetBattleWorld()->steps.Current().step == step) return true;
            Frame();
        }
        return false;
    }
};

TEST_F(BattleWorldTest, AOneActionBattleOpensActsEndsAndReturnsOneFourFramesAfterFinishing) {
    const int registered = CountRegisteredAllocations();
    Telmar::ObjWorld& world = StartBattle();
    EXPECT_EQ(GetTextureBankCount(), 13);
    EXPECT_EQ(CountRegisteredAllocations(), registered + 2);  // the world block and the texture-set table
    EXPECT_EQ(BattlePlaybackState(), kPlaybackRunning);
    EXPECT_FLOAT_EQ(GetBattleFadeLevel(), 1.0f);

    const BtlActList& acts = GetBtlSystem().actList;
    ASSERT_EQ(acts.count, 3u);
    EXPECT_EQ(acts.acts[0].kind, 0);
    EXPECT_EQ(acts.acts[1].kind, 1);
    EXPECT_EQ(acts.acts[2].kind, 2);
    EXPECT_TRUE(world.teams[0].slots[2].robot.IsStarted());

    // The opening loads both backgrounds and the window, fades in and builds the opening act; that act shows its
    // leader and goes on to the attack, whose acting phase ends in the reaction phase, and the fade-out and the end
    // request close the playback: the closing act is never made current. Each step is listed once however many
    // frames it waits.
    std::vector<uint16_t> steps;
    int frames = 0;
    int entry = -1;
    while (world.finished == 0 && frames < 2000) {
        if (entry != world.steps.currentIndex || steps.back() != world.steps.Current().step) {
            steps.push_back(world.steps.Current().step);
            entry = world.steps.currentIndex;
        }
        EXPECT_EQ(Frame(), 0);
        ++frames;
    }
    EXPECT_EQ(steps, (std::vector<uint16_t>{13, 13, 5, 22, 8,                                       // opening
                                            6, 0, 11, 1, 2, 3, 12, 26, 24, 36, 14, 15, 8,           // opening act
                                            6, 0, 11, 1, 2, 3, 12, 26, 24, 36, 14, 15, 25, 37,      // attack
                                            38, 39, 41, 21, 42}));                                  // reaction, end
    EXPECT_EQ(acts.current, &acts.acts[1]);
    EXPECT_EQ(BattlePlaybackState(), kPlaybackCountdown);

    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), 0) << "countdown frame " << i;
    EXPECT_TRUE(world.teams[1].slots[0].robot.IsStarted());
    EXPECT_EQ(Frame(), 1);
    EXPECT_FALSE(world.teams[1].slots[0].robot.IsStarted());
    EXPECT_FALSE(world.scene.IsStarted());

    ReleaseBattleAnimation();

    // The main sequence's step: the same frames, and on the last one everything is released.
    StartBattle();
    int stepped = 1;
    while (!StepBattleAnimation() && stepped < 2000) {
        PumpFileLoadOnce();
        ++stepped;
    }
    EXPECT_LT(stepped, 2000);
    EXPECT_EQ(GetBattleWorld(), nullptr);
    EXPECT_EQ(CurrentPlaybackInput(), nullptr);
    EXPECT_EQ(GetTextureBankCount(), 0);
    EXPECT_EQ(CountRegisteredAllocations(), registered);
    EXPECT_FLOAT_EQ(GetBattleFadeLevel(), 0.0f);
}

TEST_F(BattleWorldTest, TheWindowLoadsItsTextsAndThePanelsShowTheAttackersAndTheTargetsValues) {
    Telmar::ObjWorld& world = StartBattle(500);
    const BtlActList& acts = GetBtlSystem().actList;
    int frames = 0;
    while (!(acts.current == &acts.acts[1] && world.scene.CurrentStep() == Telmar::kSceneStepPrepared) &&
           frames < 2000) {
        Frame();
        ++frames;
    }
    ASSERT_LT(frames, 2000);
    // The common archive of the game's language came in before the window started.
    EXPECT_TRUE(world.window.IsStarted());
    EXPECT_STREQ(world.window.GetSkillName(1), "Skill JP0 1");
    EXPECT_STREQ(world.window.GetQuoteText(16), "");

    // Side 0 attacks: its panel shows the leader's 3000 HP and EN 100 less the weapon's 30; side 1's panel the
    // target's 2000 HP less 500 of 4000.
    const Telmar::UnitPanel& attacker = world.scene.panels[0];
    const Telmar::UnitPanel& defender = world.scene.panels[1];
    EXPECT_EQ(attacker.gauges[0].maximum, 5000);
    EXPECT_EQ(attacker.gauges[0].start, 3000);
    EXPECT_EQ(attacker.gauges[1].start, 100);
    EXPECT_EQ(attacker.gauges[1].end, 70);
    EXPECT_EQ(defender.gauges[0].maximum, 4000);
    EXPECT_EQ(defender.gauges[0].start, 2000);
    EXPECT_EQ(defender.gauges[0].end, 1500);
    EXPECT_NE(attacker.plate.child, nullptr);
    EXPECT_EQ(world.scene.targets[0].panelSide, 1);

    // By the reaction the attacker's EN gauge has started and the window rests in place.
    while (world.steps.Current().step != 37 && frames < 2000) {
        Frame();
        ++frames;
    }
    EXPECT_NE(attacker.gauges[1].state, 0);
    EXPECT_FLOAT_EQ(world.window.slide, 0.0f);
}

TEST_F(BattleWorldTest, RootEventsHideAndShowTheFacePanelAndSlideTheSidePanels) {
    Telmar::ObjWorld& world = StartBattle();
    while (!world.window.IsStarted() && Frame() == 0) {
    }
    ASSERT_TRUE(world.window.IsStarted());
    // A clip whose root keys carry, one frame apart: 21, 22, 17 and 18.
    contentkit::AnimSetLayout layout = contentkit::MinimalAnimSet(8);
    contentkit::AnimTrackLayout& root = layout.clips[0].layers[0];
    root.keys[0].events = {contentkit::AnimEventLayout{21, 0, 0, {}}};
    for (uint16_t frame = 1; frame <= 3; ++frame) {
        const uint8_t opcode = frame == 1 ? 22 : frame == 2 ? 17 : 18;
        root.keys.push_back(contentkit::AnimKeyLayout{frame, {}, {}, {contentkit::AnimEventLayout{opcode, 0, 0, {}}}});
    }
    const std::vector<uint8_t> set = contentkit::WriteAnimSet(layout);
    AnimResourceTable& table = GetSpriteLayer().resources;
    const uint8_t entry = RegisterAnimResource(table, set, 3);
    ASSERT_NE(entry, kNoAnimResource);
    MapAnimResource(table, kResourceBarrier, 2, entry);
    Telmar::AnmLayer owner;
    Telmar::StartLayerAnimation(owner, {0, 0, kResourceBarrier, 2, 0, 0, 1, 0}, &world, 0);
    ASSERT_NE(owner.child, nullptr);

    std::vector<bool> shown;
    std::vector<int> speeds;
    for (int frame = 0; frame < 4; ++frame) {
        owner.child->Update();
        shown.push_back(world.window.facePanel.Shown());
        speeds.push_back(world.scene.panels[1].slideSpeed);
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(speeds, (std::vector<int>{0, 0, 8, -8}));
    Telmar::EndLayerAnimation(owner);
    world.scene.ResetFaceCounters();
    EXPECT_EQ(world.scene.panels[0].slideSpeed, 0);
}

TEST_F(BattleWorldTest, PlaybackBeginGivesUnitsWeaponsAndSidesTheirAttributeSets) {
    BattlePlaybackInput* input = BuildBattleScene();
    FillOneAction(*input, 500);
    BattleUnitEntry& attacker = input->units[0];
    attacker.robotNumber = 2;
    for (int16_t number : {10, 11}) AddWeaponEntry(attacker)->number = number;  // a combination: adds 12 and 13
    AddWeaponEntry(input->units[1])->number = 4;
    input->sides[1].backgroundNumber = 3;
    CreateBattleAnimation();

    EXPECT_EQ(attacker.attributes.category, 1);
    EXPECT_EQ(attacker.attributes.bits[1], 0x1u);
    ASSERT_EQ(attacker.weaponCount, 3);
    EXPECT_EQ(attacker.weapons[2].number, 12);
    ASSERT_EQ(attacker.secondListCount, 1);
    EXPECT_EQ(attacker.secondList[0].number, 13);
    EXPECT_EQ(input->units[1].weapons[0].attributes.bits[0], 0x10u);
    EXPECT_EQ(input->sides[1].background.category, 3);
    EXPECT_EQ(input->sides[0].background.category, 0);
}

TEST_F(BattleWorldTest, TheSheetRowAdjusterMovesTheSourceRowsByTheWorldsOffset) {
    Telmar::ObjWorld& world = StartBattle();
    world.sheetRowOffset = 96;  // the cut-in banner's variant 2
    LibGpu::Sprite sprite;
    sprite.rectA = {0, 10, 64, 58};
    for (int n : {0, 1, 2, 8, -1}) ApplySpriteAdjuster(n, sprite);
    EXPECT_EQ(sprite.rectA, (std::array<uint16_t, 4>{0, 10, 64, 58}));
    ApplySpriteAdjuster(3, sprite);
    EXPECT_EQ(sprite.rectA, (std::array<uint16_t, 4>{0, 106, 64, 154}));
}

TEST_F(BattleWorldTest, AFinalActionEndsWithTheActingUnitsRestoredAndNoReaction) {
    BattlePlaybackInput* input = BuildBattleScene();
    FillOneAction(*input, 500);
    input->actions[1].finalFlag = 1;
    input->actions[1].targets[0].resultKind = kResultDamaged;
    CreateBattleAnimation();
    Telmar::ObjWorld& world = *GetBattleWorld();
    const std::vector<uint16_t> steps = TraceSteps(world);
    EXPECT_EQ(steps, (std::vector<uint16_t>{13, 13, 5, 22, 8, 6, 0, 11, 1, 2, 3, 12, 26, 24, 36, 14, 15, 8,
                                            6, 0, 11, 1, 2, 3, 12, 26, 24, 36, 14, 15, 40, 41, 21, 42}));
    EXPECT_EQ(GetBtlSystem().presentationFrozen, 1);
    // The scene released the act ({5, 0}) and stands idle.
    EXPECT_EQ(world.scene.CurrentStep(), 0);
    EXPECT_EQ(world.scene.weaponLoader.data, nullptr);
}

TEST_F(BattleWorldTest, ALeaderThatDoesNotAttackAndASecondaryTargetTakeTheirOwnWays) {
    // The attack's leader does not attack (action code 1): no effect loads, no reaction; the closing follows. A
    // leader that attacks a target with a secondary target beside it: the multi-target reaction (43) comes first.
    enum Case { kNoAttack, kSecondary };
    struct Row {
        Case kind;
        std::vector<uint16_t> attackAct;
    };
    const Row rows[] = {
        {kNoAttack, {6, 0, 11, 1, 2, 3, 12, 26, 24, 36, 14, 15, 21, 42}},
        {kSecondary, {6, 0, 11, 1, 2, 3, 3, 12, 26, 24, 36, 14, 15, 25, 43, 20, 23, 32, 30, 31, 16, 21, 37, 38, 39, 41,
                      21, 42}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        Reset();
        BattlePlaybackInput* input = BuildBattleScene();
        FillOneAction(*input, 500);
        PlaybackAction& attack = input->actions[1];
        if (row.kind == kNoAttack) {
            attack.actors[0].actionCode = 1;
        } else {
            BattleUnitEntry* beside = AddUnitEntry(*input);
            beside->hp = 1500;
            *AddSecondaryTarget(attack.secondary) = beside;
            attack.secondary.leader = attack.targets[0].unit;
        }
        CreateBattleAnimation();
        Telmar::ObjWorld& world = *GetBattleWorld();
        const std::vector<uint16_t> steps = TraceSteps(world);
        std::vector<uint16_t> expected{13, 13, 5, 22, 8, 6, 0, 11, 1, 2, 3, 12, 26, 24, 36, 14, 15, 8};
        expected.insert(expected.end(), row.attackAct.begin(), row.attackAct.end());
        EXPECT_EQ(steps, expected);
        // Only an attacking leader loads a weapon animation.
        EXPECT_EQ(world.scene.leaderActionCode, row.kind == kNoAttack ? 1 : 0);
    }
}

// A quote record whose quote kinds 0 to 33 each offer one candidate without conditions, except the kinds in
// `without`, which offer none; kind k's quote is one line of voice 100 + k, so the line a role holds names the kind
// that was asked for it. The class quote kinds (32 and 33) carry class `quoteClass`.
std::vector<uint8_t> QuoteKindRecord(const std::vector<int>& without, uint8_t quoteClass = 0) {
    constexpr int kKinds = 34;
    constexpr int kClassKinds = 32;
    constexpr uint8_t kNoExtraGroup = 8;
    std::vector<uint8_t> out{4, kKinds, 0, 0, kKinds, 0, 1, 0};  // version, kinds, no conditions or overrides
    for (int k = 0; k < kKinds; ++k) {
        const bool offered = std::find(without.begin(), without.end(), k) == without.end();
        const auto group = static_cast<uint8_t>(k >= kClassKinds ? quoteClass << 5 | kNoExtraGroup : kNoExtraGroup);
        out.insert(out.end(), {static_cast<uint8_t>(k), 0, static_cast<uint8_t>(offered ? 1 : 0), group});
    }
    for (int k = 0; k < kKinds; ++k) out.insert(out.end(), {0, 0, 1, 0, static_cast<uint8_t>(k), 0, 1, 0});
    for (int k = 0; k < kKinds; ++k) out.insert(out.end(), {static_cast<uint8_t>(100 + k), 0, 0, 0, 0, 0, 0, 0});
    return out;
}

// The quote kinds an act's plan asked for, by speaker (-1 none): the attack's quote plan runs over `leader` for the
// acting side and `target` for the other, the frame the attack act's program ends.
std::array<int, 4> PlanQuoteKinds(Telmar::ObjWorld& world, const std::vector<uint8_t>& leader,
                                  const std::vector<uint8_t>& target, int (*frame)()) {
    const BtlActList& acts = GetBtlSystem().actList;
    for (int frames = 0; !(acts.current == &acts.acts[1] && world.steps.Current().step == 12); ++frames) {
        if (frames >= 2000) return {-2, -2, -2, -2};
        frame();
    }
    std::vector<uint8_t> leaderRecord = leader;
    std::vector<uint8_t> targetRecord = target;
    QuoteSet leaderQuotes, targetQuotes;
    BindQuoteRecord(leaderRecord, leaderQuotes);
    BindQuoteRecord(targetRecord, targetQuotes);
    Telmar::ObjScene& scene = world.scene;
    scene.quotes.sets[0][0] = &leaderQuotes;
    scene.quotes.sets[1][0] = &targetQuotes;
    scene.quotes.displays = {};
    frame();
    std::array<int, 4> kinds{};
    for (size_t speaker = 0; speaker < kinds.size(); ++speaker) {
        const QuoteDisplay& display = scene.quotes.displays[speaker];
        kinds[speaker] = display.lineCount == 0 ? -1 : display.lines[0].voice - 100;
    }
    scene.quotes.sets = {};
    return kinds;
}

// As QuoteKindRecord, with kind 20's one candidate under a story-flag condition: bit `bit` of the story-flag row set.
std::vector<uint8_t> StoryFlagQuoteRecord(uint8_t bit) {
    constexpr int kKinds = 34;
    constexpr int kLeaderKind = 20;
    std::vector<uint8_t> out = QuoteKindRecord({});
    out[2] = 1;  // one condition
    const std::size_t candidates = 8 + 4 * kKinds;
    out[candidates + 8 * kLeaderKind + 1] = 1;  // condition 0, one condition
    const std::size_t conditions = candidates + 8 * kKinds;
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(conditions), {2, 0, 0, 0, 0, 0, bit, 0});
    return out;
}

// A battle's quotes read the game's flags as their story flags: the presentation key (the scenario group of a map
// battle) names the row, 96 flags to a row. Key 2 reads flags 192 to 287; bit 5 of it is game flag 197.
TEST_F(BattleWorldTest, StoryFlagQuotesReadTheGameFlagsOfTheKeysRow) {
    struct Row {
        std::vector<int> flags;
        int leaderKind;  // -1: the quote's condition failed
    };
    const Row rows[] = {{{}, -1}, {{5}, -1}, {{196, 198}, -1}, {{197}, 20}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "flags set " << row.flags.size());
        Reset();
        for (int flag : row.flags) GameFlagSet(flag);
        BattlePlaybackInput* input = BuildBattleScene();
        FillOneAction(*input, 500);
        input->actions[1].actors[0].actionCode = 1;  // the leader asks for kind 20 alone
        input->options[kOptPresentationValue20] = 2;
        CreateBattleAnimation();
        const std::array<int, 4> kinds = PlanQuoteKinds(*GetBattleWorld(), StoryFlagQuoteRecord(5), QuoteKindRecord({}),
                                                        &Frame);
        EXPECT_EQ(kinds[0], row.leaderKind);
        for (int flag : row.flags) GameFlagClear(flag);
    }
}

TEST_F(BattleWorldTest, ALeaderThatDoesNotAttackAsksOnlyForItsOwnQuoteKinds) {
    // Action code 2 asks for kind 22, code 3 for kind 21, each falling back to kind 20 when the leader's quotes offer
    // none; code 1 asks for kind 20 alone. No class quote (kind 32) for speaker 1 and no attack kinds 0 to 4; the
    // target's side still gets kind 23 (speaker 2) and its reaction kind (speaker 3): 500 damage leaves the target
    // 1500 of 4000 HP, between a quarter and three quarters, hpState 2: kind 10.
    struct Row {
        uint8_t actionCode;
        std::vector<int> without;  // kinds the leader's quotes do not offer
        int leaderKind;
    };
    const Row rows[] = {
        {1, {}, 20}, {2, {}, 22}, {2, {22}, 20}, {3, {}, 21}, {3, {21}, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "code " << int{row.actionCode} << " without " << row.without.size());
        Reset();
        BattlePlaybackInput* input = BuildBattleScene();
        FillOneAction(*input, 500);
        input->actions[1].actors[0].actionCode = row.actionCode;
        CreateBattleAnimation();
        Telmar::ObjWorld& world = *GetBattleWorld();
        EXPECT_EQ(PlanQuoteKinds(world, QuoteKindRecord(row.without), QuoteKindRecord({}), &Frame),
                  (std::array<int, 4>{row.leaderKind, -1, 23, 10}));
        // The act goes on without an exchange or a reaction.
        EXPECT_EQ(TraceSteps(world), (std::vector<uint16_t>{26, 24, 36, 14, 15, 21, 42}));
    }
}

TEST_F(BattleWorldTest, AnAttackingLeadersQuotePlanFollowsItsClassTheBannerAndTheTargetsResult) {
    // The leader's class quote is kind 32 + the entry's quote class (speaker 1); the class c that quote carries
    // picks the leader's line (speaker 0): banner 2 or 3 asks that kind, otherwise kind c + 4 when c < 4, else kind
    // 1 for banner 1 (falling back to 0) and kind 0 for any other banner. Speaker 2 is kind 23. The target's line
    // (speaker 3) follows its result: damaged by hit state (destroyed 8, below a quarter 9, below three quarters
    // 10, at most 50 damage 11), no damage (second defence 13, a barrier 16 or else 15, 15), evaded (a guard 14 or
    // else 13, 13). The target has 2000 of 4000 HP.
    struct Row {
        const char* what;
        uint8_t quoteClass;  // the leader entry's
        uint8_t c;           // the class its class quotes carry
        int32_t banner;
        std::vector<int> leaderWithout;
        int32_t resultKind;
        int32_t damage;
        uint8_t barrier, guard, secondDefence;
        std::vector<int> targetWithout;
        std::array<int, 4> kinds;
    };
    const Row rows[] = {
        {"class 0", 0, 0, 0, {}, kResultDamaged, 500, 0, 0, 0, {}, {4, 32, 23, 10}},
        {"quote class 1 asks kind 33", 1, 2, 0, {}, kResultDamaged, 500, 0, 0, 0, {}, {6, 33, 23, 10}},
        {"banner 2", 0, 0, 2, {}, kResultDamaged, 500, 0, 0, 0, {}, {2, 32, 23, 10}},
        {"banner 3", 0, 1, 3, {}, kResultDamaged, 500, 0, 0, 0, {}, {3, 32, 23, 10}},
        {"banner 1, c 1", 0, 1, 1, {}, kResultDamaged, 500, 0, 0, 0, {}, {5, 32, 23, 10}},
        {"banner 1, c 4", 0, 4, 1, {}, kResultDamaged, 500, 0, 0, 0, {}, {1, 32, 23, 10}},
        {"banner 1, c 4, no kind 1", 0, 4, 1, {1}, kResultDamaged, 500, 0, 0, 0, {}, {0, 32, 23, 10}},
        {"banner 0, c 4", 0, 4, 0, {}, kResultDamaged, 500, 0, 0, 0, {}, {0, 32, 23, 10}},
        {"destroyed", 0, 0, 0, {}, kResultDamaged, 2000, 0, 0, 0, {}, {4, 32, 23, 8}},
        {"below a quarter", 0, 0, 0, {}, kResultDamaged, 1100, 0, 0, 0, {}, {4, 32, 23, 9}},
        {"a scratch", 0, 0, 0, {}, kResultDamaged, 50, 0, 0, 0, {}, {4, 32, 23, 11}},
        {"no damage, second defence", 0, 0, 0, {}, kResultNoDamage, 0, 1, 0, 1, {}, {4, 32, 23, 13}},
        {"no damage, barrier", 0, 0, 0, {}, kResultNoDamage, 0, 1, 0, 0, {}, {4, 32, 23, 16}},
        {"no damage, barrier, no kind 16", 0, 0, 0, {}, kResultNoDamage, 0, 1, 0, 0, {16}, {4, 32, 23, 15}},
        {"no damage", 0, 0, 0, {}, kResultNoDamage, 0, 0, 0, 0, {}, {4, 32, 23, 15}},
        {"evaded with a guard", 0, 0, 0, {}, kResultEvaded, 0, 0, 1, 0, {}, {4, 32, 23, 14}},
        {"evaded with a guard, no kind 14", 0, 0, 0, {}, kResultEvaded, 0, 0, 1, 0, {14}, {4, 32, 23, 13}},
        {"evaded", 0, 0, 0, {}, kResultEvaded, 0, 0, 0, 0, {}, {4, 32, 23, 13}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reset();
        BattlePlaybackInput* input = BuildBattleScene();
        FillOneAction(*input, row.damage);
        PlaybackAction& attack = input->actions[1];
        attack.actors[0].quoteClass = row.quoteClass;
        attack.bannerCode = row.banner;
        BattleTargetResult& result = attack.targets[0];
        result.resultKind = row.resultKind;
        result.barrierShown = row.barrier;
        result.guardShown = row.guard;
        result.secondDefence = row.secondDefence;
        CreateBattleAnimation();
        EXPECT_EQ(PlanQuoteKinds(*GetBattleWorld(), QuoteKindRecord(row.leaderWithout, row.c),
                                 QuoteKindRecord(row.targetWithout), &Frame),
                  row.kinds);
    }
}

TEST_F(BattleWorldTest, ARobotAnEarlierActOfItsSideLeftMovingDoesNotHoldTheNextAct) {
    // The opening (side 0) shows unit 0; the attack (side 0 again) is unit 2's on unit 1, so unit 0's robot, which
    // the opening set walking, is not cast for it. The world waits for every robot of the scene to stand idle before
    // the attack's preparation: the robot left out must still be walked home, or the battle never goes on.
    BattlePlaybackInput* input = BuildBattleScene();
    FillOneAction(*input, 500);
    BattleUnitEntry* attacker = AddUnitEntry(*input);
    attacker->hp = 2500;
    attacker->en = 90;
    input->actions[1].actors[0].unit = attacker;
    CreateBattleAnimation();
    Telmar::ObjWorld& world = *GetBattleWorld();
    // The attack loads two robots' models (step 3 twice): unit 2's and unit 1's.
    const std::vector<uint16_t> expected{13, 13, 5, 22, 8,                                     // opening
                                         6, 0, 11, 1, 2, 3, 12, 26, 24, 36, 14, 15, 8,         // opening act
                                         6, 0, 11, 1, 2, 3, 3, 12, 26, 24, 36, 14, 15, 25, 37,  // attack
                                         38, 39, 41, 21, 42};                                  // reaction, end
    EXPECT_EQ(TraceSteps(world), expected);
    EXPECT_EQ(world.finished, 1);
}

TEST_F(BattleWorldTest, OnlyTheFirstTargetsCaptionsReachTheLabels) {
    // With two targets each record has its caption set; the text layer has the labels of one group, the first
    // target's. The second target's captions must not overwrite them.
    StartBattle();
    ASSERT_TRUE(RunToStep(kStepBuildAct));
    Telmar::ObjWorld& world = *GetBattleWorld();
    world.input->options[kOptCaptions] = 1;
    Telmar::ObjScene& scene = world.scene;
    const char* const texts[] = {"first", "second"};
    for (size_t i = 0; i < 2; ++i) {
        Telmar::CaptionSet& captions = scene.targets[i].captions;
        captions.ResetForSide(false);
        captions.Add(nullptr, texts[i], 0, 3);
        captions.Start();
        for (int step = 0; step < 5; ++step) captions.Step();  // the caption's label shows from its fourth step
    }
    for (int i = 0; i < kCaptionLabels; ++i) GetCaptionLabel(0, i)->text = nullptr;
    scene.PlaceFacesForCaptions();
    EXPECT_STREQ(GetCaptionLabel(0, 0)->text, "first");
    for (Telmar::SceneTargetRecord& record : scene.targets) record.captions.Release();
}

TEST_F(BattleWorldTest, ADemoEndRequestEndsThePlaybackWithTwo) {
    StartBattle();
    ASSERT_TRUE(RunToStep(kStepBuildAct));
    Flags().Set(kFlagDemoEnd, true);
    EXPECT_EQ(Frame(), 0);  // the end latch
    EXPECT_TRUE(Flags().IsSet(kFlagEndLatch));
    EXPECT_EQ(GetBattleWorld()->finished, 0);
    EXPECT_EQ(Frame(), 0);  // finished
    EXPECT_EQ(GetBattleWorld()->finished, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(), 2);
}

TEST_F(BattleWorldTest, ACancelDuringALoadFinishesOnlyOnceTheLoadIsDoneAndTheMovieIdle) {
    Telmar::ObjWorld& world = StartBattle();
    AdvancePlayback(BattlePlaybackState());  // team 0's background starts loading; the file layer is not pumped
    ASSERT_EQ(world.steps.Current().step, kStepTeamBackground);
    ASSERT_TRUE(Flags().IsSet(kFlagLoading));
    // A cut-in movie plays: the player holds it as long as no movie update lets it go on.
    PlayMovie(-1, 0.0f, 0);
    GetSpriteLayer().movieState = MovieLayer::kPlaying;

    GetInputManager().triggered = ActionBit(kActionCancel);
    AdvancePlayback(BattlePlaybackState());
    GetInputManager().triggered = 0;
    EXPECT_TRUE(Flags().IsSet(kFlagCancel));
    EXPECT_TRUE(Flags().IsSet(kFlagEndLatch));
    EXPECT_EQ(GetSpriteLayer().movieState, MovieLayer::kStopping);  // the cut-in movie is stopped

    for (int i = 0; i < 5; ++i) AdvancePlayback(BattlePlaybackState());
    EXPECT_EQ(world.finished, 0);
    for (int i = 0; i < 200 && Flags().IsSet(kFlagLoading); ++i) Frame();  // the load comes in
    ASSERT_FALSE(Flags().IsSet(kFlagLoading));
    for (int i = 0; i < 5; ++i) AdvancePlayback(BattlePlaybackState());
    EXPECT_EQ(world.finished, 0);  // the movie still plays out

    ResetMovieState();  // the next loading step may have begun a load: the end waits for it too
    for (int i = 0; i < 200 && world.finished == 0; ++i) Frame();
    EXPECT_EQ(world.finished, 1);
    EXPECT_FALSE(Flags().IsSet(kFlagLoading));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(), 1);
}

TEST_F(BattleWorldTest, SkipBattlePressedTwiceLeavesTheSkipFlagClear) {
    StartBattle();
    GetInputManager().triggered = ActionBit(kActionSkipBattle);
    Frame();
    EXPECT_TRUE(Flags().IsSet(kFlagSkipAct));
    Frame();
    EXPECT_FALSE(Flags().IsSet(kFlagSkipAct));
    GetInputManager().triggered = 0;
    Frame();
    EXPECT_FALSE(Flags().IsSet(kFlagSkipAct));
}

TEST_F(BattleWorldTest, TheTitleOptionAndTheNoInputOptionIgnoreThePlayer) {
    for (int option : {kOptTitle, kOptNoInput}) {
        Reset();
        BattlePlaybackInput* input = BuildBattleScene();
        FillOneAction(*input, 500);
        input->options[static_cast<size_t>(option)] = 1;
        CreateBattleAnimation();
        GetInputManager().triggered = ActionBit(kActionCancel) | ActionBit(kActionSkipBattle);
        GetInputManager().held = ActionBit(kActionTurbo);
        Frame();
        EXPECT_FALSE(Flags().IsSet(kFlagCancel)) << option;
        EXPECT_FALSE(Flags().IsSet(kFlagSkipAct)) << option;
        EXPECT_FALSE(Flags().IsSet(kFlagFastForward)) << option;
    }
}

TEST_F(BattleWorldTest, AStepNumberOf45FreezesTheFrame) {
    Telmar::ObjWorld& world = StartBattle();
    world.steps.Reset();
    world.steps.Push(kWorldSteps, 0);
    world.endRequested = 1;  // would finish the world on any frame that gets that far
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(world.finished, 0);
    EXPECT_EQ(BattlePlaybackState(), kPlaybackRunning);

    world.steps.Reset();
    world.steps.Push(kStepFadeIn, 0);
    Frame();
    EXPECT_EQ(world.finished, 1);
}

TEST_F(BattleWorldTest, FastForwardDoublesTheFrameRateOnlyWhileNoMovieRuns) {
    StartBattle();
    GetInputManager().held = ActionBit(kActionTurbo);
    EXPECT_FALSE(StepBattleAnimation());  // reads the key: from the next frame on
    EXPECT_FALSE(StepBattleAnimation());
    EXPECT_EQ(GetFrameTime(), kFrameTime60);

    PlayMovie(-1, 0.0f, 0);  // a cut-in movie plays: the player holds it while no movie update runs
    GetSpriteLayer().movieState = MovieLayer::kPlaying;
    EXPECT_FALSE(StepBattleAnimation());
    EXPECT_EQ(GetFrameTime(), kFrameTime30);
    EXPECT_FALSE(StepBattleAnimation());
    EXPECT_EQ(GetFrameTime(), kFrameTime30);

    ResetMovieState();
    EXPECT_FALSE(StepBattleAnimation());  // the movie layer goes idle in this frame
    EXPECT_FALSE(StepBattleAnimation());
    EXPECT_EQ(GetFrameTime(), kFrameTime60);

    GetInputManager().held = 0;
    EXPECT_FALSE(StepBattleAnimation());
    EXPECT_FALSE(StepBattleAnimation());
    EXPECT_EQ(GetFrameTime(), kFrameTime30);
}

std::vector<int32_t> g_demoBgms;
int NoteDemoBgm(int32_t bgm) {
    g_demoBgms.push_back(bgm);
    return 0;
}

// Steps a demo run until it answers; `during` runs before each frame with the frame number.
template <class During>
int RunDemos(During during) {
    for (int frame = 0; frame < 20000; ++frame) {
        during(frame);
        PumpFileLoadOnce();
        const int result = StepDemoBattle();
        if (result != 0) return result;
    }
    return -1;
}

TEST_F(BattleWorldTest, DemoBattlesPlayTheirSetAndEndByTheDemoStepOrTheStartButton) {
    // No demo above 2: nothing is created and the step answers 2 at once.
    StartDemoBattle(3);
    EXPECT_EQ(GetBattleWorld(), nullptr);
    EXPECT_EQ(StepDemoBattle(), 2);

    // Set 1's three demos (BGMs 3, 4 and 5) one after the other, then 2; the world and its blocks are released.
    SetDemoBgmRequest(&NoteDemoBgm);
    const int registered = CountRegisteredAllocations();
    g_demoBgms.clear();
    StartDemoBattle(1);
    EXPECT_NE(GetBattleWorld(), nullptr);
    std::vector<int> titleKinds;
    // A demo unit carries no crew: its quotes are spoken by its quote set's pilot, whom the pilot data names.
    SetQuoteSetSpeakerNames([](int32_t set) -> const char* {
        static const char* const kNames[] = {"Set 0", "Set 1", "Set 2", "Set 3"};
        return set >= 0 && set < 4 ? kNames[set] : nullptr;
    });
    std::vector<std::string> speakers;
    EXPECT_EQ(RunDemos([&](int) {
                  const BattlePlaybackInput* input = CurrentPlaybackInput();
                  if (input != nullptr && GetBattleWorld()->input == input) titleKinds.push_back(input->options[kOptTitleKind]);
                  const QuoteWindowState& quote = GetQuoteWindowState();
                  if (quote.visible != 0 && quote.speakerName != nullptr &&
                      (speakers.empty() || speakers.back() != quote.speakerName))
                      speakers.push_back(quote.speakerName);
              }),
              2);
    SetQuoteSetSpeakerNames(nullptr);
    EXPECT_FALSE(speakers.empty()) << "no demo showed a speaker";
    for (const std::string& name : speakers) EXPECT_EQ(name.rfind("Set ", 0), 0u) << name;
    EXPECT_EQ(g_demoBgms, (std::vector<int32_t>{3, 4, 5}));
    ASSERT_FALSE(titleKinds.empty());
    EXPECT_EQ(titleKinds.front(), 1);
    EXPECT_EQ(GetBattleWorld(), nullptr);
    EXPECT_EQ(CountRegisteredAllocations(), registered);
    EXPECT_EQ(StepDemoBattle(), 2);  // no world any more

    // A step of -1 on demo 0 ends the run once that demo is over.
    g_demoBgms.clear();
    StartDemoBattle(0);
    EXPECT_EQ(RunDemos([](int) {
                  if (GetBattleWorld()->input != nullptr) Flags().bytes[kFlagDemoStep] = 0xFF;
              }),
              2);
    EXPECT_EQ(g_demoBgms, (std::vector<int32_t>{0}));

    // Start pressed during a demo cancels the run: 1.
    g_demoBgms.clear();
    StartDemoBattle(2);
    EXPECT_EQ(RunDemos([](int) {
                  const bool playing = GetBattleWorld() != nullptr && GetBattleWorld()->input != nullptr;
                  GetInputManager().triggered = playing ? uint64_t{1} << kActionStart : 0;
              }),
              1);
    EXPECT_EQ(g_demoBgms, (std::vector<int32_t>{6}));
    GetInputManager().triggered = 0;
    SetDemoBgmRequest(nullptr);
}

TEST_F(BattleWorldTest, AReleaseDuringABattleFreesTheWorldAndTheBanks) {
    // Released at once, in the middle of the first load, once the backgrounds are in, and late in the battle with
    // the robots' and the weapon's packages held by their loaders.
    const struct {
        int frames;
        bool loading;
    } cases[] = {{0, false}, {1, true}, {2, true}, {20, false}, {200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        Reset();
        const int registered = CountRegisteredAllocations();
        StartBattle();
        for (int i = 0; i < c.frames; ++i) Frame();
        if (!c.loading) {
            for (int i = 0; i < 300 && Flags().IsSet(kFlagLoading); ++i) Frame();
        }
        ASSERT_EQ(Flags().IsSet(kFlagLoading), c.loading);
        ReleaseBattleAnimation();
        EXPECT_EQ(GetBattleWorld(), nullptr);
        EXPECT_EQ(CurrentPlaybackInput(), nullptr);
        EXPECT_EQ(GetTextureBankCount(), 0);
        EXPECT_EQ(CountRegisteredAllocations(), registered);
        EXPECT_TRUE(StepBattleAnimation());
        // The file layer has nothing left to write into the released blocks.
        for (int i = 0; i < 5; ++i) PumpFileLoadOnce();
    }
}

TEST_F(BattleWorldTest, TheOpeningBlurRunsTenRowsWithTheTitleOption) {
    BattlePlaybackInput* input = BuildBattleScene();
    FillOneAction(*input, 500);
    input->options[kOptTitle] = 1;
    CreateBattleAnimation();
    const LibGpu::Bokashi& blur = GetSpriteLayer().blur;
    const std::vector<std::pair<float, float>> expected = {
        {4, 0.0146484375f}, {3, 0.0146484375f}, {2, 0.0146484375f}, {1, 0.0146484375f}, {1, 0.029296875f},
        {1, 0.05859375f},   {1, 0.1171875f},    {1, 0.234375f},     {1, 0.46875f},      {1, 0.9375f}};
    for (size_t i = 0; i < expected.size(); ++i) {
        Frame();
        EXPECT_EQ(blur.blurStrength, 1);
        EXPECT_EQ(blur.blurParams[0], expected[i].first) << "frame " << i;
        EXPECT_EQ(blur.blurParams[1], expected[i].second) << "frame " << i;
    }
    EXPECT_EQ(GetBattleWorld()->frameCallback, nullptr);
}

// The frames of a map battle up to its attack: the act is current and the scene holds its target record.
bool RunToAttack(const Telmar::ObjWorld& world, int (*frame)()) {
    const BtlActList& acts = GetBtlSystem().actList;
    for (int frames = 0; frames < 2000; ++frames) {
        if (acts.current == &acts.acts[1] && world.scene.CurrentStep() == Telmar::kSceneStepPrepared) return true;
        frame();
    }
    return false;
}

// A hit also makes the target's record react when the result says so: its counters start and the damage figure
// pops with counter B.
TEST_F(BattleWorldTest, AHitEventPlacesItsTargetsHitNodeAndPopsItsDamageFigureOnlyForATargetTheActHas) {
    Telmar::ObjWorld& world = StartBattle();
    ASSERT_TRUE(RunToAttack(world, &Frame));
    ASSERT_EQ(world.scene.targetCount, 1);
    // A group layer at (48, -16) whose key on frame 1 carries a hit on the target at its member.
    contentkit::AnimSetLayout layout = contentkit::MinimalAnimSet(4);
    contentkit::AnimTrackLayout group = contentkit::SimpleTrack(1, {0, 0, 0, 0});
    group.keys[0] = contentkit::AnimKeyLayout{0, {0x20, 0, 0, 0}, {48, 0, 0xF0, 0xFF}, {}};
    group.keys.push_back(contentkit::AnimKeyLayout{1, {}, {}, {contentkit::AnimEventLayout{7, 0, 0, {}}}});
    layout.clips[0].layers.push_back(group);
    const std::vector<uint8_t> set = contentkit::WriteAnimSet(layout);
    AnimResourceTable& table = GetSpriteLayer().resources;
    const uint8_t entry = RegisterAnimResource(table, set, 3);
    ASSERT_NE(entry, kNoAnimResource);
    MapAnimResource(table, kResourceBarrier, 2, entry);

    BtlSystem& system = GetBtlSystem();
    BattleStage& stage = system.stage;
    const auto savedAttach = stage.attach;
    const uint8_t savedSide = system.attackerSide;
    TransformNode worldRoot;  // attach node 4 stands in for world camera node 0: a move by (100, 10)
    ResetNode(worldRoot);
    worldRoot.t = {100.0f, 10.0f, 0.0f, 1.0f};
    ComposeNode(worldRoot, nullptr);
    stage.attach[4] = &worldRoot;
    BattleActorEntry& leader = world.input->actions[1].actors[0];
    BattleTargetResult& result = world.input->actions[1].targets[0];
    Telmar::SceneTargetRecord& record = world.scene.targets[0];
    world.input->options[kOptDamageFigures] = 1;

    struct Case {
        const char* what;
        uint8_t member;
        uint8_t attackerSide;
        uint8_t markAll;
        int32_t resultKind;
        int32_t damage;
        bool placed;
        float x;     // the hit node's world x when placed
        bool pops;   // the record's counters start
    };
    const Case cases[] = {
        {"side 0", 0, 0, 0, kResultDamaged, 500, true, 148.0f, true},
        {"side 1 mirrors x", 0, 1, 0, kResultDamaged, 500, true, 52.0f, true},
        {"evaded: no pop", 0, 0, 0, kResultEvaded, 0, true, 148.0f, false},
        {"mark-all leader", 0, 0, 1, kResultDamaged, 500, true, 148.0f, true},
        {"mark-all leader, evaded with damage", 0, 0, 1, kResultEvaded, 500, true, 148.0f, true},
        {"mark-all leader, no damage", 0, 0, 1, kResultDamaged, 0, true, 148.0f, false},
        {"member past the targets", 1, 0, 0, kResultDamaged, 500, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage.hitNodes = {};
        system.attackerSide = c.attackerSide;
        leader.markAll = c.markAll;
        result.resultKind = c.resultKind;
        result.damage = c.damage;
        record.counterA = {};
        record.counterB = {};
        record.figure.popState = 0;
        Telmar::AnmLayer owner;
        owner.identity[1] = c.member;
        Telmar::StartLayerAnimation(owner, {0, 0, kResourceBarrier, 2, 0, 0, 1, 0}, &world, 0);
        ASSERT_NE(owner.child, nullptr);
        owner.child->Update();  // frame 0: the layer is placed, no hit yet
        EXPECT_FLOAT_EQ(stage.hitNodes[0].w[12], 0.0f);
        owner.child->Update();  // frame 1: the hit
        EXPECT_FLOAT_EQ(stage.hitNodes[0].w[12], c.placed ? c.x : 0.0f);
        EXPECT_FLOAT_EQ(stage.hitNodes[0].w[13], c.placed ? -6.0f : 0.0f);
        EXPECT_FLOAT_EQ(stage.hitNodes[1].w[12], 0.0f);  // the other target's node is not touched
        EXPECT_EQ(record.counterA.stage, c.pops ? 1 : 0);
        EXPECT_EQ(record.counterB.stage, c.pops ? 1 : 0);
        EXPECT_EQ(world.scene.FacesBusy(), c.pops);
        world.scene.QueueDrawables();  // the figure takes its pop state from counter B
        EXPECT_EQ(record.figure.popState, c.pops ? 1 : 0);
        Telmar::EndLayerAnimation(owner);
    }
    leader.markAll = 0;
    system.attackerSide = savedSide;
    stage.attach = savedAttach;
}

// The demo set's staged attack, the WP00 entry no demo weapon names, played by a map battle's scene: its camera
// track pans the stage camera and, through its stage layer, the view; its hit marks the target, its blur layer runs
// for six frames and its movie layer prepares, plays and is stopped.
TEST_F(BattleWorldTest, TheStagedDemoAttackPansTheCameraMarksItsHitAndStopsItsMovie) {
    std::string relative(kMovieTable[contentkit::kDemoStagedMovie]);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::string error;
    ASSERT_TRUE(contentkit::WriteMovie(data_.Path() + "/" + relative, {.width = 32, .height = 32, .frameCount = 60},
                                       error))
        << error;
    BattlePlaybackInput* input = BuildBattleScene();
    FillOneAction(*input, 500);
    input->actions[1].actors[0].weaponAnimation = contentkit::kDemoStagedWeaponEntry;
    CreateBattleAnimation();
    Telmar::ObjWorld& world = *GetBattleWorld();
    // The stage keeps its hit nodes from battle to battle; this one's hit is told by its node leaving zero.
    GetBtlSystem().stage.hitNodes = {};
    const BattleStage& stage = GetBtlSystem().stage;
    int32_t& movieState = GetSpriteLayer().movieState;
    std::vector<int32_t> movieStates{movieState};
    const auto noteMovie = [&] {
        if (movieState != movieStates.back()) movieStates.push_back(movieState);
    };
    // The movie player works on its own thread: the battle waits for it while the layer prepares or stops.
    const auto settleMovie = [&](int32_t from) {
        EXPECT_TRUE(testsupport::StepUntil([&] {
            MovieUpdate(0.0);
            MovieLayer::Poll();
            return movieState != from;
        }));
        noteMovie();
    };

    std::vector<int16_t> pans;  // the camera track's x each frame it ran
    bool cameraFollowsTrack = true;
    int16_t panAtHit = -1;  // where the camera stood when the hit node was placed
    std::map<int16_t, std::array<int16_t, 2>> viewAtPan;  // the stage layer's view bounds in x by the pan
    std::vector<std::array<float, 3>> blurredAt;            // pan, passes and spread of each frame that blurred
    for (int frames = 0; world.finished == 0 && frames < 3000; ++frames) {
        MovieUpdate(1.0 / 30.0);
        if (movieState == MovieLayer::kPreparing || movieState == MovieLayer::kStopping) settleMovie(movieState);
        Frame();
        noteMovie();
        const auto* unit = static_cast<const Telmar::ObjAnm*>(world.scene.unitLayer.child);
        const uint16_t step = world.scene.CurrentStep();
        const bool playing = step == Telmar::kSceneStepAnimation || step == Telmar::kSceneStepDone;
        if (!playing || unit == nullptr || unit->clip == nullptr || ClipCameraCount(unit->clip) == 0) continue;
        const int16_t x = stage.players[0].current.x;
        pans.push_back(x);
        // The camera node undoes the track under the mirrored node: the scene moves left as the camera pans right.
        cameraFollowsTrack = cameraFollowsTrack &&
                             std::abs(stage.camera.w[12] - (stage.mirrored.w[12] - x * stage.mirrored.w[0])) < 0.01f;
        if (panAtHit < 0 && stage.hitNodes[0].w[12] != 0.0f) panAtHit = x;
        viewAtPan[x] = {stage.view.minX, stage.view.maxX};
        const LibGpu::Bokashi& blur = GetSpriteLayer().blur;
        if (blur.blurStrength != 0) blurredAt.push_back({static_cast<float>(x), blur.blurParams[0], blur.blurParams[1]});
    }
    EXPECT_EQ(world.finished, 1);
    ASSERT_FALSE(pans.empty());
    EXPECT_EQ(pans.front(), 0);
    EXPECT_EQ(pans.back(), 120);
    EXPECT_TRUE(std::is_sorted(pans.begin(), pans.end()));
    EXPECT_NE(std::find(pans.begin(), pans.end(), 60), pans.end());  // frame 15 of 30: half way
    EXPECT_TRUE(cameraFollowsTrack);
    // The stage layer computes the view from the track: the design screen's corners moved by the pan.
    EXPECT_EQ(viewAtPan[0], (std::array<int16_t, 2>{-960, 960}));
    EXPECT_EQ(viewAtPan[120], (std::array<int16_t, 2>{-840, 1080}));
    EXPECT_EQ(stage.trackCount, 1);
    // The hit node: (48, -16) under world camera node 0.
    const TransformNode& root = world.camera[0];
    EXPECT_FLOAT_EQ(stage.hitNodes[0].w[12], 48.0f * root.w[0] + root.w[12]);
    EXPECT_FLOAT_EQ(stage.hitNodes[0].w[13], -16.0f * root.w[5] + root.w[13]);
    EXPECT_EQ(panAtHit, 40);  // frame 10: 120 x 10 / 30
    // The blur: frames 20 to 25 (pans 80 to 100), two passes of spread 1.0.
    const std::vector<std::array<float, 3>> blurred = {{80, 2, 1}, {84, 2, 1}, {88, 2, 1},
                                                       {92, 2, 1}, {96, 2, 1}, {100, 2, 1}};
    EXPECT_EQ(blurredAt, blurred);
    EXPECT_EQ(movieStates, (std::vector<int32_t>{-1, 0, 1, 2, 3, -1}));
}

// The staged attack drawn frame by frame as the main sequence steps a map battle with two demo robots (no movie
// file: its movie layer gives up at once and draws nothing). Before the attack the attacker's robot (model 0, red)
// stands on the background; during it the weapon's picture, a 32-unit square at the design centre under the stage
// camera, stands in the middle of the 64 x 36 screen while the camera has not moved, and 120 units to the left,
// times the stage's 0.8, once the pan is done, the background showing where it stood; on frames 32 to 35 its
// render-target layers send the picture to off-screen target 1 instead.
TEST_F(BattleWorldTest, TheStagedAttacksPictureIsDrawnWhereTheCameraPanLeavesIt) {
    BattlePlaybackInput* input = BuildBattleScene();
    FillOneAction(*input, 500);
    input->actions[1].actors[0].weaponAnimation = contentkit::kDemoStagedWeaponEntry;
    input->units[0].robotNumber = 0;
    input->units[1].robotNumber = 1;
    CreateBattleAnimation();
    const Telmar::ObjWorld& world = *GetBattleWorld();
    const BtlActList& acts = GetBtlSystem().actList;
    using draw2dtest::Pixel;
    // Design x to pixel: (960 + 3 x 0.8 x) / 30; the square's middle row is row 18.
    const auto pixel = [](int x) { return draw2dtest::TargetPixel(0, 32 + (24 * x) / 300, 18); };
    const auto rowHas = [](auto match) {
        for (int x = 0; x < kWidth; ++x)
            if (match(draw2dtest::TargetPixel(0, x, 18))) return true;
        return false;
    };
    const auto red = [](const Pixel& p) { return p[0] > 200 && p[1] < 50 && p[2] < 50; };
    const Pixel picture{0x20, 0x80, 0xFF, 0xFF};
    const Pixel background{70, 110, 170, 0xFF};  // the sky of background entry 0
    bool robotBeforeAttack = false;
    std::map<int16_t, std::array<Pixel, 2>> seen;  // by pan: the pixels at design x 0 and -120
    std::array<Pixel, 2> detour{};  // frame 34: design x -120 on the screen and on off-screen target 1
    for (int frames = 0; frames < 2000; ++frames) {
        MovieUpdate(1.0 / 30.0);
        if (StepBattleAnimation()) break;
        PumpFileLoadOnce();
        const uint16_t step = world.scene.CurrentStep();
        if (acts.current == &acts.acts[1] && step == Telmar::kSceneStepPrepared && !robotBeforeAttack)
            robotBeforeAttack = rowHas(red) && rowHas([&](const Pixel& p) { return p == background; });
        const auto* unit = static_cast<const Telmar::ObjAnm*>(world.scene.unitLayer.child);
        if ((step != Telmar::kSceneStepAnimation && step != Telmar::kSceneStepDone) || unit == nullptr ||
            unit->clip == nullptr || ClipCameraCount(unit->clip) == 0)
            continue;
        const int16_t pan = GetBtlSystem().stage.players[0].current.x;
        if ((pan == 0 || pan == 120) && unit->time == 39) seen[pan] = {pixel(0), pixel(-120)};
        if (pan == 0 && unit->time == 1) seen[pan] = {pixel(0), pixel(-120)};
        if (unit->time == 35) detour = {pixel(-120), draw2dtest::TargetPixel(1, 32 + (24 * -120) / 300, 18)};
    }
    EXPECT_EQ(GetBattleWorld(), nullptr);  // the battle ended
    EXPECT_TRUE(robotBeforeAttack);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0][0], picture);
    EXPECT_NE(seen[0][1], picture);
    EXPECT_EQ(seen[120][0], background);
    EXPECT_EQ(seen[120][1], picture);
    // Frames 32 to 35 switch the picture's drawing to off-screen target 1 and back.
    EXPECT_EQ(detour[0], background);
    EXPECT_EQ(detour[1], picture);
}

TEST_F(BattleWorldTest, RobotsStandOnTheirOwnTeamsSideWhicheverSideActs) {
    // Unit 0 (the red demo robot, model 0) leads the attack, for side 0 and then for side 1. Robots stand under the
    // stage's base node: the design space (x 3 about the screen centre at pixel 960) scaled by 0.8 for camera mode
    // 0 and not mirrored; only the clip layers below the mirrored node turn with the acting side. The acting leader
    // stands at place 1 (x 128) times its team's sign (-1 for team 1): 960 + 2.4 x 128 = 1267.2 for side 0, 652.8
    // for side 1. Its 80-unit quad spans 2.4 x 40 = 96 screen pixels either way: columns (1267.2 +- 96) / 30 = 39 to
    // 45 and (652.8 +- 96) / 30 = 18 to 24 of the 64-wide target. (Were robots mirrored with the scene, a side-1
    // leader would stand where a side-0 one does.)
    struct Row {
        uint8_t side;
        float nodeX;
        int firstColumn, lastColumn;
    };
    for (const Row& row : {Row{0, 1267.2f, 39, 45}, Row{1, 652.8f, 18, 24}}) {
        SCOPED_TRACE(row.side);
        Reset();
        BattlePlaybackInput* input = BuildBattleScene();
        FillOneAction(*input, 500);
        input->actions[0].side = row.side;
        input->actions[1].side = row.side;
        input->units[0].robotNumber = 0;
        input->units[1].robotNumber = 1;
        CreateBattleAnimation();
        const Telmar::ObjWorld& world = *GetBattleWorld();
        const BtlActList& acts = GetBtlSystem().actList;
        const Telmar::ObjRobot& leader = world.teams[row.side].slots[0].robot;
        int frames = 0;
        while (!(acts.current == &acts.acts[1] && world.scene.CurrentStep() == Telmar::kSceneStepPrepared) &&
               frames < 2000) {
            StepBattleAnimation();
            PumpFileLoadOnce();
            ++frames;
        }
        ASSERT_LT(frames, 2000);
        ASSERT_NE(leader.Animation(), nullptr);
        EXPECT_NEAR(leader.node.w[12], row.nodeX, 0.01f);
        // Row 20 lies inside the quad (design y 25 of the robot's 0 to 64 on the screen).
        std::string red;
        for (int x = 0; x < kWidth; ++x) {
            const draw2dtest::Pixel p = draw2dtest::TargetPixel(0, x, 20);
            if (p[0] > 200 && p[1] < 50 && p[2] < 50) red += std::to_string(x) + " ";
        }
        std::string expected;
        for (int x = row.firstColumn; x <= row.lastColumn; ++x) expected += std::to_string(x) + " ";
        EXPECT_EQ(red, expected);
    }
}

}  // namespace
