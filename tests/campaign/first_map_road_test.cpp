// The campaign's first map played from the title as a player plays it, in this process on the demo content set:
// new game, the protagonist entry, the stage-start dialogue and its choice, the player's phases (select, move,
// attack, spirit command, wait) and the enemy's, the third turn's reinforcements and the stage clear. The hero's first
// attack is shown by the animated battle scene, every other battle by the simplified display. The road is
// played twice from a fresh world: the same input gives the same states on the same frames.
#include "campaign/campaign_fixture.h"

#include "app/flow/main_sequence.h"
#include "app/flow/main_sequence_services.h"
#include "app/flow/title_screen.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "battle/battle_calc.h"
#include "battle/battle_prepare_window.h"
#include "battleanim/battle_playback.h"
#include "battleanim/battle_quotes.h"
#include "battleanim/battle_world.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/roster/servicers.h"
#include "data/scenario/scenario_executor.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/window_queries.h"
#include "dialogue/engine/choice.h"
#include "map/map_camera.h"
#include "map/map_phase_context.h"
#include "map/sequence/map_sequence.h"
#include "map/spirit_window.h"
#include "rules/pilots/pilot_values.h"
#include "rules/script_rules/name_lookups.h"
#include "script/event_manager.h"
#include "support/scripted_services.h"
#include "ui/command_menu_row.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace campaign {
namespace {

using rask::mt::TagDun;

// Items of the unit menus and the map menu.
constexpr int32_t kAttackItem = 4;
constexpr int32_t kTransformItem = 14;
constexpr int32_t kSpiritItem = 21;
constexpr int32_t kWaitItem = 23;
// Map-sequence states the road looks for: the shot-down sequences, the defence window of an enemy attack, the
// computer's simplified battle display, the player phase's banner.
constexpr int32_t kShotDown = 16;
constexpr int32_t kResultPages = 19;
constexpr int32_t kDefenceWindow = 44;
constexpr int32_t kComputerShotDown = 53;
constexpr int32_t kComputerEasyBattle = 50;
constexpr int32_t kPlayerPhaseBanner = 4;
// Bits 3 and 4 of a squad's state flags: its actions left.
constexpr uint32_t kActionsLeft = 0x18;
constexpr int kTurnLimit = 10;

std::vector<TagDun*> SquadsOfSide(bool player) {
    std::vector<TagDun*> squads;
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if ((tag->State().side == 0) == player) squads.push_back(tag);
    }
    return squads;
}

int Distance(int32_t ax, int32_t ay, int32_t bx, int32_t by) { return std::abs(ax - bx) + std::abs(ay - by); }


// A player unit as the road last saw it on the map.
struct UnitSnapshot {
    int32_t pilotId = -1;
    int32_t hp = 0;
    int32_t maxHp = 0;
    int32_t exp = 0;
    int32_t level = 0;
    int32_t kills = 0;
};

std::vector<UnitSnapshot> SnapshotPlayerUnits() {
    std::vector<UnitSnapshot> units;
    for (TagDun* squad : SquadsOfSide(true)) {
        vela::mt::Coordinator* unit = squad->Unit();
        if (unit == nullptr || unit->pilot == nullptr) continue;
        units.push_back({vela::mt::Coordinator::GetPilotId(unit), GetUnitHp(unit), GetUnitMaxHp(unit),
                         GetPilotExp(unit->pilot), vela::mt::GetPilotLevel(unit), GetPilotKillCount(unit->pilot)});
    }
    return units;
}

