/*
 * Carries out jobs of the main sequence that span several frames, each with its progress kept in
 * file-level state between calls. A job is reset or started once, then its step is called every
 * frame until it returns something other than 0. The boot check, continue and the interruption
 * share one poll for save operations, which takes no operation number, so they must not overlap.
 * The rest holds the error flag that passes from the event layer to the main sequence, the two
 * resets of game state, and small lookups and wrappers.
 */
#include "app/flow/game_flow.h"

#include "app/flow/game_language.h"
#include "app/progress/game_progress.h"
#include "app/flow/main_sequence.h"
#include "app/progress/play_time.h"
#include "data/scenario/scenario_start.h"
#include "base/soft_reset.h"
#include "app/boot/system_message.h"
#include "data/tag_lists.h"
#include "data/providers/im_resources.h"
#include "map/map_resources.h"
#include "ui/providers/bgm_requests.h"
#include "save/files/cross_save.h"
#include "save/screens/save_notice.h"
#include "ui/providers/save_operations.h"
#include "save/screens/save_screens.h"
#include "script/addons/content_scan.h"
#include "script/addons/content_checks.h"
#include "data/event_manager.h"
#include "script/flow/transition_rules.h"
#include "rules/providers/playthrough_records.h"
#include "script/events/event_layer_state.h"
#include "data/lua/event_skip.h"
#include "data/providers/bonus_records.h"
#include "data/providers/preloaded_scripts.h"
#include "script/scenario_flow.h"
#include "app/files/stage_package.h"
#include "script/taglist/tag_list_slots.h"
#include "ui/ui_tasks.h"

#include <array>
#include <cstring>

namespace {

uint8_t g_eventLayerError = 0;
std::array<uint8_t, 128> g_gameFlowTable128{};

// Step machines: a step index and a result each.
struct FlowMachine {
    // The boot check counts in pairs, even to start an operation and odd to poll it; the other
    // machines use it as a plain case number.
    int step = 0;
    // Written by the boot check alone; the other machines report through their return value.
    int result = 0;
};
FlowMachine g_bootSaveCheck;
FlowMachine g_interruption;
FlowMachine g_bonusCheck;
// 0 runs the load screen, 2 waits for the access-interval notice to close.
int g_titleLoadMode = 0;
bool g_continueNoticeShown = false;

}  // namespace

void ResetBootSaveCheck() { g_bootSaveCheck = FlowMachine{}; }

// Takes one start or one poll per call. A start moves from step 0 to 1, and the end of that
// operation moves to 2, where the next one begins. After step 8 the same result comes back until
// ResetBootSaveCheck.
int StepBootSaveCheck() {
    // Steps 0 to 7: start, then poll, each of the slot descriptions (16), the key files (15), the system block (5)
    // and the BGM block (12). The result follows the last operation that ended: 1 success, 3 failure.
    static constexpr std::array<int, 4> kOperations = {16, 15, 5, 12};
    FlowMachine& m = g_bootSaveCheck;
    if (m.step >= 8) return m.result;
    // Both steps of a pair give the same index: steps 4 and 5 give 2, which is operation 5.
    const int operation = kOperations[static_cast<std::size_t>(m.step / 2)];
    if (m.step % 2 == 0) {
        // Done before the start is tried, so the settings are reset even when the operation cannot
        // start.
        if (operation == 12) ResetBgmSettings();
        if (StartSaveOperation(operation) != 0) {
            ++m.step;
            return 0;
        }
        m.result = 3;  // an operation that cannot start counts as failed
    } else {
        const int poll = PollSaveOperation();
        if (poll == 0) return 0;
        // Each operation overwrites the result, so a failed 16 followed by a successful 12 still
        // ends as 1.
        m.result = poll == -1 ? 3 : 1;
    }
    // Reached after a failure as well as a success; operations 5 and 12 leave the selected slot
    // alone.
    if (operation == 16 || operation == 15) SelectNewestSlot();
    // Goes to the next even step from either half of a pair: 2 after a failed start and 3 after a
    // poll both give 4.
    m.step = (m.step / 2 + 1) * 2;
    return m.step >= 8 ? m.result : 0;
}

bool ContinueStart() {
    g_continueNoticeShown = false;
    return StartSaveOperation(17) != 0;
}

// Success is reported in the call that sees it. A failure opens the notice and returns 0, the
// following calls step the notice, and 3 comes only once it has closed.
int ContinueStep() {
    // A load that failed tells the player why before the title comes back.
    if (g_continueNoticeShown) {
        if (StepSaveNotice()) return 0;
        g_continueNoticeShown = false;
        return 3;
    }
    const int poll = PollSaveOperation();
    if (poll == 1) return 1;
    if (poll == -1) {
        OpenLoadFailureNotice();
        g_continueNoticeShown = true;
    }
    return 0;
}

void TitleLoadStart() {
    // The mode is fixed here for the whole visit, so a cooldown that ends while the notice is up
    // does not switch to the load screen.
    g_titleLoadMode = GetAccessCooldownSeconds() > 0 ? 2 : 0;
    if (g_titleLoadMode == 0) {
        ResetLoadScreen();
    } else {
        PostAccessIntervalNotice();
    }
    SetLoadScreenMode(0);
}

int TitleLoadStep() {
    // The load screen was not reset in this mode and must not be stepped; closing the notice gives
    // 7, which leads back to the title.
    if (g_titleLoadMode == 2) return IsSystemMessageShown() ? 0 : 7;
    switch (StepLoadScreen()) {
    case 1: return 6;
    case 2: return 5;
    case 3: return 7;
    default: return 0;
    }
}

