// The map sequence stepped through the map loop, with a scripted AI decision, an event layer a test can make busy
// and a recording effect layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "base/main_sequence_state.h"
#include "battle/calc/battle_calc.h"
#include "battle/prep/battle_prep.h"
#include "ui/providers/battle_prepare_window.h"
#include "battle/prep/battle_select_windows.h"
#include "battle/rewards/battle_result_summary.h"
#include "map/providers/easy_battle.h"
#include "data/records/master_rows.h"
#include "draw2d/effect/effect_slots.h"
#include "map/command_targets.h"
#include "draw2d/providers/map_loop.h"
#include "map/plates/map_plates.h"
#include "map/sequence/computer_turns.h"
#include "map/sequence/map_effect_layer.h"
#include "map/sequence/map_sequence.h"
#include "map/map_world.h"
#include "rules/spirits/spirit_kinds.h"
#include "data/event_manager.h"
#include "map/providers/event_stage_record.h"
#include "map/providers/motion_execution.h"
#include "script/motions/special_motions.h"
#include "map/providers/unit_work.h"
#include "support/running_event.h"
#include "ui/task_manager.h"

namespace {

// Every effect the sequence starts; a banner plays for `bannerFrames` in-use queries at frame step 1 (three times as
// fast at step 3), every other effect is at once "playing" and never counted.
struct StartedEffect {
    int id;
    float x, y, z;
    bool atWorld;
    int frame;  // the map-loop frame that started it
};
struct EffectRecorder {
    std::vector<StartedEffect> started;
    std::map<int, int> framesLeft;  // by slot
    std::map<int, int> steps;       // by slot
    int bannerFrames = 0;
    int frame = 0;
    int nextSlot = 0;
};
EffectRecorder g_effects;

int RecordStart(int id, float x, float y, float z, bool atWorld) {
    g_effects.started.push_back({id, x, y, z, atWorld, g_effects.frame});
    const int slot = g_effects.nextSlot++;
    g_effects.framesLeft[slot] = g_effects.bannerFrames;
    return slot;
}
int RecordInUse(int slot) {
    int& left = g_effects.framesLeft[slot];
    left -= g_effects.steps.count(slot) != 0 ? g_effects.steps[slot] : 1;
    return left > 0 ? 1 : 0;
}
void RecordFrameStep(int slot, int step) { g_effects.steps[slot] = step; }
int RecordState(int) { return 1; }
int RecordCount(int) { return 0; }
void RecordMute(int) {}
int RecordFrame(int) { return 0; }
constexpr MapEffectLayer kRecordingLayer = {RecordStart, RecordInUse, RecordFrameStep, RecordState,
                                            RecordCount, RecordMute,  RecordFrame};

class MapSequenceTest : public maptest::MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();
        // The windows the sequence opens take their list nodes from the task pool, which start-up builds; windows an
        // earlier test left open are closed first, or the rebuilt pool would forget them.
        CloseAllUITasks();
        InitUITaskSystem();
        g_effects = EffectRecorder{};
        SetMapEffectLayer(&kRecordingLayer);
        // Input reaches the windows as after the game's first input update, whatever an earlier test left.
        savedInputEnabled_ = GetInputManager().enabled;
        GetInputManager().enabled = 1;
        GetInputManager().held = 0;
        GetInputManager().triggered = 0;
        SetMainSequence(kSeqMapLoop);
        // The map loop starts with the view hidden, as entering it leaves it, whatever an earlier test showed; a
        // window an earlier test closed leaves no request to show it in the first frame.
        HideMapView();
        ResetEffectScreenFlag();
    }
    void TearDown() override {
        SetMapEffectLayer(nullptr);
        GetInputManager().held = 0;
        GetInputManager().triggered = 0;
        GetInputManager().enabled = savedInputEnabled_;
        // A defence window or free cursor left open would be updated, or closed, by the next test's sequence.
        GetBattleTaskMng().CloseAll();
        CloseAllUITasks();
        // The battle BGM choice reads the live preparation's units: none may outlive this test's world.
        GetBattlePrepState().Reset(kBattlePrepAllParts);
        MapWorld::TearDown();
    }

    // Runs the map loop until the state is `until` (or `limit` frames); the states it passed through, each once.
    std::vector<int32_t> Walk(int32_t until, int limit = 400) {
        std::vector<int32_t> states{GetMapSequenceState()};
        for (int i = 0; i < limit && !(states.size() > 1 && states.back() == until); ++i) {
            ++g_effects.frame;
            MapLoop(1.0 / 60);
            if (GetMapSequenceState() != states.back()) states.push_back(GetMapSequenceState());
        }
        return states;
    }
    int CountStarted(int id) const {
        int n = 0;
        for (const StartedEffect& e : g_effects.started) n += e.id == id ? 1 : 0;
        return n;
    }

    // The AI's answer for the squad's unit: a move to (mx, my) when mx >= 0, an attack on `target` with weapon slot 0.
    void ScriptDecision(rask::mt::TagDun* tag, int32_t mx, int32_t my, rask::mt::TagDun* target) {
        vela::mt::Coordinator* unit = tag->Unit();
        weapon.slotNumber = 0;
        weapon.mapWeaponKind = mapWeaponKind;
        unit->robot->weapons->weapons[0] = &weapon;
        maptest::ScriptedAi& ai = maptest::GetScriptedAi();
        ai.stepFlags = 2u | (target != nullptr ? 4u : 0u) | (mx >= 0 ? 8u : 0u);
        ai.hasResult = true;
        ai.result.unit = unit;
        ai.result.weapon = &weapon;
        ai.result.targetUnit = target != nullptr ? target->Unit() : nullptr;
        ai.result.moveX = mx;
        ai.result.moveY = my;
        ai.result.targetX = 12;
        ai.result.targetY = 6;
    }

    // The player's squad at (10, 4) and an enemy squad at (2, 4) with one action, which the AI moves to (6, 4) to
    // attack the player's with a weapon of power 1000.
    std::pair<rask::mt::TagDun*, rask::mt::TagDun*> EnemyAttackScene() {
        rask::mt::TagDun* player = Squad(0, 10, 4);
        rask::mt::TagDun* enemy = Squad(4, 2, 4, true);
        enemy->State().stateFlags |= 0x08;  // one action
        ScriptDecision(enemy, 6, 4, player);
        weapon.basePower = 1000;
        return {player, enemy};
    }

    WeaponRecord weapon{};
    uint8_t mapWeaponKind = 0;
    uint8_t savedInputEnabled_ = 0;
    // The stage's check functions: each run is recorded.
    testsupport::RecordingEventChecks events_;
};

