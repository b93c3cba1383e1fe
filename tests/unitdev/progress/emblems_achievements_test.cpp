// The emblem awards (one window per emblem in table order, none during a kind-5 scenario, the condition checks, the
// combat-record text) and the achievement rules through the local achievement store, with its two tallies.
#include <algorithm>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "data/records/tag_map_state.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "platform/store/store.h"
#include "rules/parts/parts_stock.h"
#include "support/scene_texts.h"
#include "support/se_requests.h"
#include "unitdev/progress/achievement_checks.h"
#include "unitdev/progress/production_unlocks.h"
#include "unitdev/progress/unlock_fixture.h"

namespace {

using unlocktest::LonePilot;
using unlocktest::UnlockTest;

// Drives the emblem awards and the achievement rules through game flags, resource totals and event
// calls, then reads the results from flags, part stock and the achievement store. The emblem tests
// call CheckEmblemAwards once per frame and set the input before each call, because an open window
// holds the walk until Ok is pressed. The achievement tests send Notify calls and follow the lock
// state together with two tallies, one kept in a squad's state and one in the game progress. Both
// groups work on shared game progress, so the order of calls within a test matters.
class EmblemTest : public UnlockTest {
protected:
    // Frames until the walk reports done, Ok pressed on every other frame; the number of frames.
    static int32_t RunWalk() {
        // The limit turns a walk that never ends into -1, which fails the callers' checks instead
        // of hanging the test.
        for (int32_t frame = 1; frame <= 20; ++frame) {
            // Odd frames open a window or report done, even frames close one. Three emblems due
            // therefore take 2 * 3 + 1 = 7 frames.
            if (frame % 2 == 0) {
                PressOk();
            } else {
                ClearInput();
            }
            if (CheckEmblemAwards()) return frame;
        }
        return -1;
    }
};

TEST_F(EmblemTest, TwoEmblemsAreAwardedInTableOrderEachWithItsWindowAndPart) {
    SetCurrentScenario("101");
    // An emblem's condition and its award are separate flags, eight apart: condition 34 leads to
    // award flag 42, and 36 to 44.
    GameFlagSet(34);  // silver
    GameFlagSet(36);  // iron, earlier in the table
    EXPECT_TRUE(IsEmblemAwardPending());
    GetSoundManager().Shutdown();  // no cue requested yet

    ClearInput();
    EXPECT_FALSE(CheckEmblemAwards());
    EXPECT_EQ(GameFlagGet(44), 1);  // iron first
    EXPECT_EQ(GameFlagGet(42), 0);
    EXPECT_EQ(GetPartStockCount(76), 1);
    // Each call also clears the requested cues, so the next count covers only what was requested
    // after this one.
    const auto awardSounds = [] {
        const std::vector<int> cues = testsupport::RequestedSeCues();
        GetSoundManager().Shutdown();
        return std::count(cues.begin(), cues.end(), 58);
    };
    EXPECT_EQ(awardSounds(), 1) << "the award sound with the walk's first emblem";
    EXPECT_TRUE(Unlocked(kAchievementFirstEmblem));
    EXPECT_TRUE(Met(16));  // an emblem obtained: production row 16
    EXPECT_FALSE(CheckEmblemAwards());  // the window waits
    EXPECT_EQ(GameFlagGet(42), 0);
    PressOk();
    // Closing takes a call of its own; the next award, or the final true, comes with the call
    // after it.
    EXPECT_FALSE(CheckEmblemAwards());  // closed
    ClearInput();
    EXPECT_FALSE(CheckEmblemAwards());
    EXPECT_EQ(GameFlagGet(42), 1);  // then silver, in a window of its own
    EXPECT_EQ(GetPartStockCount(78), 1);
    EXPECT_EQ(awardSounds(), 0) << "not again for the second emblem of the walk";
    PressOk();
    EXPECT_FALSE(CheckEmblemAwards());
    ClearInput();
    EXPECT_TRUE(CheckEmblemAwards());
    EXPECT_FALSE(IsEmblemAwardPending());
    // Two of the five emblems are not enough for the collector achievement.
    EXPECT_FALSE(Unlocked(kAchievementEmblemCollector));
    EXPECT_TRUE(IsEmblemObtained(0));
    EXPECT_FALSE(IsEmblemObtained(1));
    EXPECT_TRUE(IsAnyEmblemObtained());
    EXPECT_FALSE(AreAllEmblemsObtained());

    // The remaining three: the collector achievement with the fifth.
    for (int32_t flag : {35, 37, 38}) GameFlagSet(flag);
    // The two emblems already awarded are passed over, which the part counts below confirm: each
    // reward is still in stock exactly once.
    EXPECT_GT(RunWalk(), 0);
    EXPECT_TRUE(AreAllEmblemsObtained());
    EXPECT_TRUE(Unlocked(kAchievementEmblemCollector));
    for (int32_t part : {76, 77, 78, 79, 80}) EXPECT_EQ(GetPartStockCount(part), 1) << part;
}

TEST_F(EmblemTest, NothingIsAwardedDuringAKindFiveScenario) {
    GameFlagSet(35);
    SetCurrentScenario("401");
    // The walk reports done at once although a condition is met, so a caller waiting for it is not
    // held up. The condition flag stays set, and the award follows in the next scenario of another
    // kind.
    EXPECT_TRUE(CheckEmblemAwards());
    EXPECT_EQ(GameFlagGet(43), 0);
    EXPECT_FALSE(IsPartObtained(80));
    SetCurrentScenario("301");
    EXPECT_EQ(RunWalk(), 3);  // award, close, done
    EXPECT_EQ(GameFlagGet(43), 1);
    EXPECT_EQ(GetPartStockCount(80), 1);
}

TEST_F(EmblemTest, ConditionsAreSetByTheirTriggers) {
    // The threshold is 28000 chips: 27999 leaves the flag clear and one more sets it.
    AddChips(27999, 0);
    EXPECT_EQ(GameFlagGet(34), 0);
    AddChips(1, 0);
    EXPECT_EQ(GameFlagGet(34), 1);
    AddMoney(12000000, 0);
    EXPECT_EQ(GameFlagGet(37), 1);
    // 49 + 1 = 50 points meet the emblem's condition, while the achievement needs the 51st.
    AddPoints(49);
    EXPECT_EQ(GameFlagGet(35), 0);
    AddPoints(1);
    EXPECT_EQ(GameFlagGet(35), 1);
    EXPECT_FALSE(Unlocked(kAchievementFiftyOnePoints));
    AddPoints(1);
    EXPECT_TRUE(Unlocked(kAchievementFiftyOnePoints));

    LonePilot pilot;
    pilot.data.killCount = 100;
    UnlockContext context;
    context.pilot = &pilot.pilot;
    // One call tests two conditions. Flag 36 is still clear at valueA 14 and is set at 15; flag 38
    // needs both marker 1 and 100 kills, so 100 kills with marker 0 and 99 kills with marker 1
    // both fail.
    context.valueA = 14;
    CheckPilotEmblems(context);  // not a player pilot: no bronze
    EXPECT_EQ(GameFlagGet(36), 0);
    EXPECT_EQ(GameFlagGet(38), 0);
    context.valueA = 15;
    context.marker = 1;
    pilot.data.killCount = 99;
    CheckPilotEmblems(context);
    EXPECT_EQ(GameFlagGet(36), 1);
    EXPECT_EQ(GameFlagGet(38), 0);
    pilot.data.killCount = 100;
    CheckPilotEmblems(context);
    EXPECT_EQ(GameFlagGet(38), 1);
}

TEST_F(EmblemTest, TheRecordTextAddsTheExtraLineOnceObtainedAndStaysInItsBuffer) {
    // 300 bytes, a line break and 134 characters of three bytes (402) make 703 bytes before the
    // cut.
    const std::string longLine(300, 'x');
    std::string wide;
    while (wide.size() < 400) wide += "\xE3\x81\x82";  // three-byte characters
    const std::vector<contentkit::TextBlockEntry> texts = {
        {"TK_COMB_REC_EMBLEM_IRON3", {"Iron record", "second line"}, {}},
        {"TK_COMB_REC_EMBLEM_IRON4", {"Iron extra"}, {}},
        {"TK_COMB_REC_EMBLEM_GOLD3", {longLine}, {}},
        {"TK_COMB_REC_EMBLEM_GOLD4", {wide}, {}},
    };
    testsupport::SetSceneTexts(texts);
    // Only the first string of the text entry is used; the second line never appears.
    EXPECT_STREQ(BuildEmblemText(0), "Iron record");
    GameFlagSet(44);
    EXPECT_STREQ(BuildEmblemText(0), "Iron record\nIron extra");
    // An index outside the five emblems gives an empty string, not null.
    EXPECT_STREQ(BuildEmblemText(5), "");
    EXPECT_STREQ(BuildEmblemText(-1), "");
    EXPECT_STREQ(BuildEmblemText(1), "");  // a key without text: an empty line

    // Two lines longer than the buffer together: cut after the last whole character that fits.
    GameFlagSet(45);
    const std::string built = BuildEmblemText(3);
    // Strictly less, because the terminating zero needs a byte of the buffer too.
    ASSERT_LT(built.size(), static_cast<std::size_t>(kEmblemTextSize));
    EXPECT_EQ(built.substr(0, 301), longLine + "\n");
    // 301 is the 300 letters plus the line break; what follows consists of three-byte characters,
    // so a remainder would mean a split one.
    const std::size_t tail = built.size() - 301;
    EXPECT_EQ(tail % 3, 0u) << "a character cut in the middle";
    // The text can fill at most the buffer size minus 1, and dropping a partial character costs up
    // to 2 bytes more, hence minus 3.
    EXPECT_GE(built.size(), static_cast<std::size_t>(kEmblemTextSize) - 3);
}

class AchievementTest : public UnlockTest {};

TEST_F(AchievementTest, TheMultiActionRuleUnlocksOnTheFourthCountedActionOfAPhase) {
    rask::mt::TagDun tag;
    rask::mt::TagDun enemy;
    enemy.State().side = 4;
    for (int i = 0; i < 4; ++i) NotifyTagActionForUnlocks(&enemy, true);
    // An unlock also resets the count to 0, so this check alone would not prove that side 4 is
    // ignored; the achievement still being locked further down does.
    EXPECT_EQ(enemy.State().multiActionCount, 0);
    NotifyTagActionForUnlocks(&tag, true);
    NotifyTagActionForUnlocks(&tag, false);  // not an action that counts
    NotifyTagActionForUnlocks(&tag, true);
    EXPECT_EQ(tag.State().multiActionCount, 2);
    // Without the reset the two earlier actions would carry over, and the second of the next three
    // would already unlock.
    rask::mt::ResetTagMultiActionCount(&tag);  // a new phase
    EXPECT_EQ(tag.State().multiActionCount, 0);
    for (int i = 0; i < 3; ++i) NotifyTagActionForUnlocks(&tag, true);
    EXPECT_FALSE(Unlocked(kAchievementMultiAction));
    NotifyTagActionForUnlocks(&tag, true);
    EXPECT_TRUE(Unlocked(kAchievementMultiAction));
    // The fourth action unlocks and clears the count in the same call.
    EXPECT_EQ(tag.State().multiActionCount, 0);
    NotifyTagActionForUnlocks(&tag, true);  // unlocked: no longer counted
    EXPECT_EQ(tag.State().multiActionCount, 0);
}

TEST_F(AchievementTest, TheCounterAttackTallyCountsFourBattlesAndTheFifthUnlocks) {
    BattleAchievementStats plain{};
    BattleAchievementStats counter{};
    counter.specialFlags = kAchievementCounterWeapon;
    NotifyBattleResults(plain);
    // A battle without the counter-weapon flag leaves the tally alone.
    EXPECT_EQ(GetGameProgress().counterAttackTally, 0);
    for (int battle = 1; battle <= 4; ++battle) {
        NotifyBattleResults(counter);
        EXPECT_EQ(GetGameProgress().counterAttackTally, battle);
    }
    EXPECT_FALSE(Unlocked(kAchievementFiveCounters));
    NotifyBattleResults(counter);
    // The fifth battle unlocks instead of counting, so the tally stops at 4; unlike the squad's
    // action count it is not reset.
    EXPECT_EQ(GetGameProgress().counterAttackTally, 4);
    EXPECT_TRUE(Unlocked(kAchievementFiveCounters));
}

TEST_F(AchievementTest, RulesOfOneEventEach) {
    BattleAchievementStats battle{};
    // One below the limit of 50000.
    battle.largestDamage = 49999;
    NotifyBattleResults(battle);
    EXPECT_FALSE(Unlocked(kAchievementLargeDamage));
    battle.largestDamage = 50000;
    battle.flags = kAchievementLowHpSurvivor;
    battle.specialFlags = kAchievementGiantKilled;
    // A single result can satisfy several rules: the damage, the survivor flag and the special
    // flag each unlock their own achievement here.
    NotifyBattleResults(battle);
    for (int32_t n : {kAchievementLargeDamage, kAchievementOneDigitHp, kAchievementSmallBeatsLarge}) {
        EXPECT_TRUE(Unlocked(n)) << n;
    }

    NotifyValueForUnlocks(unlocktest::kChapterElevenEnd);
    // The value must match the rule's own scenario; finishing another chapter does not count.
    EXPECT_FALSE(Unlocked(kAchievementChapterOne));
    NotifyValueForUnlocks(unlocktest::kChapterOneEnd);
    EXPECT_TRUE(Unlocked(kAchievementChapterOne));
    EXPECT_FALSE(Unlocked(kAchievementSecretScenario));
    NotifyValueForUnlocks(unlocktest::kSecretScenario);
    EXPECT_TRUE(Unlocked(kAchievementSecretScenario));

    // The enemy-focus rule is tested only when the Will changed.
    LonePilot enemy;
    NotifyUnitChangeForUnlocks(&enemy.pilot, 50, 50);
    EXPECT_FALSE(Unlocked(kAchievementEnemyFocus));
    // The arguments are the old and the new Will. The call before had 50 for both and was skipped;
    // this one falls from 55 to 50 and is tested.
    NotifyUnitChangeForUnlocks(&enemy.pilot, 55, 50);
    EXPECT_TRUE(Unlocked(kAchievementEnemyFocus));

    rask::mt::TagDun tag;
    NotifyUnitValuesForUnlocks(&tag, 10, 10);  // already at 10
    EXPECT_FALSE(Unlocked(kAchievementBattleCounterMax));
    // The counter has to arrive at 10 with this change, here from 9.
    NotifyUnitValuesForUnlocks(&tag, 9, 10);
    EXPECT_TRUE(Unlocked(kAchievementBattleCounterMax));

    tag.State().exActionFlags = 0b0001;
    NotifyExtraActionsForUnlocks(&tag, 0, 1);
    EXPECT_FALSE(Unlocked(kAchievementTwoExtraActions));
    tag.State().exActionFlags = 0b1001;
    NotifyExtraActionsForUnlocks(&tag, 3, 9);
    // valueB is the number of bits set in the squad's exActionFlags: 0b1001 gives 2, while 0b0001
    // gave only 1. The flags must be in the squad's state before the call.
    EXPECT_EQ(GetUnlockContext().valueB, 2);
    EXPECT_TRUE(Unlocked(kAchievementTwoExtraActions));

    // Developing a program costs chips, so the stock is filled first; the assert stops the test if
    // the development fails.
    GetGameProgress().chips = 10000;
    ASSERT_EQ(DevelopSkillProgram(3, 1), 0);  // tells the tracking
    EXPECT_EQ(GetUnlockContext().valueA, 1);
    EXPECT_TRUE(Unlocked(kAchievementProgramDeveloped));
    EXPECT_FALSE(Unlocked(kAchievementThirtyPrograms));

    for (auto notify : {NotifyBreakTime, NotifyFactoryEvent, NotifyAllSpiritCommandsSeen}) notify();
    for (int32_t n : {kAchievementBreakTime, kAchievementFactoryScenario, kAchievementAllSpiritCommands}) {
        EXPECT_TRUE(Unlocked(n)) << n;
    }
}

TEST_F(AchievementTest, WithTheStoreUnavailableNothingUnlocksAndTheTalliesStay) {
    ShutDownSteam();
    DestroyTrophyManager();
    // Unknown differs from locked, and the rest of the test relies on it: the tallies advance only
    // while the store can say that the achievement is locked.
    ASSERT_EQ(IsAchievementUnlocked(kAchievementFiveCounters), kTrophyUnknown);
    BattleAchievementStats counter{};
    counter.specialFlags = kAchievementCounterWeapon;
    // Six battles would be more than enough to unlock with the store running.
    for (int battle = 0; battle < 6; ++battle) NotifyBattleResults(counter);
    EXPECT_EQ(GetGameProgress().counterAttackTally, 0);
    rask::mt::TagDun tag;
    for (int i = 0; i < 5; ++i) NotifyTagActionForUnlocks(&tag, true);
    EXPECT_EQ(tag.State().multiActionCount, 0);
    NotifyBreakTime();

    // The order matters: the client must run before the stats are requested, and the callbacks
    // deliver the answer. Until then the state cannot be read as locked.
    StartSteamClient();
    RequestAchievementStatsNow(GetTrophyManager());
    RunSteamCallbacks();
    for (int32_t n : {kAchievementFiveCounters, kAchievementMultiAction, kAchievementBreakTime}) {
        // Events reported while the store was away are not kept for later; they have to happen
        // again to unlock anything.
        EXPECT_EQ(IsAchievementUnlocked(n), kTrophyLocked) << n;
    }
}

TEST_F(AchievementTest, TheLastRuleBringsTheFinalAchievement) {
    // This leaves just the two-extra-actions rule open among those the final achievement waits
    // for.
    for (int32_t n = 1; n <= 33; ++n) UnlockAchievement(n);
    // Starting from true means that the false below must have been written by the store.
    bool final = true;
    plat::store::GetUserStats()->GetAchievement(kFinalTrophyName, final);
    EXPECT_FALSE(final);
    rask::mt::TagDun tag;
    // Two bits set, which is what the remaining rule needs.
    tag.State().exActionFlags = 0b0110;
    NotifyExtraActionsForUnlocks(&tag, 2, 6);
    plat::store::GetUserStats()->GetAchievement(kFinalTrophyName, final);
    // No separate call asks for the final achievement; it comes with the unlock of the last
    // ordinary one.
    EXPECT_TRUE(final);
}

}  // namespace
