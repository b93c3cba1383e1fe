// Test observation of the unit rules' stand-ins: each stand-in whose call order matters notes its name here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

void NoteRuleCall(const char* name);
// The names noted since the last reset, oldest first (at most 256 are kept).
std::vector<std::string> RuleCalls();
int32_t CountRuleCalls(const char* name);
void ResetRuleCalls();

}  // namespace standin
