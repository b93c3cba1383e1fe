// The campaign road from the first map's stage clear to the second map's first player phase, in this process on the
// demo content set as the build makes it, frame by frame through the main sequence with scripted input. A new game
// is played into the first stage's player phase (its opening dialogue read on, which names encyclopedia keywords 3
// and 4), and the stage's own clear event runs: the army formed (the player's four units and a spare frame), the
// credits, chips and the factory product won, the next stage named, the plain stage clear. Then the intermission,
// over the army kept through the stage end's reset: its top menu, the upgrade list and an upgrade of the hero's
// robot paid with the credits, a purchase in the shop paid with the chips, a save to slot 2; the soft reset to the
// title and the load of slot 2 from the title's load item; and the way out to the second scenario, whose start event
// prepares the sortie of both squads and runs to its first player phase. The road is played twice from a fresh world:
// the same states, the same stage image.
#include "campaign/intermission/campaign_road.h"

#include "app/flow/main_sequence.h"
#include "app/flow/title_screen.h"
#include "contentkit/demo_master_data.h"
#include "data/services/seen_entries.h"
#include "map/sequence/map_sequence.h"
#include "save/images/save_images.h"
#include "unitdev/topmenu/top_phases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// What one run of the road shows, for the assertions and for the comparison of two runs.
struct RoadRecord : campaign::IntermissionRecord {
    std::vector<MainSeq> clearToTopScene;  // main states from the stage clear to the top scene
    std::vector<int32_t> clearFrames;      // the frame (counted from the stage clear) each of them began
    bool keywordSeenBefore = true;
    bool keywordSeenOnMap = false;
    std::vector<campaign::StateMark> marks;  // every main and map state from the title on
};

class IntermissionRoadTest : public campaign::CampaignRoadFixture {
protected:
    // The whole road into `road`; a test failure where it cannot go on (the record holds what was reached).
    void PlayRoad(RoadRecord& road) {
        // The new game into the first stage's player phase.
        road.keywordSeenBefore = IsSeenBit256(3);
        ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
        road.keywordSeenOnMap = IsSeenBit256(3);
        // The stage's own clear (the army formed first), through the soft reset into the intermission.
        ASSERT_NO_FATAL_FAILURE(ClearFirstStageToTopScene(&road.clearToTopScene, &road.clearFrames, true));
        ASSERT_NO_FATAL_FAILURE(PlayIntermission(road));
        road.marks = Recorder().Marks();
    }
};