TEST_F(MapSequenceTest, AStageStartsWithoutABannerAndTheTurnCounterAtZero) {
    GetGameProgress().stageTurn = 7;
    Squad(0, 2, 2);
    MapCameraCtrl& camera = maptest::MakeMapCamera();
    camera.cursorShown = 0;
    SetMapSequenceState(kMapSeqStageStart, kMapSeqKeepContinue);
    EXPECT_EQ(Walk(7), (std::vector<int32_t>{0, 1, 24, 2, 6, 7}));
    EXPECT_EQ(GetGameProgress().stageTurn, 0);
    EXPECT_TRUE(g_effects.started.empty());
    EXPECT_EQ(events_.Checks(), (std::vector<int32_t>{2}));
    // The camera is asked to centre the squad's cell exactly, then to show the cursor (queued behind the move);
    // the free cursor, opened with each reset of the map tasks, asks to follow the cursor with frame preset 0.
    std::vector<MapCameraRequest> requests;
    for (const MapCameraRequest& request : maptest::QueuedCameraRequests(camera)) {
        if (request.kind != kCameraFollowCursor && request.kind != kCameraFramePreset) requests.push_back(request);
    }
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, kCameraCentre);
    EXPECT_EQ(requests[0].args.X(), 2);
    EXPECT_EQ(requests[0].args.Y(), 2);
    EXPECT_EQ(requests[0].args.WordAt(1), 1);
    EXPECT_EQ(requests[1].kind, kCameraCursorShown);
    EXPECT_EQ(requests[1].args.WordAt(0), 1);
}

