// Stand-in: no event layer. No motion is ready, and spirit-command lists are only recorded.
#include "script/event_services.h"
#include "script/event_services_standin.h"

namespace {

int32_t g_readyMotionLevel = 0;
std::vector<standin::SpiritListCall> g_spiritListCalls;

}  // namespace

int32_t GetFirstReadyMotionLevel() { return g_readyMotionLevel; }

void RunSpiritCommandList(vela::mt::Coordinator* unit, const uint8_t* list) {
    standin::SpiritListCall call{unit, {}};
    for (const uint8_t* p = list; p != nullptr && *p != 0; ++p) call.commands.push_back(*p);
    g_spiritListCalls.push_back(std::move(call));
}

namespace standin {
void SetFirstReadyMotionLevel(int32_t level) { g_readyMotionLevel = level; }
const std::vector<SpiritListCall>& SpiritListCalls() { return g_spiritListCalls; }
void ResetEventServices() {
    g_readyMotionLevel = 0;
    g_spiritListCalls.clear();
}
}  // namespace standin
