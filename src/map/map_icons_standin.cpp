// Stand-in: there are no icon sheets yet; an icon is remembered and nothing is drawn.
#include "map/map_icons.h"
#include "map/map_icons_standin.h"

namespace {

int g_mapIconCalls = 0;
standin::MapIconCall g_lastMapIcon;

}  // namespace

int standin::MapIconCallCount() { return g_mapIconCalls; }
const standin::MapIconCall& standin::LastMapIconCall() { return g_lastMapIcon; }
void standin::ResetMapIconStandIn() {
    g_mapIconCalls = 0;
    g_lastMapIcon = {};
}

void DrawUnitMapIcon(int32_t robotId, float x, float y, float depth, int32_t frame, int32_t alignment, float scale,
                     int32_t noClassScale, int32_t markedStyle, uint32_t color) {
    ++g_mapIconCalls;
    g_lastMapIcon = {robotId, x, y, depth, frame, alignment, scale, noClassScale, markedStyle, color};
}
