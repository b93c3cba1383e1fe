// Stand-in: squad tension is not kept; the calls are recorded for tests.
#include "rules/squads/squad_tension.h"
#include "rules/squads/squad_tension_standin.h"

namespace {
std::vector<standin::TensionCall> g_tensionCalls;
}  // namespace

void AddTagTension(rask::mt::TagDun* tag, int32_t amount) { g_tensionCalls.push_back({tag, amount}); }

namespace standin {
const std::vector<TensionCall>& TagTensionCalls() { return g_tensionCalls; }
void ResetTagTension() { g_tensionCalls.clear(); }
}  // namespace standin
