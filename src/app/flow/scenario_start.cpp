/*
 * Starts scenarios by handing the current scenario name and a start mode to the event manager,
 * then waits for the stage script. A start routine sets the name, and PollScenarioStart is called
 * afterwards until it returns 1. If the load ends without success, the poll keeps the matching
 * start routine in g_scenarioRetry; later polls then show the retry screen, where OK runs that
 * routine again and Cancel posts the reset to the title. The two resolvers turn the placeholders
 * for the current and the next scenario into names.
 */
#include "data/scenario/scenario_start.h"

#include "app/progress/game_progress.h"
#include "base/main_sequence_services.h"
#include "app/progress/play_time.h"
#include "base/soft_reset.h"
#include "data/scenario/scenario_table.h"
#include "rules/providers/playthrough_records.h"
#include "data/event_manager.h"
#include "script/flow/scenario_ids.h"
#include "script/events/virtual_text.h"
#include "base/text_utils.h"
#include "draw2d/text/text_style_presets.h"
#include "platform/os/random.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kRetryTextColor = 0xFFFFFFFFu;
// The random generator's state at the start of every new game: its first state.
constexpr uint32_t kNewGameRandomSeed = 1;

// The start routine to run again from the retry screen; null while no retry screen shows.
void (*g_scenarioRetry)() = nullptr;
// Carries flag 536 over the reset into the next playthrough, whose re-entry sets the flag again
// from this copy.
bool g_flag536BeforeReset = false;

// A name that fills all 8 bytes has no terminator, so the length is capped at the field size. The
// view points into the progress record and changes with it.
std::string_view ScenarioNameField(const char (&field)[8]) { return {field, strnlen(field, sizeof field)}; }

// The current scenario name, zero-terminated.
const char* CurrentScenarioName(char (&buffer)[9]) {
    std::memcpy(buffer, GetGameProgress().currentScenario, 8);
    buffer[8] = '\0';
    return buffer;
}

// Mode 2 is passed for a scenario past the first of its group, 3 to run the same scenario again,
// and 1 otherwise.
void StartCurrentScenario(int startMode) {
    // After a soft reset to the title the data model is gone until this start.
    RemakeDataModelAfterSoftReset();
    char name[9];
    InitEventManager(CurrentScenarioName(name), startMode);
}

bool CurrentIsPastFirstOfGroup() {
    char name[9];
    return IsScenarioPastFirstOfGroup(CurrentScenarioName(name));
}

void RunRetryScreen() {
    ResetTextStyleWithSize(32, 0);
    char name[9];
    char wide[128];
    char line[192];
    std::snprintf(line, sizeof line, "%s%s", kRetryStagePrefix,
                  ToFullWidth(CurrentScenarioName(name), wide, sizeof wide));
    DrawVirtualTextCentered(line, 640.0f, 296.0f, 1.0f, kRetryTextColor, 0);
    DrawVirtualTextCentered(kRetryScreenLines[0], 640.0f, 328.0f, 1.0f, kRetryTextColor, 0);
    DrawVirtualTextCentered(kRetryScreenLines[1], 640.0f, 392.0f, 1.0f, kRetryTextColor, 0);
    DrawVirtualTextCentered(kRetryScreenLines[2], 640.0f, 424.0f, 1.0f, kRetryTextColor, 0);

    const MainSequenceServices& services = GetMainSequenceServices();
    if (services.isTriggered(kActionBitOk)) {
        void (*retry)() = g_scenarioRetry;
        // Cleared before the call, so the next poll asks the loader again instead of drawing this
        // screen.
        g_scenarioRetry = nullptr;
        retry();
    } else if (services.isTriggered(kActionBitCancel)) {
        // The lock has to be open first: PostSoftResetReason drops the reason while the lock is 1.
        StoreSoftResetLock(0);
        PostSoftResetReason(kResetToTitle);
        g_scenarioRetry = nullptr;
    }
}

}  // namespace

std::string_view ResolveScenarioName(const char* name) {
    if (name == nullptr) return {};
    const GameProgress& g = GetGameProgress();
    if (std::strcmp(name, "_now_") == 0) return ScenarioNameField(g.currentScenario);
    if (std::strcmp(name, "_next_") == 0) return ScenarioNameField(g.nextScenario);
    return name;
}

std::string_view ResolveScenarioNameToBuffer(const char* name) {
    if (name == nullptr) return {};
    const GameProgress& g = GetGameProgress();
    // Only the prefix is compared, so "_now_x" resolves here too, while ResolveScenarioName would
    // hand it back unchanged.
    if (std::strncmp(name, "_now_", 5) == 0) return ScenarioNameField(g.currentScenario);
    if (std::strncmp(name, "_next_", 6) == 0) return ScenarioNameField(g.nextScenario);
    return name;
}

void StartFirstScenario() {
    // A new game draws the same random numbers whenever it is played the same way: the generator starts again at
    // its first state, not at wherever the title and the earlier games left it.
    plat::os::GameRandom().Seed(kNewGameRandomSeed);
    if (GetGameProgress().playthroughCount == 0) ClearKillCarryRecords();
    SetCurrentScenarioId(GameFlagGet(67) != 0 ? "001a" : "002a");
    StartCurrentScenario(CurrentIsPastFirstOfGroup() ? 2 : 1);
}

void StartScenario600() {
    SetCurrentScenarioId("600");
    StartCurrentScenario(1);
}

void StartNextScenario() {
    char name[9];
    // A scenario of kind 5 ends the playthrough: nothing is started here, and the soft reset leads
    // on to the next one.
    if (GetScenarioKind(CurrentScenarioName(name)) == 5) {
        g_flag536BeforeReset = GameFlagGet(536) != 0;
        StoreSoftResetLock(0);
        PostSoftResetReason(kResetNextPlaythrough);
        return;
    }
    SetCurrentScenarioId(nullptr);
    // Asked after the name has been set, so it judges the new scenario. "068b" is an exception and
    // gets mode 1 wherever it stands in its group.
    const bool secondPart = CurrentIsPastFirstOfGroup() && std::strcmp(CurrentScenarioName(name), "068b") != 0;
    StartCurrentScenario(secondPart ? 2 : 1);
}

void StartSameScenario() { StartCurrentScenario(3); }

// Returns 1 once the script is loaded, and 0 while it loads, when it fails and while the retry
// screen shows.
int PollScenarioStart(int mainState) {
    if (g_scenarioRetry != nullptr) {
        RunRetryScreen();
        return 0;
    }
    uint8_t loaded = 0;
    if (PollStageScriptLoad(&loaded)) return 0;
    if (loaded != 0) {
        if (mainState == 44 || mainState == 48) RestartPlayTime();
        return 1;
    }
    // The load is over but nothing was loaded: the main state tells which routine began this start
    // and has to run again.
    switch (mainState) {
    case 44: g_scenarioRetry = &StartFirstScenario; break;
    case 48: g_scenarioRetry = &StartScenario600; break;
    case 50: g_scenarioRetry = &StartNextScenario; break;
    default: g_scenarioRetry = &StartSameScenario; break;
    }
    return 0;
}

bool IsRetryScreenShowing() { return g_scenarioRetry != nullptr; }
void ClearScenarioRetry() { g_scenarioRetry = nullptr; }
bool WasFlag536SetBeforeReset() { return g_flag536BeforeReset; }
