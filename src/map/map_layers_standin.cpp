// Stand-in: cell kinds are what a test sets; the layer setter writes the layer and its height offset.
#include "map/map_layers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/squads/tag_dun.h"
#include "map/map_layers_standin.h"

namespace {
std::vector<std::pair<int32_t, int32_t>>& Kind2Cells() {
    static std::vector<std::pair<int32_t, int32_t>> cells;
    return cells;
}
constexpr int16_t kLayerHeights[4] = {-8, 0, 46, 8};
}  // namespace

bool IsTagOnCellKind2(const TagMapState* state) {
    if (state == nullptr) return false;
    const auto& cells = Kind2Cells();
    return std::find(cells.begin(), cells.end(), std::pair<int32_t, int32_t>{state->x, state->y}) != cells.end();
}

void SetUnitLayer(rask::mt::TagDun* tag, int32_t layer) {
    if (tag == nullptr || layer < 0 || layer > 3) return;
    tag->State().layer = static_cast<uint8_t>(layer);
    tag->State().layerHeight = kLayerHeights[layer];
}

namespace standin {
void SetCellKind2(int32_t x, int32_t y, bool on) {
    auto& cells = Kind2Cells();
    std::erase(cells, std::pair<int32_t, int32_t>{x, y});
    if (on) cells.emplace_back(x, y);
}
void ResetMapLayers() { Kind2Cells().clear(); }
}  // namespace standin
