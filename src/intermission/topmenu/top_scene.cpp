// The top scene's state, its phase machine and its way in: opening, entering and the item availability.
#include "intermission/topmenu/top_scene.h"

#include "base/main_sequence_state.h"
#include "data/scenario/scenario_table.h"
#include "rules/providers/im_flags.h"
#include "ui/providers/preparation_availability.h"
#include "rules/providers/text_table.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "data/providers/im_resources.h"
#include "intermission/topmenu/opening_events.h"
#include "rules/roster/unit_masks.h"
#include "app/files/stage_package.h"
#include "data/providers/sys_text.h"

#include <cstdio>
#include <cstring>

namespace {

// Holds the top scene's one state and drives it from opening through its phase changes. Open
// resets the state and requests the stage package; if that is not ready at once, PollStageChunk
// calls Enter when loading ends or the wait runs out. Enter sets the item flags and starts the
// menu phase, after which Frame runs the current phase's callback. ChangePhase switches at once or
// leaves a pending phase for Frame to take up when the countdown reaches 0.
constexpr const char* kImStagePart = "im";
constexpr int32_t kPackageEntryLoaded = 2;
// Enter sets this with no phase pending, so after a fresh Open it runs out in Frame without
// causing a switch.
constexpr int32_t kEnterFadeCountdown = 8;
// Byte 13 of the current scenario's record that marks the menu for a pending pilot introduction.
constexpr int kIntroMarkerScenarioMode = 2;
constexpr uint64_t kTrainableMask = 0x8001000000000D07ull;
constexpr int32_t kCaptionBytes = 256;

ImTopSceneState g_scene;
// Only a view: the rows passed in must outlive their use here. While it is not empty it replaces
// the real table completely.
std::span<const ImTopPhaseRow> g_testRows;

const ImTopPhaseRow* Row(int32_t phase) { return GetImTopPhaseRow(phase); }

const char* ScenarioId() { return g_scene.scenarioId.data(); }

void EmptyLists() {
    for (CoordinatorListMng& list : g_scene.lists) list.Clear();
}

// Gathers the whole army first and then filters it by the mask; both lists are local, so the
// scene's own lists stay untouched.
int32_t CountArmyUnits(uint64_t mask) {
    CoordinatorListMng army;
    CollectArmyUnits(army);
    CoordinatorListMng matching;
    return CollectUnitsByMask(army, matching, mask, nullptr);
}

// Works on currentPhase, so it must run before that is overwritten, and RunEnter after. With
// currentPhase at -1 there is no row and nothing happens.
void RunLeave() {
    if (const ImTopPhaseRow* row = Row(g_scene.currentPhase); row != nullptr && row->leave != nullptr) row->leave();
}

void RunEnter() {
    if (const ImTopPhaseRow* row = Row(g_scene.currentPhase); row != nullptr && row->enter != nullptr) row->enter();
}

void ComputeBackgroundMode() {
    // The current scenario's kind 5 wins over the next one's kind 3. Mode 1 is also the one that
    // fixes the background colour at 2.
    if (GetScenarioKind("_now_") == 5) {
        g_scene.backgroundMode = 1;
    } else if (GetScenarioKind("_next_") == 3) {
        g_scene.backgroundMode = 2;
    } else {
        g_scene.backgroundMode = 0;
    }
    g_scene.backgroundColour = g_scene.backgroundMode == 1 ? 2 : 0;
}

void ComputeCaption() {
    const ScenarioRecord* record = FindScenarioRecord("_now_");
    const char* text = nullptr;
    // The final stage has its own line, whatever the scenario's number is.
    if (IsScenarioRecordValid(record) && record->kind == 5) {
        text = TextTable::GetLine("ImFinalStage", 0, {});
        g_scene.caption = text != nullptr ? text : "";
        return;
    }
    const int number = GetScenarioNumber("_now_");
    if (number > 0) {
        text = TextTable::GetLine("ImScenarioClear", 0, {});
        char buffer[kCaptionBytes] = {};
        // The number is put into the text line, cut to 255 characters plus the terminator. A
        // missing line leaves the zeroed buffer, and so an empty caption.
        if (text != nullptr) std::snprintf(buffer, sizeof buffer, text, number);
        g_scene.caption = buffer;
        return;
    }
    text = TextTable::GetLine("Com_Bar3", 0, {});
    g_scene.caption = text != nullptr ? text : "";
}

}  // namespace

const ImTopPhaseRow* GetImTopPhaseRow(int row) {
    // With test rows set, a row outside their range is null even if the real table has it.
    if (!g_testRows.empty()) {
        return row >= 0 && row < static_cast<int>(g_testRows.size()) ? &g_testRows[static_cast<std::size_t>(row)]
                                                                      : nullptr;
    }
    return GetImTopPhaseRowFromTable(row);
}