TEST_F(MapSequenceTest, EndingThePlayerPhaseGoesToTheEnemyBannerOrToTheAllyPhase) {
    Squad(0, 2, 2);
    rask::mt::TagDun* enemy = Squad(4, 9, 9, true);
    SetMapSequenceState(kMapSeqPlayerControl, kMapSeqKeepContinue);
    EndPlayerPhase();
    EXPECT_EQ(GetMapSequenceState(), kMapSeqEnemyPhaseStart);
    EXPECT_EQ(GetMapSequenceContext().actingSide, 2);

    // A computer-controlled friendly squad: the ally phase, without a banner.
    ResetMapPhaseContext();
    ResetMapCellGrid(24, 16);
    enemy->State().aiBits = 0;
    Squad(2, 3, 3, true);
    SetMapSequenceState(kMapSeqPlayerControl, kMapSeqKeepContinue);
    EndPlayerPhase();
    EXPECT_EQ(GetMapSequenceState(), kMapSeqAllyPhaseMotions);
    EXPECT_EQ(GetMapSequenceContext().continueTo, kMapSeqComputerPhaseStart);
    EXPECT_EQ(GetMapSequenceContext().actingSide, 1);
    EXPECT_EQ(Walk(30), (std::vector<int32_t>{61, 63, 29, 30}));
    EXPECT_TRUE(g_effects.started.empty());
}

TEST_F(MapSequenceTest, AComputerMovesAndAttacksThroughTheLineAndTheDefenceWindow) {
    const auto [player, enemy] = EnemyAttackScene();
    enemy->Unit()->pilot->data->activeSpiritFlags |= SpiritFlagMask(7);  // a sure hit
    const RobotData& hit = *player->Unit()->robot->data;
    const int32_t hpBefore = hit.hp;
    GetMapSequenceContext().actingSide = 2;
    SetMapSequenceState(kMapSeqNextUnit, kMapSeqKeepContinue);

    const std::vector<int32_t> expected = {30, 31, 33, 38, 39, 40, 42, 43, 44, 50, 52, 55, 56, 57, 58, 59,
                                           60, 62, 63, 34, 30};
    // The defence window waits in state 44 for the player: "Start", then its 60-frame countdown.
    std::vector<int32_t> walk = Walk(44);
    ASSERT_EQ(walk.back(), 44);
    for (int i = 0; i < 3; ++i) MapLoop(1.0 / 60);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqDefenceWindow) << "the window waits for the player";
    ASSERT_NE(FindBattlePrepareWindow(), nullptr);
    GetInputManager().triggered = uint64_t{1} << kActionStart;
    MapLoop(1.0 / 60);
    GetInputManager().triggered = 0;
    for (int i = 0; i < kBattleStartFrames - 1; ++i) MapLoop(1.0 / 60);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqDefenceWindow) << "the countdown runs";
    for (int32_t state : Walk(34)) {
        if (state != walk.back()) walk.push_back(state);
    }
    walk.push_back(Walk(30).back());
    EXPECT_EQ(walk, expected);
    // The squad stands at the destination, the camera went to the target, the prepared battle ran.
    EXPECT_EQ(enemy->State().x, 6);
    EXPECT_EQ(GetMapSequenceContext().targetUnit, player);
    // The battle played on the simplified display, which the sequence ended before the results.
    EXPECT_EQ(GetEasyBattleState(), nullptr);
    // The results state applied the battle: the player's robot lost what the calculation dealt it (before, the
    // execution only recorded the call and the HP stayed).
    EXPECT_EQ(hpBefore - hit.hp, GetBattleCalc().GetDamageTaken(player->Unit()->robot));
    EXPECT_LT(hit.hp, hpBefore);
    // 17 line markers, one a frame, from the attacker's cell to the target's at t = 0, 1/16, ..., 1.
    std::vector<StartedEffect> markers;
    for (const StartedEffect& e : g_effects.started) {
        if (e.id == kEffectLineMarker) markers.push_back(e);
    }
    ASSERT_EQ(markers.size(), 17u);
    for (size_t i = 0; i < markers.size(); ++i) {
        EXPECT_FLOAT_EQ(markers[i].x, 3.0f + 2.0f * static_cast<float>(i) / 16) << i;
        EXPECT_FLOAT_EQ(markers[i].z, 2.0f) << i;
        EXPECT_TRUE(markers[i].atWorld);
        EXPECT_EQ(markers[i].frame, markers[0].frame + static_cast<int>(i));
    }
    // Check 6 before the battle, 7 after it, 9 at the action's end.
    EXPECT_EQ(events_.Checks(), (std::vector<int32_t>{6, 7, 9}));
    // The action is used up: the phase ends at the next pick, a turn is added and the player's banner shows.
    EXPECT_EQ(Walk(4).back(), 4);
    EXPECT_EQ(GetGameProgress().stageTurn, 1);
    EXPECT_EQ(CountStarted(kEffectPlayerBanner), 1);
}