// What one play of the road showed.
struct RoadRecord {
    std::vector<StateMark> marks;
    FrameProbe title, dialogue, map, battle, battleScene;
    // The animated battle's attack: its weapon, and the weapon animation and cut-in its scene played.
    WeaponRecord attackWeapon{};
    int32_t weaponAnimation = -1;
    int32_t cutIn = -1;
    std::string speaker;  // the first speaker the scene's quote window named
    bool transformOffered = false;
    int32_t spiritSpBefore = -1;
    int32_t spiritSpAfter = -1;
    int enemiesSeen = 0;
    int reinforcementTurn = -1;
    int turns = 0;
    int playerSquadsAtClear = -1;
    int enemySquadsAtClear = -1;
    int32_t enemiesShotDown = 0;
    // "pilot hp/max exp level" of each player unit in play at the clear, in squad order.
    std::vector<std::string> units;
    bool fordFlag = false;
    bool bridgeFlag = false;
    // The pilots of the army's units (squads of kind 4) at the clear, in squad order.
    std::vector<int32_t> army;
};

class FirstMapRoadTest : public CampaignFixture {
protected:
    // One player squad's turn: the cursor to it and its unit menu; a spirit command on `spiritTarget` when given;
    // then a move to the reachable cell nearest the nearest enemy (never its own), and from there an attack on that
    // enemy with the first weapon that strikes one squad, else wait. The attack is shown by the animated battle
    // scene when `animated`, else by the simplified display: the preparation window's scene switch changes the
    // choice, which the game keeps for the battles after it.
    void ActWith(TagDun* squad, TagDun* spiritTarget, RoadRecord& record, bool animated = false) {
        ASSERT_TRUE(WalkCursorTo(squad->State().x, squad->State().y));
        PressSettled(kActionOpenMapMenu);
        ASSERT_NE(MenuOfRow(kFreeCursorMenuRow), nullptr);
        if (spiritTarget != nullptr) {
            // The pilot's first command, cast on the target squad; its plate plays, then the unit menu is back.
            record.spiritSpBefore = GetPilotSp(squad->Unit()->pilot);
            ASSERT_TRUE(ChooseMenuItem(kFreeCursorMenuRow, kSpiritItem));
            PressSettled(kActionOk);
            ASSERT_TRUE(WalkCursorTo(spiritTarget->State().x, spiritTarget->State().y));
            PressSettled(kActionOk);
            ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kSpiritWindowTask) == nullptr; }, 600));
            record.spiritSpAfter = GetPilotSp(squad->Unit()->pilot);
        }
        ASSERT_TRUE(ChooseMenuItem(kFreeCursorMenuRow, kMoveItem));
        Settle();
        TagDun* target = nullptr;
        for (TagDun* enemy : SquadsOfSide(false)) {
            const int d = Distance(squad->State().x, squad->State().y, enemy->State().x, enemy->State().y);
            if (target == nullptr ||
                d < Distance(squad->State().x, squad->State().y, target->State().x, target->State().y)) {
                target = enemy;
            }
        }
        ASSERT_NE(target, nullptr);
        const int32_t tx = target->State().x;
        const int32_t ty = target->State().y;
        ASSERT_TRUE(MoveNextTo(tx, ty)) << "a cell to move to";
        ASSERT_TRUE(FramesUntil([] { return MenuOfRow(kAfterMoveMenuRow) != nullptr; }, 600));
        uint64_t greyed = 0;
        const uint64_t items = ComputeCommandMenuMasks(kAfterMoveMenuRow, nullptr, squad->Unit(), squad,
                                                       GetMapTaskMng(), greyed, nullptr);
        if ((items & (uint64_t{1} << kAttackItem)) == 0) {
            ASSERT_TRUE(ChooseMenuItem(kAfterMoveMenuRow, kWaitItem));
            ASSERT_TRUE(ReadOnUntil(PlayerControl));
            return;
        }
        ASSERT_TRUE(ChooseMenuItem(kAfterMoveMenuRow, kAttackItem));
        // The first weapon, which strikes one target.
        ASSERT_TRUE(ChooseAttackWeapon(0));
        ASSERT_TRUE(WalkCursorTo(tx, ty));
        PressSettled(kActionOk);
        ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kBattlePrepareTask) != nullptr; }, 120));
        const auto* prepare =
            dynamic_cast<KZT_UIT_BattlePrepare*>(GetMapTaskMng().FindTaskByKind(kBattlePrepareTask));
        ASSERT_NE(prepare, nullptr);
        if ((prepare->params.easyDisplay == 0) != animated) PressSettled(kActionDemoSwitch);
        ASSERT_EQ(prepare->params.easyDisplay == 0, animated);
        // The preparation window starts the battle on "Ok" after its countdown.
        for (int n = 0; n < 4 && GetMapSequenceState() == kMapSeqPlayerControl; ++n) {
            PressSettled(kActionOk);
            FramesUntil([] { return GetMapSequenceState() != kMapSeqPlayerControl; }, 60);
        }
        if (animated) {
            // The map hands the battle to the main sequence's battle scene, which plays it out and hands back.
            ASSERT_TRUE(FramesUntil([] { return GetMainSequence() == kSeqBattleAnim; }, 120)) << "no battle scene";
            // Its pieces load on the file layer's thread: probed until something shows (a loaded machine is slower).
            const auto watchScene = [&record] {
                const Telmar::ObjWorld* world = GetBattleWorld();
                if (world == nullptr) return;
                const Telmar::ObjScene& scene = world->scene;
                if (scene.unitLayer.child != nullptr && scene.weaponLoader.data != nullptr) {
                    record.weaponAnimation = scene.weaponEntry;
                }
                if (scene.cutInLayer.child != nullptr) record.cutIn = scene.cutInEntry;
                const QuoteWindowState& quote = GetQuoteWindowState();
                if (quote.visible != 0 && quote.speakerName != nullptr && record.speaker.empty()) {
                    record.speaker = quote.speakerName;
                }
            };
            const ExchangeEntry& attack = GetBattleCalc().Result().exchanges[0];
            ASSERT_NE(attack.actor, nullptr);
            ASSERT_NE(attack.actor->weapon, nullptr);
            record.attackWeapon = *attack.actor->weapon;
            for (int n = 0; n < 60; ++n) {
                Frame();
                watchScene();
            }
            record.battleScene = ProbeFrame();
            for (int n = 0; n < 600 && record.battleScene.lit == 0 && GetMainSequence() == kSeqBattleAnim; ++n) {
                record.battleScene = ProbeFrame();
                watchScene();
            }
            FramesUntil([&] {
                watchScene();
                return GetMainSequence() != kSeqBattleAnim;
            }, 3000);
        } else {
            ASSERT_EQ(GetMapSequenceState(), kMapSeqEasyBattle) << "the simplified battle display";
        }
        if (!animated && record.battle.total == 0) {
            // The first battle's display once its plates are up (each record starts on a fade from black).
            for (int n = 0; n < 30; ++n) Frame();
            for (int n = 0; n < 60 && record.battle.lit == 0; ++n) record.battle = ProbeFrame();
        }
        ASSERT_TRUE(ReadOnUntil(PlayerControl));
        // A pilot who may act after his attack gets his target menu: he waits.
        if (MenuOfRow(kTargetCommandMenuRow) != nullptr) {
            ASSERT_TRUE(ChooseMenuItem(kTargetCommandMenuRow, kWaitItem));
            ASSERT_TRUE(ReadOnUntil([] { return PlayerControl() && MenuOfRow(kTargetCommandMenuRow) == nullptr; }));
        }
        Settle();
    }

    // The whole road from the title's opening to the stage clear.
    void PlayRoad(RoadRecord& record) {
        ASSERT_TRUE(ReachTitleMenu());
        ASSERT_EQ(GetTitleState().item, kTitleNewGame);
        record.title = ProbeFrame();
        ASSERT_TRUE(StartNewGame());
        // The opening dialogue's first line waits for the player.
        ASSERT_TRUE(FramesUntil(IsMapScriptRunning, 3000));
        for (int n = 0; n < 90; ++n) Frame();
        record.dialogue = ProbeFrame();
        ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
        record.map = ProbeFrame();
        record.fordFlag = GameFlagGet(30) != 0;
        record.bridgeFlag = GameFlagGet(31) != 0;

        const std::vector<TagDun*> players = SquadsOfSide(true);
        ASSERT_EQ(players.size(), 3u);
        TagDun* const hero = players[0];
        TagDun* const gunner = players[1];
        TagDun* const shift = players[2];
        uint64_t greyed = 0;
        record.transformOffered = (ComputeCommandMenuMasks(kFreeCursorMenuRow, nullptr, shift->Unit(), shift,
                                                           GetMapTaskMng(), greyed, nullptr) &
                                   (uint64_t{1} << kTransformItem)) != 0;
        int enemiesPlaced = static_cast<int>(SquadsOfSide(false).size());
        int enemiesAfterPhase = enemiesPlaced;
        std::vector<UnitSnapshot> lastSeen;
        int enemiesAtEnd = -1;
        for (int turn = 1; turn <= kTurnLimit && GetMainSequence() == kSeqMapLoop; ++turn) {
            record.turns = turn;
            // Squads that came in since the enemy's phase ended are reinforcements.
            const int inPlay = static_cast<int>(SquadsOfSide(false).size());
            if (inPlay > enemiesAfterPhase) {
                enemiesPlaced += inPlay - enemiesAfterPhase;
                if (record.reinforcementTurn < 0) record.reinforcementTurn = turn;
            }
            // The hero attacks on the first turn (shown by the animated battle scene) and holds back after it; the
            // gunner (its cannon breaks a raider) and the Shift act every turn.
            for (TagDun* squad : {turn == 1 ? hero : nullptr, gunner, shift}) {
                if (squad == nullptr || GetMainSequence() != kSeqMapLoop || SquadsOfSide(false).empty()) continue;
                if ((squad->State().stateFlags & kActionsLeft) == 0 || squad->State().onMap == 0) continue;
                ActWith(squad, turn == 1 && squad == gunner ? hero : nullptr, record, squad == hero);
                if (HasFatalFailure()) return;
            }
            if (!PlayerControl()) break;
            ASSERT_TRUE(EndPlayerPhase());
            ASSERT_TRUE(ReadOnUntil([&] {
                // The stage clear releases the stage's units: they are read on the map loop's last frame.
                if (GetMainSequence() == kSeqMapLoop) {
                    lastSeen = SnapshotPlayerUnits();
                    enemiesAtEnd = static_cast<int>(SquadsOfSide(false).size());
                    // The player phase's banner: the enemy's phase is over, the phase start's event yet to run.
                    if (GetMapSequenceState() == kPlayerPhaseBanner) enemiesAfterPhase = enemiesAtEnd;
                }
                return GetMainSequence() != kSeqMapLoop || PlayerControl();
            }));
        }
        // The stage clear hands the game to the soft reset on the frame it is posted: the map is as the clear left it.
        ASSERT_EQ(GetMainSequence(), kSeqSoftReset);
        record.marks = Recorder().Marks();
        record.enemiesSeen = enemiesPlaced;
        record.playerSquadsAtClear = static_cast<int>(lastSeen.size());
        for (TagDun* squad : rask::mt::TagsInList(rask::mt::AllTagList())) {
            if (squad->State().kind == rask::mt::kArmyTagKind && squad->Unit() != nullptr) {
                record.army.push_back(vela::mt::Coordinator::GetPilotId(squad->Unit()));
            }
        }
        record.enemySquadsAtClear = enemiesAtEnd;
        for (const UnitSnapshot& unit : lastSeen) {
            record.enemiesShotDown += unit.kills;
            const char* pilot = GetPilotText24ById(unit.pilotId);
            record.units.push_back(std::string(pilot != nullptr ? pilot : "-") + " " + std::to_string(unit.hp) + "/" +
                                   std::to_string(unit.maxHp) + " exp " + std::to_string(unit.exp) + " level " +
                                   std::to_string(unit.level));
        }
    }
};