void SetImTopPhaseTableForTest(std::span<const ImTopPhaseRow> rows) { g_testRows = rows; }

ImTopSceneState& ImTopScene::State() { return g_scene; }

// Leaves the unit lists, the windows and backgroundMode alone: ResetAll and Open empty the lists,
// and Enter works out the mode again. Setting historyCount to 0 is enough to empty the history, as
// its old entries are not read.
void ImTopScene::Reset() {
    g_scene.historyCount = 0;
    g_scene.ace = TopUnit{};
    g_scene.open = 0;
    g_scene.packageReady = 0;
    g_scene.entered = 0;
    g_scene.finalStage = 0;
    g_scene.skipLeave = 0;
    g_scene.skipEnter = 0;
    g_scene.menuMarker = 0;
    g_scene.itemDisabled.fill(0);
    g_scene.scenarioId.fill('\0');
    g_scene.countdown = 0;
    g_scene.fadeFrames = 0;
    g_scene.backgroundColour = 0;
    g_scene.packageWait = 0;
    g_scene.stagePartData = nullptr;
    g_scene.stagePartSize = 0;
    g_scene.pendingPhase = -1;
    g_scene.currentPhase = -1;
    g_scene.cursor.Reset();
    g_scene.caption.clear();
}

void ImTopScene::ResetAll() {
    Reset();
    EmptyLists();
}

void ImTopScene::Init() {
    InitImTopWindows();
    Reset();
    EmptyLists();
}

// Returns 1 when the scene is already open, which changes nothing, 0 when it was opened, and -1
// when the scenario has no valid record. In that last case the menu is entered all the same,
// without a package.
int32_t ImTopScene::Open(const char* scenarioId) {
    if (g_scene.open != 0) return 1;
    Reset();
    EmptyLists();
    InitImTopWindows();
    std::snprintf(g_scene.scenarioId.data(), g_scene.scenarioId.size(), "%s", scenarioId != nullptr ? scenarioId : "");
    g_scene.open = 1;
    // Set after Reset, which clears it, and before any Enter, whose item flags depend on it.
    g_scene.finalStage = GetScenarioKind("_now_") == 5 ? 1 : 0;
    const ScenarioRecord* record = FindScenarioRecord(ScenarioId());
    g_scene.packageWait = 0;
    if (!IsScenarioRecordValid(record)) {
        // At the limit PollStageChunk returns early, so it cannot enter a second time.
        g_scene.packageWait = kImPackageWaitLimit;
        Enter();
        return -1;
    }
    // A package that is already there is entered within this call; otherwise the scene stays open
    // but not entered until the polling ends.
    if (RequestStageEntry(record->id, kImStagePart, &g_scene.stagePartData, &g_scene.stagePartSize)) {
        g_scene.packageReady = 1;
        Enter();
    }
    return 0;
}

void ImTopScene::PollStageChunk() {
    if (g_scene.open == 0 || g_scene.packageReady != 0 || g_scene.packageWait >= kImPackageWaitLimit) return;
    const ScenarioRecord* record = FindScenarioRecord(ScenarioId());
    const char* stage = IsScenarioRecordValid(record) ? record->id : ScenarioId();
    // A false result is taken as the end of loading. packageReady is then set even if the part
    // itself did not reach the loaded state.
    if (!UpdateStagePackageLoads(stage)) {
        g_scene.packageReady = 1;
        if (GetStagePackageEntryState(stage, kImStagePart) != kPackageEntryLoaded) {
            g_scene.packageWait = kImPackageWaitLimit;
        }
        Enter();
        return;
    }
    // When the wait runs out, Enter runs with packageReady still 0, which makes
    // UpdateItemAvailability disable item 3.
    if (++g_scene.packageWait >= kImPackageWaitLimit) Enter();
}

std::span<const uint8_t> ImTopScene::StagePartData() {
    if (g_scene.open == 0 || g_scene.stagePartData == nullptr) return {};
    const ScenarioRecord* record = FindScenarioRecord(ScenarioId());
    const char* stage = IsScenarioRecordValid(record) ? record->id : ScenarioId();
    // The pointer alone is not enough: the state is asked on each call, and the view stays empty
    // unless the part is loaded. The bytes are not copied.
    if (GetStagePackageEntryState(stage, kImStagePart) != kPackageEntryLoaded) return {};
    return {g_scene.stagePartData, g_scene.stagePartSize};
}

bool ImTopScene::IsEntered() { return g_scene.entered != 0; }

