// The state the unlock tracking reads, set as the game sets it: a new game's progress record (every part never
// obtained, the initial skill-program kinds available), a scenario table of four records, the tracking's context,
// the emblem walk and the achievement store started on a folder of the test's own.
#pragma once
#include "rules/providers/text_table.h"
#include <gtest/gtest.h>

#include <cstring>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/store/steam_services.h"
#include "app/store/trophy_manager.h"
#include "data/records/unit_objects.h"
#include "data/scenario/scenario_table.h"
#include "support/scenario_table_fixture.h"
#include "support/temp_dir.h"
#include "unitdev/progress/emblems.h"
#include "data/unlock_tracking.h"
#include "app/progress/skill_programs.h"

namespace unlocktest {

// Scenario records: the last of chapter 1, the last of chapter 11, a secret scenario (kind 2), an epilogue (kind 5).
inline constexpr int16_t kChapterOneEnd = 0;
inline constexpr int16_t kChapterElevenEnd = 1;
inline constexpr int16_t kSecretScenario = 2;

// A pilot of its own, outside the data model (so never a player pilot).
struct LonePilot {
    PilotDefinition definition{};
    PilotData data{};
    PilotObject pilot{&definition, &data};
};

class UnlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        NewGame();
        contentkit::ScenarioTableEntry chapterOne = testsupport::ScenarioEntry("101", 0, 1);
        chapterOne.number = 1;
        contentkit::ScenarioTableEntry chapterEleven = testsupport::ScenarioEntry("201", 0, 1);
        chapterEleven.orderKey = 21;
        chapterEleven.number = 11;
        contentkit::ScenarioTableEntry secret = testsupport::ScenarioEntry("301", 2, 1);
        secret.orderKey = 31;
        contentkit::ScenarioTableEntry epilogue = testsupport::ScenarioEntry("401", 5, 1);
        epilogue.orderKey = 41;
        testsupport::SetScenarioTable({chapterOne, chapterEleven, secret, epilogue});
        ResetUnlockContext();
        ResetEmblemAwardState();
        DestroyTrophyManager();
        StartSteamClient();
        RequestAchievementStatsNow(GetTrophyManager());
        RunSteamCallbacks();
        ASSERT_EQ(IsAchievementUnlocked(1), kTrophyLocked);
    }
    void TearDown() override {
        ShutDownSteam();
        DestroyTrophyManager();
        ResetScenarioTable();
        ResetUnlockContext();
        ResetEmblemAwardState();
        ClearInput();
        GetGameProgress() = GameProgress{};
        GetSystemProgress().routeCleared[0] = GetSystemProgress().routeCleared[1] = 0;
        TextTable::Clear();  // the scene texts a case set
    }

    static void NewGame() {
        GetGameProgress() = GameProgress{};
        for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
        ResetSkillProgramsForNewGame();
    }
    static void SetCurrentScenario(const char* id) {
        std::strncpy(GetGameProgress().currentScenario, id, sizeof GetGameProgress().currentScenario);
    }
    static bool Met(int32_t row) { return GameFlagGet(956 + row) != 0; }
    static bool Noticed(int32_t row) { return GameFlagGet(980 + row) != 0; }
    static void ClearInput() {
        InputManager& input = GetInputManager();
        input.triggered = input.repeated = input.held = 0;
    }
    static void PressOk() {
        ClearInput();
        GetInputManager().enabled = 1;
        GetInputManager().triggered |= uint64_t{1} << kActionOk;
    }
    static bool Unlocked(int32_t n) { return IsAchievementUnlocked(n) == kTrophyUnlocked; }

    testsupport::TempDir dir;
    testsupport::ScopedEnv data{"XDG_DATA_HOME", dir.Path().c_str()};
};

}  // namespace unlocktest