void ResetInterruptionSequence() { g_interruption = FlowMachine{}; }

// Plays the event to its end before the save begins. Success and failure of the save both end the
// sequence, and 1 is returned from the call after that on.
int StepInterruptionSequence() {
    FlowMachine& m = g_interruption;
    switch (m.step) {
    case 0:
        PrepareInterruptionEvent(-1);
        m.step = 1;
        return 0;
    case 1:
        if (!StepInterruptionEvent()) m.step = 2;
        return 0;
    case 2:
        StartSaveOperation(6);
        m.step = 3;
        return 0;
    case 3:
        if (PollSaveOperation() != 0) m.step = 4;
        return 0;
    default:
        return 1;
    }
}

void ResetBonusCheck() { g_bonusCheck = FlowMachine{}; }

int StepBonusCheck() {
    FlowMachine& m = g_bonusCheck;
    const GameProgress& g = GetGameProgress();
    // One byte longer than the 8 copied, so a name that fills all 8 still ends in a zero.
    char current[9] = {};
    char next[9] = {};
    std::memcpy(current, g.currentScenario, 8);
    std::memcpy(next, g.nextScenario, 8);
    switch (m.step) {
    case 0:
        RepairPilotDataOnce();
        PrepareContentChecks(current, kIntermissionEntryChecks);
        m.step = 1;
        return 0;
    case 1:
        if (RunContentChecks() != kChecksDone) return 0;
        // With no rule for this pair of scenarios the check ends in the same call; otherwise step
        // 2 runs the rule over the following frames.
        m.step = FindTransitionRule(current, next) ? 2 : 3;
        return m.step == 3 ? 1 : 0;
    case 2:
        if (StepTransitionRule()) return 0;
        m.step = 3;
        return 1;
    default:
        return 1;
    }
}

void SetEventLayerErrorFlag(uint8_t value) { g_eventLayerError = value; }
uint8_t GetEventLayerErrorFlag() { return g_eventLayerError; }

void EventLayerTick() {
    PollSkipInput();
    // Only the value 1 counts. Clearing the flag makes one error enter the hold once, not again on
    // every later tick.
    if (g_eventLayerError == 1) {
        SetMainSequence(kSeqSystemErrorHold);
        g_eventLayerError = 0;
    }
}

void ResetGameFlowServices() {
    g_eventLayerError = 0;
    // Comes before ReloadLanguageTables, which ends by requesting a content rescan.
    InitContentScan();
    RegisterBonusRecordContentType();
    ReloadLanguageTables();
    ResetPlayTimeClock();
    ResetScrollListTable();
    g_gameFlowTable128.fill(0xFF);
    ClearEventSkip();
    StoreSoftResetLock(0);
    ClearScenarioRetry();
    ClearTagSearchCache();
    ClearKillCarryRecords();
    PreloadLuaChunks();
    ResetCrossSaveStateAtStart();
    ClearMapUnitListCache();
    ResetEventStartState();
}

void ResetGameFlowForSoftReset() {
    g_eventLayerError = 0;
    ReleaseScriptObjectPools();
    DestroyEventManagerForReset();
    ResetEventStartState();
    ClearEventQueryPointer();
    ResetGlobalTagLists();
    ResetTagListSlots();
    ClearScenarioRetry();
    ResetGameControlContinuations();
    ClearTagSearchCacheAlt();
    DestroyStagePackages();
    ResetCrossSaveState();
    ClearMapUnitListCacheAlt();
    ReleaseEventLayerObject();
}

// Keeps 8 bits without sign: 256 stores 0 and -1 stores 255.
void SetSoftResetLock(int32_t value) { StoreSoftResetLock(static_cast<int32_t>(static_cast<uint8_t>(value))); }

void RequestSoftReset(uint32_t reason) {
    StoreSoftResetLock(0);
    PostSoftResetReason(reason);
}

bool IsSystemMessageClosed() { return !UpdateSystemMessage(); }

// An unknown kind counts as busy, so a caller that waits on it does not go on.
bool IsMessageBusyByKind(int kind) {
    switch (kind) {
    case 0: return false;
    case 1: return UpdateSystemMessage();
    case 2: return IsSystemMessageShown();
    default: return true;
    }
}

int GetSaveBanReason(uint32_t flags) { return (flags & 2u) != 0 && GetAccessCooldownSeconds() > 0 ? 2 : 0; }

namespace {

// The built-in id groups: none known yet, so the list is only its null end.
constexpr const int32_t* kIdGroups[] = {nullptr};

TargetListOverlay g_targetListOverlay;

}  // namespace

// Returns the start of the group, not the place of the match. With groups {5, 7, -1} and {7, 9,
// -1}, id 7 gives the first and id 9 the second. The pointer refers to the caller's own data.
const int32_t* FindIdGroupIn(const int32_t* const* groups, int32_t id) {
    if (groups == nullptr || id == -1) return nullptr;
    for (; *groups != nullptr; ++groups) {
        for (const int32_t* member = *groups; *member != -1; ++member) {
            if (*member == id) return *groups;
        }
    }
    return nullptr;
}

const int32_t* FindIdGroup(int32_t id) { return FindIdGroupIn(kIdGroups, id); }

void ResetTargetListOverlay() { g_targetListOverlay = TargetListOverlay{}; }

// Keeps only the pointer, so the list must outlive its use by the overlay. The scale and the other
// flag bits stay as they were.
void ShowTargetListOverlay(const void* list) {
    g_targetListOverlay.list = list;
    g_targetListOverlay.flags |= kTargetListOverlayActive;
}

const TargetListOverlay& GetTargetListOverlay() { return g_targetListOverlay; }