// The player's response chosen in the defence window: "Down" to the response button, "Ok" opens the defender's menu
// (counter, guard, dodge) on its current response, "Down" and "Ok" take Guard, "Start" runs the battle. Worked by
// hand: the enemy's raw damage is (100 + 100) x 1000 / 200 = 1000 (pilot stat and Will 100, weapon power 1000, rank
// 1, no armour), doubled by its damage spirit (which also rules out a critical hit) to 2000, 60% of it through the
// guard: 1200. The guarding squad does not counter, so the enemy keeps all its HP.
TEST_F(MapSequenceTest, TheResponseChosenInTheDefenceWindowDecidesTheBattle) {
    const auto [player, enemy] = EnemyAttackScene();
    for (uint8_t& rank : weapon.terrainRanks) rank = 1;
    constexpr int kStatSlots[3] = {0, 1, 4};  // pilot stats 1 to 3
    for (rask::mt::TagDun* tag : {player, enemy}) {
        for (const int slot : kStatSlots) tag->Unit()->pilot->data->stats[slot] = 100;
    }
    enemy->Unit()->pilot->data->activeSpiritFlags |= SpiritFlagMask(7) | SpiritFlagMask(1);  // sure hit, damage x2
    RobotData& mine = *player->Unit()->robot->data;
    mine.maxHp = mine.hp = 5000;
    // The player's squad can counter (its default response) at the distance the enemy attacks from.
    WeaponRecord counter{};
    counter.basePower = 1000;
    counter.minRange = 1;
    counter.maxRange = 5;
    for (uint8_t& rank : counter.terrainRanks) rank = 1;
    player->Unit()->robot->weapons->weapons[0] = &counter;
    const int32_t enemyHp = enemy->Unit()->robot->data->hp;
    GetMapSequenceContext().actingSide = 2;
    SetMapSequenceState(kMapSeqNextUnit, kMapSeqKeepContinue);

    std::vector<int32_t> walk = Walk(44);
    ASSERT_EQ(walk.back(), 44);
    for (const int32_t state : {40, 42, 43}) {
        EXPECT_NE(std::find(walk.begin(), walk.end(), state), walk.end()) << state;
    }
    KZT_UIT_BattlePrepare* window = FindBattlePrepareWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->PlayerDefends());
    const auto press = [](int action) {
        GetInputManager().triggered = GetInputManager().repeated = uint64_t{1} << action;
        MapLoop(1.0 / 60);
        GetInputManager().triggered = GetInputManager().repeated = 0;
        for (int i = 0; i < 3; ++i) MapLoop(1.0 / 60);
    };
    for (int i = 0; i < 3; ++i) MapLoop(1.0 / 60);
    for (int i = 0; i < 4 && window->buttonCursor != 4; ++i) press(kActionDown);
    ASSERT_EQ(window->buttonCursor, 4) << "the response button";
    EXPECT_EQ(GetBattlePrepState().Data().defender.action, kActionAttack) << "the squad would counter";
    press(kActionOk);
    auto* menu = dynamic_cast<KZT_UIT_BP_ActionMenu*>(GetBattleTaskMng().FindTaskByKind(kActionMenuTask));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->record.definition, GetActionMenuDefinition(7));
    press(kActionDown);
    ASSERT_EQ(menu->cursor, 1);
    press(kActionOk);
    EXPECT_EQ(GetBattleTaskMng().FindTaskByKind(kActionMenuTask), nullptr);
    EXPECT_EQ(GetBattlePrepState().Data().defender.action, kActionDefend);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqDefenceWindow) << "the window still waits for the player";

    press(kActionStart);
    for (const int32_t state : Walk(34)) {
        if (state != walk.back()) walk.push_back(state);
    }
    EXPECT_EQ(walk.back(), 34);
    EXPECT_NE(std::find(walk.begin(), walk.end(), 50), walk.end()) << "the battle's results were applied";
    EXPECT_EQ(mine.hp, 5000 - 1200);
    EXPECT_EQ(enemy->Unit()->robot->data->hp, enemyHp) << "no counter from a guarding squad";
}