void ImTopScene::Enter() {
    // Has to come before Prepare, because it clears all item flags and Prepare both reads flag 3
    // and sets flag 7.
    UpdateItemAvailability();
    Prepare();
    EffectBackdrop::Begin();
    g_scene.windows.HideAll();
    g_scene.windows.Open(1);
    // Leaves whatever phase was current; right after Open that is -1, so nothing runs.
    RunLeave();
    g_scene.currentPhase = kImPhaseMenu;
    RunEnter();
    g_scene.countdown = kEnterFadeCountdown;
    SelectItemFromCursor();
    ComputeBackgroundMode();
    // The open callbacks of all rows run after the menu's enter callback, not only the one of the
    // current phase.
    for (int32_t phase = 0; phase < kImTopPhaseCount; ++phase) {
        if (const ImTopPhaseRow* row = Row(phase); row != nullptr && row->open != nullptr) row->open();
    }
    ComputeCaption();
    g_scene.entered = 1;
}

void ImTopScene::Prepare() {
    PickTopUnits({&g_scene.ace, 1});
    EmptyLists();
    // Only ever disables item 7. If the stock fills up again, the item stays disabled until
    // UpdateItemAvailability clears the flags.
    if (g_scene.finalStage != 0 || !AnyPartKindInStock()) g_scene.itemDisabled[7] = 1;
    // The marker needs item 3 enabled, and either the opening not done or a pending pilot
    // introduction in a scenario whose byte 13 is 2. It is not lowered here; Reset does that.
    if (g_scene.itemDisabled[3] == 0 &&
        (!IsImOpeningDone() || (HasPendingPilotIntro() && GetScenarioByte13("_now_") == kIntroMarkerScenarioMode))) {
        g_scene.menuMarker = 1;
    }
}

int32_t ImTopScene::UpdateItemAvailability() {
    // All items start enabled, so an invalid record returns -1 with none disabled.
    g_scene.itemDisabled.fill(0);
    const ScenarioRecord* record = FindScenarioRecord("_now_");
    if (!IsScenarioRecordValid(record)) return -1;
    auto disable = [](int first, int last) {
        for (int i = first; i <= last; ++i) g_scene.itemDisabled[static_cast<std::size_t>(i)] = 1;
    };
    // Items 11 to 15 stay enabled here. This case and the final stage return early, so neither
    // stock nor army is looked at.
    if (record->number <= 0 && record->kind == 10) {
        disable(0, 10);
        return 0;
    }
    // Leaves items 0, 5 and 10 to 15 enabled.
    if (g_scene.finalStage != 0) {
        disable(1, 4);
        disable(6, 9);
        return 0;
    }
    if (GetScenarioByte13("_now_") == 0 || g_scene.packageReady == 0) {
        g_scene.itemDisabled[3] = 1;
        // With item 3 disabled the opening counts as done, so Prepare does not raise the marker
        // for it.
        SetImOpeningDone();
    }
    if (!AnyPartKindInStock()) g_scene.itemDisabled[7] = 1;
    // One count decides items 1, 4 and 9; item 4 also needs the record's first flag.
    const int32_t trainable = CountArmyUnits(kTrainableMask);
    if (trainable == 0) g_scene.itemDisabled[1] = 1;
    if (trainable == 0 || record->flags[0] == 0) g_scene.itemDisabled[4] = 1;
    if (trainable == 0) g_scene.itemDisabled[9] = 1;
    if (CountArmyUnits(kEquipChangeListMask) == 0) g_scene.itemDisabled[8] = 1;
    return 0;
}

int32_t ImTopScene::ChangePhase(int32_t phase, int32_t delay, bool skipLeave, bool skipEnter) {
    // -1 means back to the newest phase in the history. With none left, currentPhase becomes -1
    // without its leave callback, and -1 is returned.
    if (phase == -1) {
        if (g_scene.historyCount == 0 || g_scene.history[static_cast<std::size_t>(g_scene.historyCount - 1)] < 0) {
            g_scene.currentPhase = -1;
            return -1;
        }
        phase = g_scene.history[static_cast<std::size_t>(--g_scene.historyCount)];
    }
    const ImTopPhaseRow* row = Row(phase);
    if (row == nullptr || row->frame == nullptr) return -1;
    // A delay below 1 means the row's own: phase 13 asked for with 0 fades over 6 frames, while
    // the menu's row also has 0 and so switches at once.
    if (delay < 1) delay = row->delay;
    g_scene.skipLeave = skipLeave ? 1 : 0;
    g_scene.skipEnter = skipEnter ? 1 : 0;
    if (delay > 0) {
        StartFadeToBlack(delay);
        // Until Frame makes the switch, the old phase stays current and its frame callback keeps
        // running. The skip flags wait in the state for that moment.
        g_scene.pendingPhase = phase;
        g_scene.fadeFrames = delay;
        g_scene.countdown = delay;
    } else {
        if (g_scene.skipLeave != 0) {
            g_scene.skipLeave = 0;
        } else {
            RunLeave();
        }
        g_scene.currentPhase = phase;
        if (g_scene.skipEnter != 0) {
            g_scene.skipEnter = 0;
        } else {
            RunEnter();
        }
    }
    // Also undoes an earlier SetBackgroundDim.
    g_scene.backgroundColour = g_scene.backgroundMode == 1 ? 2 : 0;
    return 0;
}

