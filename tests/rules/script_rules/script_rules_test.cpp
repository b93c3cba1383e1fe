// Rule operations over the whole roster: game mode, clear bonus, ace, save summary and the BGM remap.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/game_manager.h"
#include "data/roster/change_record.h"
#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/pilot_names.h"
#include "data/records/data_model_state.h"
#include "data/scenario/scenario_table.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "support/bgm_table_fixture.h"
#include "rules/script_rules/game_mode.h"
#include "rules/script_rules/roster_summary.h"
#include "rules/script_rules/file_times.h"
#include "rules/script_rules/rule_hooks.h"
#include "support/scenario_table_fixture.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

// Clears the field and then copies at most its size minus one, so the last byte stays zero: a
// longer id is cut short but still ends properly, and nothing of the previous id is left behind
// it.
void SetCurrentScenario(const char* id) {
    std::memset(GetGameProgress().currentScenario, 0, sizeof GetGameProgress().currentScenario);
    std::strncpy(GetGameProgress().currentScenario, id, sizeof GetGameProgress().currentScenario - 1);
}

// The text id and the number are set apart from each other, so a test must keep them in step
// itself, as in "017" with 17. Lookups by id and rules that go by number can then both be tested
// on the same row.
contentkit::ScenarioTableEntry Numbered(const char* id, int number, int place) {
    contentkit::ScenarioTableEntry entry = testsupport::ScenarioEntry(id, 0, place);
    entry.number = number;
    return entry;
}

// Progress, data-model state and the BGM table are globals, so they are reset on both sides of
// each test. The scenario table is reset in TearDown only; a test that needs rows sets its own.
class ScriptRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGameProgress() = GameProgress{};
        GetDataModelState() = DataModelState{};
        ClearBgmTable();
    }
    void TearDown() override {
        ResetScenarioTable();
        GetGameProgress() = GameProgress{};
        GetDataModelState() = DataModelState{};
        ClearBgmTable();
    }
};

// Read by column: kind 0 holds in all three modes and kind 7 in none. Kinds 1, 2 and 3 hold in one
// mode each (1, 0 and 2), and kinds 4, 5 and 6 in two (0 and 2, 1 and 2, 0 and 1).
TEST_F(ScriptRulesTest, GameModeKindsInEveryMode) {
    // Rows: mode 0, 1, 2; columns: kinds 0..7.
    const bool expected[3][8] = {
        {true, false, true, false, true, false, true, false},
        {true, true, false, false, false, true, true, false},
        {true, false, false, true, true, true, false, false},
    };
    for (uint8_t mode = 0; mode < 3; ++mode) {
        GetGameProgress().gameMode = mode;
        for (int kind = 0; kind < 8; ++kind) {
            EXPECT_EQ(IsGameModeKind(kind), expected[mode][kind]) << "mode " << int(mode) << " kind " << kind;
        }
    }
}

TEST_F(ScriptRulesTest, GameModeFollowsTheScenarioCounterUnlessItIs2) {
    contentkit::ScenarioTableEntry entry = Numbered("010", 10, 1);
    // The scenario counter is measured against this value: 4 is below it and gives mode 0, while 5
    // reaches it and gives mode 1.
    entry.bytes[0] = 5;  // byte 1
    testsupport::SetScenarioTable({entry});
    SetCurrentScenario("010");
    GetDataModelState().scenarioCounter = 4;
    GetGameProgress().gameMode = 1;
    UpdateGameModeFromScenario();
    EXPECT_EQ(GetGameModeByte(), 0);
    GetDataModelState().scenarioCounter = 5;
    UpdateGameModeFromScenario();
    EXPECT_EQ(GetGameModeByte(), 1);
    // The mode is 1 and the counter still 5 at this point, so the fall to 0 comes from the unknown
    // id alone.
    SetCurrentScenario("999");  // no record
    UpdateGameModeFromScenario();
    EXPECT_EQ(GetGameModeByte(), 0);
    // Mode 2 is left as it is. Counter 0 is below the row's 5 and would otherwise give mode 0.
    GetGameProgress().gameMode = 2;
    SetCurrentScenario("010");
    GetDataModelState().scenarioCounter = 0;
    UpdateGameModeFromScenario();
    EXPECT_EQ(GetGameModeByte(), 2);
}

