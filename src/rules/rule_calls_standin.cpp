/*
 * Keeps noted names in a fixed array in call order, so a test can read the sequence back or count
 * one name.
 */
#include "rules/rule_calls_standin.h"

#include <cstring>

namespace {

constexpr int32_t kRuleCallCapacity = 256;
const char* g_ruleCalls[kRuleCallCapacity] = {};
int32_t g_ruleCallCount = 0;

}  // namespace

namespace standin {

void NoteRuleCall(const char* name) {
    // Stores the pointer itself, so the text must outlive the log; names past the 256th are
    // dropped.
    if (g_ruleCallCount < kRuleCallCapacity) g_ruleCalls[g_ruleCallCount++] = name;
}

std::vector<std::string> RuleCalls() { return {g_ruleCalls, g_ruleCalls + g_ruleCallCount}; }

int32_t CountRuleCalls(const char* name) {
    int32_t count = 0;
    for (int32_t i = 0; i < g_ruleCallCount; ++i) count += std::strcmp(g_ruleCalls[i], name) == 0 ? 1 : 0;
    return count;
}

void ResetRuleCalls() { g_ruleCallCount = 0; }

}  // namespace standin
