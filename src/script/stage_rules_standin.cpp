// Stand-in: no script sets a stage rule; every rule is off until a test switches it.
#include "script/stage_rules.h"
#include "script/stage_rules_standin.h"

namespace {
uint32_t g_standInStageRules = 0;
}  // namespace

bool IsStageRuleOn(int32_t rule) { return rule >= 0 && rule < 32 && (g_standInStageRules >> rule & 1u) != 0; }

namespace standin {
void SetStageRule(int32_t rule, bool on) {
    if (rule < 0 || rule >= 32) return;
    g_standInStageRules = on ? g_standInStageRules | 1u << rule : g_standInStageRules & ~(1u << rule);
}
void ResetStageRules() { g_standInStageRules = 0; }
}  // namespace standin
