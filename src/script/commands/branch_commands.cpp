/*
 * Compares the player's units before and after a route branch and holds the script while the
 * result is shown. ScBranchInit has to run before the lists change, since its snapshot is what
 * ScBranchPlateB later hands to the panel builder. ScBranchPlateB rebuilds the squads and lists,
 * opens the panel and yields; PollBranchPanel then runs until the panel is read and a short delay
 * has passed, and releases the rows and the snapshot. Snapshot and wait state are static, so one
 * branch can be in progress at a time.
 */
#include "script/commands/branch_commands.h"

#include <cstring>
#include <vector>

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/lists/list_iterators.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_save_blocks.h"
#include "rules/roster/unit_lists.h"
#include "script/branch_panel.h"
#include "script/commands/script_args.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "data/providers/pending_effects.h"

namespace {

constexpr uint32_t kPlayerSquadsOnly = 2;
constexpr uint32_t kRepairEverything = 63;
constexpr int32_t kFramesAfterPanel = 29;
constexpr std::size_t kStageIdLength = sizeof(GameProgress::currentScenario);

// The unit lists as SC_BRANCH_INIT found them; released when the panel has been shown.
struct BranchSnapshot {
    std::vector<BranchUnitRecord> main;
    std::vector<BranchUnitRecord> second;
};
BranchSnapshot g_branchSnapshot;

std::vector<BranchUnitRecord> SnapshotUnitList(CoordinatorListMng& list) {
    std::vector<BranchUnitRecord> records;
    vela::mt::ListCoordIterator it(&list);
    for (vela::mt::Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        // Stores ids and a slot index instead of pointers, so the snapshot does not depend on the
        // unit objects surviving the branch.
        records.push_back({vela::mt::Coordinator::GetRobotId(unit), vela::mt::Coordinator::GetPilotId(unit),
                           unit->owner != nullptr ? rask::mt::GetTagSlotIndex(unit->owner) : -1});
    }
    return records;
}

void ReleaseBranchSnapshot() { g_branchSnapshot = {}; }

// Waits for the panel to be read, then 29 frames, then releases the panel's rows and the snapshot.
struct BranchPanelWait {
    bool read = false;
    int32_t frames = 0;
};
BranchPanelWait g_branchPanelWait;

uint8_t PollBranchPanel(TQLuaMng*) {
    BranchPanelWait& wait = g_branchPanelWait;
    if (!wait.read) {
        // The panel reports its end in one frame only, so the result is kept here. Once it is true
        // the panel is not updated again.
        wait.read = UpdateBranchPanel();
        return kContinuationWaiting;
    }
    // Counts 0 to 28, holding the script for 29 further polls; the one after them does the
    // release.
    if (wait.frames < kFramesAfterPanel) {
        ++wait.frames;
        return kContinuationWaiting;
    }
    // The panel still points into these rows, so they may go only now that it is no longer
    // updated.
    ReleaseBranchPanel();
    ReleaseBranchSnapshot();
    return BranchPanelEnd() == 1 ? 0 : kContinuationWaiting;
}

constexpr ScriptContinuation kBranchPanelWait = {PollBranchPanel};

}  // namespace

// Stages missing here show no panel. The array size is fixed by kRouteBranchRowCount, so a new row
// needs that count raised too.
const RouteBranchRow RouteBranchTable[kRouteBranchRowCount] = {
    {"201", 0}, {"202", 0}, {"221", 0},  {"222", 0}, {"231", 0},  {"232", 0}, {"233", 0}, {"241", 0}, {"242", 0},
    {"023", 2}, {"026", 2}, {"047", 2}, {"052b", 2}, {"060", 2}, {"062", 2}, {"064b", 2}, {"074", 2}, {"077", 2},
};

const RouteBranchRow* FindRouteBranch(const char* stageId) {
    if (stageId == nullptr) return nullptr;
    for (const RouteBranchRow& row : RouteBranchTable) {
        if (std::strncmp(row.stageId, stageId, kStageIdLength) == 0) return &row;
    }
    return nullptr;
}

int ScBranchInit(lua_State* state) {
    EndScriptArgs(state);
    // Assignment replaces what an earlier branch may have left in the snapshot.
    g_branchSnapshot.main = SnapshotUnitList(GetMainUnitList());
    g_branchSnapshot.second = SnapshotUnitList(GetSecondUnitList());
    return 0;
}

int ScBranchPlateB(lua_State* state) {
    EndScriptArgs(state);
    if (IsEventSkipping()) CompletePendingEffects();
    // The extra zero byte terminates the id even when the progress field is filled completely.
    char stageId[kStageIdLength + 1] = {};
    std::memcpy(stageId, GetGameProgress().currentScenario, kStageIdLength);
    const RouteBranchRow* row = FindRouteBranch(stageId);
    // The script goes on without a wait, and the snapshot is kept until the next ScBranchInit
    // overwrites it.
    if (row == nullptr) return 0;
    // These three steps come before the panel is built, because its lists are read from the squads
    // and the main unit list as they stand at that moment.
    rask::mt::LoadTagTable(kPlayerSquadsOnly);
    rask::mt::RebuildTagsAndUnits(kRepairEverything);
    rask::mt::RebuildPartyLists();
    OpenBranchPanel(BuildBranchPanel(row->panelKind, g_branchSnapshot.main, g_branchSnapshot.second));
    // Left over from an earlier branch, `read` would be true and `frames` 29, and the first poll
    // would release the new panel's rows unseen.
    g_branchPanelWait = {};
    return YieldWithContinuation(state, kBranchPanelWait);
}
