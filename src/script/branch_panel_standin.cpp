// Stand-in: the branch panel's contents. The build gives the record a test sets (no lists by default); builds and
// releases are logged.
#include "script/branch_panel.h"
#include "script/branch_panel_standin.h"

namespace {

standin::BranchPanelLog g_log;
BranchPanelOpening g_opening;

}  // namespace

const standin::BranchPanelLog& standin::GetBranchPanelLog() { return g_log; }
void standin::SetBranchPanelOpening(const BranchPanelOpening& opening) { g_opening = opening; }
void standin::ResetBranchPanel() {
    g_log = {};
    g_opening = {};
}

const BranchPanelOpening& BuildBranchPanel(int32_t kind, std::span<const BranchUnitRecord> mainBefore,
                                           std::span<const BranchUnitRecord> secondBefore) {
    g_log.calls.push_back("Build(" + std::to_string(kind) + "," + std::to_string(mainBefore.size()) + "," +
                          std::to_string(secondBefore.size()) + ")");
    return g_opening;
}

void ReleaseBranchPanel() { g_log.calls.emplace_back("Release"); }