TEST_F(MapSequenceTest, AnEnemyWalksItsRouteCellByCellWhileTheSequenceWaits) {
    rask::mt::TagDun* enemy = Squad(4, 2, 4, true);
    enemy->State().stateFlags |= 0x08;  // one action
    ScriptDecision(enemy, 6, 4, nullptr);
    GetMapSequenceContext().actingSide = 2;
    SetMapSequenceState(kMapSeqNextUnit, kMapSeqKeepContinue);
    Walk(kMapSeqComputerMoveWait);
    // The squad's drawing position moves right a few pixels a frame from cell 2's centre to cell 6's; its cell
    // changes once, at the route's end, and the sequence waits for it in its move-wait state.
    std::vector<float> xs;
    int32_t frames = 0;
    while (enemy->State().pendingAction != 0 && frames++ < 400) {
        EXPECT_EQ(GetMapSequenceState(), kMapSeqComputerMoveWait);
        EXPECT_EQ(enemy->State().x, 2);
        MapLoop(1.0 / 60);
        float position[3] = {};
        std::memcpy(position, enemy->State().displayPosition, sizeof position);
        xs.push_back(position[0]);
    }
    ASSERT_GT(xs.size(), 8u) << "a walk, not a jump";
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]) << i;
    EXPECT_LT(xs.front(), 2 * 64 + 32 + 64);
    EXPECT_EQ(xs.back(), 6 * 64 + 32);
    EXPECT_EQ(enemy->State().x, 6);
}

TEST_F(MapSequenceTest, AnEnemyPhaseWithoutAComputerSquadAddsATurnCappedAt999) {
    for (const uint16_t turn : {uint16_t{4}, uint16_t{999}}) {
        GetGameProgress().stageTurn = turn;
        GetMapSequenceContext().actingSide = 2;
        SetMapSequenceState(kMapSeqNextUnit, kMapSeqKeepContinue);
        EXPECT_EQ(Walk(4), (std::vector<int32_t>{30, 3, 4}));
        EXPECT_EQ(GetGameProgress().stageTurn, turn == 999 ? 999 : turn + 1);
        EXPECT_EQ(GetMapSequenceContext().actingSide, 0);
        EXPECT_EQ(g_effects.started.back().id, kEffectPlayerBanner);
        EXPECT_FALSE(g_effects.started.back().atWorld);
    }
}

TEST_F(MapSequenceTest, TurboTriplesTheBanners) {
    g_effects.bannerFrames = 60;
    GetInputManager().enabled = 1;
    for (const bool turbo : {false, true}) {
        GetInputManager().held = turbo ? uint64_t{1} << kActionTurbo : 0;
        SetMapSequenceState(kMapSeqEnemyPhaseStart, kMapSeqKeepContinue);
        const int before = g_effects.frame;
        Walk(61);
        // One frame starts the banner; it then plays 60 frames, or 20 at three times the speed.
        EXPECT_EQ(g_effects.frame - before, turbo ? 22 : 62) << turbo;
    }
}

TEST_F(MapSequenceTest, ABusyBeforeBattleCheckHoldsStateElevenUntilTheScriptEnds) {
    Squad(0, 10, 4);
    rask::mt::TagDun* attacker = Squad(0, 9, 4);
    events_.HoldAfterCheck(kEventCheckBattleBefore, 5);
    GetMapSequenceContext().actingSide = 0;
    SetMapSequenceState(kMapSeqResume, kMapSeqKeepContinue);
    GetBattlePrepState().SetAttacker(attacker, 0, 0);
    StartMapAttack(0, nullptr);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqResume);
    EXPECT_EQ(GetMapSequenceContext().continueTo, kMapSeqEasyBattle);
    // The script holds the sequence for its frames (the loop does not step it), then state 11 resumes into 13.
    EXPECT_EQ(Walk(13), (std::vector<int32_t>{11, 13}));
    EXPECT_EQ(g_effects.frame, 5);
}