// A full history drops its oldest phase.
void ImTopScene::PushHistory(int32_t phase) {
    // Negative values are kept out because -1 stands for an empty history in PeekHistory and for
    // going back in ChangePhase.
    if (phase < 0) return;
    if (g_scene.historyCount == kImTopHistoryCapacity) {
        std::memmove(g_scene.history.data(), g_scene.history.data() + 1,
                     sizeof(int32_t) * static_cast<std::size_t>(kImTopHistoryCapacity - 1));
        --g_scene.historyCount;
    }
    g_scene.history[static_cast<std::size_t>(g_scene.historyCount++)] = phase;
}

int32_t ImTopScene::PeekHistory() {
    return g_scene.historyCount == 0 ? -1 : g_scene.history[static_cast<std::size_t>(g_scene.historyCount - 1)];
}

// Asking for -1 is true when the history is empty.
bool ImTopScene::IsHistoryTop(int32_t phase) { return PeekHistory() == phase; }

void ImTopScene::SetBackgroundNormal() { g_scene.backgroundColour = g_scene.backgroundMode == 1 ? 2 : 0; }
// Dimming changes nothing in background mode 1, where both setters give colour 2.
void ImTopScene::SetBackgroundDim() { g_scene.backgroundColour = g_scene.backgroundMode == 1 ? 2 : 1; }

namespace {
// Phases 26 and 27 share their callbacks with 13 and 14 but do get the background.
bool DrawsNoBackground(int32_t phase) { return phase == 13 || phase == 14 || phase == 22 || phase == 25; }
}  // namespace

void ImTopScene::Frame() {
    if (!DrawsNoBackground(g_scene.currentPhase)) DrawIntermissionBgAt(g_scene.backgroundColour);
    // With a delay of 6, the sixth call reaches 0 and switches. The countdown then starts again at
    // 6 for the fade in, and with nothing pending it runs out without another switch.
    if (g_scene.countdown > 0 && --g_scene.countdown == 0 && g_scene.pendingPhase != -1) {
        if (g_scene.skipLeave != 0) {
            g_scene.skipLeave = 0;
        } else {
            RunLeave();
        }
        g_scene.currentPhase = g_scene.pendingPhase;
        StartFadeFromBlack(g_scene.fadeFrames);
        g_scene.countdown = g_scene.fadeFrames;
        g_scene.fadeFrames = 0;
        // Cleared before RunEnter, so that a change requested by the new phase's enter callback is
        // not wiped out.
        g_scene.pendingPhase = -1;
        if (g_scene.skipEnter != 0) {
            g_scene.skipEnter = 0;
        } else {
            RunEnter();
        }
    }
    // Read after the switch, so a new phase gets its first frame in the same call as its enter
    // callback.
    if (const ImTopPhaseRow* row = Row(g_scene.currentPhase); row != nullptr && row->frame != nullptr) row->frame();
}

// ---- for other parts of the game ----

void ChangeImTopPhase(int32_t delay) { ImTopScene::ChangePhase(-1, delay, false, false); }

// An already open scene counts as success too; false means that the scenario has no valid record.
bool OpenImTopSceneFor(const char* scenarioId) { return ImTopScene::Open(scenarioId) != -1; }

bool ResetImTopScene() {
    ImTopScene::ResetAll();
    return true;
}

bool IsImTopEntered() { return ImTopScene::IsEntered(); }

int32_t ChangePhaseFromSortie(int32_t phase, int32_t delay) {
    return ImTopScene::ChangePhase(phase, delay, false, false);
}

uint16_t GetPreparationAvailability() {
    // Bits 0 to 6 and 10 to 15 are set whatever the item flags say; only bits 7, 8 and 9 follow
    // their items. With items 7 and 9 disabled the result is 127 + 256 + 64512 = 64895.
    uint32_t mask = g_scene.itemDisabled[7] != 0 ? 127u : 255u;
    if (g_scene.itemDisabled[8] == 0) mask |= 1u << 8;
    if (g_scene.itemDisabled[9] == 0) mask |= 1u << 9;
    mask |= 0x3Fu << 10;
    return static_cast<uint16_t>(mask);
}

void DrawImTopBackground() {
    // Follows the same rule as Frame, but draws the background without advancing the countdown or
    // the phase.
    if (!DrawsNoBackground(g_scene.currentPhase)) DrawIntermissionBgAt(g_scene.backgroundColour);
}
