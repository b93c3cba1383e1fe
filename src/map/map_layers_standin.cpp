// Stand-in: the layer setter writes the layer and its height offset.
#include "map/map_layers.h"

#include "data/squads/tag_dun.h"

namespace {
constexpr int16_t kLayerHeights[4] = {-8, 0, 46, 8};
}  // namespace

void SetUnitLayer(rask::mt::TagDun* tag, int32_t layer) {
    if (tag == nullptr || layer < 0 || layer > 3) return;
    tag->State().layer = static_cast<uint8_t>(layer);
    tag->State().layerHeight = kLayerHeights[layer];
}