TEST_F(MapSequenceTest, AComputerMapWeaponNeverArmsTheBeforeBattleCheck) {
    rask::mt::TagDun* player = Squad(0, 10, 4);
    rask::mt::TagDun* enemy = Squad(4, 8, 4, true);
    enemy->State().stateFlags |= 0x08;
    mapWeaponKind = 1;
    ScriptDecision(enemy, -1, -1, player);
    GetMapSequenceContext().actingSide = 2;
    SetMapSequenceState(kMapSeqNextUnit, kMapSeqKeepContinue);
    std::vector<int32_t> walk = Walk(51);
    EXPECT_EQ(walk, (std::vector<int32_t>{30, 31, 33, 51}));
    EXPECT_TRUE(events_.Checks().empty());
    EXPECT_EQ(GetMapWeaponAttack().kind, 1);
    // The map-weapon sequence plays the default animation (row 4: effect 115 for facing 0 under quadrant 1) at the
    // attacker's cell (8, 4), pixel (544, 288), world (4.0, 2.0); without a camera nothing else waits. The display
    // ends at once; the results skip the pages.
    ASSERT_EQ(enemy->State().facing, 0);
    const int frameBefore = g_effects.frame;
    EXPECT_EQ(Walk(50), (std::vector<int32_t>{51, 50}));
    EXPECT_EQ(g_effects.frame - frameBefore, 7) << "steps 1, 2 (twice), 3, 4, 5 and 8, the last going on to 50";
    ASSERT_EQ(CountStarted(115), 1);
    const StartedEffect& animation = g_effects.started.back();
    EXPECT_TRUE(animation.atWorld);
    EXPECT_FLOAT_EQ(animation.x, 4.0f);
    EXPECT_FLOAT_EQ(animation.z, 2.0f);
    EXPECT_EQ(Walk(58), (std::vector<int32_t>{50, 52, 55, 56, 58}));
}

// The squad whose action ended is the one the action-end events ask about (SC_STABLE_ACTEND_TAG_CHK): the
// player's, named by the map windows' link, and the computer's acting squad.
TEST_F(MapSequenceTest, TheActionEndStatesNameTheSquadWhoseActionEnded) {
    rask::mt::TagDun* player = Squad(0, 3, 3);
    rask::mt::TagDun* enemy = Squad(4, 8, 4, true);
    SetActionEndTag(nullptr);
    GetMapTaskMng().links[0].tag = player;
    SetMapSequenceState(kMapSeqPlayerActionEnd, kMapSeqKeepContinue);
    EXPECT_EQ(Walk(22, 1), (std::vector<int32_t>{21, 22}));
    EXPECT_EQ(GetActionEndTag(), player);
    GetMapSequenceContext().actingTag = enemy;
    SetMapSequenceState(kMapSeqComputerActionEndCheck, kMapSeqKeepContinue);
    EXPECT_EQ(Walk(60, 1), (std::vector<int32_t>{59, 60}));
    EXPECT_EQ(GetActionEndTag(), enemy);
    SetActionEndTag(nullptr);
}

TEST_F(MapSequenceTest, TheBattleHandOverWritesMainSequenceStateSixtyNine) {
    Squad(0, 10, 4);
    SetMapSequenceState(kMapSeqComputerBattleHandOver, kMapSeqKeepContinue);
    Walk(52, 1);
    EXPECT_EQ(GetMainSequence(), kSeqBattleAnimRequest);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqComputerResults);
}

TEST_F(MapSequenceTest, ThePostBattleFocusVisitsTheLookedUpSquadOrEndsAtOnce) {
    // The applied battle's result summary lists a dropped skill program.
    BattleResultSummary summary;
    ClearResultSummary(summary);
    ListDroppedSkillProgram(summary, 3);
    GetBattleCalc().SetResultSummary(&summary);
    // The squad the lookup names: its unit has robot 0xC8F0031A; another squad stands elsewhere.
    Squad(0, 2, 9);
    rask::mt::TagDun* named = Squad(0, 5, 6);
    named->Unit()->robot->definition->robotId = static_cast<int32_t>(0xC8F0031Au);
    // The camera of a hidden view: the scrolls are queued and nothing is waited for.
    const MapCameraCtrl& camera = maptest::MakeMapCamera();
    SetMapCursorCell(1, 2);
    SetMapSequenceState(kMapSeqResultPages, kMapSeqKeepContinue);
    Walk(21);
    EXPECT_EQ(CountStarted(43), 1) << "the focus effect at the looked-up cell";
    // The two centring requests, to the squad's cell and back to the cursor, with the camera following the cursor
    // (the second follow request queues behind the first move).
    const auto centred = [&camera] {
        std::vector<std::pair<int16_t, int16_t>> cells;
        for (const MapCameraRequest& request : maptest::QueuedCameraRequests(camera)) {
            if (request.kind == kCameraCentre) cells.emplace_back(request.args.X(), request.args.Y());
        }
        return cells;
    };
    EXPECT_EQ(centred(), (std::vector<std::pair<int16_t, int16_t>>{{5, 6}, {1, 2}}));
    EXPECT_EQ(camera.followMode, kFollowCursor);
    // With no squad of that robot in play the lookup finds nothing: no scroll, the focus ends at once.
    maptest::ReleaseCameraObjects();
    const MapCameraCtrl& second = maptest::MakeMapCamera();
    named->State().onMap = 0;
    named->Unit()->robot->definition->robotId = 1;
    g_effects.started.clear();
    SetMapSequenceState(kMapSeqResultPages, kMapSeqKeepContinue);
    EXPECT_EQ(Walk(21), (std::vector<int32_t>{19, 20, 21}));
    EXPECT_EQ(CountStarted(43), 0);
    EXPECT_TRUE(maptest::QueuedCameraRequests(second).empty());
    GetBattleCalc().SetResultSummary(nullptr);
}

