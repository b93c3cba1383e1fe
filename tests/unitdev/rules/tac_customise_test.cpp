// TAC customisation: the stage-end bonuses and their caps, the damage total's cap, the stage setter's range, the
// option table's out-of-range answers, the charged test with its latch, and the sortie bonus on a unit's crew.
#include <gtest/gtest.h>

#include <cstring>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/director/director_of_coordinator.h"
#include "data/game_manager.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/squads/squad_tension.h"
#include "support/world_fixture.h"
#include "data/unlock_tracking.h"
#include "unitdev/rules/tac_customise.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// Exercises the TAC option rules by writing obtained flags, stage, damage total and squad state
// directly, then comparing what the bonus functions return or change. The base fixture replaces
// the game progress and resets the unlock context around each test, since both are reached through
// global accessors. The squad tests also add demo units to a world, place them in squads and
// rebuild the party lists before asking for a bonus. Order matters there, because asking for a
// bonus can itself set a squad's charged latch.
class TacCustomiseTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGameProgress() = GameProgress{};
        ResetUnlockContext();
    }
    void TearDown() override {
        GetGameProgress() = GameProgress{};
        ResetUnlockContext();
    }
    // Only sets flags and never clears them, so successive calls add up: after Obtain({5}) and
    // Obtain({6}) both options are held. A test that needs an option gone writes 0 itself.
    static void Obtain(std::initializer_list<int32_t> options) {
        for (int32_t i : options) GetTacState().obtained[i] = 1;
    }
};

