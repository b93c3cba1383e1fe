// Stand-in: the branch panel builds no rows and draws nothing; it is read after the updates a test sets (the first by
// default). Each call is logged.
#include "script/branch_panel.h"
#include "script/branch_panel_standin.h"

namespace {

standin::BranchPanelLog g_log;
int32_t g_frames = 1;
int32_t g_left = 0;

}  // namespace

const standin::BranchPanelLog& standin::GetBranchPanelLog() { return g_log; }
void standin::SetBranchPanelFrames(int32_t frames) { g_frames = frames; }
void standin::ResetBranchPanel() {
    g_log = {};
    g_frames = 1;
    g_left = 0;
}

void BuildBranchPanel(int32_t kind, std::span<const BranchUnitRecord> mainBefore,
                      std::span<const BranchUnitRecord> secondBefore) {
    g_log.calls.push_back("Build(" + std::to_string(kind) + "," + std::to_string(mainBefore.size()) + "," +
                          std::to_string(secondBefore.size()) + ")");
}

void OpenBranchPanel() {
    g_log.calls.emplace_back("Open");
    g_left = g_frames;
}

bool UpdateBranchPanel() {
    ++g_log.updates;
    return --g_left <= 0;
}

void ReleaseBranchPanel() { g_log.calls.emplace_back("Release"); }
