// The whole campaign road in one play, in this process on the demo content set as the build makes it, frame by frame
// through the main sequence with scripted input: the title, the new game, the first map played to its stage clear
// (the stage-start dialogue and its choice, the player's and the enemy's phases, the reinforcements, the win), the
// stage end into the intermission with what the map won, an upgrade bought with those funds, the shop, a save to a
// slot, the soft reset to the title and the load of that slot, and the way out to the second map's first player
// phase. It checks what the road of tests/road (the game program played by keys, two processes in lockstep, from the
// first frame through both maps) does not read: the game's own records on the way (the enemy's phases, the spirit
// command's cost, the animated battle's weapon animation, cut-in and speaker, the experience and army at the clear,
// the funds and army the intermission starts with, its upgrade list and second way to the upgrade scene, the shop's
// line-up), and the intermission's save loaded from the title: the same stage image, funds, upgrade, army and crew.
// (That the same keys play the same way is the road's: its two processes must tell the same traces on the same
// frames and write the same saves.)
#include "campaign/intermission/campaign_road.h"

#include "app/flow/main_sequence.h"
#include "app/flow/title_screen.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/services/seen_entries.h"
#include "map/sequence/map_sequence.h"
#include "rules/unit_container.h"
#include "save/images/save_images.h"
#include "unitdev/topmenu/top_phases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace campaign {
namespace {

// Map-sequence states of the enemy's phase: the shot-down sequences, the defence window of an enemy attack, the
// computer's simplified battle display.
constexpr int32_t kShotDown = 16;
constexpr int32_t kDefenceWindow = 44;
constexpr int32_t kComputerShotDown = 53;
constexpr int32_t kComputerEasyBattle = 50;

class CampaignRoadTest : public CampaignRoadFixture {};

TEST_F(CampaignRoadTest, TheFirstMapIsPlayedToItsClearAndTheIntermissionGoesOnWithWhatItWon) {
    const bool keywordSeenBefore = IsSeenBit256(3);
    FirstMapRecord map;
    PlayFirstMap(map);
    ASSERT_FALSE(HasFatalFailure());
    // The map's own stage clear hands over to the soft reset, the bonus check and the intermission.
    ASSERT_TRUE(RunUntil([] { return GetMainSequence() == kSeqTopScene; }, kImStepLimit))
        << "no top scene after the stage clear";
    const bool keywordSeenAtTopScene = IsSeenBit256(3);
    const int32_t fordFlag = GameFlagGet(30);
    const int32_t bridgeFlag = GameFlagGet(31);
    IntermissionRecord im;
    PlayIntermission(im);
    ASSERT_FALSE(HasFatalFailure());

    // The first map: the stage start's event runs from the map loop's first frame; the hero's attack of the first
    // turn is handed to the battle scene on the frame after the map sequence hands it over. The enemy's phases: the
    // computer's squads move and attack (the simplified display), the player answers in the defence window,
    // shot-down sequences play. Three turns played to their enemy phases (the player phases of the second to the
    // fourth turn start from them); the fourth turn's first action wins.
    EXPECT_EQ(FirstFrameOf(map.marks, 'm', kMapSeqStageStart), FirstFrameOf(map.marks, 'M', kSeqMapLoop));
    EXPECT_EQ(FirstFrameOf(map.marks, 'm', kMapSeqBattleHandOver) + 1,
              FirstFrameOf(map.marks, 'M', kSeqBattleAnimRequest));
    EXPECT_GT(CountOf(map.marks, 'm', kComputerEasyBattle), 0) << "the enemy's attacks";
    EXPECT_GT(CountOf(map.marks, 'm', kShotDown) + CountOf(map.marks, 'm', kComputerShotDown), 0);
    EXPECT_GT(CountOf(map.marks, 'm', kDefenceWindow), 0) << "the player answered an enemy attack";
    EXPECT_GT(CountOf(map.marks, 'm', kMapSeqComputerMoveWait), 0) << "a computer squad moved";
    EXPECT_EQ(map.turns, 4);
    EXPECT_EQ(CountOf(map.marks, 'm', kMapSeqEnemyPhaseStart), 3);
    EXPECT_EQ(CountOf(map.marks, 'm', kMapSeqPlayerPhaseStart), 3);
    // The Shift can change its form; the gunner's spirit command on the hero cost its SP.
    EXPECT_TRUE(map.transformOffered);
    EXPECT_GT(map.spiritSpBefore, map.spiritSpAfter);
    // The hero's attack played its weapon's animation and cut-in; the hero speaks first: the quote window names the
    // chosen protagonist by her stored nickname, the default the name entry kept.
    EXPECT_EQ(map.weaponAnimation, map.attackWeapon.battleAnimation);
    EXPECT_EQ(map.cutIn, map.attackWeapon.battleCutIn - 2);
    EXPECT_GE(map.cutIn, 0);
    EXPECT_EQ(map.speaker, "Sora");
    EXPECT_TRUE(map.targetGaugeStarted) << "the reaction's animation started no gauge on the target's panel";
    // The bridge chosen, the raiders shot down and withdrawn, the mortar's damage and experience, the player's units
    // and the army at the clear.
    ExpectFirstMapClear(map);

    // What the map left reaches the intermission: the choice's flag, the keyword its dialogue named, the funds (the
    // map start's gift of 500 credits, the clear's 3000 credits and 1000 chips, and what the four raiders shot down
    // left: 600 credits and 20 chips each), the army the clear formed, in the roster's order (the loader's unit, the
    // gunner's sub unit, behind his under his squad; the Shift's three forms each; the cadet, who joins at the clear,
    // last).
    EXPECT_FALSE(keywordSeenBefore);
    EXPECT_TRUE(keywordSeenAtTopScene);
    EXPECT_EQ(fordFlag, 0);
    EXPECT_EQ(bridgeFlag, 1);
    EXPECT_EQ(im.moneyAtTopScene, 500 + 3000 + 4 * 600);
    EXPECT_EQ(im.chipsAtTopScene, 1000 + 4 * 20);
    const std::vector<int32_t> army = {contentkit::kDemoHeroinePilotId, contentkit::kDemoPairPilotId,
                                       contentkit::kDemoLoaderPilotId, contentkit::kDemoTriplePilotId,
                                       contentkit::kDemoTriplePilotId,
                                       contentkit::kDemoTriplePilotId, contentkit::kDemoFixedPilotId, -1,
                                       contentkit::kDemoCadetPilotId};
    EXPECT_EQ(im.armyAtTopScene, army);

    // The upgrade list holds the army's units of fixed robots with fixed pilots or none that hold no group record (or
    // one a sortie marked), in the army's order: the hero, the gunner and the carrier with its operator, whose
    // records of the map the map clear let go, the spare frame and the cadet's robot, both joined at the clear; the
    // Shift's forms are no fixed units. After the hero's upgrade (600 credits), the second way to the same scene: the
    // robot list, his status page, its scene request (left without buying). The shop's line-up comes from the first
    // stage's "im" part (parts 42 and 43, the third slot the filler); the part bought (61) is in stock. The save goes
    // into slot 2 (list entry 3), the stage image written whole.
    EXPECT_EQ(im.upgradeListPhase, kPhaseUpgradeList);
    EXPECT_EQ(im.upgradeListPilots,
              (std::vector<int32_t>{contentkit::kDemoHeroinePilotId, contentkit::kDemoPairPilotId,
                                    contentkit::kDemoFixedPilotId, -1, contentkit::kDemoCadetPilotId}));
    EXPECT_EQ(im.robotListPhase, kPhaseRobotList);
    EXPECT_EQ(im.statusPhase, kPhaseStatusFromList);
    EXPECT_TRUE(im.statusOnHero);
    EXPECT_EQ(im.statusUpgradeScenePhase, kPhaseUpgradeScene);
    EXPECT_TRUE(im.statusUpgradeSceneOnHero);
    EXPECT_EQ(im.moneyAfterStatusScene, 5900 - 600);
    EXPECT_EQ(im.lineup, (std::vector<int32_t>{42, 150, 43, 160, 44, 100}));
    EXPECT_EQ(im.partStockAfter, 1);
    EXPECT_EQ(im.savedSlotEntry, 3);
    EXPECT_EQ(im.savedSize, kStageImageSize);

    // The soft reset to the title clears the progress; the load of the slot from the title's load item applies the
    // image and enters the intermission again.
    EXPECT_EQ(im.softResetToTitle,
              (std::vector<MainSeq>{kSeqTopScene, kSeqSoftReset, kSeqSlotListRead, kSeqSlotListWait, kSeqTitle}));
    EXPECT_EQ(im.moneyAtTitle, 0);
    EXPECT_EQ(im.titleItem, kTitleLoad);
    EXPECT_EQ(im.loadToTopScene,
              (std::vector<MainSeq>{kSeqTitleLoad, kSeqSoftReset, kSeqImageApply, kSeqBonusCheckReset, kSeqBonusCheck,
                                    kSeqIntermissionPrepare, kSeqIntermissionWait, kSeqTopScene}));

    // The load from the title gives back the state that was saved: the same stage image both ways, the funds, the
    // upgrade, the keyword, the whole army.
    EXPECT_EQ(im.loadedDigest, im.savedDigest);
    EXPECT_EQ(im.moneyAfterLoad, 5300);
    EXPECT_EQ(im.chipsAfterLoad, 280);
    EXPECT_EQ(im.hpLevelAfterLoad, 2);
    EXPECT_EQ(im.maxHpAfterLoad, 3700);
    EXPECT_TRUE(im.keywordSeenAfterLoad);
    EXPECT_EQ(im.armyAfterLoad, army);
    // The gunner's crew of two, at the top scene and after the load: the relation table came back with the image
    // and the loader's unit took the gunner's squad again.
    const CrewRecord crew{{contentkit::kDemoPairPilotId, contentkit::kDemoLoaderPilotId}, true};
    EXPECT_EQ(im.gunnerCrewAtTopScene, crew);
    EXPECT_EQ(im.gunnerCrewAfterLoad, crew);

    // The second map: map 1, the turn counter at 0 until the first player phase ends.
    EXPECT_EQ(im.secondMapNumber, 1);
    EXPECT_EQ(im.secondTurn, 0);
    // Each squad's unit holds a group record of its own: the records the first map's units kept over the stage end
    // and the save are counted, so the raiders placed first got others.
    EXPECT_EQ(im.secondMapGroupRecordFaults, 0);
    // The second map's sortie launched the gunner's squad with its crew.
    EXPECT_EQ(im.gunnerCrewOnSecondMap, crew);

    // Every screen drew something: the title, the dialogue, the map, both battle displays, the intermission.
    const std::pair<const char*, const FrameProbe*> probes[] = {
        {"title", &map.title},   {"dialogue", &map.dialogue},        {"map", &map.map},
        {"battle", &map.battle}, {"battle scene", &map.battleScene}, {"intermission", &im.menu}};
    for (const auto& [screen, probe] : probes) {
        EXPECT_EQ(probe->total, int64_t{kClientWidth} * kClientHeight) << screen;
        EXPECT_GT(probe->lit, 0) << screen;
    }
    EXPECT_GT(im.menu.lit, im.menu.total / 4) << "the intermission's frame is not the cleared black";
}

}  // namespace
}  // namespace campaign
