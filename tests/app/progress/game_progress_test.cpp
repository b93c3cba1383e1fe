/*
 * Checks the money, chip, counter, flag and reset functions against two program-wide records, one
 * for the current game and one for system data. The tests write fields of those records directly,
 * call a function and read the fields back, so limits and side effects show without going through
 * other code. Because the records outlive a single test, the fixture clears both before each one.
 * The last two tests cover the three reset modes and the start-up of the system record, mainly
 * which values survive.
 */
#include "app/progress/game_progress.h"
#include "script/bonus/bonus_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

class GameProgressTest : public testing::Test {
protected:
    // The zeroing has to come first: a new-game reset leaves some bytes alone, such as
    // options[10], and they would otherwise carry over from the previous test. The system record
    // is only zeroed, so its start-up defaults are not in place.
    void SetUp() override {
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        std::memset(&GetSystemProgress(), 0, sizeof(SystemProgress));
        ResetGameProgress(0);
    }
    // A reference to the shared record, so it sees what the called functions change; a plain
    // `GameProgress` variable, as used further down, is a snapshot.
    GameProgress& g = GetGameProgress();
};

TEST_F(GameProgressTest, MoneyClampsAndCarryOver) {
    struct Case {
        int32_t money, carry, stage, amount, keep;
        int32_t wantMoney, wantCarry, wantStage;
    };
    // Each total is limited separately. In the second row money 50 - 100 stops at 0 while carry
    // 500 - 100 leaves 400; in the last row money stays at its maximum but the stage gain still
    // goes from 7 to 8.
    const Case cases[] = {
        {50, 50, 0, -100, 0, 0, 0, 0},                       // everything floors at 0
        {50, 500, 0, -100, 0, 0, 400, 0},                    // carry reduced, still above money
        {0, 0, 0, 2000000000, 0, kMoneyMax, kMoneyMax, kMoneyMax},
        {100, 100, 0, 50, 1, 150, 150, 50},                  // keep-carry: carry raised to money only
        {100, 900, 0, 50, 1, 150, 900, 50},
        {kMoneyMax, kMoneyMax, 7, 1, 0, kMoneyMax, kMoneyMax, 8},
    };
    for (const Case& c : cases) {
        g.money = c.money;
        g.carryMoney = c.carry;
        g.stageMoneyGain = c.stage;
        AddMoney(c.amount, c.keep);
        EXPECT_EQ(g.money, c.wantMoney) << c.money << " + " << c.amount;
        EXPECT_EQ(g.carryMoney, c.wantCarry) << c.money << " + " << c.amount;
        EXPECT_EQ(g.stageMoneyGain, c.wantStage) << c.money << " + " << c.amount;
    }
    g.money = 70;
    SubtractMoney(70);
    EXPECT_EQ(g.money, 0);
    g.money = 70;
    // A negative amount is ignored rather than turned into a gain.
    SubtractMoney(-5);
    EXPECT_EQ(g.money, 70);
    SubtractMoney(20);
    EXPECT_EQ(g.money, 50);
}

TEST_F(GameProgressTest, ChipsPointsCountersAndCombo) {
    // Unlike money, where keep-carry still raises a carry that is too low, chips leave the carry
    // at 3 even though 10 are now held.
    g.carryChips = 3;
    AddChips(10, 1);
    EXPECT_EQ(GetChips(), 10);
    EXPECT_EQ(GetStageChipGain(), 10);
    EXPECT_EQ(g.carryChips, 3);
    AddChips(200000000, 0);
    EXPECT_EQ(GetChips(), kChipsMax);
    EXPECT_EQ(g.carryChips, kChipsMax);
    SubtractChips(kChipsMax + 1);
    EXPECT_EQ(GetChips(), 0);

    g.pointCounter = 250;
    AddPoints(10);
    EXPECT_EQ(g.pointCounter, 4);  // wraps at 256

    // 9990 + 20 would be 10010, so the counter stops at 9999.
    AddEventCounter(9990);
    AddEventCounter(20);
    EXPECT_EQ(GetEventCounter(), 9999);
    // A plain 32-bit signed sum would overflow here, so the limit must hold for a stored value
    // already far above it.
    g.eventCounter = INT32_MAX;  // a damaged save
    AddEventCounter(1);
    EXPECT_EQ(GetEventCounter(), 9999);

    g.stageTurn = 998;
    g.totalTurn = 999;
    AdvanceTurnCounters();
    AdvanceTurnCounters();
    EXPECT_EQ(g.stageTurn, 999);
    EXPECT_EQ(g.totalTurn, 999);

    EXPECT_EQ(IsComboRecord(), 0);
    g.comboCount = 3;
    EXPECT_EQ(IsComboRecord(), 1);
    StoreComboRecord();
    EXPECT_EQ(IsComboRecord(), 0);
    ResetComboCount();
    EXPECT_EQ(g.bestCombo, 0);
}

