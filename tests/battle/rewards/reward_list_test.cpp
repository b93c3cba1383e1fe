// The reward record built from a settled result summary: its head, the drop lines, the level-ups and the kill-rank
// notices, and the unit exchange while it is shown.
#include "support/scene_texts.h"
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/memory.h"
#include "ui/providers/battle_execution.h"
#include "battle/rewards/battle_result_summary.h"
#include "ui/providers/battle_reward.h"
#include "contentkit/text_block_writer.h"
#include "rules/values/values_fixture.h"
#include "data/providers/sys_text.h"

namespace {

// Each test adjusts the settled summary that SetUp prepares, then calls Build to turn it into the
// reward record and checks the lines shown. The summary belongs to the fixture, but the record and
// the text dictionary are global, so TearDown has to reset both.
class RewardListTest : public ruletest::ValuesWorld {
protected:
    void SetUp() override {
        ValuesWorld::SetUp();
        UseGoldText("Gold");
        main = Make();
        // The second unit is never placed in a squad. It only lends its pilot, who sits as the
        // second crew member of the main unit.
        sub = Make(ruletest::kPilotB);
        squad = Place(main, 0, 2, 2);
        // The main unit of the player's side survived the battle with a crew of two.
        ClearResultSummary(summary);
        summary.valid = 1;
        summary.showResults = 1;
        CrewGrowthRecord& first = summary.first;
        first.unit = main;
        first.squad = squad;
        first.memberIndex = 0;
        first.robot = main->robot;
        first.crewCount = 2;
        first.crew[0] = main->pilot;
        first.crew[1] = sub->pilot;
        // The values before the battle are set equal to the present ones, so no stat counts as
        // changed until a test alters an entry. Index 0 holds the maximum SP and index n + 1 the
        // stored stat n.
        for (int slot = 0; slot < 2; ++slot) {
            first.valuesBefore[slot][0] = 50;  // Make() gives a maximum SP of 50 and stats of 0 beyond stat 1
            first.valuesBefore[slot][1] = first.crew[slot]->data->stats[0];
        }
    }
    // The global record points at units and a squad of this world, so it is emptied before the
    // base class tears the world down.
    void TearDown() override {
        GetMainSysTextDictionary().Clear(true);
        GetBattleRewardRecord() = BattleRewardRecord{};
        ValuesWorld::TearDown();
    }
    // Sets the text that opens the money line. A test may call it again before Build to replace
    // the default given in SetUp.
    static void UseGoldText(const std::string& text) {
        const contentkit::TextBlockEntry entries[] = {{"BTKW_GOLD_BAR", {text}, {}}};
        testsupport::SetSystemTexts(entries);
    }
    // Builds into the global record and returns a reference to it, not a copy. A reference kept
    // from an earlier call therefore shows the latest build, so expectations on one build must
    // come before the next.
    BattleRewardRecord& Build() {
        BuildRewardList(summary, GetBattleRewardRecord());
        return GetBattleRewardRecord();
    }

