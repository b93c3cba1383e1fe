// Control and observation of the branch-panel stand-in.
#pragma once
#include "script/branch_panel.h"

#include <string>
#include <vector>

namespace standin {

struct BranchPanelLog {
    std::vector<std::string> calls;  // "Build(kind,main,second)", "Release"
};
const BranchPanelLog& GetBranchPanelLog();
// The record the next build gives (no lists by default).
void SetBranchPanelOpening(const BranchPanelOpening& opening);
void ResetBranchPanel();

}  // namespace standin