TEST_F(GameProgressTest, FlagsAndBitSetsIgnoreNumbersOutsideTheirSets) {
    // Flags are packed 16 to a word: 17 is word 1, bit 1 (value 2), and 1295 is word 80, bit 15
    // (0x8000), the highest valid flag.
    GameFlagSet(0);
    GameFlagSet(17);
    GameFlagSet(1295);
    EXPECT_EQ(g.gameFlags[0], 1);
    EXPECT_EQ(g.gameFlags[1], 2);
    EXPECT_EQ(g.gameFlags[80], 0x8000);
    EXPECT_EQ(GameFlagGet(17), 1);
    GameFlagClear(17);
    EXPECT_EQ(GameFlagGet(17), 0);

    // Comparing the whole record shows that a rejected number changes no neighbouring field
    // either. 65536 + 1296 becomes 1296 in 16 bits, which is still one past the end.
    const GameProgress before = g;
    for (int n : {1296, 5000, -1, -32768, 65536 + 1296}) {
        GameFlagSet(n);
        EXPECT_EQ(GameFlagGet(n), 0) << n;
    }
    EXPECT_EQ(std::memcmp(&before, &g, sizeof g), 0);
    GameFlagSet(65536 + 17);  // taken as a 16-bit number: flag 17
    EXPECT_EQ(GameFlagGet(17), 1);

    SystemProgress& s = GetSystemProgress();
    UnlockBgm(255);
    UnlockBgm(256);
    EXPECT_EQ(s.bgmUnlocks[31], 0x80);
    EXPECT_EQ(IsBgmUnlocked(255), 1);
    // The return value is the bit's position in its byte, 159 = 19 * 8 + 7, whereas the
    // out-of-range 160 below comes back unchanged.
    EXPECT_EQ(SetProgressBit160(159), 7);
    EXPECT_EQ(TestProgressBit160(159), 1);
    EXPECT_EQ(s.progressBits160[19], 0x80);
    EXPECT_EQ(SetProgressBit160(160), 160);
    SetProgressBit320(319, 1);
    EXPECT_EQ(TestProgressBit320(319), 1);
    SetProgressBit320(319, 0);
    EXPECT_EQ(TestProgressBit320(319), 0);
    SetProgressBit32(31);
    SetProgressBit32(32);
    EXPECT_EQ(TestProgressBit32(31), 1);
    EXPECT_EQ(TestProgressBit32(32), 0);
}

