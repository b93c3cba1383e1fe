// The story bonus scenarios (availability, the pending choice, entering and leaving over the stage backup) and the
// transition rules with their runner.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "app/boot/system_message.h"
#include "app/progress/game_progress.h"
#include "support/fresh_progress.h"
#include "base/main_sequence_state.h"
#include "script/addons/content_scan.h"
#include "script/addons/first_benefits.h"
#include "data/event_manager.h"
#include "script/flow/progression_services.h"
#include "script/flow/scenario_cleared.h"
#include "script/flow/scenario_ids.h"
#include "script/flow/story_bonus.h"
#include "script/flow/transition_rules.h"
#include "data/lua/event_skip.h"
#include "app/files/stage_package.h"
#include "support/scenario_table_fixture.h"
#include "support/stage_archive_fixture.h"

namespace {

// Stage "100"'s entry scripts: the number given is kept, and the script waits one frame.
constexpr const char* kEntryPreset = "function SCCOMMON_PLAYER_ENTRY_BY_NUMBER(n) entered = n; coroutine.yield() end";

// Set to the running fixture's log_ in SetUp and back to null in TearDown. The service lambdas
// capture nothing and reach the log through this pointer, and Log drops an entry while it is null.
std::vector<std::string>* g_log = nullptr;

void Log(const std::string& entry) {
    if (g_log != nullptr) g_log->push_back(entry);
}

// The services only write down that they were called, so a test can compare the exact calls, their
// order and their arguments. No backup is really taken, copied or restored, and no reset happens.
ProgressionServices RecordingServices() {
    ProgressionServices services;
    services.requestSoftReset = [](uint32_t reason) { Log("reset " + std::to_string(reason)); };
    services.takeStageBackup = [] { Log("take backup"); };
    services.restoreStageBackup = [] { Log("restore backup"); };
    services.copyGameStateBackup = [](uint32_t flags) { Log("copy " + std::to_string(flags)); };
    return services;
}

// Declared after a data folder: the event manager and the stage packages go before the folder's file layer.
struct EventManagerGone {
    // Locals are destroyed in reverse order of declaration, so this runs before the folder's
    // destructor, also when a failed ASSERT leaves the test early. The same two calls in TearDown
    // would come too late, because the test body's locals are gone by then.
    ~EventManagerGone() {
        DestroyEventManager();
        DestroyStagePackages();
    }
};

// strnlen stops at the eight bytes of the field, so an id that fills it without a terminator is
// still read within bounds.
std::string Id(const char (&field)[8]) { return std::string(field, strnlen(field, sizeof field)); }

class StoryBonusTest : public testing::Test {
protected:
    void SetUp() override {
        // The story's scenarios at the indices of their cleared bits.
        using testsupport::ScenarioEntry;
        // "067a" has no entry here; its row is opened through "067b" or, with the benefits,
        // "068d".
        testsupport::SetScenarioTable({ScenarioEntry("003", 0, 1), ScenarioEntry("004b", 0, 2),
                                       ScenarioEntry("058", 0, 3), ScenarioEntry("230", 1, 4),
                                       ScenarioEntry("067b", 0, 5), ScenarioEntry("068d", 0, 6)});
        g_log = &log_;
        SetProgressionServices(RecordingServices());
        SetBenefitFlag(0);
        ResetStoryBonusState();
        ResetTransitionRules();
        ClearEventSkip();
    }
    void TearDown() override {
        // The recorders are taken out before the log they write to goes away.
        SetProgressionServices(ProgressionServices{});
        g_log = nullptr;
        SetBenefitFlag(0);
        DestroyEventManager();
        DestroyStagePackages();
        ClearEventSkip();
        ResetTransitionRules();
        SystemMessageRequest::ResetCurrent();
    }

