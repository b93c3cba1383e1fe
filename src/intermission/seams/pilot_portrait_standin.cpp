// Stand-in: there are no portrait pictures yet; a portrait is remembered and nothing is drawn.
#include "intermission/seams/pilot_portrait.h"
#include "intermission/seams/pilot_portrait_standin.h"

namespace {

int g_portraitCalls = 0;
standin::PortraitCall g_lastPortrait;

}  // namespace

int standin::PortraitCallCount() { return g_portraitCalls; }
const standin::PortraitCall& standin::LastPortraitCall() { return g_lastPortrait; }
void standin::ResetPortraitStandIn() {
    g_portraitCalls = 0;
    g_lastPortrait = {};
}

void DrawPilotPortrait(int32_t pilotId, int32_t, float x, float y, int32_t, float scale, float alpha,
                       float brightness) {
    ++g_portraitCalls;
    g_lastPortrait = {pilotId, x, y, scale, alpha, brightness};
}