std::vector<int32_t> StatesOf(const std::vector<StateMark>& marks, char machine) {
    std::vector<int32_t> states;
    for (const StateMark& mark : marks) {
        if (mark.machine == machine) states.push_back(mark.state);
    }
    return states;
}

int64_t FirstFrameOf(const std::vector<StateMark>& marks, char machine, int32_t state) {
    for (const StateMark& mark : marks) {
        if (mark.machine == machine && mark.state == state) return mark.frame;
    }
    return -1;
}

int CountOf(const std::vector<StateMark>& marks, char machine, int32_t state) {
    int n = 0;
    for (const StateMark& mark : marks) n += mark.machine == machine && mark.state == state ? 1 : 0;
    return n;
}

TEST_F(FirstMapRoadTest, TheFirstMapIsPlayedFromTheTitleToItsStageClearTheSameWayTwice) {
    RoadRecord first;
    PlayRoad(first);
    ASSERT_FALSE(HasFatalFailure());

    // The main sequence: title, mode selection, protagonist entry, the first scenario's start and load, the map loop,
    // and the soft reset that the stage clear posts.
    EXPECT_EQ(StatesOf(first.marks, 'M'),
              (std::vector<int32_t>{kSeqShowWindow, kSeqTitle, kSeqModeSelectionOpen, kSeqModeSelection,
                                    kSeqProtagonistEntryCreate, kSeqProtagonistEntry, kSeqFirstScenarioStart,
                                    kSeqFirstScenarioLoad, kSeqEnterGame, kSeqMapLoop, kSeqBattleAnimRequest,
                                    kSeqBattleAnimCreate, kSeqBattleAnim, kSeqBattleAnimEnding, kSeqMapLoop,
                                    kSeqSoftReset}));
    const int64_t mapLoop = FirstFrameOf(first.marks, 'M', kSeqMapLoop);
    // The hero's attack of the first turn is handed to the battle scene and back to the map.
    EXPECT_EQ(FirstFrameOf(first.marks, 'm', kMapSeqBattleHandOver) + 1, FirstFrameOf(first.marks, 'M', kSeqBattleAnimRequest));
    const int64_t clear = FirstFrameOf(first.marks, 'M', kSeqSoftReset);
    EXPECT_LT(FirstFrameOf(first.marks, 'M', kSeqTitle), FirstFrameOf(first.marks, 'M', kSeqModeSelectionOpen));
    EXPECT_LT(FirstFrameOf(first.marks, 'M', kSeqProtagonistEntry), mapLoop);
    EXPECT_LT(mapLoop, clear);
    // The map sequence: the stage start's event and the map start's, then control; battles shown by the simplified
    // display on both sides, the enemy's phases with their computer squads thinking, moving and attacking, shot-down
    // sequences, the next turns.
    EXPECT_EQ(FirstFrameOf(first.marks, 'm', kMapSeqStageStart), mapLoop);
    EXPECT_LT(FirstFrameOf(first.marks, 'm', kMapSeqPlayerControl), FirstFrameOf(first.marks, 'm', kMapSeqEasyBattle));
    EXPECT_LT(FirstFrameOf(first.marks, 'm', kMapSeqEasyBattle), FirstFrameOf(first.marks, 'm', kMapSeqEnemyPhaseStart));
    EXPECT_GT(CountOf(first.marks, 'm', kMapSeqEasyBattle), 1) << "the player's attacks";
    EXPECT_GT(CountOf(first.marks, 'm', kComputerEasyBattle), 0) << "the enemy's attacks";
    EXPECT_GT(CountOf(first.marks, 'm', kShotDown) + CountOf(first.marks, 'm', kComputerShotDown), 0);
    EXPECT_GT(CountOf(first.marks, 'm', kDefenceWindow), 0) << "the player answered an enemy attack";
    EXPECT_GT(CountOf(first.marks, 'm', kMapSeqComputerMoveWait), 0) << "a computer squad moved";
    // Three turns played; the fourth turn's start (the raider's withdrawal) leaves no enemy and wins the stage.
    EXPECT_EQ(first.turns, 3);
    EXPECT_EQ(CountOf(first.marks, 'm', kMapSeqEnemyPhaseStart), 3);
    EXPECT_EQ(CountOf(first.marks, 'm', kMapSeqPlayerPhaseStart), 3);

    // The choice took its second option, the bridge.
    EXPECT_FALSE(first.fordFlag);
    EXPECT_TRUE(first.bridgeFlag);
    // The Shift can change its form; the gunner's spirit command on the hero cost its SP.
    EXPECT_TRUE(first.transformOffered);
    EXPECT_GT(first.spiritSpBefore, first.spiritSpAfter);
    // Four raiders at the start and one of the third turn; four shot down by the player, the raider of the gate
    // withdrawn by the fourth turn's event, the player's squads (and the carrier that joined) all still in play.
    EXPECT_EQ(first.reinforcementTurn, 3);
    EXPECT_EQ(first.enemiesSeen, 5);
    EXPECT_EQ(first.enemySquadsAtClear, 0);
    EXPECT_EQ(first.enemiesShotDown, 4);
    EXPECT_EQ(first.playerSquadsAtClear, 4);
    // At the clear: the hero's one attack (10 damage a hit) and the gunner's kills show in their experience; the
    // carrier joined on the fourth turn's start and has not fought. (The battle scene's quote picks and shakes draw
    // on the game's random numbers, so the later battles follow from what the first one played.)
    EXPECT_EQ(first.units, (std::vector<std::string>{"PL_FIRST 2667/3000 exp 12 level 1",
                                                       "PL_GUNNER 2914/3250 exp 512 level 2",
                                                       "PL_SHIFT 5750/5750 exp 20 level 1",
                                                       "PL_FIXED 3500/3500 exp 0 level 1"}));
    // The stage's clear formed the army for the intermission: the hero, and the carrier's pilot.
    EXPECT_EQ(first.army, (std::vector<int32_t>{contentkit::kDemoFirstPilotId, contentkit::kDemoFixedPilotId}));
    // The hero's attack played its weapon's animation and cut-in.
    EXPECT_EQ(first.weaponAnimation, first.attackWeapon.battleAnimation);
    EXPECT_EQ(first.cutIn, first.attackWeapon.battleCutIn - 2);
    EXPECT_GE(first.cutIn, 0);
    // The hero speaks first: the quote window names him.
    EXPECT_EQ(first.speaker, "Ren Aoba");
    // Every screen drew something: the title, the dialogue, the map, both battle displays.
    const std::pair<const char*, const FrameProbe*> probes[] = {
        {"title", &first.title},   {"dialogue", &first.dialogue},        {"map", &first.map},
        {"battle", &first.battle}, {"battle scene", &first.battleScene}};
    for (const auto& [screen, probe] : probes) {
        EXPECT_EQ(probe->total, int64_t{kClientWidth} * kClientHeight) << screen;
        EXPECT_GT(probe->lit, 0) << screen;
    }

    // The same input from a fresh world: the same states on the same frames, the same units at the clear.
    RestartWorld();
    RoadRecord second;
    PlayRoad(second);
    ASSERT_FALSE(HasFatalFailure());
    // The same states in the same order, the title and the new game up to the scenario's load on the same frames.
    // (The stage package loads on the file layer's thread and the stage's events wait for their music, which starts
    // on the audio thread: from the load on, frames follow the machine's speed.)
    EXPECT_EQ(MarksWithoutFrames(second.marks), MarksWithoutFrames(first.marks));
    const auto beforeStage = [](const std::vector<StateMark>& marks) {
        std::vector<StateMark> early;
        for (const StateMark& mark : marks) {
            early.push_back(mark);
            if (mark.machine == 'M' && mark.state == kSeqFirstScenarioLoad) break;
        }
        return early;
    };
    EXPECT_EQ(beforeStage(second.marks), beforeStage(first.marks));
    EXPECT_EQ(second.units, first.units);
    EXPECT_EQ(second.turns, first.turns);
}

}  // namespace
}  // namespace campaign