TEST_F(GameProgressTest, ResetModes) {
    g.money = 500;
    g.carryMoney = 800;
    g.chips = 40;
    g.laterPlaythrough = 1;
    g.playthroughCount = 2;
    g.stageTurn = 30;
    g.totalTurn = 60;
    g.stageMoneyGain = 9;
    g.eventCounter = 9;
    std::memcpy(g.currentScenario, "001a", 4);
    GameFlagSet(100);

    // Each mode starts from this same copy, so the results do not depend on the reset before it.
    GameProgress saved = g;
    ResetGameProgress(1);  // game over or clear: only per-stage values
    EXPECT_EQ(g.money, 500);
    EXPECT_EQ(GameFlagGet(100), 1);
    EXPECT_STREQ(g.currentScenario, "001a");
    EXPECT_EQ(g.stageTurn, 1);
    EXPECT_EQ(g.totalTurn, 60);
    EXPECT_EQ(g.stageMoneyGain, 0);
    EXPECT_EQ(g.eventCounter, 0);

    g = saved;
    InitBonusSlots();
    // Five bits are set so that the reset shows which it keeps: mode 2 reduces 0x1F to 0x01, and
    // the new game further down clears that bit too.
    FindBonusSlot("312")->flags = 0x1F;
    ResetGameProgress(2);  // next playthrough: money from the carry-over
    EXPECT_EQ(FindBonusSlot("312")->flags, 0x01);  // a bonus scenario stays cleared, its rewards open again
    EXPECT_EQ(g.money, 800);
    EXPECT_EQ(g.carryMoney, 800);
    EXPECT_EQ(g.chips, 40);
    EXPECT_EQ(g.laterPlaythrough, 1);
    EXPECT_EQ(g.playthroughCount, 2);
    EXPECT_EQ(GameFlagGet(100), 0);
    EXPECT_EQ(g.totalTurn, 0);
    EXPECT_EQ(g.currentScenario[0], 0);

    g = saved;
    // A new game rewrites the other options but keeps this one, so the 7 reappears at index 10 of
    // the expected array.
    g.options[10] = 7;
    ResetGameProgress(0);  // new game
    EXPECT_STREQ(FindBonusSlot("349")->id, "349");
    EXPECT_EQ(FindBonusSlot("312")->flags, 0);
    EXPECT_EQ(g.money, 0);
    EXPECT_EQ(g.chips, 0);
    EXPECT_EQ(g.laterPlaythrough, 0);
    EXPECT_EQ(g.playthroughCount, 0);
    EXPECT_EQ(GameFlagGet(100), 0);
    const uint8_t options[16] = {1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 7, 1, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(g.options, options, 16), 0);
    EXPECT_EQ(g.defaultBattleBgm, 123);
    EXPECT_EQ(g.secondDefaultBgm, 103);
    EXPECT_EQ(g.dataModelByte, 1);
    const uint8_t mapBytes[4] = {2, 2, 0, 0};
    EXPECT_EQ(std::memcmp(g.mapBytes, mapBytes, 4), 0);
    for (const ProgressRuleEntry& entry : {g.ruleEntries[0], g.ruleEntries[1], g.ruleEntries[127]}) {
        EXPECT_EQ(entry.key, 255);
        EXPECT_EQ(std::count(std::begin(entry.data), std::end(entry.data), 0), 16);
    }
}

TEST_F(GameProgressTest, SystemProgressStartUpKeepsWhatSurvives) {
    SystemProgress& s = GetSystemProgress();
    // 0xAB differs from every default checked below, so a byte that still holds it was not touched
    // by the start-up.
    std::memset(&s, 0xAB, sizeof s);
    InitSystemProgress();
    EXPECT_EQ(s.encyclopediaBits0[0], 0);
    EXPECT_EQ(s.encyclopediaBits98[115], 0);
    EXPECT_EQ(s.encyclopediaBits214[0], 0xAB);  // kept
    EXPECT_EQ(s.encyclopediaBits214[31], 0xAB);
    EXPECT_EQ(s.bgmUnlocks[0], 0);
    EXPECT_EQ(s.progressBits32[0], 255);  // bits 0 to 11
    EXPECT_EQ(s.progressBits32[1], 15);
    EXPECT_EQ(s.progressBits32[2], 0);
    EXPECT_EQ(s.reserved342[0], 0xAB);  // reserved: kept
    EXPECT_EQ(s.followUpLatch, 0xAB);
    EXPECT_EQ(s.bgmUnlockSwitch, 0);
    EXPECT_EQ(s.seLevel, 4);
    EXPECT_EQ(s.bgmLevel, 4);
    EXPECT_EQ(s.voiceLevel, 4);
    EXPECT_EQ(s.fourthLevel, 10);
    EXPECT_EQ(s.language, 0xAB);  // kept
    EXPECT_EQ(s.consentGiven, 0xAB);  // kept
    EXPECT_EQ(s.startBytes[0], 0);
    EXPECT_EQ(s.startBytes[102], 0);
}

}  // namespace