// Motion 7 is automatic: robot number 7 in its first form, robot feature 42, Will 130, cut-in 96. Motion 8 is a
// script motion without cut-in: feature 44, Will 100.
void GiveMotionRobot(vela::mt::Coordinator* unit, uint16_t robotNumber, int feature, int16_t will) {
    unit->robot->definition->robotNumber = robotNumber;
    unit->robot->data->abilityBits.bytes[feature / 8] |= static_cast<uint8_t>(1u << (feature % 8));
    unit->pilot->data->will = will;
}

// The plates that show a unit's commands play no effect: each ends after its own frames.
int NoPlateEffect(int, int, float, float) { return -1; }
void NoPlatePosition(int, float, float) {}
void NoPlateSlot(int) {}
void NoPlateStep(int, int) {}
bool NoPlateInUse(int) { return false; }
bool NoPlateLoad() { return false; }
constexpr PlateEffectLayer kNoPlateEffects{NoPlateEffect, NoPlatePosition, NoPlateSlot, NoPlateStep,
                                           NoPlateInUse,  NoPlateLoad,     NoPlateLoad};

class MapSequenceMotionTest : public MapSequenceTest {
protected:
    void SetUp() override {
        MapSequenceTest::SetUp();
        ResetEventStageRecord();
        ClearMotionExecution();
        SetPlateEffectLayer(&kNoPlateEffects);
    }
    void TearDown() override {
        SetPlateEffectLayer(nullptr);
        ClearMotionExecution();
        ResetEventStageRecord();
        MapSequenceTest::TearDown();
    }
};

TEST_F(MapSequenceMotionTest, NoAvailableMotionGoesOnAtOnce) {
    Squad(0, 3, 3);
    SetMapSequenceState(kMapSeqMotionScan, 7);
    EXPECT_EQ(Walk(7), (std::vector<int32_t>{23, 24, 7}));
    EXPECT_TRUE(events_.Checks().empty());
    EXPECT_FALSE(HasMotionExecution());
}

TEST_F(MapSequenceMotionTest, AMotionWithoutCutInActivatesArmsTheActionEndCheckAndScansAgain) {
    GiveMotionRobot(Squad(0, 3, 3)->Unit(), 1, 44, 100);
    SetMapSequenceState(kMapSeqMotionScan, 7);
    EXPECT_EQ(Walk(7), (std::vector<int32_t>{23, 24, 22, 23, 24, 7}));
    EXPECT_EQ(events_.Checks(), (std::vector<int32_t>{9}));
    EXPECT_EQ(GetMotionState(8)->active, 1);
    EXPECT_EQ(CountStarted(96), 0);
}