    std::vector<std::string> log_;
    testsupport::FreshProgressRecords records_;
};

// The cases pin down two forms: "003" and "058" match only as whole texts, so "0030" and "058a"
// fail, while a leading 3 needs at least three characters of any kind, so "3xx" and "3051" pass
// and "30" does not. Null and the empty text are simply no bonus stage.
TEST_F(StoryBonusTest, BonusStageIds) {
    const struct {
        const char* id;
        bool bonus;
    } cases[] = {
        {"003", true}, {"058", true}, {"300", true}, {"3xx", true}, {"3051", true},
        {"067a", false}, {"30", false}, {"", false}, {nullptr, false}, {"004", false}, {"0030", false}, {"058a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsBonusStageId(c.id), c.bonus) << (c.id != nullptr ? c.id : "null");
}

// Each case clears one scenario and then asks for all three rows, so it also proves that the other
// rows stay closed. "004b", for example, opens "003" with benefit 1 and nothing with benefit 0.
TEST_F(StoryBonusTest, AScenarioIsPlayableOnceItsOwnOrWithTheBenefitsItsLaterScenarioIsCleared) {
    const struct {
        const char* cleared;  // the one cleared scenario
        uint8_t benefit;
        const char* playable;  // the one playable row, or null for none
    } cases[] = {
        {"003", 0, "003"},  {"004b", 0, nullptr}, {"004b", 1, "003"}, {"058", 0, "058"},
        {"230", 0, nullptr}, {"230", 2, "058"},   {"067b", 0, "067a"}, {"068d", 0, nullptr}, {"068d", 1, "067a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cleared) + " benefit " + std::to_string(c.benefit));
        // Without fresh records the bits would add up: "003" from the first case would still be
        // playable in the second, which expects no row.
        GetSystemProgress() = SystemProgress{};
        SetScenarioClearedById(c.cleared);
        SetBenefitFlag(c.benefit);
        for (const char* id : {"003", "058", "067a"}) {
            // The null test has to come first, since comparing a std::string with a null pointer
            // is undefined.
            EXPECT_EQ(IsBonusScenarioPlayable(id), c.playable != nullptr && std::string(id) == c.playable) << id;
        }
    }
    EXPECT_FALSE(IsBonusScenarioPlayable("067b"));  // the cleared id is no row's id
}

TEST_F(StoryBonusTest, SelectingSetsThePendingIdAndTheRowsActiveFlagOnlyWhenPlayable) {
    EXPECT_FALSE(SelectBonusScenario("058"));
    EXPECT_STREQ(GetPendingBonusScenarioId(), "");
    EXPECT_EQ(GameFlagGet(564), 0);
    EXPECT_FALSE(IsAnyBonusScenarioActive());

    SetScenarioClearedById("058");
    EXPECT_TRUE(SelectBonusScenario("058"));
    EXPECT_STREQ(GetPendingBonusScenarioId(), "058");
    EXPECT_EQ(GameFlagGet(564), 1);
    // Flag 95 belongs to another row; selecting "058" sets 564 alone.
    EXPECT_EQ(GameFlagGet(95), 0);
    EXPECT_TRUE(IsAnyBonusScenarioActive());
    EXPECT_FALSE(SelectBonusScenario(nullptr));
}

TEST_F(StoryBonusTest, EnteringAndLeavingRunOverTheBackup) {
    testsupport::StageScriptsFolder stages({"003", "067a"});
    for (const char* id : {"003", "067a"}) {
        SCOPED_TRACE(id);
        log_.clear();
        GetSystemProgress() = SystemProgress{};
        // Picks the scenario whose cleared bit opens the row: "003" opens itself, while "067a"
        // needs "067b".
        SetScenarioClearedById(id[0] == '0' && id[2] == '3' ? "003" : "067b");
        ASSERT_TRUE(SelectBonusScenario(id));
        StartBonusScenario();
        // The backup has to be taken before the reset is requested; the vector comparison checks
        // the order as well as the calls.
        EXPECT_EQ(log_, (std::vector<std::string>{"take backup", "reset 9"}));

        log_.clear();
        GameFlagSet(33);
        // Left pending on purpose, so that the check after entering can tell whether the scan
        // request was used up ("003") or kept ("067a").
        RequestContentRescan();
        EnterBonusScenario();
        EXPECT_EQ(Id(GetGameProgress().currentScenario), id);
        EXPECT_EQ(Id(GetGameProgress().nextScenario), id);
        // Flag 33 was set just before entering. The recorded copy changes nothing, so the flag is
        // cleared by the entering itself.
        EXPECT_EQ(GameFlagGet(33), 0);
        EXPECT_EQ(GetMainSequence(), kSeqNextScenarioLoad);
        // "067a" is no bonus stage id: a pending content scan is left alone.
        EXPECT_EQ(log_, (std::vector<std::string>{"copy 13"}));
        EXPECT_EQ(IsContentRescanPending(), !IsBonusStageId(id));
        // Done while the stages folder still exists, and for each id, so that the second pass does
        // not start with the first one's event manager and packages.
        DestroyEventManager();
        DestroyStagePackages();

        log_.clear();
        FinishBonusScenario();
        EXPECT_EQ(log_, (std::vector<std::string>{"copy 2"}));
        // Leaving clears the active flags of all three rows, whichever was played.
        GameFlagSet(95);
        GameFlagSet(564);
        GameFlagSet(634);
        log_.clear();
        LeaveBonusScenario();
        EXPECT_EQ(log_, (std::vector<std::string>{"restore backup"}));
        EXPECT_FALSE(IsAnyBonusScenarioActive());
        EXPECT_EQ(GetMainSequence(), kSeqBonusCheckReset);
    }
}

TEST_F(StoryBonusTest, TheFirstRuleThatMatchesThePairAndWhoseConditionsHoldIsArmed) {
    struct Case {
        const char* current;
        const char* next;
        uint8_t benefit;
        bool flag67;
        bool flag615;
        int rule;  // 1-based, 0 none
        const char* newCurrent;
        const char* newNext;
    };
    // Rows with the same pair differ only in their conditions. For "003" to "004a" with benefit 0,
    // flag 67 selects rule 5 and the current id becomes "001b"; without the flag rule 6 gives
    // "002b". With benefit 1 neither holds, so no rule is armed and both ids stay.
    const Case cases[] = {
        {"001b", "004a", 1, false, false, 1, "001b", "003"},
        {"001b", "004a", 0, false, false, 0, "001b", "004a"},
        {"001b", "003", 0, false, false, 3, "001b", "004a"},  // same current id as rule 1, other next id
        {"001b", "003", 1, false, false, 0, "001b", "003"},
        {"002b", "004a", 2, false, false, 2, "002b", "003"},
        {"002b", "003", 0, false, false, 4, "002b", "004a"},
        {"003", "004a", 0, true, false, 5, "001b", "004a"},
        {"003", "004a", 0, false, false, 6, "002b", "004a"},
        {"003", "004a", 1, true, false, 0, "003", "004a"},
        {"057", "230", 1, false, false, 7, "057", "058"},
        {"057", "058", 0, false, false, 8, "057", "230"},
        {"058", "230", 0, false, false, 9, "057", "230"},
        {"065b", "068b", 0, false, false, 10, "065b", "067a"},
        {"066", "068b", 0, false, false, 11, "066", "067a"},
        {"065b", "067a", 1, false, false, 12, "065b", "068b"},
        {"066", "067a", 2, false, false, 0, "066", "067a"},  // B1 wants exactly 1
        {"066", "067a", 1, false, false, 13, "066", "068b"},
        {"067b", "068a", 1, false, false, 14, "065b", "068a"},
        {"067b", "068a", 1, false, true, 15, "066", "068a"},
        {"067b", "068a", 0, false, true, 0, "067b", "068a"},
        {"001B", "004a", 1, false, false, 0, "001B", "004a"},  // exact text only
    };
    testsupport::DataFolder folder;
    const EventManagerGone gone;
    ASSERT_TRUE(
        testsupport::WriteStageArchive(folder.Path(), {testsupport::StageOf("100", {{"preset", kEntryPreset}})}));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " -> " + c.next + " benefit " + std::to_string(c.benefit));
        GetGameProgress() = GameProgress{};
        SetScenarioIds(c.current, c.next);
        SetBenefitFlag(c.benefit);
        if (c.flag67) GameFlagSet(67);
        if (c.flag615) GameFlagSet(615);
        EXPECT_EQ(FindTransitionRule(c.current, c.next), c.rule != 0);
        // The table counts rules from 1 and the index from 0, so rule 3 is index 2 and "no rule"
        // is -1.
        EXPECT_EQ(GetTransitionRuleIndex(), c.rule - 1);
        if (c.rule != 0) {
            EXPECT_TRUE(StepTransitionRule());  // state 0: the ids change
            // One step is enough to see the new ids. Whatever that step began is dropped here, so
            // the next case arms its rule from the start.
            DestroyEventManager();
            DestroyStagePackages();
            ResetTransitionRules();
        }
        EXPECT_EQ(Id(GetGameProgress().currentScenario), c.newCurrent);
        EXPECT_EQ(Id(GetGameProgress().nextScenario), c.newNext);
    }
}

TEST_F(StoryBonusTest, ARuleWithoutEntryStillWaitsForItsBgmRequest) {
    ASSERT_TRUE(FindTransitionRule("058", "230"));  // rule 9, entry -1
    EXPECT_TRUE(StepTransitionRule());
    // With no entry to run, the rule goes from state 0 straight to 6 and loads no stage, which is
    // why this test needs no data folder.
    EXPECT_EQ(GetTransitionRuleState(), 6);
    // No music plays here, so the request is still being served.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(StepTransitionRule());
    EXPECT_EQ(GetTransitionRuleState(), 6);
    StartEventSkip();  // the skip counts the request as served
    EXPECT_TRUE(StepTransitionRule());
    // The step that sees the request served still returns true; the end is reported by the next
    // one, and further steps keep returning false.
    EXPECT_FALSE(StepTransitionRule());
    EXPECT_FALSE(StepTransitionRule());
    // The test never sets the scenario ids, so "057" was written by the rule.
    EXPECT_EQ(Id(GetGameProgress().currentScenario), "057");
}

TEST_F(StoryBonusTest, APresetChunkThatDoesNotRunPostsTheMessageAndResetsToTheTitle) {
    testsupport::DataFolder folder;
    const EventManagerGone gone;
    ASSERT_TRUE(testsupport::WriteStageArchive(
        folder.Path(), {testsupport::StageOf("100", {{"preset", "error('broken preset')"}})}));
    // Rule 1 needs the benefits; with flag 0 this pair matches nothing.
    SetBenefitFlag(1);
    ASSERT_TRUE(FindTransitionRule("001b", "004a"));
    EXPECT_TRUE(StepTransitionRule());
    EXPECT_EQ(GetTransitionRuleState(), 1);
    // The id change of the rule stands.
    EXPECT_EQ(Id(GetGameProgress().nextScenario), "003");
    // The package loads bit by bit as it is pumped. The limit of 2000 turns a load that never ends
    // into a failed ASSERT below instead of a hang.
    for (int i = 0; i < 2000 && GetTransitionRuleState() == 1; ++i) {
        testsupport::PumpStagePackages(1);
        EXPECT_TRUE(StepTransitionRule());
    }
    ASSERT_EQ(GetTransitionRuleState(), 5);
    EXPECT_STREQ(SystemMessageRequest::Current().text, "stage 100\nステージファイルの読み込みに失敗しました");
    log_.clear();
    // The reset is requested and the rule ends in the same step.
    EXPECT_FALSE(StepTransitionRule());
    EXPECT_EQ(log_, (std::vector<std::string>{"reset 1"}));
}

TEST_F(StoryBonusTest, ARuleRunsItsEntryScriptByNumber) {
    testsupport::DataFolder folder;
    const EventManagerGone gone;
    ASSERT_TRUE(
        testsupport::WriteStageArchive(folder.Path(), {testsupport::StageOf("100", {{"preset", kEntryPreset}})}));
    // Stays -1 if the script never sets a number, so the comparison with 12 fails.
    int entered = -1;
    ASSERT_TRUE(FindTransitionRule("057", "058"));  // rule 8, entry 12
    EXPECT_TRUE(StepTransitionRule());
    for (int i = 0; i < 2000 && GetTransitionRuleState() == 1; ++i) {
        testsupport::PumpStagePackages(1);
        EXPECT_TRUE(StepTransitionRule());
    }
    ASSERT_EQ(GetTransitionRuleState(), 2);
    EXPECT_TRUE(StepTransitionRule());
    EXPECT_EQ(GetTransitionRuleState(), 3);
    StartEventSkip();
    // With the skip running, a single step leaves state 3.
    EXPECT_TRUE(StepTransitionRule());
    ASSERT_EQ(GetTransitionRuleState(), 4);
    lua_State* state = GetEventLuaState();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(StepTransitionRule());  // the script runs to its wait
    ASSERT_EQ(GetTransitionRuleState(), 4);
    // Read while the script is suspended: the preset stores its argument before it yields, so the
    // value is already there, and the Lua state need not outlive the rule's state 4.
    lua_getglobal(state, "entered");
    entered = lua_isnumber(state, -1) ? static_cast<int>(lua_tonumber(state, -1)) : entered;
    // Takes the value pushed by lua_getglobal off again before the rule goes on using this state.
    lua_settop(state, 0);
    for (int i = 0; i < 100 && GetTransitionRuleState() == 4; ++i) StepTransitionRule();
    EXPECT_EQ(entered, 12);
    // The loop stops at the first state other than 4, so the step that finishes the script ends in
    // state 7.
    EXPECT_EQ(GetTransitionRuleState(), 7);
    EXPECT_FALSE(StepTransitionRule());
    EXPECT_EQ(Id(GetGameProgress().nextScenario), "230");
}

}  // namespace