TEST_F(ScriptRulesTest, ClearBonusByScenarioNumberOnlyInMode2) {
    testsupport::SetScenarioTable({Numbered("017", 17, 1), Numbered("018", 18, 2), Numbered("060", 60, 3),
                                   Numbered("003", 3, 4)});
    GetGameProgress().gameMode = 2;
    struct Case {
        const char* id;
        int32_t money;
        int32_t chips;
    };
    for (const Case& c : {Case{"017", 30000, 100}, Case{"018", 50000, 150}, Case{"060", 100000, 200}}) {
        SCOPED_TRACE(c.id);
        SetCurrentScenario(c.id);
        // Both outputs start at -1, so a value that was not written cannot pass for a bonus.
        int32_t money = -1;
        int32_t chips = -1;
        ASSERT_TRUE(GetScenarioClearBonus(money, chips));
        EXPECT_EQ(money, c.money);
        EXPECT_EQ(chips, c.chips);
    }
    int32_t money = -1;
    int32_t chips = -1;
    // The current scenario is still "060", which has just paid 100000 in mode 2, so the refusal is
    // due to the mode. A refused call leaves the money output at -1.
    GetGameProgress().gameMode = 0;
    EXPECT_FALSE(GetScenarioClearBonus(money, chips));
    EXPECT_EQ(money, -1);
    // Scenario "003" has its bonus taken once game flag 96 is set.
    GetGameProgress().gameMode = 2;
    SetCurrentScenario("003");
    EXPECT_TRUE(GetScenarioClearBonus(money, chips));
    GameFlagSet(96);
    EXPECT_FALSE(GetScenarioClearBonus(money, chips));
}