TEST_F(MapSequenceMotionTest, AMotionWithCutInIsPresentedThenActivated) {
    rask::mt::TagDun* tag = Squad(0, 3, 3);
    GiveMotionRobot(tag->Unit(), 7, 42, 130);
    SetMapSequenceState(kMapSeqMotionScan, 7);
    ASSERT_EQ(Walk(24), (std::vector<int32_t>{23, 24}));
    EXPECT_EQ(GetMotionUnitView(tag->Unit()).motion, 7);
    EXPECT_TRUE(GetMotionUnitView(tag->Unit()).hasCutIn);
    EXPECT_EQ(GetMotionState(7)->active, 0) << "not before its cut-in";
    // Kept while the presentation runs, for the unit's turn in it.
    const int32_t commands[2] = {12, 7};
    AddUnitCommandsToExecution(tag->Unit(), commands);
    EXPECT_EQ(GetMotionUnitView(tag->Unit()).commandCount, 2);
    // A unit of a squad the presentation does not hold gets its commands at once.
    rask::mt::TagDun* other = Squad(0, 8, 3);
    AddUnitCommandToExecution(other->Unit(), 12);
    EXPECT_EQ(GetMotionUnitView(other->Unit()).unit, nullptr);
    const std::vector<int32_t> states = Walk(7);
    EXPECT_EQ(states, (std::vector<int32_t>{24, 22, 23, 24, 7}));
    EXPECT_EQ(CountStarted(96), 1);
    EXPECT_EQ(GetMotionState(7)->active, 1);
    EXPECT_EQ(tag->State().stateFlags & 0x20u, 0x20u) << "the presentation marks the units action-ended";
    EXPECT_EQ(events_.Checks(), (std::vector<int32_t>{9}));
}

TEST_F(MapSequenceMotionTest, TheSkipActionActivatesEveryRemainingMotionWithoutItsCutIn) {
    rask::mt::TagDun* first = Squad(0, 3, 3);
    rask::mt::TagDun* second = Squad(0, 6, 3);
    GiveMotionRobot(first->Unit(), 7, 42, 130);   // motion 7, cut-in 96
    GiveMotionRobot(second->Unit(), 4, 39, 130);  // motion 4 (menu), cut-in 93
    EXPECT_TRUE(StartMotionExecution(kMotionExecutionAfterCommand));
    EXPECT_TRUE(PollMotionExecution());
    GetInputManager().triggered = uint64_t{1} << kActionSkipEvent;
    int frames = 0;
    while (PollMotionExecution() && frames < 100) ++frames;
    EXPECT_LT(frames, 10) << "no waits, no cut-in";
    EXPECT_EQ(CountStarted(96) + CountStarted(93), 0);
    EXPECT_EQ(GetMotionState(7)->active, 1);
    EXPECT_EQ(GetMotionState(4)->enabled, 1) << "a menu motion is unlocked";
    EXPECT_EQ(GetMotionState(4)->active, 0);
    EXPECT_FALSE(HasMotionExecution());
}

TEST_F(MapSequenceMotionTest, AMotionOfABattlesUnitRebuildsTheDefenceWindow) {
    rask::mt::TagDun* attacker = Squad(0, 9, 4);
    rask::mt::TagDun* other = Squad(0, 2, 2);
    GetBattlePrepState().SetAttacker(attacker, 0, 0);
    // Only while the motions are scanned (state 23), and only for a unit of the battle being prepared.
    GiveMotionRobot(other->Unit(), 7, 42, 130);
    SetMapSequenceState(kMapSeqDefenceWindow, kMapSeqKeepContinue);
    RequestDefenceWindowRebuild();
    EXPECT_EQ(GetMapSequenceContext().rebuildDefenceWindow, 0);
    SetMapSequenceState(kMapSeqMotionScan, 44);
    RequestDefenceWindowRebuild();
    EXPECT_EQ(GetMapSequenceContext().rebuildDefenceWindow, 0);
    // Motion 2 is automatic too: robot number 3, feature 38, skill 91 at level 5.
    GiveMotionRobot(attacker->Unit(), 3, 38, 130);
    GiveSkill(attacker->Unit(), 0, 91, 5);
    CoordinatorListMng units;
    EXPECT_EQ(CollectAutoMotionUnits(units), 2);
    RequestDefenceWindowRebuild();
    EXPECT_EQ(GetMapSequenceContext().rebuildDefenceWindow, 1);
    // Back in the window's state, the window list is closed and opened again.
    SetMapSequenceState(kMapSeqDefenceWindow, kMapSeqKeepContinue);
    EXPECT_EQ(Walk(43, 1), (std::vector<int32_t>{44, 43}));
    EXPECT_EQ(GetBattleTaskMng().GetTaskCount(), 0);
}

}  // namespace
