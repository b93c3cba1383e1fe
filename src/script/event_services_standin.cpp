// Stand-in: no motion is ready unless a test makes one ready.
#include "script/event_services.h"
#include "script/event_services_standin.h"

namespace {

int32_t g_readyMotionLevel = 0;

}  // namespace

int32_t GetFirstReadyMotionLevel() { return g_readyMotionLevel; }

namespace standin {
void SetFirstReadyMotionLevel(int32_t level) { g_readyMotionLevel = level; }
void ResetEventServices() {
    g_readyMotionLevel = 0;
}
}  // namespace standin