TEST_F(IntermissionRoadTest, FromTheFirstStageClearThroughTheIntermissionToTheSecondMapTheSameWayTwice) {
    RoadRecord road;
    PlayRoad(road);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(road.keywordSeenBefore);
    EXPECT_TRUE(road.keywordSeenOnMap) << "the first map's opening dialogue names keywords 3 and 4";

    // The stage end goes through the soft reset (the data model made anew from the repeat point) to the bonus
    // check and the intermission, with what the stage won.
    EXPECT_EQ(road.clearToTopScene, (std::vector<MainSeq>{kSeqMapLoop, kSeqSoftReset, kSeqBonusCheckReset,
                                                          kSeqBonusCheck, kSeqIntermissionPrepare,
                                                          kSeqIntermissionWait, kSeqTopScene}));
    EXPECT_EQ(road.moneyAtTopScene, 500 + 3000) << "the map start's gift and the stage clear's credits";
    EXPECT_EQ(road.chipsAtTopScene, 1000);

    // The intermission's frame is drawn: not the cleared black.
    EXPECT_EQ(road.menu.total, int64_t{kClientWidth} * kClientHeight);
    EXPECT_GT(road.menu.lit, road.menu.total / 4) << road.menu.lit;

    // The army the stage formed is the intermission's, in the roster's order: the hero, the gunner and the loader
    // (his sub unit, under his squad), the Shift's pilot in each of its three forms, the carrier's pilot, the spare
    // frame without pilot and the cadet (who joins at the clear in his own robot). The gunner's and the Shift's units
    // hold group records: their squads come back from the stage image by the records' keys.
    EXPECT_EQ(road.armyAtTopScene,
              (std::vector<int32_t>{contentkit::kDemoHeroinePilotId, contentkit::kDemoPairPilotId,
                                    contentkit::kDemoLoaderPilotId, contentkit::kDemoTriplePilotId,
                                    contentkit::kDemoTriplePilotId, contentkit::kDemoTriplePilotId,
                                    contentkit::kDemoFixedPilotId, -1, contentkit::kDemoCadetPilotId}));
    // The gunner's Bulwark crewed by two over the stage end's reset: the gunner heads the crew, the loader follows,
    // both under his squad.
    const campaign::CrewRecord crew{{contentkit::kDemoPairPilotId, contentkit::kDemoLoaderPilotId}, true};
    EXPECT_EQ(road.gunnerCrewAtTopScene, crew);

    // Unit development: the upgrade list over the army's units of fixed robots with fixed pilots or none that hold
    // no group record (or one a sortie marked), in the army's order: the hero and the gunner (the map clear let the
    // records of their placement go), the carrier with its operator (not placed yet), the spare frame and the cadet's
    // robot; the Shift's forms are no fixed units. The hero's upgrade goes through his row (the first): the scene on
    // him, the Vanguard's HP from level 0 to 2, 3000 + 2 x 350 maximum HP for 600 credits (the HP row of the upgrade
    // cost table: 600 to reach level 2); Cancel hands him back to the list. His status page, from the robot list,
    // opens the same scene; left without buying.
    EXPECT_EQ(road.upgradeListPhase, kPhaseUpgradeList);
    EXPECT_EQ(road.upgradeListPilots,
              (std::vector<int32_t>{contentkit::kDemoHeroinePilotId, contentkit::kDemoPairPilotId,
                                    contentkit::kDemoFixedPilotId, -1, contentkit::kDemoCadetPilotId}));
    EXPECT_EQ(road.upgradeListRow, 0);
    EXPECT_EQ(road.upgradeScenePhase, kPhaseUpgradeScene);
    EXPECT_TRUE(road.upgradeSceneOnUnit);
    EXPECT_EQ(road.hpLevelAfter, 2);
    EXPECT_EQ(road.maxHpBefore, 3000);
    EXPECT_EQ(road.maxHpAfter, 3700);
    EXPECT_EQ(road.moneyAfterUpgrade, 3500 - 600);
    EXPECT_EQ(road.phaseAfterUpgradeScene, kPhaseUpgradeList);
    EXPECT_EQ(road.robotListPhase, kPhaseRobotList);
    EXPECT_EQ(road.statusPhase, kPhaseStatusFromList);
    EXPECT_TRUE(road.statusOnHero);
    EXPECT_EQ(road.statusUpgradeScenePhase, kPhaseUpgradeScene);
    EXPECT_TRUE(road.statusUpgradeSceneOnHero);
    EXPECT_EQ(road.moneyAfterStatusScene, 3500 - 600);

    // The shop: its line-up from the first stage's "im" part (parts 42 and 43, the third slot the filler), and
    // part 61 for 800 chips.
    EXPECT_EQ(road.lineup, (std::vector<int32_t>{42, 150, 43, 160, 44, 100}));
    EXPECT_TRUE(road.productBought);
    EXPECT_EQ(road.chipsAfterPurchase, 1000 - 800);
    EXPECT_EQ(road.partStockAfter, 1);

    // The save into slot 2 (list entry 3) as a new save; the stage image written whole.
    EXPECT_EQ(road.saveQuestion, "PLAX_IM_STAGE_SAVE_NEWDATA");
    EXPECT_EQ(road.savedSlotEntry, 3);
    EXPECT_EQ(road.savedSize, kStageImageSize);

    // The soft reset to the title clears the progress; the load of slot 2 applies the image and enters the
    // intermission again, with the state that was saved.
    EXPECT_EQ(road.softResetToTitle,
              (std::vector<MainSeq>{kSeqTopScene, kSeqSoftReset, kSeqSlotListRead, kSeqSlotListWait, kSeqTitle}));
    EXPECT_EQ(road.moneyAtTitle, 0);
    EXPECT_EQ(road.titleItem, kTitleLoad);
    EXPECT_EQ(road.loadToTopScene,
              (std::vector<MainSeq>{kSeqTitleLoad, kSeqSoftReset, kSeqImageApply, kSeqBonusCheckReset, kSeqBonusCheck,
                                    kSeqIntermissionPrepare, kSeqIntermissionWait, kSeqTopScene}));
    EXPECT_EQ(road.moneyAfterLoad, 2900);
    EXPECT_EQ(road.chipsAfterLoad, 200);
    EXPECT_TRUE(road.keywordSeenAfterLoad);
    EXPECT_EQ(road.armyAfterLoad, road.armyAtTopScene) << "the army's squads come back with the stage image";
    EXPECT_EQ(road.gunnerCrewAfterLoad, crew) << "the crew comes back with the stage image";
    EXPECT_EQ(road.hpLevelAfterLoad, 2) << "the hero is a fixed unit: his upgrade is in the stage image";
    EXPECT_EQ(road.maxHpAfterLoad, 3700);
    EXPECT_EQ(road.loadedDigest, road.savedDigest) << "the state after the load is the state saved";

    // The second scenario: its start event and map start set up map 1 with two raiders and the sortie of the hero's
    // and the gunner's squads, and the first turn's player phase begins.
    EXPECT_EQ(road.leaveToSecondMap, (std::vector<MainSeq>{kSeqTopScene, kSeqNextScenarioStart, kSeqNextScenarioLoad,
                                                           kSeqEnterGame, kSeqMapLoop}));
    EXPECT_EQ(road.secondStageId, "003a");
    EXPECT_EQ(road.secondMapStates.back(), kMapSeqPlayerControl);
    EXPECT_EQ(road.secondMapNumber, 1);
    EXPECT_EQ(road.secondTurn, 0) << "the turn counter starts at the first player phase's end";
    // The raiders are placed before the sortie; the sortie launches the hero's, the gunner's and the Shift's squads
    // on the stage's first three start positions: (4, 11) twice, the second moved to the free cell below, and (3, 12)
    // (the bridge road).
    EXPECT_EQ(road.secondMapSquads,
              (std::vector<std::string>{"kind 5 side 4 at 16,5", "kind 5 side 4 at 19,8", "kind 1 side 0 at 4,11",
                                        "kind 1 side 0 at 4,12", "kind 1 side 0 at 3,12"}));
    EXPECT_EQ(road.secondMapGroupRecordFaults, 0) << "a squad's unit holds a free record or another squad's";
    EXPECT_EQ(road.gunnerCrewOnSecondMap, crew) << "the gunner's squad launched without its crew";

    // The same input from a fresh world: the game's random numbers come from the new game, not the clock, so the
    // same states are passed and the same stage image is saved and loaded. (Frames are not compared: the stage
    // package loads on the file layer's thread and the music starts on the audio thread, in real time.)
    RestartWorld();
    RoadRecord again;
    PlayRoad(again);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(campaign::MarksWithoutFrames(again.marks), campaign::MarksWithoutFrames(road.marks));
    EXPECT_EQ(again.savedDigest, road.savedDigest) << "the same stage image saved";
    EXPECT_EQ(again.loadedDigest, road.loadedDigest);
    EXPECT_EQ(again.moneyAfterLoad, road.moneyAfterLoad);
    EXPECT_EQ(again.armyAtTopScene, road.armyAtTopScene);
    EXPECT_EQ(again.secondMapSquads, road.secondMapSquads);
}

}  // namespace
