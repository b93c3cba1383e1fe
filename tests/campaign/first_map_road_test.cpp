// The campaign's first map played from the title as a player plays it, in this process on the demo content set:
// new game, the protagonist entry, the stage-start dialogue and its choice, the player's phases (select, move,
// attack, spirit command, map weapon, wait) and the enemy's, the shot-down raiders' check event and last words, the
// third turn's reinforcements and the stage clear. The hero's first attack is shown by the animated battle scene, every other
// battle by the simplified display. The road is played twice from a fresh world: the same input gives the same
// states on the same frames.
#include "campaign/intermission/campaign_road.h"

#include "app/flow/main_sequence.h"
#include "map/sequence/map_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace campaign {
namespace {

// Map-sequence states the road looks for: the shot-down sequences, the defence window of an enemy attack, the
// computer's simplified battle display.
constexpr int32_t kShotDown = 16;
constexpr int32_t kDefenceWindow = 44;
constexpr int32_t kComputerShotDown = 53;
constexpr int32_t kComputerEasyBattle = 50;

class FirstMapRoadTest : public CampaignRoadFixture {};

TEST_F(FirstMapRoadTest, TheFirstMapIsPlayedFromTheTitleToItsStageClearTheSameWayTwice) {
    FirstMapRecord first;
    PlayFirstMap(first);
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
    // Three turns played to their enemy phases (the player phases of the second to the fourth turn start from them);
    // the fourth turn's first action wins the stage.
    EXPECT_EQ(first.turns, 4);
    EXPECT_EQ(CountOf(first.marks, 'm', kMapSeqEnemyPhaseStart), 3);
    EXPECT_EQ(CountOf(first.marks, 'm', kMapSeqPlayerPhaseStart), 3);

    // The Shift can change its form; the gunner's spirit command on the hero cost its SP.
    EXPECT_TRUE(first.transformOffered);
    EXPECT_GT(first.spiritSpBefore, first.spiritSpAfter);
    // The raider of the third turn; the bridge chosen, the raiders shot down and withdrawn, the player's units and
    // the army at the clear.
    EXPECT_EQ(first.reinforcementTurn, 3);
    ExpectFirstMapClear(first);
    // The hero's attack played its weapon's animation and cut-in; the hero speaks first: the quote window names the
    // chosen protagonist by her stored nickname, the default the name entry kept.
    EXPECT_EQ(first.weaponAnimation, first.attackWeapon.battleAnimation);
    EXPECT_EQ(first.cutIn, first.attackWeapon.battleCutIn - 2);
    EXPECT_GE(first.cutIn, 0);
    EXPECT_EQ(first.speaker, "Sora");
    EXPECT_TRUE(first.targetGaugeStarted) << "the reaction's animation started no gauge on the target's panel";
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
    FirstMapRecord second;
    PlayFirstMap(second);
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