// The world is a fixture member, so it is built before SetUp and outlives TearDown. The unit
// pointers stay null until a test calls MakeUnits.
class RosterSummaryTest : public ScriptRulesTest {
protected:
    // Two flagged units (fixed robot and fixed pilot, in no squad): the demo's fixed one and a plain one made fixed.
    void MakeUnits() {
        // ASSERT macros need a function that returns void, so the two units are handed to the test
        // through members and not as a result.
        fixed_ = Place(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
        plain_ = Place(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        ASSERT_NE(fixed_, nullptr);
        ASSERT_NE(plain_, nullptr);
        // The flags go into the definitions and not into the units' own data. Bit 36 needs the
        // 64-bit constant, since shifting a 32-bit one that far is undefined.
        plain_->robot->definition->flags |= 1ull << 36;
        plain_->pilot->definition->flags |= kPilotFixed;
    }
    // A unit placed in list 1 through a kind-0 request.
    static Coordinator* Place(int32_t robotId, int32_t pilotId) {
        // This function returns a value, so it can only use EXPECT. If the request fails, the unit
        // stays null and MakeUnits stops on it.
        vela::mt::ChangeRecord record;
        record.robotId = robotId;
        record.pilotId = pilotId;
        record.flags = 1;
        Coordinator* unit = nullptr;
        EXPECT_TRUE(GameManager::Instance().GetDirector()->AddUnitFromSpec(record, &unit, true));
        return unit;
    }
    // The sort value lies in the name record, not in the pilot's own data, and is reached there by
    // casting const away. Two pilots with the same record would overwrite each other's value, so
    // the ace test first asserts that the records differ.
    static void SetPilot(Coordinator* unit, uint16_t kills, uint16_t experience, int16_t sortValue) {
        unit->pilot->data->killCount = kills;
        unit->pilot->data->experience = experience;
        const_cast<PilotNameRecord*>(unit->pilot->data->nameRecord)->sortValue = sortValue;
    }

    testsupport::World world_;
    Coordinator* fixed_ = nullptr;
    Coordinator* plain_ = nullptr;
};

TEST_F(RosterSummaryTest, TheAceHasMostKillsThenExperienceThenTheLowerSortValue) {
    MakeUnits();
    ASSERT_NE(fixed_->pilot->data->nameRecord, plain_->pilot->data->nameRecord);
    SetPilot(fixed_, 0, 0, 1);
    SetPilot(plain_, 0, 0, 2);
    EXPECT_EQ(FindAcePilot(), nullptr);  // no kills

    // Kills are equal at 30, so experience decides: 5000 beats 4000 although the plain pilot has
    // the higher sort value. With experience level too, the lower sort value wins, first 1 against
    // 2 and then 0 against 1.
    SetPilot(fixed_, 30, 4000, 1);
    SetPilot(plain_, 30, 5000, 2);
    EXPECT_EQ(FindAcePilot(), plain_->pilot);
    SetPilot(plain_, 30, 4000, 2);
    EXPECT_EQ(FindAcePilot(), fixed_->pilot);
    SetPilot(plain_, 30, 4000, 0);
    EXPECT_EQ(FindAcePilot(), plain_->pilot);
    // One kill fewer loses even with more experience and the lower sort value, so kills are
    // compared before both.
    SetPilot(plain_, 29, 9000, 0);
    EXPECT_EQ(FindAcePilot(), fixed_->pilot);

    // State flag bit 17 suppresses the ace altogether; the fixed pilot still has 30 kills here.
    GetDataModelState().gameStateFlags = 1u << 17;
    EXPECT_EQ(FindAcePilot(), nullptr);

    // The stage's kills are the second kill counters of the units with kills in side-0 squads.
    fixed_->pilot->data->killCount2 = 4;
    plain_->pilot->data->killCount2 = 5;
    EXPECT_EQ(GetStageKillTotal(), 0);
    // Until now neither unit is in a squad and the total is 0. Only the plain unit gets one, so
    // the total becomes 5 and not 9.
    rask::mt::TagDun* squad = world_.PutInSquad(plain_, 1, 0);
    ASSERT_NE(squad, nullptr);
    squad->State().side = 0;
    rask::mt::RebuildPartyLists();  // gives the unit its squad
    EXPECT_EQ(GetStageKillTotal(), 5);
}

TEST_F(RosterSummaryTest, TheSummaryStopsBeforeTheLastScenarioAndNamesTheAce) {
    testsupport::SetScenarioTable({Numbered("001", 1, 1), Numbered("005", 5, 2), Numbered("009", 9, 3)});
    // No row has this id and no unit has been made yet. Building still succeeds, but the counts
    // stay at -1 and the name is the row of dashes.
    SetCurrentScenario("_none_");
    EXPECT_TRUE(BuildSaveSummary());
    EXPECT_EQ(GetSaveSummary().pilotCount, -1);
    EXPECT_EQ(GetSaveSummary().aceKills, -1);
    EXPECT_STREQ(GetSaveSummary().aceName, "ーーーー");

    MakeUnits();
    SetPilot(plain_, 12, 0, 0);
    plain_->pilot->data->killRank = 1;
    GetGameProgress().carryMoney = 1234;
    GetGameProgress().carryChips = 56;
    GetDataModelState().scenarioCounter = 3;
    // "009" is the last row, so the number saved is 9 - 1 = 8, while the shown number is the 3
    // given to the scenario counter. Both units count as pilots, though only the plain one has
    // kills.
    SetCurrentScenario("009");
    EXPECT_TRUE(BuildSaveSummary());
    const SaveSummary& summary = GetSaveSummary();
    EXPECT_EQ(summary.valid, 1);
    EXPECT_EQ(summary.money, 1234);
    EXPECT_EQ(summary.chips, 56);
    EXPECT_EQ(summary.scenarioNumber, 8);  // the last number - 1
    EXPECT_EQ(summary.scenarioShown, 3);
    EXPECT_EQ(summary.pilotCount, 2);
    EXPECT_EQ(summary.killRankCount, 1);
    EXPECT_EQ(summary.aceKills, 12);
    // The expected name is cut to 23 bytes, not characters, and falls back to the dashes when the
    // record has no text.
    const char* name = plain_->pilot->data->nameRecord->texts[0];
    EXPECT_STREQ(summary.aceName, std::string(name != nullptr ? name : "ーーーー").substr(0, 23).c_str());
}

// Over the demo rows and the demo BGM table (content variant 0 at the reset): the fixed robot has theme 1 with
// default BGM 1, whose alternate is 69; its weapon 1 (weapon 4 of the table) has BGM number 2, whose slot the last
// weapon with that number (weapon 124) sets to its default (124 + 40) % 131 = 33, which has no alternate. The
// fixed BGM 6 has an alternate (88) of its own.
TEST_F(RosterSummaryTest, RemapUsesAlternatesWhileTheyExistAndTheFixedBgmEveryTime) {
    MakeUnits();
    // The table has to be in place before the settings are reset, because the BGM numbers asserted
    // below come from its defaults.
    ASSERT_TRUE(testsupport::UseDemoBgmTable());
    ResetBgmSettings();
    const RobotDefinition* robot = FindRobotMasterRecord(contentkit::kDemoFixedRobotId);
    WeaponSet* weapons = FindWeaponOneRecord(contentkit::kDemoFixedRobotId);
    WeaponSet* bgm6 = FindWeaponOneRecord(contentkit::kDemoBgm6RobotId);
    const RobotDefinition* bgm57 = FindRobotMasterRecord(0x15D00017);
    WeaponSet* bgm57Weapons = FindWeaponOneRecord(0x15D00017);
    ASSERT_TRUE(robot != nullptr && weapons != nullptr && bgm6 != nullptr && bgm57 != nullptr &&
                bgm57Weapons != nullptr);
    // These counts guard what follows: entries 7 and 8 must exist, and the last loop must have at
    // least one weapon to check.
    ASSERT_EQ(bgm6->count, 9);
    ASSERT_GT(bgm57Weapons->count, 0);
    ASSERT_EQ(GetRobotThemeBgmId(robot), 1);
    ASSERT_EQ(GetWeaponBgmId(&weapons->entries[1].record), 33);
    // Taken before the remap, because weapon 0 of this robot must keep its number while weapons 7
    // and 8 are given 6.
    const int32_t bgm6First = GetWeaponBgmId(&bgm6->entries[0].record);
    // The first run turns theme 1 into 69 and the second must leave it there. The weapons at 6
    // stay at 6 in both runs although 6 has the alternate 88, because the fixed number is applied
    // again each time.
    for (int run = 0; run < 2; ++run) {  // 69 is an alternate: it has none of its own
        SCOPED_TRACE(run);
        RemapPilotAndRobotBgm();
        EXPECT_EQ(GetRobotThemeBgmId(robot), 69);
        EXPECT_EQ(GetWeaponBgmId(&weapons->entries[1].record), 33);
        EXPECT_EQ(GetWeaponBgmId(&bgm6->entries[0].record), bgm6First);
        EXPECT_EQ(GetWeaponBgmId(&bgm6->entries[7].record), 6);
        EXPECT_EQ(GetWeaponBgmId(&bgm6->entries[8].record), 6);
        EXPECT_EQ(GetRobotThemeBgmId(bgm57), 57);
        for (int i = 0; i < bgm57Weapons->count; ++i) EXPECT_EQ(GetWeaponBgmId(&bgm57Weapons->entries[i].record), 57);
    }
    // TearDown clears the table but not the settings, so they are reset here, after the table is
    // gone, to keep the demo numbers out of later tests.
    ClearBgmTable();
    ResetBgmSettings();
}

TEST_F(ScriptRulesTest, FileTimesConvertAndRefuseWhatIsNoTime) {
    // 29 February 2024, 12:34:56.789 UTC.
    const plat::os::FileTime time{static_cast<uint64_t>(1709210096 + plat::os::kFileTimeUnixEpochSeconds) *
                                      10'000'000u +
                                  7'890'000u};
    // File times count units of 100 ns from 1601, so the Unix seconds are shifted to that epoch
    // and multiplied by 10,000,000. The 789 ms add 7,890,000 units.
    plat::os::CalendarTime fields{};
    ASSERT_TRUE(FileTimeToSystemTimeOk(time, fields));
    EXPECT_EQ(fields.year, 2024);
    EXPECT_EQ(fields.month, 2);
    EXPECT_EQ(fields.day, 29);
    EXPECT_EQ(fields.milliseconds, 789);
    // Only success is checked, since the local value depends on the time zone of the machine
    // running the test.
    plat::os::FileTime local{};
    EXPECT_TRUE(FileTimeToLocalFileTimeOk(time, local));
    // With the top bit set the value is outside the range that can be converted, and both
    // functions report failure instead of giving a date.
    const plat::os::FileTime beyond{uint64_t{1} << 63};
    EXPECT_FALSE(FileTimeToSystemTimeOk(beyond, fields));
    EXPECT_FALSE(FileTimeToLocalFileTimeOk(beyond, local));
}

// Both calls pass the same null and zero arguments, so state flag bit 14 is the only thing that
// can change the answer.
TEST_F(ScriptRulesTest, OwnBattleBgmIsRefusedWhileFlag14IsSet) {
    EXPECT_TRUE(IsOwnBattleBgmAllowed(nullptr, nullptr, 0, 0));
    GetDataModelState().gameStateFlags = 1u << 14;
    EXPECT_FALSE(IsOwnBattleBgmAllowed(nullptr, nullptr, 0, 0));
}

// The two units placed by MakeUnits do not give the exchange its pair, and it reports this by
// returning false.
TEST_F(RosterSummaryTest, TheSpecialPairIsNotExchangedWithoutBothUnits) {
    MakeUnits();
    EXPECT_FALSE(ExchangeSpecialPair());
}

}  // namespace
