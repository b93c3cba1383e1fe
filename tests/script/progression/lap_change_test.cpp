// The lap change: the lap and clear counts, the money and TacP carried into the new lap, the kill carry-over table
// that marked pilots share across laps, and the round-bonus notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/main_sequence_services.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "support/fresh_progress.h"
#include "draw2d/screen_fade.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/robot_data.h"
#include "rules/roster/unit_lists.h"
#include "save/stage/fake_unit_slots.h"
#include "support/world_fixture.h"
#include "support/kept_input.h"
#include "script/flow/lap_change.h"
#include "rules/providers/playthrough_records.h"
#include "script/script_fades.h"
#include "ui/dialogs/dialog_input.h"

namespace {

class LapChangeTest : public testing::Test {
protected:
    void SetUp() override {
        ClearKillCarryRecords();
    }
    void TearDown() override {
        ClearKillCarryRecords();
        ResetRoundBonusNotice();
        StopScreenFade();
    }

    testsupport::FreshProgressRecords records_;
    testsupport::KeptInput input_;
};

TEST_F(LapChangeTest, MoneyAndTacPCarryFromTheirCompanionsInSinglePrecisionWithinTheirCaps) {
    struct Case {
        uint8_t lap;
        int32_t carryMoney;
        int32_t carryChips;
        int32_t money;  // expected, both counters
        int32_t chips;
        uint8_t secondLap;
    };
    const Case cases[] = {
        {0, 5000, 300, 0, 0, 0},                            // lap 0: factor 0
        {1, 5000, 300, 5000, 300, 0},                       // the first lap change keeps both whole
        {1, 999'999'999, 99'999'999, 1'000'000'000, 100'000'000, 0},  // the caps, not 999,999,999
        {2, 16'777'217, 16'777'219, 16'777'216, 16'777'220, 1},  // above 2^24: the nearest float
        {7, 123'456'789, 0, 123'456'792, 0, 1},                // laps past 3 use the last factor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lap " + std::to_string(c.lap) + ", money " + std::to_string(c.carryMoney));
        GameProgress& g = GetGameProgress();
        g = GameProgress{};
        g.playthroughCount = c.lap;
        g.money = 17;
        g.carryMoney = c.carryMoney;
        g.chips = 19;
        g.carryChips = c.carryChips;
        ApplyLapCarryOver();
        EXPECT_EQ(g.money, c.money);
        EXPECT_EQ(g.carryMoney, c.money);
        EXPECT_EQ(g.chips, c.chips);
        EXPECT_EQ(g.carryChips, c.chips);
        EXPECT_EQ(g.laterPlaythrough, c.secondLap);
        EXPECT_EQ(GameFlagGet(1), 1);
    }
}

TEST_F(LapChangeTest, TheLapCountStopsAt99AndTheClearCountAndRouteFollowIt) {
    GameProgress& g = GetGameProgress();
    SystemProgress& s = GetSystemProgress();
    s.playthroughData[0] = 5;  // an earlier game went further
    GameFlagSet(67);
    AdvanceLap();
    EXPECT_EQ(g.playthroughCount, 1);
    EXPECT_EQ(s.playthroughData[0], 5);
    EXPECT_EQ(s.routeCleared[0], 1);  // the route of flag 67
    EXPECT_EQ(s.routeCleared[1], 0);

    g.playthroughCount = 98;
    GameFlagClear(67);
    AdvanceLap();
    AdvanceLap();
    EXPECT_EQ(g.playthroughCount, 99);
    EXPECT_EQ(s.playthroughData[0], 99);
    EXPECT_EQ(s.routeCleared[1], 1);
}

TEST_F(LapChangeTest, MarkedPilotsRecordTheirHighestKillsAndBringThemToALaterLap) {
    savetest::FakeUnitSlots slots;
    const auto mark = [&](int slot, int key, uint16_t kills, bool combat) {
        PilotDefinition& def = slots.PilotDef(slot);
        def.flags = kPilotFixed;
        def.baseStats[0] = combat ? 1 : 0;
        def.pilotId = static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(key));
        slots.Pilot(slot).killCount = kills;
    };
    mark(0, 538, 40, true);
    mark(1, 540, 25, true);   // shares 538's record, which keeps the higher count
    mark(2, 100, 70, false);  // not a combat pilot: not marked
    mark(3, 209, 12, true);
    slots.Pilot(3).effectiveSkills[0] = SkillEntry{5, 0x07, 3, 9};

    ResetPilotsForNewLap();
    const SkillEntry skill = slots.Pilot(3).effectiveSkills[0];
    EXPECT_EQ(skill.id, 0);
    EXPECT_EQ(skill.flags, 0x04);
    EXPECT_EQ(skill.level, 255);
    EXPECT_EQ(skill.byte3, 9);

    // Lap 0: nothing carries; lap 1: the recorded highest.
    EXPECT_EQ(GetKillCarryOver(&slots.PilotDef(1)), 0);
    GetGameProgress().playthroughCount = 1;
    EXPECT_EQ(GetKillCarryOver(&slots.PilotDef(1)), 40);
    EXPECT_EQ(GetKillCarryOver(&slots.PilotDef(0)), 40);
    EXPECT_EQ(GetKillCarryOver(&slots.PilotDef(2)), 0);
    // 184 uses 209's record.
    PilotDefinition alias = slots.PilotDef(3);
    alias.pilotId = static_cast<int32_t>(0x80000000u | 184u);
    EXPECT_EQ(GetKillCarryOver(&alias), 12);

    // A later lap raises a record, never lowers it; the count stays a 16-bit value.
    slots.Pilot(1).killCount = 65535;
    slots.Pilot(0).killCount = 3;
    ResetPilotsForNewLap();
    EXPECT_EQ(GetKillCarryOver(&slots.PilotDef(0)), 65535);
    int used = 0;
    for (const KillCarryRecord& record : GetKillCarryRecords()) used += record.pilotKey != -1 ? 1 : 0;
    EXPECT_EQ(used, 2);  // 540 and 209
}

TEST_F(LapChangeTest, TheNewLapRebuildsThePlayersRobotsAndTakesMoneyAndTacPFromTheirCompanions) {
    testsupport::World world;
    vela::mt::Coordinator* kept = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    vela::mt::Coordinator* other = world.MakeUnit(contentkit::kDemoFixedRobotId, -1);
    ASSERT_TRUE(kept != nullptr && other != nullptr);
    GetSecondUnitList().Append(kept);
    RobotData* upgraded = vela::mt::RobotRecordOf(kept);
    RobotData* outside = vela::mt::RobotRecordOf(other);
    ASSERT_TRUE(upgraded != nullptr && outside != nullptr);
    upgraded->weaponUpgradeLevel = 7;
    upgraded->upgrades[0] = 0x50;
    outside->weaponUpgradeLevel = 6;
    GameProgress& g = GetGameProgress();
    g.money = 1;
    g.carryMoney = 500;
    g.chips = 2;
    g.carryChips = 40;

    ResetUnitsForNewLap();
    GetSecondUnitList().Remove(kept);
    EXPECT_EQ(g.money, 500);
    EXPECT_EQ(g.chips, 40);
    EXPECT_EQ(upgraded->weaponUpgradeLevel, 0);
    EXPECT_EQ(upgraded->upgrades[0], 0);
    EXPECT_EQ(outside->weaponUpgradeLevel, 6);  // not in the second unit list
}

TEST_F(LapChangeTest, AKeyBeyondTheTwoHundredTwentyFourthIsNotRecorded) {
    // Keys of their own (no key of the key map among them), one record each.
    for (int n = 0; n < kKillCarryRecordCount; ++n) {
        KillCarryRecord* record = FindKillCarryRecord(1000 + n);
        ASSERT_NE(record, nullptr) << n;
        record->highestKills = static_cast<uint16_t>(n);
    }
    EXPECT_EQ(FindKillCarryRecord(2000), nullptr);
    EXPECT_EQ(FindKillCarryRecord(1223)->highestKills, 223);  // the known keys are still found
    for (const KillCarryRecord& record : GetKillCarryRecords()) EXPECT_NE(record.pilotKey, 2000);

    ClearKillCarryRecords();
    EXPECT_EQ(GetKillCarryRecords()[0].pilotKey, -1);
    EXPECT_NE(FindKillCarryRecord(2000), nullptr);
}

TEST_F(LapChangeTest, TheNoticeWaitsForOkThenRunsTheCarryOverScene) {
    static std::vector<int>* g_cues = nullptr;
    std::vector<int> cues;
    g_cues = &cues;
    MainSequenceServices services = DefaultMainSequenceServices();
    services.playSeInBank = [](int, int cue, int) {
        g_cues->push_back(cue);
        return 0;
    };
    SetMainSequenceServices(services);
    InputManager& input = GetInputManager();
    const auto frame = [&](uint64_t triggered) {
        input.enabled = 1;
        input.triggered = triggered;
        const bool running = StepRoundBonusNotice();
        DrawScreenFade();
        return running;
    };

    ASSERT_TRUE(frame(0));
    EXPECT_EQ(GetRoundBonusNoticeState(), 1);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning);
    // Ok while the fade runs is not taken.
    EXPECT_TRUE(frame(1u << dialoginput::kOk));
    EXPECT_EQ(GetRoundBonusNoticeState(), 1);
    for (int i = 0; i < 30; ++i) frame(0);
    ASSERT_NE(GetScreenFadeState(), kScreenFadeRunning);
    // Cancel is refused; the notice stays.
    EXPECT_TRUE(frame(1u << dialoginput::kCancel));
    EXPECT_EQ(GetRoundBonusNoticeState(), 1);
    EXPECT_EQ(cues, std::vector<int>{dialoginput::kCueRefuse});
    EXPECT_TRUE(frame(1u << dialoginput::kOk));
    EXPECT_EQ(GetRoundBonusNoticeState(), 2);
    EXPECT_EQ(cues, (std::vector<int>{dialoginput::kCueRefuse, dialoginput::kCueDecide}));
    EXPECT_TRUE(frame(0));
    EXPECT_EQ(GetRoundBonusNoticeState(), 3);
    // Nothing to carry over: the scene's notice waits for Ok, then its exit runs before the notice ends.
    int frames = 0;
    while (GetRoundBonusNoticeState() == 3 && frames < 100) {
        EXPECT_TRUE(frame(frames == 1 ? 1u << dialoginput::kOk : 0));
        ++frames;
    }
    EXPECT_EQ(GetRoundBonusNoticeState(), 4);
    EXPECT_GT(frames, 40);
    EXPECT_FALSE(frame(0));
    SetMainSequenceServices(DefaultMainSequenceServices());
    input.triggered = 0;
}

}  // namespace
