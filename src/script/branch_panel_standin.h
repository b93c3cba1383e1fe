// Control and observation of the branch-panel stand-in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct BranchPanelLog {
    std::vector<std::string> calls;  // "Build(kind,main,second)", "Open", "Release"
    int32_t updates = 0;
};
const BranchPanelLog& GetBranchPanelLog();
// Updates the panel takes before it reports read (1 by default: the first update).
void SetBranchPanelFrames(int32_t frames);
void ResetBranchPanel();

}  // namespace standin