// A unit of the demo data in a squad of its own: side 0, on the map (state bit 2), in play.
class TacSquadTest : public TacCustomiseTest {
protected:
    Coordinator* Add(int32_t robotId, int32_t pilotId, uint32_t flags = 1) {
        vela::mt::ChangeRecord record;
        record.robotId = robotId;
        record.pilotId = pilotId;
        record.flags = flags;
        Coordinator* unit = nullptr;
        // The unit comes back through the pointer argument. A failed expectation does not stop the
        // test, which is why callers assert that the result is not null before using it.
        EXPECT_TRUE(GameManager::Instance().GetDirector()->AddUnitFromSpec(record, &unit, true));
        return unit;
    }
    TagDun* Squad(Coordinator* unit, int32_t number) {
        TagDun* tag = world_.PutInSquad(unit, 1, number);
        EXPECT_NE(tag, nullptr);
        tag->State().side = 0;
        tag->State().stateFlags |= 0x4u;
        // Runs after the side and the state bit are written, so the rebuild sees their final
        // values.
        rask::mt::RebuildPartyLists();
        return tag;
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, and gtest makes a
    // new fixture for each test, so units and squads never carry over.
    testsupport::World world_;
};

TEST_F(TacCustomiseTest, TheMoneyBonusAddsATwentiethAndAFortiethOfTheDamageUpTo999999) {
    struct Case {
        bool option4;
        bool option6;
        uint32_t damage;
        int32_t expected;
    };
    // The row with damage 39 tells two roundings apart: 39 / 20 + 39 / 40 gives 1 + 0 = 1, while a
    // single 39 * 3 / 40 would give 2.
    const Case cases[] = {
        {true, true, 100000, 7500},  // 5,000 + 2,500
        {true, false, 100000, 5000},
        {false, true, 100000, 2500},
        {false, false, 100000, 0},
        {true, true, 30000000, 999999},  // 1,500,000 + 750,000, capped
        {true, true, 39, 1},             // 1 + 0: each division on its own
        {true, true, kTacDamageTotalMax, 999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option4 << c.option6 << " " << c.damage);
        // Has to come before the writes below, so that each row starts from the initial state and
        // not from the previous row's.
        InitTacState(GetTacState());
        GetTacState().obtained[4] = c.option4;
        GetTacState().obtained[6] = c.option6;
        GetTacState().damageTotal = c.damage;
        EXPECT_EQ(GetTacMoneyBonus(), c.expected);
    }
}

TEST_F(TacCustomiseTest, TheDamageTotalStopsAt0x4fffffffAndIsClearedAtTheIntermission) {
    AddTacDamageTotal(1000);
    AddTacDamageTotal(234);
    EXPECT_EQ(GetTacState().damageTotal, 1234u);
    GetTacState().damageTotal = 0x4ffffff0u;
    // 0x4ffffff0 + 0x100 is 0x500000f0, past the limit, so the total settles on 0x4fffffff.
    AddTacDamageTotal(0x100);
    EXPECT_EQ(GetTacState().damageTotal, 0x4fffffffu);
    // In 32 bits 0x4fffffff + 0xffffffff wraps to 0x4ffffffe, which lies below the limit, so a
    // clamp applied after such an addition would miss it.
    AddTacDamageTotal(0xffffffffu);  // the sum must not wrap around
    EXPECT_EQ(GetTacState().damageTotal, 0x4fffffffu);
    ResetTacDamageTotal(GetTacState());
    EXPECT_EQ(GetTacState().damageTotal, 0u);
}

TEST_F(TacCustomiseTest, TheStageTakesZeroToFourAndTellsTheTrackingOfEachChange) {
    // The tracking's trigger records the stage it finds in the unlock context.
    SetTacStage(GetTacState(), 4);
    EXPECT_EQ(GetTacStage(), 4);
    EXPECT_EQ(GetUnlockContext().valueB, 4);
    // Without this reset valueB would still read 4 from the accepted call, and a trigger run by a
    // refused stage could not be noticed.
    ResetUnlockContext();
    for (int32_t refused : {5, -1, 100}) {
        SetTacStage(GetTacState(), refused);
        EXPECT_EQ(GetTacStage(), 4) << refused;
    }
    EXPECT_EQ(GetUnlockContext().valueB, 0) << "a refused stage runs no trigger";
    // valueB reads 0 here with or without the trigger, so the step to 2 that follows is what shows
    // the tracking being told again.
    SetTacStage(GetTacState(), 0);
    EXPECT_EQ(GetTacStage(), 0);
    SetTacStage(GetTacState(), 2);
    EXPECT_EQ(GetUnlockContext().valueB, 2);
}

TEST_F(TacCustomiseTest, TheOptionTableAnswersOutsideItsRowsAndCountsTheMissingOfATier) {
    GetGameProgress().chips = 400;
    EXPECT_EQ(GetTacOptionCost(13), 0);
    // The cost of 13 reads 0 and 400 chips would cover that, so the refusal has to come from the
    // row check and not from comparing prices.
    EXPECT_FALSE(CanAffordTacOption(13));
    EXPECT_FALSE(IsTacOptionOpen(13));
    EXPECT_FALSE(CanAffordTacOption(-1));
    EXPECT_STREQ(GetTacOptionTextKey(13), "Com_Bar5");
    EXPECT_STREQ(GetTacOptionTextKey(7), "TACCustomize_3A_Text");
    EXPECT_EQ(GetTacOptionCost(10), 3200);
    EXPECT_TRUE(CanAffordTacOption(3));   // 400 of 400
    EXPECT_FALSE(CanAffordTacOption(4));  // 800
    // Tier 2 starts with three options missing; obtaining 4 and 6 leaves one, so both of them
    // count towards this tier.
    EXPECT_EQ(CountTacTierMissing(2), 3);
    Obtain({4, 6});
    EXPECT_EQ(CountTacTierMissing(2), 1);
    // An option already obtained is no longer open, while 5, not yet obtained, is.
    EXPECT_FALSE(IsTacOptionOpen(4));
    EXPECT_TRUE(IsTacOptionOpen(5));
    EXPECT_EQ(CountTacTierMissing(0), 1) << "the placeholder row is never obtained";
}

TEST_F(TacCustomiseTest, ANewGameClearsTheStateAndAStageEndKeepsIt) {
    Obtain({1, 12});
    GetTacState().stage = 3;
    GetTacState().damageTotal = 500;
    GetGameProgress().counterAttackTally = 2;  // the achievement tally, a byte of its own
    // Argument 1 is the stage end, which keeps the TAC state and the tally; argument 0 below is
    // the new game, which clears both.
    ResetGameProgress(1);
    EXPECT_EQ(GetTacStage(), 3);
    EXPECT_EQ(GetTacSpRegenBonus(), 3);
    EXPECT_EQ(GetGameProgress().counterAttackTally, 2);
    SetTacStage(GetTacState(), 4);
    EXPECT_EQ(GetGameProgress().counterAttackTally, 2) << "the stage shares no byte with the tally";
    ResetGameProgress(0);
    EXPECT_EQ(GetTacStage(), 0);
    EXPECT_EQ(GetTacSpRegenBonus(), 0);
    EXPECT_EQ(GetTacState().obtained[12], 0);
    EXPECT_EQ(GetTacState().damageTotal, 0u);
    EXPECT_EQ(GetGameProgress().counterAttackTally, 0);
}

TEST_F(TacSquadTest, TheChargedLatchKeepsTheCriticalBonusUntilTheSquadIsPlacedAgain) {
    Coordinator* unit = Add(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    TagDun* tag = Squad(unit, 0);
    // A reference to the squad's live state, so the writes below reach the rules without fetching
    // it again.
    TagMapState& state = tag->State();

    state.tensionGauge = 3;
    EXPECT_EQ(GetCriticalMultiplier(tag), 125) << "option 8 not obtained";
    EXPECT_EQ(state.tensionValues[0], 0) << "a refused test leaves the latch alone";

    Obtain({8});
    state.tensionGauge = 2;
    EXPECT_EQ(GetCriticalMultiplier(tag), 125);
    EXPECT_EQ(state.tensionValues[0], 0);
    state.tensionGauge = 3;
    // Asking for the multiplier is what sets the latch: with option 8 held and the gauge at 3, the
    // call returns 140 and leaves tensionValues[0] at 1.
    EXPECT_EQ(GetCriticalMultiplier(tag), 140);
    EXPECT_EQ(state.tensionValues[0], 1);
    state.tensionGauge = 0;  // tension spent: the latch keeps the squad charged
    EXPECT_EQ(GetCriticalMultiplier(tag), 140);
    EXPECT_TRUE(IsTacOptionActiveOnTag(tag, 8));
    EXPECT_FALSE(IsTacOptionActiveOnTag(tag, 7)) << "option 7 not obtained";
    EXPECT_FALSE(IsTacOptionActiveOnTag(tag, 13));

    ResetTagTension(tag);  // what placing the squad does
    // The gauge was already spent, so with the latch cleared nothing keeps the squad charged and
    // the base 125 returns.
    EXPECT_EQ(GetCriticalMultiplier(tag), 125);

    // A latch set directly (the script's tension command) charges at once; an enemy or off-map squad never is.
    state.tensionValues[0] = 2;
    Obtain({7, 9});
    // The gauge is too low to charge the squad, so these bonuses rest on the latch value of 2
    // alone.
    EXPECT_EQ(GetTacMaxWillBonus(tag), 10);
    EXPECT_EQ(GetTacMoveBonus(tag), 1);
    state.stateFlags &= ~0x4u;
    EXPECT_EQ(GetTacMoveBonus(tag), 0);
    state.stateFlags |= 0x4u | (1u << 29);
    EXPECT_EQ(GetTacMoveBonus(tag), 0) << "bit 29 takes the squad off the map";
    // Replaces the whole word, dropping bits 2 and 29 together; the latch and the options stay in
    // place, so the side and state alone deny the bonus.
    state.stateFlags = 0x40u;
    state.side = 1;
    EXPECT_EQ(GetTacMoveBonus(tag), 0);
    EXPECT_EQ(GetCriticalMultiplier(nullptr), 125);
}

TEST_F(TacSquadTest, TheChipBonusPaysFifteenTacPPerStageKillOfThePlayersPilots) {
    Coordinator* first = Add(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    Coordinator* second = Add(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->pilot->data->killCount2 = 3;
    second->pilot->data->killCount2 = 4;
    Squad(first, 0);
    Squad(second, 1);
    EXPECT_EQ(GetTacChipBonus(), 0);
    Obtain({5});
    // Seven kills, 3 + 4 over two squads, pay 10 each with option 5. Option 6 adds 5 each, so 70 +
    // 35 = 105.
    EXPECT_EQ(GetTacChipBonus(), 70);
    Obtain({6});
    EXPECT_EQ(GetTacChipBonus(), 105);
}

TEST_F(TacSquadTest, TheSortieBonusMarksEveryCrewPilotAndGivesWillAndSp) {
    Coordinator* main = Add(contentkit::kDemoCrewRobotId, contentkit::kDemoCrewMainPilotId);
    // The same robot id with another pilot. Only main is put in a squad and passed to the bonus,
    // yet this pilot is expected to receive it too, as part of main's crew.
    Coordinator* subUnit = Add(contentkit::kDemoCrewRobotId, contentkit::kDemoCrewSubPilotId, 0x300 | 1);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(subUnit, nullptr);
    Squad(main, 0);
    PilotObject* crew[] = {main->pilot, subUnit->pilot};
    for (PilotObject* pilot : crew) {
        pilot->data->will = 100;
        pilot->data->sp = 10;
        // Leaves room for the full gain: 10 + 20 = 30 stays under 50, so the maximum does not
        // affect the result.
        pilot->data->maxSp = 50;
        pilot->data->subOrder = 0x01;
    }

    Obtain({10, 12});
    ApplyTacSortieBonus(main, true);
    EXPECT_EQ(main->pilot->data->subOrder, 0x01) << "skipped";
    EXPECT_EQ(main->pilot->data->will, 100);

    ApplyTacSortieBonus(main, false);
    for (PilotObject* pilot : crew) {
        // The mark is bit 0x80, added to the 0x01 already there, so the existing bit must survive.
        EXPECT_EQ(pilot->data->subOrder, 0x81);
        EXPECT_EQ(pilot->data->will, 110);
        EXPECT_EQ(pilot->data->sp, 30);
    }

    GetTacState().obtained[10] = 0;
    GetTacState().obtained[12] = 0;
    ApplyTacSortieBonus(main, false);
    EXPECT_EQ(main->pilot->data->will, 110) << "the mark alone without the options";
}

}  // namespace
