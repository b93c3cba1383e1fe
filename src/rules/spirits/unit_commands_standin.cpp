// Stand-in: spirit commands are not executed yet; each call is recorded and answers success.
#include "rules/spirits/unit_commands.h"
#include "rules/spirits/unit_commands_standin.h"

namespace {
std::vector<standin::UnitCommandCall> g_unitCommandCalls;
}  // namespace

int32_t ExecuteUnitCommandOnSelf(vela::mt::Coordinator* unit, PilotObject*, rask::mt::TagDun*, int32_t kind) {
    g_unitCommandCalls.push_back({unit, kind});
    return 0;
}

namespace standin {
const std::vector<UnitCommandCall>& UnitCommandCalls() { return g_unitCommandCalls; }
void ResetUnitCommandCalls() { g_unitCommandCalls.clear(); }
}  // namespace standin