    vela::mt::Coordinator* main = nullptr;
    vela::mt::Coordinator* sub = nullptr;
    rask::mt::TagDun* squad = nullptr;
    BattleResultSummary summary;
};

TEST_F(RewardListTest, TheHeadShowsTheMainPilotsGains) {
    summary.moneyFromKills = 3000;
    summary.chips = 40;
    summary.battleCounterBefore = 2;
    summary.battleCounterAfter = 5;
    summary.first.experienceGained[0] = 1234;
    summary.first.levelBefore[0] = 3;
    summary.first.levelAfter[0] = 3;
    summary.first.killsBefore[0] = 7;
    summary.first.killsAfter[0] = 9;
    const BattleRewardRecord& record = Build();
    EXPECT_EQ(record.filled, 1);
    EXPECT_EQ(record.unitShown, 1);
    EXPECT_EQ(record.moneyAndPoints, 1);
    EXPECT_EQ(record.squad, squad);
    EXPECT_EQ(record.unit, main);
    EXPECT_EQ(record.mainPilot, main->pilot);
    EXPECT_EQ(record.subjectId, ruletest::kCrewRobot);  // the result pane shows a subject
    // The first value is the kill money and the second the main pilot's experience.
    EXPECT_EQ(record.values[0], 3000);
    EXPECT_EQ(record.values[1], 1234);
    EXPECT_EQ(record.cardValues[0], 3);
    // The card shows the kill count after the battle, 9, while the 7 from before serves to tell
    // that it rose.
    EXPECT_EQ(record.cardValues[2], 9);
    EXPECT_EQ(record.flags[0], 0);  // the level stayed
    EXPECT_EQ(record.flags[1], 1);  // the kills rose
    EXPECT_EQ(record.chips, 40);
    EXPECT_EQ(record.battleCounters[0], 2);
    EXPECT_EQ(record.battleCounters[1], 5);
    EXPECT_EQ(record.partsCount, 0);
    EXPECT_EQ(record.partsTaken, 0);
}

TEST_F(RewardListTest, NothingIsShownWithoutResultsOrWithoutASurvivingUnit) {
    // A level-up and a dropped part are waiting in the summary, so the empty lists below come from
    // the suppression and not from a lack of data.
    summary.first.changeFlags[0] = kGrowthLevelRose;
    ListDroppedPart(summary, 4);
    struct Case {
        int32_t valid;
        int32_t showResults;
        int16_t withheld;
    };
    // Each case breaks exactly one condition and keeps the other two met, which shows that any
    // single one is enough to leave the record empty.
    for (const Case c : {Case{0, 1, 0}, Case{1, 0, 0}, Case{1, 1, 1}}) {
        summary.valid = c.valid;
        summary.showResults = c.showResults;
        summary.first.withheld = c.withheld;
        GetBattleRewardRecord().aceCount = 3;  // a previous battle's record is cleared
        const BattleRewardRecord& record = Build();
        EXPECT_EQ(record.filled, 0);
        EXPECT_EQ(record.unitShown, 0);
        EXPECT_EQ(record.unit, nullptr);
        // The sum covers the ace count of 3 planted above, so it would also reveal a record that
        // was not cleared first.
        EXPECT_EQ(record.partsCount + record.levelUpCount + record.aceCount + record.greatAceCount, 0);
    }
}

TEST_F(RewardListTest, NinePartsFillEveryLineAndLeaveOutTheMoney) {
    // Seventy drops exceed both the 64 entries the summary keeps and the nine lines of the record.
    for (int32_t i = 0; i < 70; ++i) ListDroppedPart(summary, 1 + i % 5);
    summary.extraMoney = 500;
    const BattleRewardRecord& record = Build();
    EXPECT_EQ(record.partsCount, 9);
    // This is a mark and not a count: it is 1 for seventy drops and 0 in the head test, where
    // nothing dropped.
    EXPECT_EQ(record.partsTaken, 1);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(std::string(record.partsNames[i]).find("Gold"), std::string::npos);
}

TEST_F(RewardListTest, TheMoneyLineFollowsThePartsCappedForShow) {
    ListDroppedPart(summary, 2);
    // The sum lies below the summary's own limit of 999,999,999, so it is stored whole. Only the
    // shown line stops at eight nines.
    summary.extraMoney = 123'456'789;
    const BattleRewardRecord& record = Build();
    ASSERT_EQ(record.partsCount, 2);
    EXPECT_STREQ(record.partsNames[1], "Gold 99999999");
    summary.extraMoney = 0;  // no carried money: no line
    // The same global record is built anew: the money line goes and the part's line stays.
    EXPECT_EQ(Build().partsCount, 1);
}

TEST_F(RewardListTest, ALongLineIsCutAfterAWholeCharacter) {
    std::string text;
    // The text alone takes 300 bytes, more than the field holds, so the amount that follows it no
    // longer fits.
    for (int i = 0; i < 100; ++i) text += "\u30FC";  // three bytes each
    UseGoldText(text);
    summary.extraMoney = 1;
    const BattleRewardRecord& record = Build();
    ASSERT_EQ(record.partsCount, 1);
    EXPECT_EQ(std::strlen(record.partsNames[0]), 255u);  // 85 whole characters of the 256-byte field
    EXPECT_EQ(std::string(record.partsNames[0]), text.substr(0, 255));
}

TEST_F(RewardListTest, LevelUpsListOnlyThePilotsWhoseLevelRose) {
    CrewGrowthRecord& first = summary.first;
    first.changeFlags[0] = kGrowthLevelRose | kGrowthSkillsChanged;
    first.levelBefore[0] = 4;
    first.levelAfter[0] = 6;
    first.skillChangeMask[0] = 0x05;
    first.newSpiritMask[0] = 0x02;
    // 45 before against 50 now sets bit 0 of the stat flags.
    first.valuesBefore[0][0] = 45;                          // the maximum SP rose to 50
    // The entry goes from 7 to a present value of 0, so the flag marks a difference and not only a
    // rise.
    first.valuesBefore[0][3] = 7;                           // stored stat 2 is stat 5
    first.changeFlags[1] = kGrowthSkillsChanged | kGrowthNewSpirits;  // skills only: not listed
    first.skillChangeMask[1] = 0x01;
    const BattleRewardRecord& record = Build();
    ASSERT_EQ(record.levelUpCount, 1);
    const LevelUpEntry& entry = record.levelUps[0];
    EXPECT_EQ(entry.unit, main);
    EXPECT_EQ(entry.pilot, main->pilot);
    EXPECT_EQ(entry.levels[0], 4);
    EXPECT_EQ(entry.levels[1], 6);
    // The new-skill flags are the skill change mask and the spirit flags the new spirit mask, both
    // taken over unchanged from the pilot's slot.
    EXPECT_EQ(entry.newFlags, 0x05);
    EXPECT_EQ(entry.spiritFlags, 0x02);
    EXPECT_EQ(entry.statFlags, 0x21);  // maximum SP (bit 0) and stat 5
    EXPECT_EQ(record.flags[0], 1);
}

// Each rank passed gives its own notice. The main pilot goes from 0 to 2 and gets both, while the
// ally goes from 1 to 2 and gets only the second.
TEST_F(RewardListTest, ARankFromZeroToTwoGivesBothNotices) {
    vela::mt::Coordinator* ally = Make(ruletest::kPilotC);
    CrewGrowthRecord& second = summary.second;
    second.unit = ally;
    second.squad = Place(ally, 0, 4, 4);
    second.crewCount = 1;
    second.crew[0] = ally->pilot;
    second.killRankBefore[0] = 1;
    second.killRankAfter[0] = 2;
    summary.first.killRankAfter[0] = 2;
    summary.first.killsAfter[0] = 31;
    const BattleRewardRecord& alone = Build();  // the second record is not marked present
    EXPECT_EQ(alone.aceCount, 1);
    EXPECT_EQ(alone.greatAceCount, 1);
    summary.secondRecordPresent = 1;
    // This rebuilds the object that the earlier reference also names, so the counts without the
    // second record had to be checked before this call.
    const BattleRewardRecord& record = Build();
    ASSERT_EQ(record.aceCount, 1);
    ASSERT_EQ(record.greatAceCount, 2);
    EXPECT_EQ(record.aces[0].unit, main);
    EXPECT_EQ(record.aces[0].kills, 31);
    EXPECT_EQ(record.greatAces[0].unit, main);
    EXPECT_EQ(record.greatAces[1].unit, ally);
    EXPECT_STREQ(record.greatAces[1].bonusText, "");
    // These ranks belong to the first record's main pilot: the old rank is 0, where the ally's
    // would be 1.
    EXPECT_EQ(record.newRank, 2);
    EXPECT_EQ(record.oldRank, 0);
}

TEST_F(RewardListTest, AnExchangedUnitTakesItsPlaceInTheShownRecord) {
    // The level-up and the rank fill one entry in each list, so the exchange has something to
    // rewrite besides the head.
    summary.first.changeFlags[0] = kGrowthLevelRose;
    summary.first.killRankAfter[0] = 1;
    Build();
    vela::mt::Coordinator* replacement = Make(ruletest::kPilotC);
    // The exchange comes after the build and changes the shown record directly; the summary is not
    // read again.
    BattleExecution::ReplaceUnit(squad, main, 0, replacement, 0);
    const BattleRewardRecord& record = GetBattleRewardRecord();
    EXPECT_EQ(record.unit, replacement);
    EXPECT_EQ(record.levelUps[0].unit, replacement);
    EXPECT_EQ(record.aces[0].unit, replacement);
    // Under another squad the head keeps its unit; a record that is not filled is left alone.
    BattleExecution::ReplaceUnit(nullptr, replacement, 0, main, 0);
    EXPECT_EQ(record.unit, replacement);
    EXPECT_EQ(record.levelUps[0].unit, replacement);
    // Assigning a new value keeps the object in place, so the reference taken above stays valid
    // and sees the entry written next.
    GetBattleRewardRecord() = BattleRewardRecord{};
    GetBattleRewardRecord().levelUpCount = 1;
    // The entry matches the squad and the unit of the call below. Only the record's unset filled
    // mark keeps it from being changed.
    GetBattleRewardRecord().levelUps[0].squad = squad;
    GetBattleRewardRecord().levelUps[0].unit = main;
    BattleExecution::ReplaceUnit(squad, main, 0, replacement, 0);
    EXPECT_EQ(record.levelUps[0].unit, main);
}

}  // namespace
